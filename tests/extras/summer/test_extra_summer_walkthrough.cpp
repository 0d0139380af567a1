// The surfing runner played from the extras menu: CONFIRM on its row, then a player who steers
// with the arrow keys after the ice pops and away from the shark and the seagulls, until he is
// thrown; the record goes into the episode record (never the main saved game), the scene starts
// again, and the exit button pressed twice brings him back to the main menu.
#include "tests/menus/menu_test_util.h"

#include "extras/summer/extra_summer.h"
#include "play/walker.h"
#include "shell/util_saved.h"
#include "shell/util_storage.h"
#include "tests/extras/summer/summer_steps.h"

using nlohmann::json;
using summersteps::surfing;

namespace {

const json kMainGame = {{"lastScene", "cap2"}, {"theme", "mainFlute"}};

class SurfingWalkthrough : public menutest::MenuTest {};

TEST_F(SurfingWalkthrough, FromTheExtrasMenuToALossAndBackToTheMenu) {
    boot();
    store("gameFile.txt", kMainGame);
    store("extra.txt", json{{"extra_summer_record", 2}});
    enterMenu();
    ASSERT_TRUE(menu->openExtras());
    ASSERT_TRUE(menu->selectEpisode("extra_summer"));
    ASSERT_TRUE(menu->confirmEpisode());
    auto& g = *game;
    ASSERT_TRUE(g.runUntil([] { return surfing() != nullptr; }, 30 * 5));
    ASSERT_EQ(g.currentScene(), "extra_summer");
    EXPECT_TRUE(util::isOnExtra);

    // He plays until four pops are eaten, then lets go and the sea takes him.
    summersteps::Steer steer(g);
    auto* run = surfing();
    ASSERT_TRUE(g.runUntil(
        [&] {
            if (run->isOut()) return true;
            if (run->score() < 4)
                steer.towards(summersteps::safeLane(*run));
            else
                steer.release();
            return false;
        },
        30 * 180))
        << "thrown within three minutes";
    steer.release();
    const int score = run->score();
    EXPECT_GE(score, 4);
    EXPECT_EQ(util::getVar("extra_summer_record"), std::max(score, 2));
    util::flushSaves();
    EXPECT_EQ(stored("extra.txt")["extra_summer_record"], std::max(score, 2));
    EXPECT_EQ(stored("gameFile.txt"), kMainGame) << "the main saved game is not touched";

    // The fade, then the run again from the start.
    ASSERT_TRUE(g.runUntil([&] { return surfing() && surfing() != run; }, 30 * 5));
    g.advance();
    EXPECT_EQ(surfing()->score(), 0);
    EXPECT_EQ(std::static_pointer_cast<engine::TextObject>(g.find("summerRecord"))->text(),
              "High score: " + std::to_string(std::max(score, 2)));

    // The exit button: once, and again 2 s later.
    ASSERT_TRUE(g.tap("tastoExit"));
    g.advanceMs(2000);
    ASSERT_TRUE(g.tap("tastoExit"));
    ASSERT_TRUE(menu->waitForMenu());
    EXPECT_FALSE(walker::isVertical());
    EXPECT_EQ(stored("gameFile.txt"), kMainGame);
}

}  // namespace
