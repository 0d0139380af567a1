// The corridor behind the hall: three things to look at and a door at each end.
#include <gtest/gtest.h>

#include "chapters/cap6/cap6.h"
#include "engine/engine.h"
#include "tests/chapters/cap6/cap6_steps.h"

namespace {

using namespace cap6::lines;

// Enters the corridor from the hall, draws a comment from each of three spots placed by their
// distance from the screen's centre, then leaves by the left edge and waits for the hall.
class Cap6Corridor : public cap6steps::Chapter6Test {};

TEST_F(Cap6Corridor, ThePostThePaperAndTheBedThenTheHallAgain) {
    ASSERT_NO_FATAL_FAILURE(enter(cap6::kCorridor, cap6::kHall));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    EXPECT_LT(p.heroX(), engine::centerX()) << "from the hall, on the left";
    const double cx = engine::centerX();
    const std::pair<double, int> things[] = {{cx - 100, kScratchingPost}, {cx - 190, kNewspaper}, {cx, kPetBed}};
    // Each line is dismissed before the next look, so an old line can't pass for the new one.
    for (const auto& [x, line] : things) {
        ASSERT_TRUE(p.look(x, line)) << p.where();
        ASSERT_TRUE(p.dismiss(line)) << p.where();
    }
    ASSERT_TRUE(p.look(30)) << p.where();
    EXPECT_TRUE(p.waitForScene(cap6::kHall)) << p.where();
}

}  // namespace
