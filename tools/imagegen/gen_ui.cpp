// The game shell's interface pieces: the splash emblem, the panel, the round buttons and arrows
// of the button bar, the title wordmark and the share banner.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/imagegen/art.h"
#include "tools/imagegen/backdrop.h"
#include "tools/imagegen/pixel_font.h"
#include "tools/imagegen/registry.h"

namespace imagegen {

namespace {

// A small picture written inline, one character per pixel ('.' clear), with its colours.
Canvas miniGrid(const std::vector<std::string>& rows, const std::vector<std::pair<char, Rgba>>& colours) {
    int w = rows.empty() ? 0 : static_cast<int>(rows[0].size());
    Canvas c(w, static_cast<int>(rows.size()));
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < w && x < static_cast<int>(rows[static_cast<size_t>(y)].size()); ++x)
            for (auto& [k, col] : colours)
                if (rows[static_cast<size_t>(y)][static_cast<size_t>(x)] == k) c.set(x, y, col);
    return c;
}

// ---- neon tubes ----
struct Tube {
    std::vector<std::pair<double, double>> pts;  // a polyline
    Rgba color;
    int group;  // which tubes fail together
};

std::vector<std::pair<double, double>> arc(double cx, double cy, double rx, double ry, double a0, double a1, int n) {
    std::vector<std::pair<double, double>> p;
    for (int i = 0; i <= n; ++i) {
        double a = a0 + (a1 - a0) * i / n;
        p.push_back({cx + std::cos(a) * rx, cy + std::sin(a) * ry});
    }
    return p;
}

void strokeTube(Canvas& c, const Tube& t, bool lit, double brightness) {
    auto seg = [&](auto fn) {
        for (size_t i = 0; i + 1 < t.pts.size(); ++i) fn(t.pts[i], t.pts[i + 1]);
    };
    if (lit) {
        // Halo first, from every point of the tube.
        Canvas halo(c.width(), c.height());
        seg([&](auto a, auto b) {
            int steps = static_cast<int>(std::hypot(b.first - a.first, b.second - a.second)) + 1;
            for (int s = 0; s <= steps; s += 2) {
                double x = a.first + (b.first - a.first) * s / steps, y = a.second + (b.second - a.second) * s / steps;
                for (int yy = static_cast<int>(y) - 7; yy <= static_cast<int>(y) + 7; ++yy)
                    for (int xx = static_cast<int>(x) - 7; xx <= static_cast<int>(x) + 7; ++xx) {
                        double d = std::hypot(xx + 0.5 - x, yy + 0.5 - y);
                        if (d > 7) continue;
                        int al = static_cast<int>((1 - d / 7) * 110 * brightness);
                        Rgba cur = halo.get(xx, yy);
                        if (al > cur.a) halo.set(xx, yy, t.color.withAlpha(static_cast<uint8_t>(al)));
                    }
            }
        });
        // Quantise the halo to three alpha steps with dithering: crisp, not smeared.
        for (int y = 0; y < halo.height(); ++y)
            for (int x = 0; x < halo.width(); ++x) {
                Rgba h = halo.get(x, y);
                if (!h.a) continue;
                double q = h.a / 40.0, lo = std::floor(q);
                int a = static_cast<int>(((q - lo) > bayer4(x, y) ? lo + 1 : lo) * 40);
                if (a > 0) c.blend(x, y, h.withAlpha(static_cast<uint8_t>(std::min(a, 255))));
            }
    }
    Rgba tube = lit ? t.color.shade(0.6 + 0.4 * brightness) : Rgba(42, 26, 48);
    Rgba core = lit ? t.color.mix(kWhite, 0.65 * brightness) : Rgba(62, 46, 70);
    seg([&](auto a, auto b) {
        c.line(static_cast<int>(std::lround(a.first)), static_cast<int>(std::lround(a.second)), static_cast<int>(std::lround(b.first)),
               static_cast<int>(std::lround(b.second)), tube, 3);
    });
    seg([&](auto a, auto b) {
        c.line(static_cast<int>(std::lround(a.first)), static_cast<int>(std::lround(a.second)), static_cast<int>(std::lround(b.first)),
               static_cast<int>(std::lround(b.second)), core, 1);
    });
}

}  // namespace

// Our studio's emblem as a neon sign: a ring, a plum and its leaf. Frame 1 all tubes dark, 2 all
// lit, 3 the leaf and stem dead with the plum dimmed, 4 the ring dead.
IMAGEGEN_GENERATOR(drawNeonEmblem, "neonEmblem") {
    Sheet s = ctx.sheet();
    std::vector<Tube> tubes;
    const double cx = 80, cy = 66;
    tubes.push_back({arc(cx, cy, 56, 52, 0, 2 * M_PI, 64), Rgba(255, 40, 90), 0});
    tubes.push_back({arc(cx, cy, 49, 45, 0.3, 1.25, 10), Rgba(255, 40, 90), 0});  // an inner tick of the ring
    // The plum: a full body and the crease down its front.
    tubes.push_back({arc(cx, cy + 6, 26, 28, -M_PI / 2 + 0.35, 3 * M_PI / 2 - 0.35, 40), Rgba(190, 70, 255), 1});
    tubes.push_back({arc(cx - 30, cy + 6, 26, 26, -0.45, 0.55, 10), Rgba(190, 70, 255), 1});
    // Stem and leaf.
    tubes.push_back({{{cx, cy - 20}, {cx + 2, cy - 28}, {cx + 6, cy - 34}}, Rgba(120, 255, 110), 2});
    auto leaf1 = arc(cx + 20, cy - 30, 14, 7, M_PI, 2 * M_PI, 12);
    auto leaf2 = arc(cx + 20, cy - 30, 14, 7, 0, M_PI, 12);
    std::vector<std::pair<double, double>> leaf(leaf1);
    leaf.insert(leaf.end(), leaf2.begin(), leaf2.end());
    tubes.push_back({leaf, Rgba(120, 255, 110), 2});
    tubes.push_back({{{cx + 7, cy - 30}, {cx + 30, cy - 30}}, Rgba(120, 255, 110), 2});
    // A glint on the plum.
    tubes.push_back({arc(cx + 2, cy + 6, 17, 19, -2.6, -2.0, 5), Rgba(255, 200, 255), 1});
    s.each([&](Canvas& f, int n) {
        // The mounting: four screws and a faint backing plate, so an unlit frame still reads.
        for (auto [sx, sy] : {std::pair{12, 12}, {147, 12}, {12, 115}, {147, 115}}) {
            f.circle(sx + 0.5, sy + 0.5, 2, Rgba(46, 40, 52));
            f.set(sx, sy, Rgba(90, 84, 96));
        }
        for (auto& t : tubes) {
            bool lit = n == 2 || (n == 3 && t.group != 2) || (n == 4 && t.group != 0);
            double b = (n == 3 && t.group == 1) ? 0.55 : 1.0;
            strokeTube(f, t, lit, b);
        }
    });
    return s.image();
}

// The panel: a parchment sheet in a riveted frame, drawn light because every use tints it.
IMAGEGEN_GENERATOR(drawPanel, "panel") {
    Canvas c = ctx.canvas();
    int w = c.width(), h = c.height();
    Ramp parchment = Ramp::of({"#9a8a78", "#b8a894", "#cdbfa8", "#ddd2bc", "#ebe3d0"});
    c.rect(0, 0, w, h, Rgba::parse("#cdbfa8"));
    c.valueNoise(6, 6, w - 12, h - 12, parchment, 18, ctx.rng.next());
    // Stains and a darkened edge, as old paper.
    for (int i = 0; i < 6; ++i) {
        double sx = ctx.rng.uniform(20, w - 20), sy = ctx.rng.uniform(20, h - 20), r = ctx.rng.uniform(6, 16);
        c.ellipseOutline(sx, sy, r, r * 0.8, Rgba(140, 120, 100, 110));
    }
    for (int y = 6; y < h - 6; ++y)
        for (int x = 6; x < w - 6; ++x) {
            int d = std::min({x - 6, y - 6, w - 7 - x, h - 7 - y});
            if (d < 8 && (8 - d) / 8.0 > bayer4(x, y) + 0.15) c.set(x, y, c.get(x, y).shade(0.82));
        }
    // Frame: dark, light bevel, dark, all at least two pixels so a squashed panel keeps it.
    Rgba dark = Rgba::parse("#1c1410"), mid = Rgba::parse("#7a6a58"), light = Rgba::parse("#f4ecdc");
    c.frame(0, 0, w, h, dark, 2);
    c.frame(2, 2, w - 4, h - 4, light, 2);
    c.frame(4, 4, w - 8, h - 8, mid, 1);
    c.frame(5, 5, w - 10, h - 10, dark, 1);
    for (auto [rx, ry] : {std::pair{3, 3}, {w - 6, 3}, {3, h - 6}, {w - 6, h - 6}}) {
        c.rect(rx - 1, ry - 1, 5, 5, dark);
        c.rect(rx, ry, 3, 3, mid);
        c.set(rx, ry, light);
    }
    return c;
}

namespace {
// A round bar button, size x size (32 for the bar's buttons; the sheet magnifies it): an iron rim
// around a red dome, an icon on top. The rim keeps its pixel widths at any size. lit: the "on" frame.
Canvas roundButton(const Canvas& icon, bool lit, int size = 32) {
    Canvas b(size, size);
    const double c = size / 2.0, k = size / 32.0;
    b.circle(c, c, c - 0.5, Rgba::parse("#0c0406"));
    b.circle(c, c, c - 1.5, Rgba::parse("#4a3a40"));
    b.circle(c, c - 0.5, c - 3, Rgba::parse("#8a7a80"));
    b.circle(c, c + 0.5, c - 3, Rgba::parse("#2a1a20"));
    b.circle(c, c, c - 3.5, Rgba::parse("#1a0608"));
    Ramp dome = lit ? Ramp::of({"#6a0810", "#a81220", "#de2a36", "#ff6a60"}) : Ramp::of({"#2e0408", "#560810", "#7e1018", "#a42a30"});
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double d = std::hypot(x + 0.5 - c, y + 0.5 - c);
            if (d > c - 4.5) continue;
            double t = 1 - std::clamp((x + y - 2 * (c - 6)) / (26.0 * k), 0.0, 1.0);
            b.set(x, y, dome.dithered(t * 0.9, x, y));
        }
    // A glint on the dome.
    const int g = static_cast<int>(c) - 16;
    b.rect(9 + g, 8 + g, 3, 2, Rgba(255, 255, 255, lit ? 200 : 90));
    b.set(8 + g, 10 + g, Rgba(255, 255, 255, lit ? 150 : 60));
    int ix = size / 2 - icon.width() / 2, iy = size / 2 - icon.height() / 2;
    Canvas shadow = icon;
    shadow.silhouette(Rgba::parse("#1a0206"));
    b.blit(shadow, ix + 1, iy + 1);
    Canvas ic = icon;
    if (!lit) ic.tint(Rgba(190, 170, 160));
    b.blit(ic, ix, iy);
    if (lit) art::glow(b, c, c, c - 1, Rgba(255, 120, 80), 0.2);
    return b;
}

Canvas buttonIcon(const std::string& which) {
    std::vector<std::pair<char, Rgba>> cols = {{'k', Rgba::parse("#2a0a08")}, {'w', Rgba::parse("#fff4d8")}, {'y', Rgba::parse("#ffd070")},
                                               {'b', Rgba::parse("#8a5a2a")}, {'B', Rgba::parse("#c08040")}, {'g', Rgba::parse("#e8c060")}};
    if (which == "alert")
        return miniGrid({"..wwww..", "..wwww..", "..wwwy..", "..wwwy..", "...wy...", "...wy...", "...wy...", "........", "...ww...", "..wwyy..",
                         "...yy..."},
                        cols);
    if (which == "bag")
        return miniGrid({"....kkkk....", "...k....k...", "...k....k...", ".kkkkkkkkkk.", "kBBBBBBBBBBk", "kBBBBggBBBBk", "kBBBBgyBBBBk", "kbbbbbbbbbbk",
                         "kBBBBBBBBBBk", "kBBBBBBBBBBk", "kbbbbbbbbbbk", ".kkkkkkkkkk."},
                        cols);
    if (which == "down")
        return miniGrid({"...wwww...", "...wwww...", "...wwwy...", "...wwwy...", "wwwwwwwwyy", ".wwwwwwyy.", "..wwwwyy..", "...wwyy...", "....wy...."},
                        cols);
    throw std::runtime_error("unknown button icon '" + which + "' (alert, bag, down)");
}
}  // namespace

// red_alertButton, red_inventarioButton: frame 1 lit ("on"), frame 2 at rest ("off").
IMAGEGEN_GENERATOR(drawButton, "button") {
    Sheet s = ctx.sheet();
    Canvas icon = buttonIcon(ctx.opt("icon", "alert"));
    int k = s.frameWidth() / 32;
    s.each([&](Canvas& f, int n) { f.paste(roundButton(icon, n == 1).scaled(k), 0, 0); });
    return s.image();
}

// The walking arrows: a round button whose arrow points down at rotation 0 (the game turns it to
// 90 for left, 270 for right, 180 for up). Frame 1 at rest ("off"), frame 2 pressed ("on").
// The bar shows a frame at 0.8 with its centre 30 above the canvas's bottom edge, so only the
// middle 75 of the 100 fit on screen: the button is 72 across (36 magnified twice), with clear
// margins all round, whichever way the game turns it.
IMAGEGEN_GENERATOR(drawArrow, "arrow") {
    Sheet s = ctx.sheet();
    Canvas icon = buttonIcon("down");
    const int fw = s.frameWidth(), fh = s.frameHeight();
    const int base = std::max(8, std::min(fw, fh) * 36 / 100);
    s.each([&](Canvas& f, int n) {
        Canvas b = roundButton(icon, n == 2, base).scaled(2);
        f.paste(b, (fw - b.width()) / 2, (fh - b.height()) / 2);
    });
    return s.image();
}

// The game's title wordmark, drawn pale (the menu fills it with its blinking red): tall letters
// with a bevel and blood running from their feet.
IMAGEGEN_GENERATOR(drawTitle, "title") {
    Canvas c = ctx.canvas();
    const std::string word = ctx.opt("text", "BRINDLEMOOR");
    const int k = 11;
    int tw = textWidth(word, k);
    int x0 = (c.width() - tw) / 2, y0 = 4;
    Canvas letters(c.width(), c.height());
    drawText(letters, word, x0, y0, kWhite, k);
    // Drips from some of the letters' lower edges.
    for (int x = x0; x < x0 + tw; x += k) {
        if (!ctx.rng.chance(0.5)) continue;
        int bottom = y0 + 7 * k - 1;
        int dx = x + ctx.rng.range(2, k - 5);
        if (letters.get(dx, bottom).a == 0 || letters.get(dx + 2, bottom).a == 0) continue;
        int len = ctx.rng.range(4, c.height() - bottom - 5);
        letters.rect(dx, bottom, 3, len, kWhite);
        letters.circle(dx + 1.5, bottom + len, 2.5, kWhite);
    }
    // Worn edges: bites out of the letters' outer pixels.
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            if (letters.get(x, y).a && (!letters.get(x, y - 1).a || !letters.get(x - 1, y).a || !letters.get(x + 1, y).a) &&
                gen::hashNoise(x / 2, y / 2, 5) < 0.18)
                letters.set(x, y, kClear);
    // Shade: light along the top-left, grey toward the bottom right, a dark outline.
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            if (!letters.get(x, y).a) continue;
            bool edgeTL = !letters.get(x - 2, y).a || !letters.get(x, y - 2).a;
            bool edgeBR = !letters.get(x + 2, y).a || !letters.get(x, y + 2).a;
            double t = 0.82 - 0.25 * (y - y0) / (7.0 * k);
            if (edgeTL) t = 1.0;
            if (edgeBR) t = 0.5;
            int v = static_cast<int>(std::clamp(t, 0.0, 1.0) * 255);
            // Cracks.
            if (gen::hashNoise(x / 3, y / 5, 77) < 0.04) v = v * 6 / 10;
            c.set(x, y, Rgba(static_cast<uint8_t>(v), static_cast<uint8_t>(v), static_cast<uint8_t>(v)));
        }
    c.outline(Rgba(30, 30, 30));
    return c;
}

// The picture shared with the store link: the villa at night under the title.
IMAGEGEN_GENERATOR(drawBanner, "banner") {
    Canvas c = ctx.canvas();
    const ChapterPalette& pal = ctx.palette("cap1");
    Backdrop b(c, pal, ctx.rng);
    b.layer("sky", "ramp=sky stars=90 moon=400,50,16");
    b.layer("hills", "y=170 amp=16 ramp=hill");
    b.layer("forest", "x0=-20 x1=120 base=205 count=6 h=60..90 kind=pine ramp=pine");
    b.layer("forest", "x0=360 x1=500 base=205 count=6 h=60..90 kind=pine ramp=pine");
    b.layer("house", "x=240 base=215 w=200 h=70 ramp=wall roof=roof frame=wood floors=2 windows=4 lit=2,7 tower=1");
    b.layer("ground", "y=214 ramp=grass texture=grass");
    b.layer("fog", "y=190 h=30 color=#3a2a4c alpha=0.35");
    b.layer("vignette", "strength=0.5");
    // The wordmark in blood red, with a dark shadow.
    const std::string word = "BRINDLEMOOR";
    int k = 6, tw = textWidth(word, k);
    int x0 = (c.width() - tw) / 2, y0 = 16;
    drawText(c, word, x0 + 2, y0 + 3, Rgba(10, 2, 4), k);
    drawText(c, word, x0, y0, Rgba(190, 22, 30), k);
    for (int x = x0; x < x0 + tw; ++x)
        for (int y = y0; y < y0 + k * 2; ++y)
            if (c.get(x, y) == Rgba(190, 22, 30)) c.set(x, y, Rgba(232, 60, 60));
    return c;
}

}  // namespace imagegen
