// The abduction on the street set: the bar's neon that keeps its blink from scene to scene, the
// car's trip to Tonya.
#include <gtest/gtest.h>

#include <string>

#include "chapters/cap6/cap6.h"
#include "chapters/cap6/cap6_stradaTonyaRoom.h"
#include "engine/engine.h"
#include "play/storyboard.h"
#include "shell/util_frame.h"
#include "shell/util_saved.h"
#include "shell/util_storage.h"
#include "tests/chapters/cap6/cap6_steps.h"
#include "tests/harness/menu_harness.h"

namespace {

using namespace cap6::lines;

// Plays the abduction scene by the clock and checks three timed things: the neon's blink, the
// limousine's drive and Tonya's breath. The neon tests steer by a frame counter that outlives a
// scene change, while the car test measures the time between the tap that closes Tonya's line and
// the line that follows the drive.
class Cap6Abduction : public cap6steps::Chapter6Test {
protected:
    double barAlpha() const {
        auto bar = g.find("cap6Bar");
        // -1 lies outside the alpha range, so a missing bar fails the comparison instead of
        // crashing.
        return bar ? bar->alpha : -1;
    }
    // Frames until the neon's counter reads n.
    bool untilCounter(int n) {
        // The cycle is 50 frames long, so 60 are enough to meet n from 0 to 49 wherever the count
        // starts.
        return g.runUntil([&] { return cap6::streetBlinkCounter() == n; }, 60);
    }
};

TEST_F(Cap6Abduction, TheNeonIsBrightFor25FramesAndDimFor25) {
    ASSERT_NO_FATAL_FAILURE(enter(cap6::kAbduction));
    ASSERT_TRUE(untilCounter(24));
    g.advanceMs(250);
    EXPECT_NEAR(barAlpha(), 0.2, 1e-9) << "dim 200 ms after the 25th frame";
    ASSERT_TRUE(untilCounter(49));
    g.advance();
    EXPECT_EQ(cap6::streetBlinkCounter(), 0) << "the 50th frame starts the cycle again";
    g.advanceMs(250);
    EXPECT_NEAR(barAlpha(), 1, 1e-9);
}

TEST_F(Cap6Abduction, LeavingOneStreetSceneForAnotherCarriesTheBlinkOn) {
    ASSERT_NO_FATAL_FAILURE(enter(cap6::kAbduction));
    ASSERT_TRUE(untilCounter(30));
    ASSERT_NO_FATAL_FAILURE(enter(cap6::kWalletStreet, cap6::kTrampStreet));
    const int counter = cap6::streetBlinkCounter();
    // A counter begun anew would be well below 30; the three frames above it allow for the change
    // of scene.
    EXPECT_GE(counter, 30) << "the wallet's street picked the cycle up, not from 0";
    EXPECT_LE(counter, 33);
}

TEST_F(Cap6Abduction, TheCarTakesFiveTimesItsDistanceInMsAndTonyaSpeaksWhenItArrives) {
    ASSERT_NO_FATAL_FAILURE(enter(cap6::kAbduction, cap6::kTitleCard));
    ASSERT_TRUE(p.waitForLine(kTonyaWaits)) << p.where();
    auto car = g.find("limousine");
    auto tonya = g.find("cap6Tonya");
    ASSERT_TRUE(car && tonya);
    // Taken before the tap, while the car stands still: 200 units to go would make 1000 ms.
    const double trip = (tonya->x - car->x) * 5;
    ASSERT_TRUE(p.isLineComplete() || g.runUntil([&] { return p.isLineComplete(); }, 30 * 10));
    g.advanceMs(600);  // past the board's guard
    const double tapped = g.nowMs();
    p.tapMessage();
    ASSERT_TRUE(g.runUntil([] { return storyboard::currentId() == kCarArrived; }, 30 * 10)) << p.where();
    EXPECT_NEAR(g.nowMs() - tapped, trip, 100);
    EXPECT_NEAR(car->x, tonya->x, 1e-6);
}

TEST_F(Cap6Abduction, TonyaPuffsThreeBreathsEvery80FramesWhileSheWaits) {
    ASSERT_NO_FATAL_FAILURE(enter(cap6::kAbduction, cap6::kTitleCard));
    g.advance(70);
    // 70 frames stay short of the 80th even if entering used a few; 15 more bring it to at least
    // 85.
    EXPECT_EQ(g.findAll("breath").size(), 0u);
    g.advance(15);
    EXPECT_EQ(g.findAll("breath").size(), 3u) << "three at the 80th frame";
}

}  // namespace
