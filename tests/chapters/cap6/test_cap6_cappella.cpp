// The chapel: the five-second fade from black before the hero's first line, the talk in which he
// keeps turning to the mayor and the mayor steps out of the dark, the first menu and the line said
// half a second after it (taps meanwhile do nothing), the phone's flash, the ritual's words ticking
// round their 24 entries, the last menu whose extra word brings the dagger back alone, and the
// thirty-step crawl to the dagger that fades into the punch.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "chapters/cap6/cap6.h"
#include "chapters/cap6/cap6_cappella.h"
#include "engine/engine.h"
#include "play/conversation_menu.h"
#include "play/fields.h"
#include "play/room.h"
#include "shell/util_frame.h"
#include "tests/chapters/cap6/cap6_fight_steps.h"
#include "tests/chapters/cap6/cap6_steps.h"

namespace {

using namespace cap6::lines;

class Cap6Chapel : public cap6steps::Chapter6Test {
protected:
    cap6::Chapel* room() { return play::currentRoomAs<cap6::Chapel>(); }
    void arrive() {
        ASSERT_NO_FATAL_FAILURE(enter(cap6::kChapel, "cap6_boscoTramortito"));
        ASSERT_TRUE(room());
    }
    static std::set<int> rowsShown() {
        std::set<int> ids;
        for (const auto& r : personaggiConversation::rows()) ids.insert(r.option.index);
        return ids;
    }
};

TEST_F(Cap6Chapel, WakesTiedInTheDarkAndTalksToTheMayor) {
    ASSERT_NO_FATAL_FAILURE(arrive());
    EXPECT_EQ(p.savedVar("lastScene"), "cap6_cappella");
    EXPECT_EQ(p.savedVar("theme"), "") << "the chapel is silent but for its ambience";
    auto hero = p.hero();
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->rotation, 90) << "he lies on the floor";
    EXPECT_EQ(room()->rope()->x, hero->x);
    EXPECT_DOUBLE_EQ(room()->dagger()->x, engine::centerX() + cap6::Chapel::kDaggerDx);
    // Nothing for five seconds: the fade from black.
    g.advanceMs(4800);
    EXPECT_FALSE(p.lineReady()) << p.where();
    ASSERT_TRUE(p.waitForLine(kChapelWakes, 30 * 5)) << p.where();
    EXPECT_EQ(p.talkerLabel(), "Junior:");
    EXPECT_EQ(cap6steps::timesPlayed(g, "spiders"), 1) << "the ambience starts with the first line";
    // The mayor is a black shape until 1275, when he comes 10 px nearer and into the light.
    auto mayor = room()->mayor();
    EXPECT_EQ(mayor->fill.r, 0);
    const double y = mayor->y;
    ASSERT_TRUE(p.tapUntilLine(kMayorSteps - 1)) << p.where();
    // Looking away does not last: every tap of the talk turns him back to the mayor.
    personaggi::turn(hero);
    ASSERT_EQ(play::text(hero, "dir"), "r");
    p.tapMessage();
    ASSERT_TRUE(p.waitForLine(kMayorSteps)) << p.where();
    EXPECT_EQ(p.talkerLabel(), "Annibale:");
    g.advanceMs(600);
    EXPECT_DOUBLE_EQ(mayor->y, y + 10);
    EXPECT_NEAR(mayor->fill.r, 0.7, 1e-9);
    EXPECT_EQ(play::text(hero, "dir"), "r") << "1275 itself does not turn him";
    p.tapMessage();
    ASSERT_TRUE(p.waitForLine(kMayorSteps + 1)) << p.where();
    EXPECT_EQ(play::text(hero, "dir"), "l");
    ASSERT_TRUE(p.tapUntilLine(kChapelTalkEnd)) << p.where();
    p.tapMessage();
    ASSERT_TRUE(g.runUntil([] { return personaggiConversation::showing(); }, 30)) << p.where();
    EXPECT_EQ(rowsShown(), (std::set<int>{kSpit, kKeepQuiet}));
}

// Either row of the first menu leads, half a second after it closes, to 1284; the spit flies.
class Cap6ChapelFirstMenu : public Cap6Chapel, public ::testing::WithParamInterface<int> {};

TEST_P(Cap6ChapelFirstMenu, EitherRowLeadsTo1284HalfASecondLater) {
    ASSERT_NO_FATAL_FAILURE(arrive());
    ASSERT_NO_FATAL_FAILURE(cap6steps::hearTheMayorOut(p));
    const int spitsBefore = cap6steps::timesPlayed(g, "spit");
    ASSERT_TRUE(p.chooseOption(GetParam())) << p.where();
    if (GetParam() == kSpit) {
        g.advance(2);
        auto spit = g.find("spit");
        ASSERT_TRUE(spit) << "the spit flies at the mayor";
        EXPECT_EQ(cap6steps::timesPlayed(g, "spit"), spitsBefore + 1);
        g.advanceMs(600);
        EXPECT_TRUE(spit->isRemoved()) << "and is gone when it lands";
    } else {
        EXPECT_EQ(g.find("spit"), nullptr);
    }
    ASSERT_TRUE(p.dismiss(GetParam() + 1)) << p.where();
    ASSERT_TRUE(p.waitForLine(GetParam() + 2)) << p.where();
    p.tapMessage();
    // The half second before 1284: the board is empty and taps do nothing.
    for (int i = 0; i < 5; ++i) {
        p.tapMessage();
        EXPECT_NE(p.lineId(), kAfterTheSpit + 1) << "no tap reads past 1284 before it is said";
    }
    ASSERT_TRUE(p.waitForLine(kAfterTheSpit, 30 * 4)) << p.where();
    EXPECT_EQ(room()->dialogueCursor(), kAfterTheSpit + 1);
}

INSTANTIATE_TEST_SUITE_P(Rows, Cap6ChapelFirstMenu, ::testing::Values(kSpit, kKeepQuiet));

TEST_F(Cap6Chapel, ThePhoneFlashesAndTheRitualTicksRoundItsTwentyFourWords) {
    ASSERT_NO_FATAL_FAILURE(arrive());
    ASSERT_NO_FATAL_FAILURE(cap6steps::hearTheMayorOut(p));
    ASSERT_NO_FATAL_FAILURE(cap6steps::chooseAndHear(p, kKeepQuiet));
    ASSERT_TRUE(p.waitForLine(kAfterTheSpit, 30 * 4)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kPhoneFlashes - 1)) << p.where();
    auto phone = room()->phone();
    EXPECT_NEAR(phone->fill.r, 0.3, 1e-9) << "dimmed in the dark";
    p.tapMessage();
    g.advanceMs(1500);
    EXPECT_GT(phone->fill.r, 0.9) << "white at the height of its flash";
    g.advanceMs(1600);
    EXPECT_NEAR(phone->fill.r, 0.3, 1e-9) << "and dim again";
    ASSERT_TRUE(p.waitForLine(kPhoneFlashes)) << p.where();
    EXPECT_EQ(room()->ritualText(), nullptr);
    const std::string dirBefore = play::text(room()->mayor(), "dir");
    p.tapMessage();
    ASSERT_TRUE(g.runUntil([] { return personaggiConversation::showing(); }, 30)) << p.where();
    EXPECT_EQ(rowsShown(), (std::set<int>{kRitualMenu, kRitualSecond}));
    EXPECT_NE(play::text(room()->mayor(), "dir"), dirBefore) << "he turns to his cauldron";
    auto text = room()->ritualText();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), "");
    EXPECT_TRUE(room()->blood()->isVisible);
    const double start = g.nowMs();
    // Entry 1 at 1 s, entry 24 at 24 s, entry 1 again at 25 s: one a second, round and round.
    const struct {
        int second;
        int entry;
    } ticks[] = {{1, 1}, {2, 2}, {6, 6}, {10, 10}, {11, 11}, {23, 23}, {24, 24}, {25, 1}, {26, 2}, {49, 1}};
    for (const auto& t : ticks) {
        g.runUntil([&] { return g.nowMs() - start >= t.second * 1000.0 + 20; });
        EXPECT_EQ(text->text(), cap6::kRitual[static_cast<size_t>(t.entry - 1)]) << "at " << t.second << " s";
    }
    EXPECT_EQ(room()->mayor()->sequence(), "badhandsuptalk") << "his hands stay up while the menu talks";
}

// The ritual's words: six things into the pot, three ways of cooking them, one pair of steps seven
// times over, and the end; each fits a line of the size-12 font.
TEST(Cap6Ritual, IsARecipeOfTwentyFourShortLines) {
    std::set<std::string> ingredients(cap6::kRitual.begin(), cap6::kRitual.begin() + 6);
    EXPECT_EQ(ingredients.size(), 6u);
    std::set<std::string> cooking(cap6::kRitual.begin() + 6, cap6::kRitual.begin() + 9);
    EXPECT_EQ(cooking.size(), 3u);
    for (int i = 9; i < 23; i += 2) {
        EXPECT_STREQ(cap6::kRitual[static_cast<size_t>(i)], cap6::kRitual[9]) << "entry " << i + 1;
        EXPECT_STREQ(cap6::kRitual[static_cast<size_t>(i + 1)], cap6::kRitual[10]) << "entry " << i + 2;
    }
    EXPECT_STRNE(cap6::kRitual[9], cap6::kRitual[10]);
    for (const char* entry : cap6::kRitual) EXPECT_LE(std::string(entry).size(), 30u) << entry;
}

TEST_F(Cap6Chapel, OneMoreWordBringsBackTheDaggerAloneAndTheCrawlTakesThirtySteps) {
    ASSERT_NO_FATAL_FAILURE(arrive());
    ASSERT_NO_FATAL_FAILURE(cap6steps::hearTheMayorOut(p));
    ASSERT_NO_FATAL_FAILURE(cap6steps::chooseAndHear(p, kSpit));
    ASSERT_TRUE(p.waitForLine(kAfterTheSpit, 30 * 4)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kPhoneFlashes)) << p.where();
    p.tapMessage();
    const int itches = cap6steps::timesPlayed(g, "itch");
    ASSERT_NO_FATAL_FAILURE(cap6steps::chooseAndHear(p, kRitualMenu));
    EXPECT_EQ(cap6steps::timesPlayed(g, "itch"), itches + 1);
    // Half a second later, the last menu; the hero, facing the mayor like him, turns to face him.
    ASSERT_TRUE(g.runUntil([] { return personaggiConversation::showing(); }, 30)) << p.where();
    EXPECT_EQ(rowsShown(), (std::set<int>{kReachTheDagger, kOneMoreWord}));
    ASSERT_NO_FATAL_FAILURE(cap6steps::chooseAndHear(p, kOneMoreWord));
    g.advance(2);
    ASSERT_TRUE(personaggiConversation::showing());
    EXPECT_EQ(rowsShown(), (std::set<int>{kReachTheDagger})) << "only the dagger is left";
    EXPECT_FALSE(room()->crawling());
    auto hero = p.hero();
    const double x = hero->x, y = hero->y;
    ASSERT_NO_FATAL_FAILURE(cap6steps::chooseAndHear(p, kReachTheDagger));
    EXPECT_EQ(play::text(hero, "dir"), "r") << "towards the dagger";
    ASSERT_TRUE(g.runUntil([&] { return room()->crawling(); }, 5)) << p.where();
    EXPECT_EQ(cap6steps::timesPlayed(g, "crawling"), 1);
    // Each step 5 px right and 1 px up, the hero rocking between 90 and 85 degrees, the rope along.
    std::set<double> angles;
    ASSERT_TRUE(g.runUntil([&] {
        angles.insert(hero->rotation);
        EXPECT_EQ(room()->rope()->x, hero->x);
        return room()->crawlSteps() == 30 && hero->x == x + 150;
    }, 30 * 20)) << p.where();
    EXPECT_DOUBLE_EQ(hero->y, y - 30);
    EXPECT_DOUBLE_EQ(*angles.begin(), 85);
    EXPECT_DOUBLE_EQ(*angles.rbegin(), 90);
    EXPECT_EQ(hero->x, room()->dagger()->x);
    // At the dagger: the fade to black and the punch.
    ASSERT_TRUE(p.waitForScene(cap6::kPunch, 30 * 3)) << p.where();
    EXPECT_EQ(room(), nullptr);
    EXPECT_EQ(p.savedVar("lastScene"), "cap6_fight");
}

}  // namespace
