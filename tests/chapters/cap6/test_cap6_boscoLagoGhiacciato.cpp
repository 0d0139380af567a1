// The frozen lake: the ice and what is frozen in it sliding down 1 px a frame, the pairs of cracks
// ahead of the hero every 100 frames (200 in easy mode), harmless while they break and deadly
// after, the fall through one with its game over and the restart, the lines along the way, and the
// win at frame 2000, after which no crack can take him.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "chapters/cap6/cap6.h"
#include "chapters/cap6/cap6_boscoLagoGhiacciato.h"
#include "engine/engine.h"
#include "play/fields.h"
#include "play/room.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "shell/util.h"
#include "tests/chapters/cap6/cap6_steps.h"

namespace {

using namespace cap6::lines;
using Lake = cap6::FrozenLake;

class Cap6Lake : public cap6steps::Chapter6Test {
protected:
    void TearDown() override { util::settingsTable["easyMode"] = false; }
    Lake* lake() { return play::currentRoomAs<Lake>(); }
    void arrive(bool easy = false) {
        util::settingsTable["easyMode"] = easy;
        ASSERT_NO_FATAL_FAILURE(enter(cap6::kFrozenLake, cap6::kRope));
        ASSERT_TRUE(lake());
    }
    // Frames until the lake's counter reaches frame (putting lines away as they come).
    void runTo(int frame) {
        while (lake() && lake()->frame() < frame && !lake()->isLost()) {
            g.advance();
            if (p.lineReady()) p.tapMessage();
        }
    }
};

TEST_F(Cap6Lake, OnArrivalTheIceSlidesAndHeCanSteerAtOnce) {
    ASSERT_NO_FATAL_FAILURE(arrive());
    EXPECT_EQ(p.savedVar("lastScene"), "cap6_boscoLagoGhiacciato");
    EXPECT_EQ(p.savedVar("theme"), "iceCrack");
    ASSERT_TRUE(p.waitForLine(kLakeArrival)) << p.where();
    EXPECT_TRUE(walker::canWalk) << "he steers while the line is up";
    auto hero = p.hero();
    EXPECT_DOUBLE_EQ(hero->x, engine::centerX());
    EXPECT_DOUBLE_EQ(hero->y, util::bottom() - 50);
    EXPECT_EQ(play::text(hero, "prefix"), "ice");
    // Two pictures of the ice, stretched over the canvas and stacked; everything slides 1 px a frame.
    const auto& ice = lake()->ice();
    ASSERT_EQ(ice.size(), 2u);
    for (const auto& i : ice) {
        EXPECT_DOUBLE_EQ(i->width(), engine::contentWidth() + 100);
        EXPECT_DOUBLE_EQ(i->height(), 600);
    }
    EXPECT_DOUBLE_EQ(ice[1]->y - ice[0]->y, 600);
    const double iceY = ice[0]->y, thingY = lake()->frozenThings().front()->y;
    const int f = lake()->frame();
    g.advance(10);
    EXPECT_DOUBLE_EQ(ice[0]->y - iceY, lake()->frame() - f);
    EXPECT_DOUBLE_EQ(lake()->frozenThings().front()->y - thingY, lake()->frame() - f);
    // The arrows move him sideways, not up or down.
    p.tapMessage();
    p.holdArrow("l");
    g.advance(10);
    p.releaseArrow();
    EXPECT_LT(hero->x, engine::centerX() - 20);
    EXPECT_DOUBLE_EQ(hero->y, util::bottom() - 50);
    // The mammoth, the mermaid and the saucer, frozen faint among the fish.
    for (const char* name : {"frozenMammoth", "frozenMermaid", "frozenSaucer"}) EXPECT_TRUE(g.find(name)) << name;
    EXPECT_EQ(g.findAll("frozenFish").size(), 20u);
}

TEST_F(Cap6Lake, TheIceTakesTurnsSoThatItNeverEndsAndWhatPassesGoes) {
    ASSERT_NO_FATAL_FAILURE(arrive());
    const double h = engine::contentHeight();
    const auto& ice = lake()->ice();
    size_t mostCracks = 0;
    ASSERT_NO_FATAL_FAILURE(cap6steps::steerOnTheLake(p, 1500, [&] {
        const double top = std::min(ice[0]->y, ice[1]->y), low = std::max(ice[0]->y, ice[1]->y);
        ASSERT_LT(low - top, 600.5) << "no gap between the two";
        ASSERT_LT(low, h + 300 + 1);
        ASSERT_LE(top - 300, 0) << "the ice covers the top of the screen";
        for (const auto& c : lake()->cracks()) ASSERT_LE(c.obj->y, h + 300 + 1) << "gone once well below";
        mostCracks = std::max(mostCracks, lake()->cracks().size());
    }));
    // A pair every 100 frames, each gone once it has slid from above him to 300 below the screen
    // (under 600 frames): never more than six pairs at once.
    EXPECT_LE(mostCracks, 12u);
}

// The cracks open in pairs every interval, ahead of him and a hundred to a side, and the last pair
// is the one before frame 2000.
TEST_F(Cap6Lake, CracksOpenInPairsAheadOfHim) {
    struct Case {
        bool easy;
        int every;
    };
    for (const Case c : {Case{false, 100}, Case{true, 200}}) {
        SCOPED_TRACE(c.easy ? "easy" : "normal");
        g.eng().scenes().removeScene(cap6::kFrozenLake);
        ASSERT_NO_FATAL_FAILURE(arrive(c.easy));
        runTo(c.every - 1);
        EXPECT_TRUE(lake()->cracks().empty());
        const double x = p.heroX(), y = p.hero()->y;
        g.advance();
        ASSERT_EQ(lake()->frame(), c.every);
        const auto& cracks = lake()->cracks();
        ASSERT_EQ(cracks.size(), 2u);
        EXPECT_DOUBLE_EQ(cracks[0].obj->x, x);
        EXPECT_DOUBLE_EQ(cracks[0].obj->y, y - 75);
        EXPECT_DOUBLE_EQ(std::abs(cracks[1].obj->x - x), 100);
        EXPECT_DOUBLE_EQ(cracks[1].obj->y, y - 150);
        for (const auto& crack : cracks) {
            EXPECT_FALSE(crack.deadly) << "breaking still";
            EXPECT_DOUBLE_EQ(crack.obj->xScale, 0.25);
            EXPECT_DOUBLE_EQ(crack.obj->alpha, 0.8);
        }
        // Across the whole lake: a pair at every interval, the last one before frame 2000.
        const int before = cap6steps::timesPlayed(g, "iceThunder");
        ASSERT_NO_FATAL_FAILURE(cap6steps::steerOnTheLake(p, Lake::kFrames));
        EXPECT_EQ(cap6steps::timesPlayed(g, "iceThunder") - before, 2000 / c.every - 2);
        ASSERT_TRUE(lake()->isWon());
    }
}

// Standing still is fatal, but only once the crack under him has finished breaking.
TEST_F(Cap6Lake, ACrackIsHarmlessUntilItHasBrokenOpen) {
    for (const bool easy : {false, true}) {
        SCOPED_TRACE(easy ? "easy" : "normal");
        g.eng().scenes().removeScene(cap6::kFrozenLake);
        ASSERT_NO_FATAL_FAILURE(arrive(easy));
        const int opens = easy ? 200 : 100;
        runTo(opens);
        ASSERT_FALSE(lake()->cracks().empty());
        const auto ahead = lake()->cracks().front();
        const double y = p.hero()->y;
        bool wasClose = false;
        while (!lake()->isLost() && lake()->frame() < opens + 120) {
            if (std::abs(ahead.obj->y - y) < 25 && lake()->frame() < opens + 89) wasClose = true;
            g.advance();
            if (p.lineReady()) p.tapMessage();
        }
        EXPECT_TRUE(wasClose) << "it passed under him while breaking";
        ASSERT_TRUE(lake()->isLost()) << "standing still is fatal";
        EXPECT_GE(lake()->frame(), opens + 90) << "not before its 3000 ms";
        EXPECT_LE(lake()->frame(), opens + 93);
        EXPECT_TRUE(lake()->cracks().front().deadly);
        EXPECT_LT(std::abs(lake()->cracks().front().obj->y - y), 25);
    }
}

// Beside a deadly crack he is safe only 25 or more away from it, in x as in y.
TEST_F(Cap6Lake, HeFallsThroughOnlyWithinReachOfADeadlyCrack) {
    struct Case {
        double dx;
        bool falls;
    };
    for (const Case c : {Case{0, true}, Case{24, true}, Case{-24.5, true}, Case{25, false}, Case{-25, false},
                         Case{40, false}}) {
        SCOPED_TRACE(c.dx);
        g.eng().scenes().removeScene(cap6::kFrozenLake);
        ASSERT_NO_FATAL_FAILURE(arrive());
        runTo(100);
        const auto ahead = lake()->cracks().front();
        // Wait for it to break open beside him, then stand at dx from it.
        auto hero = p.hero();
        hero->x = ahead.obj->x + 60;
        ASSERT_TRUE(g.runUntil([&] { return lake()->cracks().front().deadly; }, 100));
        hero->x = ahead.obj->x + c.dx;
        g.advance(2);
        EXPECT_EQ(lake()->isLost(), c.falls);
    }
}

TEST_F(Cap6Lake, AFallThroughTheIceIsAGameOverAndTheLakeStartsAgain) {
    ASSERT_NO_FATAL_FAILURE(arrive());
    runTo(200);
    ASSERT_TRUE(lake()->isLost());
    const int lostAt = lake()->frame();
    EXPECT_EQ(p.savedVar("totalGameOver"), 1);
    EXPECT_DOUBLE_EQ(g.find("gameOver")->alpha, 1);
    EXPECT_FALSE(walker::canWalk);
    EXPECT_EQ(cap6steps::timesPlayed(g, "splash"), 1);
    // The hole he went through slides with the cracks, and is never deadly.
    const auto& cracks = lake()->cracks();
    ASSERT_FALSE(cracks.empty());
    EXPECT_TRUE(cracks.back().hole);
    EXPECT_FALSE(cracks.back().deadly);
    EXPECT_DOUBLE_EQ(cracks.back().obj->x, p.heroX());
    // From then on nothing moves, and he sinks out of sight.
    const double iceY = lake()->ice()[0]->y;
    g.advanceMs(1000);
    EXPECT_EQ(lake()->frame(), lostAt);
    EXPECT_DOUBLE_EQ(lake()->ice()[0]->y, iceY);
    EXPECT_DOUBLE_EQ(p.hero()->alpha, 0);
    g.advanceMs(2100);
    ASSERT_TRUE(lake());
    EXPECT_FALSE(lake()->isLost()) << "a fresh lake";
    EXPECT_LT(lake()->frame(), 10);
    EXPECT_TRUE(lake()->cracks().empty());
    EXPECT_EQ(p.savedVar("lastScene"), "cap6_boscoLagoGhiacciato");
    ASSERT_TRUE(p.waitForLine(kLakeArrival)) << p.where();
}

TEST_F(Cap6Lake, HisRemarksComeAtFrames500And1000And1500) {
    ASSERT_NO_FATAL_FAILURE(arrive(true));
    ASSERT_TRUE(p.dismiss(kLakeArrival)) << p.where();
    for (const auto& [frame, line] : {std::pair{500, kLakeFish}, {1000, kLakeMammoth}, {1500, kLakeMermaid}}) {
        ASSERT_NO_FATAL_FAILURE(cap6steps::steerOnTheLake(p, frame - 1));
        g.advance();
        EXPECT_EQ(storyboard::currentId(), line) << frame;
        EXPECT_TRUE(walker::canWalk);
    }
}

TEST_F(Cap6Lake, OnceAcrossNoCrackCanTakeHim) {
    ASSERT_NO_FATAL_FAILURE(arrive());
    ASSERT_TRUE(p.dismiss(kLakeArrival)) << p.where();
    // The crossing, played until the last pair opens at frame 1900; then halfway to the far crack.
    ASSERT_NO_FATAL_FAILURE(cap6steps::steerOnTheLake(p, 1899));
    g.advance();
    ASSERT_EQ(lake()->frame(), 1900);
    const auto far = lake()->cracks().back();
    ASSERT_FALSE(far.hole);
    const double towards = far.obj->x > p.heroX() ? 1 : -1;
    ASSERT_TRUE(p.walkTo(p.heroX() + 50 * towards, 2, 30)) << p.where();
    ASSERT_TRUE(g.runUntil([&] { return lake()->isWon(); }, 120));
    ASSERT_FALSE(lake()->isLost());
    // Across: on to the far crack as it turns deadly and passes under him. Nothing happens.
    ASSERT_TRUE(p.walkTo(far.obj->x, 2, 30)) << p.where();
    ASSERT_TRUE(g.runUntil([&] { return std::abs(far.obj->y - p.hero()->y) < 10; }, 40));
    ASSERT_TRUE(lake()) << "still on the lake while it fades";
    EXPECT_TRUE(lake()->cracks().back().deadly);
    EXPECT_LT(std::abs(far.obj->x - p.heroX()), 25);
    EXPECT_FALSE(lake()->isLost());
    ASSERT_TRUE(cap6steps::headedFor(g, cap6::kAmbush, 30 * 3)) << p.where();
}

}  // namespace
