// The player's steps through the first third of chapter 4, from the title card to the petrol
// station, made only of what a player does (taps on the dialogue, the arrows, the action button,
// photos dragged out of the pockets, choice-menu rows, the device's connection switched off, the
// crossing's figures dragged with a finger). Each step starts where the one before it ended and
// checks, with gtest assertions, that the game got there; call them under ASSERT_NO_FATAL_FAILURE.
//
//     ASSERT_NO_FATAL_FAILURE(cap4steps::playTitleCard(p));     // "cap4" -> the lakeside, line 577
//     ASSERT_NO_FATAL_FAILURE(cap4steps::walkToIrma(p));        // -> "cap4_lagoCasaIrma"
//     ASSERT_NO_FATAL_FAILURE(cap4steps::playIrmaHouse(p));     // -> "cap4_lagoMolo"
//     ASSERT_NO_FATAL_FAILURE(cap4steps::playPier(p));          // -> "cap4_lagoFineMolo"
//     ASSERT_NO_FATAL_FAILURE(cap4steps::playPierEnd(p));       // -> "cap4_lagoGiocoContadino"
//     ASSERT_NO_FATAL_FAILURE(cap4steps::playCrossing(p));      // -> "cap4_lagoBenzinaio"
//     ASSERT_NO_FATAL_FAILURE(cap4steps::playPetrolStation(p)); // the still: -> "cap4_lagoMotoscafo"
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio.h"

#include "chapters/cap4/cap4.h"
#include "chapters/cap4/cap4_lagoGiocoContadino.h"
#include "tests/harness/harness.h"
#include "tests/harness/play_harness.h"
#include "tests/harness/room_test.h"

namespace cap4steps {

// The chapter's room tests play on the harness's room fixture.
using Chapter4Test = harness::RoomTest;

// Registers an empty room under name while the build has none (the rooms of the next thirds), so
// that it may be left, and be the previous scene of the room entered next.
void standIn(harness::Game& g, play::SceneId scene);
// The device's network connection, as the harness's fake network reports it (headless runs start
// offline).
void setOnline(bool online);

// What was heard: every "play" of "sound/<name>.wav" since the engine started, in order.
std::vector<engine::AudioRecord> plays(const std::string& sound);

// ---- The walk to Irma's --------------------------------------------------------------------------

// The title card: 3 s of its opening and 7 s more, then the lakeside with line 577 on the board.
void playTitleCard(harness::Player& p);
// The lakeside's lines 577 and 578 tapped away, then the walk right, through the wood and the two
// rows of houses, to Irma's house.
void walkToIrma(harness::Player& p);
// Waits until the room shown has started again (a game over, a slap, a lost crossing), then one
// frame more.
void waitForRestart(harness::Player& p, int maxFrames = 30 * 8);
// Leaves the room shown by its edge at x (walks there and presses the action button) and waits for
// the scene next.
void leaveBy(harness::Player& p, double x, play::SceneId next);

// ---- Irma's house --------------------------------------------------------------------------------

// The pine: Irma comes out (584, 586, 587) and goes back in.
void seeIrma(harness::Player& p);
// A knock on her door: refused, lines 589 to 591 tapped away.
void knockRefused(harness::Player& p);
// A knock while offline after a refused one: the door opens, lines 592 and 593; the first
// question's menu is up.
void knockAndEnter(harness::Player& p);
// Chooses the answer and taps its two lines away; the menu closes after them.
void answer(harness::Player& p, int option);
// The whole visit from the arrival: the pine, a refused knock (online), the device offline, the
// door, the three right answers, line 612 and the walk to the pier. Leaves the device offline.
void playIrmaHouse(harness::Player& p);

// ---- The pier and its end ------------------------------------------------------------------------

// The pier from the arrival from Irma's: 613 to 615, the right photo to the fishmonger (621), his
// question (622), the quiz's four right answers, 647 to 650, and the way to the pier's end.
void playPier(harness::Player& p);
// Once the fishmonger's question 622 is dismissed (the approach running): the four right answers
// and lines 647 to 650.
void winPierQuiz(harness::Player& p);
// The pier's end: the farmer's three questions, then the crossing, and lines 665 to 675.
void playPierEnd(harness::Player& p);

// ---- The crossing ----------------------------------------------------------------------------------

cap4::Crossing* crossing();
// Lines 676 to 678 tapped away: the boat and the figures come alive.
void startCrossing(harness::Player& p);
// Holds an arrow until the boat is at x (within 3), as far as it goes.
void driveTo(harness::Player& p, double x);
// Drives to the near end of the lake on that side ("l" or "r").
void driveToSide(harness::Player& p, const std::string& side);
// Drags the figure with a finger from where it stands to (x, y) and lets go there.
void dragFigure(harness::Player& p, const std::string& name, double x, double y);
// Where a figure is let go to land on the boat (from the pier the boat lies at), and its own spot
// on either pier: spots that leave each figure a place a finger can take it by.
double boatDropX();
double leftPierDropX(const std::string& name = "goat");
double rightPierDropX(const std::string& name = "goat");
// From the opening's end: the seven crossings that win, the farmer's closing lines 684 to 691,
// and the petrol station.
void solveCrossing(harness::Player& p);
// The opening, then solveCrossing.
void playCrossing(harness::Player& p);

// ---- The petrol station and the still ------------------------------------------------------------

// Whether the game has left for scene within maxFrames: the scene is shown, or, while it is not
// built yet, the console says the way out leads to it and the game went back to the menu.
bool headedFor(harness::Game& g, play::SceneId scene, int maxFrames = 30 * 10);
// Walks to x, presses the action button, waits for the comment id and taps it away (a thing taken,
// a thing looked at); then waits until the detective walks again.
void takeAt(harness::Player& p, double x, int id);
// Drops the item on the named hotspot, waits for the reply id and taps it away.
void dropOn(harness::Player& p, const std::string& item, const std::string& spot, int id);
// From the back of the station, walked into: the lighter, the jerry can and the crowbar, back to the
// front, the shutter lifted and in by its doorway to the shop floor.
void intoTheShop(harness::Player& p);
// The shop floor: the watermelon, the energy drink, the pump key, and the napkin holder knocked
// upright by a finger for the back-room key; then out to the front and round to the back.
void searchTheShop(harness::Player& p);
// The back of the station: the cellar door opened with the back-room key, the token from the back
// room's box, a coffee from the machine, and in again to the back room.
void coffeeAndTheBackRoom(harness::Player& p);
// The back room: the still lit, fed the coffee, the watermelon and the energy drink, and the jerry
// can filled; the pockets are empty and the scene fades out towards the motorboat.
void fuelTheBoat(harness::Player& p);
// From the front of the station, walked into: round to its back, then all four, to the way into
// the motorboat.
void playPetrolStation(harness::Player& p);

}  // namespace cap4steps
