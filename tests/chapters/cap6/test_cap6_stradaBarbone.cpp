// The tramp's street: what it offers by the saved keys (the pan, the talk, the ticket, the exit).
#include <gtest/gtest.h>

#include <string>

#include "chapters/cap6/cap6.h"
#include "chapters/cap6/cap6_stradaTonyaRoom.h"
#include "engine/engine.h"
#include "play/storyboard.h"
#include "shell/util_audio.h"
#include "shell/util_frame.h"
#include "shell/util_saved.h"
#include "shell/util_storage.h"
#include "tests/chapters/cap6/cap6_steps.h"
#include "tests/harness/menu_harness.h"

namespace {

using namespace cap6::lines;

// Prepares saved keys, enters the tramp's street and checks what the scene then offers and when
// its fire is heard. The table test turns a StreetCase row into saved variables and a previous
// scene, waits for the pan and for the hero to be free to walk, then compares background, talk
// spot, ticket and one way out with the row. The fire test goes to the street, away and back
// within one game, reading the saved theme after each move.
class Cap6TrampStreetFixture : public cap6steps::Chapter6Test {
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

// What the tramp's street offers by the saved keys: the pan, which side the hero comes from, the
// talk at the tramp, the exit at the right edge and the ticket at the left.
struct StreetCase {
    // Doubles as the test's name suffix, so it must be unique in the table and hold only letters,
    // digits or underscores.
    const char* what;
    bool walletTaken;
    int talked;  // 0: unset
    bool pans;
    bool talk;
    bool rightExit;
    bool ticket;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of StreetCase;
// without it a failing row is printed as raw bytes.
void PrintTo(const StreetCase& c, std::ostream* os) { *os << c.what; }

class Cap6TrampStreet : public Cap6TrampStreetFixture, public ::testing::WithParamInterface<StreetCase> {};

TEST_P(Cap6TrampStreet, OffersWhatTheKeysSay) {
    const StreetCase& c = GetParam();
    nlohmann::json vars = nlohmann::json::object();
    // A key is written only when set, so a first visit sees it absent rather than false or 0.
    if (c.walletTaken) vars["portafogliTaken"] = true;
    if (c.talked) vars["talkedWithBarbone"] = c.talked;
    ASSERT_NO_FATAL_FAILURE(enter(cap6::kTrampStreet, c.walletTaken ? cap6::kWalletStreet : cap6::kAbduction, vars));
    auto bg = g.find("trampStreet");
    ASSERT_TRUE(bg);
    // Read before any waiting, because the pan moves the background.
    const double startX = bg->x;
    if (c.pans) {
        ASSERT_TRUE(g.runUntil([&] { return p.heroX() > 0; }, 30 * 15)) << "the pan did not end";
    }
    ASSERT_TRUE(p.waitUntilWalking(30 * 5)) << p.where();
    if (c.pans) {
        // x is the background's centre: with a screen 500 wide and a picture 800 wide, the pan
        // runs from 500 - 400 = 100 to 400.
        EXPECT_NEAR(startX, engine::contentWidth() - bg->width() / 2, 4) << "its right end on screen first";
        EXPECT_NEAR(bg->x, bg->width() / 2, 2) << "panned to its left end";
    } else {
        EXPECT_DOUBLE_EQ(bg->x, engine::centerX());
    }
    EXPECT_EQ(static_cast<bool>(p.hotspot("trampSpot")), c.talk);
    auto ticket = g.find("laundryTicket");
    ASSERT_TRUE(ticket);
    // The ticket object exists in every row; only its alpha tells whether it is offered.
    EXPECT_EQ(ticket->alpha > 0, c.ticket);
    if (c.rightExit) {
        ASSERT_TRUE(p.look(engine::contentWidth() - 30)) << p.where();
        EXPECT_TRUE(p.waitForScene(cap6::kWalletStreet)) << p.where();
    } else if (c.ticket) {
        ASSERT_TRUE(p.look(30, kToTheVilla)) << p.where();
    }
}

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

TEST_F(Cap6TrampStreetFixture, TheFireIsHeardFiveSecondsAfterTheAbductionAtOnceFromTheWalletAndLeavingSilencesIt) {
    util::setTheme("mainFlute");
    ASSERT_NO_FATAL_FAILURE(enter(cap6::kTrampStreet, cap6::kAbduction));
    // The two steps bracket the five seconds: still the old theme at 4800 ms, the fire at 5200 ms.
    g.advanceMs(4800);
    EXPECT_EQ(p.savedVar("theme"), "mainFlute");
    g.advanceMs(400);
    EXPECT_EQ(p.savedVar("theme"), "amb_bonfire");
    ASSERT_NO_FATAL_FAILURE(enter(cap6::kWalletStreet, cap6::kTrampStreet));
    EXPECT_EQ(p.savedVar("theme"), "") << "the tramp's street silences the music as it goes";
    ASSERT_NO_FATAL_FAILURE(enter(cap6::kTrampStreet, cap6::kWalletStreet, {{"portafogliTaken", true}}));
    EXPECT_EQ(p.savedVar("theme"), "amb_bonfire");
}

}  // namespace
