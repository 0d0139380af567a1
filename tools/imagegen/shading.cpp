/*
 * Draws small lit pieces pixel by pixel. The solid shapes turn a pixel's position into a tone from
 * 0 (dark) to 1 (light) and let the ramp dither it, while the glow, fall-off and alpha helpers
 * round to a few levels against the bayer4 pattern. Ropes and cobwebs are plotted as points along
 * a path instead. Nothing is kept between calls, so equal arguments and seeds give equal pixels on
 * the same canvas.
 */
#include "tools/imagegen/shading.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "tools/common/rng.h"
#include "tools/imagegen/art.h"

namespace imagegen::shading {

double periodicNoise(double x, double y, int period, double cell, uint64_t seed) {
    // Value noise on a lattice that wraps every `period` pixels: the lattice has
    // round(period / cell) columns, and column indices are taken modulo that count.
    int cols = std::max(1, static_cast<int>(std::lround(period / cell)));
    // The cell width is stretched so that a whole number of columns fills the period: period 64
    // with cell 10 gives 6 columns of about 10.67 pixels. Without this the pattern would break at
    // the seam. Rows keep the plain cell height, as y does not repeat.
    double cw = double(period) / cols;
    double gx = x / cw, gy = y / cell;
    int ix = static_cast<int>(std::floor(gx)), iy = static_cast<int>(std::floor(gy));
    double fx = gx - ix, fy = gy - iy;
    auto at = [&](int i, int j) {
        // In C++ the remainder of a negative number is negative, hence the second step: with 6
        // columns, i = -1 gives -1, then 5.
        int m = ((i % cols) + cols) % cols;
        return gen::hashNoise(m, j, seed);
    };
    // Smoothstep: its slope is 0 at both ends, so the cell borders don't show as creases.
    auto s = [](double t) { return t * t * (3 - 2 * t); };
    double a = at(ix, iy), b = at(ix + 1, iy), c = at(ix, iy + 1), d = at(ix + 1, iy + 1);
    double u = s(fx), v = s(fy);
    return (a * (1 - u) + b * u) * (1 - v) + (c * (1 - u) + d * u) * v;
}

void litBox(Canvas& c, int x, int y, int w, int h, const Ramp& r, double face, Rgba frameColor) {
    if (w <= 0 || h <= 0) return;
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx) {
            double t = face;
            if (yy == y || xx == x) t = std::min(1.0, face + 0.3);
            // Tested after the light edges, so the top-right and bottom-left corners come out
            // dark. With face 0.5 the edges are 0.8 and 0.2.
            if (yy == y + h - 1 || xx == x + w - 1) t = std::max(0.0, face - 0.3);
            c.set(xx, yy, r.dithered(t, xx, yy));
        }
    if (!frameColor.clear()) c.frame(x - 1, y - 1, w + 2, h + 2, frameColor);
}

void cylinder(Canvas& c, int x, int y, int w, int h, const Ramp& r, double lift) {
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx) {
            double u = (xx - x + 0.5) / std::max(1, w);
            // Brightest at 30% of the width, where the tone is 0.9. It falls to about 0.51 at the
            // left edge and to about 0 at the right.
            double t = 0.9 - std::abs(u - 0.3) * 1.3 + lift;
            c.set(xx, yy, r.dithered(std::clamp(t, 0.0, 1.0), xx, yy));
        }
}

void ball(Canvas& c, double cx, double cy, double rx, double ry, const Ramp& r, double lift) {
    for (int yy = static_cast<int>(cy - ry - 1); yy <= static_cast<int>(cy + ry + 1); ++yy)
        for (int xx = static_cast<int>(cx - rx - 1); xx <= static_cast<int>(cx + rx + 1); ++xx) {
            double dx = (xx + 0.5 - cx) / rx, dy = (yy + 0.5 - cy) / ry;
            double d = dx * dx + dy * dy;
            if (d > 1) continue;
            double lx = dx + 0.45, ly = dy + 0.5;
            // The tone drops with distance from a highlight up and left of the centre, at (-0.45,
            // -0.5) in units of the radii. It is 0.95 there and about 0.58 at the centre, before
            // lift. Both radii must be above 0, as they divide.
            double t = 0.95 - std::sqrt(lx * lx + ly * ly) * 0.55 + lift;
            c.set(xx, yy, r.dithered(std::clamp(t, 0.0, 1.0), xx, yy));
        }
}

void grain(Canvas& c, int x, int y, int w, int h, const Ramp& r, bool vertical, uint64_t seed, double base) {
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx) {
            double along = vertical ? yy : xx, across = vertical ? xx : yy;
            // A step along the board moves the sample by 0.35 and a step across by 9.7, so the
            // tone drifts slowly along the grain but jumps between neighbouring lines, which makes
            // streaks.
            double g = art::noise1(along * 0.35 + across * 9.7, 6, seed, 2);
            double t = base + (g - 0.5) * 0.35;
            if (gen::hashNoise(xx, yy, seed) < 0.015) t -= 0.25;  // knots and wear
            c.set(xx, yy, r.dithered(std::clamp(t, 0.0, 1.0), xx, yy));
        }
}

void rope(Canvas& c, double x0, double y0, double x1, double y1, const Ramp& r, double sag, int thick) {
    double len = std::hypot(x1 - x0, y1 - y0);
    // About two samples for each pixel of straight length, so that rounding down leaves no gaps in
    // a straight rope.
    int n = std::max(2, static_cast<int>(len * 2));
    for (int i = 0; i <= n; ++i) {
        double t = double(i) / n;
        // 4t(1 - t) is 0 at both ends and 1 in the middle, so the rope stays on its end points and
        // hangs exactly sag pixels lower halfway.
        double x = x0 + (x1 - x0) * t, y = y0 + (y1 - y0) * t + sag * 4 * t * (1 - t);
        for (int k = 0; k < thick; ++k) {
            // Strands are laid beside each other across the main direction: a steep rope widens in
            // x, any other in y.
            int px = static_cast<int>(std::floor(x)) + (std::abs(x1 - x0) < std::abs(y1 - y0) ? k : 0);
            int py = static_cast<int>(std::floor(y)) + (std::abs(x1 - x0) < std::abs(y1 - y0) ? 0 : k);
            // The twist: a light step every few pixels along the rope.
            bool light = ((i / 3) + k) % 2 == 0;
            // Uses the second step from each end of the ramp: steps 1 and 3 of a five-step ramp.
            c.set(px, py, light ? r[r.size() - 2] : r[1]);
        }
    }
}

void stroke(Canvas& c, double x0, double y0, double x1, double y1, double width, const Ramp& r) {
    // The lower limit on len avoids division by zero; a stroke whose ends coincide becomes a round
    // dot.
    double dx = x1 - x0, dy = y1 - y0, len = std::max(1e-6, std::hypot(dx, dy));
    double nx = -dy / len, ny = dx / len;
    int xa = static_cast<int>(std::min(x0, x1) - width - 1), xb = static_cast<int>(std::max(x0, x1) + width + 1);
    int ya = static_cast<int>(std::min(y0, y1) - width - 1), yb = static_cast<int>(std::max(y0, y1) + width + 1);
    double hw = width / 2;
    for (int yy = ya; yy <= yb; ++yy)
        for (int xx = xa; xx <= xb; ++xx) {
            double px = xx + 0.5 - x0, py = yy + 0.5 - y0;
            // Clamping to the segment measures pixels beyond an end from that end point, which is
            // what rounds the caps.
            double along = std::clamp((px * dx + py * dy) / (len * len), 0.0, 1.0);
            double qx = px - along * dx, qy = py - along * dy;
            double d = std::hypot(qx, qy);
            if (d > hw) continue;
            double side = (qx * nx + qy * ny) / std::max(0.5, hw);  // -1..1 across
            // Light on the side facing the upper left.
            double facing = -(nx + ny) * 0.7;
            // For a stroke running left to right, facing is -0.7: the upper edge (side -1) gets
            // 0.55 + 0.28 - 0.15 = 0.68 and the lower edge 0.12. Swapping the ends flips side and
            // facing together, so the shading stays the same.
            double t = 0.55 + side * facing * 0.4 - std::abs(side) * 0.15;
            c.set(xx, yy, r.dithered(std::clamp(t, 0.0, 1.0), xx, yy));
        }
}

void softGlow(Canvas& c, double cx, double cy, double rx, double ry, Rgba color, double maxAlpha, int steps) {
    for (int yy = static_cast<int>(cy - ry); yy <= static_cast<int>(cy + ry); ++yy)
        for (int xx = static_cast<int>(cx - rx); xx <= static_cast<int>(cx + rx); ++xx) {
            double dx = (xx + 0.5 - cx) / rx, dy = (yy + 0.5 - cy) / ry;
            double d = std::sqrt(dx * dx + dy * dy);
            if (d >= 1) continue;
            // Squaring makes the glow fade fast near the centre and gently at the rim. With
            // maxAlpha 0.5 and 6 steps, halfway out a is 0.5 * 0.25 * 6 = 0.75, so a pixel gets
            // one step of 1/6 where its bayer4 threshold is below 0.75 and nothing elsewhere.
            double a = maxAlpha * (1 - d) * (1 - d) * steps;
            double lo = std::floor(a);
            double q = ((a - lo) > bayer4(xx, yy) ? lo + 1 : lo) / steps;
            if (q <= 0) continue;
            c.blend(xx, yy, color.withAlpha(static_cast<uint8_t>(std::clamp(q * 255, 0.0, 255.0))));
        }
}

void cobweb(Canvas& c, int x, int y, int r, int corner, Rgba col) {
    int sx = corner == 0 ? 1 : -1;
    // Spokes from the corner, and sagging threads between them.
    const int spokes = 5;
    std::vector<std::pair<double, double>> dirs;
    for (int i = 0; i < spokes; ++i) {
        // Spokes sit in the middle of five equal slices of the quarter circle, at 9, 27, 45, 63
        // and 81 degrees, so none lies flat along a wall. y grows downwards, so the web hangs
        // below its corner.
        double a = (i + 0.5) / spokes * (M_PI / 2);
        dirs.push_back({std::cos(a) * sx, std::sin(a)});
    }
    for (auto [dx, dy] : dirs) c.line(x, y, x + static_cast<int>(dx * r), y + static_cast<int>(dy * r), col);
    for (int ring = 1; ring <= 4; ++ring) {
        // Dividing by 4.5 keeps the outermost thread inside the spoke tips: with r = 18 the rings
        // lie at 4, 8, 12 and 16.
        double rr = r * ring / 4.5;
        for (int i = 0; i + 1 < spokes; ++i) {
            double ax = x + dirs[i].first * rr, ay = y + dirs[i].second * rr;
            double bx = x + dirs[i + 1].first * rr, by = y + dirs[i + 1].second * rr;
            for (int k = 0; k <= 8; ++k) {
                double t = k / 8.0;
                double px = ax + (bx - ax) * t, py = ay + (by - ay) * t;
                // Sag toward the corner.
                px -= sx * std::sin(t * M_PI) * rr * 0.08;
                py -= std::sin(t * M_PI) * rr * 0.08;
                c.blend(static_cast<int>(px), static_cast<int>(py), col);
            }
        }
    }
}

void torchFalloff(Canvas& c, double cx, double cy, double r, double floorK) {
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            Rgba p = c.get(x, y);
            if (!p.a) continue;
            // Height counts 1.3 times, so the pool of light is wider than tall: with r = 130 it
            // ends 100 pixels above and below the centre.
            double d = std::hypot(x - cx, (y - cy) * 1.3) / r;
            double k = std::clamp(1.0 - d, 0.0, 1.0);
            k = floorK + (1 - floorK) * k;
            // Quantise in dithered steps: the fall-off stays crisp.
            double q = k * 6, lo = std::floor(q);
            double use = ((q - lo) > bayer4(x, y) ? lo + 1 : lo) / 6;
            // Rounding down may fall below the floor, so it is applied again: floorK 0.25 gives q
            // = 1.5, whose lower step is 1/6, and that is raised back to 0.25.
            c.set(x, y, p.shade(std::max(floorK, use)));
        }
}
// The rounding of softGlow for a single pixel, returned as a byte. With 6 steps, a = 0.55 scales
// to 3.3, giving 4/6 where the threshold is below 0.3 and 3/6 elsewhere.
uint8_t stepAlpha(double a, int x, int y, int steps) {
    a = std::clamp(a, 0.0, 1.0) * steps;
    double lo = std::floor(a);
    return static_cast<uint8_t>(std::clamp(((a - lo) > bayer4(x, y) ? lo + 1 : lo) / steps * 255, 0.0, 255.0));
}

}  // namespace imagegen::shading
