// The zombie episode's kit: its scene, its saved key, its lines and the rules of the run, each
// written once here. The run records no resume point: the extras menu always starts it afresh.
#pragma once

#include <memory>
#include <string>

#include "engine/display.h"
#include "play/catalogue.h"
#include "play/kit.h"
#include "play/room.h"

namespace zombie {

// ---- Scenes ------------------------------------------------------------------------------------------

// Halloween night: the boys walk the street while the zombies come.
inline constexpr play::SceneId kRun{"extra_zombie"};
inline constexpr play::SceneId kScenes[] = {kRun};

// ---- Saved keys (the episode record) ---------------------------------------------------------------

// The lowest distance left ever reached (10000 when unset); 0 once the run was finished.
inline constexpr play::Value kRecord{"extra_zombie_record"};
// The scene parameter of a restart: the line the intro resumes at.
inline constexpr const char* kCounterParam = "counter";

inline constexpr int kAchievement = 22;

// ---- Lines -----------------------------------------------------------------------------------------

namespace lines {
inline constexpr int kIntroFirst = 1611;
inline constexpr int kHowToPlay = 1616;   // a restart resumes here
inline constexpr int kRunStarts = 1617;   // the tap on 1616 starts the run, and says it
inline constexpr int kIntroLast = 1619;
inline constexpr int kTommyBitten = 1620;
inline constexpr int kTonyBitten = 1621;
inline constexpr int kTimmyBitten = 1622;
inline constexpr int kFinish = 1623;      // the flat; the tap on it ends the episode
inline constexpr int kHeroBitten = 1624;
// The line of weapon level n (2 to 7): 1623 + n.
constexpr int weaponLine(int level) { return kFinish + level; }
}  // namespace lines

// ---- The run's rules -------------------------------------------------------------------------------

inline constexpr int kDistance = 10000;         // one unit a frame
inline constexpr double kLaneOffsets[] = {-10, 30, 70};  // below the centre line
inline constexpr int kLanes = 3;
inline constexpr double kHeroX = 100;
inline constexpr double kHeroSpeed = 5, kEnergySpeed = 10;
inline constexpr int kMaxLevel = 7;
inline constexpr int kPickupEvery = 1000;       // a weapon pickup at every such distance left
inline constexpr int kEnergyAt = 2500;
inline constexpr int kEnergyPower = 5;
inline constexpr double kEnergyScale = 1.5;
inline constexpr double kMinSpawnFrames = 10;
inline constexpr double kLurch = 10;
inline constexpr double kFireFeet = 20;         // a zombie this close to the hero's feet is shot at
inline constexpr double kThroughFeet = 10;      // a zombie past him this close to someone's feet bites
inline constexpr double kHitDx = 50, kHitBehind = 15;
inline constexpr double kTakeReach = 25;
inline constexpr double kRemoveDeadAfter = 100;
// The bullets fly at the speed they have on the 569-wide canvas the game is drawn for, from the
// hero's gun to 50 past the right edge in 1000 - 569 ms, on every canvas width.
inline constexpr double kReferenceWidth = 569;
inline constexpr double kBulletUnitsPerMs = (kReferenceWidth + 50 - (kHeroX + 50)) / (1000 - kReferenceWidth);

// The y of lane n (1 to 3).
double laneY(int n);
// The frames between two zombies: distance left / 100 / weapon level, never below 10.
double spawnInterval(int distanceLeft, int level);
// Whether the zombies lurch 10 this frame (otherwise they move 1 with the street).
bool lurches(int distanceLeft);
// The flight of a bullet fired from x to 50 past the right edge of a canvas that wide, in ms.
double bulletFlightMs(double fromX, double canvasWidth);
// The distance shown: "km %1.3f" of distance / 10000.
std::string distanceText(int distance);

// A zombie of the scene now playing, made at x, y in group with its type (1 to 3): its life is
// 10 + type x the weapon level now. Only the run calls it.
std::shared_ptr<engine::SpriteObject> createZombie(double x, double y, const engine::GroupPtr& group, int type);

// The run's scene: no resume point, the episode's theme.
template <class Base = play::Room>
class Room : public Base {
protected:
    play::ResumePoint resumePoint() const override { return play::ResumePoint::SceneOnly; }
    personaggi::CharacterPtr createHero() override { return nullptr; }
    std::string theme() const override;
};

}  // namespace zombie

#include "shell/util_audio.h"

template <class Base>
std::string zombie::Room<Base>::theme() const {
    return util::theme_zombie;
}
