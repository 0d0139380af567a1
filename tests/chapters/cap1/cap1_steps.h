// The player's steps through the first half of chapter 1, from the title card to the climb out
// of Timmy's room, made only of what a player does (taps on the dialogue, arrows, the action
// button, inventory drags, taps on the statue hand's fingers). Each step starts where the one
// before it ended and checks, with gtest assertions, that the game got there; call them under
// ASSERT_NO_FATAL_FAILURE.
//
//     cap1steps::Chapter1Test fixture (or any harness::Game + harness::Player with the services):
//     ASSERT_NO_FATAL_FAILURE(cap1steps::playOpening(g, p));          // "cap1" -> the basement
//     ASSERT_NO_FATAL_FAILURE(cap1steps::playGroundFloor(g, p));      // -> "cap1_timmy"
//     ASSERT_NO_FATAL_FAILURE(cap1steps::playTimmyRoom(g, p));        // -> "cap1_topRoom"
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play/room.h"
#include "shell/hotspot.h"
#include "tests/harness/harness.h"
#include "tests/harness/play_harness.h"

namespace cap1steps {

// ---- Small actions ---------------------------------------------------------------------------------

// Taps the lines on the board away until line id shows (taps the scene ignores, while it changes
// its set, are tried again). Fails when id does not come within maxFrames.
void tapUntilLine(harness::Player& p, int id, int maxFrames = 30 * 120);
// Waits until line id is on the board, typed in full and past its guard.
void waitForLine(harness::Player& p, int id, int maxFrames = 30 * 60);
// Waits for the line on the board (it must be id when id > 0) and taps it away.
void dismiss(harness::Player& p, int id = 0);
// Frames until the hero walks freely (an entrance over, no line up) or maxFrames.
bool waitUntilWalking(harness::Game& g, int maxFrames = 30 * 10);
// Holds the arrow until line id shows (the torch in the hole finding someone), then lets go.
void walkUntilLine(harness::Player& p, const std::string& side, int id, int maxFrames = 30 * 30);
// Walks to the hotspot at x, presses the action button and waits for the comment (id when > 0).
void look(harness::Player& p, double x, int id = 0);
// The room now shown (fails when it is not a room).
play::Room* room();
// The first hotspot of the current room whose object is named name, or whose fields["name"] is
// name; nullptr when none.
util::HotspotPtr hotspotNamed(const std::string& name);
// Drags an item onto the hotspot named target and lets go.
void drop(harness::Player& p, const std::string& item, const std::string& target);
// Waits until the current scene is name.
void waitForScene(harness::Game& g, const std::string& name, int maxFrames = 30 * 20);

// ---- The scenes ------------------------------------------------------------------------------------

// The title card: 7 s, then the intro (line 1 on the board).
void playTitleCard(harness::Game& g, harness::Player& p);
// The intro from line 1 to the climb into the hole.
void playIntro(harness::Game& g, harness::Player& p);
// The hole from line 24: the torch finds Tony, Timmy, Tommy and the witch; on to the basement.
void playHole(harness::Game& g, harness::Player& p);
// The three above, from the title card.
void playOpening(harness::Game& g, harness::Player& p);

// The basement on arrival from the hole: Junior comes round (lines 47 to 49), takes the glasses
// and the anchor and goes up through the door to the living room.
void playBasementFirstVisit(harness::Game& g, harness::Player& p);
// With the statue hand's popup open: taps fingers 1, 3, 4 and the thumb; waits for line 164.
void solveStatueHand(harness::Game& g, harness::Player& p);
// The living room from the entrance: the pouf, the hand and its keys, the stick, the window's
// menu; then back down by the left edge.
void playLivingRoom(harness::Game& g, harness::Player& p);
// The basement again: the pouf under the shelf, the toolbox, the shelf falls; the left hole (the
// peek), then the right one to Timmy's room.
void playBasementSecondVisit(harness::Game& g, harness::Player& p);
// Basement, living room and basement again: from the arrival in the basement to Timmy's room.
void playGroundFloor(harness::Game& g, harness::Player& p);

// Timmy's room's opening lines 66 to 75, and the tap that clears line 75.
void playTimmyOpening(harness::Game& g, harness::Player& p);
// Chewed gum, the sticky stick, the glasses stick, the laser, lines 76 to 78: until Junior stands
// under the second beam.
void playTimmyFirstPhase(harness::Game& g, harness::Player& p);
// The ninja rope and the climb: until the room leaves for "cap1_topRoom".
void playTimmySecondPhase(harness::Game& g, harness::Player& p);
// The whole of Timmy's room.
void playTimmyRoom(harness::Game& g, harness::Player& p);

// A scene standing in for the first room upstairs while it is not built: registers "cap1_topRoom"
// as an empty scene when no scene of that name exists.
void standInForTopRoom(harness::Game& g);

// A fresh game started as the application starts it (without the splash), with a new saved game.
class Chapter1Test : public ::testing::Test {
protected:
    explicit Chapter1Test(harness::Options o = {});
    // Enters scene as if coming from prev ("": as Continue enters it, its own name being the resume
    // scene).
    void enter(const std::string& scene, const std::string& prev = "");

    harness::Game g;
    harness::Player p;
};

}  // namespace cap1steps
