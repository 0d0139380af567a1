// The boss episode played from the extras menu: every line of the interrogation cut in from black,
// the hero's shadow leaving, the dead feed, and the extras menu again with the achievement, the
// main saved game untouched.
#include "tests/menus/menu_test_util.h"

#include "extras/boss/boss.h"
#include "menus/extra.h"
#include "play/ufficio_boss.h"
#include "shell/achievements.h"
#include "shell/util_effects.h"
#include "tests/harness/play_harness.h"

using nlohmann::json;
using namespace menutest;
using namespace boss::lines;

namespace {

// Stored before the menu opens and compared whole afterwards, so a single field changed by the
// episode would show.
const json kMainGame = {{"lastScene", "cap2"}, {"campaneOn", true}, {"theme", "mainFlute"}};

class BossEpisode : public MenuTest {
protected:
    // A failed ASSERT returns only from this helper and leaves p null, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop there too.
    void startFromTheExtrasMenu() {
        boot();
        store("gameFile.txt", kMainGame);
        enterMenu();
        ASSERT_TRUE(menu->openExtras());
        ASSERT_TRUE(menu->selectEpisode(boss::kEpisode.name));
        ASSERT_TRUE(menu->confirmEpisode());
        ASSERT_EQ(game->currentScene(), boss::kEpisode.name);
        p = std::make_unique<harness::Player>(*game);
    }
    bool achievementStored() {
        const json list = stored("unlockedAchievements.txt");
        return achievements::isUnlocked(achievements::keyAt(boss::kAchievement), list);
    }
    double faderAlpha() {
        auto f = util::currentFader();
        // No fader counts as 0, a picture in full view.
        return f ? f->alpha : 0;
    }
    std::unique_ptr<harness::Player> p;
};

TEST_F(BossEpisode, TheInterrogationPlaysToTheDeadFeedAndTheExtrasMenuComesBack) {
    ASSERT_NO_FATAL_FAILURE(startFromTheExtrasMenu());
    EXPECT_EQ(util::currScene, boss::kEpisode.name);
    EXPECT_EQ(util::getVar("theme"), util::theme_boss);
    ASSERT_TRUE(p->waitForLine(kFirst)) << p->where();
    EXPECT_EQ(p->talkerLabel(), "Boss:");
    double shadowStart = 0;
    // Each pass takes one cut: line is on screen, a tap clears it, and line + 1 appears when the
    // picture is back. The loop stops short of kLast, which is left on screen for the tap that
    // brings the dead feed.
    for (int line = kFirst; line < kLast; ++line) {
        SCOPED_TRACE(line + 1);
        ASSERT_TRUE(p->lineReady(line)) << p->where();
        p->tapMessage();
        if (line + 1 == kHeroLeaves) {
            auto shadow = game->find("heroShadow");
            ASSERT_TRUE(shadow) << "the hero gets up before the boss's last lines";
            // Noted right after the tap, before time moves on, so the walk can be measured when
            // the next line is up.
            shadowStart = shadow->x;
            EXPECT_NEAR(shadowStart, engine::centerX(), 10);
        }
        // The screen goes black and the next line waits for the picture.
        EXPECT_EQ(p->lineId(), 0) << "the old line goes with the cut";
        EXPECT_GT(faderAlpha(), 0.9);
        p->tapMessage();  // a tap in the black does nothing
        // Half a second on, there is still no line: the tap in the black must not bring it forward
        // or skip it.
        game->advanceMs(500);
        EXPECT_EQ(p->lineId(), 0);
        ASSERT_TRUE(p->waitForLine(line + 1)) << p->where();
        EXPECT_LT(faderAlpha(), 0.05) << "the picture is back";
        if (line + 1 == kHeroLeaves) {
            EXPECT_FALSE(ufficioBoss::jr()->isVisible) << "the chair in front is empty";
            EXPECT_GT(game->find("heroShadow")->x, shadowStart) << "his shadow walks off to the right";
        }
    }
    EXPECT_FALSE(game->find("noSignal"));
    p->tapMessage();
    EXPECT_TRUE(onStage("noSignal"));
    EXPECT_FALSE(game->find("ufficioBg")) << "the office is gone from the screen";
    EXPECT_EQ(p->lineId(), 0);
    EXPECT_EQ(util::getVar("theme"), "") << "silence at once";
    EXPECT_FALSE(achievementStored());
    // The two steps bracket the return: still in the episode after 1.3 s, in the menu by 1.7 s.
    game->advanceMs(1300);
    EXPECT_EQ(game->currentScene(), boss::kEpisode.name);
    game->advanceMs(400);
    EXPECT_EQ(game->currentScene(), "menu");
    EXPECT_TRUE(extra::isShowing()) << "back on the extras menu";
    EXPECT_FALSE(util::isOnExtra);
    EXPECT_TRUE(achievementStored());
    EXPECT_EQ(stored("gameFile.txt"), kMainGame) << "the main saved game is not touched";
    EXPECT_FALSE(stored("extra.txt").contains("lastScene_extra_boss")) << "the interrogation keeps no resume point";
    EXPECT_TRUE(game->missingTextIds().empty());
}

TEST_F(BossEpisode, EveryStartPlaysFromTheFirstLine) {
    ASSERT_NO_FATAL_FAILURE(startFromTheExtrasMenu());
    // Three lines in, so an episode that resumed would open on a later line than kFirst.
    ASSERT_TRUE(p->tapUntilLine(kFirst + 3)) << p->where();
    // Left by the exit button half way, then chosen again.
    ASSERT_TRUE(game->tap("tastoExit"));
    game->advanceMs(500);
    // Leaving takes a second tap on the same button, here half a second after the first; the saved
    // game must be unchanged on this way out as well.
    ASSERT_TRUE(game->tap("tastoExit"));
    game->advance(2);
    ASSERT_EQ(game->currentScene(), "menu");
    EXPECT_EQ(stored("gameFile.txt"), kMainGame);
    ASSERT_TRUE(menu->openExtras());
    ASSERT_TRUE(menu->selectEpisode(boss::kEpisode.name));
    ASSERT_TRUE(menu->confirmEpisode());
    ASSERT_EQ(game->currentScene(), boss::kEpisode.name);
    // p still drives the same game, so it serves the second start too.
    ASSERT_TRUE(p->waitForLine(kFirst)) << p->where();
}

}  // namespace
