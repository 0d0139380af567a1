// The winter shooter "extra_xmas": on a snowy night in the woods young Junior stands at the centre
// with a torch and a gun, and the arrows scroll the world past him. Monsters come from both edges;
// the gun fires by itself at those on the side he faces, with ammunition that falling boxes
// replenish (now and then a shield box falls instead). A monster that reaches him ends the run:
// the kills are the score, the best is the record, and a thousand in one run is an achievement.
// A game over leads only to the scene again, which says the intro's last line; the exit button of
// the button bar leaves.
//
// Everything is counted in frames (30 a second): monsters walk 5 a frame (more past 750 kills),
// bullets fly 10, the world scrolls 1.7 a frame under a walking hero.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/display.h"
#include "extras/xmas/xmas.h"
#include "play/room.h"

namespace xmas {

inline constexpr int kStartAmmo = 20, kAmmoPerBox = 20, kSuperAmmoPerBox = 40;
inline constexpr int kFireEvery = 10, kSuperFireEvery = 5;  // frames
inline constexpr int kFirstThreshold = 5, kThresholdTop = 75;
inline constexpr int kShieldBoxEvery = 5000;  // frames
inline constexpr int kSuperBoxAfter = 700;    // kills
inline constexpr double kWorldStep = 1.7;
inline constexpr double kBulletStep = 10, kHitReach = 20, kContactReach = 30, kCloseBy = 100;
inline constexpr int kPuddleFrames = 200, kSplashFrames = 25;
inline constexpr int kMonsterChannel1 = 31, kMonsterChannel2 = 30, kMonsterChannel3 = 29;

// The rules, as the scene applies them.
int spawnInterval(int kills);  // frames between monsters
int monsterSpeed(int kills);   // units a frame, before the doubling near the hero
int killGoal(int record);      // the next whole thousand above the record
// The threshold after a box is asked for at it, with that many kills.
int nextThreshold(int threshold, int kills);
// The label with "{1}" filled (or the value after it, for a label without the placeholder),
// upper-cased.
std::string label(const std::string& text, const std::string& value);
// Upper case of a UTF-8 text, for the scripts our tables use.
std::string upper(const std::string& utf8);

struct Monster {
    std::shared_ptr<engine::SpriteObject> obj;
    double down = 0, up = 0;
    bool jumper = false, faller = false, jumping = false, shoted = false, killed = false;
    std::string dir = "l";
};
using MonsterPtr = std::shared_ptr<Monster>;

struct Bullet {
    std::shared_ptr<engine::SpriteObject> obj;
    std::string dir;
    bool doing = false, done = false;
};
using BulletPtr = std::shared_ptr<Bullet>;

struct Box {
    std::shared_ptr<engine::SpriteObject> obj;
    bool isScudo = false;
    std::string ammoType;
};
using BoxPtr = std::shared_ptr<Box>;

struct Stain {
    std::shared_ptr<engine::ImageObject> obj;
    int scadenza = 0;
    bool isSplash = false;
};
using StainPtr = std::shared_ptr<Stain>;

class Winter;
// Makes a monster at (x, y) in group, walking, facing the hero, and appends it to the scene's list.
MonsterPtr createmonster(Winter& scene, double x, double y, const engine::GroupPtr& group);

class Winter : public play::MiniGame {
public:
    // What tests read.
    std::optional<long> frameCount() const { return frame_; }
    int kills() const { return kills_; }
    int record() const { return record_; }
    int ammo() const { return ammo_; }
    int fireInterval() const { return fireEvery_; }
    int threshold() const { return threshold_; }
    const std::string& boxKind() const { return boxKind_; }
    bool shieldOn() const { return shieldOn_; }
    bool isOver() const { return over_; }
    const std::vector<MonsterPtr>& monsters() const { return monsters_; }
    const std::vector<BulletPtr>& bullets() const { return bullets_; }
    const std::vector<BoxPtr>& boxes() const { return boxes_; }
    const std::vector<StainPtr>& stains() const { return stains_; }
    const engine::GroupPtr& worldGroup() const { return world_; }
    const engine::GroupPtr& middleGroup() const { return middle_; }
    double dropperX(int i) const { return posDropper_[i]; }
    // Live display objects of the scene's groups (a long run keeps it bounded).
    int liveObjects() const;
    // Where chance enters (a monster's side and kind, a box's dropper): tests may pin it.
    void setChance(std::function<int(int, int)> pick) { pick_ = std::move(pick); }
    // A run's kills so far, as a long run would have made them (for the rules at high counts).
    void setKillsForTest(int kills) { kills_ = kills; }
    // The run's frame counter moved on, as after a long run (for what comes every few thousand).
    void setFrameForTest(long frame) {
        if (frame_) frame_ = frame;
    }

protected:
    friend MonsterPtr createmonster(Winter& scene, double x, double y, const engine::GroupPtr& group);
    play::ResumePoint resumePoint() const override { return play::ResumePoint::SceneOnly; }
    std::string walkingSound() const override;
    void buildSet() override;
    personaggi::CharacterPtr createHero() override;
    void addCompanions() override;
    void script() override;
    play::TapRules tapRules() const override { return {}; }
    void enter() override;
    void music() override;
    void everyFrame() override;
    void startWalking() override;
    void endGame() override;

private:
    void buildWorld();
    void buildFront();
    void introSetup();
    void sayCursor();
    void startRun();
    void boxes(int d);
    void parallax(int d);
    void spawn();
    void fire(const MonsterPtr& m);
    bool contact(const MonsterPtr& m);
    void kill(const MonsterPtr& m);
    void stains(double x, double y, const engine::GroupPtr& victimGroup, int n, double splashDy);
    void gameOver(const MonsterPtr& winner);
    void restartFade();
    void takeBox(const BoxPtr& box);
    void makeBox(bool shield);
    void refreshCounter();
    void playStream(int channel, const engine::SoundHandle& sound, int loops = 0);
    int pick(int from, int to);

    engine::GroupPtr world_, middle_, frontG_;
    struct Layer {
        std::shared_ptr<engine::ImageObject> obj;
        double factor;
    };
    std::vector<Layer> parallax_;
    double W_ = 1000;
    std::shared_ptr<engine::SpriteObject> weapon_, beam_;
    std::shared_ptr<engine::ImageObject> grip_, santa_;
    std::shared_ptr<engine::CircleObject> shield_;
    std::shared_ptr<engine::TextObject> banner_, killText_, recordText_, ammoText_;
    std::vector<MonsterPtr> monsters_;
    std::vector<BulletPtr> bullets_;
    std::vector<BoxPtr> boxes_;
    std::vector<StainPtr> stains_;
    engine::SoundHandle streams_[3];
    engine::TransitionHandle shieldPulse_;
    std::function<int(int, int)> pick_;
    double posDropper_[2] = {0, 0};
    std::optional<long> frame_;
    int kills_ = 0, record_ = 0, ammo_ = kStartAmmo, fireEvery_ = kFireEvery, perBox_ = kAmmoPerBox;
    int threshold_ = kFirstThreshold;
    enum class BoxState { None, Requested, Falling } boxState_ = BoxState::None;
    std::string boxKind_ = "2";
    bool shieldOn_ = false, over_ = false, fading_ = false;
};

}  // namespace xmas
