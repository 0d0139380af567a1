// The second third of chapter 4 as a player plays it, and the playground after it: from the petrol
// station's front, reached by the river crossing with what the first third leaves in the saved
// game, round its back, into the service station and the still that fuels the motorboat, the ride
// with its twenty obstacles dodged, Eliseo's deck and cabin, the chest opened by its mouths and its
// pages read, to the playground, whose rocking toy brings back the carousel's memory, and out
// towards the vision; only through what a player does. At each milestone the scene and the saved
// game are checked.
#include <gtest/gtest.h>

#include "chapters/cap4/cap4_forziere.h"
#include "tests/chapters/cap4/cap4_ride_steps.h"
#include "tests/chapters/cap4/cap4_steps.h"

namespace {

// What the first third leaves in the saved game when the farmer's crossing is won.
const nlohmann::json kAfterTheCrossing = {
    {"playedFrom", 4},   {"IrmaShowed", true}, {"sawIrma", true},       {"pescivendolo", 2},
    {"pescatore1", 1},   {"pescatore2", 1},    {"contadinoOn", true},   {"theme", "amb_grilli"},
};

class Chapter4SecondThird : public cap4steps::Chapter4Test {};

TEST_F(Chapter4SecondThird, FromThePetrolStationThroughThePlaygroundsMemory) {
    cap4steps::standIn(g, cap4::kCrossing);
    ASSERT_NO_FATAL_FAILURE(enter(cap4::kPetrolStation, cap4::kCrossing.name, kAfterTheCrossing));

    // ---- The petrol station's front, shut; round to its back. ----
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    EXPECT_EQ(p.savedVar("lastScene"), "cap4_lagoBenzinaio");
    EXPECT_EQ(p.savedVar("gas"), 1);
    EXPECT_EQ(p.savedVar("clearAutogrill"), 1);
    EXPECT_TRUE(p.inventoryNames().empty());
    ASSERT_NO_FATAL_FAILURE(cap4steps::leaveBy(p, engine::contentWidth() - 30, cap4::kPetrolStationBack));
    EXPECT_EQ(p.savedVar("lastScene"), "cap4_lagoBenzinaioRetro");

    // ---- The back, the shutter lifted, the shop floor searched. ----
    ASSERT_NO_FATAL_FAILURE(cap4steps::intoTheShop(p));
    EXPECT_EQ(p.savedVar("lastScene"), "cap4_lagoAutogrill");
    EXPECT_EQ(p.savedVar("clearAutogrill"), 2);
    EXPECT_EQ(p.inventoryNames(), (std::vector<std::string>{"zippoAperto", "tanica"}));
    ASSERT_NO_FATAL_FAILURE(cap4steps::searchTheShop(p));
    EXPECT_EQ(p.savedVar("chiaveRetrobottegaTaken"), true);
    ASSERT_NO_FATAL_FAILURE(cap4steps::coffeeAndTheBackRoom(p));
    EXPECT_EQ(p.savedVar("autogrillDoor"), 2);
    EXPECT_EQ(p.savedVar("isInBackRoom"), true);
    EXPECT_EQ(p.inventoryNames(), (std::vector<std::string>{"zippoAperto", "tanica", "anguria", "energyDrink2",
                                                            "chiaveModerna", "coffy"}));

    // ---- The still, and on to the motorboat with empty pockets. ----
    ASSERT_NO_FATAL_FAILURE(cap4steps::fuelTheBoat(p));
    EXPECT_EQ(p.savedVar("alambiccoPronto"), 2);
    EXPECT_TRUE(p.inventoryNames().empty());
    ASSERT_TRUE(p.waitForScene(cap4::kMotorboatRide.name, 30 * 10)) << p.where();
    EXPECT_EQ(p.savedVar("lastScene"), "cap4_lagoMotoscafo");
    EXPECT_EQ(p.savedVar("theme"), "amb_lake");

    // ---- The ride, not one crash. ----
    ASSERT_NO_FATAL_FAILURE(cap4steps::playRideIntro(p));
    ASSERT_NO_FATAL_FAILURE(cap4steps::steerRide(p));
    ASSERT_TRUE(p.waitForScene(cap4::kEliseoBoat.name, 30 * 3)) << p.where();
    EXPECT_EQ(p.savedVar("lastScene"), "cap4_lagoBarcaEliseo");
    EXPECT_TRUE(p.savedVar("ach_motoscafo").is_null());

    // ---- Eliseo's deck, the cabin and the chest. ----
    ASSERT_NO_FATAL_FAILURE(cap4steps::playDeck(p));
    EXPECT_EQ(p.savedVar("lastScene"), "cap4_lagoBarcaEliseoInterno");
    ASSERT_NO_FATAL_FAILURE(cap4steps::openChest(p));
    ASSERT_NO_FATAL_FAILURE(cap4steps::solveChest(p));
    EXPECT_EQ(p.savedVar("forziereOpened"), true);
    EXPECT_FALSE(forziereGame::isShowing());
    ASSERT_NO_FATAL_FAILURE(cap4steps::readPages(p));

    // ---- Out into the playground: the rocking toy's memory, and on behind the two ladies. ----
    ASSERT_TRUE(p.waitForScene(cap4::kPlayground.name, 30 * 4)) << p.where();
    EXPECT_EQ(p.savedVar("lastScene"), "cap4_lagoParcogiochi");
    EXPECT_EQ(p.savedVar("walkingFileName"), "jr_walk_outside");
    EXPECT_EQ(p.savedVar("theme"), "amb_wood");
    EXPECT_EQ(p.savedVar("forziereOpened"), true);
    ASSERT_NO_FATAL_FAILURE(cap4steps::playPlayground(p));
    ASSERT_TRUE(cap4steps::headedFor(g, cap4::kVision)) << p.where();
    EXPECT_EQ(p.savedVar("lastScene"), cap4::kVision.str()) << "Continue plays the vision again";
    EXPECT_TRUE(p.inventoryNames().empty());
    EXPECT_EQ(p.savedVar("totalGameOver"), nullptr) << "played without a single game over";
    EXPECT_TRUE(g.missingTextIds().empty());
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
}

}  // namespace
