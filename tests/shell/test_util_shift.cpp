// The nurse's shift, made from the device's clock and kept in the saved game.
#include <gtest/gtest.h>

#include "shell/lifetime.h"
#include "shell/util.h"
#include "shell_test_util.h"

using nlohmann::json;
using namespace shelltest;

namespace {

// Checks the work shift that util builds from the device's clock: it begins on the hour two hours
// after the current one, ends seven hours later and is kept in gameFile.txt. A test sets the clock
// with setDate, calls createReneeShift, then reads the result through the getters, as text from
// takeReneeShift, or from the stored file. The shift outlasts the call that made it, so the
// fixture begins with newGame, which drops a saved one.
engine::DateTime at(int year, int month, int day, int hour, int min, int sec = 0) {
    engine::DateTime t;
    t.year = year;
    t.month = month;
    t.day = day;
    t.hour = hour;
    t.min = min;
    t.sec = sec;
    return t;
}

class ShiftTest : public ::testing::Test {
protected:
    void SetUp() override { util::newGame(); }
    harness::Game g;
};

}  // namespace

TEST_F(ShiftTest, StartsTwoHoursOnAndLastsSevenOnWholeHours) {
    const struct {
        engine::DateTime now;
        int startDay, startHour, endDay, endHour;
        const char* text;
    } cases[] = {
        {at(2025, 3, 9, 22, 37, 41), 10, 0, 10, 7, "0:00 - 7:00"},
        {at(2025, 3, 9, 10, 5, 12), 9, 12, 9, 19, "12:00 - 19:00"},
        {at(2025, 3, 9, 14, 59), 9, 16, 9, 23, "16:00 - 23:00"},
        {at(2025, 3, 9, 17, 0), 9, 19, 10, 2, "19:00 - 2:00"},
    };
    for (const auto& c : cases) {
        g.setDate(c.now);
        // The rows share one game, so the renewing argument is needed: without it the second row
        // would still get the first row's shift. In the first row 22 + 2 passes midnight, giving
        // 0:00 on day 10, with the end at 7:00 that same day.
        util::createReneeShift(true);
        json start = util::getReneeShiftStart(), end = util::getReneeShiftEnd();
        EXPECT_EQ(start["day"], c.startDay) << c.text;
        EXPECT_EQ(start["hour"], c.startHour) << c.text;
        EXPECT_EQ(start["min"], 0);
        EXPECT_EQ(end["day"], c.endDay) << c.text;
        EXPECT_EQ(end["hour"], c.endHour) << c.text;
        EXPECT_EQ(end["min"], 0);
        EXPECT_EQ(start["sec"], c.now.sec) << "the seconds stay as the clock gave them";
        EXPECT_EQ(util::takeReneeShift(), c.text);
    }
}

TEST_F(ShiftTest, TheShiftRollsIntoTheNextMonthAndYear) {
    g.setDate(at(2024, 12, 31, 23, 10));
    util::createReneeShift();
    json start = util::getReneeShiftStart();
    EXPECT_EQ(start["year"], 2025);
    EXPECT_EQ(start["month"], 1);
    EXPECT_EQ(start["day"], 1);
    EXPECT_EQ(start["hour"], 1);
    // The day of the year counts from 1, not from 0 as in the C library's tm.
    EXPECT_EQ(start["yday"], 1);
    EXPECT_EQ(util::getReneeShiftEnd()["hour"], 8);
}

TEST_F(ShiftTest, AShiftMadeOnceIsKeptUnlessRenewed) {
    g.setDate(at(2025, 3, 9, 10, 5));
    util::createReneeShift();
    EXPECT_EQ(stored(g, "gameFile.txt")["ReneeShiftStart"]["hour"], 12);
    EXPECT_EQ(stored(g, "gameFile.txt")["ReneeShiftEnd"]["hour"], 19);

    // A shift made at this hour would be 22:00 - 5:00, so reading 12:00 below shows that the first
    // one was kept.
    g.setDate(at(2025, 3, 9, 20, 0));
    util::createReneeShift();
    EXPECT_EQ(util::takeReneeShift(), "12:00 - 19:00");
    util::createReneeShift(true);
    EXPECT_EQ(util::takeReneeShift(), "22:00 - 5:00");
    EXPECT_EQ(stored(g, "gameFile.txt")["ReneeShiftStart"]["hour"], 22);
}

TEST_F(ShiftTest, TheShiftSurvivesQuittingAndANewGameDropsIt) {
    g.setDate(at(2025, 3, 9, 10, 5));
    util::createReneeShift();
    game::resetAll();  // a new run
    EXPECT_TRUE(util::getReneeShiftStart().is_null()) << "none before createReneeShift in a run";
    ASSERT_TRUE(util::loadGame());
    EXPECT_TRUE(util::getReneeShiftStart().is_null()) << "even with a shift saved";
    // From 3:00 a new shift would begin at 5:00; getting 12:00 proves that the saved one was taken
    // up.
    g.setDate(at(2025, 3, 10, 3, 0));
    util::createReneeShift();
    EXPECT_EQ(util::takeReneeShift(), "12:00 - 19:00");

    util::newGame();
    EXPECT_FALSE(stored(g, "gameFile.txt").contains("ReneeShiftStart"));
    util::createReneeShift();
    EXPECT_EQ(util::takeReneeShift(), "5:00 - 12:00");
}

TEST_F(ShiftTest, ASavedShiftThatCannotBeReadIsMadeAnew) {
    g.setDate(at(2025, 3, 9, 10, 5));
    for (json bad : {json("yesterday"), json{{"hour", "noon"}}, json{{"hour", 31}}, json::array()}) {
        SCOPED_TRACE(bad.dump());
        // Replaces the good shift left by the previous round, which would otherwise be kept and
        // hide the bad value.
        util::setVar("ReneeShiftStart", bad);
        util::setVar("ReneeShiftEnd", bad);
        util::createReneeShift();
        EXPECT_EQ(util::takeReneeShift(), "12:00 - 19:00");
    }
}

TEST_F(ShiftTest, TheGettersHandOutCopies) {
    g.setDate(at(2025, 3, 9, 10, 5));
    util::createReneeShift();
    json start = util::getReneeShiftStart();
    // Changes the test's own json; the next two lines look for leaks into the live shift and the
    // saved variable.
    start["hour"] = 3;
    EXPECT_EQ(util::getReneeShiftStart()["hour"], 12);
    EXPECT_EQ(util::getVar("ReneeShiftStart")["hour"], 12);
}
