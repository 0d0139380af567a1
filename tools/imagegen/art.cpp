/*
 * Draws scenery, wall and floor surfaces and furniture pixel by pixel onto a caller's canvas. Rows
 * grow downwards; surfaces and openings are placed by their top left corner, while trees and
 * standing furniture take a base row and build upwards. Most shading computes a brightness from 0
 * to 1 and lets a colour ramp dither it, with low ramp entries used as the dark ones. Later pixels
 * cover earlier ones, so the order of the calls is part of each picture. Variation comes from a
 * passed generator or a seed, so adding or moving a random draw changes everything drawn after it.
 */
#include "tools/imagegen/art.h"

#include <algorithm>
#include <cmath>

namespace imagegen::art {

// Smooth one-dimensional noise: random values at whole steps of scale, eased between neighbours,
// with finer and weaker layers added. Dividing by the summed weights (1.5 for two layers) keeps
// the result within the range of the hash. octaves must be at least 1, or this divides zero by
// zero.
double noise1(double x, double scale, uint64_t seed, int octaves) {
    double total = 0, amp = 1, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        double p = x / scale;
        // floor, not a plain cast, keeps the noise continuous below zero: -0.5 belongs to cell -1
        // with fraction 0.5.
        int i = static_cast<int>(std::floor(p));
        double f = p - i;
        f = f * f * (3 - 2 * f);
        // The layer number goes into the hash, so each layer has its own values.
        double a = gen::hashNoise(i, o, seed), b = gen::hashNoise(i + 1, o, seed);
        total += (a + (b - a) * f) * amp;
        norm += amp;
        amp *= 0.5;
        scale *= 0.5;
    }
    return total / norm;
}

void bevelBox(Canvas& c, int x, int y, int w, int h, const Ramp& r, bool outline, int bevel) {
    int n = r.size();
    // Takes the middle of the ramp and its two neighbours, clamped for short ramps. Five colours
    // give face 2, light 3 and dark 1, with 0 left for the outline.
    Rgba face = r[n / 2], light = r[std::min(n - 1, n / 2 + 1)], dark = r[std::max(0, n / 2 - 1)];
    c.rect(x, y, w, h, face);
    // Each pass moves one pixel inwards. The dark lines come after the light ones and so win the
    // two corners they share, bottom left and top right.
    for (int b = 0; b < bevel; ++b) {
        c.hline(x + b, x + w - 1 - b, y + b, light);
        c.vline(x + b, y + b, y + h - 1 - b, light);
        c.hline(x + b, x + w - 1 - b, y + h - 1 - b, dark);
        c.vline(x + w - 1 - b, y + b, y + h - 1 - b, dark);
    }
    // The outline lies outside the given box, so an outlined box covers one more pixel on each
    // side.
    if (outline) c.frame(x - 1, y - 1, w + 2, h + 2, r[0]);
}

// A soft round light whose strength falls with the square of the distance to the rim. It blends
// over what is there, so its place in the drawing order decides what it tints.
void glow(Canvas& c, double cx, double cy, double r, Rgba color, double maxAlpha) {
    for (int y = static_cast<int>(cy - r); y <= static_cast<int>(cy + r); ++y)
        for (int x = static_cast<int>(cx - r); x <= static_cast<int>(cx + r); ++x) {
            double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / r;
            if (d >= 1) continue;
            double a = maxAlpha * (1 - d) * (1 - d);
            // Four alpha steps, dithered between.
            double q = a * 4 / std::max(maxAlpha, 1e-6);
            double lo = std::floor(q);
            double step = ((q - lo) > bayer4(x, y) ? lo + 1 : lo) / 4 * maxAlpha;
            if (step <= 0) continue;
            c.blend(x, y, color.withAlpha(static_cast<uint8_t>(std::clamp(step * 255, 0.0, 255.0))));
        }
}

void moon(Canvas& c, int cx, int cy, int r, const Ramp& ramp) {
    // The halo comes first so that the disc covers its bright centre.
    glow(c, cx, cy, r * 3.0, ramp.last(), 0.25);
    for (int y = -r; y <= r; ++y)
        for (int x = -r; x <= r; ++x) {
            double d = std::hypot(x + 0.5, y + 0.5);
            if (d > r) continue;
            // Lit from the upper left.
            double t = 1 - std::clamp((x + y) / (2.0 * r) + 0.5, 0.0, 1.0) * 0.7 - d / r * 0.2;
            c.set(cx + x, cy + y, ramp.dithered(t, cx + x, cy + y));
        }
    // Offsets and radius as fractions of the moon's radius: at radius 20 the first crater sits 6
    // left and 4 up and is 4.4 in radius.
    struct Crater {
        double dx, dy, rr;
    } craters[] = {{-0.3, -0.2, 0.22}, {0.25, 0.1, 0.16}, {-0.05, 0.4, 0.12}, {0.35, -0.35, 0.1}};
    for (auto& k : craters) {
        double kx = cx + k.dx * r, ky = cy + k.dy * r, kr = std::max(1.0, k.rr * r);
        for (int y = static_cast<int>(ky - kr); y <= static_cast<int>(ky + kr); ++y)
            for (int x = static_cast<int>(kx - kr); x <= static_cast<int>(kx + kr); ++x)
                if (std::hypot(x + 0.5 - kx, y + 0.5 - ky) <= kr && std::hypot(x + 0.5 - cx, y + 0.5 - cy) <= r)
                    c.set(x, y, c.get(x, y).shade(0.82));
    }
}

void pine(Canvas& c, int x, int base, int h, const Ramp& r, gen::Rng& rng) {
    int trunkH = std::max(3, h / 8);
    c.rect(x - 1, base - trunkH, 3, trunkH + 1, r[0]);
    int tiers = std::max(3, h / 14);
    int top = base - h;
    // The extra 4 rows make each tier overlap the next. A height of 56 gives a trunk of 7, four
    // tiers 16 rows tall, and starts 0, 11, 23 and 35 rows below the top.
    int tierH = (h - trunkH) / tiers + 4;
    for (int t = 0; t < tiers; ++t) {
        int ty = top + t * (h - trunkH - 2) / tiers;
        // Lower tiers are wider: at height 56 the half width goes from 6 to 17, give or take one
        // for an uneven outline.
        int half = 3 + (t + 1) * h / (tiers * 4) + rng.range(-1, 1);
        for (int yy = 0; yy < tierH; ++yy) {
            // Each tier is a triangle that reaches its full half width on its last row.
            int w = half * (yy + 1) / tierH;
            for (int xx = -w; xx <= w; ++xx) {
                // Light from the left; the rim of each tier is darker underneath.
                double t2 = 0.35 + (xx < 0 ? 0.35 * (-xx) / (w + 1.0) : -0.2 * xx / (w + 1.0)) - (yy > tierH - 3 ? 0.25 : 0);
                c.set(x + xx, ty + yy, r.dithered(std::clamp(t2, 0.0, 1.0), x + xx, ty + yy));
            }
            // Ragged needle edge.
            if (yy == tierH - 1)
                for (int xx = -w; xx <= w; xx += 2) c.set(x + xx, ty + yy + 1, r[0]);
        }
    }
    c.set(x, top - 1, r[1]);
}

namespace {
// Draws one limb and then two or three shorter ones from its tip, recursively. The angle is in
// radians, with half of pi pointing up, so y is subtracted. Depth and the length test both end the
// recursion; a start depth of 5 gives at most 121 limbs.
void branch(Canvas& c, double x, double y, double angle, double len, int depth, Rgba col, gen::Rng& rng) {
    if (depth <= 0 || len < 2) return;
    double x2 = x + std::cos(angle) * len, y2 = y - std::sin(angle) * len;
    c.line(static_cast<int>(x), static_cast<int>(y), static_cast<int>(x2), static_cast<int>(y2), col, depth > 2 ? 2 : 1);
    int kids = rng.range(2, 3);
    for (int k = 0; k < kids; ++k)
        branch(c, x2, y2, angle + rng.uniform(-0.8, 0.8), len * rng.uniform(0.55, 0.75), depth - 1, col, rng);
}
}  // namespace

void deadTree(Canvas& c, int x, int base, int h, const Ramp& r, gen::Rng& rng) {
    int trunkW = std::max(2, h / 14);
    int trunkH = h * 45 / 100;
    for (int yy = 0; yy < trunkH; ++yy) {
        // The sideways bend is a slow sine along the height. x shifts its phase, so trees in
        // different places lean differently.
        int sway = static_cast<int>(std::sin(yy * 0.08 + x) * 1.5);
        // The foot flares out by 4, 3, 2 and 1 pixels over the lowest four rows.
        int w = trunkW + (yy < 4 ? 4 - yy : 0);
        for (int xx = -w; xx <= w; ++xx) c.set(x + xx + sway, base - yy, xx < 0 ? r[1] : r[0]);
    }
    // Must stay the same formula as the sway above, taken at the trunk's top, or the limbs would
    // start beside the trunk.
    int topX = x + static_cast<int>(std::sin(trunkH * 0.08 + x) * 1.5);
    branch(c, topX, base - trunkH, M_PI / 2 + rng.uniform(-0.2, 0.2), h * 0.3, 5, r[0], rng);
    // Two side limbs start at 80 and 70 percent of the trunk height. Angles above half of pi lean
    // left, smaller ones right.
    branch(c, topX, base - trunkH * 0.8, M_PI / 2 + 0.7, h * 0.22, 4, r[0], rng);
    branch(c, topX, base - trunkH * 0.7, M_PI / 2 - 0.8, h * 0.22, 4, r[0], rng);
}

void leafyTree(Canvas& c, int x, int base, int h, const Ramp& trunk, const Ramp& leaves, gen::Rng& rng) {
    int trunkH = h / 3;
    int tw = std::max(2, h / 16);
    c.rect(x - tw, base - trunkH, tw * 2 + 1, trunkH + 1, trunk[0]);
    // The left half is painted again in the next colour as the lit side; a ramp with one colour
    // falls back to that colour.
    c.rect(x - tw, base - trunkH, tw, trunkH + 1, trunk[std::min(1, trunk.size() - 1)]);
    int crownR = h / 3;
    int cy = base - trunkH - crownR / 2;
    // The crown is nine overlapping discs around a centre half a crown radius above the trunk's
    // top. For a height of 48 that is 24 rows above the base, with disc radii from 7.2 to 11.2.
    for (int i = 0; i < 9; ++i) {
        double bx = x + rng.uniform(-crownR * 0.8, crownR * 0.8), by = cy + rng.uniform(-crownR * 0.6, crownR * 0.5);
        double br = crownR * rng.uniform(0.45, 0.7);
        for (int yy = static_cast<int>(by - br); yy <= static_cast<int>(by + br); ++yy)
            for (int xx = static_cast<int>(bx - br); xx <= static_cast<int>(bx + br); ++xx) {
                double dx = (xx + 0.5 - bx) / br, dy = (yy + 0.5 - by) / br;
                double d = dx * dx + dy * dy;
                if (d > 1) continue;
                // Each disc is shaded as a ball lit from the upper left: 0.6 at its centre,
                // brighter where dx and dy are negative, and darker towards the rim.
                double t = std::clamp(0.6 - dx * 0.3 - dy * 0.4 - d * 0.2, 0.0, 1.0);
                c.set(xx, yy, leaves.dithered(t, xx, yy));
            }
    }
}

void bush(Canvas& c, int x, int base, int w, int h, const Ramp& leaves, gen::Rng& rng) {
    for (int i = 0; i < 6; ++i) {
        double bx = x + rng.uniform(-w / 2.0, w / 2.0), br = h * rng.uniform(0.4, 0.6);
        // Every disc rests on the base line. w only spreads the centres, so the leaves can reach
        // up to 0.6 of h beyond it on either side.
        double by = base - br;
        for (int yy = static_cast<int>(by - br); yy <= base; ++yy)
            for (int xx = static_cast<int>(bx - br); xx <= static_cast<int>(bx + br); ++xx) {
                double dx = (xx + 0.5 - bx) / br, dy = (yy + 0.5 - by) / br;
                if (dx * dx + dy * dy > 1) continue;
                c.set(xx, yy, leaves.dithered(std::clamp(0.55 - dx * 0.3 - dy * 0.35, 0.0, 1.0), xx, yy));
            }
    }
}

void plaster(Canvas& c, int x, int y, int w, int h, const Ramp& r, uint64_t seed) {
    // Soft mottling in the middle of the ramp; the darkest step is kept for stains and cracks.
    int n = r.size();
    // The ramp needs at least two colours, since the index n / 2 - 1 must not be negative. Five
    // colours give entries 1, 2 and 3.
    Ramp mid{r[n / 2 - 1], r[n / 2], r[std::min(n - 1, n / 2 + 1)]};
    Canvas tex(w, h);
    tex.valueNoise(0, 0, w, h, mid, 40, seed);
    tex.valueNoise(0, 0, w, h, Ramp{mid[0].withAlpha(0), mid[0].withAlpha(0), mid[0].withAlpha(90)}, 9, seed ^ 3);
    c.blit(tex, x, y);
    // Damp stains creeping up from the floor and cracks.
    for (int xx = x; xx < x + w; ++xx) {
        // The noise sets the stain height column by column, so the upper edge is wavy: a value of
        // 0.5 on a wall 100 high darkens the lowest 17 rows. The changed seed keeps the stains
        // apart from the mottling.
        int stain = static_cast<int>(noise1(xx, 40, seed ^ 7) * h * 0.35);
        for (int yy = y + h - stain; yy < y + h; ++yy)
            if (bayer4(xx, yy) < 0.5) c.set(xx, yy, c.get(xx, yy).shade(0.85));
    }
    gen::Rng rng(seed);
    // The number of cracks follows the width: a wall of 300 gets three. They start in the upper
    // half and wander at most one pixel sideways per row.
    for (int k = 0; k < w / 120 + 1; ++k) {
        int cx = x + rng.range(0, w - 1), cy = y + rng.range(0, h / 2);
        for (int s = 0; s < rng.range(8, 20); ++s) {
            c.set(cx, cy, r[0]);
            cx += rng.range(-1, 1);
            cy += 1;
        }
    }
}

void bricks(Canvas& c, int x, int y, int w, int h, const Ramp& r, Rgba mortar, int bw, int bh, gen::Rng& rng) {
    c.rect(x, y, w, h, mortar);
    for (int row = 0; row * bh < h; ++row) {
        // Odd rows shift by half a brick. With bricks 16 wide the first one starts at -8 and is
        // cut to columns 0 to 6, leaving column 7 as the joint.
        int off = (row % 2) * bw / 2;
        for (int bx = -off; bx < w; bx += bw) {
            Rgba base = r[rng.range(1, std::max(1, r.size() - 2))];
            // Bricks are one pixel smaller than their cell in both directions; the mortar painted
            // beforehand shows through as the joints.
            int x0 = x + std::max(bx, 0), x1 = x + std::min(bx + bw - 1, w);
            int y0 = y + row * bh, y1 = std::min(y + row * bh + bh - 1, y + h);
            for (int yy = y0; yy < y1; ++yy)
                for (int xx = x0; xx < x1; ++xx) {
                    Rgba p = base;
                    if (yy == y0) p = r[std::min(r.size() - 1, 3)];
                    // The specks depend on canvas position and a fixed seed, not on the generator,
                    // so they do not disturb the sequence of brick colours.
                    if (gen::hashNoise(xx, yy, 99) < 0.08) p = r[0];
                    c.set(xx, yy, p);
                }
        }
    }
}

void stones(Canvas& c, int x, int y, int w, int h, const Ramp& r, Rgba mortar, gen::Rng& rng) {
    c.rect(x, y, w, h, mortar);
    int yy = y;
    while (yy < y + h) {
        int sh = rng.range(9, 14);
        // Each course starts up to 10 pixels left of the wall so that the joints of neighbouring
        // courses rarely line up. The loops below cut off what sticks out.
        int xx = x - rng.range(0, 10);
        while (xx < x + w) {
            int sw = rng.range(14, 26);
            Ramp stone = r;
            int tone = rng.range(0, 1);
            for (int py = yy + 1; py < std::min(yy + sh, y + h); ++py)
                for (int px = std::max(xx + 1, x); px < std::min(xx + sw, x + w); ++px) {
                    // A stone darkens downwards and has a lighter top and left edge. In a course
                    // 10 high, the last row of a darker stone gets 0.45 - 0.27 = 0.18.
                    double t = 0.45 + tone * 0.15 - (py - yy) / double(sh) * 0.3 + (px == xx + 1 || py == yy + 1 ? 0.2 : 0);
                    c.set(px, py, stone.dithered(std::clamp(t, 0.0, 1.0), px, py));
                }
            xx += sw;
        }
        yy += sh;
    }
}

void planks(Canvas& c, int x, int y, int w, int h, const Ramp& r, bool vertical, int plank, gen::Rng& rng) {
    int len = vertical ? w : h;
    // Counts planks across the grain and includes a partial one: a width of 50 with planks of 16
    // makes four, the last cut to 2 pixels.
    for (int p = 0; p * plank < len; ++p) {
        double tone = rng.uniform(0.35, 0.6);
        uint64_t seed = rng.next();
        for (int a = 0; a < plank; ++a)
            for (int b = 0; b < (vertical ? h : w); ++b) {
                int xx = vertical ? x + p * plank + a : x + b, yy = vertical ? y + b : y + p * plank + a;
                if (xx >= x + w || yy >= y + h) continue;
                // b runs along the plank and a across it. Shifting the noise by 7 for each step
                // across keeps neighbouring lines from matching, and the plank's own seed gives
                // each plank its own grain. The 0.12 below roughly centres the result on the
                // plank's tone.
                double grain = noise1(b + a * 7.0, 9, seed, 2) * 0.25;
                double t = tone + grain - 0.12;
                if (a == 0) t = 0.05;  // the gap between planks
                if (a == 1) t += 0.15;
                c.set(xx, yy, r.dithered(std::clamp(t, 0.0, 1.0), xx, yy));
            }
        // Nails near the ends.
        if (!vertical) {
            for (int nx = x + rng.range(4, 30); nx < x + w; nx += rng.range(60, 120)) c.set(nx, y + p * plank + plank / 2, r[0]);
        }
    }
}

void wallpaper(Canvas& c, int x, int y, int w, int h, const Ramp& r, int stripe, uint64_t seed) {
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx) {
            int sx = (xx - x) % (stripe * 2);
            double t = sx < stripe ? 0.55 : 0.4;
            // A small damask motif in the light stripes.
            int mx = (xx - x) % (stripe * 2) - stripe / 2, my = (yy - y) % (stripe * 2) - stripe;
            if (sx < stripe && std::abs(mx) + std::abs(my) == stripe / 2) t = 0.75;
            // Mixing x and y makes the uneven fading run at a slant instead of in columns.
            t += (noise1(xx * 0.7 + yy * 0.3, 30, seed) - 0.5) * 0.3;
            c.set(xx, yy, r.dithered(std::clamp(t, 0.0, 1.0), xx, yy));
        }
    // Peeling patches.
    gen::Rng rng(seed);
    for (int k = 0; k < w / 90 + 1; ++k) {
        int px = x + rng.range(0, w - 1), py = y + rng.range(0, h - 1), pr = rng.range(3, 8);
        c.ellipse(px, py, pr, pr * 0.7, r[1]);
        c.ellipseOutline(px, py, pr, pr * 0.7, r[0]);
    }
}

void tiles(Canvas& c, int x, int y, int w, int h, const Ramp& a, const Ramp& b, int size) {
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx) {
            // Counted from the rectangle's corner, so the pattern moves with it. The corner tile
            // takes ramp b.
            int tx = (xx - x) / size, ty = (yy - y) / size;
            const Ramp& r = ((tx + ty) & 1) ? a : b;
            // The first row and column of each tile serve as the grout, and the ones after them as
            // a lit edge: 0.1, then 0.7, then 0.5 for the rest.
            bool edge = (xx - x) % size == 0 || (yy - y) % size == 0;
            double t = edge ? 0.1 : 0.5 + ((xx - x) % size == 1 || (yy - y) % size == 1 ? 0.2 : 0);
            c.set(xx, yy, r.dithered(t, xx, yy));
        }
}

void window(Canvas& c, int x, int y, int w, int h, const WindowLook& L) {
    Canvas mask(c.width(), c.height());
    int archR = L.style == WindowStyle::Arched ? w / 2 : 0;
    // The one definition of the glass shape, used for glass, frame and bars alike. The round style
    // scales the vertical distance by w / h, so a window 20 by 40 is an ellipse: 20 rows below the
    // centre counts as 10, just on the edge. The arched style tests a half circle above archR rows
    // and a plain box below.
    auto inside = [&](int px, int py) {
        if (L.style == WindowStyle::Round) return std::hypot(px + 0.5 - (x + w / 2.0), (py + 0.5 - (y + h / 2.0)) * w / double(h)) <= w / 2.0;
        if (px < x || px >= x + w || py < y || py >= y + h) return false;
        if (archR && py < y + archR) return std::hypot(px + 0.5 - (x + w / 2.0), py + 0.5 - (y + archR)) <= archR;
        return true;
    };
    int fr = std::max(2, w / 14);
    // Frame first (the whole shape), then the glass inset.
    for (int py = y - fr; py < y + h + fr; ++py)
        for (int px = x - fr; px < x + w + fr; ++px) {
            bool in = false;
            // A pixel outside the glass belongs to the frame if the glass is at most fr pixels
            // away straight up, down, left or right. Going through inside() makes the frame follow
            // every shape.
            for (int d = 0; d <= fr && !in; ++d) in = inside(px, py + d) || inside(px, py - d) || inside(px + d, py) || inside(px - d, py);
            if (!in) continue;
            if (inside(px, py)) {
                double t = double(py - y) / std::max(1, h);
                Rgba g = L.glass.dithered(t, px, py);
                // A diagonal moon glint.
                if (L.moonGlint && !L.lit) {
                    int diag = (px - x) + (py - y);
                    // Picks a slanted band two pixels wide that repeats every w + 6 pixels along
                    // the diagonal: for a width of 30 these are the values 11 and 12 out of 36.
                    if (diag % (w + 6) > w / 3 && diag % (w + 6) < w / 3 + 3) g = g.mix(L.glass.last(), 0.5);
                }
                c.set(px, py, g);
            } else {
                c.set(px, py, L.frame.dithered(0.5, px, py));
            }
        }
    // Comes after glass and frame so that it tints them, and before bars, sill and curtains, which
    // keep their full contrast.
    if (L.lit) glow(c, x + w / 2.0, y + h / 2.0, std::max(w, h) * 0.9, L.glass.last(), 0.25);
    // Mullions.
    for (int i = 1; i < L.panesX; ++i) {
        int mx = x + i * w / L.panesX;
        for (int py = y; py < y + h; ++py)
            if (inside(mx, py)) {
                c.set(mx, py, L.frame[L.frame.size() - 1]);
                c.set(mx + 1, py, L.frame[0]);
            }
    }
    for (int j = 1; j < L.panesY; ++j) {
        // In an arched window the bars divide only the straight part. With height 60, arch 15 and
        // three panes they lie 30 and 45 rows down; other styles divide the full height.
        int my = y + archR + j * (h - archR) / L.panesY;
        if (L.style != WindowStyle::Arched) my = y + j * h / L.panesY;
        for (int px = x; px < x + w; ++px)
            if (inside(px, my)) {
                c.set(px, my, L.frame[L.frame.size() - 1]);
                c.set(px, my + 1, L.frame[0]);
            }
    }
    // Sill.
    if (L.style != WindowStyle::Round) bevelBox(c, x - fr - 2, y + h + fr - 1, w + 2 * fr + 4, 3, L.frame, true);
    // Curtains, tied back.
    if (!L.curtains.empty()) {
        int cw = w / 4;
        for (int side = 0; side < 2; ++side)
            for (int py = y - fr; py < y + h; ++py) {
                double tie = py > y + h * 0.55 ? 0.6 : 1.0;
                // Full width down to 55 percent of the height, then pinched to 0.6 and widening
                // again. For a window 40 by 100 a curtain is 10 wide at first, 6 at row 60 and 10
                // at the bottom.
                int width = static_cast<int>(cw * (py < y + h * 0.55 ? 1.0 : tie + (py - y - h * 0.55) / h));
                for (int k = 0; k < width; ++k) {
                    // k counts inwards from the outer edge on both sides, so the folds and the
                    // darker inner hem are mirrored.
                    int px = side == 0 ? x - fr + k : x + w + fr - 1 - k;
                    double t = 0.3 + 0.4 * ((k / 2) % 2) + (k == width - 1 ? -0.2 : 0);
                    c.set(px, py, L.curtains.dithered(t, px, py));
                }
            }
    }
}

void door(Canvas& c, int x, int y, int w, int h, const Ramp& r, DoorStyle style, Rgba knob) {
    int archR = style == DoorStyle::Arched ? w / 2 : 0;
    // Frame.
    c.rect(x - 3, y - 3 + archR / 2, w + 6, h + 3 - archR / 2, r[0]);
    if (archR) c.ellipse(x + w / 2.0, y + archR, archR + 3, archR + 3, r[0]);
    for (int py = y; py < y + h; ++py)
        for (int px = x; px < x + w; ++px) {
            // Pixels outside the arch are skipped so that the frame drawn before stays visible
            // there.
            if (archR && py < y + archR && std::hypot(px + 0.5 - (x + w / 2.0), py + 0.5 - (y + archR)) > archR) continue;
            double t = 0.45;
            if (style == DoorStyle::Planks || style == DoorStyle::Arched) {
                int pl = (px - x) % 8;
                // Each board of 8 pixels reads the noise 31 further on and so gets its own grain.
                // The seed is fixed, so no random numbers are used.
                t = pl == 0 ? 0.1 : 0.4 + noise1(py + (px - x) / 8 * 31.0, 12, 5, 2) * 0.3;
            } else if (style == DoorStyle::Panels) {
                int m = std::max(3, w / 8);
                // Two by two panels with equal margins: a door 40 by 80 has margin 5, panels 12 by
                // 32, and panel corners at 5 and 22 across, 5 and 42 down.
                int pw = (w - 3 * m) / 2, ph = (h - 3 * m) / 2;
                int lx = px - x, ly = py - y;
                bool inPanel = false;
                for (int i = 0; i < 2; ++i)
                    for (int j = 0; j < 2; ++j) {
                        int ox = m + i * (pw + m), oy = m + j * (ph + m);
                        if (lx >= ox && lx < ox + pw && ly >= oy && ly < oy + ph) {
                            inPanel = true;
                            // A dark upper left edge and a light lower right one make the panel
                            // look sunken.
                            t = (lx == ox || ly == oy) ? 0.15 : (lx == ox + pw - 1 || ly == oy + ph - 1) ? 0.75 : 0.38;
                        }
                    }
                if (!inPanel) t = 0.55;
            } else if (style == DoorStyle::Iron) {
                t = ((px - x) % 10 == 0 || (py - y) % 16 == 0) ? 0.15 : 0.45;
                if (((px - x) % 10 == 5) && ((py - y) % 16 == 8)) t = 0.9;  // rivets
            }
            c.set(px, py, r.dithered(t, px, py));
        }
    if (style != DoorStyle::Iron) {
        // Hinges and the knob.
        c.rect(x, y + h / 5, w / 4, 2, r[0]);
        c.rect(x, y + h * 4 / 5, w / 4, 2, r[0]);
    }
    c.rect(x + w - 6, y + h / 2, 3, 3, knob);
    c.set(x + w - 6, y + h / 2, knob.shade(1.5));
}

void bookcase(Canvas& c, int x, int y, int w, int h, const Ramp& wood, const Ramp& books, gen::Rng& rng) {
    bevelBox(c, x, y, w, h, wood, true, 2);
    int shelfH = 18;
    // Only whole shelves are drawn: a case 80 high has room for four.
    for (int sy = y + 4; sy + shelfH <= y + h - 4; sy += shelfH) {
        c.rect(x + 3, sy, w - 6, shelfH - 3, wood[0]);
        int bx = x + 4;
        while (bx < x + w - 6) {
            // Books are 9 to 14 tall in a recess of 15, so some dark always shows above them. Both
            // sizes are drawn before the test for a gap, so a gap uses up those numbers too.
            int bw = rng.range(2, 5), bh = rng.range(shelfH - 9, shelfH - 4);
            if (rng.chance(0.08)) {  // a gap, or a leaning book
                bx += rng.range(3, 6);
                continue;
            }
            Rgba col = books[rng.range(0, books.size() - 1)];
            // Trims the last book so that it does not run into the side wall.
            int bw2 = std::min(bw, x + w - 4 - bx);
            c.rect(bx, sy + shelfH - 3 - bh, bw2, bh, col);
            c.vline(bx, sy + shelfH - 3 - bh, sy + shelfH - 4, col.shade(1.3));
            if (bh > 8) c.hline(bx, bx + bw2 - 1, sy + shelfH - 3 - bh + 3, col.shade(0.6));
            bx += bw;
        }
        c.rect(x + 2, sy + shelfH - 3, w - 4, 3, wood[wood.size() - 2]);
    }
}

void painting(Canvas& c, int x, int y, int w, int h, const Ramp& frame, const Ramp& canv, int subject, gen::Rng& rng) {
    bevelBox(c, x, y, w, h, frame, true, 2);
    int iw = w - 6, ih = h - 6;
    // The picture is painted on its own canvas, 3 pixels smaller on each side, and copied inside
    // the frame; w and h must be larger than 6.
    Canvas in(iw, ih);
    in.gradientV(0, 0, iw, ih, canv);
    if (subject == 0) {  // portrait: a dark figure with pale eyes
        Rgba fig = canv[0];
        in.ellipse(iw / 2.0, ih * 0.38, iw * 0.2, ih * 0.2, fig);
        // The shoulders are centred on the bottom edge, so only their upper half falls within the
        // picture.
        in.ellipse(iw / 2.0, ih * 1.0, iw * 0.38, ih * 0.45, fig);
        in.set(iw / 2 - 2, static_cast<int>(ih * 0.36), Rgba(230, 220, 140));
        in.set(iw / 2 + 1, static_cast<int>(ih * 0.36), Rgba(230, 220, 140));
    } else if (subject == 1) {  // landscape: hills and a moon
        uint64_t seed = rng.next() & 0xff;
        for (int xx = 0; xx < iw; ++xx) {
            // The hill line lies 55 percent down plus up to a fifth for noise: a height of 50 and
            // a noise value of 0.5 give row 32.
            int top = static_cast<int>(ih * (0.55 + 0.2 * noise1(xx, 14, seed, 2)));
            in.vline(xx, top, ih - 1, canv[0]);
        }
        in.circle(iw * 0.72, ih * 0.28, std::max(1.5, iw * 0.09), canv.last().shade(1.3));
    } else {  // a still life: a vase and a skull
        in.ellipse(iw * 0.35, ih * 0.7, iw * 0.12, ih * 0.2, canv[0]);
        in.ellipse(iw * 0.65, ih * 0.72, iw * 0.12, ih * 0.12, Rgba(210, 200, 170));
        in.set(static_cast<int>(iw * 0.62), static_cast<int>(ih * 0.71), kBlack);
        in.set(static_cast<int>(iw * 0.68), static_cast<int>(ih * 0.71), kBlack);
    }
    c.blit(in, x + 3, y + 3);
}

void table(Canvas& c, int x, int base, int w, int h, const Ramp& wood) {
    int top = base - h;
    bevelBox(c, x, top, w, 4, wood, true);
    c.rect(x + 3, top + 4, w - 6, 3, wood[1]);
    // The legs start under the top and end just above the base row; the right one is darker, as it
    // is away from the light.
    c.rect(x + 3, top + 4, 3, h - 4, wood[1]);
    c.rect(x + w - 6, top + 4, 3, h - 4, wood[0]);
}

void chair(Canvas& c, int x, int base, int h, const Ramp& wood, bool right) {
    int seat = base - h / 2;
    // right means the chair faces right: its back stands on the left and the short front leg on
    // the right. The wood ramp needs at least three colours.
    int bx = right ? x : x + 12;
    c.rect(x, seat, 15, 3, wood[2]);
    c.rect(bx, base - h, 3, h, wood[1]);
    c.rect(right ? x + 12 : x, seat, 3, h / 2, wood[0]);
    for (int k = 0; k < 3; ++k) c.hline(bx, bx + 2, base - h + 3 + k * 5, wood[3 < wood.size() ? 3 : wood.size() - 1]);
}

void cabinet(Canvas& c, int x, int base, int w, int h, const Ramp& wood, int drawers, Rgba knob) {
    int top = base - h;
    bevelBox(c, x, top, w, h - 3, wood, true, 1);
    c.rect(x + 1, base - 3, 3, 3, wood[0]);
    c.rect(x + w - 4, base - 3, 3, 3, wood[0]);
    // At least one drawer, which also keeps the division below from dividing by zero.
    drawers = std::max(1, drawers);
    // The height left after the edges and feet is shared out: 50 with three drawers gives 14 each,
    // of which the frame uses 12 and 2 remain as a gap.
    int dh = (h - 8) / drawers;
    for (int d = 0; d < drawers; ++d) {
        int dy = top + 3 + d * dh;
        c.frame(x + 3, dy, w - 6, dh - 2, wood[0]);
        c.rect(x + w / 2 - 1, dy + dh / 2 - 2, 3, 2, knob);
    }
}

void candle(Canvas& c, int x, int base, int h, Rgba wax, Rgba flame) {
    // The glow is laid down first so that wax, wick and flame stay sharp on top of it. Its radius
    // grows with the candle: a height of 10 gives 22.
    glow(c, x + 0.5, base - h - 3, h * 1.6 + 6, flame, 0.35);
    c.rect(x - 1, base - h, 3, h, wax);
    c.vline(x - 1, base - h, base - 1, wax.shade(1.15));
    c.vline(x + 1, base - h, base - 1, wax.shade(0.75));
    c.set(x, base - h - 1, Rgba(40, 30, 30));
    c.set(x, base - h - 2, flame);
    c.set(x, base - h - 3, flame.shade(1.2));
    c.set(x, base - h - 4, Rgba(255, 250, 220));
}

}  // namespace imagegen::art
