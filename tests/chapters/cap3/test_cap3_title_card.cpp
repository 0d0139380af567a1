// Chapter 3's title card "cap3": the institute comes out of an old photograph under the title,
// the chapter is unlocked and recorded, the piano starts, and 7 s later the arrival.
#include <gtest/gtest.h>

#include "chapters/cap3/cap3.h"
#include "engine/filter.h"
#include "shell/util_saved.h"
#include "shell/util_storage.h"
#include "tests/chapters/cap3/cap3_steps.h"
#include "text/conversation.h"

namespace {

using TitleCard3 = cap3steps::Chapter3Test;

TEST_F(TitleCard3, ThePhotographColoursInUnderTheTitleThenTheArrival) {
    // Cap1 is unlocked beforehand so that the list checked further down proves the card adds its
    // chapter after the one already there, not in its place.
    util::unlockedChapter("cap1");
    ASSERT_TRUE(g.gotoScene(cap3::kTitleCard));
    g.advance();
    auto picture = g.find("cap3Picture");
    ASSERT_TRUE(picture);
    ASSERT_TRUE(picture->filter());
    EXPECT_EQ(picture->filter()->kind(), engine::FilterKind::Sepia);
    EXPECT_NEAR(picture->filter()->param("intensity"), 1, 0.02);
    auto title = std::dynamic_pointer_cast<engine::TextObject>(g.find("chapterTitle"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), conversation::getStory(cap3::lines::kChapterTitle));

    // Halfway through a fade of about 3 s the sepia should be near 0.5; the next step brings the
    // total to 3100 ms, just past the end, where it must be 0.
    g.advanceMs(1500);
    EXPECT_NEAR(picture->filter()->param("intensity"), 0.5, 0.05);
    g.advanceMs(1600);
    EXPECT_NEAR(picture->filter()->param("intensity"), 0, 0.001);

    EXPECT_EQ(p.savedVar("lastScene"), "cap3");
    EXPECT_EQ(p.savedVar("theme"), "mainPiano");
    EXPECT_EQ(p.savedVar("playedFrom"), 3);
    EXPECT_EQ(util::getUnlockedChapters(), nlohmann::json::array({"cap1", "cap3"}));

    // This wait is 3800 ms, so 1500 + 1600 + 3800 = 6900 ms have been advanced and the card must
    // still be showing.
    g.advanceMs(7000 - 3100 - 100);
    EXPECT_EQ(g.currentScene(), "cap3");
    ASSERT_TRUE(p.waitForScene(cap3::kArrival, 10)) << p.where();
    EXPECT_EQ(p.savedVar("lastScene"), "cap3_istitutoIngresso");
}

TEST_F(TitleCard3, AGameFirstPlayedFromAnEarlierChapterKeepsItsPlayedFrom) {
    // A value stored before the card opens must survive; the test above stores none and gets 3.
    util::setVar("playedFrom", 1);
    ASSERT_TRUE(g.gotoScene(cap3::kTitleCard));
    g.advance();
    EXPECT_EQ(p.savedVar("playedFrom"), 1);
}

}  // namespace
