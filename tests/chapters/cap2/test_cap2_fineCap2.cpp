// The end of chapter 2: the boss's office and his moods, the fade into the metro where the detective
// walks up to Timmy, the newspapers that fly by one at a time until the institute shows under its
// crucifix, and the last tap that opens chapter 3's title card.
#include <gtest/gtest.h>

#include "chapters/cap2/fineCap2.h"
#include "engine/engine.h"
#include "play/ufficio_boss.h"
#include "shell/util_storage.h"
#include "tests/chapters/cap2/cap2_steps.h"

namespace {

using namespace cap2::lines;
using cap2steps::Chapter2Test;

class Cap2FineCap2 : public Chapter2Test {
protected:
    cap2::EndScene* scene() { return play::currentRoomAs<cap2::EndScene>(); }
};

TEST_F(Cap2FineCap2, FromTheOfficeThroughTheMetroToChapterThree) {
    ASSERT_NO_FATAL_FAILURE(enter(cap2::kEnd, cap2::kAnacletoRoom));
    ASSERT_TRUE(scene());
    EXPECT_EQ(p.savedVar("lastScene"), "fineCap2");
    EXPECT_EQ(p.savedVar("theme"), "mainPiano");
    ASSERT_TRUE(p.waitForLine(kEndFirst)) << p.where();
    EXPECT_EQ(p.talkerLabel(), "Junior:");
    auto boss = ufficioBoss::boss();
    ASSERT_TRUE(boss);
    ASSERT_TRUE(p.tapUntilLine(kBossSettles)) << p.where();
    EXPECT_EQ(p.talkerLabel(), "Boss:");
    EXPECT_EQ(boss->sequence(), "stay");
    ASSERT_TRUE(p.tapUntilLine(kBossScreams)) << p.where();
    EXPECT_EQ(boss->sequence(), "scream");
    // Into the metro: the office fades to black, then the metro at once.
    ASSERT_TRUE(p.tapUntilLine(kMetro - 1)) << p.where();
    p.tapMessage();
    g.advance();
    EXPECT_EQ(p.lineId(), kMetro);
    EXPECT_TRUE(ufficioBoss::group()) << "the office stays while it fades";
    EXPECT_FALSE(scene()->metro());
    g.advanceMs(1600);
    EXPECT_FALSE(ufficioBoss::group());
    ASSERT_TRUE(scene()->metro());
    ASSERT_TRUE(scene()->timmy());
    EXPECT_DOUBLE_EQ(scene()->timmy()->x, engine::contentWidth() / 2.0 - 25);
    EXPECT_DOUBLE_EQ(scene()->timmy()->xScale, 1.2);
    auto jr = scene()->detective();
    ASSERT_TRUE(jr);
    g.advanceMs(1600);
    EXPECT_NEAR(jr->x, engine::contentWidth() / 2.0 - 80, 0.01) << "he walks up to Timmy";
    EXPECT_EQ(jr->sequence(), "take");
    g.advanceMs(1000);
    EXPECT_EQ(jr->sequence(), "stay");
    // The newspapers, one at a time, until the institute shows.
    ASSERT_TRUE(p.tapUntilLine(kNewspapers)) << p.where();
    EXPECT_EQ(p.talkerLabel(), "");
    EXPECT_EQ(scene()->newspapersMade(), 1);
    g.advanceMs(2100);
    EXPECT_EQ(scene()->newspapersMade(), 2);
    EXPECT_LT(scene()->metro()->alpha, 1);
    EXPECT_DOUBLE_EQ(jr->alpha, 1) << "the detective stays";
    ASSERT_TRUE(p.tapUntilLine(kInstitute)) << p.where();
    const int made = scene()->newspapersMade();
    auto last = scene()->newspaper();
    ASSERT_TRUE(scene()->institute());
    EXPECT_DOUBLE_EQ(scene()->crucifix()->xScale, 1.8);
    EXPECT_GT(scene()->crucifix()->alpha, 0);
    EXPECT_LT(scene()->crucifix()->alpha, 1) << "the crucifix fades in over 5 s";
    g.advanceMs(2500);
    EXPECT_DOUBLE_EQ(last->x, -100) << "the one in flight finishes its crossing";
    EXPECT_EQ(scene()->newspapersMade(), made) << "and no other starts";
    EXPECT_DOUBLE_EQ(scene()->crucifix()->alpha, 1);
    ASSERT_TRUE(p.tapUntilLine(kEndLast)) << p.where();
    p.tapMessage();
    ASSERT_TRUE(p.waitForScene(cap2::kNextChapter, 30)) << p.where();
    g.advance();
    EXPECT_EQ(util::getUnlockedChapters(), nlohmann::json::array({"cap3"}));
}

}  // namespace
