// The stealth corridor "cap3_istitutoStealth": Junior sneaks from the left end of a dark corridor to
// the right end, four times in a row (three in easy mode), past two nuns who patrol it, a nun who
// looks out of a window now and then and, on the fourth crossing, a third nun who stands in the
// middle, by the middle column. While he stands at a column the patrolling nuns cannot see him;
// the column is no cover from the window nun nor from the third nun. Being seen ends the
// attempt and starts the corridor again from the first crossing; the last crossing leads to the
// library.
//
// Everything is counted in frames. The window nun's cycle is 301 frames: off for 1-100, coming for
// 101-125, looking for 126-275 (she sees him within 30), coming again for 276-300. The third nun's
// cycle is 351 frames, and she looks only on its frame 300 (within 20).
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "chapters/cap3/cap3.h"
#include "engine/display.h"

namespace cap3 {

inline constexpr int kStealthStages = 4, kStealthEasyStages = 3;
inline constexpr int kStealthThirdNunStage = 4;     // the third nun comes out, the patrols speed up
inline constexpr double kWallSlots[] = {-200, -75, 75, 200};  // from the centre: slots 1 to 4
inline constexpr double kColumnEdge = 30;          // the left and right columns, from either side
inline constexpr double kColumnCover = 15;         // within this of a standing column he is hidden
inline constexpr double kPatrolSight = 20, kWindowSight = 30, kThirdNunSight = 20;
inline constexpr double kPatrolTurn = 50;          // from either side
inline constexpr int kWindowCycle = 301, kWindowComing = 100, kWindowOn = 125, kWindowOff = 275, kWindowLast = 300;
inline constexpr int kThirdNunLooks = 300, kThirdNunLast = 350;
inline constexpr double kStagePauseMs = 2000;
inline constexpr double kSneakInOffset = -20;
inline constexpr int kCatchesForAchievement = 5;
inline constexpr int kStealthAchievement = 6;

class Stealth : public Room<play::MiniGame> {
public:
    // A patrolling nun: her step (units a frame) and direction (+1 right, -1 left).
    struct Patrol {
        personaggi::CharacterPtr nun;
        double step = 1;
        int direction = 1;
    };
    // What tests read.
    int stage() const { return stage_; }
    int stages() const { return stages_; }
    bool isCaught() const { return caught_; }
    bool isFinished() const { return finished_; }
    const Patrol& patrol(int n) const { return patrols_[n - 1]; }
    const std::shared_ptr<engine::SpriteObject>& windowNun() const { return windowNun_; }
    const personaggi::CharacterPtr& thirdNun() const { return thirdNun_; }
    int windowFrames() const { return windowFrames_; }
    int thirdNunFrames() const { return thirdFrames_; }
    // The columns standing (left, middle, right).
    std::vector<double> columnsStanding() const;
    const std::shared_ptr<engine::TextObject>& stageDisplay() const { return stageText_; }

protected:
    std::string walkingSound() const override { return ""; }
    void buildSet() override;
    void addCompanions() override;
    void enter() override;
    void startWalking() override;
    void music() override;
    void everyFrame() override;
    void endGame() override;

private:
    void placeWall(const std::array<double, 4>& crucifixWindowNunWindowIvy);
    void reshuffle();
    void walk(Patrol& p);
    bool hidden(double x) const;
    void windowNunLooks();
    void thirdNunLooks();
    void checkStage();
    void showStage();
    void caught();

    std::shared_ptr<engine::ImageObject> crucifix_, window_;
    std::vector<std::shared_ptr<engine::ImageObject>> ivy_;
    std::array<std::shared_ptr<engine::ImageObject>, 3> columns_;
    std::shared_ptr<engine::SpriteObject> windowNun_;
    personaggi::CharacterPtr thirdNun_;
    std::array<Patrol, 2> patrols_;
    std::shared_ptr<engine::TextObject> stageText_;
    walker::WalkerListPtr walking_;
    int stage_ = 1;
    int stages_ = kStealthStages;
    int windowFrames_ = 0;
    int thirdFrames_ = 0;
    bool caught_ = false;
    bool finished_ = false;
};

}  // namespace cap3
