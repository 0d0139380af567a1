// Small value types shared by every part of the runtime layer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

// Colours are in 0..1 per channel, as the game code writes them.
struct Color {
    double r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

// An axis-aligned box in canvas units.
struct Bounds {
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    double width() const { return xMax - xMin; }
    double height() const { return yMax - yMin; }
    bool contains(double x, double y) const { return x >= xMin && x <= xMax && y >= yMin && y <= yMax; }
};

struct Point {
    double x = 0, y = 0;
};

// A 2D affine transform: X = a*x + c*y + tx, Y = b*x + d*y + ty.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Point apply(double x, double y) const { return {a * x + c * y + tx, b * x + d * y + ty}; }
    // The transform that applies o first, then this.
    Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    // False (out untouched) when the transform squashes everything onto a line (a scale of 0).
    bool invert(Affine& out) const {
        double det = a * d - b * c;
        if (det == 0) return false;
        double id = 1 / det;
        out = {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
        return true;
    }
};

// Frame timing: the loop runs at exactly this rate; the virtual clock advances by kFrameMs a frame.
inline constexpr int kFramesPerSecond = 30;
inline constexpr double kFrameMs = 1000.0 / kFramesPerSecond;

}  // namespace engine
