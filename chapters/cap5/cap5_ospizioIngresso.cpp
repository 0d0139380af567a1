// The front of the hospice by day: two doors into the reception and, once the room has slid
// along, the phone booth from which the hero calls the reception to get the receptionist out of
// the way. The front is wider than the screen: after the hero has spent 100 frames near the right
// edge the whole room slides left and shows the booth.
#include <cmath>

#include "chapters/cap5/cap5.h"
#include "engine/engine.h"
#include "play/fields.h"
#include "play/inventario.h"
#include "play/walker.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"

namespace {

using namespace cap5::lines;

// Frames spent beyond the right edge's margin before the room slides.
constexpr int kFramesBeforeSliding = 100;

class Cap5OspizioIngresso : public cap5::Room<> {
protected:
    std::string walkingSound() const override { return util::jr_walk_outside; }
    double heroFloorOffset() const override { return -5; }

    void buildSet() override {
        const double W = engine::contentWidth(), cx = engine::centerX(), cy = engine::centerY();
        bg = image("img/ospizio.png", cx, cy);
        bg->name = "hospiceFront";
        excess_ = bg->width() / 2 - W / 2;
        booth_ = standing("img/cabina.png", W + excess_ - 50, -5);
        booth_->name = "phoneBooth";
    }

    void addHotspots() override {
        for (double dx : {-80.0, 100.0}) exitAt(engine::centerX() + dx, [this] { toReception(); });
        const bool callable = cap5::kTalkedReceptionist.isSet() && !cap5::kReceptionistGone.isSet();
        boothSpot_ = examine(booth_, callable ? kBoothCall : kBoothNothing);
        if (callable) boothSpot_->makeSound = [this] { call(); };
    }

    void addCompanions() override {
        runner_ = personaggi::createReceptionist();
        runner_->name = "runningReceptionist";
        front()->insert(runner_);
        util::SetItemYToBottom(runner_.get(), bg.get(), -5);
        runner_->x = 0;
        runner_->alpha = 0;
        walker::limitR() = booth_->x;
    }

    void enter() override {
        if (cameFrom(cap5::kTitleCard)) {
            personaggi::makeComingFrom("l", hero, bg, [this] { startRun(kArrival); }, 0, false);
            endRunAfter(kArrival);
            util::musicFadeOut();
            timer(5000, [] { util::setTheme(util::amb_grilli); });
        } else {
            hero->x = engine::centerX();
            startWalking();
            util::setTheme(util::amb_grilli);
        }
    }

    Ambience ambience() const override { return {"fountain", 0.05}; }

    void everyFrame() override {
        if (slid_ || !hero) return;
        if (hero->x > engine::contentWidth() - 100 && ++framesNearEdge_ > kFramesBeforeSliding) {
            slid_ = true;
            tween(view(), {{"x", view()->x - excess_}}, 2000);
            const double left = play::number(hero, "customLimitL", walker::limitL());
            play::setNumber(hero, "customLimitL", left + excess_);
        }
    }

    void teardown() override { util::stopEffect(); }

private:
    void toReception() {
        if (isLeaving()) return;
        util::stopEffect();
        inventario::destroy();
        fadeOutTo(cap5::kReception, 1000);
    }

    // The call: the receptionist runs off to answer it, and the front leads back in.
    void call() {
        boothSpot_->disabled = true;
        util::playSoundEffect("phone", 0, 0.5);
        walker::destroywalker();
        timer(4000, [this] {
            cap5::kReceptionistGone.set();
            runner_->alpha = 1;
            play::playSequence(runner_, "walk");
            util::playSoundEffect("runningTrolley", -1);
            const double W = engine::contentWidth();
            tween(runner_, {{"x", W + 500}}, W * 10, [this] { toReception(); });
        });
    }

    double excess_ = 0;
    std::shared_ptr<engine::ImageObject> booth_;
    personaggi::CharacterPtr runner_;
    util::HotspotPtr boothSpot_;
    int framesNearEdge_ = 0;
    bool slid_ = false;
};

}  // namespace

BRINDLEMOOR_SCENE(cap5::kFront.name, Cap5OspizioIngresso);
