// The real start-up over stored files that are damaged or of the wrong kind: the game reaches the
// menu, writes its settings back, keeps the unreadable saved game until the player starts a new
// one, and never counts on what it could not read.
#include <gtest/gtest.h>

#include "shell/util.h"
#include "shell_test_util.h"
#include "tests/harness/menu_harness.h"

using nlohmann::json;
using namespace shelltest;

namespace {

struct BadFiles {
    const char* what;
    std::string settings, gameFile, chapters;
};

}  // namespace

TEST(StartupOverBadFiles, TheMenuComesAndOnlyANewGameReplacesTheSavedGame) {
    const BadFiles cases[] = {
        {"records of the wrong kind", "[1, 2, 3]", "42", R"({"cap2": true})"},
        {"damaged envelopes", "puppa:", "puppa:!!not base64!!", "puppa:QUJDRA=="},
        {"empty files", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto dir = harness::makeTempDir();
        {
            std::ofstream(dir / "settings.txt", std::ios::binary) << c.settings;
            std::ofstream(dir / "gameFile.txt", std::ios::binary) << c.gameFile;
            std::ofstream(dir / "unlockedChapters.txt", std::ios::binary) << c.chapters;
            harness::Options o;
            o.boot = true;
            o.dataDir = dir;
            harness::Game g(o);
            harness::MenuPlayer menu(g);
            ASSERT_TRUE(menu.waitForMenu());

            // The settings are the defaults, written back at the start; the master volume is whole.
            json settings = stored(g, "settings.txt");
            EXPECT_EQ(settings["generalVolume"], 10);
            EXPECT_EQ(settings["effetti"], 10);
            EXPECT_EQ(settings["chatVolume"], 2);
            EXPECT_EQ(settings["lang"], "ENG");
            EXPECT_DOUBLE_EQ(g.eng().audio().volume(0), 1.0);

            // No saved game was read: Continue leads nowhere and the file stays as it was.
            EXPECT_TRUE(util::gameData.is_null());
            EXPECT_EQ(util::getUnlockedChapters(), json::array());
            menu.tapContinue();
            g.advance(10);
            EXPECT_EQ(g.currentScene(), "menu");
            EXPECT_EQ(readRaw(g, "gameFile.txt"), c.gameFile);
            EXPECT_GE(consoleCount(g, "File error: "), 3) << "each unreadable file says so";

            // The player's new game is the one thing that replaces it.
            ASSERT_TRUE(menu.tapNewGame());
            ASSERT_TRUE(menu.chooseDifficulty(false));
            EXPECT_EQ(g.currentScene(), "cap1");
            json saved = stored(g, "gameFile.txt");
            ASSERT_TRUE(saved.is_object());
            EXPECT_EQ(saved["lastScene"], "cap1");
            EXPECT_EQ(saved["campaneOn"], true);
        }
        std::filesystem::remove_all(dir);
    }
}
