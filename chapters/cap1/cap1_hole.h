// Inside the hole: what Junior's torch does to a figure it falls on.
#pragma once

#include <string>

namespace cap1::hole {

// Lit (alpha 1, else 0), its grey, and whether it is close enough to count as found.
struct Light {
    bool lit = false;
    double grey = 1;
    bool found = false;
};

// The torch reaches 100 units the way Junior faces (dir "l" or "r"); a figure at his very x, at 100
// units or more, behind him or gone is dark. Under 70 units it shows in full colour and is found;
// further off it greys: 0.5 up to 80, 0.25 up to 90, 0.1 up to 100.
inline Light torchLight(double figureX, double juniorX, const std::string& juniorDir, bool gone) {
    const double d = figureX > juniorX ? figureX - juniorX : juniorX - figureX;
    const bool faces = (juniorX > figureX && juniorDir == "l") || (juniorX < figureX && juniorDir == "r");
    if (gone || !faces || d >= 100) return {};
    if (d < 70) return {true, 1, true};
    if (d < 80) return {true, 0.5, false};
    if (d < 90) return {true, 0.25, false};
    return {true, 0.1, false};
}

}  // namespace cap1::hole
