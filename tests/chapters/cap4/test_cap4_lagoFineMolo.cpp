// The pier's end "cap4_lagoFineMolo": the farmer busy until the fishmonger's quiz is won, then his
// menu of persistent questions whose last one leads to the river crossing; the hero's left bound;
// the animals heard in turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "play/conversation_menu.h"
#include "play/room.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "shell/util.h"
#include "tests/chapters/cap4/cap4_steps.h"

namespace {

using namespace cap4::lines;
using cap4steps::plays;

// Fixture for the pier's end. The tests reach the room through arrive(), which picks the farmer's
// state, and those that need his questions then call openMenu().
class PierEnd : public cap4steps::Chapter4Test {
protected:
    void SetUp() override { cap4steps::standIn(g, cap4::kCrossing); }
    double W() const { return engine::contentWidth(); }
    // The flag contadinoOn is seeded before the room is entered, because it decides which farmer
    // the room presents. Without it he answers kFarmerBusy and has no menu. Returning only once
    // walking is allowed lets callers move the hero straight away.
    void arrive(bool farmerTalks) {
        ASSERT_NO_FATAL_FAILURE(
            enter(cap4::kPierEnd, cap4::kPier, farmerTalks ? nlohmann::json{{"contadinoOn", true}} : nlohmann::json()));
        ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    }
    // The indices are sorted so that comparisons check which questions are offered, not the order
    // in which the menu lists them.
    static std::vector<int> rowsShown() {
        std::vector<int> out;
        for (const auto& r : personaggiConversation::rows()) out.push_back(r.option.index);
        std::sort(out.begin(), out.end());
        return out;
    }
    // Needs arrive(true): a busy farmer never says kFarmer, so the first assertion would fail. The
    // menu is waited for because it need not be up in the frame that dismisses his line.
    void openMenu() {
        ASSERT_TRUE(p.look(W() - 110, kFarmer)) << p.where();
        ASSERT_TRUE(p.dismiss(kFarmer)) << p.where();
        ASSERT_TRUE(g.runUntil([] { return personaggiConversation::showing(); }, 30)) << p.where();
    }
};

TEST_F(PierEnd, TheDetectiveAlwaysComesAlongThePierFromTheRight) {
    for (const char* from : {"cap4_lagoMolo", "", "cap4_lagoGiocoContadino"}) {
        SCOPED_TRACE(from);
        ASSERT_NO_FATAL_FAILURE(enter(cap4::kPierEnd, from));
        // A tolerance of 2 is needed because enter() has already run the room's first frame. The
        // exact position is checked only after the walk in, which ends 50 short of the right edge.
        EXPECT_NEAR(p.heroX(), W(), 2);
        EXPECT_TRUE(p.waitUntilWalking()) << p.where();
        EXPECT_DOUBLE_EQ(p.heroX(), W() - 50);
    }
}

TEST_F(PierEnd, HeCannotWalkPastThePiersEnd) {
    ASSERT_NO_FATAL_FAILURE(arrive(false));
    // The bound is strict: he stays to the right of centerX - 20 and may stop up to 3 before it,
    // so the test accepts a small window and not one exact position.
    EXPECT_FALSE(p.walkTo(0)) << "he stops short";
    EXPECT_GT(p.heroX(), engine::centerX() - 20);
    EXPECT_LE(p.heroX(), engine::centerX() - 20 + 3);
}

TEST_F(PierEnd, BeforeTheFishmongersQuizTheFarmerIsBusy) {
    ASSERT_NO_FATAL_FAILURE(arrive(false));
    ASSERT_TRUE(p.look(W() - 110, kFarmerBusy)) << p.where();
    EXPECT_EQ(p.talkerLabel(), "Farmer:");
    ASSERT_TRUE(p.dismiss(kFarmerBusy)) << p.where();
    // The extra second gives a menu time to appear late; checking straight after the dismissal
    // could miss it.
    g.advanceMs(1000);
    EXPECT_FALSE(personaggiConversation::showing());
    EXPECT_TRUE(p.waitUntilWalking(5));
}

TEST_F(PierEnd, TheAnimalsAndTheCabbageAreScenery) {
    ASSERT_NO_FATAL_FAILURE(arrive(true));
    for (const char* name : {"wolf", "goat", "cabbage"}) EXPECT_EQ(p.hotspot(name), nullptr) << name;
    for (const char* name : {"wolf", "goat"}) {
        SCOPED_TRACE(name);
        // The animals exist as display objects, so g.find() gives their position, though they have
        // no hotspot. Standing right at one must still focus nothing.
        ASSERT_TRUE(p.walkTo(g.find(name)->x)) << p.where();
        g.advance(2);
        EXPECT_EQ(storyboard::focusedItem, nullptr);
    }
}

TEST_F(PierEnd, TheFarmersQuestionsComeInAnyOrderAndTheCrossingWaitsForTheLast) {
    ASSERT_NO_FATAL_FAILURE(arrive(true));
    ASSERT_NO_FATAL_FAILURE(openMenu());
    EXPECT_EQ(rowsShown(), (std::vector<int>{kFarmerAsk1, kFarmerAsk2, kFarmerAsk3}));
    EXPECT_TRUE(play::currentRoom()->hotspotList()->empty()) << "nothing else while he talks";
    // Backwards this time: each stays in the menu (persistent) and 662 waits for all three.
    for (int option : {kFarmerAsk3, kFarmerAsk2}) {
        ASSERT_NO_FATAL_FAILURE(cap4steps::answer(p, option));
        // The absence of the crossing question means something only when the answer has finished
        // performing, since new rows may be added at its end.
        ASSERT_TRUE(g.runUntil([] { return !personaggiConversation::isPerformingNow(); }, 30));
        EXPECT_EQ(personaggiConversation::rowOf(kFarmerCrossing), nullptr);
    }
    ASSERT_NO_FATAL_FAILURE(cap4steps::answer(p, kFarmerAsk1));
    ASSERT_TRUE(g.runUntil([] { return personaggiConversation::rowOf(kFarmerCrossing) != nullptr; }, 30)) << p.where();
    ASSERT_NO_FATAL_FAILURE(cap4steps::answer(p, kFarmerCrossing));
    EXPECT_FALSE(personaggiConversation::showing()) << "the closing question closes the menu";
    // The two steps bracket the delay: still silent 400 ms after the menu closes, speaking at 550
    // ms.
    g.advanceMs(400);
    EXPECT_EQ(storyboard::currentId(), 0);
    g.advanceMs(150);
    EXPECT_EQ(storyboard::currentId(), kFarmerExplains) << "500 ms after the menu";
    ASSERT_TRUE(p.waitForLine(kFarmerExplains)) << p.where();
    // His explanation is eleven lines long. Dismissing the first ten, offsets 0 to 9, must keep
    // the scene; only the dismissal of offset 10 changes it.
    for (int id = kFarmerExplains; id < kFarmerExplains + 10; ++id) {
        ASSERT_TRUE(p.dismiss(id)) << p.where();
        EXPECT_EQ(g.currentScene(), cap4::kPierEnd.str());
    }
    ASSERT_TRUE(p.dismiss(kFarmerExplains + 10)) << p.where();
    EXPECT_EQ(g.currentScene(), cap4::kCrossing.str()) << "at once";
    // Persistent questions must leave no trace in the saved dialogs, or a later visit would find
    // some of them already used.
    const nlohmann::json asked = p.savedVar("dialogs");
    EXPECT_TRUE(asked.is_null() || asked.empty()) << "nothing stored as asked: " << asked;
}

TEST_F(PierEnd, EveryVisitOffersTheWholeMenuAgain) {
    ASSERT_NO_FATAL_FAILURE(arrive(true));
    ASSERT_NO_FATAL_FAILURE(openMenu());
    ASSERT_NO_FATAL_FAILURE(cap4steps::answer(p, kFarmerAsk1));
    // The room is entered again with one question already asked, so a choice remembered from the
    // first visit would show up as a missing row.
    ASSERT_NO_FATAL_FAILURE(arrive(true));
    ASSERT_NO_FATAL_FAILURE(openMenu());
    EXPECT_EQ(rowsShown(), (std::vector<int>{kFarmerAsk1, kFarmerAsk2, kFarmerAsk3}));
}

TEST_F(PierEnd, TheGoatBleatsAndTheWolfHowlsOnceEach401Frames) {
    ASSERT_NO_FATAL_FAILURE(enter(cap4::kPierEnd, cap4::kPier));
    // Both counts start after enter(), so sounds from loading or the first frame do not matter.
    // The steps then land on frames 199, 200, 400, 401, 600 and 601. The second bleat falls at
    // 601, which is 200 + 401.
    const size_t bleats = plays("goat").size(), howls = plays("wolf").size();
    g.advance(198);  // enter() ran frame 1
    EXPECT_EQ(plays("goat").size(), bleats);
    g.advance(1);
    ASSERT_EQ(plays("goat").size(), bleats + 1) << "at frame 200";
    g.advance(200);
    EXPECT_EQ(plays("wolf").size(), howls);
    g.advance(1);
    ASSERT_EQ(plays("wolf").size(), howls + 1) << "at frame 401";
    EXPECT_NEAR(plays("wolf").back().volume, 0.25, 1e-9);
    g.advance(199);
    EXPECT_EQ(plays("goat").size(), bleats + 1);
    g.advance(1);
    EXPECT_EQ(plays("goat").size(), bleats + 2) << "the next cycle's bleat";
}

TEST_F(PierEnd, TheFarmerScratchesEachTimeHisIdleComesRound) {
    ASSERT_NO_FATAL_FAILURE(enter(cap4::kPierEnd, cap4::kPier));
    ASSERT_FALSE(plays("itch").empty()) << "as his idle begins";
    const size_t itches = plays("itch").size();
    EXPECT_EQ(plays("itch").back().channel, 5) << "on the ambience channel";
    EXPECT_NEAR(plays("itch").back().volume, 0.05, 1e-9);
    // Exactly one more itch is expected in two seconds, so a sound played on every frame fails as
    // surely as one played only at the start.
    g.advanceMs(2000);
    EXPECT_EQ(plays("itch").size(), itches + 1);
}

}  // namespace
