// The end of the story as a player plays it: the saved game as the fight in the woods ends, the
// aftermath and the mayor's flight, the cliff, the epilogue with its statistics and achievement,
// the ending with its credits, and back to the main menu; normal and easy. Only player actions;
// the scene, the saved game and the settings are checked at each milestone. Continue afterwards
// plays the epilogue again.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "chapters/cap6/cap6.h"
#include "chapters/cap6/cap6_villaStanzaTortureFinale.h"
#include "play/room.h"
#include "shell/achievements.h"
#include "shell/util_saved.h"
#include "shell/util_storage.h"
#include "tests/chapters/cap6/cap6_end_steps.h"
#include "tests/chapters/cap6/cap6_steps.h"
#include "tests/harness/menu_harness.h"
#include "text/conversation.h"

namespace {

using namespace cap6::lines;

class Chapter6End : public cap6steps::Chapter6Test, public ::testing::WithParamInterface<bool> {
protected:
    harness::MenuPlayer menu{g};
    static bool epilogueAchieved() {
        return achievements::isUnlocked(achievements::keyAt(cap6::kEpilogueAchievement), util::getUnlockedAchievements());
    }
};

// What the whole game leaves in the saved game by the time the mayor is beaten: played from the
// first chapter for four hours, with a dozen game overs on the way.
nlohmann::json theFightWon() {
    return {{"playedFrom", 1},           {"playedForSec", 14400000},  {"totalGameOver", 12},
            {"talkedWithBarbone", 1},    {"portafogliTaken", true},   {"villaPartStarted", true},
            {"coloredStatues", true},    {"tavoloGemelleDone", true}, {"carillonGameDone", true},
            {"pianoGameDone", true},     {"sindacoShowed", true},     {"theme", "horror"},
            {"lastScene", "cap6_fightRound1"}};
}

TEST_P(Chapter6End, FromTheAftermathToTheMainMenu) {
    const bool easy = GetParam();
    util::settingsTable["easyMode"] = easy;
    util::saveSetting();
    ASSERT_NO_FATAL_FAILURE(enter(cap6::kAftermath, "cap6_fightRound1", theFightWon()));
    EXPECT_EQ(p.savedVar("lastScene"), "cap6_annibaleDead");

    // ---- The aftermath: the talk, a choice, the kick, the flight. ----
    ASSERT_NO_FATAL_FAILURE(cap6steps::playAftermath(p, easy ? kThreatenTheMayor : kAskTheMayor));
    EXPECT_EQ(p.savedVar("theme"), "annibaleDeath");
    EXPECT_EQ(p.savedVar("lastScene"), "cap6_dirupo");

    // ---- The cliff. ----
    ASSERT_NO_FATAL_FAILURE(cap6steps::playCliff(p, easy ? kTurnAway : kLookDown));
    EXPECT_EQ(p.savedVar("lastScene"), "cap6_villaStanzaTortureFinale");
    EXPECT_TRUE(epilogueAchieved());
    EXPECT_EQ(p.savedVar("theme"), "finale");

    // ---- The epilogue, with the statistics on the way. ----
    auto* epilogue = play::currentRoomAs<cap6::Epilogue>();
    ASSERT_TRUE(epilogue);
    ASSERT_NO_FATAL_FAILURE(cap6steps::reachTheStatistics(p));
    ASSERT_TRUE(epilogue->statistics());
    // Four hours when the fight ended, and a minute or two since.
    const std::string panel = epilogue->statistics()->text();
    const std::regex shown(conversation::getStory(kTimePlayed) + R"re( 4:[012]:[0-9]+ \(6/6\)\n\n)re" +
                           (easy ? "Easy mode" : "Normal mode"));
    EXPECT_TRUE(std::regex_match(panel, shown)) << panel;
    EXPECT_NE(p.currentLine().find("4 hours and "), std::string::npos) << p.currentLine();
    EXPECT_NE(p.currentLine().find("12 times"), std::string::npos) << p.currentLine();
    ASSERT_NO_FATAL_FAILURE(cap6steps::leaveTheEpilogue(p));

    // ---- The ending: the settings remember it, the resume point stays the epilogue's. ----
    EXPECT_EQ(util::loadTable(util::kSettingsFile).value("gameFinished", false), true);
    EXPECT_EQ(util::loadTable(util::kSettingsFile).value("easyMode", !easy), easy);
    ASSERT_NO_FATAL_FAILURE(cap6steps::playEnding(p));
    EXPECT_EQ(g.currentScene(), "menu");
    EXPECT_EQ(p.savedVar("lastScene"), "cap6_villaStanzaTortureFinale");
    EXPECT_EQ(p.savedVar("playedFrom"), 1);
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
    EXPECT_EQ(g.missingTextIds(), std::vector<int>{}) << "every line of the end has a text";

    // ---- Continue: the epilogue again, nothing new unlocked. ----
    const auto unlocked = util::getUnlockedAchievements();
    ASSERT_TRUE(menu.waitForMenu());
    ASSERT_TRUE(menu.tapContinue());
    ASSERT_TRUE(p.waitForScene(cap6::kEpilogue, 30 * 5)) << p.where();
    ASSERT_TRUE(p.waitForLine(kEpilogueFirst, 30 * 6)) << p.where();
    EXPECT_EQ(util::getUnlockedAchievements(), unlocked);
    EXPECT_EQ(util::loadTable(util::kSettingsFile).value("gameFinished", false), true);
}

INSTANTIATE_TEST_SUITE_P(Modes, Chapter6End, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Easy" : "Normal"; });

}  // namespace
