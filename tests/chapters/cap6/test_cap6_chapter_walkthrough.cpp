// Chapter 6 as a player who has reached it plays it: the real start-up with chapter 6 unlocked and
// fresh documents, the main menu's Play chapter, the difficulty, and every scene from the title
// card through the street, the villa and its puzzle rooms, the chase, the woods, the rope, the
// frozen lake, the ambush, the chapel, the fight, the aftermath, the cliff and the epilogue to the
// game's ending and back to the main menu, only through what a player does. At each milestone the
// scene and the saved game are checked; the epilogue's statistics count the one chapter played.
// The run is made in the normal game and in easy mode.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "chapters/cap6/cap6.h"
#include "chapters/cap6/cap6_villaStanzaTortureFinale.h"
#include "play/room.h"
#include "shell/util.h"
#include "shell/util_storage.h"
#include "tests/chapters/cap6/cap6_end_steps.h"
#include "tests/chapters/cap6/cap6_fight_steps.h"
#include "tests/chapters/cap6/cap6_steps.h"
#include "tests/harness/walkthrough.h"
#include "text/conversation.h"

namespace {

using namespace cap6::lines;

class Chapter6Walkthrough : public ::testing::TestWithParam<harness::Difficulty>, protected harness::BootedGame {};

TEST_P(Chapter6Walkthrough, FromPlayChapterToTheEndingAndTheMainMenu) {
    const harness::Difficulty d = GetParam();
    ASSERT_TRUE(harness::reachedChapter(6));
    ASSERT_TRUE(menu.playChapter("cap6", d.easy));
    ASSERT_TRUE(p.waitForScene(cap6::kTitleCard, 30 * 3)) << p.where();
    EXPECT_EQ(util::easyMode(), d.easy);
    EXPECT_EQ(p.savedVar("lastScene"), cap6::kTitleCard.name);
    EXPECT_EQ(p.savedVar("playedFrom"), 6);
    EXPECT_TRUE(p.inventoryNames().empty());

    // ---- The street and the tramp; the wallet sends him to the villa. ----
    ASSERT_NO_FATAL_FAILURE(cap6steps::playTitleCard(p));
    ASSERT_NO_FATAL_FAILURE(cap6steps::playAbduction(p));
    ASSERT_NO_FATAL_FAILURE(cap6steps::playTrampFirstTalk(p, kSendHimOff));
    ASSERT_NO_FATAL_FAILURE(cap6steps::walkToTheWallet(p));
    ASSERT_NO_FATAL_FAILURE(cap6steps::pickUpTheWallet(p));
    EXPECT_EQ(p.savedVar("portafogliTaken"), true);
    ASSERT_EQ(g.currentScene(), cap6::kVillaGate);

    // ---- The grounds and the villa's rooms. ----
    ASSERT_NO_FATAL_FAILURE(cap6steps::playGrounds(p));
    EXPECT_EQ(p.savedVar("piantaDone"), true);
    ASSERT_NO_FATAL_FAILURE(cap6steps::playHallUpToTheBusts(p));
    ASSERT_NO_FATAL_FAILURE(cap6steps::playBustsRoom(p));
    EXPECT_EQ(p.savedVar("coloredStatues"), true);
    ASSERT_NO_FATAL_FAILURE(cap6steps::playCompassRoom(p));
    ASSERT_NO_FATAL_FAILURE(cap6steps::playTwinsRoom(p));
    EXPECT_EQ(p.savedVar("tavoloGemelleDone"), true);
    ASSERT_NO_FATAL_FAILURE(cap6steps::playStatueAndCorridor(p));
    ASSERT_NO_FATAL_FAILURE(cap6steps::playMusicBox(p));
    EXPECT_EQ(p.savedVar("carillonGameDone"), true);
    ASSERT_NO_FATAL_FAILURE(cap6steps::playPianoRoom(p));
    EXPECT_EQ(p.savedVar("pianoGameDone"), true);
    ASSERT_NO_FATAL_FAILURE(cap6steps::playDarkRoom(p));

    // ---- The chase, the wreck, the mayor, the endless forest. ----
    ASSERT_TRUE(p.waitForScene(cap6::kChase.name, 30 * 3)) << p.where();
    ASSERT_NO_FATAL_FAILURE(cap6steps::playChase(p));
    ASSERT_NO_FATAL_FAILURE(cap6steps::walkBehindTheWreck(p));
    ASSERT_NO_FATAL_FAILURE(cap6steps::followTheBloodTracks(p));
    ASSERT_NO_FATAL_FAILURE(cap6steps::talkToTheMayor(p));
    EXPECT_EQ(p.savedVar("sindacoShowed"), true);
    ASSERT_NO_FATAL_FAILURE(cap6steps::marchThroughTheForest(p));

    // ---- The rope, the frozen lake, the ambush. ----
    ASSERT_TRUE(p.waitForScene(cap6::kRope, 30 * 3)) << p.where();
    EXPECT_EQ(p.savedVar("lastScene"), cap6::kRope.name);
    ASSERT_NO_FATAL_FAILURE(cap6steps::walkOntoTheRope(p));
    ASSERT_NO_FATAL_FAILURE(cap6steps::crossTheRope(p));
    ASSERT_NO_FATAL_FAILURE(cap6steps::crossTheLake(p));
    ASSERT_NO_FATAL_FAILURE(cap6steps::walkIntoTheAmbush(p));
    ASSERT_TRUE(p.waitForScene(cap6::kChapel, 30 * 8)) << p.where();
    EXPECT_EQ(p.savedVar("lastScene"), cap6::kChapel.name);
    EXPECT_EQ(p.savedVar("totalGameOver"), nullptr) << "no fall from the rope nor through the ice";

    // ---- The chapel, the punch, the fight in the chapel and in the snow. ----
    ASSERT_NO_FATAL_FAILURE(cap6steps::playChapel(p));
    ASSERT_NO_FATAL_FAILURE(cap6steps::playPunch(p));
    ASSERT_NO_FATAL_FAILURE(cap6steps::fleeIntoTheSnow(p));
    ASSERT_NO_FATAL_FAILURE(cap6steps::getKnockedDown(p));
    ASSERT_NO_FATAL_FAILURE(cap6steps::beatTheMayor(p));
    ASSERT_TRUE(p.waitForScene(cap6::kAftermath, 30 * 5)) << p.where();
    EXPECT_EQ(p.savedVar("lastScene"), cap6::kAftermath.name);

    // ---- The aftermath, the cliff, the epilogue: one chapter of six played. ----
    ASSERT_NO_FATAL_FAILURE(cap6steps::playAftermath(p, kAskTheMayor));
    ASSERT_NO_FATAL_FAILURE(cap6steps::playCliff(p, kLookDown));
    auto* epilogue = play::currentRoomAs<cap6::Epilogue>();
    ASSERT_TRUE(epilogue);
    EXPECT_EQ(p.savedVar("lastScene"), cap6::kEpilogue.name);
    ASSERT_NO_FATAL_FAILURE(cap6steps::reachTheStatistics(p));
    ASSERT_TRUE(epilogue->statistics());
    const std::string mode = conversation::getStory(d.easy ? kEasyMode : kNormalMode);
    EXPECT_TRUE(std::regex_match(epilogue->statistics()->text(),
                                 std::regex(conversation::getStory(kTimePlayed) + R"re( [0-9]+:[0-9]+:[0-9]+ \(1/6\)\n\n)re" +
                                            mode)))
        << epilogue->statistics()->text();
    ASSERT_NO_FATAL_FAILURE(cap6steps::leaveTheEpilogue(p));

    // ---- The ending: the finished game in the settings; back to the main menu. ----
    EXPECT_EQ(util::loadTable(util::kSettingsFile).value("gameFinished", false), true);
    ASSERT_NO_FATAL_FAILURE(cap6steps::playEnding(p));
    EXPECT_EQ(g.currentScene(), "menu");
    EXPECT_EQ(p.savedVar("lastScene"), cap6::kEpilogue.name) << "Continue plays the epilogue again";
    EXPECT_EQ(p.savedVar("playedFrom"), 6);
    for (const auto& miss : g.missingAssets()) ADD_FAILURE() << "missing: " << miss;
    EXPECT_EQ(g.missingTextIds(), std::vector<int>{}) << "every line the chapter asked for has a text";
}

INSTANTIATE_TEST_SUITE_P(Cap6, Chapter6Walkthrough, harness::bothDifficulties(), harness::difficultyName);

}  // namespace
