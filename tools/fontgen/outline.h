// Pixel glyphs to TrueType outlines: the pixel squares of a glyph merged into polygons whose edges
// run along the pixel grid, outer contours clockwise and holes counter-clockwise (y up), with no
// point in the middle of a straight edge.
#pragma once

#include <vector>

#include "tools/fontgen/pixel_glyph.h"

namespace fontgen {

struct Point {
    int x = 0, y = 0;
    bool operator==(const Point&) const = default;
};
using Contour = std::vector<Point>;

// Contours in design pixels. Pixels that touch only at a corner become separate contours.
std::vector<Contour> traceOutline(const Ink& ink);

// Twice the signed area (shoelace, y up): negative for clockwise contours.
long long doubledArea(const Contour& c);

}  // namespace fontgen
