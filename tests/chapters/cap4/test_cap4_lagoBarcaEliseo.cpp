// Eliseo's boat: the deck "cap4_lagoBarcaEliseo" (its entrances, the pier it will not walk back
// along, its two rocking boats stopped when it is left, the way aboard), the cabin
// "cap4_lagoBarcaEliseoInterno" and the chest's popup: its mouths' flips as a table, its one
// solution, its close button pressed twice, and the pages read once it is open.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "chapters/cap4/cap4_forziere.h"
#include "engine/engine.h"
#include "play/exiter.h"
#include "play/walker.h"
#include "shell/util_frame.h"
#include "tests/chapters/cap4/cap4_ride_steps.h"
#include "tests/chapters/cap4/cap4_steps.h"

namespace {

using namespace cap4::lines;

// Holds what the deck and the chest tests share. ChestTest derives from it, which is why the
// cabin's tests can also measure from the screen's centre.
class DeckTest : public cap4steps::Chapter4Test {
protected:
    void SetUp() override { cap4steps::standIn(g, cap4::kServiceStation); }
    double cx() const { return engine::centerX(); }
};

// ---- The deck ---------------------------------------------------------------------------------------

struct DeckEntrance {
    const char* what;
    std::string prev;
    // Both are added to the centre's x. From the ride he starts at -50 and stops at the centre;
    // from the cabin he starts at 100 and stops at 150; with two equal values he stays where he is
    // put.
    double from, to;  // from the centre: where the walk in starts and ends
    bool kapow;
};
void PrintTo(const DeckEntrance& e, std::ostream* os) { *os << e.what; }

class DeckEntrances : public DeckTest, public ::testing::WithParamInterface<DeckEntrance> {};

TEST_P(DeckEntrances, TheDetectiveComesAboardWhereHisWayLeadsHim) {
    const DeckEntrance& e = GetParam();
    ASSERT_NO_FATAL_FAILURE(enter(cap4::kEliseoBoat, e.prev));
    EXPECT_EQ(p.savedVar("lastScene"), "cap4_lagoBarcaEliseo");
    // The walk may already have begun when enter() returns, so the start is allowed 3 either way.
    // The end is compared exactly, because walking in must finish on its target.
    EXPECT_NEAR(p.heroX(), cx() + e.from, 3);
    EXPECT_EQ(cap4steps::plays("kapow").size(), e.kapow ? 1u : 0u);
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    EXPECT_DOUBLE_EQ(p.heroX(), cx() + e.to);
}

// The names come from the row's index because the descriptions contain spaces, which GoogleTest
// does not accept in a test name. A row added or moved needs the lambda changed with it.
INSTANTIATE_TEST_SUITE_P(Deck, DeckEntrances,
                         ::testing::Values(DeckEntrance{"from the ride", cap4::kMotorboatRide.str(), -50, 0, true},
                                           DeckEntrance{"from the cabin", cap4::kEliseoCabin.str(), 100, 150, false},
                                           DeckEntrance{"by Continue", "", 0, 0, false}),
                         [](const auto& info) { return std::string(info.index == 0 ? "Ride" : info.index == 1 ? "Cabin" : "Continue"); });

TEST_F(DeckTest, ThePierBehindIsClosedAndTheHullLeadsAboard) {
    ASSERT_NO_FATAL_FAILURE(enter(cap4::kEliseoBoat, cap4::kMotorboatRide));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    // walkTo() must fail here, and the position check shows how: he is held within 20 of the
    // centre he walked in to, well short of the 100 asked for.
    EXPECT_FALSE(p.walkTo(cx() - 100)) << "no way back along the pier";
    EXPECT_GT(p.heroX(), cx() - 20);
    ASSERT_NO_FATAL_FAILURE(cap4steps::playDeck(p));
    EXPECT_EQ(p.savedVar("lastScene"), "cap4_lagoBarcaEliseoInterno");
}

TEST_F(DeckTest, BothRockingBoatsStopWhenTheDeckIsLeft) {
    ASSERT_NO_FATAL_FAILURE(enter(cap4::kEliseoBoat, cap4::kMotorboatRide));
    // These pointers keep the two boats alive after the deck has gone, so their positions can
    // still be read from the cabin.
    auto eliseo = g.find("eliseoBoat"), motorboat = g.find("motorboat");
    ASSERT_TRUE(eliseo && motorboat);
    g.advanceMs(700);
    EXPECT_NE(eliseo->rotation, 0);
    EXPECT_NE(motorboat->rotation, 0) << "both rock";
    ASSERT_NO_FATAL_FAILURE(cap4steps::playDeck(p));
    // Read after the deck is left, then compared exactly 600 ms later. A rocking transition that
    // was not cancelled would go on moving the objects and change at least one of the four values.
    const double re = eliseo->rotation, rm = motorboat->rotation, ye = eliseo->y, ym = motorboat->y;
    g.advanceMs(600);
    EXPECT_DOUBLE_EQ(eliseo->rotation, re) << "Eliseo's boat stopped";
    EXPECT_DOUBLE_EQ(eliseo->y, ye);
    EXPECT_DOUBLE_EQ(motorboat->rotation, rm) << "the motorboat stopped too";
    EXPECT_DOUBLE_EQ(motorboat->y, ym);
}

// ---- The chest's popup ------------------------------------------------------------------------------

class ChestTest : public DeckTest {
protected:
    void inTheCabin(const nlohmann::json& vars = nullptr) {
        ASSERT_NO_FATAL_FAILURE(enter(cap4::kEliseoCabin, cap4::kEliseoBoat, vars));
    }
    // The step is called by its qualified name because inside the fixture the bare one finds this
    // member, which takes no argument.
    void openChest() {
        ASSERT_NO_FATAL_FAILURE(inTheCabin());
        ASSERT_NO_FATAL_FAILURE(cap4steps::openChest(p));
    }
    // Gives "" when the chest is missing or is not a sprite, so a comparison with a sequence name
    // fails cleanly where a null pointer would crash.
    std::string chestSequence() const {
        auto chest = std::dynamic_pointer_cast<engine::SpriteObject>(g.find("chest"));
        return chest ? chest->sequence() : "";
    }
    std::set<int> openMouths() const {
        std::set<int> open;
        for (int m = 1; m <= 5; ++m)
            if (forziereGame::isOpen(m)) open.insert(m);
        return open;
    }
    void closePopup() {
        ASSERT_TRUE(g.tap("exitButton"));
        // Outlasts the popup's 500 ms close, so the next show starts with the old one gone.
        g.advanceMs(600);
        ASSERT_FALSE(forziereGame::isShowing());
    }
};

struct Flip {
    int mouth;
    std::set<int> open;  // from all shut, after one tap on mouth
};
void PrintTo(const Flip& f, std::ostream* os) { *os << "mouth " << f.mouth; }

class Flips : public ChestTest, public ::testing::WithParamInterface<Flip> {};

// Tapping toggles, so what one tap opens a second shuts: mouth 3 opens 1, 2 and 3, then closes the
// same three.
TEST_P(Flips, AMouthFlipsItselfAndTheMouthsTiedToIt) {
    ASSERT_NO_FATAL_FAILURE(openChest());
    EXPECT_TRUE(openMouths().empty());
    ASSERT_NO_FATAL_FAILURE(cap4steps::tapMouths(p, {GetParam().mouth}));
    EXPECT_EQ(openMouths(), GetParam().open);
    // The picture is checked beside the game's own state. The sprite's sequences are named by the
    // words "true" and "false", so these are strings and not booleans.
    for (int m = 1; m <= 5; ++m)
        EXPECT_EQ(forziereGame::mouth(m)->sequence(), GetParam().open.count(m) ? "true" : "false") << "mouth " << m;
    // One click for the tap, however many mouths it turns.
    EXPECT_EQ(cap4steps::plays("click").size(), 1u);
    ASSERT_NO_FATAL_FAILURE(cap4steps::tapMouths(p, {GetParam().mouth}));
    EXPECT_TRUE(openMouths().empty()) << "a second tap undoes the first";
}

// The ties run one way: 1 also turns 5, but 5 turns 2 and not 1. Changing a row here means working
// out the solution again.
INSTANTIATE_TEST_SUITE_P(Chest, Flips,
                         ::testing::Values(Flip{1, {1, 5}}, Flip{2, {2, 4}}, Flip{3, {1, 2, 3}}, Flip{4, {1, 4, 5}},
                                           Flip{5, {2, 5}}));

TEST_F(ChestTest, OnlyMouthsTwoThreeAndFiveOpenTheChest) {
    ASSERT_NO_FATAL_FAILURE(inTheCabin());
    // Every set of mouths, each tapped once, from all shut.
    std::vector<std::vector<int>> solving;
    std::vector<int> mouths;
    // Toggles cancel in pairs and their order does not matter, so tapping each mouth at most once
    // covers all sequences, and 1 to 31 are the non-empty choices. Bit m - 1 stands for mouth m:
    // 22 is 16 + 4 + 2, which gives mouths 2, 3 and 5.
    for (int set = 1; set < 32; ++set) {
        mouths.clear();
        for (int m = 1; m <= 5; ++m)
            if (set & (1 << (m - 1))) mouths.push_back(m);
        bool solved = false;
        // The popup is shown directly with a callback of the test's own, so solving it does not go
        // through the cabin's chest. The callback refers to a local of this pass, so the popup has
        // to be finished with before the pass ends.
        forziereGame::show([&] { solved = true; });
        g.advance();
        ASSERT_NO_FATAL_FAILURE(cap4steps::tapMouths(p, mouths));
        // A solved popup closes by itself, so the button is pressed just for the sets that leave
        // it open.
        if (solved)
            solving.push_back(mouths);
        else
            ASSERT_NO_FATAL_FAILURE(closePopup());
        g.advanceMs(600);
    }
    ASSERT_EQ(solving.size(), 1u);
    // From all shut, 2 opens {2, 4}; 3 turns that into {1, 3, 4}; 5 adds 2 and 5, and all five are
    // open.
    EXPECT_EQ(solving[0], (std::vector<int>{2, 3, 5}));
}

class SolvingOrders : public ChestTest, public ::testing::WithParamInterface<std::vector<int>> {};

TEST_P(SolvingOrders, TheChestOpensTheNotesAreSavedAndTheMouthsGoStill) {
    ASSERT_NO_FATAL_FAILURE(openChest());
    ASSERT_NO_FATAL_FAILURE(cap4steps::tapMouths(p, GetParam()));
    EXPECT_EQ(p.savedVar("forziereOpened"), true);
    EXPECT_EQ(chestSequence(), "opened");
    EXPECT_FALSE(forziereGame::isShowing());
    // This flag stays true once the popup has gone, so it cannot serve to tell whether one is up;
    // isShowing() does that.
    EXPECT_TRUE(util::isInPopupGameMode);
    EXPECT_EQ(cap4steps::plays("cigolio").size(), 1u);
    ASSERT_TRUE(p.waitForLine(kChestOpens)) << p.where();
    // isShowing() turns false at once, but the popup's objects take their closing time to go,
    // hence the wait before looking for them.
    g.advanceMs(600);
    EXPECT_EQ(g.find("popupGame"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Chest, SolvingOrders,
                         ::testing::Values(std::vector<int>{2, 3, 5}, std::vector<int>{5, 3, 2}, std::vector<int>{3, 5, 2}));

TEST_F(ChestTest, OnANarrowScreenTheMouthsAreHalfSizeAndEvenlySpread) {
    ASSERT_NO_FATAL_FAILURE(openChest());
    const double W = engine::contentWidth();
    // A condition of the layout below: on a wider screen these numbers would not be the ones to
    // expect, so the test stops here first.
    ASSERT_LT(W, 600);
    for (int m = 1; m <= 5; ++m) {
        // The width is cut into six parts with a mouth on each inner line; at a width of 480 they
        // would stand at 80, 160, 240, 320 and 400.
        EXPECT_DOUBLE_EQ(forziereGame::mouth(m)->x, W * m / 6);
        EXPECT_DOUBLE_EQ(forziereGame::mouth(m)->y, engine::centerY());
        EXPECT_DOUBLE_EQ(forziereGame::mouth(m)->xScale, 0.5);
    }
}

TEST_F(ChestTest, ClosedAndOpenedAgainTheChestStartsWithEveryMouthShut) {
    ASSERT_NO_FATAL_FAILURE(openChest());
    ASSERT_NO_FATAL_FAILURE(cap4steps::tapMouths(p, {3}));
    ASSERT_NO_FATAL_FAILURE(closePopup());
    // Null, not false: giving up must not write the flag at all.
    EXPECT_TRUE(p.savedVar("forziereOpened").is_null());
    EXPECT_EQ(chestSequence(), "closed");
    ASSERT_NO_FATAL_FAILURE(cap4steps::openChest(p));
    EXPECT_TRUE(openMouths().empty());
}

// Two quick presses of the close button, then the menu within the popup's 500-ms close: nothing of
// the popup stays over the menu, and the flags are as a player leaves them.
TEST_F(ChestTest, TheCloseButtonPressedTwiceLeavesNothingOverTheMenu) {
    ASSERT_NO_FATAL_FAILURE(openChest());
    ASSERT_TRUE(g.tap("exitButton"));
    // Two frames are far less than the 500 ms close, so the second press falls while the popup is
    // still going away.
    g.advance(2);
    g.tap("exitButton");  // the button is still there during the close
    g.advance(2);
    EXPECT_FALSE(forziereGame::isShowing());
    exiter::exitPlease();
    ASSERT_TRUE(p.waitForScene("menu")) << p.where();
    EXPECT_TRUE(g.findAll("popupGame").empty());
    EXPECT_EQ(g.find("mouth1"), nullptr);
    // Runs well past the end of the close, so that anything it had put off would have fired over
    // the menu by the time of the second look.
    g.advanceMs(1000);
    EXPECT_TRUE(g.findAll("popupGame").empty());
    EXPECT_TRUE(util::isInPopupGameMode);
    EXPECT_FALSE(forziereGame::isShowing());
}

TEST_F(ChestTest, TheCloseButtonPressedTwiceInTheCabinClosesItOnce) {
    ASSERT_NO_FATAL_FAILURE(openChest());
    ASSERT_TRUE(g.tap("exitButton"));
    g.advance(3);
    g.tap("exitButton");
    g.advanceMs(600);
    EXPECT_TRUE(g.findAll("popupGame").empty());
    EXPECT_TRUE(util::isInPopupGameMode);
    ASSERT_NO_FATAL_FAILURE(cap4steps::openChest(p));
    // findAll() counts the popups by name, so a leftover from the doubled press would show as a
    // second one where find() would return just one.
    EXPECT_EQ(g.findAll("popupGame").size(), 1u) << "it opens again, once";
}

// ---- The pages and the cabin ------------------------------------------------------------------------

TEST_F(ChestTest, TheOpenChestsPagesTurnWithTheirSoundAndLeadOut) {
    ASSERT_NO_FATAL_FAILURE(openChest());
    ASSERT_NO_FATAL_FAILURE(cap4steps::solveChest(p));
    ASSERT_TRUE(p.dismiss(kChestOpens)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(350, kFirstPage)) << p.where() << ": the chest reads at once, with no comment";
    EXPECT_TRUE(cap4steps::plays("page").empty());
    // Dismissing one page brings the next, which relies on the pages having consecutive line
    // numbers. The first opens without a sound, so when the second is up one has been played, and
    // so on.
    for (int id = kFirstPage + 1; id <= kLastPage; ++id) {
        ASSERT_TRUE(p.dismiss(id - 1)) << p.where();
        ASSERT_TRUE(p.waitForLine(id)) << p.where();
        EXPECT_EQ(cap4steps::plays("page").size(), static_cast<size_t>(id - kFirstPage)) << "before " << id;
    }
    // The last page has to survive a short press of an arrow, since it is that same page which is
    // dismissed next.
    p.holdArrow("r");
    g.advance(5);
    p.releaseArrow();
    ASSERT_TRUE(p.dismiss(kLastPage)) << p.where();
    EXPECT_EQ(p.lineId(), 0);
    // After 1 s the cabin must still be there and after 2.5 s the playground, so the change falls
    // between the two.
    g.advanceMs(1000);
    EXPECT_EQ(g.currentScene(), cap4::kEliseoCabin.name) << "the room fades first";
    g.advanceMs(1500);
    EXPECT_EQ(g.currentScene(), cap4::kPlayground.name);
}

TEST_F(ChestTest, BackInTheCabinTheOpenedChestReadsAtOnce) {
    // Nothing is solved in this test: the saved flag alone must show the chest open and send a
    // look straight to the first page, without the popup.
    ASSERT_NO_FATAL_FAILURE(inTheCabin({{"forziereOpened", true}}));
    EXPECT_EQ(chestSequence(), "opened");
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(350, kFirstPage)) << p.where();
    EXPECT_FALSE(forziereGame::isShowing());
}

TEST_F(ChestTest, TheCabinKeepsTheDetectiveBetweenItsWallsAndItsDoorLeadsToTheDeck) {
    ASSERT_NO_FATAL_FAILURE(inTheCabin());
    EXPECT_NEAR(p.heroX(), 100, 3) << "in from the left";
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    EXPECT_DOUBLE_EQ(p.heroX(), 150);
    EXPECT_FALSE(p.walkTo(540));
    // The walk to 540 is refused, and he is stopped short of 500, by the right-hand wall.
    EXPECT_LT(p.heroX(), 500);
    ASSERT_TRUE(p.look(250, kCabinClutter)) << p.where();
    p.tapMessage();
    ASSERT_TRUE(p.look(109)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap4::kEliseoBoat.name)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    // The same place as in the "from the cabin" row above, reached this time by really using the
    // door.
    EXPECT_DOUBLE_EQ(p.heroX(), cx() + 150);
}

}  // namespace
