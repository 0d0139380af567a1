// The house's small animated props that several of chapter 1's rooms set: the forest strip, the
// beams of light, the gecko, the glows, the curtains.
#pragma once

#include <memory>

#include "engine/display.h"

namespace cap1 {

// The forest of the title card and of the ride: its two frames, the first held three beats,
// bouncing, centred on the canvas and playing.
std::shared_ptr<engine::SpriteObject> makeForest(const engine::GroupPtr& group);
// A beam of light falling from the floor above: flickers (frames 1, 1, 1, 2 bouncing), faint.
std::shared_ptr<engine::SpriteObject> makeLightBeam(const engine::GroupPtr& group, double x, double y);
// The gecko that crawls round a rectangle on the wall (the caller starts util::moveAnimal).
std::shared_ptr<engine::SpriteObject> makeGecko(const engine::GroupPtr& group, double x, double y);
// A flickering yellow glow (frames 2 and 1), as candles and torches cast.
std::shared_ptr<engine::SpriteObject> makeGlow(const engine::GroupPtr& group, double x, double y, double alpha);
// A curtain that the draught stirs now and then, half seen.
std::shared_ptr<engine::SpriteObject> makeCurtain(const engine::GroupPtr& group, double x, double y);
// A faint yellow beam slanting in from the side, flickering.
std::shared_ptr<engine::SpriteObject> makeSideBeam(const engine::GroupPtr& group, double x, double y);

}  // namespace cap1
