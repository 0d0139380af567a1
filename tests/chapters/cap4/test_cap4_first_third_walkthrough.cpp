// Chapter 4 as a player plays it so far: from the chapter selection's title card "cap4" along the
// lake to Irma's, her door opened with the device offline and her quiz, the pier with its photos
// and the fishmonger's quiz, the farmer's questions and the river crossing, to the petrol station's
// front, shut; round its back, into the service station's shop and its back room, and the still
// that fuels the motorboat, where the ride begins; only through what a player does. At each
// milestone the scene and the saved game are checked.
#include <gtest/gtest.h>

#include "shell/util.h"
#include "shell/util_storage.h"
#include "tests/chapters/cap4/cap4_steps.h"

namespace {

class Chapter4FirstThird : public cap4steps::Chapter4Test {};

TEST_F(Chapter4FirstThird, FromTheTitleCardToThePetrolStation) {
    util::setPlayedFrom(2);  // a game begun in chapter 2
    ASSERT_TRUE(g.gotoScene(cap4::kTitleCard));
    g.advance();
    EXPECT_EQ(p.savedVar("lastScene"), "cap4");
    EXPECT_EQ(p.savedVar("playedFrom"), 2);
    EXPECT_EQ(util::getUnlockedChapters(), nlohmann::json::array({"cap4"}));

    // ---- Along the lake to Irma's house. ----
    ASSERT_NO_FATAL_FAILURE(cap4steps::playTitleCard(p));
    EXPECT_EQ(p.savedVar("lastScene"), "cap4_lagoPanoramica");
    EXPECT_EQ(p.savedVar("walkingFileName"), "jr_walk_outside");
    ASSERT_NO_FATAL_FAILURE(cap4steps::walkToIrma(p));
    EXPECT_EQ(p.savedVar("lastScene"), "cap4_lagoCasaIrma");
    EXPECT_EQ(p.savedVar("theme"), "amb_grilli") << "the crickets took over on the way";
    EXPECT_EQ(p.savedVar("hintIrma"), nullptr);

    // ---- Irma: seen, refused online, then offline the door and her quiz. ----
    ASSERT_NO_FATAL_FAILURE(cap4steps::seeIrma(p));
    EXPECT_EQ(p.savedVar("IrmaShowed"), true);
    ASSERT_NO_FATAL_FAILURE(cap4steps::setOnline(true));
    ASSERT_NO_FATAL_FAILURE(cap4steps::knockRefused(p));
    EXPECT_EQ(p.savedVar("sawIrma"), true);
    ASSERT_NO_FATAL_FAILURE(cap4steps::setOnline(false));
    ASSERT_NO_FATAL_FAILURE(cap4steps::knockAndEnter(p));
    for (int option : {594, 600, 606}) ASSERT_NO_FATAL_FAILURE(cap4steps::answer(p, option));
    ASSERT_TRUE(p.waitForLine(cap4::lines::kIrmaSatisfied)) << p.where();
    p.tapMessage();
    ASSERT_TRUE(p.waitForScene(cap4::kPier, 30 * 3)) << p.where();
    EXPECT_EQ(p.savedVar("lastScene"), "cap4_lagoMolo");
    EXPECT_EQ(p.savedVar("walkingFileName"), "jr_walk_wood");
    EXPECT_EQ(p.savedVar("theme"), "amb_lake");

    // ---- The pier: the photos, the fishmonger's quiz. ----
    EXPECT_EQ(p.inventoryNames(), (std::vector<std::string>{"fotoDrag1", "fotoDrag2"}));
    ASSERT_NO_FATAL_FAILURE(cap4steps::playPier(p));
    EXPECT_EQ(p.savedVar("pescivendolo"), 2);
    EXPECT_EQ(p.savedVar("pescatore1"), 1);
    EXPECT_EQ(p.savedVar("pescatore2"), 1);
    EXPECT_EQ(p.savedVar("contadinoOn"), true);
    EXPECT_TRUE(p.inventoryNames().empty()) << "both photos went to the fishmonger";
    EXPECT_EQ(p.savedVar("lastScene"), "cap4_lagoFineMolo");

    // ---- The farmer and his crossing. ----
    ASSERT_NO_FATAL_FAILURE(cap4steps::playPierEnd(p));
    EXPECT_EQ(p.savedVar("lastScene"), "cap4_lagoGiocoContadino");
    ASSERT_NO_FATAL_FAILURE(cap4steps::playCrossing(p));
    EXPECT_EQ(g.currentScene(), "cap4_lagoBenzinaio");
    EXPECT_EQ(p.savedVar("totalGameOver"), nullptr) << "played without a single game over";
    EXPECT_EQ(p.savedVar("ach_sinkedCount"), nullptr);

    // ---- The petrol station's front: walked into from the left, shut, its back to the right. ----
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    EXPECT_EQ(p.savedVar("lastScene"), "cap4_lagoBenzinaio");
    EXPECT_EQ(p.savedVar("walkingFileName"), "jr_walk_outside");
    EXPECT_EQ(p.savedVar("theme"), "amb_grilli");
    EXPECT_EQ(p.savedVar("clearAutogrill"), 1);
    ASSERT_TRUE(p.look(p.hotspot("shutter"), cap4::lines::kShutter)) << p.where();
    p.tapMessage();
    ASSERT_NO_FATAL_FAILURE(cap4steps::leaveBy(p, engine::contentWidth() - 30, cap4::kPetrolStationBack));

    // ---- The back of the station, the shutter and the shop floor. ----
    EXPECT_EQ(p.savedVar("lastScene"), "cap4_lagoBenzinaioRetro");
    EXPECT_EQ(p.savedVar("isInBackRoom"), false);
    ASSERT_NO_FATAL_FAILURE(cap4steps::intoTheShop(p));
    EXPECT_EQ(p.savedVar("clearAutogrill"), 2);
    EXPECT_EQ(p.savedVar("zippoTaken"), true);
    EXPECT_EQ(p.savedVar("tanicaTaken"), true);
    EXPECT_EQ(p.savedVar("piedePorcoTaken"), true);
    EXPECT_EQ(p.inventoryNames(), (std::vector<std::string>{"zippoAperto", "tanica"})) << "the crowbar stayed in the shutter";
    EXPECT_EQ(p.savedVar("lastScene"), "cap4_lagoAutogrill");
    EXPECT_EQ(p.savedVar("walkingFileName"), "jr_walk_wood");
    EXPECT_EQ(p.savedVar("hintAutogril"), 0) << "the first visit with the holder lying on its key";
    ASSERT_NO_FATAL_FAILURE(cap4steps::searchTheShop(p));
    EXPECT_EQ(p.savedVar("portaTovaglioliTouched"), true);
    EXPECT_EQ(p.savedVar("chiaveRetrobottegaTaken"), true);
    EXPECT_EQ(p.inventoryNames(), (std::vector<std::string>{"zippoAperto", "tanica", "anguria", "energyDrink2",
                                                            "chiaveModerna", "chiaveModerna2"}));

    // ---- The cellar door, the token, the coffee and the back room. ----
    ASSERT_NO_FATAL_FAILURE(cap4steps::coffeeAndTheBackRoom(p));
    EXPECT_EQ(p.savedVar("autogrillDoor"), 2);
    EXPECT_EQ(p.savedVar("coffyMachine"), 2);
    EXPECT_EQ(p.savedVar("isInBackRoom"), true);
    EXPECT_EQ(p.savedVar("hintAutogril"), 0) << "the holder stood up: no more counting";
    EXPECT_EQ(p.inventoryNames(), (std::vector<std::string>{"zippoAperto", "tanica", "anguria", "energyDrink2",
                                                            "chiaveModerna", "coffy"}));

    // ---- The still: lit, fed, the can filled, the pockets emptied, on to the motorboat. ----
    ASSERT_NO_FATAL_FAILURE(cap4steps::fuelTheBoat(p));
    EXPECT_EQ(p.savedVar("alambiccoSpento"), 2);
    EXPECT_EQ(p.savedVar("alambiccoAcceso"), 4);
    EXPECT_EQ(p.savedVar("alambiccoPronto"), 2);
    EXPECT_TRUE(p.inventoryNames().empty()) << "the pump key goes too";
    EXPECT_EQ(p.savedVar("lastScene"), "cap4_lagoAutogrill");
    ASSERT_TRUE(cap4steps::headedFor(g, cap4::kMotorboatRide)) << p.where();
    EXPECT_EQ(p.savedVar("totalGameOver"), nullptr);
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
}

}  // namespace
