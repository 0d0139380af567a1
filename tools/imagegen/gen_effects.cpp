// Light and weather: beams, glows, clouds, the ripple, breaking ice and the splash, and the
// main menu's background, blood drip and the peeking old man.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "tools/imagegen/art.h"
#include "tools/imagegen/backdrop.h"
#include "tools/imagegen/registry.h"

namespace imagegen {

namespace {
// Alpha in a few dithered steps (beams and glows stay crisp when the game scales them).
uint8_t steppedAlpha(double a, int x, int y, int steps = 6) {
    a = std::clamp(a, 0.0, 1.0) * steps;
    double lo = std::floor(a);
    return static_cast<uint8_t>(std::clamp(((a - lo) > bayer4(x, y) ? lo + 1 : lo) / steps * 255, 0.0, 255.0));
}
}  // namespace

// A cone of light from a ceiling lamp: narrow at the top, wide at the bottom. White: the game
// colours and fades it, down to a tenth, so the cone is nearly solid and its edges crisp, or a
// faded beam would vanish on a lit wall. Frame 2 is a touch dimmer with a dark band (the
// flicker).
IMAGEGEN_GENERATOR(drawBeam, "beam") {
    Sheet s = ctx.sheet();
    s.each([&](Canvas& f, int n) {
        int w = f.width(), h = f.height();
        for (int y = 0; y < h; ++y) {
            double t = double(y) / (h - 1);
            double half = 6 + t * (w / 2.0 - 8);
            for (int x = 0; x < w; ++x) {
                double d = std::abs(x + 0.5 - w / 2.0) / half;
                if (d > 1) continue;
                double a = (d < 0.75 ? 1.0 : (1 - d) / 0.25) * (1 - 0.15 * t);
                if (n == 2) a *= (std::abs(y - h * 0.45) < 10 ? 0.6 : 0.85);
                f.set(x, y, Rgba(255, 250, 235, steppedAlpha(a, x, y)));
            }
        }
    });
    return s.image();
}

// A slanting shaft through a hole in the wall, entering at the left edge and falling to the
// right (the game mirrors it for the other side).
IMAGEGEN_GENERATOR(drawWallBeam, "wallBeam") {
    Sheet s = ctx.sheet();
    s.each([&](Canvas& f, int n) {
        int w = f.width(), h = f.height();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                double u = double(x) / w;                  // along the beam
                double centre = h * 0.25 + u * h * 0.55;   // the shaft falls as it goes
                double half = 12 + u * 50;
                double d = std::abs(y + 0.5 - centre) / half;
                if (d > 1) continue;
                double a = (1 - d) * (1 - u * 0.85);
                // Dust in the light.
                if (gen::hashNoise(x, y, 9 + n) < 0.01) a = std::min(1.0, a + 0.5);
                if (n == 2) a *= 0.8;
                f.set(x, y, Rgba(255, 250, 235, steppedAlpha(a, x, y)));
            }
    });
    return s.image();
}

// A round glow, white (the game fills it yellow or white); frame 2 slightly smaller.
IMAGEGEN_GENERATOR(drawGlowSheet, "glowSheet") {
    Sheet s = ctx.sheet();
    s.each([&](Canvas& f, int n) {
        double r = f.width() / 2.0 - (n == 2 ? 6 : 1);
        for (int y = 0; y < f.height(); ++y)
            for (int x = 0; x < f.width(); ++x) {
                double d = std::hypot(x + 0.5 - f.width() / 2.0, y + 0.5 - f.height() / 2.0) / r;
                if (d >= 1) continue;
                f.set(x, y, Rgba(255, 255, 255, steppedAlpha((1 - d) * (1 - d) * 1.2, x, y, 8)));
            }
    });
    return s.image();
}

// A drifting cloud: pale lilac puffs with a darker belly, edges dithered.
IMAGEGEN_GENERATOR(drawCloud, "cloud") {
    Canvas c = ctx.canvas();
    int w = c.width(), h = c.height();
    Ramp r = Ramp::of({"#5a5070", "#7a7090", "#a098b4", "#c8c2d6", "#e8e4f0"});
    struct Puff {
        double x, y, r;
    };
    std::vector<Puff> puffs;
    for (int i = 0; i < 9; ++i) {
        double px = w * (0.12 + 0.76 * i / 8.0) + ctx.rng.uniform(-8, 8);
        double pr = h * (0.22 + 0.22 * std::sin(M_PI * i / 8.0)) + ctx.rng.uniform(-3, 3);
        puffs.push_back({px, h - 8 - pr * 0.8, pr});
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double best = 1e9, shadeT = 0;
            for (auto& p : puffs) {
                double d = std::hypot(x + 0.5 - p.x, (y + 0.5 - p.y) * 1.1) / p.r;
                if (d < best) {
                    best = d;
                    shadeT = 0.9 - (y + 0.5 - (p.y - p.r)) / (2 * p.r) * 0.75;
                }
            }
            if (best > 1 || y > h - 6) continue;
            if (best > 0.85 && bayer4(x, y) < (best - 0.85) / 0.15) continue;
            c.set(x, y, r.dithered(std::clamp(shadeT, 0.0, 1.0), x, y));
        }
    return c;
}

// The ripple on a puddle: two flattened rings.
IMAGEGEN_GENERATOR(drawRipple, "ripple") {
    Canvas c = ctx.canvas();
    double cx = c.width() / 2.0, cy = c.height() / 2.0;
    c.ellipseOutline(cx, cy, cx - 1, cy - 1, Rgba(220, 235, 255, 220));
    c.ellipseOutline(cx, cy, cx * 0.6, cy * 0.55, Rgba(220, 235, 255, 160));
    c.ellipseOutline(cx, cy, cx * 0.25, cy * 0.25, Rgba(220, 235, 255, 110));
    return c;
}

// Ice giving way: frame 1 whole, then cracks running out from the centre, then the hole.
// The game shows the sheet at a quarter of its size, so every line is drawn thick.
IMAGEGEN_GENERATOR(drawCrashingIce, "crashingIce") {
    Sheet s = ctx.sheet();
    int w = s.frameWidth(), h = s.frameHeight();
    Ramp ice = Ramp::of({"#2a4a6a", "#4a7296", "#78a2c4", "#a8cae2", "#dcefff"});
    struct Crack {
        std::vector<std::pair<int, int>> pts;
        int depth;
    };
    std::vector<Crack> cracks;
    std::function<void(double, double, double, double, int)> grow = [&](double x, double y, double a, double len, int depth) {
        Crack k{{}, depth};
        for (double d = 0; d < len; d += 12) {
            k.pts.push_back({static_cast<int>(x), static_cast<int>(y)});
            a += ctx.rng.uniform(-0.18, 0.18);
            x += std::cos(a) * 12;
            y += std::sin(a) * 12;
            if (depth < 2 && ctx.rng.chance(0.08)) grow(x, y, a + ctx.rng.uniform(-0.9, 0.9), len * 0.45, depth + 1);
        }
        cracks.push_back(k);
    };
    for (int i = 0; i < 9; ++i) grow(w / 2.0, h / 2.0, i * 2 * M_PI / 9 + ctx.rng.uniform(-0.25, 0.25), ctx.rng.uniform(170, 240), 0);
    // The hole's jagged rim.
    std::vector<Point> rim;
    for (int i = 0; i < 22; ++i) {
        double a = i * 2 * M_PI / 22, r = (i % 2 ? 0.2 : 0.27) * w + ctx.rng.uniform(-10, 10);
        rim.push_back({static_cast<int>(w / 2.0 + std::cos(a) * r), static_cast<int>(h / 2.0 + std::sin(a) * r * 0.95)});
    }
    s.each([&](Canvas& f, int n) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                double d = std::hypot((x + 0.5 - w / 2.0) / (w / 2.0), (y + 0.5 - h / 2.0) / (h / 2.0));
                if (d > 1) continue;
                // Pale, with soft streaks of frozen bubbles.
                double streak = std::sin((x + y * 0.6) / 37.0) * 0.06;
                double t = 0.8 - d * 0.35 + streak + (gen::hashNoise(x / 20, y / 20, 3) - 0.5) * 0.12;
                f.set(x, y, ice.dithered(std::clamp(t, 0.0, 1.0), x, y));
            }
        double reach = n == 1 ? 0 : n == 2 ? 0.35 : n == 3 ? 0.7 : 1.0;
        for (auto& k : cracks) {
            int upto = static_cast<int>(k.pts.size() * reach);
            if (k.depth > 0 && n < 3) upto = 0;
            int thick = k.depth == 0 ? 10 : 6;
            for (int i = 0; i + 1 < upto; ++i) {
                f.line(k.pts[i].first + 4, k.pts[i].second + 4, k.pts[i + 1].first + 4, k.pts[i + 1].second + 4, ice.last(), thick / 2);
                f.line(k.pts[i].first, k.pts[i].second, k.pts[i + 1].first, k.pts[i + 1].second, ice[0], thick);
            }
        }
        if (n == 4) {
            f.polygon(rim, ice.last());
            std::vector<Point> inner;
            for (auto p : rim) inner.push_back({w / 2 + (p.x - w / 2) * 9 / 10, h / 2 + (p.y - h / 2) * 9 / 10});
            f.polygon(inner, Rgba::parse("#040a16"));
            // Black water with a cold sheen and a few floating shards.
            f.ellipse(w / 2.0 - 30, h / 2.0 - 40, 60, 10, Rgba(120, 170, 220, 60));
            for (int i = 0; i < 5; ++i) {
                int sx = w / 2 + ctx.rng.range(-90, 60), sy = h / 2 + ctx.rng.range(-70, 60);
                f.polygon({{sx, sy}, {sx + 40, sy + 8}, {sx + 30, sy + 26}, {sx + 4, sy + 20}}, ice[3]);
                f.line(sx, sy, sx + 40, sy + 8, ice.last(), 3);
            }
        }
        // Cracks stop at the edge of the ice.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (std::hypot((x + 0.5 - w / 2.0) / (w / 2.0), (y + 0.5 - h / 2.0) / (h / 2.0)) > 1) f.set(x, y, kClear);
        f.outline(ice[0]);
    });
    return s.image();
}

// A splash at a walker's feet: four frames of a spray rising and falling (the game shows 1 and 4).
IMAGEGEN_GENERATOR(drawSplash, "splash") {
    Sheet s = ctx.sheet();
    Ramp water = Ramp::of({"#2a4a8a", "#4a7ac0", "#8ab8e8", "#e0f0ff"});
    s.each([&](Canvas& f, int n) {
        int w = f.width(), h = f.height();
        double rise = n == 1 ? 0.5 : n == 2 ? 1.0 : n == 3 ? 0.8 : 0.35;
        f.ellipse(w / 2.0, h - 4, w * 0.4, 3.5, water[1].withAlpha(200));
        f.ellipseOutline(w / 2.0, h - 4, w * 0.44, 4, water[2]);
        gen::Rng r(gen::hashName("splash") + static_cast<uint64_t>(n));
        for (int i = 0; i < 26; ++i) {
            double side = r.uniform(-1, 1);
            int x = static_cast<int>(w / 2.0 + side * w * 0.4);
            int top = h - 4 - static_cast<int>((1 - std::abs(side) * 0.7) * rise * (h - 8) * r.uniform(0.5, 1.0));
            f.vline(x, top, h - 5, water[r.range(1, 2)]);
            f.set(x, top - 1, water[3]);
            if (i % 3 == 0) f.set(x + (side > 0 ? 2 : -2), top - 3, water[3]);
        }
    });
    return s.image();
}

// The main menu's backdrop: the villa on its hill under a blood moon, drawn bright because the
// menu greys it to half.
IMAGEGEN_GENERATOR(drawMenuBackground, "menuBackground") {
    Canvas c = ctx.canvas();
    const ChapterPalette& pal = ctx.palette("cap1");
    Backdrop b(c, pal, ctx.rng);
    b.layer("sky", "ramp=#12040a,#240814,#3a0c1e,#561428,#7a2030,#a02c34 stars=120");
    b.layer("glow", "x=470 y=90 r=110 color=#ff3a30 alpha=0.35");
    b.layer("ellipse", "x=470 y=90 rx=36 ry=36 color=#e0443a");
    b.layer("ellipse", "x=462 y=84 rx=30 ry=30 color=#f06a4e");
    b.layer("clouds", "y=60 h=70 count=8 ramp=#1a0610,#2e0c18,#441422 alpha=0.9");
    b.layer("hills", "y=250 amp=40 scale=200 ramp=#06020a,#0e0612,#180a1c,#22102a");
    b.layer("house", "x=200 base=246 w=170 h=70 ramp=#140812,#22101e,#32182a,#44223a roof=roof frame=wood floors=2 windows=3 lit=2,4 tower=1");
    b.layer("forest", "x0=360 x1=700 base=300 count=14 h=90..160 kind=dead ramp=#040205,#0a050c,#140a16 spread=20");
    b.layer("forest", "x0=-40 x1=120 base=310 count=6 h=100..170 kind=dead ramp=#040205,#0a050c,#140a16 spread=20");
    b.layer("fog", "y=230 h=70 color=#3a1020 alpha=0.4");
    b.layer("ground", "y=300 ramp=#040204,#0a060a,#120a12 texture=grass");
    b.layer("vignette", "strength=0.6");
    return c;
}

// The blood that runs down the menu: a dripping edge across the top, each drip with its drop.
IMAGEGEN_GENERATOR(drawBloodDrip, "bloodDrip") {
    Canvas c = ctx.canvas();
    int w = c.width(), h = c.height();
    Ramp blood = Ramp::of({"#2a0206", "#5a060e", "#8a0c18", "#b81624", "#e03040"});
    std::vector<int> len(static_cast<size_t>(w));
    for (int x = 0; x < w; ++x) len[static_cast<size_t>(x)] = 10 + static_cast<int>(art::noise1(x, 30, 17) * 14);
    int x = 0;
    while (x < w) {
        int dw = ctx.rng.range(3, 7), dl = ctx.rng.range(10, h - 16);
        if (ctx.rng.chance(0.45))
            for (int k = 0; k < dw && x + k < w; ++k) {
                double shape = std::sin(M_PI * (k + 0.5) / dw);
                len[static_cast<size_t>(x + k)] = std::max(len[static_cast<size_t>(x + k)], static_cast<int>(dl * (0.75 + 0.25 * shape)));
            }
        x += dw + ctx.rng.range(2, 16);
    }
    for (int xx = 0; xx < w; ++xx) {
        int l = len[static_cast<size_t>(xx)];
        for (int y = 0; y < l; ++y) {
            double t = 0.45 + 0.3 * (1 - double(y) / l) + (xx % 7 == 2 ? 0.15 : 0);
            c.set(xx, y, blood.dithered(std::clamp(t, 0.0, 1.0), xx, y));
        }
        // The bead at the tip of each long drip.
        if (l > 30 && (xx == 0 || len[static_cast<size_t>(xx - 1)] < l - 8)) c.circle(xx + 2, l + 1, 3, blood[2]);
    }
    c.outline(blood[0]);
    return c;
}

}  // namespace imagegen
