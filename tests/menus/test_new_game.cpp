// New game from the main menu: the confirmation over an existing saved game, the difficulty
// question, the fresh saved game and the empty inventory, and the back key at each step.
#include "menu_test_util.h"

#include "menus/new_game_confirmation.h"
#include "shell/startup.h"

using nlohmann::json;
using namespace menutest;

namespace {

const json kOldGame = {{"lastScene", "cap3"}, {"campaneOn", false}, {"occhialiTaken", true}, {"playedForSec", 5000}};
const json kOldItems = json::array({{{"name", "occhiali"}, {"description", 1384}}});

// A fresh saved game: chapter 1's card has run on it (it records what it records), but nothing of
// the old game is left.
void expectFreshGame(const json& saved) {
    ASSERT_TRUE(saved.is_object());
    EXPECT_EQ(saved["lastScene"], "cap1");
    EXPECT_EQ(saved["campaneOn"], true);
    for (const char* old : {"occhialiTaken", "playedForSec"}) EXPECT_FALSE(saved.contains(old)) << old;
}

class NewGame : public MenuTest {
protected:
    void withOldGame() {
        boot();
        store("gameFile.txt", kOldGame);
        store("inventario.txt", kOldItems);
        enterMenu();
    }
};

TEST_F(NewGame, FirstRunAsksTheDifficultyAtOnceAndStartsChapterOneEmptyHanded) {
    boot();
    store("inventario.txt", kOldItems);  // items without a readable saved game
    enterMenu();
    clearSounds();
    ASSERT_TRUE(menu->tapNewGame());
    EXPECT_FALSE(onStage("newGameConfirmation")) << "no saved game: no confirmation";
    ASSERT_EQ(game->eng().scenes().overlayName(), "popup");
    EXPECT_EQ(textOf("popupTitle"), conversation::getStory(1700));
    EXPECT_EQ(textOf("popupDescr"), conversation::getStory(1701));
    EXPECT_EQ(textOf("popupEasy"), conversation::getStory(1702));
    EXPECT_EQ(lastPlayed(kClickChannel), kOkClick);
    EXPECT_TRUE(game::actionOnBack) << "the back key withdraws the question";

    ASSERT_TRUE(menu->chooseDifficulty(false));
    EXPECT_EQ(game->currentScene(), "cap1");
    expectFreshGame(stored("gameFile.txt"));
    EXPECT_EQ(stored("inventario.txt"), json::array()) << "a new game never inherits old items";
    EXPECT_EQ(stored("settings.txt")["easyMode"], false);
    EXPECT_FALSE(game::actionOnBack);
}

TEST_F(NewGame, OverASavedGameTheConfirmationAsksFirst) {
    withOldGame();
    clearSounds();
    ASSERT_TRUE(menu->tapNewGame());
    ASSERT_TRUE(onStage("newGameConfirmation"));
    EXPECT_EQ(textOf("newGameText"), conversation::getStory(232));
    EXPECT_EQ(textOf("newGameConfirm"), conversation::getStory(233));
    EXPECT_EQ(textOf("newGameCancel"), conversation::getStory(234));
    EXPECT_LT(game->find("newGameConfirm")->x, game->eng().centerX());
    EXPECT_GT(game->find("newGameCancel")->x, game->eng().centerX());
    EXPECT_EQ(lastPlayed(kClickChannel), kOkClick);
    EXPECT_EQ(game->eng().scenes().overlayName(), "");

    // The shade swallows a tap on the menu beneath.
    game->tap("menuExtras");
    EXPECT_FALSE(onStage("extra"));
}

TEST_F(NewGame, CancelKeepsEverything) {
    withOldGame();
    ASSERT_TRUE(menu->tapNewGame());
    clearSounds();
    ASSERT_TRUE(menu->cancelNewGame());
    EXPECT_FALSE(newGameConfirmation::isShowing());
    EXPECT_EQ(lastPlayed(kClickChannel), kCancelClick);
    EXPECT_FALSE(game::actionOnBack);
    EXPECT_EQ(stored("gameFile.txt"), kOldGame);
    EXPECT_EQ(stored("inventario.txt"), kOldItems);
    EXPECT_EQ(game->currentScene(), "menu");
}

TEST_F(NewGame, ConfirmThenEasyStartsAFreshGameWithEmptyPockets) {
    withOldGame();
    ASSERT_TRUE(menu->tapNewGame());
    ASSERT_TRUE(menu->confirmNewGame());
    ASSERT_EQ(game->eng().scenes().overlayName(), "popup") << "the question comes over the confirmation";
    EXPECT_TRUE(newGameConfirmation::isShowing());
    ASSERT_TRUE(menu->chooseDifficulty(true));
    EXPECT_EQ(game->currentScene(), "cap1");
    expectFreshGame(stored("gameFile.txt"));
    EXPECT_EQ(stored("inventario.txt"), json::array());
    EXPECT_EQ(stored("settings.txt")["easyMode"], true);
    EXPECT_TRUE(util::easyMode());
    EXPECT_FALSE(game::actionOnBack);
    EXPECT_FALSE(newGameConfirmation::isShowing());
}

TEST_F(NewGame, BackDuringTheQuestionWithdrawsItAndTheConfirmationAndStartsNothing) {
    withOldGame();
    ASSERT_TRUE(menu->tapNewGame());
    ASSERT_TRUE(menu->confirmNewGame());
    clearSounds();
    menu->pressBack();
    EXPECT_EQ(game->eng().scenes().overlayName(), "");
    EXPECT_FALSE(newGameConfirmation::isShowing());
    EXPECT_EQ(lastPlayed(kClickChannel), kCancelClick);
    EXPECT_FALSE(game::actionOnBack);
    game->advanceMs(1000);
    EXPECT_EQ(game->currentScene(), "menu");
    EXPECT_EQ(stored("gameFile.txt"), kOldGame);
    EXPECT_EQ(stored("inventario.txt"), kOldItems);
    // A second press is the bare menu's again: the leave toast.
    menu->pressBack();
    EXPECT_TRUE(onStage("toast"));
}

TEST_F(NewGame, BackOnTheConfirmationClosesItOnce) {
    withOldGame();
    ASSERT_TRUE(menu->tapNewGame());
    clearSounds();
    menu->pressBack();
    EXPECT_FALSE(newGameConfirmation::isShowing());
    EXPECT_EQ(played(kClickChannel), std::vector<std::string>{kCancelClick});
    EXPECT_FALSE(game::actionOnBack);
}

TEST_F(NewGame, BackInTheHalfSecondAfterOkStillStartsNothing) {
    // The OK press starts the popup's 500 ms close; a back press within it withdraws the question
    // before its callback, so nothing starts and nothing is written.
    withOldGame();
    ASSERT_TRUE(menu->tapNewGame());
    ASSERT_TRUE(menu->confirmNewGame());
    ASSERT_TRUE(game->tap("popupOk"));
    menu->pressBack();
    game->advanceMs(1000);
    EXPECT_EQ(game->currentScene(), "menu");
    EXPECT_EQ(stored("gameFile.txt"), kOldGame);
}

}  // namespace
