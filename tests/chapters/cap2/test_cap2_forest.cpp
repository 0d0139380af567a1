// The title card and the forest: the muttering one line every 5 s, the quake from a shake or from
// the tap after the last line (achievement 4), the bushes stripped, the body dragged away, and the
// detective's climb down to the labyrinth's entrance.
#include <gtest/gtest.h>

#include "chapters/cap2/cap2.h"
#include "engine/device.h"
#include "engine/filter.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "shell/achievements.h"
#include "shell/util_storage.h"
#include "tests/chapters/cap2/cap2_steps.h"
#include "text/conversation.h"

namespace {

using namespace cap2::lines;
using cap2steps::Chapter2Test;

class Cap2Forest : public Chapter2Test {
protected:
    void enterForest() {
        ASSERT_NO_FATAL_FAILURE(enter(cap2::kForest, cap2::kTitleCard));
        enteredAt = g.nowMs();
        ASSERT_TRUE(p.waitForLine(kMonologueFirst)) << p.where();
    }
    double enteredAt = 0;
    engine::DisplayObjectPtr anacleto() { return play::currentRoom()->heroObject(); }
    bool achievement4() {
        return achievements::isUnlocked(achievements::keyAt(4), util::getUnlockedAchievements());
    }
    // Row r holds bushes i = 1 to 18 + 2r at x = 15i - 10, those left of 70 % of the width.
    static int bushesPlanted() {
        int n = 0;
        for (int r = 1; r <= 4; ++r)
            for (int i = 1; i <= 18 + 2 * r; ++i)
                if (15.0 * i - 10 < 0.7 * engine::contentWidth()) ++n;
        return n;
    }
    int bushesShown() {
        int n = 0;
        for (const auto& b : g.findAll("cap2Bush"))
            if (b->isVisible) ++n;
        return n;
    }
};

TEST_F(Cap2Forest, TheTitleCardColoursTheForestInAndOpensItSevenSecondsLater) {
    ASSERT_TRUE(g.gotoScene("cap2"));
    g.advance();
    auto bg = g.find("cap2Background");
    ASSERT_TRUE(bg && bg->filter());
    EXPECT_NEAR(bg->filter()->param("intensity"), 1, 0.02);
    EXPECT_EQ(static_cast<int>(g.findAll("cap2Bush").size()), bushesPlanted());
    auto title = std::dynamic_pointer_cast<engine::TextObject>(g.find("chapterTitle"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), conversation::getStory(kChapterTitle));
    g.advanceMs(3100);
    EXPECT_NEAR(bg->filter()->param("intensity"), 0, 0.001);
    EXPECT_EQ(p.savedVar("lastScene"), "cap2");
    EXPECT_EQ(p.savedVar("playedFrom"), 2);
    g.advanceMs(7000 - 3100 - 100);
    EXPECT_EQ(g.currentScene(), "cap2");
    ASSERT_TRUE(p.waitForScene(cap2::kForest, 10)) << p.where();
}

TEST_F(Cap2Forest, AnacletoWalksUpToTheMiddleWhileHeMuttersALineEveryFiveSeconds) {
    ASSERT_NO_FATAL_FAILURE(enterForest());
    EXPECT_EQ(p.talkerLabel(), "Anacleto:");
    EXPECT_TRUE(storyboard::narrationOn) << "narration stays on through the whole scene";
    g.advanceMs(1700);
    p.holdArrow("r");
    g.advanceMs(6000);
    p.releaseArrow();
    EXPECT_LT(anacleto()->x, engine::centerX()) << "the middle of the clearing is as far as he goes";
    EXPECT_GT(anacleto()->x, engine::centerX() - 4);
    // A tap on a line only clears it; the next tick says the next one.
    const int shown = p.lineId();
    ASSERT_GT(shown, kMonologueFirst);
    ASSERT_TRUE(p.dismiss(shown)) << p.where();
    EXPECT_EQ(p.lineId(), 0);
    ASSERT_TRUE(p.waitForLine(shown + 1, 30 * 6)) << p.where();
    EXPECT_FALSE(achievement4());
}

TEST_F(Cap2Forest, TheTapAfterTheLastLineShakesTheGroundAndEarnsTheAchievement) {
    ASSERT_NO_FATAL_FAILURE(enterForest());
    ASSERT_TRUE(g.runUntil([] { return storyboard::currentId() == kMonologueLast; }, 30 * 90)) << p.where();
    EXPECT_NEAR(g.nowMs() - enteredAt, 75000, 100) << "sixteen lines, 5 s apart";
    ASSERT_TRUE(p.waitForLine(kMonologueLast)) << p.where();
    EXPECT_EQ(bushesShown(), bushesPlanted());
    const int vibrations = g.eng().device().vibrationCount();
    p.tapMessage();
    EXPECT_TRUE(achievement4());
    EXPECT_EQ(p.lineId(), 0) << "the quake clears the board";
    EXPECT_FALSE(walker::canWalk);
    g.advanceMs(400);
    EXPECT_EQ(g.eng().device().vibrationCount(), vibrations + 3);
    // He cowers at x 25, the bushes lose their leaves (every sixth stays), the trapdoor shows.
    ASSERT_TRUE(g.runUntil([&] { return g.find("trapdoor") != nullptr; }, 30 * 5));
    EXPECT_DOUBLE_EQ(anacleto()->x, 25);
    EXPECT_EQ(bushesShown(), bushesPlanted() / 6);
    EXPECT_EQ(g.find("dryLeaves")->alpha, 1);
    ASSERT_TRUE(p.waitForLine(kAfterTheQuake, 30 * 6)) << p.where();
    // He drags the body off into the dark; the detective finds the trapdoor open.
    ASSERT_TRUE(p.waitForLine(kTrapdoor, 30 * 8)) << p.where();
    EXPECT_EQ(p.talkerLabel(), "Junior:");
    EXPECT_TRUE(g.find("trapdoorOpened"));
    EXPECT_EQ(anacleto()->alpha, 0);
    ASSERT_TRUE(p.tapUntilLine(kForestLast)) << p.where();
    p.tapMessage();
    ASSERT_TRUE(p.waitForScene(cap2::kLabyrinthEntrance, 30 * 3)) << p.where();
}

TEST_F(Cap2Forest, AShakeDuringTheMutteringShakesTheGroundAtOnceWithoutTheAchievement) {
    ASSERT_NO_FATAL_FAILURE(enterForest());
    g.advanceMs(6000);
    ASSERT_EQ(p.lineId(), 269);
    cap2steps::shake(g);
    EXPECT_EQ(p.lineId(), 0);
    g.advanceMs(6000);
    EXPECT_NE(p.lineId(), 270) << "the muttering stopped";
    ASSERT_TRUE(p.waitForLine(kAfterTheQuake, 30 * 4)) << p.where();
    // A second shake changes nothing: the quake comes once.
    cap2steps::shake(g);
    EXPECT_EQ(p.lineId(), kAfterTheQuake);
    ASSERT_TRUE(p.waitForLine(kTrapdoor, 30 * 8)) << p.where();
    EXPECT_FALSE(achievement4());
}

TEST_F(Cap2Forest, TouchingABushShakesALeafOffIt) {
    ASSERT_NO_FATAL_FAILURE(enterForest());
    auto bush = g.findAll("cap2Bush").front();
    const auto c = harness::Game::centreOf(*bush);
    auto front = std::dynamic_pointer_cast<engine::Group>(play::currentRoom()->front());
    const int before = front->numChildren();
    g.touch(engine::TouchPhase::Began, c.x, c.y);
    EXPECT_EQ(front->numChildren(), before + 1) << "a leaf speck";
    g.touch(engine::TouchPhase::Ended, c.x, c.y);
    EXPECT_EQ(front->numChildren(), before + 2) << "every touch event drops one";
}

}  // namespace
