// Eliseo's vision "cap4_lagoEliseo", played by taps: the set, lines 758 to 767, the black flash
// with 761 and its sound and theme, Eliseo's fall with 767, the rush of the figures at the player
// after it, timed, and the swing wood 2000 ms later; Continue starts it again from 758.
#include <gtest/gtest.h>

#include "play/fields.h"
#include "play/room.h"
#include "play/storyboard.h"
#include "tests/chapters/cap4/cap4_steps.h"

namespace {

using namespace cap4::lines;
using cap4steps::plays;

// The vision plays itself out on taps: each test enters it, taps forward to the line it cares
// about and then watches the figures and the clock. There is no detective to steer, so nothing
// here waits for walking.
class Vision : public cap4steps::Chapter4Test {
protected:
    // Reports a missing object by name but still returns null, so callers assert the pointer
    // before using it.
    engine::DisplayObjectPtr named(const std::string& name) {
        auto o = g.find(name);
        EXPECT_TRUE(o) << name;
        return o;
    }
    // Taps the lines away from 758 until id is ready on the board.
    void tapTo(int id) { ASSERT_TRUE(p.tapUntilLine(id)) << p.where(); }
};

TEST_F(Vision, OpensInTheDarkOnLine758WithNoHeroAndRecordsItself) {
    ASSERT_NO_FATAL_FAILURE(enter(cap4::kVision, cap4::kPlayground));
    ASSERT_TRUE(p.waitForLine(kVisionFirst)) << p.where();
    EXPECT_EQ(p.savedVar("lastScene"), cap4::kVision.str());
    EXPECT_EQ(p.savedVar("theme"), "amb_underground");
    EXPECT_EQ(play::currentRoom()->heroObject(), nullptr) << "the detective is not in the vision";
    auto eliseo = named("visionEliseo"), child = named("visionChild"), band = named("visionBand");
    ASSERT_TRUE(eliseo && child && band);
    EXPECT_DOUBLE_EQ(band->alpha, 0);
    EXPECT_DOUBLE_EQ(eliseo->fill.r, 0.5) << "greyed to half";
    EXPECT_DOUBLE_EQ(child->fill.r, 0.5);
    // The child stands 50 to the right of Eliseo.
    EXPECT_NEAR(child->x - eliseo->x, 50, 0.01);
    EXPECT_TRUE(play::currentRoom()->hotspotList()->empty()) << "nothing to examine";
}

TEST_F(Vision, TheBandFlashesBlackFor300MsWith761AndTheSpidersComeIn) {
    ASSERT_NO_FATAL_FAILURE(enter(cap4::kVision, cap4::kPlayground));
    // Stops one line short, at 760, so that the tap below is the one that sets off the flash.
    ASSERT_NO_FATAL_FAILURE(tapTo(kVisionFlash - 1));
    auto band = named("visionBand");
    ASSERT_TRUE(band);
    const size_t breaths = plays("demonwhosh").size();
    EXPECT_DOUBLE_EQ(band->alpha, 0);
    p.tapMessage();
    ASSERT_TRUE(g.runUntil([&] { return band->alpha == 1; }, 5)) << "the flash comes with the line";
    const double flashAt = g.nowMs();
    // The line may become current some frames after the band turns black, so it is waited for and
    // not checked at once.
    EXPECT_TRUE(g.runUntil([&] { return p.lineId() == kVisionFlash; }, 5)) << "its line begins with it";
    EXPECT_EQ(plays("demonwhosh").size(), breaths + 1);
    EXPECT_EQ(p.savedVar("theme"), "spiders");
    ASSERT_TRUE(g.runUntil([&] { return band->alpha == 0; }, 20));
    // The clock is read only between frames, so the measured time can be off by a frame.
    EXPECT_NEAR(g.nowMs() - flashAt, 300, engine::kFrameMs + 1);
}

TEST_F(Vision, EliseoFallsWith767AndTheFiguresRushAtThePlayerThenTheSwingWood) {
    ASSERT_NO_FATAL_FAILURE(enter(cap4::kVision, cap4::kPlayground));
    // The cast is needed to read the animation sequence; it gives null for any other kind of
    // object, which the assert below catches.
    auto eliseo = std::dynamic_pointer_cast<engine::SpriteObject>(named("visionEliseo"));
    auto child = named("visionChild"), glow = named("glow"), square = named("eliseoSquare");
    ASSERT_TRUE(eliseo && child && glow && square);
    ASSERT_NO_FATAL_FAILURE(tapTo(kVisionLast));
    EXPECT_EQ(eliseo->sequence(), "die");
    EXPECT_TRUE(play::flag(eliseo, "walking")) << "his mouth stays still as he falls";

    // Taken before the tap, because the rush is measured from where each figure stood.
    const double ex = eliseo->x, ey = eliseo->y, cx = child->x, sy = square->y, glowScale = glow->xScale;
    const size_t hits = plays("pianoHit").size();
    p.tapMessage();
    ASSERT_TRUE(g.runUntil([&] { return eliseo->xScale > 1; }, 5));
    // When the growth is first seen one frame of it has already passed, so the start is set one
    // frame back.
    const double start = g.nowMs() - engine::kFrameMs;
    EXPECT_EQ(plays("pianoHit").size(), hits + 1);
    EXPECT_EQ(p.lineId(), 0) << "the board is cleared";
    EXPECT_FALSE(storyboard::narrationOn);
    // Halfway through the 500 ms: halfway there, linearly.
    g.advanceMs(250 - (g.nowMs() - start));
    EXPECT_NEAR(eliseo->xScale, 2, 0.15);
    EXPECT_NEAR(eliseo->x, ex - 25, 3);
    EXPECT_NEAR(square->y, sy + 50, 8);
    // 250 + 300 makes 550 ms, past the end of the 500 ms rush, so the final values can be compared
    // exactly.
    g.advanceMs(300);
    EXPECT_DOUBLE_EQ(eliseo->xScale, 3);
    EXPECT_DOUBLE_EQ(child->yScale, 3);
    EXPECT_DOUBLE_EQ(eliseo->x, ex - 50);
    EXPECT_DOUBLE_EQ(eliseo->y, ey - 25);
    EXPECT_DOUBLE_EQ(child->x, cx + 50);
    EXPECT_DOUBLE_EQ(square->y, sy + 100);
    EXPECT_DOUBLE_EQ(glow->xScale, 3);
    // Shows that the glow did not already have its final scale before the rush.
    EXPECT_NE(glowScale, 3);
    // More taps do nothing; the swing wood comes 2000 ms after the tap.
    p.tapMessage();
    ASSERT_TRUE(g.runUntil([&] { return g.currentScene() != cap4::kVision.str(); }, 30 * 3));
    // Two frames are allowed, since both the start and the change of scene are only seen at a
    // frame's edge.
    EXPECT_NEAR(g.nowMs() - start, 2000, 2 * engine::kFrameMs);
    EXPECT_EQ(g.currentScene(), cap4::kSwingWood.str());
}

TEST_F(Vision, ContinueStartsItAgainFrom758) {
    ASSERT_NO_FATAL_FAILURE(enter(cap4::kVision));
    ASSERT_TRUE(p.waitForLine(kVisionFirst)) << p.where();
    // On Continue the room finds itself as the scene before it, and must still begin at the first
    // line.
    EXPECT_EQ(play::currentRoom()->previousScene(), cap4::kVision.str());
}

}  // namespace
