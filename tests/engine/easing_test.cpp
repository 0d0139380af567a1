// Easing values at known points.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/easing.h"

namespace {

// Looks easing functions up by name and compares their results with known values. A function takes
// elapsed time, duration, start value and change, in that order; the last is an amount to add, not
// the end value. The table pins down the shape of the curves at chosen points, a second test runs
// every listed name at both ends, and the rest cover unknown names and times outside the duration.
struct EaseCase {
    const char* name;
    double u;
    double expected;
};

class EasingValues : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EasingValues, MatchesTheTable) {
    const EaseCase& c = GetParam();
    engine::easing::Fn f = engine::easing::byName(c.name);
    // An unknown name gives a null pointer, so the test has to stop here before calling it.
    ASSERT_NE(f, nullptr) << c.name;
    // With start 0 and change 1 the result is the eased fraction itself, and u becomes 1000 * u of
    // a duration of 1000.
    EXPECT_NEAR(f(c.u * 1000, 1000, 0, 1), c.expected, 1e-6) << c.name << " at " << c.u;
}

// Combined curves are two half-size curves end to end: inOutQuad at 0.25 is half of inQuad at 0.5,
// 0.125, and outInQuad at 0.75 is 0.5 plus that same half, 0.625. The four main outBounce points,
// 0.2, 0.5, 0.8 and 0.95, each fall on a different arc of the bounce. At 0.5 that gives 7.5625 *
// (0.5 - 1.5 / 2.75)^2 + 0.75 = 0.765625, and inBounce is 1 minus this. outElastic already crosses
// its end value at 0.075, long before it settles.
INSTANTIATE_TEST_SUITE_P(Table, EasingValues,
                         ::testing::Values(EaseCase{"linear", 0.5, 0.5}, EaseCase{"linear", 0.2, 0.2},
                                           EaseCase{"inQuad", 0.5, 0.25}, EaseCase{"outQuad", 0.5, 0.75},
                                           EaseCase{"inOutQuad", 0.25, 0.125}, EaseCase{"inOutQuad", 0.75, 0.875},
                                           EaseCase{"outInQuad", 0.25, 0.375}, EaseCase{"outInQuad", 0.75, 0.625},
                                           EaseCase{"inCubic", 0.5, 0.125}, EaseCase{"outCubic", 0.5, 0.875},
                                           EaseCase{"inOutCubic", 0.25, 0.0625}, EaseCase{"inOutCubic", 0.75, 0.9375},
                                           EaseCase{"inQuart", 0.5, 0.0625}, EaseCase{"outQuart", 0.5, 0.9375},
                                           EaseCase{"inOutQuart", 0.25, 0.03125}, EaseCase{"inOutQuart", 0.75, 0.96875},
                                           EaseCase{"inQuint", 0.5, 0.03125}, EaseCase{"outQuint", 0.5, 0.96875},
                                           EaseCase{"inOutQuint", 0.25, 0.015625}, EaseCase{"inOutQuint", 0.75, 0.984375},
                                           EaseCase{"inSine", 0.5, 1 - std::sqrt(0.5)}, EaseCase{"outSine", 0.5, std::sqrt(0.5)},
                                           EaseCase{"inOutSine", 0.5, 0.5}, EaseCase{"inOutSine", 0.25, (1 - std::sqrt(0.5)) / 2},
                                           EaseCase{"inExpo", 0, 0}, EaseCase{"inExpo", 0.5, 0.03125 - 0.001},
                                           EaseCase{"inExpo", 1, 0.999}, EaseCase{"outExpo", 0.5, 0.96875},
                                           EaseCase{"outExpo", 1, 1}, EaseCase{"inOutExpo", 0.25, 0.015625 - 0.0005},
                                           EaseCase{"inOutExpo", 0.75, 1.0005 * (2 - 0.03125) / 2},
                                           EaseCase{"inOutExpo", 0, 0}, EaseCase{"inOutExpo", 1, 1},
                                           EaseCase{"inCirc", 0.5, 1 - std::sqrt(0.75)}, EaseCase{"outCirc", 0.5, std::sqrt(0.75)},
                                           EaseCase{"inOutCirc", 0.25, (1 - std::sqrt(0.75)) / 2},
                                           EaseCase{"inBack", 0.5, 0.25 * (2.70158 * 0.5 - 1.70158)},
                                           EaseCase{"outBack", 0.5, 1 - 0.25 * (2.70158 * 0.5 - 1.70158)},
                                           EaseCase{"inOutBack", 0.5, 0.5},
                                           EaseCase{"outElastic", 0.075, 1}, EaseCase{"outElastic", 0, 0},
                                           EaseCase{"inElastic", 1, 1}, EaseCase{"inElastic", 0.925, 0},
                                           EaseCase{"inOutElastic", 0.5, 0.5},
                                           EaseCase{"outBounce", 0.5, 0.765625}, EaseCase{"outBounce", 0.2, 7.5625 * 0.04},
                                           EaseCase{"outBounce", 0.8, 7.5625 * (0.8 - 2.25 / 2.75) * (0.8 - 2.25 / 2.75) + 0.9375},
                                           EaseCase{"outBounce", 0.95, 7.5625 * (0.95 - 2.625 / 2.75) * (0.95 - 2.625 / 2.75) + 0.984375},
                                           EaseCase{"inBounce", 0.5, 0.234375}, EaseCase{"inOutBounce", 0.25, 0.5 * 0.234375},
                                           EaseCase{"inOutBounce", 0.75, 0.5 * 0.765625 + 0.5},
                                           EaseCase{"outInBounce", 0.25, 0.5 * 0.765625},
                                           EaseCase{"continuousLoop", 0.25, 0.5}, EaseCase{"continuousLoop", 0.5, 1},
                                           EaseCase{"continuousLoop", 0.75, 0.5}, EaseCase{"continuousLoop", 1, 0}));

// Kept by hand: an easing missing from this list does not get the check of its two ends below.
const char* kAllNames[] = {
    "linear",      "inQuad",       "outQuad",     "inOutQuad",  "outInQuad",   "inCubic",    "outCubic",
    "inOutCubic",  "outInCubic",   "inQuart",     "outQuart",   "inOutQuart",  "outInQuart", "inQuint",
    "outQuint",    "inOutQuint",   "outInQuint",  "inSine",     "outSine",     "inOutSine",  "outInSine",
    "inExpo",      "outExpo",      "inOutExpo",   "outInExpo",  "inCirc",      "outCirc",    "inOutCirc",
    "outInCirc",   "inBack",       "outBack",     "inOutBack",  "outInBack",   "inElastic",  "outElastic",
    "inOutElastic", "outInElastic", "inBounce",   "outBounce",  "inOutBounce", "outInBounce", "continuousLoop"};

TEST(Easing, EveryNameIsKnownAndRunsFromStartToEnd) {
    for (const char* name : kAllNames) {
        auto f = engine::easing::byName(name);
        ASSERT_NE(f, nullptr) << name;
        std::string n = name;
        // The tolerance is tight enough to need an exact start. The inExpo formula alone gives
        // 2^-10 - 0.001 at time 0, slightly below zero, so the start has to be a case of its own.
        EXPECT_NEAR(f(0, 500, 10, 20), 10, 1e-9) << name;
        // inExpo stops short by 0.001 (as its formula says); transitions still end exactly.
        double end = n == "continuousLoop" ? 10 : n == "inExpo" ? 10 + 20 * 0.999 : n == "outInExpo" ? 10 + 20 * 0.9995 : 30;
        // From 10 with a change of 20, most names end at 30. inExpo ends at 29.98; outInExpo has
        // it as a half-size second part, so it misses by half as much and ends at 29.99.
        // continuousLoop is back at 10, having peaked halfway.
        EXPECT_NEAR(f(500, 500, 10, 20), end, 1e-9) << name;
    }
}

// There is no default curve for a bad name, and the lookup is case-sensitive, so callers must
// handle null.
TEST(Easing, UnknownNamesGiveNothing) {
    EXPECT_EQ(engine::easing::byName("inOutWobble"), nullptr);
    EXPECT_EQ(engine::easing::byName(""), nullptr);
    EXPECT_EQ(engine::easing::byName("Linear"), nullptr);
}

TEST(Easing, ScalesToStartAndChangeAndClampsTime) {
    using namespace engine::easing;
    // A quarter of the time squared is 0.0625, so the result is 10 + 1.25 = 11.25.
    EXPECT_DOUBLE_EQ(inQuad(250, 1000, 10, 20), 10 + 20 * 0.0625);
    // Without the clamp this would run backwards to 4, and the next line would overshoot to 25.
    EXPECT_DOUBLE_EQ(linear(-100, 1000, 5, 10), 5);   // before the start
    EXPECT_DOUBLE_EQ(linear(2000, 1000, 5, 10), 15);  // after the end
    // Dividing 0 by 0 would give NaN, so a zero duration has to be caught first and yields start
    // plus change.
    EXPECT_DOUBLE_EQ(linear(0, 0, 5, 10), 15);        // no duration: already there
}

}  // namespace
