// The boss's office set and the combination lock's face.
#include <cmath>

#include "tools/imagegen/art.h"
#include "tools/imagegen/registry.h"

namespace imagegen {

namespace {
// Draws the office sprites, one generator each: take a canvas from ctx, look up shades in the
// "office" palette, paint from back to front, return the canvas. Later shapes cover earlier ones,
// so the order of the calls is part of the picture. Most coordinates are fixed pixels that assume
// a given canvas size; only the plant and the lock measure theirs. Most sprites end by outlining
// the finished silhouette in this ink, so new shapes belong before that call.
const Rgba kInk = Rgba::parse("#0a0606");
}

IMAGEGEN_GENERATOR(drawCalendario, "calendario") {
    Canvas c = ctx.canvas();
    const ChapterPalette& p = ctx.palette("office");
    c.rect(2, 4, 26, 30, p.color("paper", 3));
    c.rect(2, 4, 26, 8, p.color("red", 2));
    for (int x = 6; x < 26; x += 5) c.rect(x, 2, 2, 4, p.color("metal", 2));
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 5; ++col) c.rect(4 + col * 5, 15 + row * 5, 3, 3, p.color("paper", 1));
    // Rings column 3, row 2 of the grid above: that cell starts at 4 + 3 * 5 = 19, 15 + 2 * 5 =
    // 25, just inside the frame's corner.
    c.frame(18, 24, 6, 6, p.color("red", 3));  // the circled day
    c.outline(kInk);
    return c;
}

IMAGEGEN_GENERATOR(drawSchedario, "schedario") {
    Canvas c = ctx.canvas();
    const ChapterPalette& p = ctx.palette("office");
    art::cabinet(c, 3, 70, 34, 67, p.ramp("steel"), 4, p.color("metal", 5));
    c.rect(8, 10, 10, 3, p.color("paper", 3));
    c.rect(3, 0, 34, 4, p.color("paper", 2));  // papers piled on top
    c.rect(6, 1, 20, 2, p.color("paper", 4));
    return c;
}

IMAGEGEN_GENERATOR(drawPianta, "pianta") {
    Canvas c = ctx.canvas();
    const ChapterPalette& p = ctx.palette("office");
    // Any kind other than 1 or 2 falls through to the rubber plant.
    int kind = ctx.integer("kind", 1), w = c.width(), h = c.height();
    // h - potH is the pot's rim, and all three plants grow from it.
    int potH = kind == 2 ? 14 : 18;
    // The pot.
    c.polygon({{w / 2 - 11, h - potH}, {w / 2 + 11, h - potH}, {w / 2 + 8, h}, {w / 2 - 8, h}}, p.color("pot", 2));
    c.rect(w / 2 - 12, h - potH, 24, 3, p.color("pot", 3));
    Ramp leaves = p.ramp("leaves");
    if (kind == 1) {  // a fern
        for (int i = 0; i < 9; ++i) {
            // Fans the fronds from 18 to 162 degrees. The middle one (i = 4) points straight up,
            // and its tip lands on row 6 whatever the height.
            double a = M_PI * (0.1 + 0.8 * i / 8.0);
            int ex = w / 2 + static_cast<int>(std::cos(a) * 18), ey = h - potH - static_cast<int>(std::sin(a) * (h - potH - 6));
            c.line(w / 2, h - potH, ex, ey, leaves[2 + i % 3], 2);
            c.ellipse(ex, ey, 3, 2, leaves[4]);
        }
    } else if (kind == 2) {  // a cactus
        // Ends two rows below the rim line, so the stem overlaps the pot already drawn and leaves
        // no gap.
        c.roundRect(w / 2 - 5, 8, 10, h - potH - 6, 4, leaves[3]);
        c.roundRect(w / 2 - 13, 18, 6, 12, 3, leaves[3]);
        // Joins the arm to the stem, overlapping each by two pixels.
        c.rect(w / 2 - 9, 26, 6, 4, leaves[3]);
        // y % 8 alternates between 4 and 0, which puts the spines right and left in turn.
        for (int y = 12; y < h - potH; y += 4) c.set(w / 2 + (y % 8 ? 2 : -2), y, leaves[5]);
        c.circle(w / 2 + 1, 7, 2.5, p.color("red", 3));
    } else {  // a tall rubber plant, dusty
        c.line(w / 2, h - potH, w / 2, 8, p.color("wood", 2), 2);
        for (int i = 0; i < 8; ++i) {
            // Leaf heights run from 10 to 66 and ignore h; on a canvas of 84 rows or fewer the
            // lowest leaf would sit on the pot's rim or below it.
            int y = 10 + i * 8, side = i % 2 ? 1 : -1;
            c.ellipse(w / 2 + side * 8, y, 8, 4, leaves[2 + i % 3]);
            c.line(w / 2, y + 2, w / 2 + side * 12, y - 1, leaves[1]);
        }
    }
    c.outline(kInk);
    return c;
}

IMAGEGEN_GENERATOR(drawSediaUfficio, "sediaUfficio") {
    Canvas c = ctx.canvas();
    const ChapterPalette& p = ctx.palette("office");
    c.roundRect(6, 2, 28, 30, 5, p.color("green", 1));
    // Inset three pixels on each side, so the darker shape beneath shows as a rim.
    c.roundRect(9, 5, 22, 24, 4, p.color("green", 2));
    c.rect(4, 30, 32, 6, p.color("green", 1));
    c.rect(18, 36, 4, 12, p.color("metal", 2));
    c.line(20, 48, 6, 54, p.color("metal", 3), 2);
    c.line(20, 48, 34, 54, p.color("metal", 3), 2);
    c.circle(6, 54, 2, kInk);
    c.circle(34, 54, 2, kInk);
    c.outline(kInk);
    return c;
}

IMAGEGEN_GENERATOR(drawAppendino, "appendino") {
    Canvas c = ctx.canvas();
    const ChapterPalette& p = ctx.palette("office");
    c.rect(14, 8, 3, 88, p.color("wood", 3));
    c.line(15, 96, 4, 99, p.color("wood", 2), 2);
    c.line(15, 96, 26, 99, p.color("wood", 2), 2);
    for (int side : {-1, 1}) c.line(15, 10, 15 + side * 9, 4, p.color("wood", 3), 2);
    // A trench coat and a hat.
    c.polygon({{9, 12}, {21, 12}, {25, 60}, {5, 60}}, p.color("wall", 2));
    c.vline(15, 14, 58, p.color("wall", 0));
    c.ellipse(15, 6, 9, 3, p.color("hair", 2));
    c.rect(10, 1, 10, 5, p.color("hair", 2));
    c.outline(kInk);
    return c;
}

IMAGEGEN_GENERATOR(drawScrivania, "scrivania") {
    Canvas c = ctx.canvas();
    const ChapterPalette& p = ctx.palette("office");
    Ramp wood = p.ramp("wood");
    art::bevelBox(c, 1, 1, 98, 6, wood, true);
    art::planks(c, 2, 7, 96, 44, wood, true, 12, ctx.rng);
    c.frame(2, 7, 96, 44, wood[0]);
    for (int y : {14, 28, 42}) c.hline(66, 94, y, wood[0]);
    // Each handle sits four rows above the line that closes its drawer; move the two lists
    // together.
    for (int y : {10, 24, 38}) c.rect(78, y, 5, 2, p.color("gold", 3));
    c.rect(10, 12, 48, 30, wood[1]);  // the modesty panel
    c.frame(10, 12, 48, 30, wood[0]);
    return c;
}

IMAGEGEN_GENERATOR(drawPaper, "paper") {
    Canvas c = ctx.canvas();
    const ChapterPalette& p = ctx.palette("office");
    // A leaning tower of files.
    for (int i = 0; i < 9; ++i) {
        // Files are three rows high and climb by three, from row 26 to row 2, so they stack
        // without gaps. The remainder shifts x between 1 and 5 (1, 3, 5, 2, 4, then again), a lean
        // that looks random but is the same on every run.
        int y = 26 - i * 3, x = 2 + (i * 7) % 5 - 1;
        c.rect(x, y, 20, 3, p.color("paper", 2 + i % 3));
        c.hline(x, x + 19, y + 2, p.color("paper", 0));
        if (i % 3 == 0) c.rect(x + 14, y, 4, 3, p.color("red", 2));
    }
    c.outline(kInk);
    return c;
}

IMAGEGEN_GENERATOR(drawLampada2, "lampada2") {
    Canvas c = ctx.canvas();
    const ChapterPalette& p = ctx.palette("office");
    // The green banker's lamp.
    art::glow(c, 13, 12, 14, Rgba(255, 230, 150), 0.35);
    c.ellipse(13, 28, 8, 2, p.color("gold", 2));
    c.rect(12, 12, 3, 16, p.color("gold", 3));
    // Painted after the stem, whose top it hides.
    c.polygon({{1, 12}, {25, 12}, {21, 4}, {5, 4}}, p.color("green", 2));
    c.hline(5, 20, 5, p.color("green", 4));
    c.hline(2, 24, 12, p.color("lit", 4));
    c.outline(kInk);
    return c;
}

IMAGEGEN_GENERATOR(drawPhone, "phone") {
    Canvas c = ctx.canvas();
    const ChapterPalette& p = ctx.palette("office");
    c.roundRect(3, 10, 22, 15, 3, p.color("red", 1));
    c.roundRect(1, 4, 26, 7, 3, p.color("red", 2));
    c.rect(5, 4, 18, 2, p.color("red", 3));
    c.circle(14, 17, 5, p.color("paper", 2));
    for (int i = 0; i < 8; ++i) {
        double a = i * M_PI / 4;
        // The casts cut toward zero, so 3.5 becomes 3 and -3.5 becomes -3, keeping the ring of
        // holes symmetric about the dial's centre; rounding down would pull it up and left.
        c.set(14 + static_cast<int>(std::cos(a) * 3.5), 17 + static_cast<int>(std::sin(a) * 3.5), kInk);
    }
    c.outline(kInk);
    return c;
}

// The hero's tuft of hair, from behind, in the foreground.
IMAGEGEN_GENERATOR(drawCiuffo, "ciuffo") {
    Canvas c = ctx.canvas();
    const ChapterPalette& p = ctx.palette("office");
    Ramp hair = p.ramp("hair");
    c.ellipse(32, 44, 28, 22, hair[1]);
    for (int i = 0; i < 14; ++i) {
        int x = 8 + i * 4;
        // The sine makes the hairline wavy, with tops between rows 21 and 31.
        int top = 26 - static_cast<int>(std::sin(i * 0.5) * 6);
        c.line(x, 48, x + 2 - (i % 3), top, hair[2 + i % 2], 2);
    }
    // The cowlick.
    c.line(30, 24, 26, 8, hair[3], 2);
    c.line(26, 8, 34, 3, hair[3], 2);
    // Must follow the strands: they start at row 48, and this band over rows 46 to 49 hides their
    // roots.
    c.rect(0, 46, 64, 4, Rgba::parse("#2a3a5a"));  // the collar
    c.outline(kInk);
    return c;
}

// The combination lock: a steel plate with three digit windows and a red reading line.
IMAGEGEN_GENERATOR(drawLockerPointer, "lockerPointer") {
    Canvas c = ctx.canvas();
    const ChapterPalette& p = ctx.palette("office");
    int w = c.width(), h = c.height();
    Ramp steel = p.ramp("steel");
    // The border is built from nested plates, two pixels of ink showing around the steel, as there
    // is no outline call at the end.
    c.roundRect(0, 0, w, h, 10, kInk);
    c.roundRect(2, 2, w - 4, h - 4, 9, steel[2]);
    c.gradientV(6, 6, w - 12, h - 12, Ramp{steel[3], steel[2], steel[1]});
    for (int i = 0; i < 3; ++i) {
        // Window centres lie 75 apart around the middle. The pointers reach 33 to each side, which
        // leaves 9 pixels between neighbours.
        int cx = w / 2 + (i - 1) * 75;
        c.rect(cx - 27, 18, 54, 59, kInk);
        c.rect(cx - 25, 20, 50, 55, Rgba::parse("#e8e0c8"));
        // The shadow fades inward from the top edge, and its mirror below ends at 63 + 12 = 75,
        // the window's bottom, so the blank strip looks curved like a wheel.
        c.gradientV(cx - 25, 20, 50, 12, Ramp{Rgba(40, 30, 20, 180), Rgba(40, 30, 20, 0)});
        c.gradientV(cx - 25, 63, 50, 12, Ramp{Rgba(40, 30, 20, 0), Rgba(40, 30, 20, 180)});
        // The pointers on both sides of the window, at its middle.
        c.triangle({cx - 33, 42}, {cx - 27, 47}, {cx - 33, 52}, p.color("red", 3));
        c.triangle({cx + 33, 42}, {cx + 27, 47}, {cx + 33, 52}, p.color("red", 3));
    }
    // Only the first entry needs to name std::pair; the bare braces after it take that type.
    for (auto [x, y] : {std::pair{10, 10}, {w - 12, 10}, {10, h - 12}, {w - 12, h - 12}}) {
        c.circle(x + 1, y + 1, 3, steel[0]);
        // One bright pixel up and left of the dark disc's centre makes it read as a raised screw
        // head.
        c.set(x, y, steel[4]);
    }
    return c;
}

}  // namespace imagegen
