// The nurse's shift on the device's clock: the test against the clock (both ends included, across
// midnight), the shift the registry sets at each opening, and the waiting reception, which reads
// the clock at each press of the action button.
#include <gtest/gtest.h>

#include "chapters/cap5/cap5.h"
#include "chapters/cap5/cap5_ospizioReceptionRoom.h"
#include "engine/engine.h"
#include "play/exiter.h"
#include "play/storyboard.h"
#include "shell/util_saved.h"
#include "shell/util_shift.h"
#include "tests/chapters/cap5/cap5_steps.h"

namespace {

using namespace cap5steps;
using nlohmann::json;

// Builds a record in the shape in which the shift is saved. The default day, 14, is also the one
// openRegistry uses, so a start that rolls past midnight shows up as day 15.
json record(int hour, int min = 0, int day = 14) {
    return {{"year", 2024}, {"month", 5}, {"day", day}, {"hour", hour}, {"min", min}, {"sec", 0}};
}

// Both ends are whole hours. A startHour greater than endHour, as in 22 to 5, means a shift that
// runs across midnight.
struct ShiftCase {
    int startHour, endHour, hour, min;
    bool inside;
};
// GoogleTest finds this overload through the type's namespace and uses it to describe a failing
// case; without it the parameter would be printed as raw bytes.
void PrintTo(const ShiftCase& c, std::ostream* os) {
    *os << c.startHour << ":00-" << c.endHour << ":00 at " << c.hour << ":" << c.min;
}

class InShift : public ::testing::TestWithParam<ShiftCase> {};

// The start is put on day 15 and the end on day 13, so on the calendar the shift ends before it
// begins. A comparison that took in the day would fail the plain cases too, such as 19:30 between
// 16:00 and 23:00.
TEST_P(InShift, ComparesHoursAndMinutesOfToday) {
    const ShiftCase& c = GetParam();
    // The records may lie on other days (a start rolled into tomorrow): only the time of day counts.
    EXPECT_EQ(cap5::inShift(record(c.startHour, 0, 15), record(c.endHour, 0, 13), at(c.hour, c.min)), c.inside);
}

// The ends are tried a minute apart: 15:59 is out and 16:00 in, 23:00 is in and 23:01 out. Across
// midnight it is enough to be past the start or before the end: 23:30 passes by the first, 0:10 by
// the second, and 12:00 by neither.
INSTANTIATE_TEST_SUITE_P(Cases, InShift,
                         ::testing::Values(
                             // Both ends included.
                             ShiftCase{16, 23, 16, 0, true}, ShiftCase{16, 23, 23, 0, true},
                             ShiftCase{16, 23, 15, 59, false}, ShiftCase{16, 23, 23, 1, false},
                             ShiftCase{16, 23, 19, 30, true},
                             // Across midnight.
                             ShiftCase{22, 5, 23, 30, true}, ShiftCase{22, 5, 0, 10, true},
                             ShiftCase{22, 5, 5, 0, true}, ShiftCase{22, 5, 22, 0, true},
                             ShiftCase{22, 5, 5, 1, false}, ShiftCase{22, 5, 21, 59, false},
                             ShiftCase{22, 5, 12, 0, false}));

// 20:00 would lie between 16 and 23 if both records were whole, so the false answers can come only
// from the absent hour: once from a null start, once from an end that has just minutes. shiftHour
// answers the same lack with an empty text.
TEST(InShiftRecords, ARecordWithoutAnHourIsNoShift) {
    EXPECT_FALSE(cap5::inShift(json(), record(23), at(20, 0)));
    EXPECT_FALSE(cap5::inShift(record(16), json{{"min", 0}}, at(20, 0)));
    EXPECT_EQ(cap5::shiftHour(record(9)), "9:00");
    EXPECT_EQ(cap5::shiftHour(json{{"min", 3}}), "");
}

// The tests share the game's clock and the saved shift. openRegistry sets the clock before it
// enters, because the registry works out the shift from the time of its opening. enterWaiting
// leaves clock and shift as it finds them, so a test has to prepare both first, and press then
// asks the reception to compare them.
class Cap5Shift : public Chapter5Test {
protected:
    // The registry opened at hh:mm (its opening line waited for).
    void openRegistry(int hour, int min, int day = 14) {
        setClock(g, hour, min, day);
        ASSERT_NO_FATAL_FAILURE(enter(cap5::kRegistry, cap5::kReception, {{"receptionistGone", true}}));
        ASSERT_TRUE(p.waitForLine(cap5::lines::kRegistryOpens)) << p.where();
    }
    // The text of Renee's hours on her row.
    std::string reneeHours() {
        auto all = g.findAll("registryHours");
        // Renee has the eighth row, index 7. With fewer rows, or a row that is not a text, the
        // empty string makes the comparison fail instead of crashing the test.
        if (all.size() < 8) return "";
        auto t = std::dynamic_pointer_cast<engine::TextObject>(all[7]);
        return t ? t->text() : "";
    }
    // The waiting reception, Renee's name found; a press of the action button on the hero.
    void enterWaiting() {
        ASSERT_NO_FATAL_FAILURE(enter(cap5::kReception, cap5::kRegistry, {{"receptionistGone", true}, {"reneeNameFound", true}}));
        // The scene is ready for the button once no narration runs and alerts are enabled. A press
        // made earlier could be lost in the opening, and the test would then blame the clock.
        ASSERT_TRUE(g.runUntil([] { return !storyboard::narrationOn && storyboard::alertEnabled; }, 30)) << p.where();
        g.advance();
    }
    void press() {
        p.pressAction();
        g.advance(2);
    }
};

struct Opening {
    int hour, min;
    int start, end;
    const char* shown;
};
void PrintTo(const Opening& o, std::ostream* os) { *os << "opened at " << o.hour << ":" << o.min; }

// Cap5Shift is already a GoogleTest fixture, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second Test base.
class Cap5RegistryOpening : public Cap5Shift, public ::testing::WithParamInterface<Opening> {};

// The start is the opening hour plus two and the end seven hours later, both wrapped at 24. Opened
// at 17:20 the start is 19 and the end 26, which is 2; opened at 23:10 the start is 25, which is
// 1, and the end 8.
TEST_P(Cap5RegistryOpening, SetsTheShiftTwoHoursOnForSevenHours) {
    const Opening& o = GetParam();
    ASSERT_NO_FATAL_FAILURE(openRegistry(o.hour, o.min));
    EXPECT_EQ(p.savedVar("ReneeShiftStart")["hour"], o.start);
    EXPECT_EQ(p.savedVar("ReneeShiftStart")["min"], 0);
    EXPECT_EQ(p.savedVar("ReneeShiftEnd")["hour"], o.end);
    EXPECT_EQ(reneeHours(), o.shown);
}

// 14:59 and 14:35 give the same shift, which shows that the minutes are dropped and not rounded.
INSTANTIATE_TEST_SUITE_P(Cases, Cap5RegistryOpening,
                         ::testing::Values(Opening{14, 59, 16, 23, "16:00 - 23:00"}, Opening{14, 35, 16, 23, "16:00 - 23:00"},
                                           Opening{23, 10, 1, 8, "1:00 - 8:00"},  // the start falls on the next day
                                           Opening{17, 20, 19, 2, "19:00 - 2:00"}, Opening{7, 5, 9, 16, "9:00 - 16:00"}));

TEST_F(Cap5Shift, TheStartThatFallsTomorrowIsStillTestedByTheTimeOfDay) {
    ASSERT_NO_FATAL_FAILURE(openRegistry(23, 10));
    EXPECT_EQ(p.savedVar("ReneeShiftStart")["day"], 15);
    // Back at the reception at 0:59 the next day: not yet; at 1:00 she comes.
    setClock(g, 0, 59, 15);
    ASSERT_NO_FATAL_FAILURE(enterWaiting());
    press();
    ASSERT_TRUE(p.waitForLine(cap5::lines::kWaiting)) << p.where();
    EXPECT_EQ(storyboard::fullText().find("1:00") != std::string::npos, true) << storyboard::fullText();
    ASSERT_TRUE(p.dismiss(cap5::lines::kWaiting));
    // The clock alone moves on and the scene is not entered again, so it is the press that has to
    // read the new time.
    setClock(g, 1, 0, 15);
    g.advance();
    press();
    EXPECT_TRUE(p.waitForLine(cap5::lines::kReneeArrives)) << p.where();
}

TEST_F(Cap5Shift, TheWaitingLineGivesTheHoursWithoutZerosAndTheTimeWithTwoDigitMinutes) {
    util::setVar("ReneeShiftStart", record(9));
    util::setVar("ReneeShiftEnd", record(16));
    setClock(g, 7, 5);
    ASSERT_NO_FATAL_FAILURE(enterWaiting());
    press();
    ASSERT_TRUE(p.waitForLine(cap5::lines::kWaiting)) << p.where();
    const std::string& line = storyboard::fullText();
    EXPECT_NE(line.find("9:00"), std::string::npos) << line;
    EXPECT_NE(line.find("16:00"), std::string::npos) << line;
    EXPECT_NE(line.find("7:05"), std::string::npos) << line;
    // Needed beside the first check, because "9:00" is also found inside "09:00" and would pass
    // with a leading zero.
    EXPECT_EQ(line.find("09:00"), std::string::npos) << line;
    // A brace left in the text would be a placeholder that was never filled in.
    EXPECT_EQ(line.find('{'), std::string::npos) << line;
}

TEST_F(Cap5Shift, EachPressReadsTheClockAgainAndTheHotspotStaysUntilSheComes) {
    util::setVar("ReneeShiftStart", record(16));
    util::setVar("ReneeShiftEnd", record(23));
    setClock(g, 15, 58);
    ASSERT_NO_FATAL_FAILURE(enterWaiting());
    auto hero = p.hero();
    ASSERT_TRUE(hero);
    EXPECT_DOUBLE_EQ(hero->rotation, 90) << "lying on the floor";
    EXPECT_DOUBLE_EQ(hero->x, g.eng().centerX());
    auto renee = g.find("renee");
    ASSERT_TRUE(renee);
    EXPECT_DOUBLE_EQ(renee->x, -50) << "Renee waits out of sight";
    p.holdArrow("r");
    g.advance(20);
    p.releaseArrow();
    EXPECT_DOUBLE_EQ(hero->x, g.eng().centerX()) << "no walking while waiting";

    // The second round shows that a refused press uses nothing up: the hotspot answers again as
    // long as the shift has not begun.
    for (int i = 0; i < 2; ++i) {  // asked twice, the same answer
        press();
        ASSERT_TRUE(p.waitForLine(cap5::lines::kWaiting)) << p.where();
        ASSERT_TRUE(p.dismiss(cap5::lines::kWaiting));
        g.advance(5);
    }
    EXPECT_FALSE(p.hotspot("waitingSpot")->disabled);
    // The device's clock moves on: the next press finds her shift.
    setClock(g, 16, 0);
    press();
    ASSERT_TRUE(p.waitForLine(cap5::lines::kReneeArrives)) << p.where();
    EXPECT_TRUE(p.hotspot("waitingSpot")->disabled);
    g.advanceMs(1800);
    EXPECT_DOUBLE_EQ(renee->x, 50);
    EXPECT_DOUBLE_EQ(hero->rotation, 0) << "the hero gets up";
    // Worked out afresh at 16:00 the start would be 18, so 16 proves that the saved shift was only
    // read.
    EXPECT_EQ(p.savedVar("ReneeShiftStart")["hour"], 16) << "the reception keeps the saved shift";
}

TEST_F(Cap5Shift, TheRegistryRenewsTheShiftAfterAReturnToTheMenu) {
    ASSERT_NO_FATAL_FAILURE(openRegistry(10, 0));
    EXPECT_EQ(p.savedVar("ReneeShiftStart")["hour"], 12);
    // Leaving from the registry keeps it as the last scene, the one a continued game goes back to.
    // There the shift is made anew: at 11:30 it starts at 13, where a kept one would still say 12.
    exiter::exitPlease();
    ASSERT_TRUE(p.waitForScene("menu", 30 * 3)) << p.where();
    EXPECT_EQ(util::getLastScene(), std::optional<std::string>(cap5::kRegistry));
    // Continue, an hour and a half later: the registry opens again and sets the shift afresh.
    setClock(g, 11, 30);
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kRegistry));
    ASSERT_TRUE(p.waitForLine(cap5::lines::kRegistryOpens)) << p.where();
    EXPECT_EQ(p.savedVar("ReneeShiftStart")["hour"], 13);
    EXPECT_EQ(p.savedVar("ReneeShiftEnd")["hour"], 20);
    EXPECT_EQ(reneeHours(), "13:00 - 20:00");
}

TEST_F(Cap5Shift, TheReceptionMakesAShiftOnlyWhenNoneIsSaved) {
    setClock(g, 8, 20);
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kReception, cap5::kFront));
    EXPECT_EQ(p.savedVar("ReneeShiftStart")["hour"], 10);
    EXPECT_EQ(p.savedVar("ReneeShiftEnd")["hour"], 17);
    setClock(g, 13, 0);
    // The reception is thrown away so that the second entry builds it again, at 13:00. A shift
    // made then would start at 15, so the 10 below can only be the saved one.
    g.eng().scenes().removeScene(cap5::kReception);
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kReception, cap5::kFront));
    EXPECT_EQ(p.savedVar("ReneeShiftStart")["hour"], 10) << "a saved shift is kept";
}

TEST_F(Cap5Shift, TheRowsAreDeadUntilTheOpeningLineIsGoneAndAfterHerRow) {
    ASSERT_NO_FATAL_FAILURE(openRegistry(10, 0));
    // openRegistry leaves its opening line on the board. The tap does reach the row, hence the
    // true result, but the row must not act on it.
    ASSERT_TRUE(g.tap("registryName2"));
    g.advance(5);
    EXPECT_EQ(storyboard::currentId(), cap5::lines::kRegistryOpens) << "touching a row while a line is up does nothing";
    ASSERT_TRUE(p.dismiss(cap5::lines::kRegistryOpens));
    g.advance();
    ASSERT_TRUE(g.tap("registryName2"));
    ASSERT_TRUE(p.waitForLine(cap5::lines::kFirstRowLine + 1)) << p.where();
    ASSERT_TRUE(p.dismiss(cap5::lines::kFirstRowLine + 1));
    g.advance(3);
    EXPECT_EQ(storyboard::currentId(), 0) << "its tap only clears the board";
    // A key that was never saved reads as JSON null, so this tells "not found yet" apart from a
    // saved false.
    EXPECT_EQ(p.savedVar("reneeNameFound"), nullptr);
    ASSERT_TRUE(g.tap("registryName8"));
    ASSERT_TRUE(p.waitForLine(cap5::lines::kReneeRowLine)) << p.where();
    // Checked while her line still stands: the name is saved at the tap, not when the line is
    // dismissed.
    EXPECT_EQ(p.savedVar("reneeNameFound"), true);
    ASSERT_TRUE(p.dismiss(cap5::lines::kReneeRowLine));
    ASSERT_TRUE(p.waitForLine(cap5::lines::kWaiting)) << p.where();
    EXPECT_NE(storyboard::fullText().find("12:00"), std::string::npos);
    EXPECT_NE(storyboard::fullText().find("10:00"), std::string::npos) << "the time now";
    ASSERT_TRUE(p.dismiss(cap5::lines::kWaiting));
    ASSERT_TRUE(p.waitForScene(cap5::kReception)) << p.where();
}

}  // namespace
