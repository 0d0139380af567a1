// The skeleton of a drawn figure, shared by the figure renderer and the props it holds.
#pragma once

#include "tools/imagegen/characters.h"

namespace imagegen::characters::detail {

// Body measures in pixels, from the look's build and height.
struct Metrics {
  float H = 70, headW = 12, headH = 13, neck = 2, torsoLen = 22, legLen = 33, armLen = 28;
  float torsoW = 12, hipW = 10, legW = 5, armW = 4, footLen = 5, footH = 2;
  float thigh() const { return (legLen - footH) * 0.5f; }
  float shin() const { return (legLen - footH) * 0.5f; }
};
Metrics metricsOf(const Look& L);

// Joint positions of one drawn frame (facing left: the front is towards smaller x).
struct Rig {
  int w = 0, h = 0;
  float ground = 0;
  P hip, shoulder, neckBase, head;  // head: centre of the skull
  float rw = 6, rh = 6.5f;          // head radii
  P hipF, kneeF, ankleF, hipB, kneeB, ankleB;
  P shF, elbowF, handF, shB, elbowB, handB;
  bool legs = true;
  Metrics m;
};

// Props held or ridden: drawn into `l` at the rig's joints. `where` is the drawing slot:
// "behind" (before the figure), "middle" (between the far limbs and the body), "front".
void drawProp(Canvas& l, const std::string& name, const std::string& where, const Rig& r, const Look& look,
              const FramePose& f);
// Where a held prop wants the front hand, or false when the prop sets no hand.
bool propHand(const std::string& name, const Rig& r, const FramePose& f, P& handF, P& handB, bool& setB);

Rgba ink();  // the outline colour of the cast

}  // namespace imagegen::characters::detail
