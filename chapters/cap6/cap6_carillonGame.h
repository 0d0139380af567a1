// The music box's popup: three concentric discs, outer, middle and inner, each turned by a finger
// moving inside its circle (a touch goes to the innermost disc whose circle holds it). Every move
// event turns the dragged disc one degree, clockwise when the finger's angle round the centre grew
// and back otherwise; a turn clicks, at most once in 500 ms. The discs are tested at each release:
// their pointers lined up, within 5 degrees of each other round the circle, solve the box.
#pragma once

#include <array>
#include <functional>
#include <memory>

#include "engine/display.h"
#include "play/popup_game.h"

namespace cap6 {

class CarillonGame : public play::PopupGame {
public:
    enum Disc { kOuter, kMiddle, kInner };
    static constexpr std::array<double, 3> kRadius{150, 100, 53};
    static constexpr std::array<double, 3> kStartRotation{90, 350, 120};
    static constexpr double kTolerance = 5;
    static constexpr double kClickGapMs = 500;

    CarillonGame();
    // Opens the box with the discs at their start; onSolved runs once, when they are lined up.
    void show(std::function<void()> onSolved);

    // How far apart two rotations stand round the circle (0 to 180 degrees).
    static double apart(double a, double b);
    // Whether the outer and middle, and the middle and inner discs stand within the tolerance.
    static bool linedUp(double outer, double middle, double inner);

    bool isSolved() const { return solved_; }
    double rotation(Disc d) const;
    // The discs and their touch circles now (nullptr when the popup is closed).
    const std::shared_ptr<engine::ImageObject>& disc(Disc d) const { return discs_[d]; }
    const std::shared_ptr<engine::CircleObject>& area(Disc d) const { return areas_[d]; }

protected:
    void onRemoved() override;

private:
    bool touched(Disc d, const engine::TouchEvent& e);
    void turn(Disc d, double degrees);
    void released(const engine::TouchEvent& e);

    std::function<void()> onSolved_;
    std::array<std::shared_ptr<engine::ImageObject>, 3> discs_;
    std::array<std::shared_ptr<engine::CircleObject>, 3> areas_;
    int dragged_ = -1;
    double lastAngle_ = 0;
    bool clickBlocked_ = false;
    bool solved_ = false;
};

}  // namespace cap6

namespace carillonGame {

bool isShowing();
void show(std::function<void()> onSolved);
void hide();
cap6::CarillonGame& get();

}  // namespace carillonGame
