// The title cards of chapters 2 to 6: what each records, its title, its theme and its pictures,
// the way on to the chapter's first scene, and a card whose chapter is not built yet.
#include "menu_test_util.h"

#include "engine/filter.h"
#include "play/personaggi.h"

using nlohmann::json;
using namespace menutest;

namespace {

struct Card {
    const char* scene;
    int chapter;
    int title;
    const char* theme;
    const char* first;
    double leaveMs;  // from the card's entry to its first scene
};
// Test logs name the case, not its bytes.
void PrintTo(const Card& c, std::ostream* os) { *os << c.scene; }


const Card kCards[] = {
    {"cap2", 2, 267, "mainFlute", "cap2_anacletoForrest", 7000},
    {"cap3", 3, 374, "mainPiano", "cap3_istitutoIngresso", 7000},
    {"cap4", 4, 576, "mainXilo", "cap4_lagoPanoramica", 3000 + 7000},
    {"cap5", 5, 809, "mainStrings", "cap5_ospizioIngresso", 7000},
    {"cap6", 6, 1135, "mainFlute", "cap6_stradaTonya", 7000},
};

class TitleCards : public MenuTest, public ::testing::WithParamInterface<Card> {
protected:
    // A chapter start from the menu: a fresh saved game, then the card by name.
    void enterCard(bool firstSceneThere, json saved = json{{"lastScene", "cap1"}, {"campaneOn", true}}) {
        bootToMenu();
        if (firstSceneThere) standIn(GetParam().first);
        store("gameFile.txt", saved);
        util::loadGame();
        game->eng().scenes().removeScene("menu");
        ASSERT_TRUE(game->gotoScene(GetParam().scene));
        entered = game->nowMs();
    }
    double entered = 0;
};

TEST_P(TitleCards, RecordTheChapterShowItsTitleAndOpenItsFirstScene) {
    const Card& c = GetParam();
    enterCard(true);
    json saved = stored("gameFile.txt");
    EXPECT_EQ(saved["lastScene"], c.scene);
    EXPECT_EQ(saved["playedFrom"], c.chapter);
    EXPECT_EQ(saved["theme"], c.theme);
    EXPECT_EQ(util::currScene, c.scene);
    EXPECT_EQ(stored("unlockedChapters.txt"), json::array({c.scene}));
    EXPECT_EQ(textOf("chapterTitle"), conversation::getStory(c.title));
    EXPECT_TRUE(onStage("chapterToast"));

    while (game->nowMs() + 1e-6 < entered + c.leaveMs - engine::kFrameMs) game->advance();
    EXPECT_EQ(game->currentScene(), c.scene) << "the card stays its time";
    game->advanceMs(3 * engine::kFrameMs);
    EXPECT_EQ(game->currentScene(), c.first);
    EXPECT_EQ(stored("unlockedChapters.txt"), json::array({c.scene})) << "unlocked once";
}

TEST_P(TitleCards, KeepTheChapterAPlayerFirstPlayedFrom) {
    enterCard(true, json{{"lastScene", "cap1"}, {"campaneOn", true}, {"playedFrom", 1}});
    EXPECT_EQ(stored("gameFile.txt")["playedFrom"], 1);
}

// The chapter is not in this build: the card shows its time, then takes the player back to the
// menu with one console line, and stays the resume point.
TEST_P(TitleCards, GoBackToTheMenuWhileTheChapterIsNotBuilt) {
    const Card& c = GetParam();
    bootToMenu();
    if (game->eng().scenes().isRegistered(c.first)) GTEST_SKIP() << c.first << " is built";
    store("gameFile.txt", json{{"lastScene", "cap1"}, {"campaneOn", true}});
    util::loadGame();
    game->eng().scenes().removeScene("menu");
    ASSERT_TRUE(game->gotoScene(c.scene));
    const double entered = game->nowMs();
    while (game->nowMs() + 1e-6 < entered + c.leaveMs - engine::kFrameMs) game->advance();
    EXPECT_EQ(game->currentScene(), c.scene) << "the card stays its time";
    EXPECT_TRUE(onStage("chapterTitle"));
    game->advanceMs(500);
    EXPECT_EQ(game->currentScene(), "menu");
    EXPECT_EQ(consoleCount("Title card: the first scene \"" + std::string(c.first) + "\" of chapter " +
                           std::to_string(c.chapter) + " is not in this build; back to the menu"),
              1);
    EXPECT_EQ(consoleCount("there is no scene named"), 0) << "the card never goes to nothing";
    EXPECT_EQ(stored("gameFile.txt")["lastScene"], c.scene);
    EXPECT_TRUE(mainMenu() && mainMenu()->canContinue());
}

// A fresh launch (the real start-up), then Continue into a card: the button bar and the bands are
// on screen from the card's first frame, above its picture; the exit button, pressed twice, goes
// back to the menu, and Continue comes back to the card.
TEST_P(TitleCards, HaveTheButtonBarFromTheirFirstFrameOnAFreshLaunch) {
    const Card& c = GetParam();
    boot();
    store("gameFile.txt", json{{"lastScene", c.scene}, {"campaneOn", true}});
    enterMenu();
    EXPECT_FALSE(game->find("tastoExit")) << "nothing of the bar before a scene in play";
    ASSERT_TRUE(menu->tapContinue());
    ASSERT_EQ(game->currentScene(), c.scene);
    auto* card = game->eng().scenes().current();
    for (const char* name : {"tastoExit", "tastoAlert", "tastoInventario", "tastoLeft", "tastoRight"}) {
        SCOPED_TRACE(name);
        auto o = game->find(name);
        ASSERT_TRUE(o && o->isOnStage());
        EXPECT_GT(harness::stageIndexOf(*o), harness::stageIndexOf(*card->view()));
    }
    EXPECT_EQ(game->findAll("storyboardBand").size(), 4u);
    for (const auto& band : game->findAll("storyboardBand"))
        EXPECT_GT(harness::stageIndexOf(*band), harness::stageIndexOf(*card->view()));

    ASSERT_TRUE(game->tap("tastoExit"));
    EXPECT_EQ(game->currentScene(), c.scene) << "the first press only asks";
    game->advanceMs(500);
    ASSERT_TRUE(game->tap("tastoExit"));
    game->advance(2);
    EXPECT_EQ(game->currentScene(), "menu");
    ASSERT_TRUE(menu->tapContinue());
    EXPECT_EQ(game->currentScene(), c.scene);
}

INSTANTIATE_TEST_SUITE_P(Chapters, TitleCards, ::testing::ValuesIn(kCards),
                         [](const ::testing::TestParamInfo<Card>& info) { return std::string(info.param.scene); });

class CardPictures : public MenuTest {
protected:
    void enter(const std::string& scene, const std::string& firstScene = "") {
        bootToMenu();
        if (!firstScene.empty()) standIn(firstScene);
        store("gameFile.txt", json{{"lastScene", "cap1"}, {"campaneOn", true}});
        util::loadGame();
        game->eng().scenes().removeScene("menu");
        ASSERT_TRUE(game->gotoScene(scene));
    }
    static double sepiaOf(const engine::DisplayObjectPtr& o) {
        return o && o->filter() ? o->filter()->param("intensity") : -1;
    }
};

TEST_F(CardPictures, ChapterTwoPlantsFourRowsOfBushesThatTakeTheirColoursWithTheForest) {
    enter("cap2");
    auto bushes = game->findAll("cap2Bush");
    // Row r holds 18 + 2r bushes at 15i - 10, those left of 70 % of the width.
    size_t expected = 0;
    const double limit = 0.7 * game->eng().contentWidth();
    for (int r = 1; r <= 4; ++r)
        for (int i = 1; i <= 18 + 2 * r; ++i)
            if (15.0 * i - 10 < limit) ++expected;
    EXPECT_EQ(bushes.size(), expected);
    auto bg = game->find("cap2Background");
    EXPECT_DOUBLE_EQ(sepiaOf(bg), 1);
    EXPECT_DOUBLE_EQ(sepiaOf(bushes.front()), 1);
    EXPECT_DOUBLE_EQ(bushes.front()->alpha, 0.8);
    EXPECT_DOUBLE_EQ(bushes.front()->xScale, 0.5);
    game->advanceMs(3100);
    EXPECT_DOUBLE_EQ(sepiaOf(bg), 0);
    EXPECT_DOUBLE_EQ(sepiaOf(bushes.back()), 0);
}

TEST_F(CardPictures, ChapterFourShrinksThePhotographAndFadesTheBoathouseIn) {
    enter("cap4");
    auto bg = game->find("cap4Background");
    auto photo = game->find("cap4Photo");
    ASSERT_TRUE(bg && photo);
    EXPECT_DOUBLE_EQ(bg->alpha, 0);
    EXPECT_DOUBLE_EQ(photo->xScale, 2);
    EXPECT_DOUBLE_EQ(sepiaOf(photo), 0.9);
    game->advanceMs(2900);
    EXPECT_GT(bg->alpha, 0.9);
    EXPECT_DOUBLE_EQ(sepiaOf(bg), 1) << "the colours come after the opening";
    game->advanceMs(200);
    EXPECT_DOUBLE_EQ(bg->alpha, 1);
    EXPECT_DOUBLE_EQ(photo->xScale, 1);
    EXPECT_DOUBLE_EQ(photo->y, game->eng().centerY() + 50);
    EXPECT_LT(sepiaOf(bg), 1);
    game->advanceMs(2000);
    EXPECT_DOUBLE_EQ(sepiaOf(bg), 0);
    EXPECT_DOUBLE_EQ(photo->alpha, 0);
}

TEST_F(CardPictures, ChapterSixSnowsOnTheStreetAndStopsWhenItLeaves) {
    enter("cap6", "cap6_stradaTonya");
    EXPECT_TRUE(util::isSnowing());
    EXPECT_EQ(engine::recordingAudio()->playingOn(5), "sound/lightBuzz.wav");
    auto tonya = std::dynamic_pointer_cast<engine::SpriteObject>(game->find("cap6Tonya"));
    ASSERT_TRUE(tonya);
    EXPECT_EQ(tonya->sequence(), "standstay");
    EXPECT_DOUBLE_EQ(tonya->x, game->eng().centerX() - 60);
    auto bar = game->find("cap6Bar");
    game->advance(30);
    EXPECT_LT(bar->alpha, 1) << "the neon dims after 25 frames";
    game->advanceMs(7200);
    EXPECT_EQ(game->currentScene(), "cap6_stradaTonya");
    game->advance();
    // The card took its set with it: what snows, buzzes and stands there now is the abduction's.
    EXPECT_FALSE(game->find("cap6Front"));
    EXPECT_EQ(game->findAll("cap6Tonya").size(), 1u);
    EXPECT_EQ(game->findAll("cap6Bar").size(), 1u);
    EXPECT_EQ(personaggi::personaggiAttivi().size(), 1u) << "Tonya, once";
}

}  // namespace
