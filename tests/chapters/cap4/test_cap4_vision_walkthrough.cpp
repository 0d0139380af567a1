// Near chapter 4's end, played as a player plays it: Eliseo's vision, entered as the playground
// leaves for it, its lines tapped through to the rush of the figures; the swing wood, walked across
// to its right edge; the railway wood, its line tapped away and the walk into the tunnel's mouth,
// to the tunnel. The saved game is checked at each room.
#include <gtest/gtest.h>

#include "play/room.h"
#include "tests/chapters/cap4/cap4_steps.h"

namespace {

using namespace cap4::lines;

class VisionWalkthrough : public cap4steps::Chapter4Test {
protected:
    void SetUp() override { cap4steps::standIn(g, cap4::kTunnel); }
};

TEST_F(VisionWalkthrough, FromTheVisionThroughTheTwoWoodsIntoTheTunnel) {
    const double W = engine::contentWidth();
    ASSERT_NO_FATAL_FAILURE(enter(cap4::kVision, cap4::kPlayground));
    EXPECT_EQ(p.savedVar("lastScene"), cap4::kVision.str());
    for (int id = kVisionFirst; id <= kVisionLast; ++id) ASSERT_TRUE(p.dismiss(id)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap4::kSwingWood.str(), 30 * 3)) << p.where();
    EXPECT_EQ(p.savedVar("lastScene"), cap4::kSwingWood.str());
    EXPECT_EQ(play::currentRoom()->previousScene(), cap4::kVision.str());

    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_NO_FATAL_FAILURE(cap4steps::leaveBy(p, W - 30, cap4::kRailwayWood));
    EXPECT_EQ(p.savedVar("lastScene"), cap4::kRailwayWood.str());
    ASSERT_TRUE(p.dismiss(kRailsArrival)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    auto mouth = g.find("tunnelMouth");
    ASSERT_TRUE(mouth);
    ASSERT_TRUE(p.walkTo(mouth->x - mouth->width() / 2 + 110)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap4::kTunnel.str(), 30 * 3)) << p.where();
    EXPECT_EQ(g.missingTextIds(), std::vector<int>{});
    EXPECT_EQ(g.missingAssets(), std::vector<std::string>{});
}

}  // namespace
