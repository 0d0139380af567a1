// The motorboat ride "cap4_lagoMotoscafo": the detective, seen from behind, steers the boat the
// still has fuelled across the lake with the arrows while twenty obstacles come at him from the
// horizon, one at a time, in a fixed order of lanes. A hit wrecks the boat and starts the ride
// again from its intro; the twentieth obstacle past, the ride ends at Eliseo's boat.
//
// The schedule: a frame counter counts the ride's frames and goes back to 0 at every period check,
// which comes when it reaches the period base (50 frames, 100 in easy mode) less the obstacles
// already sent. At a check the next obstacle is sent when none is on its way; with none left the
// ride ends. So the end comes 840 frames after the start (1890 in easy mode).
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "chapters/cap4/cap4.h"
#include "engine/audio.h"
#include "engine/display.h"
#include "engine/transition.h"
#include "shell/util_audio.h"

namespace cap4 {

// The lanes of the twenty obstacles, in the order they come: -1 left, 0 centre, 1 right.
inline constexpr std::array<int, 20> kRideLanes = {0, -1, 0, 1, -1, 0, -1, -1, 0, 1, 1, 0, -1, 0, 1, 0, -1, 0, 1, -1};
inline constexpr int kRideBase = 50, kRideEasyBase = 100;  // frames
inline constexpr double kBoatSpeed = 6, kBoatEasySpeed = 10;
inline constexpr double kBoatReach = 250;   // either side of the centre, never reached
inline constexpr double kLaneApart = 200;   // where the lanes end, from the centre
inline constexpr double kBoatWidth = 150;   // the boat's own frame
inline constexpr int kRocksEvery = 30;      // frames
inline constexpr double kRideRestartMs = 3000;  // a crash: the ride again after this
inline constexpr int kEngineChannel = 31;

// The obstacle sent when n lanes are left (n counted before it leaves the list).
std::string rideObstacleKind(int n);      // "barile", "alligator" or "tronco"
double rideObstaclePathMs(int n);         // the run down to the boat
double rideObstacleGrowthMs(int n);       // the growth to scale 1.5
// Whether an obstacle at (x, y), of its own width, hits the boat at boatX.
bool rideHits(double obstacleX, double obstacleY, double obstacleWidth, double boatX);

class MotorboatRide : public Room<play::MiniGame> {
public:
    // What tests read.
    bool started() const { return started_; }
    bool crashed() const { return crashed_; }
    bool ended() const { return ended_; }
    int frameCounter() const { return frames_; }
    int rideFrames() const { return rideFrames_; }
    int lanesLeft() const { return static_cast<int>(lanes_.size()); }
    int periodBase() const { return base_; }
    const std::shared_ptr<engine::ImageObject>& obstacle() const { return obstacle_; }
    const std::shared_ptr<engine::SpriteObject>& boat() const { return boat_; }
    const std::shared_ptr<engine::ImageObject>& wreck() const { return wreck_; }
    const std::shared_ptr<engine::ImageObject>& mountain() const { return mountain_; }
    bool engineLoopOn() const { return engine_ != nullptr; }
    // Every obstacle sent this visit: its kind and lane, and the ride frame it was sent on.
    struct Sent {
        std::string kind;
        int lane;
        int frame;
    };
    const std::vector<Sent>& sent() const { return sent_; }

protected:
    personaggi::CharacterPtr createHero() override { return nullptr; }
    void buildSet() override;
    void script() override;
    play::TapRules tapRules() const override { return {}; }
    void enter() override;
    std::vector<engine::DisplayObjectPtr> walkers() const override { return {boat_}; }
    void startWalking() override;
    std::string theme() const override { return util::amb_lake; }
    void everyFrame() override;
    void endGame() override;

private:
    void startEngine();
    void startRide();
    void sendObstacle();
    void rocks();
    void crash();
    void endRide();
    engine::TransitionHandle own(engine::TransitionHandle t);

    engine::GroupPtr rocksLeft_, rocksRight_, frontLayer_;
    std::shared_ptr<engine::ImageObject> mountain_, obstacle_, wreck_;
    std::shared_ptr<engine::SpriteObject> current_, boat_;
    std::shared_ptr<engine::RectObject> band_;
    std::shared_ptr<engine::TextObject> caption_;
    std::vector<int> lanes_;
    std::vector<Sent> sent_;
    std::vector<std::weak_ptr<engine::Transition>> moves_;  // obstacles, rocks, the mountain
    engine::SoundHandle engine_;
    bool started_ = false, crashed_ = false, ended_ = false, obstacleArrived_ = false;
    int frames_ = 0, rideFrames_ = 0, base_ = kRideBase;
};

}  // namespace cap4
