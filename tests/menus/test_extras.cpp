// The extras menu and the bonus episodes: six open rows, the start of an episode on the episode
// record (and the prequel's resume scene), the way back with goToExtra, and an episode this build
// does not have.
#include "menu_test_util.h"

#include "menus/extra.h"
#include "shell/startup.h"

using nlohmann::json;
using namespace menutest;

namespace {

// Starts the bonus episodes from the extras panel and checks which of two records is in use:
// gameFile.txt for the main game, extra.txt for the episodes. Choosing a row sets
// extra::selectedChapter, confirming switches util::isOnExtra on and opens the scene, and the next
// menu entry switches it off again. The values in kMainGame serve as markers: found in the wrong
// record, or changed in the right one, they show that the two were mixed.
const json kMainGame = {{"lastScene", "cap2"}, {"campaneOn", true}, {"theme", "mainFlute"}};

class Extras : public MenuTest {
protected:
    void open(harness::Options o = {}) {
        boot(o);
        store("gameFile.txt", kMainGame);
        // "extra_zombie" is left out on purpose: the test of an episode that is not there needs it
        // unregistered.
        for (const char* s : {"extra_boss", "extra_cap0_intro", "extra_cap0_room"}) standIn(s);
        enterMenu();
        clearSounds();
        ASSERT_TRUE(menu->openExtras());
        ASSERT_TRUE(extra::isShowing());
    }
};

TEST_F(Extras, SixEpisodesAllOpenWithTheirTitles) {
    harness::Options o;
    o.lang = "it-IT";
    open(o);
    EXPECT_EQ(lastPlayed(kClickChannel), kOkClick);
    EXPECT_EQ(textOf("extraHeading"), "- " + conversation::getStory(1366) + " -");
    const char* codes[] = {"extra_boss", "extra_cap0_intro", "extra_ipzia", "extra_zombie", "extra_xmas", "extra_summer"};
    // Story text ids in the order of codes; 0 marks the row whose title is a fixed string and not
    // a story text.
    const int titles[] = {1371, 1368, 1370, 1369, 20046, 0};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(codes[i]);
        auto row = game->find(std::string("episodeRow_") + codes[i]);
        ASSERT_TRUE(row);
        // Rows stand 85 apart from 40 down: the first at 40, the third at 40 + 85 * 2 = 210, the
        // sixth at 465.
        EXPECT_DOUBLE_EQ(row->y, 40 + 85 * i);
        EXPECT_DOUBLE_EQ(row->alpha, 1);
        EXPECT_TRUE(game->find(std::string("episodeRowChoose_") + codes[i]));
        EXPECT_FALSE(game->find(std::string("episodeRowLock_") + codes[i]));
        const std::string title = textOf(std::string("episodeRowTitle_") + codes[i]);
        if (titles[i])
            EXPECT_EQ(title, conversation::getStory(titles[i]));
        else
            EXPECT_EQ(title, "*NEW* Surfing in Varedze *NEW*") << "the same in every language";
    }
    clearSounds();
    // No row has been selected yet, so the confirm is answered with "chatEnd", the sound of a
    // refusal.
    ASSERT_TRUE(menu->confirmEpisode());
    EXPECT_EQ(played(kEffectChannel), std::vector<std::string>{kChatEnd});
}

TEST_F(Extras, AnEpisodeStartsOnTheEpisodeRecordWithSilence) {
    open();
    ASSERT_TRUE(menu->selectEpisode("extra_boss"));
    EXPECT_EQ(extra::selectedChapter, std::optional<std::string>("extra_boss"));
    ASSERT_TRUE(menu->confirmEpisode());
    EXPECT_EQ(game->currentScene(), "extra_boss");
    EXPECT_TRUE(util::isOnExtra);
    // The episode record, created on the way in with the silent theme; the episode then plays its own.
    const json record = stored("extra.txt");
    // Checked first because value() and contains() below need an object; a record that was never
    // written would come back as null.
    ASSERT_TRUE(record.is_object());
    EXPECT_NE(record.value("theme", json()), "mainFlute") << "the episode's theme, not the main game's";
    EXPECT_FALSE(record.contains("lastScene")) << "nothing of the main record copied";
    // The whole object is compared, so a key added to the main record would fail as much as a
    // changed one.
    EXPECT_EQ(stored("gameFile.txt"), kMainGame) << "the main saved game is not touched";
    EXPECT_FALSE(extra::isShowing());
    // Selection and back hook are cleared on the way out; left set, they would still be there at
    // the next menu entry.
    EXPECT_FALSE(extra::selectedChapter);
    EXPECT_FALSE(game::actionOnBack);
}

TEST_F(Extras, ThePrequelResumesAtItsSavedScene) {
    boot();
    // The resume scene sits under "lastScene_" plus the episode's code, so the key differs from
    // the plain "lastScene" of the main game.
    store("extra.txt", json{{"lastScene_extra_cap0_intro", "extra_cap0_room"}, {"extra_turn", "Tony"}});
    for (const char* s : {"extra_cap0_intro", "extra_cap0_room"}) standIn(s);
    enterMenu();
    ASSERT_TRUE(menu->openExtras());
    ASSERT_TRUE(menu->selectEpisode("extra_cap0_intro"));
    ASSERT_TRUE(menu->confirmEpisode());
    EXPECT_EQ(game->currentScene(), "extra_cap0_room");
    // The variable was stored only in extra.txt, so reading it back shows that getVar() now looks
    // at the episode record.
    EXPECT_EQ(util::getVar("extra_turn"), "Tony") << "the episode's own variables";
}

// A resume scene that is no room (the popup, the menu) starts the episode from its beginning, as
// without one, with one console line.
TEST_F(Extras, ThePrequelStartsAgainWhenItsSavedSceneIsNoRoom) {
    for (const char* saved : {"popup", "menu"}) {
        SCOPED_TRACE(saved);
        boot();
        store("extra.txt", json{{"lastScene_extra_cap0_intro", saved}});
        standIn("extra_cap0_intro");
        enterMenu();
        ASSERT_TRUE(menu->openExtras());
        ASSERT_TRUE(menu->selectEpisode("extra_cap0_intro"));
        ASSERT_TRUE(menu->confirmEpisode());
        EXPECT_EQ(game->currentScene(), "extra_cap0_intro");
        EXPECT_EQ(consoleCount("Episode record: the resume scene \"" + std::string(saved) + "\""), 1);
        // Each saved scene gets its own boot, record and menu; nothing of the first pass is
        // carried into the second.
        menu.reset();
        game.reset();
    }
}

TEST_F(Extras, AnEpisodeThatEndsComesBackToAFreshExtrasMenu) {
    open();
    ASSERT_TRUE(menu->selectEpisode("extra_boss"));
    ASSERT_TRUE(menu->confirmEpisode());
    ASSERT_EQ(game->currentScene(), "extra_boss");
    // The episode's end: it removes itself and goes back with goToExtra.
    game->eng().scenes().removeScene("extra_boss");
    // The parameter makes this menu entry open the extras by itself, without a tap on their label.
    ASSERT_TRUE(game->gotoScene("menu", json{{"goToExtra", true}}));
    game->advance();
    EXPECT_FALSE(util::isOnExtra);
    ASSERT_TRUE(extra::isShowing());
    EXPECT_FALSE(extra::selectedChapter);
    // Dark grey is the look of a button that would refuse: the old choice is gone, so there is
    // nothing to confirm.
    EXPECT_EQ(game->find("extraConfirm")->fill, (engine::Color{0.2, 0.2, 0.2, 1}));
    EXPECT_TRUE(mainMenu()->hasSavedGame()) << "the main saved game is read again";
    ASSERT_TRUE(menu->cancelExtras());
    EXPECT_FALSE(extra::isShowing());
    EXPECT_FALSE(game::actionOnBack);
}

TEST_F(Extras, AnEpisodeThisBuildLacksKeepsTheMenuOnTheMainRecord) {
    open();
    // The case only has meaning where the scene is not registered; a build that has it skips the
    // test instead of failing it.
    if (game->eng().scenes().isRegistered("extra_zombie")) GTEST_SKIP() << "this build has the zombie run";
    ASSERT_TRUE(menu->selectEpisode("extra_zombie"));
    // True tells that the confirm was pressed, not that an episode started; the scene is checked
    // next.
    ASSERT_TRUE(menu->confirmEpisode());
    EXPECT_EQ(game->currentScene(), "menu");
    EXPECT_FALSE(util::isOnExtra);
    // "mainFlute" was stored in the main record alone, so this read shows which record answers.
    EXPECT_EQ(util::getVar("theme"), "mainFlute") << "the main record is the one in use";
    EXPECT_TRUE(stored("extra.txt").is_null()) << "nothing written to the episode record";
    EXPECT_EQ(consoleCount("extra_zombie"), 1);
    // Continue still reaches "cap2", the lastScene of kMainGame, so the episode that could not
    // start has not harmed the saved game.
    ASSERT_TRUE(menu->tapContinue());
    EXPECT_EQ(game->currentScene(), "cap2");
}

}  // namespace
