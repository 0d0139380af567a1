// The first corridor: the old lady's shuffle, her blocking the hero, and what a finger does to
// her (the lift, the fall, the line of the first drop and the achievement of the tenth).
#include <gtest/gtest.h>

#include <cmath>

#include "chapters/cap5/cap5.h"
#include "engine/engine.h"
#include "play/fields.h"
#include "play/personaggi.h"
#include "play/storyboard.h"
#include "shell/achievements.h"
#include "shell/util_frame.h"
#include "shell/util_storage.h"
#include "tests/chapters/cap5/cap5_steps.h"

namespace {

using namespace cap5steps;
using namespace cap5::lines;

bool achieved() { return achievements::isUnlocked(achievements::keyAt(14), util::getUnlockedAchievements()); }

class Cap5Corridor : public Chapter5Test {
protected:
    void arrive() {
        ASSERT_NO_FATAL_FAILURE(enter(cap5::kCorridor, cap5::kNightReception));
        ASSERT_TRUE(p.waitUntilWalking()) << p.where();
        lady = g.find("oldLady");
        ASSERT_TRUE(lady);
    }
    // Her place on the floor: her bottom edge 2 units above the wall's.
    double standingY() const { return util::bottom() - lady->height() / 2 - 2; }
    // Waits for her next shuffle, so that a check has 100 frames before the one after it.
    void afterHerStep() {
        const double x = lady->x;
        ASSERT_TRUE(g.runUntil([&] { return lady->x != x; }, 110)) << "she did not step";
    }
    // The hero stood at x facing dir, as he would after walking there.
    void standHero(double x, const std::string& dir) {
        auto hero = p.hero();
        hero->x = x;
        if (play::text(hero, "dir") != dir) personaggi::turn(hero);
        g.advance();
    }

    engine::DisplayObjectPtr lady;
};

TEST_F(Cap5Corridor, TheOldLadyShufflesFiveUnitsEvery101FramesAndOnOutOfTheCorridor) {
    ASSERT_NO_FATAL_FAILURE(arrive());
    EXPECT_EQ(g.currentScene(), cap5::kCorridor.name);
    EXPECT_EQ(p.savedVar("lastScene"), cap5::kCorridor.name);
    EXPECT_EQ(p.savedVar("theme"), "clockLoop");
    EXPECT_EQ(play::text(lady, "dir"), "r") << "she faces the way she goes";
    ASSERT_NO_FATAL_FAILURE(afterHerStep());
    const double x = lady->x;
    const long long stepped = g.frame();
    const int clicks = timesPlayed("click");
    ASSERT_TRUE(g.runUntil([&] { return timesPlayed("click") > clicks; }, 30)) << "her frame clicks";
    EXPECT_NEAR(g.frame() - stepped, 15, 1) << "500 ms after the step";
    ASSERT_TRUE(g.runUntil([&] { return lady->x != x; }, 110));
    EXPECT_EQ(g.frame() - stepped, 101);
    EXPECT_DOUBLE_EQ(lady->x, x + 5);

    // Nothing keeps her inside the canvas.
    const double W = g.eng().contentWidth();
    lady->x = W - 2;
    g.advance(2 * 101 + 1);
    EXPECT_DOUBLE_EQ(lady->x, W + 8);
}

struct BlockCase {
    double offset;  // the hero's x less hers
    const char* dir;
    bool held;
};

class Cap5CorridorBlocking : public Cap5Corridor, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(Cap5CorridorBlocking, SheHoldsTheHeroOnlyWhileHeFacesHerWithin50Units) {
    ASSERT_NO_FATAL_FAILURE(arrive());
    const BlockCase c = GetParam();
    ASSERT_NO_FATAL_FAILURE(afterHerStep());
    ASSERT_NO_FATAL_FAILURE(standHero(lady->x + c.offset, c.dir));
    EXPECT_EQ(play::flag(p.hero(), "stay"), c.held);
    // Holding the arrow he faces moves him only when she is not in his way.
    const double x = p.heroX();
    p.holdArrow(c.dir);
    g.advance(5);
    p.releaseArrow();
    if (c.held)
        EXPECT_DOUBLE_EQ(p.heroX(), x);
    else
        EXPECT_NE(p.heroX(), x);
}

INSTANTIATE_TEST_SUITE_P(Positions, Cap5CorridorBlocking,
                         ::testing::Values(BlockCase{-49, "r", true}, BlockCase{-1, "r", true}, BlockCase{-50, "r", false},
                                           BlockCase{0, "r", false}, BlockCase{0, "l", false}, BlockCase{1, "l", true},
                                           BlockCase{49, "l", true}, BlockCase{50, "l", false},
                                           BlockCase{-20, "l", false}, BlockCase{20, "r", false}));

TEST_F(Cap5Corridor, TheHeroWalkingIntoHerStopsBehindHerAndCanTurnBack) {
    ASSERT_NO_FATAL_FAILURE(arrive());
    p.holdArrow("r");
    g.advance(60);
    p.releaseArrow();
    EXPECT_LT(p.heroX(), lady->x);
    EXPECT_GT(p.heroX(), lady->x - 50 - 3);
    EXPECT_TRUE(play::flag(p.hero(), "stay"));
    const double stuck = p.heroX();
    p.holdArrow("l");
    g.advance(10);
    p.releaseArrow();
    EXPECT_LT(p.heroX(), stuck - 20) << "turned back, he walks away from her";
    EXPECT_FALSE(play::flag(p.hero(), "stay"));
}

TEST_F(Cap5Corridor, AFingerLiftsHerAndSheSinksBackWhereItLetsGo) {
    ASSERT_NO_FATAL_FAILURE(arrive());
    const double floorY = standingY();
    EXPECT_DOUBLE_EQ(lady->y, floorY);
    const engine::Point c = harness::Game::centreOf(*lady);
    const int squawks = timesPlayed("oldwoman");
    g.touch(engine::TouchPhase::Began, c.x, c.y, 7);
    EXPECT_DOUBLE_EQ(lady->rotation, 20);
    EXPECT_EQ(timesPlayed("oldwoman"), squawks + 1);
    g.touch(engine::TouchPhase::Moved, 400, floorY - 80, 7);
    EXPECT_DOUBLE_EQ(lady->x, 400);
    EXPECT_DOUBLE_EQ(lady->y, floorY - 80);
    // Pushed down past her feet, she keeps her height.
    g.touch(engine::TouchPhase::Moved, 420, floorY + 30, 7);
    EXPECT_DOUBLE_EQ(lady->x, 420);
    EXPECT_DOUBLE_EQ(lady->y, floorY - 80);
    // Held for five seconds, she takes no step...
    g.advance(150);
    EXPECT_DOUBLE_EQ(lady->x, 420);
    g.touch(engine::TouchPhase::Ended, 420, floorY + 30, 7);
    EXPECT_DOUBLE_EQ(lady->rotation, 0);
    // ...and the step that fell due comes the frame after she lands.
    ASSERT_TRUE(g.runUntil([&] { return lady->y == floorY; }, 30));
    EXPECT_DOUBLE_EQ(lady->x, 420);
    g.advance();
    EXPECT_DOUBLE_EQ(lady->x, 425);
    ASSERT_TRUE(p.waitForLine(kLadyPutDown, 30 * 5)) << p.where();
    EXPECT_EQ(p.talkerLabel(), "Junior:");
}

TEST_F(Cap5Corridor, TheHigherSheIsLetGoTheLongerSheTakesToLand) {
    ASSERT_NO_FATAL_FAILURE(arrive());
    const double floorY = standingY();
    for (double lift : {10.0, 60.0, 150.0}) {
        SCOPED_TRACE(lift);
        liftAndDrop(g, lady, 300, floorY - lift);
        const double expectedMs = (util::bottom() - (floorY - lift)) * 2;
        const double let = g.nowMs();
        ASSERT_TRUE(g.runUntil([&] { return lady->y == floorY; }, 60));
        EXPECT_NEAR(g.nowMs() - let, expectedMs, 40);
    }
}

TEST_F(Cap5Corridor, CaughtAgainOnHerWayDownSheStaysInTheHand) {
    ASSERT_NO_FATAL_FAILURE(arrive());
    const double floorY = standingY();
    liftAndDrop(g, lady, 300, floorY - 150);  // a fall of about 400 ms
    g.advance(3);
    ASSERT_LT(lady->y, floorY - 20) << "still on her way down";
    const engine::Point c = harness::Game::centreOf(*lady);
    g.touch(engine::TouchPhase::Began, c.x, c.y, 7);
    g.touch(engine::TouchPhase::Moved, 320, floorY - 100, 7);
    g.advance(30);
    EXPECT_DOUBLE_EQ(lady->y, floorY - 100) << "the finger holds her, the old fall does not pull her down";
    g.advance(110);
    EXPECT_DOUBLE_EQ(lady->x, 320) << "and she takes no step in the hand";
    g.touch(engine::TouchPhase::Ended, 320, floorY - 100, 7);
    ASSERT_TRUE(g.runUntil([&] { return lady->y == floorY; }, 30));
    g.advance();
    EXPECT_DOUBLE_EQ(lady->x, 325);
}

TEST_F(Cap5Corridor, TheTenthPutDownOfAVisitUnlocksTheAchievementAndOnlyLiftedOnesCount) {
    ASSERT_NO_FATAL_FAILURE(arrive());
    const double floorY = standingY();
    for (int i = 1; i <= 9; ++i) liftAndDrop(g, lady, 250 + 10 * i, floorY - 40);
    EXPECT_FALSE(achieved());
    // A finger that came onto her without lifting her is no drop, even when it is cancelled.
    g.touch(engine::TouchPhase::Began, 500, 60, 8);
    const engine::Point c = harness::Game::centreOf(*lady);
    g.touch(engine::TouchPhase::Moved, c.x, c.y, 8);
    g.touch(engine::TouchPhase::Cancelled, c.x, c.y, 8);
    g.advance(10);
    EXPECT_FALSE(achieved());
    // A lifted lady whose touch is cancelled is put down: the tenth.
    liftAndDrop(g, lady, 300, floorY - 40, true);
    EXPECT_TRUE(achieved());
    EXPECT_EQ(achievements::shownCards().size(), 1u);
}

TEST_F(Cap5Corridor, TheCountStartsAgainOnTheNextVisit) {
    ASSERT_NO_FATAL_FAILURE(arrive());
    for (int i = 1; i <= 9; ++i) liftAndDrop(g, lady, 300, standingY() - 40);
    ASSERT_TRUE(p.waitForLine(kLadyPutDown, 30 * 5)) << p.where();
    ASSERT_NO_FATAL_FAILURE(arrive());
    EXPECT_EQ(storyboard::currentId(), 0);
    liftAndDrop(g, lady, 300, standingY() - 40);
    ASSERT_TRUE(p.waitForLine(kLadyPutDown, 30 * 5)) << "the first of the new visit says so again";
    EXPECT_FALSE(achieved());
    for (int i = 2; i <= 10; ++i) liftAndDrop(g, lady, 300, standingY() - 40);
    EXPECT_TRUE(achieved());
}

TEST_F(Cap5Corridor, TheRightEdgeLeadsToTheSecondCorridorAndTheHeroComesBackFromTheRight) {
    ASSERT_NO_FATAL_FAILURE(arrive());
    // Out of her way first: put her down behind the hero.
    liftAndDrop(g, lady, 20, standingY());
    ASSERT_TRUE(p.dismiss(kLadyPutDown)) << p.where();
    ASSERT_TRUE(p.walkTo(g.eng().contentWidth() - 30)) << p.where();
    p.pressAction();
    ASSERT_TRUE(p.waitForScene(cap5::kCorridor2.name)) << p.where();
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kCorridor, cap5::kCorridor2));
    g.advanceMs(1700);
    EXPECT_NEAR(p.heroX(), g.eng().contentWidth() - 50, 1);
}

}  // namespace
