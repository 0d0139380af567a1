// Chapter 6 from the dark room into the woods as a player plays it: the saved game as the villa
// leaves it, the chase and its crash, the forest road, the blood tracks behind the wreck and the
// mayor's talk, the endless forest with its ghosts, and the walk on to the rope, where Continue
// later resumes on the rope itself. Only player actions; the scene and the saved
// game are checked at each milestone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chapters/cap6/cap6.h"
#include "chapters/cap6/cap6_boscoFune.h"
#include "chapters/cap6/cap6_boscoLoop.h"
#include "play/room.h"
#include "tests/chapters/cap6/cap6_steps.h"
#include "tests/harness/menu_harness.h"

namespace {

using namespace cap6::lines;

class Chapter6Woods : public cap6steps::Chapter6Test {
protected:
    harness::MenuPlayer menu{g};
};

// What the villa leaves in the saved game by the time the dark room sends the hero after the car.
nlohmann::json leavingTheVilla() {
    return {{"playedFrom", 6},           {"talkedWithBarbone", 1},     {"portafogliTaken", true},
            {"villaPartStarted", true},  {"intoVillaGate", true},      {"tronchesiTaken", true},
            {"reteVilla", 2},            {"reteBucata", true},         {"garageVisited", true},
            {"piantaDone", true},        {"chiaveSassiTaken", true},   {"portaVilla", 2},
            {"statuaViolinista", 5},     {"coloredStatues", true},     {"pinguinoTaken", true},
            {"bambola1Taken", true},     {"bambola2Taken", true},      {"gemma1Taken", true},
            {"tavoloPinguino", 2},       {"gemma2Taken", true},        {"tavoloGemelle", 3},
            {"tavoloGemelleDone", true}, {"gemma3Taken", true},        {"gemma4Taken", true},
            {"carillonGameTryed", true}, {"carillonGameDone", true},   {"pianoGameDone", true},
            {"lastScene", "cap6_villaStanzaTorture"}};
}

TEST_F(Chapter6Woods, FromTheChaseThroughTheWoodsToTheRope) {
    ASSERT_NO_FATAL_FAILURE(enter(cap6::kChase, "cap6_villaStanzaTorture", leavingTheVilla()));
    EXPECT_EQ(p.savedVar("lastScene"), "cap6_incidenteAuto");
    EXPECT_EQ(p.savedVar("theme"), "spiders");

    // ---- The chase. ----
    ASSERT_NO_FATAL_FAILURE(cap6steps::playChase(p));
    EXPECT_EQ(p.savedVar("lastScene"), "cap6_boscoLimo");

    // ---- The forest road, and round the wreck. ----
    ASSERT_NO_FATAL_FAILURE(cap6steps::walkBehindTheWreck(p));
    EXPECT_EQ(p.savedVar("lastScene"), "cap6_boscoLimoBack");
    EXPECT_TRUE(p.savedVar("sindacoShowed").is_null());

    // ---- The blood tracks and the mayor. ----
    ASSERT_NO_FATAL_FAILURE(cap6steps::followTheBloodTracks(p));
    EXPECT_EQ(p.savedVar("sindacoShowed"), true);
    ASSERT_NO_FATAL_FAILURE(cap6steps::talkToTheMayor(p));
    EXPECT_EQ(p.savedVar("lastScene"), "cap6_boscoLoop");
    EXPECT_EQ(p.savedVar("theme"), "amb_snowForrest");

    // ---- The endless forest, the ghosts, and on to the rope. ----
    auto* forest = play::currentRoomAs<cap6::EndlessForest>();
    ASSERT_TRUE(forest);
    ASSERT_NO_FATAL_FAILURE(cap6steps::marchThroughTheForest(p));
    EXPECT_TRUE(forest->ghostsCame());
    EXPECT_GT(forest->distance(), 2000);
    ASSERT_TRUE(p.waitForScene(cap6::kRope, 30 * 3)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    EXPECT_EQ(p.savedVar("lastScene"), "cap6_boscoFune");

    // Left for the menu at the rope's end, Continue resumes on the rope with everything the villa
    // left: the walk and the line are not played again.
    ASSERT_TRUE(g.tap("tastoExit"));
    g.advanceMs(500);
    ASSERT_TRUE(g.tap("tastoExit"));
    ASSERT_TRUE(menu.waitForMenu());
    EXPECT_EQ(p.savedVar("sindacoShowed"), true);
    EXPECT_EQ(p.savedVar("carillonGameDone"), true);
    EXPECT_EQ(p.savedVar("pianoGameDone"), true);
    ASSERT_TRUE(menu.tapContinue());
    ASSERT_TRUE(p.waitForScene(cap6::kRope, 30 * 5)) << p.where();
    auto* rope = play::currentRoomAs<cap6::RopeCrossing>();
    ASSERT_TRUE(rope);
    EXPECT_TRUE(rope->crossing()) << "straight onto the rope";
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
    EXPECT_EQ(g.missingTextIds(), std::vector<int>{}) << "every line the woods asked for has a text";
}

}  // namespace
