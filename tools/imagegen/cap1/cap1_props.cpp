// Chapter 1's props: the villa's furniture and fittings that its rooms place one by one (and
// tint, grey or darken themselves). Each stands on its picture's bottom row unless it hangs on
// a wall; light comes from the upper left.
#include <algorithm>
#include <cmath>

#include "tools/imagegen/art.h"
#include "tools/imagegen/cap1/cap1_art.h"
#include "tools/imagegen/pixel_font.h"
#include "tools/imagegen/registry.h"

namespace imagegen {
namespace {
using namespace cap1;
int W(const Canvas& c) { return c.width(); }
int H(const Canvas& c) { return c.height(); }
void centredText(Canvas& c, std::string_view t, int cx, int y, Rgba col, int k) { drawText(c, t, cx - textWidth(t, k) / 2, y, col, k); }
const Ramp& bricks() {
    static const Ramp r = Ramp::of({"#2a0e0a", "#4a1c14", "#6a2c1c", "#884028", "#a05636"});
    return r;
}
}  // namespace

// ---- the ground floor -------------------------------------------------------------------------

// The hole dug in the backyard: a dark pit in the lawn, the dug earth heaped beside it, a spade.
IMAGEGEN_GENERATOR(drawCap1Hole, "cap1_hole") {
    Canvas c = ctx.canvas();
    const Ramps& R = ramps();
    Ramp earth = Ramp::of({"#0e0806", "#21140c", "#382314", "#52341e", "#6c4628"});
    Ramp grass = Ramp::of({"#0b110c", "#141d14", "#1f2a1c", "#2d3a24"});
    // The heap on the right, lumpy, with clods.
    for (int x = 70; x < 138; ++x) {
        double u = (x - 70) / 68.0;
        int top = H(c) - static_cast<int>(std::sin(u * M_PI) * 26 + art::noise1(x, 7, 31) * 5);
        for (int y = top; y < H(c); ++y) {
            double t = 0.75 - (y - top) / 30.0 + (gen::hashNoise(x, y, 4) - 0.5) * 0.3;
            c.set(x, y, earth.dithered(std::clamp(t, 0.0, 1.0), x, y));
        }
    }
    for (int i = 0; i < 14; ++i) {
        int x = ctx.rng.range(76, 132), y = ctx.rng.range(H(c) - 20, H(c) - 4);
        c.ellipse(x, y, 2, 1.5, earth[4]);
        c.set(x - 1, y - 1, earth[4].shade(1.2));
    }
    // The pit: an opening seen from a low angle, dark inside, the earth wall in front.
    c.ellipse(46, 33, 40, 9, earth[1]);
    c.ellipse(46, 34, 36, 7, Rgba::parse("#030203"));
    for (int x = 8; x < 86; ++x)
        for (int y = 33; y < H(c); ++y) {
            double d = std::abs(x - 46) / 40.0;
            if (d > 1) continue;
            int rim = 33 + static_cast<int>(std::sqrt(1 - d * d) * 9);
            if (y < rim) continue;
            double t = 0.55 - (y - rim) / 16.0 + (gen::hashNoise(x, y, 8) - 0.5) * 0.25;
            c.set(x, y, earth.dithered(std::clamp(t, 0.0, 1.0), x, y));
        }
    // Turf torn at the edges, grass tufts.
    for (int x = 4; x < 92; x += 2) {
        double d = std::abs(x - 46) / 42.0;
        if (d > 1) continue;
        int y = 33 + static_cast<int>(std::sqrt(1 - d * d) * 9);
        int h = 2 + static_cast<int>(gen::hashNoise(x, 0, 3) * 3);
        c.vline(x, y - h, y, grass[2 + (x / 2) % 2]);
    }
    for (int x = 0; x < W(c); ++x) {
        int h = static_cast<int>(gen::hashNoise(x, 9, 5) * 4);
        if (x > 8 && x < 86) continue;
        for (int k = 0; k < h; ++k) c.set(x, H(c) - 1 - k, grass[1 + k % 3]);
    }
    // The spade stuck in the heap.
    stroke(c, 112, 4, 104, 24, 2.4, R.oak);
    c.rect(110, 2, 7, 2, R.oak[3]);
    c.polygon({{99, 22}, {108, 25}, {105, 34}, {97, 31}}, R.steel[3]);
    c.line(100, 23, 98, 30, R.steel[5]);
    ink(c);
    return c;
}

// A ragged hole through the plaster and the bricks: darkness inside, the broken edge lit.
IMAGEGEN_GENERATOR(drawCap1HoleInside, "cap1_holeInside") {
    Canvas c = ctx.canvas();
    const Ramps& R = ramps();
    double cx = W(c) / 2.0, cy = H(c) / 2.0 + 2;
    auto edge = [&](double a, double k) { return k * (1 + 0.18 * std::sin(a * 5 + 1) + 0.1 * std::sin(a * 11) + 0.08 * (gen::hashNoise(static_cast<int>(a * 20), 0, 3) - 0.5)); };
    for (int y = 0; y < H(c); ++y)
        for (int x = 0; x < W(c); ++x) {
            double dx = x + 0.5 - cx, dy = (y + 0.5 - cy) * 1.05;
            double a = std::atan2(dy, dx), d = std::hypot(dx, dy);
            double outer = edge(a, 35), inner = edge(a + 0.3, 25);
            if (d > outer) continue;
            if (d < inner) {
                // The dark inside, a faint depth at the bottom.
                double t = std::clamp((dy / 25 + 1) * 0.18, 0.0, 0.35);
                c.set(x, y, Ramp::of({"#020102", "#07040a", "#100a14"}).dithered(t, x, y));
            } else if (d < inner + 6) {
                // Bricks showing in the broken edge.
                int row = (y + 1) / 4, col = (x + (row % 2) * 4) / 8;
                bool mortar = (y + 1) % 4 == 0 || (x + (row % 2) * 4) % 8 == 0;
                double lit = -(dx + dy) / d * 0.25;
                Rgba b = mortar ? R.stone[1] : bricks().dithered(std::clamp(0.45 + lit + gen::hashNoise(col, row, 7) * 0.2, 0.0, 1.0), x, y);
                c.set(x, y, b);
            } else {
                // Plaster crumbling into the hole.
                double lit = -(dx + dy) / d * 0.3;
                c.set(x, y, R.plaster.dithered(std::clamp(0.55 + lit + (gen::hashNoise(x, y, 2) - 0.5) * 0.3, 0.0, 1.0), x, y));
            }
        }
    // Cracks running away from the hole.
    gen::Rng rng(gen::hashName("holeInside"));
    for (int k = 0; k < 5; ++k) {
        double a = rng.uniform(0, 2 * M_PI);
        double x = cx + std::cos(a) * 30, y = cy + std::sin(a) * 30;
        for (int s = 0; s < 6; ++s) {
            double nx = x + std::cos(a) * 1.5 + rng.uniform(-1, 1), ny = y + std::sin(a) * 1.5 + rng.uniform(-1, 1);
            if (c.get(static_cast<int>(nx), static_cast<int>(ny)).a) c.set(static_cast<int>(nx), static_cast<int>(ny), R.plaster[0]);
            x = nx;
            y = ny;
        }
    }
    // Rubble on the sill.
    for (int k = 0; k < 6; ++k) c.ellipse(cx - 14 + k * 5 + rng.range(-1, 1), cy + 27 + rng.range(-1, 1), 2, 1.3, k % 2 ? bricks()[3] : R.plaster[4]);
    ink(c);
    return c;
}

// A wall shelf: a plank on two carved brackets, a lace of cobweb underneath.
IMAGEGEN_GENERATOR(drawCap1Mensola, "cap1_mensola") {
    Canvas c = ctx.canvas();
    const Ramps& R = ramps();
    int top = H(c) / 2 + 7;  // the plank's lit top (its outline is the row above: centre + 6)
    litBox(c, 1, top, W(c) - 2, 4, R.wood, 0.62);
    c.hline(1, W(c) - 2, top, R.wood[5]);
    grain(c, 2, top + 1, W(c) - 4, 2, R.wood, false, 77, 0.55);
    for (int bx : {18, W(c) - 24}) {
        c.polygon({{bx, top + 4}, {bx + 6, top + 4}, {bx + 6, H(c) - 1}, {bx + 4, H(c) - 1}}, R.wood[2]);
        c.vline(bx + 5, top + 4, H(c) - 2, R.wood[4]);
    }
    ink(c);
    cobweb(c, W(c) - 19, top + 5, 9, 1, Rgba(200, 200, 220, 90));
    return c;
}

// The pantry cupboard hung on the wall: two glazed doors, jars and a bottle behind the glass.
IMAGEGEN_GENERATOR(drawCap1MobileDispensa, "cap1_mobileDispensa") {
    Canvas c = ctx.canvas();
    const Ramps& R = ramps();
    litBox(c, 1, 1, W(c) - 2, 6, R.wood, 0.7);  // cornice
    litBox(c, 3, 7, W(c) - 6, H(c) - 14, R.wood, 0.45);
    int dw = (W(c) - 12) / 2;
    for (int d = 0; d < 2; ++d) {
        int dx = 6 + d * dw;
        litBox(c, dx, 10, dw - 1, H(c) - 22, R.wood, 0.55);
        c.rect(dx + 3, 13, dw - 7, H(c) - 28, Rgba::parse("#0c0a12"));
        // Shelf and jars behind the glass.
        int sy = 13 + (H(c) - 28) / 2;
        c.hline(dx + 3, dx + dw - 5, sy, R.wood[2]);
        for (int j = 0; j < 2; ++j) {
            int jx = dx + 5 + j * 11;
            Rgba jam = j == 0 ? Rgba::parse("#6a1420") : Rgba::parse("#5a6a14");
            c.rect(jx, sy - 9, 7, 9, jam);
            c.rect(jx, sy - 11, 7, 2, R.cloth[3]);
            c.vline(jx + 1, sy - 8, sy - 2, jam.shade(1.6));
            c.rect(jx + (j ? -2 : 1), sy + 3, 5, 11, j ? Rgba::parse("#2a4a2a") : Rgba::parse("#3a2a1a"));
            c.rect(jx + (j ? -1 : 2), sy + 1, 3, 2, Rgba::parse("#2a4a2a"));
        }
        // The glass's sheen and muntins.
        for (int k = 0; k < 6; ++k) c.set(dx + 4 + k, 14 + k, Rgba(160, 170, 210, 120));
        c.vline(dx + 3 + (dw - 7) / 2, 13, 13 + H(c) - 29, R.wood[3]);
        c.rect(dx + (d == 0 ? dw - 4 : 1), H(c) / 2, 2, 4, R.brass[4]);
    }
    litBox(c, 2, H(c) - 8, W(c) - 4, 5, R.wood, 0.6);
    // Brackets under it.
    c.polygon({{8, H(c) - 3}, {14, H(c) - 3}, {10, H(c) - 1}}, R.wood[2]);
    c.polygon({{W(c) - 15, H(c) - 3}, {W(c) - 9, H(c) - 3}, {W(c) - 11, H(c) - 1}}, R.wood[2]);
    ink(c);
    return c;
}

// The pouf: a round velvet footstool with a button, piping and squat wooden feet.
IMAGEGEN_GENERATOR(drawCap1Puff, "cap1_puff") {
    Canvas c = ctx.canvas();
    const Ramps& R = ramps();
    int w = W(c), h = H(c);
    // Body: a squat drum, rounded.
    for (int y = 8; y < h - 5; ++y)
        for (int x = 1; x < w - 1; ++x) {
            double u = (x + 0.5 - w / 2.0) / (w / 2.0 - 1);
            double bulge = 1 - 0.06 * std::pow((y - (h - 5 + 8) / 2.0) / ((h - 13) / 2.0), 2);
            if (std::abs(u) > bulge) continue;
            double t = 0.8 - std::abs(u + 0.35) * 0.65 - (y - 8) / double(h) * 0.2;
            // Vertical tufted pleats.
            if ((x / 5) % 2 == 0) t -= 0.06;
            c.set(x, y, R.velvet.dithered(std::clamp(t, 0.0, 1.0), x, y));
        }
    // The top cushion, seen a little from above.
    c.ellipse(w / 2.0, 9, w / 2.0 - 1, 7, R.velvet[2]);
    c.ellipse(w / 2.0 - 3, 8, w / 2.0 - 9, 4.5, R.velvet[3]);
    c.ellipse(w / 2.0 - 6, 7, 8, 2, R.velvet[4]);
    c.circle(w / 2.0, 9, 1.6, R.brass[3]);
    // Gold piping and feet.
    for (int x = 2; x < w - 2; ++x) {
        double u = (x + 0.5 - w / 2.0) / (w / 2.0 - 2);
        int y = 14 + static_cast<int>(std::sqrt(std::max(0.0, 1 - u * u)) * 2);
        c.set(x, y, R.brass[(x / 2) % 2 ? 3 : 2]);
        c.set(x, h - 7 + static_cast<int>(std::sqrt(std::max(0.0, 1 - u * u)) * 1), R.brass[2]);
    }
    for (int fx : {7, w / 2 - 2, w - 11}) {
        c.rect(fx, h - 5, 4, 5, R.wood[2]);
        c.vline(fx, h - 5, h - 1, R.wood[4]);
    }
    ink(c);
    return c;
}

// The stone hand on its wall bracket: a forearm from a carved cuff on the right, the fist at the
// centre (the room lays the keys there), its curled fingers toward the viewer.
IMAGEGEN_GENERATOR(drawCap1ManoEnigma, "cap1_manoEnigma") {
    Canvas c = ctx.canvas();
    const Ramps& R = ramps();
    Ramp st = Ramp::of({"#2a2630", "#45404c", "#625c6a", "#827c8a", "#a49eac", "#c6c0cc"});
    // The cuff bolted to the wall.
    litBox(c, 45, 18, 10, 34, R.stone, 0.55);
    c.rect(43, 16, 13, 3, R.stone[4]);
    c.rect(43, 50, 13, 3, R.stone[2]);
    c.set(50, 22, R.stone[0]);
    c.set(50, 46, R.stone[0]);
    // The forearm and wrist.
    stroke(c, 46, 35, 34, 31, 12, st);
    c.line(44, 29, 44, 41, st[1]);
    // The fist: a rounded block; four curled fingers across its face, the thumb over them.
    for (int y = 17; y < 41; ++y)
        for (int x = 14; x < 36; ++x) {
            double dx = (x + 0.5 - 25) / 11.5, dy = (y + 0.5 - 29) / 12.5;
            if (dx * dx * dx * dx + dy * dy * dy * dy > 1) continue;
            double t = 0.66 - dx * 0.22 - dy * 0.18;
            c.set(x, y, st.dithered(std::clamp(t, 0.0, 1.0), x, y));
        }
    for (int k = 0; k < 4; ++k) {
        int y = 20 + k * 5;
        ball(c, 18.5, y + 2.2, 4.2, 2.6, st, 0.1 - k * 0.03);  // the knuckle ends
        c.hline(15, 33, y + 4, st[1]);                          // the gaps between fingers
        c.set(15, y + 2, st[5]);
    }
    // The thumb wrapped down across the front, its nail.
    stroke(c, 33, 19, 24, 26, 5.5, st);
    ball(c, 23, 27, 3, 2.6, st, 0.1);
    c.set(22, 26, st[5]);
    c.line(30, 21, 26, 24, st[2]);
    // Weathering: lichen and a crack.
    for (int k = 0; k < 14; ++k) {
        int x = ctx.rng.range(16, 46), y = ctx.rng.range(18, 42);
        if (c.get(x, y).a) c.set(x, y, k % 3 ? st[2] : Rgba::parse("#5a6a3a"));
    }
    c.line(27, 36, 31, 40, st[0]);
    ink(c);
    return c;
}

// The black hole: a spiral of darkness with a violet rim (the room turns it every frame).
IMAGEGEN_GENERATOR(drawCap1BlackHole, "cap1_blackHole") {
    Canvas c = ctx.canvas();
    double cx = W(c) / 2.0, cy = H(c) / 2.0, r = W(c) / 2.0 - 1;
    Ramp swirl = Ramp::of({"#000000", "#030105", "#08040c", "#120818", "#221030", "#3a1c50", "#6a3a8a"});
    for (int y = 0; y < H(c); ++y)
        for (int x = 0; x < W(c); ++x) {
            double dx = x + 0.5 - cx, dy = y + 0.5 - cy, d = std::hypot(dx, dy) / r;
            if (d > 1) continue;
            double a = std::atan2(dy, dx);
            // Three arms winding in.
            double arm = std::sin(a * 3 + std::log(d + 0.05) * 6);
            double t = d * d * (0.55 + 0.45 * arm);
            if (d > 0.9) t = 0.7 + (1 - d) * 2;  // a faint rim
            double alpha = d > 0.93 ? (1 - d) / 0.07 : 1;
            Rgba p = swirl.dithered(std::clamp(t, 0.0, 1.0), x, y);
            if (alpha < 1 && bayer4(x, y) > alpha) continue;
            c.set(x, y, p);
        }
    // Specks being sucked in.
    for (int k = 0; k < 24; ++k) {
        double a = ctx.rng.uniform(0, 2 * M_PI), d = ctx.rng.uniform(0.3, 0.85) * r;
        c.set(static_cast<int>(cx + std::cos(a) * d), static_cast<int>(cy + std::sin(a) * d), Rgba::parse("#7a5a9a"));
    }
    return c;
}

// A spider seen from the front, legs out (the room mirrors it every frame: they scuttle).
IMAGEGEN_GENERATOR(drawCap1SpiderFront, "cap1_spiderFront") {
    Canvas c = ctx.canvas();
    Ramp body = Ramp::of({"#050306", "#140c18", "#281a30", "#40304a"});
    // Four legs a side, bent down to the feet, the two sides a little different so that
    // mirroring flickers.
    int legs[4][4] = {{7, 7, 1, 3}, {7, 8, 0, 9}, {8, 9, 2, 14}, {8, 10, 5, 15}};
    for (auto& l : legs) {
        c.line(l[0], l[1], l[2], l[3] - 4, body[1]);
        c.line(l[2], l[3] - 4, l[2] + 1, l[3], body[1]);
        int mx = W(c) - 1 - l[0], mx2 = W(c) - 1 - l[2] - 2;
        c.line(mx, l[1], mx2, l[3] - 5, body[1]);
        c.line(mx2, l[3] - 5, mx2 - 1, l[3] - 1, body[1]);
    }
    ball(c, 10, 9, 5, 4.5, body);
    ball(c, 10, 5, 3, 2.5, body, 0.1);
    c.set(9, 5, Rgba::parse("#e02020"));
    c.set(11, 5, Rgba::parse("#e02020"));
    c.set(8, 4, Rgba::parse("#ff6060"));
    c.set(10, 9, body[3]);
    return c;
}

// The statue hand's close-up: a big ring of old keys lying in the stone palm.
IMAGEGEN_GENERATOR(drawCap1KeysZoom, "cap1_keysZoom") {
    Canvas c = ctx.canvas();
    const Ramps& R = ramps();
    // The palm: cupped stone, rounded at the top where the fingers join, narrowing to the wrist
    // at the bottom; a shade deeper than the fingers that stand in front of it.
    Ramp palm = Ramp::of({"#24202a", "#3a3442", "#55505e", "#736e7c", "#938e9c", "#b4b0bc"});
    for (int y = 4; y < H(c); ++y)
        for (int x = 0; x < W(c); ++x) {
            double u = (x + 0.5 - W(c) / 2.0) / (W(c) / 2.0 - 2), v = (y - 4) / double(H(c) - 4);
            double half = v < 0.3 ? std::sqrt(std::max(0.0, 1 - std::pow((0.3 - v) / 0.3, 2))) : 1 - std::pow((v - 0.3) / 0.7, 2) * 0.35;
            if (std::abs(u) > half) continue;
            double cup = 1 - std::hypot(u * 1.1, (v - 0.5) * 1.6);  // the hollow of the palm
            double t = 0.62 - cup * 0.35 + (u < -0.6 ? 0.12 : 0) - (u > 0.7 ? 0.12 : 0) + (gen::hashNoise(x, y, 21) - 0.5) * 0.1;
            c.set(x, y, palm.dithered(std::clamp(t, 0.0, 1.0), x, y));
        }
    // Palm lines, the mounts under the fingers.
    c.line(34, 58, 96, 46, palm[1]);
    c.line(56, 80, 152, 56, palm[1]);
    c.line(100, 94, 124, 66, palm[1]);
    for (int k = 0; k < 4; ++k) c.ellipse(46 + k * 36, 14, 14, 6, palm[4]);
    // The keys: a heavy iron ring and four keys fanned over the palm.
    auto ringAt = [&](double cx, double cy, double r, double w, const Ramp& m) {
        for (int y = static_cast<int>(cy - r - w); y <= static_cast<int>(cy + r + w); ++y)
            for (int x = static_cast<int>(cx - r - w); x <= static_cast<int>(cx + r + w); ++x) {
                double d = std::hypot(x + 0.5 - cx, (y + 0.5 - cy) * 1.6);
                if (std::abs(d - r) > w / 2) continue;
                double a = std::atan2(y + 0.5 - cy, x + 0.5 - cx);
                c.set(x, y, m.dithered(std::clamp(0.55 - std::sin(a + M_PI / 4) * 0.35, 0.0, 1.0), x, y));
            }
    };
    ringAt(100, 50, 18, 4, R.steel);
    struct K {
        double a, len;
        const Ramp* m;
    } keys[] = {{200, 44, &R.brass}, {250, 50, &R.steel}, {300, 46, &R.brass}, {335, 40, &R.rust}};
    for (auto& k : keys) {
        double ang = k.a * M_PI / 180;
        double bx = 100 + std::cos(ang) * 18, by = 50 + std::sin(ang) * 11;
        double ex = bx + std::cos(ang) * k.len, ey = by + std::sin(ang) * k.len * 0.6;
        ringAt(bx + std::cos(ang) * 5, by + std::sin(ang) * 3, 5, 3, *k.m);
        stroke(c, bx + std::cos(ang) * 9, by + std::sin(ang) * 5.5, ex, ey, 4, *k.m);
        double nx = -std::sin(ang), ny = std::cos(ang) * 0.6;
        c.polygon({{static_cast<int>(ex), static_cast<int>(ey)},
                   {static_cast<int>(ex + nx * 8), static_cast<int>(ey + ny * 8)},
                   {static_cast<int>(ex + nx * 8 - std::cos(ang) * 7), static_cast<int>(ey + ny * 8 - std::sin(ang) * 4)},
                   {static_cast<int>(ex - std::cos(ang) * 10), static_cast<int>(ey - std::sin(ang) * 6)}},
                  (*k.m)[2]);
    }
    ink(c);
    return c;
}

// ---- Timmy's room ------------------------------------------------------------------------------

// The key on a loop of string.
IMAGEGEN_GENERATOR(drawCap1Key, "cap1_key") {
    Canvas c = ctx.canvas();
    const Ramps& R = ramps();
    // The string loop.
    c.line(12, 1, 9, 8, R.rope[2]);
    c.line(12, 1, 15, 8, R.rope[3]);
    // The bow: an ornate ring.
    for (int y = 6; y < 18; ++y)
        for (int x = 5; x < 19; ++x) {
            double d = std::hypot(x + 0.5 - 12, y + 0.5 - 12);
            if (d > 6 || d < 3) continue;
            double a = std::atan2(y + 0.5 - 12, x + 0.5 - 12);
            c.set(x, y, R.brass.dithered(std::clamp(0.6 - std::sin(a + M_PI / 4) * 0.35, 0.0, 1.0), x, y));
        }
    c.rect(10, 17, 5, 2, R.brass[3]);
    // Shaft and bit.
    cylinder(c, 11, 18, 3, 18, R.brass);
    c.rect(14, 29, 5, 3, R.brass[2]);
    c.rect(14, 33, 6, 3, R.brass[2]);
    c.rect(17, 32, 2, 1, R.brass[2]);
    c.hline(11, 13, 37, R.brass[2]);
    ink(c);
    return c;
}

// A horseshoe magnet: red, with silver poles pointing down.
IMAGEGEN_GENERATOR(drawCap1Magnet, "cap1_magnet") {
    Canvas c = ctx.canvas();
    const Ramps& R = ramps();
    for (int y = 2; y < 31; ++y)
        for (int x = 3; x < 29; ++x) {
            double dx = x + 0.5 - 16, dy = y + 0.5 - 14;
            bool in;
            double t;
            if (dy < 0) {
                double d = std::hypot(dx, dy);
                in = d < 12.5 && d > 5.5;
                t = 0.7 - std::sin(std::atan2(dy, dx) + M_PI / 4) * 0.3;
            } else {
                in = std::abs(std::abs(dx) - 9) < 3.5 && y < 30;
                t = 0.55 + (dx < 0 ? 0.15 : -0.1) - std::abs(std::abs(dx) - 9.5) * 0.08;
            }
            if (!in) continue;
            const Ramp& m = y >= 23 ? R.steel : R.red;
            c.set(x, y, m.dithered(std::clamp(t, 0.0, 1.0), x, y));
        }
    c.hline(4, 11, 23, R.red[0]);
    c.hline(20, 27, 23, R.red[0]);
    // A little spark of magnetism.
    c.set(16, 27, Rgba::parse("#c0e8ff"));
    c.set(15, 29, Rgba::parse("#80c0ff"));
    c.set(17, 29, Rgba::parse("#80c0ff"));
    ink(c);
    return c;
}

// The anvil hanging on a rope 100 long from its anchor at the top centre.
IMAGEGEN_GENERATOR(drawCap1Incudine, "cap1_incudine") {
    Canvas c = ctx.canvas();
    const Ramps& R = ramps();
    int cx = W(c) / 2;
    rope(c, cx, 0, cx, 70, R.rope, 0, 2);
    // The knot and the rope's two ends round the horn.
    c.ellipse(cx + 0.5, 70, 2.5, 2, R.rope[3]);
    c.line(cx, 71, cx - 12, 79, R.rope[2]);
    c.line(cx + 1, 71, cx + 10, 79, R.rope[3]);
    // The anvil: face, horn to the left, waist and foot.
    const Ramp& a = R.iron;
    c.polygon({{3, 80}, {11, 78}, {40, 78}, {44, 80}, {44, 86}, {14, 86}, {6, 84}}, a[3]);
    c.hline(11, 40, 78, a[4]);
    c.hline(3, 10, 80, a[4]);
    c.polygon({{16, 86}, {36, 86}, {33, 92}, {19, 92}}, a[2]);
    c.polygon({{12, 92}, {40, 92}, {43, 99}, {9, 99}}, a[2]);
    c.hline(12, 40, 92, a[3]);
    c.hline(9, 43, 99, a[1]);
    c.rect(34, 80, 3, 2, a[0]);  // the hardy hole
    for (int k = 0; k < 10; ++k) c.set(ctx.rng.range(12, 40), ctx.rng.range(81, 97), a[1]);
    // A weight painted on its side.
    c.rect(23, 94, 7, 3, Rgba::parse("#d8d0b0"));
    c.hline(24, 28, 95, a[1]);
    ink(c);
    return c;
}

// A bedside lamp: a fringed shade on a turned brass stem. Small enough that, placed where Timmy's
// room puts it (30 above the bedside table's centre), its foot rests on the table's top.
IMAGEGEN_GENERATOR(drawCap1Lampada, "cap1_lampada") {
    Canvas c = ctx.canvas();
    const Ramps& R = ramps();
    const int cx = W(c) / 2, h = H(c);
    const int shadeTop = 1, shadeBottom = h * 2 / 5, top = W(c) / 4, bottom = W(c) / 2 - 1;
    c.ellipse(cx, h - 2, bottom - 2, 1.8, R.brass[2]);
    c.hline(cx - bottom + 3, cx + bottom - 3, h - 3, R.brass[4]);
    cylinder(c, cx - 1, shadeBottom, 3, h - 3 - shadeBottom, R.brass);
    c.ellipse(cx + 0.5, shadeBottom + (h - shadeBottom) / 3, 2.5, 1.5, R.brass[3]);
    Ramp shade = Ramp::of({"#4a2010", "#7a3a18", "#b06a2a", "#e0a050", "#f8d088"});
    c.polygon({{cx - top, shadeTop}, {cx + top, shadeTop}, {cx + bottom, shadeBottom}, {cx - bottom, shadeBottom}}, shade[3]);
    for (int y = shadeTop + 1; y < shadeBottom; ++y) {
        int half = top + (y - shadeTop) * (bottom - top) / (shadeBottom - shadeTop);
        c.set(cx - half, y, shade[4]);
        c.set(cx + half - 1, y, shade[1]);
    }
    c.hline(cx - bottom, cx + bottom - 1, shadeBottom, shade[1]);
    for (int x = cx - bottom; x < cx + bottom; x += 2) c.set(x, shadeBottom + 1, R.brass[3]);
    c.hline(cx - top, cx + top - 1, shadeTop, shade[4]);
    ink(c);
    return c;
}

// A three-branched candelabrum, cold (the rooms grey it).
IMAGEGEN_GENERATOR(drawCap1Candelabro, "cap1_candelabro") {
    Canvas c = ctx.canvas();
    const Ramps& R = ramps();
    int cx = W(c) / 2;
    c.ellipse(cx, H(c) - 3, 8, 2.5, R.brass[2]);
    c.hline(cx - 7, cx + 7, H(c) - 4, R.brass[4]);
    cylinder(c, cx - 1, 16, 3, H(c) - 19, R.brass);
    c.ellipse(cx + 0.5, 28, 3, 2, R.brass[3]);
    // Arms curving up.
    for (int side = -1; side <= 1; side += 2)
        for (int i = 0; i < 10; ++i) {
            double a0 = M_PI * i / 10, a1 = M_PI * (i + 1) / 10;
            stroke(c, cx + side * (6 - std::cos(a0) * 6) + 0.5, 18 + std::sin(a0) * 5, cx + side * (6 - std::cos(a1) * 6) + 0.5, 18 + std::sin(a1) * 5, 2.2, R.brass);
        }
    for (int x : {cx - 12, cx, cx + 12}) {
        c.rect(x - 2, 14, 5, 2, R.brass[4]);
        c.rect(x - 1, 4, 3, 10, Rgba::parse("#e0d4b0"));
        c.vline(x + 1, 5, 13, Rgba::parse("#a89870"));
        c.set(x, 3, kInk);
        c.set(x - 1, 9, Rgba::parse("#f4ecd0"));  // a wax drip
        c.set(x - 1, 10, Rgba::parse("#f4ecd0"));
    }
    ink(c);
    return c;
}

// A small framed photograph: a boy with a gap-toothed grin, gone brown with age.
IMAGEGEN_GENERATOR(drawCap1Fotina, "cap1_fotina") {
    Canvas c = ctx.canvas();
    const Ramps& R = ramps();
    litBox(c, 1, 1, W(c) - 2, H(c) - 2, R.darkWood, 0.6);
    c.frame(4, 4, W(c) - 8, H(c) - 8, R.darkWood[0]);
    Ramp sepia = Ramp::of({"#2a1a10", "#5a4028", "#8a6a44", "#b8986a", "#e0c898"});
    int x0 = 6, y0 = 6, w = W(c) - 12, h = H(c) - 12;
    c.gradientV(x0, y0, w, h, Ramp{sepia[3], sepia[2]});
    // The boy: head, ears, hair, shirt, grin.
    double hx = x0 + w / 2.0, hy = y0 + h * 0.42;
    c.ellipse(hx, y0 + h + 2, w * 0.42, h * 0.35, sepia[1]);
    c.ellipse(hx, hy, w * 0.25, h * 0.22, sepia[4]);
    c.ellipse(hx - w * 0.25, hy, 2, 3, sepia[3]);
    c.ellipse(hx + w * 0.25, hy, 2, 3, sepia[3]);
    c.ellipse(hx, hy - h * 0.17, w * 0.27, h * 0.1, sepia[0]);
    c.set(static_cast<int>(hx - 3), static_cast<int>(hy - 1), sepia[0]);
    c.set(static_cast<int>(hx + 3), static_cast<int>(hy - 1), sepia[0]);
    c.hline(static_cast<int>(hx - 3), static_cast<int>(hx + 3), static_cast<int>(hy + 4), sepia[0]);
    c.set(static_cast<int>(hx), static_cast<int>(hy + 4), sepia[4]);
    // Age: a corner of the print curled and foxing spots.
    c.triangle({x0 + w - 6, y0}, {x0 + w, y0}, {x0 + w, y0 + 6}, sepia[4]);
    for (int k = 0; k < 8; ++k) c.set(x0 + ctx.rng.range(0, w - 1), y0 + ctx.rng.range(0, h - 1), sepia[1]);
    ink(c);
    return c;
}

IMAGEGEN_GENERATOR(drawCap1Divano, "cap1_divano") {
    Canvas c = ctx.canvas();
    sofa(c, 1, H(c), W(c) - 2, H(c) - 2, ramps().wood, ramps().cloth);
    ink(c);
    return c;
}

// The bedside table: a tall cabinet with a drawer, a door and turned legs. Its top lies 16 rows
// below the picture's top: at half size, where the rooms stand it (their bottom-edge rule takes the
// picture's full height), Timmy's room's lamp rests on it and the top room's hole behind it stays
// hidden.
IMAGEGEN_GENERATOR(drawCap1Comodino, "cap1_comodino") {
    Canvas c = ctx.canvas();
    const Ramps& R = ramps();
    const int t = 16, w = W(c), h = H(c) - t;
    litBox(c, 1, t + 1, w - 2, 8, R.wood, 0.72);  // the top
    c.hline(1, w - 2, t + 1, R.wood[5]);
    litBox(c, 4, t + 9, w - 8, h - 22, R.wood, 0.45);
    grain(c, 5, t + 10, w - 10, h - 24, R.wood, true, 12, 0.45);
    // A drawer, then a door with a panel.
    litBox(c, 9, t + 13, w - 18, 16, R.wood, 0.58);
    c.rect(w / 2 - 4, t + 19, 8, 3, R.brass[3]);
    c.hline(w / 2 - 4, w / 2 + 3, t + 19, R.brass[4]);
    litBox(c, 9, t + 32, w - 18, h - 48, R.wood, 0.52);
    c.frame(15, t + 37, w - 30, h - 58, R.wood[1]);
    c.hline(16, w - 16, t + 38, R.wood[4]);
    c.circle(w - 16, t + 32 + (h - 48) / 2, 2, R.brass[4]);
    // Plinth and legs.
    litBox(c, 3, t + h - 13, w - 6, 4, R.wood, 0.6);
    for (int lx : {6, w - 12}) {
        c.rect(lx, t + h - 9, 6, 9, R.wood[2]);
        c.vline(lx + 1, t + h - 9, t + h - 2, R.wood[4]);
        c.hline(lx - 1, lx + 6, t + h - 6, R.wood[3]);
    }
    ink(c);
    return c;
}

// A piece of partition wall, broken along its left edge, bricks under the plaster.
IMAGEGEN_GENERATOR(drawCap1Muro, "cap1_muro") {
    Canvas c = ctx.canvas();
    const Ramps& R = ramps();
    for (int y = 0; y < H(c); ++y) {
        int ragged = static_cast<int>(art::noise1(y, 9, 17, 3) * 7);
        for (int x = ragged; x < W(c); ++x) {
            bool plaster = x > ragged + 5 + static_cast<int>(art::noise1(y, 13, 5) * 6);
            if (plaster) {
                double t = 0.5 + (x < ragged + 12 ? 0.15 : 0) + (gen::hashNoise(x, y, 9) - 0.5) * 0.2 - (y > H(c) - 40 ? 0.15 : 0);
                c.set(x, y, R.plaster.dithered(std::clamp(t, 0.0, 1.0), x, y));
            } else {
                int row = y / 5, col = (x + (row % 2) * 5) / 10;
                bool mortar = y % 5 == 0 || (x + (row % 2) * 5) % 10 == 0;
                c.set(x, y, mortar ? R.stone[1] : bricks().dithered(0.4 + gen::hashNoise(col, row, 3) * 0.3, x, y));
            }
        }
    }
    // The wainscot and skirting at the foot.
    for (int y = H(c) - 44; y < H(c); ++y)
        for (int x = 10; x < W(c); ++x) c.set(x, y, R.darkWood.dithered(y > H(c) - 8 ? 0.7 : 0.45, x, y));
    c.hline(10, W(c) - 1, H(c) - 44, R.wood[4]);
    c.hline(10, W(c) - 1, H(c) - 8, R.wood[4]);
    ink(c);
    return c;
}

// A low sideboard with dusty bottles on top.
IMAGEGEN_GENERATOR(drawCap1MobileBottiglie, "cap1_mobileBottiglie") {
    Canvas c = ctx.canvas();
    const Ramps& R = ramps();
    int w = W(c), h = H(c);
    struct B {
        int x, h, w;
        const char* col;
    } bottles[] = {{8, 20, 6, "#1e3a1e"}, {17, 16, 7, "#4a1010"}, {27, 22, 5, "#2a2a10"}, {36, 13, 9, "#5a3a10"}, {49, 19, 6, "#1a2a3a"}, {58, 15, 6, "#3a1a2a"}};
    int top = 24;
    for (auto& b : bottles) {
        Rgba g = Rgba::parse(b.col);
        Ramp gl{g.shade(0.6), g, g.shade(1.5), g.shade(2.2)};
        cylinder(c, b.x, top - b.h + 6, b.w, b.h - 6, gl);
        c.rect(b.x + b.w / 2 - 1, top - b.h, 2, 7, g);
        c.set(b.x + b.w / 2 - 1, top - b.h - 1, R.cloth[2]);
        c.rect(b.x + 1, top - b.h / 2, b.w - 2, 3, Rgba::parse("#c8bc98"));
    }
    dresser(c, 1, h, w - 2, h - top, R.darkWood, 2, R.brass[3]);
    ink(c);
    return c;
}

// The stairs up: steps rising to the right, a banister with turned balusters.
IMAGEGEN_GENERATOR(drawCap1ScaleOspizio, "cap1_scaleOspizio") {
    Canvas c = ctx.canvas();
    const Ramps& R = ramps();
    int w = W(c), h = H(c);
    int steps = 12, sw = (w - 12) / steps, sh = (h - 30) / steps;
    for (int i = 0; i < steps; ++i) {
        int x = 6 + i * sw, top = h - (i + 1) * sh;
        c.rect(x, top + 3, w - 6 - x, h - top - 3, R.darkWood.at(0.45));
        litBox(c, x, top, sw + 1, 3, R.oak, 0.7);  // the tread
        c.hline(x, x + sw, top + 3, R.darkWood[1]);
    }
    // Shadow under the flight.
    for (int y = 0; y < h; ++y)
        for (int x = 6; x < w - 6; ++x)
            if (c.get(x, y).a && y > h - (x - 6) * sh / sw + 8 && bayer4(x, y) < 0.5) c.set(x, y, c.get(x, y).shade(0.7));
    // Balusters and the handrail.
    for (int i = 0; i < steps; ++i) {
        int x = 10 + i * sw, top = h - (i + 1) * sh;
        c.rect(x, top - 26, 2, 26, R.wood[3]);
        c.set(x, top - 14, R.wood[5]);
    }
    stroke(c, 8, h - sh - 27, w - 4, h - steps * sh - 27, 4, R.wood);
    c.rect(2, h - 44, 7, 44, R.wood[2]);  // the newel post
    c.rect(1, h - 48, 9, 4, R.wood[4]);
    c.circle(5, h - 51, 3, R.wood[3]);
    ink(c);
    return c;
}

// ---- upstairs ------------------------------------------------------------------------------------

// The window: arched, a night sky on the glass, a deep sill.
IMAGEGEN_GENERATOR(drawCap1Window, "cap1_window") {
    Canvas c = ctx.canvas();
    const Ramps& R = ramps();
    Ramp glass = Ramp::of({"#0a0a1e", "#141838", "#1f2750", "#2e3a6a"});
    windowPane(c, 8, 8, W(c) - 16, H(c) - 18, R.wood, glass, true, false);
    // The moon caught in a pane and a crack across one.
    c.circle(W(c) / 2.0 + 12, 34, 4, Rgba::parse("#d8d0b8"));
    c.circle(W(c) / 2.0 + 13.5, 33, 3.4, Rgba::parse("#141838"));
    c.line(18, 60, 30, 52, Rgba(200, 210, 240, 160));
    c.line(30, 52, 33, 58, Rgba(200, 210, 240, 140));
    ink(c);
    return c;
}

IMAGEGEN_GENERATOR(drawCap1NiceDoor, "cap1_niceDoor") {
    Canvas c = ctx.canvas();
    panelDoor(c, 1, 1, W(c) - 2, H(c) - 1, ramps().wood, ramps().brass[3]);
    ink(c);
    return c;
}

// The bathtub on claw feet.
IMAGEGEN_GENERATOR(drawCap1Vasca, "cap1_vasca") {
    Canvas c = ctx.canvas();
    const Ramps& R = ramps();
    int w = W(c), h = H(c);
    for (int y = 8; y < h - 7; ++y)
        for (int x = 2; x < w - 2; ++x) {
            double v = (y - 8) / double(h - 15);
            double inset = v * v * 8;
            if (x < 2 + inset || x >= w - 2 - inset) continue;
            double t = 0.85 - v * 0.45 - (x > w * 0.7 ? 0.15 : 0);
            c.set(x, y, R.porcelain.dithered(std::clamp(t, 0.0, 1.0), x, y));
        }
    // The rolled rim, the tap and a rust stain.
    c.roundRect(0, 5, w, 5, 2, R.porcelain[4]);
    c.hline(1, w - 2, 5, R.porcelain[5]);
    c.hline(1, w - 2, 9, R.porcelain[2]);
    c.rect(8, 0, 3, 6, R.steel[3]);
    c.rect(8, 0, 8, 2, R.steel[4]);
    for (int y = 12; y < 26; ++y) c.set(12 + (y % 3 == 0), y, Rgba::parse("#8a5a2a"));
    // Full to the brim with black goo, dribbling over the rim; one rubber duck afloat.
    Ramp goo = Ramp::of({"#030204", "#0a080c", "#151218", "#262130", "#4a4058"});
    c.rect(3, 4, w - 6, 2, goo[1]);
    // It heaps up over the rim in a slow bulge, a wet shine on it and a bubble or two.
    for (int x = 3; x < w - 3; ++x) {
        double u = (x - 3) / double(w - 6);
        int top = 4 - static_cast<int>(std::lround(3.4 * std::sin(M_PI * u) + 0.6 * std::sin(u * 19)));
        for (int y = top; y < 6; ++y) c.set(x, y, goo[y == top ? 2 : 1]);
    }
    for (int x = 18; x < w - 40; x += 2) c.set(x, 2 + (x / 6) % 2, goo[3]);
    c.hline(24, 31, 1, goo[4]);
    c.set(50, 1, goo[4]);
    c.circle(38, 2, 1.2, goo[2]);
    c.set(38, 1, goo[4]);
    // Dribbles down the outside, thick at the lip, each with a drop at its end.
    for (int x : {20, 33, 44, 58, 71}) {
        int len = 5 + (x * 7) % 9;
        c.rect(x, 5, 2, 4 + len / 2, goo[1]);
        c.vline(x, 9 + len / 2, 9 + len, goo[1]);
        c.set(x + 1, 6, goo[3]);
        c.circle(x + 0.5, 10 + len, 1.1, goo[0]);
    }
    int dx = w - 30;
    c.ellipse(dx, 5, 5, 2.2, Rgba::parse("#f0c820"));
    c.circle(dx + 3, 2.6, 2.2, Rgba::parse("#f0c820"));
    c.set(dx + 5, 2, Rgba::parse("#e86a10"));
    c.set(dx + 6, 3, Rgba::parse("#e86a10"));
    c.set(dx + 3, 2, kInk);
    c.hline(dx - 4, dx + 1, 4, Rgba::parse("#fff070"));
    for (int fx : {10, w - 16}) {
        c.polygon({{fx, h - 8}, {fx + 6, h - 8}, {fx + 7, h - 1}, {fx - 1, h - 1}}, R.brass[3]);
        c.hline(fx - 1, fx + 7, h - 1, R.brass[1]);
        c.set(fx + 1, h - 6, R.brass[5]);
    }
    ink(c);
    return c;
}

IMAGEGEN_GENERATOR(drawCap1Bidet, "cap1_bidet") {
    Canvas c = ctx.canvas();
    const Ramps& R = ramps();
    int w = W(c), h = H(c);
    c.polygon({{8, 14}, {w - 9, 14}, {w - 7, h - 1}, {6, h - 1}}, R.porcelain[2]);
    c.vline(8, 15, h - 2, R.porcelain[4]);
    c.ellipse(w / 2.0, 11, w / 2.0 - 1, 5, R.porcelain[4]);
    c.ellipse(w / 2.0, 11, w / 2.0 - 4, 2.5, R.porcelain[1]);
    c.rect(w / 2 - 1, 3, 3, 5, R.steel[3]);
    c.rect(w / 2 - 4, 3, 9, 2, R.steel[4]);
    ink(c);
    return c;
}

// The toilet: tank, seat and bowl.
IMAGEGEN_GENERATOR(drawCap1Water, "cap1_water") {
    Canvas c = ctx.canvas();
    const Ramps& R = ramps();
    int w = W(c), h = H(c);
    litBox(c, 2, 2, 12, 22, R.porcelain, 0.7);  // tank
    c.rect(1, 1, 14, 3, R.porcelain[5]);
    c.rect(14, 6, 3, 2, R.steel[4]);
    c.rect(6, 22, 6, 6, R.porcelain[2]);
    c.roundRect(4, 25, w - 4, 7, 3, R.porcelain[4]);  // the lid, shut
    c.hline(7, w - 3, 28, R.porcelain[2]);
    c.polygon({{8, 32}, {w - 3, 32}, {w - 9, h - 8}, {12, h - 8}}, R.porcelain[3]);
    c.polygon({{12, h - 8}, {w - 9, h - 8}, {w - 7, h - 1}, {10, h - 1}}, R.porcelain[2]);
    c.vline(9, 32, h - 9, R.porcelain[5]);
    c.hline(6, w - 4, 26, R.porcelain[5]);
    ink(c);
    return c;
}

// The broken sink: the basin cracked and tilted on its pedestal, the tap spitting.
IMAGEGEN_GENERATOR(drawCap1LavelloRotto, "cap1_lavelloRotto") {
    Canvas c = ctx.canvas();
    const Ramps& R = ramps();
    int w = W(c), h = H(c);
    // The pipe on the wall and the spurting tap.
    c.rect(w / 2 - 1, 0, 3, 12, R.steel[2]);
    c.rect(w / 2 - 5, 10, 10, 3, R.steel[4]);
    for (int k = 0; k < 7; ++k) c.set(w / 2 + 5 + k, 12 + k * k / 5, k % 2 ? Rgba(120, 80, 30, 230) : Rgba(150, 100, 40, 200));
    // The basin, tilted, a chunk broken off its right corner.
    c.polygon({{3, 16}, {w - 3, 13}, {w - 6, 24}, {7, 27}}, R.porcelain[3]);
    c.line(3, 16, w - 3, 13, R.porcelain[5]);
    for (int y = 12; y < 21; ++y)
        for (int x = w - 12; x < w; ++x)
            if (y < 13 + (x - (w - 12)) * 7 / 9) c.set(x, y, kClear);
    c.line(14, 17, 18, 26, R.porcelain[0]);
    // The pedestal, and the broken piece on the floor.
    c.polygon({{w / 2 - 5, 27}, {w / 2 + 4, 27}, {w / 2 + 6, h - 1}, {w / 2 - 7, h - 1}}, R.porcelain[2]);
    c.vline(w / 2 - 4, 28, h - 2, R.porcelain[4]);
    c.polygon({{w - 12, h - 1}, {w - 3, h - 4}, {w - 1, h - 1}}, R.porcelain[4]);
    // A puddle.
    c.ellipse(w / 2.0 + 6, h - 1, 10, 1.5, Rgba(110, 76, 34, 170));
    ink(c);
    return c;
}

IMAGEGEN_GENERATOR(drawCap1Calorifero, "cap1_calorifero") {
    Canvas c = ctx.canvas();
    radiator(c, 1, H(c), W(c) - 5, H(c) - 2, Ramp::of({"#2a2a30", "#44444c", "#62626c", "#8a8a94", "#b0b0b8"}));
    ink(c);
    return c;
}

// The shower curtain on its rail, standing on the bathtub.
IMAGEGEN_GENERATOR(drawCap1TendaDoccia, "cap1_tendaDoccia") {
    Canvas c = ctx.canvas();
    const Ramps& R = ramps();
    int w = W(c), h = H(c);
    c.rect(0, 2, w, 3, R.steel[3]);
    c.hline(0, w - 1, 2, R.steel[5]);
    Ramp plastic = Ramp::of({"#2a4a4a", "#3e6a68", "#5a8a86", "#80b0aa", "#b0d8d0"});
    for (int y = 6; y < h; ++y)
        for (int x = 2; x < w - 2; ++x) {
            double fold = std::sin(x * 0.5 + y * 0.01);
            double t = 0.5 + fold * 0.3 - (y / double(h)) * 0.15;
            Rgba p = plastic.dithered(std::clamp(t, 0.0, 1.0), x, y);
            // A pattern of little fish, and mildew at the hem.
            if ((x + (y / 14) * 5) % 14 == 3 && y % 14 == 7) p = Rgba::parse("#e8a030");
            if ((x + (y / 14) * 5) % 14 == 4 && y % 14 == 7) p = Rgba::parse("#e8a030");
            if (y > h - 12 && gen::hashNoise(x, y, 4) < (y - (h - 12)) / 16.0) p = Rgba::parse("#2a3020");
            c.set(x, y, p);
        }
    for (int x = 4; x < w - 2; x += 8) c.ellipseOutline(x + 0.5, 4, 2, 2, R.steel[4]);
    // A ragged hem.
    for (int x = 2; x < w - 2; ++x)
        if (gen::hashNoise(x, 0, 8) < 0.3) c.set(x, h - 1, kClear);
    ink(c);
    return c;
}

// Ivy climbing the wall: woody stems, dark leaves, a few lighter new ones.
IMAGEGEN_GENERATOR(drawCap1Edera, "cap1_edera") {
    Canvas c = ctx.canvas();
    gen::Rng rng = ctx.rng;
    struct Stem {
        double x, y, a;
    };
    std::vector<Stem> tips = {{W(c) * 0.5, H(c) - 1.0, -M_PI / 2}, {W(c) * 0.35, H(c) - 1.0, -M_PI / 2 - 0.2}};
    std::vector<std::pair<double, double>> leafAt;
    for (int step = 0; step < 160 && !tips.empty(); ++step) {
        std::vector<Stem> next;
        for (auto s : tips) {
            double nx = s.x + std::cos(s.a) * 2, ny = s.y + std::sin(s.a) * 2;
            c.line(static_cast<int>(s.x), static_cast<int>(s.y), static_cast<int>(nx), static_cast<int>(ny), Rgba::parse("#3a2a18"));
            if (rng.chance(0.35)) leafAt.push_back({nx, ny});
            double na = std::clamp(s.a + rng.uniform(-0.35, 0.35), -M_PI + 0.3, -0.3);
            if (ny > 3 && nx > 2 && nx < W(c) - 3) next.push_back({nx, ny, na});
            if (rng.chance(0.05) && next.size() < 6) next.push_back({nx, ny, na + rng.uniform(-0.9, 0.9)});
        }
        tips = next;
    }
    // Leaves: small and dark, a pointed tip each, a few lighter new ones.
    Ramp leaves = Ramp::of({"#060e08", "#0c1a0e", "#142a16", "#1e3c1e", "#2c5228", "#447030"});
    for (auto [lx, ly] : leafAt) {
        double r = rng.uniform(1.8, 3.2);
        bool young = rng.chance(0.12);
        double ox = lx + rng.uniform(-2.5, 2.5);
        ball(c, ox, ly, r, r * 0.8, leaves, young ? 0.2 : -0.15);
        int tip = rng.chance(0.5) ? -1 : 1;
        c.set(static_cast<int>(ox + tip * (r + 0.5)), static_cast<int>(ly - 1), leaves[young ? 4 : 2]);
        c.set(static_cast<int>(ox), static_cast<int>(ly), leaves[0]);  // the vein
    }
    ink(c);
    return c;
}

// The roof's eaves along the top of the outer wall: clay tiles, the gutter, moss.
IMAGEGEN_GENERATOR(drawCap1Tetto, "cap1_tetto") {
    Canvas c = ctx.canvas();
    const Ramps& R = ramps();
    Ramp tile = Ramp::of({"#1a0c10", "#2e161c", "#46222a", "#5e3036", "#7a4044"});
    int h = H(c);
    for (int y = 0; y < h - 10; ++y)
        for (int x = 0; x < W(c); ++x) {
            int row = y / 6, off = (row % 2) * 5;
            int tx = (x + off) % 10;
            double t = 0.6 - (y % 6) * 0.07 - (tx == 0 ? 0.35 : 0) + (tx < 3 ? 0.1 : 0);
            t += (periodicNoise(x, row, W(c), 24, 6) - 0.5) * 0.3;
            c.set(x, y, tile.dithered(std::clamp(t, 0.0, 1.0), x, y));
        }
    // The eave's shadowed underside and the iron gutter.
    c.rect(0, h - 10, W(c), 3, tile[0]);
    for (int x = 0; x < W(c); ++x) {
        c.set(x, h - 7, R.steel[3]);
        c.set(x, h - 6, R.steel[2]);
        c.set(x, h - 5, R.steel[2]);
        c.set(x, h - 4, R.steel[1]);
        if (x % 80 == 40) c.rect(x, h - 3, 2, 3, R.steel[1]);  // brackets
    }
    // Moss and a missing tile here and there.
    for (int x = 0; x < W(c); ++x)
        if (periodicNoise(x, 0, W(c), 40, 9) > 0.72) c.set(x, h - 11 - static_cast<int>(gen::hashNoise(x, 1, 2) * 2), Rgba::parse("#2a3a1a"));
    for (int k = 0; k < 6; ++k) {
        int x = ctx.rng.range(20, W(c) - 20), y = ctx.rng.range(6, h - 16);
        c.rect(x, y, 8, 5, Rgba::parse("#06030a"));
    }
    return c;
}

// The balcony: a stone slab the hero stands on, corbels under it.
IMAGEGEN_GENERATOR(drawCap1Balcone, "cap1_balcone") {
    Canvas c = ctx.canvas();
    const Ramps& R = ramps();
    int w = W(c), h = H(c);
    // The walking surface (seen a little from above) from y 0 to 10, the slab's face below.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < w; ++x) {
            double t = 0.62 + y * 0.02 + (gen::hashNoise(x / 3, y, 4) - 0.5) * 0.15;
            if (x % 24 == 0) t = 0.35;  // slab joints
            c.set(x, y, R.stone.dithered(std::clamp(t, 0.0, 1.0), x, y));
        }
    c.hline(0, w - 1, 0, R.stone[5]);
    for (int y = 10; y < 18; ++y)
        for (int x = 0; x < w; ++x) c.set(x, y, R.stone.dithered(y == 10 ? 0.85 : 0.5 - (y - 10) * 0.03, x, y));
    c.hline(0, w - 1, 17, R.stone[1]);
    // Corbels under the slab.
    for (int x = 10; x < w; x += 40) {
        c.polygon({{x, 18}, {x + 12, 18}, {x + 10, h - 1}, {x + 4, h - 1}}, R.stone[2]);
        c.vline(x + 1, 18, h - 8, R.stone[4]);
        c.hline(x, x + 11, 18, R.stone[4]);
    }
    // Stains running down the face.
    for (int x = 0; x < w; ++x)
        if (periodicNoise(x, 0, w, 30, 3) > 0.7)
            for (int y = 11; y < 11 + static_cast<int>(gen::hashNoise(x, 3, 3) * 7); ++y) c.set(x, y, c.get(x, y).shade(0.75));
    return c;
}

// The window seen from outside: shutters, a stone sill, a dim light inside.
IMAGEGEN_GENERATOR(drawCap1FinestraEsterno, "cap1_finestraEsterno") {
    Canvas c = ctx.canvas();
    const Ramps& R = ramps();
    int w = W(c), h = H(c);
    Ramp shutter = Ramp::of({"#0c1a14", "#16302a", "#224a3e", "#346452", "#4a806a"});
    Ramp glass = Ramp::of({"#1a0e10", "#3a1e14", "#6a3a1a", "#a0602a"});
    litBox(c, 16, 6, w - 32, h - 16, R.stone, 0.6);  // stone surround
    windowPane(c, 20, 10, w - 40, h - 24, R.darkWood, glass, false, false);
    for (int side = 0; side < 2; ++side) {
        int sx = side == 0 ? 1 : w - 16;
        litBox(c, sx, 8, 15, h - 20, shutter, 0.5);
        for (int y = 12; y < h - 14; y += 3) c.hline(sx + 2, sx + 12, y, shutter[side ? 1 : 3]);
        c.rect(side == 0 ? sx + 13 : sx, h / 2, 2, 3, R.iron[1]);
    }
    litBox(c, 12, h - 10, w - 24, 5, R.stone, 0.75);
    ink(c);
    return c;
}

// A skull, in the top 17 rows (the room sits it on the shelf at 1.2 times its size).
IMAGEGEN_GENERATOR(drawCap1Skull, "cap1_skull") {
    Canvas c = ctx.canvas();
    const Ramp& b = ramps().bone;
    ball(c, 12, 6.5, 9, 6, b);
    c.polygon({{6, 8}, {18, 8}, {17, 13}, {7, 13}}, b[3]);
    c.rect(8, 13, 9, 3, b[2]);
    // Sockets, the nose, teeth.
    c.ellipse(8.5, 8.5, 2.4, 2.2, kInk);
    c.ellipse(15.5, 8.5, 2.4, 2.2, kInk);
    c.set(12, 11, kInk);
    c.set(11, 12, kInk);
    c.set(13, 12, kInk);
    for (int x = 8; x < 17; x += 2) c.vline(x, 14, 15, b[0]);
    c.hline(8, 16, 13, b[1]);
    c.set(7, 3, b[4]);
    c.set(8, 2, b[4]);
    c.line(14, 1, 15, 4, b[1]);  // a crack
    ink(c);
    return c;
}

IMAGEGEN_GENERATOR(drawCap1Bed, "cap1_bed") {
    Canvas c = ctx.canvas();
    // The witch's bed: an iron frame, black sheets, a lumpy pillow.
    Ramp frame = Ramp::of({"#101014", "#22222a", "#3a3a44", "#5a5a66", "#80808c"});
    Ramp sheets = Ramp::of({"#060508", "#0e0c12", "#18151e", "#24202c", "#332d3e"});
    Ramp cover = Ramp::of({"#050406", "#0c0a10", "#16121c", "#221c2a", "#30283a"});
    const int x = 2, base = H(c), h = H(c) - 2;
    bed(c, x, base, W(c) - 4, h, frame, sheets, cover);
    // The lumpy pillow: old and yellowed, three lumps, pale against the black sheets so that the
    // bed reads as a bed in the dark room.
    Ramp pillow = Ramp::of({"#3e3a30", "#5e5848", "#827a64", "#a49a80", "#c4ba9c"});
    const int mattressTop = base - h / 5 - h * 30 / 100;
    const int pt = mattressTop - 6;  // the pillow's top row
    c.roundRect(x + 6, pt, 27, 8, 3, pillow[3]);
    c.rect(x + 9, pt - 1, 5, 1, pillow[3]);  // the lumps along its top
    c.rect(x + 19, pt - 2, 6, 2, pillow[3]);
    c.hline(x + 9, x + 13, pt - 1, pillow[4]);
    c.hline(x + 19, x + 24, pt - 2, pillow[4]);
    c.hline(x + 8, x + 30, pt, pillow[4]);
    c.hline(x + 7, x + 31, pt + 7, pillow[1]);
    c.hline(x + 8, x + 31, pt + 6, pillow[2]);
    c.line(x + 16, pt + 1, x + 15, pt + 5, pillow[1]);  // the creases between the lumps
    c.line(x + 26, pt, x + 27, pt + 4, pillow[1]);
    c.set(x + 17, pt + 2, pillow[2]);
    // The sheet turned down over the blanket, a dull sheen along its fold.
    c.hline(x + 30, W(c) - 10, mattressTop + 1, sheets[4]);
    c.hline(x + 30, W(c) - 10, mattressTop + 2, sheets[1]);
    // The inner post of the head end stands in front of the pillow.
    c.rect(x + 16, base - h + 7, 3, h - 7, frame[2]);
    c.vline(x + 16, base - h + 7, base - 1, frame[4]);
    ink(c);
    return c;
}

// A hole shaped like an anchor, punched through the wainscot by the grappling hook: the anchor's
// outline in black, splintered boards round it, the rope's end hanging out.
IMAGEGEN_GENERATOR(drawCap1BucoAncora, "cap1_bucoAncora") {
    Canvas c = ctx.canvas();
    const Ramps& R = ramps();
    int w = W(c), h = H(c);
    // The boards the hole is punched in (a patch of the wainscot, its edge ragged).
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double dx = (x + 0.5 - w / 2.0) / (w / 2.0), dy = (y + 0.5 - h / 2.0) / (h / 2.0);
            if (dx * dx + dy * dy > 1.0 - 0.15 * gen::hashNoise(x / 3, y / 3, 6)) continue;
            double t = 0.45 + ((x / 8) % 2) * 0.08 - dy * 0.1 + (gen::hashNoise(x, y, 3) - 0.5) * 0.1;
            if (x % 8 == 0) t = 0.15;
            c.set(x, y, R.darkWood.dithered(std::clamp(t, 0.0, 1.0), x, y));
        }
    // The anchor's shape, cut right through: dark.
    Canvas hole(w, h);
    Ramp dark = Ramp::of({"#000000", "#030203", "#070406"});
    auto S = [&](double x0, double y0, double x1, double y1, double wd) { stroke(hole, x0, y0, x1, y1, wd, dark); };
    double cx = w / 2.0;
    hole.circle(cx, 6, 3.5, dark[1]);
    S(cx, 8, cx, 31, 4);
    S(cx - 8, 11, cx + 8, 11, 3.5);
    for (int i = 0; i < 12; ++i) {
        double a0 = M_PI * (0.1 + i * 0.8 / 12), a1 = M_PI * (0.1 + (i + 1) * 0.8 / 12);
        S(cx - std::cos(a0) * 13, 24 + std::sin(a0) * 9, cx - std::cos(a1) * 13, 24 + std::sin(a1) * 9, 4);
    }
    hole.triangle({static_cast<int>(cx - 16), 21}, {static_cast<int>(cx - 10), 26}, {static_cast<int>(cx - 15), 28}, dark[1]);
    hole.triangle({static_cast<int>(cx + 16), 21}, {static_cast<int>(cx + 10), 26}, {static_cast<int>(cx + 15), 28}, dark[1]);
    Canvas lip = hole;
    lip.outline(R.wood[5]);  // the freshly broken wood at the edge
    c.blit(lip, 0, 0);
    c.blit(hole, 0, 0);
    // Splinters and the rope's end hanging out of the shank.
    for (int k = 0; k < 6; ++k) {
        double a = k * 1.1 + 0.4;
        int x0 = static_cast<int>(cx + std::cos(a) * 15), y0 = static_cast<int>(h / 2.0 + std::sin(a) * 12);
        c.line(x0, y0, x0 + static_cast<int>(std::cos(a) * 3), y0 + static_cast<int>(std::sin(a) * 3), R.wood[4]);
    }
    rope(c, cx + 1, 30, cx + 3, h - 1, R.rope, 1, 2);
    ink(c);
    return c;
}

// ---- the chase -------------------------------------------------------------------------------

IMAGEGEN_GENERATOR(drawCap1Sedia, "cap1_sedia") {
    Canvas c = ctx.canvas();
    int style = ctx.integer("style", 1);
    const Ramps& R = ramps();
    chair(c, 2, H(c), W(c) - 4, H(c) - 2, style == 1 ? R.wood : R.darkWood, style == 1 ? R.cloth : R.velvet, style == 1 ? 1 : 0);
    ink(c);
    return c;
}

// A music box with a tiny dancer and the winding key.
IMAGEGEN_GENERATOR(drawCap1Carillon, "cap1_carillon") {
    Canvas c = ctx.canvas();
    const Ramps& R = ramps();
    int w = W(c), h = H(c);
    litBox(c, 3, h - 12, w - 6, 11, R.oak, 0.5);
    c.rect(3, h - 14, w - 6, 2, R.brass[3]);
    for (int x = 6; x < w - 6; x += 4) c.set(x, h - 7, R.brass[4]);
    // The open lid behind, the mirror in it.
    c.polygon({{4, h - 14}, {w - 4, h - 14}, {w - 6, 2}, {6, 2}}, R.oak[2]);
    c.rect(8, 4, w - 16, h - 20, Rgba::parse("#8a9ab0"));
    c.line(10, 6, 14, 10, Rgba::parse("#d8e4f0"));
    // The dancer.
    int dx = w / 2;
    c.vline(dx, h - 20, h - 15, R.bone[3]);
    c.circle(dx, h - 22, 1.6, R.bone[4]);
    c.polygon({{dx - 4, h - 17}, {dx + 4, h - 17}, {dx, h - 20}}, Rgba::parse("#f0a0c0"));
    c.line(dx - 3, h - 21, dx + 3, h - 23, R.bone[3]);
    c.rect(w - 3, h - 8, 2, 2, R.brass[4]);
    c.rect(w - 2, h - 10, 1, 6, R.brass[3]);
    ink(c);
    return c;
}

// An axe, its head up (hung on the wall).
IMAGEGEN_GENERATOR(drawCap1Ascia, "cap1_ascia") {
    Canvas c = ctx.canvas();
    const Ramps& R = ramps();
    stroke(c, 14, 6, 17, H(c) - 3, 3.4, R.oak);
    c.polygon({{12, 5}, {17, 4}, {28, 1}, {30, 10}, {28, 19}, {17, 14}, {12, 14}}, R.steel[3]);
    c.line(28, 2, 29, 18, R.steel[5]);
    c.polygon({{12, 6}, {6, 8}, {6, 12}, {12, 13}}, R.steel[2]);
    c.line(17, 14, 27, 18, R.steel[1]);
    // Dried blood on the edge.
    c.set(29, 12, R.blood[2]);
    c.set(28, 13, R.blood[2]);
    c.set(29, 14, R.blood[1]);
    c.set(27, 16, R.blood[2]);
    ink(c);
    return c;
}

// The hospice cupboard: tall, painted, a glass door over shelves of jars and a drawer.
IMAGEGEN_GENERATOR(drawCap1MobilioOspizio, "cap1_mobilioOspizio") {
    Canvas c = ctx.canvas();
    Ramp paint = Ramp::of({"#1a2420", "#2c3a34", "#42544c", "#5a6e64", "#768a7e"});
    const Ramps& R = ramps();
    int w = W(c), h = H(c);
    litBox(c, 1, 1, w - 2, 5, paint, 0.7);
    litBox(c, 3, 6, w - 6, h - 12, paint, 0.45);
    c.rect(8, 10, w - 16, h / 2 - 10, Rgba::parse("#0c1210"));
    for (int s = 0; s < 2; ++s) {
        int sy = 10 + (s + 1) * (h / 2 - 10) / 2;
        c.hline(8, w - 9, sy, paint[3]);
        for (int j = 0; j < 4; ++j) {
            Rgba col = j % 2 ? Rgba::parse("#7a6a3a") : Rgba::parse("#3a5a6a");
            c.rect(11 + j * 15, sy - 9, 8, 9, col);
            c.rect(11 + j * 15, sy - 11, 8, 2, Rgba::parse("#d8d0c0"));
        }
    }
    c.vline(w / 2, 10, h / 2, paint[3]);
    for (int k = 0; k < 8; ++k) c.set(10 + k, 12 + k, Rgba(180, 210, 200, 130));
    litBox(c, 8, h / 2 + 3, w - 16, 12, paint, 0.55);
    c.rect(w / 2 - 4, h / 2 + 8, 8, 2, R.steel[4]);
    litBox(c, 8, h / 2 + 18, w - 16, h / 2 - 30, paint, 0.5);
    c.frame(12, h / 2 + 22, w - 24, h / 2 - 38, paint[1]);
    c.rect(w - 14, h - 30, 2, 5, R.steel[4]);
    litBox(c, 2, h - 6, w - 4, 6, paint, 0.6);
    // Chipped paint showing wood.
    for (int k = 0; k < 10; ++k) c.set(ctx.rng.range(4, w - 5), ctx.rng.range(6, h - 8), R.wood[3]);
    ink(c);
    return c;
}

// A dagger lying flat, its point to the right.
IMAGEGEN_GENERATOR(drawCap1Pugnale, "cap1_pugnale") {
    Canvas c = ctx.canvas();
    const Ramps& R = ramps();
    c.polygon({{12, 4}, {27, 5}, {31, 6}, {27, 7}, {12, 8}}, R.steel[4]);
    c.hline(12, 27, 5, R.steel[5]);
    c.hline(12, 27, 7, R.steel[2]);
    c.rect(10, 2, 2, 9, R.brass[3]);
    c.rect(2, 5, 8, 3, R.darkWood[3]);
    for (int x = 3; x < 10; x += 2) c.vline(x, 5, 7, R.darkWood[1]);
    c.circle(1.5, 6.5, 1.5, R.brass[4]);
    c.set(26, 6, R.blood[3]);
    c.set(24, 6, R.blood[2]);
    ink(c);
    return c;
}

// A puddle of blood, flat on the floor.
IMAGEGEN_GENERATOR(drawCap1Pozza, "cap1_pozza") {
    Canvas c = ctx.canvas();
    const Ramps& R = ramps();
    int w = W(c), h = H(c);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double dx = (x + 0.5 - w / 2.0) / (w / 2.0), dy = (y + 0.5 - h / 2.0) / (h / 2.0);
            double lobe = 1 + 0.18 * std::sin(std::atan2(dy, dx) * 5 + 0.5);
            if (dx * dx + dy * dy > lobe * lobe * 0.95) continue;
            double t = 0.5 - dy * 0.2 + (dx < -0.2 && dy < 0 ? 0.15 : 0);
            c.set(x, y, R.blood.dithered(std::clamp(t, 0.0, 1.0), x, y));
        }
    c.hline(w / 2 - 8, w / 2 - 2, 3, R.blood[4]);
    c.set(w / 2 - 10, 4, R.blood[4]);
    return c;
}

// A hole broken into the floorboards (drawn edge to edge: the chase's hit box is the picture's
// width). The chase sets it 3 below the floor line, so only its top 7 rows show over the black
// band under the play strip: the whole opening lies in them, a black pit between the pale,
// freshly broken board ends (far lip above, near lip below), the floor's darkness against both.
// Under the floor line the broken boards' ends hang into the dark.
IMAGEGEN_GENERATOR(drawCap1BucaStradale, "cap1_bucaStradale") {
    Canvas c = ctx.canvas();
    const Ramps& R = ramps();
    int w = W(c), h = H(c);
    constexpr int kShown = 7;  // rows above the floor line
    Ramp pit = Ramp::of({"#010001", "#060305", "#0e0809", "#1a0e0c"});
    Ramp raw = Ramp::of({"#5a3418", "#86562c", "#b07c48", "#d4a46a", "#ecc890"});  // split wood
    double cx = w / 2.0, cy = 4, rx = w / 2.0 + 0.5, ry = 4.2;
    auto inside = [&](int x, int y) {
        double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
        double jag = 1 + (0.12 * std::sin(x * 1.7) + 0.1 * (gen::hashNoise(x, 1, 4) - 0.5)) * (1 - dx * dx);
        return std::sqrt(dx * dx + dy * dy) / jag;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double d = inside(x, y);
            if (y < kShown && d <= 1) {
                if (y < cy) {
                    // The far lip: the broken ends facing the viewer, lit from above.
                    c.set(x, y, d > 0.86 ? raw.dithered(0.9 - y * 0.12, x, y) : pit.dithered(0.12, x, y));
                } else {
                    // The near lip: the board's split top edge, in shadow, then the dark.
                    c.set(x, y, d > 0.9 ? raw.dithered(0.45, x, y) : pit.dithered(0.04, x, y));
                }
            } else if (y >= kShown && std::abs((x + 0.5 - cx) / rx) < 0.9) {
                // Below the floor line: the gap in the floor's front, darkness with plank stubs.
                double u = std::abs((x + 0.5 - cx) / rx);
                bool stub = u > 0.6 && y < h - static_cast<int>((u - 0.6) * 30) - 2;
                c.set(x, y, stub ? R.wood.dithered(0.45 - (y - kShown) / 40.0, x, y) : pit.dithered(0.05, x, y));
            }
        }
    // A few splinters of the far boards hanging into the pit, of the near ones sticking up.
    for (int side = -1; side <= 1; side += 2)
        for (int k = 0; k < 3; ++k) {
            int x0 = static_cast<int>(cx + side * (rx - 9 - k * 7));
            c.line(x0, 1, x0 - side, 2 + k % 2, raw[3]);
            c.set(x0 + side * 3, 5, raw[2]);
        }
    // The floor's boards run into the hole from both sides at its widest row: its edges are the
    // picture's edges.
    for (int y = 2; y < 5; ++y) {
        c.set(0, y, raw[1]);
        c.set(w - 1, y, raw[1]);
    }
    return c;
}

// A tin bucket with a mop handle in it (the chase's hit box is its width).
IMAGEGEN_GENERATOR(drawCap1Secchio, "cap1_secchio") {
    Canvas c = ctx.canvas();
    const Ramps& R = ramps();
    int w = W(c), h = H(c);
    stroke(c, w * 0.7, 1, w * 0.55, 18, 2.6, R.oak);
    for (int y = 12; y < h; ++y) {
        double v = (y - 12) / double(h - 12);
        int inset = static_cast<int>(1 + v * 4);
        for (int x = inset; x < w - inset; ++x) {
            double u = (x - inset + 0.5) / (w - 2 * inset);
            double t = 0.85 - std::abs(u - 0.3) * 1.1;
            if ((y - 12) % 9 == 0) t -= 0.2;  // ribs
            c.set(x, y, R.steel.dithered(std::clamp(t, 0.0, 1.0), x, y));
        }
    }
    c.ellipse(w / 2.0, 12, w / 2.0 - 1, 3, R.steel[4]);
    c.ellipse(w / 2.0, 12.5, w / 2.0 - 3, 1.8, Rgba::parse("#3a4a5a"));
    // The handle's arc.
    for (int i = 0; i <= 20; ++i) {
        double a = M_PI * i / 20;
        c.set(static_cast<int>(w / 2.0 - std::cos(a) * (w / 2.0 - 2)), static_cast<int>(12 - std::sin(a) * 9), R.steel[2]);
    }
    // Rust at the bottom seam.
    for (int x = 6; x < w - 6; ++x)
        if (gen::hashNoise(x, 1, 2) < 0.4) c.set(x, h - 2, R.rust[3]);
    return c;
}

// The villa's little table: a top on four slim legs, open beneath (Timmy slides under it). The
// top (rows 0 to 12) is also drawn alone as "tavolinoLayer2", at the same size and place.
namespace {
void smallTable(Canvas& c, bool topOnly) {
    const Ramps& R = ramps();
    int w = c.width(), h = c.height();
    if (!topOnly) {
        for (int lx : {4, w - 9}) {
            c.rect(lx, 11, 5, h - 12, R.wood[2]);
            c.vline(lx + 1, 11, h - 2, R.wood[4]);
            c.rect(lx - 1, h - 3, 7, 3, R.wood[1]);  // feet
        }
        c.rect(9, 11, w - 18, 4, R.wood[1]);  // the apron's far rail
        c.hline(9, w - 10, 14, R.wood[0]);
        c.hline(9, w - 10, h - 14, R.wood[1]);  // a low stretcher
    }
    // The top: a thick board with a moulded edge and a fringed cloth over it.
    litBox(c, 0, 3, w, 6, R.wood, 0.65);
    c.hline(0, w - 1, 3, R.wood[5]);
    for (int y = 0; y < 3; ++y) c.hline(3 + y, w - 4 - y, y, R.cloth.at(0.4 + y * 0.1));
    c.rect(2, 9, w - 4, 3, R.cloth[2]);
    for (int x = 2; x < w - 2; x += 2) c.set(x, 12, R.brass[3]);
    c.hline(1, w - 2, 9, R.cloth[0]);
}
}  // namespace

IMAGEGEN_GENERATOR(drawCap1Tavolino, "cap1_tavolino") {
    Canvas c = ctx.canvas();
    smallTable(c, false);
    return c;
}

IMAGEGEN_GENERATOR(drawCap1TavolinoLayer2, "cap1_tavolinoLayer2") {
    Canvas c = ctx.canvas();
    smallTable(c, true);
    return c;
}

// ---- the finale ------------------------------------------------------------------------------

IMAGEGEN_GENERATOR(drawCap1Armadio, "cap1_armadio") {
    Canvas c = ctx.canvas();
    wardrobe(c, 1, H(c), W(c) - 2, H(c) - 1, ramps().wood, ramps().brass[3]);
    ink(c);
    return c;
}

// The newspaper: masthead, a headline, the villa in the photo, columns of print.
IMAGEGEN_GENERATOR(drawCap1News, "cap1_news") {
    Canvas c = ctx.canvas();
    const Ramps& R = ramps();
    int w = W(c), h = H(c);
    c.rect(2, 2, w - 4, h - 4, R.paper[4]);
    c.frame(2, 2, w - 4, h - 4, R.paper[2]);
    // A crease and foxing.
    c.vline(w / 2, 3, h - 4, R.paper[3]);
    for (int k = 0; k < 30; ++k) c.set(ctx.rng.range(4, w - 5), ctx.rng.range(4, h - 5), R.paper[3]);
    Rgba inkc = Rgba::parse("#1a1410");
    centredText(c, "THE BRINDLEMOOR GAZETTE", w / 2, 6, inkc, 1);
    c.hline(6, w - 7, 15, inkc);
    c.hline(6, w - 7, 17, inkc);
    centredText(c, "THIRD MISSING", w / 2, 21, inkc, 2);
    centredText(c, "NEAR THE OLD VILLA THIS MONTH", w / 2, 38, inkc, 1);
    // The photo: the villa at dawn, grainy.
    int px = 8, py = 50, pw = 90, ph = 60;
    for (int y = py; y < py + ph; ++y)
        for (int x = px; x < px + pw; ++x) {
            double t = (y - py) / double(ph);
            int g = static_cast<int>(150 - t * 60 + (gen::hashNoise(x, y, 1) - 0.5) * 30);
            c.set(x, y, Rgba(static_cast<uint8_t>(g), static_cast<uint8_t>(g - 6), static_cast<uint8_t>(g - 16)));
        }
    c.rect(px + 20, py + 22, 50, 30, Rgba::parse("#3a342c"));
    c.triangle({px + 16, py + 23}, {px + 45, py + 8}, {px + 74, py + 23}, Rgba::parse("#2a241e"));
    c.rect(px + 26, py + 8, 8, 16, Rgba::parse("#3a342c"));
    for (int k = 0; k < 4; ++k) c.rect(px + 25 + k * 11, py + 28, 5, 7, Rgba::parse("#6a6050"));
    c.rect(px, py + ph - 8, pw, 8, Rgba::parse("#4a4438"));
    c.frame(px, py, pw, ph, inkc);
    // Columns of print.
    for (int col = 0; col < 2; ++col)
        for (int y = 52; y < h - 8; y += 4) {
            int x0 = 104 + col * 46, len = 40 - static_cast<int>(gen::hashNoise(col, y, 7) * (y % 20 == 16 ? 20 : 4));
            for (int x = x0; x < x0 + len; ++x)
                if (gen::hashNoise(x, y, 9) > 0.18) c.set(x, y, Rgba::parse("#4a4238"));
        }
    for (int y = py + ph + 4; y < h - 8; y += 4)
        for (int x = px; x < px + pw; ++x)
            if (gen::hashNoise(x, y, 5) > 0.2) c.set(x, y, Rgba::parse("#4a4238"));
    ink(c);
    return c;
}

}  // namespace imagegen
