// The player's steps through the dodge episode, made only of what a player does (taps on the
// dialogue, the up and down keys), each checking with gtest assertions that the game got there;
// call them under ASSERT_NO_FATAL_FAILURE.
//
//     ASSERT_NO_FATAL_FAILURE(ipziasteps::playIntro(p));      // "extra_ipzia" -> "extra_ipziaGame"
//     ASSERT_NO_FATAL_FAILURE(ipziasteps::startMinute(p));    // the tap on line 1607
//     ASSERT_NO_FATAL_FAILURE(ipziasteps::surviveMinute(p));  // dodging to line 1609
#pragma once

#include <gtest/gtest.h>

#include "extras/ipzia/extra_ipziaGame.h"
#include "tests/harness/play_harness.h"

namespace ipziasteps {

ipzia::DodgeGame* dodge();

// From the intro's first line: its 31 lines tapped away, and the game shown.
void playIntro(harness::Player& p);
// From the game's first line: the tap on 1607 starts the minute.
void startMinute(harness::Player& p);

// The height the rider should fly to now: the one of cy - 70 .. cy + 70 (by 10) that no shot on
// its way will cross within the hit box, read from the shots' live positions, nearest first.
double safeHeight(const ipzia::DodgeGame& d);
// One frame of flying: holds "up" or "down" towards y (lets go on it).
void flyTowards(harness::Player& p, double y);
void letGo(harness::Player& p);
// Dodges every shot until the minute is over (line 1609 shown); fails on a hit.
void surviveMinute(harness::Player& p);

}  // namespace ipziasteps
