// The close-up faces (kind portrait): drawn as pixel art in the sprites' own manner, at a coarse
// grid (`pixel`, 2 by default: every art pixel is 2 x 2 in the picture) with a few flat tones per
// material lit from the upper left, no gradients, and the cast's dark outline round every part.
//
// Keys of a frame: eyes= open closed wide squint x angry sad, mouth= closed open wide smile frown
// teeth o grin, squash= (the head flattened, 0.2 to 1). Looks: the hair styles short quiff messy curly receding fringe (bald with side
// tufts) bald long, the tops tshirt sweater jacket shirt suit coat robe, none (the head alone) and
// collar (the head with the top's collar round the neck), and
// wear beard longbeard moustache stubble freckles eyebags wrinkles hooknose glasses.
#include <algorithm>
#include <cmath>

#include "tools/common/rng.h"
#include "tools/imagegen/characters_rig.h"

namespace imagegen::characters::detail {

namespace {

// Four flat tones of a colour: lit, base, shadow, deep.
struct Tones {
  Rgba lit, base, shadow, deep;
};
Tones tonesOf(Rgba c) { return {light(c, 0.22f), c, shade(c, 0.72f), shade(c, 0.5f)}; }

// A rounded form at (nx, ny) (-1..1 from its centre), lit from the upper left, in flat bands:
// a crescent of shadow along its right and lower rim, a lit patch on its upper left.
Rgba cel(const Tones& t, float nx, float ny, float bias = 0, bool litPatch = true) {
  float nz = std::sqrt(std::max(0.0f, 1 - nx * nx - ny * ny));
  float d = -0.5f * nx - 0.55f * ny + 0.65f * nz + bias;
  if (d < 0.08f) return t.shadow;
  if (litPatch && d > 0.97f) return t.lit;
  return t.base;
}

bool inEll(float x, float y, float cx, float cy, float rx, float ry) {
  float nx = (x - cx) / rx, ny = (y - cy) / ry;
  return nx * nx + ny * ny <= 1;
}

void celEllipse(Canvas& l, float cx, float cy, float rx, float ry, const Tones& t, float bias = 0) {
  for (int y = int(std::floor(cy - ry)); y <= int(std::ceil(cy + ry)); ++y)
    for (int x = int(std::floor(cx - rx)); x <= int(std::ceil(cx + rx)); ++x)
      if (inEll(x + 0.5f, y + 0.5f, cx, cy, rx, ry)) l.set(x, y, cel(t, (x + 0.5f - cx) / rx, (y + 0.5f - cy) / ry, bias));
}

void outline(Canvas& l) { softOutline(l, ink(), 0.25f); }

// Where the parts of the face lie, in art pixels.
struct Face {
  float cx, hy, rx, ry;  // the skull
  float fx;              // the face's middle line (a little left of the skull's: a three-quarter view)
  float jawY, jawRx, jawRy;
  float ey, ex, ew, eh;  // the eyes' line, their offset from the middle, half width, half height
  float ny;              // the nose's foot
  float my, mw;          // the mouth's line and half width
};

Face layout(const Look& L, const FramePose& fp, int w, int h) {
  Face f;
  bool child = L.build == "child" || L.build == "toddler";
  f.cx = w * 0.5f + L.offsetX;
  f.hy = h * 0.42f;
  f.rx = w * (child ? 0.27f : L.build == "elder" ? 0.245f : 0.25f);
  f.ry = h * (child ? 0.29f : 0.3f);
  if (L.headShape == "long" || L.headShape == "narrow") f.rx *= 0.93f, f.ry *= 1.05f;
  if (L.headShape == "jowly" || L.headShape == "square") f.rx *= 1.05f;
  // squash=K (a swat): the head flattened from the crown down, the chin where it was.
  float sq = std::clamp(std::stof(fp.get("squash", "1")), 0.2f, 1.0f);
  f.hy += f.ry * (1 - sq) * 1.02f;
  f.ry *= sq;
  f.rx *= 1 + (1 - sq) * 0.25f;
  f.fx = f.cx - f.rx * 0.14f;
  f.jawY = f.hy + f.ry * 0.36f;
  f.jawRx = f.rx * (child ? 0.88f : 0.8f);
  f.jawRy = f.ry * 0.68f;
  f.ey = f.hy + f.ry * 0.08f;
  f.ex = f.rx * 0.42f;
  f.ew = std::max(2.0f, f.rx * 0.2f);
  f.eh = std::max(1.2f, f.ry * 0.09f);
  f.ny = f.hy + f.ry * 0.38f;
  f.my = f.hy + f.ry * 0.62f;
  f.mw = std::max(2.0f, f.rx * 0.32f);
  return f;
}

bool inHead(const Face& f, float x, float y) {
  return inEll(x, y, f.cx, f.hy, f.rx, f.ry) || inEll(x, y, f.cx - f.rx * 0.04f, f.jawY, f.jawRx, f.jawRy);
}

// The neck and the shoulders with the neckline of the top.
void drawBust(Canvas& out, const Look& L, const Face& f, int w, int h) {
  Tones skin = tonesOf(L.skin), top = tonesOf(L.top), top2 = tonesOf(L.top2);
  Canvas a(w, h);
  const std::string& st = L.topStyle;
  // The neck, in the jaw's shadow at its top and on its far side.
  float nTop = f.jawY, nBot = h * 0.86f, half = f.rx * 0.36f;
  for (int y = int(nTop); y < int(nBot); ++y)
    for (int x = int(f.cx - half); x <= int(f.cx + half); ++x) {
      bool shadow = y < f.jawY + f.jawRy + 2 || x > f.cx + half * 0.4f;
      a.set(x, y, shadow ? skin.shadow : skin.base);
    }
  if (st == "none" || st == "collar") {
    // The head alone (a head sticking out of something): the neck, and with `collar` the top's
    // collar round its foot.
    if (st == "collar")
      for (int y = int(nBot) - 3; y < int(nBot); ++y)
        for (int x = int(f.cx - half - 1); x <= int(f.cx + half + 1); ++x) a.set(x, y, y == int(nBot) - 3 ? top.lit : x > f.cx + half * 0.4f ? top.shadow : top.base);
    outline(a);
    over(out, a);
    return;
  }
  outline(a);
  over(out, a);
  Canvas b(w, h);
  float sy = h * 1.1f, srx = w * 0.5f, sry = h * 0.33f;
  bool tee = st == "tshirt" || st == "sweater" || st == "tunic" || st == "pyjama" || st == "hoodie";
  bool robe = st == "robe" || st == "habit" || st == "gown";
  for (int y = int(sy - sry); y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float px = x + 0.5f, py = y + 0.5f;
      if (!inEll(px, py, f.cx, sy, srx, sry)) continue;
      float dx = std::fabs(px - f.cx);
      // The neckline: a scoop for a T-shirt, an open V for a shirt, jacket or robe.
      float vTop = sy - sry;
      if (tee) {
        float scoop = f.rx * 0.42f;
        if (dx < scoop && py < vTop + 2 + std::sqrt(std::max(0.0f, 1 - (dx / scoop) * (dx / scoop))) * h * 0.05f) continue;
      } else {
        float vw = f.rx * (robe ? 0.42f : 0.5f);
        if (dx < vw - (py - vTop) * (robe ? 0.45f : 0.6f)) continue;
      }
      // The cloth in shade on the far shoulder and under the near one's curve.
      float u = (px - f.cx) / srx;
      b.set(x, y, u > 0.45f ? top.shadow : u < -0.62f && py < sy - sry * 0.6f ? top.lit : top.base);
    }
  // Folds and seams in the shadow tone: the shoulders' line, a crease down each side.
  for (float side : {-1.0f, 1.0f}) {
    float x0 = f.cx + side * srx * 0.55f;
    line(b, {x0, sy - sry * 0.55f}, {x0 + side * 2, float(h)}, top.shadow);
  }
  if (tee) {
    // The collar band of the second colour round the scoop.
    float scoop = f.rx * 0.42f;
    for (int x = int(f.cx - scoop - 1); x <= int(f.cx + scoop + 1); ++x) {
      float dx = std::fabs(x + 0.5f - f.cx);
      float yy = sy - sry + 2 + std::sqrt(std::max(0.0f, 1 - std::min(1.0f, (dx / scoop) * (dx / scoop)))) * h * 0.05f;
      if (b.get(x, int(yy)).a || b.get(x, int(yy) + 1).a) b.set(x, int(yy), top2.base);
    }
  } else if (robe) {
    // A trim of the second colour down both edges of the V.
    float vw = f.rx * 0.42f, vTop = sy - sry;
    for (int y = int(vTop); y < h; ++y) {
      float dx = vw - (y + 0.5f - vTop) * 0.45f;
      if (dx < 0) break;
      b.set(int(f.cx - dx) - 1, y, top2.base);
      b.set(int(f.cx + dx), y, top2.shadow);
    }
  } else {
    // Lapels in the top's shadow, the shirt of the second colour in the V.
    float vw = f.rx * 0.5f, vTop = sy - sry;
    for (int y = int(vTop); y < h; ++y) {
      float dx = vw - (y + 0.5f - vTop) * 0.6f;
      if (dx < 0) break;
      for (int x = int(f.cx - dx); x <= int(f.cx + dx); ++x) b.set(x, y, x > f.cx + dx * 0.3f ? top2.shadow : top2.base);
      for (int k = 1; k <= 2; ++k) {
        b.set(int(f.cx - dx) - k, y, top.shadow);
        b.set(int(f.cx + dx) + k, y, top.deep);
      }
    }
  }
  if (auto s = L.find("stripes"))
    for (int y = int(sy - sry) + 3; y < h; y += 3)
      for (int x = 0; x < w; ++x)
        if (b.get(x, y).a && b.get(x, y) != top2.base) b.set(x, y, s->c1);
  outline(b);
  over(out, b);
}

// The hair's cap over the skull for the short styles: above a line that drops at the sides.
bool capPixel(const Face& f, const std::string& hs, float px, float py) {
  float nx = (px - f.cx) / (f.rx * 1.1f), ny = (py - f.hy) / (f.ry * 1.08f);
  if (nx * nx + ny * ny > 1) return false;
  float an = std::fabs(nx);
  if (hs == "receding") {
    float lineY = f.hy - f.ry * 0.66f + an * an * f.ry * 0.35f;
    if (an > 0.8f) lineY = f.hy - f.ry * 0.02f;  // full at the sides, down to the ears
    return py < lineY;
  }
  if (hs == "messy" || hs == "quiff" || hs == "spiky") return py < f.hy - f.ry * 0.42f + an * an * f.ry * 0.9f;
  return py < f.hy - f.ry * 0.5f + an * an * f.ry * 0.8f;
}

void drawHair(Canvas& face, const Look& L, const Face& f, int w, int h) {
  const std::string& hs = L.hairStyle;
  Tones hc = tonesOf(L.hair);
  if (hs == "bald") return;
  if (hs == "fringe") {
    // Bald on top, a horseshoe of hair round the back: tufts over the ears, wisps behind.
    for (float side : {-1.0f, 1.0f}) {
      float tx = f.cx + side * f.rx * 0.9f, ty = f.hy - f.ry * 0.05f;
      for (int k = 0; k < 4; ++k) {
        float ox = tx + side * (k % 2) * 1.5f, oy = ty - k * f.ry * 0.09f;
        celEllipse(face, ox, oy, f.rx * 0.16f, f.ry * 0.1f, hc, 0.1f);
      }
      // Wisps sticking out, the old man's untidy tufts.
      for (int k = 0; k < 3; ++k) {
        P a{tx + side * f.rx * 0.1f, ty - k * f.ry * 0.12f - 1};
        P b{tx + side * f.rx * (0.32f + 0.06f * k), ty - k * f.ry * 0.16f - f.ry * 0.12f};
        line(face, a, b, k == 1 ? hc.shadow : hc.base);
      }
    }
    return;
  }
  if (hs == "curly" || hs == "perm" || hs == "wild") {
    // A mop of round curls round the top and the sides of the head, each lit on its upper left.
    gen::Rng r(gen::hashName("curls") ^ static_cast<uint64_t>(L.hair.r * 65536 + L.hair.g * 256 + L.hair.b));
    float cr = std::max(2.0f, f.rx * 0.2f);
    for (int ring = 0; ring < 3; ++ring)
      for (int k = 0; k < 24; ++k) {
        float a = float(M_PI) * (0.84f + k / 23.0f * 1.32f);
        float rr = ring == 0 ? 1.14f : ring == 1 ? 0.98f : 0.8f;
        if (ring == 2 && (a < M_PI * 1.08f || a > M_PI * 1.92f)) continue;
        float x = f.cx + std::cos(a) * f.rx * rr * 1.05f + r.uniform(-0.8, 0.8);
        float y = f.hy - f.ry * 0.08f + std::sin(a) * f.ry * rr + r.uniform(-0.8, 0.8);
        celEllipse(face, x, y, cr, cr * 0.92f, hc, 0.15f);
        face.set(int(x - cr * 0.3f), int(y - cr * 0.3f), hc.lit);
        face.set(int(x + cr * 0.4f), int(y + cr * 0.4f), hc.deep);
      }
    // The crown under the curls.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (capPixel(f, "short", x + 0.5f, y + 0.5f) && !face.get(x, y).a) face.set(x, y, hc.shadow);
    return;
  }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (capPixel(f, hs, x + 0.5f, y + 0.5f))
        face.set(x, y, cel(hc, (x + 0.5f - f.cx) / (f.rx * 1.1f), (y + 0.5f - f.hy) / (f.ry * 1.08f), -0.1f));
  if (hs == "messy" || hs == "spiky") {
    // Locks round the crown and a fringe falling over the forehead.
    for (int i = 0; i < 9; ++i) {
      float ang = float(M_PI) * (1.05f + i * 0.112f);
      P base{f.cx + std::cos(ang) * f.rx * 0.8f, f.hy + std::sin(ang) * f.ry * 0.84f};
      P tip{f.cx + std::cos(ang) * f.rx * 1.32f + (i % 2 ? 1.5f : -1.5f), f.hy + std::sin(ang) * f.ry * 1.22f};
      fillPoly(face, {base + P{-f.rx * 0.14f, 0.5f}, tip, base + P{f.rx * 0.14f, 1.0f}}, i % 3 == 0 ? hc.shadow : hc.base);
    }
    for (int i = 0; i < 4; ++i) {
      P b{f.cx - f.rx * 0.6f + i * f.rx * 0.36f, f.hy - f.ry * 0.55f};
      P tip = b + P{(i % 2 ? 1.0f : -1.0f), f.ry * (0.3f + (i % 3) * 0.06f)};
      fillPoly(face, {b + P{-f.rx * 0.14f, -1}, b + P{f.rx * 0.14f, -1}, tip}, i % 2 ? hc.shadow : hc.base);
    }
  } else {
    // A few strands from the crown to the hairline.
    for (int i = 0; i < 5; ++i) {
      float u = -0.6f + i * 0.3f;
      P a{f.cx + u * f.rx * 0.3f, f.hy - f.ry * 0.98f};
      P b{f.cx + u * f.rx * 0.9f, f.hy - f.ry * (0.6f - u * u * 0.3f)};
      line(face, a, b, hc.shadow);
    }
  }
}

void drawEyes(Canvas& face, const Look& L, const Face& f, const std::string& eyes) {
  Rgba white = rgb(0xf2eee6), lash = rgb(0x241418), pupil = rgb(0x0c0a10);
  Tones skin = tonesOf(L.skin), hc = tonesOf(L.hair.a ? L.hair : rgb(0x3a2a20));
  for (float side : {-1.0f, 1.0f}) {
    float x = f.fx + side * f.ex * (side < 0 ? 0.92f : 1.06f), w = f.ew * (side < 0 ? 0.9f : 1.0f), hgt = f.eh;
    if (L.has("eyebags")) {
      Rgba bag = mix(skin.shadow, rgb(0x5a2a5a), 0.35f);
      for (int k = int(x - w); k <= int(x + w); ++k) face.set(k, int(f.ey + hgt + 1.5f), bag);
      for (int k = int(x - w * 0.6f); k <= int(x + w * 0.6f); ++k) face.set(k, int(f.ey + hgt + 2.5f), bag);
    }
    if (eyes == "closed") {
      for (int k = int(x - w); k <= int(x + w); ++k) {
        face.set(k, int(f.ey), lash);
        face.set(k, int(f.ey) - 1, skin.shadow);
      }
      face.set(int(x - w) - 1, int(f.ey) - 1, lash);
    } else if (eyes == "x") {
      float r = std::max(2.0f, w * 0.9f);
      line(face, {x - r, f.ey - r}, {x + r, f.ey + r}, lash);
      line(face, {x - r, f.ey + r}, {x + r, f.ey - r}, lash);
    } else {
      float open = eyes == "wide" ? 1.5f : eyes == "squint" ? 0.6f : 1.0f;
      float ry = std::max(1.0f, hgt * open);
      float cy = eyes == "squint" ? f.ey + 0.5f : f.ey;
      fillEllipse(face, x, cy, w, ry + 0.3f, white);
      // The iris and pupil, looking a little to the side the face turns to; a catch-light.
      float ix = x - w * 0.2f;
      float ir = std::max(1.0f, std::min(w * 0.55f, ry + 0.2f));
      for (int yy = int(cy - ry - 1); yy <= int(cy + ry + 1); ++yy)
        for (int xx = int(ix - ir - 1); xx <= int(ix + ir + 1); ++xx)
          if (inEll(xx + 0.5f, yy + 0.5f, x, cy, w, ry + 0.3f) && std::fabs(xx + 0.5f - ix) <= ir) face.set(xx, yy, L.eye);
      face.set(int(ix), int(cy), pupil);
      if (ir >= 1.5f) face.set(int(ix) + (ir >= 2 ? 0 : 1), int(cy) + (ry >= 2 ? 1 : 0), pupil);
      if (eyes != "squint") face.set(int(ix - ir * 0.5f), int(cy - ry * 0.6f), white);
      // The upper lid and its lashes; a squint lowers it, anger slants it in.
      for (int xx = int(x - w - 0.5f); xx <= int(x + w + 0.5f); ++xx) {
        float u = (xx + 0.5f - x) / w;
        float yy = cy - ry - 0.3f + u * u * 0.8f;
        if (eyes == "angry") yy += (side < 0 ? u : -u) * 1.2f;
        if (eyes == "sad") yy -= (side < 0 ? u : -u) * 1.0f;
        face.set(xx, int(yy), lash);
      }
    }
    // The brow over the eye.
    float by = f.ey - f.eh - std::max(2.0f, f.ry * 0.15f) - (eyes == "wide" ? 1.5f : 0);
    Rgba bc = L.has("brows") && L.find("brows")->c1.a ? L.find("brows")->c1 : hc.shadow;
    for (int xx = int(x - w - 0.5f); xx <= int(x + w + 0.5f); ++xx) {
      float u = (xx + 0.5f - x) / w;
      float yy = by - (1 - u * u) * 0.8f;
      if (eyes == "angry") yy += (side < 0 ? u : -u) * 1.5f;
      if (eyes == "sad") yy -= (side < 0 ? u : -u) * 1.2f;
      face.set(xx, int(yy), bc);
      if (f.ry > 18) face.set(xx, int(yy) + 1, bc);
    }
  }
}

void drawNose(Canvas& face, const Look& L, const Face& f) {
  Tones skin = tonesOf(L.skin);
  bool hook = L.has("hooknose") || L.has("bignose");
  float nx = f.fx + f.rx * 0.04f, top = f.ey + f.eh, foot = f.ny + (hook ? f.ry * 0.08f : 0);
  // The bridge: lit on its left, shaded on its right.
  for (int y = int(top); y < int(foot); ++y) {
    float t = (y - top) / std::max(1.0f, foot - top);
    float x = nx + t * f.rx * (hook ? 0.08f : 0.03f);
    face.set(int(x) + 1, y, skin.shadow);
    if (hook) face.set(int(x) + 2, y, t > 0.3f ? skin.deep : skin.shadow);
  }
  // The tip, its shaded underside and far side, the nostrils; a hooked nose bends down over them.
  float tipR = f.rx * (hook ? 0.24f : 0.15f), tipRy = std::max(1.5f, f.ry * (hook ? 0.13f : 0.07f));
  float tx = nx + (hook ? f.rx * 0.06f : 0), ty = foot - 0.5f;
  for (int y = int(ty - tipRy) - 1; y <= int(ty + tipRy) + 1; ++y)
    for (int x = int(tx - tipR) - 1; x <= int(tx + tipR) + 1; ++x) {
      float u = (x + 0.5f - tx) / tipR, v = (y + 0.5f - ty) / tipRy;
      if (u * u + v * v > 1) continue;
      face.set(x, y, u + v * 0.8f > 0.3f ? skin.shadow : u + v < -0.6f ? skin.lit : skin.base);
      if (u * u + v * v > 0.6f && v > 0.1f) face.set(x, y, skin.deep);
    }
  int nyRow = int(ty + tipRy) + (hook ? 1 : 0);
  face.set(int(tx - tipR * 0.55f), nyRow, skin.deep);
  face.set(int(tx + tipR * 0.5f), nyRow, skin.deep);
  face.set(int(tx - tipR * 0.4f), int(ty - tipRy * 0.4f), skin.lit);
}

void drawBeard(Canvas& face, const Look& L, const Face& f, int w, int h) {
  auto b = L.find("beard");
  auto lb = L.find("longbeard");
  Rgba colour = lb && lb->c1.a ? lb->c1 : b && b->c1.a ? b->c1 : L.hair;
  Tones bc = tonesOf(colour);
  if (auto s = L.find("stubble")) {
    Rgba sc = s->c1.a ? s->c1 : shade(L.skin, 0.78f);
    for (int y = int(f.ny + 2); y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (face.get(x, y).a && inEll(x + 0.5f, y + 0.5f, f.cx, f.jawY, f.jawRx, f.jawRy) && (x + y * 2) % 3 == 0 &&
            !(y < f.my - 1 && std::fabs(x - f.fx) < f.rx * 0.4f))
          face.set(x, y, sc);
  }
  if (!b && !lb && !L.has("moustache") && !L.has("bigmoustache")) return;
  if (b || lb) {
    float pad = f.rx * 0.08f;
    float tipY = lb ? h * 0.97f : 0;
    for (int y = int(f.ny); y < h; ++y)
      for (int x = 0; x < w; ++x) {
        float px = x + 0.5f, py = y + 0.5f;
        bool jaw = inEll(px, py, f.cx - f.rx * 0.04f, f.jawY, f.jawRx + pad, f.jawRy + pad) ||
                   (inEll(px, py, f.cx, f.hy, f.rx * 0.9f, f.ry) && py > f.hy + f.ry * 0.18f);
        bool tail = false;
        if (lb && py > f.jawY) {
          // The long beard falls in a point to the chest.
          float t = (py - f.jawY) / std::max(1.0f, tipY - f.jawY);
          float halfW = f.jawRx * (1 - t * t) * 0.95f;
          tail = t <= 1 && std::fabs(px - (f.fx + t * f.rx * 0.1f)) < halfW;
        }
        if (!jaw && !tail) continue;
        // The cheeks stay bare above the mouth's corners; a gap under the nose for the lip.
        float dx = std::fabs(px - f.fx);
        bool cheek = py < f.my - 1.5f && dx > f.rx * 0.3f && py < f.hy + f.ry * (0.55f - 0.22f * dx / f.rx);
        bool lip = py < f.ny + 1.5f && dx < f.rx * 0.2f;
        if (cheek || lip) continue;
        Rgba c = cel(bc, (px - f.fx) / (f.rx * 1.1f), (py - f.jawY) / (f.jawRy + (lb ? tipY - f.jawY : 0)) * 0.6f, 0.15f);
        // Strands: short dashes of the shadow tone, staggered.
        if (gen::hashNoise(x, y / 2, 77) < 0.22) c = bc.shadow;
        face.set(x, y, c);
      }
  }
  // The moustache over the upper lip, drooping at its ends.
  float mw = f.mw * (L.has("bigmoustache") ? 1.5f : 1.2f);
  for (int x = int(f.fx - mw); x <= int(f.fx + mw); ++x) {
    float u = (x + 0.5f - f.fx) / mw;
    int y0 = int(f.my - 2.5f + u * u * 1.5f);
    face.set(x, y0, u < -0.3f ? bc.lit : bc.base);
    face.set(x, y0 + 1, bc.shadow);
  }
}

void drawMouth(Canvas& face, const Look& L, const Face& f, const std::string& mouth) {
  Tones skin = tonesOf(L.skin);
  Rgba lipD = L.lips.a ? shade(L.lips, 0.8f) : mix(skin.deep, rgb(0x8a2a3a), 0.35f);
  Rgba lipL = L.lips.a ? L.lips : mix(skin.shadow, rgb(0xb84a5a), 0.3f);
  Rgba dark = rgb(0x3a0c14), teeth = rgb(0xf0ece0), tongue = rgb(0xc84050);
  float mx = f.fx + f.rx * 0.03f, my = f.my, mw = f.mw;
  if (mouth == "grin") {
    // A wide grin: flat along the top, round below, the corners turned up, a row of teeth.
    float rw = mw * 1.45f, rh = std::max(3.0f, f.ry * 0.18f);
    for (int y = int(my - 2); y <= int(my + rh + 1); ++y)
      for (int x = int(mx - rw - 1); x <= int(mx + rw + 1); ++x) {
        float u = (x + 0.5f - mx) / rw, v = (y + 0.5f - my) / rh;
        if (std::fabs(u) > 1 || v < -0.25f || u * u + v * v > 1) continue;
        bool tooth = v > 0 && v < 0.45f && std::fabs(u) < 0.82f;
        face.set(x, y, tooth ? (x % 3 == 0 ? shade(teeth, 0.72f) : teeth) : dark);
      }
    for (float side : {-1.0f, 1.0f}) {
      face.set(int(mx + side * (rw + 0.5f)), int(my - 1), lipD);
      face.set(int(mx + side * (rw - 0.5f)), int(my - 1), lipD);
    }
    for (int x = int(mx - rw * 0.9f); x <= int(mx + rw * 0.9f); ++x) face.set(x, int(my - 1), lipD);
    return;
  }
  if (mouth == "open" || mouth == "wide" || mouth == "o") {
    float rw = mouth == "o" ? mw * 0.5f : mw;
    float rh = mouth == "wide" ? f.ry * 0.2f : f.ry * 0.12f;
    rh = std::max(rh, 1.5f);
    fillEllipse(face, mx, my + rh * 0.3f, rw + 1, rh + 1, lipD);
    fillEllipse(face, mx, my + rh * 0.3f, rw, rh, dark);
    if (mouth != "o") {
      // The upper teeth, the tongue.
      for (int x = int(mx - rw * 0.75f); x <= int(mx + rw * 0.75f); ++x) face.set(x, int(my + rh * 0.3f - rh + 1), teeth);
      fillEllipse(face, mx, my + rh * 0.95f, rw * 0.5f, rh * 0.35f, tongue);
    }
    return;
  }
  // Closed: the line of the lips, curved up in a smile or down in a frown, a lit lower lip.
  for (int x = int(mx - mw); x <= int(mx + mw); ++x) {
    float u = (x + 0.5f - mx) / mw;
    float bend = mouth == "smile" ? -u * u * 1.6f : mouth == "frown" ? u * u * 1.4f : 0;
    face.set(x, int(my + bend), lipD);
    if (std::fabs(u) < 0.6f) face.set(x, int(my + bend) + 1, mouth == "teeth" ? teeth : lipL);
  }
}

}  // namespace

Canvas drawPortraitArt(const Look& L, const FramePose& fp, int w, int h) {
  Canvas out(w, h);
  Face f = layout(L, fp, w, h);
  Tones skin = tonesOf(L.skin);
  drawBust(out, L, f, w, h);
  // Long hair behind the head.
  Canvas face(w, h);
  if (L.hairStyle == "long") celEllipse(face, f.cx, f.hy + f.ry * 0.2f, f.rx * 1.15f, f.ry * 1.1f, tonesOf(L.hair), -0.2f);
  // The ears, then the skull and the jaw, lit from the upper left.
  for (float side : {-1.0f, 1.0f}) {
    float ex = f.cx + side * f.rx * 0.97f, ey = f.hy + f.ry * 0.12f;
    float erx = std::max(1.5f, f.rx * 0.17f), ery = std::max(2.0f, f.ry * 0.2f);
    celEllipse(face, ex, ey, erx, ery, skin, side < 0 ? 0.3f : -0.3f);
    // The ear's hollow: a curve of the deep tone inside its rim.
    for (int y = int(ey - ery * 0.5f); y <= int(ey + ery * 0.4f); ++y) face.set(int(ex + side * erx * 0.2f), y, skin.shadow);
    face.set(int(ex + side * erx * 0.2f), int(ey), skin.deep);
  }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float px = x + 0.5f, py = y + 0.5f;
      if (!inHead(f, px, py)) continue;
      // Skin in two tones, as the sprites': the face and its shaded side.
      face.set(x, y, cel(skin, (px - f.fx) / (f.rx * 1.05f), (py - f.hy) / (f.ry * 1.1f), 0.16f, false));
    }
  // The jaw's line and the shade under the chin on the far side.
  std::string eyes = fp.get("eyes", "open"), mouth = fp.get("mouth", "closed");
  if (L.has("wrinkles")) {
    Rgba wr = skin.shadow;
    for (int k = 0; k < 3; ++k)
      for (int x = int(f.fx - f.rx * 0.45f); x <= int(f.fx + f.rx * 0.35f); ++x)
        if ((x + k) % 5 != 0) face.set(x, int(f.hy - f.ry * (0.42f + k * 0.12f)), wr);
    for (float side : {-1.0f, 1.0f}) {
      line(face, {f.fx + side * f.mw * 1.1f, f.ny + 1}, {f.fx + side * f.mw * 1.5f, f.my + 2}, wr);
      face.set(int(f.fx + side * (f.ex + f.ew + 1.5f)), int(f.ey), wr);
      face.set(int(f.fx + side * (f.ex + f.ew + 1.5f)), int(f.ey) + 1, wr);
    }
  }
  if (auto fr = L.find("freckles")) {
    Rgba c = fr->c1.a ? fr->c1 : shade(L.skin, 0.76f);
    for (int i = 0; i < 10; ++i) {
      float side = i % 2 ? 1.0f : -1.0f;
      face.set(int(f.fx + side * (f.rx * 0.3f + (i / 2 % 3) * f.rx * 0.11f)), int(f.ny - f.ry * 0.1f + (i / 6) * 2 + (i % 3)), c);
    }
  }
  // Cheeks: a spot of colour each.
  Rgba blush = mix(L.skin, rgb(0xe07060), L.has("blush") ? 0.45f : 0.22f);
  for (float side : {-1.0f, 1.0f}) {
    int bx = int(f.fx + side * f.rx * 0.56f), by = int(f.ny);
    face.set(bx, by, blush);
    face.set(bx + 1, by, blush);
  }
  drawEyes(face, L, f, eyes);
  drawBeard(face, L, f, w, h);
  drawNose(face, L, f);
  drawMouth(face, L, f, mouth);
  drawHair(face, L, f, w, h);
  outline(face);
  over(out, face);
  if (auto g = L.find("glasses")) {
    Canvas gl(w, h);
    Rgba fr = g->c1.a ? g->c1 : rgb(0x151515);
    for (float side : {-1.0f, 1.0f}) {
      float x = f.fx + side * f.ex;
      for (int yy = int(f.ey - f.eh * 4); yy <= int(f.ey + f.eh * 4); ++yy)
        for (int xx = int(x - f.ew * 2); xx <= int(x + f.ew * 2); ++xx)
          if (inEll(xx + 0.5f, yy + 0.5f, x, f.ey, f.ew * 1.6f, f.eh * 3.2f) && !inEll(xx + 0.5f, yy + 0.5f, x, f.ey, f.ew * 1.6f - 1, f.eh * 3.2f - 1))
            gl.set(xx, yy, fr);
    }
    line(gl, {f.fx - f.ex + f.ew * 1.6f, f.ey - 1}, {f.fx + f.ex - f.ew * 1.6f, f.ey - 1}, fr);
    over(out, gl);
  }
  return out;
}

Canvas drawPortrait(const Look& L, const FramePose& f, int w, int h) {
  int k = std::max(1, static_cast<int>(L.pixel));
  int boxW = L.fit > 0 ? static_cast<int>(L.fit) : w, boxH = L.fit > 0 ? static_cast<int>(L.fit) : h;
  Canvas art = drawPortraitArt(L, f, std::max(1, boxW / k), std::max(1, boxH / k)).scaled(k);
  Canvas out(w, h);
  out.blit(art, (w - art.width()) / 2, (h - art.height()) / 2);
  return out;
}

}  // namespace imagegen::characters::detail
