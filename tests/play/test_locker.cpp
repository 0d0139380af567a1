// The combination lock opened from a room's drawer: the wheels, the check, the close button.
#include "engine/engine.h"
#include "play/locker.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "shell/util_frame.h"
#include "shell/util_saved.h"
#include "tests/play/test_room_example.h"
#include "tests/shell/shell_test_util.h"

namespace roomtest {
namespace {

TEST(LockerWheel, AWheelShowsADigitOnlyCloseToItsPlace) {
    struct Case {
        double y;
        int digit;
    };
    for (const Case c : {Case{0, 0}, Case{12.9, 0}, Case{-12.9, 0}, Case{-13, -1}, Case{-50, 1}, Case{-62, 1},
                         Case{-63, -1}, Case{-37.5, 1}, Case{-37, -1}, Case{-450, 9}, Case{-462.5, 9}, Case{-470, -1}})
        EXPECT_EQ(locker::digitAt(c.y), c.digit) << "offset " << c.y;
}

class LockerTest : public RoomTest {
protected:
    void SetUp() override {
        enterCellar();
        ASSERT_TRUE(look("drawer"));
        ASSERT_TRUE(p.nextLine());  // the comment's dismissal opens the lock
        ASSERT_TRUE(locker::isShowing());
    }
    // Turns a wheel to an offset, as a finger that left it there would.
    void setWheel(int n, int digit) { locker::wheel(n)->scrollToPosition(0, -50.0 * digit); }
    engine::Point wheelCentre(int n) { return harness::Game::centreOf(*locker::wheel(n)->surface()); }
    // A short touch on a wheel: down and up where it went down.
    void touchWheel(int n) {
        const engine::Point c = wheelCentre(n);
        g.touch(engine::TouchPhase::Began, c.x, c.y, 4);
        g.touch(engine::TouchPhase::Ended, c.x, c.y, 4);
    }
    bool opened() { return p.savedVar("drawerOpen") == true; }
    int ticks() {
        int n = 0;
        for (const auto& r : shelltest::rec().records())
            if (r.op == "play" && r.sound.find("ticking") != std::string::npos) ++n;
        return n;
    }
};

TEST_F(LockerTest, TheLockCoversTheRoomAndStopsWalking) {
    EXPECT_FALSE(util::isInPopupGameMode);
    ASSERT_NE(g.find("lockerFace"), nullptr);
    for (int n = 1; n <= 3; ++n) {
        auto w = locker::wheel(n);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(locker::shownDigit(n), 0);
    }
    EXPECT_DOUBLE_EQ(wheelCentre(2).x, g.eng().centerX());
    EXPECT_DOUBLE_EQ(wheelCentre(1).x, g.eng().centerX() - 75);
    // Walking does nothing while it is open.
    const double x = p.heroX();
    p.holdArrow("r");
    g.advance(10);
    p.releaseArrow();
    EXPECT_DOUBLE_EQ(p.heroX(), x);
}

TEST_F(LockerTest, TheRightCodeOpensAtTheNextCheckAfterARelease) {
    setWheel(1, 3);
    setWheel(2, 7);
    setWheel(3, 1);
    g.advanceMs(2100);  // the code shows, but no finger has let go of a wheel yet
    EXPECT_TRUE(locker::isShowing());
    EXPECT_FALSE(opened());
    touchWheel(2);
    g.advanceMs(1000);
    EXPECT_TRUE(opened());
    EXPECT_FALSE(locker::isShowing());
    EXPECT_TRUE(util::isInPopupGameMode);  // at once
    ASSERT_NE(g.find("popupGame"), nullptr);
    g.advanceMs(520);
    EXPECT_EQ(g.find("popupGame"), nullptr);  // the picture goes 500 ms later
    EXPECT_EQ(locker::wheel(1), nullptr);
}

TEST_F(LockerTest, AWrongCodeOrAWheelBetweenDigitsNeverOpens) {
    setWheel(1, 3);
    setWheel(2, 7);
    setWheel(3, 2);
    touchWheel(3);
    g.advanceMs(3000);
    EXPECT_FALSE(opened());
    // The last wheel a little off its 1: no digit shows there.
    locker::wheel(3)->scrollToPosition(0, -63);
    touchWheel(3);
    g.advanceMs(2000);
    EXPECT_EQ(locker::shownDigit(3), -1);
    EXPECT_FALSE(opened());
    EXPECT_TRUE(locker::isShowing());
    // Within 13 units of it, it shows 1 and opens.
    locker::wheel(3)->scrollToPosition(0, -62);
    touchWheel(3);
    g.advanceMs(1000);
    EXPECT_TRUE(opened());
}

TEST_F(LockerTest, AWheelStillHeldDoesNotOpenTheLock) {
    setWheel(1, 3);
    setWheel(2, 7);
    setWheel(3, 1);
    const engine::Point c = wheelCentre(1);
    g.touch(engine::TouchPhase::Began, c.x, c.y, 4);  // the finger rests on a wheel
    g.advanceMs(2500);
    EXPECT_FALSE(opened());
    g.touch(engine::TouchPhase::Ended, c.x, c.y, 4);
    g.advanceMs(1000);
    EXPECT_TRUE(opened());
}

TEST_F(LockerTest, WheelsTurnedByHandToTheCodeOpenTheLock) {
    // A finger pushes each wheel up by 50 units a digit, rests a frame so that the wheel does not
    // glide on, and lets go; the last release leaves the code showing.
    const int code[3] = {3, 7, 1};
    for (int n = 1; n <= 3; ++n) {
        const engine::Point c = wheelCentre(n);
        const double to = c.y - 50.0 * code[n - 1];
        g.touch(engine::TouchPhase::Began, c.x, c.y, 4);
        for (int i = 1; i <= 10; ++i) g.touch(engine::TouchPhase::Moved, c.x, c.y + (to - c.y) * i / 10, 4);
        g.touch(engine::TouchPhase::Moved, c.x, to, 4);
        g.touch(engine::TouchPhase::Ended, c.x, to, 4);
        EXPECT_EQ(locker::shownDigit(n), code[n - 1]) << "wheel " << n;
    }
    EXPECT_FALSE(opened());  // not before the next check
    g.advanceMs(1000);
    EXPECT_TRUE(opened());
    EXPECT_FALSE(locker::isShowing());
}

TEST_F(LockerTest, TheLockIsTheOnePublishedUnderItsModulesName) {
    EXPECT_TRUE(cap5_ospizioLocker::isShowing());
    EXPECT_EQ(cap5_ospizioLocker::wheel(1), locker::wheel(1));
    cap5_ospizioLocker::hide();
    EXPECT_FALSE(locker::isShowing());
    g.advanceMs(600);
    bool opened = false;
    cap5_ospizioLocker::show({0, 0, 0}, [&] { opened = true; });
    ASSERT_TRUE(locker::isShowing());
    touchWheel(1);  // every wheel rests at 0
    g.advanceMs(1000);
    EXPECT_TRUE(opened);
}

TEST_F(LockerTest, ALockOpenedAgainBeforeTheOldPictureWentStillWorks) {
    // Closed with its button and opened again at once by the room: the old picture goes 500 ms
    // later, and the new lock keeps its wheels and opens on its code.
    ASSERT_TRUE(g.tap("exitButton"));
    bool opened = false;
    locker::show({0, 0, 2}, [&] { opened = true; });
    ASSERT_TRUE(locker::isShowing());
    g.advanceMs(600);
    EXPECT_EQ(g.findAll("popupGame").size(), 1u);
    ASSERT_NE(locker::wheel(3), nullptr);
    EXPECT_EQ(locker::shownDigit(3), 0);
    setWheel(3, 2);
    touchWheel(3);
    g.advanceMs(1000);
    EXPECT_TRUE(opened);
    EXPECT_FALSE(locker::isShowing());
}

TEST_F(LockerTest, TurningAWheelTicksAndATapDoesNot) {
    shelltest::rec().clearRecords();
    touchWheel(1);
    EXPECT_EQ(ticks(), 0);
    const engine::Point c = wheelCentre(2);
    g.drag(c, engine::Point{c.x, c.y - 40}, 8, 4);
    EXPECT_EQ(ticks(), 1);
    EXPECT_LT(locker::wheel(2)->contentPosition().y, -20);  // it turned
    g.advanceMs(700);
    int stops = 0;
    for (const auto& r : shelltest::rec().records())
        if (r.op == "stop" && r.channel == 3) ++stops;
    EXPECT_GE(stops, 2);  // the effect is stopped 300 and 600 ms after the release
}

TEST_F(LockerTest, ASecondShowWhileOpenIsSkipped) {
    setWheel(1, 3);
    bool other = false;
    locker::show({0, 0, 0}, [&] { other = true; });
    EXPECT_EQ(g.findAll("popupGame").size(), 1u);
    EXPECT_EQ(locker::shownDigit(1), 3);  // the same lock, as it was
    touchWheel(1);
    g.advanceMs(1100);
    EXPECT_FALSE(other);
}

TEST_F(LockerTest, TheCloseButtonClosesWithoutOpeningAndTheDrawerCanTryAgain) {
    setWheel(1, 3);
    setWheel(2, 7);
    setWheel(3, 1);
    ASSERT_TRUE(g.tap("exitButton"));
    EXPECT_FALSE(locker::isShowing());
    EXPECT_TRUE(util::isInPopupGameMode);
    g.advanceMs(1500);
    EXPECT_FALSE(opened());
    EXPECT_EQ(g.find("popupGame"), nullptr);
    // Walking works again, and the drawer opens the lock afresh.
    EXPECT_TRUE(walker::canWalk);
    ASSERT_TRUE(look("drawer"));
    ASSERT_TRUE(p.nextLine());
    EXPECT_TRUE(locker::isShowing());
    EXPECT_EQ(locker::shownDigit(1), 0);
}

}  // namespace
}  // namespace roomtest
