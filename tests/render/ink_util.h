// The ink of a rasterised text: the rows and columns where its glyphs cover the surface.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cstdint>

namespace engine::testing {

struct Ink {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // inclusive
    bool empty() const { return x1 < x0; }
};

// The bounds of the pixels whose alpha is above faint, within rows [rowFrom, rowTo) and columns
// [colFrom, colTo) of an RGBA32 surface (-1: to the edge); empty when there are none.
inline Ink inkOf(const SDL_Surface* s, int rowFrom = 0, int rowTo = -1, int colFrom = 0, int colTo = -1,
                 int faint = 16) {
    Ink k{s->w, s->h, -1, -1};
    if (rowTo < 0 || rowTo > s->h) rowTo = s->h;
    if (colTo < 0 || colTo > s->w) colTo = s->w;
    const auto* px = static_cast<const uint8_t*>(s->pixels);
    for (int y = std::max(0, rowFrom); y < rowTo; ++y)
        for (int x = std::max(0, colFrom); x < colTo; ++x)
            if (px[y * s->pitch + x * 4 + 3] > faint) {
                k.x0 = std::min(k.x0, x);
                k.x1 = std::max(k.x1, x);
                k.y0 = std::min(k.y0, y);
                k.y1 = std::max(k.y1, y);
            }
    return k;
}

}  // namespace engine::testing
