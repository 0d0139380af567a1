// Chapter 2 from its title card to the garden's left edge, where the store room begins, played only
// as a player plays it: taps on the dialogue, the arrows, the action button and items dragged out
// of the pockets. At each milestone the scene, the saved game and the pockets are checked.
#include <gtest/gtest.h>

#include "chapters/cap2/cap2.h"
#include "engine/engine.h"
#include "shell/achievements.h"
#include "shell/util_storage.h"
#include "tests/chapters/cap2/cap2_steps.h"

namespace {

using cap2steps::Chapter2Test;
using Names = std::vector<std::string>;

class Cap2FirstHalfWalkthrough : public Chapter2Test {};

// One test for the whole route, because each step starts from the scene, pockets and saved game
// the previous one left. The checks stand between the steps, as later steps overwrite values such
// as lastScene and theme.
TEST_F(Cap2FirstHalfWalkthrough, FromTheTitleCardToTheStoreRoomsDoor) {
    // Set before the first scene opens. The run uses no sensor input at all: the quake in the
    // forest comes from the tap, since byShaking keeps its default.
    cap2steps::setAccelerometer(false);
    ASSERT_TRUE(g.gotoScene("cap2"));  // what the end of chapter 1 does
    g.advance();
    EXPECT_EQ(p.savedVar("lastScene"), "cap2");
    EXPECT_EQ(p.savedVar("playedFrom"), 2);
    // Only chapter 2 is listed, because the test jumps straight to it; a game played through from
    // chapter 1 has both.
    EXPECT_EQ(util::getUnlockedChapters(), nlohmann::json::array({"cap2"}));
    EXPECT_EQ(p.savedVar("theme"), "mainFlute");

    ASSERT_NO_FATAL_FAILURE(cap2steps::playTitleCard(p));
    EXPECT_EQ(p.savedVar("lastScene"), "cap2_anacletoForrest");
    EXPECT_EQ(p.savedVar("walkingFileName"), "jr_walk_outside");
    EXPECT_EQ(p.talkerLabel(), "Anacleto:");

    ASSERT_NO_FATAL_FAILURE(cap2steps::playForest(p));
    EXPECT_TRUE(achievements::isUnlocked(achievements::keyAt(4), util::getUnlockedAchievements()))
        << "the tap after the muttering shook the ground";
    EXPECT_EQ(p.savedVar("lastScene"), "cap2_ingressoLabirinto");
    EXPECT_EQ(p.savedVar("theme"), "amb_underground");
    EXPECT_EQ(p.lineId(), cap2::lines::kTunnelArrival);

    ASSERT_NO_FATAL_FAILURE(cap2steps::startAtTheEntrance(p, cap2::lines::kTunnelArrival));
    ASSERT_NO_FATAL_FAILURE(cap2steps::enterTheLabyrinth(p));
    EXPECT_EQ(p.savedVar("lastScene"), "cap2_ingressoLabirinto") << "the labyrinth records no resume point";
    EXPECT_EQ(p.savedVar("inLabirinto"), true);

    ASSERT_NO_FATAL_FAILURE(cap2steps::playLabyrinthWithTheSnake(p));
    // Exactly the one deliberate mistake at the first arch. A higher count would mean that an arch
    // of the solution was refused.
    EXPECT_EQ(p.savedVar("labirintoErrorCount"), 1);
    EXPECT_EQ(p.savedVar("snakeTaken"), true);
    EXPECT_EQ(p.savedVar("snake2Taken"), true);
    EXPECT_EQ(p.savedVar("snakePlaced"), true);
    EXPECT_EQ(p.savedVar("mouse"), 2);
    EXPECT_TRUE(p.inventoryNames().empty()) << "the snake went to the mouse";
    EXPECT_EQ(p.savedVar("lastScene"), "cap2_villaGiardino");
    EXPECT_EQ(p.savedVar("theme"), "amb_raining");

    ASSERT_NO_FATAL_FAILURE(cap2steps::arriveInTheGarden(p));
    // The flag set on entering the labyrinth has to be cleared once the detective is out in the
    // garden.
    EXPECT_EQ(p.savedVar("inLabirinto"), false);
    ASSERT_NO_FATAL_FAILURE(cap2steps::goThrough(p, engine::contentWidth() - 20, cap2::kGlasshouse));
    EXPECT_EQ(p.savedVar("walkingFileName"), "jr_walk_wood");

    ASSERT_NO_FATAL_FAILURE(cap2steps::lookAtTheHorse(p));
    EXPECT_EQ(p.savedVar("cavalloVisited"), true);
    EXPECT_EQ(p.savedVar("lastScene"), "cap2_villaCorridoioEst");

    ASSERT_NO_FATAL_FAILURE(cap2steps::takeThePaintingAndTheBucket(p));
    EXPECT_EQ(p.savedVar("quadro1Taken"), true);
    EXPECT_EQ(p.savedVar("secchioTaken"), true);
    // The comparison includes the order, which is the order of picking up.
    EXPECT_EQ(p.inventoryNames(), (Names{"quadro1", "secchio"}));
    EXPECT_EQ(p.savedVar("lastScene"), "cap2_villaGiardino");

    ASSERT_NO_FATAL_FAILURE(cap2steps::openTheWayToTheFirstRoom(p));
    // These follow the chain of the step: the tooth, the horse, the false teeth, the goat's head.
    for (const char* key : {"denteTaken", "cavalloOpened", "dentieraTaken", "dentieraAttached"})
        EXPECT_EQ(p.savedVar(key), true) << key;
    EXPECT_EQ(p.inventoryNames(), (Names{"quadro1", "secchio"})) << "the tooth and the false teeth are used up";
    EXPECT_EQ(p.savedVar("lastScene"), "cap2_villaStanza1");

    ASSERT_NO_FATAL_FAILURE(cap2steps::hangTheFirstPainting(p));
    EXPECT_EQ(p.savedVar("quadro1InPosition"), true);
    // Null, not false: nothing has been saved under this key yet, so comparing it with false would
    // fail.
    EXPECT_TRUE(p.savedVar("quadro2InPosition").is_null()) << "painting 2 hangs in the store room";
    EXPECT_EQ(p.inventoryNames(), (Names{"secchio"})) << "the bucket is for the store room's drip";
    // The garden's left edge: the store room, once it is built; until then the garden stays.
    if (g.eng().scenes().isRegistered(cap2::kStoreRoom.str())) {
        EXPECT_EQ(g.currentScene(), cap2::kStoreRoom);
    } else {
        EXPECT_EQ(g.currentScene(), cap2::kGarden);
        EXPECT_TRUE(g.consoleHas("no scene named \"cap2_villaDeposito\""));
    }
    // Checked last, so that it covers all the scenes visited. gtest evaluates the streamed message
    // only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(g.missingAssets().empty()) << g.missingAssets().front();
}

}  // namespace
