// The player's steps from the motorboat ride to the chest's last page, made only of what a player
// does (taps on the dialogue, the arrows held and let go, the action button, taps on the chest's
// mouths). Each starts where the one before it ended; call them under ASSERT_NO_FATAL_FAILURE.
//
//     ASSERT_NO_FATAL_FAILURE(cap4steps::playRideIntro(p));   // lines 738 to 741: the ride starts
//     ASSERT_NO_FATAL_FAILURE(cap4steps::steerRide(p));       // dodges all twenty, to the end
//     ASSERT_NO_FATAL_FAILURE(cap4steps::playDeck(p));        // -> "cap4_lagoBarcaEliseoInterno"
//     ASSERT_NO_FATAL_FAILURE(cap4steps::openChest(p));       // the popup up, every mouth shut
//     ASSERT_NO_FATAL_FAILURE(cap4steps::solveChest(p));      // mouths 2, 3, 5: line 1195
//     ASSERT_NO_FATAL_FAILURE(cap4steps::readPages(p));       // 1196 to 1199, and the way out
//     ASSERT_NO_FATAL_FAILURE(cap4steps::playPlayground(p));  // the memory, out towards the vision
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "chapters/cap4/cap4_lagoMotoscafo.h"
#include "tests/harness/play_harness.h"

namespace cap4steps {

cap4::MotorboatRide* ride();
// Lines 738 to 741 tapped away: the ride under way.
void playRideIntro(harness::Player& p);
// Holds the arrow towards x until the boat is there (within 3), or as far as it goes; lets go.
void steerTo(harness::Player& p, double x, int maxFrames = 30 * 5);
// Steers as a player who watches the water: home at the centre, a dodge to the right while an
// obstacle comes down the middle, back home once it has passed. Until the ride ends or crashes.
void steerRide(harness::Player& p, int maxFrames = 30 * 80);
// Eliseo's deck: the hull (1192) tapped away, aboard into the cabin.
void playDeck(harness::Player& p);
// In the cabin: the chest (1194) tapped away, the popup up.
void openChest(harness::Player& p);
// Taps the chest's mouths (1 to 5) in that order.
void tapMouths(harness::Player& p, const std::vector<int>& mouths);
// Mouths 2, 3 and 5: the chest opens, line 1195 up.
void solveChest(harness::Player& p);
// The open chest: its pages 1196 to 1199, then the tap that leads out.
void readPages(harness::Player& p);
// The playground from its arrival: 744 and 745 tapped away, the rocking toy (746), the memory's
// lines 747 to 757 tapped through as they come, and the tap that walks him out.
void playPlayground(harness::Player& p);

}  // namespace cap4steps
