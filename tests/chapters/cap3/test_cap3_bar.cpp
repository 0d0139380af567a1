// The bar after the report "cap3_bar": he walks in to the stools, two lines, two choice menus
// whose rows all lead on alike and leave nothing in the saved game, her glasses (she speaks as
// Tonya from then on), the photo over black with the last line, and chapter 4's title card. The
// set moves (the barman along the counter, the dancers turning), and a return to the bar through
// the menu's Continue plays it all again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chapters/cap3/cap3.h"
#include "chapters/cap3/cap3_bar.h"
#include "engine/display.h"
#include "play/conversation_menu.h"
#include "play/fields.h"
#include "play/walker.h"
#include "shell/util_storage.h"
#include "tests/chapters/cap3/cap3_steps.h"

namespace {

using nlohmann::json;
using namespace cap3::lines;

struct Choices {
    const char* name;
    int first, second;
};
void PrintTo(const Choices& c, std::ostream* os) { *os << c.name; }

class BarTest : public cap3steps::Chapter3Test, public ::testing::WithParamInterface<Choices> {
protected:
    cap3::Bar* bar() { return play::currentRoomAs<cap3::Bar>(); }
};

TEST_P(BarTest, TwoMenusHerGlassesThePhotoAndChapterFour) {
    const Choices c = GetParam();
    ASSERT_NO_FATAL_FAILURE(enter(cap3::kBar, cap3::kEnd, json{{"theme", "mainXilo"}}));
    EXPECT_EQ(p.savedVar("lastScene"), "cap3_bar");
    EXPECT_FALSE(walker::isSoundOn()) << "no steps in the bar";
    ASSERT_TRUE(bar());
    auto hero = bar()->heroObject();
    ASSERT_TRUE(hero);
    EXPECT_NEAR(hero->x, engine::centerX() - 70, 2) << "he comes in from the door";
    g.advanceMs(1600);
    EXPECT_NEAR(hero->x, engine::centerX() - 20, 0.5) << "and stops at the stools";

    ASSERT_TRUE(p.waitForLine(kBarFirst)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kBarBeforeMenus)) << p.where();
    p.tapMessage();
    ASSERT_TRUE(g.runUntil([] { return personaggiConversation::showing(); }, 30)) << p.where();
    EXPECT_EQ(cap3steps::menuRows(), (std::vector<int>{kBarDrinkHer, kBarMilk}));
    ASSERT_NO_FATAL_FAILURE(cap3steps::ask(p, c.first));

    // Between the menus a tap on the dialogue does nothing; the second opens by itself.
    g.advance();
    p.tapMessage();
    EXPECT_EQ(p.lineId(), 0);
    ASSERT_TRUE(g.runUntil([] { return personaggiConversation::showing(); }, 30)) << p.where();
    EXPECT_EQ(cap3steps::menuRows(), (std::vector<int>{kBarHerName, kBarTheCase}));
    auto tonya = bar()->tonya();
    ASSERT_TRUE(tonya);
    EXPECT_EQ(play::text(*tonya, "name"), "Donna");
    ASSERT_NO_FATAL_FAILURE(cap3steps::ask(p, c.second));

    // The glasses on: she is Tonya, once in the cast, and talks in her glasses.
    ASSERT_TRUE(p.waitForLine(kBarGlasses)) << p.where();
    EXPECT_EQ(play::text(*tonya, "name"), cap3::kTonyaKey);
    int entries = 0;
    for (const auto& who : personaggi::personaggiAttivi()) entries += who == tonya;
    EXPECT_EQ(entries, 1);
    EXPECT_EQ(tonya->sequence(), "glassestalk");
    const json dialogs = p.savedVar("dialogs");
    EXPECT_TRUE(dialogs.is_null() || dialogs.empty()) << "nothing of the choices is kept: " << dialogs;

    ASSERT_TRUE(p.tapUntilLine(kBarLast - 1)) << p.where();
    EXPECT_FALSE(g.find("barPhoto"));
    ASSERT_TRUE(p.tapUntilLine(kBarLast)) << p.where();
    auto photo = g.find("barPhoto");
    ASSERT_TRUE(photo) << "the photo comes with the last line";
    ASSERT_TRUE(photo->filter());
    EXPECT_EQ(photo->filter()->kind(), engine::FilterKind::Sepia);
    EXPECT_NEAR(photo->filter()->param("intensity"), 0.9, 1e-6);
    EXPECT_NEAR(photo->xScale, 2, 1e-6);
    ASSERT_TRUE(p.dismiss(kBarLast)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap3::kNextChapter.name, 10)) << p.where();
    EXPECT_TRUE(walker::isSoundOn()) << "the steps come back with the bar gone";
    EXPECT_EQ(p.savedVar("lastScene"), "cap4");
    const json unlocked = util::getUnlockedChapters();
    EXPECT_NE(std::find(unlocked.begin(), unlocked.end(), "cap4"), unlocked.end());
    EXPECT_EQ(p.savedVar("theme"), "mainXilo") << "the bar leaves the chapter end's music on until the card";
}

INSTANTIATE_TEST_SUITE_P(Cap3Bar, BarTest,
                         ::testing::Values(Choices{"aDrinkAndHerName", kBarDrinkHer, kBarHerName},
                                           Choices{"milkAndTheCase", kBarMilk, kBarTheCase}),
                         [](const ::testing::TestParamInfo<Choices>& info) { return std::string(info.param.name); });

using BarSetTest = cap3steps::Chapter3Test;

TEST_F(BarSetTest, TheBarmanPacesTheCounterAndTheDancersTurnEveryElevenFrames) {
    ASSERT_NO_FATAL_FAILURE(enter(cap3::kBar, cap3::kEnd));
    auto* bar = play::currentRoomAs<cap3::Bar>();
    ASSERT_TRUE(bar);
    auto barman = bar->barman();
    ASSERT_TRUE(barman);
    const auto [one, two] = bar->dancers();
    ASSERT_TRUE(one && two);
    EXPECT_LT(one->xScale * two->xScale, 0) << "they dance facing each other";
    const double a = one->xScale;
    int turns = 0;
    for (int f = 0; f < 33; ++f) {
        const double before = one->xScale;
        g.advance();
        turns += one->xScale != before;
    }
    EXPECT_EQ(turns, 3);
    EXPECT_EQ(one->xScale, -a);
    EXPECT_LT(one->xScale * two->xScale, 0);
    g.advanceMs(15000);
    EXPECT_NEAR(barman->x, engine::contentWidth() / 2.0, 40) << "halfway along in 15 s";
    g.advanceMs(15000);
    EXPECT_NEAR(barman->x, engine::contentWidth(), 40);
    g.advanceMs(15000);
    EXPECT_LT(barman->x, engine::contentWidth() * 0.75) << "and back";
}

// Left for the menu in the middle of the bar (the first menu answered), Continue starts it again
// from its first line and both menus; played on, it reaches chapter 4.
TEST_F(BarSetTest, ContinueReplaysTheWholeBar) {
    ASSERT_NO_FATAL_FAILURE(enter(cap3::kBar, cap3::kEnd));
    ASSERT_TRUE(p.waitForLine(kBarFirst)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kBarBeforeMenus)) << p.where();
    p.tapMessage();
    ASSERT_NO_FATAL_FAILURE(cap3steps::ask(p, kBarMilk));
    ASSERT_NO_FATAL_FAILURE(cap3steps::leaveForTheMenu(p));
    EXPECT_EQ(p.savedVar("lastScene"), "cap3_bar");
    harness::MenuPlayer menu(g);
    ASSERT_TRUE(menu.waitForMenu());
    ASSERT_TRUE(menu.tapContinue());
    ASSERT_TRUE(p.waitForScene(cap3::kBar.name, 30 * 2)) << p.where();
    ASSERT_TRUE(p.waitForLine(kBarFirst)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kBarBeforeMenus)) << p.where();
    p.tapMessage();
    ASSERT_TRUE(g.runUntil([] { return personaggiConversation::showing(); }, 30)) << p.where();
    EXPECT_EQ(cap3steps::menuRows(), (std::vector<int>{kBarDrinkHer, kBarMilk})) << "the first menu again, whole";
    ASSERT_NO_FATAL_FAILURE(cap3steps::ask(p, kBarDrinkHer));
    ASSERT_NO_FATAL_FAILURE(cap3steps::ask(p, kBarTheCase));
    ASSERT_TRUE(p.waitForLine(kBarGlasses)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kBarLast)) << p.where();
    ASSERT_TRUE(p.dismiss(kBarLast)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap3::kNextChapter.name, 10)) << p.where();
}

}  // namespace
