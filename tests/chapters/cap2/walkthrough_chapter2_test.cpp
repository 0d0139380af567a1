// Chapter 2 as a player who has reached it plays it: the real start-up with chapter 2 unlocked, the
// main menu's Play chapter, the difficulty question, and every scene from the title card to chapter
// 3's title card, only through what a player does (taps on the dialogue, the arrows, the action
// button, items dragged out of the pockets, the wardrobe dragged with a finger). At each milestone
// the scene and the saved game are checked. The run is made in the normal game and in easy mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chapters/cap2/cap2.h"
#include "shell/util.h"
#include "shell/util_storage.h"
#include "tests/chapters/cap2/cap2_steps.h"
#include "tests/harness/harness.h"
#include "tests/harness/menu_harness.h"
#include "tests/harness/play_harness.h"
#include "tests/harness/walkthrough.h"

namespace {

using Names = std::vector<std::string>;

class Chapter2Walkthrough : public ::testing::TestWithParam<harness::Difficulty>, protected harness::BootedGame {};

TEST_P(Chapter2Walkthrough, FromPlayChapterToChapterThree) {
    const harness::Difficulty d = GetParam();
    cap2steps::setAccelerometer(false);
    // A documents folder whose player has reached chapter 2 before.
    ASSERT_TRUE(harness::reachedChapter(2));

    // ---- Play chapter, chapter 2, the difficulty. ----
    ASSERT_TRUE(menu.playChapter("cap2", d.easy));
    ASSERT_TRUE(p.waitForScene("cap2", 30 * 2)) << p.where();
    EXPECT_EQ(util::easyMode(), d.easy);
    EXPECT_EQ(p.savedVar("lastScene"), "cap2");
    EXPECT_TRUE(p.inventoryNames().empty());

    // ---- The forest, the labyrinth, the garden. ----
    ASSERT_NO_FATAL_FAILURE(cap2steps::playOpening(p));
    EXPECT_EQ(p.savedVar("lastScene"), "cap2_ingressoLabirinto") << "the labyrinth records no resume point";
    EXPECT_EQ(p.savedVar("inLabirinto"), true);
    ASSERT_NO_FATAL_FAILURE(cap2steps::playLabyrinthWithTheSnake(p));
    EXPECT_EQ(p.savedVar("lastScene"), "cap2_villaGiardino");
    ASSERT_NO_FATAL_FAILURE(cap2steps::arriveInTheGarden(p));

    // ---- The glasshouse side: the horse, painting 1, the bucket, the false teeth, the first room. ----
    ASSERT_NO_FATAL_FAILURE(cap2steps::goThrough(p, engine::contentWidth() - 20, cap2::kGlasshouse));
    ASSERT_NO_FATAL_FAILURE(cap2steps::lookAtTheHorse(p));
    ASSERT_NO_FATAL_FAILURE(cap2steps::takeThePaintingAndTheBucket(p));
    ASSERT_NO_FATAL_FAILURE(cap2steps::openTheWayToTheFirstRoom(p));
    ASSERT_NO_FATAL_FAILURE(cap2steps::hangTheFirstPainting(p));
    EXPECT_EQ(g.currentScene(), cap2::kStoreRoom);
    EXPECT_EQ(p.savedVar("lastScene"), "cap2_villaDeposito");
    EXPECT_EQ(p.inventoryNames(), Names{"secchio"});

    // ---- The store room: painting 2 and the full bucket; painting 2 hung; the skull key. ----
    ASSERT_NO_FATAL_FAILURE(cap2steps::takeThePaintingAndFillTheBucket(p));
    EXPECT_EQ(p.savedVar("quadro2Taken"), true);
    EXPECT_EQ(p.inventoryNames(), (Names{"quadro2", "secchioPieno"}));
    ASSERT_NO_FATAL_FAILURE(cap2steps::hangTheSecondPainting(p));
    EXPECT_EQ(p.savedVar("quadro2InPosition"), true);
    EXPECT_EQ(p.savedVar("mosaicoPiece1Taken"), true);
    EXPECT_EQ(p.inventoryNames(), (Names{"secchioPieno", "mosaicoPiece1"}));
    ASSERT_NO_FATAL_FAILURE(cap2steps::openTheSkullDoor(p));
    EXPECT_EQ(p.savedVar("mosaicoStep"), 3);
    EXPECT_EQ(p.savedVar("skullDoorOpened"), true);
    EXPECT_EQ(p.savedVar("lastScene"), "cap2_villaStanza2");
    EXPECT_EQ(p.inventoryNames(), Names{"secchioPieno"});

    // ---- The water chain. ----
    ASSERT_NO_FATAL_FAILURE(cap2steps::giveTheBucket(p));
    EXPECT_EQ(p.savedVar("canDrink"), true);
    EXPECT_TRUE(p.inventoryNames().empty());
    EXPECT_EQ(p.savedVar("lastScene"), "cap2_villaDeposito");
    ASSERT_NO_FATAL_FAILURE(cap2steps::drinkAndSpit(p));
    EXPECT_EQ(p.savedVar("sputato"), true);
    EXPECT_EQ(p.savedVar("acquaInBocca"), false);
    EXPECT_EQ(g.currentScene(), cap2::kGarden);
    ASSERT_NO_FATAL_FAILURE(cap2steps::quenchTheFigure(p));
    EXPECT_EQ(p.savedVar("fontanaVandalizzata"), true);
    EXPECT_EQ(p.savedVar("dissetato"), true);
    EXPECT_TRUE(p.inventoryNames().empty()) << "every vessel went to the figure";

    // ---- Anacleto's room, the end, chapter 3. ----
    EXPECT_EQ(p.savedVar("lastScene"), "cap2_villaAnacleto");
    EXPECT_EQ(p.talkerLabel(), "Anacleto:");
    ASSERT_NO_FATAL_FAILURE(cap2steps::playAnacletoRoom(p));
    EXPECT_EQ(p.savedVar("lastScene"), "fineCap2");
    EXPECT_EQ(p.savedVar("theme"), "mainPiano");
    ASSERT_NO_FATAL_FAILURE(cap2steps::playEndScene(p));
    g.advance();
    EXPECT_EQ(g.currentScene(), "cap3");
    EXPECT_EQ(p.savedVar("lastScene"), "cap3");
    EXPECT_EQ(util::getUnlockedChapters(), nlohmann::json::array({"cap1", "cap2", "cap3"}));
    EXPECT_EQ(p.savedVar("totalGameOver"), nullptr) << "played without a single game over";
    EXPECT_TRUE(g.missingAssets().empty()) << g.missingAssets().front();
    EXPECT_EQ(g.missingTextIds(), std::vector<int>{}) << "every line the chapter asked for has a text";
}

INSTANTIATE_TEST_SUITE_P(Chapter2, Chapter2Walkthrough,
                         harness::bothDifficulties(), harness::difficultyName);

}  // namespace
