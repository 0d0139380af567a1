// The choice menu as the player meets it: which rows show, what waits in the queue, options
// remembered as asked, answers through the dialogue box, closing, and a menu torn down with its room.
#include <algorithm>

#include "engine/engine.h"
#include "play/catalogue.h"
#include "play/conversation_menu.h"
#include "play/fields.h"
#include "play/inventario.h"
#include "play/personaggi.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "shell/util_frame.h"
#include "shell/util_hotspots.h"
#include "shell/util_saved.h"
#include "tests/play/test_room_example.h"

namespace roomtest {
namespace {

namespace pc = personaggiConversation;
using Ids = std::vector<int>;

// Row labels from the top, and the queue in order.
Ids rowIds() {
    auto rows = pc::rows();
    std::sort(rows.begin(), rows.end(), [](const pc::Row& a, const pc::Row& b) { return a.slot < b.slot; });
    Ids out;
    for (const auto& r : rows) out.push_back(r.option.index);
    return out;
}
Ids queueIds() {
    Ids out;
    for (const auto& o : pc::queue()) out.push_back(o.index);
    return out;
}

class MenuTest : public RoomTest {
protected:
    void SetUp() override {
        enterCellar();
        hero = cellar()->heroObject();
        tony = personaggi::createTony();
        cellar()->back()->insert(tony);
        play::setText(tony, "dir", "r");
    }
    std::string key(int index) { return pc::createKey(hero, tony, index); }
    // Waits for the line and taps it away; the id of the line that was up.
    int answerTap() {
        EXPECT_TRUE(p.waitForLine());
        const int id = p.lineId();
        p.tapMessage();
        return id;
    }
    // Chooses the row of id and hears its two lines; the ids said.
    Ids ask(int id) {
        EXPECT_TRUE(p.chooseOption(id)) << "no row " << id;
        Ids said;
        said.push_back(answerTap());
        said.push_back(answerTap());
        return said;
    }
    personaggi::CharacterPtr hero, tony;
};

// ---- Which rows show -----------------------------------------------------------------------------

struct RowsCase {
    const char* what;
    Ids list;       // option ids in list order (all plain: not persistent, not closing)
    Ids asked;      // stored as asked before the menu opens
    Ids rows, queue;
};

void PrintTo(const RowsCase& c, std::ostream* os) { *os << c.what; }

class MenuRowsTest : public MenuTest, public ::testing::WithParamInterface<RowsCase> {};

TEST_P(MenuRowsTest, TheFirstTwoFreeOptionsAndTheLastShowTheOthersWait) {
    const RowsCase c = GetParam();
    std::vector<pc::conversationOption> options;
    for (int id : c.list) options.emplace_back(id);
    for (int id : c.asked) util::hideConversation(key(id), true);
    pc::show(options, hero, tony);
    EXPECT_EQ(rowIds(), c.rows) << c.what;
    EXPECT_EQ(queueIds(), c.queue) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Menu, MenuRowsTest,
    ::testing::Values(RowsCase{"nothing asked", {86, 89, 92, 95}, {}, {86, 89, 95}, {92}},
                      RowsCase{"the first asked", {86, 89, 92, 95}, {86}, {89, 92, 95}, {}},
                      RowsCase{"the last shows though asked", {86, 89, 92, 95}, {95}, {86, 89, 95}, {92}},
                      RowsCase{"one free besides the last", {86, 89, 92, 95}, {86, 89}, {92, 95}, {}},
                      RowsCase{"only the last free", {86, 89, 92, 95}, {86, 89, 92}, {95}, {}},
                      RowsCase{"nothing free", {86, 89, 92}, {86, 89, 92}, {}, {}},
                      RowsCase{"fewer than two free, the last asked", {86, 89, 92}, {89, 92}, {86}, {}},
                      RowsCase{"a pair", {86, 89}, {}, {86, 89}, {}},
                      RowsCase{"a pair, one asked", {86, 89}, {86}, {89}, {}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(MenuTest, RowsStandInTheMiddleOfThePlayStripWithTheirTexts) {
    pc::show({{144}, {147}}, hero, tony);
    const double cy = g.eng().centerY();
    auto first = pc::rowOf(144), second = pc::rowOf(147);
    ASSERT_TRUE(first && second);
    EXPECT_DOUBLE_EQ(first->y, cy - 70);  // android: no text shift
    EXPECT_DOUBLE_EQ(second->y, cy - 40);
    EXPECT_EQ(first->text(), "Climb out");
    EXPECT_TRUE(pc::showing());
    EXPECT_FALSE(storyboard::alertEnabled);
    EXPECT_FALSE(inventario::inventarioEnabled());
}

// ---- Asking ----------------------------------------------------------------------------------------

TEST_F(MenuTest, AnAskedOptionIsRememberedAndNotOfferedAgain) {
    std::vector<int> callbacks;
    std::vector<pc::conversationOption> list = {{86}, {89}, {92}, {194, true, true}};
    list[0].callback = [&](int index) {
        callbacks.push_back(index);
        EXPECT_EQ(p.lineId(), 0);  // before its answer starts
    };
    pc::show(list, hero, tony);
    EXPECT_EQ(ask(86), (Ids{87, 88}));
    EXPECT_EQ(callbacks, Ids{86});
    EXPECT_EQ(util::isConversationHidden(key(86)), true);
    EXPECT_EQ(util::gameData["dialogs"][key(86)], true);  // in the saved game
    // The menu comes back, newest row first: the queued option that took the chosen row.
    EXPECT_EQ(rowIds(), (Ids{92, 194, 89}));
    ASSERT_TRUE(p.chooseOption(194));
    answerTap();
    answerTap();
    EXPECT_FALSE(pc::showing());

    // The next talk leaves 86 out; the last option still shows beside two free ones.
    pc::show(list, hero, tony);
    EXPECT_EQ(rowIds(), (Ids{89, 92, 194}));
    EXPECT_TRUE(queueIds().empty());
    // A persistent option is never stored.
    EXPECT_FALSE(util::isConversationHidden(key(194)).has_value());

    // The room stores false: 86 is offered again.
    util::hideConversation(key(86), false);
    pc::show(list, hero, tony);
    EXPECT_EQ(rowIds(), (Ids{86, 89, 194}));
}

TEST_F(MenuTest, AfterAChoiceTheRowsComeBackNewestFirst) {
    pc::show({{86}, {89}, {92}, {95}}, hero, tony);
    ASSERT_EQ(rowIds(), (Ids{86, 89, 95}));
    ASSERT_TRUE(p.chooseOption(86));
    for (const auto& r : pc::rows()) EXPECT_EQ(r.label->alpha, 0);  // hidden while the answer plays
    EXPECT_TRUE(pc::isPerformingNow());
    EXPECT_EQ(pc::phase(), 1);
    answerTap();
    EXPECT_EQ(pc::phase(), 2);
    answerTap();
    EXPECT_EQ(pc::phase(), 0);
    EXPECT_FALSE(pc::isPerformingNow());
    EXPECT_EQ(p.lineId(), 0);
    // The queued option on top, then the third row, then the second.
    EXPECT_EQ(rowIds(), (Ids{92, 95, 89}));
    for (const auto& r : pc::rows()) EXPECT_EQ(r.label->alpha, 1);
    EXPECT_DOUBLE_EQ(pc::rowOf(92)->y, g.eng().centerY() - 70);
}

TEST_F(MenuTest, ALastOptionWaitsUntilItIsTheOnlyOneLeft) {
    // The tied-up friend: ten options, all persistent; 101 closes and comes last of all.
    std::vector<pc::conversationOption> list;
    for (int id : {86, 89, 92, 95, 98, 185, 188, 191}) list.emplace_back(id, true);
    list.emplace_back(101, true, true, true);
    list.emplace_back(194, true);
    bool closed = false;
    pc::show(list, hero, tony, [&] { closed = true; });
    EXPECT_EQ(rowIds(), (Ids{86, 89, 194}));
    EXPECT_EQ(queueIds(), (Ids{92, 95, 98, 185, 188, 191, 101}));

    Ids heard;
    for (int round = 0; round < 9; ++round) {
        Ids rows = rowIds();
        ASSERT_FALSE(rows.empty());
        ASSERT_EQ(std::count(rows.begin(), rows.end(), 101), 0) << "offered too early, round " << round;
        heard.push_back(rows.front());
        ask(rows.front());
    }
    std::sort(heard.begin(), heard.end());
    EXPECT_EQ(heard, (Ids{86, 89, 92, 95, 98, 185, 188, 191, 194}));
    EXPECT_EQ(rowIds(), Ids{101});
    EXPECT_TRUE(pc::showing());
    EXPECT_EQ(ask(101), (Ids{102, 103}));
    EXPECT_TRUE(closed);
    EXPECT_FALSE(pc::showing());
    for (int id : {86, 101, 194}) EXPECT_FALSE(util::isConversationHidden(key(id)).has_value());
}

TEST_F(MenuTest, AClosingOptionEndsTheTalkAndGivesTheButtonsBackLater) {
    int closes = 0;
    pc::show({{144, true, true}, {147, true, true}}, hero, tony, [&] {
        ++closes;
        EXPECT_FALSE(pc::showing());  // the menu is gone before the callback
    });
    EXPECT_EQ(ask(147), (Ids{148, 149}));
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(pc::isPerformingNow());
    EXPECT_EQ(p.lineId(), 0);
    EXPECT_EQ(g.find("choiceStrip"), nullptr);
    EXPECT_FALSE(storyboard::alertEnabled);
    g.advanceMs(480);
    EXPECT_FALSE(storyboard::alertEnabled);
    EXPECT_FALSE(inventario::inventarioEnabled());
    g.advanceMs(60);
    EXPECT_TRUE(storyboard::alertEnabled);
    EXPECT_TRUE(inventario::inventarioEnabled());
    // A persistent pair is offered in full again.
    pc::show({{144, true, true}, {147, true, true}}, hero, tony);
    EXPECT_EQ(rowIds(), (Ids{144, 147}));
}

TEST_F(MenuTest, AMenuOpenedFromTheEndCallbackKeepsTheButtonsOff) {
    pc::show({{144, true, true}}, hero, tony, [&] {
        util::makeTimer(500, [&] { pc::show({{147, true, true}}, hero, tony); });
    });
    ask(144);
    g.advanceMs(1000);
    EXPECT_TRUE(pc::showing());
    EXPECT_EQ(rowIds(), Ids{147});
    EXPECT_FALSE(storyboard::alertEnabled);
    EXPECT_FALSE(inventario::inventarioEnabled());
}

TEST_F(MenuTest, AnAnswerCannotBeSkippedByADoubleTap) {
    pc::show({{86}, {89}}, hero, tony);
    ASSERT_TRUE(p.chooseOption(86));
    g.advanceMs(200);
    p.tapMessage();  // within the line's first 510 ms: swallowed
    EXPECT_EQ(p.lineId(), 87);
    EXPECT_EQ(pc::phase(), 1);
}

TEST_F(MenuTest, TheAskerTurnsToFaceTheOneWhoAnswers) {
    play::setText(hero, "dir", "r");
    const double before = hero->xScale;
    pc::show({{86}, {89}}, hero, tony);  // both face right: the hero turns
    EXPECT_EQ(play::text(hero, "dir"), "l");
    EXPECT_DOUBLE_EQ(hero->xScale, -before);
    pc::show({{86}, {89}}, hero, tony);  // facing each other: no turn
    EXPECT_EQ(play::text(hero, "dir"), "l");
    // Talking to himself he turns at every menu.
    pc::show({{86}, {89}}, hero, hero);
    EXPECT_EQ(play::text(hero, "dir"), "r");
    pc::show({{86}, {89}}, hero, hero);
    EXPECT_EQ(play::text(hero, "dir"), "l");
}

TEST_F(MenuTest, TheRoomsOwnTapsWaitWhileTheMenuAnswers) {
    ASSERT_TRUE(look("window"));  // 143, then the run 47..49, whose cue opens the window menu
    for (int i = 0; i < 4; ++i) p.nextLine();
    ASSERT_TRUE(pc::showing());
    ASSERT_TRUE(p.chooseOption(144));
    answerTap();  // 145, then 146: the room says nothing of its own meanwhile
    ASSERT_TRUE(p.waitForLine());
    EXPECT_EQ(p.lineId(), 146);
    EXPECT_EQ(cellar()->dialogueCursor(), 0);
    answerTap();
    EXPECT_FALSE(pc::showing());
    EXPECT_EQ(p.savedVar("windowQuest"), true);
}

// ---- A menu torn down with its room ------------------------------------------------------------------

TEST_F(MenuTest, AMenuLeftMidAnswerLeavesNothingBehindInTheNextRoom) {
    pc::show({{86}, {89}, {92}}, hero, tony);
    ASSERT_TRUE(p.chooseOption(86));  // its answer is playing
    ASSERT_TRUE(p.waitForLine());
    auto exit = hotspot("left");
    exit->changeScene(*exit);  // the room is left (a timer, a callback)
    ASSERT_EQ(g.currentScene(), kLeft);
    EXPECT_FALSE(pc::showing());
    EXPECT_FALSE(pc::isPerformingNow());
    EXPECT_EQ(g.find("choiceMenu"), nullptr);

    // In the corridor a comment is dismissed by the room alone: the old menu does not say line 88.
    g.advanceMs(600);
    storyboard::chat(50);
    ASSERT_TRUE(p.waitForLine());
    p.tapMessage();
    EXPECT_EQ(p.lineId(), 0);
}

TEST_F(MenuTest, AnOptionWhoseCallbackLeavesTheRoomIsAskedAndSaysNothingInTheNextRoom) {
    std::vector<pc::conversationOption> list = {{86}, {89}, {92, true, true}};
    list[0].callback = [](int) { play::leaveScene(kCellar, kLeft); };
    pc::show(list, hero, tony);
    const std::string asked = key(86);
    ASSERT_TRUE(p.chooseOption(86));
    ASSERT_EQ(g.currentScene(), kLeft);
    g.advanceMs(1000);
    EXPECT_EQ(p.currentLine(), "");  // no answer typed over the corridor
    EXPECT_FALSE(pc::showing());
    EXPECT_FALSE(pc::isPerformingNow());
    EXPECT_TRUE(walker::canWalk);
    EXPECT_TRUE(storyboard::alertEnabled);
    // The option was chosen: like any other asked option, it is not offered again.
    EXPECT_EQ(util::isConversationHidden(asked).value_or(false), true);
}

}  // namespace
}  // namespace roomtest
