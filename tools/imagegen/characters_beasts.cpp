// Four-legged animals (the wolf, the goat). The close-up faces are in characters_portrait.cpp.
//
// Beast poses: stand, walk a|b, howl, chew, bleat; eyes=closed, mouth=open.
// Beast parts (wear): snout, pointyears, floppyears, horns, beard, bushytail, shorttail, patches.
#include <cmath>

#include "tools/imagegen/characters_rig.h"

namespace imagegen::characters::detail {

namespace {

// Paints a four-legged animal facing left as a stack of layers: far legs, tail, body, near legs,
// then neck and head. Each block draws on its own blank canvas and hands it to the finish lambda,
// which shades and outlines the layer and lays it over the picture, so block order decides what
// covers what. The leg lambda works out three joints and drawBeastLeg fills them in. The body's
// centre and size fix every other position, and the howl pose doubles as the sitting one.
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
  // Phase "b" mirrors the leg swing; anything else, an empty phase included, counts as "a".
  float s = f.phase == "b" ? -1.0f : 1.0f;
  float bl = L.bodyLen, bh = L.bodyH, lh = L.legH;
  float cx = w * 0.5f + L.offsetX + 4;
  // The body hangs low enough to overlap the legs. With the default leg and body heights of 14,
  // its centre is 19 above the ground and its underside 12, so the legs start inside it.
  float by = ground - lh - bh * 0.5f + 2;
  P front{cx - bl * 0.5f, by}, rear{cx + bl * 0.5f, by};
  Rgba fur = L.fur, fur2 = L.fur2, hoof = L.shoes;
  // Horns are the species switch: they also select thinner legs, a smaller head, a shorter snout
  // and a different nose colour.
  bool goat = L.has("horns");
  // Darkening comes before the outline, so the ink is not darkened with the fur. A factor of 1
  // skips that pass.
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
  // The foot takes the whole swing, the knee half and the top none. A hind leg swinging 3.5 puts
  // its knee 1.75 + 1.5 = 3.25 to the right. Sitting replaces all three hind joints, so the swing
  // no longer counts.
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
    // Each far leg swings against the near leg beside it, so diagonal pairs move together: far
    // front with near hind.
    drawBeastLeg(a, leg(fx + 2, sw * s, false), lr, fur, hoof);
    drawBeastLeg(a, leg(hx + 2, -sw * s, true), lr, fur, hoof);
    finish(a, 0.72f);
  }
  // tail
  {
    Canvas a(w, h);
    if (L.has("bushytail")) {
      P t0 = rear + P{-1, -bh * 0.25f};
      // Standing phase "b" lifts the tail tip by 3 pixels, so alternating the two standing phases
      // wags it.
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
      // The haunch's radius equals its height above the ground, so it rests exactly on the ground
      // line.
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
    // The mouth key can open the mouth but cannot close it in a howl or a bleat.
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

}  // namespace imagegen::characters::detail
