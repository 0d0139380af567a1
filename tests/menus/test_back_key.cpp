// The back key over each of the menu's panels: one press closes the panel on top (with the cancel
// click where the panel's own close has one) and clears the hook, so that the next press is the
// bare menu's again.
#include "menu_test_util.h"

#include <functional>

#include "menus/achievements_list.h"
#include "menus/extra.h"
#include "menus/new_game_confirmation.h"
#include "menus/play_chapter.h"
#include "menus/secret_menu.h"
#include "menus/supporters_club.h"
#include "shell/options_panel.h"
#include "shell/startup.h"

using nlohmann::json;
using namespace menutest;

namespace {

// Drives one scenario over a table of panels: each row knows how to open its panel through the
// menu player, how to tell whether it is up, and whether its close clicks. The test first stores a
// saved game and two unlocked chapters, so that New game asks for confirmation and "cap2" can be
// chosen. It then presses back twice: the panel has to use up the first press, and the second has
// to reach the bare menu, seen by the toast.
struct PanelCase {
    const char* name;
    std::function<bool(harness::MenuPlayer&)> open;
    std::function<bool()> isShown;
    bool cancelClick;  // the close plays the cancel click
};
// Test logs name the case, not its bytes.
void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.name; }


class BackKey : public MenuTest, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(BackKey, ClosesThePanelOnTopOnceAndClearsTheHook) {
    const PanelCase& c = GetParam();
    boot();
    store("gameFile.txt", json{{"lastScene", "cap2"}, {"campaneOn", true}});
    store("unlockedChapters.txt", json::array({"cap1", "cap2"}));
    enterMenu();
    // The reveal is over after 1500 + 700 = 2200 ms, so at 2300 the panel opens over a menu that
    // has settled.
    game->advanceMs(2300);  // the heart after the reveal
    ASSERT_TRUE(c.open(*menu));
    ASSERT_TRUE(c.isShown()) << "opened";
    EXPECT_TRUE(game::actionOnBack);
    // Opening can click on the same channel, as the extras do with the OK click; clearing here
    // leaves only the sound of the close for the comparison below.
    clearSounds();
    menu->pressBack();
    // For the two difficulty rows isShown is true while either layer is up, so false here means
    // that one press took away both the popup and the panel under it.
    EXPECT_FALSE(c.isShown());
    EXPECT_FALSE(game::actionOnBack);
    if (c.cancelClick) {
        // The whole list is compared, so a close that clicked twice would fail as well as a silent
        // one.
        EXPECT_EQ(played(kClickChannel), std::vector<std::string>{kCancelClick});
    }
    EXPECT_EQ(game->eng().scenes().overlayName(), "");
    EXPECT_FALSE(onStage("toast")) << "the press went to the panel";
    EXPECT_EQ(game->currentScene(), "menu");

    menu->pressBack();
    EXPECT_TRUE(onStage("toast")) << "the next press is the bare menu's";
}

// The difficulty question has no isShowing of its own here; it is recognised by the name of the
// shared overlay.
bool overlayShown() { return engine::scenes().overlayName() == "popup"; }

INSTANTIATE_TEST_SUITE_P(
    Menu, BackKey,
    ::testing::Values(
        PanelCase{"NewGameConfirmation", [](harness::MenuPlayer& m) { return m.tapNewGame(); },
                  [] { return newGameConfirmation::isShowing(); }, true},
        PanelCase{"DifficultyOverTheConfirmation",
                  [](harness::MenuPlayer& m) { return m.tapNewGame() && m.confirmNewGame(); },
                  [] { return overlayShown() || newGameConfirmation::isShowing(); }, true},
        PanelCase{"ChapterSelection", [](harness::MenuPlayer& m) { return m.openChapters(); },
                  [] { return playChapter::isShowing(); }, true},
        PanelCase{"DifficultyOverTheChapterSelection",
                  [](harness::MenuPlayer& m) {
                      // The steps are chained with &&, so the first one that fails ends the chain
                      // and the test stops at its ASSERT_TRUE.
                      return m.openChapters() && m.selectChapter("cap2") && m.confirmChapter();
                  },
                  [] { return overlayShown() || playChapter::isShowing(); }, true},
        PanelCase{"Extras", [](harness::MenuPlayer& m) { return m.openExtras(); }, [] { return extra::isShowing(); }, true},
        PanelCase{"AchievementsList", [](harness::MenuPlayer& m) { return m.openAchievements(); },
                  [] { return achievementsList::isShowing(); }, true},
        PanelCase{"Supporters", [](harness::MenuPlayer& m) { return m.openSupporters(); },
                  [] { return supportersClub::isShowing(); }, true},
        PanelCase{"Options", [](harness::MenuPlayer& m) { return m.openOptions(); },
                  [] { return soundOptions::isVisibleNow(); }, false},
        PanelCase{"Console", [](harness::MenuPlayer& m) { return m.openConsole(); },
                  [] { return secretMenu::isShowing(); }, true}),
    [](const ::testing::TestParamInfo<PanelCase>& info) { return std::string(info.param.name); });

}  // namespace
