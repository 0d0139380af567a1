// Chapter 1's small things: what Junior carries (shown on the inventory panel and, for some, in
// the rooms too) and the tools the magnet pulls out of the toolbox.
//
//   manifest: occhiali 32x32 - cap1_item occhiali
//
// One generator draws them all, by the item's name, on the entry's canvas; each keeps a 1-pixel
// margin for the outline and reads at panel size.
#include <functional>
#include <map>
#include <stdexcept>

#include "tools/imagegen/cap1/cap1_art.h"
#include "tools/imagegen/registry.h"

namespace imagegen {
namespace {

using namespace cap1;

// A point turned by `deg` about (cx, cy).
struct Turn {
    double cx, cy, cs, sn;
    Turn(double x, double y, double deg) : cx(x), cy(y), cs(std::cos(deg * M_PI / 180)), sn(std::sin(deg * M_PI / 180)) {}
    // Local (u along, v across) from the pivot.
    std::pair<double, double> operator()(double u, double v) const { return {cx + u * cs - v * sn, cy + u * sn + v * cs}; }
    Point pt(double u, double v) const {
        auto [x, y] = (*this)(u, v);
        return {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
    }
};

void ring(Canvas& c, double cx, double cy, double r, double w, const Ramp& ramp) {
    for (int y = static_cast<int>(cy - r - w); y <= static_cast<int>(cy + r + w); ++y)
        for (int x = static_cast<int>(cx - r - w); x <= static_cast<int>(cx + r + w); ++x) {
            double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            if (std::abs(d - r) > w / 2) continue;
            double a = std::atan2(y + 0.5 - cy, x + 0.5 - cx);
            double t = 0.55 - std::sin(a + M_PI / 4) * 0.3;  // lit on the upper left
            c.set(x, y, ramp.dithered(std::clamp(t, 0.0, 1.0), x, y));
        }
}

// An old key: the bow (a ring) at the pivot, the shaft along the angle, two teeth at its end.
void oldKey(Canvas& c, double x, double y, double deg, double len, const Ramp& metal) {
    Turn t(x, y, deg);
    auto [ex, ey] = t(len, 0);
    auto [sx, sy] = t(3.5, 0);
    stroke(c, sx, sy, ex, ey, 2.2, metal);
    ring(c, x, y, 3.0, 2.0, metal);
    c.polygon({t.pt(len - 5, 1), t.pt(len, 1), t.pt(len, 5), t.pt(len - 2, 5), t.pt(len - 2, 3.5), t.pt(len - 5, 3.5)}, metal[2]);
    c.set(t.pt(len - 4, 2).x, t.pt(len - 4, 2).y, metal[4]);
}

// The walking stick from the lower left to the upper right, its crook at the top.
void stick(Canvas& c) {
    const Ramps& R = ramps();
    stroke(c, 5, 29, 23, 8, 3.2, R.oak);
    // The crook: a half turn over the top end.
    for (int i = 0; i <= 10; ++i) {
        double a = M_PI * 0.75 - i * M_PI / 10 * 1.05;
        double px = 25.5 + std::cos(a) * 4.2, py = 7.5 - std::sin(a) * 4.2;
        double qx = 25.5 + std::cos(a - 0.32) * 4.2, qy = 7.5 - std::sin(a - 0.32) * 4.2;
        stroke(c, px, py, qx, qy, 3.0, R.oak);
    }
    // A brass ferrule at the foot.
    stroke(c, 4, 30, 6.5, 27, 3.2, R.brass);
}

void gumBlob(Canvas& c, double cx, double cy, double r) {
    Ramp pink = Ramp::of({"#7a1a4a", "#b8306e", "#e0609a", "#f894c0", "#ffd0e6"});
    ball(c, cx, cy, r, r * 0.8, pink);
    c.set(static_cast<int>(cx - r * 0.4), static_cast<int>(cy - r * 0.4), pink.last());
}

void glasses(Canvas& c, double cx, double cy, double scale, double deg) {
    // Tony's big round black glasses, seen from the front: two rims, the bridge, the temples.
    Ramp frame = Ramp::of({"#050405", "#141016", "#2a2430", "#443c4a"});
    Ramp lens = Ramp::of({"#5a7a9a", "#8ab0d0", "#c0e0f4", "#f0fcff"});
    Turn t(cx, cy, deg);
    for (int side = -1; side <= 1; side += 2) {
        auto [lx, ly] = t(side * 6.5 * scale, 0);
        for (int y = static_cast<int>(ly - 7 * scale); y <= static_cast<int>(ly + 7 * scale); ++y)
            for (int x = static_cast<int>(lx - 7 * scale); x <= static_cast<int>(lx + 7 * scale); ++x) {
                double d = std::hypot(x + 0.5 - lx, y + 0.5 - ly) / scale;
                if (d > 5.8) continue;
                if (d > 4.4) c.set(x, y, frame.dithered(0.6 - (y - ly) / (8 * scale), x, y));
                else {
                    Rgba g = lens.dithered(0.35 + ((x - lx) - (y - ly)) / (12 * scale), x, y);
                    c.set(x, y, g.withAlpha(230));
                }
            }
        // A glint across each lens.
        auto [gx, gy] = t(side * 6.5 * scale - 1.5 * scale, -1.5 * scale);
        c.set(static_cast<int>(gx), static_cast<int>(gy), lens.last());
        c.set(static_cast<int>(gx) + 1, static_cast<int>(gy) - 1, lens.last());
        // Temple arm folded back behind the rim.
        auto [ax, ay] = t(side * 11.8 * scale, -1.5 * scale);
        auto [bx, by] = t(side * 8.0 * scale, 3.5 * scale);
        c.line(static_cast<int>(ax), static_cast<int>(ay), static_cast<int>(bx), static_cast<int>(by), frame[2]);
    }
    auto [b0x, b0y] = t(-1.4 * scale, -1.2 * scale);
    auto [b1x, b1y] = t(1.4 * scale, -1.2 * scale);
    stroke(c, b0x, b0y, b1x, b1y, 1.6 * scale, frame);
}

void rawRopeCoil(Canvas& c, double cx, double cy, double rx, double ry, int turns) {
    const Ramps& R = ramps();
    for (int k = turns - 1; k >= 0; --k) {
        double dy = -k * 2.2, rr = 1.0 - k * 0.07;
        for (int i = 0; i < 48; ++i) {
            double a0 = i * 2 * M_PI / 48, a1 = (i + 1) * 2 * M_PI / 48;
            stroke(c, cx + std::cos(a0) * rx * rr, cy + dy + std::sin(a0) * ry * rr, cx + std::cos(a1) * rx * rr, cy + dy + std::sin(a1) * ry * rr, 2.6, R.rope);
        }
    }
    // The twist: dark ticks around the top turn.
    for (int i = 0; i < 24; i += 2) {
        double a = i * 2 * M_PI / 24;
        c.set(static_cast<int>(cx + std::cos(a) * rx * (1 - (turns - 1) * 0.07)), static_cast<int>(cy - (turns - 1) * 2.2 + std::sin(a) * ry * (1 - (turns - 1) * 0.07)), R.rope[0]);
    }
}

void anchor(Canvas& c, double cx, double top, double s, double deg, bool withInk) {
    const Ramps& R = ramps();
    Turn t(cx, top, deg);
    auto P = [&](double u, double v) { return t(v * s, u * s); };  // u down the shank, v across
    auto [rx, ry] = P(3, 0);
    ring(c, rx, ry, 2.6 * s, 1.8 * s, R.steel);
    auto [s0x, s0y] = P(6, 0);
    auto [s1x, s1y] = P(24, 0);
    stroke(c, s0x, s0y, s1x, s1y, 2.6 * s, R.steel);
    auto [k0x, k0y] = P(8.5, -7);
    auto [k1x, k1y] = P(8.5, 7);
    stroke(c, k0x, k0y, k1x, k1y, 2.2 * s, R.steel);
    // The arms: an arc under the crown.
    for (int i = 0; i < 14; ++i) {
        double a0 = M_PI * (0.08 + i * 0.84 / 14), a1 = M_PI * (0.08 + (i + 1) * 0.84 / 14);
        auto [ax, ay] = P(17 + std::sin(a0) * 8, -std::cos(a0) * 10);
        auto [bx, by] = P(17 + std::sin(a1) * 8, -std::cos(a1) * 10);
        stroke(c, ax, ay, bx, by, 2.6 * s, R.steel);
    }
    // Flukes at the arm ends.
    for (int side = -1; side <= 1; side += 2) {
        auto [f0x, f0y] = P(18.5, side * 8.5);
        auto [f1x, f1y] = P(14.5, side * 11.5);
        auto [f2x, f2y] = P(21.5, side * 11.8);
        c.triangle({static_cast<int>(f0x), static_cast<int>(f0y)}, {static_cast<int>(f1x), static_cast<int>(f1y)}, {static_cast<int>(f2x), static_cast<int>(f2y)}, R.steel[3]);
    }
    if (withInk) ink(c);
}

using Drawer = std::function<void(Canvas&)>;

const std::map<std::string, Drawer>& drawers() {
    static const std::map<std::string, Drawer> d = {
        {"occhiali", [](Canvas& c) {
             glasses(c, 16, 18, 0.9, -8);
             ink(c);
         }},
        {"cassetta", [](Canvas& c) {
             // A red metal toolbox: lid with a ridge, a handle, two latches.
             const Ramps& R = ramps();
             Ramp red = R.red;
             stroke(c, 11, 9, 11, 5, 2, R.iron);
             stroke(c, 21, 9, 21, 5, 2, R.iron);
             stroke(c, 11, 5, 21, 5, 2.4, R.iron);
             litBox(c, 3, 10, 26, 6, red, 0.75);
             litBox(c, 3, 16, 26, 14, red, 0.5);
             c.hline(3, 28, 16, red[0]);
             for (int lx : {7, 23}) {
                 c.rect(lx, 14, 3, 4, R.steel[4]);
                 c.set(lx + 2, 17, R.steel[1]);
             }
             c.hline(5, 26, 27, red[1]);
             ink(c);
         }},
        {"ancora", [](Canvas& c) { anchor(c, 16, 2, 1.15, 0, true); }},
        {"keys", [](Canvas& c) {
             const Ramps& R = ramps();
             ring(c, 10, 8, 5.5, 2.0, R.steel);
             oldKey(c, 13, 14, 60, 15, R.brass);
             oldKey(c, 8, 15, 95, 13, R.iron.colors.size() ? R.steel : R.iron);
             oldKey(c, 15, 11, 28, 14, R.brass);
             ink(c);
         }},
        {"bastone", [](Canvas& c) {
             stick(c);
             ink(c);
         }},
        {"bastoneColloso", [](Canvas& c) {
             stick(c);
             // The chewed gum stuck on the crook, a string of it drooping.
             gumBlob(c, 25, 5, 4.2);
             c.line(22, 8, 20, 13, Rgba::parse("#e0609a"));
             c.set(20, 14, Rgba::parse("#f894c0"));
             ink(c);
         }},
        {"bastoneOcchiali", [](Canvas& c) {
             stick(c);
             gumBlob(c, 24, 8, 3.0);
             glasses(c, 22, 8, 0.75, -35);
             ink(c);
         }},
        {"boomerang", [](Canvas& c) {
             const Ramps& R = ramps();
             // Two arms meeting at the elbow, painted with red and white bands.
             stroke(c, 4, 24, 15, 8, 6, R.oak);
             stroke(c, 15, 8, 28, 20, 6, R.oak);
             for (auto [x, y] : {std::pair{7, 19}, {10, 15}, {22, 14}, {25, 17}}) {
                 c.set(x, y, R.red[3]);
                 c.set(x + 1, y, R.red[3]);
                 c.set(x, y + 1, R.red[2]);
             }
             c.set(15, 8, R.oak.last());
             c.set(14, 9, R.oak.last());
             ink(c);
         }},
        {"tronchesi", [](Canvas& c) {
             const Ramps& R = ramps();
             // Wire cutters: two red-sleeved handles crossing at the pivot, steel jaws.
             stroke(c, 6, 29, 14, 15, 4, R.red);
             stroke(c, 14, 29, 17, 15, 4, R.red);
             stroke(c, 15, 16, 20, 4, 3, R.steel);
             stroke(c, 17, 16, 25, 6, 3, R.steel);
             c.circle(16, 15, 2.2, R.steel[4]);
             c.set(16, 15, R.steel[1]);
             ink(c);
         }},
        {"cannello", [](Canvas& c) {
             const Ramps& R = ramps();
             // A blowtorch: the gas can, the valve and the nozzle with a blue flame.
             cylinder(c, 4, 12, 10, 18, Ramp::of({"#0e2a4a", "#1a4a7a", "#2a6aa8", "#4a90d0", "#8ac0f0"}));
             c.ellipse(9, 12, 5, 2, Rgba::parse("#2a6aa8"));
             c.rect(7, 8, 4, 4, R.brass[3]);
             stroke(c, 9, 8, 24, 8, 2.4, R.steel);
             c.rect(12, 5, 3, 3, Rgba::parse("#c83020"));
             Ramp blue = Ramp::of({"#2030a0", "#3060e0", "#80b0ff", "#e0f0ff"});
             for (int i = 0; i < 6; ++i) c.set(25 + i, 8 + (i % 3 == 1 ? -1 : 0), blue.at(1 - i / 6.0));
             c.set(26, 7, blue[2]);
             c.set(26, 9, blue[1]);
             c.hline(5, 12, 24, Rgba::parse("#e8e8e8"));
             ink(c);
         }},
        {"trapano", [](Canvas& c) {
             const Ramps& R = ramps();
             // A hand drill: the yellow body, the grip, the chuck and the bit.
             Ramp yellow = Ramp::of({"#5a3a06", "#9a6a10", "#d8a020", "#f4cc40", "#fff080"});
             c.roundRect(5, 7, 18, 10, 4, yellow[2]);
             c.hline(7, 21, 7, yellow[4]);
             c.hline(6, 21, 16, yellow[0]);
             c.polygon({{9, 16}, {15, 16}, {13, 29}, {6, 29}}, Rgba::parse("#2a2a30"));
             c.vline(8, 18, 28, Rgba::parse("#4a4a54"));
             c.rect(11, 17, 3, 3, Rgba::parse("#c83020"));
             litBox(c, 23, 8, 4, 8, R.steel, 0.6);
             c.hline(27, 30, 12, R.steel[4]);
             c.hline(27, 30, 11, R.steel[2]);
             ink(c);
         }},
        {"seghetto", [](Canvas& c) {
             const Ramps& R = ramps();
             // A hacksaw: the steel bow, the toothed blade, the red handle.
             stroke(c, 8, 8, 28, 8, 2, R.steel);
             stroke(c, 28, 8, 28, 17, 2, R.steel);
             stroke(c, 8, 8, 8, 14, 2, R.steel);
             c.hline(8, 28, 18, R.steel[4]);
             for (int x = 9; x < 28; x += 2) c.set(x, 19, R.steel[2]);
             c.polygon({{3, 14}, {10, 14}, {10, 24}, {6, 28}, {2, 26}, {4, 20}}, R.red[2]);
             c.line(4, 16, 8, 16, R.red[4]);
             c.rect(5, 19, 3, 3, R.red[0]);
             ink(c);
         }},
        {"cicche", [](Canvas& c) {
             // A packet of chewing gum, two sticks sliding out of it.
             Ramp pink = Ramp::of({"#6a1040", "#a82468", "#e04a90", "#f880b8", "#ffc0dc"});
             Ramp foil = Ramp::of({"#5a5e66", "#8a909a", "#c0c6ce", "#eef2f6"});
             c.rect(14, 4, 6, 14, foil[2]);
             c.vline(14, 4, 17, foil[3]);
             c.rect(20, 6, 6, 12, foil[1]);
             c.vline(20, 6, 17, foil[3]);
             litBox(c, 6, 14, 22, 15, pink, 0.55);
             c.rect(6, 19, 22, 4, Rgba::parse("#f4f0e0"));
             for (int x = 9; x < 26; x += 3) c.vline(x, 20, 21, pink[1]);
             c.hline(7, 26, 14, pink[4]);
             ink(c);
         }},
        {"jellybeans", [](Canvas& c) {
             // A little paper bag, open at the top, full of jelly beans, two spilling out.
             const Ramps& R = ramps();
             Ramp bag = R.paper;
             c.polygon({{8, 11}, {24, 11}, {25, 29}, {7, 29}}, bag[3]);
             c.vline(8, 12, 28, bag[1]);
             for (int y = 13; y < 29; y += 4) c.hline(9, 23, y, bag[2]);
             c.hline(7, 25, 29, bag[0]);
             Rgba beans[] = {Rgba::parse("#e8343c"), Rgba::parse("#38c050"), Rgba::parse("#f0d030"), Rgba::parse("#7040d0"), Rgba::parse("#f07a20"), Rgba::parse("#f060b0")};
             int k = 0;
             for (int y = 6; y <= 11; y += 3)
                 for (int x = 8 + (y % 2) * 2; x <= 23; x += 4, ++k) {
                     Rgba b = beans[k % 6];
                     c.ellipse(x + 1, y + 1, 2.2, 1.6, b);
                     c.set(x, y, b.shade(1.5));
                 }
             c.ellipse(28.5, 29.2, 1.6, 1.2, beans[3]);
             c.ellipse(3.2, 29.2, 1.6, 1.2, beans[1]);
             ink(c);
         }},
        {"ciccaMasticata", [](Canvas& c) {
             // Chewed gum: a lumpy wet pink wad with tooth marks.
             Ramp pink = Ramp::of({"#6a1040", "#a82468", "#e04a90", "#f880b8", "#ffd6ea"});
             ball(c, 14, 17, 9, 7, pink);
             ball(c, 21, 14, 6, 5.5, pink, 0.05);
             ball(c, 11, 21, 5, 4, pink, -0.05);
             for (int x : {10, 14, 18}) c.vline(x, 12, 14, pink[1]);
             c.set(17, 11, pink.last());
             c.set(22, 11, pink.last());
             c.set(23, 12, pink.last());
             // A string of gum stretching away.
             c.line(23, 20, 28, 25, pink[3]);
             c.set(28, 26, pink[2]);
             ink(c);
         }},
        {"corda", [](Canvas& c) {
             // A coil of rope, its end hanging loose (drawn to the picture's size).
             double k = c.width() / 32.0;
             rawRopeCoil(c, 14 * k, 17 * k, 10 * k, 6 * k, 3);
             const Ramps& R = ramps();
             stroke(c, 22 * k, 19 * k, 25 * k, 25 * k, 2.6, R.rope);
             c.set(static_cast<int>(25 * k), static_cast<int>(26 * k), R.rope[0]);
             ink(c);
         }},
        {"cordaNinja", [](Canvas& c) {
             // The rope tied to the anchor: a grappling hook.
             rawRopeCoil(c, 10, 24, 8, 4.5, 2);
             const Ramps& R = ramps();
             stroke(c, 15, 22, 20, 12, 2.4, R.rope);
             anchor(c, 22, 1, 0.95, 25, false);
             c.set(19, 11, R.rope[0]);
             c.set(20, 10, R.rope[3]);
             ink(c);
         }},
    };
    return d;
}

}  // namespace

IMAGEGEN_GENERATOR(drawCap1Item, "cap1_item") {
    const std::string& what = ctx.arg(0);
    auto it = drawers().find(what);
    if (it == drawers().end()) throw std::runtime_error("cap1_item: no drawing of '" + what + "'");
    Canvas c = ctx.canvas();
    it->second(c);
    return c;
}

}  // namespace imagegen
