// The hero's entrance into a room from each side, with its timing: the 50-unit walk, the
// arrival, the controls coming back 100 ms later, a held arrow taking effect 150 ms later, the
// fade and the step sound.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio_recording.h"
#include "engine/engine.h"
#include "play/catalogue.h"
#include "play/fields.h"
#include "play/personaggi.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "shell/util.h"
#include "shell/util_effects.h"
#include "tests/play/test_storyboard_room.h"

using namespace playtest;

namespace {

class EntranceTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
    }
};

}  // namespace

TEST_F(EntranceTest, FromTheLeftTheHeroWalksInFacingRightAndTheControlsComeBackAfterIt) {
    const double t0 = g.nowMs();
    enterRoom("test_leftRoom");
    auto hero = room()->hero;
    EXPECT_EQ(room()->side, "l");
    EXPECT_EQ(play::text(hero, "dir"), "r");  // registered facing left, turned to walk right
    EXPECT_LT(hero->xScale, 0);
    EXPECT_EQ(hero->sequence(), "walk");
    EXPECT_NEAR(hero->x, 0, 1.2);
    EXPECT_FALSE(walker::joystickOn);
    EXPECT_FALSE(storyboard::alertEnabled);
    EXPECT_TRUE(storyboard::focusOff);
    EXPECT_TRUE(util::currentFader());  // the room fades in

    g.runUntil([&] { return g.nowMs() - t0 >= 750; });
    EXPECT_NEAR(hero->x, 25, 1.2);
    EXPECT_FALSE(room()->arrived);

    g.runUntil([&] { return room()->arrived; }, 60);
    EXPECT_NEAR(g.nowMs() - t0, 1500, 17);
    EXPECT_DOUBLE_EQ(hero->x, 50);
    EXPECT_EQ(hero->sequence(), "stay");
    EXPECT_FALSE(play::flag(hero, "walking"));
    EXPECT_FALSE(util::currentFader());  // gone after its 500 ms
    EXPECT_FALSE(walker::joystickOn);  // still off for 100 ms

    g.runUntil([&] { return walker::joystickOn; }, 10);
    EXPECT_NEAR(g.nowMs() - t0, 1600, 17);
    EXPECT_TRUE(storyboard::alertEnabled);
    EXPECT_FALSE(storyboard::focusOff);
}

TEST_F(EntranceTest, EachSideStartsAndEndsAtItsPlace) {
    struct Case {
        std::string prev;
        double offset;
        double from, to;
        std::string dir;
    };
    const double w = engine::contentWidth(), cx = engine::centerX();
    for (const Case& c : {Case{"test_leftRoom", 0, 0, 50, "r"}, Case{"test_leftRoom", 30, 30, 80, "r"},
                          Case{"test_rightRoom", 0, w, w - 50, "l"}, Case{"test_rightRoom", -40, w - 40, w - 90, "l"}}) {
        SCOPED_TRACE(c.prev + " offset " + std::to_string(c.offset));
        setup().entranceOffset = c.offset;
        enterRoom(c.prev);
        auto hero = room()->hero;
        EXPECT_NEAR(hero->x, c.from, 1.2);
        EXPECT_EQ(play::text(hero, "dir"), c.dir);
        ASSERT_TRUE(g.runUntil([&] { return room()->arrived; }, 60));
        EXPECT_DOUBLE_EQ(hero->x, c.to);
        g.advanceMs(200);
    }
    // Through a door in the middle, and any other side is the right edge.
    auto hero = personaggi::createDetective();
    room()->view()->insert(hero);
    personaggi::makeComingFrom("c", hero, room()->bg, {}, -80.0, false);
    EXPECT_DOUBLE_EQ(hero->x, cx - 130);
    g.advanceMs(1600);
    EXPECT_DOUBLE_EQ(hero->x, cx - 80);
    personaggi::makeComingFrom("x", hero, room()->bg, {}, std::nullopt, false, 300.0);
    EXPECT_DOUBLE_EQ(hero->x, w);
    g.advanceMs(400);
    EXPECT_DOUBLE_EQ(hero->x, w - 50);
}

TEST_F(EntranceTest, AnArrowHeldThroughTheEntranceMarches150msAfterTheWalk) {
    p.holdArrow("r");  // held since the previous room
    const double t0 = g.nowMs();
    enterRoom("test_rightRoom");
    auto hero = room()->hero;
    ASSERT_TRUE(g.runUntil([&] { return room()->arrived; }, 60));
    EXPECT_EQ(walker::isMarching(), 0);
    ASSERT_TRUE(g.runUntil([&] { return walker::isMarching() != 0; }, 10));
    EXPECT_NEAR(g.nowMs() - t0, 1650, 17);
    EXPECT_EQ(walker::isMarching(), 1);
    EXPECT_EQ(play::text(hero, "dir"), "r");  // turned round to walk back the way he came
    const double x = hero->x;
    g.advance(2);
    EXPECT_GT(hero->x, x);
    p.releaseArrow();
}

TEST_F(EntranceTest, APressDuringTheEntranceIsLostAndTheActionButtonIsQuiet) {
    setup().paintingX = 45;  // the hero passes it on his way in
    enterRoom("test_leftRoom");
    g.advanceMs(500);
    p.holdArrow("l");
    p.releaseArrow();
    p.pressAction();
    EXPECT_EQ(walker::isMarching(), 0);
    EXPECT_FALSE(storyboard::tapEnabled());
    EXPECT_FALSE(storyboard::focusedItem);  // no focus while he walks in
    ASSERT_TRUE(g.runUntil([&] { return !storyboard::focusOff; }, 60));
    g.advance();
    EXPECT_TRUE(storyboard::focusedItem);
    p.pressAction();
    EXPECT_EQ(storyboard::currentId(), kPainting);
}

TEST_F(EntranceTest, ResumedInTheRoomTheHeroStandsAtTheCentreAndWalksAtOnce) {
    enterRoom("menu");
    EXPECT_EQ(room()->side, "");
    EXPECT_DOUBLE_EQ(p.heroX(), engine::centerX());
    EXPECT_TRUE(walker::joystickOn);
    EXPECT_FALSE(util::currentFader());
    p.holdArrow("l");
    g.advance(3);
    EXPECT_LT(p.heroX(), engine::centerX());
    p.releaseArrow();
}

TEST_F(EntranceTest, TheStepSoundStartsAgainWithOneRepeatAndStaysSilentWhenSwitchedOff) {
    enterRoom();
    auto hero = personaggi::createDetective();
    room()->view()->insert(hero);
    auto* rec = engine::recordingAudio();
    ASSERT_TRUE(rec);
    rec->clearRecords();
    personaggi::makeComingFrom("l", hero, room()->bg, {}, std::nullopt, false);
    bool stopped = false, played = false;
    for (const auto& r : rec->records()) {
        if (r.op == "stop" && r.channel == 6) stopped = true;
        if (r.op == "play" && r.channel == 6 && stopped) played = r.loops == 1;
    }
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(played);

    g.advanceMs(1700);
    walker::setSoundOn(false);
    rec->clearRecords();
    personaggi::makeComingFrom("l", hero, room()->bg, {}, std::nullopt, false);
    EXPECT_EQ(stepPlays(), 0);
    walker::setSoundOn(true);
}

TEST_F(EntranceTest, WithoutAFadeNoCoverIsMade) {
    enterRoom();
    auto companion = personaggi::createYoungTimmy();
    room()->view()->insert(companion);
    personaggi::makeComingFrom("l", companion, room()->bg, {}, std::nullopt, false);
    EXPECT_FALSE(util::currentFader());
    personaggi::makeComingFrom("l", companion, room()->bg, {}, std::nullopt, true);
    EXPECT_TRUE(util::currentFader());
}
