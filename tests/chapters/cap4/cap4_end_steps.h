// The player's steps through the chapter's end "fineCap4", made only of taps on the dialogue and
// waiting: the office, the apartment, the street, Timmy walking into the boss, and the way to the
// bike run's playground. Call them under ASSERT_NO_FATAL_FAILURE.
//
//     ASSERT_NO_FATAL_FAILURE(cap4end::toTheStreet(p));   // 784 to 791 tapped away, line 792 shown
//     ASSERT_NO_FATAL_FAILURE(cap4end::toTheCatch(p));    // 792 to 799 tapped away, the catch armed
//     ASSERT_NO_FATAL_FAILURE(cap4end::playEnd(p));       // the whole scene -> "cap4_bikeRunIntro"
#pragma once

#include <gtest/gtest.h>

#include "chapters/cap4/fineCap4.h"
#include "tests/harness/play_harness.h"

namespace cap4end {

cap4::EndScene* endScene();

// From the office's first line: the office, the apartment, and the street up to line 792.
void toTheStreet(harness::Player& p);
// From line 792: the street's lines to 799 tapped away; the tap after 799 arms the catch.
void toTheCatch(harness::Player& p);
// From the armed catch: waits until Timmy walks into the boss (line 801), taps 801 to 804 away
// and waits for the playground.
void afterTheCatch(harness::Player& p);
// The whole scene from its start.
void playEnd(harness::Player& p);

}  // namespace cap4end
