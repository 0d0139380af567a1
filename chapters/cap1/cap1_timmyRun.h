// The chase: young Timmy runs to the right through the haunted house with the witch behind him,
// and the player makes him jump over or slide under the furniture that scrolls towards him. The
// walking arrows are turned up and down and become the jump and slide buttons. The chase lasts
// 1001 frames; touching an obstacle without the right move is a game over that starts the chase
// again; reaching the end saves "timmyRunDone" and leads to the balcony.
//
// Everything is counted in frames (30 a second): the set and the obstacles scroll 5 units a frame
// and the distance counter drops 10 a frame from 10000; the end comes when it falls below 0.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "chapters/cap1/cap1.h"
#include "engine/display.h"
#include "engine/timer.h"

namespace cap1 {

inline constexpr int kStartDistance = 10000;
inline constexpr int kDistanceStep = 10;       // a frame
inline constexpr int kHalfWayDistance = 5000;  // line 20106
inline constexpr double kScrollStep = 5;       // set and obstacles, a frame
inline constexpr double kJumpHeight = 50;      // up = normal - 50
inline constexpr double kTimmySlideDrop = 13;  // Timmy's down = normal + 13
inline constexpr double kWitchSlideDrop = 20;  // the witch's down = normal + 20
inline constexpr double kClearance = 10;       // a jump clears only while more than 10 units up
inline constexpr double kMoveMs = 850;         // a jump, a slide's hold
inline constexpr double kBackMs = 50;          // back to running after a move
inline constexpr double kRestartMs = 3000;
inline constexpr double kEndFadeMs = 3000;
inline constexpr double kExposure = 2;         // easy mode's brighter obstacles

enum class Kind { Table, Pothole, Bucket, Pouf };

// One obstacle of the placement table: x at creation, dy added to the floor line, and whether the
// table top (or the pouf) is drawn in the front layer, over the runners.
struct Placement {
    double x;
    Kind kind;
    double dy;
    bool front;
};
// The 17 placements in order. In easy mode every second one (2, 4, ..., 16) is left out.
const std::vector<Placement>& placements();

// An obstacle image with the fields the chase keeps on it.
struct Obstacle {
    std::shared_ptr<engine::ImageObject> image;
    std::string name;        // "tavolino", "tavolinoLayer2", "bucaStradale", "secchio", "puff"
    bool scivola = false;    // passed by sliding (tables)
    bool jump = false;       // passed by jumping (the others)
    bool cadi = false;       // knocked over by the witch at a game over (all but the pothole)
    bool innoquo = false;    // a table body: never hits
    std::shared_ptr<Obstacle> innerk;  // on a table top: its body
    bool moved = false;      // a body already knocked over
    int placement = 0;       // 1 to 17
};
using ObstaclePtr = std::shared_ptr<Obstacle>;

// Timmy or the witch, with the heights they move between.
struct Runner {
    personaggi::CharacterPtr sprite;
    double normal = 0, up = 0, down = 0;
    bool isJumping = false;
    bool isScivolando = false;  // Timmy only
};

// The out-and-back easing of jumps and of the witch's slide: a half sine, at the target at half
// time and back at the start at the end.
double outAndBack(double t, double d, double b, double c);

class Chase : public Room<play::MiniGame> {
public:
    // What tests read.
    int distance() const { return distance_; }
    long long chaseFrames() const { return chaseFrames_; }
    bool isRunning() const { return running_; }
    bool isFinished() const { return finished_; }
    bool isCaught() const { return caught_; }
    const std::vector<ObstaclePtr>& obstacleList() const { return obstacles_; }
    const Runner& timmy() const { return timmy_; }
    const Runner& witch() const { return witch_; }
    const engine::GroupPtr& setCopyA() const { return setA_; }
    const engine::GroupPtr& setCopyB() const { return setB_; }
    double wrapWidth() const { return wrap_; }
    int easyCounter() const { return easyCount_; }
    // The obstacle that ended the run (nullptr while none hit).
    const ObstaclePtr& hitBy() const { return hitBy_; }
    const std::shared_ptr<engine::TextObject>& gameOverCard() const { return card_; }

protected:
    void buildSet() override;
    personaggi::CharacterPtr createHero() override { return nullptr; }
    void enter() override;
    std::string theme() const override;
    void everyFrame() override;
    void endGame() override;

private:
    engine::GroupPtr buildCopyA();
    engine::GroupPtr buildCopyB();
    void placeObstacles();
    void makeRunners();
    ObstaclePtr addObstacle(const std::string& name, double x, double y, const engine::GroupPtr& layer);
    bool hits(const Obstacle& o) const;
    void witchDodges(const Obstacle& o);
    void jump();
    void slide();
    void backToRunning();
    void caught(const ObstaclePtr& o);
    void witchLands();
    void reachEnd();

    engine::GroupPtr setA_, setB_, playLayer_, frontLayer_;
    std::vector<ObstaclePtr> obstacles_;
    Runner timmy_, witch_;
    std::shared_ptr<engine::TextObject> card_;
    ObstaclePtr hitBy_;
    engine::TimerHandle timmySeqTimer_, timmyBackTimer_, witchTimer_;
    int distance_ = kStartDistance;
    long long chaseFrames_ = 0;
    double wrap_ = 0;
    double copyWidth_ = 0;
    int easyCount_ = 0;
    bool running_ = false;
    bool finished_ = false;
    bool caught_ = false;
};

}  // namespace cap1
