// The chase "cap1_timmyRun", played through the turned arrows as a player would: jumps and slides
// that clear obstacles or come too early or late, the game over and the restart, easy mode, and
// the end that leads to the balcony.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "chapters/cap1/cap1_timmyRun.h"
#include "engine/engine.h"
#include "engine/filter.h"
#include "play/exiter.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "shell/util.h"
#include "tests/chapters/cap1/cap1_steps_second_half.h"
#include "tests/harness/menu_harness.h"

namespace {

using cap1::Chase;
using cap1second::ChasePolicy;

// Enters the chase through enterChase and then drives Timmy either with playChaseRun, which
// presses the arrows as a ChasePolicy says, or by hand with holdArrow followed by releaseArrow.
// What happened is read back from the Chase object: its frame count, its distance, the obstacle
// that hit and the sprites. Saved variables and the walker and storyboard state are checked beside
// it, because they outlast the room.
class ChaseTest : public cap1second::SecondHalfTest {
protected:
    // The setting is written before the scene is entered, since the tests look at the thinned-out
    // obstacle list right after entry. An ASSERT inside a helper returns from the helper alone, so
    // callers wrap this in ASSERT_NO_FATAL_FAILURE to stop the test as well.
    void enterChase(bool easy = false) {
        util::settingsTable["easyMode"] = easy;
        ASSERT_NO_FATAL_FAILURE(enter(cap1::kChase, "cap1_balcone"));
        ASSERT_TRUE(chase());
    }
    // Looks the current room up on each call. Around a scene change the result can be null, so the
    // loops and listeners that run across one test it first.
    Chase* chase() { return play::currentRoomAs<cap1::Chase>(); }
    // The placements (1 to 17) the chase holds now, once each.
    std::set<int> placementsNow() {
        // A table is two obstacles, top and body, with one placement number; the set merges them,
        // so its size counts placements and not images.
        std::set<int> out;
        for (const auto& o : chase()->obstacleList()) out.insert(o->placement);
        return out;
    }
    // A policy that clears everything up to placement `upTo` and lets that one hit.
    static ChasePolicy letHit(int placement) {
        // The policy asks ignore about a placement number, and true means that no move is made for
        // it. The leads keep their defaults, so the earlier obstacles are cleared as usual.
        ChasePolicy p;
        p.ignore = [placement](int n) { return n == placement; };
        return p;
    }
};

// ---- The run without a hit -------------------------------------------------------------------------

TEST_F(ChaseTest, ClearingEveryObstacleEndsAtFrame1001AndLeadsToTheBalcony) {
    ASSERT_NO_FATAL_FAILURE(enterChase());
    EXPECT_EQ(p.lineId(), cap1::lines::kChaseStarts);
    EXPECT_TRUE(walker::isVertical()) << "the arrows point up and down";
    EXPECT_FALSE(walker::canWalk);
    EXPECT_EQ(storyboard::buttonsBgAlpha, 0);
    EXPECT_EQ(placementsNow().size(), 17u);

    // Half way the witch calls out, once: watched every frame, after the chase's own frame work.
    int halfWayShown = 0;
    long long halfWayFrame = -1;
    // Starting from the line already on the board means that a change to kHalfWay is counted, not
    // the many frames during which it stays up.
    int lastId = storyboard::currentId();
    // The listener holds references to this test's locals, so it has to be removed before they go
    // out of scope. No ASSERT stands between adding and removing it, because an early return would
    // leave it registered.
    const int watcher = g.eng().addFrameListener([&] {
        Chase* c = chase();
        if (!c) return;
        const int id = storyboard::currentId();
        if (id == cap1::lines::kHalfWay && lastId != id) {
            ++halfWayShown;
            halfWayFrame = c->chaseFrames();
        }
        lastId = id;
    });
    ChasePolicy policy;
    cap1second::playChaseRun(p, policy);
    g.eng().removeFrameListener(watcher);
    ASSERT_TRUE(chase());
    // The streamed message is evaluated when the assertion fails, so hitBy() is dereferenced only
    // if something did hit.
    ASSERT_FALSE(chase()->isCaught()) << "caught by placement " << chase()->hitBy()->placement;
    ASSERT_TRUE(chase()->isFinished());
    EXPECT_EQ(chase()->chaseFrames(), 1001) << "10000 down by 10 a frame falls below 0 at frame 1001";
    EXPECT_EQ(halfWayShown, 1);
    // 500 frames at 10 each bring the distance from 10000 down to 5000, exactly half.
    EXPECT_EQ(halfWayFrame, 500);
    EXPECT_EQ(p.savedVar("timmyRunDone"), true) << "saved at once, before the fade";
    EXPECT_EQ(chase()->distance(), -10);

    // The 3000 ms fade, then the balcony with the arrows back to left and right.
    g.advanceMs(2900);
    // 100 ms before the fade ends the chase is still the current scene; the wait below covers the
    // rest.
    EXPECT_EQ(g.currentScene(), cap1::kChase);
    ASSERT_TRUE(p.waitForScene(cap1::kBalcony, 30)) << p.where();
    EXPECT_FALSE(walker::isVertical());
    EXPECT_EQ(storyboard::buttonsBgAlpha, 1);
    EXPECT_TRUE(walker::isSoundOn());
    // A run without a hit must not create the game-over counter at all.
    EXPECT_EQ(p.savedVar("totalGameOver"), nullptr);
}

TEST_F(ChaseTest, TheSetScrollsFiveAFrameAndItsCopiesTakeTurns) {
    ASSERT_NO_FATAL_FAILURE(enterChase());
    Chase* c = chase();
    // The two copies stand end to end, so the second starts one width to the right, and minus one
    // width is where a copy has left the screen and goes round.
    const double width = c->setCopyA()->width();
    EXPECT_DOUBLE_EQ(c->wrapWidth(), -width);
    EXPECT_DOUBLE_EQ(c->setCopyB()->x - c->setCopyA()->x, width);
    const double a0 = c->setCopyA()->x;
    g.advance(10);
    EXPECT_DOUBLE_EQ(c->setCopyA()->x, a0 - 50);
    // After one copy's width the first copy has gone round behind the second.
    const int framesToWrap = static_cast<int>(std::ceil(width / cap1::kScrollStep));
    // With a width of 482, for example, 482 / 5 rounds up to 97 frames, and 20 more make sure the
    // wrap has happened. The margin must stay well under another width, because the second copy
    // then wraps too and the order of the two flips back.
    cap1second::playChaseRun(p, {}, framesToWrap + 20);
    ASSERT_TRUE(c->isRunning());
    EXPECT_GT(c->setCopyA()->x, c->setCopyB()->x);
    // The distance has to be exactly one width after the wrap as well; anything else would show a
    // gap or an overlap in the set.
    EXPECT_DOUBLE_EQ(std::abs(c->setCopyA()->x - c->setCopyB()->x), width);
    // Obstacles far behind Timmy are gone from the list.
    for (const auto& o : c->obstacleList()) EXPECT_GE(o->image->x, -100);
    EXPECT_FALSE(placementsNow().count(1)) << "the first table went past long ago";
}

TEST_F(ChaseTest, TheWitchClosesFrom200To100BehindAndDodgesByHerself) {
    ASSERT_NO_FATAL_FAILURE(enterChase());
    Chase* c = chase();
    bool witchJumped = false, witchSlid = false;
    // The limit of 1200 rounds lies above the 1001 frames a full run takes, so the loop ends
    // through isRunning and the limit merely stops a chase that hangs.
    for (int i = 0; i < 30 * 40 && c->isRunning(); ++i) {
        // The distance drops by 10 a frame, so this samples every 100th frame: 200 behind at
        // 10000, 150 at 5000, 100 at 0. The first round is checked whatever the distance is, as
        // one frame may already have run.
        if (i == 0 || c->distance() % 1000 == 0) {
            // 100 behind, and one more unit for every 100 of the distance still to run.
            EXPECT_DOUBLE_EQ(c->timmy().sprite->x - c->witch().sprite->x, 100 + c->distance() / 100.0);
        }
        cap1second::playChaseRun(p, {}, 1);
        // For the witch isJumping is up during a slide too, so the sprite's sequence tells the two
        // moves apart.
        if (c->witch().isJumping) {
            witchJumped |= c->witch().sprite->sequence() == "jump";
            witchSlid |= c->witch().sprite->sequence() == "scivola";
        }
    }
    ASSERT_TRUE(c->isFinished());
    // The run ends at a distance of -10, for which the formula gives 99.9, hence the tolerance.
    EXPECT_NEAR(c->timmy().sprite->x - c->witch().sprite->x, 100, 0.5);
    EXPECT_TRUE(witchJumped);
    EXPECT_TRUE(witchSlid);
    EXPECT_FALSE(c->isCaught()) << "the witch never causes a game over herself";
}

// ---- Hits ------------------------------------------------------------------------------------------

struct MoveCase {
    const char* what;
    int placement;      // the obstacle met with the wrong move (or none)
    // How early the policy presses for a slide, and jumpLead the same for a jump: a larger number
    // is earlier. For the pothole a jump lead of 2 is too late and 16 too early, while -100 means
    // that no press comes before the hit.
    int slideLead;
    int jumpLead;
    bool swapMoves;     // press the other button than the obstacle needs
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// MoveCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.what; }

class WrongMoveTest : public ChaseTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(WrongMoveTest, EndsTheRunAtThatObstacle) {
    const MoveCase c = GetParam();
    ASSERT_NO_FATAL_FAILURE(enterChase());
    ChasePolicy policy;
    policy.slideLead = c.slideLead;
    policy.jumpLead = c.jumpLead;
    // The policy always presses the button an obstacle needs, so a swapped move has to be made by
    // hand: the policy leaves the target out and the test steps up to it frame by frame.
    if (c.swapMoves) {
        // Clear the others; when this one is 8 frames away, press the other button than it needs.
        policy.ignore = [&](int n) { return n == c.placement; };
        const auto& list = chase()->obstacleList();
        // The placement of a table matches two entries. The body is innoquo and cannot hit, so the
        // search skips it and takes the top.
        auto it = std::find_if(list.begin(), list.end(),
                               [&](const auto& o) { return o->placement == c.placement && !o->innoquo; });
        ASSERT_NE(it, list.end());
        // The pointer is copied out because the chase drops passed obstacles from its list, and an
        // iterator could not be kept across those frames.
        const cap1::ObstaclePtr target = *it;
        // Counts from the obstacle's left edge to Timmy's x at 5 a frame. A centre at 200, a width
        // of 40 and Timmy at 100 give (200 - 20 - 100) / 5 = 16 frames.
        auto framesAway = [&] {
            return (target->image->x - target->image->width() / 2 - chase()->timmy().sprite->x) /
                   cap1::kScrollStep;
        };
        for (int i = 0; i < 30 * 60 && framesAway() > 8; ++i) {
            cap1second::playChaseRun(p, policy, 1);
            ASSERT_FALSE(chase()->isCaught()) << "caught before reaching placement " << c.placement;
        }
        // A press during a move is ignored, so the move that cleared the previous obstacle has to
        // be over first.
        ASSERT_TRUE(g.runUntil([&] { return !chase()->timmy().isJumping && !chase()->timmy().isScivolando; }, 30));
        // With the arrows turned, "l" jumps and "r" slides. An obstacle with scivola set needs a
        // slide, so it gets the jump, and the others get the slide.
        p.holdArrow(target->scivola ? "l" : "r");
        p.releaseArrow();
        EXPECT_TRUE(chase()->timmy().isJumping || chase()->timmy().isScivolando) << "the wrong move was made";
        ASSERT_TRUE(g.runUntil([&] { return chase()->isCaught(); }, 60));
    } else {
        // playChaseRun returns false when Timmy is caught. Here the wrong leads apply from the
        // start, so the obstacle named in the case must be the first one they fail on.
        EXPECT_FALSE(cap1second::playChaseRun(p, policy));
    }
    ASSERT_TRUE(chase()->isCaught()) << c.what;
    ASSERT_TRUE(chase()->hitBy());
    EXPECT_EQ(chase()->hitBy()->placement, c.placement) << c.what;
    EXPECT_FALSE(chase()->hitBy()->innoquo) << "only the table top hits, never its body";
}

// The cases with a bad jump lead name placement 2 because the table at 1 needs a slide and is
// cleared with the slide lead of 7. Tests are named by index since the descriptions contain spaces
// and colons, which GoogleTest does not accept in names.
INSTANTIATE_TEST_SUITE_P(
    Chase, WrongMoveTest,
    ::testing::Values(MoveCase{"no move at all: the first table", 1, -100, -100, false},
                      MoveCase{"a jump under the table", 1, 7, 9, true},
                      MoveCase{"a slide into the pothole", 2, 7, 9, true},
                      MoveCase{"a slide into the bucket", 3, 7, 9, true},
                      MoveCase{"a slide into the pouf", 4, 7, 9, true},
                      MoveCase{"a jump too late for the pothole", 2, 7, 2, false},
                      MoveCase{"a jump too early for the pothole", 2, 7, 16, false},
                      MoveCase{"a slide too late for the table", 1, 0, 9, false}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return "case" + std::to_string(info.index); });

TEST_F(ChaseTest, ATouchDuringAMoveIsIgnored) {
    ASSERT_NO_FATAL_FAILURE(enterChase());
    Chase* c = chase();
    // Press and release without a frame between them make one tap; the move starts on the press
    // itself, as the next check shows.
    p.holdArrow("l");
    p.releaseArrow();
    ASSERT_TRUE(c->timmy().isJumping);
    EXPECT_EQ(c->timmy().sprite->sequence(), "jump");
    // A slide pressed in the air changes nothing.
    g.advance(5);
    p.holdArrow("r");
    p.releaseArrow();
    EXPECT_FALSE(c->timmy().isScivolando);
    EXPECT_EQ(c->timmy().sprite->sequence(), "jump");
    // y grows downwards, so a smaller y is higher: he must be more than 10 units above his running
    // height.
    EXPECT_LT(c->timmy().sprite->y, c->timmy().normal - 10) << "still in the air";
    // About 900 ms after the touch both flags clear and Timmy runs at his height again.
    g.advanceMs(700);
    EXPECT_FALSE(c->timmy().isJumping || c->timmy().isScivolando);
    EXPECT_DOUBLE_EQ(c->timmy().sprite->y, c->timmy().normal);
    EXPECT_DOUBLE_EQ(c->timmy().sprite->rotation, 0);
    EXPECT_EQ(c->timmy().sprite->sequence(), "run");
    p.holdArrow("r");
    p.releaseArrow();
    EXPECT_TRUE(c->timmy().isScivolando) << "the next move is taken";
    g.advanceMs(300);
    // After 300 ms the slide has reached its full pose, lowered to down and tilted by -80 degrees.
    EXPECT_DOUBLE_EQ(c->timmy().sprite->y, c->timmy().down);
    EXPECT_DOUBLE_EQ(c->timmy().sprite->rotation, -80);
}

TEST_F(ChaseTest, AGameOverShowsTheCardCountsItAndRestartsFromTheSavedState) {
    ASSERT_NO_FATAL_FAILURE(enterChase());
    // A count is put in place beforehand, so that the 5 checked below proves an increment and not
    // a fresh start at 1.
    util::setVar("totalGameOver", 4);
    ASSERT_FALSE(cap1second::playChaseRun(p, letHit(3)));
    Chase* first = chase();
    ASSERT_TRUE(first->isCaught());
    // playChaseRun returns as soon as Timmy is caught, so this moment can serve as the start of
    // the 3000 ms.
    const double hitMs = g.nowMs();
    EXPECT_EQ(first->hitBy()->placement, 3);
    const long caughtFrame = first->chaseFrames();
    EXPECT_EQ(first->gameOverCard()->alpha, 1);
    EXPECT_TRUE(first->gameOverCard()->isOnStage());
    EXPECT_EQ(storyboard::currentId(), cap1::lines::kCaught);
    EXPECT_EQ(p.savedVar("totalGameOver"), 5);
    EXPECT_EQ(p.savedVar("timmyRunDone"), nullptr);

    // The handler stopped: nothing scrolls, the buttons do nothing.
    const double obstacleX = first->hitBy()->image->x;
    // Three frames would move the obstacle 15 units if the scrolling still ran; its x is compared
    // further down, where the knock must add exactly 100.
    g.advance(3);
    EXPECT_EQ(first->chaseFrames(), caughtFrame);
    p.holdArrow("l");
    p.releaseArrow();
    EXPECT_FALSE(first->timmy().isJumping);

    // The witch lands on him: Timmy is gone, five puddles, the bucket near her knocked away.
    g.advanceMs(1200);
    EXPECT_EQ(first->timmy().sprite->alpha, 0);
    EXPECT_EQ(first->witch().sprite->sequence(), "kill");
    EXPECT_EQ(g.findAll("pozza").size(), 5u);
    EXPECT_TRUE(first->hitBy()->moved);
    EXPECT_DOUBLE_EQ(first->hitBy()->image->rotation, 180);
    EXPECT_DOUBLE_EQ(first->hitBy()->image->x, obstacleX + 100);
    EXPECT_EQ(cap1second::timesPlayed("gameOver", 5), 1) << "on the ambience channel, once";

    // 3000 ms after the hit the chase starts again, its arrows still turned.
    ASSERT_TRUE(g.runUntil([&] { return chase() && !chase()->isCaught(); }, 30 * 4));
    // The restart is noticed on a frame boundary, so the time may be off by a frame or two.
    EXPECT_NEAR(g.nowMs() - hitMs, 3000, 70);
    Chase* again = chase();
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->isRunning());
    EXPECT_FALSE(again->isCaught());
    // The new chase may have run its first frame by the time the wait sees it. The distance is
    // therefore worked out from the frame count: 10000 after none, 9990 after one.
    EXPECT_LE(again->chaseFrames(), 1);
    EXPECT_EQ(again->distance(), cap1::kStartDistance - cap1::kDistanceStep * again->chaseFrames());
    EXPECT_EQ(placementsNow().size(), 17u);
    EXPECT_TRUE(walker::isVertical());
    EXPECT_EQ(again->gameOverCard()->alpha, 0);
    EXPECT_EQ(storyboard::currentId(), cap1::lines::kChaseStarts);
    EXPECT_EQ(util::getLastScene(), std::optional<std::string>(cap1::kChase));
    EXPECT_EQ(p.savedVar("totalGameOver"), 5);
    // And it can be won this time.
    ASSERT_TRUE(cap1second::playChaseRun(p));
}

TEST_F(ChaseTest, PotholesAreNeverKnockedAway) {
    ASSERT_NO_FATAL_FAILURE(enterChase());
    ASSERT_FALSE(cap1second::playChaseRun(p, letHit(2)));
    ASSERT_EQ(chase()->hitBy()->name, "bucaStradale");
    // Nothing scrolls after the hit, so a changed x could come only from a knock.
    const double x = chase()->hitBy()->image->x;
    // The bucket in the test above is knocked away within 1200 ms, so 1500 is late enough to see
    // it, and still well before the restart at 3000.
    g.advanceMs(1500);
    EXPECT_FALSE(chase()->hitBy()->moved);
    EXPECT_DOUBLE_EQ(chase()->hitBy()->image->rotation, 0);
    EXPECT_DOUBLE_EQ(chase()->hitBy()->image->x, x);
}

TEST_F(ChaseTest, ACaughtTableTopTakesItsBodyAlongAndTheBodyIsKnockedOver) {
    ASSERT_NO_FATAL_FAILURE(enterChase());
    // One slide pressed far too early ends while the first table top is still over Timmy.
    const auto firstTop = chase()->obstacleList()[1];
    // The test relies on the top of the first table being the second entry in the list; the name
    // check stops it if that order changes.
    ASSERT_EQ(firstTop->name, "tavolinoLayer2");
    ASSERT_TRUE(g.runUntil([&] {
        return (firstTop->image->x - firstTop->image->width() / 2 - chase()->timmy().sprite->x) / 5 <= 20;
    }, 30 * 10));
    // At 20 frames away this is far earlier than the usual slide lead of 7, so Timmy stands up
    // again under the top.
    p.holdArrow("r");
    p.releaseArrow();
    ASSERT_TRUE(g.runUntil([&] { return chase()->isCaught(); }, 60));
    EXPECT_EQ(chase()->hitBy(), firstTop);
    const auto top = chase()->hitBy();
    ASSERT_EQ(top->name, "tavolinoLayer2");
    // innerk links a top to its body. The two must share one x at the hit, because the body is the
    // part knocked over while the top is hidden.
    ASSERT_TRUE(top->innerk);
    EXPECT_DOUBLE_EQ(top->innerk->image->x, top->image->x) << "the body stays under its top";
    const double x = top->image->x;
    g.advanceMs(1500);
    EXPECT_TRUE(top->innerk->moved);
    EXPECT_DOUBLE_EQ(top->innerk->image->x, x + 100);
    EXPECT_EQ(top->image->alpha, 0) << "the top vanishes";
}

// ---- Easy mode ----------------------------------------------------------------------------------------

TEST_F(ChaseTest, EasyModeKeepsTheOddPlacementsBrightenedAndIsWinnable) {
    ASSERT_NO_FATAL_FAILURE(enterChase(true));
    Chase* c = chase();
    // The counter runs over all 17 placements, the dropped ones included, although 9 remain.
    EXPECT_EQ(c->easyCounter(), 17);
    EXPECT_EQ(placementsNow(), (std::set<int>{1, 3, 5, 7, 9, 11, 13, 15, 17}));
    std::map<std::string, int> kinds;
    for (const auto& o : c->obstacleList()) kinds[o->name]++;
    // The six tables bring two entries each, which with the three single obstacles makes 15
    // entries for 9 placements.
    EXPECT_EQ(kinds, (std::map<std::string, int>{
                         {"tavolino", 6}, {"tavolinoLayer2", 6}, {"secchio", 1}, {"bucaStradale", 1}, {"puff", 1}}));
    for (const auto& o : c->obstacleList()) {
        const auto& f = o->image->filter();
        if (o->name == "secchio") {
            EXPECT_FALSE(f) << "the bucket is not brightened";
        } else {
            ASSERT_TRUE(f) << o->name;
            EXPECT_EQ(f->kind(), engine::FilterKind::Exposure);
            EXPECT_DOUBLE_EQ(f->param("exposure"), cap1::kExposure);
        }
    }
    ASSERT_TRUE(cap1second::playChaseRun(p));
    // Fewer obstacles do not shorten the run, since its length depends on the distance alone.
    EXPECT_EQ(c->chaseFrames(), 1001);
    EXPECT_EQ(p.savedVar("timmyRunDone"), true);
}

TEST_F(ChaseTest, NormalModeHasNoBrightenedObstacles) {
    ASSERT_NO_FATAL_FAILURE(enterChase(false));
    EXPECT_EQ(chase()->easyCounter(), 0);
    for (const auto& o : chase()->obstacleList()) EXPECT_FALSE(o->image->filter()) << o->name;
}

// ---- Leaving ----------------------------------------------------------------------------------------

TEST_F(ChaseTest, TheReturnToTheMenuTurnsTheArrowsBackAndContinueStartsAfresh) {
    ASSERT_NO_FATAL_FAILURE(enterChase());
    g.advance(30);
    ASSERT_TRUE(walker::isVertical());
    exiter::exitPlease();
    ASSERT_TRUE(g.runUntil([&] { return g.currentScene() == "menu"; }, 30 * 2));
    // The turned arrows, the hidden button background and the sound switch belong to walker and
    // storyboard, not to the room, so the menu and later rooms would inherit them if leaving did
    // not put them back.
    EXPECT_FALSE(walker::isVertical());
    EXPECT_EQ(storyboard::buttonsBgAlpha, 1);
    EXPECT_TRUE(walker::isSoundOn());
    // The last scene stays the chase after the exit, and Continue is expected to lead back to it.
    EXPECT_EQ(util::getLastScene(), std::optional<std::string>(cap1::kChase));

    // Continue on the menu starts the chase again from the beginning.
    harness::MenuPlayer menu(g);
    ASSERT_TRUE(menu.waitForMenu());
    ASSERT_TRUE(menu.tapContinue());
    ASSERT_TRUE(g.runUntil([&] { return chase() != nullptr; }, 30));
    EXPECT_LE(chase()->chaseFrames(), 1);
    EXPECT_EQ(placementsNow().size(), 17u);
    EXPECT_TRUE(walker::isVertical());
    EXPECT_EQ(storyboard::currentId(), cap1::lines::kChaseStarts);
}

}  // namespace
