// The abduction: Tonya waits in front of the bar, a long black car glides up to her, a club comes
// out of the window and she goes down. The street fades to black and the tramp's stretch of it
// follows. No walking here: the player only reads on.
#include <memory>

#include "chapters/cap6/cap6.h"
#include "chapters/cap6/cap6_stradaTonyaRoom.h"
#include "engine/easing.h"
#include "engine/engine.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_widgets.h"
#include "text/conversation.h"

namespace {

using namespace cap6::lines;

class Cap6StradaTonya : public cap6::Room<> {
public:
    bool tonyaStruck() const { return struck_; }

protected:
    void buildSet() override {
        street_.show(back(), top());
        bg = street_.bg;
        tonya_ = street_.standTonya(front());
        club_ = image("img/bastone.png", tonya_->x - 20, tonya_->y - 20, front());
        club_->name = "club";
        club_->alpha = 0;
        car_ = image("img/limousine.png", -600, util::bottom() - 35, front());
        car_->name = "limousine";
    }

    personaggi::CharacterPtr createHero() override { return nullptr; }
    // The street is only watched: taps read on while a line is up, nothing else.
    play::TapRules tapRules() const override { return {.quiet = play::TapRules::Quiet::Ignore}; }
    int firstLine() const override { return kTonyaWaits; }
    void startWalking() override {}

    void script() override {
        after(kTonyaWaits, [this] {
            stopReading();
            carPullsUp();
        });
        after(kClubSwings, [this] {
            stopReading();
            clubSwings();
        });
    }

    void everyFrame() override {
        if (++frames_ < 80) return;
        frames_ = 0;
        if (!struck_)
            for (int i = 0; i < 3; ++i) util::staticBreath(tonya_);
    }

    void tidyUp() override { street_.hide(); }

private:
    void stopReading() {
        narration(false);
        clearBoard();
        cursor = 0;
    }

    // The car's trip takes five times its distance in ms; it brakes a second after it set off.
    void carPullsUp() {
        const double ms = (tonya_->x - car_->x) * 5;
        timer(1000, [] { util::playSoundEffect("carStopping", 0, 0.25); });
        tween(car_, {{"x", tonya_->x}}, ms, [this] { startRun(kCarArrived); }, engine::easing::outCubic);
    }

    void clubSwings() {
        club_->alpha = 1;
        tween(club_, {{"rotation", 90}}, 300, [this] {
            struck_ = true;
            tween(tonya_, {{"rotation", 90}, {"y", tonya_->y + 15}}, 300);
            auto cry = util::createFumetto(front(), conversation::getStory(kTonyaCry));
            cry->name = "tonyaCry";
            cry->x = tonya_->x + 60;
            cry->y = tonya_->y - 60;
            cry->setFillColor(1, 0.1, 0.2);
            cry->alpha = 1;
            fadeOutOver(top(), util::Area(bg), 5000, cap6::kTrampStreet);
            util::playSoundEffect("bastoneHit", 0);
        });
    }

    cap6::StreetSet street_;
    std::shared_ptr<engine::SpriteObject> tonya_;
    std::shared_ptr<engine::ImageObject> club_, car_;
    int frames_ = 0;
    bool struck_ = false;
};

}  // namespace

BRINDLEMOOR_SCENE(cap6::kAbduction.name, Cap6StradaTonya);
