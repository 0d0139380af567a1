// The back key and the exit button with their press-twice windows, and the two sensor probes.
#include <gtest/gtest.h>

#include "engine/sensors.h"
#include "shell/startup.h"
#include "shell/util.h"
#include "shell/util_hooks.h"
#include "shell_test_util.h"
#include "text/conversation.h"

using namespace shelltest;

namespace {

// The game after its start-up, on the menu; the orderly return to the menu is stood in for.
class KeysTest : public ::testing::Test {
protected:
    // The hook is replaced before the game is built, so no exit can reach the real return. The
    // 3200 ms take the start-up past the splash, and the ASSERT stops a test whose game never got
    // to the menu.
    void SetUp() override {
        util::hooks::table().exitPlease = [this] { ++exits; };
        harness::Options o;
        o.boot = true;
        g = std::make_unique<harness::Game>(o);
        g->advanceMs(3200);
        ASSERT_EQ(g->currentScene(), "menu");
    }
    void TearDown() override {
        g.reset();
    }
    // As a member it is constructed before SetUp replaces exitPlease, and destroyed after TearDown
    // has let the game go.
    harness::KeepHooks keptHooks;  // the real return comes back for the tests that follow

    // One call amounts to one release of the key: a hook run by it counts up by exactly one.
    void back() { g->pressKey("back"); }
    // The texts of the toasts on screen now.
    std::vector<std::string> toasts() const {
        // Only objects on stage are collected, so a toast that was closed but can still be found
        // by name is left out. The cast is unchecked and relies on everything named toastText
        // being a text object.
        std::vector<std::string> out;
        for (const auto& t : g->findAll("toastText"))
            if (t->isOnStage()) out.push_back(static_cast<const engine::TextObject&>(*t).text());
        return out;
    }
    // A list of one, so comparing it with toasts() demands that this toast is showing and no
    // other. Text 235 is the toast of the back key, 236 that of the exit button.
    static std::vector<std::string> only(int textId) { return {conversation::getStory(textId)}; }

    int exits = 0;
    std::unique_ptr<harness::Game> g;
};

}  // namespace

// Had the first release also counted towards leaving, the second would have come within the window
// and quit the application. It shows the first toast instead, so a release spent on a hook leaves
// the window closed.
TEST_F(KeysTest, ABackReleaseWithAHookClosesThatPanelOnly) {
    int closed = 0;
    game::actionOnBack = [&] { ++closed; };
    back();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(game::actionOnBack);
    EXPECT_TRUE(toasts().empty());
    back();
    EXPECT_EQ(closed, 1) << "one release, one run";
    EXPECT_EQ(toasts(), only(235)) << "the count was not touched by the hook";
    EXPECT_FALSE(g->eng().quitting());
}

TEST_F(KeysTest, AHookStoredByTheHookItselfStaysForTheNextRelease) {
    std::vector<std::string> runs;
    game::actionOnBack = [&] {
        runs.push_back("first");
        // This assignment replaces the hook while it is still running. The key handler therefore
        // has to empty the slot before it runs the hook; emptying it afterwards would erase the
        // second one, and runs would end with a single entry.
        game::actionOnBack = [&] { runs.push_back("second"); };
    };
    back();
    back();
    EXPECT_EQ(runs, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(toasts().empty());
}

// The second release comes 2800 ms after the first, inside the 3000 ms window. The frame is larger
// than its text box by 100 across (250 to 350) and 10 down (20 to 30).
TEST_F(KeysTest, TwoBackReleasesWithinTheWindowLeaveTheApplication) {
    back();
    ASSERT_EQ(toasts(), only(235));
    auto frame = g->find("toastFrame");
    ASSERT_TRUE(frame);
    EXPECT_DOUBLE_EQ(frame->x, g->eng().centerX());
    EXPECT_DOUBLE_EQ(frame->y, g->eng().centerY() - 50);
    EXPECT_DOUBLE_EQ(frame->width(), 350) << "a 250 x 20 text box";
    EXPECT_DOUBLE_EQ(frame->height(), 30);
    EXPECT_FALSE(g->eng().quitting());
    g->advanceMs(2800);
    back();
    EXPECT_TRUE(g->eng().quitting());
}

// At 3100 ms the window has closed together with its toast, so the second release counts as a
// first one again.
TEST_F(KeysTest, BackReleasesMoreThanThreeSecondsApartEachShowTheToast) {
    back();
    g->advanceMs(3100);
    EXPECT_TRUE(toasts().empty()) << "the toast goes after 3000 ms";
    back();
    EXPECT_EQ(toasts(), only(235));
    EXPECT_FALSE(g->eng().quitting());
}

// Two ways of ending the window are covered: a second press, which exits and resets it, and 3100
// ms without one. After either, the next press only asks again, so exits stays at 1 to the end.
TEST_F(KeysTest, TheExitButtonAsksTwiceThenReturnsToTheMenu) {
    game::goToMainMenu();
    EXPECT_EQ(toasts(), only(236));
    EXPECT_EQ(exits, 0);
    g->advanceMs(1000);
    game::goToMainMenu();
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(toasts().empty()) << "its toast goes at once";
    game::goToMainMenu();
    EXPECT_EQ(exits, 1) << "the window starts over";
    EXPECT_EQ(toasts(), only(236));
    g->advanceMs(3100);
    EXPECT_TRUE(toasts().empty());
    game::goToMainMenu();
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(toasts(), only(236));
}

// Back, exit button, back and exit button follow within one window's length. Each press finds that
// the other key has just cancelled its own window, so four presses give neither a quit nor an
// exit, and one toast at a time.
TEST_F(KeysTest, OpeningOneWindowClosesTheOther) {
    // Back, then the exit button: the back toast goes and the next back shows it again.
    back();
    g->advanceMs(500);
    game::goToMainMenu();
    EXPECT_EQ(toasts(), only(236));
    back();
    EXPECT_FALSE(g->eng().quitting());
    EXPECT_EQ(toasts(), only(235));
    // And the other way round: the next exit press shows its toast again instead of leaving.
    game::goToMainMenu();
    EXPECT_EQ(exits, 0);
    EXPECT_EQ(toasts(), only(236));
}

// The handler is called directly because its return value matters here: true means the key was
// taken. The empty toast list in between shows that the refused events did not open the window
// either.
TEST_F(KeysTest, OnlyTheReleaseOfBackIsTaken) {
    EXPECT_FALSE(game::onBackKey({"back", engine::KeyEvent::Phase::Down}));
    EXPECT_FALSE(game::onBackKey({"left", engine::KeyEvent::Phase::Up}));
    EXPECT_FALSE(game::onBackKey({"deleteBack", engine::KeyEvent::Phase::Up})) << "only in development runs";
    EXPECT_TRUE(toasts().empty());
    EXPECT_TRUE(game::onBackKey({"back", engine::KeyEvent::Phase::Up}));
    EXPECT_EQ(toasts(), only(235));
}

// Builds its own game because the development option has to be set before the start-up, which the
// fixture has already run.
TEST(KeysInDevelopment, DeleteBackCountsAsBack) {
    harness::Options o;
    o.boot = true;
    o.development = true;
    harness::Game g(o);
    g.advanceMs(3200);
    int closed = 0;
    // The hook refers to a local variable. Running it empties the slot, so it does not outlive the
    // test.
    game::actionOnBack = [&] { ++closed; };
    EXPECT_TRUE(game::onBackKey({"deleteBack", engine::KeyEvent::Phase::Up}));
    EXPECT_EQ(closed, 1);
}

// ---- Sensor probes ---------------------------------------------------------------------------------

namespace {
// Only the time step varies between tests. The gravity value is the same in all readings, so it
// cannot be what separates a proof from no proof.
engine::AccelerometerEvent reading(double dt) {
    engine::AccelerometerEvent e;
    e.deltaTime = dt;
    e.yGravity = -0.3;
    return e;
}
engine::HeadingEvent heading(double magnetic) {
    engine::HeadingEvent h;
    h.magnetic = magnetic;
    return h;
}
}  // namespace

// The start-up begins listening in frame 2. The reading comes about 4 s later and the listener is
// gone within another second, well before the ten-second limit, so the reading ended the probe and
// not the timeout.
TEST(AccelerometerProbe, ARealReadingWithinTenSecondsSaysThereIsOne) {
    harness::Options o;
    o.boot = true;
    harness::Game g(o);
    g.advance(2);
    EXPECT_FALSE(game::accelerometerTester.hasAccelerometer);
    EXPECT_EQ(g.eng().sensors().listenerCount(), 1u);
    g.advanceMs(4000);
    g.eng().sensors().inject(reading(0));
    EXPECT_FALSE(game::accelerometerTester.hasAccelerometer) << "a reading without a time step is no proof";
    g.eng().sensors().inject(reading(1.0 / 30));
    EXPECT_TRUE(game::accelerometerTester.hasAccelerometer);
    g.advanceMs(1000);
    EXPECT_EQ(g.eng().sensors().listenerCount(), 0u) << "the next check stops listening";
    EXPECT_FALSE(game::accelerometerTester.timeoutTimer->isActive());
}

// At 9900 ms the probe still listens, at 10100 ms it has given up. The late reading has a valid
// time step of 0.1 and would have counted earlier; now nobody listens to it.
TEST(AccelerometerProbe, NoReadingInTenSecondsSaysThereIsNone) {
    harness::Options o;
    o.boot = true;
    harness::Game g(o);
    g.advance(2);
    g.advanceMs(9900);
    EXPECT_EQ(g.eng().sensors().listenerCount(), 1u);
    g.advanceMs(200);
    EXPECT_EQ(g.eng().sensors().listenerCount(), 0u);
    EXPECT_FALSE(game::accelerometerTester.hasAccelerometer);
    g.eng().sensors().inject(reading(0.1));
    EXPECT_FALSE(game::accelerometerTester.hasAccelerometer) << "decided for the run";
}

// Headings are compared by their whole degrees: 10.2 and 10.9 both give 10, while 11.0 gives 11.
// An empty compassMoved means undecided. The game is not booted, so the accelerometer probe adds
// no listener to the counts.
TEST(CompassProbe, AChangeOfAWholeDegreeSaysItMoves) {
    harness::Game g;
    game::compassTester.startTest();
    EXPECT_FALSE(game::compassTester.compassMoved.has_value());
    g.eng().sensors().inject(heading(10.2));
    g.eng().sensors().inject(heading(10.9));
    EXPECT_FALSE(game::compassTester.compassMoved.has_value()) << "the same whole degree";
    g.advanceMs(2000);
    g.eng().sensors().inject(heading(11.0));
    EXPECT_EQ(game::compassTester.compassMoved, std::optional<bool>(true));
    g.advanceMs(1000);
    EXPECT_EQ(g.eng().sensors().listenerCount(), 0u);
}

// One heading alone proves nothing, as there is none to compare it with. The 200 it leaves behind
// outlives the first test, which is why a single 90 in the second test is already a change.
TEST(CompassProbe, TenQuietSecondsSayItDoesNotMoveAndALaterTestCanStillSayItDoes) {
    harness::Game g;
    game::compassTester.startTest();
    g.eng().sensors().inject(heading(200.5));
    g.advanceMs(9900);
    EXPECT_FALSE(game::compassTester.compassMoved.has_value());
    g.advanceMs(200);
    EXPECT_EQ(game::compassTester.compassMoved, std::optional<bool>(false));
    EXPECT_EQ(g.eng().sensors().listenerCount(), 0u);

    game::compassTester.startTest();
    EXPECT_EQ(game::compassTester.compassMoved, std::optional<bool>(false)) << "a new test keeps the old result";
    g.eng().sensors().inject(heading(90));
    EXPECT_EQ(game::compassTester.compassMoved, std::optional<bool>(true)) << "differs from the last heading seen";
}

// Stopping all timers also stops the one that would have ended the probe. The count is read after
// one more heading, so a listener that takes itself away when it is next called passes too.
TEST(CompassProbe, AReturnToTheMenuMidTestLeavesNoListenerBehind) {
    harness::Game g;
    game::compassTester.startTest();
    game::compassTester.startTest();
    EXPECT_EQ(g.eng().sensors().listenerCount(), 1u) << "one listener however often it starts";
    g.advanceMs(3000);
    util::stopAllTimers();
    g.eng().sensors().inject(heading(5));
    EXPECT_EQ(g.eng().sensors().listenerCount(), 0u);
    EXPECT_FALSE(game::compassTester.compassMoved.has_value());

    util::exiting = true;
    game::compassTester.startTest();
    EXPECT_EQ(g.eng().sensors().listenerCount(), 0u) << "no probe while the return runs";
    // The flag is global and is put back by hand. The check above is an EXPECT, which does not
    // leave the function when it fails, so this line is reached either way.
    util::exiting = false;
}
