// The player's steps through the first third of chapter 5, from the prologue to the laundry, made
// only of what a player does (taps on the dialogue, arrows, the action button, menu rows, the
// typed name, inventory drags, drags of the tattoo pieces). Each step starts where the one before
// it ended and checks with gtest assertions that the game got there; call them under
// ASSERT_NO_FATAL_FAILURE.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/local_clock.h"
#include "tests/harness/play_harness.h"
#include "tests/harness/room_test.h"

namespace cap5steps {

using Chapter5Test = harness::RoomTest;

// A day at 10:35 (a Tuesday), and the same day at another time.
engine::DateTime at(int hour, int min, int day = 14);
void setClock(harness::Game& g, int hour, int min, int day = 14);

// The prologue from line 823 to the title card (the black-out waited out).
void playPrologue(harness::Player& p);
// The title card: 7 s, then the front (line 843 on the board).
void playTitleCard(harness::Player& p);
// The front on arrival from the card: line 843, then the left door into the reception.
void playFrontFirstVisit(harness::Player& p);
// The reception with the receptionist: the desk, the first menu's row (850: the name box, with
// name typed and confirmed; else 847), the second menu's thanks, lines 859 and 860; back out by
// the left.
void playReceptionTalk(harness::Player& p, const std::string& name = "");
// The front again: walk right until the room slides, the booth's call, the receptionist runs off,
// and the reception with its empty desk.
void playBoothCall(harness::Player& p);
// The empty desk: into the registry, Renee's row (875, 876), and back to the waiting reception.
void playRegistry(harness::Player& p);
// The waiting reception: one press inside the shift; Renee's lines 877 to 882; the interrogation.
void playReneeArrives(harness::Player& p);
// The interrogation: 893, the four menus (their first rows), 918 to 929; the night reception.
void playInterrogation(harness::Player& p);
// The night reception from the interrogation: 930, 931, the desk talk (932 to 938), the coffee
// from the machine thrown before the desk; the janitor mops.
void playNightReceptionFirstVisit(harness::Player& p);
// A talk with Rasta at his counter: 956 and the four menus, choosing the rows given (set 3 and set
// 4 by id); until the hero may walk again.
void talkToRasta(harness::Player& p, int third, int fourth);

// The chapter's end from line 1068: the office, the morgue, the coroner's popup solved, the
// vision, the street and the knock-out; until Timmy's den.
void playEnd(harness::Player& p);
// Puts the four tattoo pieces on the coroner's sheet.
void solveTattoo(harness::Player& p);
// Timmy's den from line 1101, choosing the rows given in menus A and B (C: its first); until the
// chapter-6 title card.
void playDen(harness::Player& p, int menuA = 1102, int menuB = 1111);

// Waits for the menu row of that id, chooses it and hears its two answers.
void choose(harness::Player& p, int id);

// ---- The corridors ----------------------------------------------------------------------------

// A finger on an old lady (or anything she stands for): down at her centre, moved in steps to
// (x, y), lifted there (Ended; Cancelled when cancel). One frame each.
void liftAndDrop(harness::Game& g, const engine::DisplayObjectPtr& lady, double x, double y, bool cancel = false,
                 int steps = 4);
// The device tilted: one accelerometer reading with that gravity along its y axis, and a frame.
void tilt(harness::Game& g, double yGravity);
// Registers an empty room under that scene name unless the build has the scene, so that a saved
// game may name it as the scene the hero comes from.
void standInUnlessBuilt(harness::Game& g, const std::string& scene);
// How often the sound was played (on any channel) so far.
int timesPlayed(const std::string& sound);

// Waits until the game goes to that scene, or tries to while the scene is one still to be built
// (the console names it); false when neither happens within maxFrames.
bool headedFor(harness::Game& g, const std::string& scene, int maxFrames = 30 * 3);

// Drags a tattoo piece (1 to 4) to a point (the canvas's units).
void dragPiece(harness::Game& g, int piece, double x, double y);

}  // namespace cap5steps
