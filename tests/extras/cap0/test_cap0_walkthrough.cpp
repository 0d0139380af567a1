// The prequel played whole from the extras menu, through the player's actions only: Junior caged,
// Tony through the iron door, Tommy stuck in the arch, Timmy freeing the chained boy, the cage game
// of the four, the boss at the villa's front, and the extras menu again with the achievement. The
// main saved game is never touched.
#include "tests/menus/menu_test_util.h"

#include "extras/cap0/cap0.h"
#include "menus/extra.h"
#include "shell/achievements.h"
#include "tests/extras/cap0/cap0_steps.h"

using nlohmann::json;
using namespace menutest;

namespace {

const json kMainGame = {{"lastScene", "cap3"}, {"campaneOn", true}, {"theme", "mainFlute"}};

class PrequelWalkthrough : public MenuTest {};

TEST_F(PrequelWalkthrough, FromTheExtrasMenuToTheBossAndBack) {
    boot();
    store("gameFile.txt", kMainGame);
    enterMenu();
    harness::Player p(*game);
    ASSERT_TRUE(menu->openExtras());
    ASSERT_TRUE(menu->selectEpisode(cap0::kHub.name));
    ASSERT_TRUE(menu->confirmEpisode());
    ASSERT_EQ(game->currentScene(), cap0::kHub.name);
    struct Stage {
        const char* what;
        void (*play)(harness::Player&);
        const char* turnAfter;
    };
    const Stage stages[] = {
        {"the hub, Junior's turn", cap0steps::hubJunior, "Junior"},
        {"the garden, Junior's turn", cap0steps::gardenJunior, "Junior"},
        {"the basement, Junior's turn", cap0steps::basementJunior, "Tony"},
        {"the hub, Tony's turn", cap0steps::hubTony, "Tony"},
        {"the garden, Tony's turn", cap0steps::gardenTony, "Tony"},
        {"the basement, Tony's turn", cap0steps::basementTony, "Tony"},
        {"the storeroom, Tony's turn", cap0steps::storeroomTony, "Tommy"},
        {"the hub, Tommy's turn", cap0steps::hubTommy, "Tommy"},
        {"the basement, Tommy's turn", cap0steps::basementTommy, "Tommy"},
        {"the storeroom, Tommy's turn", cap0steps::storeroomTommy, "Timmy"},
        {"the hub, Timmy's turn", cap0steps::hubTimmy, "Timmy"},
        {"the basement, Timmy's turn", cap0steps::basementTimmy, "Timmy"},
        {"the storeroom, Timmy's turn", cap0steps::storeroomTimmy, "Tutti"},
        {"the cage game", cap0steps::basementTogether, "Boss"},
    };
    for (const Stage& s : stages) {
        SCOPED_TRACE(s.what);
        ASSERT_NO_FATAL_FAILURE(s.play(p));
        EXPECT_EQ(util::getVar(cap0::kStep.key), s.turnAfter);
        EXPECT_EQ(util::getLastSceneExtra(cap0::kHub.name), std::optional<std::string>(game->currentScene()))
            << "each prequel scene is the resume point";
        EXPECT_EQ(stored("gameFile.txt"), kMainGame) << "the main saved game is not touched";
    }
    ASSERT_NO_FATAL_FAILURE(cap0steps::hubBoss(p));
    EXPECT_TRUE(extra::isShowing());
    EXPECT_FALSE(util::isOnExtra);
    EXPECT_TRUE(achievements::isUnlocked(achievements::keyAt(cap0::kAchievement), stored("unlockedAchievements.txt")));
    EXPECT_FALSE(stored("extra.txt").contains(cap0::kStep.key)) << "no prequel in progress";
    EXPECT_EQ(stored("gameFile.txt"), kMainGame);
    EXPECT_TRUE(game->missingTextIds().empty());
}

// Left in the middle of Tony's turn in the basement and chosen again from the extras menu: the
// basement plays Tony's part afresh, with only Nelsa in his pockets, from the episode record.
TEST_F(PrequelWalkthrough, ResumedInTonysBasementItAsksForTheKeyAgain) {
    boot();
    store("gameFile.txt", kMainGame);
    enterMenu();
    harness::Player p(*game);
    ASSERT_TRUE(menu->openExtras());
    ASSERT_TRUE(menu->selectEpisode(cap0::kHub.name));
    ASSERT_TRUE(menu->confirmEpisode());
    ASSERT_NO_FATAL_FAILURE(cap0steps::hubJunior(p));
    ASSERT_NO_FATAL_FAILURE(cap0steps::gardenJunior(p));
    ASSERT_NO_FATAL_FAILURE(cap0steps::basementJunior(p));
    ASSERT_NO_FATAL_FAILURE(cap0steps::hubTony(p));
    ASSERT_NO_FATAL_FAILURE(cap0steps::gardenTony(p));
    ASSERT_NO_FATAL_FAILURE(cap0steps::playRun(p, cap0::lines::kTonyCellar, cap0::lines::kTonyCellarLast));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.walkTo(engine::contentWidth() * 6 / 7 - 30)) << p.where();
    game->advance(2);
    p.pressAction();
    ASSERT_NO_FATAL_FAILURE(cap0steps::playRun(p, cap0::lines::kKeyThroughTheBars, cap0::lines::kKeyGiven));
    EXPECT_EQ(p.inventoryNames(), (std::vector<std::string>{"nelsa", "key"}));
    ASSERT_TRUE(game->tap("tastoExit"));
    game->advanceMs(500);
    ASSERT_TRUE(game->tap("tastoExit"));
    game->advance(2);
    ASSERT_EQ(game->currentScene(), "menu");
    EXPECT_EQ(stored("gameFile.txt"), kMainGame);
    ASSERT_TRUE(menu->openExtras());
    ASSERT_TRUE(menu->selectEpisode(cap0::kHub.name));
    ASSERT_TRUE(menu->confirmEpisode());
    ASSERT_EQ(game->currentScene(), cap0::kBasement.name) << "back where it was left";
    ASSERT_TRUE(p.waitForLine(cap0::lines::kTonyCellar, 30 * 5)) << p.where();
    EXPECT_EQ(p.inventoryNames(), std::vector<std::string>{"nelsa"}) << "the key must be asked for again";
    EXPECT_EQ(util::getVar(cap0::kStep.key), "Tony");
    EXPECT_EQ(stored("gameFile.txt"), kMainGame);
}

}  // namespace
