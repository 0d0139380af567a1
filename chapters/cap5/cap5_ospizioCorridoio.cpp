// The first corridor past the badge reader's door. An old lady with her walking frame shuffles to
// the right, five units at a time, and the hero cannot get past her while he faces her; a finger
// can lift her off the floor and put her down somewhere else. Two pendulum clocks tick by the
// chairs. The far right leads on to the second corridor.
#include "chapters/cap5/cap5.h"
#include "chapters/cap5/cap5_ospizioCorridoi.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "play/fields.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_frame.h"
#include "shell/util_props.h"

namespace {

// Her pace: one shuffle of 5 units when the frame count passes 100; she blocks within 50 units.
constexpr int kStepFrames = 100;
constexpr double kStep = 5, kReach = 50;
constexpr double kLift = 20;  // degrees she tilts while held up

class Cap5OspizioCorridoio : public cap5::Corridor {
protected:
    double heroFloorOffset() const override { return 0; }

    void buildSet() override {
        buildCorridor(true);
        const double floor = util::bottom();
        util::creatependolo(leftChair_->x - 50, floor - 70, back())->name = "clock";
        util::creatependolo(rightChair_->x + 50, floor - 70, back())->name = "clock";

        lady_ = personaggi::createVecchietta();
        lady_->name = "oldLady";
        front()->insert(lady_);
        util::SetItemYToBottom(lady_.get(), bg.get(), -2);
        lady_->x = 200;
        personaggi::turn(lady_);  // she shuffles to the right
        lady_->addSpriteListener([this](const engine::SpriteEvent& e) {
            if (e.phase == engine::SpritePhase::Began) timer(500, [] { util::playSoundEffect("click", 0); });
        });
        play::playSequence(lady_, "walk");
        touch_ = lady_->addTouchListener([this](const engine::TouchEvent& e) { return onLadyTouch(e); });
    }

    void addHotspots() override { exitTo(engine::contentWidth() - 30, cap5::kCorridor2, false); }

    void enter() override {
        personaggi::makeComingFrom(cameFrom(cap5::kCorridor2) ? "r" : "l", hero, bg, [this] { startWalking(); });
    }

    void music() override { util::setTheme("clockLoop", true); }

    void everyFrame() override {
        // Her count runs on while she is up in the air: a step that fell due comes when she lands.
        if (++steps_ > kStepFrames && !held_) {
            steps_ = 0;
            play::playSequence(lady_, "walk");
            lady_->x += kStep;
        }
        holdHero(inTheWay(hero->x, play::text(hero, "dir"), lady_->x, kReach));
    }

    void teardown() override {
        if (touch_) lady_->removeTouchListener(touch_);
        touch_ = 0;
    }

private:
    // Where she stands on the floor.
    double standingY() const { return util::calcBottom(lady_.get(), bg.get()) - 2; }

    bool onLadyTouch(const engine::TouchEvent& e) {
        switch (e.phase) {
            case engine::TouchPhase::Began:
                engine::input().setFocus(lady_, e.id);
                // Picked up again on her way down: the finger has her now.
                if (fall_) engine::transitions().cancel(fall_);
                fall_ = nullptr;
                lady_->rotation = kLift;
                held_ = dragging_ = true;
                util::playAmbient("oldwoman", 0, 0.5);
                return true;
            case engine::TouchPhase::Moved:
                if (!dragging_) return true;
                lady_->x = e.x;
                if (e.y < standingY()) lady_->y = e.y;  // lifted, never pushed into the floor
                return true;
            case engine::TouchPhase::Ended:
            case engine::TouchPhase::Cancelled:
                // Only a lady who was picked up can be put down.
                if (dragging_) putDown();
                engine::input().setFocus(nullptr, e.id);
                return true;
        }
        return true;
    }

    // Upright again, she sinks to the floor: the higher she was, the longer it takes.
    void putDown() {
        dragging_ = false;
        lady_->rotation = 0;
        const double ms = (util::bottom() - lady_->y) * 2;
        fall_ = tween(lady_, {{"y", standingY()}}, ms, [this] {
            held_ = false;
            fall_ = nullptr;
        });
        ladyPutDown();
    }

    personaggi::CharacterPtr lady_;
    engine::TransitionHandle fall_;
    int touch_ = 0;
    int steps_ = 0;
    bool held_ = false, dragging_ = false;
};

}  // namespace

BRINDLEMOOR_SCENE(cap5::kCorridor.name, Cap5OspizioCorridoio);
