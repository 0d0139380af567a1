// Chapter 1 as a new player plays it: the real start-up, New game on the main menu, the difficulty
// question, and every scene from the title card to chapter 2's title card, only through what a
// player does (taps on the dialogue, the arrows, the action button, items dragged out of the
// pockets, choice-menu rows, the statue hand's fingers, the chase's jumps and slides). At each
// milestone the scene and the saved game are checked. The run is made twice: in the normal game
// and in easy mode, whose chase has nine obstacles instead of seventeen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chapters/cap1/cap1_timmyRun.h"
#include "shell/util.h"
#include "shell/util_storage.h"
#include "tests/chapters/cap1/cap1_steps.h"
#include "tests/chapters/cap1/cap1_steps_second_half.h"
#include "tests/harness/harness.h"
#include "tests/harness/menu_harness.h"
#include "tests/harness/play_harness.h"
#include "tests/harness/walkthrough.h"

namespace {

struct Difficulty {
    const char* name;
    bool easy;
    size_t chasePlacements;
};

void PrintTo(const Difficulty& d, std::ostream* os) { *os << d.name; }

class Chapter1Walkthrough : public ::testing::TestWithParam<Difficulty>, protected harness::BootedGame {};

TEST_P(Chapter1Walkthrough, FromNewGameToChapterTwo) {
    const Difficulty d = GetParam();

    // ---- A first run: no saved game, so New game asks the difficulty at once. ----
    ASSERT_TRUE(menu.waitForMenu());
    ASSERT_TRUE(menu.tapNewGame());
    ASSERT_TRUE(menu.chooseDifficulty(d.easy));
    ASSERT_TRUE(p.waitForScene("cap1", 30 * 2)) << p.where();
    EXPECT_EQ(util::easyMode(), d.easy);
    EXPECT_EQ(util::loadTable("settings.txt").value("easyMode", !d.easy), d.easy) << "the choice is stored";
    EXPECT_EQ(p.savedVar("lastScene"), "cap1");
    EXPECT_EQ(p.savedVar("campaneOn"), true);
    EXPECT_EQ(p.savedVar("playedFrom"), 1);
    EXPECT_EQ(util::getUnlockedChapters(), nlohmann::json::array({"cap1"}));

    // ---- The opening: the title card, the ride, the hole. ----
    ASSERT_NO_FATAL_FAILURE(cap1steps::playOpening(p));
    EXPECT_EQ(p.savedVar("lastScene"), "cap1_basement");
    EXPECT_EQ(p.savedVar("walkingFileName"), "jr_walk_wood");

    // ---- The ground floor: the basement, the living room and its statue hand, the basement again. ----
    ASSERT_NO_FATAL_FAILURE(cap1steps::playGroundFloor(p));
    EXPECT_EQ(g.currentScene(), "cap1_timmy");
    for (const char* key : {"occhialiTaken", "ancoraTaken", "puffTaken", "keysTaken", "bastoneTaken", "windowQuest",
                            "manoEnigmaDone", "cassettaTaken"})
        EXPECT_EQ(p.savedVar(key), true) << key;
    EXPECT_EQ(p.savedVar("lastScene"), "cap1_timmy");

    // ---- Timmy's room, and the climb into the top room with empty pockets. ----
    ASSERT_NO_FATAL_FAILURE(cap1steps::playTimmyRoom(p));
    ASSERT_TRUE(p.waitForScene("cap1_topRoom")) << p.where();
    EXPECT_TRUE(p.inventoryNames().empty());
    EXPECT_EQ(p.savedVar("lastScene"), "cap1_topRoom");

    // ---- Upstairs: out onto the balcony, the chase, the bathroom, the hole to Tony. ----
    ASSERT_NO_FATAL_FAILURE(cap1second::playTopRoomArrival(p));
    EXPECT_EQ(p.savedVar("comodinoCount"), 0);
    ASSERT_TRUE(p.waitForScene("cap1_balcone")) << p.where();
    ASSERT_TRUE(p.dismiss(212)) << p.where();
    ASSERT_TRUE(p.dismiss(166)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap1::kChase, 30 * 5)) << p.where();
    EXPECT_EQ(p.savedVar("lastScene"), cap1::kChase);
    ASSERT_TRUE(play::currentRoomAs<cap1::Chase>());
    size_t placements = 0;
    for (const auto& o : play::currentRoomAs<cap1::Chase>()->obstacleList()) placements += o->innoquo ? 0 : 1;
    EXPECT_EQ(placements, d.chasePlacements);
    ASSERT_TRUE(cap1second::playChaseRun(p));
    EXPECT_EQ(p.savedVar("timmyRunDone"), true);
    ASSERT_TRUE(p.waitForScene("cap1_balcone", 30 * 5)) << p.where();
    EXPECT_EQ(p.savedVar("lastScene"), "cap1_balcone");

    ASSERT_NO_FATAL_FAILURE(cap1second::playBathroomTrip(p));
    EXPECT_EQ(p.savedVar("bagnoVisited"), true);
    ASSERT_NO_FATAL_FAILURE(cap1second::playTopRoomAfterBathroom(p));
    ASSERT_NO_FATAL_FAILURE(cap1second::playTonyRoom(p));
    EXPECT_EQ(p.savedVar("backFromTony"), true);
    EXPECT_EQ(p.savedVar("lastScene"), "cap1_topRoom");

    // ---- The finale: the night, Tommy's room, the end scene, chapter 2's title card. ----
    ASSERT_NO_FATAL_FAILURE(cap1second::playTopRoomNight(p));
    EXPECT_EQ(p.savedVar("lastScene"), "cap1_tommy");
    ASSERT_NO_FATAL_FAILURE(cap1second::playTommyRoom(p));
    EXPECT_EQ(p.savedVar("lastScene"), "fineCap1");
    ASSERT_NO_FATAL_FAILURE(cap1second::playEndScene(p));
    EXPECT_EQ(g.currentScene(), "cap2");
    EXPECT_EQ(p.savedVar("lastScene"), "cap2");
    EXPECT_EQ(util::getUnlockedChapters(), nlohmann::json::array({"cap1", "cap2"}));
    EXPECT_EQ(p.savedVar("totalGameOver"), nullptr) << "played without a single game over";
    EXPECT_TRUE(g.missingAssets().empty()) << g.missingAssets().front();
    EXPECT_EQ(g.missingTextIds(), std::vector<int>{}) << "every line the chapter asked for has a text";
}

INSTANTIATE_TEST_SUITE_P(Chapter1, Chapter1Walkthrough,
                         ::testing::Values(Difficulty{"normal", false, 17}, Difficulty{"easy", true, 9}),
                         [](const ::testing::TestParamInfo<Difficulty>& info) { return info.param.name; });

}  // namespace
