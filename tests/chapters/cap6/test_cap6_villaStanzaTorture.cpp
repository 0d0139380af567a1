// The dark room: black but for the hero and a faint back wall, no switch for the first twenty
// seconds, then the switch and its run: the room lit, the bookcase's back with its writing sliding
// into the alcove, the car's lights sweeping past, and the way out after the car. Nothing is saved,
// so the next visit is dark again.
#include <gtest/gtest.h>

#include "chapters/cap6/cap6.h"
#include "chapters/cap6/cap6_villaStanzaTorture.h"
#include "engine/engine.h"
#include "play/fields.h"
#include "play/room.h"
#include "shell/util_frame.h"
#include "tests/chapters/cap6/cap6_steps.h"

namespace {

using namespace cap6::lines;
using Dark = cap6::DarkRoom;

class Cap6DarkRoom : public cap6steps::Chapter6Test {
protected:
    Dark* room() { return play::currentRoomAs<Dark>(); }
    void inTheRoom(const std::string& from = cap6::kPianoRoom.name) {
        ASSERT_NO_FATAL_FAILURE(enter(cap6::kDarkRoom, from));
        ASSERT_TRUE(room());
        enteredMs = g.nowMs();
        ASSERT_TRUE(p.waitForLine(kDarkRoomArrival, 30 * 4)) << p.where();
        ASSERT_TRUE(p.dismiss(kDarkRoomArrival)) << p.where();
        ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    }
    double enteredMs = 0;
};

TEST_F(Cap6DarkRoom, InTheDarkOnlyTheHeroAndTheBackWallShow) {
    ASSERT_NO_FATAL_FAILURE(inTheRoom());
    EXPECT_DOUBLE_EQ(p.heroX(), engine::centerX()) << "in through the middle";
    EXPECT_EQ(p.savedVar("lastScene"), "cap6_villaStanzaTorture");
    for (const auto& [name, grey] : {std::pair{"darkRoom", Dark::kBlack}, {"bookcaseBack", Dark::kBlack},
                                    {"darkRoomFront", Dark::kBlack}, {"lightSwitch", Dark::kBlack},
                                    {"darkRoomBackWall", Dark::kBackWallGrey}}) {
        auto o = g.find(name);
        ASSERT_TRUE(o) << name;
        EXPECT_DOUBLE_EQ(o->fill.r, grey) << name;
    }
    EXPECT_DOUBLE_EQ(p.hero()->fill.r, Dark::kHeroGrey);
    EXPECT_DOUBLE_EQ(room()->beam()->alpha, 0);
    EXPECT_DOUBLE_EQ(room()->writing()->alpha, 0.4);
    EXPECT_GT(room()->bookcaseBack()->x, engine::contentWidth()) << "the bookcase's back waits out of sight";
}

TEST_F(Cap6DarkRoom, TheSwitchCanBeFoundOnlyTwentySecondsAfterTheHeroCameIn) {
    ASSERT_NO_FATAL_FAILURE(inTheRoom());
    EXPECT_TRUE(room()->hotspotList()->empty());
    // Standing under the switch does nothing yet.
    ASSERT_TRUE(p.walkTo(engine::centerX() + Dark::kSwitchDx)) << p.where();
    g.advanceMs(enteredMs + Dark::kSwitchAfterMs - 300 - g.nowMs());
    EXPECT_FALSE(room()->switchSpot());
    p.pressAction();
    g.advance(3);
    EXPECT_EQ(p.lineId(), 0);
    g.advanceMs(400);
    ASSERT_TRUE(room()->switchSpot());
    ASSERT_TRUE(p.walkTo(engine::centerX())) << p.where();
    ASSERT_TRUE(p.look(room()->switchSpot(), kLightSwitch)) << p.where();
    EXPECT_FALSE(room()->switchSpot()) << "used once";
    EXPECT_TRUE(room()->lightSwitch()->isVisible) << "the switch stays on the wall";
}

TEST_F(Cap6DarkRoom, TheSwitchLightsTheRoomSlidesTheBookcaseInAndTheCarsLightsShowTheWayOut) {
    ASSERT_NO_FATAL_FAILURE(inTheRoom());
    g.advanceMs(Dark::kSwitchAfterMs);
    // Right of the centre, facing right: the light turns him to face the room.
    ASSERT_TRUE(p.walkTo(engine::centerX() + 50)) << p.where();
    ASSERT_TRUE(p.look(room()->switchSpot(), kLightSwitch)) << p.where();
    ASSERT_EQ(play::text(p.hero(), "dir"), "r");
    ASSERT_TRUE(p.tapUntilLine(kLightsOn)) << p.where();
    EXPECT_TRUE(room()->isLit());
    EXPECT_EQ(play::text(p.hero(), "dir"), "l");
    EXPECT_EQ(cap6steps::timesPlayed(g, "pianoHit"), 1);
    for (const char* name : {"darkRoom", "bookcaseBack", "darkRoomFront", "lightSwitch", "darkRoomBackWall"})
        EXPECT_DOUBLE_EQ(g.find(name)->fill.r, Dark::kLitGrey) << name;
    EXPECT_DOUBLE_EQ(p.hero()->fill.r, Dark::kHeroGrey) << "the hero keeps his own grey";
    EXPECT_DOUBLE_EQ(room()->writing()->fill.r, 0.8) << "the writing keeps its red";
    // The bookcase's back and its writing slide 300 to the left.
    const double backX = room()->bookcaseBack()->x, writingX = room()->writing()->x;
    ASSERT_TRUE(p.tapUntilLine(kBookcaseSlides)) << p.where();
    EXPECT_EQ(cap6steps::timesPlayed(g, "slidingDoor"), 1);
    g.advanceMs(Dark::kSlideMs + 100);
    EXPECT_DOUBLE_EQ(room()->bookcaseBack()->x, backX - Dark::kSlideBy);
    EXPECT_DOUBLE_EQ(room()->writing()->x, writingX - Dark::kSlideBy);
    EXPECT_DOUBLE_EQ(room()->bookcaseBack()->x, engine::centerX()) << "into the alcove";
    // Three lines, then the car's lights.
    ASSERT_TRUE(p.tapUntilLine(kDarkRoomRunEnd)) << p.where();
    EXPECT_FALSE(room()->exitSpot());
    const double beamX = room()->beam()->x;
    ASSERT_TRUE(p.dismiss(kDarkRoomRunEnd)) << p.where();
    EXPECT_DOUBLE_EQ(room()->beam()->alpha, Dark::kBeamAlpha);
    EXPECT_LT(room()->beam()->x, beamX);
    EXPECT_EQ(cap6steps::timesPlayed(g, "carLeave"), 1);
    g.advanceMs(Dark::kBeamLegMs);
    EXPECT_NEAR(room()->beam()->x, beamX, 35) << "back across the wall";
    g.advanceMs(Dark::kBeamLegMs + 100);
    EXPECT_DOUBLE_EQ(room()->beam()->x, beamX - Dark::kBeamSweep) << "and gone again";
    ASSERT_TRUE(room()->exitSpot());
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    // Out by the left edge, after the car (the chase is a scene of its own).
    ASSERT_TRUE(p.look(30, kDarkRoomExit)) << p.where();
    EXPECT_EQ(g.currentScene(), cap6::kDarkRoom.name) << "the line comes first";
    ASSERT_TRUE(p.dismiss(kDarkRoomExit)) << p.where();
    g.advanceMs(1000);
    EXPECT_NE(g.currentScene(), cap6::kDarkRoom.name);
    if (g.currentScene() != cap6::kChase.name) {
        EXPECT_EQ(g.currentScene(), "menu");
        EXPECT_TRUE(g.consoleHas("Room: the scene \"cap6_incidenteAuto\" is not in this build; back to the menu"));
    }
}

TEST_F(Cap6DarkRoom, EveryVisitIsDarkAgainWhereverTheHeroCameFrom) {
    ASSERT_NO_FATAL_FAILURE(inTheRoom());
    g.advanceMs(Dark::kSwitchAfterMs);
    ASSERT_TRUE(p.look(room()->switchSpot(), kLightSwitch)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kLightsOn)) << p.where();
    ASSERT_TRUE(room()->isLit());
    g.eng().scenes().removeScene(cap6::kDarkRoom.name);
    // Resumed from the saved game: in through the middle, in the dark, no switch yet.
    ASSERT_NO_FATAL_FAILURE(inTheRoom(""));
    EXPECT_DOUBLE_EQ(p.heroX(), engine::centerX());
    EXPECT_FALSE(room()->isLit());
    EXPECT_DOUBLE_EQ(g.find("darkRoom")->fill.r, Dark::kBlack);
    EXPECT_FALSE(room()->switchSpot());
    EXPECT_FALSE(room()->exitSpot());
}

}  // namespace
