// The player's steps through chapter 2, from the title card to chapter 3's title card: taps on the dialogue, the arrows, the action button,
// items dragged out of the pockets and the device turned or shaken. Each step starts where the one
// before it ended and checks, with gtest assertions, that the game got there; call them under
// ASSERT_NO_FATAL_FAILURE.
//
//     cap2steps::Chapter2Test fixture (a harness::RoomTest):
//     ASSERT_NO_FATAL_FAILURE(cap2steps::playOpening(p));    // "cap2" -> the labyrinth's entrance
//     ASSERT_NO_FATAL_FAILURE(cap2steps::playLabyrinthWithTheSnake(p));  // -> the garden
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "chapters/cap2/cap2_labirinto.h"
#include "engine/sensors.h"
#include "shell/hotspot.h"
#include "tests/harness/harness.h"
#include "tests/harness/play_harness.h"
#include "tests/harness/room_test.h"

namespace cap2steps {

using Chapter2Test = harness::RoomTest;

// ---- The device --------------------------------------------------------------------------------

// One accelerometer reading: gravity along the device's x axis, and the shake flag.
void tilt(harness::Game& g, double xGravity, bool shake = false);
void shake(harness::Game& g);
// The accelerometer probe has seen a reading (a phone), or has given up (no accelerometer).
void setAccelerometer(bool present);
// How often the sound of that name has started playing so far, on any channel.
int timesPlayed(harness::Game& g, const std::string& sound);

// ---- Steps -------------------------------------------------------------------------------------

// The title card: 7 s, then the forest with line 268 on the board.
void playTitleCard(harness::Player& p);
// The forest from line 268: the muttering to line 283 and the tap that shakes the ground (or a shake
// of the device at once), the body dragged off, the detective's lines 285 to 288; on to the
// labyrinth's entrance.
void playForest(harness::Player& p, bool byShaking = false);
// The entrance's line (301 or 305) put away: walking.
void startAtTheEntrance(harness::Player& p, int line);
// From the entrance into the labyrinth, through its arch.
void enterTheLabyrinth(harness::Player& p);
// The title card, the forest and the entrance: into the labyrinth.
void playOpening(harness::Player& p);

// In the labyrinth: examines the arch and taps its comment away (the arch is chosen).
void chooseArch(harness::Player& p, cap2::Arch a);
// The arches of the solution from step `from` (0-based) to the last; after each but the last,
// until the detective walks again.
void followTheSolution(harness::Player& p, size_t from = 0);
// The solved labyrinth's ladder: up into the garden.
void climbTheLadder(harness::Player& p);
// The labyrinth the long way: line 304, a wrong arch (back at the entrance), the snake picked up,
// the labyrinth again, the snake set on the mouse, the ten arches the chase shows, the ladder.
void playLabyrinthWithTheSnake(harness::Player& p);

// Walks up to the hotspot the hero must stand at, even while it moves, and presses the action
// button; waits for its comment when id is above 0.
void reach(harness::Player& p, const std::string& hotspotName, int id = 0);
// Walks to x and presses the action button: an edge that leads at once to scene.
void goThrough(harness::Player& p, double x, const std::string& scene);

// The garden out of the statue: lines 311 and 312, the jump down; walking.
void arriveInTheGarden(harness::Player& p);
// The horse looked at in the glasshouse; on to the east corridor.
void lookAtTheHorse(harness::Player& p);
// The east corridor's painting and bucket taken; back to the garden through the glasshouse.
void takeThePaintingAndTheBucket(harness::Player& p);
// The statue's tooth taken in the garden; to the glasshouse, where the tooth opens the horse and
// the false teeth are taken; to the corridor, where they open the goat's jaws; through them into
// the first room.
void openTheWayToTheFirstRoom(harness::Player& p);
// Painting 1 hung in the first room; back out through the goat's jaws, the glasshouse and the
// garden, to the garden's left edge, where the store room begins.
void hangTheFirstPainting(harness::Player& p);

// ---- The second half: the store side, Anacleto's room and the chapter's end ------------------------

// In the store room, in from the garden: painting 2 taken, the bucket filled at the drip.
void takeThePaintingAndFillTheBucket(harness::Player& p);
// From the store room to the first room (the garden, the glasshouse, the corridor, the goat's
// jaws), painting 2 hung, the mosaic piece taken; back out to the garden.
void hangTheSecondPainting(harness::Player& p);
// The piece set into the garden's mosaic (turned at once: no accelerometer), the skull key taken;
// into the store room, where the key opens the skull door; through it into the second room.
void openTheSkullDoor(harness::Player& p);
// The full bucket to the figure; back into the store room, beside the skull door.
void giveTheBucket(harness::Player& p);
// A mouthful from the drip, through the skull door, spat to the figure; back through the store
// room to the garden.
void drinkAndSpit(harness::Player& p);
// The garden's fountain broken for the amphora; to the store room, where it is filled; through
// the skull door; to the figure, which drinks and moves aside; through its door into Anacleto's
// room.
void quenchTheFigure(harness::Player& p);
// A finger on the wardrobe, dragged onto Anacleto and let go there.
void dropTheWardrobeOnAnacleto(harness::Player& p);
// Anacleto's room from line 289: the opening, the wardrobe, the demon, the detective's look at the
// book and at the wardrobe's place; on into the chapter's end.
void playAnacletoRoom(harness::Player& p);
// The chapter's end from line 351 to chapter 3's title card.
void playEndScene(harness::Player& p);

}  // namespace cap2steps
