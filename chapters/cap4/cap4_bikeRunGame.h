// The bike race "cap4_bikeRunGame": young Junior rides right through the town, always at the
// canvas's centre, while the road scrolls towards him; the arrows, turned up and down, move him
// across nine lanes past manholes, potholes, a car going his way and three coming the other way,
// and his three friends, whom he overtakes. A ramp on lane 5 carries him over the wall of potholes
// at the end of the road, and he rides off to the hospice. Anything else he runs into throws him
// off his bike and the race starts again 3000 ms later.
//
// Everything is counted in frames (30 a second): the road moves 5 units a frame; every thing on it
// adds its own velocity (a car going his way +4, the oncoming cars -5 to -7, the friends +2 to +4).
// The lanes lie at the centre line + 10 n (n = 1 to 9). A thing hits him when his x is strictly
// inside its picture's width and his feet (his y + half his height) strictly between its top + 5
// and its bottom; a car going his way, drawn over him, only when his feet are in its lowest 20.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "chapters/cap4/cap4.h"
#include "engine/display.h"

namespace cap4 {

inline constexpr int kRunDistance = 21000;     // shown as km: / 10000
inline constexpr int kRunDistanceStep = 10;    // a frame
inline constexpr double kRoadStep = 5;         // the road and everything on it, a frame
inline constexpr double kLaneStep = 10;        // lane n at the centre line + 10 n
inline constexpr int kLanes = 9;
inline constexpr double kRiderSpeed = 3;       // up or down, a frame
inline constexpr double kRiderLimitBelowLane = 20;  // his y strictly between lane 1 - 20 and lane 9 - 20
inline constexpr double kHitTopInset = 5;      // a box hits from its top + 5
inline constexpr double kCarHitBand = 20;      // a car going his way: its lowest 20
inline constexpr double kCarVelocity = 4;
inline constexpr double kRampX = 9950, kWallX = 10000;
inline constexpr double kJumpHeight = 20, kJumpRiseMs = 200, kJumpHoldMs = 500;
inline constexpr double kRideOffAfterMs = 3000, kRideOffMsPerUnit = 5;
inline constexpr double kShadowAlpha = 0.3;
inline constexpr double kCrashRestartMs = 3000, kCrashSpin = 7000;
inline constexpr double kFriendLineAhead = 50;  // a friend calls out below centre + 50
inline constexpr double kRemoveBelowX = -100;

// The y of lane n (1 to 9; 0 is the centre line).
double laneY(int n);

// One thing on the road.
struct RoadThing {
    engine::DisplayObjectPtr obj;
    std::string kind;        // "tombino", "bucaStradale", "rampa", "car", "Crazy", "friend"
    double velocity = 0;     // its own, added to the road's movement every frame
    int line = 0;            // a friend's call
    bool said = false;
    int lane = 0;            // the lane it was put on (0: off the lanes)
};
using RoadThingPtr = std::shared_ptr<RoadThing>;

// One row of the road's layout: five things (i = 1 to 5) at 1500 i + offset, or the single things.
struct RoadRow {
    int lane;                // 1 to 9
    const char* kind;
    double offset;
    bool easy;               // also laid in easy mode
};
// The five-a-row rows in their order (the oncoming cars, the ramp, the wall and the cars going his
// way follow them, as the scene lays them).
const std::vector<RoadRow>& roadRows();

class BikeRun : public Room<play::MiniGame> {
public:
    // What tests read.
    int distance() const { return distance_; }
    const std::vector<RoadThingPtr>& road() const { return road_; }
    const std::vector<std::shared_ptr<engine::SpriteObject>>& animated() const { return animated_; }
    const personaggi::CharacterPtr& rider() const { return rider_; }
    const std::shared_ptr<engine::RectObject>& shadow() const { return shadow_; }
    const std::shared_ptr<engine::TextObject>& distanceShown() const { return counter_; }
    const std::shared_ptr<engine::TextObject>& crashCaption() const { return bubble_; }
    bool isJumping() const { return jumping_; }
    bool hasCrashed() const { return crashed_; }
    const RoadThingPtr& hitBy() const { return hitBy_; }
    double riderFeet() const;
    // Whether the thing hits a rider whose feet are at feet (his x at the centre), by its kind.
    bool hits(const RoadThing& t, double feet) const;

protected:
    void buildSet() override;
    personaggi::CharacterPtr createHero() override { return nullptr; }
    void enter() override;
    std::string theme() const override;
    Ambience ambience() const override { return {"bikeRiding", 0.15}; }
    void everyFrame() override;
    void endGame() override;

private:
    engine::GroupPtr buildTownA();
    engine::GroupPtr buildTownB();
    void layRoad();
    RoadThingPtr addThing(const std::string& kind, int lane, double x, double y, const engine::GroupPtr& layer);
    RoadThingPtr addCar(const std::string& kind, const std::string& picture, double x, double y, double velocity,
                        const engine::GroupPtr& layer);
    void makeRider();
    void makeFriends();
    void friendPasses(RoadThing& f);
    void jump();
    void crash(const RoadThingPtr& t);

    engine::GroupPtr townA_, townB_, playLayer_, topLayer_;
    std::vector<RoadThingPtr> road_;
    std::vector<std::shared_ptr<engine::SpriteObject>> animated_;
    personaggi::CharacterPtr rider_;
    std::shared_ptr<engine::RectObject> shadow_;
    std::shared_ptr<engine::TextObject> counter_, bubble_;
    RoadThingPtr hitBy_;
    int distance_ = kRunDistance;
    double wrap_ = 0;
    bool jumping_ = false, crashed_ = false;
};

}  // namespace cap4
