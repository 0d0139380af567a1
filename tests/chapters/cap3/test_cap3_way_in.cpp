// The way into the institute: the arrival "cap3_istitutoIngresso", the walking corridor
// "cap3_istitutoLoop" and Agnese's room "cap3_istitutoStanzaAgnese".
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "chapters/cap3/cap3_istitutoLoop.h"
#include "engine/audio_recording.h"
#include "play/conversation_menu.h"
#include "play/fields.h"
#include "play/storyboard.h"
#include "shell/util_effects.h"
#include "shell/util_saved.h"
#include "tests/chapters/cap3/cap3_steps.h"

namespace {

using namespace cap3::lines;

class WayIn : public cap3steps::Chapter3Test {
protected:
    cap3::WalkingCorridor* corridor() { return play::currentRoomAs<cap3::WalkingCorridor>(); }
    // Counts the frames on which the scene shown became name.
    int entriesOf(const std::string& name, int frames) {
        // Changes are counted, not frames: the name must differ from the frame before, so a scene
        // that stays up for 100 frames adds one, and a scene already up when the call starts adds
        // none until it is left and entered again.
        int n = 0;
        std::string last = g.currentScene();
        for (int i = 0; i < frames; ++i) {
            g.advance();
            if (g.currentScene() != last && g.currentScene() == name) ++n;
            last = g.currentScene();
        }
        return n;
    }
};

TEST_F(WayIn, TheArrivalGreetsOnArrivalAndWalksOffToTheCorridorOnce) {
    ASSERT_NO_FATAL_FAILURE(enter(cap3::kArrival, cap3::kTitleCard));
    EXPECT_EQ(storyboard::currentId(), 0) << "no line during the walk in";
    EXPECT_LT(p.heroX(), engine::centerX() - 45) << "in from the middle of the hall";
    ASSERT_TRUE(p.waitForLine(kArrivalGreeting)) << p.where();
    EXPECT_DOUBLE_EQ(p.heroX(), engine::centerX());
    EXPECT_EQ(p.talkerLabel(), "Sister Ursula:");
    ASSERT_TRUE(p.tapUntilLine(kArrivalLast)) << p.where();
    p.tapMessage();
    EXPECT_EQ(storyboard::currentId(), 0);
    // The count goes on for 120 frames, 4 s at 30 frames a second, without stopping at the first
    // change, so leaving the corridor and entering it again would give 2.
    EXPECT_EQ(entriesOf("cap3_istitutoLoop", 30 * 4), 1) << "the walk and the fade end together; one change";
    EXPECT_EQ(util::getLastScene(), std::optional<std::string>("cap3_istitutoLoop"));
}

TEST_F(WayIn, TheArrivalFadesTheMusicOutAndTheChurchComesIn5000MsLater) {
    ASSERT_NO_FATAL_FAILURE(enter(cap3::kArrival, cap3::kTitleCard, {{"theme", "mainPiano"}}));
    // The two steps bracket the 5000 ms mark: at 4900 ms the saved theme is still the one seeded
    // through enter, at 5100 ms it has been replaced.
    g.advanceMs(4900);
    EXPECT_EQ(p.savedVar("theme"), "mainPiano");
    g.advanceMs(200);
    EXPECT_EQ(p.savedVar("theme"), "amb_church");
}

TEST_F(WayIn, TheCorridorScrollsTheWallsAtThirtyAndTheColumnsAtSixtyUnitsASecond) {
    ASSERT_NO_FATAL_FAILURE(enter(cap3::kWalkingCorridor, cap3::kArrival));
    auto* c = corridor();
    ASSERT_TRUE(c);
    g.advance(2);
    const double wall = c->wallA()->x, cols = c->columnsA()->x;
    // Thirty frames make one second, so the wall moves 1 unit a frame and the columns 2. Comparing
    // with positions read beforehand keeps the check independent of where the layers start.
    g.advance(30);
    EXPECT_DOUBLE_EQ(c->wallA()->x, wall - 30);
    EXPECT_DOUBLE_EQ(c->wallB()->x, wall - 30 + c->wallWidth());
    EXPECT_DOUBLE_EQ(c->columnsA()->x, cols - 60);
    // A layer gone off to the left comes round behind its partner, seamless: the columns (twice
    // as fast) first, then the wall.
    ASSERT_TRUE(g.runUntil([&] { return c->columnsA()->x > c->columnsB()->x; }, 30 * 30));
    EXPECT_DOUBLE_EQ(c->columnsA()->x, c->columnsB()->x + c->wallWidth());
    // When the columns wrap, the wall has covered only half their distance, so its first copy must
    // still lead; its own wrap is awaited next.
    EXPECT_LT(c->wallA()->x, c->wallB()->x);
    ASSERT_TRUE(g.runUntil([&] { return c->wallA()->x > c->wallB()->x; }, 30 * 30));
    EXPECT_DOUBLE_EQ(c->wallA()->x, c->wallB()->x + c->wallWidth());
}

TEST_F(WayIn, TheyWalkOnTheSpotFacingRightAndTheMenuLeavesHimSo) {
    ASSERT_NO_FATAL_FAILURE(enter(cap3::kWalkingCorridor, cap3::kArrival));
    ASSERT_TRUE(g.runUntil([] { return personaggiConversation::showing(); }, 30 * 3));
    auto hero = p.hero();
    EXPECT_LT(hero->xScale, 0) << "mirrored: facing right";
    EXPECT_GT(corridor()->nun()->xScale, 0) << "her picture faces right";
    EXPECT_EQ(play::text(hero, "prefix"), "walk");
    EXPECT_EQ(cap3steps::menuRows(), (std::vector<int>{kTopicDisappearances, kTopicInstitute, kTopicAgnese}));
}

// Each topic is followed by its own follow-up alone; then the remaining topics; the third
// follow-up ends the corridor, whatever the order.
class TopicOrders : public WayIn, public ::testing::WithParamInterface<std::vector<int>> {};

TEST_P(TopicOrders, EachTopicBringsItsFollowUpBeforeTheRestComeBack) {
    ASSERT_NO_FATAL_FAILURE(enter(cap3::kWalkingCorridor, cap3::kArrival));
    // The expected menu, kept in step with the game: a topic is erased once asked, and erasing
    // keeps the order of the others, so the comparison checks the order of the rows too.
    std::vector<int> left = {kTopicDisappearances, kTopicInstitute, kTopicAgnese};
    for (int topic : GetParam()) {
        ASSERT_TRUE(g.runUntil([] { return personaggiConversation::showing() && personaggiConversation::phase() == 0; },
                               30 * 3));
        g.advance();
        EXPECT_EQ(cap3steps::menuRows(), left);
        ASSERT_NO_FATAL_FAILURE(cap3steps::ask(p, topic));
        std::erase(left, topic);
        ASSERT_TRUE(g.runUntil([] { return personaggiConversation::showing() && personaggiConversation::phase() == 0; },
                               30 * 3));
        g.advance();
        // Follow-up ids sit 3 above their topics: asking 387 must leave 390 as the only row.
        EXPECT_EQ(cap3steps::menuRows(), std::vector<int>{topic + 3}) << "the follow-up alone";
        EXPECT_TRUE(corridor()->isScrolling());
        ASSERT_NO_FATAL_FAILURE(cap3steps::ask(p, topic + 3));
    }
    g.advance(5);
    // Five frames after the last follow-up the scene must still be the corridor, now standing
    // still; the change to the next scene is awaited only afterwards.
    ASSERT_TRUE(corridor());
    EXPECT_FALSE(corridor()->isScrolling()) << "the corridor stops after the third follow-up";
    EXPECT_FALSE(personaggiConversation::showing());
    ASSERT_TRUE(p.waitForScene(cap3::kBellsCorridor, 30 * 3)) << p.where();
    EXPECT_TRUE(p.savedVar("dialogs").empty()) << "the topics are persistent: none is stored as asked";
}

// Three of the six possible orders: each topic opens one of them, while 393 closes one and 381
// closes two.
INSTANTIATE_TEST_SUITE_P(Corridor, TopicOrders,
                         ::testing::Values(std::vector<int>{381, 387, 393}, std::vector<int>{393, 387, 381},
                                           std::vector<int>{387, 393, 381}));

TEST_F(WayIn, AgnesesRoomFadesFrom414AndLeavesForTheCourtyardFadingTheMusic) {
    ASSERT_NO_FATAL_FAILURE(enter(cap3::kAgneseRoom, cap3::kBellsCorridor));
    ASSERT_TRUE(p.waitForLine(kAgneseFirst)) << p.where();
    EXPECT_EQ(cap3steps::channelsOf("doorSmash"), std::vector<int>{cap3steps::kEffectChannel});
    EXPECT_EQ(cap3steps::soundingOn(cap3steps::kAmbienceChannel), "sound/tvNoise.wav");
    ASSERT_TRUE(p.tapUntilLine(kAgneseFade - 1)) << p.where();
    EXPECT_EQ(util::currentFader(), nullptr) << "no fade before 414";
    // Dismissing the line before 414 is what starts the fade, so the fader must be absent before
    // this step and present right after it.
    ASSERT_TRUE(p.dismiss(kAgneseFade - 1)) << p.where();
    ASSERT_TRUE(util::currentFader());
    // Five of the ten seconds put alpha near 0.5 if the fade is even; the limits rule out one that
    // is nearly finished or hardly begun.
    g.advanceMs(5000);
    const double half = util::currentFader()->alpha;
    EXPECT_GT(half, 0.3);
    EXPECT_LT(half, 0.7) << "a slow fade, over 10 s";
    ASSERT_TRUE(p.tapUntilLine(kAgneseLast)) << p.where();
    // Earlier records are dropped here, so a fade found in the loop below can only have been
    // recorded from the last line on.
    engine::recordingAudio()->clearRecords();
    ASSERT_TRUE(p.dismiss(kAgneseLast)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap3::kCourtyard)) << p.where();
    bool faded = false;
    for (const auto& r : engine::recordingAudio()->records())
        if (r.channel == 1 && r.op.find("fade") != std::string::npos) faded = true;
    EXPECT_TRUE(faded) << "the music fades out as the room is left";
    EXPECT_EQ(play::currentRoom()->previousScene(), "cap3_istitutoStanzaAgnese");
}

}  // namespace
