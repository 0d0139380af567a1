// The player's steps from Eliseo's vision through the two woods and the tunnel to the chapter's
// end, made only of what a player does (taps on the dialogue, the arrows held and let go, the
// action button) and waiting. Each starts where the one before it ended and checks, with gtest
// assertions, that the game got there; call them under ASSERT_NO_FATAL_FAILURE.
//
//     ASSERT_NO_FATAL_FAILURE(cap4tunnel::playVision(p));        // 758 to 767 -> "cap4_lagoAltalena"
//     ASSERT_NO_FATAL_FAILURE(cap4tunnel::walkToTheTunnel(p));   // the two woods -> "cap4_lagoTunnel"
//     ASSERT_NO_FATAL_FAILURE(cap4tunnel::walkIntoTheDark(p));   // to the middle, 783, the slide
//     ASSERT_NO_FATAL_FAILURE(cap4tunnel::turnBack(p));          // 782, the ghosts behind him
//     ASSERT_NO_FATAL_FAILURE(cap4tunnel::waitForTheDog(p));     // 769 to 772, the black, back in
//     ASSERT_NO_FATAL_FAILURE(cap4tunnel::talkToTheChild(p));    // 774 to 778 -> "fineCap4"
#pragma once

#include <gtest/gtest.h>

#include "chapters/cap4/cap4.h"
#include "tests/harness/play_harness.h"

namespace cap4tunnel {

cap4::TunnelView* tunnel();

// The vision from its first line: 758 to 767 tapped away, and the swing wood shown.
void playVision(harness::Player& p);
// The swing wood walked across to its right edge; the railway wood's line 768 tapped away and the
// walk into the tunnel's mouth; the tunnel shown.
void walkToTheTunnel(harness::Player& p);
// From the tunnel's entrance: the right arrow held until his legs walk on by themselves at the
// middle, line 783 tapped away, and the wait until the rails stop and he stands.
void walkIntoTheDark(harness::Player& p);
// The left arrow pressed once: he turns back (782, tapped away) and the ghosts come up behind him.
void turnBack(harness::Player& p);
// Lines 769 to 772 tapped away as they come (the dog runs in with 771); then the black, and the
// hero walked in again, free to walk, with Eliseo and the child there.
void waitForTheDog(harness::Player& p);
// Walks to the child (774 at once), taps 774 to 778 away, and waits for the chapter's end.
void talkToTheChild(harness::Player& p);
// The whole tunnel from its entrance.
void playTunnel(harness::Player& p);

}  // namespace cap4tunnel
