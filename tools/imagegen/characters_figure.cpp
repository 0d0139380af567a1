// The human figure: a posed skeleton dressed by the look, drawn in layers (far arm, far
// leg, body, near leg, head, near arm), each layer outlined so that limbs stay readable
// where they cross the body.
//
// Poses (the second word of a frame line):
//   stand, walk a|mid|b, run a|mid|b, sneak a|mid|b, blindwalk a|mid|b, shoot a|mid|b,
//   back a|b (seen from behind, walking away), sit, think, take, punch, hit, drink, hold,
//   push a|b, handsup, cry a|b, balance a|b, fall, limp, cower 1..4, pickdown, pickup,
//   bike 1..4, broom a|b, kill, slap, syringe, inject, pray, hips, cross, wave, point,
//   mop a|b, wipe a|b, dig 1..3, scratch, float, walker a|mid|b, run, jump, stuck, lean,
//   shrug, clutch, kneel, bust (no legs: behind a desk, in a bed, in a hole)
// Keys: eyes= open|closed|wide|angry|sad|squint|x|glow|hollow|look-up|down
//       mouth= closed|open|wide|smile|frown|teeth|o|grin
//       hold= a prop in the near hand; ride= bike|broom; prop= scene props (desk, bed, ...)
//       variant= a variant of the look; lean= dx; bob= dy; rot= degrees; tears=1; hide=figure
#include <cmath>

#include "tools/imagegen/characters_rig.h"

namespace imagegen::characters::detail {

// Turns a look and one frame's pose into a picture of a person facing left. metricsOf converts
// height and build to pixel sizes, makePose converts the pose word and the frame's keys to
// offsets, and drawHuman uses both to place the joints in a Rig. Those steps must run in that
// order, since hips fix shoulders, shoulders fix the head, and hands may aim at the head. The part
// painters then read the finished Rig, each layer on its own canvas, and drawHuman stacks the
// layers from back to front.
Rgba ink() { return rgb(0x1c1320); }

// Each size is the look's override if one is set, otherwise a fraction of the height rounded to
// whole pixels. An adult of height 70 gets a head 13 high and 12 wide, a neck of 2, a torso of 22
// and arms of 28.
Metrics metricsOf(const Look& L) {
  Metrics m;
  float H = L.height;
  m.H = H;
  struct R {
    float head, neck, torso, torsoW, hipW, legW, armW, arm, foot;
  };
  // The rows follow the field order of R. A build name that matches none of the tests, "adult"
  // among them, takes the last row.
  R r{};
  if (L.build == "child") r = {0.35f, 0.025f, 0.26f, 0.29f, 0.27f, 0.12f, 0.1f, 0.34f, 0.13f};
  else if (L.build == "toddler") r = {0.42f, 0.0f, 0.25f, 0.30f, 0.28f, 0.13f, 0.11f, 0.33f, 0.14f};
  else if (L.build == "heavy") r = {0.19f, 0.02f, 0.32f, 0.23f, 0.22f, 0.1f, 0.08f, 0.39f, 0.085f};
  else if (L.build == "elder") r = {0.20f, 0.025f, 0.31f, 0.185f, 0.17f, 0.08f, 0.068f, 0.40f, 0.075f};
  else r = {0.19f, 0.03f, 0.31f, 0.19f, 0.165f, 0.085f, 0.07f, 0.40f, 0.075f};
  m.headH = L.headH > 0 ? L.headH : std::round(H * r.head);
  // The width follows the resolved head height, so overriding only headH keeps the proportions.
  // Children and toddlers have heads as wide as they are high.
  m.headW = L.headW > 0 ? L.headW : std::round(m.headH * (L.build == "child" || L.build == "toddler" ? 1.0f : 0.9f));
  // Zero is a real neck length (the toddler's), so unset is marked by a negative number here,
  // unlike the other sizes.
  m.neck = L.neck >= 0 ? L.neck : std::round(H * r.neck);
  m.torsoLen = L.torsoLen > 0 ? L.torsoLen : std::round(H * r.torso);
  // The legs take what is left, so rounding errors do not change the total height: 70 - 13 - 2 -
  // 22 = 33. Head, neck and torso overrides must therefore add up to less than the height, unless
  // legLen is given too.
  m.legLen = L.legLen > 0 ? L.legLen : H - m.headH - m.neck - m.torsoLen;
  m.armLen = L.armLen > 0 ? L.armLen : std::round(H * r.arm);
  m.torsoW = L.torsoW > 0 ? L.torsoW : std::round(H * r.torsoW);
  m.hipW = L.hipW > 0 ? L.hipW : std::round(H * r.hipW);
  // The minimum widths keep the limbs of small figures visible. At height 30 an adult arm would
  // round to 2 and is raised to 2.5.
  m.legW = L.legW > 0 ? L.legW : std::max(3.0f, std::round(H * r.legW));
  m.armW = L.armW > 0 ? L.armW : std::max(2.5f, std::round(H * r.armW));
  m.footLen = std::max(3.0f, std::round(H * r.foot));
  m.footH = 2;
  return m;
}

namespace {

// The middle joint of a two-bone limb from a to c, the one of the two solutions that lies
// most towards `pref`.
P ik(P a, P c, float l1, float l2, P pref) {
  P d = c - a;
  float dist = len(d);
  // With both ends on one spot there is no direction to work from, so the joint goes l1 away along
  // the preference. The inner max keeps a zero preference from dividing by zero.
  if (dist < 0.001f) return a + P{pref.x, pref.y} * (l1 / std::max(0.001f, len(pref)));
  // A limb that is straight or too short for its target gets its joint on the connecting line,
  // split in the ratio of the bones. Callers clamp the end with reach first, so the limb is not
  // stretched.
  if (dist >= l1 + l2 - 0.01f) return a + d * (l1 / (l1 + l2));
  // Law of cosines: x is how far along the line from a to c the joint projects, y how far it
  // stands off it. Two bones of 14 spanning 20 give x = 10 and y = 9.8. The max with zero covers
  // an end too close for bones of unequal length, where the root would be of a negative number.
  float x = (dist * dist + l1 * l1 - l2 * l2) / (2 * dist);
  float y = std::sqrt(std::max(0.0f, l1 * l1 - x * x));
  P u = d * (1 / dist), n{-u.y, u.x};
  P m1 = a + u * x + n * y, m2 = a + u * x - n * y;
  // The dot product with the preference measures how far each candidate lies that way; a tie goes
  // to the first.
  float s1 = (m1.x - a.x) * pref.x + (m1.y - a.y) * pref.y;
  float s2 = (m2.x - a.x) * pref.x + (m2.y - a.y) * pref.y;
  return s1 >= s2 ? m1 : m2;
}

// Clamp a limb's end so that it can be reached.
P reach(P a, P c, float maxLen) {
  // Keeps the direction and shortens the distance: a target 40 away with a limit of 28 is scaled
  // by 0.7. The second test returns before a division by a length near zero.
  P d = c - a;
  float l = len(d);
  if (l <= maxLen || l < 0.001f) return c;
  return a + d * (maxLen / l);
}

// What a pose asks for, before any joint is placed. Negative x is forward, because the figure
// faces left. Hand offsets grow downwards from the shoulder, while foot heights grow upwards from
// the ground, so the two y signs are opposite. The defaults describe a quiet standing figure, and
// makePose changes what differs.
struct Pose {
  // hipDrop lowers the hip while the feet stay planted, which bends the knees; lift raises hip and
  // feet together, which takes the figure off the ground.
  float hipDx = 0, hipDrop = 0, lift = 0;
  P footF{-1.5f, 0}, footB{1.5f, 0};  // x from the hip, y up from the ground
  float lean = 0;
  float headDx = 0, headDy = 0;
  // hands relative to their shoulder joints; `head:` targets are set after the head is placed
  P handF{-1, 0}, handB{1.5f, 0};
  // A name here beats the numeric offset above, but can only be resolved in drawHuman, once the
  // head has its place.
  std::string handFAt, handBAt;  // "chin", "mouth", "eyes", "top", "brow", "knee", "hip"
  // Directions in which ik should bend each joint. They choose between two solutions, so their
  // length does not matter, only where they point.
  P elbowPrefF{1, 0.4f}, elbowPrefB{1, 0.4f};
  P kneePrefF{-1, 0}, kneePrefB{-1, 0};
  bool legs = true;
  bool back = false;
  bool seated = false;
  bool ghost = false;
  float rot = 0;
  std::string eyes = "open", mouth = "closed";
  bool tears = false;
  std::string hold, ride;
};

// Gives +1 for "a", -1 for "b" and 0 for the passing step "mid". An empty phase or a digit also
// gives +1.
float phaseSign(const std::string& ph) { return ph == "b" ? -1.0f : (ph == "mid" ? 0.0f : 1.0f); }

// Works in three passes: standing defaults, then the branch for the pose word, then the frame's
// own keys, which win. A pose word without a branch keeps the standing defaults.
Pose makePose(const FramePose& f, const Metrics& m, const Look& L) {
  Pose p;
  // Offsets are written as shares of arm length and of a step, so one pose fits every build. With
  // legs of 33 the step S is about 8.6.
  const float A = m.armLen, S = m.legLen * 0.26f;
  bool child = L.build == "child" || L.build == "toddler";
  p.handF = {-0.8f, A * 0.98f};
  p.handB = {1.2f, A * 0.98f};
  p.footF = {child ? -1.2f : -1.8f, 0};
  p.footB = {child ? 1.8f : 2.2f, 0};
  const std::string& ps = f.pose;
  const std::string& ph = f.phase;
  float s = phaseSign(ph);
  // In "mid" the near foot is under the body and the far one is lifted past it. Otherwise the feet
  // stand a stride apart, near foot in front for "a" and behind for "b". Spread legs reach less
  // far down: a leg of 33 with a stride of 8.6 covers about 31.9 in height, hence the hip drop of
  // 1.
  auto walkLegs = [&](float stride, float lift) {
    if (s == 0) {
      p.footF = {-0.5f, 0};
      p.footB = {1.5f, lift};
      p.kneePrefB = {-1, 0.2f};
    } else {
      p.footF = {-stride * s, 0};
      p.footB = {stride * s, 0};
      p.hipDrop = 1;
    }
  };
  // Each hand moves against the foot on its side, since the near hand has the sign opposite to the
  // near foot. The last line is needed for "mid", where the formulas would leave the hands at 0.9
  // of the arm length instead of hanging down.
  auto swingArms = [&](float k) {
    p.handF = {A * 0.42f * s * k, A * 0.9f};
    p.handB = {-A * 0.38f * s * k, A * 0.9f};
    if (s == 0) p.handF = {0.0f, A * 0.98f}, p.handB = {1.0f, A * 0.98f};
  };
  if (ps == "stand" || ps == "bust") {
    if (ps == "bust") p.legs = false;
  } else if (ps == "walk" || ps == "back") {
    walkLegs(S, 2.5f);
    swingArms(1);
    if (ps == "back") p.back = true;
  } else if (ps == "run" || ps == "jump") {
    // A jump is one fixed picture, so the phase is overruled here; it borrows the running legs and
    // replaces the hands further down.
    if (ps == "jump") s = 1;
    float st = S * 1.45f;
    if (s == 0) {
      p.footF = {-1, 0};
      p.footB = {m.thigh() * 0.9f, m.legLen * 0.35f};
      p.kneePrefB = {-1, 0.6f};
    } else {
      // The trailing foot is the one in the air: the far foot at 0.3 of the leg length in "a", the
      // near foot at 0.15 in "b".
      p.footF = {-st * s, s > 0 ? 0.0f : m.legLen * 0.15f};
      p.footB = {st * s, s > 0 ? m.legLen * 0.3f : 0.0f};
      p.kneePrefB = {-1, 0.5f};
      p.kneePrefF = {-1, 0.2f};
    }
    // Leaning forward is negative. A torso of 22 gives -round(3.52) = -4, so the shoulders sit 4
    // pixels ahead of the hip.
    p.lean = -std::round(m.torsoLen * 0.16f);
    p.handF = {A * 0.35f * s, A * 0.5f};
    p.handB = {-A * 0.5f * s - A * 0.1f, A * 0.45f};
    if (s == 0) p.handF = {-A * 0.2f, A * 0.55f}, p.handB = {A * 0.15f, A * 0.55f};
    p.elbowPrefF = p.elbowPrefB = {0.3f, 1};
    if (ps == "jump") {
      p.lift = m.legLen * 0.15f;
      p.handF = {-A * 0.55f, -A * 0.35f};
      p.handB = {A * 0.45f, -A * 0.4f};
    }
  } else if (ps == "sneak") {
    p.hipDrop = std::round(m.legLen * 0.16f);
    walkLegs(S * 1.1f, 3.5f);
    if (s == 0) p.footF = {-1.5f, 1.5f};
    p.lean = -std::round(m.torsoLen * 0.22f);
    p.headDx = -1;
    p.handF = {-A * 0.55f, A * 0.38f};
    p.handB = {-A * 0.25f, A * 0.42f};
    p.elbowPrefF = p.elbowPrefB = {0.4f, 1};
  } else if (ps == "blindwalk") {
    walkLegs(S * 0.8f, 2);
    p.handF = {-A * 0.95f, A * 0.18f};
    p.handB = {-A * 0.85f, A * 0.02f};
    p.lean = 1;
    p.eyes = "squint";
  } else if (ps == "shoot") {
    walkLegs(S, 2.5f);
    p.handF = {-A * 0.7f, A * 0.55f};
    p.handB = {-A * 0.45f, A * 0.6f};
    p.elbowPrefF = p.elbowPrefB = {0.5f, 1};
  } else if (ps == "walker") {
    walkLegs(S * 0.6f, 1.5f);
    p.lean = -std::round(m.torsoLen * 0.3f);
    p.handF = {-A * 0.6f, A * 0.75f};
    p.handB = {-A * 0.5f, A * 0.78f};
    p.hold = "walker";
  } else if (ps == "sit") {
    p.seated = true;
    // Lowering the hip by a thigh's length, with the feet almost as far forward, leaves the thighs
    // about level and the shins about upright. The seated flag makes drawTorso lay a hem over the
    // lap instead of hanging it from the waist.
    p.hipDrop = m.thigh();
    p.footF = {-m.thigh() + 1, 0};
    p.footB = {-m.thigh() + 2.5f, 0};
    p.handF = {-m.thigh() * 0.7f, m.torsoLen * 0.92f};
    p.handB = {-m.thigh() * 0.5f, m.torsoLen * 0.92f};
    p.elbowPrefF = p.elbowPrefB = {0.5f, 1};
  } else if (ps == "think") {
    p.handFAt = "chin";
    p.handB = {-A * 0.12f, A * 0.5f};
    p.elbowPrefF = {0.2f, 1};
    p.elbowPrefB = {0.3f, 1};
  } else if (ps == "take") {
    p.lean = -2;
    p.hipDx = m.armLen * 0.15f;
    p.handF = {-A * 0.8f, A * 0.45f};
    p.elbowPrefF = {0.3f, 1};
    p.footF = {-S * 0.6f, 0};
  } else if (ps == "punch") {
    p.lean = -3;
    p.hipDx = m.armLen * 0.3f;
    p.handF = {-A * 0.8f, A * 0.12f};
    p.handB = {-A * 0.3f, A * 0.35f};
    p.elbowPrefB = {0.5f, 1};
    p.footF = {-S * 1.1f, 0};
    p.footB = {S * 1.0f, 0};
    p.hipDrop = 1;
    p.mouth = "wide";
    p.eyes = "angry";
  } else if (ps == "hit") {
    // The torso tips back while the hip shifts forward, and the final 5 degrees of rotation tilt
    // the whole picture on top of that.
    p.lean = 3;
    p.hipDx = -m.armLen * 0.12f;
    p.headDx = 1.5f;
    p.handF = {A * 0.3f, A * 0.6f};
    p.handB = {A * 0.42f, A * 0.35f};
    p.footF = {-S * 0.9f, 0};
    p.footB = {S * 0.4f, 0};
    p.eyes = "closed";
    p.mouth = "open";
    p.rot = 5;
  } else if (ps == "drink") {
    p.handFAt = "mouth";
    p.elbowPrefF = {0.2f, 1};
    p.headDx = 0.5f;
    p.eyes = "closed";
    p.hold = "bottleup";
    p.lean = 1;
  } else if (ps == "hold") {
    p.handF = {-A * 0.42f, A * 0.62f};
    p.elbowPrefF = {0.3f, 1};
  } else if (ps == "push") {
    p.lean = -std::round(m.torsoLen * 0.25f);
    p.handF = {-A * 0.98f, A * 0.25f};
    p.handB = {-A * 0.9f, A * 0.32f};
    p.elbowPrefF = p.elbowPrefB = {0.3f, 1};
    p.footF = {-S * 0.5f, 0};
    p.footB = {S * 1.6f, 0};
    p.hipDrop = 1;
    // The second frame of a push moves both feet forward relative to the hip and draws the hands
    // back by a pixel: the near foot goes from 0.5 to 0.9 of a step ahead, the far one from 1.6 to
    // 1.3 behind.
    if (ph == "b") p.footF = {-S * 0.9f, 0}, p.footB = {S * 1.3f, 0}, p.handF.x += 1, p.handB.x += 1;
  } else if (ps == "handsup") {  // hands up beside the head, clear of the face
    p.handF = {A * 0.3f, -A * 0.88f};
    p.handB = {A * 0.5f, -A * 0.8f};
    p.elbowPrefF = p.elbowPrefB = {1, 0.2f};
    p.eyes = "wide";
  } else if (ps == "cry") {
    p.handFAt = "eyes";
    p.handBAt = "eyes";
    p.elbowPrefF = p.elbowPrefB = {0, 1};
    p.eyes = "closed";
    p.mouth = ph == "b" ? "wide" : "frown";
    p.tears = true;
    p.headDy = ph == "b" ? 1.0f : 0.0f;
  } else if (ps == "balance") {
    // The arms seesaw with the phase: in "a" the near hand is 0.22 of an arm above its shoulder
    // and the far one 0.02, in "b" the other way round.
    p.handF = {-A * 0.66f, -A * 0.12f - A * 0.1f * s};
    p.handB = {A * 0.62f, -A * 0.12f + A * 0.1f * s};
    p.elbowPrefF = p.elbowPrefB = {0, 1};
    p.footF = {-0.5f, 0};
    p.footB = {1.0f, 0};
    if (ph == "b") p.footB = {2.5f, 2.5f};
  } else if (ps == "fall") {
    p.hipDx = -m.armLen * 0.3f;
    p.handF = {-A * 0.5f, -A * 0.7f};
    p.handB = {A * 0.3f, -A * 0.82f};
    p.elbowPrefF = p.elbowPrefB = {0, 1};
    p.footF = {-S * 0.8f, 3};
    p.footB = {S * 0.9f, 6};
    p.kneePrefB = {-0.5f, 1};
    p.eyes = "wide";
    p.mouth = "wide";
    p.rot = 12;
  } else if (ps == "limp") {
    p.handF = {-0.5f, A};
    p.handB = {0.5f, A};
    p.headDx = -1;
    p.headDy = 1.5f;
    p.eyes = "closed";
    p.mouth = "open";
    p.footF = {-0.5f, 0};
    p.footB = {0.5f, 0};
  } else if (ps == "cower") {
    // The phase digit is the depth of the crouch and is clamped to 1..4; an empty phase means 1.
    // With legs of 33 the hip sinks by 4, 8, 12 and 16 pixels. One hand goes to the head from
    // stage 2 and both from stage 3.
    int k = ph.empty() ? 1 : std::clamp(ph[0] - '0', 1, 4);
    p.hipDrop = std::round(m.legLen * 0.12f * k);
    p.lean = -std::round(m.torsoLen * 0.1f * k);
    p.headDy = k * 0.7f;
    p.handFAt = k >= 2 ? "top" : "chin";
    p.handBAt = k >= 3 ? "top" : "";
    // From stage 3 on the far hand has a named target, so a numeric offset matters only below
    // that.
    if (k < 3) p.handB = {-A * 0.2f, A * 0.5f};
    p.elbowPrefF = p.elbowPrefB = {-0.3f, 1};
    p.footF = {-S * 0.5f - k, 0};
    p.footB = {S * 0.5f + k * 0.5f, 0};
    p.hipDx = k * 0.8f;
    p.eyes = k >= 3 ? "closed" : "wide";
    p.mouth = k >= 2 ? "wide" : "open";
  } else if (ps == "pickdown") {
    p.hipDrop = std::round(m.legLen * 0.42f);
    p.lean = -std::round(m.torsoLen * 0.45f);
    p.footF = {-S * 0.9f, 0};
    p.footB = {S * 0.9f, 0};
    p.handF = {-A * 0.5f, A * 0.95f};
    p.handB = {-A * 0.1f, A * 0.7f};
    p.headDx = -1;
  } else if (ps == "pickup") {
    p.handF = {-A * 0.3f, -A * 0.95f};
    p.elbowPrefF = {1, 0};
    p.lift = 1;
    p.eyes = "look-up";
  } else if (ps == "bike") {
    // Hip, feet and hands come from the bicycle in drawHuman, so only what the rider's body adds
    // is set here; the broom works the same way.
    p.ride = "bike";
    p.seated = true;
    p.lean = -2;
  } else if (ps == "broom") {
    p.ride = "broom";
    p.seated = true;
    p.lean = -2;
  } else if (ps == "kill") {
    p.lean = -std::round(m.torsoLen * 0.22f);
    p.hipDx = m.armLen * 0.22f;
    p.handF = {-A * 0.8f, -A * 0.3f};
    p.handB = {-A * 0.6f, -A * 0.5f};
    p.elbowPrefF = p.elbowPrefB = {0.5f, 1};
    p.footF = {-S * 1.1f, 0};
    p.footB = {S * 1.0f, 0};
    p.hipDrop = 1;
    p.eyes = "angry";
    p.mouth = "wide";
  } else if (ps == "slap") {
    p.hipDx = m.armLen * 0.2f;
    p.handF = {-A * 0.85f, A * 0.05f};
    p.handB = {A * 0.2f, A * 0.8f};
    p.lean = -2;
    p.footF = {-S, 0};
    p.eyes = "angry";
    p.mouth = "wide";
  } else if (ps == "syringe") {
    p.handF = {-A * 0.35f, -A * 0.55f};
    p.elbowPrefF = {0.5f, 1};
    p.hold = "syringe";
  } else if (ps == "inject") {
    p.hipDx = m.armLen * 0.3f;
    p.handF = {-A * 0.75f, A * 0.2f};
    p.lean = -2;
    p.footF = {-S * 0.8f, 0};
    p.hold = "syringe";
  } else if (ps == "pray") {
    p.handF = {-m.torsoW * 0.55f, m.torsoLen * 0.42f};
    p.handB = {-m.torsoW * 0.45f, m.torsoLen * 0.45f};
    p.elbowPrefF = p.elbowPrefB = {0.3f, 1};
  } else if (ps == "hips") {
    p.handF = {m.torsoW * 0.05f, m.torsoLen * 0.85f};
    p.handB = {m.torsoW * 0.35f, m.torsoLen * 0.85f};
    p.elbowPrefF = {-1, 0};
    p.elbowPrefB = {1, 0};
  } else if (ps == "cross") {
    p.handF = {-m.torsoW * 0.2f, m.torsoLen * 0.5f};
    p.handB = {-m.torsoW * 0.45f, m.torsoLen * 0.45f};
    p.elbowPrefF = p.elbowPrefB = {-0.3f, 1};
  } else if (ps == "wave" || ps == "point") {
    p.handF = ps == "wave" ? P{-A * 0.3f, -A * 0.85f} : P{-A * 0.95f, -A * 0.25f};
    p.elbowPrefF = {0.5f, 1};
  } else if (ps == "mop") {
    p.hipDx = m.armLen * 0.15f;
    // Both hands take the same shift, so they keep their distance on the handle while it moves 3
    // pixels between the two phases.
    p.handF = {-A * 0.55f - s * 1.5f, A * 0.62f};
    p.handB = {-A * 0.22f - s * 1.5f, A * 0.35f};
    p.elbowPrefF = p.elbowPrefB = {0.4f, 1};
    p.lean = -2;
    p.hold = "mop";
  } else if (ps == "wipe") {
    p.handF = {-A * 0.45f, A * 0.45f};
    p.handB = {-A * 0.3f, A * 0.35f + (s > 0 ? -1.5f : 1.5f)};
    p.elbowPrefF = p.elbowPrefB = {0.3f, 1};
    p.hold = "glass";
  } else if (ps == "dig") {
    int k = ph.empty() ? 1 : std::clamp(ph[0] - '0', 1, 3);
    p.legs = false;
    // The stage number is made part of the prop's name, so the prop code can tell the three shovel
    // positions apart.
    p.hold = "shovel" + std::to_string(k);
    if (k == 1) {  // blade raised with earth
      p.handF = {-A * 0.65f, -A * 0.05f};
      p.handB = {-A * 0.2f, A * 0.25f};
      p.lean = 1;
    } else if (k == 2) {  // throwing the earth
      p.handF = {-A * 0.45f, -A * 0.55f};
      p.handB = {-A * 0.05f, -A * 0.15f};
      p.lean = 2;
    } else {  // blade down in the hole
      p.handF = {-A * 0.55f, A * 0.65f};
      p.handB = {-A * 0.25f, A * 0.3f};
      p.lean = -std::round(m.torsoLen * 0.3f);
      p.headDy = 1;
    }
    p.elbowPrefF = p.elbowPrefB = {0.4f, 1};
  } else if (ps == "scratch") {
    p.handFAt = "top";
    p.elbowPrefF = {-0.5f, 0.5f};
  } else if (ps == "brow") {
    p.handFAt = "brow";
    p.elbowPrefF = {0, 1};
  } else if (ps == "float") {
    p.ghost = true;
    p.handF = {-A * 0.4f, A * 0.6f};
    p.handB = {A * 0.3f, A * 0.7f};
  } else if (ps == "stuck") {
    p.handF = {A * 0.3f, -A * 0.85f};
    p.handB = {A * 0.5f, -A * 0.75f};
    p.elbowPrefF = p.elbowPrefB = {1, 0.2f};
    p.footF = {-S * 0.8f, 0};
    p.footB = {S * 0.8f, 0};
    p.eyes = "wide";
  } else if (ps == "shrug") {
    p.handF = {-A * 0.45f, A * 0.3f};
    p.handB = {A * 0.45f, A * 0.3f};
    p.elbowPrefF = p.elbowPrefB = {0, 1};
  } else if (ps == "clutch") {
    p.handF = {-m.torsoW * 0.4f, m.torsoLen * 0.3f};
    p.handB = {-m.torsoW * 0.2f, m.torsoLen * 0.4f};
    p.elbowPrefF = p.elbowPrefB = {-0.3f, 1};
    p.lean = -1;
    p.eyes = "wide";
    p.mouth = "wide";
  } else if (ps == "kneel") {
    // The hip sinks by most of a shin. The far foot goes far behind, and its knee is told to bend
    // downwards, so that leg kneels while the near foot stays in front.
    p.hipDrop = std::round(m.shin() * 0.9f);
    p.footF = {-m.thigh() * 0.8f, 0};
    p.footB = {m.shin() * 0.95f, 0};
    p.kneePrefB = {0, 1};
    p.lean = -std::round(m.torsoLen * 0.2f);
    p.handF = {-A * 0.4f, A * 0.55f};
    p.handB = {-A * 0.2f, A * 0.6f};
    p.headDy = 1;
    p.eyes = "closed";
    p.mouth = "open";
  } else if (ps == "lean") {
    p.lean = -2;
  }
  // Per-frame overrides.
  auto fnum = [&](const std::string& k, float& v) {
    // A given key replaces the pose's value and is not added to it: "bob" on a sitting figure
    // replaces the whole thigh-length drop. A value that does not begin with a number makes
    // std::stof throw.
    std::string t = f.get(k);
    if (!t.empty()) v = std::stof(t);
  };
  fnum("lean", p.lean);
  fnum("x", p.hipDx);
  fnum("bob", p.hipDrop);
  fnum("lift", p.lift);
  fnum("rot", p.rot);
  fnum("headx", p.headDx);
  fnum("heady", p.headDy);
  std::string e = f.get("eyes");
  if (!e.empty()) p.eyes = e;
  std::string mo = f.get("mouth");
  if (!mo.empty()) p.mouth = mo;
  std::string h = f.get("hold");
  // An empty value means the key is absent, so "none" is needed to take away a prop that the pose
  // itself brings, such as the mop.
  if (!h.empty()) p.hold = h == "none" ? "" : h;
  if (f.get("tears") == "1") p.tears = true;
  auto hand = [&](const std::string& k, P& v, std::string& at) {
    // A value with a comma is an offset in arm lengths: "-0.5,0.8" with an arm of 28 becomes (-14,
    // 22.4). Without a comma it is the name of a target on the head. The offset form also clears
    // the name, which would otherwise overrule it later.
    std::string t = f.get(k);
    if (t.empty()) return;
    auto c = t.find(',');
    if (c == std::string::npos) {
      at = t;
      return;
    }
    v = {std::stof(t.substr(0, c)) * A, std::stof(t.substr(c + 1)) * A};
    at.clear();
  };
  hand("armF", p.handF, p.handFAt);
  hand("armB", p.handB, p.handBAt);
  if (!L.hipY && p.legs == false) p.legs = false;
  return p;
}

// ---------------------------------------------------------------------------------------
// Head

struct Head {
  // The centre and the half width and half height of the skull, in pixels; hair, hats and face are
  // all placed in multiples of these.
  float cx, cy, rw, rh;
  bool back;
};

bool inHead(const Head& h, float x, float y, float pad) {
  // Ellipse test on scaled distances. A positive pad widens the skull by that many pixels on each
  // side, as for hair lying on it, and a negative one shrinks it; the pad must stay above minus
  // the smaller radius.
  float dx = (x - h.cx) / (h.rw + pad), dy = (y - h.cy) / (h.rh + pad);
  return dx * dx + dy * dy <= 1;
}

// Most shapes add a second form low on the skull, usually shifted left so that the jaw juts
// forward. An unknown name gives a plain ellipse. Hair and hats test against the plain ellipse
// whatever shape is chosen here.
void headShape(Canvas& l, const Head& h, const std::string& shape, Rgba skin) {
  if (shape == "square") {
    fillEllipse(l, h.cx, h.cy - h.rh * 0.15f, h.rw, h.rh * 0.85f, skin);
    fillRect(l, h.cx - h.rw + 0.5f, h.cy - h.rh * 0.1f, h.cx + h.rw - 0.5f, h.cy + h.rh * 0.85f, skin);
  } else if (shape == "jowly") {
    fillEllipse(l, h.cx, h.cy - h.rh * 0.1f, h.rw * 0.92f, h.rh * 0.9f, skin);
    fillEllipse(l, h.cx - h.rw * 0.05f, h.cy + h.rh * 0.35f, h.rw * 1.05f, h.rh * 0.62f, skin);
  } else if (shape == "long") {
    fillEllipse(l, h.cx, h.cy, h.rw * 0.92f, h.rh, skin);
    fillEllipse(l, h.cx - h.rw * 0.2f, h.cy + h.rh * 0.55f, h.rw * 0.6f, h.rh * 0.5f, skin);
  } else if (shape == "narrow") {
    fillEllipse(l, h.cx, h.cy, h.rw * 0.85f, h.rh, skin);
  } else if (shape == "egg") {
    fillEllipse(l, h.cx, h.cy - h.rh * 0.1f, h.rw, h.rh * 0.9f, skin);
    fillEllipse(l, h.cx - h.rw * 0.1f, h.cy + h.rh * 0.4f, h.rw * 0.75f, h.rh * 0.6f, skin);
  } else {
    fillEllipse(l, h.cx, h.cy, h.rw, h.rh, skin);
  }
}

// The hairline for a 3/4 view facing left: hair lies above this y, which runs from the
// forehead (u = -1, front) over the ear to the nape (u = +1).
float hairline(const Head& h, float u, float front, float ear, float nape) {
  // The three heights are shares of the half height, negative above the centre. They hold level
  // over the forehead, slope to the ear over the next 0.55 of u and on to the nape over the last
  // 0.65. With -0.45 in front and -0.15 at the ear, u = 0.075 is halfway and gives -0.3. The min
  // is for padded pixels, whose u passes 1.
  float y;
  if (u < -0.2f) y = front;
  else if (u < 0.35f) y = front + (ear - front) * ((u + 0.2f) / 0.55f);
  else y = ear + (nape - ear) * std::min(1.0f, (u - 0.35f) / 0.65f);
  return h.cy + h.rh * y;
}

void hairCap(Canvas& l, const Head& h, Rgba c, float pad, float front, float ear, float nape) {
  for (int y = int(h.cy - h.rh - pad - 2); y <= int(h.cy + h.rh + pad + 2); ++y)
    for (int x = int(h.cx - h.rw - pad - 2); x <= int(h.cx + h.rw + pad + 2); ++x) {
      // Tests use pixel centres, hence the half. Hats reuse this routine with a nape height above
      // the head's centre, which keeps them on the crown.
      float px = x + 0.5f, py = y + 0.5f;
      if (!inHead(h, px, py, pad)) continue;
      // Seen from behind there is no forehead to leave bare, so the cap runs straight across at
      // the nape height.
      float u = h.back ? 0.0f : (px - h.cx) / h.rw;
      float lim = h.back ? h.cy + h.rh * nape : hairline(h, u, front, ear, nape);
      if (py < lim) l.set(x, y, c);
    }
}

// Styles build on a cap that follows the skull and add locks, curls or strands to it. The caller
// passes a canvas of its own, because it later sorts these pixels into those behind the face and
// those in front of it.
void drawHair(Canvas& l, const Head& h, const Look& L) {
  Rgba c = L.hair;
  Rgba dk = shade(c, 0.72f), hl = light(c, 0.25f);
  const std::string& s = L.hairStyle;
  float rw = h.rw, rh = h.rh, cx = h.cx, cy = h.cy;
  if (s == "bald") return;
  if (s == "fringe") {  // a thin band round the back of the head, bare crown
    for (int y = int(cy - rh); y <= int(cy + rh); ++y)
      for (int x = int(cx - rw - 1); x <= int(cx + rw + 1); ++x) {
        float px = x + 0.5f, py = y + 0.5f;
        if (!inHead(h, px, py, 0.7f)) continue;
        bool rim = !inHead(h, px - 2.2f, py, 0.0f) || h.back;
        float u = (px - cx) / rw;
        if (rim && (u > 0.2f || h.back) && py > cy - rh * 0.3f && py < cy + rh * 0.5f) l.set(x, y, c);
        if (u > 0.05f && u < 0.45f && py > cy - rh * 0.3f && py < cy + rh * 0.05f) l.set(x, y, c);
      }
    return;
  }
  if (s == "short" || s == "slick" || s == "buzz" || s == "quiff" || s == "spiky" || s == "messy") {
    // The pad is how far the hair stands off the skull: cropped hair hugs it, combed hair lies a
    // little higher, the rest almost a pixel out.
    float pad = s == "buzz" ? 0.2f : (s == "slick" ? 0.45f : 0.85f);
    hairCap(l, h, c, pad, -0.45f, -0.15f, 0.5f);
  }
  if (s == "quiff") {
    fillPoly(l, {{cx - rw * 0.95f, cy - rh * 0.45f}, {cx - rw * 1.35f, cy - rh * 1.3f}, {cx - rw * 0.55f, cy - rh * 1.45f},
                 {cx + rw * 0.35f, cy - rh * 1.05f}, {cx + rw * 0.2f, cy - rh * 0.6f}}, c);
    line(l, {cx - rw * 1.0f, cy - rh * 1.15f}, {cx - rw * 0.1f, cy - rh * 1.05f}, hl);
  } else if (s == "spiky") {
    for (int i = 0; i < 5; ++i) {
      // y grows downwards, so negative angles point up. The five spikes run from -2.6 to -0.92
      // radians, from the upper front across to the upper back.
      float a = -2.6f + i * 0.42f;
      P base{cx + std::cos(a) * rw * 0.7f, cy + std::sin(a) * rh * 0.7f};
      P tip{cx + std::cos(a) * rw * 1.45f + 1, cy + std::sin(a) * rh * 1.45f};
      fillPoly(l, {{base.x - 2, base.y}, tip, {base.x + 2, base.y + 1}}, c);
    }
  } else if (s == "messy") {
    for (int i = 0; i < 6; ++i) {
      float a = -2.9f + i * 0.45f;
      fillEllipse(l, cx + std::cos(a) * rw * 0.95f, cy + std::sin(a) * rh * 0.95f, rw * 0.32f, rh * 0.28f, c);
    }
    fillPoly(l, {{cx - rw * 0.9f, cy - rh * 0.4f}, {cx - rw * 1.25f, cy - rh * 0.05f}, {cx - rw * 0.5f, cy - rh * 0.5f}}, c);
  } else if (s == "bowl") {
    hairCap(l, h, c, 1.3f, -0.12f, 0.15f, 0.4f);
    line(l, {cx - rw * 0.9f, cy - rh * 0.8f}, {cx + rw * 0.1f, cy - rh * 1.05f}, hl);
  } else if (s == "curly" || s == "perm") {
    float pad = s == "perm" ? 1.6f : 1.0f;
    hairCap(l, h, c, pad, s == "perm" ? -0.4f : -0.5f, -0.1f, 0.55f);
    int n = s == "perm" ? 9 : 8;
    for (int i = 0; i < n; ++i) {
      // Dividing by n - 1 puts the first curl at -3.3 and the last at 0.3 radians for either
      // count; nine curls are 0.45 apart, eight about 0.51.
      float a = -3.3f + i * (3.6f / (n - 1));
      float r = s == "perm" ? rw * 0.42f : rw * 0.34f;
      P q{cx + std::cos(a) * (rw + pad * 0.5f), cy + std::sin(a) * (rh + pad * 0.5f)};
      if (q.y > cy + rh * 0.55f) continue;
      fillEllipse(l, q.x, q.y, r, r, c);
      dot(l, q.x - r * 0.3f, q.y - r * 0.3f, hl);
    }
  } else if (s == "bun") {
    hairCap(l, h, c, 0.6f, -0.55f, -0.2f, 0.45f);
    fillEllipse(l, cx + rw * 0.7f, cy - rh * 0.85f, rw * 0.42f, rw * 0.42f, c);
    dot(l, cx + rw * 0.6f, cy - rh * 0.95f, hl);
  } else if (s == "long" || s == "wild") {
    if (!h.back) fillPoly(l, {{cx + rw * 0.1f, cy - rh * 0.3f}, {cx + rw * 1.15f, cy - rh * 0.2f}, {cx + rw * 1.35f, cy + rh * 1.9f},
                              {cx + rw * 0.25f, cy + rh * 1.7f}}, c);
    else fillPoly(l, {{cx - rw * 1.05f, cy}, {cx + rw * 1.05f, cy}, {cx + rw * 1.1f, cy + rh * 1.8f}, {cx - rw * 1.1f, cy + rh * 1.8f}}, c);
    // The ear and nape heights are far down, so the cap joins the hanging hair drawn just before
    // it and leaves no gap at the side.
    hairCap(l, h, c, s == "wild" ? 1.6f : 0.9f, -0.5f, 0.4f, 1.2f);
    if (s == "wild") {
      for (int i = 0; i < 6; ++i) {
        float a = -2.8f + i * 0.55f;
        P a0{cx + std::cos(a) * rw, cy + std::sin(a) * rh};
        P a1{cx + std::cos(a) * rw * 1.9f + 2, cy + std::sin(a) * rh * 1.5f + 2};
        fillCapsule(l, a0, a1, 0.8f, c);
      }
    }
    line(l, {cx + rw * 0.7f, cy + rh * 0.2f}, {cx + rw * 0.85f, cy + rh * 1.5f}, dk);
  } else if (s == "ponytail") {
    hairCap(l, h, c, 0.8f, -0.5f, -0.1f, 0.5f);
    fillCapsule2(l, {cx + rw * 1.0f, cy - rh * 0.5f}, {cx + rw * 1.5f, cy + rh * 1.0f}, rw * 0.35f, rw * 0.2f, c);
    dot(l, cx + rw * 1.0f, cy - rh * 0.4f, shade(L.top2, 1));
  } else if (s == "bob") {
    hairCap(l, h, c, 1.1f, -0.4f, 0.55f, 0.7f);
    fillRect(l, cx - rw * 0.1f, cy, cx + rw + 1.1f, cy + rh * 0.75f, c);
  } else if (s == "dreads") {
    // Odd and even strands differ in colour and length (1.55 against 1.4 half heads below the
    // centre). They come before the cap so that it covers their roots.
    for (int i = 0; i < 5; ++i) {
      float x0 = cx - rw * 0.1f + i * rw * 0.3f;
      fillCapsule2(l, {x0, cy - rh * 0.2f}, {x0 + rw * 0.25f + i * 0.3f, cy + rh * (1.4f + 0.15f * (i % 2))}, 1.0f, 0.8f,
                   i % 2 ? c : dk);
    }
    hairCap(l, h, c, 0.6f, -0.45f, 0.1f, 0.8f);
  }
  if (s != "dreads" && s != "wild") line(l, {cx + rw * 0.55f, cy - rh * 0.75f}, {cx + rw * 0.85f, cy - rh * 0.2f}, dk);
}

// Each headgear is looked up on its own, so a look with two of them gets both, the later one on
// top.
void drawHat(Canvas& l, const Head& h, const Look& L) {
  float rw = h.rw, rh = h.rh, cx = h.cx, cy = h.cy;
  // These fall back to the default when the item is missing or its colour has zero alpha, which is
  // how an unset colour is marked.
  auto col = [&](const Look::Wear* w, Rgba d) { return w && w->c1.a ? w->c1 : d; };
  auto col2 = [&](const Look::Wear* w, Rgba d) { return w && w->c2.a ? w->c2 : d; };
  if (auto w = L.find("cap")) {  // a peaked cap, peak forward
    Rgba c = col(w, rgb(0x3050a0));
    hairCap(l, h, c, 0.8f, -0.55f, -0.45f, -0.3f);
    // The peak reaches ahead of the face, so it is left out when the figure is seen from behind.
    if (!h.back) fillRect(l, cx - rw * 1.55f, cy - rh * 0.6f, cx - rw * 0.4f, cy - rh * 0.6f + 1.5f, shade(c, 0.75f));
  }
  if (auto w = L.find("police")) {
    Rgba c = col(w, rgb(0x1d2a50));
    fillRect(l, cx - rw * 1.05f, cy - rh * 1.35f, cx + rw * 1.1f, cy - rh * 0.55f, c);
    fillRect(l, cx - rw * 1.15f, cy - rh * 1.5f, cx + rw * 1.2f, cy - rh * 1.15f, c);
    fillRect(l, cx - rw * 1.05f, cy - rh * 0.8f, cx + rw * 1.1f, cy - rh * 0.55f, rgb(0x111111));
    if (!h.back) {
      fillRect(l, cx - rw * 1.5f, cy - rh * 0.6f, cx - rw * 0.6f, cy - rh * 0.6f + 1.2f, rgb(0x0c0c0c));
      dot(l, cx - rw * 0.5f, cy - rh * 1.0f, col2(w, rgb(0xf2c230)));
    }
  }
  if (auto w = L.find("captain")) {
    Rgba c = col(w, rgb(0xf0f0f0));
    fillEllipse(l, cx + rw * 0.1f, cy - rh * 1.05f, rw * 1.2f, rh * 0.38f, c);
    fillRect(l, cx - rw * 0.95f, cy - rh * 1.0f, cx + rw * 1.0f, cy - rh * 0.6f, rgb(0x1a1a2a));
    if (!h.back) fillRect(l, cx - rw * 1.45f, cy - rh * 0.7f, cx - rw * 0.5f, cy - rh * 0.7f + 1.2f, rgb(0x0c0c0c));
    dot(l, cx - rw * 0.5f, cy - rh * 0.85f, rgb(0xf2c230));
  }
  if (auto w = L.find("beanie")) {
    Rgba c = col(w, rgb(0x803030));
    hairCap(l, h, c, 1.0f, -0.6f, -0.4f, -0.3f);
    fillEllipse(l, cx + rw * 0.1f, cy - rh * 1.05f, rw * 0.85f, rh * 0.35f, c);
    fillRect(l, cx - rw * 1.05f, cy - rh * 0.65f, cx + rw * 1.05f, cy - rh * 0.35f, col2(w, shade(c, 0.75f)));
    // The stripes are looked up only inside the beanie and use their two colours as given, with no
    // defaults, so a look that has them must name both.
    if (auto b = L.find("beaniestripes")) {
      fillRect(l, cx - rw * 0.9f, cy - rh * 0.95f, cx + rw * 1.0f, cy - rh * 0.8f, b->c1);
      fillRect(l, cx - rw * 0.7f, cy - rh * 1.25f, cx + rw * 0.9f, cy - rh * 1.1f, b->c2);
    }
  }
  if (auto w = L.find("strawhat")) {
    Rgba c = col(w, rgb(0xd8b860));
    fillEllipse(l, cx, cy - rh * 0.6f, rw * 1.9f, rh * 0.25f, c);
    fillEllipse(l, cx + rw * 0.05f, cy - rh * 0.95f, rw * 0.9f, rh * 0.5f, c);
    fillRect(l, cx - rw * 0.85f, cy - rh * 0.85f, cx + rw * 0.95f, cy - rh * 0.65f, col2(w, rgb(0x8a3a20)));
  }
  if (auto w = L.find("tophat")) {
    Rgba c = col(w, rgb(0x1a1a1a));
    fillRect(l, cx - rw * 0.8f, cy - rh * 2.1f, cx + rw * 0.85f, cy - rh * 0.7f, c);
    fillEllipse(l, cx, cy - rh * 0.7f, rw * 1.4f, rh * 0.18f, c);
    fillRect(l, cx - rw * 0.8f, cy - rh * 1.05f, cx + rw * 0.85f, cy - rh * 0.85f, col2(w, rgb(0x8a1020)));
  }
  if (auto w = L.find("witchhat")) {
    Rgba c = col(w, rgb(0x2a1a30));
    fillEllipse(l, cx + rw * 0.1f, cy - rh * 0.7f, rw * 1.8f, rh * 0.22f, c);
    fillPoly(l, {{cx - rw * 0.85f, cy - rh * 0.7f}, {cx + rw * 0.95f, cy - rh * 0.7f}, {cx + rw * 1.1f, cy - rh * 1.9f},
                 {cx + rw * 1.9f, cy - rh * 2.5f}, {cx + rw * 0.2f, cy - rh * 1.9f}}, c);
    fillRect(l, cx - rw * 0.8f, cy - rh * 1.0f, cx + rw * 0.95f, cy - rh * 0.8f, col2(w, rgb(0x6a2a80)));
  }
  if (auto w = L.find("nursecap")) {
    Rgba c = col(w, rgb(0xffffff));
    fillPoly(l, {{cx - rw * 0.6f, cy - rh * 0.8f}, {cx + rw * 0.6f, cy - rh * 0.95f}, {cx + rw * 0.5f, cy - rh * 1.45f},
                 {cx - rw * 0.5f, cy - rh * 1.35f}}, c);
    Rgba x = col2(w, rgb(0xd02020));
    dot(l, cx, cy - rh * 1.15f, x);
    dot(l, cx - 1, cy - rh * 1.15f, x);
    dot(l, cx + 1, cy - rh * 1.15f, x);
    dot(l, cx, cy - rh * 1.15f - 1, x);
    dot(l, cx, cy - rh * 1.15f + 1, x);
  }
  if (auto w = L.find("headscarf")) {
    Rgba c = col(w, rgb(0x603060));
    hairCap(l, h, c, 1.0f, -0.55f, 0.35f, 0.9f);
    fillPoly(l, {{cx + rw * 0.2f, cy + rh * 0.6f}, {cx + rw * 1.2f, cy + rh * 0.3f}, {cx + rw * 0.9f, cy + rh * 1.2f}}, c);
  }
  if (auto w = L.find("hood")) {
    Rgba c = col(w, rgb(0x3a1010));
    for (int y = int(cy - rh - 3); y <= int(cy + rh + 3); ++y)
      for (int x = int(cx - rw - 3); x <= int(cx + rw + 3); ++x) {
        float px = x + 0.5f, py = y + 0.5f;
        if (!inHead(h, px, py, 1.6f)) continue;
        // The face opening is the skull's ellipse moved forward and down, so the hood is thin at
        // the front and deep at the back. From behind there is no opening.
        if (!inHead(h, px + rw * 0.25f, py - rh * 0.15f, -0.3f) || h.back) l.set(x, y, c);
      }
    fillPoly(l, {{cx + rw * 0.2f, cy + rh * 0.5f}, {cx + rw * 1.5f, cy}, {cx + rw * 1.4f, cy + rh * 1.4f}, {cx, cy + rh * 1.4f}}, c);
  }
  if (auto w = L.find("veil")) {  // the nun's veil over a white coif
    Rgba c = col(w, rgb(0x15151c)), coif = col2(w, rgb(0xf4f4f0));
    for (int y = int(cy - rh - 3); y <= int(cy + rh + 3); ++y)
      for (int x = int(cx - rw - 3); x <= int(cx + rw + 3); ++x) {
        float px = x + 0.5f, py = y + 0.5f;
        if (!inHead(h, px, py, 1.5f)) continue;
        // Two ellipses with the same centre, one shrunk by 1 and one grown by 0.4, leave a ring of
        // about 1.4 pixels between them. The ring becomes the coif, the inside stays face and the
        // outside is veil.
        bool face = inHead(h, px + rw * 0.3f, py - rh * 0.05f, -1.0f);
        bool band = inHead(h, px + rw * 0.3f, py - rh * 0.05f, 0.4f);
        if (h.back || !band) l.set(x, y, c);
        else if (!face) l.set(x, y, coif);
      }
    fillPoly(l, {{cx + rw * 0.1f, cy - rh * 0.2f}, {cx + rw * 1.45f, cy - rh * 0.3f}, {cx + rw * 1.8f, cy + rh * 2.0f},
                 {cx + rw * 0.4f, cy + rh * 1.6f}}, c);
    fillRect(l, cx - rw * 0.9f, cy + rh * 0.95f, cx + rw * 0.3f, cy + rh * 1.5f, coif);
  }
  if (auto w = L.find("headband")) {
    Rgba c = col(w, rgb(0xd02020));
    for (int x = int(cx - rw - 1); x <= int(cx + rw + 1); ++x)
      for (int y = int(cy - rh * 0.75f); y <= int(cy - rh * 0.55f); ++y)
        if (inHead(h, x + 0.5f, y + 0.5f, 0.9f)) l.set(x, y, c);
  }
}

// Features go on from the eyes downwards, and later ones may cover earlier ones: a beard covers
// lips, and glasses cover eyes. It must run before the layer is shaded, because the stubble looks
// for pixels that still have the exact skin colour.
void drawFace(Canvas& l, const Head& h, const Look& L, const Pose& p, const Metrics& m) {
  if (h.back) return;
  float rw = h.rw, rh = h.rh, cx = h.cx, cy = h.cy;
  bool big = m.headW >= 12;
  Rgba skinDk = shade(L.skin, 0.72f);
  Rgba lips = L.lips.a ? L.lips : mix(shade(L.skin, 0.55f), rgb(0x801020), 0.35f);
  Rgba white = rgb(0xf8f4ec);
  float ey = cy + rh * (L.build == "child" || L.build == "toddler" ? 0.08f : 0.0f);
  // Both eyes lie in front of the centre, as in a three-quarter view. With a half width of 6 they
  // are about 1.1 and 4.3 pixels to the left of it.
  float exN = cx - rw * 0.18f, exF = cx - rw * 0.72f;
  int eyeH = m.headH >= 13 ? 2 : 1;
  if (L.build == "child" || L.build == "toddler") eyeH = 2;
  const std::string& e = p.eyes;
  // States that replace the whole eye return early. The others go on to the ordinary pupil,
  // changed in colour or height, and "angry" and "sad" add brow pixels above it.
  auto eye = [&](float ex, bool nearEye) {
    int x = int(std::floor(ex)), y = int(std::floor(ey));
    if (e == "closed" || e == "squint") {
      // A shut eye is a two-pixel line on the eye's lowest row, so the lid seems to have come
      // down.
      l.set(x, y + eyeH - 1, skinDk);
      l.set(x - 1, y + eyeH - 1, skinDk);
      if (e == "squint") l.set(x, y + eyeH - 2, shade(L.skin, 0.85f));
      return;
    }
    if (e == "x") {
      l.set(x - 1, y - 1, L.eye), l.set(x + 1, y - 1, L.eye), l.set(x, y, L.eye), l.set(x - 1, y + 1, L.eye),
          l.set(x + 1, y + 1, L.eye);
      return;
    }
    if (e == "hollow") {
      fillRect(l, float(x - 1), float(y - 1), float(x + 1), float(y + eyeH), rgb(0x050308));
      return;
    }
    Rgba pupil = e == "glow" ? rgb(0xff3020) : L.eye;
    if (e == "wide") {
      fillRect(l, float(x - 1), float(y - 1), float(x + 1), float(y + eyeH), white);
      l.set(x - 1, y, pupil);
      return;
    }
    if (big && nearEye) l.set(x + 1, y + (eyeH > 1 ? 1 : 0), white);
    int dy = e == "look-up" ? -1 : (e == "down" ? 1 : 0);
    for (int k = 0; k < eyeH; ++k) l.set(x, y + k + dy, pupil);
    if (e == "angry") {
      l.set(x - 1, y - 2, shade(L.hair, 0.6f)), l.set(x, y - 1 - (nearEye ? 0 : 1), shade(L.hair, 0.6f));
      l.set(x + 1, y - 1 + (nearEye ? 0 : -1), shade(L.hair, 0.6f));
    } else if (e == "sad") {
      l.set(x - 1, y - 1, shade(L.hair, 0.6f)), l.set(x + 1, y - 2, shade(L.hair, 0.6f));
    }
  };
  eye(exN, true);
  // The far eye needs 0.9 of a pixel between it and the front edge, which is 0.28 of the half
  // width. An adult head 7 wide has 0.98 and shows it, one 6 wide has 0.84 and does not. Other
  // builds show both eyes at any width.
  if (exF - (cx - rw) >= 0.9f || L.build != "adult") eye(exF, false);
  // Angry and sad eyes have drawn brows of their own, so these would clash with them.
  if (L.has("brows") && e != "angry" && e != "sad") {
    Rgba b = L.find("brows")->c1.a ? L.find("brows")->c1 : shade(L.hair, 0.7f);
    l.set(int(exN), int(ey) - 2, b), l.set(int(exN) + 1, int(ey) - 2, b), l.set(int(exF), int(ey) - 2, b);
  }
  if (p.tears) {
    Rgba t = rgb(0x70c8ff);
    l.set(int(exN), int(ey) + eyeH + 1, t), l.set(int(exN), int(ey) + eyeH + 2, t), l.set(int(exF), int(ey) + eyeH + 1, t);
  }
  // nose
  float ny = ey + (m.headH >= 13 ? 2.5f : 2.0f);
  Rgba nose = L.skin;
  if (L.has("rednose")) nose = rgb(0xd05050);
  if (L.has("hooknose")) {
    fillPoly(l, {{cx - rw + 0.6f, ey}, {cx - rw - 2.6f, ny + 1.6f}, {cx - rw - 1.2f, ny + 2.2f}, {cx - rw + 0.8f, ny + 1.2f}}, nose);
  } else if (L.has("bignose")) {
    fillEllipse(l, cx - rw - 0.2f, ny + 0.3f, 1.7f, 1.4f, nose);
  } else {
    // The plain nose is a pixel just outside the front edge of the skull, so it shows in the
    // profile; higher heads get a second one below.
    l.set(int(std::floor(cx - rw - 0.2f)), int(ny), nose);
    if (m.headH >= 16) l.set(int(std::floor(cx - rw - 0.2f)), int(ny) + 1, nose);
  }
  // ear
  if (L.hairStyle != "long" && L.hairStyle != "bob" && !L.has("veil") && !L.has("hood") && !L.has("headscarf")) {
    float ex = cx + rw * 0.22f, eyy = ey + 0.5f;
    fillEllipse(l, ex, eyy + 1, 1.2f, 1.7f, L.skin);
    l.set(int(ex), int(eyy + 1), skinDk);
  }
  // cheeks, freckles, wrinkles
  if (auto b = L.find("blush")) dot(l, cx - rw * 0.35f, ey + eyeH + 1, b->c1.a ? b->c1 : rgb(0xf08878));
  if (L.has("freckles")) {
    Rgba fr = shade(L.skin, 0.78f);
    dot(l, exN + 1, ey + eyeH + 1, fr), dot(l, exN - 1, ey + eyeH + 1.5f, fr), dot(l, exF + 1, ey + eyeH + 1, fr);
  }
  if (L.has("wrinkles")) {
    dot(l, exN + 2, ey + 0.5f, skinDk);
    dot(l, cx - rw * 0.35f, ny + 2.2f, skinDk);
  }
  if (L.has("eyebags")) dot(l, exN, ey + eyeH, shade(L.skin, 0.8f)), dot(l, exN - 1, ey + eyeH, shade(L.skin, 0.8f));
  // mouth
  float my = cy + rh * (L.build == "child" || L.build == "toddler" ? 0.52f : 0.55f);
  // Both ends are inclusive columns. With the centre at 30, a head 12 wide gets columns 25 to 27
  // and one 14 wide gets 24 to 27.
  int mx0 = int(std::floor(cx - rw * 0.74f)), mx1 = int(std::floor(cx - rw * (m.headW >= 14 ? 0.42f : 0.5f)));
  int y = int(std::floor(my));
  Rgba dark = rgb(0x3a0c12), tongue = rgb(0xd04050);
  const std::string& mo = p.mouth;
  if (mo == "open" || mo == "teeth") {
    fillRect(l, float(mx0), float(y - 1), float(mx1 + (big ? 1 : 0)), float(y + 1), dark);
    l.set(mx0 + 1, y, tongue);
    if (mo == "teeth") fillRect(l, float(mx0), float(y - 1), float(mx1), float(y), white);
  } else if (mo == "wide") {
    fillRect(l, float(mx0 - 1), float(y - 1), float(mx1 + 1), float(y + 2), dark);
    fillRect(l, float(mx0), float(y + 1), float(mx1), float(y + 2), tongue);
  } else if (mo == "o") {
    l.set(mx0 + 1, y, dark), l.set(mx0 + 1, y - 1, dark);
  } else if (mo == "smile" || mo == "grin") {
    for (int x = mx0; x <= mx1; ++x) l.set(x, y, lips);
    l.set(mx1 + 1, y - 1, lips);
    if (mo == "grin") fillRect(l, float(mx0), float(y - 1), float(mx1 + 1), float(y), white);
  } else if (mo == "frown") {
    for (int x = mx0; x <= mx1; ++x) l.set(x, y, lips);
    l.set(mx1 + 1, y + 1, lips);
    l.set(mx0 - 1, y + 1, lips);
  } else {
    for (int x = mx0; x <= mx1; ++x) l.set(x, y, lips);
  }
  // facial hair
  Rgba bc = L.hair;
  if (auto b = L.find("beard")) {
    bc = b->c1.a ? b->c1 : L.hair;
    for (int yy = int(my - 1); yy <= int(cy + rh + 1.5f); ++yy)
      for (int xx = int(cx - rw - 1); xx <= int(cx + rw * 0.55f); ++xx) {
        float px = xx + 0.5f, py = yy + 0.5f;
        if (!inHead(h, px, py, 0.9f)) continue;
        // Above the mouth the beard stays at the front of the face, which leaves the cheek bare.
        // The next test keeps an opening round any mouth that is not closed.
        if (py < my - 0.5f && px > cx - rw * 0.1f) continue;
        if (std::abs(py - my) < 1.2f && px > float(mx0) - 0.5f && px < float(mx1) + 1.5f && mo != "closed") continue;
        l.set(xx, yy, bc);
      }
    // Open mouths are darkened again after the beard; smiles and frowns are skipped because they
    // are lines of lip colour, not openings.
    if (mo != "closed" && mo != "smile" && mo != "frown") fillRect(l, float(mx0), float(y - 1), float(mx1 + 1), float(y + 1), dark);
  }
  if (auto b = L.find("longbeard")) {
    bc = b->c1.a ? b->c1 : rgb(0xe8e8e8);
    // The beard hangs far below the chin. It can lie over the chest because the head's layer is
    // stacked after the torso's.
    fillPoly(l, {{cx - rw * 1.0f, my}, {cx + rw * 0.4f, my - 1}, {cx + rw * 0.2f, cy + rh * 2.0f}, {cx - rw * 0.6f, cy + rh * 2.6f}}, bc);
    line(l, {cx - rw * 0.3f, my + 2}, {cx - rw * 0.35f, cy + rh * 2.1f}, shade(bc, 0.8f));
    if (mo != "closed") fillRect(l, float(mx0), float(y - 1), float(mx1), float(y + 1), dark);
  }
  if (auto b = L.find("moustache")) {
    Rgba c = b->c1.a ? b->c1 : L.hair;
    fillRect(l, float(mx0 - 1), float(y - 1), float(mx1 + 2), float(y), c);
    if (L.has("bigmoustache")) l.set(mx0 - 2, y, c), l.set(mx1 + 2, y, c);
  }
  if (auto b = L.find("stubble")) {
    Rgba c = b->c1.a ? b->c1 : shade(L.skin, 0.8f);
    // A checkerboard on pixels that still have the plain skin colour, so lips, shadows and hair
    // are spared.
    for (int yy = int(my - 1); yy <= int(cy + rh); ++yy)
      for (int xx = int(cx - rw); xx <= int(cx + rw * 0.3f); ++xx)
        if ((xx + yy) % 2 == 0 && inHead(h, xx + 0.5f, yy + 0.5f, -0.3f) && l.get(xx, yy) == L.skin) l.set(xx, yy, c);
  }
  // glasses
  const Look::Wear* g = L.find("glasses");
  const Look::Wear* sg = L.find("sunglasses");
  if (g || sg) {
    // Lenses are light panes round the pupils with a thin rim on top and at the sides;
    // sunglasses are dark panes.
    Rgba fr = (g ? g->c1 : sg->c1).a ? (g ? g->c1 : sg->c1) : rgb(0x101010);
    // With both kinds named, the panes are dark and the rim colour comes from the ordinary
    // glasses.
    Rgba lens = sg ? rgb(0x101018) : ((g && g->c2.a) ? g->c2 : rgb(0xd8f0f8));
    int yy = int(std::floor(ey));
    bool shut = e == "closed" || e == "squint";
    for (float ex : {exN, exF}) {
      int x = int(std::floor(ex));
      bool nearLens = ex == exN;
      // The near lens is three pixels wide and the far one two, because it is seen at an angle.
      // The next line trims the far lens to one pixel by the same test that hides the far eye.
      int x0 = nearLens ? x - 1 : x - 1, x1 = nearLens ? x + 1 : x;  // inclusive
      if (!nearLens && exF - (cx - rw) < 0.9f && L.build == "adult") x0 = x;
      fillRect(l, float(x0), float(yy), float(x1 + 1), float(yy + eyeH), lens);
      for (int xx = x0; xx <= x1; ++xx) l.set(xx, yy - 1, fr);
      l.set(x0 - 1, yy, fr);
      if (nearLens) l.set(x1 + 1, yy, fr), l.set(x1 + 1, yy + eyeH - 1, fr);
      if (!sg) {
        // The pane has just covered the eye, so it is drawn again on top. Shut and squinting eyes
        // become the lid line; every other state becomes a plain pupil.
        if (shut) l.set(x, yy + eyeH - 1, skinDk), l.set(x - 1, yy + eyeH - 1, skinDk);
        else for (int k = 0; k < eyeH; ++k) l.set(x, yy + k, L.eye);
      }
      if (eyeH > 1 || m.headH >= 15) for (int xx = x0; xx <= x1; ++xx) l.set(xx, yy + eyeH, shade(fr, 1.6f));
    }
    line(l, {exN + 2.5f, ey}, {cx + rw * 0.2f, ey}, fr);
  }
  if (L.has("monocle")) {
    int x = int(std::floor(exN));
    int yy = int(std::floor(ey));
    fillRect(l, float(x - 1), float(yy - 1), float(x + 2), float(yy + eyeH + 1), rgb(0xd8b040));
    // The pupil is put back because the square has covered the eye.
    for (int k = 0; k < eyeH; ++k) l.set(x, yy + k, L.eye);
  }
  if (auto er = L.find("earring")) dot(l, cx + rw * 0.22f, ey + 3.5f, er->c1.a ? er->c1 : rgb(0xf0d040));
}

// ---------------------------------------------------------------------------------------
// Body

bool longSleeves(const std::string& t) {
  // Lists the styles with bare forearms, so a new top style gets long sleeves unless it is added
  // here.
  return t != "tshirt" && t != "vest" && t != "dress" && t != "smock" && t != "overalls";
}

// Hem of robes, dresses, coats: the y (from the hip) down to which the cloth falls.
float hemDepth(const Look& L, const Metrics& m) {
  // Zero means that no cloth hangs below the hip, and drawHuman uses that to decide whether the
  // near leg goes under or over the torso. The top is tested before the bottom, so a coat over a
  // skirt gives the coat's length. With legs of 33 a robe falls 30.5, a dress about 20.5 and a
  // coat 16.5.
  const std::string& t = L.topStyle;
  if (t == "robe" || t == "habit" || t == "gown") return m.legLen - 2.5f;
  if (t == "dress") return m.legLen * 0.62f;
  if (t == "longcoat") return m.legLen * 0.78f;
  if (t == "trench" || t == "labcoat" || t == "coat") return m.legLen * 0.5f;
  if (t == "smock" || t == "tunic") return m.legLen * 0.28f;
  if (L.bottomStyle == "longskirt") return m.legLen - 3.0f;
  if (L.bottomStyle == "skirt") return m.legLen * 0.55f;
  return 0;
}
Rgba hemColour(const Look& L) {
  // This list must match the tops in hemDepth: a style added only there would get its hem in the
  // colour of the trousers.
  const std::string& t = L.topStyle;
  if (t == "robe" || t == "habit" || t == "gown" || t == "dress" || t == "longcoat" || t == "trench" ||
      t == "labcoat" || t == "coat" || t == "smock" || t == "tunic")
    return L.top;
  return L.bottom;
}

void drawLeg(Canvas& l, P hipJ, P knee, P ankle, const Look& L, const Metrics& m, bool robe) {
  float r = m.legW * 0.5f;
  Rgba trousers = L.bottom, skin = L.skin;
  // Thigh and shin are coloured separately because shorts bare only the shin. Below skirts both
  // take the socks' colour if there is one, so socks then act as stockings.
  Rgba thighC = trousers, shinC = trousers;
  if (L.bottomStyle == "shorts") shinC = skin;
  if (L.bottomStyle == "skirt" || L.bottomStyle == "longskirt" || L.bottomStyle == "none")
    thighC = shinC = L.socks.a ? L.socks : skin;
  // under a robe that falls to the feet the legs are folds of the cloth wherever a bent
  // knee pushes them out of the hem
  if (robe && hemDepth(L, m) > m.legLen * 0.7f && !L.socks.a) thighC = shinC = shade(hemColour(L), 0.85f);
  // Comes after the skirt and robe rules so that pyjama legs overrule them.
  if (L.topStyle == "pyjama") thighC = shinC = L.bottom;
  fillCapsule2(l, hipJ, knee, r + 0.3f, r, thighC);
  fillCapsule2(l, knee, ankle, r, r - 0.4f, shinC);
  if (L.bottomStyle == "shorts") {
    // The shorts end at 85 percent of the thigh and are a little wider than the leg, so the cloth
    // stands off the skin above the knee.
    P k2 = lerp(hipJ, knee, 0.85f);
    fillCapsule(l, hipJ, k2, r + 0.5f, trousers);
  }
  if (L.socks.a && L.bottomStyle != "trousers") {
    P s0 = lerp(knee, ankle, 0.55f);
    fillCapsule(l, s0, ankle, r - 0.3f, L.socks);
  }
  // shoe: heel under the ankle, toe forward
  float sole = ankle.y + m.footH;
  fillCapsule(l, {ankle.x + 0.8f, sole - m.footH * 0.55f}, {ankle.x - m.footLen + 1.5f, sole - m.footH * 0.55f},
              m.footH * 0.6f + 0.2f, L.shoes);
  // A one-pixel strip flattens the rounded underside, so the shoe stands on a straight edge.
  fillRect(l, ankle.x - m.footLen + 0.5f, sole - 1, ankle.x + 1.5f, sole, L.shoes);
}

// The hand is drawn last, over the end of the sleeve. Short sleeves get a slightly wider piece
// over the first 70 percent of the upper arm, which marks their edge.
void drawArm(Canvas& l, P sh, P elbow, P hand, const Look& L, const Metrics& m) {
  float r = m.armW * 0.5f;
  Rgba sleeve = L.top;
  // Vests and overalls leave the arms of the garment beneath showing, so the sleeves take the
  // second colour.
  if (L.topStyle == "vest" || L.topStyle == "overalls") sleeve = L.top2;
  if (L.topStyle == "pyjama") sleeve = L.top;
  bool longS = longSleeves(L.topStyle);
  fillCapsule2(l, sh, elbow, r + 0.3f, r, sleeve);
  fillCapsule2(l, elbow, hand, r, r - 0.2f, longS ? sleeve : L.skin);
  if (!longS) fillCapsule(l, sh, lerp(sh, elbow, 0.7f), r + 0.4f, sleeve);
  Rgba hc = L.skin;
  // The gloves' colour is used as given, without a default.
  if (auto g = L.find("gloves")) hc = g->c1;
  if (longS && L.has("cuffs")) fillCapsule(l, lerp(elbow, hand, 0.78f), lerp(elbow, hand, 0.9f), r + 0.1f, L.top2);
  fillEllipse(l, hand.x, hand.y, r + 0.35f, r + 0.35f, hc);
}

// Paints neck, pelvis, trunk, hem and then the details on one canvas, so they share a single
// outline. Details follow the cloth they sit on, and each later accessory may cover an earlier
// one.
void drawTorso(Canvas& l, const Rig& g, const Look& L, const Pose& p, bool hem) {
  const Metrics& m = g.m;
  P sh = g.shoulder, hip = g.hip;
  float tw = m.torsoW, hw = m.hipW;
  Rgba top = L.top;
  // neck
  fillCapsule(l, sh + P{-0.5f, 0}, g.head + P{0.5f, g.rh * 0.6f}, std::max(1.2f, m.headW * 0.16f), L.skin);
  std::vector<P> body{{sh.x - tw * 0.5f, sh.y + 1}, {sh.x + tw * 0.5f, sh.y + 1}, {hip.x + hw * 0.5f, hip.y},
                      {hip.x - hw * 0.5f, hip.y}};
  // pelvis / waist in the trousers' colour
  if (p.legs) {
    // Under skirts and long garments the pelvis takes the cloth's colour, so no patch of trousers
    // shows between trunk and hem.
    Rgba pel = (L.bottomStyle == "none" || L.bottomStyle == "skirt" || L.bottomStyle == "longskirt") ? hemColour(L) : L.bottom;
    if (L.topStyle == "robe" || L.topStyle == "habit" || L.topStyle == "gown" || L.topStyle == "dress") pel = top;
    fillEllipse(l, hip.x, hip.y + 0.5f, hw * 0.55f, std::max(2.0f, m.legW * 0.55f), pel);
  }
  fillPoly(l, body, top);
  fillEllipse(l, sh.x, sh.y + 2.2f, tw * 0.5f, 2.6f, top);
  // The ellipse grows and moves forward together, so nearly all the bulge shows in front. A belly
  // of 5 pushes the front edge out by 1.75 + 2 = 3.75 pixels and the back edge by 0.25.
  if (L.belly > 0)
    fillEllipse(l, lerp(sh, hip, 0.6f).x - L.belly * 0.35f, lerp(sh, hip, 0.6f).y, hw * 0.5f + L.belly * 0.4f,
                m.torsoLen * 0.38f + L.belly * 0.1f, top);
  if (L.bust > 0) fillEllipse(l, sh.x - tw * 0.28f, sh.y + m.torsoLen * 0.33f, L.bust, L.bust * 0.8f, top);
  // robes, coats and skirts from the waist down
  if (hem && p.legs && p.seated) {
    // seated: the cloth lies over the thighs and drops a little below the knees
    float d = hemDepth(L, m);
    if (d > 0) {
      Rgba hc = hemColour(L);
      P k = g.kneeF;
      // How far the cloth hangs below the knee: the hem's length less what the thigh uses up, but
      // at most 0.85 of the shin so that the feet stay visible.
      float drop = std::min(d - m.thigh() * 0.3f, m.shin() * 0.85f);
      float kb = k.x + m.legW * 0.6f + 1.0f;
      std::vector<P> lap{{hip.x + hw * 0.55f, hip.y - 3}, {hip.x - hw * 0.55f, hip.y - 3}, {k.x - m.legW * 0.6f, k.y - m.legW * 0.6f},
                         {k.x - m.legW * 0.6f - 0.5f, k.y + std::max(0.0f, drop)}, {kb, k.y + std::max(0.0f, drop)},
                         {kb, k.y + m.legW * 0.6f}, {hip.x + hw * 0.55f, hip.y + m.legW * 0.6f}};
      // A short hem has nothing left to hang at the knee, so the outline is replaced by one that
      // just covers the thigh.
      if (drop <= 1) lap = {{hip.x + hw * 0.55f, hip.y - 3}, {hip.x - hw * 0.55f, hip.y - 3}, {k.x - m.legW * 0.6f, k.y - m.legW * 0.6f},
                            {k.x - m.legW * 0.6f, k.y + m.legW * 0.6f}, {hip.x + hw * 0.55f, hip.y + m.legW * 0.6f}};
      fillPoly(l, lap, hc);
      line(l, {hip.x, hip.y + 1}, {k.x + 1, k.y + 1}, shade(hc, 0.82f));
    }
  } else if (hem && p.legs) {
    float d = hemDepth(L, m);
    if (d > 0) {
      // The limit matters when a pose lowers the hip: the full length would then run into the
      // ground, so the hem stops one pixel above it.
      float hemY = std::min(g.ground - 1.0f, hip.y + d);
      float lx = std::min(g.ankleF.x, g.ankleB.x), rx = std::max(g.ankleF.x, g.ankleB.x);
      float t = std::clamp(d / (m.legLen), 0.0f, 1.0f);
      float kl = std::min(g.kneeF.x, g.kneeB.x), kr = std::max(g.kneeF.x, g.kneeB.x);
      bool coat = L.topStyle == "trench" || L.topStyle == "coat" || L.topStyle == "labcoat" || L.topStyle == "longcoat";
      float flare = L.topStyle == "habit" || L.topStyle == "robe" ? 2.5f : (coat ? 0.5f : 1.5f);
      // Cloth reaching past 0.7 of the leg must enclose the ankles, shorter cloth only the knees,
      // so a stride widens the hem. The min here and the max below keep it from becoming narrower
      // than the hips.
      float left = std::min(hip.x - hw * 0.55f, (t > 0.7f ? lx - m.footLen * 0.6f : kl - m.legW * 0.5f) - flare * t);
      float right = std::max(hip.x + hw * 0.55f, (t > 0.7f ? rx + 1.5f : kr + m.legW * 0.5f) + flare * t);
      Rgba hc = hemColour(L);
      float waist = hip.y - (L.bottomStyle == "skirt" || L.bottomStyle == "longskirt" ? 1.5f : 3.0f);
      fillPoly(l, {{hip.x - hw * 0.55f, waist}, {hip.x + hw * 0.55f, waist}, {right, hemY}, {left, hemY}}, hc);
      // fold and hem shading
      line(l, {hip.x + hw * 0.05f, hip.y + 2}, {(left + right) * 0.5f + 1, hemY - 1}, shade(hc, 0.82f));
      for (int x = int(left); x <= int(right); ++x) paint(l, x, int(hemY - 0.5f), shade(hc, 0.8f));
      if (L.topStyle == "trench" || L.topStyle == "coat" || L.topStyle == "labcoat" || L.topStyle == "longcoat")
        line(l, {hip.x - hw * 0.35f, waist}, {left + 1.5f, hemY - 1}, shade(hc, 0.7f));  // the coat's front edge
    }
  }
  // details on the front of the chest
  float fx = sh.x - tw * 0.5f + 1.0f;  // one pixel in from the front edge at the shoulder
  float chestY = sh.y + 2;
  // Finds the front edge of the trunk at a given height, plus one pixel inwards, so buttons, ties
  // and pockets follow a leaning body. With shoulders 13 and hips 12 wide, both centred on 30, the
  // edge is at 23.5 above and 24 below, and halfway down the result is 24.75. The max prevents a
  // division by zero when hip and shoulder are level.
  auto frontX = [&](float y) {
    float t = (y - sh.y) / std::max(1.0f, hip.y - sh.y);
    return (sh.x - tw * 0.5f) + ((hip.x - hw * 0.5f) - (sh.x - tw * 0.5f)) * t + 1.0f;
  };
  const std::string& ts = L.topStyle;
  Rgba t2 = L.top2;
  // From behind, collars, ties and buttons are left out. The named accessories after this block
  // are drawn in both views.
  if (p.back) {
    if (ts == "hoodie") fillEllipse(l, sh.x + 0.5f, sh.y + 1.5f, tw * 0.42f, 2.2f, shade(top, 0.85f));
  } else {
    if (ts == "shirt" || ts == "suit" || ts == "vest" || ts == "labcoat" || ts == "trench" || ts == "coat" || ts == "jacket") {
      // collar and a V of the shirt
      fillPoly(l, {{fx - 0.5f, sh.y + 0.5f}, {fx + 3.5f, sh.y + 0.5f}, {frontX(sh.y + 6) + 0.5f, sh.y + 6}}, t2);
    }
    // A suit has a tie even if none is named; naming one adds it to other tops or sets its colour.
    if (ts == "suit" || L.has("tie")) {
      Rgba tie = L.has("tie") && L.find("tie")->c1.a ? L.find("tie")->c1 : rgb(0xa01828);
      float ty0 = sh.y + 1.5f, ty1 = sh.y + m.torsoLen * 0.7f;
      for (float y = ty0; y < ty1; y += 1) paint(l, int(frontX(y) + 1.0f), int(y), tie);
      paint(l, int(frontX(ty1 - 1) + 2.0f), int(ty1 - 1), tie);
    }
    if (L.has("bowtie")) {
      Rgba c = L.find("bowtie")->c1.a ? L.find("bowtie")->c1 : rgb(0x101010);
      int y0 = int(sh.y + 1.5f);
      l.set(int(fx), y0, c), l.set(int(fx) + 1, y0 - 1, c), l.set(int(fx) + 1, y0 + 1, c), l.set(int(fx) - 1, y0 - 1, c),
          l.set(int(fx) - 1, y0 + 1, c);
    }
    if (ts == "hoodie") {
      fillEllipse(l, sh.x + tw * 0.3f, sh.y + 0.8f, tw * 0.22f, 1.4f, shade(top, 0.85f));
      Rgba s = light(top, 0.5f);
      paint(l, int(fx + 1), int(sh.y + 3), s), paint(l, int(fx + 1), int(sh.y + 4), s);
      float py = hip.y - m.torsoLen * 0.3f;
      for (float x = frontX(py) + 0.5f; x < frontX(py) + tw * 0.5f; x += 1) paint(l, int(x), int(py), shade(top, 0.8f));
    }
    if (ts == "sweater" || ts == "cardigan") {
      for (float x = sh.x - tw * 0.5f; x <= sh.x + tw * 0.3f; x += 1) paint(l, int(x), int(sh.y + 1), shade(top, 0.8f));
    }
    if (ts == "trench" || ts == "coat" || ts == "suit" || ts == "cardigan" || ts == "labcoat" || ts == "jacket" ||
        L.has("buttons")) {
      Rgba b = L.has("buttons") && L.find("buttons")->c1.a ? L.find("buttons")->c1 : shade(top, 0.6f);
      // With the shoulder at 0 and a torso of 22, the buttons fall at 6, 9.5, 13, 16.5 and 20.
      for (float y = chestY + 4; y < hip.y; y += 3.5f) paint(l, int(frontX(y) + 1.5f), int(y), b);
    }
    if (ts == "overalls") {
      // bib and straps in the bottom colour
      float by = sh.y + m.torsoLen * 0.4f;
      fillPoly(l, {{frontX(by) - 0.5f, by}, {frontX(by) + tw * 0.55f, by}, {hip.x + hw * 0.3f, hip.y}, {hip.x - hw * 0.55f, hip.y}}, L.bottom);
      line(l, {fx + 1, sh.y + 1}, {frontX(by) + 1, by}, L.bottom);
      line(l, {sh.x + tw * 0.2f, sh.y + 1}, {frontX(by) + tw * 0.45f, by}, L.bottom);
    }
    if (ts == "habit" || ts == "robe") {
      if (auto c = L.find("cross")) {
        Rgba cc = c->c1.a ? c->c1 : rgb(0xe0c040);
        float x = frontX(sh.y + 6) + 2, y = sh.y + 5;
        line(l, {x, y}, {x, y + 4}, cc);
        line(l, {x - 1, y + 1}, {x + 1, y + 1}, cc);
      }
    }
  }
  if (auto s = L.find("stripes")) {
    for (int y = int(sh.y + 2); y < int(hip.y); y += 3)
      for (int x = int(sh.x - tw); x <= int(sh.x + tw); ++x)
        if (l.get(x, y) == top) l.set(x, y, s->c1);
  }
  if (auto b = L.find("belt")) {
    Rgba c = b->c1.a ? b->c1 : shade(top, 0.6f);
    float y = hip.y - 2.5f;
    for (int x = int(hip.x - hw); x <= int(hip.x + hw); ++x) paint(l, x, int(y), c);
    if (b->c2.a) paint(l, int(frontX(y) + 1), int(y), b->c2);
  }
  if (auto a = L.find("apron")) {
    Rgba c = a->c1.a ? a->c1 : rgb(0xf0f0f0);
    // The apron runs from the upper chest to 0.4 of the leg length below the hip, over any hem
    // already painted.
    float ay = sh.y + m.torsoLen * 0.3f, bot = hip.y + m.legLen * 0.4f;
    std::vector<P> ap{{frontX(ay) - 0.6f, ay}, {frontX(ay) + tw * 0.5f, ay}, {hip.x + hw * 0.1f, hip.y}, {hip.x + 1, bot}, {hip.x - hw * 0.7f, bot},
                      {frontX(hip.y) - 1.0f, hip.y}};
    fillPoly(l, ap, c);
    if (a->c2.a) {  // stains
      dot(l, hip.x - hw * 0.3f, hip.y + 2, a->c2), dot(l, hip.x - hw * 0.1f, hip.y + 4, a->c2), dot(l, frontX(ay) + 2, ay + 3, a->c2);
    }
  }
  if (auto s = L.find("sash")) {
    Rgba c = s->c1.a ? s->c1 : rgb(0x20a040);
    // a band from the far shoulder to the near hip; with a second colour its middle stripe,
    // and with "tricolour" a red stripe below that
    P a{sh.x + tw * 0.45f, sh.y + 1.0f}, b{hip.x - hw * 0.5f, hip.y - 2};
    // The band is wider for the tricolour so that the extra stripe one pixel lower still has cloth
    // round it.
    fillCapsule(l, a, b, L.has("tricolour") ? 1.6f : 1.1f, c);
    if (s->c2.a) line(l, a, b, s->c2);
    if (L.has("tricolour")) line(l, a + P{0, 1}, b + P{0, 1}, rgb(0xd02020));
  }
  if (auto b = L.find("badge")) dot(l, frontX(sh.y + 4) + 2, sh.y + 4, b->c1.a ? b->c1 : rgb(0xf0d040));
  if (auto b = L.find("redcross")) {
    Rgba c = b->c1.a ? b->c1 : rgb(0xd02020);
    float x = frontX(sh.y + 5) + 2.5f, y = sh.y + 5;
    paint(l, int(x), int(y), c), paint(l, int(x), int(y) - 1, c), paint(l, int(x), int(y) + 1, c), paint(l, int(x) - 1, int(y), c),
        paint(l, int(x) + 1, int(y), c);
  }
  if (auto n = L.find("necklace")) {
    Rgba c = n->c1.a ? n->c1 : rgb(0xf0f0f0);
    for (float x = fx; x < fx + tw * 0.45f; x += 1) paint(l, int(x), int(sh.y + 2 + (x - fx) * 0.3f), c);
  }
  if (auto sc = L.find("scarf")) {
    Rgba c = sc->c1.a ? sc->c1 : rgb(0xc03030);
    fillEllipse(l, sh.x - 0.5f, sh.y + 0.5f, tw * 0.5f, 2.0f, c);
    fillRect(l, sh.x + tw * 0.15f, sh.y + 1, sh.x + tw * 0.15f + 2, sh.y + m.torsoLen * 0.45f, c);
  }
  if (auto sc = L.find("shawl")) {
    Rgba c = sc->c1.a ? sc->c1 : rgb(0x4060a0);
    fillPoly(l, {{sh.x - tw * 0.6f, sh.y}, {sh.x + tw * 0.6f, sh.y}, {sh.x + tw * 0.55f, sh.y + m.torsoLen * 0.55f},
                 {sh.x - tw * 0.2f, sh.y + m.torsoLen * 0.7f}, {sh.x - tw * 0.62f, sh.y + m.torsoLen * 0.4f}}, c);
    for (float x = sh.x - tw * 0.2f; x < sh.x + tw * 0.5f; x += 2) dot(l, x, sh.y + m.torsoLen * 0.6f, shade(c, 0.7f));
  }
  if (auto pa = L.find("patches")) {
    Rgba c = pa->c1.a ? pa->c1 : rgb(0x806040);
    fillRect(l, hip.x - 1, sh.y + m.torsoLen * 0.5f, hip.x + 2, sh.y + m.torsoLen * 0.5f + 3, c);
  }
}

// The bare minimum a ghost has below the waist: a tail of cloth that tapers and frays.
void drawGhostTail(Canvas& l, const Rig& g, const Look& L) {
  // The cloth starts 3 pixels above the hip, inside the trunk, so the two join without a seam; the
  // uneven bottom points make the frayed edge.
  P hip = g.hip;
  Rgba c = L.top;
  float bottom = g.ground - 2;
  fillPoly(l, {{hip.x - g.m.hipW * 0.65f, hip.y - 3}, {hip.x + g.m.hipW * 0.65f, hip.y - 3}, {hip.x + g.m.hipW * 0.9f, bottom - 6},
               {hip.x + 3, bottom}, {hip.x - 1, bottom - 5}, {hip.x - 3, bottom - 1}, {hip.x - g.m.hipW * 0.9f, bottom - 7}},
           c);
}

}  // namespace

Canvas drawHuman(const Look& L, const FramePose& f, int w, int h) {
  Canvas out(w, h);
  if (f.get("hide") == "figure") {
    // only the props of the frame (an empty desk)
    Rig r;
    // No skeleton is worked out in this branch, so props get only the frame's size and a ground at
    // its bottom edge. They go straight onto the picture, without the outline they get beside a
    // figure.
    r.w = w, r.h = h, r.ground = float(h);
    for (const char* slot : {"behind", "middle", "front"}) {
      std::string props = f.get("prop");
      size_t st = 0;
      while (st <= props.size() && !props.empty()) {
        size_t e = props.find(',', st);
        std::string one = props.substr(st, e == std::string::npos ? std::string::npos : e - st);
        drawProp(out, one, slot, r, L, f);
        if (e == std::string::npos) break;
        st = e + 1;
      }
    }
    return out;
  }
  Metrics m = metricsOf(L);
  Pose p = makePose(f, m, L);
  Rig g;
  g.w = w, g.h = h, g.m = m;
  g.ground = float(h) - L.groundGap;
  // A ghost keeps p.legs set, so drawTorso still adds pelvis and hem, but g.legs is cleared and no
  // leg layers are drawn.
  g.legs = p.legs && !p.ghost;
  float cx = w * 0.5f + L.offsetX;
  // Heights build up from the ground. In a frame 80 high with a gap of 1 the ground is at 79; legs
  // of 33 put the hip at 46, and a torso of 22 puts the shoulder at 24.
  g.hip = {cx + p.hipDx, g.ground - m.legLen + p.hipDrop - p.lift};
  // For poses without legs a given hipY replaces the height measured from the ground, so a bust
  // can be placed behind a desk.
  if (L.hipY > 0 && !p.legs) g.hip = {cx + p.hipDx, L.hipY + p.hipDrop};
  if (p.ghost) g.hip.y -= 2;
  // riding: the saddle or the broom sets the hip; the pedals and the bars set feet and hands
  P pedalF{}, pedalB{}, barF{};
  if (p.ride == "bike") {
    float wr = std::round(m.legLen * 0.42f);
    float axleY = g.ground - wr;
    P crank{cx + 1, axleY};
    // Each phase from '1' to '4' turns the crank by another quarter (1.5708 is half of pi), and an
    // empty phase counts as '1'. The second pedal is the same offset subtracted, so the feet stay
    // opposite each other.
    float ang = (f.phase.empty() ? 0 : (f.phase[0] - '1')) * 1.5708f;
    float cr = std::max(2.0f, wr * 0.38f);
    pedalF = crank + P{std::cos(ang) * cr, std::sin(ang) * cr};
    pedalB = crank - P{std::cos(ang) * cr, std::sin(ang) * cr};
    // Riding sets the hip afresh, which discards the pose's shift and drop. It has to happen
    // before the shoulder is placed, because the whole upper body hangs from the hip.
    g.hip = {cx + wr * 0.55f, axleY - m.legLen * 0.62f};
    barF = {cx - wr * 1.05f, g.hip.y - m.torsoLen * 0.45f};
  } else if (p.ride == "broom") {
    g.hip = {cx - 3, g.ground - m.legLen * 0.55f - 6 + (f.phase == "b" ? 1.0f : 0.0f)};
  }
  g.shoulder = g.hip + P{p.lean, -m.torsoLen};
  g.neckBase = g.shoulder + P{-L.hunch * 0.5f, 0};
  // A hunch counts half at the neck and once more at the head, so a hunch of 4 moves the head 6
  // forward. With the shoulder at 24, a neck of 2 and a head of 13, the head's centre is 24 - 2 -
  // 6.5 + 1 = 16.5; the added 1 sinks the head onto the neck.
  g.head = g.neckBase + P{-L.hunch + p.headDx, -m.neck - m.headH * 0.5f + 1 + p.headDy};
  g.rw = m.headW * 0.5f, g.rh = m.headH * 0.5f;
  // legs
  g.hipF = g.hip + P{-0.8f, 0.5f};
  g.hipB = g.hip + P{1.0f, 0.5f};
  float l1 = m.thigh(), l2 = m.shin();
  // Foot positions count from the hip, so shifting the hip sideways moves the feet with it.
  P footF = {g.hip.x + p.footF.x, g.ground - p.lift - p.footF.y};
  P footB = {g.hip.x + p.footB.x, g.ground - p.lift - p.footB.y};
  if (p.ride == "bike") footF = pedalF, footB = pedalB;
  if (p.ride == "broom") {
    footF = {g.hip.x - l1 * 0.9f, g.hip.y + l2 + m.footH};
    footB = {g.hip.x - l1 * 0.6f, g.hip.y + l2 + m.footH - 1};
  }
  // The clamp must come before ik, which would otherwise stretch the bones to a foot out of reach.
  // The ankle is aimed footH above the sole to leave room for the shoe.
  g.ankleF = reach(g.hipF, footF - P{0, m.footH}, l1 + l2);
  g.ankleB = reach(g.hipB, footB - P{0, m.footH}, l1 + l2);
  g.kneeF = ik(g.hipF, g.ankleF, l1, l2, p.kneePrefF);
  g.kneeB = ik(g.hipB, g.ankleB, l1, l2, p.kneePrefB);
  // arms
  g.shF = g.shoulder + P{-0.2f, 1.8f};
  g.shB = g.shoulder + P{1.6f, 1.5f};
  P handF = g.shF + p.handF, handB = g.shB + p.handB;
  // Targets are in head half-sizes, so a hand finds the chin of a child or an adult alike. An
  // empty or unknown name leaves the hand at its numeric offset.
  auto headTarget = [&](const std::string& at, P& hand) {
    if (at == "chin") hand = g.head + P{-g.rw * 0.6f, g.rh * 1.05f};
    else if (at == "mouth") hand = g.head + P{-g.rw * 0.9f, g.rh * 0.55f};
    else if (at == "eyes") hand = g.head + P{-g.rw * 0.55f, g.rh * 0.15f};
    else if (at == "top") hand = g.head + P{-g.rw * 0.1f, -g.rh * 0.9f};
    else if (at == "brow") hand = g.head + P{-g.rw * 0.8f, -g.rh * 0.35f};
  };
  headTarget(p.handFAt, handF);
  headTarget(p.handBAt, handB);
  // Handlebars and broomstick come after the named targets and overrule them, since a rider has to
  // hold on.
  if (p.ride == "bike") handF = barF, handB = barF + P{1.5f, 0.5f};
  if (p.ride == "broom") handF = {g.hip.x - m.armLen * 0.55f, g.hip.y + 1}, handB = handF + P{2.5f, 0};
  bool setB = false;
  if (!p.hold.empty()) propHand(p.hold, g, f, handF, handB, setB);
  // Both arm bones are half the arm, so an arm of 28 bends as two bones of 14.
  float a1 = m.armLen * 0.5f, a2 = m.armLen * 0.5f;
  g.handF = reach(g.shF, handF, a1 + a2);
  g.handB = reach(g.shB, handB, a1 + a2);
  g.elbowF = ik(g.shF, g.handF, a1, a2, p.elbowPrefF);
  g.elbowB = ik(g.shB, g.handB, a1, a2, p.elbowPrefB);

  bool robe = hemDepth(L, m) > 0;
  Rgba inkC = ink();
  // Darkens if asked, then shades and outlines the layer and lays it over the picture. The outline
  // comes last so that the darkening does not touch it.
  auto finish = [&](Canvas& part, float darken) {
    if (darken < 1) {
      for (int y = 0; y < part.height(); ++y)
        for (int x = 0; x < part.width(); ++x)
          if (solid(part, x, y)) part.set(x, y, shade(part.get(x, y), darken));
    }
    rimShade(part, 0.8f, 0.0f);
    softOutline(part, inkC, 0.3f);
    over(out, part);
  };
  std::vector<std::string> props;
  {
    std::string pr = f.get("prop");
    size_t st = 0;
    while (!pr.empty()) {
      size_t e = pr.find(',', st);
      props.push_back(pr.substr(st, e == std::string::npos ? std::string::npos : e - st));
      if (e == std::string::npos) break;
      st = e + 1;
    }
  }
  // What is ridden and what is held join the list last, so within one slot they lie over the
  // scene's props.
  if (!p.ride.empty()) props.push_back(p.ride);
  if (!p.hold.empty()) props.push_back(p.hold);
  // Every prop is offered to every slot and drawProp decides what belongs there, so one prop can
  // have a part behind the figure and another in front. Canvases left blank are skipped.
  auto propsAt = [&](const char* slot) {
    for (const auto& pr : props) {
      Canvas part(w, h);
      drawProp(part, pr, slot, g, L, f);
      if (!part.isBlank()) {
        softOutline(part, inkC, 0.3f);
        over(out, part);
      }
    }
  };
  propsAt("behind");
  // The finish lambda writes into the picture itself, so the picture is set aside first and the
  // part is finished on an empty canvas. The result is then laid over the saved picture, which
  // becomes the current one again.
  auto partOver = [&](Canvas& part, float darken) {
    Canvas tmp(w, h);
    std::swap(tmp, out);
    out = Canvas(w, h);
    finish(part, darken);
    Canvas res = std::move(tmp);
    over(res, out);
    out = std::move(res);
  };
  // far arm, far leg
  {
    Canvas a(w, h);
    drawArm(a, g.shB, g.elbowB, g.handB, L, m);
    // Far limbs are darker than near ones, which keeps the two apart where they overlap.
    partOver(a, 0.78f);
  }
  if (g.legs) {
    Canvas a(w, h);
    drawLeg(a, g.hipB, g.kneeB, g.ankleB, L, m, robe);
    partOver(a, 0.8f);
  }
  propsAt("middle");
  // Under a hem the near leg has to be drawn before the torso so that the cloth covers it. Without
  // one it is drawn after the torso and covers the pelvis. The two conditions exclude each other,
  // so the leg is drawn once.
  if (g.legs && robe) {
    Canvas a(w, h);
    drawLeg(a, g.hipF, g.kneeF, g.ankleF, L, m, robe);
    partOver(a, 1);
  }
  {
    Canvas a(w, h);
    drawTorso(a, g, L, p, true);
    if (p.ghost) drawGhostTail(a, g, L);
    partOver(a, 1);
  }
  if (g.legs && !robe) {
    Canvas a(w, h);
    drawLeg(a, g.hipF, g.kneeF, g.ankleF, L, m, robe);
    partOver(a, 1);
  }
  propsAt("body");
  {
    Canvas a(w, h);
    Head hd{g.head.x, g.head.y, g.rw, g.rh, p.back};
    // long hair and veils fall behind the head: draw the head over them
    headShape(a, hd, L.headShape, L.skin);
    // Hair gets its own canvas because its pixels are split: those below the head's centre and
    // outside the skull go behind the face, all others in front.
    Canvas hair(w, h);
    drawHair(hair, hd, L);
    Canvas back(w, h);
    // hair that hangs lower than the skull goes behind the face
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (solid(hair, x, y) && !solid(a, x, y) && y > hd.cy) back.set(x, y, hair.get(x, y));
    // The head is assembled from back to front: hanging hair, skull, front hair, hat, face. The
    // face comes last so that a low fringe or hat cannot cover the eyes.
    Canvas head(w, h);
    over(head, back);
    over(head, a);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (solid(hair, x, y) && !solid(back, x, y)) head.set(x, y, hair.get(x, y));
    drawHat(head, hd, L);
    drawFace(head, hd, L, p, m);
    partOver(head, 1);
  }
  {
    Canvas a(w, h);
    // The near arm follows the head, so a hand raised to mouth, chin or eyes lies over the face.
    drawArm(a, g.shF, g.elbowF, g.handF, L, m);
    partOver(a, 1);
  }
  propsAt("front");
  if (p.rot != 0) {
    // The turn comes after all layers, so the props tilt along with the figure. Its pivot is the
    // ground point below the hip, which keeps the feet near their place while the head swings
    // furthest.
    P pivot{g.hip.x, g.ground};
    out = rotated(out, p.rot, pivot.x, pivot.y);
  }
  return out;
}

}  // namespace imagegen::characters::detail
