// The player's steps through the zombie run, made only of taps on the dialogue and the up and down
// keys, each checking with gtest assertions that the game got there; call them under
// ASSERT_NO_FATAL_FAILURE.
//
//     ASSERT_NO_FATAL_FAILURE(zombiesteps::playIntro(p));   // lines 1611 to 1616, the run starts
//     ASSERT_NO_FATAL_FAILURE(zombiesteps::runToTheEnd(p)); // 10000 frames of shooting, to the flat
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "extras/zombie/extra_zombie.h"
#include "tests/harness/play_harness.h"

namespace zombiesteps {

zombie::ZombieRun* run();

// From line first (1611, or 1616 after a restart): the lines tapped away up to 1616, the tap that
// starts the run, and the lines 1617 to 1619 tapped away while it begins.
void playIntro(harness::Player& p, int first = zombie::lines::kIntroFirst);

// The lane (1 to 3) the hero should stand in now: the lane of the live zombie that reaches him
// first and is not yet sure to die of the bullets already flying at it; with none, the lane of the
// next pickup, else where he is.
int laneToGuard(const zombie::ZombieRun& r);
// The lane the hero stands in (the nearest lane's y).
int laneOf(double y);
// One frame: holds "up" or "down" towards the lane (lets go when in it).
void walkTowards(harness::Player& p, int lane);
// Lets go of the key held (one frame when one was held).
void letGo(harness::Player& p);
// Guards the lanes frame by frame until done() holds or the run ends; fails on a death.
void guard(harness::Player& p, const std::function<bool()>& done, int maxFrames);
// The whole run, from its start to the flat and line 1623.
void runToTheEnd(harness::Player& p);

}  // namespace zombiesteps
