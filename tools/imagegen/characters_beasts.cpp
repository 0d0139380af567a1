// Four-legged animals (the wolf, the goat) and the close-up faces.
//
// Beast poses: stand, walk a|b, howl, chew, bleat; eyes=closed, mouth=open.
// Beast parts (wear): snout, pointyears, floppyears, horns, beard, bushytail, shorttail, patches.
// Portrait keys: eyes= open|closed|wide, mouth= closed|open|smile, look= left|right.
#include <cmath>

#include "tools/imagegen/characters_rig.h"

namespace imagegen::characters::detail {

namespace {

struct Leg {
  P top, knee, foot;
};

void drawBeastLeg(Canvas& l, const Leg& g, float r, Rgba c, Rgba hoof) {
  fillCapsule2(l, g.top, g.knee, r + 0.8f, r, c);
  fillCapsule2(l, g.knee, g.foot, r, r - 0.3f, c);
  fillEllipse(l, g.foot.x - 0.5f, g.foot.y - 0.3f, r + 0.6f, 1.2f, hoof);
}

}  // namespace

Canvas drawBeast(const Look& L, const FramePose& f, int w, int h) {
  Canvas out(w, h);
  Rgba inkC = ink();
  float ground = float(h) - L.groundGap;
  bool sitting = f.pose == "howl";
  bool walking = f.pose == "walk";
  float s = f.phase == "b" ? -1.0f : 1.0f;
  float bl = L.bodyLen, bh = L.bodyH, lh = L.legH;
  float cx = w * 0.5f + L.offsetX + 4;
  float by = ground - lh - bh * 0.5f + 2;
  P front{cx - bl * 0.5f, by}, rear{cx + bl * 0.5f, by};
  Rgba fur = L.fur, fur2 = L.fur2, hoof = L.shoes;
  bool goat = L.has("horns");
  auto finish = [&](Canvas& part, float dk) {
    if (dk < 1)
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          if (solid(part, x, y)) part.set(x, y, shade(part.get(x, y), dk));
    rimShade(part, 0.82f, 0);
    softOutline(part, inkC, 0.3f);
    over(out, part);
  };
  float lr = goat ? 1.4f : 1.7f;
  auto leg = [&](float x, float swing, bool hind) {
    Leg g;
    g.top = {x, by + bh * 0.2f};
    g.foot = {x + swing, ground - 0.5f};
    float kneeY = by + bh * 0.5f + lh * 0.45f;
    g.knee = {x + swing * 0.5f + (hind ? 1.5f : -0.5f), kneeY};
    if (sitting && hind) {
      g.top = {x, by + bh * 0.1f};
      g.knee = {x - 5, ground - 3};
      g.foot = {x - 9, ground - 0.5f};
    }
    return g;
  };
  float sw = walking ? 3.5f : 0.0f;
  float fx = cx - bl * 0.32f, hx = cx + bl * 0.33f;
  // far legs
  {
    Canvas a(w, h);
    drawBeastLeg(a, leg(fx + 2, sw * s, false), lr, fur, hoof);
    drawBeastLeg(a, leg(hx + 2, -sw * s, true), lr, fur, hoof);
    finish(a, 0.72f);
  }
  // tail
  {
    Canvas a(w, h);
    if (L.has("bushytail")) {
      P t0 = rear + P{-1, -bh * 0.25f};
      P t1 = sitting ? P{rear.x + 6, ground - 2} : rear + P{9, bh * 0.45f + (f.pose == "stand" && f.phase == "b" ? -3.0f : 0.0f)};
      fillCapsule2(a, t0, t1, 2.2f, 3.2f, fur);
      fillEllipse(a, t1.x, t1.y, 2.4f, 2.4f, fur2);
    }
    if (L.has("shorttail")) fillPoly(a, {rear + P{-2, -bh * 0.4f}, rear + P{4, -bh * 0.85f}, rear + P{2, -bh * 0.2f}}, fur2);
    finish(a, 1);
  }
  // body
  {
    Canvas a(w, h);
    if (sitting) {
      fillEllipse(a, cx + 4, by - 2, bl * 0.36f, bh * 0.62f, fur);
      fillEllipse(a, cx + bl * 0.18f, ground - bh * 0.45f, bl * 0.24f, bh * 0.45f, fur);
    } else {
      fillEllipse(a, cx, by, bl * 0.5f, bh * 0.5f, fur);
      fillEllipse(a, front.x + bl * 0.12f, by - 1, bh * 0.55f, bh * 0.55f, fur);
      for (int y = int(by + bh * 0.15f); y < int(by + bh * 0.5f + 1); ++y)
        for (int x = int(cx - bl * 0.4f); x < int(cx + bl * 0.35f); ++x) paint(a, x, y, fur2);
    }
    if (L.has("patches")) {
      Rgba pc = L.find("patches")->c1.a ? L.find("patches")->c1 : shade(fur, 0.7f);
      fillEllipse(a, cx + bl * 0.15f, by - bh * 0.15f, bl * 0.12f, bh * 0.22f, pc);
      fillEllipse(a, cx - bl * 0.15f, by - bh * 0.25f, bl * 0.08f, bh * 0.15f, pc);
    }
    finish(a, 1);
  }
  // near legs
  {
    Canvas a(w, h);
    if (!sitting) drawBeastLeg(a, leg(hx, sw * s, true), lr, fur, hoof);
    else drawBeastLeg(a, leg(hx - 1, 0, true), lr, fur, hoof);
    drawBeastLeg(a, leg(fx, -sw * s, false), lr, fur, hoof);
    finish(a, 1);
  }
  // neck and head
  {
    Canvas a(w, h);
    P neck0 = front + P{bl * 0.1f, -bh * 0.15f};
    P hc = sitting ? P{front.x + 5, by - bh + 1} : (f.pose == "chew" ? P{front.x - 4, by + 2} : P{front.x - 3, by - bh * 0.75f});
    float hr = goat ? 4.2f : 4.8f;
    fillCapsule2(a, neck0, hc, bh * 0.42f, hr * 0.8f, fur);
    fillEllipse(a, hc.x, hc.y, hr + 0.5f, hr, fur);
    // snout towards the left (up when howling)
    P dir = sitting ? P{-0.45f, -0.9f} : (f.pose == "chew" ? P{-0.7f, 0.7f} : P{-1, 0.25f});
    float sl = goat ? 6.0f : 8.5f;
    P tip = hc + dir * (hr + sl - 2);
    fillCapsule2(a, hc + dir * 2.0f, tip, hr * 0.8f, goat ? 2.0f : 1.6f, goat ? fur : fur);
    Rgba nose = goat ? rgb(0x806060) : rgb(0x151015);
    fillEllipse(a, tip.x - 0.3f, tip.y - 0.3f, 1.3f, 1.1f, nose);
    bool open = f.get("mouth") == "open" || f.pose == "bleat" || sitting;
    P m0 = lerp(hc, tip, 0.45f) + P{0, hr * 0.55f}, m1 = tip + P{0.5f, 1.2f};
    if (open) {
      fillPoly(a, {m0, m1, m1 + P{1.5f, 2.5f}, m0 + P{1, 1.5f}}, rgb(0x3a0c12));
      dot(a, m1.x + 0.5f, m1.y + 1.5f, rgb(0xd04050));
    } else {
      line(a, m0, m1, shade(fur, 0.55f));
    }
    if (L.has("pointyears")) {
      P e0 = hc + P{1.5f, -hr + 0.5f};
      fillPoly(a, {e0 + P{-2.5f, 1}, e0 + P{0.5f, -5.5f}, e0 + P{2.5f, 1}}, fur);
      fillPoly(a, {e0 + P{-1.0f, 0.5f}, e0 + P{0.4f, -3.5f}, e0 + P{1.2f, 0.5f}}, shade(fur, 0.6f));
      P e1 = hc + P{4.0f, -hr + 1.5f};
      fillPoly(a, {e1 + P{-2, 1}, e1 + P{1.5f, -4.5f}, e1 + P{2.5f, 1.5f}}, shade(fur, 0.85f));
    }
    if (L.has("floppyears")) fillPoly(a, {hc + P{1, -hr * 0.5f}, hc + P{7, -hr * 0.2f}, hc + P{6, 1.5f}}, shade(fur, 0.9f));
    if (goat) {
      Rgba horn = L.find("horns")->c1.a ? L.find("horns")->c1 : rgb(0xb8a888);
      P h0 = hc + P{0.5f, -hr + 1};
      fillCapsule2(a, h0, h0 + P{3, -4.5f}, 1.3f, 1.0f, horn);
      fillCapsule2(a, h0 + P{3, -4.5f}, h0 + P{7, -3.5f}, 1.0f, 0.6f, horn);
      fillCapsule2(a, h0 + P{7, -3.5f}, h0 + P{8, -1}, 0.6f, 0.4f, horn);
    }
    if (L.has("beard")) {
      Rgba bc = L.find("beard")->c1.a ? L.find("beard")->c1 : fur2;
      P b0 = lerp(hc, tip, 0.55f) + P{0, hr * 0.6f};
      fillPoly(a, {b0 + P{-1.5f, 0}, b0 + P{2, 0}, b0 + P{0.5f, 5}}, bc);
    }
    // eye
    P e = hc + (sitting ? P{-1.5f, -0.5f} : P{-1.5f, -1.2f});
    if (f.get("eyes") == "closed") {
      line(a, e + P{-1, 0.5f}, e + P{1, 0.5f}, shade(fur, 0.5f));
    } else {
      Rgba iris = L.eye;
      dot(a, e.x, e.y, iris);
      dot(a, e.x + 1, e.y, iris);
      dot(a, e.x - (goat ? 0.0f : 0.0f), e.y, goat ? rgb(0x101010) : rgb(0x101010));
      if (!goat) dot(a, e.x + 1, e.y, iris);
    }
    finish(a, 1);
  }
  return out;
}

// ---------------------------------------------------------------------------------------
// Close-up faces
//
// A face seen from the front, turned a little to the left, lit from the upper left: every
// surface is a part of an ellipsoid whose normal picks one of four tones, with ordered
// dithering between neighbouring tones so the light falls off smoothly in few colours.

namespace {

Rgba tone(Rgba base, int k) {
  switch (k) {
    case 0: return light(base, 0.22f);
    case 1: return base;
    case 2: return shade(base, 0.82f);
    case 3: return shade(base, 0.66f);
    default: return shade(base, 0.52f);
  }
}

// Light on a point of an ellipsoid with normalised coordinates (nx, ny): 0 lit .. 4 dark.
Rgba litAt(Rgba base, float nx, float ny, int x, int y, float bias = 0) {
  float nz = std::sqrt(std::max(0.0f, 1 - nx * nx - ny * ny));
  float d = -0.5f * nx - 0.55f * ny + 0.65f * nz + bias;  // roughly -1 .. 1
  float t = (0.95f - d) * 2.2f;                            // 0 lit .. 4 dark
  t += float(imagegen::bayer4(x, y)) - 0.5f;
  return tone(base, std::clamp(int(std::floor(t)), 0, 4));
}

void litEllipse(Canvas& l, float cx, float cy, float rx, float ry, Rgba c, float bias = 0) {
  for (int y = int(cy - ry - 1); y <= int(cy + ry + 1); ++y)
    for (int x = int(cx - rx - 1); x <= int(cx + rx + 1); ++x) {
      float nx = (x + 0.5f - cx) / rx, ny = (y + 0.5f - cy) / ry;
      if (nx * nx + ny * ny <= 1) l.set(x, y, litAt(c, nx, ny, x, y, bias));
    }
}

bool inEll(float x, float y, float cx, float cy, float rx, float ry) {
  float nx = (x - cx) / rx, ny = (y - cy) / ry;
  return nx * nx + ny * ny <= 1;
}

}  // namespace

Canvas drawPortrait(const Look& L, const FramePose& f, int w, int h) {
  Canvas out(w, h);
  float W = float(w), H = float(h);
  bool child = L.build == "child";
  float s = W / 100.0f;  // one "unit" of the face
  Rgba inkC = ink();
  auto finish = [&](Canvas& part, int passes) {
    for (int i = 0; i < passes; ++i) softOutline(part, inkC, i == 0 ? 0.3f : 0.08f);
    over(out, part);
  };
  float cx = W * 0.5f + L.offsetX;
  float hy = H * 0.43f, rx = W * (child ? 0.29f : 0.27f), ry = H * (child ? 0.31f : 0.33f);
  float turn = -0.06f * W;  // the face's middle line lies left of the skull's
  float fx = cx + turn;
  const std::string& hs = L.hairStyle;
  Rgba hc = L.hair;
  // ---- neck, then shoulders and collar over it
  {
    Canvas a(w, h);
    float top = hy + ry * 0.45f, bot = H * 0.9f;
    for (int y = int(top); y < int(bot); ++y) {
      float t = (y - top) / (bot - top);
      float half = W * (0.1f + 0.02f * t);
      for (int x = int(cx - half); x <= int(cx + half); ++x) {
        int k = t < 0.3f ? 3 : 2;  // the jaw's shadow on the neck
        if (x > cx + half * 0.45f) k = std::min(4, k + 1);
        if (x < cx - half * 0.6f && t > 0.3f) k = 1;
        a.set(x, y, tone(L.skin, k));
      }
    }
    finish(a, 1);
  }
  {
    Canvas a(w, h);
    for (int y = int(H * 0.76f); y < h; ++y)
      for (int x = 0; x < w; ++x) {
        float nx = (x + 0.5f - cx) / (W * 0.5f), ny = (y + 0.5f - H * 1.12f) / (H * 0.34f);
        if (nx * nx + ny * ny > 1) continue;
        // the neckline: a scoop for a T-shirt, an open V for a shirt or jacket
        float dx = std::fabs(x + 0.5f - cx);
        bool tee = L.topStyle == "tshirt" || L.topStyle == "sweater";
        float neckY = tee ? H * 0.84f + std::sqrt(std::max(0.0f, 1 - (dx / (W * 0.13f)) * (dx / (W * 0.13f)))) * H * 0.04f
                          : H * 0.8f + (W * 0.15f - dx) * 1.1f;
        if (dx < W * (tee ? 0.13f : 0.15f) && y + 0.5f < neckY) continue;
        a.set(x, y, litAt(L.top, nx, ny, x, y, 0.1f));
      }
    if (L.topStyle == "tshirt" || L.topStyle == "sweater") {
      for (int x = int(cx - W * 0.14f); x <= int(cx + W * 0.14f); ++x) {
        float dx = std::fabs(x + 0.5f - cx);
        float yy = H * 0.84f + std::sqrt(std::max(0.0f, 1 - (dx / (W * 0.13f)) * (dx / (W * 0.13f)))) * H * 0.04f;
        fillRect(a, float(x), yy, float(x + 1), yy + 2.5f * s, L.top2);
      }
    } else {
      // lapels in the second colour, the V filled by a shirt
      fillPoly(a, {{cx - W * 0.16f, H * 0.79f}, {cx - W * 0.1f, H * 0.79f}, {cx - W * 0.01f, H * 0.95f}, {cx - W * 0.06f, H * 0.97f}}, shade(L.top, 0.8f));
      fillPoly(a, {{cx + W * 0.1f, H * 0.79f}, {cx + W * 0.16f, H * 0.79f}, {cx + W * 0.06f, H * 0.97f}, {cx + W * 0.01f, H * 0.95f}}, shade(L.top, 0.7f));
      fillPoly(a, {{cx - W * 0.1f, H * 0.86f}, {cx + W * 0.1f, H * 0.86f}, {cx, H * 0.97f}}, L.top2);
    }
    if (auto st = L.find("stripes"))
      for (int y = int(H * 0.86f); y < h; y += std::max(2, int(4 * s)))
        for (int x = 0; x < w; ++x)
          if (solid(a, x, y) && a.get(x, y) != L.top2) a.set(x, y, st->c1);
    finish(a, 2);
  }
  // ---- hair behind the head (long hair, the back of a mop)
  Canvas face(w, h);
  if (hs == "long") litEllipse(face, cx + W * 0.01f, hy + ry * 0.2f, rx * 1.14f, ry * 1.1f, hc, -0.15f);
  // ---- ears, skull, jaw
  litEllipse(face, cx - rx * 0.97f, hy + ry * 0.1f, W * 0.045f, H * 0.08f, L.skin, 0.1f);
  litEllipse(face, cx + rx * 0.97f, hy + ry * 0.1f, W * 0.045f, H * 0.08f, L.skin, -0.2f);
  for (float side : {-1.0f, 1.0f}) {
    P e{cx + side * rx * 0.98f, hy + ry * 0.1f};
    fillEllipse(face, e.x + side * 0.4f * s, e.y, W * 0.018f, H * 0.045f, tone(L.skin, 3));
  }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float px = x + 0.5f, py = y + 0.5f;
      bool skull = inEll(px, py, cx, hy, rx, ry);
      bool jaw = inEll(px, py, cx + turn * 0.3f, hy + ry * 0.36f, rx * (child ? 0.88f : 0.8f), ry * 0.68f);
      if (!skull && !jaw) continue;
      float nx = (px - fx) / (rx * 1.05f), ny = (py - hy) / (ry * 1.1f);
      face.set(x, y, litAt(L.skin, std::clamp(nx, -0.99f, 0.99f), std::clamp(ny, -0.99f, 0.99f), x, y, 0.15f));
    }
  // ---- features
  float ey = hy + ry * 0.06f, ex = rx * 0.4f;
  float er = W * 0.058f, eh = H * 0.032f;
  std::string eyes = f.get("eyes", "open");
  Rgba white = rgb(0xf2eee6), lid = shade(L.skin, 0.55f), lash = rgb(0x2a1a1a);
  if (L.has("eyebags")) {
    Rgba bag = mix(shade(L.skin, 0.72f), rgb(0x5a2a5a), 0.4f);
    for (float sx : {-1.0f, 1.0f}) {
      float x = fx + sx * ex;
      for (int y = int(ey); y < int(ey + eh * 3.2f); ++y)
        for (int xx = int(x - er * 1.2f); xx <= int(x + er * 1.2f); ++xx)
          if (inEll(xx + 0.5f, y + 0.5f, x, ey + eh * 1.3f, er * 1.15f, eh * 1.5f) && imagegen::bayer4(xx, y) < 0.75)
            face.set(xx, y, bag);
    }
  }
  for (float sx : {-1.0f, 1.0f}) {
    float x = fx + sx * ex * (sx < 0 ? 0.92f : 1.08f);  // the far eye a little narrower
    float r = er * (sx < 0 ? 0.92f : 1.0f);
    if (eyes == "closed") {
      fillEllipse(face, x, ey, r, eh, tone(L.skin, 2));
      for (float t = -1; t <= 1.001f; t += 0.02f) {
        float yy = ey + eh * 0.2f + (1 - t * t) * eh * 0.6f;
        fillRect(face, x + t * r - 0.5f, yy, x + t * r + 0.5f, yy + 1.5f * s, lash);
      }
    } else {
      float open = eyes == "wide" ? 1.4f : 1.0f;
      fillEllipse(face, x, ey, r, eh * open, white);
      float ix = x - r * 0.12f, ir = r * 0.5f;
      for (int y = int(ey - ir - 1); y <= int(ey + ir + 1); ++y)
        for (int xx = int(ix - ir - 1); xx <= int(ix + ir + 1); ++xx) {
          float px = xx + 0.5f, py = y + 0.5f;
          if (!inEll(px, py, x, ey, r, eh * open) || !inEll(px, py, ix, ey, ir, ir)) continue;
          face.set(xx, y, py < ey - ir * 0.2f ? shade(L.eye, 0.7f) : L.eye);
        }
      fillEllipse(face, ix, ey, ir * 0.45f, ir * 0.45f, rgb(0x0c0a10));
      fillRect(face, ix - ir * 0.55f, ey - ir * 0.6f, ix - ir * 0.55f + 1.6f * s, ey - ir * 0.6f + 1.6f * s, white);
      // upper lid and lashes, a soft lower lid
      for (float t = -1.05f; t <= 1.05f; t += 0.02f) {
        float yy = ey - eh * open * 0.95f * std::sqrt(std::max(0.0f, 1 - t * t * 0.85f));
        fillRect(face, x + t * r - 0.5f, yy - 1.2f * s, x + t * r + 0.5f, yy + 0.3f * s, lash);
        float yl = ey + eh * open * 0.95f * std::sqrt(std::max(0.0f, 1 - t * t * 0.85f));
        if (std::fabs(t) < 0.8f) dot(face, x + t * r, yl + 0.5f, lid);
      }
    }
    // brows
    Rgba bc = shade(hc, 0.72f);
    float by = ey - eh * 2.6f;
    float tilt = eyes == "wide" ? -1.5f * s : 0.0f;
    fillCapsule2(face, {x - r * 1.0f, by + (sx < 0 ? 1.2f * s : 0.2f * s) + tilt}, {x + r * 1.0f, by + (sx < 0 ? 0.2f * s : 1.2f * s) + tilt},
                 1.6f * s, 1.1f * s, bc);
  }
  // nose: a lit bridge, a shadow on the far side, nostrils
  float ny = hy + ry * 0.34f;
  for (int y = int(ey + eh); y < int(ny + 2 * s); ++y) {
    float t = (y - (ey + eh)) / (ny - ey - eh);
    float x = fx + rx * 0.05f + t * rx * 0.02f;
    fillRect(face, x + 1.0f * s, float(y), x + 2.6f * s, float(y + 1), tone(L.skin, 3));
    fillRect(face, x - 1.0f * s, float(y), x, float(y + 1), tone(L.skin, 0));
  }
  fillEllipse(face, fx + rx * 0.04f, ny + 1.2f * s, rx * 0.17f, 2.6f * s, tone(L.skin, 1));
  fillEllipse(face, fx + rx * 0.06f, ny + 2.2f * s, rx * 0.15f, 1.6f * s, tone(L.skin, 2));
  fillEllipse(face, fx - rx * 0.08f, ny + 2.4f * s, 1.5f * s, 1.0f * s, tone(L.skin, 4));
  fillEllipse(face, fx + rx * 0.16f, ny + 2.4f * s, 1.5f * s, 1.0f * s, tone(L.skin, 4));
  if (L.has("freckles"))
    for (int i = 0; i < 12; ++i) {
      float ox = (i % 2 ? 1 : -1) * (rx * 0.3f + (i / 2 % 3) * 3.5f * s);
      dot(face, fx + ox, ny - 3 * s + (i / 6) * 3.0f * s + (i % 3) * 1.5f * s, shade(L.skin, 0.74f));
    }
  // cheeks
  Rgba blush = mix(L.skin, rgb(0xe07060), 0.25f);
  for (float sx : {-1.0f, 1.0f})
    for (int y = int(ny - 2 * s); y < int(ny + 5 * s); ++y)
      for (int x = int(fx + sx * rx * 0.55f - 5 * s); x < int(fx + sx * rx * 0.55f + 5 * s); ++x)
        if (inEll(x + 0.5f, y + 0.5f, fx + sx * rx * 0.55f, ny + 1.5f * s, 5 * s, 3.2f * s) && imagegen::bayer4(x, y) < 0.4)
          face.set(x, y, blush);
  // beard, stubble
  float my = hy + ry * 0.6f;
  std::string mouth = f.get("mouth", "closed");
  if (auto b = L.find("stubble")) {
    Rgba sc = b->c1.a ? b->c1 : shade(L.skin, 0.75f);
    for (int y = int(ny + 4 * s); y < h; ++y)
      for (int x = 0; x < w; ++x) {
        if (!solid(face, x, y)) continue;
        if (!inEll(x + 0.5f, y + 0.5f, fx, hy + ry * 0.42f, rx * 0.86f, ry * 0.66f)) continue;
        if (y < my - 4 * s && std::fabs(x - fx) < rx * 0.45f) continue;
        if (imagegen::bayer4(x * 3, y * 5) < 0.3) face.set(x, y, sc);
      }
  }
  if (auto b = L.find("beard")) {
    Rgba bc = b->c1.a ? b->c1 : hc;
    float pad = 2.5f * s;
    for (int y = int(ny + 1 * s); y < h; ++y)
      for (int x = 0; x < w; ++x) {
        float px = x + 0.5f, py = y + 0.5f;
        bool inside = inEll(px, py, cx, hy, rx + pad * 0.4f, ry + pad * 0.4f) ||
                      inEll(px, py, cx + turn * 0.3f, hy + ry * 0.36f, rx * 0.8f + pad, ry * 0.68f + pad);
        if (!inside) continue;
        // cheeks stay bare above the mouth's corners; the moustache covers the upper lip
        bool cheek = py < my - 2.5f * s && std::fabs(px - fx) > rx * 0.28f && py < hy + ry * (0.55f - 0.25f * std::fabs(px - fx) / rx);
        bool lipGap = py < my - 5 * s && std::fabs(px - fx) < rx * 0.28f;
        if (cheek || lipGap) continue;
        float nx = (px - fx) / (rx * 1.1f), nyy = (py - (hy + ry * 0.5f)) / (ry * 0.75f);
        Rgba c = litAt(bc, std::clamp(nx, -0.99f, 0.99f), std::clamp(nyy, -0.99f, 0.99f), x, y, 0.25f);
        if ((x * 7 + y * 3) % 13 == 0) c = tone(bc, 3);
        face.set(x, y, c);
      }
  }
  // mouth
  Rgba lipU = mix(shade(L.skin, 0.62f), rgb(0x9a2a3a), 0.4f), lipL = mix(shade(L.skin, 0.78f), rgb(0xb84a5a), 0.4f);
  if (L.lips.a) lipU = shade(L.lips, 0.8f), lipL = L.lips;
  float mw = rx * 0.34f, mx = fx + rx * 0.03f;
  if (mouth == "open" || mouth == "wide") {
    float mh = (mouth == "wide" ? 8.0f : 5.5f) * s;
    fillEllipse(face, mx, my + mh * 0.25f, mw + 1.5f * s, mh + 1.5f * s, lipL);
    fillEllipse(face, mx, my + mh * 0.25f, mw, mh, rgb(0x3a0c14));
    fillRect(face, mx - mw * 0.72f, my + mh * 0.25f - mh, mx + mw * 0.72f, my + mh * 0.25f - mh + 2.4f * s, rgb(0xf0ece0));
    fillEllipse(face, mx, my + mh * 0.95f, mw * 0.55f, mh * 0.35f, rgb(0xc84050));
  } else {
    fillCapsule2(face, {mx - mw, my}, {mx + mw, my}, 1.2f * s, 1.0f * s, lipU);
    fillEllipse(face, mx, my + 1.6f * s, mw * 0.7f, 1.3f * s, lipL);
    if (mouth == "smile") dot(face, mx + mw + s, my - s, lipU), dot(face, mx - mw - s, my - s, lipU);
    if (L.has("eyebags")) fillRect(face, mx - mw * 0.5f, my + 0.3f * s, mx + mw * 0.5f, my + 1.0f * s, tone(L.skin, 3));
  }
  // ---- hair on top
  auto hairPx = [&](int x, int y) {
    float px = x + 0.5f, py = y + 0.5f;
    float nx = (px - cx) / (rx * 1.1f), ny = (py - hy) / (ry * 1.06f);
    if (nx * nx + ny * ny > 1) return false;
    float an = std::fabs(nx);
    if (hs == "messy") return py < hy - ry * 0.42f + an * an * ry * 0.95f;
    if (hs == "receding") {
      // a high forehead, the hair full at the sides down to the ears
      float line = hy - ry * 0.68f + an * an * ry * 0.35f;
      if (an > 0.82f) line = hy - ry * 0.05f;
      return py < line;
    }
    return py < hy - ry * 0.5f + an * an * ry * 0.8f;
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (hairPx(x, y)) {
        float nx = (x + 0.5f - cx) / (rx * 1.1f), ny = (y + 0.5f - hy) / (ry * 1.06f);
        face.set(x, y, litAt(hc, std::clamp(nx, -0.99f, 0.99f), std::clamp(ny, -0.99f, 0.99f), x, y, -0.1f));
      }
  if (hs == "messy") {
    // spiky locks round the crown and a fringe falling over the forehead
    for (int i = 0; i < 11; ++i) {
      float ang = 3.14159f + 0.1f + i * 0.29f;
      P base{cx + std::cos(ang) * rx * 0.8f, hy + std::sin(ang) * ry * 0.85f};
      P tip{cx + std::cos(ang) * rx * 1.38f + (i % 2 ? 4 : -4) * s, hy + std::sin(ang) * ry * 1.28f + (i % 3) * s};
      fillPoly(face, {base + P{-5 * s, 1 * s}, tip, base + P{5 * s, 2 * s}}, tone(hc, i % 3 == 0 ? 2 : 1));
      dot(face, lerp(base, tip, 0.55f).x, lerp(base, tip, 0.55f).y, tone(hc, 0));
    }
    for (int i = 0; i < 5; ++i) {
      P b{cx - rx * 0.72f + i * rx * 0.34f, hy - ry * 0.58f};
      P tip = b + P{(i % 2 ? 3.0f : -2.0f) * s, (10.0f + (i % 3) * 2.0f) * s};
      fillPoly(face, {b + P{-5 * s, -2 * s}, b + P{5 * s, -2 * s}, tip}, tone(hc, 1 + (i % 2)));
      line(face, b, tip, tone(hc, 3));
    }
  } else {
    // strands from the crown towards the hairline
    for (int i = 0; i < 9; ++i) {
      float u = -0.8f + i * 0.2f;
      P a{cx + u * rx * 0.3f, hy - ry * 1.0f};
      P b{cx + u * rx * 1.0f, hy - ry * (0.55f - u * u * 0.35f)};
      line(face, a, b, tone(hc, i % 2 ? 2 : 0));
    }
    if (hs == "receding" || hs == "short") {  // sideburns along the skull's edge to the ears
      for (int y = int(hy - ry * 0.2f); y < int(hy + ry * 0.2f); ++y)
        for (int x = 0; x < w; ++x) {
          float px = x + 0.5f, py = y + 0.5f;
          if (inEll(px, py, cx, hy, rx, ry) && !inEll(px, py, cx, hy, rx - 2.5f * s, ry)) face.set(x, y, tone(hc, 2));
        }
    }
  }
  finish(face, 2);
  if (auto g = L.find("glasses")) {
    Canvas gl(w, h);
    Rgba fr = g->c1.a ? g->c1 : rgb(0x151515);
    for (float sx : {-1.0f, 1.0f}) {
      float x = fx + sx * ex, y = ey;
      for (int yy = int(y - 10 * s); yy <= int(y + 10 * s); ++yy)
        for (int xx = int(x - 12 * s); xx <= int(x + 12 * s); ++xx) {
          float dx = (xx - x) / (10 * s), dy = (yy - y) / (8 * s);
          float d = dx * dx + dy * dy;
          if (d <= 1 && d >= 0.75f) gl.set(xx, yy, fr);
        }
    }
    fillRect(gl, fx - ex + 10 * s, ey - 1.5f * s, fx + ex - 10 * s, ey, fr);
    over(out, gl);
  }
  return out;
}

}  // namespace imagegen::characters::detail
