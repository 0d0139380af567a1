// The street: the bar's neon that keeps its blink from scene to scene, the car's trip to Tonya,
// what the two street scenes offer by the saved keys, and a game left to the menu in the middle
// of the wallet's lines and continued later.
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

namespace {

using namespace cap6::lines;

// Covers the whole street sequence in one place: the abduction's neon and car, the tramp's street
// by its saved keys, the wallet, and games continued from the menu. The first tests jump straight
// into a scene with enter, giving the previous scene and saved variables, whereas the continue
// tests boot the game, save a file and go through the menu. What links the scenes is the saved
// keys for the wallet and the tramp, plus the neon's counter, which runs on from one street scene
// to the next.
class Cap6Street : public cap6steps::Chapter6Test {
protected:
    double barAlpha() const {
        auto bar = g.find("cap6Bar");
        // A value no real alpha can have, so a scene without the bar fails the check cleanly.
        return bar ? bar->alpha : -1;
    }
    // Frames until the neon's counter reads n.
    bool untilCounter(int n) {
        // Ten frames more than one 50-frame cycle; a counter that stands still makes this return
        // false rather than hang.
        return g.runUntil([&] { return cap6::streetBlinkCounter() == n; }, 60);
    }
};

TEST_F(Cap6Street, TheNeonIsBrightFor25FramesAndDimFor25) {
    ASSERT_NO_FATAL_FAILURE(enter(cap6::kAbduction));
    ASSERT_TRUE(untilCounter(24));
    // 24 is the last bright count. The wait covers the next frame, which starts the fade, and the
    // 200 ms the fade takes.
    g.advanceMs(250);
    EXPECT_NEAR(barAlpha(), 0.2, 1e-9) << "dim 200 ms after the 25th frame";
    ASSERT_TRUE(untilCounter(49));
    g.advance();
    EXPECT_EQ(cap6::streetBlinkCounter(), 0) << "the 50th frame starts the cycle again";
    g.advanceMs(250);
    EXPECT_NEAR(barAlpha(), 1, 1e-9);
}

TEST_F(Cap6Street, LeavingOneStreetSceneForAnotherCarriesTheBlinkOn) {
    ASSERT_NO_FATAL_FAILURE(enter(cap6::kAbduction));
    ASSERT_TRUE(untilCounter(30));
    ASSERT_NO_FATAL_FAILURE(enter(cap6::kWalletStreet, cap6::kTrampStreet));
    const int counter = cap6::streetBlinkCounter();
    // Together the two bounds say the count went on through the change of scene, with at most
    // three frames spent on it.
    EXPECT_GE(counter, 30) << "the wallet's street picked the cycle up, not from 0";
    EXPECT_LE(counter, 33);
}

TEST_F(Cap6Street, TheCarTakesFiveTimesItsDistanceInMsAndTonyaSpeaksWhenItArrives) {
    ASSERT_NO_FATAL_FAILURE(enter(cap6::kAbduction, cap6::kTitleCard));
    ASSERT_TRUE(p.waitForLine(kTonyaWaits)) << p.where();
    auto car = g.find("limousine");
    auto tonya = g.find("cap6Tonya");
    ASSERT_TRUE(car && tonya);
    // The car starts to Tonya's left, so the difference is positive; 150 units would give a trip
    // of 750 ms.
    const double trip = (tonya->x - car->x) * 5;
    // The tap must fall on a finished line, so that the measured time begins with the tap that
    // sends the car off.
    ASSERT_TRUE(p.isLineComplete() || g.runUntil([&] { return p.isLineComplete(); }, 30 * 10));
    g.advanceMs(600);  // past the board's guard
    const double tapped = g.nowMs();
    p.tapMessage();
    ASSERT_TRUE(g.runUntil([] { return storyboard::currentId() == kCarArrived; }, 30 * 10)) << p.where();
    // The arrival is noticed through the next line and only frame by frame, hence the 100 ms of
    // tolerance.
    EXPECT_NEAR(g.nowMs() - tapped, trip, 100);
    EXPECT_NEAR(car->x, tonya->x, 1e-6);
}

// What the tramp's street offers by the saved keys: the pan, which side the hero comes from, the
// talk at the tramp, the exit at the right edge and the ticket at the left.
struct StreetCase {
    const char* what;
    // Decides the previous scene too: with the wallet the hero comes from the wallet's street,
    // without it from the abduction.
    bool walletTaken;
    int talked;  // 0: unset
    // True exactly in the rows without the wallet.
    bool pans;
    bool talk;
    bool rightExit;
    bool ticket;
};

void PrintTo(const StreetCase& c, std::ostream* os) { *os << c.what; }

// Cap6Street is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class Cap6TrampStreet : public Cap6Street, public ::testing::WithParamInterface<StreetCase> {};

TEST_P(Cap6TrampStreet, OffersWhatTheKeysSay) {
    const StreetCase& c = GetParam();
    nlohmann::json vars = nlohmann::json::object();
    if (c.walletTaken) vars["portafogliTaken"] = true;
    if (c.talked) vars["talkedWithBarbone"] = c.talked;
    ASSERT_NO_FATAL_FAILURE(enter(cap6::kTrampStreet, c.walletTaken ? cap6::kWalletStreet : cap6::kAbduction, vars));
    auto bg = g.find("trampStreet");
    ASSERT_TRUE(bg);
    // Must be read straight after entering, since the pan shifts x from here on.
    const double startX = bg->x;
    if (c.pans) {
        // The hero's x turning positive is the sign that the pan is over; the background alone
        // would not show when it stops.
        ASSERT_TRUE(g.runUntil([&] { return p.heroX() > 0; }, 30 * 15)) << "the pan did not end";
    }
    ASSERT_TRUE(p.waitUntilWalking(30 * 5)) << p.where();
    if (c.pans) {
        // Right edge flush with the screen's: on a screen 600 wide, a picture 1000 wide starts at
        // 100 and ends at 500. The wider tolerance of 4 allows for movement during entry.
        EXPECT_NEAR(startX, engine::contentWidth() - bg->width() / 2, 4) << "its right end on screen first";
        EXPECT_NEAR(bg->x, bg->width() / 2, 2) << "panned to its left end";
    } else {
        EXPECT_DOUBLE_EQ(bg->x, engine::centerX());
    }
    EXPECT_EQ(static_cast<bool>(p.hotspot("trampSpot")), c.talk);
    auto ticket = g.find("laundryTicket");
    ASSERT_TRUE(ticket);
    // A hidden ticket is present with alpha 0, so finding it proves nothing by itself.
    EXPECT_EQ(ticket->alpha > 0, c.ticket);
    if (c.rightExit) {
        ASSERT_TRUE(p.look(engine::contentWidth() - 30)) << p.where();
        EXPECT_TRUE(p.waitForScene(cap6::kWalletStreet)) << p.where();
    } else if (c.ticket) {
        ASSERT_TRUE(p.look(30, kToTheVilla)) << p.where();
    }
}

// The talk is open in just two rows: nothing asked and no wallet yet, or told to look (2) and back
// with it. At 3 the right exit closes and the ticket takes its place.
INSTANTIATE_TEST_SUITE_P(
    ByTheKeys, Cap6TrampStreet,
    ::testing::Values(StreetCase{"FirstVisit", false, 0, true, true, true, false},
                      StreetCase{"SentAway", false, 1, true, false, true, false},
                      StreetCase{"ToldToLook", false, 2, true, false, true, false},
                      StreetCase{"BackWithTheWallet", true, 2, false, true, true, false},
                      StreetCase{"ThePointedTicket", true, 3, false, false, false, true},
                      StreetCase{"WalletButNobodyAsked", true, 0, false, false, true, false},
                      StreetCase{"WalletAfterBeingSentAway", true, 1, false, false, true, false}),
    [](const ::testing::TestParamInfo<StreetCase>& info) { return std::string(info.param.what); });

TEST_F(Cap6Street, TheWalletCannotBePickedUpTwice) {
    ASSERT_NO_FATAL_FAILURE(enter(cap6::kWalletStreet, cap6::kTrampStreet));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(engine::centerX() + 150, kWalletFound)) << p.where();
    // Checked while the line is still up: the wallet counts as taken from the first line on.
    EXPECT_EQ(p.savedVar("portafogliTaken"), true);
    auto spot = p.hotspot("walletSpot");
    ASSERT_TRUE(spot);
    EXPECT_TRUE(spot->disabled) << "disabled at once";
}

// A game left to the menu while the wallet's lines run, and continued: with nobody waiting to see
// the wallet, it says its line again and the villa's lines follow, so the story goes on.
class Cap6StreetContinue : public ::testing::TestWithParam<int> {
protected:
    // Static, because it runs in the initializer of g while the fixture is still being built.
    static harness::Options booting() {
        harness::Options o;
        o.boot = true;
        return o;
    }
    // Declaration order matters: p and menu are built from g, so g must come first, and it is
    // destroyed last.
    harness::Game g{booting()};
    harness::Player p{g};
    harness::MenuPlayer menu{g};

    // Starts at the menu both after boot and after an exit, so one test can call it twice; the
    // saved file must exist before the first call.
    void continueGame() {
        ASSERT_TRUE(menu.waitForMenu());
        ASSERT_TRUE(menu.tapContinue());
        ASSERT_TRUE(p.waitForScene(cap6::kWalletStreet)) << p.where();
        ASSERT_TRUE(p.waitUntilWalking(30 * 5)) << p.where();
    }
};

TEST_P(Cap6StreetContinue, TheWalletLeadsToTheVillaAfterAContinue) {
    nlohmann::json game = {{"lastScene", "cap6_stradaTonya2"}};
    if (GetParam()) game["talkedWithBarbone"] = GetParam();
    ASSERT_TRUE(util::saveTable(game, "gameFile.txt"));
    ASSERT_NO_FATAL_FAILURE(continueGame());
    ASSERT_TRUE(p.look(engine::centerX() + 150, kWalletFound)) << p.where();
    ASSERT_TRUE(p.dismiss(kWalletFound)) << p.where();
    ASSERT_TRUE(p.waitForLine(kWalletFound + 1)) << p.where();
    // Off to the menu with the exit button, pressed twice.
    ASSERT_TRUE(g.tap("tastoExit"));
    g.advanceMs(500);
    ASSERT_TRUE(g.tap("tastoExit"));
    ASSERT_TRUE(p.waitForScene("menu")) << p.where();
    // Wallet and scene are both kept although the lines were cut short, which is why the next
    // continue meets the reminder.
    EXPECT_EQ(p.savedVar("portafogliTaken"), true);
    EXPECT_EQ(p.savedVar("lastScene"), "cap6_stradaTonya2");

    ASSERT_NO_FATAL_FAILURE(continueGame());
    ASSERT_TRUE(p.look(engine::centerX() + 150, kWalletAgain)) << p.where();
    ASSERT_TRUE(p.dismiss(kWalletAgain)) << p.where();
    ASSERT_TRUE(p.waitForLine(kToTheVilla)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kToTheVillaEnd)) << p.where();
    // The tap on the last villa line is what moves the story to the gate.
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
    ASSERT_TRUE(util::saveTable(
        nlohmann::json{{"lastScene", "cap6_stradaTonya2"}, {"portafogliTaken", true}, {"talkedWithBarbone", 2}},
        "gameFile.txt"));
    ASSERT_TRUE(menu.waitForMenu());
    ASSERT_TRUE(menu.tapContinue());
    ASSERT_TRUE(p.waitForScene(cap6::kWalletStreet)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking(30 * 5)) << p.where();
    ASSERT_TRUE(p.look(engine::centerX() + 150, kWalletAgain)) << p.where();
    ASSERT_TRUE(p.dismiss(kWalletAgain)) << p.where();
    // Without this pause the scene check could pass before a late change of scene had begun.
    g.advanceMs(1000);
    EXPECT_EQ(g.currentScene(), cap6::kWalletStreet) << "the wallet alone leads nowhere";
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(30)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap6::kTrampStreet)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    // Matches the BackWithTheWallet row above, reached here by walking instead of by enter.
    ASSERT_TRUE(p.hotspot("trampSpot")) << "the second talk waits at the tramp";
}

}  // namespace
