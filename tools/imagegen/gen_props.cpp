// The props that the shell's factories make for many rooms: drums, machines, furniture,
// animals, windows, doors and paintings. Each stands centred in its frame with its feet on the
// frame's bottom edge unless it hangs.
#include <algorithm>
#include <cmath>

#include "tools/imagegen/art.h"
#include "tools/imagegen/registry.h"

namespace imagegen {

namespace {
// Builds each picture from flat shapes and dithered ramps painted back to front, so a later call
// covers an earlier one and the order of calls is part of the drawing. A generator takes its sheet
// or canvas, its options and its random numbers from ctx. Animated props paint every frame through
// s.each, whose frame number n counts from 1, and return the sheet's image; still ones paint and
// return one canvas. The shared ramps run from dark at index 0 to light at the end, and cylinder
// and flames serve more than one prop. Where outline is called, it comes after all the frame's
// shapes.
const Ramp kWoodR = Ramp::of({"#1a0c06", "#2e170c", "#452314", "#5e321c", "#7a4426", "#96583a"});
const Ramp kMetalR = Ramp::of({"#121418", "#262a30", "#3e444c", "#5a626c", "#7e8892", "#a8b0b8"});
// The ramps differ in length: wood and metal have six shades, so index 5 is valid there, while
// rust, ceramic, stone and flame have five and stop at 4.
const Ramp kRustR = Ramp::of({"#1a0a06", "#3a1a0c", "#5a2c14", "#7a3e1c", "#9a5428"});
const Ramp kCeramicR = Ramp::of({"#4a4c50", "#7a7e84", "#a8acb2", "#d0d4d8", "#f0f2f4"});
const Ramp kStoneR = Ramp::of({"#1e1c22", "#32303a", "#4a4652", "#646070", "#84808e"});
const Ramp kFlameR = Ramp::of({"#8a1a08", "#d8400c", "#ff8a1a", "#ffd04a", "#fff4b0"});
const Rgba kOutline = Rgba::parse("#0a0608");

// Ramp-shaded cylinder body (vertical), lit from the left.
void cylinder(Canvas& c, int x, int y, int w, int h, const Ramp& r) {
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx) {
            // The half pixel samples each column at its centre, so u stays strictly between 0 and
            // 1.
            double u = (xx - x + 0.5) / w;
            // The highlight peaks at 0.95 three tenths of the way across and falls off on both
            // sides: about 0.53 at the left edge and -0.03 at the right, which is why the value is
            // clamped before it picks a shade.
            double t = 0.95 - std::abs(u - 0.3) * 1.4;
            c.set(xx, yy, r.dithered(std::clamp(t, 0.0, 1.0), xx, yy));
        }
}

// Draws a row of separate tongues, one every three pixels, each two pixels wide and rising from
// base. The phase changes both their heights and their wobble, so passing the frame number makes
// the fire move.
void flames(Canvas& c, int cx, int base, int w, int h, int phase) {
    for (int i = 0; i < w; i += 3) {
        // The height stays between half of h and all of h, so with a positive h no tongue vanishes
        // and the division by fh below is sound.
        double fh = h * (0.5 + 0.5 * std::abs(std::sin(i * 0.9 + phase * 1.7)));
        int x = cx - w / 2 + i;
        for (int y = 0; y < fh; ++y) {
            // Heat runs from 1 at the base towards 0 at the tip, so the ramp goes from pale yellow
            // at the bottom to dark red at the top.
            double t = 1 - y / fh;
            // The cast cuts the wave to -1, 0 or 1, so a tongue sways by at most one pixel to
            // either side.
            int wob = static_cast<int>(std::sin(y * 0.5 + phase + i) * 1.2);
            c.set(x + wob, base - y, kFlameR.dithered(t * 0.9 + 0.1, x, base - y));
            // The second column is a little cooler than the first, 0.8 against 1.0 at the base,
            // which gives the tongue a darker right side.
            c.set(x + wob + 1, base - y, kFlameR.dithered(t * 0.8, x + 1, base - y));
        }
    }
}
}  // namespace

// A burning oil drum (two flame frames).
IMAGEGEN_GENERATOR(drawBidone, "bidone") {
    Sheet s = ctx.sheet();
    s.each([&](Canvas& f, int n) {
        // The glow goes down first so that the drum and the flames are painted over it.
        art::glow(f, 25, 18, 24, Rgba(255, 140, 40), 0.3);
        cylinder(f, 12, 22, 26, 27, kRustR);
        // The hoops span x 12 to 37, exactly the drum's 26 columns; change them together with the
        // cylinder above.
        for (int y : {26, 36, 46}) f.hline(12, 37, y, kRustR[0]);
        f.ellipse(25, 22, 13, 3, kRustR[0]);
        // The fire starts at y 22, the centre of the mouth ellipse, and is drawn after it so that
        // it seems to come from inside.
        flames(f, 25, 22, 22, 18, n);
        f.outline(kOutline);
    });
    return s.image();
}

// A washing machine: frames 1-3 the drum turning, 4 stopped.
IMAGEGEN_GENERATOR(drawLavatrice, "lavatrice") {
    Sheet s = ctx.sheet();
    s.each([&](Canvas& f, int n) {
        art::bevelBox(f, 2, 2, 45, 40, kCeramicR, true);
        f.rect(4, 4, 41, 6, kCeramicR[2]);
        // The lamp is green while the drum turns and grey in frame 4.
        f.circle(38, 7, 2, n == 4 ? kMetalR[2] : Rgba(90, 220, 90));
        f.rect(8, 6, 10, 2, kMetalR[1]);
        f.circle(24, 25, 12, kMetalR[1]);
        f.circle(24, 25, 10, Rgba::parse("#1a2a3a"));
        if (n != 4) {
            // A step of 2.1 radians is about a third of a turn, so three frames make 6.3, nearly a
            // full circle, and the loop closes without a jump.
            double a = n * 2.1;
            for (int k = 0; k < 3; ++k) {
                // The garments also sit a third of a turn apart, so from frame to frame they land
                // on almost the same three spots and the motion shows as their colours changing
                // places.
                double aa = a + k * 2.09;
                f.circle(24 + std::cos(aa) * 5, 25 + std::sin(aa) * 5, 3, k == 0 ? Rgba::parse("#a03040") : k == 1 ? Rgba::parse("#3a6aa0") : Rgba::parse("#d8d0b0"));
            }
            // The translucent water goes on after the clothes, so they show through it.
            f.ellipse(24, 29, 8, 3, Rgba(160, 200, 255, 120));
        } else {
            // With the drum at rest the load is one heap, lower down than the turning water.
            f.ellipse(24, 31, 8, 3, Rgba::parse("#3a6aa0"));
        }
        f.ellipseOutline(24, 25, 12, 12, kMetalR[4]);
        f.rect(14, 20, 3, 2, Rgba(255, 255, 255, 120));
    });
    return s.image();
}

// A trapdoor in the floor, seen edge-on from the side: locked with a padlock, closed, opened.
IMAGEGEN_GENERATOR(drawBotola2, "botola2") {
    Sheet s = ctx.sheet();
    s.each([&](Canvas& f, int n) {
        // The trapdoor is measured from the frame's width, so the same code fits sheets of
        // different widths.
        int w = f.width();
        if (n == 3) {
            // Opened: a black pit with the lid raised at the back.
            f.ellipse(w / 2.0, 30, w / 2.0 - 6, 6, Rgba::parse("#050204"));
            f.polygon({{14, 28}, {w - 14, 28}, {w - 22, 4}, {22, 4}}, kWoodR[2]);
            // The board seams lean six pixels to the left as they come down, from y 5 to y 27,
            // inside the raised lid.
            for (int x = 22; x < w - 22; x += 12) f.line(x, 5, x - 6, 27, kWoodR[0]);
            f.hline(18, w - 18, 28, kWoodR[0]);
        } else {
            art::planks(f, 6, 22, w - 12, 14, kWoodR, true, 12, ctx.rng);
            f.frame(6, 22, w - 12, 14, kWoodR[0]);
            f.rect(20, 26, 22, 3, kMetalR[2]);
            // This mirrors the left band: that one starts 20 pixels from the left edge, and this
            // one ends at w - 20.
            f.rect(w - 42, 26, 22, 3, kMetalR[2]);
            f.ellipseOutline(w / 2.0, 29, 5, 3, kMetalR[4]);
            // The padlock is the only difference between frames 1 and 2; both share the boards,
            // bands and ring above.
            if (n == 1) {
                f.rect(w / 2 - 5, 26, 10, 9, Rgba::parse("#c8a030"));
                f.ellipseOutline(w / 2.0, 25, 3, 4, kMetalR[4]);
                f.set(w / 2, 30, kOutline);
            }
        }
    });
    return s.image();
}

// Cupid's fountain: frame 1 clean water; 2-4 the water red, something bobbing in it.
IMAGEGEN_GENERATOR(drawFontanaCupido, "fontanaCupido") {
    Sheet s = ctx.sheet();
    Ramp marble = Ramp::of({"#2a2830", "#4a4652", "#6e6a78", "#9894a2", "#c4c0cc", "#e4e0ea"});
    // Paints a rounded marble lump by shading an ellipse as if it were a ball lit from the upper
    // left. Both radii must be above zero because the offsets are divided by them.
    auto lit = [&](Canvas& f, double cx, double cy, double rx, double ry) {
        for (int y = static_cast<int>(cy - ry); y <= static_cast<int>(cy + ry); ++y)
            for (int x = static_cast<int>(cx - rx); x <= static_cast<int>(cx + rx); ++x) {
                double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
                // Offsets are scaled so that the ellipse's edge lies at distance 1; the corners of
                // the bounding box fall outside and are left untouched.
                if (dx * dx + dy * dy > 1) continue;
                // The centre gets 0.75. Towards the upper left, at dx = dy = -0.7, the sum is
                // about 1.2 and is clamped to 1; at the opposite side it drops to about 0.3.
                f.set(x, y, marble.dithered(std::clamp(0.75 - dx * 0.35 - dy * 0.3, 0.0, 1.0), x, y));
            }
    };
    s.each([&](Canvas& f, int n) {
        const int cx = 100;
        // This one flag switches the water, the foam and the extra details at the end of the
        // frame.
        bool bloody = n > 1;
        Rgba water = bloody ? Rgba::parse("#8a0c18") : Rgba::parse("#3a6ab0");
        Rgba foam = bloody ? Rgba::parse("#d03040") : Rgba::parse("#a8d0f0");
        // The lower basin.
        cylinder(f, cx - 84, 158, 168, 30, marble);
        f.ellipse(cx, 188, 84, 8, marble[1]);
        f.ellipse(cx, 158, 84, 12, marble[4]);
        // The water is a smaller ellipse inside the pale rim, so a ring of marble stays visible
        // around it.
        f.ellipse(cx, 158, 78, 9, water);
        // The shift (n * 4) % 9 gives 4, 8, 3 and 7 for frames 1 to 4, so the six dashes of foam
        // jump about instead of drifting steadily.
        for (int i = 0; i < 6; ++i) f.hline(cx - 60 + i * 22 + (n * 4) % 9, cx - 52 + i * 22 + (n * 4) % 9, 155 + (i % 3) * 3, foam);
        // The column and the upper bowl.
        cylinder(f, cx - 9, 104, 18, 56, marble);
        f.ellipse(cx, 104, 34, 8, marble[2]);
        f.ellipse(cx, 100, 34, 7, marble[4]);
        f.ellipse(cx, 100, 29, 5, water);
        // Water falling from the bowl's lip into the basin.
        for (int side : {-1, 1})
            for (int y = 104; y < 156; ++y) {
                // Integer division moves the stream one pixel outward every six rows, from 32
                // pixels off centre at the lip to 40 just above the basin.
                int x = cx + side * (32 + (y - 104) / 6);
                f.set(x, y, foam.withAlpha(200));
                // Skipping each third row breaks the outer strand up, so it looks like falling
                // water and not a solid line.
                if (y % 3) f.set(x + side, y, water.withAlpha(200));
            }
        // The cupid on the bowl: chubby body, wings, curls, a bow drawn back.
        lit(f, cx, 78, 11, 15);                    // body
        lit(f, cx - 5, 94, 4, 6);                  // legs
        lit(f, cx + 5, 94, 4, 6);
        lit(f, cx, 54, 11, 11);                    // head
        for (int k = 0; k < 5; ++k) f.circle(cx - 8 + k * 4, 45, 3, marble[3]);  // curls
        for (int side : {-1, 1}) {
            // The left wing takes the lighter shade and the right the darker, in keeping with the
            // light on the body.
            f.polygon({{cx + side * 8, 70}, {cx + side * 30, 56}, {cx + side * 34, 66}, {cx + side * 26, 80}, {cx + side * 10, 82}}, marble[side < 0 ? 4 : 2]);
            // Three quills fan out from one root, their ends 3 pixels further out and 6 lower each
            // time.
            for (int k = 0; k < 3; ++k) f.line(cx + side * 12, 74, cx + side * (26 + k * 3), 60 + k * 6, marble[1]);
        }
        f.set(cx - 4, 54, marble[0]);
        f.set(cx + 4, 54, marble[0]);
        f.hline(cx - 2, cx + 2, 59, marble[1]);
        // The bow and its arrow.
        for (int y = 58; y < 90; ++y) f.set(cx + 24 + static_cast<int>(std::sin((y - 58) * M_PI / 32) * 6), y, Rgba::parse("#8a6420"));
        // The string is straight and covers the bow's own rows, 58 to 89. The bow leaves it by up
        // to 6 pixels at y 74, the height at which the arrow crosses.
        f.line(cx + 24, 58, cx + 24, 89, Rgba::parse("#d8d0c0"));
        f.line(cx + 8, 74, cx + 36, 74, Rgba::parse("#8a6420"));
        f.triangle({cx + 36, 71}, {cx + 41, 74}, {cx + 36, 77}, Rgba::parse("#c8a040"));
        if (bloody) {
            // Red runs from the cupid's eyes, and something bobs in the basin.
            f.vline(cx - 4, 55, 62, Rgba::parse("#a01020"));
            f.vline(cx + 4, 55, 64, Rgba::parse("#a01020"));
            // Frames 2 to 4 give 0, 2, 0. One floating shape adds the value and the other
            // subtracts it, so they bob in opposite directions.
            int bob = (n % 2) * 2;
            f.ellipse(cx - 36, 157 + bob, 11, 3, Rgba::parse("#d8b8a0"));
            // The first of the four uprights sits two pixels lower than the others, so they read
            // as a hand with its thumb.
            for (int k = 0; k < 4; ++k) f.rect(cx - 46 + k * 3, 152 + bob - (k == 0 ? 0 : 2), 2, 5, Rgba::parse("#d8b8a0"));
            f.ellipse(cx + 34, 158 - bob, 9, 3, Rgba::parse("#2a1a10"));
            f.rect(cx + 27, 154 - bob, 5, 4, Rgba::parse("#2a1a10"));
        }
        f.outline(kOutline);
    });
    return s.image();
}

// A steel locker: closed, then open with a shelf and a hanging coat.
IMAGEGEN_GENERATOR(drawArmadietto, "armadietto") {
    Sheet s = ctx.sheet();
    s.each([&](Canvas& f, int n) {
        // The body is common to both frames; the closed door or the dark interior is painted
        // inside it.
        art::bevelBox(f, 6, 2, 52, 99, kMetalR, true);
        if (n == 1) {
            f.frame(9, 5, 46, 93, kMetalR[1]);
            for (int y = 10; y < 26; y += 3) f.hline(20, 44, y, kMetalR[0]);
            f.rect(47, 48, 3, 10, kMetalR[5]);
        } else {
            // The opening has the same rectangle as the closed door's frame, so the two pictures
            // line up when they are swapped.
            f.rect(9, 5, 46, 93, Rgba::parse("#0c0e10"));
            f.rect(9, 30, 46, 2, kMetalR[3]);
            f.ellipse(32, 58, 12, 20, Rgba::parse("#4a2018"));
            // The hook runs to y 40 while the coat's top is at 58 - 20 = 38, so the two overlap
            // and the coat does not float.
            f.line(32, 36, 32, 40, kMetalR[4]);
            // The door swung out to the left.
            f.polygon({{6, 2}, {0, 8}, {0, 96}, {6, 101}}, kMetalR[2]);
        }
    });
    return s.image();
}

// A toilet: lid closed, then open (and best not looked into).
IMAGEGEN_GENERATOR(drawCesso, "cesso") {
    Sheet s = ctx.sheet();
    s.each([&](Canvas& f, int n) {
        art::bevelBox(f, 30, 10, 34, 46, kCeramicR, true);  // the cistern
        f.rect(56, 16, 5, 3, kMetalR[4]);
        f.rect(38, 56, 18, 30, kCeramicR[3]);              // the column
        // The bowl is drawn after the column and hides its upper end.
        f.ellipse(40, 70, 26, 9, kCeramicR[3]);           // the bowl
        f.rect(28, 86, 34, 24, kCeramicR[2]);
        f.rect(26, 106, 38, 5, kCeramicR[1]);
        if (n == 1) {
            f.rect(12, 58, 50, 6, kCeramicR[4]);
        } else {
            f.ellipse(38, 64, 22, 5, Rgba::parse("#3a4a2a"));
            // The raised lid comes last, so it stands in front of the cistern and covers the back
            // of the open bowl.
            f.polygon({{30, 62}, {60, 62}, {64, 10}, {48, 8}}, kCeramicR[4]);
        }
        f.outline(kOutline);
    });
    return s.image();
}

// A wide old fridge (two doors): closed, then open and lit inside, a few sad leftovers.
IMAGEGEN_GENERATOR(drawFrigo, "frigo") {
    Sheet s = ctx.sheet();
    s.each([&](Canvas& f, int n) {
        art::bevelBox(f, 6, 4, 118, 94, kCeramicR, true, 2);
        if (n == 1) {
            // The seam is at the middle of the body, 6 + 118 / 2 = 65.
            f.vline(65, 6, 96, kCeramicR[0]);
            f.rect(58, 30, 3, 24, kMetalR[4]);
            // The two handles mirror each other: one ends at x 60 and the other begins at 70, five
            // pixels from the seam on either side.
            f.rect(70, 30, 3, 24, kMetalR[4]);
            f.rect(16, 14, 20, 10, Rgba::parse("#c84030"));  // a magnet note
        } else {
            f.rect(10, 8, 110, 86, Rgba::parse("#e8f0d0"));
            // The light is laid on before the shelves and the food, which are then painted over it
            // in full colour.
            art::glow(f, 65, 40, 60, Rgba(255, 255, 220), 0.3);
            // Food is placed to rest on these heights: the box from y 20 is 14 tall and ends at
            // 34, and the oval centred on 56 reaches down 6 to 62. Move a shelf and its food must
            // move too.
            for (int y : {34, 62}) f.rect(10, y, 110, 2, kMetalR[3]);
            f.rect(20, 20, 12, 14, Rgba::parse("#6a8a3a"));
            f.ellipse(80, 56, 10, 6, Rgba::parse("#c8a070"));
            f.rect(96, 70, 8, 24, Rgba::parse("#3a7ac0"));
            f.rect(30, 80, 18, 10, Rgba::parse("#a02030"));
        }
    });
    return s.image();
}

// A swing in four frames of its arc.
IMAGEGEN_GENERATOR(drawAltalena, "altalena") {
    Sheet s = ctx.sheet();
    s.each([&](Canvas& f, int n) {
        f.line(10, 69, 30, 2, kMetalR[2], 2);
        f.line(90, 69, 70, 2, kMetalR[2], 2);
        f.rect(22, 2, 56, 3, kMetalR[3]);
        // The sine gives 0, 0.45, 0 and -0.45 radians for frames 1 to 4, so the seat passes
        // through the middle between the two ends and the loop is smooth.
        double a = std::sin((n - 1) * M_PI / 2) * 0.45;
        // The seat hangs 50 pixels below the bar. At rest it is at (50, 54); at 0.45 radians it is
        // at (71, 49), and the cast towards zero makes the other end its mirror, (29, 49).
        int sx = 50 + static_cast<int>(std::sin(a) * 50), sy = 4 + static_cast<int>(std::cos(a) * 50);
        // Both ropes are offset by the same 6 pixels at the bar and at the seat, so they stay
        // parallel and the seat stays level.
        f.line(44, 4, sx - 6, sy, kMetalR[4]);
        f.line(56, 4, sx + 6, sy, kMetalR[4]);
        f.rect(sx - 9, sy, 18, 3, kWoodR[3]);
        f.outline(kOutline);
    });
    return s.image();
}

// A narrow long-case clock, its pendulum swinging behind the glass of the trunk: left, middle, right.
// The case is drawn in every frame, so the pendulum never hangs from nothing.
IMAGEGEN_GENERATOR(drawPendolo, "pendolo") {
    Sheet s = ctx.sheet();
    s.each([&](Canvas& f, int n) {
        // Hood with its dial, trunk with a glass window, a wider plinth.
        f.rect(3, 2, 28, 34, kWoodR[3]);
        f.rect(5, 0, 24, 3, kWoodR[4]);
        f.rect(2, 104, 30, 16, kWoodR[3]);
        f.rect(5, 36, 24, 68, kWoodR[2]);
        f.rect(3, 104, 28, 2, kWoodR[5]);
        f.circle(17, 18, 11, Rgba::parse("#8a6420"));
        f.circle(17, 18, 9, Rgba::parse("#e8dcc0"));
        for (int h = 0; h < 12; ++h) {
            // Angles start at twelve o'clock and go clockwise, hence sine for x and minus cosine
            // for y: hour 3 lands at (24, 18), right of the centre.
            double a = h * M_PI / 6;
            f.rect(17 + static_cast<int>(std::lround(std::sin(a) * 7)), 18 - static_cast<int>(std::lround(std::cos(a) * 7)), 1, 1,
                   Rgba::parse("#3a2a18"));
        }
        f.line(17, 18, 17, 12, Rgba::parse("#1a0c06"));  // a quarter to twelve, always
        f.line(17, 18, 13, 18, Rgba::parse("#1a0c06"));
        f.rect(8, 40, 18, 60, Rgba::parse("#120a08"));
        f.frame(8, 40, 18, 60, Rgba::parse("#8a6420"));
        // The pendulum: a brass rod and bob, and a glint on the glass.
        double a = (n - 2) * 0.07;
        // The swing is small: the bob's centre is at x 14, 17 and 20 in frames 1 to 3, while its
        // height rounds to 88 each time. A wider angle would push the bob, 5 pixels in radius,
        // past the edges of the glass.
        int bx = 17 + static_cast<int>(std::lround(std::sin(a) * 50)), by = 42 + static_cast<int>(std::lround(std::cos(a) * 46));
        f.line(17, 42, bx, by, Rgba::parse("#c8a040"));
        f.circle(bx, by, 5, Rgba::parse("#8a6420"));
        f.circle(bx, by, 4, Rgba::parse("#e8b440"));
        f.rect(bx - 2, by - 2, 2, 2, Rgba::parse("#fff0b0"));
        // The glint follows the pendulum in the drawing order because it lies on the glass in
        // front of it.
        f.line(10, 44, 10, 60, Rgba(255, 255, 255, 60));
        f.outline(kOutline);
    });
    return s.image();
}

// A ceiling fan seen from below at an angle: four blades turning.
IMAGEGEN_GENERATOR(drawVentola, "ventola") {
    Sheet s = ctx.sheet();
    s.each([&](Canvas& f, int n) {
        // The rod goes first, so the blades and the hub pass in front of it.
        f.rect(98, 0, 5, 80, kMetalR[1]);
        for (int b = 0; b < 4; ++b) {
            // Blades are a quarter turn apart and move an eighth of pi per frame, so after four
            // steps each blade would stand where the next one began, with the two wood shades
            // swapped.
            double a = b * M_PI / 2 + (n - 1) * M_PI / 8;
            // Tips follow an ellipse 90 wide and 22 high instead of a circle, which gives the
            // tilted view.
            double ex = 100 + std::cos(a) * 90, ey = 90 + std::sin(a) * 22;
            // This is half the blade's width at the tip, at right angles to its length and
            // flattened as well. For the first blade in frame 1 it is (0, 8), so the tip runs from
            // (190, 82) to (190, 98).
            double px = -std::sin(a) * 14, py = std::cos(a) * 8;
            f.polygon({{100, 88}, {static_cast<int>(ex + px), static_cast<int>(ey + py)}, {static_cast<int>(ex - px), static_cast<int>(ey - py)}}, kWoodR[3 + (b % 2)]);
        }
        // The hub covers the point where the four triangles meet.
        f.ellipse(100, 90, 14, 8, kMetalR[3]);
        f.ellipse(100, 88, 9, 4, kMetalR[5]);
        f.outline(kOutline);
    });
    return s.image();
}

// The portrait whose sitter changes: frames 1-4 four states of the face (eyes open, glancing,
// grinning, hollow), 5 a white flash, 6 the canvas burnt dark.
IMAGEGEN_GENERATOR(drawQuadroAgnese, "quadroAgnese") {
    Sheet s = ctx.sheet();
    Ramp gold = Ramp::of({"#2a1a06", "#5a3c10", "#8a6420", "#c2963a", "#ecc870"});
    s.each([&](Canvas& f, int n) {
        art::bevelBox(f, 4, 4, 94, 144, gold, true, 3);
        f.rect(12, 12, 78, 128, n == 6 ? Rgba::parse("#0a0606") : Rgba::parse("#2a1a1a"));
        // The return ends only this frame's drawing; the gold frame is already painted, and the
        // sitter is skipped.
        if (n == 5) {
            f.rect(12, 12, 78, 128, Rgba::parse("#f8f0e0"));
            return;
        }
        if (n == 6) {
            // Scorch marks stay on the canvas: 12 to 89 and 12 to 139 are its first and last
            // columns and rows, and the dark ground shows between them.
            for (int i = 0; i < 200; ++i) f.set(ctx.rng.range(12, 89), ctx.rng.range(12, 139), Rgba::parse("#3a1a10"));
            return;
        }
        // A stern woman in black with her hair in a bun.
        f.gradientV(12, 12, 78, 128, Ramp::of({"#1a2a22", "#2a3a2a", "#3a4a34"}));
        f.ellipse(51, 130, 34, 40, Rgba::parse("#100a0e"));
        f.rect(44, 84, 14, 14, Rgba::parse("#c8a890"));
        f.ellipse(51, 64, 17, 22, Rgba::parse("#d8b8a0"));
        // The hair is painted over the top of the face, since its ellipse reaches down to y 52 and
        // the face begins at 42.
        f.ellipse(51, 42, 18, 10, Rgba::parse("#4a4048"));
        f.circle(51, 32, 8, Rgba::parse("#4a4048"));
        // Two pixels is the furthest the glance can go: the pupil then covers the last two columns
        // of the six-pixel eye, and any more would put it on the skin.
        int look = n == 2 ? 2 : 0;
        // Frame 4 has black sockets and no pupils, with a thin red streak under one eye.
        Rgba eye = n == 4 ? Rgba::parse("#000000") : Rgba::parse("#f0e8d8");
        f.rect(42, 60, 6, 3, eye);
        f.rect(55, 60, 6, 3, eye);
        if (n != 4) {
            f.rect(44 + look, 60, 2, 3, kOutline);
            f.rect(57 + look, 60, 2, 3, kOutline);
        } else {
            f.rect(43, 63, 1, 6, Rgba::parse("#8a0c18"));
        }
        f.rect(50, 66, 2, 6, Rgba::parse("#b09080"));
        if (n == 3) {
            f.rect(43, 75, 16, 3, kOutline);
            // Every second pixel is light, so the dark mouth shows between the teeth.
            for (int x = 44; x < 58; x += 2) f.set(x, 75, Rgba::parse("#f0e8d8"));
        } else {
            f.hline(45, 57, 76, Rgba::parse("#6a3030"));
        }
        f.rect(40, 100, 22, 3, Rgba::parse("#e8e0d0"));  // the collar
    });
    return s.image();
}

// A vending machine: frames 1-4 its lights chasing, 5 dark.
IMAGEGEN_GENERATOR(drawMachineOspizio, "machineOspizio") {
    Sheet s = ctx.sheet();
    s.each([&](Canvas& f, int n) {
        art::bevelBox(f, 2, 1, 28, 48, Ramp::of({"#1a0a0a", "#5a1418", "#8a2028", "#b03038"}), true);
        f.rect(5, 5, 16, 30, Rgba::parse("#0c1418"));
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 3; ++col) f.rect(6 + col * 5, 7 + row * 7, 4, 5, Rgba::parse(row % 2 ? "#c8a030" : "#40a0c0"));
        // Light i is lit only in frame i + 1, so frame 5 matches none of the four and needs no
        // case of its own.
        for (int i = 0; i < 4; ++i) f.rect(24, 6 + i * 5, 3, 3, (n == i + 1) ? Rgba::parse("#80ff80") : Rgba::parse("#204020"));
        f.rect(6, 39, 16, 5, kOutline);
        // The glow is laid over the goods, not under them, so it tints the whole display.
        if (n != 5) art::glow(f, 13, 20, 16, Rgba(120, 220, 255), 0.2);
    });
    return s.image();
}

// Nine little faces (photos, pins, masks): one per frame.
IMAGEGEN_GENERATOR(drawFaces, "faces") {
    Sheet s = ctx.sheet();
    const char* skins[] = {"#e8c0a0", "#c89070", "#8a5a3a", "#d8d0c0", "#a0c080", "#f0d8c0", "#b07050", "#e0b090", "#c0c0d0"};
    // Both tables have nine entries and are read at n - 1, so a sheet with more than nine frames
    // needs both of them extended first.
    const char* hairs[] = {"#2a1a10", "#a0602a", "#101010", "#e8e8e8", "#3a2a1a", "#d0a040", "#6a1a1a", "#502a10", "#202040"};
    s.each([&](Canvas& f, int n) {
        f.rect(1, 1, 30, 30, Rgba::parse("#e8e0d0"));
        f.rect(3, 3, 26, 26, Rgba::parse("#4a5a6a"));
        Rgba skin = Rgba::parse(skins[n - 1]), hair = Rgba::parse(hairs[n - 1]);
        f.ellipse(16, 28, 11, 7, Rgba::parse("#2a2a3a"));
        f.ellipse(16, 15, 7, 9, skin);
        // The hair's height cycles through 5, 6 and 4 pixels, which varies the faces beyond their
        // colours.
        f.ellipse(16, 8, 8, 4 + (n % 3), hair);
        f.set(13, 15, kOutline);
        f.set(19, 15, kOutline);
        // Odd frames get a straight mouth and even ones a small open one.
        if (n % 2) f.hline(14, 18, 20, Rgba::parse("#7a3030"));
        else f.ellipse(16, 20, 2, 1.5, Rgba::parse("#5a1a1a"));
        // Two of the faces wear glasses, drawn as square frames around the eyes at x 13 and 19.
        if (n == 4 || n == 7) {
            f.frame(11, 13, 4, 4, kOutline);
            f.frame(17, 13, 4, 4, kOutline);
        }
        f.frame(0, 0, 32, 32, kOutline);
    });
    return s.image();
}

// The rope over the gorge, seen along its length: thick where it passes under the hero's feet at
// the bottom, thinning into the mist far ahead, its twist showing in bands; it swings a little to
// one side, then the other.
IMAGEGEN_GENERATOR(drawFuneSospesa, "funeSospesa") {
    Sheet s = ctx.sheet();
    const Ramp rope = Ramp::of({"#2e2010", "#54401e", "#7a6230", "#a08648", "#c4aa6a"});
    s.each([&](Canvas& f, int n) {
        const double sway = n == 1 ? -4 : 4;
        const int top = 24, bottom = 199;
        for (int y = top; y <= bottom; ++y) {
            // The depth t drives the rest of the loop: the sideways swing, the thickness, the
            // twist bands and the fading all follow from it.
            const double t = double(y - top) / (bottom - top);  // 0 far away, 1 at his feet
            // The sine is zero at t = 0 and t = 1, so both ends stay at x 100 in either frame and
            // only the middle moves, by up to 4 pixels.
            const double x = 100 + sway * std::sin(M_PI * t);
            // Half the thickness grows from 0.5 far away to 4 at the bottom.
            const double half = 0.5 + 3.5 * t;
            // The twist: bands that come closer together the further away they are.
            const bool band = static_cast<int>(std::pow(t, 0.6) * 40) % 2 == 0;
            // The fade joins up without a step: at t = 0.2 the formula gives 80 + 175 = 255, the
            // solid value used from there on.
            const uint8_t alpha = static_cast<uint8_t>(t < 0.2 ? 80 + 875 * t : 255);
            // Rounding outwards on both sides keeps at least one pixel in the row even where the
            // rope is thinnest.
            for (int px = static_cast<int>(std::floor(x - half)); px <= static_cast<int>(std::ceil(x + half)); ++px) {
                // Adding 1 to the width keeps the last pixel below 1: in the bottom row the
                // columns 96 to 104 run from 0 to 8 / 9.
                const double across = (px - (x - half)) / (2 * half + 1);  // lit from the left
                int step = across < 0.3 ? 4 : across < 0.7 ? 3 : 1;
                // Bands are one shade darker than the strands between them; the lower bound keeps
                // the index inside the ramp.
                if (band) step = std::max(0, step - 1);
                Rgba c = rope[step];
                c.a = alpha;
                // The pixel is blended, not set, because the far end is partly transparent.
                f.blend(px, y, c);
            }
        }
        f.outline(kOutline);
    });
    return s.image();
}

// A goldfish bowl: the fish swims round in eleven frames.
IMAGEGEN_GENERATOR(drawPesceRosso, "pesceRosso") {
    Sheet s = ctx.sheet();
    s.each([&](Canvas& f, int n) {
        int cx = 61, cy = 36;
        f.ellipse(cx, cy, 40, 28, Rgba(120, 180, 230, 110));
        f.rect(cx - 40, cy - 20, 81, 3, Rgba(200, 230, 255, 160));
        f.ellipseOutline(cx, cy, 40, 28, Rgba(200, 230, 255, 200));
        f.rect(cx - 30, 62, 61, 4, kWoodR[2]);
        // The gravel is laid before the fish, so the fish passes in front of it.
        for (int i = 0; i < 12; ++i) f.circle(cx - 28 + i * 5, 58, 2, Rgba::parse(i % 2 ? "#8a7a5a" : "#6a5a4a"));
        // Eleven equal steps make one full circle, so a twelfth frame would repeat the first and
        // the loop closes.
        double a = (n - 1) * 2 * M_PI / 11;
        int fx = cx + static_cast<int>(std::cos(a) * 22), fy = cy + static_cast<int>(std::sin(a) * 8);
        // The fish's x follows a cosine, which grows while the sine is negative, so it faces the
        // way it is moving. In frame 1 the sine is 0 and it faces left, where the next frame takes
        // it.
        bool right = std::sin(a) < 0;
        int d = right ? 1 : -1;
        f.ellipse(fx, fy, 8, 5, Rgba::parse("#ff7a1a"));
        // The tail is placed against d, behind the body, while the eye and the bubble are placed
        // along it.
        f.triangle({fx - d * 7, fy}, {fx - d * 13, fy - 5}, {fx - d * 13, fy + 5}, Rgba::parse("#ff9a3a"));
        f.set(fx + d * 4, fy - 1, kOutline);
        f.ellipse(fx, fy + 1, 5, 2, Rgba::parse("#d85010"));
        // The remainder is taken before the multiplication, so the bubble's extra height goes 2,
        // 4, 0 and starts again.
        f.circle(fx + d * 10, fy - 8 - n % 3 * 2, 1.5, Rgba(220, 240, 255, 200));
    });
    return s.image();
}

// A badge reader: red light (refused), green light (accepted).
IMAGEGEN_GENERATOR(drawLettoreBedge, "lettoreBedge") {
    Sheet s = ctx.sheet();
    s.each([&](Canvas& f, int n) {
        art::bevelBox(f, 2, 2, 18, 30, kMetalR, true);
        f.rect(5, 6, 12, 8, Rgba::parse("#0a1010"));
        f.rect(7, 8, 8, 4, n == 1 ? Rgba::parse("#ff3030") : Rgba::parse("#40ff60"));
        // The glow makes the same choice as the lamp, so the two must be changed together; any
        // frame after the first is green.
        art::glow(f, 11, 10, 9, n == 1 ? Rgba(255, 60, 60) : Rgba(60, 255, 100), 0.35);
        f.rect(6, 18, 10, 2, kOutline);
        f.rect(6, 23, 10, 6, kMetalR[1]);
    });
    return s.image();
}

// The owl: 1-5 perched (blinking, head turning), 6 wings half open, 7 wings spread in flight.
IMAGEGEN_GENERATOR(drawOwl, "owl") {
    Sheet s = ctx.sheet();
    Ramp feathers = Ramp::of({"#1a1008", "#3a2414", "#5a3a20", "#7a5430", "#a07848"});
    s.each([&](Canvas& f, int n) {
        int cx = 50, cy = 56;
        // The wings come before the body, which then hides their roots.
        if (n >= 6) {
            // Frame 7 reaches 44 pixels from the centre against 26 in frame 6, and its wing tips
            // are also 8 pixels higher.
            int span = n == 6 ? 26 : 44;
            f.polygon({{cx - 10, cy - 6}, {cx - span, cy - 14 - (n == 7 ? 8 : 0)}, {cx - span + 6, cy + 8}, {cx - 8, cy + 12}}, feathers[2]);
            f.polygon({{cx + 10, cy - 6}, {cx + span, cy - 14 - (n == 7 ? 8 : 0)}, {cx + span - 6, cy + 8}, {cx + 8, cy + 12}}, feathers[2]);
            for (int i = 1; i < 4; ++i) {
                f.line(cx - 10, cy, cx - span + i * 4, cy - 10 + i * 5, feathers[1]);
                f.line(cx + 10, cy, cx + span - i * 4, cy - 10 + i * 5, feathers[1]);
            }
        }
        f.ellipse(cx, cy + 6, 16, 20, feathers[2]);
        f.ellipse(cx, cy + 10, 10, 14, feathers[4]);
        for (int y = cy; y < cy + 22; y += 4)
            for (int x = cx - 6; x < cx + 7; x += 4) f.set(x + (y / 4) % 2, y, feathers[1]);
        // The turn shifts the head sideways by 3 pixels. The ears, eyes and beak add the same
        // value, so a new part of the head must add it too.
        int turn = n == 3 ? -3 : n == 4 ? 3 : 0;
        f.ellipse(cx + turn, cy - 16, 15, 13, feathers[3]);
        f.triangle({cx - 13 + turn, cy - 24}, {cx - 8 + turn, cy - 26}, {cx - 14 + turn, cy - 33}, feathers[2]);
        f.triangle({cx + 13 + turn, cy - 24}, {cx + 8 + turn, cy - 26}, {cx + 14 + turn, cy - 33}, feathers[2]);
        bool blink = n == 2 || n == 5;
        for (int side : {-1, 1}) {
            int ex = cx + turn + side * 7, ey = cy - 17;
            f.circle(ex, ey, 6, Rgba::parse("#e8d8a0"));
            // The pale disc is already drawn, so a blink is a dark bar across it in place of the
            // iris and pupil.
            if (blink) f.rect(ex - 5, ey - 1, 10, 2, feathers[1]);
            else {
                f.circle(ex, ey, 4, Rgba::parse("#ffb020"));
                f.circle(ex, ey, 2, kOutline);
            }
        }
        f.triangle({cx + turn - 2, cy - 12}, {cx + turn + 2, cy - 12}, {cx + turn, cy - 7}, Rgba::parse("#c89020"));
        // Feet and branch are left out only in flight; with its wings half open the owl is still
        // perched.
        if (n < 7) {
            f.rect(cx - 10, cy + 26, 5, 3, Rgba::parse("#c89020"));
            f.rect(cx + 5, cy + 26, 5, 3, Rgba::parse("#c89020"));
            f.rect(cx - 30, cy + 28, 60, 5, kWoodR[2]);  // the branch
        }
        f.outline(kOutline);
    });
    return s.image();
}

// A scruffy dog: 1 standing, 2-4 the walk.
IMAGEGEN_GENERATOR(drawDog, "dog") {
    Sheet s = ctx.sheet();
    Ramp fur = Ramp::of({"#2a1a0e", "#5a3a1e", "#8a5e32", "#b08450"});
    s.each([&](Canvas& f, int n) {
        f.ellipse(24, 12, 14, 6, fur[2]);
        f.rect(10, 8, 28, 4, fur[3]);
        // One row per frame holds the sideways shift of each leg. Rows 2 and 4 are opposites and
        // row 3 passes through the standing pose, so the walk alternates. The table is read at n -
        // 1 and covers four frames.
        int legs[4][4] = {{0, 0, 0, 0}, {-2, 2, 2, -2}, {0, 0, 0, 0}, {2, -2, -2, 2}};
        int lx[4] = {13, 17, 30, 34};
        // Every other leg is darker, which puts it on the far side of the body.
        for (int i = 0; i < 4; ++i) f.rect(lx[i] + legs[n - 1][i], 16, 3, 9, fur[i % 2 ? 1 : 2]);
        f.circle(40, 8, 6, fur[2]);
        f.rect(42, 8, 7, 4, fur[3]);
        f.set(47, 8, kOutline);
        f.set(41, 6, kOutline);
        f.polygon({{36, 3}, {39, 1}, {38, 9}}, fur[0]);
        // The tail's tip is at y 7 in odd frames and y 4 in even ones, so it wags as the dog
        // walks.
        f.line(10, 9, 4, 4 + (n % 2) * 3, fur[2], 2);
        if (n == 1) f.rect(44, 12, 2, 3, Rgba::parse("#d04050"));
        f.outline(kOutline);
    });
    return s.image();
}

// A crow flapping: wings up, level, down.
IMAGEGEN_GENERATOR(drawCorvo, "corvo") {
    Sheet s = ctx.sheet();
    Ramp black = Ramp::of({"#040306", "#100c18", "#1e1a2c", "#2e2a44"});
    s.each([&](Canvas& f, int n) {
        f.ellipse(25, 28, 11, 6, black[2]);
        f.circle(35, 24, 5, black[2]);
        f.triangle({39, 23}, {46, 25}, {39, 27}, Rgba::parse("#3a3030"));
        f.set(36, 23, Rgba::parse("#e8c040"));
        f.triangle({14, 27}, {5, 24}, {6, 32}, black[1]);
        // This is the height of the wing tip against the shoulder at y 26: 12 when raised, 26 when
        // level and 36 when lowered.
        int wy = n == 1 ? -14 : n == 2 ? 0 : 10;
        // The last corner is 2 pixels away from the tip's height. In the level frame that is all
        // the wing has for thickness, since the other three corners lie on y 26.
        f.polygon({{20, 26}, {30, 26}, {18, 26 + wy}, {10, 26 + wy + (wy > 0 ? -2 : 2)}}, black[3]);
        f.rect(24, 33, 1, 5, Rgba::parse("#3a3030"));
        f.rect(28, 33, 1, 5, Rgba::parse("#3a3030"));
        f.outline(kOutline);
    });
    return s.image();
}

// A wooden sign on a post.
IMAGEGEN_GENERATOR(drawCartello, "cartello") {
    Canvas c = ctx.canvas();
    c.rect(18, 20, 4, 36, kWoodR[2]);
    art::planks(c, 3, 4, 34, 22, kWoodR, false, 7, ctx.rng);
    c.frame(3, 4, 34, 22, kWoodR[0]);
    // The lines of writing start together at x 8 and have random lengths, ending at 32 at most,
    // inside the board's right edge.
    for (int y : {10, 15, 20}) c.hline(8, 8 + ctx.rng.range(14, 24), y, kWoodR[0]);
    c.outline(kOutline);
    return c;
}

// An arrow-shaped sign pointing right (the game mirrors it for left).
IMAGEGEN_GENERATOR(drawCartelloFreccia, "cartelloFreccia") {
    Canvas c = ctx.canvas();
    c.rect(18, 22, 4, 34, kWoodR[2]);
    c.polygon({{3, 8}, {40, 8}, {53, 17}, {40, 27}, {3, 27}}, kWoodR[3]);
    c.hline(3, 40, 8, kWoodR[5]);
    c.hline(3, 40, 26, kWoodR[1]);
    // The plank seams stop before x 40, where the board begins to narrow to its point.
    for (int x = 8; x < 40; x += 6) c.vline(x, 9, 25, kWoodR[2]);
    c.polygon({{10, 15}, {34, 15}, {34, 12}, {42, 17}, {34, 22}, {34, 19}, {10, 19}}, Rgba::parse("#e8dcc0"));
    c.outline(kOutline);
    return c;
}

// A small round side table.
IMAGEGEN_GENERATOR(drawTavolino, "tavolino") {
    Canvas c = ctx.canvas();
    c.ellipse(32, 10, 28, 6, kWoodR[4]);
    // The dark ellipse sits lower than the first, and the light one after it covers its upper
    // part, so what remains dark reads as the thickness of the edge.
    c.ellipse(32, 12, 28, 5, kWoodR[2]);
    c.ellipse(32, 9, 26, 4, kWoodR[4]);
    c.rect(29, 14, 6, 24, kWoodR[2]);
    c.rect(30, 14, 2, 24, kWoodR[4]);
    c.polygon({{18, 43}, {30, 36}, {34, 36}, {46, 43}}, kWoodR[1]);
    c.outline(kOutline);
    return c;
}

// Gravestones in five shapes: round top, cross, slab, obelisk, broken.
IMAGEGEN_GENERATOR(drawTomba, "tomba") {
    Canvas c = ctx.canvas();
    int shape = ctx.integer("shape", 1);
    int w = c.width(), h = c.height();
    // The stone is built in one flat colour on a canvas of its own, so that its filled pixels can
    // serve as a mask for the shading below.
    Canvas g(w, h);
    Rgba stone = kStoneR[3];
    switch (shape) {
        case 1:
            g.rect(5, 14, w - 10, h - 18, stone);
            // The ellipse is centred on the slab's top edge and has the same width, so the two
            // join into a round top.
            g.ellipse(w / 2.0, 14, w / 2.0 - 5, 10, stone);
            break;
        case 2:
            g.rect(w / 2 - 3, 4, 6, h - 8, stone);
            g.rect(6, 12, w - 12, 6, stone);
            break;
        case 3: g.rect(4, 10, w - 8, h - 14, stone); break;
        case 4: g.polygon({{w / 2 - 3, 2}, {w / 2 + 3, 2}, {w - 8, h - 4}, {8, h - 4}}, stone); break;
        // Any number other than 1 to 4 gives the broken stone.
        default:
            g.polygon({{5, 16}, {12, 10}, {18, 16}, {24, 8}, {w - 5, 14}, {w - 5, h - 4}, {5, h - 4}}, stone);
            break;
    }
    // Shade: lichen and cracks, dark on the right.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!g.get(x, y).a) continue;
            // The base shade falls from 0.7 at the left to 0.3 at the right, with a little noise
            // added. The shape number seeds the noise, so each shape has its own grain.
            double t = 0.7 - double(x) / w * 0.4 + (gen::hashNoise(x, y, static_cast<uint64_t>(shape)) - 0.5) * 0.2;
            Rgba p = kStoneR.dithered(std::clamp(t, 0.0, 1.0), x, y);
            // Halving the coordinates gives each block of 2 by 2 pixels the same value, so lichen
            // grows in small patches and not single dots.
            if (gen::hashNoise(x / 2, y / 2, 40 + static_cast<uint64_t>(shape)) < 0.06) p = Rgba::parse("#3a4a2a");
            g.set(x, y, p);
        }
    // The cross has no inscription: at these rows it is only a 6-pixel upright, and the wider
    // lines would hang in the air.
    if (shape != 2) {
        g.hline(w / 2 - 6, w / 2 + 6, 20, kStoneR[0]);
        g.hline(w / 2 - 5, w / 2 + 4, 24, kStoneR[0]);
        g.vline(w / 2, 16, 28, kStoneR[1]);
    }
    // The earth fills the last four rows, starting at h - 4 where every shape ends, so the stone
    // stands on it.
    c.rect(2, h - 4, w - 4, 4, Rgba::parse("#2a2014"));
    c.blit(g, 0, 0);
    c.outline(kOutline);
    return c;
}

// Bubbling mud: bubbles rise, swell and burst over five frames.
IMAGEGEN_GENERATOR(drawFango, "fango") {
    Sheet s = ctx.sheet();
    Ramp mud = Ramp::of({"#120a04", "#2a1a0a", "#3e2810", "#563a18", "#6e4c22"});
    s.each([&](Canvas& f, int n) {
        for (int y = 0; y < 44; ++y)
            for (int x = 0; x < 170; ++x) {
                // Distance is measured in units of the pool's own half width, 85, and half height,
                // 14, so 1 is its edge.
                double d = std::hypot((x - 85) / 85.0, (y - 30) / 14.0);
                if (d > 1) continue;
                // The noise does not depend on n, so the mud keeps the same grain in each frame
                // and only the bubbles change.
                f.set(x, y, mud.dithered(std::clamp(0.7 - d * 0.5 + (gen::hashNoise(x / 3, y / 2, 5) - 0.5) * 0.3, 0.0, 1.0), x, y));
            }
        int bx[3] = {50, 95, 130};
        for (int i = 0; i < 3; ++i) {
            // The offset of two per bubble keeps them out of step: in frame 1 their phases are 1,
            // 3 and 0. The cycle is five frames long, the length of the animation.
            int phase = (n + i * 2) % 5;
            // The radius goes 2, 3.5, 5 and 6.5, then 0, which stands for the burst and draws the
            // flat ring instead.
            double r = phase < 4 ? 2 + phase * 1.5 : 0;
            if (r > 0) {
                // Raising the centre by half the radius makes the bubble grow mostly upwards out
                // of the mud.
                f.circle(bx[i], 28 - r / 2, r, mud[4]);
                f.set(bx[i] - 1, static_cast<int>(28 - r), mud[4].shade(1.4));
            } else {
                f.ellipseOutline(bx[i], 30, 7, 2, mud[4]);
            }
        }
    });
    return s.image();
}

// A tap on a pipe: frame 1 dry, 2 a bead forming, 3-8 the drop stretching, falling and hitting.
IMAGEGEN_GENERATOR(drawRubinetto, "rubinetto") {
    Sheet s = ctx.sheet();
    s.each([&](Canvas& f, int n) {
        f.rect(0, 6, 14, 6, kMetalR[3]);
        f.rect(12, 4, 12, 10, kMetalR[4]);
        f.rect(16, 0, 4, 5, kMetalR[2]);
        f.rect(10, 1, 16, 2, kMetalR[5]);
        f.rect(18, 13, 6, 6, kMetalR[3]);
        Rgba drop = Rgba(150, 200, 255, 230);
        if (n == 2) f.set(21, 19, drop);
        if (n >= 3 && n <= 7) {
            // The fall speeds up because of the squared term: frames 3 to 6 put the drop at y 20,
            // 27, 42 and 65.
            int y = 20 + (n - 3) * (n - 3) * 4 + (n - 3) * 3;
            // The drop is longer in frame 3, while it still hangs from the spout, and rounder once
            // it falls.
            f.ellipse(21, y, 1.5, n == 3 ? 2.5 : 2, drop);
        }
        if (n == 8) {
            f.set(18, 66, drop);
            f.set(24, 66, drop);
            f.set(20, 64, drop);
            f.set(22, 63, drop);
        }
        f.outline(kOutline);
    });
    return s.image();
}

// A witch's cauldron: bubbling green (two frames), then cold.
IMAGEGEN_GENERATOR(drawCalderone, "calderone") {
    Sheet s = ctx.sheet();
    s.each([&](Canvas& f, int n) {
        // Glow, bubbles and fire are drawn before the pot, so the pot hides whatever lies behind
        // it; the cold frame leaves out all three.
        if (n != 3) {
            art::glow(f, 25, 44, 26, Rgba(120, 255, 90), 0.3);
            // Neighbouring bubbles take opposite states, either small at y 30 or larger at y 22,
            // and swap them between the two frames.
            for (int i = 0; i < 3; ++i) f.circle(14 + i * 11, 30 - ((i + n) % 2) * 8, 2 + (i + n) % 2, Rgba(140, 255, 110, 200));
            flames(f, 25, 79, 26, 10, n);
        }
        f.ellipse(25, 58, 22, 18, Rgba::parse("#1a1a20"));
        f.ellipse(25, 56, 20, 15, Rgba::parse("#2a2a34"));
        f.rect(5, 40, 40, 4, Rgba::parse("#3a3a46"));
        f.ellipse(25, 42, 18, 3, n == 3 ? Rgba::parse("#1e2a18") : Rgba::parse("#58d040"));
        f.rect(8, 72, 4, 6, Rgba::parse("#1a1a20"));
        f.rect(38, 72, 4, 6, Rgba::parse("#1a1a20"));
        f.outline(kOutline);
    });
    return s.image();
}

// The low cabinet the television stands on.
IMAGEGEN_GENERATOR(drawComodinoTv, "comodinoTv") {
    Canvas c = ctx.canvas();
    art::cabinet(c, 2, 40, 66, 38, kWoodR, 1, Rgba::parse("#c8a040"));
    c.vline(35, 6, 34, kWoodR[0]);
    return c;
}

// An old television: four frames of grey static with a rolling bar.
IMAGEGEN_GENERATOR(drawTv, "tv") {
    Sheet s = ctx.sheet();
    s.each([&](Canvas& f, int n) {
        // The aerials come before the case, which covers their lower ends.
        f.line(18, 8, 10, 0, kMetalR[3]);
        f.line(32, 8, 40, 0, kMetalR[3]);
        art::bevelBox(f, 2, 8, 46, 38, kWoodR, true);
        f.roundRect(6, 12, 32, 28, 4, kOutline);
        for (int y = 14; y < 38; ++y)
            for (int x = 8; x < 36; ++x) {
                // The frame number seeds the noise, so the static is different in each frame.
                double v = gen::hashNoise(x, y, static_cast<uint64_t>(n) * 31);
                int g = static_cast<int>(60 + v * 170);
                // The bar is centred 6 pixels lower each frame, at y 20, 26, 32 and 38, and dims
                // its rows to six tenths. In the last frame only its top row is still on the
                // screen.
                if (std::abs(y - (14 + n * 6)) < 2) g = g * 6 / 10;
                // Ten more in the blue channel makes the grey slightly cold.
                f.set(x, y, Rgba(static_cast<uint8_t>(g), static_cast<uint8_t>(g), static_cast<uint8_t>(g + 10 > 255 ? 255 : g + 10)));
            }
        f.circle(42, 20, 2, kMetalR[4]);
        f.circle(42, 28, 2, kMetalR[4]);
        f.rect(8, 46, 6, 3, kWoodR[0]);
        f.rect(36, 46, 6, 3, kWoodR[0]);
    });
    return s.image();
}

// A chandelier hanging from the ceiling: unlit, then two flicker frames of its candles.
IMAGEGEN_GENERATOR(drawLampadario, "lampadario") {
    Sheet s = ctx.sheet();
    Ramp brass = Ramp::of({"#2a1a06", "#5a3c10", "#8a6420", "#c2963a", "#ecc870"});
    s.each([&](Canvas& f, int n) {
        f.vline(50, 0, 30, brass[1]);
        f.circle(50, 34, 5, brass[3]);
        f.ellipse(50, 52, 36, 8, brass[1]);
        f.ellipse(50, 50, 34, 6, brass[3]);
        for (int i = 0; i < 5; ++i) {
            // The five candles stand at x 18, 34, 50, 66 and 82, evenly placed around the chain at
            // 50.
            int x = 18 + i * 16;
            f.line(50, 36, x, 48, brass[2]);
            f.rect(x - 2, 44, 5, 3, brass[4]);
            // The unlit frame uses the same candle with duller wax and a fully transparent flame
            // colour.
            if (n == 1) art::candle(f, x, 44, 8, Rgba::parse("#8a8474"), Rgba(0, 0, 0, 0));
            else art::candle(f, x, 44, 8, Rgba::parse("#e8dcc0"), (i + n) % 2 ? Rgba(255, 190, 80) : Rgba(255, 220, 120));
        }
        for (int i = 0; i < 6; ++i) f.vline(22 + i * 11, 56, 62 + (i % 2) * 4, Rgba(200, 220, 240, 160));  // crystal drops
        f.outline(kOutline);
    });
    return s.image();
}

// Paintings in gold frames (the factories grey them to half).
IMAGEGEN_GENERATOR(drawQuadro, "quadro") {
    Canvas c = ctx.canvas();
    std::string subject = ctx.opt("subject", "portrait");
    // Any subject other than portrait or landscape gets the third kind.
    int sub = subject == "portrait" ? 0 : subject == "landscape" ? 1 : 2;
    Ramp gold = Ramp::of({"#2a1a06", "#5a3c10", "#8a6420", "#c2963a", "#ecc870"});
    Ramp canvases[] = {Ramp::of({"#1a1018", "#3a2030", "#5a3040"}), Ramp::of({"#0c1a2a", "#1e3a4a", "#4a6a6a"}), Ramp::of({"#1a1408", "#3a2c18", "#5a4428"})};
    // The background is the subject's own ramp moved on by a random amount, and the remainder
    // keeps the index within the three ramps. The subject itself is passed on unchanged.
    art::painting(c, 1, 1, c.width() - 2, c.height() - 2, gold, canvases[(sub + ctx.rng.range(0, 2)) % 3], sub, ctx.rng);
    return c;
}

// The window that flickers now and then: frames 1-3 the pane lit by a flash, 4 the night glass.
IMAGEGEN_GENERATOR(drawFinestra, "finestra") {
    Sheet s = ctx.sheet();
    // Any value but garden, including none at all, gives the arched night window.
    bool garden = ctx.opt("glass", "night") == "garden";
    s.each([&](Canvas& f, int n) {
        art::WindowLook L;
        L.frame = kWoodR;
        L.style = garden ? art::WindowStyle::Square : art::WindowStyle::Arched;
        L.panesX = 2;
        L.panesY = garden ? 3 : 2;
        // The flash dies away over three frames, and frame 4 uses the plain glass.
        double flash = n == 1 ? 0.9 : n == 2 ? 0.5 : n == 3 ? 0.2 : 0;
        Ramp glass = garden ? Ramp::of({"#0a1a10", "#12281a", "#1c3a24", "#2a4e30"}) : Ramp::of({"#0a0a1e", "#141838", "#1f2750", "#2e3a6a"});
        // The colours must be mixed before the ramp is handed to L.glass below, or the window
        // would be drawn with the dark glass.
        for (auto& col : glass.colors) col = col.mix(Rgba(230, 235, 255), flash);
        L.glass = glass;
        L.curtains = Ramp::of({"#2a0610", "#46091a", "#640e24", "#84162e"});
        art::window(f, 20, 12, 60, 72, L);
        // The branches appear only behind unlit garden glass, and are drawn after the window so
        // that it does not cover them.
        if (garden && n == 4) {
            // Branches outside.
            f.line(24, 60, 44, 40, Rgba::parse("#0a1208"), 2);
            f.line(44, 40, 52, 46, Rgba::parse("#0a1208"));
        }
    });
    return s.image();
}

// The tall hospice window that shatters: whole, cracked, breaking, broken.
IMAGEGEN_GENERATOR(drawFinestraOspizio, "finestraOspizio") {
    Sheet s = ctx.sheet();
    s.each([&](Canvas& f, int n) {
        art::WindowLook L;
        L.frame = Ramp::of({"#141814", "#283026", "#3c4838", "#52604c"});
        L.glass = Ramp::of({"#081010", "#101c1c", "#182a2a", "#223a38"});
        L.panesX = 2;
        L.panesY = 3;
        art::window(f, 40, 20, 120, 160, L);
        // The generator is made anew with the same seed in each frame, so the cracks repeat the
        // same draws. Moving it out of the lambda, or using ctx.rng, would make them jump from
        // frame to frame.
        gen::Rng r(gen::hashName("finestraOspizio"));
        if (n >= 2) {
            // Frames 2, 3 and 4 have 14, 18 and 22 cracks and a growing upper limit for their
            // length, so the damage spreads from the same point.
            for (int k = 0; k < 6 + n * 4; ++k) {
                double a = r.uniform(0, 2 * M_PI), len = r.uniform(20, 30 + n * 15);
                f.line(100, 90, 100 + static_cast<int>(std::cos(a) * len), 90 + static_cast<int>(std::sin(a) * len), Rgba(220, 240, 240, 200));
            }
        }
        if (n == 4) {
            // The dark hole covers the middle of the cracks, which then show only around it.
            f.polygon({{50, 30}, {150, 30}, {140, 70}, {110, 110}, {80, 80}, {55, 120}}, Rgba::parse("#020404"));
            for (int k = 0; k < 12; ++k) {
                int x = r.range(40, 160), y = r.range(170, 196);
                f.triangle({x, y}, {x + r.range(3, 9), y + 2}, {x + 2, y - r.range(2, 6)}, Rgba(200, 230, 230, 220));
            }
        }
    });
    return s.image();
}

// A brass button that slides up in six steps (or down, played backward).
IMAGEGEN_GENERATOR(drawBottone2, "bottone2") {
    Sheet s = ctx.sheet();
    s.each([&](Canvas& f, int n) {
        f.rect(4, 2, 24, 12, kMetalR[1]);
        f.frame(4, 2, 24, 12, kOutline);
        // The button goes from y 9 in frame 1 to 4 in frame 6. It is 4 pixels tall, so it stays
        // within the plate's outline at both ends.
        int y = 9 - (n - 1);
        f.rect(10, y, 12, 4, Rgba::parse("#c8a040"));
        f.hline(10, 21, y, Rgba::parse("#f0d070"));
    });
    return s.image();
}

// The locked door: closed, ajar, open.
IMAGEGEN_GENERATOR(drawDoor, "door") {
    Sheet s = ctx.sheet();
    s.each([&](Canvas& f, int n) {
        f.rect(2, 2, 66, 108, kWoodR[0]);
        f.rect(6, 6, 58, 104, Rgba::parse("#050304"));
        int open = (n - 1) * 20;
        // The leaf stays fixed at its left side and narrows as it opens: 58, 38 and 18 pixels in
        // frames 1 to 3.
        int w = 58 - open;
        // A fourth step would make the width -2, so the test leaves the leaf out from there on.
        if (w > 0) art::door(f, 6, 6, w, 104, kWoodR, art::DoorStyle::Panels, Rgba::parse("#c8a040"));
        // The light is centred on the gap, x 54 in frame 2 and 44 in frame 3, and doubles in
        // strength as the door opens further.
        if (n > 1) art::glow(f, 6 + w + open / 2.0, 60, 30, Rgba(255, 200, 120), 0.15 * (n - 1));
    });
    return s.image();
}

// Door pictures the rooms place instead of the locked door.
IMAGEGEN_GENERATOR(drawDoorStill, "doorStill") {
    Canvas c = ctx.canvas();
    std::string kind = ctx.opt("kind", "opened");
    c.rect(2, 2, 66, 108, kWoodR[0]);
    // These three kinds share the open doorway and differ in what is seen through it; any other
    // value draws the skull door.
    if (kind == "opened" || kind == "irma" || kind == "black") {
        Rgba inside = kind == "black" ? Rgba::parse("#000000") : kind == "irma" ? Rgba::parse("#2a1a10") : Rgba::parse("#0e0a0c");
        c.rect(6, 6, 58, 104, inside);
        if (kind == "irma") {
            // The warm light is laid down before the shelf, so the shelf stands out against it.
            art::glow(c, 35, 50, 40, Rgba(255, 190, 110), 0.3);
            c.rect(20, 30, 30, 3, Rgba::parse("#5a3a20"));
        }
        // The door swung into the room, seen edge-on.
        c.polygon({{6, 6}, {16, 12}, {16, 104}, {6, 110}}, kWoodR[3]);
        c.vline(16, 12, 104, kWoodR[1]);
    } else {
        // The skull door: iron bands and a grinning skull knocker.
        art::door(c, 6, 6, 58, 104, Ramp::of({"#0e0a0a", "#1e1616", "#2e2424", "#403232", "#544444"}), art::DoorStyle::Iron, Rgba::parse("#8a8a80"));
        c.ellipse(35, 46, 10, 10, Rgba::parse("#d8ccb0"));
        c.rect(29, 52, 12, 7, Rgba::parse("#d8ccb0"));
        c.ellipse(31, 46, 2.5, 3, kOutline);
        c.ellipse(39, 46, 2.5, 3, kOutline);
        c.set(35, 51, kOutline);
        // Dark lines on every second column split the jaw into teeth.
        for (int x = 30; x < 41; x += 2) c.vline(x, 56, 58, kOutline);
        // The ring hangs below the jaw, centred under the skull at x 35.
        c.ellipseOutline(35, 66, 6, 6, Rgba::parse("#8a8a80"));
    }
    c.outline(kOutline);
    return c;
}

}  // namespace imagegen
