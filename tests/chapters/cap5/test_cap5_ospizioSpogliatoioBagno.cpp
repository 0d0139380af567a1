// The locker room's toilets: the first stall's ticket with the ghosts behind the hero on whichever
// side he does not face, the stall opened after the ticket was taken only crashing, the second
// stall's newspaper, and the way back to the locker room.
#include <gtest/gtest.h>

#include "chapters/cap5/cap5.h"
#include "engine/audio_recording.h"
#include "engine/engine.h"
#include "play/fields.h"
#include "play/walker.h"
#include "tests/chapters/cap5/cap5_steps.h"

namespace {

using namespace cap5steps;
using namespace cap5::lines;

class Cap5Toilets : public Chapter5Test {
protected:
    std::vector<engine::DisplayObjectPtr> stalls() { return g.findAll("stall"); }
    std::vector<double> visibleGhostXs() {
        std::vector<double> xs;
        for (const auto& o : g.findAll("toiletGhost"))
            if (o->isVisible) xs.push_back(o->x);
        return xs;
    }

    // Opens the first stall facing right (or left, after a step past it): the ghosts stand on the
    // side he does not face, then the ticket is taken.
    void scareAndTicket(bool walkLeft) {
        ASSERT_NO_FATAL_FAILURE(enter(cap5::kLockerToilets, cap5::kLockerRoom));
        EXPECT_EQ(p.savedVar("lastScene"), cap5::kLockerToilets.name);
        ASSERT_TRUE(p.waitUntilWalking()) << p.where();
        ASSERT_GE(stalls().size(), 2u);
        const double first = stalls().front()->x;
        EXPECT_DOUBLE_EQ(first, g.eng().centerX() + 50);
        if (walkLeft) {
            ASSERT_TRUE(p.walkTo(first + 60)) << p.where();
        }
        ASSERT_TRUE(p.walkTo(first, 1)) << p.where();
        const int scares = timesPlayed("scaryMoment");
        g.advance(3);
        p.pressAction();
        g.advance(2);
        EXPECT_EQ(timesPlayed("scaryMoment"), scares + 1);
        EXPECT_FALSE(walker::joystickOn) << "no walking while they stand there";
        const auto xs = visibleGhostXs();
        ASSERT_EQ(xs.size(), 3u);
        for (double x : xs) {
            EXPECT_EQ(x < p.heroX(), !walkLeft) << (walkLeft ? "facing left" : "facing right");
        }
        ASSERT_TRUE(p.waitForLine(kAfterGhosts)) << p.where();
        EXPECT_TRUE(visibleGhostXs().empty());
        EXPECT_TRUE(walker::joystickOn);
        ASSERT_TRUE(p.dismiss(kAfterGhosts)) << p.where();
        ASSERT_TRUE(p.lookAndDismiss(p.hotspot("laundryTicket"), kTicketInStall)) << p.where();
        g.advance(5);
        EXPECT_EQ(p.savedVar("bigliettoLavanderiaTaken"), true);
        EXPECT_EQ(p.inventoryNames(), std::vector<std::string>{cap5::kLaundryTicket.name});
    }
};

TEST_F(Cap5Toilets, FacingRightTheGhostsStandToHisLeft) { ASSERT_NO_FATAL_FAILURE(scareAndTicket(false)); }
TEST_F(Cap5Toilets, FacingLeftTheGhostsStandToHisRight) { ASSERT_NO_FATAL_FAILURE(scareAndTicket(true)); }

TEST_F(Cap5Toilets, AfterTheTicketTheFirstStallOnlyCrashesAndTheSecondHasThePaper) {
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kLockerToilets, cap5::kLockerRoom, {{"bigliettoLavanderiaTaken", true}}));
    EXPECT_EQ(g.find("laundryTicket"), nullptr);
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    const int crashes = timesPlayed("fornitureFall");
    ASSERT_TRUE(p.look(stalls().front()->x)) << p.where();
    g.advance(3);
    EXPECT_EQ(timesPlayed("fornitureFall"), crashes + 1);
    EXPECT_EQ(timesPlayed("scaryMoment"), 0);
    EXPECT_TRUE(visibleGhostXs().empty());
    EXPECT_EQ(p.hotspot("stallNewspaper"), nullptr) << "behind the closed second stall";
    ASSERT_TRUE(p.look(stalls()[1]->x)) << p.where();
    g.advance(3);
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("stallNewspaper"), kStallNewspaper)) << p.where();
    ASSERT_TRUE(p.look(p.hotspot("toLockerRoom"))) << p.where();
    EXPECT_TRUE(p.waitForScene(cap5::kLockerRoom.name)) << p.where();
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
}

}  // namespace
