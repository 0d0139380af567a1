// The labyrinth "cap2_labirinto": a tunnel with three arches, of which ten must be taken in a fixed
// order. An arch is chosen by examining it and tapping its comment away; the tunnel goes dark, and
// a right arch brings the detective into the next stretch (mirrored and tinted by how far he got),
// a wrong one counts an error and sends him back to the entrance. From the thirtieth error on a
// wrong arch opens the way as well. The entrance's snake, set on the mouse that patrols here, chases
// it to the right arch at every step. The labyrinth records no resume point: Continue starts at the
// entrance.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "chapters/cap2/cap2.h"
#include "engine/display.h"

namespace cap2 {

enum class Arch { Left, Centre, Right };

inline constexpr std::array<Arch, 10> kLabyrinthSolution = {Arch::Left,  Arch::Left,  Arch::Right, Arch::Centre,
                                                            Arch::Right, Arch::Right, Arch::Left,  Arch::Right,
                                                            Arch::Right, Arch::Centre};
// From this many errors on a wrong arch solves the labyrinth (achievement 5).
inline constexpr int kErrorsThatOpenTheWay = 30;

// The arch's x on a canvas of width w: 150, the centre, w - 150.
double archX(Arch a, double w);

class Labyrinth : public Room<> {
public:
    // What tests read.
    const std::vector<Arch>& path() const { return path_; }
    bool guideActive() const { return guide_; }
    bool isSolved() const { return solved_; }
    const std::shared_ptr<engine::SpriteObject>& mouse() const { return mouse_; }
    const std::shared_ptr<engine::SpriteObject>& snake() const { return snake_; }
    const util::HotspotPtr& archSpot(Arch a) const { return archSpots_[static_cast<int>(a)]; }
    const util::HotspotPtr& mouseSpot() const { return mouseSpot_; }
    const util::HotspotPtr& ladderSpot() const { return ladderSpot_; }

protected:
    play::ResumePoint resumePoint() const override { return play::ResumePoint::SceneOnly; }
    void buildSet() override;
    void addHotspots() override;
    void addCompanions() override;
    void enter() override;
    void startWalking() override;
    Ambience ambience() const override { return {"mice", 0.075}; }
    void teardown() override;

private:
    void choose(Arch a);
    void judge();
    void walkInAgain();
    void solve();
    void placeSnake();
    void makeSnake(double x);
    void runGuide();
    void enableArches(bool on);

    std::array<std::shared_ptr<engine::ImageObject>, 3> arches_;
    std::array<util::HotspotPtr, 3> archSpots_;
    std::shared_ptr<engine::ImageObject> ladder_;
    std::shared_ptr<engine::SpriteObject> mouse_, snake_;
    util::HotspotPtr mouseSpot_, ladderSpot_;
    std::vector<Arch> path_;
    Arch judged_ = Arch::Left;
    double mouseY_ = 0, snakeY_ = 0;
    bool judging_ = false;
    bool guide_ = false;
    bool solved_ = false;
};

}  // namespace cap2
