// Tony's room "cap1_tony": the talk through the hole, untying Tony only once the nine other
// questions were heard in the same visit, and the way back to the top room at night.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "chapters/cap1/cap1_tony.h"
#include "engine/audio_recording.h"
#include "engine/engine.h"
#include "play/conversation_menu.h"
#include "play/exiter.h"
#include "play/personaggi.h"
#include "play/storyboard.h"
#include "shell/util.h"
#include "tests/chapters/cap1/cap1_steps_second_half.h"

namespace {

using cap1::TonyRoom;

// The helpers use fatal assertions, which only return from the helper itself, so the tests wrap
// each call in ASSERT_NO_FATAL_FAILURE to stop there too.
class TonyTest : public cap1second::SecondHalfTest {
protected:
    TonyRoom* tonyRoom() { return play::currentRoomAs<cap1::TonyRoom>(); }
    // Lines 79 to 85 dismissed: the menu is up.
    void toTheMenu() {
        ASSERT_NO_FATAL_FAILURE(enter(cap1::kTonyRoom, "cap1_topRoom", {{"bagnoVisited", true}}));
        for (int id = 79; id <= 85; ++id) ASSERT_TRUE(p.dismiss(id)) << p.where();
        ASSERT_TRUE(g.runUntil([] { return personaggiConversation::showing(); }, 30));
        g.advance();
    }
    // Goes through the slots 1 to 3 rather than trusting the order of rows(), so the result reads
    // in slot order. An empty slot adds nothing, and the list simply gets shorter as the questions
    // run out.
    std::vector<int> rowsShown() {
        std::vector<int> out;
        for (int slot = 1; slot <= 3; ++slot)
            for (const auto& r : personaggiConversation::rows())
                if (r.slot == slot) out.push_back(r.option.index);
        return out;
    }
    // Chooses the option and dismisses its two answers.
    void ask(int option) {
        // A choice has to wait until the previous exchange is over. The same wait at the end lets
        // the caller read the rows straight away.
        ASSERT_TRUE(g.runUntil([] { return !personaggiConversation::isPerformingNow(); }, 30));
        g.advance();
        ASSERT_TRUE(p.chooseOption(option)) << option << " is not offered";
        // An option's answers carry the two ids after its own: 86 is answered by 87 and 88. That
        // is why neighbouring questions lie three apart.
        ASSERT_TRUE(p.dismiss(option + 1)) << p.where();
        ASSERT_TRUE(p.dismiss(option + 2)) << p.where();
        ASSERT_TRUE(g.runUntil([] { return !personaggiConversation::isPerformingNow(); }, 30));
    }
};

TEST_F(TonyTest, TheTalkStartsWithLine79AndAPianoHit) {
    ASSERT_NO_FATAL_FAILURE(enter(cap1::kTonyRoom, "cap1_topRoom"));
    EXPECT_EQ(storyboard::currentId(), 79);
    ASSERT_TRUE(p.waitForLine(79)) << p.where();
    EXPECT_EQ(p.talkerLabel(), "Tony:");
    EXPECT_EQ(tonyRoom()->tony()->sequence(), "talk") << "Tony's mouth moves with his line";
    EXPECT_EQ(cap1second::timesPlayed("pianoHit", 3), 1);
    EXPECT_EQ(util::getLastScene(), std::optional<std::string>(cap1::kTonyRoom));
    EXPECT_FALSE(personaggiConversation::showing());
}

TEST_F(TonyTest, UntyingComesLastAndAloneAfterTheNineOtherQuestions) {
    ASSERT_NO_FATAL_FAILURE(toTheMenu());
    // Compared unsorted, so this also fixes which slot each of the first three questions takes.
    EXPECT_EQ(rowsShown(), (std::vector<int>{86, 89, 194}));
    EXPECT_EQ(tonyRoom()->dialogueCursor(), 0);

    // Each question gives its row to the next one waiting, in list order; 101 waits for the end.
    const std::vector<int> order = {86, 89, 194, 92, 95, 98, 185, 188, 191};
    // Entry i holds the rows left after order[i]. Asking 86 brings in 92, 89 brings in 95, and so
    // on until 98 brings in 191. Nothing waits after that, so 185 and 188 only shrink the menu,
    // and the ninth question, 191, leaves the untying alone.
    const std::vector<std::vector<int>> after = {
        {92, 89, 194}, {92, 95, 194}, {92, 95, 98}, {185, 95, 98}, {185, 188, 98},
        {185, 188, 191}, {188, 191}, {191}, {cap1::lines::kUntieTony}};
    for (size_t i = 0; i < order.size(); ++i) {
        ASSERT_NO_FATAL_FAILURE(ask(order[i]));
        std::vector<int> shown = rowsShown();
        // Both sides are sorted because only the set of rows counts here, not their slots. A
        // missing or extra row still fails.
        std::sort(shown.begin(), shown.end());
        std::vector<int> want = after[i];
        std::sort(want.begin(), want.end());
        EXPECT_EQ(shown, want) << "after " << order[i];
        // Hearing a question never frees Tony, not even the ninth; that takes choosing the untying
        // itself.
        EXPECT_FALSE(tonyRoom()->isFreed());
    }
    EXPECT_EQ(g.currentScene(), cap1::kTonyRoom);
}

TEST_F(TonyTest, UntyingTonyFreesHimAndTheRoomLeavesForTheNight) {
    ASSERT_NO_FATAL_FAILURE(toTheMenu());
    // The order matters, since ask() fails on an option that is not on offer: 185, for example,
    // first appears after the fourth question.
    for (int option : {86, 89, 194, 92, 95, 98, 185, 188, 191}) ASSERT_NO_FATAL_FAILURE(ask(option));
    g.advance();
    // Chosen directly instead of through ask(), because the state has to be checked between the
    // choice and its answers 102 and 103.
    ASSERT_TRUE(p.chooseOption(cap1::lines::kUntieTony));
    EXPECT_TRUE(tonyRoom()->isFreed());
    EXPECT_TRUE(personaggi::personaggiAttivi().empty()) << "no mouth moves any more";
    EXPECT_EQ(tonyRoom()->tony()->sequence(), "free");
    EXPECT_FALSE(tonyRoom()->tony()->isPlaying()) << "held on its first frame";
    ASSERT_TRUE(p.dismiss(102)) << p.where();
    EXPECT_EQ(tonyRoom()->junior()->sequence(), "stay") << "Junior's line does not move his mouth";
    ASSERT_TRUE(p.waitForLine(103)) << p.where();
    EXPECT_EQ(tonyRoom()->tony()->sequence(), "free");
    EXPECT_FALSE(tonyRoom()->tony()->isPlaying());
    p.tapMessage();

    // The menu closes: the laces fall, their sound at 1000 ms, the top room at 1500 ms.
    const double closedAt = g.nowMs();
    EXPECT_TRUE(tonyRoom()->isLeavingRoom());
    EXPECT_TRUE(tonyRoom()->tony()->isPlaying());
    // Stops at 950 ms, just short of the sound. The next 100 ms reach 1050, so the laces must
    // sound between those two moments.
    g.advanceMs(950);
    EXPECT_EQ(cap1second::timesPlayed("tonyLaces"), 0);
    g.advanceMs(100);
    EXPECT_EQ(cap1second::timesPlayed("tonyLaces", 3), 1);
    EXPECT_DOUBLE_EQ(cap1second::lastVolume("tonyLaces"), 0.05);
    EXPECT_EQ(p.savedVar("backFromTony"), nullptr);
    ASSERT_TRUE(p.waitForScene("cap1_topRoom", 30)) << p.where();
    EXPECT_NEAR(g.nowMs() - closedAt, 1500, 70);
    EXPECT_EQ(p.savedVar("backFromTony"), true);
    ASSERT_TRUE(p.waitForLine(200)) << p.where();
}

TEST_F(TonyTest, LeavingForTheMenuAndContinuingReplaysTheTalkFromLine79) {
    ASSERT_NO_FATAL_FAILURE(toTheMenu());
    // Four questions would leave 185, 95 and 98 on the menu, so a talk that kept its progress
    // would fail the row check at the end.
    for (int option : {86, 89, 194, 92}) ASSERT_NO_FATAL_FAILURE(ask(option));
    exiter::exitPlease();
    ASSERT_TRUE(g.runUntil([&] { return g.currentScene() == "menu"; }, 30 * 2));
    EXPECT_FALSE(personaggiConversation::showing());

    // Continue: the saved resume point is Tony's room.
    ASSERT_EQ(util::getLastScene(), std::optional<std::string>(cap1::kTonyRoom));
    // Entered without a previous scene, which is how these tests play Continue.
    ASSERT_NO_FATAL_FAILURE(enter(cap1::kTonyRoom));
    ASSERT_TRUE(p.waitForLine(79)) << p.where();
    for (int id = 79; id <= 85; ++id) ASSERT_TRUE(p.dismiss(id)) << p.where();
    ASSERT_TRUE(g.runUntil([] { return personaggiConversation::showing(); }, 30));
    EXPECT_EQ(rowsShown(), (std::vector<int>{86, 89, 194})) << "every question is asked afresh";
    // Only the way out after the untying writes this, so giving up halfway must not turn the top
    // room to night.
    EXPECT_EQ(p.savedVar("backFromTony"), nullptr);
}

}  // namespace
