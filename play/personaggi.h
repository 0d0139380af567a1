// The characters of the story: the registry of the characters taking part in the scene, their
// mouths moving while their lines are shown, the colours of the speakers' labels, the hero's
// entrance into a room, walks to a point, turns, and the adult hero's costume prefix.
//
// A character is a sprite made by one of the factories of play/catalogue.h (or by a scene) and
// registered with createPersonaggio. Its fields live in the sprite's data (play/fields.h):
// "name" (the speaker key, equal to the talkerId of the text records it speaks), "secondKey",
// "dir" ("l" or "r"), "prefix" (sequence family: prefix + "stay", "talk", "walk"), "walking"
// (held: speech leaves its sequence alone), "isTalking", and the scene-set flags "blind",
// "canStay", "light" and "sit".
//
// Direction of calls: the dialogue box (storyboard) asks this module to animate mouths (talk) and
// for label colours; this module asks the walking controls (walker) whether the hero marches and
// drives them during an entrance. It calls nothing in the dialogue box: the entrance only writes
// the box's two public gates, storyboard::alertEnabled and storyboard::focusOff.
//
// The registry holds the sprites by shared pointer and lives for the run (game::resetAll drops
// it); scenes add characters while they are built and empty it in their destroy.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.h"
#include "engine/transition.h"

namespace personaggi {

using CharacterPtr = std::shared_ptr<engine::SpriteObject>;

// ---- The registry --------------------------------------------------------------------------------

// Registers a sprite: sets and plays "stay" (a sheet without one keeps its current sequence and
// plays it), "dir" "l" with no mirroring, "name", "secondKey" (cleared when none is given), and
// appends it to the registry. No duplicate test: the same sprite may be registered twice.
void createPersonaggio(const CharacterPtr& sprite, const std::string& name,
                       std::optional<std::string> secondKey = std::nullopt);
// Empties the registry (every scene's destroy). Taking an entry out neither stops nor removes it.
void CleanpersonaggiAttivi();
// Removes at most one entry: scanning from the most recently registered, the first whose name
// equals c's and, when c has a secondKey, whose secondKey equals it too. The match is by name,
// not identity: it may take out another sprite of the same name. Nothing matches: nothing happens.
void CleanpersonaggiAttivi(const engine::DisplayObjectPtr& c);
// The registry in registration order (removed sprites included until the scene clears it).
const std::vector<CharacterPtr>& personaggiAttivi();

// ---- Speech --------------------------------------------------------------------------------------

// Animates the registry for a new line of speaker key: every entry named key starts talking (its
// talk sequence, unless it is held by "walking" or the hero marches) and is marked isTalking;
// every other entry marked isTalking stops talking (back to its stay sequence, unless held) and is
// unmarked. talk("") stops them all. Entries whose sprite was removed are skipped.
void talk(const std::string& key);

// A label colour, each channel 0..1.
struct Colore {
    double r = 1, g = 1, b = 1;
};
// The colour of a speaker's label: the table's own record (white for keys not in it, "" too).
// Exact, case-sensitive match.
const Colore& getColoreFromPersonaggio(const std::string& key);

// ---- Turns ----------------------------------------------------------------------------------------

// "dir" "l" becomes "r", anything else "l"; the object is mirrored (xScale * -1).
void turn(const engine::DisplayObjectPtr& c);
// Turns a when its dir equals b's (positions are not compared).
void faceHim(const engine::DisplayObjectPtr& a, const engine::DisplayObjectPtr& b);

// ---- Moving characters ----------------------------------------------------------------------------

// Walk into place: prefix + "walk" playing and "walking" set; turned when coming from the side it
// faces; x moves to targetX over timeMs (linear). At the end prefix + "stay" plays (unless the hero
// marches: then the walk sequence stays), "walking" is cleared and onDone runs. Objects that are
// not sprites only move. Returns the move.
engine::TransitionHandle comeIn(const engine::DisplayObjectPtr& c, double targetX, const std::string& from,
                                double timeMs, std::function<void()> onDone = {});

// The room entrance: a 50-unit walk in over timeMs (1500 when unset), by side:
//   "l": from x = offset to offset + 50, coming from the left;
//   "c": from offset + centre x - 50 to offset + centre x, coming from the left;
//   any other side: from offset + canvas width to offset + canvas width - 50, coming from the right.
// onArrived runs at the end of the walk. From the call until timeMs + 100 ms the arrows, the action
// button and the hotspot focus are off (walker::joystickOn, storyboard::alertEnabled, focusOff), then
// all three are turned on; at timeMs + 150 ms an arrow still held starts the march
// (walker::simulateGoThere). Unless fade is false, bg's group fades in from black over 500 ms and
// the fader is then removed. The step sound is stopped and played again with one repeat (silent
// while the walking controls' step sound is off). The y position is not touched.
void makeComingFrom(const std::string& side, const engine::DisplayObjectPtr& c, const engine::DisplayObjectPtr& bg,
                    std::function<void()> onArrived = {}, std::optional<double> xOffset = std::nullopt,
                    std::optional<bool> fade = std::nullopt, std::optional<double> timeMs = std::nullopt);

// Walk to a point: "walking" set (and left set afterwards: the caller clears it), turned to face
// dir when it faces the other way, prefix + "walk" playing, x moving to targetX over timeMs
// (linear). At the end, only when the sprite was not removed meanwhile: prefix + "stay" and onDone.
// Returns the move, which callers may cancel (then nothing more happens).
engine::TransitionHandle walkTo(const engine::DisplayObjectPtr& c, const std::string& dir, double targetX,
                                double timeMs, std::function<void()> onDone = {});

// ---- The adult hero's costume prefix --------------------------------------------------------------

// Keeps the prefix and saves it under "JrPrefix" (util::setVar: in the episode record while a
// bonus episode runs).
void setJrPrefix(const std::string& prefix);
// The kept prefix; else the saved "JrPrefix" (when it is a text); else "".
std::string getJrPrefix();
// Forgets the kept prefix, so that the next getJrPrefix reads the saved game then loaded (the
// return to the menu calls it).
void resetJrPrefix();

}  // namespace personaggi
