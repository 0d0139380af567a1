// A glyph as a set of square pixels on the design grid, the unit every other part of fontgen uses.
#pragma once

#include <algorithm>
#include <climits>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

namespace fontgen {

// A pixel (x, y) covers [x, x+1] × [y, y+1] in design pixels: x to the right of the pen origin,
// y up from the baseline (so the row just above the baseline is y = 0, the first row below is -1).
using Pixel = std::pair<int, int>;
using Ink = std::set<Pixel>;

struct Box {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // inclusive pixel bounds; empty when x1 < x0
    bool empty() const { return x1 < x0; }
    int width() const { return empty() ? 0 : x1 - x0 + 1; }
    int height() const { return empty() ? 0 : y1 - y0 + 1; }
};

inline Box boxOf(const Ink& ink) {
    Box b;
    if (ink.empty()) return b;
    b.x0 = b.y0 = INT_MAX;
    b.x1 = b.y1 = INT_MIN;
    for (const auto& [x, y] : ink) {
        b.x0 = std::min(b.x0, x);
        b.x1 = std::max(b.x1, x);
        b.y0 = std::min(b.y0, y);
        b.y1 = std::max(b.y1, y);
    }
    return b;
}

inline Ink shifted(const Ink& ink, int dx, int dy) {
    Ink out;
    for (const auto& [x, y] : ink) out.insert({x + dx, y + dy});
    return out;
}

struct PixelGlyph {
    Ink ink;
    int advance = 0;  // in design pixels
    bool operator==(const PixelGlyph&) const = default;
    bool operator<(const PixelGlyph& o) const {
        return advance != o.advance ? advance < o.advance : ink < o.ink;
    }
};

// A fault in the sources, reported as "where: message".
struct SourceError : std::runtime_error {
    SourceError(const std::string& where, const std::string& what) : std::runtime_error(where + ": " + what) {}
};

}  // namespace fontgen
