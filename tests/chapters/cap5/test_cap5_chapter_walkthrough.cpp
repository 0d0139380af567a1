// Chapter 5 as a player who has reached it plays it: the real start-up with chapter 5 unlocked, the
// main menu's Play chapter, the difficulty question, and every scene from the title card to chapter
// 6's title card, only through what a player does (taps on the dialogue, the arrows, the action
// button, items dragged out of the pockets, the typed name, the lock's wheels, fingers on the old
// ladies, on the tattoo's pieces and on Renee, the device tilted), with the device's clock set
// inside Renee's shift. At each milestone the scene and the saved game are checked. The run is made
// in the normal game and in easy mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chapters/cap5/cap5.h"
#include "play/personaggi.h"
#include "shell/util.h"
#include "shell/util_storage.h"
#include "tests/chapters/cap5/cap5_ward_steps.h"
#include "tests/harness/harness.h"
#include "tests/harness/menu_harness.h"
#include "tests/harness/play_harness.h"
#include "tests/harness/walkthrough.h"

namespace {

using namespace cap5steps;
using namespace cap5::lines;

class Chapter5Walkthrough : public ::testing::TestWithParam<harness::Difficulty>, protected harness::BootedGame {};

TEST_P(Chapter5Walkthrough, FromPlayChapterToChapterSix) {
    const harness::Difficulty d = GetParam();
    // A documents folder whose player has reached chapter 5 before; a Tuesday morning.
    ASSERT_TRUE(harness::reachedChapter(5));
    setClock(g, 10, 35);

    // ---- Play chapter, chapter 5, the difficulty. ----
    ASSERT_TRUE(menu.playChapter("cap5", d.easy));
    ASSERT_TRUE(p.waitForScene(cap5::kTitleCard.name, 30 * 2)) << p.where();
    EXPECT_EQ(util::easyMode(), d.easy);
    EXPECT_EQ(p.savedVar("lastScene"), cap5::kTitleCard.name);
    EXPECT_TRUE(p.inventoryNames().empty());

    // ---- By day: the front, the reception, the registry, Renee and the interrogation. ----
    ASSERT_NO_FATAL_FAILURE(playTitleCard(p));
    ASSERT_NO_FATAL_FAILURE(playFrontFirstVisit(p));
    ASSERT_NO_FATAL_FAILURE(playReceptionTalk(p));
    EXPECT_EQ(p.savedVar("talkedReceptionist"), true);
    ASSERT_NO_FATAL_FAILURE(playBoothCall(p));
    setClock(g, 14, 59);
    ASSERT_NO_FATAL_FAILURE(playRegistry(p));
    EXPECT_EQ(p.savedVar("reneeNameFound"), true);
    EXPECT_EQ(p.savedVar("ReneeShiftStart")["hour"], 16);
    setClock(g, 16, 0);  // inside her shift
    ASSERT_NO_FATAL_FAILURE(playReneeArrives(p));
    ASSERT_NO_FATAL_FAILURE(playInterrogation(p));
    EXPECT_EQ(p.savedVar("lastScene"), cap5::kNightReception.name);

    // ---- By night: the desk, the grounds, the laundry. ----
    ASSERT_NO_FATAL_FAILURE(playNightReceptionFirstVisit(p));
    EXPECT_EQ(p.savedVar("reception2"), 2);
    const double W = g.eng().contentWidth(), cx = g.eng().centerX();
    ASSERT_NO_FATAL_FAILURE(leaveBy(p, 30, cap5::kNightFront));
    ASSERT_NO_FATAL_FAILURE(leaveBy(p, W - 30, cap5::kShoppingStreet));
    ASSERT_NO_FATAL_FAILURE(leaveBy(p, cx - 13, cap5::kLaundry));
    ASSERT_NO_FATAL_FAILURE(talkToRasta(p, kRasta3a, kBeforeTicket));
    EXPECT_EQ(p.savedVar("talkedRasta"), true);

    // ---- The disguise, the badge and the reader's door. ----
    ASSERT_NO_FATAL_FAILURE(playSecondThird(p));
    EXPECT_EQ(personaggi::getJrPrefix(), cap5::kNurseCostume);
    EXPECT_EQ(p.savedVar("cap5_ospizioRoomDoorOpened"), true);
    EXPECT_EQ(p.savedVar("lastScene"), cap5::kCorridor.name);

    // ---- The corridors, with the memory on the way. ----
    ASSERT_NO_FATAL_FAILURE(playCorridors(p, true));
    EXPECT_EQ(p.savedVar("ricordoNonniDone"), true);
    EXPECT_EQ(p.savedVar("lastScene"), cap5::kGrandpa.name);

    // ---- The old man, the colleague's locker, Renee's end, the garden. ----
    ASSERT_NO_FATAL_FAILURE(playGrandpa(p));
    EXPECT_EQ(p.savedVar("nonnoFigoTalked"), true);
    ASSERT_NO_FATAL_FAILURE(playColleagueLocker(p));
    EXPECT_EQ(p.savedVar("armadioCollegaOpened"), true);
    ASSERT_NO_FATAL_FAILURE(playReneeDead(p));
    EXPECT_EQ(p.savedVar("reinaDied"), true);
    ASSERT_NO_FATAL_FAILURE(playGardenEnd(p));
    EXPECT_EQ(p.savedVar("lastScene"), cap5::kEnd.name);
    EXPECT_EQ(p.savedVar("JrPrefix"), "") << "the nurse's costume comes off";

    // ---- The morgue, the vision, Timmy's den. ----
    ASSERT_NO_FATAL_FAILURE(playEnd(p));
    EXPECT_EQ(p.savedVar("lastScene"), cap5::kDen.name);
    ASSERT_NO_FATAL_FAILURE(playDen(p));
    EXPECT_EQ(g.currentScene(), cap5::kNextChapter.name);
    EXPECT_EQ(p.savedVar("lastScene"), cap5::kNextChapter.name);
    EXPECT_EQ(util::getUnlockedChapters(), nlohmann::json::array({"cap1", "cap2", "cap3", "cap4", "cap5", "cap6"}));
    EXPECT_EQ(p.savedVar("totalGameOver"), nullptr) << "nothing in chapter 5 counts a game over";
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
    EXPECT_EQ(g.missingTextIds(), std::vector<int>{}) << "every line the chapter asked for has a text";
}

INSTANTIATE_TEST_SUITE_P(Chapter5, Chapter5Walkthrough,
                         harness::bothDifficulties(), harness::difficultyName);

}  // namespace
