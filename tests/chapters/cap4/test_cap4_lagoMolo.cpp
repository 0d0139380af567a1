// The pier "cap4_lagoMolo": the two photos in the pockets, what the fishermen and the fishmonger
// make of each, the fishmonger's four questions with a slap for a wrong answer, and the way to the
// pier's end once the quiz is won.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio_recording.h"
#include "play/conversation_menu.h"
#include "play/inventario.h"
#include "play/room.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "shell/util.h"
#include "shell/util_audio.h"
#include "tests/chapters/cap4/cap4_steps.h"

namespace {

using namespace cap4::lines;
using cap4steps::plays;

// Compared as whole vectors, so the tests also fix the order in which the two photos lie in the
// inventory.
const std::vector<std::string> kBothPhotos = {"fotoDrag1", "fotoDrag2"};

// Fixture for the pier. onThePier() gives the room in an ordinary state, while toTheQuiz() begins
// with the photo already handed over and ends with the first answers on screen.
class Pier : public cap4steps::Chapter4Test {
protected:
    void SetUp() override { cap4steps::standIn(g, cap4::kPierEnd); }
    // A sixth of the width, rounded up, from which the hero's place beside the fishmonger is
    // reckoned. With a width of 568 it is 95, which puts him at 145.
    double sixth() const { return std::ceil(engine::contentWidth() / 6.0); }
    // On the pier, walking, from the pier's end (no opening lines), with the photos.
    void onThePier(const nlohmann::json& vars = nullptr) {
        // Coming from the pier's end avoids the opening lines, which would otherwise have to be
        // dismissed before he may walk.
        ASSERT_NO_FATAL_FAILURE(enter(cap4::kPier, cap4::kPierEnd, vars));
        ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    }
    // The fishmonger has the photo; his question (622) dismissed: the quiz's first menu is up.
    void toTheQuiz() {
        // The value 2 for pescivendolo is what the room saves when the right photo is accepted, so
        // seeding it skips the photos and makes the fishmonger ask his question.
        ASSERT_NO_FATAL_FAILURE(enter(cap4::kPier, "", {{"pescivendolo", 2}}));
        ASSERT_TRUE(p.waitUntilWalking()) << p.where();
        // The quiz does not start on arrival. He has to be looked at and his question dismissed
        // before the menu opens, and the wait allows for the short delay in between.
        ASSERT_TRUE(p.look(p.hotspot("fishmonger"), kFishmongerQuiz)) << p.where();
        ASSERT_TRUE(p.dismiss(kFishmongerQuiz)) << p.where();
        ASSERT_TRUE(g.runUntil([] { return personaggiConversation::showing(); }, 30)) << p.where();
    }
};

// ---- The photos -----------------------------------------------------------------------------------------

TEST_F(Pier, ThePhotosAreInThePocketsOnEveryVisitOnceAndWithoutASound) {
    const size_t itemSounds = plays("inventarioIn").size();
    ASSERT_NO_FATAL_FAILURE(enter(cap4::kPier, cap4::kIrmaHouse));
    EXPECT_EQ(p.inventoryNames(), kBothPhotos);
    // The saved inventory and the one in memory are separate, so both are checked; a photo added
    // to one of them alone would pass only half of this.
    EXPECT_EQ(inventario::itemNames(), kBothPhotos);
    ASSERT_NO_FATAL_FAILURE(enter(cap4::kPier, cap4::kPierEnd));
    EXPECT_EQ(p.inventoryNames(), kBothPhotos) << "not twice";
    EXPECT_EQ(plays("inventarioIn").size(), itemSounds) << "given silently";
    EXPECT_EQ(storyboard::currentId(), 0) << "and without a line";
    // Once the fishmonger has had his photo, they are not given again.
    inventario::renewInventario();
    // The pockets have just been emptied, so photos found now could only be newly given. With
    // pescivendolo at 2 the room must not do that.
    ASSERT_NO_FATAL_FAILURE(enter(cap4::kPier, cap4::kPierEnd, {{"pescivendolo", 2}}));
    EXPECT_TRUE(p.inventoryNames().empty());
}

// One row of the table: the item dragged, the person it is dropped on, and the line expected in
// reply.
struct Showing {
    const char* item;
    const char* to;
    int reply;
};
void PrintTo(const Showing& s, std::ostream* os) { *os << s.item << " to " << s.to; }

class Showings : public Pier, public ::testing::WithParamInterface<Showing> {};

TEST_P(Showings, AnythingButTheRightPhotoToTheFishmongerChangesNothing) {
    const Showing& s = GetParam();
    ASSERT_NO_FATAL_FAILURE(onThePier());
    // The glasses are added as an item that means nothing here. They take the generic reply 155
    // from everyone and, not being a photo, must make no page sound.
    inventario::addItem({"occhiali", 1384}, true);
    auto target = p.hotspot(s.to);
    ASSERT_TRUE(target) << s.to;
    const size_t pages = plays("page").size();
    ASSERT_TRUE(p.dragItemTo(s.item, target)) << p.where();
    ASSERT_TRUE(p.waitForLine(s.reply)) << p.where();
    const bool aPhoto = std::string(s.item) != "occhiali";
    EXPECT_EQ(plays("page").size(), pages + (aPhoto ? 1 : 0)) << "a photo shown rustles";
    EXPECT_EQ(p.inventoryNames(), (std::vector<std::string>{"fotoDrag1", "fotoDrag2", "occhiali"}));
    // These keys record progress with each person. They must all still read 1, since a wrong
    // showing may not advance anybody.
    for (const char* key : {"pescivendolo", "pescatore1", "pescatore2"}) EXPECT_EQ(p.savedVar(key), 1) << key;
    p.tapMessage();
    EXPECT_TRUE(p.waitUntilWalking(5));
    // The hotspot's index is the line said when he is looked at. It is read after the reply is
    // closed, to show that the showing did not replace it for good.
    EXPECT_EQ(target->index, std::string(s.to) == "fishmonger" ? kFishmonger : kFishermen);
}

// The pairing of fotoDrag1 with the fishmonger is left out because it is the right one and changes
// the state; it has its own test. The third fisherman answers the photos differently from the
// other two.
INSTANTIATE_TEST_SUITE_P(
    Pier, Showings,
    ::testing::Values(Showing{"fotoDrag1", "fisherman1", kNotHim}, Showing{"fotoDrag2", "fisherman1", kFishermanHush},
                      Showing{"fotoDrag1", "fisherman2", kNotHim}, Showing{"fotoDrag2", "fisherman2", kFishermanHush},
                      Showing{"fotoDrag1", "fisherman3", kFishermanHush},
                      Showing{"fotoDrag2", "fisherman3", kFishermanShrug},
                      Showing{"fotoDrag2", "fishmonger", kNotHim}, Showing{"occhiali", "fisherman1", 155},
                      Showing{"occhiali", "fisherman2", 155}, Showing{"occhiali", "fisherman3", 155},
                      Showing{"occhiali", "fishmonger", 155}));

TEST_F(Pier, TheFishermenAndTheFishmongerSayTheirLines) {
    ASSERT_NO_FATAL_FAILURE(onThePier());
    for (const char* who : {"fisherman1", "fisherman2", "fisherman3"}) {
        ASSERT_TRUE(p.look(p.hotspot(who), kFishermen)) << who << "; " << p.where();
        EXPECT_EQ(p.talkerLabel(), "Fisherman:");
        ASSERT_TRUE(p.dismiss(kFishermen)) << p.where();
    }
    ASSERT_TRUE(p.look(p.hotspot("fishmonger"), kFishmonger)) << p.where();
    EXPECT_EQ(p.talkerLabel(), "Fishmonger:");
    ASSERT_TRUE(p.dismiss(kFishmonger)) << p.where();
    // The same look and dismissal open the quiz once he has the photo, so this shows that the menu
    // depends on the photo and not on the conversation.
    EXPECT_FALSE(personaggiConversation::showing()) << "no quiz before the photo";
}

TEST_F(Pier, TheRightPhotoGoesToTheFishmongerWithTheOtherAndHisQuestionWaitsForALook) {
    ASSERT_NO_FATAL_FAILURE(onThePier());
    // Kept across the hand-over so that the change of index can be seen on the existing hotspot,
    // without entering the room again.
    auto fishmonger = p.hotspot("fishmonger");
    ASSERT_TRUE(p.dragItemTo("fotoDrag1", fishmonger)) << p.where();
    ASSERT_TRUE(p.waitForLine(kPhotoKnown)) << p.where();
    EXPECT_EQ(p.talkerLabel(), "Fishmonger:");
    EXPECT_EQ(p.savedVar("pescivendolo"), 2);
    // The second photo was never shown to him, but it goes too. Left behind, it would be an item
    // with no further use in the pockets.
    EXPECT_TRUE(p.inventoryNames().empty()) << "both photos gone from the file";
    EXPECT_TRUE(inventario::itemNames().empty()) << "and from the pockets in memory";
    EXPECT_EQ(fishmonger->index, kFishmongerQuiz);
    p.tapMessage();
    EXPECT_TRUE(p.waitUntilWalking(5));
    g.advanceMs(1000);
    EXPECT_FALSE(personaggiConversation::showing()) << "the quiz does not start by itself";
    // Inspected again: his question, then the jump to his side and the first question's answers.
    ASSERT_TRUE(p.look(fishmonger, kFishmongerQuiz)) << p.where();
    ASSERT_TRUE(p.dismiss(kFishmongerQuiz)) << p.where();
    EXPECT_FALSE(personaggiConversation::showing());
    // The menu is not up in the frame that dismisses the question, but 520 ms later he has been
    // placed 25 to the right of the fishmonger and the answers are there.
    g.advanceMs(520);
    EXPECT_DOUBLE_EQ(p.heroX(), g.find("fishmonger")->x + 25);
    EXPECT_TRUE(personaggiConversation::rowOf(623) && personaggiConversation::rowOf(626));
    // Entered again, he is a plain hotspot with his question; the photos are not given back.
    ASSERT_NO_FATAL_FAILURE(onThePier());
    EXPECT_TRUE(p.inventoryNames().empty());
    ASSERT_TRUE(p.look(p.hotspot("fishmonger"), kFishmongerQuiz)) << p.where();
    EXPECT_EQ(p.hotspot("fisherman1"), nullptr) << "the fishermen are no longer asked";
}

// ---- The quiz -----------------------------------------------------------------------------------------

class FirstAnswers : public Pier, public ::testing::WithParamInterface<int> {};

TEST_P(FirstAnswers, EitherAnswerToTheFirstQuestionLeadsOn) {
    ASSERT_NO_FATAL_FAILURE(toTheQuiz());
    ASSERT_NO_FATAL_FAILURE(cap4steps::answer(p, GetParam()));
    // The rows 629 and 632 belong to the second question. Reaching them from 623 as well as from
    // 626 shows that the first question has no wrong answer.
    ASSERT_TRUE(g.runUntil([] { return personaggiConversation::rowOf(629) != nullptr; }, 30)) << p.where();
    EXPECT_TRUE(personaggiConversation::rowOf(632));
}

INSTANTIATE_TEST_SUITE_P(Pier, FirstAnswers, ::testing::Values(623, 626));

class Slaps : public Pier, public ::testing::WithParamInterface<int> {};

TEST_P(Slaps, AWrongAnswerIsASlapAndTheQuizAgainWithoutAGameOver) {
    const int question = GetParam();  // 1 to 3
    // An arbitrary non-zero count, so that both an increment and a reset caused by the slap would
    // be noticed.
    util::setVar("totalGameOver", 7);
    ASSERT_NO_FATAL_FAILURE(toTheQuiz());
    // Answers the questions before the one under test correctly, by taking whichever of the pair
    // is not marked wrong. For question 3 that means three right answers, at indices 0, 1 and 2.
    for (int q = 0; q < question; ++q) {
        const Question& right = kPierQuiz[q];
        ASSERT_NO_FATAL_FAILURE(cap4steps::answer(p, right.first == right.wrong ? right.second : right.first));
    }
    // The cast is unchecked and relies on the fishmonger being a sprite object; it is needed to
    // read the name of the sequence he is playing.
    auto fishmonger = std::static_pointer_cast<engine::SpriteObject>(g.find("fishmonger"));
    ASSERT_NO_FATAL_FAILURE(cap4steps::answer(p, kPierQuiz[question].wrong));
    EXPECT_DOUBLE_EQ(g.find("gameOver")->alpha, 1);
    EXPECT_EQ(fishmonger->sequence(), "schiaffo");
    // Counted after the wrong answer, when the slap has begun but not yet landed, so the one extra
    // punch can only come from its end.
    const size_t punches = plays("punch").size();
    g.advanceMs(200);
    ASSERT_EQ(plays("punch").size(), punches + 1) << "the slap ends in a punch";
    EXPECT_EQ(plays("punch").back().channel, 5) << "on the ambience channel";
    EXPECT_EQ(p.savedVar("totalGameOver"), 7) << "a slap is no game over";
    ASSERT_NO_FATAL_FAILURE(cap4steps::waitForRestart(p));
    EXPECT_DOUBLE_EQ(p.heroX(), sixth() + 50) << "beside the fishmonger";
    EXPECT_TRUE(p.waitUntilWalking(5)) << p.where();
    // The restart keeps his possession of the photo, so looking at him leads straight back to the
    // quiz. The correct answers given before the slap are lost.
    ASSERT_TRUE(p.look(p.hotspot("fishmonger"), kFishmongerQuiz)) << p.where();
    ASSERT_TRUE(p.dismiss(kFishmongerQuiz)) << p.where();
    ASSERT_TRUE(g.runUntil([] { return personaggiConversation::showing(); }, 30)) << p.where();
    EXPECT_TRUE(personaggiConversation::rowOf(623) && personaggiConversation::rowOf(626)) << "from the first question";
}

// The parameter is an index from 0, so the test names add one: 1 becomes question2. Index 0 is
// absent because either of its answers is accepted.
INSTANTIATE_TEST_SUITE_P(Pier, Slaps, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "question" + std::to_string(info.param + 1); });

TEST_F(Pier, TheWonQuizLeavesOnlyTheWayToThePiersEnd) {
    ASSERT_NO_FATAL_FAILURE(toTheQuiz());
    ASSERT_NO_FATAL_FAILURE(cap4steps::winPierQuiz(p));
    // This is the flag that makes the farmer at the pier's end offer his questions, so winning
    // here is what opens the next room's conversation.
    EXPECT_EQ(p.savedVar("contadinoOn"), true);
    EXPECT_TRUE(p.waitUntilWalking(5)) << p.where();
    play::Room* room = play::currentRoom();
    ASSERT_EQ(room->hotspotList()->size(), 1u);
    // With a single hotspot left, its position is enough to identify it as the exit at 30, the
    // same x used to leave below.
    EXPECT_DOUBLE_EQ(*room->hotspotList()->front()->x(), 30);
    // Later visits: no fishmonger, no fishermen.
    ASSERT_NO_FATAL_FAILURE(onThePier());
    // The first count was taken in the room where the quiz was won. This one repeats it after
    // entering afresh, when the hotspots are built from the saved state.
    EXPECT_EQ(play::currentRoom()->hotspotList()->size(), 1u);
    ASSERT_NO_FATAL_FAILURE(cap4steps::leaveBy(p, 30, cap4::kPierEnd));
}

// ---- Arrivals and sounds ------------------------------------------------------------------------------

TEST_F(Pier, FromIrmasTheDetectiveWalksOnTalkingAndWalksAfter615) {
    ASSERT_NO_FATAL_FAILURE(enter(cap4::kPier, cap4::kIrmaHouse));
    EXPECT_EQ(p.savedVar("walkingFileName"), "jr_walk_wood");
    EXPECT_EQ(p.savedVar("theme"), "amb_lake");
    EXPECT_EQ(storyboard::currentId(), kOnThePier);
    EXPECT_NEAR(p.heroX(), engine::contentWidth(), 2) << "from the right";
    ASSERT_TRUE(p.dismiss(kOnThePier)) << p.where();
    ASSERT_TRUE(p.dismiss(kOnThePier + 1)) << p.where();
    ASSERT_TRUE(p.waitForLine(kOnThePier + 2)) << p.where();
    // He is still held at the third line. Only closing that one gives control back, even if the
    // walk in has long ended.
    EXPECT_FALSE(walker::canWalk);
    p.tapMessage();
    EXPECT_TRUE(p.waitUntilWalking(5)) << p.where();
}

TEST_F(Pier, ByContinueHeStandsBesideTheFishmongerAndMayWalkAtOnce) {
    ASSERT_NO_FATAL_FAILURE(enter(cap4::kPier));
    EXPECT_DOUBLE_EQ(p.heroX(), sixth() + 50);
    EXPECT_TRUE(p.waitUntilWalking(5)) << p.where();
    // The same room places him by where he comes from: beside the fishmonger when no scene is
    // named, at the left edge from the pier's end.
    ASSERT_NO_FATAL_FAILURE(enter(cap4::kPier, cap4::kPierEnd));
    EXPECT_NEAR(p.heroX(), 0, 2) << "from the pier's end, on the left";
}

TEST_F(Pier, TheFishmongersKnifeSwishesEachTimeHisIdleComesRound) {
    ASSERT_NO_FATAL_FAILURE(onThePier());
    // Lets the first idle begin, so that its swish is already in the count and the next five
    // seconds must hold exactly one more.
    g.advanceMs(200);
    const size_t swishes = plays("sword").size();
    ASSERT_GE(swishes, 1u);
    EXPECT_EQ(plays("sword").back().channel, 5);
    g.advanceMs(5000);
    EXPECT_EQ(plays("sword").size(), swishes + 1);
}

TEST_F(Pier, TheRipplesGrowAndFadeEvery1500Ms) {
    ASSERT_NO_FATAL_FAILURE(enter(cap4::kPier));
    const double entered = g.nowMs() - engine::kFrameMs;  // enter() ran the room's first frame
    auto ripples = g.findAll("ripple");
    ASSERT_EQ(ripples.size(), 6u);
    auto& r = ripples[0];
    // The frame a cycle begins: shrunk, and opaque again.
    auto nextCycle = [&] {
        // A ripple only grows within a cycle, so a scale smaller than in the previous frame marks
        // the start of the next one. The small margin keeps rounding noise from counting as
        // shrinking.
        double scale = r->xScale;
        return g.runUntil([&] {
            const bool began = r->xScale < scale - 1e-9;
            scale = r->xScale;
            return began;
        }, 30 * 2);
    };
    ASSERT_TRUE(nextCycle());
    const double first = g.nowMs();
    // The first cycle starts one full period after entry and not at once. One frame of tolerance
    // is allowed, since changes are seen only on frame boundaries.
    EXPECT_NEAR(first - entered, 1500, engine::kFrameMs);
    EXPECT_DOUBLE_EQ(r->xScale, 0.5) << "half of its natural size";
    EXPECT_DOUBLE_EQ(r->alpha, 1);
    // Growing and fading take the first 1000 ms of the 1500; the ripple then stays large and
    // invisible until the next cycle.
    g.advanceMs(1000);
    EXPECT_NEAR(r->xScale, 1.5, 1e-6) << "grown to 1.5 times its natural size";
    EXPECT_NEAR(r->alpha, 0, 1e-6) << "and faded out";
    ASSERT_TRUE(nextCycle());
    EXPECT_NEAR(g.nowMs() - first, 1500, engine::kFrameMs);
    // The halving applies to the current scale and not to the natural one. The first cycle takes 1
    // to 0.5 and grows it to 1.5, so the second begins at 0.75.
    EXPECT_DOUBLE_EQ(r->xScale, 0.75) << "half of its present scale";
    EXPECT_DOUBLE_EQ(r->alpha, 1);
}

}  // namespace
