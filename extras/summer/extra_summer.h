// The surfing runner "extra_summer": a surfer rides a wave at the left of the screen while the sea
// scrolls past ever faster. The arrows, turned up and down, move him across three lanes of water;
// ice pops float towards him (a point and 2.2 more seconds each, on a countdown that starts at 20),
// a shark swims in the nearest lane and seagulls skim the two farther ones. Meeting either, or the
// countdown running out, throws him off; the record is stored and the scene starts again by itself.
// Every 50 points day turns to night and back. Only the exit button of the button bar leaves.
//
// Everything moves in frames (30 a second): the speed is floor(-8 - frame / 300), never below -15,
// and each thing keeps the speed of the frame it was made in.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/display.h"
#include "engine/timer.h"
#include "extras/summer/summer.h"
#include "play/room.h"
#include "shell/util_weather.h"

namespace summer {

inline constexpr double kStartSeconds = 20;
inline constexpr double kBonusSeconds = 2.2;
inline constexpr int kNightEvery = 50;     // points
inline constexpr double kLaneStep = 30;    // lane n at the centre line + 20 + 30 (n - 1)
inline constexpr double kSurferX = 100;
inline constexpr double kSurferStep = 5;
inline constexpr double kSpawnX = 1100;
inline constexpr int kPopEvery = 60, kSharkEvery = 150, kGullEvery = 100;  // frames
inline constexpr double kEatReach = 25, kSharkReach = 25, kGullReach = 25;
inline constexpr double kRemoveBelowX = -1000;
inline constexpr double kOutMs = 3000, kNightMs = 3000;
inline constexpr int kSeagullChannel = 31, kDeniedChannel = 30, kSplashChannel = 29;

// The rules, as the scene applies them.
double laneY(int lane);                 // 1 to 3
int speedAt(long frame);                // units a frame of things made in that frame
int goalFor(int record);                // the next multiple of 50 above the record
bool isNight(int score);
int laneAt(double surferY);             // the lane group the surfer's y puts him in
std::string clockText(double seconds);  // "%02d:%02d", whole minutes and seconds; below 0 shows 0

enum class Kind { Pop, Glow, Shark, Gull, Shadow };

// One thing floating or flying towards the surfer.
struct Mover {
    Kind kind;
    engine::DisplayObjectPtr obj;
    double speed = 0;
    int lane = 0;
    bool done = false;
    bool jumped = false;               // a shark's leap, a seagull's dive
    std::shared_ptr<Mover> companion;  // a pop's glow, a seagull's shadow
};
using MoverPtr = std::shared_ptr<Mover>;

class Surfing : public play::MiniGame {
public:
    // What tests read.
    long frameCount() const { return frame_; }
    int score() const { return score_; }
    int record() const { return record_; }
    double timeLeft() const { return timeLeft_; }
    bool isOut() const { return dead_; }
    bool night() const { return night_; }
    const std::vector<MoverPtr>& movers() const { return movers_; }
    const std::shared_ptr<engine::SpriteObject>& surfer() const { return surfer_; }
    const engine::GroupPtr& laneGroup(int lane) const { return lanes_.at(static_cast<size_t>(lane - 1)); }
    const engine::GroupPtr& frontGroup() const { return frontGroup_; }
    int surferLane() const { return surferLane_; }
    // Live display objects of the scene's groups (a long run keeps it bounded).
    int liveObjects() const;
    // The one choice the scene leaves to chance in a spawn (tests pin it).
    void setLaneChoice(std::function<int(int, int)> pick) { pick_ = std::move(pick); }

protected:
    play::ResumePoint resumePoint() const override { return play::ResumePoint::SceneOnly; }
    void buildSet() override;
    personaggi::CharacterPtr createHero() override { return nullptr; }
    void enter() override;
    std::string theme() const override;
    void everyFrame() override;
    void endGame() override;

private:
    void buildBack();
    void buildFront();
    void tick();
    void refreshTime();
    void dayAndNight();
    void scroll();
    void spawn();
    void placeSurfer();
    void moveAll();
    bool hitTest(const MoverPtr& m, size_t index);
    void eat(const MoverPtr& pop, size_t index);
    void dive(Mover& gull);
    void leap(Mover& shark);
    void burst(const engine::DisplayObject& at);
    void out();
    void playStream(int channel, const engine::SoundHandle& sound, int loops = 0);
    MoverPtr add(Kind kind, const engine::DisplayObjectPtr& obj, double speed, int lane);
    int pick(int from, int to) { return pick_ ? pick_(from, to) : random(from, to); }
    static int random(int from, int to);

    engine::GroupPtr backGroup_, frontGroup_;
    std::vector<engine::GroupPtr> lanes_;
    std::shared_ptr<engine::SpriteObject> surfer_, wave_, splash_;
    std::shared_ptr<engine::ImageObject> sun_, moon_;
    std::shared_ptr<engine::CircleObject> sunHalo_, moonHalo_;
    std::shared_ptr<engine::ImageObject> sea_[2], island_, island2_;
    util::CloudList clouds_;
    std::shared_ptr<engine::TextObject> banner_, scoreText_, recordText_, timeText_, bonusText_;
    std::vector<MoverPtr> movers_;
    engine::TimerHandle countdown_;
    engine::SoundHandle streams_[3];
    std::function<int(int, int)> pick_;
    long frame_ = 0;
    int score_ = 0, record_ = 0, surferLane_ = 2;
    double timeLeft_ = kStartSeconds;
    bool dead_ = false, night_ = false;
};

}  // namespace summer
