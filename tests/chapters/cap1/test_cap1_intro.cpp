// The ride to the house: lines tapped through while Junior rides and walks, and taps that change
// nothing while the scene changes its set (the backyard, the ghost, the climb into the hole).
#include <gtest/gtest.h>

#include "chapters/cap1/cap1.h"
#include "engine/audio_recording.h"
#include "engine/engine.h"
#include "play/fields.h"
#include "play/personaggi.h"
#include "play/storyboard.h"
#include "tests/chapters/cap1/cap1_steps.h"

namespace {

class Cap1Intro : public cap1steps::Chapter1Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(enter(cap1::kIntro, cap1::kTitleCard)); }

    engine::RecordingAudio& audio() { return dynamic_cast<engine::RecordingAudio&>(g.eng().audio()); }

    personaggi::CharacterPtr character(const std::string& name) {
        for (const auto& c : personaggi::personaggiAttivi())
            if (play::text(c, "name") == name) return c;
        return nullptr;
    }

    // Taps every few frames for ms; true when the line on the board never changed meanwhile.
    bool tapsChangeNothing(double ms) {
        const int line = p.lineId();
        const double end = g.nowMs() + ms;
        while (g.nowMs() < end) {
            p.tapMessage();
            g.advance(3);
            if (p.lineId() != line) return false;
        }
        return true;
    }
};

TEST_F(Cap1Intro, LinesGoOnWhileJuniorRidesAndWalksToHisFriends) {
    EXPECT_EQ(p.lineId(), 1) << "said as the ride starts";
    auto junior = p.hero();
    ASSERT_TRUE(junior);
    EXPECT_EQ(play::text(junior, "dir"), "r");
    EXPECT_EQ(audio().playingOn(3), "sound/bikeRiding.wav");
    EXPECT_EQ(audio().playingOn(5), "sound/amb_wood.wav");
    EXPECT_EQ(p.savedVar("lastScene"), "cap1_intro");
    // A quick player: the first tap past the guard completes the line, the next one goes on.
    g.advanceMs(550);
    p.tapMessage();
    g.advanceMs(550);
    p.tapMessage();
    g.advance();
    EXPECT_EQ(p.lineId(), 2);
    EXPECT_LT(junior->x, engine::centerX() + 200) << "still riding";
    EXPECT_EQ(std::dynamic_pointer_cast<engine::SpriteObject>(junior)->sequence(), "bike")
        << "he pedals on while the line is up";
    // The ride (400 units at 7 ms) and the walk (140 units at 25 ms) to the friends.
    g.advanceMs(2800 + 3500 + 100);
    auto tony = character("Tony");
    ASSERT_TRUE(tony);
    EXPECT_DOUBLE_EQ(junior->x, tony->x + 30);
    EXPECT_EQ(std::dynamic_pointer_cast<engine::SpriteObject>(junior)->sequence(), "stay");
    for (const char* who : {"Tommy", "Timmy", "Tony"})
        EXPECT_EQ(play::text(character(who), "dir"), "r") << who << " turns to face him";
    EXPECT_EQ(audio().playingOn(3), "") << "the bike is left behind";
    EXPECT_TRUE(g.find("house") && g.find("house")->isOnStage());
}

TEST_F(Cap1Intro, TheWayRoundToTheBackyardTakesNoTaps) {
    ASSERT_TRUE(p.tapUntilLine(16)) << p.where();
    ASSERT_TRUE(p.dismiss(16)) << p.where();
    EXPECT_EQ(p.lineId(), 0) << "the board is cleared for the walk";
    EXPECT_TRUE(tapsChangeNothing(1400));
    ASSERT_TRUE(p.waitForLine(17)) << p.where();
    EXPECT_TRUE(g.find("backyard") && g.find("backyard")->isOnStage());
    EXPECT_FALSE(g.find("house") && g.find("house")->isOnStage());
    auto hole = g.find("hole");
    ASSERT_TRUE(hole);
    for (const char* who : {"Junior", "Tommy", "Timmy", "Tony"}) {
        auto c = character(who);
        EXPECT_EQ(play::text(c, "dir"), "r") << who << " faces the hole";
        EXPECT_LT(c->x, hole->x) << who;
    }
}

TEST_F(Cap1Intro, TheGhostHoldsTheTapsForTwoSeconds) {
    ASSERT_TRUE(p.tapUntilLine(20)) << p.where();
    ASSERT_TRUE(p.dismiss(20)) << p.where();
    ASSERT_TRUE(p.waitForLine(21)) << p.where();
    auto ghost = g.find("ghost");
    ASSERT_TRUE(ghost);
    EXPECT_EQ(audio().playingOn(3), "sound/ghost.wav");
    EXPECT_TRUE(tapsChangeNothing(2000 - 700 - 100));
    g.advanceMs(200);
    p.tapMessage();
    ASSERT_TRUE(p.waitForLine(22)) << p.where();
    g.advanceMs(2100);
    EXPECT_FALSE(ghost->isOnStage()) << "back where it came from";
}

TEST_F(Cap1Intro, IntoTheHoleWithoutStoppingForTaps) {
    ASSERT_TRUE(p.tapUntilLine(23)) << p.where();
    ASSERT_TRUE(p.dismiss(23)) << p.where();
    const double start = g.nowMs();
    for (int i = 0; i < 10 && g.currentScene() == cap1::kIntro; ++i) {
        p.tapMessage();
        g.advance(2);
    }
    ASSERT_TRUE(p.waitForScene(cap1::kHole, 45)) << p.where();
    EXPECT_GE(g.nowMs() - start, 1000) << "after the fade to black";
    EXPECT_EQ(audio().playingOn(5), "") << "the wood is left behind";
}

}  // namespace
