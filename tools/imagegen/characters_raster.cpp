/*
 * Turns shapes at fractional positions into hard-edged pixels and reworks finished layers. The
 * area fills share one scheme: a box rounded out to whole pixels and clipped to the canvas picks
 * the candidates, then a test at the pixel centre decides. The outline and rim passes read the
 * layer as it came in and write into a copy, which replaces it at the end, so a pixel changed
 * early in the scan cannot influence a later one.
 */
#include "tools/imagegen/characters_raster.h"

#include <stdexcept>

namespace imagegen::characters {

// Rgba::parse reports bad text by throwing, which becomes false here. The assignment is not
// reached in that case, so `out` keeps its old value.
bool parseColour(const std::string& text, Rgba& out) {
  try {
    out = Rgba::parse(text);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

namespace {
// Floor, not a plain cast: a cast would turn -0.5 into 0 instead of -1.
int lo(float v) { return int(std::floor(v)); }
int hi(float v) { return int(std::ceil(v)); }
}  // namespace

void fillRect(Canvas& l, float x0, float y0, float x1, float y1, Rgba c) {
  for (int y = std::max(0, lo(y0)); y < std::min(l.height(), hi(y1)); ++y)
    for (int x = std::max(0, lo(x0)); x < std::min(l.width(), hi(x1)); ++x) {
      float cx = x + 0.5f, cy = y + 0.5f;
      // The box can include pixels whose centre misses the shape: x1 = 3.2 makes the loop try
      // pixel 3, and its centre 3.5 is refused.
      if (cx >= x0 && cx < x1 && cy >= y0 && cy < y1) l.set(x, y, c);
    }
}

void fillEllipse(Canvas& l, float cx, float cy, float rx, float ry, Rgba c) {
  // Also keeps the divisions by rx and ry below away from zero.
  if (rx <= 0 || ry <= 0) return;
  for (int y = std::max(0, lo(cy - ry - 1)); y <= std::min(l.height() - 1, hi(cy + ry + 1)); ++y)
    for (int x = std::max(0, lo(cx - rx - 1)); x <= std::min(l.width() - 1, hi(cx + rx + 1)); ++x) {
      float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
      if (dx * dx + dy * dy <= 1.0f) l.set(x, y, c);
    }
}

void fillCapsule2(Canvas& l, P a, P b, float ra, float rb, Rgba c) {
  float r = std::max(ra, rb);
  int x0 = std::max(0, lo(std::min(a.x, b.x) - r - 1)), x1 = std::min(l.width() - 1, hi(std::max(a.x, b.x) + r + 1));
  int y0 = std::max(0, lo(std::min(a.y, b.y) - r - 1)), y1 = std::min(l.height() - 1, hi(std::max(a.y, b.y) + r + 1));
  P d = b - a;
  float dd = d.x * d.x + d.y * d.y;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      P p{x + 0.5f, y + 0.5f};
      // t says how far along a-b the nearest point of the axis lies. Clamping it to 0..1 makes the
      // ends round. When a equals b, dd is 0 and t stays 0, which gives a circle of radius ra.
      float t = dd > 0 ? ((p.x - a.x) * d.x + (p.y - a.y) * d.y) / dd : 0;
      t = std::clamp(t, 0.0f, 1.0f);
      P q = a + d * t;
      float rr = ra + (rb - ra) * t;
      if (len(p - q) <= rr) l.set(x, y, c);
    }
}

void fillCapsule(Canvas& l, P a, P b, float r, Rgba c) { fillCapsule2(l, a, b, r, r, c); }

void fillPoly(Canvas& l, const std::vector<P>& pts, Rgba c) {
  if (pts.size() < 3) return;
  float ymin = pts[0].y, ymax = pts[0].y;
  for (auto& p : pts) ymin = std::min(ymin, p.y), ymax = std::max(ymax, p.y);
  for (int y = std::max(0, lo(ymin)); y <= std::min(l.height() - 1, hi(ymax)); ++y) {
    float cy = y + 0.5f;
    std::vector<float> xs;
    for (size_t i = 0; i < pts.size(); ++i) {
      P a = pts[i], b = pts[(i + 1) % pts.size()];
      // Each edge is half-open in y, so a corner lying exactly on the scan line is not counted
      // twice where the outline passes through it. Horizontal edges fail both tests, so the
      // division cannot be by zero.
      if ((a.y <= cy && b.y > cy) || (b.y <= cy && a.y > cy)) xs.push_back(a.x + (cy - a.y) / (b.y - a.y) * (b.x - a.x));
    }
    std::sort(xs.begin(), xs.end());
    // Between crossings 0 and 1 is inside, 1 to 2 outside, and so on; where an outline overlaps
    // itself twice, a hole results.
    for (size_t i = 0; i + 1 < xs.size(); i += 2)
      for (int x = std::max(0, lo(xs[i])); x <= std::min(l.width() - 1, hi(xs[i + 1])); ++x) {
        float cx = x + 0.5f;
        if (cx >= xs[i] && cx < xs[i + 1]) l.set(x, y, c);
      }
  }
}

void line(Canvas& l, P a, P b, Rgba c) {
  int x0 = lo(a.x), y0 = lo(a.y), x1 = lo(b.x), y1 = lo(b.y);
  int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    l.set(x0, y0, c);
    if (x0 == x1 && y0 == y1) break;
    int e2 = 2 * err;
    // Both steps can happen in one round, giving a diagonal move. From (0,0) to (2,1) the pixels
    // are (0,0), (1,1) and (2,1).
    if (e2 >= dy) err += dy, x0 += sx;
    if (e2 <= dx) err += dx, y0 += sy;
  }
}

void dot(Canvas& l, float x, float y, Rgba c) { l.set(lo(x), lo(y), c); }

void softOutline(Canvas& l, Rgba ink, float keep) {
  Canvas out = l;
  const int nx[4] = {1, -1, 0, 0}, ny[4] = {0, 0, 1, -1};
  for (int y = 0; y < l.height(); ++y)
    for (int x = 0; x < l.width(); ++x) {
      if (solid(l, x, y)) continue;
      for (int k = 0; k < 4; ++k) {
        // Neighbours are tried right, left, below, above, and the first one that is not empty
        // gives the colour.
        Rgba n = l.get(x + nx[k], y + ny[k]);
        if (n.a == 0) continue;
        Rgba o = mix(ink, n, keep);
        o.a = 255;
        out.set(x, y, o);
        break;
      }
    }
  l = out;
}

void rimShade(Canvas& l, float k, float lit) {
  Canvas out = l;
  for (int y = 0; y < l.height(); ++y)
    for (int x = 0; x < l.width(); ++x) {
      Rgba c = l.get(x, y);
      if (c.a == 0) continue;
      Rgba r = l.get(x + 1, y);
      // Darkening wins over lighting. A pixel is lit when it is solid on its right and left and
      // empty above, so the leftmost pixel of a top edge keeps its colour.
      if (r.a == 0) out.set(x, y, shade(c, k));
      else if (lit > 0 && l.get(x, y - 1).a == 0 && l.get(x - 1, y).a != 0) out.set(x, y, light(c, lit));
    }
  l = out;
}

Canvas rotated(const Canvas& l, float deg, float px, float py) {
  Canvas r(l.width(), l.height());
  float rad = deg * 3.14159265f / 180.0f;
  float c = std::cos(rad), s = std::sin(rad);
  bool quarter = std::fmod(std::fabs(deg), 90.0f) == 0.0f;
  // The float cosine of 90 degrees is not exactly 0, and the tiny error could push a sample into
  // the next pixel.
  if (quarter) c = std::round(c), s = std::round(s);
  for (int y = 0; y < l.height(); ++y)
    for (int x = 0; x < l.width(); ++x) {
      // inverse rotation of the destination pixel centre
      float dx = x + 0.5f - px, dy = y + 0.5f - py;
      float sx = c * dx + s * dy + px, sy = -s * dx + c * dy + py;
      // Going from destination to source leaves no gaps. With 90 degrees around (4,4), destination
      // (5,2) samples (2.5,2.5), which is source pixel (2,2).
      r.set(x, y, l.get(int(std::floor(sx)), int(std::floor(sy))));
    }
  return r;
}

}  // namespace imagegen::characters
