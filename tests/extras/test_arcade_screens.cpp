// A screenshot tour of the dodge episode and the zombie run, for people to look at: each started
// from the extras menu, the dodge intro with every line once it is typed in full, the minute on the
// broom every few seconds, a hit, the grey world and the epilogue; the zombie run's intro, the run
// every few seconds with the weapons as they come, and the flat at the end. Beside the
// pictures, shots.txt says what each one shows.
//
// It is slow and writes files, so it runs only on demand:
//     BRINDLEMOOR_SCREENS=/tmp/shots ctest --test-dir build -R ArcadeScreens --output-on-failure
// (tests/harness/tour_camera.h says how to choose the screen and the language.)
#include <gtest/gtest.h>

#include "tests/extras/episode_steps.h"
#include "tests/extras/ipzia/ipzia_steps.h"
#include "tests/extras/zombie/zombie_steps.h"
#include "tests/harness/tour_camera.h"

namespace {

using harness::tour::Camera;

class ArcadeScreens : public extrasteps::EpisodeTest {
protected:
    void SetUp() override { BRINDLEMOOR_SKIP_UNLESS_TOUR(); }
};

TEST_F(ArcadeScreens, TheDodgeEpisode) {
    ASSERT_NO_FATAL_FAILURE(startEpisode(ipzia::kIntro.name, harness::tour::deviceOptions()));
    auto& g = *game;
    auto& p = *player;
    Camera tour(g, p, "ipzia", Camera::Lines::Each);
    ASSERT_NO_FATAL_FAILURE(ipziasteps::playIntro(p));
    tour.every(ipzia::kGame.str(), 90);
    ASSERT_NO_FATAL_FAILURE(ipziasteps::startMinute(p));
    // A first game lost on purpose: he sits still until a shot finds him.
    ASSERT_TRUE(g.runUntil([] { return ipziasteps::dodge()->wasHit(); }, 30 * 60));
    g.advanceMs(200);
    tour.shot("hit");
    ASSERT_TRUE(p.waitForLine(ipzia::lines::kRiderHit)) << p.where();
    p.tapMessage();
    ASSERT_TRUE(g.runUntil([&] { return p.lineReady(ipzia::lines::kGameStart); }, 30 * 5)) << p.where();
    ASSERT_NO_FATAL_FAILURE(ipziasteps::startMinute(p));
    ASSERT_NO_FATAL_FAILURE(ipziasteps::surviveMinute(p));
    tour.shot("timeUp");
    g.advanceMs(2500);
    tour.shot("greying");
    ASSERT_TRUE(p.waitForLine(ipzia::lines::kEpilogue, 30 * 5)) << p.where();
    p.tapMessage();
    g.advanceMs(3000);
    tour.shot("ghostAtHome");
    ASSERT_TRUE(g.runUntil([&] { return backOnTheExtrasMenu(); }, 30 * 5));
    tour.shot("extrasMenu");
}

TEST_F(ArcadeScreens, TheZombieRun) {
    ASSERT_NO_FATAL_FAILURE(startEpisode(zombie::kRun.name, harness::tour::deviceOptions()));
    auto& g = *game;
    auto& p = *player;
    Camera tour(g, p, "zombie", Camera::Lines::Each);
    ASSERT_NO_FATAL_FAILURE(zombiesteps::playIntro(p));
    tour.every(zombie::kRun.str(), 300);
    ASSERT_NO_FATAL_FAILURE(zombiesteps::runToTheEnd(p));
    tour.shot("flat");
    p.tapMessage();
    ASSERT_TRUE(g.runUntil([&] { return backOnTheExtrasMenu(); }, 30 * 5));
    tour.shot("extrasMenu");
}

}  // namespace
