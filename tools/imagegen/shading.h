// Shading pieces shared by every prop drawer and by the shapes of backdrop and prop scripts:
// boxes, cylinders and balls lit from the upper left, wood grain, ropes, thick strokes, soft
// glows in dithered alpha steps, cobwebs, and noise that tiles. Each draws with a ramp (dark to
// light) and clips at the canvas edge.
#pragma once

#include <cstdint>

#include "tools/imagegen/canvas.h"

namespace imagegen::shading {

// The outline of props (a warm near-black, as the character sheets use).
inline const Rgba kInk = Rgba(10, 6, 8);
// Outline only the outside of the drawing (inner gaps stay clear): the classic sprite edge.
inline void ink(Canvas& c, bool diagonal = false) { c.outline(kInk, diagonal); }

// A value in [0, 1) from smooth noise that repeats every `period` pixels along x (so a picture
// drawn with it tiles side by side); cell is the feature size.
double periodicNoise(double x, double y, int period, double cell, uint64_t seed);

// A box lit from the upper left: light top and left edges, dark bottom and right, face from t;
// a frame of `frameColor` round it unless that is clear.
void litBox(Canvas& c, int x, int y, int w, int h, const Ramp& r, double face = 0.5, Rgba frameColor = kClear);
// A vertical cylinder (pipe, leg, bottle): lit on its left third.
void cylinder(Canvas& c, int x, int y, int w, int h, const Ramp& r, double lift = 0);
// A ball lit from the upper left.
void ball(Canvas& c, double cx, double cy, double rx, double ry, const Ramp& r, double lift = 0);
// Grain along a board (horizontal when vertical is false), for furniture faces.
void grain(Canvas& c, int x, int y, int w, int h, const Ramp& r, bool vertical, uint64_t seed, double base = 0.45);
// A twisted rope `thick` pixels wide from (x0, y0) to (x1, y1), sagging by `sag`.
void rope(Canvas& c, double x0, double y0, double x1, double y1, const Ramp& r, double sag = 0, int thick = 2);
// Thick line with round caps (handles, stick shafts), shaded across its width.
void stroke(Canvas& c, double x0, double y0, double x1, double y1, double width, const Ramp& r);
// A soft alpha glow in a few dithered steps (for pictures the game shows over a dark room).
void softGlow(Canvas& c, double cx, double cy, double rx, double ry, Rgba color, double maxAlpha, int steps = 6);
// Cobweb in a corner: corner 0 top-left, 1 top-right.
void cobweb(Canvas& c, int x, int y, int r, int corner, Rgba col);
// Every opaque pixel darker the further it is from (cx, cy) (a torch-lit look), keeping alpha.
void torchFalloff(Canvas& c, double cx, double cy, double r, double floorK);
// Alpha a (0 to 1) in `steps` dithered steps at (x, y), so that light stays crisp when scaled.
uint8_t stepAlpha(double a, int x, int y, int steps = 6);

}  // namespace imagegen::shading
