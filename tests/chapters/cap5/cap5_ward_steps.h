// The player's steps through the ward: the memory, the old man's talk, the colleague's locker,
// Renee's end and the garden, made only of what a player does (taps on the dialogue, arrows, the
// action button, menu rows, the lock's wheels, a finger on Renee). Each starts where the one
// before it ended; call them under ASSERT_NO_FATAL_FAILURE.
#pragma once

#include <vector>

#include "play/kit.h"

#include "tests/chapters/cap5/cap5_steps.h"

namespace cap5steps {

// Walks to x, presses the action button there and waits for the next scene.
void leaveBy(harness::Player& p, double x, const play::SceneId& to);
// From the laundry after the first talk with Rasta: the back window, the ticket in the toilets, the
// uniform, Renee's locker and her kit, the mop, the badge from the kitchen and the reader's door;
// until the first corridor. The four steps it is made of:
void playSecondThird(harness::Player& p);
// From the laundry: the back window into the locker room, the ghosts and the ticket in its toilets.
void playToTheTicket(harness::Player& p);
// From the toilets: round to the laundry, the ticket to Rasta for the uniform.
void playToTheUniform(harness::Player& p);
// From the laundry: round to the locker room, Renee's locker (8-7-8) and her kit.
void playToReneesKit(harness::Player& p);
// From the locker room: the disguise at the night reception, the badge from the kitchen's table,
// the badge on the reader and through its door into the first corridor.
void playToTheCorridors(harness::Player& p);
// The corridors from the first: the old lady put down behind the hero, the memory when withMemory
// (else the stairs at once), the crowd slid away by a tilt to the right, and the fourth corridor's
// door; until the old man's bed.
void playCorridors(harness::Player& p, bool withMemory);
// The same from the second corridor on (the hero walking there).
void playCorridorsFromTheSecond(harness::Player& p, bool withMemory);

// The memory from the hero's walk in to his walk out (the corridor it heads for).
void playMemory(harness::Player& p);
// The old man's bed from the fourth corridor: up to the bed, the six menus (rows by id for the two
// sets that offer two), his last words, and the walk out to the locker room.
void playGrandpa(harness::Player& p, int third = 1025, int fourth = 1031);
// The locker room after the talk: its two lines, the colleague's locker (7-0-1), and Renee's locker
// to her.
void playColleagueLocker(harness::Player& p);
// Renee's end from her arrival: the kill, the cry, five throws from the given finger heights, the
// fifth out of the window; until the garden.
void playReneeDead(harness::Player& p);
// The garden's end: its two lines; until the chapter's end scene.
void playGardenEnd(harness::Player& p);

// Turns the lock's wheels to the code and lets go of the last one.
void dial(harness::Game& g, const std::vector<int>& code);
// Takes Renee where she is, carries her to (x, y) and lets go.
void throwRenee(harness::Game& g, double x, double y, int finger = 7);

}  // namespace cap5steps
