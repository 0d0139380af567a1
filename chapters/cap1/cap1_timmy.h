// Timmy's room: what an item dropped on a thing does. Junior is stuck in the wall and can only
// drop the things in his pockets on the room; this table decides each drop.
#pragma once

#include <string>

namespace cap1::timmy {

// The things items can be dropped on, first phase then second. Each hotspot of the room carries
// its thing's name in fields["name"] (see targetName).
enum class Target {
    Beam, HangingKey, Magnet, Candle, Anvil, HoleFigure, Cage, Lamp, Candelabrum, Photo, Chandelier, Sofa,
    BedsideTable, SmallTable,
    Door, Hole, Gecko, SecondBeam,
};
const char* targetName(Target t);
// Things too high or too far to reach: whatever has no use there gets 154 rather than 155.
bool isTooFar(Target t);

enum class Effect {
    Reply,          // just the reply (and the achievement, when there is one)
    GeckoJoke,      // the gecko joke, then the drum roll on the next tap
    NinjaRope,      // the anchor tied to the rope
    JellyBean,      // a jelly bean of a random flavour
    ChewGum,        // the gum chewed
    Boomerang,      // the boomerang thrown at the thing
    AnvilSwings,
    KeyFalls,
    Laser,          // the glasses stick in the beam
    Climb,          // up the ninja rope
};

struct Outcome {
    Effect effect = Effect::Reply;
    int reply = 0;        // the line said (0: none, or chosen by the effect)
    int achievement = 0;  // catalogue position unlocked (0: none)
    bool operator==(const Outcome&) const = default;
};

// The first rule that matches an item dropped on a thing (the item changes of the glasses stick
// and the sticky stick are made before it, whatever the thing).
Outcome decide(Target target, const std::string& item, bool secondPhase);

}  // namespace cap1::timmy
