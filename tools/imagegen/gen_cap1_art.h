// Chapter 1's drawing kit: the villa's materials (woods, brass, stone, porcelain, cloth) as ramps
// taken from the chapter palette where it has them, and the small shading helpers that the
// chapter's props, items, sheets and backdrop layers share, so that a chair in a backdrop and
// the chair the chase runner passes are drawn by the same hand.
//
// Conventions: light comes from the upper left; every prop gets the dark outline kInk; things
// that stand on a floor have their lowest pixel on the picture's bottom row.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/common/rng.h"
#include "tools/imagegen/canvas.h"

namespace imagegen::cap1 {

// The outline of every chapter-1 prop (a warm near-black, as the character sheets use).
inline const Rgba kInk = Rgba(10, 6, 8);

// Ramps, dark to light.
struct Ramps {
    Ramp wood, darkWood, oak, brass, iron, steel, stone, marble, porcelain, cloth, velvet, sheet, glass, flame,
        blood, rope, plaster, leaf, rust, red, skinJr, paper, bone, green;
};
const Ramps& ramps();

// A value in [0, 1) from smooth noise that repeats every `period` pixels along x (so a picture
// drawn with it tiles side by side); cell is the feature size.
double periodicNoise(double x, double y, int period, double cell, uint64_t seed);

// Shading pieces (all clip at the canvas edge).
// A box lit from the upper left: light top and left edges, dark bottom and right, face from t.
void litBox(Canvas& c, int x, int y, int w, int h, const Ramp& r, double face = 0.5, bool ink = false);
// A vertical cylinder (pipe, leg, bottle): lit on its left third.
void cylinder(Canvas& c, int x, int y, int w, int h, const Ramp& r, double lift = 0);
// A ball lit from the upper left.
void ball(Canvas& c, double cx, double cy, double rx, double ry, const Ramp& r, double lift = 0);
// Grain along a board (horizontal when vertical is false), for furniture faces.
void grain(Canvas& c, int x, int y, int w, int h, const Ramp& r, bool vertical, uint64_t seed, double base = 0.45);
// A line of thickness 1 drawn with a ramp step chosen by position (used for ropes, wires).
void rope(Canvas& c, double x0, double y0, double x1, double y1, const Ramp& r, double sag = 0, int thick = 2);
// Thick line with round caps (handles, stick shafts), shaded across its width.
void stroke(Canvas& c, double x0, double y0, double x1, double y1, double width, const Ramp& r);
// A soft alpha glow in a few dithered steps (for pictures the game shows over a dark room).
void softGlow(Canvas& c, double cx, double cy, double rx, double ry, Rgba color, double maxAlpha, int steps = 6);
// Cobweb in a corner: corner 0 top-left, 1 top-right.
void cobweb(Canvas& c, int x, int y, int r, int corner, Rgba col);
// Every opaque pixel darker the further it is from (cx, cy) (a torch-lit look), keeping alpha.
void torchFalloff(Canvas& c, double cx, double cy, double r, double floorK);
// Outline only the outside of the drawing (inner gaps stay clear): the classic sprite edge.
inline void ink(Canvas& c, bool diagonal = false) { c.outline(kInk, diagonal); }

// Furniture, shared by props and backdrop layers. x is the left edge, base the floor row (the
// lowest pixel drawn is base - 1).
void chair(Canvas& c, int x, int base, int w, int h, const Ramp& wood, const Ramp& seat, int style);
void sofa(Canvas& c, int x, int base, int w, int h, const Ramp& frame, const Ramp& cloth);
void bed(Canvas& c, int x, int base, int w, int h, const Ramp& frame, const Ramp& sheet, const Ramp& blanket);
void dresser(Canvas& c, int x, int base, int w, int h, const Ramp& wood, int drawers, Rgba knob);
void wardrobe(Canvas& c, int x, int base, int w, int h, const Ramp& wood, Rgba knob);
void sheetCover(Canvas& c, int x, int base, int w, int h, const Ramp& sheet, uint64_t seed, int style);
void radiator(Canvas& c, int x, int base, int w, int h, const Ramp& metal);
void windowPane(Canvas& c, int x, int y, int w, int h, const Ramp& frame, const Ramp& glass, bool arched, bool transparentGlass);
void panelDoor(Canvas& c, int x, int y, int w, int h, const Ramp& wood, Rgba knob);
void portraitFrame(Canvas& c, int x, int y, int w, int h, const Ramp& frame, int subject, uint64_t seed);
void candlestick(Canvas& c, int x, int base, int h, const Ramp& brass, bool lit);

}  // namespace imagegen::cap1
