// The fourth corridor: the hero stops short of the stairs, and the door creaks open on the
// grandfather's room.
#include <gtest/gtest.h>

#include "chapters/cap5/cap5.h"
#include "engine/engine.h"
#include "tests/chapters/cap5/cap5_steps.h"

namespace {

using namespace cap5steps;

// Enters the fourth corridor from the third and checks a long walk to the right, which must end at
// the foot of the stairs, and the door, by its creak and the scene it leads to.
class Cap5Corridor4 : public Chapter5Test {
protected:
    void arrive() {
        ASSERT_NO_FATAL_FAILURE(enter(cap5::kCorridor4, cap5::kCorridor3));
        ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    }
};

TEST_F(Cap5Corridor4, TheHeroCannotReachTheStairs) {
    ASSERT_NO_FATAL_FAILURE(arrive());
    EXPECT_EQ(p.savedVar("lastScene"), cap5::kCorridor4.name);
    auto stairs = g.find("stairs");
    ASSERT_TRUE(stairs);
    const double foot = stairs->x - stairs->width() / 2;
    const double y = p.hero()->y;
    p.holdArrow("r");
    // 8 seconds at 30 frames a second, so that what is measured is where he is stopped and not how
    // far he got.
    g.advance(30 * 8);
    p.releaseArrow();
    EXPECT_LT(p.heroX(), foot);
    EXPECT_GT(p.heroX(), foot - 10) << "he walks up to their foot";
    // In the second corridor the stairs raise him 8 at a time; here his height must not change.
    EXPECT_DOUBLE_EQ(p.hero()->y, y) << "and climbs nothing";
}

TEST_F(Cap5Corridor4, TheDoorCreaksOpenOnTheGrandfathersRoom) {
    ASSERT_NO_FATAL_FAILURE(arrive());
    auto door = p.hotspot("grandpaDoor");
    ASSERT_TRUE(door);
    const int creaks = timesPlayed("doorCreak");
    ASSERT_TRUE(p.look(door)) << p.where();
    EXPECT_EQ(timesPlayed("doorCreak"), creaks + 1);
    EXPECT_TRUE(headedFor(g, cap5::kGrandpa.name)) << p.where();
}

}  // namespace
