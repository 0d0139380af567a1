// The middle of chapter 4 from the motorboat ride on, as a player plays it: the saved game as the
// service station's still leaves it (the pockets empty, the lake's and the station's keys set), the
// ride's intro, twenty obstacles dodged with the arrows, Eliseo's deck, the cabin, the chest opened
// by its mouths and its pages read, to the way out into the playground. At each milestone the
// scene and the saved game are checked.
#include <gtest/gtest.h>

#include "chapters/cap4/cap4_forziere.h"
#include "tests/chapters/cap4/cap4_ride_steps.h"
#include "tests/chapters/cap4/cap4_steps.h"

namespace {

// What the first third and the petrol station leave in the saved game.
const nlohmann::json kAfterTheStill = {
    {"playedFrom", 4},          {"IrmaShowed", true},       {"sawIrma", true},
    {"pescivendolo", 2},        {"pescatore1", 1},          {"pescatore2", 1},
    {"contadinoOn", true},      {"gas", 1},                 {"clearAutogrill", 2},
    {"autogrillDoor", 2},       {"coffyMachine", 2},        {"isInBackRoom", true},
    {"zippoTaken", true},       {"piedePorcoTaken", true},  {"tanicaTaken", true},
    {"coffyTaken", true},       {"anguriaTaken", true},     {"energyDrinkTaken", true},
    {"chiavePompaTaken", true}, {"chiaveRetrobottegaTaken", true},
    {"gettoneTaken", true},     {"portaTovaglioliTouched", true},
    {"alambiccoSpento", 2},     {"alambiccoAcceso", 4},     {"alambiccoPronto", 2},
    {"controlloPompe", 2},      {"theme", "amb_grilli"},
};

class Chapter4Ride : public cap4steps::Chapter4Test {};

TEST_F(Chapter4Ride, FromTheMotorboatToThePagesOfEliseosChest) {
    cap4steps::standIn(g, cap4::kServiceStation);
    ASSERT_NO_FATAL_FAILURE(enter(cap4::kMotorboatRide, cap4::kServiceStation, kAfterTheStill));
    EXPECT_TRUE(p.inventoryNames().empty());

    // ---- The ride. ----
    EXPECT_EQ(p.savedVar("lastScene"), "cap4_lagoMotoscafo");
    EXPECT_EQ(p.savedVar("theme"), "amb_lake");
    ASSERT_NO_FATAL_FAILURE(cap4steps::playRideIntro(p));
    ASSERT_NO_FATAL_FAILURE(cap4steps::steerRide(p));
    EXPECT_EQ(cap4steps::ride()->rideFrames(), 840);
    ASSERT_TRUE(p.waitForScene(cap4::kEliseoBoat.name, 30 * 3)) << p.where();
    EXPECT_TRUE(p.savedVar("ach_motoscafo").is_null()) << "not one crash";
    EXPECT_EQ(p.savedVar("lastScene"), "cap4_lagoBarcaEliseo");
    EXPECT_EQ(p.savedVar("theme"), "amb_lake") << "the ride's lake goes on";

    // ---- Eliseo's deck and cabin. ----
    ASSERT_NO_FATAL_FAILURE(cap4steps::playDeck(p));
    EXPECT_EQ(p.savedVar("lastScene"), "cap4_lagoBarcaEliseoInterno");
    ASSERT_NO_FATAL_FAILURE(cap4steps::openChest(p));
    ASSERT_NO_FATAL_FAILURE(cap4steps::solveChest(p));
    EXPECT_EQ(p.savedVar("forziereOpened"), true);
    EXPECT_FALSE(forziereGame::isShowing());
    ASSERT_NO_FATAL_FAILURE(cap4steps::readPages(p));

    // ---- On to the playground, where he walks in talking. ----
    ASSERT_TRUE(p.waitForScene(cap4::kPlayground.name, 30 * 4)) << p.where();
    ASSERT_TRUE(p.waitForLine(cap4::lines::kPlaygroundArrival)) << p.where();
    EXPECT_EQ(p.savedVar("lastScene"), "cap4_lagoParcogiochi");
    EXPECT_EQ(p.savedVar("forziereOpened"), true);
    EXPECT_TRUE(p.inventoryNames().empty());
    EXPECT_TRUE(g.missingTextIds().empty());
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
}

}  // namespace
