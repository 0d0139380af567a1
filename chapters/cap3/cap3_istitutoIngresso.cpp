// The arrival: the institute's entrance hall, two nuns waiting by the door. Junior walks in from
// the middle, the first nun greets him (375 to 380), and on the tap after 380 he and she walk off
// to the right while the hall fades to black; the walking corridor follows, once.
#include "chapters/cap3/cap3.h"
#include "play/fields.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_hotspots.h"
#include "shell/util_props.h"

namespace {

using namespace cap3::lines;

class Cap3IstitutoIngresso : public cap3::Room<> {
protected:
    void buildSet() override {
        const double W = engine::contentWidth(), cx = engine::centerX(), cy = engine::centerY();
        bg = image("img/istitutoBg.png", cx, cy);
        bg->name = "arrivalHall";
        util::endark(back());  // the hall alone is dimmed: what is added now keeps its colours
        util::createClosedDoor(bg, 150, nullptr, back());
        util::createClosedDoor(bg, W - 150, nullptr, back());
        auto cross = image("img/crocifisso.png", cx, cy - 30);
        cross->setFillColor(0.5);
        for (double x : {10.0, 30.0, 50.0}) standing("img/edera.png", x);
        image("img/istitutoFinestra.png", W - 50, cy - 20);
        for (double dx : {-100.0, 100.0}) util::createLampadario("off", cx + dx, back(), bg);
        // The columns stand in front of everything, the characters included.
        columns_ = newLayer();
        columns_->name = "arrivalColumns";
        image("img/colonneIstituto3.png", cx, cy - 5, columns_);
    }

    void addCompanions() override {
        const double cx = engine::centerX();
        secondNun_ = personaggi::createSuora2();
        firstNun_ = personaggi::createSuora1();
        for (const auto& [nun, x] : {std::pair{secondNun_, cx + 90}, std::pair{firstNun_, cx + 50}}) {
            front()->insert(nun);
            nun->x = x;
            util::SetItemYToBottom(nun.get(), bg.get(), -10);
        }
        hero->toFront();
    }

    // In from the middle of the hall, the music fading; then the greeting.
    void enter() override {
        clearBoard();
        narration(false);
        util::musicFadeOut();
        // A registry timer of its own: the theme changes even when the hall is left before it fires.
        util::makeTimer(5000, [] { util::setTheme(util::amb_church); });
        personaggi::makeComingFrom("c", hero, bg, [this] {
            startRun(kArrivalGreeting);
            personaggi::turn(firstNun_);  // she turns to him
        });
    }

    void script() override {
        after(kArrivalLast, [this] {
            cursor = 0;
            clearBoard();
            narration(false);
            walkOut();
        });
    }

private:
    void walkOut() {
        secondNun_->y -= 5;
        personaggi::turn(firstNun_);  // back the way she was going
        for (const auto& c : {hero, firstNun_}) {
            play::setFlag(c, "walking");
            play::playSequence(c, "walk");
            tween(c, {{"x", c->x + 50}}, 1500);
        }
        walker::playWalkSound(2);
        fadeOutOver(columns_, 1500, cap3::kWalkingCorridor);
    }

    engine::GroupPtr columns_;
    personaggi::CharacterPtr firstNun_, secondNun_;
};

}  // namespace

BRINDLEMOOR_SCENE(cap3::kArrival.name, Cap3IstitutoIngresso);
