// A screenshot tour of the surfing runner and the winter shooter, for people to look at: the
// beach at the start, pops and seagulls on their way, the night after fifty pops, a loss with its
// banner; the woods during the intro, the run with monsters and bullets, a box falling, and the
// game over. Beside the pictures, shots.txt says what each one shows.
//
// It is slow and writes files, so it runs only on demand:
//     BRINDLEMOOR_SCREENS=/tmp/shots ctest --test-dir build -R SeasonScreens --output-on-failure
#include <gtest/gtest.h>

#include "extras/summer/extra_summer.h"
#include "extras/xmas/extra_xmas.h"
#include "shell/util_saved.h"
#include "tests/extras/summer/summer_steps.h"
#include "tests/harness/room_test.h"
#include "tests/harness/tour_camera.h"

namespace {

using harness::tour::Camera;

class SeasonScreens : public harness::RoomTest {
protected:
    SeasonScreens() : RoomTest(harness::tour::deviceOptions()) {}
    void SetUp() override {
        BRINDLEMOOR_SKIP_UNLESS_TOUR();
        util::isOnExtra = true;
        util::extraData = nlohmann::json::object();
    }
    void TearDown() override { util::isOnExtra = false; }
};

TEST_F(SeasonScreens, TheSurfingRunnerByDayAndByNight) {
    Camera tour(g, p, "summer", Camera::Lines::Wanted);
    util::setVar(summer::kRecord.key, 12);
    ASSERT_NO_FATAL_FAILURE(enter(summer::kSurfing));
    auto* s = summersteps::surfing();
    ASSERT_TRUE(s);
    tour.shot("start");
    // Pops in lane 1 and seagulls in lane 2 until the night.
    s->setLaneChoice([](int from, int to) { return to == 3 ? 1 : to == 2 ? 2 : from; });
    g.advance(95);
    tour.shot("popAndGullComing");
    g.advance(40);
    tour.shot("gullPassing");
    g.advance(40);
    tour.shot("sharkComing");
    ASSERT_TRUE(g.runUntil([&] { return s->score() == 50; }, 30 * 60 * 3));
    g.advanceMs(3200);
    tour.shot("night");
    // Down into the shark's lane.
    summersteps::Steer steer(g);
    ASSERT_TRUE(g.runUntil(
        [&] {
            steer.towards(3);
            return s->isOut();
        },
        30 * 20));
    steer.release();
    g.advanceMs(300);
    tour.shot("thrown");
    g.advanceMs(2000);
    tour.shot("fading");
}

TEST_F(SeasonScreens, TheWinterShooterFromTheIntroToTheGameOver) {
    Camera tour(g, p, "xmas", Camera::Lines::Each);
    ASSERT_NO_FATAL_FAILURE(enter(xmas::kShooter));
    auto* w = play::currentRoomAs<xmas::Winter>();
    ASSERT_TRUE(w);
    for (int id = xmas::lines::kIntroYear; id < xmas::lines::kIntroLast; ++id) ASSERT_TRUE(p.dismiss(id)) << p.where();
    ASSERT_TRUE(p.waitForLine(xmas::lines::kIntroLast)) << p.where();
    p.tapMessage();
    g.advance();
    w->setChance([](int from, int to) { return to == 1 ? 1 : to == 10 ? 9 : from; });
    g.advance(45);
    tour.shot("monsterComing");
    g.advance(30);
    tour.shot("shooting");
    ASSERT_TRUE(g.runUntil([&] { return !w->boxes().empty(); }, 30 * 60));
    g.advance(10);
    tour.shot("boxFalling");
    w->setChance([](int from, int) { return from; });
    ASSERT_TRUE(g.runUntil([&] { return w->isOver(); }, 30 * 60));
    g.advanceMs(600);
    tour.shot("gameOver");
}

}  // namespace
