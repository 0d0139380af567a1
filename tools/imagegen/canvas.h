// The drawing surface of the image generator: an RGBA pixel grid with the operations pixel art
// needs (crisp shapes, ordered dithering, outlines, palette ramps, noise texture, mirroring,
// blitting one grid into another). Coordinates are whole pixels, (0, 0) top left; everything
// clips at the edges, so drawers never check bounds.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/common/rng.h"

namespace imagegen {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;

    constexpr Rgba() = default;
    constexpr Rgba(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_ = 255) : r(r_), g(g_), b(b_), a(a_) {}
    // "#rgb", "#rrggbb" or "#rrggbbaa" (the '#' is optional); "transparent" or "none" for clear.
    // Throws std::runtime_error on anything else.
    static Rgba parse(std::string_view text);
    std::string hex() const;

    constexpr bool operator==(const Rgba&) const = default;
    constexpr bool clear() const { return a == 0; }

    // Mix toward other by t (0: this, 1: other), alpha included.
    Rgba mix(Rgba other, double t) const;
    // Multiply the colour (not the alpha) by k: k < 1 darkens, k > 1 lightens (clamped).
    Rgba shade(double k) const;
    Rgba withAlpha(uint8_t alpha) const { return {r, g, b, alpha}; }
    // Perceived brightness 0..255.
    int luma() const { return (r * 299 + g * 587 + b * 114) / 1000; }
};

constexpr Rgba kClear{0, 0, 0, 0};
constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kWhite{255, 255, 255, 255};

// 4 x 4 ordered-dither threshold in [0, 1) for a pixel: the classic Bayer matrix, so dithered
// areas tile seamlessly across frames and images.
double bayer4(int x, int y);

// A ramp: colours from dark to light (or any order), sampled by a parameter in [0, 1].
struct Ramp {
    std::vector<Rgba> colors;

    Ramp() = default;
    Ramp(std::initializer_list<Rgba> c) : colors(c) {}
    explicit Ramp(std::vector<Rgba> c) : colors(std::move(c)) {}
    // From hex texts, as a palette file writes them.
    static Ramp of(std::initializer_list<std::string_view> hexes);
    // n steps from a to b.
    static Ramp between(Rgba a, Rgba b, int n);

    bool empty() const { return colors.empty(); }
    int size() const { return static_cast<int>(colors.size()); }
    Rgba operator[](int i) const;  // clamped index
    Rgba first() const { return (*this)[0]; }
    Rgba last() const { return (*this)[size() - 1]; }
    // The nearest step for t.
    Rgba at(double t) const;
    // t between two steps, resolved by the Bayer threshold of (x, y): smooth-looking bands in a
    // handful of colours.
    Rgba dithered(double t, int x, int y) const;
};

struct Point {
    int x = 0, y = 0;
};

class Canvas {
public:
    Canvas() = default;
    Canvas(int w, int h, Rgba fill = kClear);

    int width() const { return w_; }
    int height() const { return h_; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
    Rgba get(int x, int y) const { return inside(x, y) ? px_[idx(x, y)] : kClear; }
    // Replace a pixel.
    void set(int x, int y, Rgba c) {
        if (inside(x, y)) px_[idx(x, y)] = c;
    }
    // Paint a pixel over what is there (source-over alpha).
    void blend(int x, int y, Rgba c);
    const std::vector<Rgba>& pixels() const { return px_; }
    std::vector<Rgba>& pixels() { return px_; }

    // ---- shapes (all filled shapes blend; pass an opaque colour for plain painting) ----
    void fill(Rgba c);
    void rect(int x, int y, int w, int h, Rgba c);
    void frame(int x, int y, int w, int h, Rgba c, int thickness = 1);  // rectangle outline
    void hline(int x0, int x1, int y, Rgba c);
    void vline(int x, int y0, int y1, Rgba c);
    void line(int x0, int y0, int x1, int y1, Rgba c, int thickness = 1);
    void ellipse(double cx, double cy, double rx, double ry, Rgba c);
    void ellipseOutline(double cx, double cy, double rx, double ry, Rgba c);
    void circle(double cx, double cy, double r, Rgba c) { ellipse(cx, cy, r, r, c); }
    void polygon(const std::vector<Point>& pts, Rgba c);  // even-odd scanline fill
    void triangle(Point a, Point b, Point c, Rgba col) { polygon({a, b, c}, col); }
    void roundRect(int x, int y, int w, int h, int radius, Rgba c);
    void floodFill(int x, int y, Rgba c);  // 4-connected, replaces the exact colour found at (x, y)

    // ---- dithering, ramps and texture ----
    // Checker-style ordered dither of b over a at density level (0: all a, 1: all b).
    void dither(int x, int y, int w, int h, Rgba a, Rgba b, double level);
    // Fill the area with ramp from its top (t = 0) to its bottom (t = 1), or left to right.
    void gradientV(int x, int y, int w, int h, const Ramp& ramp, bool dithered = true);
    void gradientH(int x, int y, int w, int h, const Ramp& ramp, bool dithered = true);
    // A round glow: ramp from the centre (t = 0) to the rim (t = 1), blended.
    void radial(double cx, double cy, double r, const Ramp& ramp, bool dithered = true);
    // Speckle texture: each pixel of the area, with probability density, is replaced by a
    // random step of ramp (only on pixels already opaque when onlyOpaque).
    void speckle(int x, int y, int w, int h, const Ramp& ramp, double density, gen::Rng& rng, bool onlyOpaque = false);
    // Smooth value noise (cells of size cell) mapped through ramp over the area.
    void valueNoise(int x, int y, int w, int h, const Ramp& ramp, int cell, uint64_t seed, bool dithered = true);
    // Multiply every opaque pixel of the area by k (darken/lighten), dithering the edge of a
    // vertical fade when to != k: rows shade from k at the top to `to` at the bottom.
    void shadeArea(int x, int y, int w, int h, double k, double to);

    // ---- whole-image operations ----
    // Draw c on every clear pixel that touches an opaque one (4-neighbours; 8 with diagonal).
    void outline(Rgba c, bool diagonal = false);
    // Paste src with its top-left at (x, y), blending; mirrored as asked; alpha scales src.
    void blit(const Canvas& src, int x, int y, bool mirrorX = false, bool mirrorY = false, double alpha = 1.0);
    // Paste src replacing pixels (clear pixels of src included).
    void paste(const Canvas& src, int x, int y);
    Canvas mirroredX() const;
    Canvas mirroredY() const;
    Canvas crop(int x, int y, int w, int h) const;
    Canvas scaled(int k) const;  // nearest-neighbour magnification
    // Nearest-neighbour resample to any size (for fitting a drawing into a given box).
    Canvas resized(int w, int h) const;
    // Turn a quarter clockwise (turns times).
    Canvas rotated90(int turns = 1) const;
    void replace(Rgba from, Rgba to);
    // Multiply every pixel's colour by c (alpha kept): a tint.
    void tint(Rgba c);
    // Set every opaque pixel to c keeping its alpha: a silhouette.
    void silhouette(Rgba c);
    bool isBlank() const;  // no opaque pixel
    // Bounding box of opaque pixels (w = 0 when blank).
    void opaqueBounds(int& x, int& y, int& w, int& h) const;

private:
    size_t idx(int x, int y) const { return static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x); }
    int w_ = 0, h_ = 0;
    std::vector<Rgba> px_;
};

}  // namespace imagegen
