// The punch and the fight: the flight out of the wheel of light and the white fade; the two bars a
// third of the canvas wide, the damage a third of the hero's; the mayor's walk, his punch once a
// second at most and his turns only on the twentieth frame of 21; the lunge that keeps the hero
// inside the screen but still jumps; three punches in the chapel (a counted game over and the fight
// again three seconds later, full bars and all); the door out into the snow, where the last punch
// knocks him down; and the tapping phase, whose four stages no burst of taps can skip.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "chapters/cap6/cap6.h"
#include "chapters/cap6/cap6_fightRound1.h"
#include "engine/engine.h"
#include "play/fields.h"
#include "play/room.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_saved.h"
#include "shell/util_storage.h"
#include "tests/chapters/cap6/cap6_fight_steps.h"
#include "tests/chapters/cap6/cap6_steps.h"

namespace {

using namespace cap6::lines;
using cap6::Fight;
using cap6steps::fight;

class Cap6Punch : public cap6steps::Chapter6Test {};

TEST_F(Cap6Punch, TheHeroFliesAtTheMayorAndTheChapelGoesWhite) {
    ASSERT_NO_FATAL_FAILURE(enter(cap6::kPunch, cap6::kChapel));
    EXPECT_EQ(p.savedVar("lastScene"), "cap6_fight");
    auto hero = p.hero();
    auto mayor = g.find("mayor");
    ASSERT_TRUE(hero && mayor);
    EXPECT_GT(hero->x, engine::centerX()) << "out of the wheel of light, right of the middle";
    const int whooshes = cap6steps::timesPlayed(g, "singleWoosh");
    auto shout = g.find("shout");
    ASSERT_TRUE(shout);
    EXPECT_FALSE(shout->isVisible);
    const double start = g.nowMs();
    ASSERT_TRUE(g.runUntil([&] { return shout->isVisible; }, 30 * 3)) << p.where();
    EXPECT_NEAR(g.nowMs() - start, 2000, 50) << "a two-second flight";
    EXPECT_DOUBLE_EQ(hero->x, mayor->x + 30) << "at the mayor's head";
    EXPECT_EQ(cap6steps::timesPlayed(g, "singleWoosh"), whooshes + 1);
    g.advanceMs(150);
    EXPECT_FALSE(g.find("lightWheel")->isVisible) << "the wheel is gone once it has followed him";
    ASSERT_TRUE(p.waitForLine(kAfterThePunch, 30 * 2)) << p.where();
    EXPECT_FALSE(shout->isVisible);
    EXPECT_DOUBLE_EQ(hero->y, util::bottom() - 60) << "landed";
    ASSERT_TRUE(p.tapUntilLine(kAfterThePunchEnd)) << p.where();
    p.tapMessage();
    g.advanceMs(1000);
    auto fader = util::currentFader();
    ASSERT_TRUE(fader);
    EXPECT_EQ(fader->fill.r, 1);
    EXPECT_EQ(fader->fill.b, 1) << "the fade is to white";
    ASSERT_TRUE(p.waitForScene(cap6::kFight, 30 * 2)) << p.where();
}

class Cap6Fight : public cap6steps::Chapter6Test {
protected:
    void startFight(bool easy = false) {
        util::settingsTable["easyMode"] = easy;
        ASSERT_NO_FATAL_FAILURE(enter(cap6::kFight, cap6::kPunch));
        ASSERT_TRUE(fight());
        ASSERT_TRUE(g.runUntil([] { return fight()->started(); }, 30 * 3)) << p.where();
        ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    }
    void TearDown() override { util::settingsTable["easyMode"] = false; }
    // Out in the snow, knocked down and into the tapping phase.
    void toTheTapping(bool easy) {
        ASSERT_NO_FATAL_FAILURE(startFight(easy));
        ASSERT_NO_FATAL_FAILURE(cap6steps::fleeIntoTheSnow(p));
        ASSERT_NO_FATAL_FAILURE(cap6steps::getKnockedDown(p));
    }
};

TEST_F(Cap6Fight, TwoBarsAThirdWideAndAThirdOfTheHerosPerPunch) {
    ASSERT_NO_FATAL_FAILURE(startFight());
    EXPECT_EQ(p.savedVar("lastScene"), "cap6_fightRound1");
    EXPECT_EQ(p.savedVar("theme"), "horror");
    const double w = engine::contentWidth(), third = w / 3.0;
    auto* f = fight();
    EXPECT_DOUBLE_EQ(f->heroFill()->width(), third);
    EXPECT_DOUBLE_EQ(f->heroFill()->x, 51);
    EXPECT_DOUBLE_EQ(f->mayorFill()->width(), third);
    EXPECT_DOUBLE_EQ(f->mayorFill()->x, w - third - 49);
    EXPECT_DOUBLE_EQ(f->heroFill()->height(), 20);
    EXPECT_DOUBLE_EQ(f->heroFill()->y, engine::centerY() - 50);
    EXPECT_DOUBLE_EQ(f->damagePerHit(), third / 3);
    EXPECT_EQ(f->heroFill()->fill.g, 1) << "green while unhurt";
    // He walks at the hero a pixel a frame; standing still costs a punch as soon as he is close.
    const double mayorX = f->mayor()->x;
    g.advance(10);
    EXPECT_DOUBLE_EQ(f->mayor()->x, mayorX - 10);
    const int punches = cap6steps::timesPlayed(g, "punch");
    ASSERT_TRUE(g.runUntil([&] { return f->hits() == 1; }, 30 * 15)) << p.where();
    EXPECT_LT(std::abs(p.heroX() - f->mayor()->x), Fight::kReach);
    EXPECT_EQ(cap6steps::timesPlayed(g, "punch"), punches + 1);
    EXPECT_DOUBLE_EQ(f->heroFill()->width(), third - third / 3);
    EXPECT_DOUBLE_EQ(f->heroFill()->x, 51) << "the left end stays";
    EXPECT_EQ(f->heroFill()->fill.b, 0);
    EXPECT_EQ(f->heroFill()->fill.r, 1) << "yellow once hurt";
    // The next punch comes only when the first has stopped counting, a second later.
    g.advanceMs(Fight::kPunchingMs - 100);
    EXPECT_EQ(f->hits(), 1);
    g.advanceMs(200);
    EXPECT_EQ(f->hits(), 2);
}

TEST_F(Cap6Fight, ThreePunchesInTheChapelAreACountedGameOverAndTheFightStartsAgain) {
    ASSERT_NO_FATAL_FAILURE(startFight());
    ASSERT_TRUE(g.runUntil([] { return fight()->hits() == 3; }, 30 * 20)) << p.where();
    auto* f = fight();
    EXPECT_TRUE(f->over());
    EXPECT_FALSE(f->heroFill()->isVisible);
    EXPECT_FALSE(walker::canWalk);
    EXPECT_EQ(p.savedVar("totalGameOver"), 1);
    g.advance(2);
    auto card = g.find("gameOver");
    ASSERT_TRUE(card);
    EXPECT_EQ(card->alpha, 1);
    EXPECT_EQ(cap6steps::timesPlayed(g, "gameOver"), 1);
    // The lunge is gone with the fight: the button does nothing now.
    p.pressAction();
    EXPECT_FALSE(f->lunging());
    g.advanceMs(2800);
    EXPECT_EQ(fight(), f) << "three seconds of GAME OVER";
    ASSERT_TRUE(g.runUntil([&] { return fight() && fight() != f; }, 30)) << p.where();
    EXPECT_EQ(g.currentScene(), "cap6_fightRound1");
    ASSERT_TRUE(g.runUntil([] { return fight()->started(); }, 30 * 3)) << p.where();
    EXPECT_EQ(fight()->hits(), 0);
    EXPECT_DOUBLE_EQ(fight()->heroWidth(), engine::contentWidth() / 3.0) << "nothing of the fight survives";
    EXPECT_FALSE(fight()->outside());
    EXPECT_EQ(p.savedVar("totalGameOver"), 1) << "but the game over is counted";
}

TEST_F(Cap6Fight, HeTurnsOnlyOnTheTwentiethFrameAndStillPunchesTheWrongWay) {
    ASSERT_NO_FATAL_FAILURE(startFight());
    auto* f = fight();
    std::vector<int> turnsOnCount;
    std::string dir = play::text(f->mayor(), "dir");
    // Each frame: a turn since the last one is noted with the counter of the frame that made it.
    auto watch = [&] {
        const std::string now = play::text(f->mayor(), "dir");
        if (now != dir) turnsOnCount.push_back(f->counter());
        dir = now;
    };
    p.holdArrow("r");
    ASSERT_TRUE(g.runUntil([&] {
        watch();
        return p.heroX() > f->mayor()->x + 100;
    }, 30 * 10)) << p.where();
    p.releaseArrow();
    EXPECT_GE(f->hits(), 1) << "he punched while the hero went past, facing the wrong way or not";
    g.runUntil([&] {
        watch();
        return false;
    }, 25);
    ASSERT_FALSE(turnsOnCount.empty()) << "he turned after the hero";
    for (int c : turnsOnCount) EXPECT_EQ(c, Fight::kTurnOnCount);
}

TEST_F(Cap6Fight, TheLungeAtTheScreensEdgeKeepsHimThereButStillJumps) {
    ASSERT_NO_FATAL_FAILURE(startFight());
    ASSERT_TRUE(p.walkTo(walker::limitL() + 1, 2)) << p.where();
    g.advance(2);
    auto hero = p.hero();
    const double x = hero->x, y = hero->y;
    ASSERT_EQ(play::text(hero, "dir"), "l");
    const int whooshes = cap6steps::timesPlayed(g, "singleWoosh");
    p.pressAction();
    ASSERT_TRUE(fight()->lunging());
    EXPECT_EQ(cap6steps::timesPlayed(g, "singleWoosh"), whooshes + 1);
    g.advanceMs(250);
    EXPECT_DOUBLE_EQ(hero->x, x) << "50 px further would leave the screen";
    EXPECT_LT(hero->y, y - 40) << "the jump all the same";
    g.advanceMs(300);
    EXPECT_FALSE(fight()->lunging());
    EXPECT_DOUBLE_EQ(hero->y, y);
    // Facing the room, the lunge carries him 50 px.
    ASSERT_TRUE(p.walkTo(x + 30, 3)) << p.where();
    g.advance(2);
    const double from = hero->x;
    p.pressAction();
    g.advanceMs(600);
    EXPECT_DOUBLE_EQ(hero->x, from + Fight::kLunge);
    EXPECT_EQ(fight()->hits(), 0) << "nobody hurt yet: the lunge does no harm, and he is still far";
}

TEST_F(Cap6Fight, OutsideTheLastPunchKnocksHimDown) {
    ASSERT_NO_FATAL_FAILURE(startFight());
    ASSERT_NO_FATAL_FAILURE(cap6steps::fleeIntoTheSnow(p));
    auto* f = fight();
    const int hitsInside = f->hits();
    EXPECT_GE(hitsInside, 1);
    EXPECT_LE(hitsInside, 2);
    EXPECT_EQ(f->exitSpot(), nullptr) << "no way back in";
    EXPECT_TRUE(g.find("woods1")->isVisible);
    EXPECT_FALSE(g.find("chapelFront")->isVisible);
    EXPECT_TRUE(g.find("crow"));
    EXPECT_DOUBLE_EQ(p.heroX(), 200);
    ASSERT_TRUE(g.runUntil([&] { return f->over(); }, 30 * 12)) << p.where();
    EXPECT_EQ(f->hits(), 3) << "the hits he took inside still count";
    EXPECT_TRUE(f->knockedDown());
    EXPECT_EQ(p.savedVar("totalGameOver"), nullptr) << "no game over out here";
    g.advanceMs(500);
    auto hero = p.hero();
    EXPECT_EQ(hero->rotation, 90);
    EXPECT_DOUBLE_EQ(hero->y, util::bottom() - 30);
    // Lying there: the arrows no longer move him.
    p.holdArrow("r");
    g.advance(10);
    p.releaseArrow();
    EXPECT_DOUBLE_EQ(p.heroX(), 200);
    EXPECT_DOUBLE_EQ(hero->y, util::bottom() - 30);
    ASSERT_TRUE(p.waitForLine(kKnockedDown, 30 * 8)) << p.where();
    EXPECT_EQ(cap6steps::timesPlayed(g, "crow"), 0);
    p.tapMessage();
    ASSERT_TRUE(p.waitForLine(kCrowCaws)) << p.where();
    EXPECT_EQ(cap6steps::timesPlayed(g, "crow"), 1);
    ASSERT_TRUE(p.tapUntilLine(kKnockedDownEnd)) << p.where();
    p.tapMessage();
    g.advanceMs(600);
    EXPECT_TRUE(f->tapping());
    EXPECT_FALSE(g.find("crow")->isVisible);
    EXPECT_DOUBLE_EQ(f->mayor()->x, engine::centerX());
    EXPECT_DOUBLE_EQ(f->mayor()->xScale, 2) << "twice his size, unmirrored";
    EXPECT_EQ(p.savedVar("theme"), "spiders");
}

// The bar's width as the story gives it and the rectangle drawn: never narrower than nothing.
TEST(Cap6FightBar, AWidthOfZeroOrLessIsDrawnEmpty) {
    const struct {
        double width;
        double drawn;
        bool visible;
    } cases[] = {{189.7, 189.7, true}, {1, 1, true}, {0.5, 0.5, true}, {0, 0, false}, {-1, 0, false}, {-250, 0, false}};
    for (const auto& c : cases) {
        engine::RectObject bar(100, 20, 3);
        Fight::drawFill(bar, c.width);
        EXPECT_DOUBLE_EQ(bar.width(), c.drawn) << c.width;
        EXPECT_EQ(bar.isVisible, c.visible) << c.width;
    }
}

class Cap6FightCreep : public Cap6Fight, public ::testing::WithParamInterface<bool> {};

TEST_P(Cap6FightCreep, WithoutTapsHisBarStaysFullAndAfterThemItCreepsBack) {
    const bool easy = GetParam();
    ASSERT_NO_FATAL_FAILURE(toTheTapping(easy));
    auto* f = fight();
    g.advance(63);
    EXPECT_DOUBLE_EQ(f->mayorWidth(), f->mayorFullWidth());
    EXPECT_EQ(f->mayorFill()->fill.r, 0) << "green";
    for (int i = 0; i < 10; ++i) cap6steps::tapTheMayor(g);
    EXPECT_EQ(f->stage(), 1);
    // The counter at 1, then one full round of 21 frames: 4 check frames (2 in easy mode).
    ASSERT_TRUE(g.runUntil([&] { return f->counter() == 1; }, 30));
    const double before = f->mayorWidth();
    ASSERT_LT(before, f->mayorFullWidth());
    g.advance(Fight::kCounterSteps);
    EXPECT_DOUBLE_EQ(f->mayorWidth(), before + (easy ? 2 : 4));
    EXPECT_NEAR(f->mayorLeft() + f->mayorWidth(), engine::contentWidth() - 49, 1e-9) << "the right end stays";
    EXPECT_EQ(f->mayorFill()->fill.b, 0);
    EXPECT_EQ(f->mayorFill()->fill.r, 1) << "yellow while it creeps back";
}

INSTANTIATE_TEST_SUITE_P(Modes, Cap6FightCreep, ::testing::Values(false, true));

// Taps in bursts, each right after a check frame: whatever their number, the bar is refilled on the
// next check frame in the first three stages, and only in the fourth does emptying it beat him.
struct Burst {
    bool easy;
    int taps;
};

class Cap6FightBursts : public Cap6Fight, public ::testing::WithParamInterface<Burst> {};

TEST_P(Cap6FightBursts, NoBurstOfTapsSkipsAStage) {
    ASSERT_NO_FATAL_FAILURE(toTheTapping(GetParam().easy));
    auto* f = fight();
    const int every = f->checkEvery();
    EXPECT_EQ(every, GetParam().easy ? Fight::kEasyCheckEvery : Fight::kCheckEvery);
    const double w = engine::contentWidth();
    std::vector<int> stages{f->stage()};
    std::vector<double> mayorAt;
    int frames = 0;
    while (!f->beaten() && frames < 30 * 120) {
        // Right after a check frame, a burst.
        ASSERT_TRUE(g.runUntil([&] { return f->counter() % every == 0; }, 30)) << p.where();
        const int stage = f->stage();
        cap6steps::burstOnTheMayor(g, GetParam().taps);
        frames += 1;
        EXPECT_GE(f->mayorFill()->width(), 0) << "never a negative rectangle";
        EXPECT_EQ(f->mayorFill()->isVisible, f->mayorWidth() > 0);
        if (f->beaten()) {
            EXPECT_EQ(stage, Fight::kLastStage) << "beaten only in the last stage";
            break;
        }
        // Up to the next check frame.
        while (f->counter() % every != 0) {
            g.advance(1);
            ++frames;
        }
        if (f->stage() != stage) {
            EXPECT_EQ(f->stage(), stage + 1) << "one stage at a time";
            EXPECT_DOUBLE_EQ(f->mayorWidth(), f->mayorFullWidth()) << "refilled";
            stages.push_back(f->stage());
            g.advanceMs(250);
            mayorAt.push_back(f->mayor()->x);
        }
    }
    ASSERT_TRUE(f->beaten()) << p.where();
    EXPECT_EQ(stages, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(mayorAt, (std::vector<double>{w - 100, 100, engine::centerX()})) << "he jumps aside each time";
    EXPECT_LE(f->mayorWidth(), Fight::kBeatenAt);
    // He spins and the screen goes black; then the aftermath.
    g.advanceMs(1500);
    EXPECT_GT(f->mayor()->rotation, 1000);
    ASSERT_TRUE(cap6steps::headedFor(g, cap6::kAftermath, 30 * 3)) << p.where();
}

INSTANTIATE_TEST_SUITE_P(Taps, Cap6FightBursts,
                         ::testing::Values(Burst{false, 3}, Burst{false, 120}, Burst{true, 5},
                                           Burst{true, 200}));

}  // namespace
