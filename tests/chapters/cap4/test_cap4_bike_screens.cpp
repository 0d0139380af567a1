// A screenshot tour of the end of chapter 4, for people to look at: the chapter's end (the office,
// the apartment in its changing light, the street by the bar and Timmy walking into the boss,
// every line once it is typed in full), then the playground coming into
// colour with every line of the boys once it is typed in full, their walk-off, and the bike race
// every few seconds, at a crash (the caption, "GAME OVER", the rider spinning off), after the
// restart, on the ramp and riding off to chapter 5's prologue. Beside the pictures, shots.txt says
// what each one shows.
//
// It is slow and writes files, so it runs only on demand:
//     BRINDLEMOOR_SCREENS=/tmp/shots ctest --test-dir build -R Cap4BikeScreens --output-on-failure
// (tests/harness/tour_camera.h says how to choose the screen and the language.)
#include <gtest/gtest.h>

#include "play/storyboard.h"
#include "shell/util.h"
#include "tests/chapters/cap4/cap4_bike_steps.h"
#include "tests/chapters/cap4/cap4_steps.h"
#include "tests/harness/tour_camera.h"

namespace {

using harness::tour::Camera;

class Cap4BikeScreens : public cap4steps::Chapter4Test {
protected:
    Cap4BikeScreens() : RoomTest(harness::tour::deviceOptions()) {}
    void SetUp() override {
        BRINDLEMOOR_SKIP_UNLESS_TOUR();
        util::settingsTable["easyMode"] = false;
    }
};

TEST_F(Cap4BikeScreens, ThePlaygroundAndTheRaceAsThePlayerSeesThem) {
    Camera tour(g, p, "cap4bike", Camera::Lines::Each);
    ASSERT_NO_FATAL_FAILURE(enter(cap4::kEnd, cap4::kTunnel));
    tour.shot("office");
    for (int id = cap4::lines::kEndFirst; id <= cap4::lines::kOfficeFades; ++id) ASSERT_TRUE(p.dismiss(id)) << p.where();
    ASSERT_TRUE(p.waitForLine(cap4::lines::kApartment)) << p.where();
    tour.shot("apartment");
    g.advanceMs(700);
    tour.shot("apartmentOtherLight");
    for (int id = cap4::lines::kApartment; id < cap4::lines::kApartmentLast; ++id) ASSERT_TRUE(p.dismiss(id)) << p.where();
    ASSERT_TRUE(p.waitForLine(cap4::lines::kApartmentLast)) << p.where();
    p.tapMessage();
    g.advanceMs(700);
    tour.shot("streetFadingIn");
    ASSERT_TRUE(p.waitForLine(cap4::lines::kStreet, 30 * 12)) << p.where();
    for (int id = cap4::lines::kStreet; id <= cap4::lines::kStreetLast; ++id) {
        ASSERT_TRUE(p.dismiss(id)) << p.where();
        if (id == cap4::lines::kBossWalksIn || id == cap4::lines::kTimmyWalksIn) tour.shot("walking");
    }
    g.advanceMs(600);
    tour.shot("catchArmed");
    ASSERT_TRUE(p.waitForLine(cap4::lines::kTimmyMeetsBoss, 30 * 30)) << p.where();
    g.advanceMs(1000);
    tour.shot("bossWalksOff");
    for (int id = cap4::lines::kTimmyMeetsBoss; id <= cap4::lines::kEndLast; ++id) ASSERT_TRUE(p.dismiss(id)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap4::kBikeRunIntro, 30 * 2)) << p.where();
    tour.shot("sepia");
    ASSERT_TRUE(p.waitForLine(cap4::lines::kRaceFirst)) << p.where();
    g.advanceMs(4500);
    tour.shot("halfColour");
    g.advanceMs(5500);
    tour.shot("fullColour");
    for (int id = cap4::lines::kRaceFirst; id < cap4::lines::kRaceLast; ++id) ASSERT_TRUE(p.dismiss(id)) << p.where();
    ASSERT_TRUE(p.waitForLine(cap4::lines::kRaceLast)) << p.where();
    p.tapMessage();
    g.advanceMs(1000);
    tour.shot("walkOff");
    ASSERT_TRUE(p.waitForScene(cap4::kBikeRun, 30 * 4)) << p.where();
    tour.every(cap4::kBikeRun.str(), 150);

    // Straight on into the first pothole in his way.
    ASSERT_TRUE(g.runUntil([] { return cap4bike::bikeRun()->hasCrashed(); }, 30 * 20)) << p.where();
    g.advanceMs(300);
    tour.shot("crash");
    g.advanceMs(1500);
    tour.shot("spinningOff");
    ASSERT_NO_FATAL_FAILURE(cap4steps::waitForRestart(p));
    tour.shot("restarted");

    // Ridden through, with pictures on the ramp and riding off.
    tour.watchFor("inTheAir", [] {
        auto* run = cap4bike::bikeRun();
        return run && run->isJumping() && run->shadow()->isVisible;
    });
    tour.watchFor("ridingOff", [] {
        auto* run = cap4bike::bikeRun();
        return run && run->isJumping() && storyboard::currentId() == cap4::lines::kRampWhoop;
    });
    ASSERT_NO_FATAL_FAILURE(cap4bike::ride(p));
    g.advanceMs(1500);
    tour.shot("hospice");
}

}  // namespace
