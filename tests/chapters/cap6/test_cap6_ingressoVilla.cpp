// The villa's gate: outside it on the first arrival from the street and whenever the side of the
// villa leads back; the yard inside it once the front door's right edge was taken.
#include <gtest/gtest.h>

#include <cmath>

#include "chapters/cap6/cap6.h"
#include "engine/engine.h"
#include "play/inventario.h"
#include "shell/util_frame.h"
#include "play/fields.h"
#include "play/walker.h"
#include "tests/chapters/cap6/cap6_steps.h"

namespace {

using namespace cap6::lines;

// Each test enters the gate with a previous scene and saved values of its choice, waits until
// Junior can walk and then checks where he stands and which picture is up. The object
// gateFromInside tells the two views apart: it is there only in the yard.
class Cap6Gate : public cap6steps::Chapter6Test {};

TEST_F(Cap6Gate, FromTheStreetJuniorWalksInFromTheLeftAndSaysItOnce) {
    // No saved values are passed, so this is the first arrival. The second entrance below passes
    // none either and relies on what the first one left in the saved game.
    ASSERT_NO_FATAL_FAILURE(enter(cap6::kVillaGate, cap6::kWalletStreet));
    ASSERT_TRUE(p.waitForLine(kVillaGateLine)) << p.where();
    EXPECT_EQ(p.savedVar("villaPartStarted"), true);
    EXPECT_EQ(p.savedVar("theme"), "amb_silentNight");
    ASSERT_TRUE(p.dismiss(kVillaGateLine)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    EXPECT_NEAR(p.heroX(), 150, 1) << "from x 100 to 150";
    EXPECT_FALSE(g.find("gateFromInside"));
    // The next arrival says nothing.
    ASSERT_NO_FATAL_FAILURE(enter(cap6::kVillaGate, cap6::kWalletStreet));
    // The wait has to come before the check on the line: right after the entrance, a line id of 0
    // could just mean that nothing had been said yet.
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    EXPECT_EQ(p.lineId(), 0);
}

TEST_F(Cap6Gate, TheGateTakesNothingAndTheRoadBackOnlyComments) {
    inventario::addItem(cap6::kWireCutters.record(), true);
    // The saved game is that of a later visit, with the villa part already begun.
    ASSERT_NO_FATAL_FAILURE(enter(cap6::kVillaGate, cap6::kVillaSide, {{"villaPartStarted", true}}));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.dragItemTo(cap6::kWireCutters.name, engine::Point{engine::centerX(), util::bottom() - 20})) << p.where();
    ASSERT_TRUE(p.dismiss(kCuttersOnGate)) << p.where();
    EXPECT_TRUE(cap6steps::carries(p, cap6::kWireCutters.name)) << "the cutters stay";
    // The try is recorded although the cutters stay in the pockets.
    EXPECT_EQ(p.savedVar("cancelloVillaPerTronchesi"), 1);
    ASSERT_TRUE(p.look(30, kRoadBack)) << p.where();
    ASSERT_TRUE(p.dismiss(kRoadBack)) << p.where();
    EXPECT_EQ(g.currentScene(), cap6::kVillaGate);
    ASSERT_TRUE(p.look(engine::centerX() - 180, kGateSign)) << p.where();
}

TEST_F(Cap6Gate, InsideTheYardJuniorStandsFartherBackBetweenTheDoorAndTheGarage) {
    ASSERT_NO_FATAL_FAILURE(enter(cap6::kVillaGate, cap6::kVillaDoor, {{"villaPartStarted", true}, {"intoVillaGate", true}}));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    EXPECT_TRUE(g.find("gateFromInside")) << "the gate over him";
    // The sign of xScale holds the way he faces, so only its size is compared.
    EXPECT_DOUBLE_EQ(std::abs(p.hero()->xScale), 0.8);
    EXPECT_DOUBLE_EQ(p.hero()->yScale, 0.8);
    EXPECT_DOUBLE_EQ(play::number(p.hero(), "customSpeed"), 2);
    EXPECT_NEAR(p.heroX(), engine::centerX() + 100, 1) << "by the centre, offset 100";
    // The yard lets him walk from 150 left of the centre to 200 right of it, a span of 350 units.
    // His start at offset 100 lies inside it, and so does the garage look at offset 189, 11 units
    // short of the right limit.
    EXPECT_DOUBLE_EQ(walker::limitL(), engine::centerX() - 150);
    EXPECT_DOUBLE_EQ(walker::limitR(), engine::centerX() + 200);
    ASSERT_TRUE(p.look(engine::centerX() + 189)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap6::kGarage)) << p.where();
}

TEST_F(Cap6Gate, FromTheSideTheOutsideAgainWithJuniorFromTheRight) {
    // Here intoVillaGate is false, against true in the yard test, and the previous scene is the
    // side of the villa instead of the door.
    ASSERT_NO_FATAL_FAILURE(enter(cap6::kVillaGate, cap6::kVillaSide, {{"villaPartStarted", true}, {"intoVillaGate", false}}));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    EXPECT_GT(p.heroX(), engine::centerX());
    EXPECT_FALSE(g.find("gateFromInside"));
    ASSERT_TRUE(p.look(engine::contentWidth() - 30)) << p.where();
    EXPECT_TRUE(p.waitForScene(cap6::kVillaSide)) << p.where();
}

}  // namespace
