// Chapter 5's second third played as a player would: from the laundry after the first talk with
// Rasta, through the back window into the locker room, the ticket in the toilets, the uniform at
// the laundry, Renee's locker and her kit, the disguise at the night reception, the badge from
// the kitchen, and through the badge reader's door to the corridors.
#include <gtest/gtest.h>

#include "chapters/cap5/cap5.h"
#include "engine/engine.h"
#include "play/locker.h"
#include "play/personaggi.h"
#include "tests/chapters/cap5/cap5_steps.h"

namespace {

using namespace cap5steps;
using namespace cap5::lines;

class Cap5SecondThird : public Chapter5Test {
protected:
    // Walks to x, presses the action button there and waits for the next scene.
    void leaveBy(double x, const play::SceneId& to) {
        ASSERT_TRUE(p.waitUntilWalking(30 * 6)) << p.where();
        ASSERT_TRUE(p.walkTo(x)) << p.where();
        p.pressAction();
        ASSERT_TRUE(p.waitForScene(to.name)) << p.where();
    }
    // Turns the lock's wheels to the code as a finger leaves them and lets go of the last one.
    void dial(const std::vector<int>& code) {
        ASSERT_TRUE(locker::isShowing());
        for (int n = 1; n <= 3; ++n) locker::wheel(n)->scrollToPosition(0, -50.0 * code[n - 1]);
        const engine::Point c = harness::Game::centreOf(*locker::wheel(3)->surface());
        g.touch(engine::TouchPhase::Began, c.x, c.y, 4);
        g.touch(engine::TouchPhase::Ended, c.x, c.y, 4);
        g.advanceMs(2100);
    }
    // From the laundry out to the hospice's back, by the street and the grounds.
    void laundryToBack() {
        ASSERT_NO_FATAL_FAILURE(leaveBy(30, cap5::kShoppingStreet));
        ASSERT_NO_FATAL_FAILURE(leaveBy(30, cap5::kNightFront));
        ASSERT_NO_FATAL_FAILURE(leaveBy(30, cap5::kBack));
    }
    // From the back round to the laundry.
    void backToLaundry() {
        const double W = g.eng().contentWidth(), cx = g.eng().centerX();
        ASSERT_NO_FATAL_FAILURE(leaveBy(W - 30, cap5::kNightFront));
        ASSERT_NO_FATAL_FAILURE(leaveBy(W - 30, cap5::kShoppingStreet));
        ASSERT_NO_FATAL_FAILURE(leaveBy(cx - 13, cap5::kLaundry));
    }
};

TEST_F(Cap5SecondThird, FromTheLaundryToTheCorridors) {
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kLaundry, cap5::kShoppingStreet, {{"reception2", 2}}));
    ASSERT_NO_FATAL_FAILURE(talkToRasta(p, kRasta3a, kBeforeTicket));
    ASSERT_EQ(p.savedVar("talkedRasta"), true);
    const double W = g.eng().contentWidth(), cx = g.eng().centerX();

    // The back window leads into the locker room; the toilets are on its right.
    ASSERT_NO_FATAL_FAILURE(laundryToBack());
    ASSERT_NO_FATAL_FAILURE(leaveBy(cx - 75, cap5::kLockerRoom));
    EXPECT_EQ(p.savedVar("lastScene"), cap5::kLockerRoom.name);
    ASSERT_NO_FATAL_FAILURE(leaveBy(W - 30, cap5::kLockerToilets));

    // The first stall: the ghosts, then the ticket.
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.walkTo(cx + 50, 1)) << p.where();
    g.advance(3);
    p.pressAction();
    ASSERT_TRUE(p.dismiss(kAfterGhosts)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("laundryTicket"), kTicketInStall)) << p.where();
    EXPECT_EQ(p.savedVar("bigliettoLavanderiaTaken"), true);

    // Back to the laundry: the ticket for the uniform and Renee's locker number.
    ASSERT_NO_FATAL_FAILURE(leaveBy(30, cap5::kLockerRoom));
    ASSERT_NO_FATAL_FAILURE(leaveBy(100, cap5::kBack));
    ASSERT_NO_FATAL_FAILURE(backToLaundry());
    ASSERT_TRUE(p.waitUntilWalking(30 * 3)) << p.where();
    ASSERT_TRUE(p.dragItemTo(cap5::kLaundryTicket.name, p.hotspot("rasta"))) << p.where();
    ASSERT_TRUE(p.dismiss(kTicketLine)) << p.where();
    ASSERT_TRUE(p.dismiss(kTicketLine2)) << p.where();
    ASSERT_TRUE(p.dismiss(kUniformLine)) << p.where();
    ASSERT_TRUE(p.dismiss(kUniformLineLast)) << p.where();
    EXPECT_EQ(p.savedVar("divisaTaken"), true);

    // Renee's locker: 8-7-8, the kit.
    ASSERT_NO_FATAL_FAILURE(laundryToBack());
    ASSERT_NO_FATAL_FAILURE(leaveBy(cx - 75, cap5::kLockerRoom));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("reneeLockerLock"), kReneeLockerTry)) << p.where();
    g.advance(3);
    ASSERT_NO_FATAL_FAILURE(dial({8, 7, 8}));
    ASSERT_TRUE(p.dismiss(kLockerOpened)) << p.where();
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("makeUpKit"), kMakeUpKitInLocker)) << p.where();
    EXPECT_EQ(p.savedVar("needParrucca"), true);
    EXPECT_EQ(p.inventoryNames(), (std::vector<std::string>{cap5::kUniform.name, cap5::kMakeUpKit.name}));

    // The night reception: the mop completes the disguise; the reader wants a badge.
    ASSERT_NO_FATAL_FAILURE(leaveBy(100, cap5::kBack));
    ASSERT_NO_FATAL_FAILURE(leaveBy(W - 30, cap5::kNightFront));
    ASSERT_NO_FATAL_FAILURE(leaveBy(cx, cap5::kNightReception));
    ASSERT_TRUE(p.dismiss(kWigNeeded)) << p.where();
    g.advanceMs(3200);
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(50, kCart)) << p.where();
    ASSERT_TRUE(p.dismiss(kCart)) << p.where();
    ASSERT_TRUE(g.runUntil([] { return personaggi::getJrPrefix() == cap5::kNurseCostume; }, 30 * 10)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking(30 * 5)) << p.where();
    ASSERT_TRUE(p.look(p.hotspot("badgeReader"), kReaderRefuses)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kReaderRefusesLast)) << p.where();
    ASSERT_TRUE(p.dismiss(kReaderRefusesLast)) << p.where();
    EXPECT_EQ(p.savedVar("needBadge"), true);

    // The kitchen window now stands open at the back: the badge on its table.
    ASSERT_NO_FATAL_FAILURE(leaveBy(30, cap5::kNightFront));
    ASSERT_NO_FATAL_FAILURE(leaveBy(30, cap5::kBack));
    ASSERT_NO_FATAL_FAILURE(leaveBy(cx + 170, cap5::kKitchen));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("badgeOnTable"), kBadgeOnTable)) << p.where();
    ASSERT_NO_FATAL_FAILURE(leaveBy(50, cap5::kBack));
    ASSERT_NO_FATAL_FAILURE(leaveBy(W - 30, cap5::kNightFront));
    ASSERT_NO_FATAL_FAILURE(leaveBy(cx, cap5::kNightReception));

    // The badge on the reader opens the door to the corridors, where the last third begins.
    ASSERT_TRUE(p.waitUntilWalking(30 * 5)) << p.where();
    ASSERT_TRUE(p.dragItemTo(cap5::kBadge.name, p.hotspot("badgeReader"))) << p.where();
    ASSERT_TRUE(p.dismiss(kBadgeAccepted)) << p.where();
    g.advanceMs(3100);
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.walkTo(W - 30)) << p.where();
    p.pressAction();
    EXPECT_TRUE(headedFor(g, cap5::kCorridor.name)) << p.where();
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
}

}  // namespace
