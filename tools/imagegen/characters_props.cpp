// Things the figures hold, ride or sit in: drawn at the rig's joints.
//
// Held (hold=):  bottle, bottleup, torch, syringe, mop, glass, shovel1..3, walker, cane,
//                lantern, candle, fish, handbag, teddy, rosary, pitchfork, book, cloth
// Ridden (ride=): bike, broom
// Set pieces (prop=): desk (a reception counter), bed and blanket (a hospital bed),
//                grave (a grave being dug, with its heap), wallhole (a hole in a wall)
#include "tools/imagegen/characters_rig.h"

namespace imagegen::characters::detail {

namespace {

// Looks up the worn item of this name and takes its first colour. An item that is missing, or
// whose colour has alpha 0, counts as uncoloured and yields def, so a prop always has something to
// paint with.
Rgba wearColour(const Look& L, const std::string& item, Rgba def) {
  auto w = L.find(item);
  return w && w->c1.a ? w->c1 : def;
}
// Same rule for the item's second colour, so an item can set one colour and leave the other to its
// default.
Rgba wearColour2(const Look& L, const std::string& item, Rgba def) {
  auto w = L.find(item);
  return w && w->c2.a ? w->c2 : def;
}

// Tests each pixel of the bounding box, padded by one, and paints those whose distance from the
// centre lies between r - t and r. With r = 8 and t = 1.6 that keeps distances 6.4 to 8.
void ring(Canvas& l, P c, float r, float t, Rgba col) {
  for (int y = int(c.y - r - 1); y <= int(c.y + r + 1); ++y)
    for (int x = int(c.x - r - 1); x <= int(c.x + r + 1); ++x) {
      // Measured from the pixel's centre, hence the half, so the ring stays symmetrical about c.
      float d = len(P{x + 0.5f, y + 0.5f} - c);
      if (d <= r && d >= r - t) l.set(x, y, col);
    }
}

// Wheels are placed from the canvas centre and the ground, while saddle and handlebar follow the
// rider's hip; the frame tubes are then stretched between the two sets of points.
void bike(Canvas& l, const Rig& g, const Look& L, const FramePose& f) {
  const Metrics& m = g.m;
  // A leg length of 20 gives 8.4, rounded to a radius of 8. The axle sits one radius above the
  // ground so the tyre just touches it.
  float wr = std::round(m.legLen * 0.42f);
  float cx = g.w * 0.5f + L.offsetX;
  float axleY = g.ground - wr;
  // The front wheel has the smaller x, so the bike points left. The axles are 2.6 radii apart,
  // which leaves a gap of 0.6 radius between the tyres.
  P rear{cx + wr * 1.25f, axleY}, front{cx - wr * 1.35f, axleY}, crank{cx + 1, axleY};
  P seat{g.hip.x + 0.5f, g.hip.y + 2.0f}, bar{cx - wr * 1.05f, g.hip.y - m.torsoLen * 0.45f};
  Rgba frameC = wearColour(L, "bike", rgb(0xc02828)), tyre = rgb(0x202024), spoke = rgb(0xa8a8b0);
  for (P wc : {rear, front}) {
    ring(l, wc, wr, 1.6f, tyre);
    // Phase "1" gives 0, "2" gives 1, and an empty phase also gives 0. Each step turns the spokes
    // by 0.4 radians.
    int ph = f.phase.empty() ? 0 : f.phase[0] - '1';
    // Two full diameters a quarter turn apart make four spokes. They stop 1.5 short of the radius
    // so they end at the tyre's inner edge.
    for (int k = 0; k < 2; ++k) {
      float a = (ph * 0.4f + k * 1.5708f);
      line(l, wc + P{std::cos(a) * (wr - 1.5f), std::sin(a) * (wr - 1.5f)}, wc - P{std::cos(a) * (wr - 1.5f), std::sin(a) * (wr - 1.5f)}, spoke);
    }
    dot(l, wc.x, wc.y, spoke);
  }
  // The tubes come after both wheels so that they cross over tyres and spokes; saddle, handlebar
  // and chainring then cover the tube ends.
  fillCapsule(l, rear, crank, 0.7f, frameC);
  fillCapsule(l, crank, seat + P{0, 1}, 0.7f, frameC);
  fillCapsule(l, seat + P{-0.5f, 2}, bar + P{0.5f, 2}, 0.7f, frameC);
  fillCapsule(l, crank, bar + P{1, 4}, 0.7f, frameC);
  fillCapsule(l, bar + P{0.5f, 1}, front, 0.7f, frameC);
  fillCapsule(l, rear, seat + P{1, 1}, 0.6f, frameC);
  fillRect(l, seat.x - 2, seat.y - 0.5f, seat.x + 2.5f, seat.y + 1, rgb(0x1a1a1a));
  fillCapsule(l, bar, bar + P{2, -1.5f}, 0.8f, rgb(0x303036));
  ring(l, crank, 2.2f, 1.2f, rgb(0x606068));
}

// The stick runs under the hip from a on the left to b on the right, and the straw fans out beyond
// b.
void broom(Canvas& l, const Rig& g, const FramePose& f) {
  P a{g.hip.x - g.m.armLen * 0.9f, g.hip.y + 2}, b{g.hip.x + g.m.hipW * 1.4f, g.hip.y + 3};
  fillCapsule(l, a, b, 0.9f, rgb(0x8a5a2a));
  Rgba straw = rgb(0xd8b048), dk = rgb(0xa07828);
  // In phase "b" the outer straw corners spread 2 pixels up and down, and any other phase holds
  // them still. The dark strands use the same offset so they stay inside the fan.
  float flap = f.phase == "b" ? 2.0f : 0.0f;
  fillPoly(l, {b + P{-1, -1.5f}, b + P{9, -4 - flap}, b + P{11, 1}, b + P{9, 5 + flap}, b + P{-1, 2}}, straw);
  line(l, b + P{1, 0}, b + P{10, -2 - flap}, dk);
  line(l, b + P{1, 1}, b + P{10, 3 + flap}, dk);
  // The binding goes on last to hide the joint between stick and straw.
  fillRect(l, b.x - 1.5f, b.y - 2, b.x + 0.5f, b.y + 2.5f, rgb(0x8a3020));
}

// Both poses are laid out from the hand, and the glass is painted before the label, which would
// otherwise be covered.
void bottle(Canvas& l, P hand, bool up, const Look& L) {
  Rgba glass = wearColour(L, "bottle", rgb(0x2f7a3a)), label = rgb(0xe8dcb0);
  if (up) {  // tipped up to the mouth: neck at the hand pointing left-up, body behind
    P neck = hand + P{-1.5f, -1.0f}, base = hand + P{5.0f, -4.0f};
    fillCapsule(l, hand, neck, 0.7f, glass);
    fillCapsule(l, hand + P{1, -0.5f}, base, 1.7f, glass);
    dot(l, (hand.x + base.x) * 0.5f, (hand.y + base.y) * 0.5f, label);
  } else {
    fillRect(l, hand.x - 1.5f, hand.y - 3.5f, hand.x + 1.5f, hand.y + 3.0f, glass);
    fillRect(l, hand.x - 0.5f, hand.y - 6.0f, hand.x + 0.5f, hand.y - 3.5f, glass);
    fillRect(l, hand.x - 1.5f, hand.y - 1.0f, hand.x + 1.5f, hand.y + 1.0f, label);
  }
}

void torch(Canvas& l, P hand) {
  fillCapsule(l, hand + P{1.5f, 0.5f}, hand + P{-3.5f, -0.5f}, 1.0f, rgb(0x505058));
  fillRect(l, hand.x - 5.0f, hand.y - 2.0f, hand.x - 3.0f, hand.y + 1.0f, rgb(0x707078));
  dot(l, hand.x - 5.0f, hand.y - 1.0f, rgb(0xfff4a0));
  dot(l, hand.x - 5.0f, hand.y, rgb(0xfff4a0));
}

// The shaft follows the line from back hand to front hand, so the arm pose alone sets the angle. k
// picks the load: 1 is earth on the blade, 2 is earth flying off, and other values leave the blade
// bare.
void shovel(Canvas& l, const Rig& g, int k) {
  Rgba wood = rgb(0x8a5a2a), iron = rgb(0x8a9098), earth = rgb(0x5a3a20);
  P a = g.handB, b = g.handF;
  P d = b - a;
  // The floor avoids a division by zero when both hands share a point; the direction is then zero
  // and the shovel shrinks to that point.
  float n = std::max(0.001f, len(d));
  P u = d * (1 / n);
  // The blade starts 7 pixels past the front hand, and the grip sticks out 3 pixels behind the
  // back hand.
  P tip = b + u * 7.0f;
  fillCapsule(l, a - u * 3.0f, tip, 0.8f, wood);
  // The direction turned by a quarter, used to give the blade its width on both sides of the
  // shaft.
  P perp{-u.y, u.x};
  fillPoly(l, {tip - perp * 2.5f, tip + perp * 2.5f, tip + u * 5.0f + perp * 2.0f, tip + u * 6.5f, tip + u * 5.0f - perp * 2.0f}, iron);
  if (k == 1) fillEllipse(l, tip.x + u.x * 3.0f, tip.y + u.y * 3.0f - 2, 2.8f, 1.8f, earth);
  // Five clods, 2.5 pixels apart, alternate between 4 and 7 pixels above the blade's start.
  if (k == 2)
    for (int i = 0; i < 5; ++i) fillEllipse(l, tip.x + 4 + i * 2.5f, tip.y - 4 - (i % 2) * 3.0f, 1.2f, 1.0f, earth);
}

// Everything hangs from top, at 60% of the canvas height. The bell and papers keep fixed distances
// from the left edge, the lamp and screen from the right, and the plate from the centre, so a
// wider canvas only opens the gaps.
void desk(Canvas& l, const Rig& g, const FramePose& f, const Look& L) {
  float top = float(g.h) * 0.6f;
  Rgba wood = wearColour(L, "desk", rgb(0x6a4a34)), wood2 = shade(wood, 0.8f), topC = light(wood, 0.2f);
  fillRect(l, 6, top, float(g.w) - 6, float(g.h) - 1, wood);
  fillRect(l, 3, top - 3, float(g.w) - 3, top + 1, topC);
  for (float x = 22; x < g.w - 10; x += 26) fillRect(l, x, top + 5, x + 1, float(g.h) - 4, wood2);
  fillRect(l, 10, float(g.h) - 4, float(g.w) - 10, float(g.h) - 2, wood2);
  // a plate on the front, a bell, papers, a lamp and a screen on the counter
  fillRect(l, g.w * 0.5f - 22, top + 8, g.w * 0.5f + 22, top + 16, rgb(0xc8b070));
  fillRect(l, g.w * 0.5f - 20, top + 10, g.w * 0.5f + 20, top + 14, rgb(0x8a7038));
  fillEllipse(l, 30, top - 5, 4, 2.5f, rgb(0xd8c040));
  fillRect(l, 29.5f, top - 9, 30.5f, top - 7, rgb(0xd8c040));
  fillRect(l, 44, top - 5, 62, top - 3, rgb(0xf0f0e8));
  fillRect(l, 46, top - 7, 60, top - 5, rgb(0xe0e0d8));
  fillRect(l, float(g.w) - 46, top - 26, float(g.w) - 24, top - 8, rgb(0x303038));
  // Only the value "off" darkens the screen; every other value leaves it lit.
  fillRect(l, float(g.w) - 44, top - 24, float(g.w) - 26, top - 10, f.get("screen") == "off" ? rgb(0x202428) : rgb(0x60a0a8));
  fillRect(l, float(g.w) - 37, top - 8, float(g.w) - 33, top - 3, rgb(0x303038));
  fillCapsule(l, {float(g.w) - 70, top - 3}, {float(g.w) - 66, top - 18}, 0.7f, rgb(0x404040));
  fillPoly(l, {{float(g.w) - 72, top - 16}, {float(g.w) - 60, top - 21}, {float(g.w) - 58, top - 16}}, rgb(0x3a6a3a));
  fillEllipse(l, float(g.w) - 60, top - 15, 2, 1.5f, rgb(0xfff0a0));
}

void bedBack(Canvas& l, const Rig& g, const Look& L) {
  // blanket() works from the same height, 15 above the ground, so a change here must be made there
  // too or the cover will float off the mattress.
  float top = g.ground - 15;
  Rgba metal = rgb(0x9aa0a8), sheet = rgb(0xe8ecec);
  float right = float(g.w) - 3, left = 2;
  fillRect(l, right - 2.5f, top - 20, right, g.ground, metal);           // head frame
  fillRect(l, right - 9, top - 18, right - 2.5f, top - 16.5f, metal);
  fillRect(l, left, top - 4, left + 2, g.ground, metal);                  // foot frame
  fillRect(l, left + 1, top + 1, right - 1, top + 6, sheet);              // mattress
  fillRect(l, left + 1, top + 6, right - 1, top + 8, metal);
  fillRect(l, left + 3, top + 8, left + 4.5f, g.ground, shade(metal, 0.8f));
  fillRect(l, right - 5, top + 8, right - 3.5f, g.ground, shade(metal, 0.8f));
  fillEllipse(l, right - 7, top - 3, 5.5f, 4.5f, wearColour(L, "pillow", rgb(0xf4f4f4)));  // pillow
}

// Covers the bed from the foot at the left to just past the hip, leaving the upper body free. The
// right edge follows the hip, so it moves with the lying figure.
void blanket(Canvas& l, const Rig& g, const Look& L) {
  float top = g.ground - 15;
  Rgba c = wearColour(L, "blanket", rgb(0x7aa890)), c2 = shade(c, 0.82f);
  float left = 3, waist = g.hip.x + 1;
  fillPoly(l, {{left, top + 8}, {left, top - 1}, {left + 6, top - 3.5f}, {waist - 6, top - 2}, {waist + 4, top - 5}, {waist + 6, top + 8}}, c);
  // The hem takes the item's second colour, or a lighter tint of the main one if that is unset.
  fillRect(l, left, top + 6, waist + 6, top + 8, wearColour2(L, "blanket", light(c, 0.35f)));
  line(l, {left + 6, top - 2}, {left + 9, top + 5}, c2);
  line(l, {waist - 4, top - 1}, {waist - 2, top + 5}, c2);
}

void graveBack(Canvas& l, const Rig& g) {
  // graveFront() uses this same level, 7 pixels above the canvas bottom, so that pit and front
  // edge line up.
  float gy = float(g.h) - 7;
  Rgba earth = rgb(0x5a3a22), dk = rgb(0x20140c);
  fillEllipse(l, g.w * 0.5f, gy + 1, 20, 4, dk);  // the open pit
  fillPoly(l, {{g.w * 0.72f, gy}, {g.w * 0.8f, gy - 10}, {g.w * 0.9f, gy - 13}, {float(g.w) - 1, gy - 4}, {float(g.w) - 1, gy}}, earth);
  // The specks rise 5, 7 and 9 pixels above the level and then repeat, which keeps the heap from
  // looking flat.
  for (int i = 0; i < 6; ++i) dot(l, g.w * 0.78f + i * 3.1f, gy - 5 - (i % 3) * 2.0f, shade(earth, 0.75f));
}

void graveFront(Canvas& l, const Rig& g) {
  float gy = float(g.h) - 7;
  Rgba earth = rgb(0x6a4628), grass = rgb(0x3a5a2a);
  // The pit ellipse reaches from gy - 3 to gy + 5, and this strip hides it from gy + 1 down.
  // Whatever is drawn between the two layers therefore seems to stand in the hole.
  fillRect(l, 0, gy + 1, float(g.w), float(g.h), earth);
  // Grass covers the outer 28% on each side and leaves the middle bare for the pit.
  fillRect(l, 0, gy, g.w * 0.28f, gy + 2, grass);
  fillRect(l, g.w * 0.72f, gy + 0.5f, float(g.w), gy + 2, grass);
  fillEllipse(l, g.w * 0.5f, gy + 1, 20, 2.2f, shade(earth, 0.7f));
  for (int x = 2; x < g.w; x += 7) dot(l, float(x), gy + 4 + (x % 3), shade(earth, 0.8f));
}

// Draws one of two layers: the dark opening for the back, or the broken bricks for the front. The
// opening ends at 97% of the height and the bricks start between 85% and 90%, so its lower edge is
// always covered.
void wallhole(Canvas& l, const Rig& g, bool front) {
  P c{g.w * 0.5f, g.h * 0.55f};
  if (!front) {
    fillEllipse(l, c.x, c.y, g.w * 0.46f, g.h * 0.42f, rgb(0x100a0c));
    return;
  }
  Rgba brick = rgb(0x8a5a48);
  // broken rim at the bottom, over the chest
  fillPoly(l, {{0, float(g.h)}, {0, g.h * 0.86f}, {g.w * 0.2f, g.h * 0.9f}, {g.w * 0.35f, g.h * 0.86f}, {g.w * 0.55f, g.h * 0.9f},
               {g.w * 0.75f, g.h * 0.85f}, {float(g.w), g.h * 0.88f}, {float(g.w), float(g.h)}}, brick);
  dot(l, g.w * 0.3f, g.h * 0.94f, shade(brick, 0.75f));
  dot(l, g.w * 0.7f, g.h * 0.95f, shade(brick, 0.75f));
}

}  // namespace

// Gives the front hand a place when the prop dictates one, and returns true only then. On false,
// handF keeps its old value. The back hand is never set, which setB reports.
bool propHand(const std::string& name, const Rig& r, const FramePose& f, P& handF, P& handB, bool& setB) {
  (void)f;
  (void)handB;
  setB = false;
  if (name == "cane") {
    // With an arm length of 10 the hand lands 4 left of and 8 below the shoulder, about 8.9 away,
    // so the arm can reach it with a slight bend.
    handF = r.shF + P{-r.m.armLen * 0.4f, r.m.armLen * 0.8f};
    return true;
  }
  if (name == "handbag") {
    // Almost the full arm length straight down, so the arm hangs under the bag's weight.
    handF = r.shF + P{0.5f, r.m.armLen * 0.95f};
    return true;
  }
  return false;
}

// Each name answers only to its own layer, and a call for another layer draws nothing, so the same
// prop can be offered to every layer in turn. Grave and wallhole answer to two, "behind" and
// "front". Unknown names are ignored.
void drawProp(Canvas& l, const std::string& name, const std::string& where, const Rig& g, const Look& L,
              const FramePose& f) {
  if (name.empty()) return;
  if (name == "bike") {
    if (where == "middle") bike(l, g, L, f);
  } else if (name == "broom") {
    if (where == "middle") broom(l, g, f);
  } else if (name == "bottle" || name == "bottleup") {
    if (where == "front") bottle(l, g.handF, name == "bottleup", L);
  } else if (name == "torch") {
    if (where == "front") torch(l, g.handF);
  } else if (name == "syringe") {
    if (where == "front") {
      P h = g.handF;
      fillRect(l, h.x - 5, h.y - 1, h.x + 1, h.y + 1, rgb(0xe8f0f8));
      fillRect(l, h.x - 4, h.y - 0.5f, h.x - 1, h.y + 0.5f, rgb(0x60d050));
      // The needle stops a pixel before the barrel, which begins at h.x - 5.
      line(l, {h.x - 8, h.y}, {h.x - 6, h.y}, rgb(0xc0c8d0));
      fillRect(l, h.x + 1, h.y - 1.5f, h.x + 2, h.y + 1.5f, rgb(0xc0c8d0));
    }
  } else if (name == "mop") {
    if (where == "front") {
      // The handle runs past the back hand by 30% of the gap between the hands. With handB at (20,
      // 30) and handF at (16, 38) it starts at (21.2, 27.6).
      P top = g.handB + (g.handB - g.handF) * 0.3f, floor{g.handF.x - 4, g.ground - 1};
      fillCapsule(l, top, floor, 0.7f, rgb(0x9a7040));
      fillEllipse(l, floor.x, floor.y - 0.5f, 3.5f, 1.5f, rgb(0xd8d0b8));
    }
  } else if (name == "glass") {
    if (where == "front") {
      P h = g.handF;
      fillRect(l, h.x - 1.5f, h.y - 4, h.x + 1.5f, h.y, rgb(0xd8f0f8));
      fillRect(l, h.x - 0.5f, h.y - 3, h.x + 0.5f, h.y - 1, rgb(0xf8ffff));
      // The other hand holds a white cloth, so this prop needs both hands posed.
      fillEllipse(l, g.handB.x, g.handB.y, 1.6f, 1.2f, rgb(0xf0f0f0));
    }
  } else if (name == "shovelrest") {  // upright, the blade in the ground, a hand on the grip
    if (where == "front") {
      P h = g.handF;
      // The shaft runs 2 pixels past the canvas bottom, so no blade needs drawing.
      fillCapsule(l, {h.x, h.y - 3}, {h.x + 0.5f, float(g.h) + 2}, 0.8f, rgb(0x8a5a2a));
      fillRect(l, h.x - 1.5f, h.y - 4.5f, h.x + 2.0f, h.y - 3.0f, rgb(0x6a4420));
    }
  } else if (name.rfind("shovel", 0) == 0) {
    // The digit after the prefix becomes k: "shovel2" gives 2, and a bare "shovel" gives 1.
    if (where == "front") shovel(l, g, name.size() > 6 ? name[6] - '0' : 1);
  } else if (name == "walker") {
    if (where == "front") {
      Rgba mt = rgb(0xb0b8c0);
      // y grows downwards, so the minimum puts the rail at the higher of the two hands.
      float x0 = g.handF.x - 2, x1 = g.handF.x + 4, y = std::min(g.handF.y, g.handB.y);
      fillRect(l, x0 - 1, y - 0.5f, x1 + 1, y + 1, mt);
      fillCapsule(l, {x0, y}, {x0 - 1.5f, g.ground - 1}, 0.6f, mt);
      fillCapsule(l, {x1, y}, {x1 + 1.0f, g.ground - 1}, 0.6f, mt);
      fillRect(l, x0 - 1, (y + g.ground) * 0.5f, x1 + 1, (y + g.ground) * 0.5f + 1, mt);
      dot(l, x0 - 1.5f, g.ground - 1, rgb(0x303030)), dot(l, x1 + 1, g.ground - 1, rgb(0x303030));
    }
  } else if (name == "cane") {
    if (where == "front") fillCapsule(l, g.handF + P{0, -1}, {g.handF.x - 2, g.ground - 0.5f}, 0.6f, rgb(0x5a3a1a));
  } else if (name == "lantern" || name == "candle") {
    if (where == "front") {
      P h = g.handF;
      if (name == "lantern") {
        // The lantern hangs below the hand, whereas the candle stands above it on a small dish.
        fillRect(l, h.x - 2, h.y + 1, h.x + 2, h.y + 6, rgb(0x303030));
        fillRect(l, h.x - 1, h.y + 2, h.x + 1, h.y + 5, rgb(0xffd060));
      } else {
        fillRect(l, h.x - 0.5f, h.y - 5, h.x + 1.5f, h.y, rgb(0xf0ead8));
        dot(l, h.x + 0.5f, h.y - 6, rgb(0xffc040));
        dot(l, h.x + 0.5f, h.y - 7, rgb(0xfff0a0));
        fillRect(l, h.x - 1.5f, h.y, h.x + 2.5f, h.y + 1, rgb(0xc0a040));
      }
    }
  } else if (name == "fish") {
    if (where == "front") {
      P h = g.handF;
      Rgba c = rgb(0x8aa8b8);
      fillEllipse(l, h.x - 1, h.y + 5, 2.2f, 5, c);
      // The tail starts at h.y + 9, one pixel inside the body's lower end, so no gap shows.
      fillPoly(l, {{h.x - 1, h.y + 9}, {h.x - 4, h.y + 13}, {h.x + 2, h.y + 13}}, c);
      dot(l, h.x - 1.5f, h.y + 2, rgb(0x101010));
      line(l, {h.x, h.y + 3}, {h.x, h.y + 8}, shade(c, 0.8f));
    }
  } else if (name == "handbag") {
    if (where == "front") {
      P h = g.handF;
      Rgba c = wearColour(L, "handbag", rgb(0x6a2a3a));
      fillRect(l, h.x - 3, h.y + 2, h.x + 3, h.y + 7, c);
      // Both straps meet at the hand, so the bag hangs from it wherever propHand() or the pose
      // puts it.
      line(l, {h.x - 2, h.y + 2}, {h.x, h.y}, shade(c, 0.7f));
      line(l, {h.x + 2, h.y + 2}, {h.x, h.y}, shade(c, 0.7f));
    }
  } else if (name == "teddy") {
    if (where == "front") {
      P h = g.handF;
      Rgba c = rgb(0xa0703a);
      fillEllipse(l, h.x - 1, h.y + 3, 2.5f, 3, c);
      fillEllipse(l, h.x - 1, h.y - 1, 2, 2, c);
      dot(l, h.x - 2.5f, h.y - 2.5f, c), dot(l, h.x + 0.5f, h.y - 2.5f, c);
      dot(l, h.x - 1.5f, h.y - 1, rgb(0x101010));
    }
  } else if (name == "rosary") {
    if (where == "front") {
      P h = g.handF;
      // Beads alternate between two columns on the way down, and the cross follows directly below
      // the fifth.
      for (int i = 0; i < 5; ++i) dot(l, h.x - 1 + (i % 2), h.y + 1 + i, rgb(0x503020));
      line(l, {h.x, h.y + 6}, {h.x, h.y + 8}, rgb(0xd0b040));
      line(l, {h.x - 1, h.y + 7}, {h.x + 1, h.y + 7}, rgb(0xd0b040));
    }
  } else if (name == "pitchfork") {
    if (where == "front") {
      P h = g.handF;
      Rgba wood = rgb(0x8a6030), iron = rgb(0x707880);
      // The shaft always reaches the ground, so raising the hand lengthens it; the head stays at a
      // fixed height above the hand.
      fillCapsule(l, {h.x + 0.5f, g.ground - 0.5f}, {h.x - 0.5f, h.y - 14}, 0.6f, wood);
      fillRect(l, h.x - 3, h.y - 15, h.x + 2, h.y - 14, iron);
      for (float x : {h.x - 3, h.x - 0.5f, h.x + 1.5f}) fillRect(l, x, h.y - 20, x + 1, h.y - 15, iron);
    }
  } else if (name == "book") {
    if (where == "front") fillRect(l, g.handF.x - 3, g.handF.y - 2, g.handF.x + 2, g.handF.y + 3, wearColour(L, "book", rgb(0x6a1a1a)));
  } else if (name == "cloth") {
    if (where == "front") fillEllipse(l, g.handF.x, g.handF.y + 1, 2, 1.5f, rgb(0xf0f0f0));
  } else if (name == "desk") {
    if (where == "front") desk(l, g, f, L);
  } else if (name == "bed") {
    if (where == "behind") bedBack(l, g, L);
  } else if (name == "blanket") {
    if (where == "body") blanket(l, g, L);
  } else if (name == "grave") {
    if (where == "behind") graveBack(l, g);
    if (where == "front") graveFront(l, g);
  } else if (name == "wallhole") {
    if (where == "behind") wallhole(l, g, false);
    if (where == "front") wallhole(l, g, true);
  }
}

}  // namespace imagegen::characters::detail
