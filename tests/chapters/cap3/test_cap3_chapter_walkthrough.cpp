// Chapter 3 as a player who has reached it plays it: the real start-up with chapters 1 to 3
// unlocked and a fresh saved game, the main menu's Play chapter, the difficulty question, and every
// scene from the title card to chapter 4's title card, only through what a player does (taps on
// the dialogue, the arrows, the action button, items dragged out of the pockets, choice-menu rows,
// the exit button and the options panel's bells switch, the combination lock's wheels, a finger on
// Agata). At each milestone the scene and the saved game are checked. The run is made in the
// normal game and in easy mode (three crossings of the stealth corridor instead of four).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chapters/cap3/cap3.h"
#include "play/locker.h"
#include "shell/util.h"
#include "shell/util_storage.h"
#include "tests/chapters/cap3/cap3_night_steps.h"
#include "tests/harness/walkthrough.h"

namespace {

using nlohmann::json;
using namespace cap3::lines;
using Names = std::vector<std::string>;

class Chapter3Walkthrough : public ::testing::TestWithParam<harness::Difficulty>, protected harness::BootedGame {};

TEST_P(Chapter3Walkthrough, FromPlayChapterToChapterFour) {
    const bool easy = GetParam().easy;
    ASSERT_TRUE(harness::reachedChapter(3));

    // ---- Play chapter, chapter 3, the difficulty. ----
    ASSERT_TRUE(menu.playChapter("cap3", easy));
    ASSERT_TRUE(p.waitForScene(cap3::kTitleCard.name, 30 * 2)) << p.where();
    EXPECT_EQ(util::easyMode(), easy);
    EXPECT_EQ(p.savedVar("lastScene"), "cap3");
    EXPECT_EQ(p.savedVar("playedFrom"), 3);
    EXPECT_TRUE(p.inventoryNames().empty());

    // ---- The way in: the arrival, the walking corridor, the bells switched off, Agnese's room. ----
    ASSERT_NO_FATAL_FAILURE(cap3steps::playTitleCard(p));
    ASSERT_NO_FATAL_FAILURE(cap3steps::playArrival(p));
    ASSERT_NO_FATAL_FAILURE(cap3steps::playWalkingCorridor(p));
    EXPECT_EQ(p.savedVar("lastScene"), "cap3_istitutoCorridoio");
    ASSERT_NO_FATAL_FAILURE(cap3steps::playBellsRinging(p));
    EXPECT_EQ(p.savedVar("showCampaneSettings"), true);
    ASSERT_NO_FATAL_FAILURE(cap3steps::leaveForTheMenu(p));
    ASSERT_NO_FATAL_FAILURE(cap3steps::switchBells(p, menu, false));
    ASSERT_TRUE(menu.tapContinue());
    ASSERT_TRUE(p.waitForScene(cap3::kBellsCorridor.name)) << p.where();
    EXPECT_EQ(p.savedVar("campaneOn"), false);
    ASSERT_NO_FATAL_FAILURE(cap3steps::playBellsSilent(p));
    EXPECT_EQ(p.savedVar("lastScene"), "cap3_istitutoStanzaAgnese");
    ASSERT_NO_FATAL_FAILURE(cap3steps::playAgneseRoom(p));

    // ---- The grounds: the courtyard, the park, the ball; the puzzle chain to the middle door. ----
    ASSERT_NO_FATAL_FAILURE(cap3steps::playCourtyardToTheShed(p));
    EXPECT_EQ(p.inventoryNames(), Names{"palla"});
    ASSERT_NO_FATAL_FAILURE(cap3steps::playShedToTheNightEntrance(p));
    EXPECT_EQ(p.savedVar("fango"), 2);
    EXPECT_EQ(p.savedVar("custodePagato"), true);
    EXPECT_TRUE(p.inventoryNames().empty());

    // ---- By night: the entrance, the stealth corridor, the libraries, the office's safe. ----
    ASSERT_NO_FATAL_FAILURE(cap3steps::playNightEntranceAndStealth(p));
    ASSERT_NO_FATAL_FAILURE(cap3steps::playFirstLibrary(p));
    ASSERT_NO_FATAL_FAILURE(cap3steps::followTheFigure(p));
    ASSERT_NO_FATAL_FAILURE(cap3steps::pickUpTheFallenBook(p));
    ASSERT_NO_FATAL_FAILURE(cap3steps::firstLookAtTheOffice(p));
    const std::vector<int> code = cap3steps::readTheCode(p);
    ASSERT_EQ(code.size(), 3u);
    EXPECT_EQ(p.savedVar("combinzazioneAgnese"), json(code));
    ASSERT_NO_FATAL_FAILURE(cap3steps::leaveBy(p, 30, cap3::kAgneseOffice, false));
    ASSERT_NO_FATAL_FAILURE(cap3steps::openTheLock(p));
    ASSERT_NO_FATAL_FAILURE(cap3steps::openTheSafe(p, code));
    EXPECT_FALSE(locker::isShowing());
    EXPECT_EQ(p.savedVar("ach_books"), json::array({1, 2}));

    // ---- Agnese's room, the crypt's inside, Agata's end. ----
    ASSERT_NO_FATAL_FAILURE(cap3steps::playAgnesesRoom(p));
    EXPECT_EQ(p.inventoryNames(), Names{"dentieraAgnese"});
    ASSERT_NO_FATAL_FAILURE(cap3steps::playCryptInside(p));
    EXPECT_EQ(p.savedVar("baraAgata"), 2);
    EXPECT_TRUE(p.inventoryNames().empty());
    ASSERT_NO_FATAL_FAILURE(cap3steps::playAgatasEnd(p));

    // ---- The chapter's end, the bar, and chapter 4's title card. ----
    ASSERT_NO_FATAL_FAILURE(cap3steps::playChapterEnd(p));
    EXPECT_EQ(p.savedVar("lastScene"), "cap3_bar");
    ASSERT_NO_FATAL_FAILURE(cap3steps::playBar(p, kBarDrinkHer, kBarTheCase));
    EXPECT_EQ(g.currentScene(), cap3::kNextChapter.name);
    EXPECT_EQ(p.savedVar("lastScene"), "cap4");
    EXPECT_EQ(p.savedVar("playedFrom"), 3) << "the game was started from chapter 3";
    EXPECT_EQ(util::getUnlockedChapters(), json::array({"cap1", "cap2", "cap3", "cap4"}));
    EXPECT_EQ(util::easyMode(), easy);
    EXPECT_EQ(p.savedVar("totalGameOver"), nullptr) << "never caught, never lost";
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
    EXPECT_EQ(g.missingTextIds(), std::vector<int>{}) << "every line the chapter asked for has a text";
}

INSTANTIATE_TEST_SUITE_P(Cap3, Chapter3Walkthrough, harness::bothDifficulties(), harness::difficultyName);

}  // namespace
