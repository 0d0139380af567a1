// The shapes of scripts: rect, roundrect, ellipse, poly, stroke, arc, ring (filled, shaded from a
// ramp, outlined), line, dot, text, rope, softglow, cobweb, speckle, and the whole-layer steps
// ink and mirror. Shapes are drawn through the part's transform by testing every pixel's centre
// in the part's own coordinates, so a part turned by any angle or mirrored stays crisp.
//
// Every filled shape takes the same fill options:
//   color=C                       one colour (none: cuts the shape out of what is drawn)
//   ramp=R shade=MODE             a ramp, and how the light falls on it:
//     flat      tone=T            one step of the ramp (T from 0, darkest, to 1, lightest)
//     box       tone=T            a box lit from the upper left: light top and left edges
//     ball                        a ball lit from the upper left
//     cylinder                    a pipe or leg, lit on its left third
//     across                      a stroke's width lit on the side facing the upper left
//     ring      tone= contrast=   a ring lit on its upper left
//     vertical|horizontal|radial  tone0=T0 tone1=T1 across the shape (top to bottom, left to
//                                 right, centre to rim)
//     grain     tone= vertical=1  wood grain along the shape
//     noise     tone= cell= contrast=   soft blotches
//   light=L                       added to the tone everywhere (a lighter or darker copy)
//   jitter=J                      a random speck of up to J in tone per pixel (stone, earth)
//   dither=0                      the nearest step instead of a dithered mix of two
//   alpha=A                       0 to 1, over the colours' own alpha
//   replace=1                     the shape's pixels replace what is there instead of covering it
//   edge=1                        only the shape's rim, one pixel wide (rings, frames)
//   over=1                        only where something is drawn already (inside what is there)
//   ink=1|C                       an outline round this shape alone
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "tools/common/rng.h"
#include "tools/imagegen/art.h"
#include "tools/imagegen/backdrop.h"
#include "tools/imagegen/pixel_font.h"
#include "tools/imagegen/shading.h"

namespace imagegen {

namespace {

// Where a pixel's centre falls in a shape, in the shape's own terms.
struct Hit {
    double u = 0, v = 0;    // 0..1 across the shape's box
    double nx = 0, ny = 0;  // -1..1 from the box's centre (an ellipse's own, for ellipses)
    int ix = 0, iy = 0;     // the whole-pixel cell within the box
    int bw = 1, bh = 1;     // the box in whole pixels
    double side = 0;        // across a stroke, -1..1
    double facing = 0;      // how much the stroke's near side faces the light
    double angle = 0;       // round a ring, radians
    double rnorm = 0;       // from the centre to the rim, 0..1
};

struct Shape {
    double x0, y0, x1, y1;  // the box, in the part's coordinates
    std::function<bool(double lx, double ly, Hit& h)> test;
};

enum class Mode { Color, Flat, Box, Ball, Cylinder, Across, Ring, Vertical, Horizontal, Radial, Grain, Noise };

struct Fill {
    Mode mode = Mode::Color;
    Rgba color = kBlack;
    bool erase = false;
    Ramp ramp;
    double tone = 0.5, light = 0, jitter = 0, from = 0.8, to = 0.2, contrast = 0.3, cell = 6, alpha = 1;
    bool dither = true, vertical = false, replace = false, edge = false, over = false;
    uint64_t seed = 0;
    Rgba ink = kClear;
};

Rgba defaultInk(const LayerArgs& a) {
    const ChapterPalette* p = a.palette();
    return p && p->has("ink") ? p->ramp("ink")[0] : Rgba(10, 6, 8);
}

Fill readFill(const LayerArgs& a, Mode rampMode, double tone = 0.5) {
    Fill f;
    if (a.has("ramp")) {
        f.ramp = a.ramp("ramp", Ramp{});
        if (f.ramp.empty()) throw std::runtime_error(a.where() + ": ramp= has no colour");
        std::string m = a.str("shade", "");
        f.mode = m.empty() ? rampMode
                 : m == "flat" ? Mode::Flat
                 : m == "box" ? Mode::Box
                 : m == "ball" ? Mode::Ball
                 : m == "cylinder" ? Mode::Cylinder
                 : m == "across" ? Mode::Across
                 : m == "ring" ? Mode::Ring
                 : m == "vertical" ? Mode::Vertical
                 : m == "horizontal" ? Mode::Horizontal
                 : m == "radial" ? Mode::Radial
                 : m == "grain" ? Mode::Grain
                 : m == "noise" ? Mode::Noise
                 : throw std::runtime_error(a.where() + ": shade=" + m +
                                            " (flat, box, ball, cylinder, across, ring, vertical, horizontal, radial, grain, noise)");
        f.tone = a.num("tone", f.mode == Mode::Ring ? 0.55 : f.mode == Mode::Grain ? 0.45 : tone);
        f.from = a.num("tone0", 0.8);
        f.to = a.num("tone1", 0.2);
        f.contrast = a.num("contrast", f.mode == Mode::Noise ? 0.3 : 0.3);
        f.cell = a.num("cell", 6);
        f.vertical = a.integer("vertical", 0) != 0;
        f.dither = a.integer("dither", 1) != 0;
    } else {
        f.color = a.color("color", kBlack);
        f.erase = f.color.a == 0;
    }
    f.light = a.num("light", 0);
    f.jitter = a.num("jitter", 0);
    f.alpha = a.num("alpha", 1);
    f.replace = a.integer("replace", 0) != 0;
    f.edge = a.integer("edge", 0) != 0;
    f.over = a.integer("over", 0) != 0;
    if (a.has("ink")) {
        std::string v = a.str("ink");
        f.ink = v == "1" ? defaultInk(a) : v == "0" ? kClear : a.color("ink", kClear);
    }
    f.seed = a.rng().next();
    return f;
}

double toneAt(const Fill& f, const Hit& h, int px, int py) {
    double t = f.tone;
    switch (f.mode) {
        case Mode::Color:
        case Mode::Flat: break;
        case Mode::Box:
            if (h.iy == 0 || h.ix == 0) t = std::min(1.0, f.tone + 0.3);
            if (h.iy == h.bh - 1 || h.ix == h.bw - 1) t = std::max(0.0, f.tone - 0.3);
            break;
        case Mode::Ball: {
            double lx = h.nx + 0.45, ly = h.ny + 0.5;
            t = 0.95 - std::sqrt(lx * lx + ly * ly) * 0.55;
            break;
        }
        case Mode::Cylinder: t = 0.9 - std::abs(h.u - 0.3) * 1.3; break;
        case Mode::Across: t = 0.55 + h.side * h.facing * 0.4 - std::abs(h.side) * 0.15; break;
        case Mode::Ring: t = f.tone - std::sin(h.angle + M_PI / 4) * f.contrast; break;
        case Mode::Vertical: t = f.from + (f.to - f.from) * h.v; break;
        case Mode::Horizontal: t = f.from + (f.to - f.from) * h.u; break;
        case Mode::Radial: t = f.from + (f.to - f.from) * h.rnorm; break;
        case Mode::Grain: {
            double along = f.vertical ? py : px, across = f.vertical ? px : py;
            double g = art::noise1(along * 0.35 + across * 9.7, 6, f.seed, 2);
            t = f.tone + (g - 0.5) * 0.35;
            if (gen::hashNoise(px, py, f.seed) < 0.015) t -= 0.25;  // knots and wear
            break;
        }
        case Mode::Noise: t = f.tone + (shading::periodicNoise(px, py, 1 << 20, f.cell, f.seed) - 0.5) * 2 * f.contrast; break;
    }
    t += f.light;
    if (f.jitter != 0) t += (gen::hashNoise(px, py, f.seed ^ 0x5bd1e995u) - 0.5) * f.jitter;
    return std::clamp(t, 0.0, 1.0);
}

// Fills the shape on c through the layer's transform.
void paint(Canvas& c, const LayerArgs& a, const Shape& s, const Fill& f) {
    const Xform& x = a.xform();
    double xs[4], ys[4];
    x.apply(s.x0, s.y0, xs[0], ys[0]);
    x.apply(s.x1, s.y0, xs[1], ys[1]);
    x.apply(s.x0, s.y1, xs[2], ys[2]);
    x.apply(s.x1, s.y1, xs[3], ys[3]);
    int bx0 = std::max(-1, static_cast<int>(std::floor(*std::min_element(xs, xs + 4))) - 1);
    int bx1 = std::min(c.width(), static_cast<int>(std::ceil(*std::max_element(xs, xs + 4))) + 1);
    int by0 = std::max(-1, static_cast<int>(std::floor(*std::min_element(ys, ys + 4))) - 1);
    int by1 = std::min(c.height(), static_cast<int>(std::ceil(*std::max_element(ys, ys + 4))) + 1);
    if (bx1 < bx0 || by1 < by0) return;
    const int mw = bx1 - bx0 + 1, mh = by1 - by0 + 1;
    std::vector<uint8_t> mask(static_cast<size_t>(mw) * mh, 0);
    std::vector<Hit> hits(mask.size());
    Xform inv = x.inverse();
    for (int py = by0; py <= by1; ++py)
        for (int px = bx0; px <= bx1; ++px) {
            double lx, ly;
            inv.apply(px + 0.5, py + 0.5, lx, ly);
            size_t i = static_cast<size_t>(py - by0) * mw + (px - bx0);
            Hit& h = hits[i];
            if (s.test(lx, ly, h)) mask[i] = 1;
        }
    auto in = [&](int px, int py) {
        if (px < bx0 || py < by0 || px > bx1 || py > by1) return false;
        return mask[static_cast<size_t>(py - by0) * mw + (px - bx0)] != 0;
    };
    std::vector<Point> inkAt;
    for (int py = by0; py <= by1; ++py)
        for (int px = bx0; px <= bx1; ++px) {
            bool inside = in(px, py);
            bool rim = inside && (!in(px - 1, py) || !in(px + 1, py) || !in(px, py - 1) || !in(px, py + 1));
            if (!inside) {
                if (!f.ink.clear() && (in(px - 1, py) || in(px + 1, py) || in(px, py - 1) || in(px, py + 1))) inkAt.push_back({px, py});
                continue;
            }
            if (f.edge && !rim) continue;
            if (f.over && c.get(px, py).a == 0) continue;
            if (f.erase) {
                c.set(px, py, kClear);
                continue;
            }
            const Hit& h = hits[static_cast<size_t>(py - by0) * mw + (px - bx0)];
            Rgba col = f.mode == Mode::Color ? f.color : (f.dither ? f.ramp.dithered(toneAt(f, h, px, py), px, py) : f.ramp.at(toneAt(f, h, px, py)));
            if (f.mode == Mode::Color && f.light != 0) col = col.shade(1 + f.light);
            if (f.alpha < 1) col.a = static_cast<uint8_t>(std::clamp(col.a * f.alpha, 0.0, 255.0));
            if (f.replace) c.set(px, py, col);
            else c.blend(px, py, col);
        }
    for (auto p : inkAt) c.set(p.x, p.y, f.ink);
}

void boxHit(double lx, double ly, double x, double y, double w, double h, Hit& o) {
    o.u = (lx - x) / w;
    o.v = (ly - y) / h;
    o.nx = o.u * 2 - 1;
    o.ny = o.v * 2 - 1;
    o.ix = static_cast<int>(std::floor(lx - x));
    o.iy = static_cast<int>(std::floor(ly - y));
    o.bw = std::max(1, static_cast<int>(std::lround(w)));
    o.bh = std::max(1, static_cast<int>(std::lround(h)));
    o.rnorm = std::min(1.0, std::hypot(o.nx, o.ny));
}

// Points "x,y,x,y,..." of option k.
std::vector<std::pair<double, double>> points(const LayerArgs& a, const std::string& k) {
    auto v = a.list(k);
    if (v.size() % 2) throw std::runtime_error(a.where() + ": " + k + "= needs pairs of numbers x,y,...");
    std::vector<std::pair<double, double>> out;
    for (size_t i = 0; i + 1 < v.size(); i += 2) out.push_back({v[i], v[i + 1]});
    return out;
}

// A thick polyline: every point within half its width of a segment (round caps and joints).
Shape strokeShape(const std::vector<std::pair<double, double>>& pts, double w0, double w1) {
    Shape s;
    double hw = std::max(w0, w1) / 2 + 1;
    s.x0 = s.x1 = pts[0].first;
    s.y0 = s.y1 = pts[0].second;
    for (auto& p : pts) {
        s.x0 = std::min(s.x0, p.first - hw), s.x1 = std::max(s.x1, p.first + hw);
        s.y0 = std::min(s.y0, p.second - hw), s.y1 = std::max(s.y1, p.second + hw);
    }
    double total = 0;
    std::vector<double> startLen;
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        startLen.push_back(total);
        total += std::hypot(pts[i + 1].first - pts[i].first, pts[i + 1].second - pts[i].second);
    }
    total = std::max(total, 1e-9);
    s.test = [pts, w0, w1, total, startLen, box = s](double lx, double ly, Hit& h) {
        double best = 1e18;
        bool found = false;
        for (size_t i = 0; i + 1 < pts.size() || (pts.size() == 1 && i == 0); ++i) {
            auto [x0, y0] = pts[i];
            auto [x1, y1] = pts.size() == 1 ? pts[0] : pts[i + 1];
            double dx = x1 - x0, dy = y1 - y0, len2 = std::max(1e-12, dx * dx + dy * dy), len = std::sqrt(len2);
            double px = lx - x0, py = ly - y0;
            double along = std::clamp((px * dx + py * dy) / len2, 0.0, 1.0);
            double qx = px - along * dx, qy = py - along * dy;
            double d = std::hypot(qx, qy);
            double where = ((i < startLen.size() ? startLen[i] : 0) + along * len) / total;
            double half = (w0 + (w1 - w0) * where) / 2;
            if (d > half || d >= best) continue;
            best = d;
            found = true;
            double nx = -dy / len, ny = dx / len;
            h.side = (qx * nx + qy * ny) / std::max(0.5, half);
            h.facing = -(nx + ny) * 0.7;
        }
        if (!found) return false;
        boxHit(lx, ly, box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0, h);
        return true;
    };
    return s;
}

void strokeLike(Canvas& c, const LayerArgs& a, const std::vector<std::pair<double, double>>& pts) {
    if (pts.empty()) return;
    double w0 = a.num("width", 2), w1 = a.num("width1", w0);
    Fill f = readFill(a, Mode::Across);
    paint(c, a, strokeShape(pts, w0, w1), f);
}

// An arc's points along an ellipse, from angle `from` to `to` in degrees (0 to the right, 90
// straight down).
std::vector<std::pair<double, double>> arcPoints(double cx, double cy, double rx, double ry, double from, double to, int steps) {
    std::vector<std::pair<double, double>> pts;
    steps = std::max(1, steps);
    for (int i = 0; i <= steps; ++i) {
        double ang = (from + (to - from) * i / steps) * M_PI / 180.0;
        pts.push_back({cx + std::cos(ang) * rx, cy + std::sin(ang) * ry});
    }
    return pts;
}

Point mapped(const LayerArgs& a, double x, double y) {
    double ox, oy;
    a.xform().apply(x, y, ox, oy);
    return {static_cast<int>(std::floor(ox)), static_cast<int>(std::floor(oy))};
}

}  // namespace

IMAGEGEN_SHAPE(shapeRect, "rect", "x y w h, and the fill (color ramp shade tone ...)") {
    double x = a.num("x", 0), y = a.num("y", 0), w = a.num("w", c.width()), h = a.num("h", c.height());
    if (w <= 0 || h <= 0) return;
    Shape s{x, y, x + w, y + h, [=](double lx, double ly, Hit& o) {
                if (lx < x || ly < y || lx >= x + w || ly >= y + h) return false;
                boxHit(lx, ly, x, y, w, h, o);
                return true;
            }};
    paint(c, a, s, readFill(a, Mode::Flat));
}

IMAGEGEN_SHAPE(shapeRoundRect, "roundrect", "x y w h r, and the fill") {
    double x = a.num("x", 0), y = a.num("y", 0), w = a.num("w", c.width()), h = a.num("h", c.height());
    int iw = static_cast<int>(std::lround(w)), ih = static_cast<int>(std::lround(h));
    int r = std::max(0, std::min({a.integer("r", 2), iw / 2, ih / 2}));
    if (iw <= 0 || ih <= 0) return;
    Shape s{x, y, x + w, y + h, [=](double lx, double ly, Hit& o) {
                if (lx < x || ly < y || lx >= x + w || ly >= y + h) return false;
                int xx = static_cast<int>(std::floor(lx - x)), yy = static_cast<int>(std::floor(ly - y));
                int dx = xx < r ? r - xx : (xx >= iw - r ? xx - (iw - r - 1) : 0);
                int dy = yy < r ? r - yy : (yy >= ih - r ? yy - (ih - r - 1) : 0);
                if (dx && dy && (dx - 0.5) * (dx - 0.5) + (dy - 0.5) * (dy - 0.5) > r * r) return false;
                boxHit(lx, ly, x, y, w, h, o);
                return true;
            }};
    paint(c, a, s, readFill(a, Mode::Flat));
}

IMAGEGEN_SHAPE(shapeEllipse, "ellipse", "x y rx ry, and the fill") {
    double cx = a.num("x", c.width() / 2.0), cy = a.num("y", c.height() / 2.0), rx = a.num("rx", 10), ry = a.num("ry", rx);
    if (rx <= 0 || ry <= 0) return;
    Shape s{cx - rx, cy - ry, cx + rx, cy + ry, [=](double lx, double ly, Hit& o) {
                double nx = (lx - cx) / rx, ny = (ly - cy) / ry;
                if (nx * nx + ny * ny > 1) return false;
                boxHit(lx, ly, cx - rx, cy - ry, 2 * rx, 2 * ry, o);
                o.nx = nx, o.ny = ny;
                o.rnorm = std::sqrt(nx * nx + ny * ny);
                o.angle = std::atan2(ly - cy, lx - cx);
                return true;
            }};
    paint(c, a, s, readFill(a, Mode::Ball));
}

IMAGEGEN_SHAPE(shapePoly, "poly", "pts=x,y,x,y,..., and the fill") {
    auto pts = points(a, "pts");
    if (pts.size() < 3) throw std::runtime_error(a.where() + ": poly needs three points or more");
    Shape s{pts[0].first, pts[0].second, pts[0].first, pts[0].second, {}};
    for (auto& p : pts) s.x0 = std::min(s.x0, p.first), s.x1 = std::max(s.x1, p.first), s.y0 = std::min(s.y0, p.second), s.y1 = std::max(s.y1, p.second);
    Shape box = s;
    s.test = [pts, box](double lx, double ly, Hit& o) {
        bool inside = false;
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            auto [xi, yi] = pts[i];
            auto [xj, yj] = pts[j];
            if ((yi <= ly && yj > ly) || (yj <= ly && yi > ly))
                if (lx < xi + (ly - yi) * (xj - xi) / (yj - yi)) inside = !inside;
        }
        if (!inside) return false;
        boxHit(lx, ly, box.x0, box.y0, std::max(1e-9, box.x1 - box.x0), std::max(1e-9, box.y1 - box.y0), o);
        return true;
    };
    paint(c, a, s, readFill(a, Mode::Flat));
}

IMAGEGEN_SHAPE(shapeStroke, "stroke", "x0 y0 x1 y1 (or pts=) width width1, and the fill (shade across by default)") {
    std::vector<std::pair<double, double>> pts;
    if (a.has("pts")) pts = points(a, "pts");
    else pts = {{a.num("x0", 0), a.num("y0", 0)}, {a.num("x1", 0), a.num("y1", 0)}};
    strokeLike(c, a, pts);
}

IMAGEGEN_SHAPE(shapeArc, "arc", "x y rx ry from to (degrees, 0 right, 90 down) width width1 steps, and the fill") {
    double rx = a.num("rx", 10);
    auto pts = arcPoints(a.num("x", 0), a.num("y", 0), rx, a.num("ry", rx), a.num("from", 180), a.num("to", 360), a.integer("steps", 16));
    strokeLike(c, a, pts);
}

IMAGEGEN_SHAPE(shapeRing, "ring", "x y r ry width from to, and the fill (shade ring by default)") {
    double cx = a.num("x", 0), cy = a.num("y", 0), r = a.num("r", 5), ry = a.num("ry", r), wd = a.num("width", 2);
    bool arc = a.has("from") || a.has("to");
    double from = a.num("from", 0) * M_PI / 180.0, to = a.num("to", 360) * M_PI / 180.0;
    double k = r / std::max(1e-9, ry);
    double reach = r + wd;
    Shape s{cx - reach, cy - reach / k, cx + reach, cy + reach / k, [=](double lx, double ly, Hit& o) {
                double dx = lx - cx, dy = (ly - cy) * k;
                double d = std::hypot(dx, dy);
                if (std::abs(d - r) > wd / 2) return false;
                double ang = std::atan2(ly - cy, lx - cx);
                if (arc) {
                    double t = ang;
                    while (t < from) t += 2 * M_PI;
                    while (t >= from + 2 * M_PI) t -= 2 * M_PI;
                    if (t > to) return false;
                }
                boxHit(lx, ly, cx - reach, cy - reach / k, 2 * reach, 2 * reach / k, o);
                o.angle = ang;
                o.side = (d - r) / std::max(0.5, wd / 2);
                return true;
            }};
    paint(c, a, s, readFill(a, Mode::Ring));
}

IMAGEGEN_SHAPE(shapeLine, "line", "x0 y0 x1 y1 color width over=1: a one-pixel (or width-pixel) line") {
    Point p = mapped(a, a.num("x0", 0), a.num("y0", 0)), q = mapped(a, a.num("x1", c.width()), a.num("y1", c.height()));
    Rgba col = a.color("color", kBlack);
    int width = a.integer("width", 1);
    if (!a.integer("over", 0)) {
        c.line(p.x, p.y, q.x, q.y, col, width);
        return;
    }
    // Only over what is drawn: the line on a layer of its own, kept where the picture has pixels.
    Canvas l(c.width(), c.height());
    l.line(p.x, p.y, q.x, q.y, col, width);
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            if (l.get(x, y).a && c.get(x, y).a) c.blend(x, y, l.get(x, y));
}

IMAGEGEN_SHAPE(shapeDot, "dot", "x y (or pts=x,y,...) color: single pixels") {
    Rgba col = a.color("color", kBlack);
    if (a.has("pts")) {
        for (auto [x, y] : points(a, "pts")) {
            Point p = mapped(a, x, y);
            c.blend(p.x, p.y, col);
        }
        return;
    }
    Point p = mapped(a, a.num("x", 0), a.num("y", 0));
    c.blend(p.x, p.y, col);
}

IMAGEGEN_SHAPE(shapeText, "text", "x y text=\"WORDS\" color scale align=left|center|right: the pixel font") {
    std::string t = a.str("text", "");
    int k = std::max(1, a.integer("scale", 1));
    std::string align = a.str("align", "left");
    Point p = mapped(a, a.num("x", 0), a.num("y", 0));
    int w = textWidth(t, k);
    int x = align == "center" ? p.x - w / 2 : align == "right" ? p.x - w : p.x;
    drawText(c, t, x, p.y, a.color("color", kBlack), k);
}

IMAGEGEN_SHAPE(shapeRope, "rope", "x0 y0 x1 y1 sag thick ramp: a twisted rope") {
    Point p = mapped(a, a.num("x0", 0), a.num("y0", 0)), q = mapped(a, a.num("x1", 0), a.num("y1", 0));
    Ramp r = a.ramp("ramp", "rope");
    shading::rope(c, p.x, p.y, q.x, q.y, r, a.num("sag", 0) * a.xform().scale(), a.integer("thick", 2));
}

IMAGEGEN_SHAPE(shapeSoftGlow, "softglow", "x y rx ry color alpha steps: a glow in dithered alpha steps") {
    double rx = a.num("rx", 10), ry = a.num("ry", rx), k = a.xform().scale();
    double ox, oy;
    a.xform().apply(a.num("x", 0), a.num("y", 0), ox, oy);
    shading::softGlow(c, ox, oy, rx * k, ry * k, a.color("color", Rgba(255, 210, 120)), a.num("alpha", 0.5), a.integer("steps", 6));
}

IMAGEGEN_SHAPE(shapeCobweb, "cobweb", "x y r corner=left|right color") {
    Point p = mapped(a, a.num("x", 0), a.num("y", 0));
    shading::cobweb(c, p.x, p.y, a.integer("r", 10), a.str("corner", "left") == "right" ? 1 : 0, a.color("color", Rgba(200, 200, 220, 90)));
}

IMAGEGEN_SHAPE(shapeSpeckle, "speckle", "x y w h count color|ramp over=1: single pixels at random in a box (over=1: only on what is drawn)") {
    double x = a.num("x", 0), y = a.num("y", 0), w = a.num("w", c.width()), h = a.num("h", c.height());
    int n = a.integer("count", 10);
    bool over = a.integer("over", 0) != 0;
    Ramp r = a.has("ramp") ? a.ramp("ramp", Ramp{}) : Ramp{a.color("color", kBlack)};
    for (int i = 0; i < n; ++i) {
        Point p = mapped(a, x + a.rng().uniform(0, w), y + a.rng().uniform(0, h));
        Rgba col = r[a.rng().range(0, r.size() - 1)];
        if (!over || c.get(p.x, p.y).a) c.set(p.x, p.y, col);
    }
}

// The outline round everything drawn so far (in a part: round the part).
IMAGEGEN_SHAPE(shapeInk, "ink", "color diagonal=1: the outline round what is drawn so far") {
    c.outline(a.color("color", defaultInk(a)), a.integer("diagonal", 0) != 0);
}

// Mirrors what is drawn so far: axis=x flips it left to right (y: top to bottom); copy=left
// (right, top, bottom) copies that half mirrored onto the other.
IMAGEGEN_SHAPE(shapeMirror, "mirror", "axis=x|y copy=left|right|top|bottom") {
    std::string copy = a.str("copy", "");
    if (copy.empty()) {
        c = a.str("axis", "x") == "y" ? c.mirroredY() : c.mirroredX();
        return;
    }
    int w = c.width(), h = c.height();
    if (copy == "left" || copy == "right") {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w / 2; ++x) {
                if (copy == "left") c.set(w - 1 - x, y, c.get(x, y));
                else c.set(x, y, c.get(w - 1 - x, y));
            }
    } else if (copy == "top" || copy == "bottom") {
        for (int y = 0; y < h / 2; ++y)
            for (int x = 0; x < w; ++x) {
                if (copy == "top") c.set(x, h - 1 - y, c.get(x, y));
                else c.set(x, y, c.get(x, h - 1 - y));
            }
    } else {
        throw std::runtime_error(a.where() + ": copy=" + copy + " (left, right, top, bottom)");
    }
}

}  // namespace imagegen
