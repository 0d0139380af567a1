// Drawing helpers of the character builder over the framework's Canvas: shapes at
// fractional positions, filled by testing pixel centres (so a limb at any angle gives the
// same crisp pixels every time), an outline that takes a dark tone of what it borders,
// shadow-side shading and turns by any angle.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/imagegen/canvas.h"

namespace imagegen::characters {

using ::imagegen::Canvas;
using ::imagegen::Rgba;

inline Rgba rgb(uint32_t hex) { return Rgba(uint8_t(hex >> 16), uint8_t(hex >> 8), uint8_t(hex), 255); }
// "d8892a" or "#d8892a"; false when malformed.
bool parseColour(const std::string& text, Rgba& out);

inline uint8_t clamp8(float v) { return uint8_t(std::clamp(v, 0.0f, 255.0f) + 0.5f); }
// Multiply the channels (k < 1 darkens), keeping alpha.
inline Rgba shade(Rgba c, float k) { return c.shade(k); }
inline Rgba mix(Rgba a, Rgba b, float t) { return a.mix(b, t); }
// Lighten towards white.
inline Rgba light(Rgba c, float t) { return mix(c, Rgba(255, 255, 255, c.a), t); }

struct P {
  float x = 0, y = 0;
};
inline P operator+(P a, P b) { return {a.x + b.x, a.y + b.y}; }
inline P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
inline P operator*(P a, float k) { return {a.x * k, a.y * k}; }
inline P lerp(P a, P b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
inline float len(P a) { return std::sqrt(a.x * a.x + a.y * a.y); }

// Small helpers over the framework's Canvas.
inline bool solid(const Canvas& c, int x, int y) { return c.get(x, y).a != 0; }
// Paints only where the canvas already has a pixel (colours inside a shape).
inline void paint(Canvas& c, int x, int y, Rgba col) {
  if (solid(c, x, y)) c.set(x, y, col);
}

// Fill helpers. Coordinates are in pixels; a pixel (x, y) is inside a shape when its
// centre (x + 0.5, y + 0.5) is.
void fillRect(Canvas& l, float x0, float y0, float x1, float y1, Rgba c);  // [x0,x1) x [y0,y1)
void fillEllipse(Canvas& l, float cx, float cy, float rx, float ry, Rgba c);
void fillCapsule(Canvas& l, P a, P b, float r, Rgba c);  // thick line with round ends
void fillCapsule2(Canvas& l, P a, P b, float ra, float rb, Rgba c);  // tapered
void fillPoly(Canvas& l, const std::vector<P>& pts, Rgba c);
void line(Canvas& l, P a, P b, Rgba c);  // 1-pixel line (Bresenham)
void dot(Canvas& l, float x, float y, Rgba c);  // the pixel that holds (x, y)

// Draws `src` over `dst` at offset (dx, dy).
inline void over(Canvas& dst, const Canvas& src, int dx = 0, int dy = 0) { dst.blit(src, dx, dy); }
// Adds a one-pixel outline around the shape: every empty pixel with a solid 4-neighbour
// takes a dark tone of that neighbour. `ink` is mixed in to keep the outline dark.
void softOutline(Canvas& l, Rgba ink, float keep = 0.35f);
// Shadow side: solid pixels whose right neighbour (the side away from the light) is
// empty, or has another colour group, are darkened by k; the top edge is lit by t.
void rimShade(Canvas& l, float k, float lit);
// Rotate by `deg` degrees clockwise around (px, py), nearest neighbour, into a layer of
// the same size; quarter turns are exact.
Canvas rotated(const Canvas& l, float deg, float px, float py);

}  // namespace imagegen::characters
