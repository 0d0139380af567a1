// The rope over the gorge: the walk to the cliff's edge and its line, the crossing set up at the
// black moment of the fade, the wind that leans the hero by its table (which the arrows must
// answer), the fall past the threshold with its game over, its count and the tenth fall's
// achievement, the restart straight on the rope, the crossing done at frame 1000 and the fade to
// the frozen lake.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "chapters/cap6/cap6.h"
#include "chapters/cap6/cap6_boscoFune.h"
#include "engine/engine.h"
#include "play/fields.h"
#include "play/room.h"
#include "play/walker.h"
#include "shell/achievements.h"
#include "shell/util.h"
#include "shell/util_storage.h"
#include "tests/chapters/cap6/cap6_steps.h"

namespace {

using namespace cap6::lines;
using Rope = cap6::RopeCrossing;

// The wind as the crossing must blow it: from each frame on, the step added each frame (0: off).
struct Gust {
    int frame;
    // Kept apart because easy mode blows more gently in places: from frame 500 the wind turns him
    // 1.5 degrees a frame to the left, but only 1 in easy mode.
    double step, easyStep;
};
// Rows must stay in rising frame order, since windAt lets the last row that has begun win. The
// first gust runs over frames 200 to 249, 50 steps of 0.5, and leaves an unaided hero at 25
// degrees; the second takes 50 from that, down to -25.
constexpr Gust kWind[] = {{200, 0.5, 0.5}, {250, 0, 0},   {400, -1, -1},     {450, 0, 0},    {500, -1.5, -1},
                          {600, 1.5, 1},   {650, 0, 0},   {700, 0.25, 0.25}, {800, -1.5, -1}, {950, 2.25, 1},
                          {1000, 0, 0}};

// Reads the table afresh for the frame asked, so the tests can work out a lean on their own and
// compare it with the room's. Before frame 200 no row applies and the wind is 0; at 449 the row of
// 400 still holds and gives -1.
double windAt(int frame, bool easy) {
    double step = 0;
    for (const Gust& g : kWind)
        if (g.frame <= frame) step = easy ? g.easyStep : g.step;
    return step;
}

// Fixture for the rope. Tests either walk in from the forest or start on the rope through
// onTheRope, then drive the crossing a frame at a time and read its state through rope().
class Cap6Rope : public cap6steps::Chapter6Test {
protected:
    // The setting is global and would outlast the test, so a case that ended in easy mode would
    // change the thresholds and wind of the next one.
    void TearDown() override { util::settingsTable["easyMode"] = false; }
    // Asked for anew at each use instead of being kept, because a restart puts a fresh crossing in
    // place of the one he fell from.
    Rope* rope() { return play::currentRoomAs<Rope>(); }
    // On the rope at once, as a resume (or a restart) finds it.
    void onTheRope(bool easy, const nlohmann::json& vars = nullptr) {
        // Chosen before the scene is entered, so that the crossing runs in this mode from its
        // first frame. The assertions below only leave this helper, which is why callers wrap it
        // in ASSERT_NO_FATAL_FAILURE.
        util::settingsTable["easyMode"] = easy;
        ASSERT_NO_FATAL_FAILURE(enter(cap6::kRope, "", vars));
        ASSERT_TRUE(rope());
        ASSERT_TRUE(rope()->crossing());
        ASSERT_EQ(rope()->frame(), 1) << "the crossing ran from the scene's first frame";
    }
    double rotation() { return p.hero()->rotation; }
    // Holds the arrow on side ("l", "r") through the next frame, or none.
    void arrowFor(const std::optional<std::string>& side) { finger_.hold(side); }
    // The balancing a player does: the arrow against the lean, a frame at a time, until frame `until`.
    void balanceUntil(int until) {
        // A fall ends the loop early, so callers that need him still on the rope must check for
        // it.
        while (rope()->frame() < until && !rope()->hasFallen()) {
            // An arrow turns him 3 degrees a frame, more than the strongest gust's 2.25, so
            // pushing against the lean keeps him near upright. At exactly 0 the left arrow is
            // chosen: in still air he swings between 0 and -3.
            arrowFor(rotation() < 0 ? "r" : "l");
            g.advance();
        }
        // The finger is lifted so that whatever the test does next starts with the wind alone.
        arrowFor(std::nullopt);
    }
    cap6steps::ArrowFinger finger_{g};
};

TEST_F(Cap6Rope, TheWalkInStopsAtTheRopesEndWhoseLineStartsTheCrossing) {
    ASSERT_NO_FATAL_FAILURE(enter(cap6::kRope, cap6::kEndlessForest));
    EXPECT_EQ(p.savedVar("lastScene"), "cap6_boscoFune");
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    EXPECT_NEAR(p.heroX(), 50, 1) << "in from the left";
    ASSERT_TRUE(rope());
    EXPECT_FALSE(rope()->crossing());
    // The walk has to fail: he is stopped short of 300, between the rope's end and the walking
    // limit, still near enough to look at the rope.
    EXPECT_FALSE(p.walkTo(300)) << "the cliff's edge stops him";
    EXPECT_LT(p.heroX(), Rope::kWalkLimit);
    EXPECT_GT(p.heroX(), Rope::kRopeEndX);
    ASSERT_TRUE(p.look(Rope::kRopeEndX, kRopeEnd)) << p.where();
    for (const char* name : {"cliff", "bridge", "vines"}) EXPECT_TRUE(g.find(name)->isVisible) << name;
    // Putting the line away starts the fade. The switch to the crossing must fall between 500 and
    // 1100 ms later, while nothing can be seen.
    p.tapMessage();
    g.advanceMs(500);
    EXPECT_FALSE(rope()->crossing()) << "not before the black moment";
    g.advanceMs(600);
    ASSERT_TRUE(rope()->crossing());
    for (const char* name : {"cliff", "bridge", "vines"}) EXPECT_FALSE(g.find(name)->isVisible) << name;
    for (const auto& drops : g.findAll("bloodDrops")) EXPECT_FALSE(drops->isVisible);
    auto hero = p.hero();
    EXPECT_DOUBLE_EQ(hero->x, engine::centerX() - 5);
    EXPECT_DOUBLE_EQ(hero->y, util::bottom() - 45);
    EXPECT_DOUBLE_EQ(hero->anchorY, 1) << "he leans about his feet";
    EXPECT_TRUE(play::flag(hero, "circolarController"));
    EXPECT_FALSE(walker::isSoundOn()) << "no steps on a rope";
    EXPECT_EQ(rope()->trees().size(), 20u);
    EXPECT_EQ(p.savedVar("theme"), "mainSpeedMerged");
    EXPECT_TRUE(p.waitUntilWalking()) << p.where();
    // The arrows lean him now, they do not walk him.
    const double x = hero->x;
    // Four frames are far from the first gust at frame 200, so the lean can come from the arrow
    // alone.
    p.holdArrow("r");
    g.advance(4);
    p.releaseArrow();
    EXPECT_DOUBLE_EQ(hero->x, x);
    EXPECT_GT(hero->rotation, 0);
    EXPECT_EQ(play::text(hero, "prefix"), "fune");
}

TEST_F(Cap6Rope, TheDistanceLeftCountsDownInKilometres) {
    ASSERT_NO_FATAL_FAILURE(onTheRope(false));
    g.advance();
    // Each frame takes a thousandth of a kilometre: at frame 2 the 0.998 left is shown rounded as
    // 1.00, and at frame 250 exactly 0.75 remains.
    EXPECT_EQ(rope()->distanceShown()->text(), "km 1.00");
    balanceUntil(250);
    EXPECT_EQ(rope()->distanceShown()->text(), "km 0.75");
    // The rows of treetops below drift up as he goes.
    const auto& trees = rope()->trees();
    EXPECT_NEAR(trees.front()->y, util::bottom() - 50 - 0.05 * 250, 1e-6);
}

TEST_F(Cap6Rope, HisBreathShowsEveryEightyFramesOnceTheFirstHundredHaveGone) {
    ASSERT_NO_FATAL_FAILURE(onTheRope(false));
    auto hero = p.hero();
    auto puffs = [&] {
        int n = 0;
        for (const auto& c : hero->parentShared()->children())
            if (c->name == "breath") ++n;
        return n;
    };
    std::vector<int> puffedAt;
    int last = puffs();
    balanceUntil(100);
    while (rope()->frame() < 350) {
        arrowFor(rotation() < 0 ? "r" : "l");
        g.advance();
        // A puff is noticed by the count going up. The count is then taken again each frame, so
        // that an old puff disappearing does not hide the next one.
        if (const int n = puffs(); n > last) puffedAt.push_back(rope()->frame());
        last = puffs();
    }
    EXPECT_EQ(puffedAt, (std::vector<int>{181, 261, 341}));
}

// Without the arrows the wind throws him off; at the frame the wind's table gives.
TEST_F(Cap6Rope, WithoutTheArrowsTheWindThrowsHimOff) {
    // The falls follow from the table. He hangs at -25 when the gust of frame 500 begins. In
    // normal mode -1.5 a frame gives -29.5 at 502 and -31 at 503, past 30. In easy mode -1 a frame
    // gives exactly -40 at 514, which still holds, and -41 at 515.
    struct Case {
        bool easy;
        int fallsAt;
    };
    for (const Case c : {Case{false, 503}, Case{true, 515}}) {
        SCOPED_TRACE(c.easy ? "easy" : "normal");
        // Every case needs a crossing that begins at frame 1, so the scene left by the case before
        // is removed first.
        g.eng().scenes().removeScene(cap6::kRope);
        ASSERT_NO_FATAL_FAILURE(onTheRope(c.easy));
        double before = 0;
        while (!rope()->hasFallen() && rope()->frame() < 1000) {
            before = rotation();
            g.advance();
            if (rope()->frame() == 249) {
                EXPECT_DOUBLE_EQ(rotation(), 25);
            }
            if (rope()->frame() == 449) {
                EXPECT_DOUBLE_EQ(rotation(), -25);
            }
        }
        ASSERT_TRUE(rope()->hasFallen());
        EXPECT_EQ(rope()->frame(), c.fallsAt);
        EXPECT_LE(std::abs(before), rope()->threshold()) << "the frame before, still on";
        EXPECT_DOUBLE_EQ(rope()->threshold(), c.easy ? 40 : 30);
    }
}

// Balanced until a frame, then left to the wind: he falls when the table says, or holds on to the end.
TEST_F(Cap6Rope, LeftToTheWindHeFallsWhenTheTableSays) {
    struct Case {
        bool easy;
        int letGoAt;
    };
    // The cases cover each later gust. Let go upright at 700 in normal mode, he drifts to 24.75 by
    // frame 799, then is blown back the other way and falls at 836. Let go at 975 in easy mode, he
    // gains only 24 degrees by frame 999 and gets across.
    const Case cases[] = {{false, 500}, {false, 600}, {false, 700}, {false, 800}, {false, 950},
                          {true, 500},  {true, 600},  {true, 800},  {true, 950},  {true, 975}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.easy ? "easy" : "normal") + ", let go at " + std::to_string(c.letGoAt));
        g.eng().scenes().removeScene(cap6::kRope);
        ASSERT_NO_FATAL_FAILURE(onTheRope(c.easy));
        balanceUntil(c.letGoAt);
        ASSERT_FALSE(rope()->hasFallen()) << "balancing keeps him on";
        // From the next frame on only the wind turns him.
        double r = rotation();
        std::optional<int> expected;
        // Starts one frame on, because the rotation just read already holds the wind of letGoAt,
        // and stops before kFrames, because the last frame cannot make him fall.
        for (int f = c.letGoAt + 1; f < Rope::kFrames; ++f) {
            r += windAt(f, c.easy);
            if (std::abs(r) > (c.easy ? 40 : 30)) {
                expected = f;
                break;
            }
        }
        while (!rope()->hasFallen() && !rope()->isDone()) g.advance();
        if (expected) {
            EXPECT_TRUE(rope()->hasFallen());
            EXPECT_EQ(rope()->frame(), *expected);
        } else {
            EXPECT_TRUE(rope()->isDone());
            EXPECT_FALSE(rope()->hasFallen());
        }
    }
}

TEST_F(Cap6Rope, AnArrowHeldTooLongThrowsHimOffThatWay) {
    // From upright at frame 1, frame n finds him at 3(n - 1) degrees: 33 at frame 12 passes 30,
    // and 42 at frame 15 passes the easy 40. No wind blows this early.
    struct Case {
        bool easy;
        const char* side;
        int fallsAt;
        double dir;
    };
    // Held from frame 2 on: 3 degrees a frame.
    for (const Case c : {Case{false, "r", 12, 1}, Case{false, "l", 12, -1}, Case{true, "r", 15, 1}}) {
        SCOPED_TRACE(std::string(c.easy ? "easy " : "normal ") + c.side);
        g.eng().scenes().removeScene(cap6::kRope);
        ASSERT_NO_FATAL_FAILURE(onTheRope(c.easy));
        arrowFor(std::string(c.side));
        ASSERT_TRUE(g.runUntil([&] { return rope()->hasFallen(); }, 60));
        arrowFor(std::nullopt);
        EXPECT_EQ(rope()->frame(), c.fallsAt);
        // He goes on turning and dropping, the way he fell.
        const double r = rotation(), y = p.hero()->y;
        g.advance(2);
        // Once fallen he turns 5 degrees and drops 5 px a frame, so two frames make 10 of each.
        EXPECT_DOUBLE_EQ(rotation(), r + 2 * 5 * c.dir);
        EXPECT_DOUBLE_EQ(p.hero()->y, y + 10);
    }
}

TEST_F(Cap6Rope, AFallIsAGameOverAndTheCrossingStartsAgainOnTheRope) {
    ASSERT_NO_FATAL_FAILURE(onTheRope(false));
    p.holdArrow("l");
    ASSERT_TRUE(g.runUntil([&] { return rope()->hasFallen(); }, 60));
    p.releaseArrow();
    ASSERT_TRUE(p.waitForLine(kRopeFall)) << p.where();
    EXPECT_DOUBLE_EQ(g.find("gameOver")->alpha, 1);
    EXPECT_EQ(p.savedVar("totalGameOver"), 1);
    EXPECT_EQ(p.savedVar("ach_funeGameOverCount"), 1);
    EXPECT_FALSE(walker::canWalk);
    auto sprite = std::dynamic_pointer_cast<engine::SpriteObject>(p.hero());
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->sequence(), "funefall");
    // Stops 800 ms short to leave room for the time already spent waiting for the line; the next
    // 1000 ms then carry it past the restart.
    g.advanceMs(Rope::kRestartMs - 800);
    ASSERT_TRUE(rope());
    EXPECT_TRUE(rope()->hasFallen()) << "not yet";
    g.advanceMs(1000);
    ASSERT_TRUE(rope());
    EXPECT_TRUE(rope()->crossing()) << "a fresh crossing";
    EXPECT_LT(rope()->frame(), 40) << "started again moments ago";
    EXPECT_FALSE(rope()->hasFallen());
    EXPECT_DOUBLE_EQ(p.hero()->rotation, 0);
    EXPECT_DOUBLE_EQ(g.find("gameOver")->alpha, 0);
    EXPECT_TRUE(p.waitUntilWalking()) << p.where();
    EXPECT_EQ(p.savedVar("ach_funeGameOverCount"), 1) << "the count survives the restart";
}

TEST_F(Cap6Rope, TheTenthFallUnlocksTheAchievementAndNoOtherDoes) {
    struct Case {
        int fallsBefore;
        bool unlocks;
    };
    // Counts on both sides of the tenth fall: 9 before makes it the tenth and unlocks, while 10
    // before makes it the eleventh and must not unlock again.
    for (const Case c : {Case{0, false}, Case{8, false}, Case{9, true}, Case{10, false}}) {
        SCOPED_TRACE(c.fallsBefore);
        // The list of unlocked achievements is a file that outlives the scene. Unless emptied, the
        // unlock from the case with 9 would still be there for the case with 10.
        ASSERT_TRUE(util::saveTable(nlohmann::json::array(), "unlockedAchievements.txt"));
        g.eng().scenes().removeScene(cap6::kRope);
        ASSERT_NO_FATAL_FAILURE(onTheRope(false, {{"ach_funeGameOverCount", c.fallsBefore}}));
        p.holdArrow("r");
        ASSERT_TRUE(g.runUntil([&] { return rope()->hasFallen(); }, 60));
        p.releaseArrow();
        EXPECT_EQ(p.savedVar("ach_funeGameOverCount"), c.fallsBefore + 1);
        const nlohmann::json unlocked = util::loadTable("unlockedAchievements.txt");
        EXPECT_EQ(achievements::isUnlocked(achievements::keyAt(16), unlocked), c.unlocks);
        g.advanceMs(5500);  // the achievement's card goes
    }
}

// Reaching the end must win over the threshold when both happen in the same frame. The test brings
// him to frame 999 close to the limit and lets one last arrow push him over it.
TEST_F(Cap6Rope, FrameOneThousandIsNeverAFall) {
    for (const bool easy : {false, true}) {
        SCOPED_TRACE(easy ? "easy" : "normal");
        g.eng().scenes().removeScene(cap6::kRope);
        ASSERT_NO_FATAL_FAILURE(onTheRope(easy));
        const double threshold = easy ? 40 : 30;
        balanceUntil(975);
        // Then right to the edge of the threshold, so that the arrow in the last frame passes it.
        const double target = threshold - 1;
        while (rope()->frame() < Rope::kFrames - 1) {
            const double r = rotation(), w = windAt(rope()->frame() + 1, easy);
            std::optional<std::string> best;
            double bestMiss = 1e9;
            // Tries no arrow, right and left against the wind of the coming frame, drops those
            // that would throw him off and keeps the one landing nearest the target. Left is
            // always left as a way out: at 30 with a gust of 2.25 it gives 29.25.
            for (const auto& [side, turn] : {std::pair<std::optional<std::string>, double>{std::nullopt, 0},
                                             {std::string("r"), 3}, {std::string("l"), -3}}) {
                const double next = r + turn + w;
                if (std::abs(next) > threshold) continue;
                if (std::abs(next - target) < bestMiss) {
                    bestMiss = std::abs(next - target);
                    best = side;
                }
            }
            arrowFor(best);
            g.advance();
            ASSERT_FALSE(rope()->hasFallen()) << rope()->frame();
        }
        arrowFor("r");
        g.advance();
        arrowFor(std::nullopt);
        ASSERT_EQ(rope()->frame(), Rope::kFrames);
        EXPECT_GT(std::abs(rotation()), threshold) << "past the threshold in the last frame";
        EXPECT_TRUE(rope()->isDone());
        EXPECT_FALSE(rope()->hasFallen());
    }
}

TEST_F(Cap6Rope, AcrossTheRopeHeStandsUpAndTheFadeLeadsToTheLake) {
    ASSERT_NO_FATAL_FAILURE(onTheRope(false));
    balanceUntil(Rope::kFrames);
    ASSERT_TRUE(rope()->isDone());
    ASSERT_TRUE(p.waitForLine(kRopeCrossed)) << p.where();
    EXPECT_DOUBLE_EQ(rotation(), 0) << "upright again";
    EXPECT_FALSE(walker::canWalk);
    EXPECT_EQ(rope()->distanceShown()->text(), "km 0.00");
    // No game over was ever counted, so the variable was never written.
    EXPECT_TRUE(p.savedVar("totalGameOver").is_null());
    ASSERT_TRUE(cap6steps::headedFor(g, cap6::kFrozenLake, 30 * 3)) << p.where();
}

TEST_F(Cap6Rope, LeavingForTheMenuAfterAFallCancelsTheRestart) {
    ASSERT_NO_FATAL_FAILURE(onTheRope(false));
    p.holdArrow("r");
    ASSERT_TRUE(g.runUntil([&] { return rope()->hasFallen(); }, 60));
    p.releaseArrow();
    ASSERT_TRUE(g.tap("tastoExit"));
    g.advanceMs(500);
    ASSERT_TRUE(g.tap("tastoExit"));
    ASSERT_TRUE(p.waitForScene("menu", 30 * 3)) << p.where();
    // Waits longer than the whole restart delay, so a restart still pending would have pulled him
    // out of the menu by now.
    g.advanceMs(Rope::kRestartMs + 1000);
    EXPECT_EQ(g.currentScene(), "menu");
    EXPECT_EQ(p.savedVar("lastScene"), "cap6_boscoFune");
    EXPECT_TRUE(walker::isSoundOn()) << "the step sound is back";
}

}  // namespace
