// Chapter 1's animated sheets that are drawn with code (the others are scripts in
// assets/img/cap1/sheets/): the ghost, the torch beam, the cage the laser cuts, the laser,
// curtains in the wind, the light through the ceiling, the statue hand's fingers, Tommy stuck in
// the wall, Tony tied to his chair, and the carriage of the last scene. Frames are numbered as the scenes' sequences name
// them (see the manifest's comments).
#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "tools/imagegen/art.h"
#include "tools/imagegen/characters.h"
#include "tools/imagegen/cap1/cap1_art.h"
#include "tools/imagegen/registry.h"
#include "tools/imagegen/text_util.h"

namespace imagegen {
namespace {
using namespace cap1;
int W(const Canvas& c) { return c.width(); }
int H(const Canvas& c) { return c.height(); }

}  // namespace

// A sheet ghost floating: frame 2 a little higher, its hem rippling the other way.
IMAGEGEN_GENERATOR(drawCap1Ghost, "cap1_ghost") {
    Sheet s = ctx.sheet();
    Ramp sheet = Ramp::of({"#5a5670", "#8a86a4", "#b8b4d0", "#e0dcf0", "#f8f6ff"});
    s.each([&](Canvas& f, int n) {
        int bob = n == 2 ? -2 : 0;
        double cx = 25;
        for (int y = 4; y < 46; ++y)
            for (int x = 6; x < 45; ++x) {
                double yy = y - bob;
                double half;
                if (yy < 20) half = std::sqrt(std::max(0.0, 1 - std::pow((yy - 20) / 16.0, 2))) * 13;
                else half = 13 + (yy - 20) * 0.28;
                if (std::abs(x + 0.5 - cx) > half) continue;
                // The hem: waves moving along it.
                double hem = 40 + std::sin((x + n * 4) * 0.7) * 2.5;
                if (yy > hem) continue;
                double t = 0.85 - (x + 0.5 - cx + 8) * 0.025 - (yy / 46.0) * 0.3;
                if ((static_cast<int>(x + yy * 0.4 + n * 3) % 9) == 0) t -= 0.15;  // folds
                Rgba p = sheet.dithered(std::clamp(t, 0.0, 1.0), x, y);
                f.set(x, y, p.withAlpha(yy > hem - 4 ? 170 : 225));
            }
        // Eye holes and a wailing mouth.
        f.ellipse(20, 15 + bob, 2.6, 3.4, Rgba::parse("#0a0610"));
        f.ellipse(30, 15 + bob, 2.6, 3.4, Rgba::parse("#0a0610"));
        f.ellipse(25, 25 + bob, 2.4, n == 2 ? 3.6 : 2.8, Rgba::parse("#0a0610"));
        f.set(19, 13 + bob, Rgba::parse("#60ffd0"));
        f.set(29, 13 + bob, Rgba::parse("#60ffd0"));
        // Arms raised under the sheet.
        f.ellipse(8, 24 + bob - (n == 2 ? 2 : 0), 3, 5, sheet[3].withAlpha(220));
        f.ellipse(42, 24 + bob + (n == 2 ? 0 : -2), 3, 5, sheet[2].withAlpha(220));
        ink(f);
    });
    return s.image();
}

// The torch beam: from the torch at (105, 24) a cone to the left edge, faint at its far end;
// frames 1 to 4 tilted up, level, down, level and dimmer.
IMAGEGEN_GENERATOR(drawCap1FascioTorcia, "cap1_fascioTorcia") {
    Sheet s = ctx.sheet();
    s.each([&](Canvas& f, int n) {
        const double tx = 105, ty = 24;
        double tilt = n == 1 ? -7 : n == 3 ? 7 : 0;  // the far end's shift, in pixels
        double dim = n == 4 ? 0.72 : 1.0;
        for (int y = 0; y < H(f); ++y)
            for (int x = 0; x < tx + 4; ++x) {
                double u = (tx - x) / tx;  // 0 at the torch, 1 at the far end
                if (u < 0) continue;
                double centre = ty + tilt * u;
                double half = 2 + u * 21;
                double d = std::abs(y + 0.5 - centre) / half;
                if (d > 1) continue;
                double a = (1 - d * d) * (0.75 - 0.55 * u) * dim;
                // A hot core near the torch and dust in the light.
                if (u < 0.12) a = std::min(1.0, a + (0.12 - u) * 3);
                if (gen::hashNoise(x, y, 40 + n) < 0.006) a = std::min(1.0, a + 0.35);
                Rgba col = Rgba(255, 246, 210).mix(Rgba(255, 220, 150), u);
                f.set(x, y, col.withAlpha(stepAlpha(a, x, y)));
            }
        softGlow(f, tx, ty, 8, 8, Rgba(255, 255, 230), 0.9 * dim, 5);
    });
    return s.image();
}

// Timmy's cage: a domed birdcage of iron bars on a base; the laser's hot spot grows (2), the bars
// part (3), the front bends open (4), the dome tips off (5), the cage lies in pieces (6).
IMAGEGEN_GENERATOR(drawCap1Cage, "cap1_cage") {
    Sheet s = ctx.sheet();
    const Ramps& R = ramps();
    const Ramp& iron = R.iron;
    Ramp hot = Ramp::of({"#5a0a04", "#b02a08", "#ff7010", "#ffd040", "#fffbe0"});
    s.each([&](Canvas& f, int n) {
        int base = 68, cx = 35, half = 27, top = 18;
        auto barX = [&](int i) { return cx - half + i * (2 * half) / 9; };
        if (n <= 4) {
            // Base plate.
            litBox(f, cx - half - 3, base - 5, 2 * half + 6, 5, iron, 0.6);
            // Bars (frame 4: the middle ones bent out and cut).
            for (int i = 0; i <= 9; ++i) {
                int x = barX(i);
                bool cut = n >= 3 && i >= 4 && i <= 6;
                for (int y = top + 6; y < base - 5; ++y) {
                    if (cut && y > 34 && y < 44) continue;
                    int bx = x;
                    if (n == 4 && i >= 3 && i <= 7 && y > 30) bx += (i - 5) * (y - 30) / 6;
                    f.set(bx, y, iron[3]);
                    f.set(bx + 1, y, iron[1]);
                }
            }
            // The dome, the rings and the hook.
            for (int i = 0; i <= 20; ++i) {
                double a = M_PI * i / 20;
                int x = static_cast<int>(cx - std::cos(a) * half), y = static_cast<int>(top + 8 - std::sin(a) * 12);
                f.rect(x, y, 2, 2, iron[3]);
            }
            for (int i = 1; i < 9; i += 2) f.line(barX(i), top + 6, cx, top - 4, iron[2]);
            f.hline(cx - half, cx + half, top + 7, iron[4]);
            f.hline(cx - half, cx + half, top + 8, iron[1]);
            f.hline(cx - half, cx + half, 50, iron[3]);
            f.circle(cx, top - 6, 2.5, iron[3]);
            f.circle(cx, top - 6, 1.2, kClear);
            f.vline(cx, 0, top - 9, iron[2]);
            f.rect(cx - half + 2, base - 9, 5, 4, iron[2]);  // the lock
            f.rect(cx + 3, base - 12, 5, 6, R.brass[3]);
            if (n >= 2) {
                // The glowing spot where the laser bites.
                softGlow(f, cx + 2, 39, 10 + n * 2, 8 + n, Rgba(255, 120, 40), 0.6, 5);
                for (int i = 3; i <= 7; ++i)
                    for (int y = 33; y < 46; ++y)
                        if (f.get(barX(i), y).a) f.set(barX(i), y, hot.at(1 - std::abs(y - 39) / 8.0));
            }
            if (n == 4)
                for (int k = 0; k < 8; ++k) f.set(cx - 6 + (k * 37) % 14, 30 + (k * 13) % 18, hot[4]);  // sparks
        } else if (n == 5) {
            // Falling apart: the dome tipped to the right, bars leaning, the base split.
            litBox(f, cx - half - 3, base - 5, half, 5, iron, 0.6);
            litBox(f, cx + 4, base - 4, half - 1, 4, iron, 0.5);
            for (int i = 0; i <= 9; ++i) {
                int x0 = barX(i), lean = (i - 4) * 3;
                f.line(x0, base - 5, x0 + lean, 30 + std::abs(i - 5) * 2, iron[3]);
            }
            for (int i = 0; i <= 16; ++i) {
                double a = M_PI * i / 16;
                int x = static_cast<int>(cx + 14 - std::cos(a + 0.6) * 20), y = static_cast<int>(16 - std::sin(a + 0.6) * 10);
                f.rect(x, y, 2, 2, iron[3]);
            }
            f.circle(cx + 26, 10, 2.2, iron[3]);
            softGlow(f, cx, 40, 14, 10, Rgba(255, 110, 30), 0.3, 4);
        } else {
            // In pieces on the floor.
            litBox(f, 3, base - 4, 26, 4, iron, 0.55);
            litBox(f, 38, base - 3, 24, 3, iron, 0.5);
            gen::Rng r(gen::hashName("cage-pieces"));
            for (int k = 0; k < 9; ++k) {
                int x0 = r.range(4, 60), len = r.range(12, 26);
                int y0 = base - 1 - r.range(0, 5);
                f.line(x0, y0, x0 + len, y0 - r.range(0, 4), iron[3]);
            }
            for (int i = 0; i <= 14; ++i) {
                double a = M_PI * i / 14;
                f.rect(static_cast<int>(46 - std::cos(a) * 16), static_cast<int>(base - 6 - std::sin(a) * 9), 2, 2, iron[3]);
            }
            f.circle(30, base - 3, 2, R.brass[3]);  // the lock, fallen
        }
        ink(f);
    });
    return s.image();
}

// The laser: a red beam across the frame with a white core; frame 2 thinner, sparks at the end
// that bites the cage (the left end).
IMAGEGEN_GENERATOR(drawCap1Laser, "cap1_laser") {
    Sheet s = ctx.sheet();
    s.each([&](Canvas& f, int n) {
        double core = n == 1 ? 1.6 : 0.9, glow = n == 1 ? 6 : 4;
        for (int y = 0; y < H(f); ++y)
            for (int x = 0; x < W(f); ++x) {
                double d = std::abs(y + 0.5 - 16);
                double flicker = 0.85 + 0.15 * std::sin(x * 0.9 + n * 2);
                if (d <= core) f.set(x, y, Rgba(255, 250, 240));
                else if (d <= core + 1.5) f.set(x, y, Rgba(255, 90, 90));
                else if (d < glow + core) f.set(x, y, Rgba(255, 30, 40, stepAlpha((1 - d / (glow + core)) * 0.8 * flicker, x, y)));
            }
        gen::Rng r(gen::hashName("laser") + n);
        for (int k = 0; k < (n == 1 ? 6 : 10); ++k) {
            double a = r.uniform(-1.2, 1.2), len = r.uniform(3, 10);
            int x1 = static_cast<int>(2 + std::cos(a) * len), y1 = static_cast<int>(16 + std::sin(a) * len);
            f.line(2, 16, x1, y1, k % 2 ? Rgba(255, 230, 120) : Rgba(255, 255, 255));
        }
        softGlow(f, 2, 16, 10, 10, Rgba(255, 200, 120), 0.9, 5);
    });
    return s.image();
}

// Curtains hung over a window from a rod: frame 2 the wind blowing them into the room.
IMAGEGEN_GENERATOR(drawCap1Tende, "cap1_tende") {
    Sheet s = ctx.sheet();
    const Ramps& R = ramps();
    s.each([&](Canvas& f, int n) {
        f.rect(2, 4, W(f) - 4, 3, R.brass[3]);
        f.hline(2, W(f) - 3, 4, R.brass[5]);
        f.circle(3, 5, 2.5, R.brass[4]);
        f.circle(W(f) - 4, 5, 2.5, R.brass[4]);
        for (int side = 0; side < 2; ++side)
            for (int y = 7; y < H(f); ++y) {
                double v = (y - 7) / double(H(f) - 7);
                // Each drape tied back a little at two thirds; the wind pushes its lower part.
                double width = 26 - 6 * std::sin(std::clamp((v - 0.45) / 0.35, 0.0, 1.0) * M_PI / 2) + 4 * std::max(0.0, v - 0.8) * 5;
                double push = n == 2 ? 10 * v * v : 0;
                double wave = n == 2 ? std::sin(v * 9) * 2 : 0;
                for (int k = 0; k < static_cast<int>(width + push * 0.5); ++k) {
                    int x = side == 0 ? 3 + k + static_cast<int>(push * 0.6 + wave) : W(f) - 4 - k - static_cast<int>(push * 0.6 - wave);
                    double t = 0.35 + 0.35 * std::sin(k * 0.9 + y * 0.03 + side) + (k < 2 ? 0.2 : 0);
                    f.set(x, y, R.cloth.dithered(std::clamp(t, 0.0, 1.0), x, y));
                }
            }
        // Gold tiebacks.
        int ty = 7 + (H(f) - 7) * 55 / 100;
        f.rect(24 + (n == 2 ? 4 : 0), ty, 3, 3, R.brass[4]);
        f.rect(W(f) - 27 - (n == 2 ? 4 : 0), ty, 3, 3, R.brass[4]);
        ink(f);
    });
    return s.image();
}

// A straight shaft of light falling from a crack in the ceiling; frame 2 dimmer with a dark band.
// The rooms fade it to a tenth, so the shaft is nearly solid with crisp edges, or it would vanish
// on the wall where the player must find it.
IMAGEGEN_GENERATOR(drawCap1FascioLuceSide, "cap1_fascioLuceSide") {
    Sheet s = ctx.sheet();
    s.each([&](Canvas& f, int n) {
        for (int y = 0; y < H(f); ++y) {
            double v = y / double(H(f) - 1);
            double half = 5 + v * (W(f) / 2.0 - 6);
            for (int x = 0; x < W(f); ++x) {
                double d = std::abs(x + 0.5 - W(f) / 2.0) / half;
                if (d > 1) continue;
                double a = (d < 0.75 ? 1.0 : (1 - d) / 0.25) * (1 - 0.15 * v);
                if (n == 2) a *= std::abs(y - 90) < 14 ? 0.55 : 0.85;
                if (gen::hashNoise(x, y, 17 + n) < 0.012) a = std::min(1.0, a + 0.4);  // dust
                f.set(x, y, Rgba(255, 250, 230, stepAlpha(a, x, y)));
            }
        }
    });
    return s.image();
}

// ---- the statue hand's fingers --------------------------------------------------------------

namespace {
// A stone finger of the hand that lies palm up, its fingers toward the viewer, their roots on
// the frame's bottom edge: closed, it curls up over the palm (the back of the finger rising tall
// in front of the keys, the nail at the top); open, it lies flat toward the viewer (short, its
// tip and pad at the bottom), leaving the keys in the palm to be seen.
void stoneFinger(Canvas& f, bool curled, double width, double length) {
    const Ramp& st = ramps().marble;
    double cx = W(f) / 2.0;
    int base = H(f);
    if (curled) {
        int top = static_cast<int>(base - length);
        for (int y = top; y < base; ++y) {
            double v = double(y - top) / length;
            double half = width / 2 * (v < 0.08 ? std::sqrt(std::max(0.0, v / 0.08)) * 0.9 + 0.1 : 1.0) * (1 + v * 0.15);
            for (int x = static_cast<int>(cx - half); x < cx + half; ++x) {
                double u = (x + 0.5 - cx) / half;
                double t = 0.8 - std::abs(u + 0.35) * 0.5;
                f.set(x, y, st.dithered(std::clamp(t, 0.0, 1.0), x, y));
            }
        }
        // The nail and the joint creases.
        f.ellipse(cx, top + 9, width * 0.28, 6, st[4]);
        f.ellipseOutline(cx, top + 9, width * 0.28, 6, st[2]);
        for (double k : {0.36, 0.66})
            for (int d = -1; d <= 1; ++d) f.hline(static_cast<int>(cx - width * 0.3), static_cast<int>(cx + width * 0.25), static_cast<int>(top + length * k + d * 2), st[1]);
    } else {
        // Flat: the root's knuckle standing up, the rest of the finger foreshortened toward the viewer.
        double top = base - length * 0.5;
        ball(f, cx, top + width * 0.55, width * 0.58, width * 0.6, st);
        for (int y = static_cast<int>(top + width * 0.55); y < base; ++y)
            for (int x = static_cast<int>(cx - width * 0.58); x < cx + width * 0.58; ++x) {
                double u = (x + 0.5 - cx) / (width * 0.58);
                double t = 0.7 - std::abs(u + 0.3) * 0.45 - (y - top) / length * 0.3;
                f.set(x, y, st.dithered(std::clamp(t, 0.0, 1.0), x, y));
            }
        // The fingertip tucked under, and the creases of the bent joints.
        f.ellipse(cx, base - width * 0.45, width * 0.42, width * 0.3, st[1]);
        f.ellipse(cx, base - width * 0.5, width * 0.3, width * 0.18, st[3]);
        for (double k : {0.35, 0.62}) f.hline(static_cast<int>(cx - width * 0.45), static_cast<int>(cx + width * 0.4), static_cast<int>(top + (base - top) * k), st[1]);
        f.set(static_cast<int>(cx - width * 0.25), static_cast<int>(top + width * 0.3), st.last());
    }
}
}  // namespace

IMAGEGEN_GENERATOR(drawCap1Dito, "cap1_dito") {
    Sheet s = ctx.sheet();
    s.each([&](Canvas& f, int n) {
        stoneFinger(f, n == 2, 22, 94);  // frame 1 open, frame 2 closed
        f.outline(Rgba::parse("#1a1620"));
        ink(f);
    });
    return s.image();
}

// ---- people ---------------------------------------------------------------------------------

// Tommy stuck head first in a crack of the wall (six sandwiches too wide for it): only his legs
// and seat stick out, kicking (frames 1 and 2), then hanging still (3). His colours are his
// character sheet's. The wall is on the sheet's right.
IMAGEGEN_GENERATOR(drawCap1TommyIncastrato, "cap1_tommyIncastrato") {
    Sheet s = ctx.sheet();
    const Ramps& R = ramps();
    Ramp trousers = Ramp::of({"#2a2c34", "#484c58", "#707480", "#9498a4"});
    Ramp shirt = Ramp::of({"#6a5a08", "#a8920e", "#e0c81c", "#f4e070"});
    Ramp shoe = Ramp::of({"#2a0a06", "#5a1a10", "#8a2a20", "#b04434"});
    s.each([&](Canvas& f, int n) {
        // The wall: bricks under broken plaster, a dark crack he has squeezed into.
        for (int y = 2; y < 50; ++y) {
            int edge = 20 + static_cast<int>(art::noise1(y, 6, 3) * 5);
            for (int x = 0; x < edge; ++x) {
                int row = y / 4, col = (x + (row % 2) * 4) / 8;
                bool mortar = y % 4 == 0 || (x + (row % 2) * 4) % 8 == 0;
                Rgba b = mortar ? R.stone[1] : Ramp::of({"#3a1610", "#5a2418", "#7a3422", "#94482c"}).dithered(0.3 + gen::hashNoise(col, row, 5) * 0.5, x, y);
                if (x > edge - 5 && y < 14) b = R.plaster.dithered(0.55, x, y);
                f.set(x, y, b);
            }
        }
        f.ellipse(21, 24, 4, 8, Rgba::parse("#050305"));
        // Shirt hem at the crack, the seat of his trousers, the belt.
        f.ellipse(24, 23, 4, 7, shirt[2]);
        f.vline(22, 17, 29, shirt[3]);
        ball(f, 30, 24, 7, 8, trousers, 0.05);
        f.vline(25, 17, 31, Rgba::parse("#3a2414"));
        // Legs: from the hips down to the floor; kicking in turns.
        struct Leg {
            double kx, ky, fx, fy;
        } legs[3][2] = {
            {{37, 33, 33, 46}, {31, 36, 40, 42}},   // 1: the far leg kicks back
            {{33, 36, 29, 48}, {39, 30, 46, 36}},   // 2: the near leg kicks up
            {{32, 38, 30, 48}, {36, 38, 37, 48}},   // 3: hanging
        };
        for (int i = 1; i >= 0; --i) {
            const Leg& l = legs[n - 1][i];
            const Ramp& tr = trousers;
            stroke(f, 30 + i * 3, 28, l.kx, l.ky, 6.5, tr);
            stroke(f, l.kx, l.ky, l.fx, l.fy - 3, 5.5, tr);
            // The shoe, pointing back (away from the wall).
            f.roundRect(static_cast<int>(l.fx) - 2, static_cast<int>(l.fy) - 3, 8, 4, 1, shoe[2]);
            f.hline(static_cast<int>(l.fx) - 2, static_cast<int>(l.fx) + 5, static_cast<int>(l.fy) - 3, shoe[3]);
        }
        if (n < 3) {
            // Motion marks of the kicking.
            f.line(44, 30, 48, 27, Rgba(230, 230, 240, 170));
            f.line(44, 36, 49, 35, Rgba(230, 230, 240, 170));
        }
        ink(f);
        // Drawn with the wall on the left; the sheet has it on the right, so that the room, which
        // shows him mirrored, turns his seat to his right, where Tony comes to push.
        f = f.mirroredX();
    });
    return s.image();
}

// Tony tied to a chair with his own shoelaces, close up: his portrait (the description beside the
// manifest) over the chair's high back, the laces round his chest: 1 still, 2 blinking, 3 talking,
// 4 to 8 the laces working loose and falling away. Pixel art like the sprites: drawn on a grid of
// 2 x 2 pixels (the portrait's own), in flat tones with the cast's outline.
IMAGEGEN_GENERATOR(drawCap1BoundTony, "cap1_boundTony") {
    auto file = ctx.source(ctx.arg(0));
    characters::Description d;
    std::string err;
    if (!characters::parseDescription(readTextFile(file), d, &err)) throw std::runtime_error(file.string() + ": " + err);
    const int k = std::max(1, static_cast<int>(d.look.pixel));
    const Ramp& wood = ramps().darkWood;
    Ramp lace = Ramp::of({"#5a5a62", "#9a9aa2", "#d0d0d6", "#f4f4f8"});
    Sheet s = ctx.sheet();
    s.each([&](Canvas& frame, int n) {
        const characters::FramePose* pose = nullptr;
        for (auto& p : d.frames)
            if (p.frame == n) pose = &p;
        if (!pose) throw std::runtime_error(file.string() + ": frame " + std::to_string(n) + " is not described");
        const int w = frame.width() / k, h = frame.height() / k, px = 60 / k;  // the portrait's left edge
        Canvas f(w, h);
        // The chair's high back behind him: the top rail, two posts, four spindles; flat boards,
        // lit on their left, outlined.
        Canvas chair(w, h);
        auto board = [&](int x, int y, int bw, int bh) {
            chair.rect(x, y, bw, bh, wood[2]);
            chair.vline(x, y, y + bh - 1, wood[4]);
            chair.hline(x, x + bw - 1, y, wood[3]);
            chair.vline(x + bw - 1, y + 1, y + bh - 1, wood[1]);
        };
        board(px + 15, 20, 70, 7);
        board(px + 15, 20, 6, h - 20);
        board(px + 79, 20, 6, h - 20);
        for (int i = 0; i < 4; ++i) board(px + 27 + i * 14, 27, 3, h - 27);
        ink(chair);
        f.blit(chair, 0, 0);
        const int lift = n == 8 ? -3 : 0;  // free at last, he sits up
        f.blit(characters::detail::drawPortraitArt(d.look, *pose, 100, 100), px, lift);
        // His own shoelaces, many times round his chest and the chair, a bow on the right, the
        // tipped ends hanging; from frame 4 they slacken and slide down, at 7 and 8 they lie in
        // loops at the bottom.
        auto aglet = [&](int x, int y) { f.rect(x, y, 1, 2, Rgba::parse("#2a2a30")); };
        const int slack = n <= 3 ? 0 : (n - 3) * 3;
        if (n <= 6)
            for (int turn = 0; turn < 3; ++turn) {
                int y = 87 + turn * 4 + slack;
                if (y > h - 1) continue;
                for (int x = px + 8; x <= px + 92; ++x) {
                    double u = (x - px - 8) / 84.0;
                    int yy = y - 1 + turn / 2 + static_cast<int>(std::lround(std::sin(u * M_PI) * (1.5 + slack * 0.15)));
                    f.set(x, yy, ((x / 3) + turn) % 2 ? lace[2] : lace[1]);
                }
            }
        if (n <= 5) {
            int ky = 90 + slack;
            // The bow: two loops and two tails with their tips.
            f.ellipseOutline(px + 80, ky - 1.5, 2.5, 1.5, lace[2]);
            f.ellipseOutline(px + 86, ky - 1.5, 2.5, 1.5, lace[2]);
            f.rect(px + 82, ky - 2, 2, 2, lace[3]);
            int t1 = std::min(h - 3, ky + 7), t2 = std::min(h - 3, ky + 8);
            f.line(px + 82, ky, px + 79, t1, lace[2]);
            f.line(px + 83, ky, px + 87 + (n >= 4 ? 3 : 0), t2, lace[2]);
            aglet(px + 79, t1);
            aglet(px + 87 + (n >= 4 ? 3 : 0), t2);
        }
        if (n >= 7)
            for (int i = 0; i < 3; ++i) {
                for (int x = px + 15 + i * 24; x <= px + 42 + i * 24; ++x) {
                    double u = (x - px - 15 - i * 24) / 27.0;
                    f.set(x, h - 2 - static_cast<int>(std::lround(std::sin(u * M_PI) * 1.5)) + (i % 2), lace[(x / 2) % 2 ? 2 : 1]);
                }
                aglet(px + 42 + i * 24, h - 3);
            }
        frame = f.scaled(k);
    });
    return s.image();
}

// ---- the carriage ---------------------------------------------------------------------------

// The carriage of the underground seen from inside: ceiling lights, windows (see-through),
// benches, poles and the doors at the centre: closed (1), half open (2), open (3).
IMAGEGEN_GENERATOR(drawCap1Metro, "cap1_metro") {
    Sheet s = ctx.sheet();
    const Ramps& R = ramps();
    Ramp wall = Ramp::of({"#2a3038", "#3e4650", "#56606c", "#707c88", "#8e9aa6"});
    Ramp seat = Ramp::of({"#0e1e3a", "#162c54", "#203e72", "#2e5290", "#4a6eaa"});
    Ramp floorR = Ramp::of({"#101214", "#1c2024", "#2a3036", "#3a424a"});
    s.each([&](Canvas& f, int n) {
        int w = W(f), h = H(f);
        int doorX = w / 2 - 50, doorW = 100, floorY = 148;
        // Walls, ceiling with light panels, the floor.
        for (int y = 0; y < floorY; ++y)
            for (int x = 0; x < w; ++x) f.set(x, y, wall.dithered(0.55 + (y < 18 ? 0.25 : 0) - (y > 120 ? 0.2 : 0), x, y));
        for (int x = 20; x < w; x += 110) {
            f.rect(x, 4, 70, 6, Rgba::parse("#f4f8ff"));
            softGlow(f, x + 35, 8, 60, 18, Rgba(230, 240, 255), 0.3);
        }
        f.hline(0, w - 1, 18, wall[1]);
        for (int y = floorY; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                double t = 0.3 + (y - floorY) / double(h - floorY) * 0.4 + ((x / 14 + y / 6) % 2 ? 0.06 : 0);
                f.set(x, y, floorR.dithered(std::clamp(t, 0.0, 1.0), x, y));
            }
        f.hline(0, w - 1, floorY, floorR[3]);
        // The floor's grooves run toward the far wall (a little perspective) and a worn aisle.
        for (int x = -200; x < w + 200; x += 24) {
            int x1 = x + (x - w / 2) / 3;
            f.line(x, floorY + 1, x1, h - 1, floorR[1]);
        }
        for (int y = floorY + 14; y < floorY + 30; ++y)
            for (int x = 0; x < w; ++x)
                if (bayer4(x, y) < 0.3) f.set(x, y, f.get(x, y).shade(1.25));
        // Windows (see-through: the tunnel, then the platform, show behind), framed.
        for (int wx = 30; wx < w - 60; wx += 150) {
            if (wx + 110 > doorX - 10 && wx < doorX + doorW + 10) continue;
            f.roundRect(wx - 4, 30, 118, 64, 6, wall[0]);
            f.roundRect(wx - 2, 32, 114, 60, 5, wall[4]);
            for (int y = 35; y < 89; ++y)
                for (int x = wx + 1; x < wx + 109; ++x) f.set(x, y, Rgba(20, 30, 40, (x + y) % 19 < 2 ? 90 : 30));
            // Benches under the windows.
            f.roundRect(wx - 6, 104, 122, 12, 3, seat[2]);
            f.hline(wx - 4, wx + 113, 104, seat[4]);
            f.roundRect(wx - 6, 90, 122, 16, 3, seat[1]);
            for (int k = 0; k < 4; ++k) f.vline(wx + 24 + k * 28, 92, 114, seat[0]);
            f.rect(wx, 116, 110, 20, wall[0]);
        }
        // Posters on the wall between the windows: faded adverts, a map of the line.
        int k = 0;
        for (int wx = 30; wx < w - 60; wx += 150, ++k) {
            int px = wx + 117;
            if (px + 26 > doorX - 60 && px < doorX + doorW + 60) continue;
            Rgba bg = k % 3 == 0 ? Rgba::parse("#c8b070") : k % 3 == 1 ? Rgba::parse("#7aa0b8") : Rgba::parse("#e8e0d0");
            f.rect(px, 38, 26, 40, Rgba::parse("#1a1c20"));
            f.rect(px + 1, 39, 24, 38, bg);
            if (k % 3 == 2) {
                f.hline(px + 3, px + 22, 56, Rgba::parse("#c83020"));
                for (int d = 0; d < 5; ++d) f.rect(px + 4 + d * 4, 55, 2, 3, Rgba::parse("#202020"));
            } else {
                f.circle(px + 13, 52, 7, bg.shade(0.6));
                f.hline(px + 4, px + 21, 68, bg.shade(0.5));
                f.hline(px + 4, px + 16, 71, bg.shade(0.5));
            }
        }
        // Poles and a hand rail.
        for (int px = 20; px < w; px += 150) {
            if (px > doorX - 16 && px < doorX + doorW + 16) continue;
            f.rect(px + 125, 18, 3, floorY - 18, R.steel[4]);
            f.vline(px + 125, 18, floorY, R.steel[5]);
        }
        f.rect(0, 22, w, 2, R.steel[3]);
        for (int x = 8; x < w; x += 36) {
            f.vline(x, 24, 32, R.steel[2]);
            f.ellipseOutline(x + 0.5, 35, 3, 3, Rgba::parse("#e8d020"));
        }
        // The doors: two leaves sliding apart into the wall; the gap is see-through.
        int open = n == 1 ? 0 : n == 2 ? 22 : 46;
        f.rect(doorX - 6, 24, doorW + 12, floorY - 24, wall[1]);
        for (int y = 26; y < floorY; ++y)
            for (int x = doorX; x < doorX + doorW; ++x) f.set(x, y, kClear);
        for (int leaf = 0; leaf < 2; ++leaf) {
            int lx = leaf == 0 ? doorX - open : doorX + doorW / 2 + open;
            litBox(f, lx, 26, doorW / 2, floorY - 26, wall, 0.62);
            // The leaves' windows: frosted glass lit by the carriage's lamps (pale, in flat
            // bands, a streak of reflection across), so that a figure standing at the doors
            // stands out dark against them, head and all.
            const int gx0 = lx + 8, gx1 = lx + doorW / 2 - 8;
            for (int y = 40; y < 96; ++y)
                for (int x = gx0; x < gx1; ++x) {
                    Rgba g = y < 52 ? Rgba::parse("#c4ced6") : y < 80 ? Rgba::parse("#a6b2bc") : Rgba::parse("#8a96a2");
                    int d = (x - gx0) - (y - 40) / 2;
                    if (d >= 4 && d < 7) g = Rgba::parse("#dde6ec");
                    f.set(x, y, g);
                }
            f.frame(lx + 7, 39, doorW / 2 - 14, 58, wall[0]);
            f.vline(leaf == 0 ? lx + doorW / 2 - 1 : lx, 26, floorY - 1, Rgba::parse("#101010"));
        }
        // The door frame hides the leaves' outer halves when they slide away.
        for (int side = 0; side < 2; ++side) {
            int fx = side == 0 ? doorX - 56 : doorX + doorW;
            litBox(f, fx, 24, 56, floorY - 24, wall, 0.5);
        }
        // Grab bars beside the doors, a warning sticker on each side panel.
        for (int bx : {doorX - 12, doorX + doorW + 9}) {
            f.rect(bx, 40, 3, 90, R.steel[4]);
            f.vline(bx, 40, 129, R.steel[5]);
        }
        for (int sx : {doorX - 44, doorX + doorW + 20}) {
            f.rect(sx, 60, 22, 16, Rgba::parse("#e8c820"));
            f.triangle({sx + 11, 62}, {sx + 4, 73}, {sx + 18, 73}, Rgba::parse("#1a1a1a"));
            f.vline(sx + 11, 66, 70, Rgba::parse("#e8c820"));
        }
        f.rect(doorX - 6, 22, doorW + 12, 6, Rgba::parse("#c8a020"));
        f.rect(doorX + 30, 16, 40, 5, n == 1 ? Rgba::parse("#3a1010") : Rgba::parse("#40e060"));
        f.hline(doorX, doorX + doorW - 1, floorY, Rgba::parse("#e8d020"));
    });
    return s.image();
}

}  // namespace imagegen
