// The player's steps through the second half of chapter 1, from the arrival in the top room to
// chapter 2's title card, made only of what a player does: taps on the dialogue, the arrows, the
// action button, the rows of a choice menu, and in the chase the up and down arrows pressed as an
// obstacle comes near. Each step starts where the one before it ended and checks, with gtest
// assertions, that the game got there; call them under ASSERT_NO_FATAL_FAILURE.
//
//     cap1second::SecondHalfTest (or any harness::Game + harness::Player with the services):
//     ASSERT_NO_FATAL_FAILURE(cap1second::playUpstairs(p));   // "cap1_topRoom" -> Tony freed
//     ASSERT_NO_FATAL_FAILURE(cap1second::playFinale(p));     // the night -> "cap2"
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/display.h"
#include "play/room.h"
#include "shell/hotspot.h"
#include "tests/harness/harness.h"
#include "tests/harness/play_harness.h"
#include "tests/harness/room_test.h"

namespace cap1second {

// ---- Small actions ---------------------------------------------------------------------------------


// How many times a sound ("psycho") started playing, on that channel or (0) on any.
long timesPlayed(const std::string& sound, int channel = 0);
// The volume of the sound's last start (-1 when it never started).
double lastVolume(const std::string& sound);

// The sheet frames a sprite shows while the game plays on for ms: the frame shown now, then one
// entry for every change, with its time after the start.
struct FrameShown {
    double atMs;
    int frame;
};
std::vector<FrameShown> watchFrames(harness::Game& g, const std::shared_ptr<engine::SpriteObject>& sprite, double ms);
// The mean time between the changes watchFrames saw (0 when it saw fewer than two).
double meanChangeMs(const std::vector<FrameShown>& seen);

// ---- The chase -------------------------------------------------------------------------------------

// How a chase player presses: the lead (in frames before an obstacle reaches Timmy's x) at which
// the slide and the jump are pressed. The defaults clear every obstacle.
struct ChasePolicy {
    int slideLead = 7;
    int jumpLead = 9;
    // Obstacle placements (1 to 17) the player lets hit him, not pressing anything for them.
    std::function<bool(int placement)> ignore = [](int) { return false; };
};
// Plays the chase running now until it ends or Timmy is caught (or maxFrames). Returns true when
// the chase reached its end.
bool playChaseRun(harness::Player& p, const ChasePolicy& policy = {}, int maxFrames = 30 * 60);

// ---- The scenes ------------------------------------------------------------------------------------

// The top room on arrival from Timmy's room (lines 168, 169), and out of its window.
void playTopRoomArrival(harness::Player& p);
// The first step onto the balcony (212, 166), the fade, and the chase to its end: back on the
// balcony.
void playFirstBalconyAndChase(harness::Player& p);
// The balcony after the chase: through the left window to the bathroom; the curtain pulled; back
// out of the bathroom's window; through the right window into the top room.
void playBathroomTrip(harness::Player& p);
// The top room after the bathroom: two looks at the bedside table, the table pushed aside, into
// the hole to Tony's room.
void playTopRoomAfterBathroom(harness::Player& p);
// Tony's room: lines 79 to 85, the nine questions, untying Tony; back to the top room at night.
void playTonyRoom(harness::Player& p);
// The top room at night (200 to 203) and along the light beam to Tommy's room.
void playTopRoomNight(harness::Player& p);
// Tommy's room: lines 108 to 127, the menu (220, then 223), the candles, the fall, to "fineCap1".
void playTommyRoom(harness::Player& p);
// The end scene: lines 244 to 265, then chapter 2's title card.
void playEndScene(harness::Player& p);

// From the arrival in the top room to Tony freed (the top room at night on the board).
void playUpstairs(harness::Player& p);
// From the top room at night to chapter 2's title card.
void playFinale(harness::Player& p);

// ---- The fixture -------------------------------------------------------------------------------------

// The chapter's room tests play on the harness's room fixture.
using SecondHalfTest = harness::RoomTest;

}  // namespace cap1second
