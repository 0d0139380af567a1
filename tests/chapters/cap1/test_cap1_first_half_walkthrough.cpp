// Chapter 1 from its title card to the climb out of Timmy's room, played only as a player plays
// it: taps on the dialogue, the arrows, the action button, items dragged out of the pockets and the
// statue hand's fingers. At each milestone the scene, the saved game and the pockets are checked.
#include <gtest/gtest.h>

#include "chapters/cap1/cap1.h"
#include "shell/util_saved.h"
#include "shell/util_storage.h"
#include "tests/chapters/cap1/cap1_steps.h"

namespace {

using cap1steps::Chapter1Test;
using Names = std::vector<std::string>;

class Cap1FirstHalfWalkthrough : public Chapter1Test {};

TEST_F(Cap1FirstHalfWalkthrough, FromTheTitleCardToTheFloorAbove) {
    cap1steps::standInForTopRoom(g);
    ASSERT_TRUE(g.gotoScene("cap1"));  // what New game does
    g.advance();
    EXPECT_EQ(p.savedVar("lastScene"), "cap1");
    EXPECT_EQ(p.savedVar("playedFrom"), 1);
    EXPECT_EQ(util::getUnlockedChapters(), nlohmann::json::array({"cap1"}));

    ASSERT_NO_FATAL_FAILURE(cap1steps::playTitleCard(p));
    EXPECT_EQ(p.savedVar("lastScene"), "cap1_intro");
    EXPECT_EQ(p.savedVar("walkingFileName"), "jr_walk_outside");

    ASSERT_NO_FATAL_FAILURE(cap1steps::playIntro(p));
    EXPECT_EQ(p.savedVar("lastScene"), "cap1_hole");
    EXPECT_EQ(p.savedVar("walkingFileName"), "jr_walk_wood");
    EXPECT_EQ(p.savedVar("theme"), "amb_ghostly");
    ASSERT_TRUE(p.waitForLine(24)) << p.where();  // in the dark

    ASSERT_NO_FATAL_FAILURE(cap1steps::playHole(p));
    EXPECT_EQ(p.savedVar("lastScene"), "cap1_basement");
    EXPECT_EQ(p.savedVar("theme"), "amb_windy");

    ASSERT_NO_FATAL_FAILURE(cap1steps::playBasementFirstVisit(p));
    EXPECT_EQ(p.savedVar("occhialiTaken"), true);
    EXPECT_EQ(p.savedVar("ancoraTaken"), true);
    EXPECT_TRUE(p.savedVar("cassettaTaken").is_null());
    EXPECT_EQ(p.inventoryNames(), (Names{"boomerang", "cicche", "jellybeans", "occhiali", "ancora"}));
    EXPECT_EQ(p.savedVar("lastScene"), "cap1_soggiornoVilla");

    ASSERT_NO_FATAL_FAILURE(cap1steps::playLivingRoom(p));
    for (const char* key : {"puffTaken", "keysTaken", "bastoneTaken", "windowQuest", "manoEnigmaDone"})
        EXPECT_EQ(p.savedVar(key), true) << key;
    EXPECT_EQ(p.inventoryNames(),
              (Names{"boomerang", "cicche", "jellybeans", "occhiali", "ancora", "puff", "keys", "bastone"}));
    EXPECT_EQ(p.savedVar("lastScene"), "cap1_basement");

    ASSERT_NO_FATAL_FAILURE(cap1steps::playBasementSecondVisit(p));
    EXPECT_EQ(p.savedVar("sgabelloVilla"), 2);
    EXPECT_EQ(p.savedVar("cassettaTaken"), true);
    EXPECT_EQ(p.savedVar("lastScene"), "cap1_timmy");
    // Timmy's room empties the pockets and fills them with its own eight things.
    EXPECT_EQ(p.inventoryNames(),
              (Names{"occhiali", "boomerang", "cassetta", "ancora", "cicche", "jellybeans", "keys", "bastone"}));

    ASSERT_NO_FATAL_FAILURE(cap1steps::playTimmyRoom(p));
    EXPECT_EQ(g.currentScene(), "cap1_topRoom");
    // Left behind: empty pockets for the rooms upstairs, and the ground floor's flags.
    EXPECT_TRUE(p.inventoryNames().empty());
    EXPECT_EQ(p.savedVar("stanzaRagniDone"), nullptr);  // the spider room is not on the way
    EXPECT_EQ(p.savedVar("windowQuest"), true);
    EXPECT_TRUE(g.missingAssets().empty()) << g.missingAssets().front();
    EXPECT_EQ(g.missingTextIds(), std::vector<int>{}) << "every line the chapter asked for has a text";
}

}  // namespace
