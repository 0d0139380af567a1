// The forest at night: the player walks Anacleto, who mutters to himself (lines 268 to 283, one
// every 5 s), until the ground shakes: a shake of the device at any time, or a tap once the
// muttering is over (which earns achievement 4). The bushes lose their leaves, a trapdoor shows,
// Anacleto drags a body away into the dark, and the detective arrives at the open trapdoor. Three
// of his lines later he climbs down into the labyrinth's entrance.
#include <cmath>
#include <optional>

#include "chapters/cap2/cap2.h"
#include "chapters/cap2/cap2_props.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "engine/sensors.h"
#include "play/fields.h"
#include "play/walker.h"
#include "shell/achievements.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_weather.h"

namespace {

using namespace cap2::lines;
using personaggi::CharacterPtr;

constexpr double kMonologueEveryMs = 5000;
constexpr double kTrapdoorX = 160;
constexpr double kAnacletoCowersAt = 25;   // where the quake sends him
constexpr double kOffScreenX = -50;
constexpr double kDragDx = 140, kDragMs = 2200;
constexpr double kClosingWalk = 100, kClosingMs = 2000;

class Cap2AnacletoForrest : public cap2::Room<> {
protected:
    std::string walkingSound() const override { return util::jr_walk_outside; }
    personaggi::CharacterPtr createHero() override {
        auto anacleto = personaggi::createAnacleto();
        personaggi::turn(anacleto);  // facing right, into the forest
        return anacleto;
    }
    double heroX() const override { return 0; }

    void buildSet() override {
        const double cx = engine::centerX(), cy = engine::centerY();
        bg = image("img/forrestDark.png", cx, cy);
        bg->name = "forestBg";
        leaves_ = image("img/foglieSecche.png", cx, cy);
        leaves_->name = "dryLeaves";
        leaves_->alpha = 0;
        bushes_ = cap2::plantBushes(back(), bg, 1, 3);
        // The last row stands in front of Anacleto; the fades cover it too.
        top_ = newLayer();
        top_->name = "bushRow4";
        for (const auto& b : cap2::plantBushes(top_, bg, 4, 4)) bushes_.push_back(b);
        for (const auto& b : bushes_) {
            std::weak_ptr<engine::SpriteObject> weak = b;
            b->addTouchListener([this, weak](const engine::TouchEvent&) {
                if (auto bush = weak.lock()) util::makefFallingLeaf(bush->x, 50, 1, front());
                return true;
            });
        }
    }

    void script() override {
        // Taps during the muttering only clear the line; the next tick says the next one.
        for (int id = kMonologueFirst; id < kMonologueLast; ++id) after(id, [this] { clearBoard(); });
        after(kMonologueLast, [this] {
            achievements::unlock(achievements::keyAt(4));
            quake();
        });
        after(kAfterTheQuake, [this] { clearBoard(); });
        after(kForestLast, [this] { closing(); });
    }

    // No hotspots here: nothing to search for.
    void searchFocus() override {}

    void enter() override {
        accelListener_ = engine::eng().sensors().addAccelerometerListener([this](const engine::AccelerometerEvent& e) {
            if (e.isShake) quake();
        });
        personaggi::makeComingFrom("l", hero, bg, [this] { startWalking(); }, 0, false);
        monologueOn_ = true;
        startRun(kMonologueFirst);
        monologueTimer_ = timer(kMonologueEveryMs, [this] {
            if (monologueOn_ && cursor < kAfterTheQuake) sayNext();
        }, 0);
    }

    // Anacleto alone walks, up to the middle of the clearing; narration stays on.
    void startWalking() override {
        if (quaked_) return;
        walker::limitR() = engine::centerX();
        walker::createWalk({hero});
    }

    void teardown() override { removeAccelListener(); }

private:
    void removeAccelListener() {
        if (accelListener_ && engine::Engine::exists()) engine::eng().sensors().removeAccelerometerListener(accelListener_);
        accelListener_ = 0;
    }

    void quake() {
        if (quaked_) return;
        quaked_ = true;
        clearBoard();
        monologueOn_ = false;
        if (monologueTimer_) engine::timers().cancel(monologueTimer_);
        walker::destroywalker();
        engine::transitions().cancel(hero.get());  // a walk-in still under way ends here
        if (play::text(hero, "dir") == "r") personaggi::turn(hero);
        tween(hero, {{"x", kAnacletoCowersAt}}, std::max(0.0, hero->x) * 10, [this] { groundGives(); });
        timer(100, [] { engine::eng().device().vibrate(); }, 3);
        util::stopChat();
        util::playSoundEffect("quake", 0);
        removeAccelListener();
    }

    // The ground has shaken the leaves off: bare bushes, dry leaves everywhere, and a trapdoor.
    void groundGives() {
        for (size_t i = 0; i < bushes_.size(); ++i) {
            play::playSequence(bushes_[i], "naked");
            if ((i + 1) % 6 != 0) bushes_[i]->isVisible = false;
        }
        leaves_->alpha = 1;
        util::makefFallingLeaf(engine::centerX(), engine::contentWidth(), 100, front());
        trapdoor_ = standing("img/botola.png", kTrapdoorX, 2);
        trapdoor_->name = "trapdoor";
        timer(2000, [this] {
            cursor = kAfterTheQuake;
            sayNext();
            play::playSequence(hero, "walk");
            tween(hero, {{"x", kOffScreenX}}, 1500, [this] { dragsTheBody(); });
        });
    }

    void dragsTheBody() {
        corpse_ = sprite("img/corps.png", {engine::seq("stay", {1, 2}, 1000)}, hero->x - 30, hero->y, front());
        corpse_->name = "corpse";
        corpse_->play();
        tween(hero, {{"x", hero->x + kDragDx}}, kDragMs);
        tween(corpse_, {{"x", corpse_->x + kDragDx}}, kDragMs);
        util::fadeOut(top_, kDragMs, util::Area(bg), [this] {
            if (!isDestroyed()) detectiveArrives();
        });
    }

    void detectiveArrives() {
        personaggi::CleanpersonaggiAttivi();
        auto open = standing("img/botolaOpened.png", kTrapdoorX, 2);
        open->name = "trapdoorOpened";
        detective_ = personaggi::createDetective();
        front()->insert(detective_);
        util::SetItemYToBottom(detective_.get(), bg.get(), 0);
        detective_->x = 50;
        personaggi::turn(detective_);  // towards the trapdoor
        play::playSequence(detective_, "think");
        hero->alpha = 0;
        corpse_->alpha = 0;
        util::destroyFader();
        util::fadeIn(top_, 2000, util::Area(bg));
        cursor = kTrapdoor;
        sayNext();
    }

    // Down the trapdoor: a few steps on while everything goes dark.
    void closing() {
        clearBoard();
        play::setFlag(detective_, "walking");
        play::playSequence(detective_, "walk");
        tween(detective_, {{"x", detective_->x + kClosingWalk}}, kClosingMs);
        util::fadeOut(top_, kClosingMs, util::Area(bg), [this] {
            if (!isDestroyed()) leaveTo(cap2::kLabyrinthEntrance);
        });
        util::musicFadeOut();
        util::playWalkSound(2);
        cursor = 0;
    }

    cap2::BushList bushes_;
    engine::GroupPtr top_;
    std::shared_ptr<engine::ImageObject> leaves_, trapdoor_;
    std::shared_ptr<engine::SpriteObject> corpse_;
    CharacterPtr detective_;
    engine::TimerHandle monologueTimer_;
    int accelListener_ = 0;
    bool monologueOn_ = false;
    bool quaked_ = false;
};

}  // namespace

BRINDLEMOOR_SCENE(cap2::kForest.name, Cap2AnacletoForrest);
