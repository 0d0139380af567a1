#include "engine/local_clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "engine/engine.h"
#include "engine/services.h"

using namespace engine;

namespace {

class LocalClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* was = std::getenv("TZ")) zone = was;
        // A zone with summer time, so that the normalisation is checked across its changes too.
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);  // a POSIX rule: no time zone files needed
        tzset();
        clock = makeLocalClock(Options{});
    }
    // The process's own zone again, for the tests that follow.
    void TearDown() override {
        if (zone) setenv("TZ", zone->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    std::unique_ptr<LocalClock> clock;
    std::optional<std::string> zone;
};

DateTime at(int y, int mo, int d, int h, int mi, int s = 0) {
    DateTime t;
    t.year = y, t.month = mo, t.day = d, t.hour = h, t.min = mi, t.sec = s;
    return t;
}

}  // namespace

TEST_F(LocalClockTest, OutOfRangeFieldsRollOver) {
    struct Case { DateTime in; int y, mo, d, h, mi; };
    const Case cases[] = {
        {at(2024, 3, 10, 25, 0), 2024, 3, 11, 1, 0},    // hour 25: one o'clock the next day
        {at(2024, 12, 31, 23 + 9, 30), 2025, 1, 1, 8, 30},  // a shift end past midnight of the year
        {at(2024, 2, 28, 24, 0), 2024, 2, 29, 0, 0},    // leap day
        {at(2023, 2, 28, 24, 0), 2023, 3, 1, 0, 0},
        {at(2024, 1, 1, 0, 90), 2024, 1, 1, 1, 30},     // minutes
        {at(2024, 13, 1, 0, 0), 2025, 1, 1, 0, 0},      // month 13
        {at(2024, 3, 1, -1, 0), 2024, 2, 29, 23, 0},    // an hour before midnight
        {at(2024, 7, 15, 22 + 2, 0), 2024, 7, 16, 0, 0},  // in summer time
    };
    for (const auto& c : cases) {
        DateTime n = clock->normalized(c.in);
        EXPECT_EQ(n.year, c.y);
        EXPECT_EQ(n.month, c.mo);
        EXPECT_EQ(n.day, c.d);
        EXPECT_EQ(n.hour, c.h) << c.in.year << "-" << c.in.month << "-" << c.in.day << " " << c.in.hour;
        EXPECT_EQ(n.min, c.mi);
    }
}

TEST_F(LocalClockTest, CalendarExtrasAndRoundTrip) {
    DateTime n = clock->normalized(at(2024, 3, 1, 12, 0));
    EXPECT_EQ(n.wday, 6);  // a Friday (1 = Sunday)
    EXPECT_EQ(n.yday, 61);
    EXPECT_FALSE(n.isdst);
    DateTime s = clock->normalized(at(2024, 7, 1, 12, 0));
    EXPECT_TRUE(s.isdst);
    EXPECT_EQ(clock->toEpoch(clock->fromEpoch(1700000000)), 1700000000);
    // A day later is 86400 s later, summer time or not.
    EXPECT_EQ(clock->toEpoch(at(2024, 3, 31, 12, 0)) - clock->toEpoch(at(2024, 3, 30, 12, 0)), 86400 - 3600);
    EXPECT_EQ(clock->toEpoch(at(2024, 4, 2, 12, 0)) - clock->toEpoch(at(2024, 4, 1, 12, 0)), 86400);
}

TEST_F(LocalClockTest, FollowsTheSystemClockUntilSet) {
    int64_t before = static_cast<int64_t>(std::time(nullptr));
    int64_t seen = clock->toEpoch(clock->now());
    int64_t after = static_cast<int64_t>(std::time(nullptr));
    EXPECT_GE(seen, before - 1);
    EXPECT_LE(seen, after + 1);
    clock->set(at(2024, 10, 5, 14, 59));
    DateTime t = clock->now();
    EXPECT_EQ(t.year, 2024);
    EXPECT_EQ(t.hour, 14);
    EXPECT_EQ(t.min, 59);
}

TEST_F(LocalClockTest, AfterSetItAdvancesWithTheGameClockNotTheWallClock) {
    Options o;
    o.headless = true;
    o.draw = false;
    Engine e(o);
    LocalClock& c = e.localClock();
    c.set(at(2024, 12, 31, 23, 59, 30));
    for (int i = 0; i < 60; ++i) e.step();  // two seconds of game time
    DateTime t = c.now();
    EXPECT_EQ(t.sec, 32);
    EXPECT_EQ(t.min, 59);
    for (int i = 0; i < 900; ++i) e.step();  // thirty more: into the new year
    t = c.now();
    EXPECT_EQ(t.year, 2025);
    EXPECT_EQ(t.month, 1);
    EXPECT_EQ(t.day, 1);
    EXPECT_EQ(t.hour, 0);
    EXPECT_EQ(t.min, 0);
    EXPECT_EQ(t.sec, 2);
    EXPECT_EQ(t.wday, 4);  // a Wednesday
    // Setting again moves the moment; the run goes on from there.
    c.set(at(2024, 10, 5, 23, 10));
    e.step();
    EXPECT_EQ(c.now().hour, 23);
    EXPECT_EQ(c.now().min, 10);
}
