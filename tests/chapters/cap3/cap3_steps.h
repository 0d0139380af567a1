// The player's steps through the first third of chapter 3, from the title card to the park's path
// up to the custodian's shed, made only of what a player does (taps on the dialogue, the arrows,
// the action button, items dragged from the pockets, choice-menu rows, the exit button and the
// main menu's options panel). Each step starts where the one before it ended and checks that the
// game got there; call them under ASSERT_NO_FATAL_FAILURE.
//
//     ASSERT_NO_FATAL_FAILURE(cap3steps::playArrival(p));          // "cap3_istitutoIngresso" -> the walking corridor
//     ASSERT_NO_FATAL_FAILURE(cap3steps::playWalkingCorridor(p));  // -> the bells corridor
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chapters/cap3/cap3.h"
#include "tests/harness/harness.h"
#include "tests/harness/menu_harness.h"
#include "tests/harness/play_harness.h"
#include "tests/harness/room_test.h"

namespace cap3steps {

// The title card: 7 s, then the arrival.
void playTitleCard(harness::Player& p);
// The arrival from the walk-in: lines 375 to 380, then the walk out to the walking corridor.
void playArrival(harness::Player& p);
// One row of a choice menu: waits for the menu to offer it, chooses it and taps its two answers.
void ask(harness::Player& p, int option);
// The walking corridor: the three topics in the order given (each followed by its follow-up),
// then the bells corridor.
void playWalkingCorridor(harness::Player& p, const std::vector<int>& topics = {381, 387, 393});
// The bells corridor while the bells ring: lines 399 to 404, until the detective may walk.
void playBellsRinging(harness::Player& p);
// The exit button pressed twice: the orderly return to the main menu.
void leaveForTheMenu(harness::Player& p);
// On the main menu: the options panel, the bells switch turned (left: off, right: on), closed.
void switchBells(harness::Player& p, harness::MenuPlayer& menu, bool on);
// The bells corridor in silence: 406 to 408, then Agnese's room.
void playBellsSilent(harness::Player& p);
// Agnese's room: 409 to 416, then the courtyard.
void playAgneseRoom(harness::Player& p);
// Walks to the right-hand exit of the room shown (the courtyard's path to the park).
void walkOutRight(harness::Player& p);

// The stealth corridor played as a careful player plays it, from his walk in to the way out into
// the library: he waits at a column until the nuns he watches (their places, their pace, the
// window nun's and the third nun's turns) leave the stretch to the next column clear for the whole
// walk, then walks it. On the fourth crossing he leaves for the middle column only just after the
// third nun has looked, so that he can wait there for the patrols and be gone before her next
// look. Fails at a catch.
void playStealthCorridor(harness::Player& p);

// The combination lock on the screen: each wheel dragged by a finger, slowly (no fling), from the
// digit it shows to the code's, and let go; then two of the lock's checks.
void dialLock(harness::Game& g, const std::vector<int>& code);

// What the player heard: the channels a sound was started on, in order (the effect channel is 3,
// the ambience channel 5), and what a channel sounds now ("" when free).
std::vector<int> channelsOf(const std::string& sound);
std::string soundingOn(int channel);
inline constexpr int kEffectChannel = 3, kAmbienceChannel = 5;
// The janitor's asked-or-withdrawn mark of a menu option in the saved "dialogs" (null when never
// stored): true keeps the option out of her menu, false offers it.
nlohmann::json janitorMark(int option);
// The rows the choice menu shows now, top to bottom.
std::vector<int> menuRows();

// Stand-ins for the rooms the first third leads to, while they are not built: each registers an
// empty room under its name when the build has no scene of that name (a resume point, as a
// room is).
void standInForTheNextRooms(harness::Game& g);

// The chapter's room tests play on the harness's room fixture.
using Chapter3Test = harness::RoomTest;

}  // namespace cap3steps
