// What the player sees: a room darkened for the night, the dark bands of a cellar, a fade to
// black and back, snow and rain over a dark sky, all drawn by the headless renderer.
#include <gtest/gtest.h>

#include "engine/renderer.h"
#include "shell/util.h"
#include "world_test_util.h"

using worldtest::RoomTest;

namespace {

// The fixture checks colours by reading pixels back from the renderer, so the headless game has to
// draw; the other options keep their defaults.
harness::Options drawn() {
    harness::Options o;
    o.draw = true;
    return o;
}

// Each test changes the room or its white background, advances the game so that a frame is drawn,
// then reads single pixels or counts bright ones.
class WorldScreenTest : public RoomTest {
protected:
    WorldScreenTest() : RoomTest(drawn()) {}
    // Runs before the base class destroys the game and the room, and also when a failed ASSERT
    // ends a test early, so no weather outlives the background it falls on.
    ~WorldScreenTest() override {
        util::stopSnow();
        util::stopRain();
    }
    engine::Color at(double x, double y) { return g.eng().renderer().pixel(static_cast<int>(x), static_cast<int>(y)); }
    // Plain mean of the three channels, without perceptual weights: pure yellow (1, 1, 0) gives
    // 0.67.
    static double lum(const engine::Color& c) { return (c.r + c.g + c.b) / 3; }
    // Pixels of a row band brighter than the given level.
    int brightIn(int y0, int y1, double level) {
        // Row y1 is excluded and a pixel exactly at the level is not counted.
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < 569; ++x) n += lum(at(x, y)) > level ? 1 : 0;
        return n;
    }
};

}  // namespace

TEST_F(WorldScreenTest, ANightRoomIsGreyedButItsMarkedLightsKeepTheirColour) {
    auto lamp = engine::newRect(room.get(), 100, 100, 20, 20);
    lamp->setFillColor(1, 1, 0);
    lamp->data["noDark"] = true;
    util::endark(room, 0.3);
    g.advance(1);
    EXPECT_NEAR(lum(at(cx(), cy())), 0.3, 0.01) << "the white wall at 0.3";
    const auto c = at(100, 100);
    EXPECT_NEAR(c.r, 1, 0.01);
    EXPECT_NEAR(c.b, 0, 0.01);
}

TEST_F(WorldScreenTest, ACellarIsDarkestUnderItsCeiling) {
    util::createDarkAtmosphere(bg, room);
    g.advance(1);
    // The background is 320 high, so this is its upper edge. The samples lie 30 apart, and each
    // step up multiplies by 0.8: 0.5, 0.4, 0.32, 0.256. The smallest gap, 0.064, is well above the
    // 0.01 tolerance.
    const double top = cy() - 160;
    const double a = lum(at(cx(), top + 15)), b = lum(at(cx(), top + 45)), c = lum(at(cx(), top + 75)),
                 d = lum(at(cx(), top + 105));
    EXPECT_NEAR(d, 0.5, 0.01) << "the wall greyed to half";
    EXPECT_NEAR(c, 0.5 * 0.8, 0.01) << "one band of 0.2";
    EXPECT_NEAR(b, 0.5 * 0.8 * 0.8, 0.01);
    EXPECT_NEAR(a, 0.5 * 0.8 * 0.8 * 0.8, 0.01);
}

TEST_F(WorldScreenTest, AFadeHidesTheRoomAndGivesItBack) {
    bool out = false, in = false;
    util::fadeOut(room, 500, bg, [&] { out = true; });
    g.advance(15);
    // The callback marks the end of the fade; pixels read before it would show a half-faded room.
    ASSERT_TRUE(out);
    EXPECT_NEAR(lum(at(cx(), cy())), 0, 0.01);
    EXPECT_NEAR(lum(at(2, 2)), 0, 0.01) << "the fader is wider than the room";
    util::fadeIn(room, 500, bg, [&] { in = true; });
    g.advance(15);
    ASSERT_TRUE(in);
    EXPECT_NEAR(lum(at(cx(), cy())), 1, 0.01);
}

TEST_F(WorldScreenTest, SnowAndRainShowOverADarkSky) {
    bg->setFillColor(0.05, 0.05, 0.1);
    g.advance(1);
    // The sky's mean is about 0.07, so the count starts at zero and whatever is counted later
    // comes from the snow.
    EXPECT_EQ(brightIn(0, 320, 0.3), 0);
    util::makeSnowing(bg);
    g.advance(120);
    EXPECT_GT(brightIn(0, 320, 0.3), 100) << "flakes are light dots on the sky";
    util::stopSnow();
    g.advance(1);
    EXPECT_EQ(brightIn(0, 320, 0.3), 0) << "gone the frame after the snow stops";

    util::makeRaining(bg, 10, false);
    g.advance(30);
    int bluish = 0;
    for (int y = 0; y < 320; y += 2)
        for (int x = 0; x < 569; ++x) {
            // The sky itself must not count: its blue is 0.1, below the 0.15 limit. Every second
            // row is read, which halves the pixel reads.
            auto p = at(x, y);
            bluish += p.b > p.r + 0.05 && p.b > 0.15 ? 1 : 0;
        }
    EXPECT_GT(bluish, 50) << "streaks of blue-grey rain";
}
