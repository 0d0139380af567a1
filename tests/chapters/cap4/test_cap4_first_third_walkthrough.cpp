// The first third of chapter 4 as a player plays it: from the chapter selection's title card "cap4"
// along the lake to Irma's, her door opened with the device offline and her quiz, the pier with
// its photos and the fishmonger's quiz, the farmer's questions and the river crossing, to the
// petrol station's front, shut, and round to its back where the next third goes on; only through what a player does. At each milestone
// the scene and the saved game are checked.
#include <gtest/gtest.h>

#include "shell/util.h"
#include "shell/util_storage.h"
#include "tests/chapters/cap4/cap4_steps.h"

namespace {

class Chapter4FirstThird : public cap4steps::Chapter4Test {};

TEST_F(Chapter4FirstThird, FromTheTitleCardToThePetrolStation) {
    cap4steps::standIn(g, cap4::kPetrolStationBack);
    cap4steps::standIn(g, cap4::kServiceStation);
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
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
}

}  // namespace
