// The chase: the window view zooms and goes, the cars race for five ms per unit of the canvas's
// width, swerve, touch and spin five times, and only then does the hero speak; two taps later the
// screen goes black on the forest road.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "chapters/cap6/cap6.h"
#include "engine/engine.h"
#include "engine/audio_recording.h"
#include "play/storyboard.h"
#include "shell/util_weather.h"
#include "tests/chapters/cap6/cap6_steps.h"

namespace {

using namespace cap6::lines;

class Cap6Chase : public cap6steps::Chapter6Test {
protected:
    // The last time sound/<name>.wav was played.
    engine::AudioRecord playOf(const std::string& name) {
        engine::AudioRecord last;
        for (const auto& r : dynamic_cast<engine::RecordingAudio&>(g.eng().audio()).recordsOf("play"))
            if (r.sound == "sound/" + name + ".wav") last = r;
        return last;
    }
    void start() { ASSERT_NO_FATAL_FAILURE(enter(cap6::kChase, "cap6_villaStanzaTorture")); }
    // The race: the zoom's second and a half, then five ms per unit of width.
    static double raceEndsMs() { return 1000 + 500 + engine::contentWidth() * 5.0; }
};

TEST_F(Cap6Chase, TheCarsRaceSwerveAndSpinBeforeTheFirstLine) {
    ASSERT_NO_FATAL_FAILURE(start());
    const double cx = engine::centerX(), cy = engine::centerY();
    auto limo = g.find("limousine"), car = g.find("heroCar"), window = g.find("windowView");
    ASSERT_TRUE(limo && car && window);
    EXPECT_DOUBLE_EQ(limo->xScale, -0.1) << "the limousine is small and faces left";
    EXPECT_DOUBLE_EQ(car->xScale, 0.5);
    EXPECT_FALSE(util::snowGroup()->isVisible) << "no snow inside the dark room";

    g.advanceMs(1000 + 250);
    EXPECT_GT(window->xScale, 1) << "the window view zooms in";
    EXPECT_LT(window->xScale, 2);
    EXPECT_EQ(cap6steps::timesPlayed(g, "engineAccelerationLower"), 1);
    EXPECT_EQ(playOf("engineAccelerationLower").loops, 0) << "the engine is heard once, far off";
    EXPECT_NEAR(playOf("engineAccelerationLower").volume, 0.025, 1e-9);
    g.advanceMs(300);
    EXPECT_DOUBLE_EQ(window->alpha, 0) << "then it goes and the road shows";
    EXPECT_TRUE(util::snowGroup()->isVisible) << "in the snow";
    EXPECT_GT(car->x, cx - 300);
    EXPECT_LT(limo->x, cx + 300);

    // Where the race ends they close in on the same spot, tilted towards each other.
    g.advanceMs(raceEndsMs() - g.eng().nowMs() + 300);
    EXPECT_EQ(cap6steps::timesPlayed(g, "carCrash"), 1);
    EXPECT_EQ(playOf("carCrash").loops, 0);
    EXPECT_NEAR(playOf("carCrash").volume, 0.2, 1e-9);
    EXPECT_GT(limo->rotation, 0);
    EXPECT_LT(car->rotation, 0);
    EXPECT_LT(limo->x, cx + 100);
    EXPECT_GT(car->x, cx - 50);
    EXPECT_EQ(storyboard::currentId(), 0);

    ASSERT_TRUE(p.waitForLine(kAfterTheCrash, 30 * 8)) << p.where();
    // They skidded back together and stopped, straight, after five spins: three for the limousine
    // (the odd ticks), two for the car.
    EXPECT_DOUBLE_EQ(limo->x, cx - 25);
    EXPECT_DOUBLE_EQ(car->x, cx - 25);
    EXPECT_DOUBLE_EQ(limo->y, cy - 65 - 10);
    EXPECT_DOUBLE_EQ(car->y, cy - 70 + 10);
    EXPECT_DOUBLE_EQ(limo->rotation, 0);
    EXPECT_DOUBLE_EQ(car->rotation, 0);
    EXPECT_DOUBLE_EQ(limo->xScale, 0.1);
    EXPECT_DOUBLE_EQ(car->xScale, 0.5);
    EXPECT_EQ(p.savedVar("lastScene"), "cap6_incidenteAuto") << "Continue comes back to the chase";
}

TEST_F(Cap6Chase, TheFirstLineComesAfterTheRaceTheSwerveAndTheSpins) {
    ASSERT_NO_FATAL_FAILURE(start());
    // The race, one second of swerving, five spins of 200 ms: the line comes then, not before
    // (a frame or so late for each step that starts on the frame after the one before ended).
    const double due = raceEndsMs() + 1000 + 5 * 200;
    g.advanceMs(due - 100);
    EXPECT_EQ(storyboard::currentId(), 0);
    ASSERT_TRUE(g.runUntil([] { return storyboard::currentId() == kAfterTheCrash; }, 10)) << p.where();
    EXPECT_NEAR(g.eng().nowMs(), due, 8 * 1000.0 / 30);
}

TEST_F(Cap6Chase, TapsBeforeTheCrashDoNothingAndTwoAfterItEndOnTheForestRoad) {
    ASSERT_NO_FATAL_FAILURE(start());
    for (int i = 0; i < 6; ++i) {
        g.advanceMs(900);
        p.tapMessage();
        EXPECT_EQ(storyboard::currentId(), 0) << "tap " << i;
        EXPECT_EQ(g.currentScene(), cap6::kChase);
    }
    ASSERT_TRUE(p.dismiss(kAfterTheCrash, 30 * 8)) << p.where();
    ASSERT_TRUE(p.dismiss(kAfterTheCrashEnd)) << p.where();
    // The screen fades to black over a second and a half, the board already clear.
    g.advance(2);
    EXPECT_EQ(storyboard::currentId(), 0);
    g.advanceMs(1200);
    EXPECT_EQ(g.currentScene(), cap6::kChase);
    ASSERT_TRUE(p.waitForScene(cap6::kForestRoad, 30)) << p.where();
    EXPECT_EQ(p.savedVar("lastScene"), "cap6_boscoLimo");
    EXPECT_TRUE(util::snowGroup()->isVisible);
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
    EXPECT_EQ(g.missingTextIds(), std::vector<int>{});
}

TEST_F(Cap6Chase, LeavingBeforeTheWindowGoesLeavesTheSnowShowing) {
    ASSERT_NO_FATAL_FAILURE(start());
    g.advanceMs(500);
    ASSERT_FALSE(util::snowGroup()->isVisible);
    ASSERT_NO_FATAL_FAILURE(enter(cap6::kForestRoad, cap6::kChase));
    EXPECT_TRUE(util::snowGroup()->isVisible) << "the next snowy room has its snow";
}

}  // namespace
