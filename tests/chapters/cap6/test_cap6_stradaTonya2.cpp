// The wallet's street: the wallet taken once, and a game left to the menu in the middle of the
// wallet's lines and continued later.
#include <gtest/gtest.h>

#include <string>

#include "chapters/cap6/cap6.h"
#include "chapters/cap6/cap6_stradaTonyaRoom.h"
#include "engine/engine.h"
#include "play/storyboard.h"
#include "shell/util_frame.h"
#include "shell/util_saved.h"
#include "shell/util_storage.h"
#include "tests/chapters/cap6/cap6_steps.h"
#include "tests/harness/menu_harness.h"
#include "tests/harness/walkthrough.h"

namespace {

using namespace cap6::lines;

// Checks the wallet's street: picking the wallet up, and what a continued game makes of it when
// the keys say who has asked for it. The continue tests write a game file first, then enter
// through the menu's continue button as a player would. The saved wallet key decides between the
// first line and the reminder, and the tramp's key decides whether the villa's lines follow or the
// hero has to go back to him.
class Cap6WalletStreet : public cap6steps::Chapter6Test {
protected:
    double barAlpha() const {
        auto bar = g.find("cap6Bar");
        return bar ? bar->alpha : -1;
    }
    // Frames until the neon's counter reads n.
    bool untilCounter(int n) {
        return g.runUntil([&] { return cap6::streetBlinkCounter() == n; }, 60);
    }
};

TEST_F(Cap6WalletStreet, TheWalletCannotBePickedUpTwice) {
    ASSERT_NO_FATAL_FAILURE(enter(cap6::kWalletStreet, cap6::kTrampStreet));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(engine::centerX() + 150, kWalletFound)) << p.where();
    // The key is saved as soon as the first line shows, not when the lines end; the continue test
    // below depends on it.
    EXPECT_EQ(p.savedVar("portafogliTaken"), true);
    auto spot = p.hotspot("walletSpot");
    // The spot stays in the scene after the wallet is taken, so the test looks at its disabled
    // flag and not for its absence.
    ASSERT_TRUE(spot);
    EXPECT_TRUE(spot->disabled) << "disabled at once";
}

// A game left to the menu while the wallet's lines run, and continued: with nobody waiting to see
// the wallet, it says its line again and the villa's lines follow, so the story goes on.
class Cap6StreetContinue : public ::testing::TestWithParam<int>, protected harness::BootedGame {
protected:
    // Needs gameFile.txt written beforehand. A failed ASSERT here only leaves this helper, so
    // callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the test too.
    void continueGame() {
        ASSERT_TRUE(menu.waitForMenu());
        ASSERT_TRUE(menu.tapContinue());
        ASSERT_TRUE(p.waitForScene(cap6::kWalletStreet)) << p.where();
        ASSERT_TRUE(p.waitUntilWalking(30 * 5)) << p.where();
    }
};

TEST_P(Cap6StreetContinue, TheWalletLeadsToTheVillaAfterAContinue) {
    nlohmann::json game = {{"lastScene", "cap6_stradaTonya2"}};
    // The parameter is the tramp's key; 0 leaves it out of the file, as in a game where he was
    // never spoken to.
    if (GetParam()) game["talkedWithBarbone"] = GetParam();
    ASSERT_TRUE(util::saveTable(game, "gameFile.txt"));
    ASSERT_NO_FATAL_FAILURE(continueGame());
    ASSERT_TRUE(p.look(engine::centerX() + 150, kWalletFound)) << p.where();
    ASSERT_TRUE(p.dismiss(kWalletFound)) << p.where();
    // Leaves between the first and second line: the wallet is already saved, but the villa's lines
    // have not been reached.
    ASSERT_TRUE(p.waitForLine(kWalletFound + 1)) << p.where();
    // Off to the menu with the exit button, pressed twice.
    ASSERT_TRUE(g.tap("tastoExit"));
    g.advanceMs(500);
    ASSERT_TRUE(g.tap("tastoExit"));
    ASSERT_TRUE(p.waitForScene("menu")) << p.where();
    EXPECT_EQ(p.savedVar("portafogliTaken"), true);
    // The menu must not become the last scene, or the second continue would not return to this
    // street.
    EXPECT_EQ(p.savedVar("lastScene"), "cap6_stradaTonya2");

    ASSERT_NO_FATAL_FAILURE(continueGame());
    // The same tap now gives the reminder, because the wallet key survived the exit.
    ASSERT_TRUE(p.look(engine::centerX() + 150, kWalletAgain)) << p.where();
    ASSERT_TRUE(p.dismiss(kWalletAgain)) << p.where();
    ASSERT_TRUE(p.waitForLine(kToTheVilla)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kToTheVillaEnd)) << p.where();
    p.tapMessage();
    ASSERT_TRUE(p.waitForScene(cap6::kVillaGate)) << p.where();
}

INSTANTIATE_TEST_SUITE_P(NobodyWaitsForTheWallet, Cap6StreetContinue, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param ? "SentAway" : "NeverAsked");
                         });

TEST(Cap6StreetContinueToTheTramp, WithTheTrampWaitingTheWalletOnlyRemindsAndHeTalksAgain) {
    harness::Options o;
    o.boot = true;
    harness::Game g(o);
    harness::Player p(g);
    harness::MenuPlayer menu(g);
    // 2 with the wallet taken is the one state in which the tramp waits to see it, so the villa's
    // lines must hold back.
    ASSERT_TRUE(util::saveTable(
        nlohmann::json{{"lastScene", "cap6_stradaTonya2"}, {"portafogliTaken", true}, {"talkedWithBarbone", 2}},
        "gameFile.txt"));
    ASSERT_TRUE(menu.waitForMenu());
    ASSERT_TRUE(menu.tapContinue());
    ASSERT_TRUE(p.waitForScene(cap6::kWalletStreet)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking(30 * 5)) << p.where();
    ASSERT_TRUE(p.look(engine::centerX() + 150, kWalletAgain)) << p.where();
    ASSERT_TRUE(p.dismiss(kWalletAgain)) << p.where();
    // Gives a wrong scene change a full second to show itself before the check.
    g.advanceMs(1000);
    EXPECT_EQ(g.currentScene(), cap6::kWalletStreet) << "the wallet alone leads nowhere";
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    // The tramp's street lies beyond the left edge.
    ASSERT_TRUE(p.look(30)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap6::kTrampStreet)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.hotspot("trampSpot")) << "the second talk waits at the tramp";
}

}  // namespace
