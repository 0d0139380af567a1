// Text layout results and rasterisation, for the renderer and for tests.
//
// A text is laid out at a pixel scale (window pixels per canvas unit): the font is opened at
// fontSize x scale pixels, lines are wrapped within width x scale, and the raster is drawn back at
// its logical size, so it stays crisp in a window of any size.
#pragma once

#include <string>
#include <vector>

#include "engine/display.h"

struct SDL_Surface;

namespace engine::text {

// A stretch of one line drawn with one font, in one direction and script, in visual order.
struct Run {
    std::string utf8;      // logical order (the shaper reorders right-to-left glyphs itself)
    std::string fontFile;  // empty when no font of the stack opened
    int pixelSize = 0;     // the em size its font is measured and drawn at (the layout's)
    bool rtl = false;
    std::string script;    // ISO 15924 tag given to the shaper ("Latn", "Arab", "Deva"...)
    int x = 0;             // pixels from the line's left edge
    int width = 0;         // pixels
};

struct Line {
    std::vector<Run> runs;  // visual order, left to right
    std::string text;       // the line's characters in logical order (without the break's spaces)
    int x = 0;              // pixels from the layout's left edge (alignment)
    int y = 0;              // top, pixels from the layout's top edge
    int width = 0;          // pixels
    bool rtl = false;       // its paragraph reads right to left (Left alignment then means the right edge)
};

struct Layout {
    double scale = 1;
    int pixelSize = 0;   // the font's em size in pixels
    int lineHeight = 0;  // pixels from one line's top to the next
    int ascent = 0;      // pixels from a line's top to its baseline
    int descent = 0;     // pixels the letters of a line may reach below its baseline
    int boxWidth = 0;    // pixels: the box, else the widest line
    int boxHeight = 0;   // pixels: the box, else every line
    std::vector<Line> lines;
    // The extent in canvas units (the box when given, else the lines' extent).
    double width = 0, height = 0;
};

Layout layout(const TextOptions& options, double scale);

// The text drawn white on transparent (RGBA32, straight alpha) at the scale, clipped to its box,
// except that a box lower than the first line gets a surface tall enough for that line (it reaches
// below the box); the caller tints it with the fill colour. surface is nullptr when nothing shows.
struct Raster {
    SDL_Surface* surface = nullptr;  // owned by the caller (SDL_FreeSurface)
    double width = 0, height = 0;    // canvas units of the box (the surface may reach below it)
};

Raster rasterize(const TextOptions& options, double scale);

// The scale measureText() lays texts out at: the window's pixels per canvas unit, set by the
// renderer (1 until one exists), so that measured widths match what is drawn.
void setMeasureScale(double scale);
double measureScale();

}  // namespace engine::text
