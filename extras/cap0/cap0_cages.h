// The basement's cage game, as numbers: where the five floor buttons lie, who presses one, and how
// far right the walkers may go, so that the fifth button (Junior's) stays out of their reach.
#pragma once

#include <cmath>
#include <vector>

namespace cap0::cages {

inline constexpr int kButtons = 5;
// The buttons and cages stand at 1, 2, 4, 5 and 6 sevenths of the width; the iron door takes the
// third.
inline constexpr int kSevenths[kButtons] = {1, 2, 4, 5, 6};
inline constexpr int kDoorSlot = -1;
inline constexpr double kPressDistance = 20;

// The x of button i (0 to 4), or of the door for kDoorSlot.
inline double buttonX(int i, double width) { return (i == kDoorSlot ? 3 : kSevenths[i]) * width / 7; }
// The walkers' right limit: 30 short of the fifth button.
inline double walkersRightLimit(double width) { return 6 * width / 7 - 30; }
// The first walker (in list order) standing less than the press distance from the button at x;
// -1 when none.
inline int presser(const std::vector<double>& walkerXs, double x) {
    for (size_t i = 0; i < walkerXs.size(); ++i)
        if (std::abs(walkerXs[i] - x) < kPressDistance) return static_cast<int>(i);
    return -1;
}

}  // namespace cap0::cages
