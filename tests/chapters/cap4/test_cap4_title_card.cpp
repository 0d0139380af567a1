// Chapter 4's title card "cap4": the villains' photograph shrinks away as the boathouse fades in,
// the boathouse takes its colours as the photo fades out, and 7 s after that the lakeside; the
// chapter is recorded and unlocked, and a chapter started earlier keeps its bookkeeping.
#include <gtest/gtest.h>

#include "engine/filter.h"
#include "shell/util_saved.h"
#include "shell/util_storage.h"
#include "tests/chapters/cap4/cap4_steps.h"
#include "text/conversation.h"

namespace {

class Cap4TitleCard : public cap4steps::Chapter4Test {};

TEST_F(Cap4TitleCard, ThePhotoShrinksAwayTheBoathouseColoursInAndTheLakesideFollows) {
    ASSERT_TRUE(g.gotoScene(cap4::kTitleCard));
    g.advance();
    const double cy = engine::centerY();
    auto boathouse = g.find("cap4Background");
    auto photo = g.find("cap4Photo");
    ASSERT_TRUE(boathouse && photo);
    ASSERT_TRUE(boathouse->filter() && photo->filter());
    EXPECT_EQ(boathouse->filter()->kind(), engine::FilterKind::Sepia);
    EXPECT_NEAR(boathouse->filter()->param("intensity"), 1, 1e-9);
    EXPECT_NEAR(photo->filter()->param("intensity"), 0.9, 1e-9);
    EXPECT_NEAR(boathouse->alpha, 0, 0.02) << "fading in from nothing";
    EXPECT_NEAR(photo->xScale, 2, 0.02) << "at twice its size";
    auto title = std::dynamic_pointer_cast<engine::TextObject>(g.find("chapterTitle"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), conversation::getStory(cap4::lines::kChapterTitle));
    EXPECT_EQ(p.savedVar("theme"), "mainXilo");
    EXPECT_EQ(p.savedVar("lastScene"), "cap4");
    EXPECT_EQ(p.savedVar("playedFrom"), 4);
    EXPECT_EQ(util::getUnlockedChapters(), nlohmann::json::array({"cap4"}));

    // The opening: 3000 ms, the boathouse in, the photo at its size and 50 below the centre.
    g.advanceMs(1500);
    EXPECT_GT(boathouse->alpha, 0.2);
    EXPECT_LT(boathouse->alpha, 0.8);
    EXPECT_NEAR(boathouse->filter()->param("intensity"), 1, 1e-9) << "still all sepia";
    g.advanceMs(1550);
    EXPECT_NEAR(boathouse->alpha, 1, 1e-9);
    EXPECT_NEAR(photo->xScale, 1, 1e-9);
    EXPECT_NEAR(photo->yScale, 1, 1e-9);
    EXPECT_NEAR(photo->y, cy + 50, 1e-9);
    // Then 2000 ms: the boathouse takes its colours and the photo goes.
    g.advanceMs(1000);
    EXPECT_NEAR(boathouse->filter()->param("intensity"), 0.5, 0.1) << "half way";
    EXPECT_NEAR(photo->alpha, 0.5, 0.1);
    g.advanceMs(1050);
    EXPECT_NEAR(boathouse->filter()->param("intensity"), 0, 1e-9);
    EXPECT_NEAR(photo->alpha, 0, 1e-9);
    // 7000 ms after the opening's end, the lakeside.
    g.advanceMs(3000 + 7000 - 3050 - 2050 - 100);
    EXPECT_EQ(g.currentScene(), "cap4");
    ASSERT_TRUE(p.waitForScene(cap4::kLakeside, 10)) << p.where();
    EXPECT_FALSE(boathouse->isOnStage()) << "the card went with its scene";
}

TEST_F(Cap4TitleCard, AChapterStartedEarlierKeepsItsPlayedFromAndItsUnlocks) {
    util::setVar("playedFrom", 2);
    util::unlockedChapter("cap2");
    util::unlockedChapter("cap4");
    ASSERT_TRUE(g.gotoScene(cap4::kTitleCard));
    g.advance();
    EXPECT_EQ(p.savedVar("playedFrom"), 2);
    EXPECT_EQ(util::getUnlockedChapters(), nlohmann::json::array({"cap2", "cap4"}));
}

}  // namespace
