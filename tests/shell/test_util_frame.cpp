// The timer registry, the per-frame driver with the play-time count, and the layout basics.
#include <gtest/gtest.h>

#include "engine/network_fake.h"
#include "shell/util.h"
#include "shell_test_util.h"

using nlohmann::json;
using namespace shelltest;

namespace {

// Each test gets its own game, because gtest builds a new fixture object per test. The member g
// exists before SetUp runs, so util::init() finds a running game and the frame driver is in place
// before the first timer is made.
class TimerTest : public ::testing::Test {
protected:
    void SetUp() override { util::init(); }
    harness::Game g;
};

}  // namespace

TEST_F(TimerTest, ATimerFiresItsIterationsWithTheTickNumber) {
    std::vector<int> ticks;
    // Three ticks of 100 ms end well inside the 1000 ms advanced, so a fourth tick would show up
    // in the list.
    auto t = util::makeTimer(100, [&](const engine::TimerEvent& e) { ticks.push_back(e.count); }, 3);
    ASSERT_TRUE(t);
    g.advanceMs(1000);
    EXPECT_EQ(ticks, std::vector<int>({1, 2, 3}));

    int once = 0;
    util::makeTimer(50, [&] { ++once; });
    g.advanceMs(500);
    EXPECT_EQ(once, 1) << "one iteration when none is given";

    // Both 0 and -1 mean no end. A frame lasts 1000 / 30, about 33.3 ms, yet a 10 ms timer fires
    // once in it and does not catch up, so 20 frames give 20 ticks and not 66.
    for (int endless : {0, -1}) {
        int n = 0;
        auto r = util::makeTimer(10, [&] { ++n; }, endless);
        g.advance(20);
        EXPECT_EQ(n, 20) << "a 10 ms timer ticks once a frame, without end";
        // The callback holds a reference to n, which dies with this pass of the loop. Left
        // running, the timer would write to it during the next pass.
        g.eng().timers().cancel(r);
    }
}

TEST_F(TimerTest, WhileExitingNoTimerStarts) {
    util::exiting = true;
    bool fired = false;
    // Both callback forms, with and without the event, have to be refused, and the caller gets a
    // null handle it must be ready for.
    EXPECT_EQ(util::makeTimer(10, [&] { fired = true; }), nullptr);
    EXPECT_EQ(util::makeTimer(10, [&](const engine::TimerEvent&) { fired = true; }, 0), nullptr);
    // The flag is cleared before the frames run, so a timer that had only been held back while
    // exiting would fire now and fail the test.
    util::exiting = false;
    g.advance(30);
    EXPECT_FALSE(fired);
    EXPECT_EQ(util::registeredTimerCount(), 0u);
}

TEST_F(TimerTest, StopAllTimersCancelsWhatRunsAndEmptiesTheRegistry) {
    int fired = 0;
    std::vector<engine::TimerHandle> handles;
    // Four timers of 50 ms finish within the 200 ms below; the six of 5000 ms are still waiting
    // when everything is stopped.
    for (int i = 0; i < 10; ++i) handles.push_back(util::makeTimer(i < 4 ? 50 : 5000, [&] { ++fired; }));
    g.advanceMs(200);
    EXPECT_EQ(fired, 4);
    util::stopAllTimers();
    EXPECT_EQ(util::registeredTimerCount(), 0u);
    for (int i = 4; i < 10; ++i) EXPECT_TRUE(handles[i]->isCancelled());
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(handles[i]->isFinished()) << "a finished timer stays finished";
    // A second stop meets an empty registry and must do no harm. The 6000 ms after it outlast the
    // 5000 ms timers, so one that escaped cancelling would raise fired above 4.
    util::stopAllTimers();
    g.advanceMs(6000);
    EXPECT_EQ(fired, 4);
}

TEST_F(TimerTest, ATimerStartedByATimerIsInTheRegistryToo) {
    int chained = 0;
    util::makeTimer(100, [&] { util::makeTimer(100, [&] { ++chained; }); });
    // At 150 ms the outer timer has fired and the inner one, started at about 100 ms, is not due
    // until about 200 ms.
    g.advanceMs(150);
    EXPECT_EQ(util::registeredTimerCount(), 1u) << "the finished one left, its follower is in";
    util::stopAllTimers();
    g.advanceMs(500);
    EXPECT_EQ(chained, 0);
}

TEST_F(TimerTest, FinishedTimersDoNotPileUpInTheRegistry) {
    for (int i = 0; i < 1000; ++i) {
        util::makeTimer(10, [] {});
        g.advance();
    }
    // The bound is 2 and not 0, since a timer that has just finished may still be listed when the
    // count is taken.
    EXPECT_LE(util::registeredTimerCount(), 2u);
}

TEST(PlayTime, CountsTheRealLengthOfEachFrameWhileAGameIsPlayed) {
    harness::Game g;
    util::init();
    // The first nine frames after init are not counted, so the 30 frames after newGame are exactly
    // the counted ones.
    g.advance(9);
    util::newGame();
    g.advance(30);
    ASSERT_TRUE(util::gameData["playedForSec"].is_number());
    // Despite its key the value is in milliseconds: 30 frames of 1000 / 30 ms make 1000.
    EXPECT_NEAR(util::gameData["playedForSec"].get<double>(), 1000, 1e-6) << "30 frames are one second";
    EXPECT_FALSE(stored(g, "gameFile.txt").contains("playedForSec")) << "in memory only";
    // Writing any variable saves the whole record, and that carries the play time to the file.
    util::setVar("x", 1);
    EXPECT_NEAR(stored(g, "gameFile.txt")["playedForSec"].get<double>(), 1000, 1e-6);
}

TEST(PlayTime, StandsStillOnTheMenuInABonusEpisodeAndWithoutASavedGame) {
    harness::Game g;
    util::init();
    // Forty frames also use up the uncounted start, so the missing count further down is due to
    // the menu and the episode alone. Without a saved game the driver must not create a record
    // either.
    g.advance(40);
    EXPECT_TRUE(util::gameData.is_null());
    util::newGame();
    util::nowOnMenu(true);
    g.advance(30);
    EXPECT_FALSE(util::gameData.contains("playedForSec"));
    util::nowOnMenu(false);
    util::isOnExtra = true;
    g.advance(30);
    EXPECT_FALSE(util::gameData.contains("playedForSec"));
    EXPECT_FALSE(util::extraData.contains("playedForSec"));
    util::isOnExtra = false;
    // Three frames of 33.3 ms give 100, which shows that nothing was added late for the 60 frames
    // spent standing still.
    g.advance(3);
    EXPECT_NEAR(util::gameData["playedForSec"].get<double>(), 100, 1e-6);
}

TEST(PlayTime, StartsOnTheTenthFrameAfterUtilLoads) {
    harness::Game g;
    util::newGame();
    util::init();
    g.advance(9);
    EXPECT_FALSE(util::gameData.contains("playedForSec"));
    g.advance();
    EXPECT_NEAR(util::gameData["playedForSec"].get<double>(), 1000.0 / 30, 1e-9);
    EXPECT_EQ(util::frameCount, 10);
}

// This uses no TimerTest fixture, because its SetUp would call util::init() before the snow could
// be seen standing still.
TEST(FrameDriver, StepsTheWeatherEveryFrame) {
    harness::Game g;
    util::makeSnowing(util::Area(284.5, 160, 569, 320));
    g.advance(3);
    EXPECT_EQ(util::snowGroup()->children().size(), 0u) << "nothing falls before util is loaded";
    util::init();
    util::init();  // loading util twice registers one driver
    g.advance(1);
    EXPECT_EQ(util::frameCount, 1);
    const size_t burst = util::snowGroup()->children().size();
    EXPECT_GT(burst, 0u);
    g.advance(1);
    EXPECT_EQ(util::frameCount, 2);
    EXPECT_GT(util::snowGroup()->children().size(), burst) << "a flake more every frame";
}

TEST(Layout, ButtonPositionsOnWideAndNarrowCanvases) {
    const struct {
        int deviceW, deviceH;
        // The right position mirrors the left one on a canvas scaled to 320 high: 1138 x 640
        // becomes 569 wide, and 569 - 100 = 469; 960 x 640 becomes 480 wide, and 480 - 80 = 400.
        double left, right;
    } cases[] = {{1138, 640, 100, 469}, {960, 640, 80, 400}};
    for (const auto& c : cases) {
        harness::Options o;
        o.deviceWidth = c.deviceW;
        o.deviceHeight = c.deviceH;
        harness::Game g(o);
        auto text = engine::newRect(nullptr, 0, 0, 100, 10);
        EXPECT_DOUBLE_EQ(util::buttonPos(text.get(), "l"), c.left) << c.deviceW;
        EXPECT_DOUBLE_EQ(util::buttonPos(text.get(), "r"), c.right) << c.deviceW;
        // A side other than "l" counts as right.
        EXPECT_DOUBLE_EQ(util::buttonPos(text.get(), "anything"), c.right);
        text->removeSelf();
    }
}

TEST(Layout, BottomAlignment) {
    harness::Game g;
    EXPECT_DOUBLE_EQ(util::bottom(), 260);
    auto bg = engine::newRect(nullptr, 284.5, 160, 569, 320);
    auto obj = engine::newRect(nullptr, 10, 10, 20, 40);
    // The background is centred at 160 and 320 high, so its lower edge is at 320; half the
    // object's height of 40 comes off, leaving 300.
    EXPECT_DOUBLE_EQ(util::calcBottom(obj.get(), bg.get()), 300);
    EXPECT_EQ(util::calcBottom(nullptr, bg.get()), 0);
    EXPECT_EQ(util::calcBottom(obj.get(), nullptr), 0);
    util::SetItemYToBottom(obj.get(), bg.get(), -10);
    EXPECT_DOUBLE_EQ(obj->y, 290);
    // With no background the object keeps its y. The offset of 50 is not applied to the 0 that
    // calcBottom gives for a null argument.
    util::SetItemYToBottom(obj.get(), nullptr, 50);
    EXPECT_DOUBLE_EQ(obj->y, 290);
}

TEST(Layout, FontsFollowTheLanguage) {
    const struct {
        const char* device;
        json lang;
        // The text font depends on the setting and on the device: "VI" as device locale gives the
        // system font even with ENG set, while the timer font in that row still follows the
        // setting.
        const char* font;
        const char* timer;
    } cases[] = {
        {"en-GB", "KOR", "system", "system"},  {"en-GB", "VIE", "system", "system"},
        {"en-GB", "ENG", "Minecraft", "MinecraftTimer"}, {"it-IT", "IT", "Minecraft", "MinecraftTimer"},
        {"fr-FR", "FRA", "Minecraft", "Minecraft"},      {"VI", "ENG", "system", "MinecraftTimer"},
        {"ko-KR", "FRA", "Minecraft", "Minecraft"},  // the locale search looks for capitals
    };
    for (const auto& c : cases) {
        harness::Options o;
        o.lang = c.device;
        harness::Game g(o);
        util::settingsTable["lang"] = c.lang;
        EXPECT_EQ(util::getfont(), c.font) << c.device << " " << c.lang;
        EXPECT_EQ(util::getTimerFont(), c.timer) << c.device << " " << c.lang;
    }
}

TEST(Layout, PlatformFlagsAndSmallHelpers) {
    {
        harness::Options o;
        o.platform = "ios";
        o.development = true;
        harness::Game g(o);
        EXPECT_TRUE(util::isIos());
        EXPECT_TRUE(util::isDebug());
        EXPECT_EQ(util::getOsShiftText(), 5);
    }
    harness::Game g;
    EXPECT_FALSE(util::isIos());
    EXPECT_FALSE(util::isDebug());
    EXPECT_EQ(util::getOsShiftText(), 0);
    EXPECT_TRUE(util::startsWith("puppa:xyz", "puppa:"));
    EXPECT_TRUE(util::startsWith("abc", ""));
    EXPECT_FALSE(util::startsWith("pup", "puppa:"));
    EXPECT_FALSE(util::startsWith("xpuppa:", "puppa:"));

    auto net = std::make_unique<engine::FakeNetwork>();
    // Ownership moves to the engine on the next line, so this raw pointer is the way left to
    // switch the connection on.
    auto* fake = net.get();
    g.eng().setNetwork(std::move(net));
    EXPECT_FALSE(util::networkConnection());
    fake->connected = true;
    EXPECT_TRUE(util::networkConnection());

    EXPECT_FALSE(util::isOnMenu);
    util::nowOnMenu(true);
    EXPECT_TRUE(util::isOnMenu);
    // Entering the menu sets the popup mode as well, so code that checks either flag sees the
    // change.
    EXPECT_TRUE(util::isInPopupGameMode);
}
