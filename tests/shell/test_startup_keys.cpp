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

// The game after its start-up, with a stand-in for the widgets' toast that records each toast.
class KeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        util::hooks::table().newToast = [this](const std::string& text, double x, double y, double w, double h,
                                               std::function<void()>, std::optional<bool> autoRemove, double ms) {
            auto group = engine::newGroup(nullptr);
            group->name = "toast";
            toasts.push_back({text, x, y, w, h, autoRemove.has_value(), ms, group});
            if (autoRemove) g->eng().timers().performWithDelay(ms, [group](const engine::TimerEvent&) { group->removeSelf(); });
            return group;
        };
        util::hooks::table().exitPlease = [this] { ++exits; };
        harness::Options o;
        o.boot = true;
        g = std::make_unique<harness::Game>(o);
        g->advanceMs(3200);
        ASSERT_EQ(g->currentScene(), "menu");
    }
    void TearDown() override {
        g.reset();
        util::hooks::table().newToast = nullptr;
        util::hooks::table().exitPlease = nullptr;
    }

    void back() { g->pressKey("back"); }
    size_t toastsShown() const { return toasts.size(); }
    bool toastOnStage(size_t i) const { return toasts.at(i).group->isOnStage(); }

    struct Toast {
        std::string text;
        double x, y, w, h;
        bool autoRemove;
        double ms;
        engine::GroupPtr group;
    };
    std::vector<Toast> toasts;
    int exits = 0;
    std::unique_ptr<harness::Game> g;
};

}  // namespace

TEST_F(KeysTest, ABackReleaseWithAHookClosesThatPanelOnly) {
    int closed = 0;
    game::actionOnBack = [&] { ++closed; };
    back();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(game::actionOnBack);
    EXPECT_EQ(toastsShown(), 0u);
    back();
    EXPECT_EQ(closed, 1) << "one release, one run";
    EXPECT_EQ(toastsShown(), 1u) << "the count was not touched by the hook";
    EXPECT_FALSE(g->eng().quitting());
}

TEST_F(KeysTest, AHookStoredByTheHookItselfStaysForTheNextRelease) {
    std::vector<std::string> runs;
    game::actionOnBack = [&] {
        runs.push_back("first");
        game::actionOnBack = [&] { runs.push_back("second"); };
    };
    back();
    back();
    EXPECT_EQ(runs, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(toastsShown(), 0u);
}

TEST_F(KeysTest, TwoBackReleasesWithinTheWindowLeaveTheApplication) {
    back();
    ASSERT_EQ(toastsShown(), 1u);
    const auto& t = toasts[0];
    EXPECT_EQ(t.text, conversation::getStory(235));
    EXPECT_DOUBLE_EQ(t.x, g->eng().centerX());
    EXPECT_DOUBLE_EQ(t.y, g->eng().centerY());
    EXPECT_EQ(t.w, 250);
    EXPECT_EQ(t.h, 20);
    EXPECT_TRUE(t.autoRemove);
    EXPECT_EQ(t.ms, 3000);
    EXPECT_FALSE(g->eng().quitting());
    g->advanceMs(2800);
    back();
    EXPECT_EQ(toastsShown(), 1u);
    EXPECT_TRUE(g->eng().quitting());
}

TEST_F(KeysTest, BackReleasesMoreThanThreeSecondsApartEachShowTheToast) {
    back();
    g->advanceMs(3100);
    EXPECT_FALSE(toastOnStage(0));
    back();
    EXPECT_EQ(toastsShown(), 2u);
    EXPECT_TRUE(toastOnStage(1));
    EXPECT_FALSE(g->eng().quitting());
}

TEST_F(KeysTest, TheExitButtonAsksTwiceThenReturnsToTheMenu) {
    game::goToMainMenu();
    ASSERT_EQ(toastsShown(), 1u);
    EXPECT_EQ(toasts[0].text, conversation::getStory(236));
    EXPECT_EQ(exits, 0);
    g->advanceMs(1000);
    game::goToMainMenu();
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(toastOnStage(0)) << "its toast goes at once";
    game::goToMainMenu();
    EXPECT_EQ(exits, 1) << "the window starts over";
    EXPECT_EQ(toastsShown(), 2u);
    g->advanceMs(3100);
    game::goToMainMenu();
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(toastsShown(), 3u);
}

TEST_F(KeysTest, OpeningOneWindowClosesTheOther) {
    // Back, then the exit button: the back toast goes and the next back shows it again.
    back();
    g->advanceMs(500);
    game::goToMainMenu();
    EXPECT_FALSE(toastOnStage(0));
    EXPECT_TRUE(toastOnStage(1));
    back();
    EXPECT_FALSE(g->eng().quitting());
    EXPECT_EQ(toastsShown(), 3u);
    EXPECT_FALSE(toastOnStage(1));
    // And the other way round: the next exit press shows its toast again instead of leaving.
    game::goToMainMenu();
    EXPECT_EQ(exits, 0);
    EXPECT_EQ(toastsShown(), 4u);
}

TEST_F(KeysTest, OnlyTheReleaseOfBackIsTaken) {
    EXPECT_FALSE(game::onBackKey({"back", engine::KeyEvent::Phase::Down}));
    EXPECT_FALSE(game::onBackKey({"left", engine::KeyEvent::Phase::Up}));
    EXPECT_FALSE(game::onBackKey({"deleteBack", engine::KeyEvent::Phase::Up})) << "only in development runs";
    EXPECT_EQ(toastsShown(), 0u);
    EXPECT_TRUE(game::onBackKey({"back", engine::KeyEvent::Phase::Up}));
    EXPECT_EQ(toastsShown(), 1u);
}

TEST(KeysInDevelopment, DeleteBackCountsAsBack) {
    harness::Options o;
    o.boot = true;
    o.development = true;
    harness::Game g(o);
    g.advanceMs(3200);
    int closed = 0;
    game::actionOnBack = [&] { ++closed; };
    EXPECT_TRUE(game::onBackKey({"deleteBack", engine::KeyEvent::Phase::Up}));
    EXPECT_EQ(closed, 1);
}

TEST(KeysWithoutToasts, TheWindowsWorkBeforeTheWidgetsExist) {
    util::hooks::table().newToast = nullptr;
    harness::Options o;
    o.boot = true;
    harness::Game g(o);
    g.advanceMs(3200);
    g.pressKey("back");
    EXPECT_FALSE(g.eng().quitting());
    g.pressKey("back");
    EXPECT_TRUE(g.eng().quitting());
}

// ---- Sensor probes ---------------------------------------------------------------------------------

namespace {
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
    util::exiting = false;
}
