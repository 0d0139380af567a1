// The third corridor, at the top of the stairs: a hundred old ladies shuffling to and fro, and the
// hero cannot get through them. Once he has spoken, tilting the device slides the whole crowd
// (and the furniture) along the floor and swings the chandelier; any lady can also be lifted by a
// finger and put down elsewhere. The far right leads on to the fourth corridor.
#include <vector>

#include "chapters/cap5/cap5.h"
#include "chapters/cap5/cap5_ospizioCorridoi.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/sensors.h"
#include "play/fields.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_frame.h"

namespace {

using namespace cap5::lines;

constexpr int kLadies = 100;
// Left alone, a lady shuffles 5 units when her count passes 50; tilted, she slides 5 a frame,
// leaning 20 degrees, and the furniture 1. She blocks within 25 units.
constexpr int kStepFrames = 50;
constexpr double kStep = 5, kSlide = 5, kLean = 20, kFurnitureSlide = 1, kReach = 25;
// The gravity along the device's y axis beyond which the crowd slides, and the chandelier's swing
// per g.
constexpr double kTiltThreshold = 0.3, kSwing = 45;
constexpr double kFallMs = 500;

class Cap5OspizioCorridoio3 : public cap5::Corridor {
protected:
    std::string theme() const override { return util::theme_spiders; }

    void buildSet() override {
        buildCorridor(true);
        // It swings from its top.
        chandelier_->anchorY = 0;
        chandelier_->y -= 50;
        // The first half of the crowd walks behind the hero.
        ladies_.reserve(kLadies);
        for (int i = 1; i <= kLadies / 2; ++i) addLady(i, -2);
    }

    void addHotspots() override { exitTo(engine::contentWidth() - 30, cap5::kCorridor4, false); }

    void script() override {
        // The first tap on his line lets the tilt work and the hero walk.
        after(kCrowd, [this] {
            tiltOn_ = true;
            endRun();
        });
    }

    void addCompanions() override {
        // The second half walks before him.
        for (int i = kLadies / 2 + 1; i <= kLadies; ++i) addLady(i, 0);
        accel_ = engine::eng().sensors().addAccelerometerListener([this](const engine::AccelerometerEvent& e) { onTilt(e); });
    }

    void enter() override {
        personaggi::makeComingFrom("l", hero, bg, [this] { startRun(kCrowd); });
    }

    void everyFrame() override {
        for (auto& lady : ladies_) {
            auto& s = *lady.sprite;
            if (direction_ == 0) {
                if (++lady.tick > kStepFrames) {
                    lady.tick = 0;
                    play::playSequence(lady.sprite, "walk");
                    s.x += play::text(s, "dir") == "r" ? kStep : -kStep;
                }
                s.rotation = 0;
            } else {
                s.x += kSlide * direction_;
                s.rotation = kLean * direction_;
            }
        }
        if (direction_ != 0)
            for (auto& piece : furniture_) piece->x += kFurnitureSlide * direction_;
        const std::string dir = play::text(hero, "dir");
        bool blocked = false;
        for (const auto& lady : ladies_)
            if (inTheWay(hero->x, dir, lady.sprite->x, kReach)) {
                blocked = true;
                break;
            }
        holdHero(blocked);
    }

    void teardown() override {
        if (accel_) engine::eng().sensors().removeAccelerometerListener(accel_);
        accel_ = 0;
        for (auto& lady : ladies_)
            if (lady.touch) lady.sprite->removeTouchListener(lady.touch);
        ladies_.clear();
    }

private:
    struct Lady {
        personaggi::CharacterPtr sprite;
        int tick = 0;
        int touch = 0;
        bool dragging = false;
        engine::TransitionHandle fall;
    };

    void addLady(int i, double floorOffset) {
        const double W = engine::contentWidth();
        auto s = personaggi::createVecchietta();
        s->name = "crowdLady";
        front()->insert(s);
        play::playSequence(s, "walk");
        if (engine::eng().randomInt(1, 2) == 2) personaggi::turn(s);
        s->x = engine::eng().randomInt(1, 2) == 1 ? 10.0 * i : W - 10.0 * i;
        util::SetItemYToBottom(s.get(), bg.get(), floorOffset);
        Lady lady;
        lady.sprite = s;
        lady.tick = i;
        ladies_.push_back(lady);
        const size_t at = ladies_.size() - 1;
        ladies_[at].touch = s->addTouchListener([this, at](const engine::TouchEvent& e) { return onLadyTouch(at, e); });
    }

    void onTilt(const engine::AccelerometerEvent& e) {
        if (!tiltOn_) return;
        const int direction = e.yGravity > kTiltThreshold ? -1 : e.yGravity < -kTiltThreshold ? 1 : 0;
        if (direction != 0 && direction != direction_) util::playAmbient("oldwoman", 0, 0.5);
        direction_ = direction;
        chandelier_->rotation = e.yGravity * kSwing;
    }

    // Where a lady lands: the floor as it is for a figure of the hero's height.
    double standingY() const { return bg->y + bg->height() / 2 - hero->height() / 2 - 2; }

    bool onLadyTouch(size_t at, const engine::TouchEvent& e) {
        if (at >= ladies_.size()) return false;
        Lady& lady = ladies_[at];
        switch (e.phase) {
            case engine::TouchPhase::Began:
                engine::input().setFocus(lady.sprite, e.id);
                if (lady.fall) engine::transitions().cancel(lady.fall);
                lady.fall = nullptr;
                lady.dragging = true;
                lady.sprite->rotation = kLean;
                util::playAmbient("oldwoman", 0, 0.5);
                return true;
            case engine::TouchPhase::Moved:
                // She walks and slides on in the hand: each move brings her back under the finger.
                if (!lady.dragging) return true;
                lady.sprite->x = e.x;
                lady.sprite->rotation = kLean;
                if (e.y < standingY()) lady.sprite->y = e.y;
                return true;
            case engine::TouchPhase::Ended:
            case engine::TouchPhase::Cancelled:
                if (lady.dragging) putDown(at, e.phase == engine::TouchPhase::Ended);
                engine::input().setFocus(nullptr, e.id);
                return true;
        }
        return true;
    }

    // Let go, she drops back to the floor; a cancelled touch is no drop of the player's.
    void putDown(size_t at, bool counts) {
        Lady& lady = ladies_[at];
        lady.dragging = false;
        lady.sprite->rotation = 0;
        lady.fall = tween(lady.sprite, {{"y", standingY()}}, kFallMs, [this, at] { ladies_[at].fall = nullptr; });
        if (counts) ladyPutDown();
    }

    std::vector<Lady> ladies_;
    int accel_ = 0;
    int direction_ = 0;
    bool tiltOn_ = false;
};

}  // namespace

BRINDLEMOOR_SCENE(cap5::kCorridor3.name, Cap5OspizioCorridoio3);
