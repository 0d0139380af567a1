// The prequel's hub and its turn machine: which boys wait at the villa's front in each turn, what
// they say, where the turn goes on, the turn saved on entry and removed at the end; and the prequel
// left half way and resumed from the extras menu in its own record.
#include "tests/menus/menu_test_util.h"

#include <vector>

#include "extras/cap0/cap0.h"
#include "menus/extra.h"
#include "shell/achievements.h"
#include "tests/harness/play_harness.h"

using nlohmann::json;
using namespace menutest;
using namespace cap0::lines;

namespace {

const json kMainGame = {{"lastScene", "cap2"}, {"campaneOn", true}, {"theme", "mainFlute"}};

struct TurnCase {
    const char* what;
    json saved;                        // the turn in the episode record before the hub opens (null: none)
    json step;                         // the hub's parameter (null: none)
    std::vector<const char*> waiting;  // who stands at the villa's front
    int first, last;                   // the run said there
    const char* theme;
    const char* leavesFor;             // where the tap after the last line leads
    json savedAfter;                   // the turn saved once the hub is left
};

void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.what; }

const TurnCase kTurns[] = {
    {"a fresh prequel starts with Junior", nullptr, nullptr, {"junior", "tony", "tommy", "timmy"}, kArrival,
     kArrivalLast, "curioso", "extra_cap0_retro", "Junior"},
    {"a resumed Junior hears the crickets", "Junior", nullptr, {"junior", "tony", "tommy", "timmy"}, kArrival,
     kArrivalLast, "amb_grilli", "extra_cap0_retro", "Junior"},
    {"Tony goes round the back", "Junior", "Tony", {"tony", "tommy", "timmy"}, kTonyTurn, kTonyTurnLast, "amb_grilli",
     "extra_cap0_retro", "Tony"},
    {"Tommy goes down to the basement", "Tony", "Tommy", {"tommy", "timmy"}, kTommyTurn, kTommyTurn, "amb_grilli",
     "extra_cap0_scantinato", "Tommy"},
    {"Timmy goes last", "Tommy", "Timmy", {"timmy"}, kTimmyTurn, kTimmyTurn, "amb_grilli", "extra_cap0_scantinato",
     "Timmy"},
    {"the boss ends it", "Tutti", "Boss", {"junior", "tony", "tommy", "timmy", "child", "boss"}, kBossArrives, kBossLast,
     "curioso", "menu", nullptr},
    {"something that is no turn starts afresh", "Pippo", nullptr, {"junior", "tony", "tommy", "timmy"}, kArrival,
     kArrivalLast, "curioso", "extra_cap0_retro", "Junior"},
};

class PrequelHub : public MenuTest {
protected:
    void SetUp() override {
        boot();
        store("gameFile.txt", kMainGame);
        for (const char* s : {"extra_cap0_retro", "extra_cap0_scantinato"}) standIn(s);
        enterMenu();
        p = std::make_unique<harness::Player>(*game);
    }
    // The prequel opened as the extras menu opens it, on the episode record with saved in it.
    void openHub(const json& saved, const json& step) {
        if (!saved.is_null()) store("extra.txt", json{{"extra_cap0_step", saved}});
        util::isOnExtra = true;
        util::loadGame();
        ASSERT_TRUE(game->gotoScene(cap0::kHub.name, step.is_null() ? json(nullptr) : json{{"step", step}}));
        game->advance();
    }
    // Taps through the run from first to last, each line in its order; then the tap after last.
    void playRun(int first, int last) {
        ASSERT_TRUE(p->waitForLine(first, 30 * 6)) << p->where();
        for (int line = first; line < last; ++line) {
            ASSERT_TRUE(p->lineReady(line)) << p->where();
            p->tapMessage();
            ASSERT_TRUE(p->waitForLine(line + 1, 30 * 6)) << p->where();
        }
        p->tapMessage();
    }
    bool achievementStored() {
        return achievements::isUnlocked(achievements::keyAt(cap0::kAchievement), stored("unlockedAchievements.txt"));
    }
    std::unique_ptr<harness::Player> p;
};

class TurnMachine : public PrequelHub, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TurnMachine, EachTurnShowsItsBoysSaysItsLinesAndGoesOn) {
    const TurnCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(openHub(c.saved, c.step));
    for (const char* who : {"junior", "tony", "tommy", "timmy", "child", "boss"}) {
        SCOPED_TRACE(who);
        const bool waits = std::find_if(c.waiting.begin(), c.waiting.end(),
                                        [&](const char* w) { return std::string(w) == who; }) != c.waiting.end();
        auto o = game->find(who);
        ASSERT_TRUE(o);
        EXPECT_EQ(o->alpha > 0, waits);
    }
    EXPECT_EQ(util::getVar("theme"), c.theme);
    EXPECT_EQ(util::getLastSceneExtra(cap0::kHub.name), std::optional<std::string>(cap0::kHub.name));
    p->tapMessage();  // a tap before the first line does nothing
    ASSERT_NO_FATAL_FAILURE(playRun(c.first, c.last));
    ASSERT_TRUE(p->waitForScene(c.leavesFor, 30 * 5)) << p->where();
    if (c.savedAfter.is_null()) {
        EXPECT_FALSE(util::extraData.contains("extra_cap0_step")) << "the turn is removed at the end";
    } else {
        EXPECT_EQ(util::extraData.value("extra_cap0_step", json()), c.savedAfter);
        EXPECT_EQ(stored("extra.txt").value("extra_cap0_step", json()), c.savedAfter);
    }
    EXPECT_EQ(stored("gameFile.txt"), kMainGame) << "the main saved game is not touched";
    EXPECT_TRUE(game->missingTextIds().empty());
}

INSTANTIATE_TEST_SUITE_P(Turns, TurnMachine, ::testing::ValuesIn(kTurns));

TEST_F(PrequelHub, JuniorWalksOffWhileHeSaysHeGoesFirst) {
    ASSERT_NO_FATAL_FAILURE(openHub(nullptr, nullptr));
    auto junior = game->find("junior");
    ASSERT_TRUE(p->tapUntilLine(kJuniorGoes - 1)) << p->where();
    EXPECT_DOUBLE_EQ(junior->x, engine::centerX() + 60) << "the first of the four stops at the centre + 60";
    p->tapMessage();
    ASSERT_TRUE(p->waitForLine(kJuniorGoes)) << p->where();
    EXPECT_LT(junior->x, engine::centerX() + 60);
    game->advanceMs(5000);
    EXPECT_LT(junior->x, 0) << "gone off the left edge";
}

TEST_F(PrequelHub, TheBossEndsThePrequelOnceAndTheExtrasMenuComesBack) {
    ASSERT_NO_FATAL_FAILURE(openHub("Tutti", "Boss"));
    EXPECT_TRUE(onStage("childsJacket"));
    ASSERT_NO_FATAL_FAILURE(playRun(kBossArrives, kBossLast));
    game->advanceMs(1000);
    EXPECT_EQ(game->currentScene(), cap0::kHub.name) << "the fade to black first";
    ASSERT_TRUE(p->waitForScene("menu", 30 * 2)) << p->where();
    EXPECT_TRUE(extra::isShowing());
    EXPECT_TRUE(achievementStored());
    EXPECT_EQ(util::getLastSceneExtra(cap0::kHub.name), std::optional<std::string>(cap0::kHub.name))
        << "the next start is a fresh prequel from the hub";
    // The second end shows no card.
    game->advanceMs(6000);
    ASSERT_TRUE(menu->selectEpisode(cap0::kHub.name));
    ASSERT_TRUE(menu->confirmEpisode());
    ASSERT_EQ(game->currentScene(), cap0::kHub.name);
    EXPECT_EQ(util::getVar("extra_cap0_step"), "Junior") << "a fresh prequel";
    game->eng().scenes().removeScene(cap0::kHub.name);
    ASSERT_TRUE(game->gotoScene(cap0::kHub.name, json{{"step", "Boss"}}));
    game->advance();
    ASSERT_NO_FATAL_FAILURE(playRun(kBossArrives, kBossLast));
    ASSERT_TRUE(p->waitForScene("menu", 30 * 3)) << p->where();
    EXPECT_TRUE(achievements::shownCards().empty()) << "no second card";
}

// The prequel left by the exit button and chosen again: it resumes where it was, from its own
// record, and the main saved game never changes.
TEST_F(PrequelHub, LeftHalfWayItResumesInItsOwnRecord) {
    ASSERT_TRUE(menu->openExtras());
    ASSERT_TRUE(menu->selectEpisode(cap0::kHub.name));
    ASSERT_TRUE(menu->confirmEpisode());
    ASSERT_EQ(game->currentScene(), cap0::kHub.name);
    EXPECT_EQ(util::getVar("theme"), "curioso");
    ASSERT_TRUE(p->tapUntilLine(kArrival + 3)) << p->where();
    ASSERT_TRUE(game->tap("tastoExit"));
    game->advanceMs(500);
    ASSERT_TRUE(game->tap("tastoExit"));
    game->advance(2);
    ASSERT_EQ(game->currentScene(), "menu");
    EXPECT_FALSE(util::isOnExtra);
    EXPECT_EQ(stored("gameFile.txt"), kMainGame);
    EXPECT_EQ(util::getVar("theme"), "mainFlute") << "the main record is the one in use again";
    EXPECT_EQ(stored("extra.txt").value("extra_cap0_step", json()), "Junior");
    ASSERT_TRUE(menu->openExtras());
    ASSERT_TRUE(menu->selectEpisode(cap0::kHub.name));
    ASSERT_TRUE(menu->confirmEpisode());
    ASSERT_EQ(game->currentScene(), cap0::kHub.name);
    EXPECT_EQ(util::getVar("extra_cap0_step"), "Junior");
    EXPECT_EQ(util::getVar("theme"), "amb_grilli") << "a resumed turn plays the crickets";
    ASSERT_TRUE(p->waitForLine(kArrival, 30 * 5)) << p->where();
    EXPECT_EQ(stored("gameFile.txt"), kMainGame);
}

}  // namespace
