// The player's steps through the end of the story, from the aftermath of the fight to the main
// menu, made only of what a player does (taps on the dialogue and choice-menu rows). Each step
// starts where the one before it ended and checks, with gtest assertions, that the game got there;
// call them under ASSERT_NO_FATAL_FAILURE.
//
//     ASSERT_NO_FATAL_FAILURE(cap6steps::playAftermath(p, cap6::lines::kAskTheMayor));  // -> the cliff
//     ASSERT_NO_FATAL_FAILURE(cap6steps::playCliff(p, cap6::lines::kLookDown));         // -> the epilogue
//     ASSERT_NO_FATAL_FAILURE(cap6steps::playEpilogue(p));                             // -> the ending
//     ASSERT_NO_FATAL_FAILURE(cap6steps::playEnding(p));                               // -> "menu"
#pragma once

#include <gtest/gtest.h>

#include "tests/harness/harness.h"
#include "tests/harness/play_harness.h"

namespace cap6steps {

// The aftermath from its arrival (1311 on the board): the talk 1312 to 1323, the menu row chosen
// (1324 or 1327) and its two answers, 1330, the kick with 1331 and the mayor's flight, until the
// cliff is shown.
void playAftermath(harness::Player& p, int choice);
// The cliff from its entry: the mayor's fall, the line after it (1333), the row chosen (1334 or
// 1337) and its answers, and the fade until the epilogue is shown.
void playCliff(harness::Player& p, int choice);
// The epilogue from the hero's walk in: 1452 to 1457, the statistics with 1458, 1459 and 1460, and
// the fade until the ending is shown. The two steps it is made of:
void playEpilogue(harness::Player& p);
// From the hero's walk in: 1452 to 1457 tapped away, until the statistics' line 1458 is on the board.
void reachTheStatistics(harness::Player& p);
// From the statistics' line: taps to 1460, the tap after it, and the fade until the ending is shown.
void leaveTheEpilogue(harness::Player& p);
// The ending from its first line: 1373, the friends' talk (1340 to 1351 without 1347), the title
// fading in, the tap that starts the credits, then taps until the game lets the player go, and on
// to the main menu.
void playEnding(harness::Player& p);

}  // namespace cap6steps
