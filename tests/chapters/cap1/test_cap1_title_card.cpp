// Chapter 1's title card: the forest colours in under the title, the chapter is unlocked and
// recorded, and 7 s later the ride begins.
#include <gtest/gtest.h>

#include "chapters/cap1/cap1.h"
#include "engine/filter.h"
#include "shell/util_saved.h"
#include "shell/util_storage.h"
#include "tests/chapters/cap1/cap1_steps.h"
#include "text/conversation.h"

namespace {

// Uses the chapter's shared fixture unchanged; one test follows the card from its first frame to
// the ride, the other enters it with progress already saved.
class Cap1TitleCard : public cap1steps::Chapter1Test {};

TEST_F(Cap1TitleCard, TheForestColoursInUnderTheTitleThenTheRideBegins) {
    ASSERT_TRUE(g.gotoScene("cap1"));
    g.advance();
    auto forest = g.find("forest");
    ASSERT_TRUE(forest);
    ASSERT_TRUE(forest->filter());
    EXPECT_EQ(forest->filter()->kind(), engine::FilterKind::Sepia);
    // One frame of the fade has already run, so the intensity may lie slightly below 1.
    EXPECT_NEAR(forest->filter()->param("intensity"), 1, 0.02);
    auto title = std::dynamic_pointer_cast<engine::TextObject>(g.find("chapterTitle"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), conversation::getStory(227));
    // More than one toast may be up at once, so a match in any of them is enough.
    bool toast = false;
    for (const auto& t : g.findAll("toastText"))
        if (auto text = std::dynamic_pointer_cast<engine::TextObject>(t))
            toast = toast || text->text() == conversation::getStory(20102);
    EXPECT_TRUE(toast) << "the new-chapter toast";

    g.advanceMs(1500);
    // Half of a 3000 ms fade leaves half of the sepia.
    EXPECT_NEAR(forest->filter()->param("intensity"), 0.5, 0.05);
    g.advanceMs(1600);
    EXPECT_NEAR(forest->filter()->param("intensity"), 0, 0.001);

    EXPECT_EQ(p.savedVar("lastScene"), "cap1");
    EXPECT_EQ(p.savedVar("theme"), "mainStrings");
    EXPECT_EQ(p.savedVar("playedFrom"), 1);
    EXPECT_EQ(util::getUnlockedChapters(), nlohmann::json::array({"cap1"}));

    // 3100 ms have gone by since the first frame, so this stops about 100 ms before the 7 s are
    // over.
    g.advanceMs(7000 - 3100 - 100);
    EXPECT_EQ(g.currentScene(), "cap1");
    ASSERT_TRUE(p.waitForScene(cap1::kIntro, 10)) << p.where();
    EXPECT_FALSE(forest->isOnStage()) << "the card went with its scene";
}

TEST_F(Cap1TitleCard, AChapterStartedEarlierKeepsItsPlayedFromAndItsUnlock) {
    // Both values are stored before the card opens, so that an overwrite would show.
    util::setVar("playedFrom", 3);
    util::unlockedChapter("cap2");
    util::unlockedChapter("cap1");
    ASSERT_TRUE(g.gotoScene("cap1"));
    g.advance();
    EXPECT_EQ(p.savedVar("playedFrom"), 3);
    // The order is kept and cap1 is not added a second time.
    EXPECT_EQ(util::getUnlockedChapters(), nlohmann::json::array({"cap2", "cap1"}));
}

}  // namespace
