// The compass room: the clock's sector table, a device without headings (always "S": the first run
// gives the gem), a compass that turns (the penguin's miss, the misses counted and the hint on the
// fourth), a compass the probe finds stuck, the desktop's compass keys, and what a later visit
// puts back on the table.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "chapters/cap6/cap6.h"
#include "chapters/cap6/cap6_villaStanzaBussola.h"
#include "engine/engine.h"
#include "engine/sensors.h"
#include "play/inventario.h"
#include "play/room.h"
#include "shell/startup.h"
#include "tests/chapters/cap6/cap6_steps.h"
#include "text/conversation.h"

namespace {

using namespace cap6::lines;
using Room = cap6::CompassRoom;

// Checks the two static functions behind the dial, from degrees to a letter and from there to what
// is shown, and then plays the room itself. The fixture settles whether there is a compass before
// the scene is entered, feeds headings to the sensors, sets the penguin down and winds it up, in
// that order. The tests follow each run by the clock, the spoken lines and the saved variables: a
// dial on "S" brings the gem, another letter makes a miss. In the table of sectors an empty letter
// marks degrees outside 0 to 359.
struct Sector {
    int degrees;
    std::optional<std::string> letter;
};

// The rows stand at the edges of the sectors: NE runs from 23 to 67, which is 45 whole degrees,
// and N is split across zero, 338 to 359 and 0 to 22. 360 is not folded back to 0 but gives no
// letter.
TEST(Cap6CompassDial, EachLetterCoversFortyFiveDegreesCentredOnItsDirection) {
    const Sector table[] = {{0, "N"},    {22, "N"},   {23, "NE"},  {67, "NE"},  {68, "E"},   {112, "E"},
                            {113, "SE"}, {157, "SE"}, {158, "S"},  {202, "S"},  {203, "SW"}, {247, "SW"},
                            {248, "W"},  {292, "W"},  {293, "NW"}, {300, "NW"}, {337, "NW"}, {338, "N"},
                            {340, "N"},  {359, "N"},  {360, {}},   {-1, {}},    {720, {}}};
    for (const Sector& s : table) EXPECT_EQ(Room::letterFor(s.degrees), s.letter) << s.degrees << " degrees";
}

TEST(Cap6CompassDial, ReadsWholeDegreesAndShowsSouthWhileTheCompassIsStuck) {
    // Rounding would make 23 of this, which is NE.
    EXPECT_EQ(Room::dialFor(22.9, std::nullopt), std::optional<std::string>("N")) << "the fraction is dropped";
    EXPECT_EQ(Room::dialFor(300.5, true), std::optional<std::string>("NW"));
    EXPECT_EQ(Room::dialFor(135, std::nullopt), std::optional<std::string>("SE")) << "undecided: the heading's letter";
    EXPECT_EQ(Room::dialFor(135, false), std::optional<std::string>("S"));
    // The range comes before the stuck compass: without that order this would give "S".
    EXPECT_EQ(Room::dialFor(400, false), std::nullopt) << "out of range: the clock keeps its letter";
}

class Cap6Compass : public cap6steps::Chapter6Test {
protected:
    Room* room() { return play::currentRoomAs<Room>(); }
    // The sensors are set before the entry so that the room already finds them that way when it
    // starts. By default there is no compass.
    void inTheRoom(const nlohmann::json& vars = nullptr, bool withCompass = false) {
        g.eng().sensors().setAvailable(false, withCompass);
        ASSERT_NO_FATAL_FAILURE(enter(cap6::kCompassRoom, cap6::kHall, vars));
        ASSERT_TRUE(p.waitUntilWalking()) << p.where();
        ASSERT_TRUE(room());
    }
    // Both headings get the same value, so the result doesn't depend on which of them is read.
    void heading(double degrees) {
        engine::HeadingEvent e;
        e.magnetic = e.geographic = degrees;
        g.eng().sensors().inject(e);
    }
    // Needs the room to be entered already. The penguin goes through the inventory and is dragged
    // to the table as a player would do it, so the saved variable is written by the room and not
    // by the test.
    void setDownThePenguin() {
        inventario::addItem(cap6::kPenguin.record(), true);
        ASSERT_TRUE(p.dragItemTo(cap6::kPenguin.name, room()->tableSpot())) << p.where();
        ASSERT_TRUE(p.dismiss(kPenguinSetDown)) << p.where();
        ASSERT_TRUE(room()->penguin());
        EXPECT_EQ(p.savedVar("tavoloPinguino"), 2);
    }
    // Winds the penguin up: the table's comment, then its run.
    void windUp() {
        // The penguin has to be on the table first. Looking only brings the comment; the run
        // starts when that is dismissed, and the table is disabled meanwhile so that a second run
        // can't start over the first.
        ASSERT_TRUE(p.waitUntilWalking()) << p.where();
        ASSERT_TRUE(p.look(room()->tableSpot(), kTableLaid)) << p.where();
        ASSERT_TRUE(p.dismiss(kTableLaid)) << p.where();
        ASSERT_TRUE(room()->penguinWalking());
        EXPECT_TRUE(room()->tableSpot()->disabled);
    }
    // Gathers the texts inside the hint groups. Groups no longer on stage are passed over, so a
    // toast that has gone doesn't count.
    std::vector<std::string> hints() {
        std::vector<std::string> out;
        for (const auto& h : g.findAll("hint")) {
            auto grp = std::dynamic_pointer_cast<engine::Group>(h);
            if (!grp || !grp->isOnStage()) continue;
            for (const auto& c : grp->children())
                if (auto t = std::dynamic_pointer_cast<engine::TextObject>(c)) out.push_back(t->text());
        }
        return out;
    }
};

TEST_F(Cap6Compass, WithoutACompassTheDialSaysSouthAndTheFirstRunGivesTheGem) {
    ASSERT_NO_FATAL_FAILURE(inTheRoom());
    EXPECT_EQ(room()->dial(), "S");
    EXPECT_FALSE(room()->listensToTheCompass());
    ASSERT_TRUE(p.look(room()->tableSpot(), kCompassTableEmpty)) << p.where();
    ASSERT_TRUE(p.dismiss(kCompassTableEmpty)) << p.where();
    EXPECT_FALSE(room()->penguin()) << "nothing walks from an empty table";
    ASSERT_NO_FATAL_FAILURE(setDownThePenguin());
    EXPECT_DOUBLE_EQ(room()->penguin()->x, room()->table()->x);
    EXPECT_DOUBLE_EQ(room()->penguin()->y, room()->table()->y - 10);
    ASSERT_NO_FATAL_FAILURE(windUp());
    // Taken before the run because the end positions are checked as distances from here.
    const double x = room()->penguin()->x, y = room()->penguin()->y;
    // Just short of the run's end, so the gem must not be there yet.
    g.advanceMs(1900);
    EXPECT_FALSE(room()->gem());
    ASSERT_TRUE(p.waitForLine(kPenguinBringsAGem)) << p.where();
    EXPECT_DOUBLE_EQ(room()->penguin()->x, x - 30);
    EXPECT_DOUBLE_EQ(room()->penguin()->y, y + 5);
    // The penguin is only made invisible: the object still exists, which is why its position can
    // be read above.
    EXPECT_EQ(room()->penguin()->alpha, 0);
    ASSERT_TRUE(room()->gem());
    EXPECT_DOUBLE_EQ(room()->gem()->x, x - 20);
    EXPECT_DOUBLE_EQ(room()->gem()->rotation, 360);
    ASSERT_TRUE(p.dismiss(kPenguinBringsAGem)) << p.where();
    EXPECT_TRUE(room()->tableSpot()->disabled) << "for the rest of the visit";
    ASSERT_TRUE(p.look(room()->gem()->x, kGemLying)) << p.where();
    ASSERT_TRUE(p.dismiss(kGemLying)) << p.where();
    EXPECT_TRUE(cap6steps::carries(p, cap6::kGem2.name));
    EXPECT_EQ(p.savedVar("gemma2Taken"), true);
    // The counter is written by misses alone, so a first run that succeeds leaves it unset.
    EXPECT_TRUE(p.savedVar("hintPinguino").is_null());
}

TEST_F(Cap6Compass, PointingElsewhereTheRunMissesAndTheFourthMissBringsTheHint) {
    ASSERT_NO_FATAL_FAILURE(inTheRoom(nullptr, true));
    EXPECT_TRUE(room()->listensToTheCompass());
    heading(300);
    EXPECT_EQ(room()->dial(), "NW");
    heading(340);
    EXPECT_EQ(room()->dial(), "N");
    // The last heading leaves the dial on SE, and it stays there for all the runs below, so each
    // of them misses.
    heading(135);
    EXPECT_EQ(room()->dial(), "SE");
    ASSERT_NO_FATAL_FAILURE(setDownThePenguin());
    const double tableX = room()->table()->x;
    // The first miss saves 0, so the hint on the fourth comes with a saved 3. The fifth run saves
    // 4 and shows that the hint isn't repeated.
    for (int miss = 0; miss < 5; ++miss) {
        ASSERT_NO_FATAL_FAILURE(windUp());
        g.advanceMs(2000);
        // At two seconds the penguin is still out to the right of the table; by the time the line
        // shows it is back on it.
        EXPECT_NEAR(room()->penguin()->x, tableX + 50, 1) << "run " << miss + 1;
        ASSERT_TRUE(p.waitForLine(kPenguinEmptyHanded)) << p.where();
        EXPECT_DOUBLE_EQ(room()->penguin()->x, tableX);
        EXPECT_FALSE(room()->penguinWalking());
        EXPECT_FALSE(room()->tableSpot()->disabled);
        EXPECT_FALSE(room()->gem());
        EXPECT_EQ(p.savedVar("hintPinguino"), miss);
        // One more frame lets the hint reach the stage before it is looked for.
        g.advance();
        EXPECT_EQ(hints().empty(), miss != 3) << "after run " << miss + 1;
        ASSERT_TRUE(p.dismiss(kPenguinEmptyHanded)) << p.where();
        // Without this wait the toast of the fourth run could still be up when the fifth checks
        // that there is none.
        g.advanceMs(5100);  // the hint's toast goes
    }
}

TEST_F(Cap6Compass, ACompassStuckOnOneHeadingShowsSouthOnceTheProbeDecides) {
    ASSERT_NO_FATAL_FAILURE(inTheRoom(nullptr, true));
    heading(135);
    ASSERT_NO_FATAL_FAILURE(setDownThePenguin());
    ASSERT_NO_FATAL_FAILURE(windUp());  // the probe starts with the first run
    ASSERT_TRUE(p.waitForLine(kPenguinEmptyHanded)) << p.where();
    ASSERT_TRUE(p.dismiss(kPenguinEmptyHanded)) << p.where();
    // Time for the probe to reach its verdict; no other heading arrives meanwhile, so the compass
    // counts as stuck.
    g.advanceMs(7000);
    EXPECT_EQ(game::compassTester.compassMoved, std::optional<bool>(false));
    EXPECT_EQ(room()->dial(), "SE") << "the clock changes only at a heading";
    // The same 135 degrees now gives another letter, because the verdict is applied when a heading
    // comes in.
    heading(135);
    EXPECT_EQ(room()->dial(), "S");
    ASSERT_NO_FATAL_FAILURE(windUp());
    ASSERT_TRUE(p.waitForLine(kPenguinBringsAGem)) << p.where();
    // Still the 0 of the one miss; the run that succeeded did not touch it.
    EXPECT_EQ(p.savedVar("hintPinguino"), 0);
}

TEST_F(Cap6Compass, TheDesktopsCompassKeysTurnTheDial) {
    engine::StandInKeys keys;
    // The lambda refers to the local keys, so a key set further down is seen at the next reading.
    g.eng().sensors().setStandInKeys([&keys] { return keys; });
    ASSERT_NO_FATAL_FAILURE(inTheRoom());
    EXPECT_TRUE(room()->listensToTheCompass());
    EXPECT_EQ(room()->dial(), "S") << "no heading until a key turns one";
    keys.turnLeft = true;
    g.advance(2);
    EXPECT_EQ(room()->dial(), "N");
    std::vector<std::string> seen;
    // Notes a letter only when it changes, and stops at eight letters or after 900 frames, so a
    // dial that doesn't turn fails the comparison and doesn't hang the test.
    for (int i = 0; i < 30 * 30 && seen.size() < 8; ++i) {
        g.advance();
        if (seen.empty() || seen.back() != room()->dial()) seen.push_back(room()->dial());
    }
    // Turning left lowers the heading, so from N the letters go backwards through NW and W and end
    // at NE.
    EXPECT_EQ(seen, (std::vector<std::string>{"N", "NW", "W", "SW", "S", "SE", "E", "NE"}));
}

TEST_F(Cap6Compass, ALaterVisitPutsThePenguinBackUntilTheGemIsTaken) {
    ASSERT_NO_FATAL_FAILURE(inTheRoom({{"tavoloPinguino", 2}}));
    ASSERT_TRUE(room()->penguin());
    EXPECT_FALSE(room()->tableSpot()->disabled);
    // The table's saved value is the same as before; the taken gem alone removes the penguin and
    // closes the table.
    ASSERT_NO_FATAL_FAILURE(inTheRoom({{"tavoloPinguino", 2}, {"gemma2Taken", true}}));
    EXPECT_FALSE(room()->penguin());
    EXPECT_TRUE(room()->tableSpot()->disabled);
}

TEST_F(Cap6Compass, FromAnyOtherSceneJuniorStandsInTheMiddleAndTheRightEdgeLeadsToTheHall) {
    // Calls enter directly because inTheRoom would name the hall as the previous scene.
    ASSERT_NO_FATAL_FAILURE(enter(cap6::kCompassRoom));
    EXPECT_DOUBLE_EQ(p.heroX(), engine::centerX());
    // The small limit is the point: there is no walk in from a door to wait for.
    ASSERT_TRUE(p.waitUntilWalking(2)) << "at once: " << p.where();
    EXPECT_EQ(p.savedVar("lastScene"), cap6::kCompassRoom.str());
    ASSERT_TRUE(p.look(engine::contentWidth() - 30)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap6::kHall)) << p.where();
}

}  // namespace
