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
    P hc = sitting ? P{front.x + 5, by - bh - 7} : (f.pose == "chew" ? P{front.x - 4, by + 2} : P{front.x - 3, by - bh * 0.75f});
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

namespace {

// Three-tone skin lit from the upper left.
Rgba lit(Rgba base, float nx, float ny) {
  float d = -0.55f * nx - 0.55f * ny + 0.25f;
  if (d > 0.55f) return light(base, 0.18f);
  if (d > -0.15f) return base;
  if (d > -0.6f) return shade(base, 0.84f);
  return shade(base, 0.7f);
}

void litEllipse(Canvas& l, float cx, float cy, float rx, float ry, Rgba c) {
  for (int y = int(cy - ry - 1); y <= int(cy + ry + 1); ++y)
    for (int x = int(cx - rx - 1); x <= int(cx + rx + 1); ++x) {
      float nx = (x + 0.5f - cx) / rx, ny = (y + 0.5f - cy) / ry;
      if (nx * nx + ny * ny <= 1) l.set(x, y, lit(c, nx, ny));
    }
}

}  // namespace

Canvas drawPortrait(const Look& L, const FramePose& f, int w, int h) {
  Canvas out(w, h);
  float W = float(w), H = float(h), cx = W * 0.5f + L.offsetX;
  bool child = L.build == "child";
  float s = W / 100.0f;
  Rgba inkC = ink();
  auto finish = [&](Canvas& part, int passes) {
    for (int i = 0; i < passes; ++i) softOutline(part, inkC, i == 0 ? 0.35f : 0.1f);
    over(out, part);
  };
  float hy = H * 0.44f, rx = W * (child ? 0.3f : 0.27f), ry = H * (child ? 0.31f : 0.33f);
  // shoulders and neck
  {
    Canvas a(w, h);
    litEllipse(a, cx, H * 1.08f, W * 0.5f, H * 0.3f, L.top);
    fillPoly(a, {{cx - W * 0.12f, H * 0.8f}, {cx + W * 0.12f, H * 0.8f}, {cx, H * 0.92f}}, L.top2);
    if (L.has("stripes"))
      for (int y = int(H * 0.84f); y < h; y += int(5 * s))
        for (int x = 0; x < w; ++x)
          if (solid(a, x, y) && a.get(x, y) != L.top2) a.set(x, y, L.find("stripes")->c1), a.set(x, y + 1, L.find("stripes")->c1);
    finish(a, 2);
  }
  {
    Canvas a(w, h);
    fillRect(a, cx - W * 0.1f, hy + ry * 0.5f, cx + W * 0.1f, H * 0.86f, shade(L.skin, 0.82f));
    fillPoly(a, {{cx - W * 0.1f, H * 0.8f}, {cx + W * 0.1f, H * 0.8f}, {cx, H * 0.88f}}, shade(L.skin, 0.9f));
    finish(a, 1);
  }
  // hair behind the head
  Canvas hair(w, h);
  const std::string& hs = L.hairStyle;
  Rgba hc = L.hair, hdk = shade(L.hair, 0.7f), hhl = light(L.hair, 0.22f);
  {
    Canvas a(w, h);
    // ears
    litEllipse(a, cx - rx * 0.98f, hy + ry * 0.08f, W * 0.045f, H * 0.075f, L.skin);
    litEllipse(a, cx + rx * 0.98f, hy + ry * 0.08f, W * 0.045f, H * 0.075f, L.skin);
    // skull and jaw
    litEllipse(a, cx, hy, rx, ry, L.skin);
    litEllipse(a, cx, hy + ry * 0.35f, rx * (child ? 0.9f : 0.8f), ry * 0.68f, L.skin);
    // hair cap
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        float nx = (x + 0.5f - cx) / (rx * 1.08f), ny = (y + 0.5f - hy) / (ry * 1.06f);
        if (nx * nx + ny * ny > 1) continue;
        float line = hy - ry * (hs == "messy" ? 0.35f : 0.5f) + std::pow(std::fabs(nx), 2.2f) * ry * 0.75f;
        if (hs == "receding") line = hy - ry * 0.62f + std::pow(std::fabs(nx), 1.6f) * ry * 0.95f;
        if (y + 0.5f < line) a.set(x, y, ((x + y) % 7 == 0) ? hdk : hc);
      }
    if (hs == "messy") {
      for (int i = 0; i < 9; ++i) {
        float ang = 3.14159f + 0.2f + i * 0.34f;
        P base{cx + std::cos(ang) * rx * 0.85f, hy + std::sin(ang) * ry * 0.85f};
        P tip{cx + std::cos(ang) * rx * 1.32f + (i % 2 ? 3 : -3) * s, hy + std::sin(ang) * ry * 1.25f};
        fillPoly(a, {base + P{-5 * s, 0}, tip, base + P{5 * s, 2 * s}}, i % 3 ? hc : hdk);
      }
      // a fringe over the forehead
      for (int i = 0; i < 4; ++i) {
        P b{cx - rx * 0.55f + i * rx * 0.35f, hy - ry * 0.55f};
        fillPoly(a, {b + P{-4 * s, -2 * s}, b + P{4 * s, -2 * s}, b + P{(i % 2 ? 2.0f : -2.0f) * s, 9 * s}}, hc);
      }
    }
    if (hs == "receding" || hs == "short") {
      // sideburns
      fillRect(a, cx - rx * 1.0f, hy - ry * 0.3f, cx - rx * 0.86f, hy + ry * 0.2f, hc);
      fillRect(a, cx + rx * 0.86f, hy - ry * 0.3f, cx + rx * 1.0f, hy + ry * 0.2f, hc);
    }
    // light streaks
    for (int i = 0; i < 3; ++i)
      line(a, {cx - rx * 0.5f + i * rx * 0.2f, hy - ry * 0.92f + i * 2 * s}, {cx - rx * 0.25f + i * rx * 0.2f, hy - ry * 0.7f + i * 2 * s}, hhl);
    (void)hair;
    // face features
    float ey = hy + ry * 0.05f, ex = rx * 0.4f;
    float er = W * 0.06f, eh = H * 0.033f;
    std::string eyes = f.get("eyes", "open");
    Rgba white = rgb(0xf4f0ea), iris = L.eye;
    Rgba lid = shade(L.skin, 0.6f);
    if (L.has("eyebags")) {
      Rgba bag = mix(shade(L.skin, 0.7f), rgb(0x6a3a6a), 0.35f);
      fillEllipse(a, cx - ex, ey + eh * 1.4f, er * 1.05f, eh * 0.9f, bag);
      fillEllipse(a, cx + ex, ey + eh * 1.4f, er * 1.05f, eh * 0.9f, bag);
    }
    for (float sx : {-1.0f, 1.0f}) {
      float x = cx + sx * ex;
      if (eyes == "closed") {
        fillEllipse(a, x, ey, er, eh, shade(L.skin, 0.88f));
        for (float t = -1; t <= 1; t += 0.05f) dot(a, x + t * er, ey + eh * 0.3f + (1 - t * t) * eh * 0.5f, lid), dot(a, x + t * er, ey + eh * 0.3f + (1 - t * t) * eh * 0.5f + 1, lid);
      } else {
        float open = eyes == "wide" ? 1.35f : 1.0f;
        fillEllipse(a, x, ey, er, eh * open, white);
        float ix = x - er * 0.15f;
        fillEllipse(a, ix, ey, er * 0.48f, er * 0.48f * std::min(1.0f, eh * open / (er * 0.48f)), iris);
        fillEllipse(a, ix, ey, er * 0.22f, er * 0.22f, rgb(0x0c0a10));
        fillRect(a, ix - er * 0.3f, ey - er * 0.3f, ix - er * 0.3f + 2 * s, ey - er * 0.3f + 2 * s, white);
        for (float t = -1; t <= 1; t += 0.04f) dot(a, x + t * er * 1.05f, ey - eh * open * 0.9f * (1 - 0.5f * t * t), lid);
      }
      // brows
      Rgba bc = shade(L.hair, 0.75f);
      float byy = ey - eh * 2.4f;
      fillCapsule(a, {x - er * 0.9f, byy + (sx < 0 ? 1.0f : 0.0f) * s}, {x + er * 0.9f, byy + (sx < 0 ? 0.0f : 1.0f) * s}, 1.6f * s, bc);
    }
    // nose
    Rgba ns = shade(L.skin, 0.78f);
    float ny = hy + ry * 0.32f;
    fillCapsule(a, {cx + rx * 0.04f, ey + eh}, {cx + rx * 0.1f, ny}, 1.2f * s, ns);
    fillEllipse(a, cx - rx * 0.08f, ny + 1.5f * s, 1.8f * s, 1.1f * s, shade(L.skin, 0.6f));
    fillEllipse(a, cx + rx * 0.14f, ny + 1.5f * s, 1.8f * s, 1.1f * s, shade(L.skin, 0.6f));
    // freckles, stubble, beard
    if (L.has("freckles"))
      for (int i = 0; i < 8; ++i) {
        float fx = (i % 2 ? 1 : -1) * (rx * 0.35f + (i / 2) * 3.5f * s);
        dot(a, cx + fx, ny - 2 * s + (i % 3) * 2 * s, shade(L.skin, 0.72f));
      }
    float my = hy + ry * 0.58f;
    std::string mouth = f.get("mouth", "closed");
    if (auto b = L.find("stubble")) {
      Rgba sc = b->c1.a ? b->c1 : shade(L.skin, 0.75f);
      for (int y = int(ny + 4 * s); y < int(hy + ry * 1.05f); ++y)
        for (int x = int(cx - rx); x < int(cx + rx); ++x)
          if ((x * 3 + y * 5) % 4 == 0 && solid(a, x, y)) {
            float nx = (x - cx) / (rx * 0.85f), nyy = (y - (hy + ry * 0.35f)) / (ry * 0.7f);
            if (nx * nx + nyy * nyy < 1 && (y > my - 6 * s || std::fabs(x - cx) > rx * 0.45f)) a.set(x, y, sc);
          }
    }
    if (auto b = L.find("beard")) {
      Rgba bc = b->c1.a ? b->c1 : L.hair;
      for (int y = int(ny + 3 * s); y < int(hy + ry * 1.12f); ++y)
        for (int x = int(cx - rx); x < int(cx + rx); ++x) {
          float nx = (x - cx) / (rx * 0.86f), nyy = (y - (hy + ry * 0.35f)) / (ry * 0.72f);
          if (nx * nx + nyy * nyy < 1 && (y > my - 4 * s || std::fabs(x - cx) > rx * 0.55f || y < my - 6 * s))
            a.set(x, y, (x + 2 * y) % 6 == 0 ? shade(bc, 0.8f) : bc);
        }
    }
    // mouth
    Rgba lips = L.lips.a ? L.lips : mix(shade(L.skin, 0.7f), rgb(0xa03040), 0.4f);
    float mw = rx * 0.36f;
    if (mouth == "open" || mouth == "wide") {
      float mh = (mouth == "wide" ? 7.5f : 5.0f) * s;
      fillEllipse(a, cx, my + mh * 0.3f, mw, mh, rgb(0x3a0c14));
      fillRect(a, cx - mw * 0.75f, my + mh * 0.3f - mh, cx + mw * 0.75f, my + mh * 0.3f - mh + 2.2f * s, rgb(0xf0ece0));
      fillEllipse(a, cx, my + mh * 0.95f, mw * 0.55f, mh * 0.35f, rgb(0xc84050));
    } else {
      fillCapsule(a, {cx - mw, my}, {cx + mw, my}, 1.3f * s, lips);
      if (mouth == "smile") dot(a, cx + mw + s, my - s, lips);
    }
    Canvas b = a;
    finish(b, 2);
  }
  if (L.has("glasses")) {
    Canvas g(w, h);
    Rgba fr = L.find("glasses")->c1.a ? L.find("glasses")->c1 : rgb(0x151515);
    for (float sx : {-1.0f, 1.0f}) {
      float x = cx + sx * rx * 0.4f, y = hy + ry * 0.05f;
      for (int yy = int(y - 9 * s); yy <= int(y + 9 * s); ++yy)
        for (int xx = int(x - 11 * s); xx <= int(x + 11 * s); ++xx) {
          float dx = (xx - x) / (10 * s), dy = (yy - y) / (8 * s);
          float d = dx * dx + dy * dy;
          if (d <= 1 && d >= 0.72f) g.set(xx, yy, fr);
        }
    }
    fillRect(g, cx - rx * 0.18f, hy - 1.5f * s, cx + rx * 0.18f, hy, fr);
    over(out, g);
  }
  return out;
}

}  // namespace imagegen::characters::detail
