// The options panel as the player meets it: opened from the real main menu by its Options label,
// the bells switch of the chapter-3 corridor written into the saved game, and a language chosen
// there relabelling the menu and still chosen after the game is started again.
#include <gtest/gtest.h>

#include <filesystem>

#include "shell/options_panel.h"
#include "shell/startup.h"
#include "tests/menus/menu_test_util.h"

using nlohmann::json;
using namespace menutest;

namespace {

// The panel's parts are tapped at their centres; the close label's frame lies under the label and
// takes the touch.
class OptionsFromTheMenu : public MenuTest {};

}  // namespace

TEST_F(OptionsFromTheMenu, TheBellsSwitchIsLiveOnlyInTheCorridorMomentAndWritesTheSavedGame) {
    const struct {
        const char* what;
        json saved;
        bool live;
    } cases[] = {
        {"in the bells corridor after learning of the switch",
         json{{"lastScene", soundOptions::kBellsScene}, {"campaneOn", true}, {"showCampaneSettings", true}}, true},
        {"in the bells corridor before it",
         json{{"lastScene", soundOptions::kBellsScene}, {"campaneOn", true}}, false},
        {"elsewhere in chapter 3 with the flag",
         json{{"lastScene", "cap3_istitutoGiardino"}, {"campaneOn", true}, {"showCampaneSettings", true}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        boot();
        // Chapter 3's rooms, as far as a saved game may name them as its resume point.
        for (const char* room : {soundOptions::kBellsScene, "cap3_istitutoGiardino"}) standIn(room);
        store("gameFile.txt", c.saved);
        enterMenu();
        ASSERT_TRUE(menu->openOptions());
        ASSERT_TRUE(soundOptions::isVisibleNow());
        EXPECT_EQ(textOf("bellsValue"), "ON");
        const long gameSaves = saves("gameFile.txt");
        clearSounds();
        ASSERT_TRUE(game->tap("bellsLeft"));
        if (c.live) {
            EXPECT_EQ(textOf("bellsValue"), "OFF");
            EXPECT_EQ(stored("gameFile.txt")["campaneOn"], false) << "the corridor reads it on its next entry";
            EXPECT_EQ(played(kEffectChannel), std::vector<std::string>{kSpit});
        } else {
            EXPECT_EQ(textOf("bellsValue"), "ON");
            EXPECT_EQ(stored("gameFile.txt")["campaneOn"], true);
            EXPECT_EQ(saves("gameFile.txt"), gameSaves) << "nothing is written";
            EXPECT_EQ(played(kEffectChannel), std::vector<std::string>{kChatEnd});
        }

        ASSERT_TRUE(game->tap("optionsClose"));
        EXPECT_FALSE(soundOptions::isVisibleNow());
        EXPECT_FALSE(game::actionOnBack) << "the close left no back hook behind";
        EXPECT_EQ(game->currentScene(), "menu");

        // Opened again, the panel shows what the saved game holds now.
        ASSERT_TRUE(menu->openOptions());
        EXPECT_EQ(textOf("bellsValue"), c.live ? "OFF" : "ON");
        ASSERT_TRUE(game->tap("optionsClose"));
        game.reset();
        menu.reset();
    }
}

TEST_F(OptionsFromTheMenu, ALanguageChosenThereRelabelsTheMenuAndIsStillChosenAfterARestart) {
    const auto dir = harness::makeTempDir();
    harness::Options o;
    o.dataDir = dir;
    bootToMenu(o);
    ASSERT_EQ(conversation::currentLang(), "ENG");
    const std::string englishLabel = textOf("menuOptions");
    ASSERT_TRUE(menu->openOptions());
    EXPECT_EQ(textOf("langValue"), "English");

    ASSERT_TRUE(game->tap("langRight"));
    EXPECT_EQ(textOf("langValue"), "Español");
    EXPECT_EQ(conversation::currentLang(), "ESP") << "the texts switch at once";
    EXPECT_EQ(textOf("optionsTitle"), "- " + conversation::getStory(237) + " -");
    EXPECT_EQ(textOf("optionsClose"), conversation::getStory(306));
    EXPECT_EQ(stored("settings.txt")["lang"], "ESP") << "written at once";

    ASSERT_TRUE(game->tap("optionsClose"));
    EXPECT_FALSE(soundOptions::isVisibleNow());
    EXPECT_EQ(textOf("menuOptions"), conversation::getStory(237)) << "closing relabels the menu";
    EXPECT_NE(textOf("menuOptions"), englishLabel);

    game.reset();
    menu.reset();
    bootToMenu(o);
    EXPECT_EQ(conversation::currentLang(), "ESP");
    EXPECT_EQ(textOf("menuOptions"), conversation::getStory(237));
    ASSERT_TRUE(menu->openOptions());
    EXPECT_EQ(textOf("langValue"), "Español");
    game.reset();
    menu.reset();
    std::filesystem::remove_all(dir);
}
