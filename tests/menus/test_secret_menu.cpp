// The hidden console: the title-tap gesture, the statistics, each code's effect on the stored
// files, refusals, the clicks that follow a try, and the keyboard.
#include "menu_test_util.h"

#include <functional>

#include "engine/widgets.h"
#include "menus/secret_menu.h"
#include "shell/startup.h"

using nlohmann::json;
using namespace menutest;

namespace {

// playedForSec holds milliseconds despite its name: 3723500 is 3723 whole seconds, which is 1
// hour, 2 minutes and 3 seconds, the 1:2:3 expected in the statistics.
const json kSaved = {{"lastScene", "cap4_lagoCase"}, {"campaneOn", true}, {"hasDirtyShoes", true},
                     {"playedForSec", 3723500}, {"totalGameOver", 7}};
const json kItems = json::array({{{"name", "phone"}}});

class Console : public MenuTest {
protected:
    void openConsole(bool withSave = true) {
        boot();
        if (withSave) {
            store("gameFile.txt", kSaved);
            store("inventario.txt", kItems);
        }
        // Stored with or without a saved game, and deliberately out of order and incomplete, so
        // the tests can see whether a code keeps the existing entries and their order. It also
        // counts as one save of this file.
        store("unlockedChapters.txt", json::array({"cap3", "cap1"}));
        enterMenu();
        ASSERT_TRUE(menu->openConsole());
    }
    std::string field() {
        auto f = std::dynamic_pointer_cast<engine::TextField>(game->find("secretField"));
        return f ? f->text() : std::string("<no field>");
    }
    void tapTitleAt(const engine::Point& p) { game->tap(p.x, p.y); }
};

TEST_F(Console, ThreeQuickTapsRevealTheIconAndTheSecondTapOnItOpensTheConsole) {
    bootToMenu();
    auto title = game->find("menuTitle");
    auto icon = game->find("menuConsoleIcon");
    const engine::Point c = harness::Game::centreOf(*title);
    EXPECT_DOUBLE_EQ(icon->alpha, 0.01);

    // Two taps, then a pause of more than a second: the count starts again.
    tapTitleAt(c);
    tapTitleAt(c);
    EXPECT_EQ(mainMenu()->titleTapCount(), 2);
    // More than the one second after which an unfinished count goes back to 0.
    game->advanceMs(1100);
    EXPECT_EQ(mainMenu()->titleTapCount(), 0);
    // Off centre but still on the title: the place of a tap doesn't matter, only the title it
    // hits.
    tapTitleAt({c.x + 40, c.y});
    EXPECT_EQ(mainMenu()->titleTapCount(), 1);
    game->advanceMs(1100);

    // Away from the title's centre, so the checks on the icon's position show that it moves to the
    // third tap and not to the title or the first tap.
    const engine::Point third{c.x - 30, c.y + 5};
    tapTitleAt(c);
    tapTitleAt(c);
    tapTitleAt(third);
    EXPECT_EQ(mainMenu()->titleTapCount(), 3);
    EXPECT_DOUBLE_EQ(icon->x, third.x);
    EXPECT_DOUBLE_EQ(icon->y, third.y);
    EXPECT_DOUBLE_EQ(icon->alpha, 1);
    game->advanceMs(1500);
    EXPECT_EQ(mainMenu()->titleTapCount(), 3) << "once at 3 the count is never reset";

    clearSounds();
    tapTitleAt(third);  // the icon's first tap: it lets the tap through to the title (4)
    EXPECT_FALSE(secretMenu::isShowing());
    EXPECT_EQ(mainMenu()->titleTapCount(), 4);
    // The icon lies where the third tap was, so the same point now hits it a second time.
    tapTitleAt(third);
    EXPECT_TRUE(secretMenu::isShowing());
    EXPECT_EQ(played(kClickChannel), std::vector<std::string>{kOkClick}) << "one handler on the icon, one click";
    EXPECT_TRUE(game::actionOnBack);
}

TEST_F(Console, TheStatisticsShowHoursMinutesAndSecondsAndTheGameOvers) {
    openConsole();
    EXPECT_EQ(textOf("stats"), conversation::getStory(1633) + " 1:2:3\n" + conversation::getStory(1634) + " 7");
    // The numbers aren't padded: zero gives 0:0:0, not 00:00:00.
    EXPECT_EQ(secretMenu::statsText(0, 0), conversation::getStory(1633) + " 0:0:0\n" + conversation::getStory(1634) + " 0");
    EXPECT_EQ(textOf("secretHeading"), "- " + conversation::getStory(1632) + " -");
    EXPECT_EQ(textOf("secretPrompt"), conversation::getStory(1635));
    EXPECT_EQ(textOf("secretTry"), conversation::getStory(1449));
    EXPECT_EQ(secretMenu::tastoClose, game->find("tastoClose"));
}

TEST_F(Console, WithoutASavedGameTheStatisticsAreZero) {
    openConsole(false);
    EXPECT_EQ(textOf("stats"), conversation::getStory(1633) + " 0:0:0\n" + conversation::getStory(1634) + " 0");
}

// One code to try. withSave decides whether kSaved and kItems are stored first, accepted is the
// expected outcome, and check looks at the files afterwards. An empty check is allowed and
// skipped.
struct CodeCase {
    const char* name;
    std::string typed;
    bool withSave;
    bool accepted;
    std::function<void(Console&)> check;
};
// Test logs name the case, not its bytes.
void PrintTo(const CodeCase& c, std::ostream* os) { *os << c.name; }


// Joins the Console helpers with the parameter, so each case gets a freshly booted game and its
// own stored files.
class Codes : public Console, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(Codes, TakeEffectInTheStoredFilesOrAreRefused) {
    const CodeCase& c = GetParam();
    openConsole(c.withSave);
    ASSERT_TRUE(menu->typeCode(c.typed));
    EXPECT_EQ(textOf("secretEcho"), c.typed) << "the typed text shows on the gold box";
    // Cleared after the typing, so the exact list of clicks below can come only from the try.
    clearSounds();
    ASSERT_TRUE(menu->tryCode());
    // The result is an optional: empty would mean that no try was made, which differs from a
    // refused one.
    EXPECT_EQ(secretMenu::codeAccepted, std::optional<bool>(c.accepted));
    if (c.accepted) {
        // An accepted code closes the console and gives up the back key; a refused one keeps both,
        // so the player can correct the text.
        EXPECT_FALSE(secretMenu::isShowing());
        EXPECT_EQ(played(kClickChannel), std::vector<std::string>{kOkClick});
        EXPECT_FALSE(game::actionOnBack);
    } else {
        EXPECT_TRUE(secretMenu::isShowing());
        EXPECT_EQ(played(kClickChannel), std::vector<std::string>{kCancelClick});
        EXPECT_EQ(field(), c.typed) << "a refused code stays in the field";
        EXPECT_TRUE(game::actionOnBack);
    }
    EXPECT_EQ(game->currentScene(), "menu") << "codes act through the files, not by leaving";
    if (c.check) c.check(*this);
}

// base is taken by value, so the shared constant kSaved isn't changed for later cases.
json with(json base, const std::string& key, const json& value) {
    base[key] = value;
    return base;
}

// A refused code changes no file.
void unchanged(Console&) {
    EXPECT_EQ(util::loadTable("gameFile.txt"), kSaved);
    EXPECT_EQ(util::loadTable("inventario.txt"), kItems);
    EXPECT_EQ(util::loadTable("unlockedChapters.txt"), json::array({"cap3", "cap1"}));
}
// For codes that need a saved game: the refusal must not create one. Null is what loading gives
// when there is no table.
void stillNoSavedGame(Console&) {
    EXPECT_TRUE(util::loadTable("gameFile.txt").is_null());
    EXPECT_EQ(util::loadTable("unlockedChapters.txt"), json::array({"cap3", "cap1"}));
}

// The SETKEY cases pin down how the text is split at "=": empty pieces are dropped, and exactly
// two must remain after the command. "SETKEY==door==open" leaves door and open and is accepted,
// "SETKEY=a=b=c" leaves three and "SETKEY==" none, and both are refused. Values are stored as
// text, so 5 becomes "5". The last argument makes the test names, which have to be unique and made
// of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    SecretMenu, Codes,
    ::testing::Values(
        CodeCase{"RidePedal", "RIDEPEDAL", true, true,
                 [](Console&) {
                     // Comparing the whole table shows that lastScene is the only key changed.
                     EXPECT_EQ(util::loadTable("gameFile.txt"), with(kSaved, "lastScene", "cap4_bikeRunIntro"));
                     EXPECT_EQ(util::loadTable("inventario.txt"), kItems) << "the inventory stays";
                 }},
        CodeCase{"WaveDrift", "WAVEDRIFT", true, true,
                 [](Console&) {
                     EXPECT_EQ(util::loadTable("gameFile.txt"), with(kSaved, "lastScene", "cap4_lagoGiocoContadino"));
                 }},
        CodeCase{"WaveDrift2", "WAVEDRIFT2", true, true,
                 [](Console&) {
                     EXPECT_EQ(util::loadTable("gameFile.txt"), with(kSaved, "lastScene", "cap4_lagoMotoscafo"));
                 }},
        CodeCase{"RidePedalWithoutASave", "RIDEPEDAL", false, false, stillNoSavedGame},
        CodeCase{"LowerCase", "ridepedal", true, false, unchanged},
        CodeCase{"Nothing", "", true, false, unchanged},
        CodeCase{"Unknown", "OPENSESAME", true, false, unchanged},
        CodeCase{"FreeAllRoom", "FREEALLROOM", false, true,
                 [](Console& t) {
                     // The two entries already there keep their places, and the four missing codes
                     // are added behind them in chapter order.
                     EXPECT_EQ(util::loadTable("unlockedChapters.txt"),
                               json::array({"cap3", "cap1", "cap2", "cap4", "cap5", "cap6"}));
                     // The 1 is the store in openConsole(); the 6 includes cap1 and cap3, which
                     // were already unlocked.
                     EXPECT_EQ(t.saves("unlockedChapters.txt"), 1 + 6) << "written for each of the six codes";
                 }},
        CodeCase{"SetKeyStoresText", "SETKEY=hasDirtyShoes=no", true, true,
                 [](Console&) { EXPECT_EQ(util::loadTable("gameFile.txt"), with(kSaved, "hasDirtyShoes", "no")); }},
        CodeCase{"SetKeyNumberAsText", "SETKEY=ach_books=5", true, true,
                 [](Console&) { EXPECT_EQ(util::loadTable("gameFile.txt")["ach_books"], "5"); }},
        CodeCase{"SetKeySkipsEmptyPieces", "SETKEY==door==open", true, true,
                 [](Console&) { EXPECT_EQ(util::loadTable("gameFile.txt")["door"], "open"); }},
        CodeCase{"SetKeyThreePieces", "SETKEY=a=b=c", true, false, unchanged},
        CodeCase{"SetKeyNoPieces", "SETKEY==", true, false, unchanged},
        CodeCase{"SetKeyWithoutASave", "SETKEY=a=b", false, false, stillNoSavedGame},
        CodeCase{"JumpScene", "JUMPSCENE=cap3_bar", true, true,
                 [](Console&) {
                     // Unlike SETKEY, a jump starts a new table: hasDirtyShoes, playedForSec and
                     // totalGameOver are gone, not carried over.
                     EXPECT_EQ(util::loadTable("gameFile.txt"), (json{{"lastScene", "cap3_bar"}, {"campaneOn", true}}));
                     EXPECT_EQ(util::loadTable("inventario.txt"), json::array()) << "a fresh game has empty pockets";
                 }},
        CodeCase{"JumpSceneWithoutASave", "JUMPSCENE=fineCap6", false, true,
                 [](Console&) { EXPECT_EQ(util::loadTable("gameFile.txt")["lastScene"], "fineCap6"); }},
        CodeCase{"JumpSceneLetterCase", "JUMPSCENE=CAP3_BAR", true, false, unchanged},
        CodeCase{"JumpSceneEpisode", "JUMPSCENE=extra_boss", true, false, unchanged},
        CodeCase{"JumpSceneMenu", "JUMPSCENE=menu", true, false, unchanged}),
    [](const ::testing::TestParamInfo<CodeCase>& info) { return std::string(info.param.name); });

// The click on closing depends on the outcome of the last try, which outlives the console: cancel
// before any try, OK after an accepted one, and cancel again after a refused one.
TEST_F(Console, AfterAnAcceptedCodeCloseClicksOkUntilATryIsRefused) {
    openConsole();
    clearSounds();
    ASSERT_TRUE(menu->closeConsole());
    EXPECT_EQ(played(kClickChannel), std::vector<std::string>{kCancelClick}) << "no try yet";
    EXPECT_FALSE(game::actionOnBack);

    ASSERT_TRUE(menu->openConsole());
    ASSERT_TRUE(menu->typeCode("FREEALLROOM"));
    ASSERT_TRUE(menu->tryCode());
    // The accepted code has closed the console, so it's opened again to hear the closing click;
    // the sounds are cleared after that to leave out the opening click.
    ASSERT_TRUE(menu->openConsole());
    clearSounds();
    ASSERT_TRUE(menu->closeConsole());
    EXPECT_EQ(played(kClickChannel), std::vector<std::string>{kOkClick});

    ASSERT_TRUE(menu->openConsole());
    ASSERT_TRUE(menu->typeCode("NOPE"));
    ASSERT_TRUE(menu->tryCode());
    clearSounds();
    ASSERT_TRUE(menu->closeConsole());
    EXPECT_EQ(played(kClickChannel), std::vector<std::string>{kCancelClick});
}

TEST_F(Console, AJumpOnAMenuBuiltWithoutASaveShowsOnlyAtTheNextEntry) {
    // No saved game means that the menu is built with Continue greyed.
    openConsole(false);
    ASSERT_TRUE(menu->typeCode("JUMPSCENE=cap2"));
    ASSERT_TRUE(menu->tryCode());
    clearSounds();
    // The tap is delivered, but the button still has the state it got when the menu was built,
    // although the jump has written a saved game by now.
    ASSERT_TRUE(menu->tapContinue());
    EXPECT_EQ(played(kEffectChannel), std::vector<std::string>{kChatEnd}) << "the greyed Continue stays greyed";
    EXPECT_EQ(game->currentScene(), "menu");

    // Entering the scene again builds the menu from the stored files, and Continue now finds the
    // saved game at cap2.
    ASSERT_TRUE(game->gotoScene("menu"));
    game->advance();
    ASSERT_TRUE(menu->tapContinue());
    EXPECT_EQ(game->currentScene(), "cap2");
}

TEST_F(Console, BackClosesTheConsole) {
    openConsole();
    clearSounds();
    menu->pressBack();
    EXPECT_FALSE(secretMenu::isShowing());
    // The exact list also shows that one back press gives one click, not one from the key and
    // another from the closing.
    EXPECT_EQ(played(kClickChannel), std::vector<std::string>{kCancelClick});
    EXPECT_FALSE(game::actionOnBack);
}

TEST_F(Console, TheFieldTakesALimitedCodeAndTheShadeTakesTheKeyboardAway) {
    openConsole();
    // Far longer than any code in these tests. The field cuts the text at its limit and doesn't
    // refuse it.
    ASSERT_TRUE(menu->typeCode(std::string(300, 'A')));
    EXPECT_EQ(field().size(), secretMenu::kMaxCodeLength);
    auto f = std::dynamic_pointer_cast<engine::TextField>(game->find("secretField"));
    ASSERT_TRUE(f);
    // Checked first, because losing the focus below means something only if the field had it.
    EXPECT_TRUE(f->hasFocus());
    game->tap(20, 20);  // the dark shade around the panel
    EXPECT_FALSE(f->hasFocus());
    EXPECT_TRUE(secretMenu::isShowing());
}

}  // namespace
