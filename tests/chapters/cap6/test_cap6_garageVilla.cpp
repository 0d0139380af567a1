// The garage: the tracks that make the stones worth a look, the cabinet that rattles.
#include <gtest/gtest.h>

#include "chapters/cap6/cap6.h"
#include "engine/engine.h"
#include "tests/chapters/cap6/cap6_steps.h"

namespace {

using namespace cap6::lines;

// The tests enter the garage with a chosen previous scene and let Junior look at spots given as
// offsets from the screen's centre.
class Cap6Garage : public cap6steps::Chapter6Test {};

TEST_F(Cap6Garage, TheTracksAreNotedAndTheCabinetRattles) {
    ASSERT_NO_FATAL_FAILURE(enter(cap6::kGarage, cap6::kVillaGate));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    EXPECT_GT(p.heroX(), engine::centerX()) << "from the yard, on the right";
    // The count is taken just before the look, so the check asks for exactly one more rattle,
    // whatever was played earlier.
    const int rattles = cap6steps::timesPlayed(g, "locker");
    ASSERT_TRUE(p.look(engine::centerX() - 150, kGarageCabinet)) << p.where();
    EXPECT_EQ(cap6steps::timesPlayed(g, "locker"), rattles + 1);
    ASSERT_TRUE(p.dismiss(kGarageCabinet)) << p.where();
    // Comparing with true lets both an unset value and a stored false pass, since a fresh saved
    // game need not hold the key yet.
    EXPECT_FALSE(p.savedVar("garageVisited") == true) << "the cabinet tells nothing";
    ASSERT_TRUE(p.look(engine::centerX() + 10, kGarageTracks)) << p.where();
    ASSERT_TRUE(p.dismiss(kGarageTracks)) << p.where();
    EXPECT_EQ(p.savedVar("garageVisited"), true);
}

TEST_F(Cap6Garage, AContinueStandsJuniorInTheMiddle) {
    // With no previous scene given, the entrance stands for a Continue.
    ASSERT_NO_FATAL_FAILURE(enter(cap6::kGarage));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    EXPECT_DOUBLE_EQ(p.heroX(), engine::centerX());
}

}  // namespace
