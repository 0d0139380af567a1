// Chapter 6 from the chapel to the mayor's defeat as a player plays it: the saved game as the ambush
// leaves it, the chapel's talk, its three menus and the crawl, the punch, the fight in the chapel,
// the flight out into the snow, the knock-down and the tapping that beats him, and the way on to
// the aftermath, and on through the cliff, the epilogue and the ending to the menu (while the
// aftermath is not in a build, the game says so and goes back to the menu). Only player actions;
// the scene and the saved game are checked at each milestone. Once in normal mode, once in easy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chapters/cap6/cap6.h"
#include "chapters/cap6/cap6_fightRound1.h"
#include "play/room.h"
#include "shell/util_saved.h"
#include "shell/util_storage.h"
#include "tests/chapters/cap6/cap6_fight_steps.h"
#include "tests/chapters/cap6/cap6_steps.h"
#include "tests/chapters/cap6/cap6_end_steps.h"
#include "tests/harness/menu_harness.h"
#include "tests/harness/walkthrough.h"

namespace {

using namespace cap6::lines;

// What the chapter leaves in the saved game by the time the ambush sends the hero to the chapel.
nlohmann::json afterTheAmbush() {
    return {{"playedFrom", 6},           {"talkedWithBarbone", 1},   {"portafogliTaken", true},
            {"villaPartStarted", true},  {"intoVillaGate", true},    {"tronchesiTaken", true},
            {"reteVilla", 2},            {"reteBucata", true},       {"garageVisited", true},
            {"piantaDone", true},        {"chiaveSassiTaken", true}, {"portaVilla", 2},
            {"statuaViolinista", 5},     {"coloredStatues", true},   {"pinguinoTaken", true},
            {"bambola1Taken", true},     {"bambola2Taken", true},    {"gemma1Taken", true},
            {"tavoloPinguino", 2},       {"gemma2Taken", true},      {"tavoloGemelle", 3},
            {"tavoloGemelleDone", true}, {"gemma3Taken", true},      {"gemma4Taken", true},
            {"carillonGameTryed", true}, {"carillonGameDone", true}, {"pianoGameDone", true},
            {"sindacoShowed", true},     {"theme", "amb_snowForrest"}, {"lastScene", "cap6_boscoTramortito"}};
}

class Chapter6ChapelWalkthrough : public cap6steps::Chapter6Test, public ::testing::WithParamInterface<harness::Difficulty> {
protected:
    void TearDown() override { util::settingsTable["easyMode"] = false; }
    harness::MenuPlayer menu{g};
};

TEST_P(Chapter6ChapelWalkthrough, FromTheChapelFloorToTheMayorsDefeat) {
    const bool easy = GetParam().easy;
    util::settingsTable["easyMode"] = easy;
    ASSERT_NO_FATAL_FAILURE(enter(cap6::kChapel, "cap6_boscoTramortito", afterTheAmbush()));
    EXPECT_EQ(p.savedVar("lastScene"), "cap6_cappella");
    EXPECT_EQ(p.savedVar("theme"), "");

    // ---- The chapel: the talk, the spit, the phone, the ritual, one more word, the dagger. ----
    ASSERT_NO_FATAL_FAILURE(cap6steps::playChapel(p, {.first = kSpit, .ritual = kRitualSecond, .oneMoreWord = true}));
    EXPECT_EQ(p.savedVar("lastScene"), "cap6_fight");

    // ---- The punch. ----
    ASSERT_NO_FATAL_FAILURE(cap6steps::playPunch(p));
    EXPECT_EQ(p.savedVar("lastScene"), "cap6_fightRound1");
    EXPECT_EQ(p.savedVar("theme"), "horror");

    // ---- The fight: past the mayor, out of the door, knocked down in the snow. ----
    auto* f = cap6steps::fight();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->checkEvery(), easy ? cap6::Fight::kEasyCheckEvery : cap6::Fight::kCheckEvery);
    ASSERT_NO_FATAL_FAILURE(cap6steps::fleeIntoTheSnow(p));
    ASSERT_NO_FATAL_FAILURE(cap6steps::getKnockedDown(p));
    EXPECT_EQ(p.savedVar("theme"), "spiders");
    EXPECT_EQ(p.savedVar("totalGameOver"), nullptr) << "played without a game over";

    // ---- The tapping: four stages, then he spins and the screen goes black. ----
    ASSERT_NO_FATAL_FAILURE(cap6steps::beatTheMayor(p));
    if (g.currentScene() != cap6::kAftermath.name) {
        // The aftermath is not in this build yet: the game said so and goes back to the menu.
        g.advanceMs(3000);
        EXPECT_EQ(g.currentScene(), "menu");
        // Continue resumes the fight, from the start in the chapel.
        EXPECT_EQ(p.savedVar("lastScene"), "cap6_fightRound1");
        ASSERT_TRUE(menu.waitForMenu());
        ASSERT_TRUE(menu.tapContinue());
        ASSERT_TRUE(p.waitForScene(cap6::kFight, 30 * 5)) << p.where();
        ASSERT_TRUE(g.runUntil([] { return cap6steps::fight() && cap6steps::fight()->started(); }, 30 * 3));
        EXPECT_FALSE(cap6steps::fight()->outside());
        EXPECT_EQ(cap6steps::fight()->hits(), 0);
    } else {
        // ---- And on: the aftermath, the cliff, the epilogue and the ending, to the menu. ----
        EXPECT_EQ(p.savedVar("lastScene"), "cap6_annibaleDead");
        ASSERT_NO_FATAL_FAILURE(cap6steps::playAftermath(p, cap6::lines::kAskTheMayor));
        ASSERT_NO_FATAL_FAILURE(cap6steps::playCliff(p, cap6::lines::kLookDown));
        EXPECT_EQ(p.savedVar("lastScene"), "cap6_villaStanzaTortureFinale");
        ASSERT_NO_FATAL_FAILURE(cap6steps::playEpilogue(p));
        ASSERT_NO_FATAL_FAILURE(cap6steps::playEnding(p));
        EXPECT_EQ(g.currentScene(), "menu");
        EXPECT_EQ(p.savedVar("lastScene"), "cap6_villaStanzaTortureFinale") << "the ending records no resume point";
    }
    EXPECT_EQ(p.savedVar("sindacoShowed"), true) << "nothing of the chapter lost on the way";
    EXPECT_EQ(p.savedVar("pianoGameDone"), true);
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
    EXPECT_EQ(g.missingTextIds(), std::vector<int>{}) << "every line the chapel and the fight asked for has a text";
}

INSTANTIATE_TEST_SUITE_P(Chapter6, Chapter6ChapelWalkthrough, harness::bothDifficulties(), harness::difficultyName);

}  // namespace
