// The player's steps through the first half of chapter 1, from the title card to the climb out
// of Timmy's room, made only of what a player does (taps on the dialogue, arrows, the action
// button, inventory drags, taps on the statue hand's fingers). Each step starts where the one
// before it ended and checks, with gtest assertions, that the game got there; call them under
// ASSERT_NO_FATAL_FAILURE.
//
//     cap1steps::Chapter1Test fixture (or any harness::Game + harness::Player with the services):
//     ASSERT_NO_FATAL_FAILURE(cap1steps::playOpening(p));          // "cap1" -> the basement
//     ASSERT_NO_FATAL_FAILURE(cap1steps::playGroundFloor(p));      // -> "cap1_timmy"
//     ASSERT_NO_FATAL_FAILURE(cap1steps::playTimmyRoom(p));        // -> "cap1_topRoom"
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play/room.h"
#include "shell/hotspot.h"
#include "tests/harness/harness.h"
#include "tests/harness/play_harness.h"
#include "tests/harness/room_test.h"

namespace cap1steps {

// ---- The scenes ------------------------------------------------------------------------------------

// The title card: 7 s, then the intro (line 1 on the board).
void playTitleCard(harness::Player& p);
// The intro from line 1 to the climb into the hole.
void playIntro(harness::Player& p);
// The hole from line 24: the torch finds Tony, Timmy, Tommy and the witch; on to the basement.
void playHole(harness::Player& p);
// The three above, from the title card.
void playOpening(harness::Player& p);

// The basement on arrival from the hole: Junior comes round (lines 47 to 49), takes the glasses
// and the anchor and goes up through the door to the living room.
void playBasementFirstVisit(harness::Player& p);
// With the statue hand's popup open: taps fingers 1, 3, 4 and the thumb; waits for line 164.
void solveStatueHand(harness::Player& p);
// The living room from the entrance: the pouf, the hand and its keys, the stick, the window's
// menu; then back down by the left edge.
void playLivingRoom(harness::Player& p);
// The basement again: the pouf under the shelf, the toolbox, the shelf falls; the left hole (the
// peek), then the right one to Timmy's room.
void playBasementSecondVisit(harness::Player& p);
// Basement, living room and basement again: from the arrival in the basement to Timmy's room.
void playGroundFloor(harness::Player& p);

// Timmy's room's opening lines 66 to 75, and the tap that clears line 75.
void playTimmyOpening(harness::Player& p);
// Chewed gum, the sticky stick, the glasses stick, the laser, lines 76 to 78: until Junior stands
// under the second beam.
void playTimmyFirstPhase(harness::Player& p);
// The ninja rope and the climb: until the room leaves for "cap1_topRoom".
void playTimmySecondPhase(harness::Player& p);
// The whole of Timmy's room.
void playTimmyRoom(harness::Player& p);

// A scene standing in for the first room upstairs while it is not built: registers "cap1_topRoom"
// as an empty scene when no scene of that name exists.
void standInForTopRoom(harness::Game& g);

// The chapter's room tests play on the harness's room fixture.
using Chapter1Test = harness::RoomTest;

}  // namespace cap1steps
