// Chapter 6's last third as a player plays it, from where the second third ends: the march through
// the endless forest and the walk in to the rope out of it, the line at the rope's end, the crossing held upright with
// the arrows against every gust, the frozen lake steered round its cracks, and the clearing where
// the mayor's log comes down, on the way to the chapel. In normal and in easy mode. Only player
// actions; the scene and the saved game are checked at each milestone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chapters/cap6/cap6.h"
#include "chapters/cap6/cap6_boscoFune.h"
#include "chapters/cap6/cap6_boscoLagoGhiacciato.h"
#include "play/room.h"
#include "shell/util.h"
#include "tests/chapters/cap6/cap6_steps.h"
#include "tests/harness/walkthrough.h"

namespace {

using namespace cap6::lines;

// What the first two thirds leave in the saved game by the time the endless forest is behind him.
nlohmann::json throughTheForest() {
    return {{"playedFrom", 6},           {"talkedWithBarbone", 1},     {"portafogliTaken", true},
            {"villaPartStarted", true},  {"intoVillaGate", true},      {"tronchesiTaken", true},
            {"reteVilla", 2},            {"reteBucata", true},         {"garageVisited", true},
            {"piantaDone", true},        {"chiaveSassiTaken", true},   {"portaVilla", 2},
            {"statuaViolinista", 5},     {"coloredStatues", true},     {"pinguinoTaken", true},
            {"bambola1Taken", true},     {"bambola2Taken", true},      {"gemma1Taken", true},
            {"tavoloPinguino", 2},       {"gemma2Taken", true},        {"tavoloGemelle", 3},
            {"tavoloGemelleDone", true}, {"gemma3Taken", true},        {"gemma4Taken", true},
            {"carillonGameTryed", true}, {"carillonGameDone", true},   {"pianoGameDone", true},
            {"sindacoShowed", true},     {"lastScene", "cap6_boscoLimoBack"}};
}

class Chapter6LastThird : public cap6steps::Chapter6Test, public ::testing::WithParamInterface<harness::Difficulty> {
protected:
    void TearDown() override { util::settingsTable["easyMode"] = false; }
};

TEST_P(Chapter6LastThird, FromTheRopeOverTheLakeIntoTheAmbush) {
    const bool easy = GetParam().easy;
    util::settingsTable["easyMode"] = easy;
    ASSERT_NO_FATAL_FAILURE(enter(cap6::kEndlessForest, cap6::kBehindTheWreck, throughTheForest()));

    // ---- The endless forest, to where the second third ends: the walk in to the rope. ----
    ASSERT_NO_FATAL_FAILURE(cap6steps::marchThroughTheForest(p));
    ASSERT_TRUE(p.waitForScene(cap6::kRope, 30 * 3)) << p.where();

    // ---- The rope. ----
    EXPECT_EQ(p.savedVar("lastScene"), "cap6_boscoFune");
    ASSERT_NO_FATAL_FAILURE(cap6steps::walkOntoTheRope(p));
    EXPECT_EQ(p.savedVar("theme"), "mainSpeedMerged");
    auto* rope = play::currentRoomAs<cap6::RopeCrossing>();
    ASSERT_TRUE(rope);
    EXPECT_DOUBLE_EQ(rope->threshold(), easy ? 40 : 30);
    ASSERT_NO_FATAL_FAILURE(cap6steps::crossTheRope(p));
    EXPECT_TRUE(p.savedVar("totalGameOver").is_null()) << "not one fall";
    EXPECT_TRUE(p.savedVar("ach_funeGameOverCount").is_null());

    // ---- The frozen lake. ----
    EXPECT_EQ(p.savedVar("lastScene"), "cap6_boscoLagoGhiacciato");
    EXPECT_EQ(p.savedVar("theme"), "iceCrack");
    auto* lake = play::currentRoomAs<cap6::FrozenLake>();
    ASSERT_TRUE(lake);
    EXPECT_EQ(lake->crackEvery(), easy ? 200 : 100);
    ASSERT_NO_FATAL_FAILURE(cap6steps::crossTheLake(p));
    EXPECT_TRUE(p.savedVar("totalGameOver").is_null()) << "not once through the ice";

    // ---- The ambush, and on to the chapel. ----
    EXPECT_EQ(p.savedVar("lastScene"), "cap6_boscoTramortito");
    EXPECT_EQ(p.savedVar("theme"), "amb_snowForrest");
    ASSERT_NO_FATAL_FAILURE(cap6steps::walkIntoTheAmbush(p));
    ASSERT_TRUE(cap6steps::headedFor(g, cap6::kChapel, 30 * 8)) << p.where();
    EXPECT_EQ(p.savedVar("sindacoShowed"), true);
    EXPECT_EQ(p.savedVar("pianoGameDone"), true);
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
    EXPECT_EQ(g.missingTextIds(), std::vector<int>{}) << "every line the woods asked for has a text";
}

INSTANTIATE_TEST_SUITE_P(Chapter6, Chapter6LastThird, harness::bothDifficulties(), harness::difficultyName);

}  // namespace
