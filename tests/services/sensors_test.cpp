#include "engine/sensors.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/services.h"

using namespace engine;

namespace {

class SensorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Options o;
        o.headless = true;
        sensors = makeSensors(o);
        accel = sensors->addAccelerometerListener([this](const AccelerometerEvent& e) { readings.push_back(e); });
        heading = sensors->addHeadingListener([this](const HeadingEvent& e) { headings.push_back(e); });
    }
    void frames(int n) {
        // The counter is kept between calls, so time carries on from one frames() to the next;
        // deltaTime depends on that.
        for (int i = 0; i < n; ++i) sensors->update(++frame * kFrameMs);
    }
    std::unique_ptr<Sensors> sensors;
    int accel = 0, heading = 0;
    long long frame = 0;
    std::vector<AccelerometerEvent> readings;
    std::vector<HeadingEvent> headings;
    StandInKeys keys;
};

}  // namespace

TEST_F(SensorsTest, HeadlessOffersNothingUntilATestSaysSo) {
    EXPECT_FALSE(sensors->hasAccelerometer());
    EXPECT_FALSE(sensors->hasCompass());
    frames(30);
    EXPECT_TRUE(readings.empty());
    EXPECT_TRUE(headings.empty());
    sensors->setAvailable(false, true);
    EXPECT_FALSE(sensors->hasAccelerometer());
    EXPECT_TRUE(sensors->hasCompass());
}

TEST_F(SensorsTest, InjectedReadingsReachEveryListenerAtOnce) {
    int second = 0;
    int id = sensors->addAccelerometerListener([&](const AccelerometerEvent&) { ++second; });
    // Both kinds count together: the two listeners from SetUp and this one.
    EXPECT_EQ(sensors->listenerCount(), 3u);
    AccelerometerEvent e;
    e.yGravity = 0.5;
    e.deltaTime = 0.1;
    sensors->inject(e);
    ASSERT_EQ(readings.size(), 1u);
    EXPECT_EQ(readings[0].yGravity, 0.5);
    EXPECT_EQ(second, 1);
    sensors->removeAccelerometerListener(id);
    sensors->inject(e);
    EXPECT_EQ(second, 1);
    HeadingEvent h;
    h.magnetic = 340;
    sensors->inject(h);
    ASSERT_EQ(headings.size(), 1u);
    EXPECT_EQ(headings[0].magnetic, 340);
    sensors->removeHeadingListener(heading);
    sensors->removeAccelerometerListener(accel);
    EXPECT_EQ(sensors->listenerCount(), 0u);
}

TEST_F(SensorsTest, AListenerMayRemoveItselfAndOthersWhileAReadingIsDelivered) {
    int a = 0, b = 0;
    int idB = 0;
    // The ids are captured by reference because neither is known yet: idA is assigned when this
    // call returns, idB further down.
    int idA = sensors->addAccelerometerListener([&](const AccelerometerEvent&) {
        ++a;
        sensors->removeAccelerometerListener(idB);  // b must not run any more, not even now
        sensors->removeAccelerometerListener(idA);
    });
    idB = sensors->addAccelerometerListener([&](const AccelerometerEvent&) { ++b; });
    sensors->inject(AccelerometerEvent{});
    sensors->inject(AccelerometerEvent{});
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    // The fixture's own listener gets both readings, so removals during delivery may not make the
    // loop skip or drop the others.
    EXPECT_EQ(readings.size(), 2u);
}

TEST_F(SensorsTest, StandInKeysTiltTheDeviceOverAFewFramesAndBack) {
    sensors->setStandInKeys([this] { return keys; });
    EXPECT_TRUE(sensors->hasAccelerometer());
    EXPECT_TRUE(sensors->hasCompass());
    frames(5);
    EXPECT_TRUE(readings.empty());  // at rest the stand-in is quiet
    keys.tiltLeft = true;
    frames(10);
    // A held key gives one reading per frame. The tilt grows over the first frames, starting below
    // 0.3, and then stays at exactly 0.8.
    ASSERT_EQ(readings.size(), 10u);
    EXPECT_GT(readings[0].yGravity, 0);
    EXPECT_LT(readings[0].yGravity, 0.3);
    EXPECT_DOUBLE_EQ(readings.back().yGravity, 0.8);
    EXPECT_NEAR(readings.back().deltaTime, 1 / 30.0, 1e-9);
    EXPECT_LT(readings.back().zGravity, 0);
    keys.tiltLeft = false;
    frames(20);
    EXPECT_DOUBLE_EQ(readings.back().yGravity, 0);  // back at rest, and one reading says so
    size_t n = readings.size();
    frames(10);
    EXPECT_EQ(readings.size(), n);
    keys.tiltToward = true;
    frames(10);
    EXPECT_DOUBLE_EQ(readings.back().xGravity, -0.8);
    EXPECT_DOUBLE_EQ(readings.back().yGravity, 0);
    // The first reading after a quiet spell says how long the quiet was.
    EXPECT_GT(readings[n].deltaTime, 0.3);
}

TEST_F(SensorsTest, StandInShakeIsOneReadingPerPress) {
    sensors->setStandInKeys([this] { return keys; });
    keys.shake = true;
    frames(10);
    ASSERT_EQ(readings.size(), 1u);
    EXPECT_TRUE(readings[0].isShake);
    EXPECT_GT(readings[0].deltaTime, 0);
    keys.shake = false;
    // A held key counts once, so it has to be seen released by an update before the next press
    // gives a second reading.
    frames(2);
    keys.shake = true;
    frames(1);
    EXPECT_EQ(readings.size(), 2u);
}

TEST_F(SensorsTest, StandInTurnsTheHeadingAndWrapsAround) {
    sensors->setStandInKeys([this] { return keys; });
    keys.turnLeft = true;
    frames(2);
    ASSERT_EQ(headings.size(), 2u);
    // Each frame turns by 3 degrees, so from 0 the first step left wraps to 357.
    EXPECT_NEAR(headings[0].magnetic, 357, 1e-9);
    EXPECT_NEAR(headings[1].magnetic, 354, 1e-9);
    EXPECT_EQ(headings[1].geographic, headings[1].magnetic);
    keys.turnLeft = false;
    keys.turnRight = true;
    frames(30);
    // 30 frames to the right are 90 degrees: 354 + 90 = 444, which wraps to 84.
    EXPECT_NEAR(headings.back().magnetic, 84, 1e-9);
    keys.turnRight = false;
    frames(5);
    // 2 readings to the left and 30 to the right; the five frames without a key add none.
    EXPECT_EQ(headings.size(), 32u);
    EXPECT_TRUE(readings.empty());
}

TEST(SensorsEngine, TheEngineDrivesTheSensorsEveryFrame) {
    Options o;
    o.headless = true;
    o.draw = false;
    Engine e(o);
    StandInKeys keys;
    keys.tiltRight = true;
    e.sensors().setStandInKeys([&] { return keys; });
    int seen = 0;
    double lastY = 0;
    e.sensors().addAccelerometerListener([&](const AccelerometerEvent& a) { ++seen, lastY = a.yGravity; });
    for (int i = 0; i < 10; ++i) e.step();
    // One reading for each step, so the engine updates the sensors once per frame. Right is the
    // negative side of y, the mirror of tiltLeft.
    EXPECT_EQ(seen, 10);
    EXPECT_DOUBLE_EQ(lastY, -0.8);
}
