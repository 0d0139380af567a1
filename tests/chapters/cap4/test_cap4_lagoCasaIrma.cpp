// Irma's house "cap4_lagoCasaIrma": Irma seen once at her doorway, her door that opens only to a
// second knock while the device is offline, her three questions with a game over for a wrong
// answer, and the walk to the pier.
#include <gtest/gtest.h>

#include <string>

#include "play/conversation_menu.h"
#include "play/fields.h"
#include "play/room.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "shell/util.h"
#include "shell/util_effects.h"
#include "tests/chapters/cap4/cap4_steps.h"

namespace {

using namespace cap4::lines;
using cap4steps::plays;

// The scene moves through stages kept in saved variables: IrmaShowed once she has been seen, then
// sawIrma once a knock has been refused. Tests seed these to start at the stage they need. A knock
// with both set and the device offline leads to the quiz, which ends either at the pier or in a
// game over that restarts this scene.
class IrmaHouse : public cap4steps::Chapter4Test {
protected:
    void SetUp() override { cap4steps::standIn(g, cap4::kPier); }
    double W() const { return engine::contentWidth(); }
    // Reads the door from its three pictures and checks that they agree: Irma and the open leaf
    // show together, and the shut leaf is their opposite. A missing picture gives false but has
    // already recorded a failure, so expecting a shut door cannot hide it.
    bool doorOpen() {
        auto irma = g.find("irma"), open = g.find("doorOpenLeaf"), shut = g.find("doorShutLeaf");
        EXPECT_TRUE(irma && open && shut);
        // EXPECT does not stop the function, so this return keeps the lines below from
        // dereferencing null. ASSERT cannot be used because the function returns a value.
        if (!irma || !open || !shut) return false;
        EXPECT_EQ(irma->isVisible, open->isVisible) << "Irma shows with the open leaf";
        EXPECT_NE(open->isVisible, shut->isVisible);
        return open->isVisible;
    }
    // Irma has been seen and has refused a knock: the room as the player comes back to it.
    void enterAfterARefusal(const std::string& from = "cap4_lagoCase2") {
        // With both flags set the pine is skipped and the very next knock counts as the second
        // one.
        ASSERT_NO_FATAL_FAILURE(enter(cap4::kIrmaHouse, from, {{"IrmaShowed", true}, {"sawIrma", true}}));
    }
};

TEST_F(IrmaHouse, ThePineShowsIrmaOnceAndThenTheKnockTakesItsPlace) {
    ASSERT_NO_FATAL_FAILURE(enter(cap4::kIrmaHouse, cap4::kHouses2));
    EXPECT_FALSE(doorOpen()) << "it starts shut";
    // The pine and the knock exclude each other: the doorway cannot be used until Irma has been
    // seen.
    EXPECT_EQ(p.hotspot("knockSpot"), nullptr);
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(engine::centerX() - 100, kIrmaPine)) << p.where();
    // The door waits for the line to be tapped away; looking at the pine is not enough.
    EXPECT_FALSE(doorOpen());
    const size_t creaks = plays("doorCreak").size();
    ASSERT_TRUE(p.dismiss(kIrmaPine)) << p.where();
    EXPECT_TRUE(doorOpen());
    EXPECT_EQ(plays("doorCreak").size(), creaks + 1);
    EXPECT_EQ(p.hotspot("pine"), nullptr) << "the pine has said its part";
    EXPECT_TRUE(g.find("pine")->isOnStage()) << "though it still stands";
    ASSERT_TRUE(p.waitForLine(kIrmaAppears)) << p.where();
    EXPECT_EQ(p.talkerLabel(), "Irma:");
    // Not stored when she appears but only with the next line, once she has gone back in.
    EXPECT_EQ(p.savedVar("IrmaShowed"), nullptr);
    const size_t slams = plays("closingDoor").size();
    p.tapMessage();
    ASSERT_TRUE(p.waitForLine(kIrmaGoesIn)) << p.where();
    EXPECT_FALSE(doorOpen()) << "she has gone back in";
    EXPECT_EQ(plays("closingDoor").size(), slams + 1);
    EXPECT_EQ(p.savedVar("IrmaShowed"), true);
    EXPECT_TRUE(p.hotspot("knockSpot"));
    p.tapMessage();
    // An id of 0 means that the board is empty.
    EXPECT_EQ(storyboard::currentId(), 0);
    EXPECT_TRUE(p.waitUntilWalking(5)) << "the tap after 587 ends the run; " << p.where();

    // Left and entered again: the knock at once, no pine.
    ASSERT_NO_FATAL_FAILURE(enter(cap4::kIrmaHouse, cap4::kHouses2));
    EXPECT_EQ(p.hotspot("pine"), nullptr);
    auto knock = p.hotspot("knockSpot");
    ASSERT_TRUE(knock);
    EXPECT_DOUBLE_EQ(*knock->x(), W() - 70) << "at the doorway";
}

// ---- The door, online and offline --------------------------------------------------------------------

struct Knock {
    // Also becomes the end of the test's name, so it may hold only letters and digits.
    const char* name;
    bool sawIrma;  // a knock was refused before
    bool online;
    bool opens;
};
void PrintTo(const Knock& k, std::ostream* os) { *os << k.name; }

class Knocks : public IrmaHouse, public ::testing::WithParamInterface<Knock> {};

TEST_P(Knocks, OpenOnlyToASecondKnockWhileTheDeviceIsOffline) {
    const Knock& k = GetParam();
    // Set before entering, so the whole visit runs in the chosen state.
    ASSERT_NO_FATAL_FAILURE(cap4steps::setOnline(k.online));
    nlohmann::json vars = {{"IrmaShowed", true}};
    // Left out, not stored as false, for a first knock, as in a game where she has never refused
    // one.
    if (k.sawIrma) vars["sawIrma"] = true;
    ASSERT_NO_FATAL_FAILURE(enter(cap4::kIrmaHouse, cap4::kHouses2, vars));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    const size_t knocks = plays("knocking").size();
    ASSERT_TRUE(p.look(W() - 70, kKnock)) << p.where();
    EXPECT_EQ(plays("knocking").size(), knocks + 1);
    ASSERT_TRUE(p.dismiss(kKnock)) << p.where();
    if (k.opens) {
        ASSERT_TRUE(p.waitForLine(kDoorOpens)) << p.where();
        EXPECT_TRUE(doorOpen());
        EXPECT_EQ(p.hotspot("knockSpot"), nullptr);
        g.advanceMs(600);
        // The doorway is at width - 70, so 20 to its left is width - 90.
        EXPECT_DOUBLE_EQ(p.heroX(), W() - 90) << "a jump to 20 left of the doorway";
        EXPECT_EQ(play::text(p.hero(), "dir"), "r") << "facing Irma";
        ASSERT_TRUE(p.dismiss(kDoorOpens)) << p.where();
        ASSERT_TRUE(p.dismiss(kIrmaFirstQuestion)) << p.where();
        EXPECT_TRUE(g.runUntil([] { return personaggiConversation::showing(); }, 30));
    } else {
        ASSERT_TRUE(p.waitForLine(kKnockRefused)) << p.where();
        EXPECT_EQ(play::text(p.hero(), "dir"), "r") << "turned to the door";
        // Checked while the first line of the refusal is still up: the next knock counts as the
        // second even before the other two lines are read.
        EXPECT_EQ(p.savedVar("sawIrma"), true) << "stored at the refusal";
        EXPECT_FALSE(doorOpen());
        p.tapMessage();
        ASSERT_TRUE(p.dismiss(kKnockRefused + 1)) << p.where();
        ASSERT_TRUE(p.dismiss(kKnockRefused + 2)) << p.where();
        EXPECT_EQ(storyboard::currentId(), 0);
        EXPECT_TRUE(p.waitUntilWalking(5)) << p.where();
        EXPECT_FALSE(doorOpen());
        EXPECT_TRUE(p.hotspot("knockSpot")) << "she may be asked again";
    }
}

// The four combinations of the two conditions; only a later knock with the device offline opens
// the door.
INSTANTIATE_TEST_SUITE_P(
    Irma, Knocks,
    ::testing::Values(Knock{"firstKnockOnline", false, true, false}, Knock{"firstKnockOffline", false, false, false},
                      Knock{"laterKnockOnline", true, true, false}, Knock{"laterKnockOffline", true, false, true}),
    [](const ::testing::TestParamInfo<Knock>& info) { return std::string(info.param.name); });

TEST_F(IrmaHouse, TheSecondKnockOfflineOpensWithinTheSameVisit) {
    ASSERT_NO_FATAL_FAILURE(cap4steps::setOnline(false));
    ASSERT_NO_FATAL_FAILURE(enter(cap4::kIrmaHouse, cap4::kHouses2, {{"IrmaShowed", true}}));
    // Offline from the start and still refused: being offline alone is not enough. The refusal
    // stores sawIrma, so the next knock opens without leaving the scene.
    ASSERT_NO_FATAL_FAILURE(cap4steps::knockRefused(p));
    ASSERT_NO_FATAL_FAILURE(cap4steps::knockAndEnter(p));
    // 594 and 597 are the two answers to the first question.
    EXPECT_TRUE(personaggiConversation::rowOf(597) && personaggiConversation::rowOf(594));
}

// ---- The quiz ------------------------------------------------------------------------------------------

TEST_F(IrmaHouse, DuringTheQuizNothingButTheAnswersAnswers) {
    ASSERT_NO_FATAL_FAILURE(enterAfterARefusal());
    ASSERT_NO_FATAL_FAILURE(cap4steps::knockAndEnter(p));
    play::Room* room = play::currentRoom();
    EXPECT_TRUE(room->hotspotList()->empty()) << "no exit, no door: the list is emptied";
    const double x = p.heroX();
    // The arrow is held for a while and the position compared exactly, so even a small step would
    // fail.
    p.holdArrow("l");
    g.advance(10);
    p.releaseArrow();
    EXPECT_DOUBLE_EQ(p.heroX(), x) << "no walking";
    EXPECT_EQ(room->dialogueCursor(), 0);
    // The rows in the order the menu offers them.
    auto rows = personaggiConversation::rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(personaggiConversation::rowOf(597) ? 1 : 0, 1);
    ASSERT_NO_FATAL_FAILURE(cap4steps::answer(p, 594));
    const nlohmann::json asked = p.savedVar("dialogs");
    // Either no entry or an empty one will do, since nothing may be marked as asked. An answer
    // marked that way could be absent when the quiz starts again.
    EXPECT_TRUE(asked.is_null() || asked.empty()) << "the answers are persistent: nothing stored as asked: " << asked;
    EXPECT_TRUE(room->hotspotList()->empty());
}

TEST_F(IrmaHouse, ThreeRightAnswersSendTheDetectiveWalkingToThePier) {
    ASSERT_NO_FATAL_FAILURE(enterAfterARefusal());
    ASSERT_NO_FATAL_FAILURE(cap4steps::knockAndEnter(p));
    // The right answers to the first two questions. The third is handled after the loop because
    // Irma's closing line follows it instead of another menu.
    for (int option : {594, 600}) {
        ASSERT_NO_FATAL_FAILURE(cap4steps::answer(p, option));
        // The next question 500 ms after the menu closed.
        g.advanceMs(400);
        // At 400 ms the 500 ms pause is not over, so the menu must still be away.
        EXPECT_FALSE(personaggiConversation::showing());
        ASSERT_TRUE(g.runUntil([] { return personaggiConversation::showing(); }, 10)) << p.where();
    }
    ASSERT_NO_FATAL_FAILURE(cap4steps::answer(p, 606));
    g.advanceMs(400);
    EXPECT_EQ(storyboard::currentId(), 0);
    // 400 + 150 makes 550 ms, just past the pause.
    g.advanceMs(150);
    EXPECT_EQ(storyboard::currentId(), kIrmaSatisfied) << "500 ms after the menu closed";
    ASSERT_TRUE(p.waitForLine(kIrmaSatisfied)) << p.where();
    EXPECT_EQ(p.talkerLabel(), "Irma:");
    const double heroX = p.heroX();
    p.tapMessage();
    EXPECT_EQ(storyboard::currentId(), 0) << "the board cleared";
    g.advanceMs(1000);
    EXPECT_GT(p.heroX(), heroX) << "he walks off to the right";
    EXPECT_EQ(static_cast<engine::SpriteObject&>(*p.hero()).sequence(), "walk");
    EXPECT_EQ(g.currentScene(), cap4::kIrmaHouse.str());
    // 1000 + 550 makes 1550 ms, just past the 1500 ms fade; at 1000 ms he was still in this scene.
    g.advanceMs(550);
    EXPECT_EQ(g.currentScene(), cap4::kPier.str()) << "at the end of the 1500 ms fade";
    EXPECT_EQ(p.savedVar("totalGameOver"), nullptr);
}

class WrongAnswers : public IrmaHouse, public ::testing::WithParamInterface<int> {};

TEST_P(WrongAnswers, AreAGameOverAndTheQuizStartsAgainOnlyOffline) {
    const int question = GetParam();  // 0, 1, 2
    // Starting from 4 shows that the game over adds one to the count; a count merely set to 1
    // would fail.
    util::setVar("totalGameOver", 4);
    ASSERT_NO_FATAL_FAILURE(enterAfterARefusal());
    ASSERT_NO_FATAL_FAILURE(cap4steps::knockAndEnter(p));
    // Answers the questions before the chosen one correctly; for question 0 the loop does not run.
    for (int q = 0; q < question; ++q) {
        const Question& right = kIrmaQuiz[q];
        // A question holds two answers and the id of the wrong one, so the right answer is
        // whichever of the two differs from it.
        ASSERT_NO_FATAL_FAILURE(cap4steps::answer(p, right.first == right.wrong ? right.second : right.first));
    }
    const size_t slams = plays("closingDoor").size();
    ASSERT_NO_FATAL_FAILURE(cap4steps::answer(p, kIrmaQuiz[question].wrong));
    EXPECT_FALSE(doorOpen()) << "Irma is gone";
    auto card = g.find("gameOver");
    ASSERT_TRUE(card);
    EXPECT_DOUBLE_EQ(card->alpha, 1);
    EXPECT_EQ(p.savedVar("totalGameOver"), 5);
    EXPECT_EQ(plays("closingDoor").size(), slams + 1);
    g.advanceMs(2900);
    // 100 ms before the end of the fade, so the screen is nearly but not necessarily fully black.
    EXPECT_GT(util::currentFader()->alpha, 0.9) << "a 3000 ms fade to black";
    ASSERT_NO_FATAL_FAILURE(cap4steps::waitForRestart(p, 10));
    EXPECT_EQ(g.currentScene(), cap4::kIrmaHouse.str());
    EXPECT_DOUBLE_EQ(p.heroX(), engine::centerX()) << "standing at the centre";
    EXPECT_EQ(play::text(p.hero(), "dir"), "r");
    EXPECT_FALSE(doorOpen());
    EXPECT_DOUBLE_EQ(g.find("gameOver")->alpha, 0);
    // Online now, the door stays shut; offline it opens at the first knock, at the first question.
    ASSERT_NO_FATAL_FAILURE(cap4steps::setOnline(true));
    ASSERT_NO_FATAL_FAILURE(cap4steps::knockRefused(p));
    // Switched without entering again: what counts is the device's state at the knock. The sawIrma
    // from before the game over still holds, so no further refusal is needed offline.
    ASSERT_NO_FATAL_FAILURE(cap4steps::setOnline(false));
    ASSERT_NO_FATAL_FAILURE(cap4steps::knockAndEnter(p));
    // The quiz starts from its first question, even when the mistake was made at the second or
    // third.
    EXPECT_TRUE(personaggiConversation::rowOf(kIrmaQuiz[0].first) && personaggiConversation::rowOf(kIrmaQuiz[0].second));
    EXPECT_EQ(p.savedVar("totalGameOver"), 5);
}

// Parameters count from 0 and names from 1, so 0 is reported as question1.
INSTANTIATE_TEST_SUITE_P(Irma, WrongAnswers, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int>& info) { return "question" + std::to_string(info.param + 1); });

TEST_F(IrmaHouse, EnteredByContinueTheDetectiveStandsAtTheCentreFacingTheDoor) {
    // With no scene to come from, this is Continue.
    ASSERT_NO_FATAL_FAILURE(enter(cap4::kIrmaHouse));
    EXPECT_DOUBLE_EQ(p.heroX(), engine::centerX());
    EXPECT_EQ(play::text(p.hero(), "dir"), "r");
    EXPECT_TRUE(p.waitUntilWalking(5)) << p.where();
    ASSERT_TRUE(p.look(30)) << p.where();
    EXPECT_EQ(g.currentScene(), cap4::kHouses2.str()) << "the way back is open";
}

}  // namespace
