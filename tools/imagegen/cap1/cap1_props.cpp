// Chapter 1's props that are easier to draw with code than to describe as shapes (most are
// scripts in assets/img/cap1/props/): the ragged hole in the wall, the black hole, the keys in
// the stone palm, the broken partition wall, the ivy, the roof's eaves and the pothole. The rooms
// place them one by one and tint, grey or darken them themselves.
#include <algorithm>
#include <cmath>

#include "tools/imagegen/art.h"
#include "tools/imagegen/cap1/cap1_art.h"
#include "tools/imagegen/registry.h"

namespace imagegen {
namespace {
using namespace cap1;
int W(const Canvas& c) { return c.width(); }
int H(const Canvas& c) { return c.height(); }
const Ramp& bricks() {
    static const Ramp r = Ramp::of({"#2a0e0a", "#4a1c14", "#6a2c1c", "#884028", "#a05636"});
    return r;
}
}  // namespace

// ---- the ground floor -------------------------------------------------------------------------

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

// The black hole in the spider room's floor: a spiral of darkness with a violet rim, seen from above
// (the room turns it every frame and squashes it flat into the floor).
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

// ---- upstairs ------------------------------------------------------------------------------------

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

// ---- the chase -------------------------------------------------------------------------------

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


}  // namespace imagegen
