// The walking controls: the two arrow buttons at the ends of the button bar and the march.
//
// While the player holds an arrow, every member of the walkers list moves a few units a frame that
// way (3 unless it has its own "customSpeed"), staying strictly inside its bounds, turns to face
// it, plays its walk sequence, and the step sound plays. There is no camera: companions, carried
// lights and props that follow the hero are further members of the list. Per-entry fields (in the
// object's data, play/fields.h): "dir", "prefix", "light", "stay", "noTurn", "walkingDisabled",
// "fixedSequence", "hideWhenSteady", "verticalController", "circolarController", "customSpeed",
// "customLimitL", "customLimitR"; the bounds and speed are copied into an entry on its first
// marching frame. onTurned is kept here (setOnTurned).
//
// On a desktop the keys press the arrows as a finger would: "left" and "right" (the arrow keys),
// or "up" and "down" while the arrows are turned for a vertical mini-game.
//
// Everything is built once, on first use, and lives for the run (game::resetAll drops it).
// This module calls no other module of scene play; the characters and the dialogue box call it.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.h"

namespace walker {

using WalkerList = std::vector<engine::DisplayObjectPtr>;
// The room keeps the list and hands it over; changes the room makes to it reach the march.
using WalkerListPtr = std::shared_ptr<WalkerList>;

// ---- Public fields --------------------------------------------------------------------------------

// Walking allowed (enableWalk, disableWalk; a few mini-games set it directly).
inline bool canWalk = false;
// While false, touches on the arrows are ignored by the march entirely (a release does not stop it).
inline bool joystickOn = true;

// The default bounds of entries without their own: 20 and the canvas width - 20 (defaultLimitL,
// defaultLimitR). A room may change them before its walkers first march.
double& limitL();
double& limitR();
double defaultLimitL();
double defaultLimitR();

// The arrow buttons ("img/red_arrow.png"): the left one has dir "l", the right one "r".
std::shared_ptr<engine::SpriteObject> tastoLeft();
std::shared_ptr<engine::SpriteObject> tastoRight();

// ---- Operations -----------------------------------------------------------------------------------

// The list becomes the walkers list (the caller's own list, not a copy); march 0; walking enabled;
// the march hooked on both arrows.
void createWalk(const WalkerListPtr& list);
// The same with a new list of these objects (the hero first); returns it.
WalkerListPtr createWalk(std::initializer_list<engine::DisplayObjectPtr> objects);
// stop, disableWalk, the march unhooked from both arrows, an empty list, the bounds back to their
// defaults, joystickOn true.
void destroywalker();
void enableWalk();   // canWalk = true
void disableWalk();  // canWalk = false, then stop
// March 0; every entry without fixedSequence that has sequences goes to "stayLight" (light) or
// prefix + "stay"; hideWhenSteady entries hidden; neither arrow counts as held by the march.
void stop();
// The march direction: -1 towards the left arrow, 1 towards the right one, 0 still.
int isMarching();
// When an arrow is held (by a finger or a key), acts as a fresh press of it.
void simulateGoThere();
// stop, then the march unhooked from the left arrow only (no walking back); createLeft hooks it again.
void destroyLeft();
void createLeft();
// util::playWalkSound with that repeat count, only while the step sound is on.
void playWalkSound(int repeats);
// The step sound on or off; outlives scenes (rooms that must be silent switch it back on in destroy).
void setSoundOn(bool on);
bool isSoundOn();
// true: the left arrow points up (180) and the right one down (0), for walkers moved in y; the keys
// "up" and "down" press them. false: back to 90 and 270 and the keys "left" and "right".
void setArrowOrientation(bool vertical);
bool isVertical();

// Called right after the march turned obj (kept while obj lives; an empty function forgets it).
void setOnTurned(const engine::DisplayObjectPtr& obj, std::function<void()> fn);

// The walkers list now (an empty one when none was given).
const WalkerListPtr& walkers();
// The arrow a finger or key holds now ("l", "r"), whatever the march does.
std::optional<std::string> heldArrow();

}  // namespace walker
