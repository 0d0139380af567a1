// The winter shooter played from the extras menu: CONFIRM on its row, the intro tapped through
// (the year of the device's clock in its first line), then a player who turns to face the nearest
// monster with the arrow keys until one reaches him; the game over stores the kills as the record
// in the episode record (never the main saved game), the tap on the scream starts the scene again
// at the intro's last line, and the exit button pressed twice goes back to the main menu.
#include "tests/menus/menu_test_util.h"

#include "extras/xmas/extra_xmas.h"
#include "play/fields.h"
#include "play/storyboard.h"
#include "shell/util_saved.h"
#include "shell/util_storage.h"
#include "tests/harness/play_harness.h"

using nlohmann::json;

namespace {

const json kMainGame = {{"lastScene", "cap3"}, {"theme", "mainFlute"}};

xmas::Winter* winter() { return play::currentRoomAs<xmas::Winter>(); }

class WinterWalkthrough : public menutest::MenuTest {};

TEST_F(WinterWalkthrough, FromTheExtrasMenuToAGameOverAndAgain) {
    boot();
    engine::DateTime t;
    t.year = 2029;
    t.month = 12;
    t.day = 25;
    game->setDate(t);
    store("gameFile.txt", kMainGame);
    enterMenu();
    ASSERT_TRUE(menu->openExtras());
    ASSERT_TRUE(menu->selectEpisode("extra_xmas"));
    ASSERT_TRUE(menu->confirmEpisode());
    auto& g = *game;
    harness::Player p(g);
    ASSERT_TRUE(g.runUntil([] { return winter() != nullptr; }, 30 * 5));
    ASSERT_TRUE(p.waitForLine(xmas::lines::kIntroYear)) << p.where();
    EXPECT_NE(p.currentLine().find("2029"), std::string::npos) << p.currentLine();
    ASSERT_TRUE(p.tapUntilLine(xmas::lines::kIntroLast)) << p.where();
    ASSERT_TRUE(p.waitForLine(xmas::lines::kIntroLast)) << p.where();
    p.tapMessage();
    g.advance();
    auto* run = winter();
    ASSERT_TRUE(run->frameCount());

    // Facing the nearest monster: a short press of the arrow on its side.
    ASSERT_TRUE(g.runUntil(
        [&] {
            if (run->isOver()) return true;
            const double hx = run->heroObject()->x;
            double nearest = 1e9;
            int side = 0;
            for (const auto& m : run->monsters())
                if (!m->killed && std::abs(m->obj->x - hx) < nearest) {
                    nearest = std::abs(m->obj->x - hx);
                    side = m->obj->x < hx ? -1 : 1;
                }
            const bool facingLeft = play::text(run->heroObject(), "dir") == "l";
            if (side < 0 && !facingLeft) g.pressKey("left");
            if (side > 0 && facingLeft) g.pressKey("right");
            return false;
        },
        30 * 240))
        << "caught within four minutes";
    const int kills = run->kills();
    EXPECT_GT(kills, 0);
    ASSERT_TRUE(p.waitForLine(xmas::lines::kCaught)) << p.where();
    EXPECT_EQ(util::getVar("extra_xmas_record"), kills);
    util::flushSaves();
    EXPECT_EQ(stored("extra.txt")["extra_xmas_record"], kills);
    EXPECT_EQ(stored("gameFile.txt"), kMainGame) << "the main saved game is not touched";

    // The tap on the scream: the fade, the scene again, its intro's last line alone.
    p.tapMessage();
    ASSERT_TRUE(g.runUntil([&] { return winter() && winter() != run; }, 30 * 3));
    ASSERT_TRUE(p.waitForLine(xmas::lines::kIntroLast)) << p.where();
    p.tapMessage();
    g.advance();
    EXPECT_TRUE(winter()->frameCount());
    EXPECT_EQ(std::static_pointer_cast<engine::TextObject>(g.find("winterRecord"))->text(),
              "High score: " + std::to_string(kills));

    ASSERT_TRUE(g.tap("tastoExit"));
    g.advanceMs(1500);
    ASSERT_TRUE(g.tap("tastoExit"));
    ASSERT_TRUE(menu->waitForMenu());
    EXPECT_EQ(stored("gameFile.txt"), kMainGame);
}

}  // namespace
