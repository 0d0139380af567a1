/*
 * Holds the colour arithmetic and the pixel drawing that pictures are built from. Colours are
 * parsed from text, mixed or shaded, and gathered into ramps, which the gradient, noise and radial
 * fills index by a fraction from 0 to 1. Most drawing calls work out which pixels a shape covers
 * and hand them one at a time to blend, which clips and composites; set is used where pixels must
 * be replaced instead. The dithered fills share one threshold pattern fixed to canvas coordinates,
 * so areas drawn by separate calls line up. Mirroring, cropping, scaling and turning return a new
 * canvas, while the colour filters at the end change this one in place.
 */
#include "tools/imagegen/canvas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace imagegen {

namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
// Rounds to nearest and then clamps, so an overshoot saturates instead of wrapping round: 300
// becomes 255 and -4 becomes 0.
uint8_t clampByte(double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }
}  // namespace

// Accepts three, six or eight hex digits with or without a leading #, in either case; the keywords
// must be lower case. Any other length, including empty text, throws.
Rgba Rgba::parse(std::string_view text) {
    if (text == "transparent" || text == "none" || text == "clear") return kClear;
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    std::vector<int> d;
    for (char c : text) {
        int v = hexDigit(c);
        if (v < 0) throw std::runtime_error("not a colour: '" + std::string(text) + "'");
        d.push_back(v);
    }
    // A short digit is doubled by the factor 17, so 8 gives 136 (hex 88) and f gives 255.
    if (d.size() == 3) return Rgba(static_cast<uint8_t>(d[0] * 17), static_cast<uint8_t>(d[1] * 17), static_cast<uint8_t>(d[2] * 17));
    if (d.size() == 6 || d.size() == 8) {
        auto byte = [&](int i) { return static_cast<uint8_t>(d[i] * 16 + d[i + 1]); };
        return Rgba(byte(0), byte(2), byte(4), d.size() == 8 ? byte(6) : 255);
    }
    throw std::runtime_error("not a colour: '" + std::string(text) + "'");
}

// Alpha is written even when opaque, giving eight digits that parse reads back to the same colour.
std::string Rgba::hex() const {
    static const char* digits = "0123456789abcdef";
    std::string s = "#";
    for (uint8_t v : {r, g, b, a}) {
        s += digits[v >> 4];
        s += digits[v & 15];
    }
    return s;
}

// Alpha is mixed along with the channels, and t is held to 0..1 so the result never passes either
// end.
Rgba Rgba::mix(Rgba o, double t) const {
    t = std::clamp(t, 0.0, 1.0);
    return Rgba(clampByte(r + (o.r - r) * t), clampByte(g + (o.g - g) * t), clampByte(b + (o.b - b) * t), clampByte(a + (o.a - a) * t));
}

// Factors above 1 brighten until a channel saturates, which can shift the hue; alpha is kept.
Rgba Rgba::shade(double k) const { return Rgba(clampByte(r * k), clampByte(g * k), clampByte(b * k), a); }

// The half step keeps thresholds between 1/32 and 31/32, so testing "level > threshold" gives no
// pixels at level 0, all at 1 and 8 of 16 at 0.5. Masking with 3 also keeps negative coordinates
// inside the table.
double bayer4(int x, int y) {
    static const int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return (m[y & 3][x & 3] + 0.5) / 16.0;
}

// ---- Ramp ----------------------------------------------------------------------------------------

Ramp Ramp::of(std::initializer_list<std::string_view> hexes) {
    Ramp r;
    for (auto h : hexes) r.colors.push_back(Rgba::parse(h));
    return r;
}

Ramp Ramp::between(Rgba a, Rgba b, int n) {
    Ramp r;
    n = std::max(n, 1);
    // Both ends are included: n = 5 mixes at 0, 0.25, 0.5, 0.75 and 1. A single step takes a,
    // which avoids dividing by zero.
    for (int i = 0; i < n; ++i) r.colors.push_back(n == 1 ? a : a.mix(b, static_cast<double>(i) / (n - 1)));
    return r;
}

// Indexes beyond either end give the end colour, so callers may step past the ramp without
// checking.
Rgba Ramp::operator[](int i) const {
    if (colors.empty()) return kClear;
    return colors[static_cast<size_t>(std::clamp(i, 0, size() - 1))];
}

// Rounds to the nearest step, so the two end colours cover half as much of the range as the inner
// ones.
Rgba Ramp::at(double t) const {
    if (colors.empty()) return kClear;
    return (*this)[static_cast<int>(std::lround(std::clamp(t, 0.0, 1.0) * (size() - 1)))];
}

// The fraction between two steps decides how many pixels take the upper one. With 3 colours and t
// = 0.6, f is 1.2, so 3 pixels in each 4x4 tile take colour 2 and the rest colour 1.
Rgba Ramp::dithered(double t, int x, int y) const {
    if (colors.empty()) return kClear;
    double f = std::clamp(t, 0.0, 1.0) * (size() - 1);
    int i = static_cast<int>(std::floor(f));
    double frac = f - i;
    return (*this)[frac > bayer4(x, y) ? i + 1 : i];
}

// ---- Canvas --------------------------------------------------------------------------------------

Canvas::Canvas(int w, int h, Rgba fill) : w_(std::max(0, w)), h_(std::max(0, h)), px_(static_cast<size_t>(w_) * h_, fill) {}

void Canvas::blend(int x, int y, Rgba c) {
    if (!inside(x, y) || c.a == 0) return;
    Rgba& d = px_[idx(x, y)];
    // An opaque source, or a destination with nothing in it, needs no mixing; copying also keeps
    // the hidden colour of a clear pixel out of the result.
    if (c.a == 255 || d.a == 0) {
        d = c;
        return;
    }
    // Source-over for colours not multiplied by alpha: each channel is weighted by its coverage,
    // then divided by the combined alpha. That is above zero because a clear source has already
    // returned.
    double sa = c.a / 255.0, da = d.a / 255.0;
    double oa = sa + da * (1 - sa);
    auto ch = [&](uint8_t s, uint8_t dd) { return clampByte((s * sa + dd * da * (1 - sa)) / oa); };
    d = Rgba(ch(c.r, d.r), ch(c.g, d.g), ch(c.b, d.b), clampByte(oa * 255));
}

// Overwrites without blending, so a clear colour erases the canvas.
void Canvas::fill(Rgba c) { std::fill(px_.begin(), px_.end(), c); }

void Canvas::rect(int x, int y, int w, int h, Rgba c) {
    int x0 = std::max(x, 0), y0 = std::max(y, 0), x1 = std::min(x + w, w_), y1 = std::min(y + h, h_);
    for (int yy = y0; yy < y1; ++yy)
        for (int xx = x0; xx < x1; ++xx) blend(xx, yy, c);
}

void Canvas::frame(int x, int y, int w, int h, Rgba c, int t) {
    if (w <= 0 || h <= 0) return;
    // Thickness is limited to half the shorter side, rounded up: a 7x5 frame asked for 9 gets 3,
    // which already fills it.
    t = std::max(1, std::min({t, (w + 1) / 2, (h + 1) / 2}));
    rect(x, y, w, t, c);
    rect(x, y + h - t, w, t, c);
    // The side bars run between the top and bottom ones, so a translucent colour is not blended a
    // second time in the corners.
    rect(x, y + t, t, h - 2 * t, c);
    rect(x + w - t, y + t, t, h - 2 * t, c);
}

// Both ends are drawn and may come in either order, unlike rect, whose far edge is excluded.
void Canvas::hline(int x0, int x1, int y, Rgba c) {
    if (x1 < x0) std::swap(x0, x1);
    for (int x = x0; x <= x1; ++x) blend(x, y, c);
}

void Canvas::vline(int x, int y0, int y1, Rgba c) {
    if (y1 < y0) std::swap(y0, y1);
    for (int y = y0; y <= y1; ++y) blend(x, y, c);
}

void Canvas::line(int x0, int y0, int x1, int y1, Rgba c, int thickness) {
    // Bresenham; thick lines stamp a square of the thickness at each step.
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    // dy is kept negative so that a single error term serves every slope. From (0,0) to (3,1) the
    // error starts at 2 and the pixels are (0,0), (1,0), (2,1), (3,1).
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    // An even thickness has no middle pixel, so the extra one falls right and down: 4 covers -1 to
    // +2.
    int off = (thickness - 1) / 2;
    auto stamp = [&](int x, int y) {
        if (thickness <= 1) {
            blend(x, y, c);
            return;
        }
        // Stamps of successive steps overlap; blending them would lay a translucent colour on the
        // same pixel several times, hence set.
        for (int yy = 0; yy < thickness; ++yy)
            for (int xx = 0; xx < thickness; ++xx) set(x - off + xx, y - off + yy, c);
    };
    while (true) {
        stamp(x0, y0);
        if (x0 == x1 && y0 == y1) break;
        // Taken once before either update, so both tests see the same error and a step can move
        // diagonally.
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void Canvas::ellipse(double cx, double cy, double rx, double ry, Rgba c) {
    if (rx <= 0 || ry <= 0) return;
    int y0 = static_cast<int>(std::floor(cy - ry)), y1 = static_cast<int>(std::ceil(cy + ry));
    for (int y = y0; y <= y1; ++y) {
        // Rows are measured at the pixel centre. With centre 5,5 and radii 2, row 3 has dy = -0.75
        // and a half width of 1.32, which fills x 4 to 5; row 4 fills 3 to 6.
        double dy = (y + 0.5 - cy) / ry;
        if (dy * dy > 1) continue;
        double half = rx * std::sqrt(1 - dy * dy);
        int xa = static_cast<int>(std::lround(cx - half)), xb = static_cast<int>(std::lround(cx + half)) - 1;
        for (int x = xa; x <= xb; ++x) blend(x, y, c);
    }
}

// Draws the filled shape on a scratch canvas and keeps the pixels with a clear neighbour, so the
// line lies inside the ellipse. Pixels on the canvas border count as edge too, which closes a
// shape that runs off the picture.
void Canvas::ellipseOutline(double cx, double cy, double rx, double ry, Rgba c) {
    Canvas tmp(w_, h_);
    tmp.ellipse(cx, cy, rx, ry, kWhite);
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            if (tmp.get(x, y).a == 0) continue;
            if (tmp.get(x - 1, y).a == 0 || tmp.get(x + 1, y).a == 0 || tmp.get(x, y - 1).a == 0 || tmp.get(x, y + 1).a == 0 ||
                x == 0 || y == 0 || x == w_ - 1 || y == h_ - 1)
                blend(x, y, c);
        }
}

// Even-odd scanline fill: crossings of each row are sorted and filled in pairs, so
// self-overlapping parts can leave holes. The last point joins back to the first.
void Canvas::polygon(const std::vector<Point>& pts, Rgba c) {
    if (pts.size() < 3) return;
    int ymin = pts[0].y, ymax = pts[0].y;
    for (auto& p : pts) {
        ymin = std::min(ymin, p.y);
        ymax = std::max(ymax, p.y);
    }
    ymin = std::max(ymin, 0);
    ymax = std::min(ymax, h_ - 1);
    std::vector<double> xs;
    for (int y = ymin; y <= ymax; ++y) {
        xs.clear();
        double sy = y + 0.5;
        for (size_t i = 0; i < pts.size(); ++i) {
            Point a = pts[i], b = pts[(i + 1) % pts.size()];
            // Points are whole numbers and sy lies on a half, so no row passes through a vertex.
            // Level edges never match, which also keeps the divisor from being zero.
            if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy)) xs.push_back(a.x + (sy - a.y) * (b.x - a.x) / double(b.y - a.y));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2) {
            // The right end is excluded: a square from 0,0 to 4,4 fills 0 to 3 both ways, so
            // squares sharing an edge do not overlap.
            int xa = static_cast<int>(std::lround(xs[i])), xb = static_cast<int>(std::lround(xs[i + 1])) - 1;
            for (int x = xa; x <= xb; ++x) blend(x, y, c);
        }
    }
}

void Canvas::roundRect(int x, int y, int w, int h, int r, Rgba c) {
    r = std::max(0, std::min({r, w / 2, h / 2}));
    for (int yy = 0; yy < h; ++yy)
        for (int xx = 0; xx < w; ++xx) {
            // dx and dy are nonzero only in the corner bands, counted 1 to r outwards; a pixel is
            // tested against the arc only when both are. For r = 4 the corner pixel gives 3.5² +
            // 3.5² = 24.5 > 16 and is left out, while the one diagonally inside gives 12.5 and
            // stays.
            int dx = xx < r ? r - xx : (xx >= w - r ? xx - (w - r - 1) : 0);
            int dy = yy < r ? r - yy : (yy >= h - r ? yy - (h - r - 1) : 0);
            if (dx && dy && (dx - 0.5) * (dx - 0.5) + (dy - 0.5) * (dy - 0.5) > r * r) continue;
            blend(x + xx, y + yy, c);
        }
}

void Canvas::floodFill(int x, int y, Rgba c) {
    if (!inside(x, y)) return;
    Rgba target = get(x, y);
    // Without this return, painted pixels would still match the target and the loop would never
    // end.
    if (target == c) return;
    std::vector<Point> stack{{x, y}};
    while (!stack.empty()) {
        Point p = stack.back();
        stack.pop_back();
        // Checked on popping, since the same pixel can be pushed by several neighbours and may be
        // painted by now. Only the four side neighbours are followed, so the fill does not leak
        // through diagonal gaps.
        if (!inside(p.x, p.y) || get(p.x, p.y) != target) continue;
        set(p.x, p.y, c);
        stack.push_back({p.x + 1, p.y});
        stack.push_back({p.x - 1, p.y});
        stack.push_back({p.x, p.y + 1});
        stack.push_back({p.x, p.y - 1});
    }
}

// level is the share of b: 0 gives only a, 1 only b.
void Canvas::dither(int x, int y, int w, int h, Rgba a, Rgba b, double level) {
    for (int yy = std::max(y, 0); yy < std::min(y + h, h_); ++yy)
        for (int xx = std::max(x, 0); xx < std::min(x + w, w_); ++xx) blend(xx, yy, level > bayer4(xx, yy) ? b : a);
}

void Canvas::gradientV(int x, int y, int w, int h, const Ramp& ramp, bool dithered) {
    for (int yy = std::max(y, 0); yy < std::min(y + h, h_); ++yy) {
        // Measured from the unclipped top, so a gradient partly off the canvas keeps its slope.
        // The first row gets 0 and the last 1; a single row takes the start of the ramp.
        double t = h <= 1 ? 0 : static_cast<double>(yy - y) / (h - 1);
        for (int xx = std::max(x, 0); xx < std::min(x + w, w_); ++xx) blend(xx, yy, dithered ? ramp.dithered(t, xx, yy) : ramp.at(t));
    }
}

void Canvas::gradientH(int x, int y, int w, int h, const Ramp& ramp, bool dithered) {
    for (int yy = std::max(y, 0); yy < std::min(y + h, h_); ++yy)
        for (int xx = std::max(x, 0); xx < std::min(x + w, w_); ++xx) {
            double t = w <= 1 ? 0 : static_cast<double>(xx - x) / (w - 1);
            blend(xx, yy, dithered ? ramp.dithered(t, xx, yy) : ramp.at(t));
        }
}

// The ramp runs from the centre outwards, and pixels whose centre lies beyond r stay untouched.
// The one pixel margin makes up for the casts cutting fractions off.
void Canvas::radial(double cx, double cy, double r, const Ramp& ramp, bool dithered) {
    if (r <= 0) return;
    for (int y = static_cast<int>(cy - r) - 1; y <= static_cast<int>(cy + r) + 1; ++y)
        for (int x = static_cast<int>(cx - r) - 1; x <= static_cast<int>(cx + r) + 1; ++x) {
            double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / r;
            if (d > 1) continue;
            blend(x, y, dithered ? ramp.dithered(d, x, y) : ramp.at(d));
        }
}

void Canvas::speckle(int x, int y, int w, int h, const Ramp& ramp, double density, gen::Rng& rng, bool onlyOpaque) {
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx) {
            // Both draws are made before any pixel is skipped, and the loops are not clipped, so
            // neither the canvas edge nor what is already painted shifts the random sequence for
            // later drawing.
            bool hit = rng.chance(density);
            int step = rng.range(0, std::max(0, ramp.size() - 1));
            if (!hit || !inside(xx, yy)) continue;
            if (onlyOpaque && get(xx, yy).a == 0) continue;
            blend(xx, yy, ramp[step]);
        }
}

// Random values sit on a grid of cell-sized squares and are blended between the four corners.
// Neighbouring squares share corners, so no seams show, and the same seed and size repeat the
// pattern wherever the area is placed.
void Canvas::valueNoise(int x, int y, int w, int h, const Ramp& ramp, int cell, uint64_t seed, bool dithered) {
    cell = std::max(cell, 1);
    auto smooth = [](double t) { return t * t * (3 - 2 * t); };
    for (int yy = std::max(y, 0); yy < std::min(y + h, h_); ++yy)
        for (int xx = std::max(x, 0); xx < std::min(x + w, w_); ++xx) {
            int gx = (xx - x) / cell, gy = (yy - y) / cell;
            // Easing flattens the blend near the corners to hide the grid. With cell 8, an offset
            // of 11 lies in square 1 at 3.5/8 = 0.4375, eased to about 0.41.
            double fx = smooth(((xx - x) % cell + 0.5) / cell), fy = smooth(((yy - y) % cell + 0.5) / cell);
            double a = gen::hashNoise(gx, gy, seed), b = gen::hashNoise(gx + 1, gy, seed);
            double c = gen::hashNoise(gx, gy + 1, seed), d = gen::hashNoise(gx + 1, gy + 1, seed);
            double v = (a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy;
            blend(xx, yy, dithered ? ramp.dithered(v, xx, yy) : ramp.at(v));
        }
}

// The factor runs from k in the top row to `to` in the bottom one; a single row uses k alone.
void Canvas::shadeArea(int x, int y, int w, int h, double k, double to) {
    for (int yy = std::max(y, 0); yy < std::min(y + h, h_); ++yy) {
        double t = h <= 1 ? 0 : static_cast<double>(yy - y) / (h - 1);
        double kk = k + (to - k) * t;
        // Dither between the two neighbouring shade steps of 0.1 so fades stay in few colours.
        for (int xx = std::max(x, 0); xx < std::min(x + w, w_); ++xx) {
            Rgba& p = px_[idx(xx, yy)];
            if (p.a == 0) continue;
            double q = kk * 10, lo = std::floor(q);
            // A factor of 0.73 gives q = 7.3, so 5 pixels in 16 are shaded by 0.8 and the others
            // by 0.7.
            double use = ((q - lo) > bayer4(xx, yy) ? lo + 1 : lo) / 10;
            p = p.shade(use);
        }
    }
}

void Canvas::outline(Rgba c, bool diagonal) {
    // Pixels are collected first and painted afterwards; painting during the scan would make new
    // outline pixels count as neighbours and spread the line.
    std::vector<Point> add;
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            if (get(x, y).a != 0) continue;
            // Only neighbours more than half opaque count, so faint glows and soft edges get no
            // outline. The line grows outwards into clear pixels and needs a free margin in the
            // canvas to show.
            bool touch = get(x - 1, y).a > 127 || get(x + 1, y).a > 127 || get(x, y - 1).a > 127 || get(x, y + 1).a > 127;
            if (!touch && diagonal)
                touch = get(x - 1, y - 1).a > 127 || get(x + 1, y - 1).a > 127 || get(x - 1, y + 1).a > 127 || get(x + 1, y + 1).a > 127;
            if (touch) add.push_back({x, y});
        }
    for (auto p : add) set(p.x, p.y, c);
}

void Canvas::blit(const Canvas& src, int x, int y, bool mirrorX, bool mirrorY, double alpha) {
    for (int sy = 0; sy < src.h_; ++sy)
        for (int sx = 0; sx < src.w_; ++sx) {
            // Mirroring reads the source backwards, so the picture keeps its place and size at the
            // destination.
            Rgba c = src.get(mirrorX ? src.w_ - 1 - sx : sx, mirrorY ? src.h_ - 1 - sy : sy);
            if (c.a == 0) continue;
            if (alpha < 1.0) c.a = clampByte(c.a * alpha);
            blend(x + sx, y + sy, c);
        }
}

// Copies clear pixels as well, so it can erase what lies beneath, where blit would let it show
// through.
void Canvas::paste(const Canvas& src, int x, int y) {
    for (int sy = 0; sy < src.h_; ++sy)
        for (int sx = 0; sx < src.w_; ++sx) set(x + sx, y + sy, src.get(sx, sy));
}

Canvas Canvas::mirroredX() const {
    Canvas out(w_, h_);
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) out.set(w_ - 1 - x, y, get(x, y));
    return out;
}

Canvas Canvas::mirroredY() const {
    Canvas out(w_, h_);
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) out.set(x, h_ - 1 - y, get(x, y));
    return out;
}

Canvas Canvas::crop(int x, int y, int w, int h) const {
    Canvas out(w, h);
    for (int yy = 0; yy < h; ++yy)
        for (int xx = 0; xx < w; ++xx) out.set(xx, yy, get(x + xx, y + yy));
    return out;
}

Canvas Canvas::scaled(int k) const {
    k = std::max(k, 1);
    Canvas out(w_ * k, h_ * k);
    for (int y = 0; y < out.h_; ++y)
        for (int x = 0; x < out.w_; ++x) out.set(x, y, get(x / k, y / k));
    return out;
}

Canvas Canvas::resized(int w, int h) const {
    Canvas out(w, h);
    // An empty source has no pixel to sample, so the result stays as constructed.
    if (w_ == 0 || h_ == 0) return out;
    // Takes the nearest source pixel, rounded down, which adds no new colours: from width 4 to 8,
    // x = 5 reads column 20/8 = 2.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out.set(x, y, get(x * w_ / std::max(w, 1), y * h_ / std::max(h, 1)));
    return out;
}

Canvas Canvas::rotated90(int turns) const {
    // Negative turns become their clockwise equivalent: -1 gives 3.
    turns = ((turns % 4) + 4) % 4;
    Canvas cur = *this;
    for (int t = 0; t < turns; ++t) {
        Canvas out(cur.h_, cur.w_);
        // One clockwise quarter turn: the top left pixel lands at the top right, and width and
        // height swap.
        for (int y = 0; y < cur.h_; ++y)
            for (int x = 0; x < cur.w_; ++x) out.set(cur.h_ - 1 - y, x, cur.get(x, y));
        cur = std::move(out);
    }
    return cur;
}

void Canvas::replace(Rgba from, Rgba to) {
    for (auto& p : px_)
        if (p == from) p = to;
}

// Multiplies channel by channel, so white changes nothing and black blackens; alpha stays, and
// that of c is ignored. 200 tinted by 128 gives 100, rounded down.
void Canvas::tint(Rgba c) {
    for (auto& p : px_) {
        p.r = static_cast<uint8_t>(p.r * c.r / 255);
        p.g = static_cast<uint8_t>(p.g * c.g / 255);
        p.b = static_cast<uint8_t>(p.b * c.b / 255);
    }
}

// Every visible pixel takes the colour of c but keeps its own alpha, so soft edges survive.
void Canvas::silhouette(Rgba c) {
    for (auto& p : px_)
        if (p.a) p = c.withAlpha(p.a);
}

bool Canvas::isBlank() const {
    return std::none_of(px_.begin(), px_.end(), [](const Rgba& p) { return p.a != 0; });
}

void Canvas::opaqueBounds(int& bx, int& by, int& bw, int& bh) const {
    // The bounds start inside out, so the first visible pixel sets all four, and x1 still at -1
    // means none was found; the result is then all zeros. Any alpha above 0 counts as visible.
    int x0 = w_, y0 = h_, x1 = -1, y1 = -1;
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x)
            if (get(x, y).a) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) {
        bx = by = bw = bh = 0;
        return;
    }
    bx = x0;
    by = y0;
    bw = x1 - x0 + 1;
    bh = y1 - y0 + 1;
}

}  // namespace imagegen
