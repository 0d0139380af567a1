// The stealth corridor "cap3_istitutoStealth": who sees the hero where and when, a catch and the
// restart it brings, the crossings and their pauses, easy mode, and the achievement of the fifth
// catch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chapters/cap3/cap3_istitutoStealth.h"
#include "engine/audio_recording.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "shell/achievements.h"
#include "shell/util_saved.h"
#include "shell/util_storage.h"
#include "tests/chapters/cap3/cap3_steps.h"

namespace {

using cap3::Stealth;
using namespace cap3::lines;

class StealthTest : public cap3steps::Chapter3Test {
protected:
    StealthTest() = default;
    explicit StealthTest(harness::Options o) : cap3steps::Chapter3Test(std::move(o)) {}
    void SetUp() override { cap3steps::standInForTheNextRooms(g); }

    Stealth* stealth() { return play::currentRoomAs<Stealth>(); }
    // The arrows work (his first line may still be on the board: he walks all the same).
    bool waitUntilFree(int frames = 30 * 5) {
        return g.runUntil([] { return walker::canWalk && walker::joystickOn; }, frames);
    }
    double W() const { return engine::contentWidth(); }
    double cx() const { return engine::centerX(); }

    // In from the night entrance, until he stands at the left column and may walk.
    void sneakIn(bool easy = false) {
        util::settingsTable["easyMode"] = easy;
        ASSERT_NO_FATAL_FAILURE(enter(cap3::kStealth, cap3::kNightEntrance));
        ASSERT_TRUE(waitUntilFree()) << p.where();
        ASSERT_NEAR(p.heroX(), 30, 0.5);
    }
    // The patrolling nuns put far from x (and from each other's way), facing the way they go.
    void nunsAwayFrom(double x) {
        const double far = x < cx() ? W() - 120 : 120;
        stealth()->patrol(1).nun->x = far;
        stealth()->patrol(2).nun->x = far + (x < cx() ? -40 : 40);
    }
    // He stands just short of the finishing line, at the right column, and steps over it.
    void crossNow() {
        const int stage = stealth()->stage();
        p.hero()->x = W() - 31;
        p.holdArrow("r");
        ASSERT_TRUE(g.runUntil([&] { return !stealth() || stealth()->stage() == stage + 1; }, 10)) << p.where();
        p.releaseArrow();
        if (!stealth() || stealth()->isFinished()) return;  // the last crossing: on to the library
        // The walk back in from the left, and the 2000 ms without walking.
        g.advanceMs(2100);
        ASSERT_TRUE(waitUntilFree()) << p.where();
        ASSERT_NEAR(p.heroX(), 30, 0.5);
    }
    // Caught in the open by the first nun.
    void getCaught() {
        p.hero()->x = cx() - 130;
        nunsAwayFrom(p.heroX());
        const auto& first = stealth()->patrol(1);
        first.nun->x = p.heroX() - first.step * first.direction;
        g.advance();
        ASSERT_TRUE(stealth()->isCaught());
    }
};

// ---- Who sees him -------------------------------------------------------------------------------------

enum class Watcher { FirstNun, SecondNun, WindowNun, ThirdNun };

struct Sight {
    const char* what;
    int stage;
    Watcher who;
    double heroX;    // from the centre (the patrolling nuns' cases)
    double apart;    // the watcher's x minus his, on the frame she looks
    int frame;       // her counter on that frame (the window nun's and the third nun's)
    bool seen;
};
void PrintTo(const Sight& s, std::ostream* os) { *os << s.what; }

class Sights : public StealthTest, public ::testing::WithParamInterface<Sight> {};

TEST_P(Sights, DecideTheCatch) {
    const Sight& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(sneakIn());
    for (int s = 1; s < c.stage; ++s) ASSERT_NO_FATAL_FAILURE(crossNow());
    ASSERT_EQ(stealth()->stage(), c.stage);
    ASSERT_FALSE(stealth()->isCaught());
    // He waits at the left column (hidden from the patrols, far from the window and the middle)
    // until the frame before she looks.
    if (c.who == Watcher::WindowNun) {
        ASSERT_TRUE(g.runUntil([&] { return stealth()->windowFrames() == c.frame - 1; }, 400));
    }
    if (c.who == Watcher::ThirdNun) {
        ASSERT_TRUE(g.runUntil([&] { return stealth()->thirdNunFrames() == c.frame - 1; }, 400));
    }
    ASSERT_FALSE(stealth()->isCaught()) << "safe at the left column while waiting";

    double x = cx() + c.heroX;
    if (c.who == Watcher::WindowNun) x = stealth()->windowNun()->x - c.apart;
    if (c.who == Watcher::ThirdNun) x = stealth()->thirdNun()->x - c.apart;
    p.hero()->x = x;
    nunsAwayFrom(x);
    if (c.who == Watcher::FirstNun || c.who == Watcher::SecondNun) {
        const auto& nun = stealth()->patrol(c.who == Watcher::FirstNun ? 1 : 2);
        nun.nun->x = x + c.apart - nun.step * nun.direction;  // where her step takes her
    }
    g.advance();
    EXPECT_EQ(stealth()->isCaught(), c.seen);
}

INSTANTIATE_TEST_SUITE_P(
    Stealth, Sights,
    ::testing::Values(
        Sight{"a patrolling nun 19 away sees him in the open", 1, Watcher::FirstNun, -130, 19, 0, true},
        Sight{"20 away she does not", 1, Watcher::FirstNun, -130, -20, 0, false},
        Sight{"the second nun sees as the first does", 1, Watcher::SecondNun, -130, -19, 0, true},
        Sight{"15 from the middle column he is hidden even as she passes him", 1, Watcher::FirstNun, 15, 0, 0, false},
        Sight{"16 from it he is seen", 1, Watcher::SecondNun, -16, 0, 0, true},
        Sight{"the fourth crossing: the middle column still hides him from the patrols", 4, Watcher::SecondNun, 5, 10, 0, false},
        Sight{"and 16 from it, at their faster pace, they see him", 4, Watcher::FirstNun, -16, 0, 0, true},
        Sight{"the window nun's first frame on, 29 away", 1, Watcher::WindowNun, 0, 29, 126, true},
        Sight{"her first frame on, 30 away", 1, Watcher::WindowNun, 0, -30, 126, false},
        Sight{"her last frame coming is harmless", 1, Watcher::WindowNun, 0, 0, 125, false},
        Sight{"her last frame on", 1, Watcher::WindowNun, 0, 0, 275, true},
        Sight{"coming again is harmless", 1, Watcher::WindowNun, 0, 0, 276, false},
        Sight{"the window nun at her reshuffled slot", 2, Watcher::WindowNun, 0, 10, 200, true},
        Sight{"the third nun looks on her frame 300, 19 away", 4, Watcher::ThirdNun, 0, 19, 300, true},
        Sight{"the middle column is no cover from her", 4, Watcher::ThirdNun, 0, 0, 300, true},
        Sight{"nor at its edge", 4, Watcher::ThirdNun, 0, -15, 300, true},
        Sight{"and not 20 away", 4, Watcher::ThirdNun, 0, -20, 300, false},
        Sight{"nor on the frame before", 4, Watcher::ThirdNun, 0, 0, 299, false},
        Sight{"nor on the frame after, though she still shows on", 4, Watcher::ThirdNun, 0, 0, 301, false}),
    [](const ::testing::TestParamInfo<Sight>& info) { return "case" + std::to_string(info.index); });

TEST_F(StealthTest, AllThreeColumnsStandAndHideHimFromThePatrolsInTheFourthCrossing) {
    ASSERT_NO_FATAL_FAILURE(sneakIn());
    for (int s = 1; s < 4; ++s) ASSERT_NO_FATAL_FAILURE(crossNow());
    EXPECT_EQ(stealth()->columnsStanding(), (std::vector<double>{30, cx(), W() - 30}));
    ASSERT_LT(stealth()->thirdNunFrames(), cap3::kThirdNunLooks - 10) << "her look is still far off";
    for (double x : {30.0 + 15, cx() - 15, cx() + 15, W() - 30 - 15}) {
        p.hero()->x = x;
        nunsAwayFrom(x);
        const auto& nun = stealth()->patrol(1);
        nun.nun->x = x - nun.step * nun.direction;
        g.advance();
        EXPECT_FALSE(stealth()->isCaught()) << x;
    }
}

// ---- A catch ------------------------------------------------------------------------------------------

TEST_F(StealthTest, ACatchSaysItsLineCountsOnceAndStartsTheCorridorAgainFromTheFirstCrossing) {
    ASSERT_NO_FATAL_FAILURE(sneakIn());
    ASSERT_NO_FATAL_FAILURE(crossNow());
    ASSERT_EQ(stealth()->stage(), 2);
    engine::recordingAudio()->clearRecords();
    ASSERT_NO_FATAL_FAILURE(getCaught());
    const double caughtAt = g.eng().nowMs();
    ASSERT_TRUE(p.waitForLine(kCaught, 30 * 3)) << p.where();
    EXPECT_EQ(p.talkerLabel(), "Sister Ursula:");
    EXPECT_EQ(stealth()->windowNun()->sequence(), "talk");
    EXPECT_EQ(stealth()->patrol(2).nun->sequence(), "talk");
    const auto card = g.find("gameOver");
    ASSERT_TRUE(card);
    EXPECT_EQ(card->alpha, 1.0);
    const auto* front = stealth()->front().get();
    ASSERT_EQ(card->parent(), front);
    EXPECT_LT(front->indexOf(card.get()), front->indexOf(p.hero().get())) << "the card blinks behind him";
    EXPECT_LT(front->indexOf(p.hero().get()), front->indexOf(stealth()->stageDisplay().get()));
    EXPECT_EQ(p.savedVar("totalGameOver"), 1);
    EXPECT_EQ(p.savedVar("ach_stealth"), 1);
    EXPECT_EQ(cap3steps::channelsOf("metalgear").size(), 1u);

    // Nobody moves or looks any more, and he cannot walk; a nun right on him counts nothing more.
    const double nunX = stealth()->patrol(1).nun->x, heroX = p.heroX();
    p.holdArrow("r");
    g.advanceMs(200);
    p.releaseArrow();
    EXPECT_DOUBLE_EQ(p.heroX(), heroX);
    EXPECT_DOUBLE_EQ(stealth()->patrol(1).nun->x, nunX);
    stealth()->patrol(2).nun->x = heroX;
    ASSERT_TRUE(g.runUntil([&] { return !stealth() || !stealth()->isCaught(); }, 30 * 3)) << "3000 ms after the catch";
    EXPECT_GE(g.eng().nowMs() - caughtAt, 3000 - 40);
    EXPECT_EQ(p.savedVar("ach_stealth"), 1);
    EXPECT_EQ(p.savedVar("totalGameOver"), 1);

    // The corridor afresh.
    g.advance();
    ASSERT_TRUE(stealth()) << p.where();
    EXPECT_EQ(stealth()->stage(), 1);
    EXPECT_EQ(stealth()->stageDisplay()->text(), "stage: 1/4");
    EXPECT_FALSE(stealth()->isCaught());
    EXPECT_EQ(stealth()->columnsStanding().size(), 3u);
    EXPECT_FALSE(stealth()->thirdNun()->isVisible);
    EXPECT_NEAR(stealth()->patrol(1).nun->x, 100, 3);
    EXPECT_LT(p.heroX(), 0) << "he sneaks in from the left again";
    ASSERT_TRUE(waitUntilFree()) << p.where();
    EXPECT_NEAR(p.heroX(), 30, 0.5);
    EXPECT_EQ(p.savedVar("lastScene"), "cap3_istitutoStealth");
    EXPECT_EQ(p.savedVar("ach_stealth"), 1);
}

struct Catches {
    int before;  // ach_stealth before the catch
    bool unlocks;
};
void PrintTo(const Catches& c, std::ostream* os) { *os << "after " << c.before; }
class CatchCount : public StealthTest, public ::testing::WithParamInterface<Catches> {};

TEST_P(CatchCount, TheFifthCatchUnlocksTheAchievementAndNoOtherDoes) {
    const Catches& c = GetParam();
    if (c.before) util::setVar("ach_stealth", c.before);
    ASSERT_NO_FATAL_FAILURE(sneakIn());
    ASSERT_NO_FATAL_FAILURE(getCaught());
    g.advance();
    EXPECT_EQ(p.savedVar("ach_stealth"), c.before + 1);
    const nlohmann::json unlocked = util::loadTable("unlockedAchievements.txt");
    EXPECT_EQ(achievements::isUnlocked(achievements::keyAt(cap3::kStealthAchievement), unlocked), c.unlocks);
}

INSTANTIATE_TEST_SUITE_P(Stealth, CatchCount,
                         ::testing::Values(Catches{0, false}, Catches{3, false}, Catches{4, true}, Catches{5, false}));

// ---- The crossings ------------------------------------------------------------------------------------

TEST_F(StealthTest, FourCrossingsWithTheirPausesLeadToTheLibraryAndTheFourthBringsTheThirdNun) {
    ASSERT_NO_FATAL_FAILURE(sneakIn());
    EXPECT_EQ(stealth()->stageDisplay()->text(), "stage: 1/4");
    EXPECT_EQ(p.lineId(), kSneakIn) << "his line stays while he walks";
    EXPECT_EQ(p.savedVar("theme"), "mainSpeedMerged");
    EXPECT_FALSE(walker::isSoundOn()) << "he sneaks in silence";
    EXPECT_TRUE(stealth()->hotspotList()->empty());

    // A crossing: the display moves on, the walking stops for 2000 ms, and he comes in again.
    p.hero()->x = W() - 31;
    p.holdArrow("r");
    ASSERT_TRUE(g.runUntil([&] { return stealth()->stage() == 2; }, 10));
    EXPECT_EQ(stealth()->stageDisplay()->text(), "stage: 2/4");
    EXPECT_LT(p.heroX(), 0);
    g.advanceMs(1800);
    EXPECT_NEAR(p.heroX(), 30, 0.5) << "in, but not walking yet";
    const double x = p.heroX();
    g.advanceMs(100);
    EXPECT_DOUBLE_EQ(p.heroX(), x);
    p.releaseArrow();
    g.advanceMs(300);
    ASSERT_TRUE(waitUntilFree()) << p.where();
    // The window nun went to slot 2 or 3; the crucifix, the window and the ivy share the others.
    const double nunSlot = stealth()->windowNun()->x - cx();
    EXPECT_TRUE(nunSlot == -75 || nunSlot == 75) << nunSlot;

    ASSERT_NO_FATAL_FAILURE(crossNow());
    EXPECT_FALSE(stealth()->thirdNun()->isVisible);
    EXPECT_EQ(stealth()->patrol(1).step, 1);
    ASSERT_NO_FATAL_FAILURE(crossNow());
    EXPECT_EQ(stealth()->stage(), 4);
    EXPECT_TRUE(stealth()->thirdNun()->isVisible);
    EXPECT_EQ(stealth()->patrol(1).step, 2);
    EXPECT_EQ(stealth()->patrol(2).step, 3);
    EXPECT_EQ(stealth()->columnsStanding().size(), 3u);
    ASSERT_NO_FATAL_FAILURE(crossNow());
    ASSERT_TRUE(p.waitForScene(cap3::kLibrary.name, 30)) << p.where();
    EXPECT_EQ(p.savedVar("ach_stealth"), nullptr);
}

TEST_F(StealthTest, EasyModeEndsAfterThreeCrossingsWithoutTheThirdNunOrTheSpeedUp) {
    ASSERT_NO_FATAL_FAILURE(sneakIn(true));
    EXPECT_EQ(stealth()->stageDisplay()->text(), "stage: 1/3");
    ASSERT_NO_FATAL_FAILURE(crossNow());
    ASSERT_NO_FATAL_FAILURE(crossNow());
    EXPECT_EQ(stealth()->stageDisplay()->text(), "stage: 3/3");
    EXPECT_FALSE(stealth()->thirdNun()->isVisible);
    EXPECT_EQ(stealth()->patrol(1).step, 1);
    EXPECT_EQ(stealth()->columnsStanding().size(), 3u);
    ASSERT_NO_FATAL_FAILURE(crossNow());
    ASSERT_TRUE(p.waitForScene(cap3::kLibrary.name, 30)) << p.where();
}

// ---- Played through ----------------------------------------------------------------------------------

struct Difficulty {
    bool easy;
    int crossings;
};
void PrintTo(const Difficulty& d, std::ostream* os) { *os << (d.easy ? "easy" : "normal"); }
class PlayedThrough : public StealthTest, public ::testing::WithParamInterface<Difficulty> {};

// A careful player, with nothing but the arrows, gets over every crossing unseen (a catch would
// fail the play and start him again from the first) and into the library; on the fourth he waits
// at the middle column and is gone before the third nun looks.
TEST_P(PlayedThrough, ACarefulPlayerCrossesUnseenIntoTheLibrary) {
    const Difficulty& d = GetParam();
    ASSERT_NO_FATAL_FAILURE(sneakIn(d.easy));
    ASSERT_EQ(stealth()->stages(), d.crossings);
    ASSERT_NO_FATAL_FAILURE(cap3steps::playStealthCorridor(p));
    ASSERT_TRUE(p.waitForScene(cap3::kLibrary.name, 30)) << p.where();
    EXPECT_EQ(p.savedVar("lastScene"), "cap3_istitutoLibreria");
    EXPECT_EQ(p.savedVar("ach_stealth"), nullptr) << "never caught";
    EXPECT_EQ(p.savedVar("totalGameOver"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Stealth, PlayedThrough, ::testing::Values(Difficulty{false, 4}, Difficulty{true, 3}),
                         [](const ::testing::TestParamInfo<Difficulty>& info) {
                             return std::string(info.param.easy ? "easy" : "normal");
                         });

TEST_F(StealthTest, HeCanWalkWhileHisFirstLineIsStillShown) {
    ASSERT_NO_FATAL_FAILURE(sneakIn());
    ASSERT_EQ(p.lineId(), kSneakIn);
    p.holdArrow("r");
    g.advance(5);
    p.releaseArrow();
    EXPECT_GT(p.heroX(), 30 + 3 * 4);
    EXPECT_EQ(p.lineId(), kSneakIn);
    ASSERT_TRUE(p.dismiss(kSneakIn)) << p.where();
    g.advance();
    EXPECT_EQ(p.lineId(), 0);
    EXPECT_FALSE(storyboard::narrationOn);
}

// ---- A narrow canvas ----------------------------------------------------------------------------------

class NarrowStealth : public StealthTest {
protected:
    static harness::Options narrow() {
        harness::Options o;
        o.deviceWidth = 1000;  // a canvas 500 wide
        return o;
    }
    NarrowStealth() : StealthTest(narrow()) {}
};

TEST_F(NarrowStealth, TheFirstWindowNunSeesTheFinishingLineAndTheRightColumnDoesNotHideHim) {
    ASSERT_NO_FATAL_FAILURE(sneakIn());
    ASSERT_DOUBLE_EQ(W(), 500);
    ASSERT_TRUE(g.runUntil([&] { return stealth()->windowFrames() == 125; }, 400));
    p.hero()->x = W() - 31;
    nunsAwayFrom(p.heroX());
    p.holdArrow("r");
    g.advance();
    EXPECT_TRUE(stealth()->isCaught()) << "she looks before he is over the line";
    EXPECT_EQ(stealth()->stage(), 1);
}

}  // namespace
