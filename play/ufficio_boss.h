// The boss's office: a ready-made set with the boss seated behind his desk and the hero's tuft of
// hair seen from behind in the foreground. Scenes build it, play their lines over it and take it
// down, often in the middle of the scene, to go on with another set.
//
//     ufficioBoss::createUfficioBoss();
//     util::SetItemYToBottom(other.get(), ufficioBoss::bg().get());   // bg is the floor reference
//     ...
//     ufficioBoss::destroyUfficioBoss();   // when the story leaves the office, and again in destroy
//
// The office goes into a new group in the current scene's view (so it lies above the scene's
// groups made before it and below those made after it, and it never outlives its scene), or on
// the stage when no scene is shown. The pieces carry names for tests: "ufficioBoss" (the group),
// "ufficioBg", "ufficioFinestra", "calendario", "schedario", "pianta1", "pianta2", "pianta3",
// "sediaUfficio", "appendino", "scrivania", "paper", "lampada2", "phone", "ufficioBossSeated",
// "ciuffo".
#pragma once

#include <memory>

#include "engine/display.h"

namespace ufficioBoss {

// Builds the office and sets bg, boss and jr; the boss is registered as the speaker "Boss".
// Building it again makes a new set (the fields then name the new one; the old one stays up).
void createUfficioBoss();
// Takes the office's boss out of the active characters and removes the office's group. A second
// call, or one in a scene that built no office, does nothing.
void destroyUfficioBoss();

// The last office built: its background (the floor line and the fades' reference), the seated boss
// (callers switch its sequences "stay", "scream" and its prefix) and the hero's tuft (callers may
// hide it). nullptr before the first office.
std::shared_ptr<engine::ImageObject> bg();
std::shared_ptr<engine::SpriteObject> boss();
std::shared_ptr<engine::ImageObject> jr();
// The group of the last office built (nullptr once it was taken down).
engine::GroupPtr group();

}  // namespace ufficioBoss
