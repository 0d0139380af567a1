// Chapter 3's second third played as a player would: from the custodian's shed, where the first
// third ends with the park's ball in the pockets, through the puzzle chain of the grounds (the
// tape knocked down for the courtyard's tap, the janitor's scarves for the well, the money from
// the well's bottom for the custodian's canvas), the cemetery, the hills and the crypt's gate, the
// canvas over the courtyard's mud, the middle door, the night entrance, the stealth corridor and
// the first library, into the second, where the next walkthrough goes on. At each milestone the scene and the
// saved game are checked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chapters/cap3/cap3.h"
#include "play/inventario.h"
#include "shell/util_saved.h"
#include "tests/chapters/cap3/cap3_night_steps.h"

namespace {

using nlohmann::json;
using namespace cap3::lines;

using Cap3SecondThird = cap3steps::Chapter3Test;

TEST_F(Cap3SecondThird, FromTheShedThroughTheFirstLibrary) {
    // Where the first third ends: the ball taken, the shoes washed in the pond, up the path.
    // Normal difficulty: four crossings of the stealth corridor, the last with the third nun.
    util::settingsTable["easyMode"] = false;
    inventario::addItem(cap3::kBall.record(), true);
    ASSERT_NO_FATAL_FAILURE(enter(cap3::kShed, cap3::kPark,
                                  json{{"playedFrom", 3}, {"pallaTaken", true}, {"fango", 1}, {"rubinetto", 1},
                                       {"hasDirtyShoes", false}, {"campaneOn", false}}));

    // ---- The grounds' puzzle chain, to the middle door. ----
    ASSERT_NO_FATAL_FAILURE(cap3steps::playShedToTheNightEntrance(p));
    EXPECT_EQ(p.inventoryNames(), std::vector<std::string>{}) << "the canvas went on the mud";

    // ---- The night entrance, the stealth corridor unseen (four crossings), the first library. ----
    ASSERT_NO_FATAL_FAILURE(cap3steps::playNightEntranceAndStealth(p));
    ASSERT_NO_FATAL_FAILURE(cap3steps::playFirstLibrary(p));
    EXPECT_EQ(p.savedVar("totalGameOver"), nullptr);
    EXPECT_TRUE(g.missingAssets().empty()) << g.missingAssets().front();
}

}  // namespace
