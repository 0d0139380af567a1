// The hospice's locker room: in through the window from the back, Renee's locker only commented
// before the uniform and opened with 8-7-8 after it (the kit, the page, the locker number used
// up), the colleague's locker only commented before the old man's talk and opened with 7-0-1
// after it (the letter, and Renee's locker into her scene), wrong codes and the close button
// leaving them shut, and the lockers standing open quietly on later visits.
#include <gtest/gtest.h>

#include "chapters/cap5/cap5.h"
#include "engine/audio_recording.h"
#include "engine/engine.h"
#include "play/inventario.h"
#include "play/locker.h"
#include "tests/chapters/cap5/cap5_steps.h"

namespace {

using namespace cap5steps;
using namespace cap5::lines;

class Cap5LockerRoom : public Chapter5Test {
protected:
    void give(const play::Item& item) { inventario::addItem(item.record(), true); }

    // Turns the three wheels to the code as a finger would leave them, then a short touch on the
    // last wheel (the lock reads its wheels after a release), and waits for two of its checks.
    void dial(const std::vector<int>& code) {
        for (int n = 1; n <= 3; ++n) locker::wheel(n)->scrollToPosition(0, -50.0 * code[n - 1]);
        const engine::Point c = harness::Game::centreOf(*locker::wheel(3)->surface());
        g.touch(engine::TouchPhase::Began, c.x, c.y, 4);
        g.touch(engine::TouchPhase::Ended, c.x, c.y, 4);
        g.advanceMs(2100);
    }
    // The lock's close button, tapped.
    void closeLock() {
        ASSERT_TRUE(g.tap("exitButton"));
        g.advanceMs(1500);
    }
    // Examines a locker and taps its comment away: the lock shows.
    void openLockOf(const std::string& lock, int comment) {
        ASSERT_TRUE(p.waitUntilWalking()) << p.where();
        ASSERT_TRUE(p.lookAndDismiss(p.hotspot(lock), comment)) << p.where();
        g.advance(3);
        ASSERT_TRUE(locker::isShowing()) << "the comment's dismissal opens the lock";
    }
    double lastLockerX() { return g.findAll("locker").empty() ? 0 : g.find("colleagueLocker")->x; }
};

TEST_F(Cap5LockerRoom, InThroughTheWindowTheLockersOnlyComment) {
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kLockerRoom, cap5::kBack, {{"talkedRasta", true}}));
    EXPECT_EQ(p.savedVar("lastScene"), cap5::kLockerRoom.name);
    EXPECT_EQ(timesPlayed("landingIn"), 1) << "in through the window";
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    EXPECT_NEAR(p.heroX(), 200, 2) << "from x 150 to 200";
    // Renee's locker is the first of the row, the colleague's the last, on every canvas.
    EXPECT_DOUBLE_EQ(g.find("reneeLocker")->x, 205);
    EXPECT_LT(lastLockerX(), g.eng().contentWidth() - 150);
    for (auto [lock, comment] : {std::pair{"reneeLockerLock", kReneeLockerShut}, {"colleagueLockerLock", kColleagueLockerShut}}) {
        ASSERT_TRUE(p.lookAndDismiss(p.hotspot(lock), comment)) << lock << " " << p.where();
        g.advance(3);
        EXPECT_FALSE(locker::isShowing()) << lock << " only comments";
    }
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("lockerRoomDoor"), kLockerDoor)) << p.where();
    ASSERT_TRUE(p.look(p.hotspot("lockerRoomWindowExit"))) << p.where();
    EXPECT_TRUE(headedFor(g, cap5::kBack.name)) << p.where();
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
}

TEST_F(Cap5LockerRoom, ReneesLockerOpensWithHerCodeOnlyAndGivesTheKit) {
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kLockerRoom, cap5::kBack, {{"talkedRasta", true}, {"divisaTaken", true}}));
    give(cap5::kUniform);
    give(cap5::kLockerNumber);
    // A wrong code leaves it shut; so does the close button.
    ASSERT_NO_FATAL_FAILURE(openLockOf("reneeLockerLock", kReneeLockerTry));
    dial({8, 7, 7});
    EXPECT_TRUE(locker::isShowing());
    EXPECT_EQ(p.savedVar("armadioReneeOpened"), nullptr);
    ASSERT_NO_FATAL_FAILURE(closeLock());
    EXPECT_FALSE(locker::isShowing());
    EXPECT_EQ(p.savedVar("armadioReneeOpened"), nullptr);
    EXPECT_TRUE(p.hotspot("reneeLockerLock")) << "still locked";
    // The right code opens it.
    ASSERT_NO_FATAL_FAILURE(openLockOf("reneeLockerLock", kReneeLockerTry));
    dial({8, 7, 8});
    EXPECT_FALSE(locker::isShowing());
    EXPECT_EQ(p.savedVar("armadioReneeOpened"), true);
    EXPECT_EQ(timesPlayed("locker"), 1) << "half a second after it opens";
    ASSERT_TRUE(p.dismiss(kLockerOpened)) << p.where();
    EXPECT_EQ(p.hotspot("reneeLockerLock"), nullptr);
    EXPECT_EQ(p.inventoryNames(), std::vector<std::string>{cap5::kUniform.name}) << "the locker number is used up";
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("makeUpKit"), kMakeUpKitInLocker)) << p.where();
    g.advance(5);
    EXPECT_EQ(p.savedVar("trousseTaken"), true);
    EXPECT_EQ(p.savedVar("needParrucca"), true);
    EXPECT_EQ(p.inventoryNames(), (std::vector<std::string>{cap5::kUniform.name, cap5::kMakeUpKit.name}));
    EXPECT_EQ(p.hotspot("makeUpKit"), nullptr);
    const int pages = timesPlayed("page");
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("newspaperPage"), kNewspaperPage)) << p.where();
    EXPECT_EQ(timesPlayed("page"), pages + 1);

    // A later visit: the locker stands open with its page, the kit gone, no line and no clang.
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kLockerRoom, cap5::kLockerToilets));
    const int clangs = timesPlayed("locker");
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    g.advanceMs(1000);
    EXPECT_EQ(timesPlayed("locker"), clangs);
    EXPECT_EQ(p.lineId(), 0);
    EXPECT_EQ(p.hotspot("reneeLockerLock"), nullptr);
    EXPECT_EQ(g.find("makeUpKit"), nullptr);
    EXPECT_TRUE(p.hotspot("newspaperPage"));
}

TEST_F(Cap5LockerRoom, AfterTheOldMansTalkTheColleaguesLockerLeadsToRenee) {
    const nlohmann::json vars = {{"divisaTaken", true}, {"armadioReneeOpened", true}, {"trousseTaken", true},
                                 {"nonnoFigoTalked", true}};
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kLockerRoom, cap5::kGrandpa, vars));
    ASSERT_TRUE(p.waitForLine(kLockerReturn)) << p.where();
    EXPECT_NEAR(p.heroX(), g.eng().centerX(), 1);
    ASSERT_TRUE(p.nextLine()) << p.where();
    ASSERT_TRUE(p.waitForLine(kLockerReturnLast)) << p.where();
    ASSERT_TRUE(p.nextLine()) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    EXPECT_EQ(p.hotspot("lockerRoomWindowExit"), nullptr) << "the window is shut for good";
    EXPECT_EQ(p.hotspot("reneeLockerOpen"), nullptr) << "not before the colleague's locker";
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("lockerRoomDoor"), kLockerDoorLater)) << p.where();

    ASSERT_NO_FATAL_FAILURE(openLockOf("colleagueLockerLock", kColleagueLockerTry));
    dial({7, 0, 2});
    EXPECT_TRUE(locker::isShowing());
    EXPECT_EQ(p.savedVar("armadioCollegaOpened"), nullptr);
    dial({7, 0, 1});
    EXPECT_FALSE(locker::isShowing());
    EXPECT_EQ(p.savedVar("armadioCollegaOpened"), true);
    ASSERT_TRUE(p.dismiss(kLockerOpened)) << p.where();
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("reneeLetter"), kReneeLetter)) << p.where();
    const int irons = timesPlayed("doorIron");
    ASSERT_TRUE(p.look(p.hotspot("reneeLockerOpen"), kReneeLockerAfter)) << p.where();
    EXPECT_EQ(timesPlayed("doorIron"), irons + 1);
    ASSERT_TRUE(p.dismiss(kReneeLockerAfter)) << p.where();
    EXPECT_TRUE(headedFor(g, cap5::kReneeDead.name)) << p.where();
}

TEST_F(Cap5LockerRoom, BackFromTheToiletsAfterTheTalkTheLinesComeAgain) {
    const nlohmann::json vars = {{"nonnoFigoTalked", true}, {"armadioCollegaOpened", true}, {"armadioReneeOpened", true}};
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kLockerRoom, cap5::kLockerToilets, vars));
    ASSERT_TRUE(p.waitForLine(kLockerReturn)) << p.where();
    ASSERT_TRUE(p.nextLine()) << p.where();
    ASSERT_TRUE(p.dismiss(kLockerReturnLast)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    EXPECT_GT(p.heroX(), g.eng().centerX()) << "in from the right";
    EXPECT_TRUE(p.hotspot("reneeLetter")) << "the colleague's locker stands open";
    EXPECT_TRUE(p.hotspot("reneeLockerOpen"));
    ASSERT_TRUE(p.look(p.hotspot("toToilets"))) << p.where();
    EXPECT_TRUE(headedFor(g, cap5::kLockerToilets.name)) << p.where();
}

}  // namespace
