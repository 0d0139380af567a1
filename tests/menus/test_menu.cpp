// The main menu as the player finds it after the real start-up: Continue with and without a saved
// game, the resume scene and its walking sound, the reveal of the heart and the sequel link, the
// peeking Anacleto, the links and the share button, and what every entry resets.
#include "menu_test_util.h"

#include "engine/device.h"
#include "menus/extra.h"
#include "shell/config.h"
#include "shell/startup.h"

using nlohmann::json;
using namespace menutest;

namespace {

// Boots the game on a fake platform, optionally writes a saved game, enters the menu and then
// looks at named stage objects, recorded sounds and opened links. Saved games are stored after
// boot() and before enterMenu(), since the menu settles on entry whether Continue is gold or grey.
// Time moves only when a test advances it, so reveals, drips and the peek are checked at chosen
// moments. Many tests clear the recorded sounds just before a tap, so that the lists they compare
// hold that tap's sounds alone.
class Menu : public MenuTest {};

TEST_F(Menu, FirstRunGreysContinueAndARefusalOnlySoundsChatEnd) {
    bootToMenu();
    ASSERT_TRUE(mainMenu());
    EXPECT_FALSE(mainMenu()->hasSavedGame());
    auto label = game->find("menuContinue");
    EXPECT_EQ(label->fill, (engine::Color{0.2, 0.2, 0.2, 1})) << "Continue is dark grey without a saved game";
    // The frame carries its own disabled flag beside the label's colour, and the two have to
    // agree; the cast is needed to reach it.
    auto frame = std::dynamic_pointer_cast<util::ButtonFrame>(game->find("menuContinueFrame"));
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->disabled);
    EXPECT_EQ(game->find("menuNewGame")->fill, util::kGold);

    clearSounds();
    // The tap succeeds even though Continue refuses: the label still takes touches, which is how
    // the refusal can be heard.
    ASSERT_TRUE(menu->tapContinue());
    EXPECT_EQ(game->currentScene(), "menu");
    EXPECT_EQ(played(kEffectChannel), std::vector<std::string>{kChatEnd});
    EXPECT_TRUE(played(kClickChannel).empty()) << "no OK click for a refusal";
}

TEST_F(Menu, ContinueResumesTheSavedSceneAfterRestoringItsWalkingSound) {
    boot();
    store("gameFile.txt", json{{"lastScene", "cap3"}, {"campaneOn", true}, {"walkingFileName", "jr_walk_wood"}});
    enterMenu();
    EXPECT_TRUE(mainMenu()->hasSavedGame());
    EXPECT_EQ(game->find("menuContinue")->fill, util::kGold);

    clearSounds();
    ASSERT_TRUE(menu->tapContinue());
    EXPECT_EQ(game->currentScene(), "cap3");
    // Only the first click is compared, because the scene that opens may add sounds of its own.
    EXPECT_EQ(played(kClickChannel).front(), kOkClick);
    bool walkLoaded = false;
    // Loads are recorded along with plays, so the search filters by op. The saved name
    // "jr_walk_wood" becomes the file "sound/jr_walk_wood.wav".
    for (const auto& r : engine::recordingAudio()->records())
        if (r.op == "load" && r.sound == "sound/jr_walk_wood.wav") walkLoaded = true;
    EXPECT_TRUE(walkLoaded) << "the saved walking sound is set before the scene";
    EXPECT_FALSE(menus::currentMenu()) << "the menu removed itself";
    EXPECT_FALSE(util::isOnMenu);
}

// A resume scene that is no room and no title card: Continue acts as without a saved game (grey,
// "chatEnd", the player stays on a working menu), with one console line; New game still asks
// before the saved game is replaced.
TEST_F(Menu, AResumeSceneThatIsNoRoomNorTitleCardIsRefusedAsWithoutASavedGame) {
    // Each row pairs a saved resume scene with the console text it must cause. A null lastScene
    // means that the key is left out of the record altogether.
    const struct {
        json lastScene;
        const char* line;
    } cases[] = {
        {"cap9_nowhere", "Saved game: the resume scene \"cap9_nowhere\" is unknown; ignored"},
        {"popup", "Saved game: the resume scene \"popup\" (overlay) is not a room or a title card; ignored"},
        {"menu", "Saved game: the resume scene \"menu\" (menu) is not a room or a title card; ignored"},
        {"dev_demo", "\"dev_demo\" (development scene) is not a room or a title card"},
        {nullptr, "Menu: the saved game names no scene to resume"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        boot();
        // One unrelated value keeps the record from being empty, so a saved game exists even in
        // the row without a lastScene.
        json saved{{"campaneOn", true}};
        if (!c.lastScene.is_null()) saved["lastScene"] = c.lastScene;
        store("gameFile.txt", saved);
        enterMenu();
        EXPECT_TRUE(mainMenu()->hasSavedGame());
        // The two answers differ here: there is a saved game, so New game must ask before
        // replacing it, but it has no scene that Continue could open.
        EXPECT_FALSE(mainMenu()->canContinue());
        EXPECT_EQ(game->find("menuContinue")->fill, (engine::Color{0.2, 0.2, 0.2, 1}));
        clearSounds();
        ASSERT_TRUE(menu->tapContinue());
        // The second tap separates sound from log: each refusal sounds "chatEnd", giving two,
        // while the console line is counted once.
        ASSERT_TRUE(menu->tapContinue());
        EXPECT_EQ(game->currentScene(), "menu");
        EXPECT_EQ(played(kEffectChannel), (std::vector<std::string>{kChatEnd, kChatEnd}));
        EXPECT_EQ(consoleCount(c.line), 1);
        EXPECT_TRUE(util::isOnMenu);
        // This comes last because it opens the confirmation over the menu, where Continue could no
        // longer be tried.
        ASSERT_TRUE(menu->tapNewGame()) << "the menu still works";
        EXPECT_TRUE(onStage("newGameConfirmation")) << "the saved game is not replaced without asking";
        menu.reset();
        game.reset();
    }
}

TEST_F(Menu, EveryEntryRebuildsTheMenuAndSwitchesTheEpisodeRecordOff) {
    bootToMenu();
    auto* first = mainMenu();
    // Set by hand to imitate a return from an episode. Left on, the menu would work on the episode
    // record instead of the main saved game.
    util::isOnExtra = true;
    ASSERT_TRUE(game->gotoScene("menu"));
    game->advance();
    EXPECT_FALSE(util::isOnExtra);
    EXPECT_NE(mainMenu(), nullptr);
    // findAll() is used because find() would be content with one label and not notice a second one
    // left from the earlier build.
    EXPECT_EQ(game->findAll("menuContinue").size(), 1u) << "the old build is gone";
    (void)first;
    EXPECT_TRUE(util::isOnMenu);
}

TEST_F(Menu, TheLabelsStandInTwoColumnsWithTheirTexts) {
    bootToMenu();
    // Places are worked out from the content size and not fixed, since the size depends on the
    // screen. For a width of 480 the columns would stand at 120 and 360.
    const double cw = game->eng().contentWidth(), cy = game->eng().centerY();
    struct Row {
        const char* name;
        int text;
        double x, y;
    };
    // The three lines are not evenly spaced: 55 between the first and the second, 45 between the
    // second and the third.
    const Row rows[] = {
        {"menuContinue", 230, cw / 4, cy - 10},       {"menuNewGame", 231, cw / 4, cy + 45},
        {"menuPlayChapter", 725, cw / 4, cy + 90},    {"menuExtras", 1366, 3 * cw / 4, cy - 10},
        {"menuAchievements", 20101, 3 * cw / 4, cy + 45}, {"menuOptions", 237, 3 * cw / 4, cy + 90},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        auto t = std::dynamic_pointer_cast<engine::TextObject>(game->find(r.name));
        ASSERT_TRUE(t);
        EXPECT_EQ(t->text(), conversation::getStory(r.text));
        EXPECT_DOUBLE_EQ(t->x, r.x);
        EXPECT_DOUBLE_EQ(t->y, r.y);
        EXPECT_DOUBLE_EQ(t->width(), 200);
        // Every label in the table has a frame, found by the label's name with "Frame" added.
        EXPECT_TRUE(game->find(std::string(r.name) + "Frame"));
    }
    EXPECT_EQ(textOf("menuWalkthrough"), conversation::getStory(1800));
    EXPECT_EQ(textOf("menuSequel"), "Brindlemoor 2");
}

TEST_F(Menu, TheRestOfTheMenuStandsWhereItBelongs) {
    bootToMenu();
    const double cw = game->eng().contentWidth(), ch = game->eng().contentHeight();
    const double cx = game->eng().centerX(), cy = game->eng().centerY();
    // The share button's place depends on its own width, so the width is read from the live object
    // before the table is built.
    const double shareW = game->find("menuShare")->width();
    struct Part {
        const char* name;
        double x, y, w, h;  // w, h < 0: not checked
        engine::Color fill;
        bool blinks = false;  // the fill moves between two colours
    };
    // The title spans the full width and keeps the proportion 1034 to 100: for a width of 517 its
    // height would be 50.
    const Part parts[] = {
        {"menuBackground", cx, cy, cw + 100, ch, {0.5, 0.5, 0.5, 1}},
        {"menuTitle", cx, cy - 70, cw, cw / 1034.0 * 100, {0.45, 0.08, 0.05, 1}, true},
        {"menuConsoleIcon", 0, 30, -1, -1, {1, 0.3, 0.15, 1}},
        {"menuHeart", cw / 4 - 86, 30, -1, -1, {1, 1, 1, 1}},
        {"menuShare", 3 * cw / 4 + 118 - shareW, 30, -1, -1, util::kGold},
        {"menuWalkthrough", cx, 30, 300, -1, {0.7, 0.6, 0.15, 1}},
        {"menuSequel", cx, cy + 90 + 40, 200, -1, {0.9, 0.15, 0.05, 1}},
        {"menuCoverTop", cx, -50, cw + 200, 100, {0, 0, 0, 1}},
        {"menuCoverBottom", cx, ch + 50, cw + 200, 100, {0, 0, 0, 1}},
    };
    for (const auto& p : parts) {
        SCOPED_TRACE(p.name);
        auto o = game->find(p.name);
        ASSERT_TRUE(o);
        EXPECT_DOUBLE_EQ(o->x, p.x);
        EXPECT_DOUBLE_EQ(o->y, p.y);
        if (p.w >= 0) {
            EXPECT_DOUBLE_EQ(o->width(), p.w);
        }
        if (p.h >= 0) {
            EXPECT_DOUBLE_EQ(o->height(), p.h);
        }
        // A blinking fill depends on the moment it is read, so it is left out here and checked as
        // a range after the loop.
        if (!p.blinks) {
            EXPECT_EQ(o->fill, p.fill);
        }
    }
    // The title blinks between two reds.
    const engine::Color title = game->find("menuTitle")->fill;
    // Only the red part moves, between 0.45 and 0.8; green and blue stay fixed. The 1e-9 allows
    // for rounding in the blend.
    EXPECT_GE(title.r, 0.45 - 1e-9);
    EXPECT_LE(title.r, 0.8 + 1e-9);
    EXPECT_DOUBLE_EQ(title.g, 0.08);
    EXPECT_DOUBLE_EQ(title.b, 0.05);
    EXPECT_DOUBLE_EQ(game->find("menuConsoleIcon")->alpha, 0.01) << "all but invisible until the gesture";
    EXPECT_DOUBLE_EQ(game->find("menuShare")->xScale, 0.8);
    EXPECT_TRUE(game->find("menuShareFrame")) << "the share button is framed off iOS";
    auto heart = std::dynamic_pointer_cast<engine::SpriteObject>(game->find("menuHeart"));
    ASSERT_TRUE(heart);
    EXPECT_EQ(heart->sequence(), "on");
    EXPECT_TRUE(heart->isPlaying());
    EXPECT_EQ(std::static_pointer_cast<engine::Group>(game->find("menuSpecks"))->numChildren(), 4 * 501);
    // Specks are held to bounds and not to exact places: up to 60 beyond either side, within 20 of
    // the upper or lower edge, and an alpha from 0.1 to 1.
    for (const auto& speck : std::static_pointer_cast<engine::Group>(game->find("menuSpecks"))->children()) {
        EXPECT_GE(speck->x, -60);
        EXPECT_LE(speck->x, cw + 60);
        const bool top = speck->y <= 20, bottom = speck->y >= ch - 20;
        EXPECT_TRUE(top || bottom) << "specks lie along the upper and lower edges: y " << speck->y;
        EXPECT_GE(speck->alpha, 0.1 - 1e-9);
        EXPECT_LE(speck->alpha, 1.0 + 1e-9);
    }
}

TEST_F(Menu, TheBloodDripsDownAndFadesOverHalfAMinuteAndStartsAgain) {
    bootToMenu();
    auto blood = game->find("menuBlood");
    ASSERT_TRUE(blood);
    EXPECT_DOUBLE_EQ(blood->x, game->eng().centerX());
    EXPECT_DOUBLE_EQ(blood->yScale, 2);
    // The clock has already run during start-up, so the times below are counted from here and not
    // from zero.
    const double start = game->nowMs();
    // Goes to a moment counted from start, however far the clock already is, so that small
    // overshoots of one step do not add up in the next.
    auto at = [&](double ms) { game->advanceMs(start + ms - game->nowMs()); };
    at(15000);
    // The drip runs from -130 to 200 in 30 s, which is 11 a second; half way is 35. The tolerance
    // of 3 allows about a quarter of a second between the start of the drip and the reading of
    // start.
    EXPECT_NEAR(blood->y, -130 + (200 + 130) / 2.0, 3) << "half way down after 15 s";
    EXPECT_NEAR(blood->alpha, 0.5, 0.02);
    // 200 ms into the second drip it has moved only about 2, to near -128, and lost less than 0.01
    // of its alpha, so both bounds tell a fresh drip from the end of the old one.
    at(30000 + 200);
    EXPECT_LT(blood->y, -120) << "a new drip starts at the top";
    EXPECT_GT(blood->alpha, 0.95) << "at full opacity";
}

TEST_F(Menu, TheHeartAndTheSequelLinkComeAfterASecondAndAHalf) {
    bootToMenu();
    auto heart = game->find("menuHeartGroup");
    auto sequel = std::dynamic_pointer_cast<engine::TextObject>(game->find("menuSequel"));
    ASSERT_TRUE(heart && sequel);
    EXPECT_EQ(heart->alpha, 0);
    EXPECT_EQ(sequel->alpha, 0);
    platform().opened.clear();
    // The result of the tap is not looked at; what counts is that no page was opened while the
    // link is invisible.
    game->tap("menuSequel");
    EXPECT_TRUE(platform().opened.empty()) << "the link takes nothing before the reveal";

    // 1500 ms until the reveal begins and 700 more for it to finish, after which both alphas are
    // exactly 1.
    game->advanceMs(1500 + 700);
    EXPECT_DOUBLE_EQ(heart->alpha, 1);
    EXPECT_DOUBLE_EQ(sequel->alpha, 1);
    // The suffix and the smaller size come with the reveal; before it the label is the plain name.
    EXPECT_EQ(sequel->text(), "Brindlemoor 2 (ads)");
    EXPECT_DOUBLE_EQ(sequel->options().fontSize, 14);
    ASSERT_TRUE(game->tap("menuSequel"));
    EXPECT_EQ(platform().opened, std::vector<std::string>{game::config::sequelStoreUrl()});

    // Closing the extras relabels the menu: the suffix goes, the size stays.
    ASSERT_TRUE(menu->openExtras());
    ASSERT_TRUE(menu->cancelExtras());
    EXPECT_EQ(sequel->text(), "Brindlemoor 2");
    EXPECT_DOUBLE_EQ(sequel->options().fontSize, 14);
}

TEST_F(Menu, OnIosTheSequelLinkHasNoAdsAndThereIsNoShareButton) {
    harness::Options o;
    o.platform = "ios";
    bootToMenu(o);
    // Past the 2200 ms of the reveal, the moment at which the suffix would have been added on
    // another platform.
    game->advanceMs(2300);
    EXPECT_EQ(textOf("menuSequel"), "Brindlemoor 2");
    // The button itself still exists and is only hidden, while its frame is not there at all;
    // hence the two different checks.
    EXPECT_FALSE(game->find("menuShare")->isVisible);
    EXPECT_FALSE(game->find("menuShareFrame"));
    EXPECT_DOUBLE_EQ(game->find("menuContinue")->y, game->eng().centerY() - 10 + 5) << "the iOS text shift";
}

TEST_F(Menu, TheWalkthroughLinkClicksAndOpensItsPage) {
    bootToMenu();
    clearSounds();
    ASSERT_TRUE(game->tap("menuWalkthrough"));
    EXPECT_EQ(platform().opened, std::vector<std::string>{game::config::walkthroughUrl()});
    EXPECT_EQ(lastPlayed(kClickChannel), kOkClick);
}

TEST_F(Menu, WithoutAShareSheetThePopupSaysSoAndTheShareCanBeTriedAgain) {
    bootToMenu();
    // No share sheet is available until the test turns it on further down, so this first tap ends
    // in the popup.
    ASSERT_TRUE(game->tap("menuShare"));
    ASSERT_EQ(game->eng().scenes().overlayName(), "popup");
    EXPECT_EQ(textOf("popupTitle"), conversation::getStory(315));
    EXPECT_EQ(textOf("popupDescr"), conversation::getStory(300));
    EXPECT_EQ(textOf("popupOk"), conversation::getStory(306));
    ASSERT_TRUE(game->tap("popupOk"));
    // The popup needs a moment to close after OK; its overlay name is empty only once it is gone.
    game->advanceMs(600);
    EXPECT_EQ(game->eng().scenes().overlayName(), "");
    // The share must count as finished once the popup has closed, because the second tap below
    // depends on it.
    EXPECT_FALSE(mainMenu()->shareBusy());

    platform().shareAvailable = true;
    ASSERT_TRUE(game->tap("menuShare"));
    ASSERT_EQ(platform().shared.size(), 1u);
    EXPECT_EQ(platform().shared[0], "Brindlemoor\n\n" + game::config::storeUrl());
    EXPECT_EQ(game->eng().scenes().overlayName(), "");
}

TEST_F(Menu, AfterAMinuteAnacletoPeeksAndOneTapKnocksHimDown) {
    bootToMenu();
    auto peek = std::dynamic_pointer_cast<engine::SpriteObject>(game->find("menuPeek"));
    ASSERT_TRUE(peek);
    // He waits out of sight, 200 to the left of the screen, until his time comes.
    EXPECT_DOUBLE_EQ(peek->x, -200);
    EXPECT_EQ(peek->sequence(), "stay");
    // A minute of waiting, then 700 ms for him to arrive at the middle of the lower edge.
    game->advanceMs(60000 + 700);
    const double ch = game->eng().contentHeight();
    EXPECT_DOUBLE_EQ(peek->x, game->eng().centerX());
    EXPECT_DOUBLE_EQ(peek->y, ch);
    clearSounds();
    // His y is the lower edge itself, so the tap goes 150 above it, where the sprite reaches up
    // into the screen.
    const engine::Point at{peek->x, ch - 150};  // his head above the lower edge
    game->tap(at.x, at.y);
    EXPECT_EQ(peek->sequence(), "die");
    EXPECT_EQ(played(kEffectChannel), std::vector<std::string>{"sound/punch.wav"});
    game->advanceMs(700);
    // The knock takes him 150 below the edge, out of view, within the 700 ms just advanced.
    EXPECT_DOUBLE_EQ(peek->y, ch + 150);
    clearSounds();
    // Closer to the edge than the first tap, at a spot he would cover if he were still up.
    game->tap(at.x, ch - 40);
    EXPECT_TRUE(played(kEffectChannel).empty()) << "a second tap does nothing";
}

TEST_F(Menu, TheMenuPlaysItsTrackAndStopsPlayTime) {
    boot();
    // 1000 is the mark to compare with: if time counted on the menu, the two seconds below would
    // raise it.
    store("gameFile.txt", json{{"lastScene", "cap2"}, {"playedForSec", 1000}});
    enterMenu();
    game->advanceMs(2000);
    EXPECT_TRUE(util::isOnMenu);
    EXPECT_EQ(engine::recordingAudio()->playingOn(1), "sound/menu.wav");
    EXPECT_EQ(util::getVar("playedForSec"), 1000) << "no play time passes on the menu";
}

TEST_F(Menu, BackOnTheBareMenuLeavesItToTheStartUpsToast) {
    bootToMenu();
    // With no panel open the hook is off, which is what lets the press through to the toast.
    EXPECT_FALSE(game::actionOnBack);
    menu->pressBack();
    EXPECT_TRUE(onStage("toast"));
    EXPECT_EQ(game->currentScene(), "menu");
}

}  // namespace
