// Chapter 3's last third played as a player would, from where Agnese's office leaves the game (the
// safe opened through the portrait: the saved game resumes in her room, the pockets as the office
// left them): her room, the false teeth, the bed, the crypt's inside and the coffin, Agata's end,
// the chapter's end in the boss's office and the bar, to chapter 4's title card. At each milestone
// the scene, the saved game and the pockets on file are checked. A second run plays it in easy mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chapters/cap3/cap3.h"
#include "play/inventario.h"
#include "shell/util_saved.h"
#include "shell/util_storage.h"
#include "tests/chapters/cap3/cap3_night_steps.h"
#include "tests/harness/walkthrough.h"

namespace {

using nlohmann::json;
using namespace cap3::lines;
using Names = std::vector<std::string>;

class Cap3LastThird : public ::testing::TestWithParam<bool>, protected harness::BootedGame {};

TEST_P(Cap3LastThird, FromAgnesesRoomOnward) {
    const bool easy = GetParam();
    // The saved game as the office's safe leaves it: the books read, the code drawn, the office
    // visited, and Agnese's room the resume point; the ball still in his pockets.
    ASSERT_TRUE(util::saveTable(json{{"lastScene", "cap3_istitutoChiaveAgnese"},
                                     {"ufficioAgneseVisited", true},
                                     {"libroDropped", true},
                                     {"libroTaken", true},
                                     {"agnesePassed", true},
                                     {"combinzazioneAgnese", json::array({4, 7, 1})},
                                     {"pallaTaken", true}},
                                "gameFile.txt"));
    ASSERT_TRUE(menu.waitForMenu());
    util::settingsTable["easyMode"] = easy;
    inventario::addItem(cap3::kBall.record(), true);
    ASSERT_TRUE(menu.tapContinue());

    // ---- Agnese's room: the dark lifts, his three lines, the teeth, the bed. ----
    ASSERT_TRUE(p.waitForScene(cap3::kAgneseKey.name)) << p.where();
    ASSERT_NO_FATAL_FAILURE(cap3steps::playAgnesesRoom(p));
    EXPECT_EQ(p.inventoryNames(), (Names{"palla", "dentieraAgnese"}));

    // ---- Inside the crypt: the teeth in the lock, the lid aside, into the coffin. ----
    ASSERT_NO_FATAL_FAILURE(cap3steps::playCryptInside(p));
    EXPECT_EQ(p.inventoryNames(), Names{"palla"});

    // ---- Agata's end: her lines, her rise, taken and let go, then the two things on the floor. ----
    ASSERT_NO_FATAL_FAILURE(cap3steps::playAgatasEnd(p));
    EXPECT_EQ(p.inventoryNames(), Names{"palla"}) << "the photo is only looked at";

    // ---- The chapter's end: the report, the photo, then the bar and chapter 4. ----
    ASSERT_NO_FATAL_FAILURE(cap3steps::playChapterEnd(p));
    ASSERT_NO_FATAL_FAILURE(cap3steps::playBar(p, kBarMilk, kBarHerName));
    EXPECT_EQ(p.savedVar("lastScene"), "cap4");
    EXPECT_EQ(util::easyMode(), easy);
}

INSTANTIATE_TEST_SUITE_P(Cap3, Cap3LastThird, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "easy" : "normal"; });

}  // namespace
