// The end scene "fineCap1": its pictures by the line on the board, the rocking train, the
// newspaper made once, and the tap after line 265 that opens chapter 2's title card.
#include <gtest/gtest.h>

#include "chapters/cap1/fineCap1.h"
#include "engine/engine.h"
#include "engine/filter.h"
#include "play/storyboard.h"
#include "shell/util.h"
#include "tests/chapters/cap1/cap1_steps_second_half.h"

namespace {

using cap1::EndScene;

class EndSceneTest : public cap1second::SecondHalfTest {
protected:
    EndScene* scene() { return play::currentRoomAs<cap1::EndScene>(); }
    // Dismisses the lines from..to.
    void dismissLines(int from, int to) {
        for (int id = from; id <= to; ++id) ASSERT_TRUE(p.dismiss(id)) << p.where();
    }
};

TEST_F(EndSceneTest, ThePicturesFollowTheLines) {
    ASSERT_NO_FATAL_FAILURE(enter(cap1::kEnd, "cap1_tommy"));
    EXPECT_EQ(util::getLastScene(), std::optional<std::string>(cap1::kEnd));
    EXPECT_EQ(p.savedVar("theme"), util::theme_mainFlute);
    EXPECT_EQ(storyboard::currentId(), 244);
    ASSERT_TRUE(scene()->cop());
    EXPECT_FALSE(scene()->house()->filter());

    // 247: the officer goes, the house turns sepia over 5 s.
    ASSERT_NO_FATAL_FAILURE(dismissLines(244, 246));
    EXPECT_EQ(storyboard::currentId(), 247);
    const auto sepia = scene()->house()->filter();
    ASSERT_TRUE(sepia);
    EXPECT_EQ(sepia->kind(), engine::FilterKind::Sepia);
    g.advanceMs(1100);
    EXPECT_DOUBLE_EQ(scene()->cop()->alpha, 0);
    g.advanceMs(4000);
    EXPECT_DOUBLE_EQ(sepia->param("intensity"), 1);

    // 250: the train, rocking, with the detective's silhouette on it.
    ASSERT_NO_FATAL_FAILURE(dismissLines(247, 249));
    ASSERT_TRUE(scene()->train());
    EXPECT_TRUE(scene()->trainRunning());
    EXPECT_EQ(cap1second::timesPlayed("train", 3), 1);
    const auto detective = scene()->detective();
    ASSERT_TRUE(detective);
    EXPECT_DOUBLE_EQ(detective->xScale, 2);
    EXPECT_DOUBLE_EQ(detective->fill.r, 0.01);
    g.advanceMs(1600);
    EXPECT_GE(scene()->swings(), 3) << "a swing every default transition";
    EXPECT_LE(std::abs(scene()->train()->rotation), 0.5);
    EXPECT_DOUBLE_EQ(scene()->house()->alpha, 0);

    // 257: the platform slides in behind, the doors open, he walks off and the newspaper spins in.
    ASSERT_NO_FATAL_FAILURE(dismissLines(250, 256));
    EXPECT_FALSE(scene()->trainRunning());
    ASSERT_TRUE(scene()->platform());
    EXPECT_EQ(scene()->platform()->parent()->indexOf(scene()->platform().get()), 0) << "behind everything";
    EXPECT_EQ(scene()->train()->sequence(), "open");
    EXPECT_EQ(cap1second::timesPlayed("trainDoors", 3), 1);
    g.advanceMs(700);
    EXPECT_DOUBLE_EQ(scene()->train()->rotation, 0) << "a stopped train does not rock";
    EXPECT_DOUBLE_EQ(scene()->platform()->x, g.eng().centerX());
    g.advanceMs(1500);
    EXPECT_FALSE(scene()->train()->isVisible);
    EXPECT_FALSE(scene()->detective()->isVisible);
    ASSERT_TRUE(scene()->newspaper());
    EXPECT_EQ(scene()->newspapersMade(), 1);

    // 258 asks for the newspaper again: it is the same one.
    ASSERT_NO_FATAL_FAILURE(dismissLines(257, 257));
    EXPECT_EQ(storyboard::currentId(), 258);
    EXPECT_EQ(scene()->newspapersMade(), 1);

    // 261: the hospital; 264: the house again, still sepia.
    ASSERT_NO_FATAL_FAILURE(dismissLines(258, 260));
    EXPECT_FALSE(scene()->newspaper()->isVisible);
    ASSERT_TRUE(scene()->hospital());
    EXPECT_TRUE(scene()->hospital()->isVisible);
    ASSERT_NO_FATAL_FAILURE(dismissLines(261, 263));
    EXPECT_FALSE(scene()->hospital()->isVisible);
    EXPECT_DOUBLE_EQ(scene()->house()->alpha, 1);
    EXPECT_EQ(scene()->house()->filter(), sepia);

    // The tap after 265 opens chapter 2's card; 266 is never said.
    ASSERT_NO_FATAL_FAILURE(dismissLines(264, 264));
    ASSERT_TRUE(p.waitForLine(265)) << p.where();
    int shown266 = 0;
    const int watcher = g.eng().addFrameListener([&] { shown266 += storyboard::currentId() == 266 ? 1 : 0; });
    p.tapMessage();
    ASSERT_TRUE(p.waitForScene(cap1::kNextChapter, 5)) << p.where();
    g.advance(30);
    g.eng().removeFrameListener(watcher);
    EXPECT_EQ(shown266, 0);
    EXPECT_FALSE(storyboard::tapEnabled()) << "the board is clear over chapter 2's card";
    EXPECT_FALSE(storyboard::narrationOn);
    EXPECT_EQ(util::getLastScene(), std::optional<std::string>("cap2"));
}

TEST_F(EndSceneTest, AQuickTapAtTheStationMakesTheNewspaperOnceToo) {
    ASSERT_NO_FATAL_FAILURE(enter(cap1::kEnd, "cap1_tommy"));
    ASSERT_NO_FATAL_FAILURE(dismissLines(244, 256));
    // A tap completes 257 as soon as its guard is over, the next dismisses it: well before the
    // detective's 2000 ms walk ends, so 258 clears the train itself.
    const double arrivedAt = g.nowMs();
    ASSERT_TRUE(g.runUntil([] { return storyboard::currentId() == 257 && !storyboard::isGuarded(); }, 30));
    p.tapMessage();
    ASSERT_FALSE(storyboard::isTyping());
    p.tapMessage();
    EXPECT_LT(g.nowMs() - arrivedAt, 2000);
    EXPECT_EQ(storyboard::currentId(), 258);
    EXPECT_FALSE(scene()->detective()->isVisible);
    EXPECT_FALSE(scene()->train()->isVisible);
    EXPECT_EQ(scene()->newspapersMade(), 1);
    g.advanceMs(2500);
    EXPECT_EQ(scene()->newspapersMade(), 1) << "the end of the walk makes no second one";
    EXPECT_EQ(g.findAll("fine_news").size(), 1u);
}

TEST_F(EndSceneTest, ContinueReplaysTheEndFromLine244) {
    ASSERT_NO_FATAL_FAILURE(enter(cap1::kEnd));
    ASSERT_TRUE(p.waitForLine(244)) << p.where();
    EXPECT_TRUE(scene()->house()->isVisible);
    EXPECT_FALSE(scene()->train());
}

}  // namespace
