// The player's steps through the end of chapter 4: the playground before the race and the bike
// race itself, made only of what a player does (taps on the dialogue, the up and down keys held and
// let go). Each step starts where the one before it ended and checks, with gtest assertions, that
// the game got there; call them under ASSERT_NO_FATAL_FAILURE.
//
//     ASSERT_NO_FATAL_FAILURE(cap4bike::playIntro(p));   // "cap4_bikeRunIntro" -> "cap4_bikeRunGame"
//     ASSERT_NO_FATAL_FAILURE(cap4bike::ride(p));        // -> "cap5_ospizioNonni"
#pragma once

#include <gtest/gtest.h>

#include "chapters/cap4/cap4.h"
#include "chapters/cap4/cap4_bikeRunGame.h"
#include "tests/harness/harness.h"
#include "tests/harness/play_harness.h"

namespace cap4bike {

cap4::BikeRun* bikeRun();

// From the intro's start: line 810 after its wait, 811 to 818 tapped away, the tap that walks the
// boys off, and the race shown.
void playIntro(harness::Player& p);

// Where the rider should be: the feet position (his y + half his height) the up and down keys
// should bring him to now, looking ahead at what comes towards him; on the last stretch, the
// ramp's box.
double targetFeet(const cap4::BikeRun& run);

// One frame of riding: holds "up" or "down" towards target (lets go within 1.5 of it).
void steerTowards(harness::Player& p, double target);
// Lets go of both keys (one frame).
void letGo(harness::Player& p);

// The whole race from its start, steered by targetFeet with the keys; fails on a crash. Ends on
// the first frame of "cap5_ospizioNonni".
void ride(harness::Player& p);

}  // namespace cap4bike
