// The first third of chapter 3 as a player plays it: the real start-up, chapter 3 chosen on the
// main menu, and every scene from the title card to the park's path up to the custodian's shed,
// where the next third begins. The bells puzzle is solved as the game means it: out to the main
// menu, the bells switched off in the options panel, Continue. At each milestone the scene and the
// saved game are checked.
#include <gtest/gtest.h>

#include "chapters/cap3/cap3.h"
#include "play/inventario.h"
#include "shell/util.h"
#include "shell/util_storage.h"
#include "tests/chapters/cap3/cap3_night_steps.h"
#include "tests/harness/harness.h"
#include "tests/harness/menu_harness.h"
#include "tests/harness/play_harness.h"
#include "tests/harness/walkthrough.h"

namespace {

class Chapter3FirstThird : public ::testing::Test, protected harness::BootedGame {};

TEST_F(Chapter3FirstThird, FromTheTitleCardToTheShedPath) {
    cap3steps::standInForTheNextRooms(g);
    // Chapters 1 to 3 reached before: chapter 3 from the chapter selection, a fresh saved game.
    ASSERT_TRUE(harness::reachedChapter(3));
    ASSERT_TRUE(menu.playChapter("cap3", false));
    ASSERT_TRUE(p.waitForScene("cap3", 30 * 2)) << p.where();
    EXPECT_EQ(p.savedVar("lastScene"), "cap3");
    EXPECT_EQ(p.savedVar("playedFrom"), 3);
    EXPECT_EQ(p.savedVar("theme"), "mainPiano");

    // ---- The way in: the arrival and the walking corridor. ----
    ASSERT_NO_FATAL_FAILURE(cap3steps::playTitleCard(p));
    EXPECT_EQ(p.savedVar("lastScene"), "cap3_istitutoIngresso");
    ASSERT_NO_FATAL_FAILURE(cap3steps::playArrival(p));
    EXPECT_EQ(p.savedVar("lastScene"), "cap3_istitutoLoop");
    EXPECT_EQ(p.savedVar("theme"), "amb_church");
    ASSERT_NO_FATAL_FAILURE(cap3steps::playWalkingCorridor(p, {393, 381, 387}));

    // ---- The bells: ringing, out to the menu, switched off, Continue. ----
    EXPECT_EQ(p.savedVar("lastScene"), "cap3_istitutoCorridoio");
    EXPECT_EQ(p.savedVar("walkingFileName"), "jr_walk_wood");
    ASSERT_NO_FATAL_FAILURE(cap3steps::playBellsRinging(p));
    EXPECT_EQ(p.savedVar("showCampaneSettings"), true);
    EXPECT_EQ(p.savedVar("campaneOn"), true);
    ASSERT_NO_FATAL_FAILURE(cap3steps::leaveForTheMenu(p));
    ASSERT_NO_FATAL_FAILURE(cap3steps::switchBells(p, menu, false));
    EXPECT_EQ(util::loadTable("gameFile.txt")["campaneOn"], false);
    ASSERT_TRUE(menu.tapContinue());
    ASSERT_TRUE(p.waitForScene("cap3_istitutoCorridoio")) << p.where();
    EXPECT_EQ(p.savedVar("showCampaneSettings"), false) << "the switch goes grey again";
    ASSERT_NO_FATAL_FAILURE(cap3steps::playBellsSilent(p));
    EXPECT_EQ(p.savedVar("lastScene"), "cap3_istitutoStanzaAgnese");
    ASSERT_NO_FATAL_FAILURE(cap3steps::playAgneseRoom(p));

    // ---- The courtyard, the park, and up the path to the shed. ----
    ASSERT_NO_FATAL_FAILURE(cap3steps::playCourtyardToTheShed(p));
    EXPECT_EQ(p.inventoryNames(), std::vector<std::string>{"palla"});
    EXPECT_EQ(p.savedVar("totalGameOver"), nullptr);
    EXPECT_TRUE(g.missingAssets().empty()) << g.missingAssets().front();
}

}  // namespace
