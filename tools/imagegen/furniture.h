// Furniture drawn with ramps (dark to light), shared by the prop drawers and the furniture
// layers of rooms, so that a chair in a backdrop and the chair the chase runner passes are drawn
// by the same hand. x is the left edge, base the floor row (the lowest pixel drawn is base - 1);
// light comes from the upper left.
#pragma once

#include <cstdint>

#include "tools/imagegen/canvas.h"

namespace imagegen::furniture {

// Side view facing right: style 1 upholstered, else plain boards.
void chair(Canvas& c, int x, int base, int w, int h, const Ramp& wood, const Ramp& seat, int style);
void sofa(Canvas& c, int x, int base, int w, int h, const Ramp& frame, const Ramp& cloth);
// An old iron bed: a tall head end on the left, a low foot end on the right.
void bed(Canvas& c, int x, int base, int w, int h, const Ramp& frame, const Ramp& sheet, const Ramp& blanket);
void dresser(Canvas& c, int x, int base, int w, int h, const Ramp& wood, int drawers, Rgba knob);
void wardrobe(Canvas& c, int x, int base, int w, int h, const Ramp& wood, Rgba knob);
// Furniture under a dust sheet: style 1 an armchair, 2 a table, 3 something tall, else a heap.
void sheetCover(Canvas& c, int x, int base, int w, int h, const Ramp& sheet, uint64_t seed, int style);
void radiator(Canvas& c, int x, int base, int w, int h, const Ramp& metal);
// A window at (x, y); transparentGlass leaves the glass see-through, tinted.
void windowPane(Canvas& c, int x, int y, int w, int h, const Ramp& frame, const Ramp& glass, bool arched, bool transparentGlass);
// A door with four raised panels at (x, y), its architrave round it.
void panelDoor(Canvas& c, int x, int y, int w, int h, const Ramp& wood, Rgba knob);
void portraitFrame(Canvas& c, int x, int y, int w, int h, const Ramp& frame, int subject, uint64_t seed);
void candlestick(Canvas& c, int x, int base, int h, const Ramp& brass, bool lit);

}  // namespace imagegen::furniture
