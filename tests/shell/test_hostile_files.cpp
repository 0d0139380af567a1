// Stored files written by hand into the documents folder (plain JSON needs no key): nesting far
// deeper than any record, numbers far out of range, temporary files of saves that a kill cut
// short. The real start-up, the achievements panel, Continue and the room behind it, the options
// panel and the console go on as over any damaged file, and every other file stays as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <map>

#include "play/inventario.h"
#include "shell/achievements.h"
#include "shell/util.h"
#include "shell_test_util.h"
#include "tests/harness/menu_harness.h"
#include "tests/harness/play_harness.h"
#include "tests/menus/menu_test_util.h"

using nlohmann::json;

namespace {

using Files = std::map<std::string, std::string>;

std::string nested(int depth, const std::string& inside = "") {
    return std::string(static_cast<size_t>(depth), '[') + inside + std::string(static_cast<size_t>(depth), ']');
}

// A saved game in the first room with one item, a chapter and an achievement unlocked.
Files goodFiles() {
    return {
        {"settings.txt", R"({"chatVolume": 2, "generalVolume": 7, "effetti": 10, "lang": "ENG"})"},
        {"gameFile.txt", R"({"lastScene": "cap1_basement", "campaneOn": true, "playedForSec": 5000})"},
        {"extra.txt", R"({"extra_ipzia_Played": true})"},
        {"unlockedChapters.txt", R"(["cap1"])"},
        {"unlockedAchievements.txt", "[\"" + achievements::keyAt(1) + "\"]"},
        {"inventario.txt", R"([{"name": "phone", "description": 1374}])"},
        {"extra_inventario.txt", R"([])"},
    };
}

class HostileFiles : public menutest::MenuTest {
protected:
    // Writes the files as they stand, then boots the real start-up to the menu.
    void bootOver(const Files& files) {
        boot();
        for (const auto& [name, text] : files) shelltest::writeRaw(*game, name, text);
        enterMenu();
    }
    std::string raw(const std::string& file) { return shelltest::readRaw(*game, file); }
    // Every file but the ones named is byte for byte what was written.
    void expectIntactBut(const Files& written, std::initializer_list<std::string> changed) {
        for (const auto& [name, text] : written) {
            if (std::find(changed.begin(), changed.end(), name) != changed.end()) continue;
            EXPECT_EQ(raw(name), text) << name << " was changed";
        }
    }
    // Continue into the saved room and open the inventory; the names on the panel.
    std::vector<std::string> continueAndOpenInventory() {
        if (!menu->tapContinue()) return {"<no Continue>"};
        if (!game->runUntil([&] { return game->currentScene() == "cap1_basement"; }, 30 * 5)) return {"<no room>"};
        game->advanceMs(1500);
        harness::Player p(*game);
        if (!p.openInventory()) return {"<no inventory>"};
        std::vector<std::string> names;
        for (const auto& sh : inventario::shownItems()) names.push_back(sh.item.name);
        return names;
    }
};

struct DeepCase {
    const char* file;
    std::string text;
};

class DeepFiles : public HostileFiles, public ::testing::WithParamInterface<DeepCase> {};

// Nesting that once crashed the game: a settings file 100,000 deep killed every launch, a saved
// game as deep every Continue, an achievements list 300,000 deep the panel.
TEST_P(DeepFiles, AreDamagedFilesAndTheGameGoesOn) {
    const DeepCase& c = GetParam();
    Files files = goodFiles();
    files[c.file] = c.text;
    bootOver(files);
    const std::string damaged = std::string(c.file) + ": not readable as JSON (nested deeper than 100 levels)";
    const bool deepSettings = c.file == std::string("settings.txt");
    const bool deepSave = c.file == std::string("gameFile.txt");
    const bool deepAchievements = c.file == std::string("unlockedAchievements.txt");

    // The start-up wrote the settings back: the defaults when they were unreadable.
    json settings = stored("settings.txt");
    EXPECT_EQ(settings["generalVolume"], deepSettings ? 10 : 7);
    EXPECT_EQ(settings["lang"], "ENG");

    ASSERT_TRUE(menu->openAchievements());
    EXPECT_EQ(textOf("achievementsHeading"),
              "- " + conversation::getStory(20101) + (deepAchievements ? " (0/24) -" : " (1/24) -"));
    ASSERT_TRUE(menu->closeAchievements());
    game->advance(5);
    ASSERT_TRUE(menu->openChapters());
    ASSERT_TRUE(menu->cancelChapters());
    game->advance(5);

    if (deepSave) {
        // No saved game: Continue leads nowhere and the file is kept as it was.
        EXPECT_TRUE(menu->tapContinue());
        game->advance(10);
        EXPECT_EQ(game->currentScene(), "menu");
        expectIntactBut(files, {"settings.txt"});
        EXPECT_GE(consoleCount(damaged), 1);
        return;
    }
    // The room hands the hero its first items; the phone of the saved list is there unless the
    // list was unreadable.
    const std::vector<std::string> inRoom = continueAndOpenInventory();
    EXPECT_EQ(std::count(inRoom.begin(), inRoom.end(), "phone"), c.file == std::string("inventario.txt") ? 0 : 1);
    EXPECT_NE(std::find(inRoom.begin(), inRoom.end(), "jellybeans"), inRoom.end());
    // Entering the room stores the resume point and the items it gives; nothing else is written.
    expectIntactBut(files, {"settings.txt", "gameFile.txt", "inventario.txt"});
    EXPECT_EQ(stored("gameFile.txt")["lastScene"], "cap1_basement");
    EXPECT_GE(consoleCount(damaged), 1) << "one line for each reading of the damaged file";
}

INSTANTIATE_TEST_SUITE_P(
    Startup, DeepFiles,
    ::testing::Values(DeepCase{"settings.txt", nested(100000)},
                      DeepCase{"gameFile.txt", R"({"lastScene": "cap1_basement", "x": )" + nested(100000) + "}"},
                      DeepCase{"unlockedAchievements.txt", nested(300000)},
                      DeepCase{"unlockedChapters.txt", nested(100000, "\"cap1\"")},
                      DeepCase{"inventario.txt", "[" + nested(100000, R"({"name": "phone"})") + "]"}),
    [](const ::testing::TestParamInfo<DeepCase>& info) {
        std::string name = info.param.file;
        return name.substr(0, name.find('.'));
    });

// Numbers of 1e308 reached float-to-int conversions: the volume, the play time, the game overs,
// an inventory item's text ids and scale. Each is a bad value and its default holds.
TEST_F(HostileFiles, HugeNumbersAreBadValuesWithTheirDefaults) {
    Files files = goodFiles();
    files["settings.txt"] = R"({"chatVolume": 2, "generalVolume": 1e308, "effetti": 10, "lang": "ENG"})";
    files["gameFile.txt"] =
        R"({"lastScene": "cap1_basement", "campaneOn": true, "playedForSec": 1e308, "totalGameOver": -1e308, "playedFrom": 1e308})";
    files["inventario.txt"] = R"([{"name": "phone", "description": 1e308, "index": -1e308, "scaleXX": 1e308, "scaleYY": 1e308}])";
    bootOver(files);

    EXPECT_DOUBLE_EQ(game->eng().audio().volume(0), 1.0);
    EXPECT_EQ(stored("settings.txt")["generalVolume"], 10) << "the start-up wrote the default back";
    ASSERT_TRUE(menu->openOptions());
    EXPECT_EQ(textOf("volumeValue"), "10");
    menu->pressBack();
    game->advance(10);

    ASSERT_TRUE(menu->openConsole());
    EXPECT_EQ(textOf("stats"), conversation::getStory(1633) + " 0:0:0\n" + conversation::getStory(1634) + " 0");
    EXPECT_GE(consoleCount("Saved game: playedForSec 1e+308 is out of range; ignored"), 1);
    ASSERT_TRUE(menu->closeConsole());
    game->advance(10);

    ASSERT_EQ(continueAndOpenInventory().front(), "phone");
    const auto& shown = inventario::shownItems().front();
    EXPECT_EQ(shown.item.description, 0);
    EXPECT_EQ(shown.item.index, 0);
    EXPECT_DOUBLE_EQ(shown.picture->xScale, 1);
    EXPECT_DOUBLE_EQ(shown.picture->yScale, 1);
    EXPECT_EQ(shown.caption, nullptr) << "no text id, no caption";
    // The saved game goes on from the defaults: the next write drops the bad numbers.
    json saved = stored("gameFile.txt");
    EXPECT_FALSE(saved.contains("totalGameOver"));
    EXPECT_FALSE(saved.contains("playedFrom"));
    expectIntactBut(files, {"settings.txt", "gameFile.txt", "inventario.txt"});
}

// Saves killed between the temporary file and its rename left ".NAME.tmp-PID-N" files; the next
// start-up removes those of processes that are gone, and nothing else.
TEST_F(HostileFiles, LeftoverTemporaryFilesGoAtStartUp) {
    Files files = goodFiles();
    const std::string mine = ".inventario.txt.tmp-" + std::to_string(::getpid()) + "-4";
    const std::string live = ".settings.txt.tmp-" + std::to_string(::getppid()) + "-0";
    const Files others = {
        {mine, "a write of this very process may be under way"},
        {live, "another copy of the game may be writing"},
        {".hidden", "not ours"},
        {"gameFile.txt.tmp-999999999-1", "no leading dot: not a name our writes make"},
        {".gameFile.txt.tmp-99999999x-1", "not a process id"},
    };
    Files leftovers = {
        {".gameFile.txt.tmp-999999999-0", "{\"lastScene\": \"cap1_bas"},
        {".settings.txt.tmp-999999998-17", "puppa:QUJD"},
        {".unlockedAchievements.txt.tmp-999999997-3", ""},
    };
    Files all = files;
    all.insert(others.begin(), others.end());
    all.insert(leftovers.begin(), leftovers.end());
    bootOver(all);

    for (const auto& [name, text] : leftovers) EXPECT_FALSE(shelltest::fileExists(*game, name)) << name;
    for (const auto& [name, text] : others) EXPECT_EQ(raw(name), text) << name;
    EXPECT_EQ(consoleCount("Removed 3 temporary files left by an interrupted save"), 1);
    expectIntactBut(files, {"settings.txt"});
}

}  // namespace
