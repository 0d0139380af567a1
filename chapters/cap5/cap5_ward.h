// The hospice's ward room as the old man's scenes build it: a bed with its monitor, bottles, drip
// and patient, and the furniture round the two windows.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/display.h"
#include "play/catalogue.h"
#include "shell/util_props.h"

namespace cap5::ward {

// A bed's fittings and its patient, placed from a base x.
struct Bed {
    util::SpritePtr monitor;  // the heart monitor (plays "on", flat on "off")
    util::ImagePtr bottles, drip;
    personaggi::CharacterPtr patient;
};

// The monitor at x + 100, the oxygen bottles and the mirrored drip at x + 70, the patient at x + 40,
// all standing on bg's floor, into group.
Bed bed(const engine::GroupPtr& group, const engine::DisplayObjectPtr& bg, double x, personaggi::CharacterPtr patient);

// The ward of twenty years ago, over bg (its wall, already in group): the two garden windows, the
// chandelier off, and four beds at a fifth, two, three and four fifths of the canvas with the
// grandfathers of Junior, Timmy, Tony and Tommy in them ("grandpaOf<name>"), each boy as a child
// beside his bed, turned towards him ("young<name>").
struct Grandfather {
    Bed bed;
    personaggi::CharacterPtr grandson;
};
std::vector<Grandfather> fourGrandfathers(const engine::GroupPtr& group, const engine::DisplayObjectPtr& bg);

// A piece of furniture that can tip over: which way its next tip turns it (0 before its first) and
// how far its tipped rest lies below the plain one.
struct Piece {
    util::ImagePtr image;
    double direction = 0;
    double spread = 0;
};

// The hospice's cabinet picture is taller than the cabinets of its rooms: they shrink it to this
// height, so that it stands on the floor line with the plant on its top.
inline constexpr double kCabinetHeight = 70;

// The room round the old man: the two windows, the cabinet with the plant on it, two chairs, the
// wardrobe and the chandelier, then his bed at the right window.
struct Ward {
    util::SpritePtr leftWindow, rightWindow, chandelier;
    Piece cabinet, plant, chair160, chair120, wardrobe;
    Bed oldMan;
};
Ward build(const engine::GroupPtr& group, const engine::DisplayObjectPtr& bg);

// Plays the monitor's beat and a "bpm" beep at the end of every loop of it.
void beat(const util::SpritePtr& monitor);

}  // namespace cap5::ward
