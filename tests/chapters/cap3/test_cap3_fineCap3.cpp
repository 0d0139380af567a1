// The end of chapter 3 "fineCap3": the report in the boss's office (542 to 551), the boss's
// temper from 544 to 548, the office fading with 551 to the photo in sepia, growing and turning
// straight, and the bar 1500 ms after the last line is put away.
#include <gtest/gtest.h>

#include <string>

#include "chapters/cap3/cap3.h"
#include "engine/display.h"
#include "play/ufficio_boss.h"
#include "tests/chapters/cap3/cap3_steps.h"

namespace {

using namespace cap3::lines;

using Cap3EndTest = cap3steps::Chapter3Test;

TEST_F(Cap3EndTest, TheReportTheBossesTemperThePhotoAndTheBar) {
    ASSERT_NO_FATAL_FAILURE(enter(cap3::kEnd, cap3::kAgataDies));
    EXPECT_EQ(p.savedVar("lastScene"), "fineCap3");
    EXPECT_EQ(p.savedVar("theme"), "mainXilo");
    ASSERT_TRUE(p.waitForLine(kEndFirst)) << p.where();
    for (int line = kEndFirst + 1; line < kEndLast; ++line) {
        ASSERT_TRUE(p.tapUntilLine(line)) << p.where();
        auto boss = ufficioBoss::boss();
        ASSERT_TRUE(boss);
        // The boss's sequence switches as the line shows (his own lines then talk in it).
        if (line == kBossScreams || line == kBossCalms) {
            g.advance();
            EXPECT_EQ(boss->sequence(), line == kBossScreams ? "scream" : "stay") << line;
        }
    }
    ASSERT_TRUE(p.tapUntilLine(kEndLast)) << p.where();
    g.advanceMs(1600);
    auto photo = g.find("endPhoto");
    ASSERT_TRUE(photo);
    ASSERT_TRUE(photo->filter());
    EXPECT_EQ(ufficioBoss::group(), nullptr) << "the office is gone";
    g.advanceMs(5100);
    EXPECT_NEAR(photo->xScale, 2, 1e-6);
    EXPECT_NEAR(photo->rotation, 0, 1e-6);
    ASSERT_TRUE(p.dismiss(kEndLast)) << p.where();
    g.advanceMs(1200);
    EXPECT_EQ(g.currentScene(), "fineCap3") << "a moment on the photo";
    ASSERT_TRUE(p.waitForScene(cap3::kBar.name, 30)) << p.where();
}

}  // namespace
