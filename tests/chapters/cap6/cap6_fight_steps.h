// The player's steps through the chapel, the punch and the fight with the mayor, made only of what a
// player does (taps on the dialogue, menu rows, the arrows, the action button, taps on the mayor).
// Each step starts where the one before it ended and checks, with gtest assertions, that the game
// got there; call them under ASSERT_NO_FATAL_FAILURE.
//
//     ASSERT_NO_FATAL_FAILURE(cap6steps::playChapel(p));            // the arrival -> the punch
//     ASSERT_NO_FATAL_FAILURE(cap6steps::playPunch(p));             // -> the fight
//     ASSERT_NO_FATAL_FAILURE(cap6steps::fleeIntoTheSnow(p));       // past the mayor and out
//     ASSERT_NO_FATAL_FAILURE(cap6steps::getKnockedDown(p));        // 1305 to 1310, the tapping
//     ASSERT_NO_FATAL_FAILURE(cap6steps::beatTheMayor(p));          // taps until he spins
#pragma once

#include <gtest/gtest.h>

#include "chapters/cap6/cap6_fightRound1.h"
#include "tests/harness/harness.h"
#include "tests/harness/play_harness.h"

namespace cap6steps {

// The choices of the chapel's menus: the first menu's row (1278 spit or 1281 keep quiet), the
// ritual menu's row (1289 or 1292), and whether one more word (1298) comes before the dagger.
struct ChapelChoices {
    int first = 1278;
    int ritual = 1289;
    bool oneMoreWord = false;
};

// A menu row once the menu is up, then its two answer lines.
void chooseAndHear(harness::Player& p, int row);
// The chapel from its arrival: the fade-in, 1265 to 1277, the first menu, 1284 to 1288, the ritual's
// two menus, and the crawl to the dagger that leads to the punch.
void playChapel(harness::Player& p, const ChapelChoices& choices = {});
// The chapel's lines up to the first menu on screen (from the arrival).
void hearTheMayorOut(harness::Player& p);
// The punch from its arrival: the flight, 1302 to 1304 and the white fade into the fight.
void playPunch(harness::Player& p);
// The fight from its arrival: the white fade-in, then the walk right past the mayor (one or two
// punches on the way) to the door, and the action button there: out into the snow.
void fleeIntoTheSnow(harness::Player& p);
// Outside: standing still until the mayor's last punch knocks the hero down, 1305 three seconds
// later, the crow and the lines to 1310, and the tap that starts the tapping phase.
void getKnockedDown(harness::Player& p);
// A tap on the mayor (one finger down and up: two frames).
void tapTheMayor(harness::Game& g);
// Taps on the mayor, n in the same frame (n fingers' presses queued at once), then one frame more.
void burstOnTheMayor(harness::Game& g, int n);
// The tapping phase: taps the mayor until he is beaten, then waits for the way out.
void beatTheMayor(harness::Player& p);

// The fight now shown (nullptr when another scene is).
cap6::Fight* fight();

}  // namespace cap6steps
