// The fight with the mayor. Two bars over the chapel: the hero's and his. The mayor walks at the
// hero and punches whenever he is within reach (once a second at most); three punches in the
// chapel are a game over. The hero walks with the arrows, lunges with the action button (which
// hurts nobody) and can flee by the door on the right into the snow, where the third punch only
// knocks him down. Then the mayor stands over him, huge, and the player beats him by tapping him:
// each tap takes 2 px off his bar, which creeps back on the check frames. His bar is emptied four
// times: in the first three stages a bar down to 10 px is filled again and he jumps aside; only in
// the fourth does a bar down to 1 px beat him, so no burst of taps can skip a stage.
#pragma once

#include <memory>
#include <string>

#include "chapters/cap6/cap6.h"
#include "engine/timer.h"
#include "engine/transition.h"

namespace cap6 {

class Fight : public Room<> {
public:
    static constexpr double kWhiteMs = 1900, kEndFadeMs = 3000, kRestartMs = 3000;
    static constexpr double kBarHeight = 20, kBarRadius = 3, kBarMargin = 50, kBarDy = -50, kStroke = 2;
    static constexpr int kHitsToEnd = 3;
    static constexpr double kReach = 60, kFollowBeyond = 50, kTurnBeyond = 5;
    static constexpr int kCounterSteps = 21, kTurnOnCount = 20;
    static constexpr int kCheckEvery = 6, kEasyCheckEvery = 20;
    static constexpr double kPunchingMs = 1000, kSequenceMs = 200;
    static constexpr double kLunge = 50, kLungeJump = 50;
    static constexpr double kFallMs = 200, kFallenDy = -30, kKnockDownLineMs = 3000;
    static constexpr double kFleeOffset = 150, kFleeWalkMs = 1500;
    static constexpr double kTapDamage = 2, kRegain = 1, kRefillAt = 10, kBeatenAt = 1;
    static constexpr int kLastStage = 4;
    static constexpr double kFlashMs = 500, kSpin = 3000, kSpinMs = 3000;

    // What tests read.
    int hits() const { return hits_; }
    double damagePerHit() const { return damage_; }
    bool started() const { return heroFill_ != nullptr; }
    bool over() const { return over_; }
    bool outside() const { return outside_; }
    bool tapping() const { return tapping_; }
    bool lunging() const { return lunging_; }
    bool punching() const { return punching_; }
    bool beaten() const { return beaten_; }
    bool knockedDown() const { return knockedDown_; }
    int counter() const { return counter_; }
    int stage() const { return stage_; }
    int checkEvery() const { return checkEvery_; }
    // The bars' fills: the width the story gives them (it may go to 0 or below), the left edge, and
    // the rectangle drawn (never narrower than 0: an empty bar is not drawn at all).
    double heroWidth() const { return heroWidth_; }
    double mayorWidth() const { return mayorWidth_; }
    double mayorFullWidth() const { return mayorFull_; }
    double mayorLeft() const { return mayorLeft_; }
    const std::shared_ptr<engine::RectObject>& heroFill() const { return heroFill_; }
    const std::shared_ptr<engine::RectObject>& mayorFill() const { return mayorFill_; }
    const personaggi::CharacterPtr& mayor() const { return mayor_; }
    const util::HotspotPtr& exitSpot() const { return exit_; }

    // Sets a fill to a width: a width of 0 or less leaves the rectangle at width 0 and hidden.
    static void drawFill(engine::RectObject& fill, double width);

protected:
    void buildSet() override;
    void addHotspots() override;
    void script() override;
    double heroFloorOffset() const override { return -15; }
    double heroX() const override { return 100; }
    void addCompanions() override;
    void enter() override;
    std::string theme() const override;
    void everyFrame() override;
    void tidyUp() override;

private:
    void startFight();
    void mayorPunches();
    void fightOver();
    void lunge();
    void flee();
    void startTapping();
    bool tapMayor(double x, double y);
    void beatHim();
    void checkFrame();
    void setMayorFill(double width, double left);

    std::shared_ptr<engine::ImageObject> chapel_, chapelFront_, woods_[4];
    engine::GroupPtr lights_[2];
    personaggi::CharacterPtr mayor_;
    std::shared_ptr<engine::SpriteObject> crow_;
    std::shared_ptr<engine::TextObject> flash_;
    std::shared_ptr<engine::RectObject> heroFrame_, heroFill_, mayorFrame_, mayorFill_;
    util::HotspotPtr exit_;
    engine::TimerHandle flashTimer_;
    engine::TransitionHandle lungeMove_, lungeJump_;
    int lungeListener_ = 0, mayorTapListener_ = 0;
    int hits_ = 0, counter_ = 0, stage_ = 1, checkEvery_ = kCheckEvery;
    double damage_ = 0, heroWidth_ = 0, mayorWidth_ = 0, mayorFull_ = 0, mayorLeft_ = 0, mayorFullLeft_ = 0;
    double fallenY_ = 0;
    bool over_ = false, outside_ = false, tapping_ = false, lunging_ = false, punching_ = false,
         beaten_ = false, knockedDown_ = false, heldDown_ = false, fled_ = false;
};

}  // namespace cap6
