// Drawing pieces shared by backdrop layers and prop generators: trees, windows, doors, wall and
// floor materials, furniture, glows. Each draws into a canvas at a place and size with a ramp
// (dark to light) and a seeded random source, so a chapter's props and rooms match.
#pragma once

#include "tools/common/rng.h"
#include "tools/imagegen/canvas.h"

namespace imagegen::art {

// Smooth 1-D noise in [0, 1): octaves of value noise over x (period about `scale` pixels).
double noise1(double x, double scale, uint64_t seed, int octaves = 3);

// A box with a bevel: face from the ramp's middle, light top-left edge, dark bottom-right edge,
// and a dark outline (ramp[0]) when outline is set.
void bevelBox(Canvas& c, int x, int y, int w, int h, const Ramp& ramp, bool outline = true, int bevel = 1);

// A soft glow of colour, alpha falling from maxAlpha at the centre to 0 at radius r, dithered in
// a few alpha steps so it stays pixel-crisp.
void glow(Canvas& c, double cx, double cy, double r, Rgba color, double maxAlpha);

// Moon with craters and a faint halo; ramp dark to light.
void moon(Canvas& c, int cx, int cy, int r, const Ramp& ramp);

// Trees standing on base (their lowest pixel), h high.
void pine(Canvas& c, int x, int base, int h, const Ramp& ramp, gen::Rng& rng);
void deadTree(Canvas& c, int x, int base, int h, const Ramp& ramp, gen::Rng& rng);
void leafyTree(Canvas& c, int x, int base, int h, const Ramp& trunk, const Ramp& leaves, gen::Rng& rng);
void bush(Canvas& c, int x, int base, int w, int h, const Ramp& leaves, gen::Rng& rng);

// Materials filling a rectangle.
void plaster(Canvas& c, int x, int y, int w, int h, const Ramp& ramp, uint64_t seed);
void bricks(Canvas& c, int x, int y, int w, int h, const Ramp& ramp, Rgba mortar, int bw, int bh, gen::Rng& rng);
void stones(Canvas& c, int x, int y, int w, int h, const Ramp& ramp, Rgba mortar, gen::Rng& rng);
void planks(Canvas& c, int x, int y, int w, int h, const Ramp& ramp, bool vertical, int plank, gen::Rng& rng);
void wallpaper(Canvas& c, int x, int y, int w, int h, const Ramp& ramp, int stripe, uint64_t seed);
void tiles(Canvas& c, int x, int y, int w, int h, const Ramp& a, const Ramp& b, int size);

enum class WindowStyle { Square, Arched, Round };
struct WindowLook {
    Ramp frame;          // wood or iron
    Ramp glass;          // top to bottom
    WindowStyle style = WindowStyle::Square;
    int panesX = 2, panesY = 2;
    bool lit = false;    // a warm light inside
    Ramp curtains;       // empty: none
    bool moonGlint = true;
};
void window(Canvas& c, int x, int y, int w, int h, const WindowLook& look);

enum class DoorStyle { Panels, Planks, Arched, Iron };
void door(Canvas& c, int x, int y, int w, int h, const Ramp& ramp, DoorStyle style, Rgba knob);

void bookcase(Canvas& c, int x, int y, int w, int h, const Ramp& wood, const Ramp& books, gen::Rng& rng);
void painting(Canvas& c, int x, int y, int w, int h, const Ramp& frame, const Ramp& canvas, int subject, gen::Rng& rng);
void table(Canvas& c, int x, int base, int w, int h, const Ramp& wood);
void chair(Canvas& c, int x, int base, int h, const Ramp& wood, bool facingRight);
void cabinet(Canvas& c, int x, int base, int w, int h, const Ramp& wood, int drawers, Rgba knob);
void candle(Canvas& c, int x, int base, int h, Rgba wax, Rgba flame);

}  // namespace imagegen::art
