// The dodge game "extra_ipziaGame": young Junior rides a broom at the left edge, moving only up and
// down with the turned arrows, while the possessed fifth-year at the right edge fires at him for a
// minute. Every third straight shot is aimed at where he is; below 50 s left one shot in five
// snakes along a wave. Owls cross the sky at 40, 20 and 0 s left, and a shot that meets one is
// spent on it. A hit shows "GAME OVER" and, on the next tap, the game afresh; a survived minute
// brings the student down, a grey world, and the epilogue in Junior's flat, then the extras menu.
//
// The game keeps one record: the least time left at which the rider was ever hit, 0 once the
// minute was survived (read as 60000 when unset).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/display.h"
#include "engine/timer.h"
#include "engine/transition.h"
#include "extras/ipzia/ipzia.h"
#include "shell/util_weather.h"

namespace ipzia {

class DodgeGame : public Room<play::MiniGame> {
public:
    // What tests read.
    int timeLeft() const { return timeLeft_; }
    int record() const { return record_; }
    bool isShooting() const { return shooting_; }
    bool hasEnded() const { return ended_; }
    bool wasHit() const { return hit_; }
    bool inEpilogue() const { return epilogue_; }
    const std::vector<ShotPtr>& shots() const { return shots_; }
    int shotsFired() const { return firedTotal_; }  // every shot of this game
    const personaggi::CharacterPtr& rider() const { return rider_; }
    const personaggi::CharacterPtr& shooter() const { return shooter_; }
    const personaggi::CharacterPtr& ghost() const { return ghost_; }
    const std::shared_ptr<engine::SpriteObject>& owl() const { return owl_; }
    bool owlHit() const { return owlHit_; }
    const std::shared_ptr<engine::TextObject>& countdown() const { return countdown_; }
    const std::shared_ptr<engine::TextObject>& recordLabel() const { return recordLabel_; }
    const engine::GroupPtr& gameGroup() const { return game_; }

protected:
    void buildSet() override;
    void enter() override;
    void script() override;
    void everyFrame() override;
    void endGame() override;

private:
    void makeFigures();
    void start();
    void tick();
    void fire();
    void launchOwl();
    void owlStruck();
    void riderStruck(const ShotPtr& shot);
    void timeUp();
    void epilogue();
    void flash(double x, double y);
    void fall(const engine::DisplayObjectPtr& who);
    void float2000(const engine::DisplayObjectPtr& who, double swing);

    engine::GroupPtr game_, hud_, end_;
    util::CloudList clouds_;
    personaggi::CharacterPtr rider_, shooter_, ghost_, hero_;
    std::shared_ptr<engine::SpriteObject> owl_;
    engine::TransitionHandle owlFlight_;
    std::shared_ptr<engine::TextObject> countdown_, recordLabel_, gameOver_;
    std::vector<ShotPtr> shots_;
    engine::TimerHandle countdownTimer_;
    int timeLeft_ = kMinuteMs;
    int record_ = kMinuteMs;
    int fired_ = 0;       // shots since the last aimed one
    int firedTotal_ = 0;
    double frames_ = 0;   // frames since the last shot
    bool shooting_ = false, ended_ = false, hit_ = false, epilogue_ = false;
    bool owlHit_ = false;
    bool leftForMenu_ = false;
};

}  // namespace ipzia
