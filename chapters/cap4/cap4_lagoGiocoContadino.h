// The farmer's river crossing "cap4_lagoGiocoContadino": the wolf, the goat and the cabbage wait on
// the right pier; the detective drives a motorboat between the piers with the arrows, and one
// figure at a time is dragged onto the boat and off it again. The goat may not stay with the
// cabbage without the wolf, nor the wolf with the goat without the cabbage, for more than the
// 2 seconds after a drop; a figure let go in the wrong place falls into the lake. Any failure
// starts the crossing again; all three on the left pier wins it, and the farmer's closing lines
// lead on to the petrol station.
//
// Everything is at half size. The zones a figure is let go in: the left pier x < 80, the right pier
// x > W - 80, the boat boat x +- 45 (the boat stays strictly between 130 and W - 130, so the zones
// never overlap).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "chapters/cap4/cap4.h"
#include "engine/audio.h"
#include "engine/display.h"
#include "engine/timer.h"
#include "shell/util_weather.h"

namespace cap4 {

inline constexpr double kBoatLimit = 130;       // from either side of the canvas
inline constexpr double kPierZone = 80;         // from either side
inline constexpr double kBoatZone = 45;         // either side of the boat's x
inline constexpr double kDragReach = 100;       // either side of where a drag began
inline constexpr double kCheckMs = 2000;        // after an accepted drop
inline constexpr double kLostRestartMs = 3500;  // eaten
inline constexpr double kSinkMs = 3000;
inline constexpr double kDropMsPerUnit = 4;
inline constexpr int kMotorChannel = 31;

// One of the four figures the player drags.
struct Figure {
    std::string name;                               // "wolf", "goat", "cabbage", "farmer"
    engine::DisplayObjectPtr obj;
    std::shared_ptr<engine::SpriteObject> sprite;   // nullptr for the cabbage
    double moloY = 0;                               // its height on either pier
    double motoscafoY = 0;                          // its height on the boat
    std::string where;                              // "l", "r", "c" (on the boat); the farmer's plays no part
    bool onBarca = false;
    std::string pickUpSound;                        // "" for none
    bool farmer = false;
};

class Crossing : public Room<play::MiniGame> {
public:
    // What tests read.
    const Figure& figure(const std::string& name) const;
    const engine::DisplayObjectPtr& boat() const { return boat_; }
    const engine::DisplayObjectPtr& wake() const { return wake_; }
    const engine::GroupPtr& boatGroup() const { return boatGroup_; }
    bool isStopped() const { return stopped_; }
    bool isBoatFree() const { return boatFree_; }
    bool isDragging() const { return dragging_; }
    bool checkPending() const { return check_ != nullptr; }
    bool isWon() const { return won_; }
    bool motorLoaded() const { return motor_ != nullptr; }
    // The figure falling or sinking into the lake (nullptr while none).
    const Figure* sinkingFigure() const { return sinking_; }

protected:
    void buildSet() override;
    void addCompanions() override;
    std::vector<engine::DisplayObjectPtr> walkers() const override;
    void script() override;
    play::TapRules tapRules() const override { return {}; }
    void enter() override;
    Ambience ambience() const override { return {"engineBase", {}}; }
    void everyFrame() override;
    void endGame() override;

private:
    Figure& makeFigure(const std::string& name, engine::DisplayObjectPtr obj, double x, double moloY,
                       double motoscafoY, const std::string& sound);
    void startPlay();
    bool onFigureTouch(Figure& f, const engine::TouchEvent& e);
    bool onArrowTouch(const engine::TouchEvent& e);
    void drop(Figure& f);
    void refuse(Figure& f, int line);
    void accept(Figure& f, bool onAPier);
    void armCheck();
    void cancelCheck();
    void runCheck();
    void eaten(int line);
    void sink(Figure& f);
    void win();
    void farmerWalksIn();
    void farmerWalksBack();
    void wakeTurned();
    void removeMotor();

    std::vector<Figure> figures_;
    engine::GroupPtr boatGroup_;
    engine::DisplayObjectPtr boat_, boatRipple_, frontLayer_, waves_, wake_;
    std::shared_ptr<engine::SpriteObject> splash_;
    util::CloudList clouds_;
    engine::TimerHandle check_;
    engine::SoundHandle motor_;
    std::vector<int> arrowListeners_;
    Figure* sinking_ = nullptr;
    double dragMin_ = 0, dragMax_ = 0;
    bool stopped_ = false, boatFree_ = true, dragging_ = false, won_ = false, motorGone_ = false;
};

}  // namespace cap4
