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

// Frame timing: the loop runs at exactly this rate; the virtual clock advances by kFrameMs a frame.
inline constexpr int kFramesPerSecond = 30;
inline constexpr double kFrameMs = 1000.0 / kFramesPerSecond;

}  // namespace engine
