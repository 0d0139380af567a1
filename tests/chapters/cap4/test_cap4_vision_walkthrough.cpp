// Near chapter 4's end, played as a player plays it: Eliseo's vision, entered as the playground
// leaves for it, its lines tapped through to the rush of the figures; the swing wood, walked across
// to its right edge; the railway wood, its line tapped away and the walk into the tunnel's mouth;
// the tunnel, walked into the dark, turned back in, the ghosts and the dog waited out, and the
// child talked to, to the chapter's end. The saved game is checked at each room.
#include <gtest/gtest.h>

#include "play/room.h"
#include "tests/chapters/cap4/cap4_steps.h"
#include "tests/chapters/cap4/cap4_tunnel_steps.h"

namespace {

class VisionWalkthrough : public cap4steps::Chapter4Test {};

TEST_F(VisionWalkthrough, FromTheVisionThroughTheTwoWoodsAndTheTunnelToTheChaptersEnd) {
    ASSERT_NO_FATAL_FAILURE(enter(cap4::kVision, cap4::kPlayground));
    EXPECT_EQ(p.savedVar("lastScene"), cap4::kVision.str());
    EXPECT_EQ(p.savedVar("theme"), "amb_underground");
    ASSERT_NO_FATAL_FAILURE(cap4tunnel::playVision(p));
    EXPECT_EQ(p.savedVar("lastScene"), cap4::kSwingWood.str());
    EXPECT_EQ(play::currentRoom()->previousScene(), cap4::kVision.str());

    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_NO_FATAL_FAILURE(cap4tunnel::walkToTheTunnel(p));
    EXPECT_EQ(p.savedVar("lastScene"), cap4::kTunnel.str());
    EXPECT_EQ(play::currentRoom()->previousScene(), cap4::kRailwayWood.str());
    const nlohmann::json woodTheme = p.savedVar("theme");

    ASSERT_NO_FATAL_FAILURE(cap4tunnel::walkIntoTheDark(p));
    EXPECT_EQ(p.savedVar("theme"), woodTheme) << "the wood's theme goes on into the tunnel";
    ASSERT_NO_FATAL_FAILURE(cap4tunnel::turnBack(p));
    EXPECT_EQ(p.savedVar("theme"), "amb_ghostly");
    ASSERT_NO_FATAL_FAILURE(cap4tunnel::waitForTheDog(p));
    EXPECT_EQ(p.savedVar("theme"), "amb_underground");
    EXPECT_EQ(p.savedVar("lastScene"), cap4::kTunnel.str());
    ASSERT_NO_FATAL_FAILURE(cap4tunnel::talkToTheChild(p));
    EXPECT_EQ(p.savedVar("lastScene"), cap4::kEnd.str());
    EXPECT_EQ(p.savedVar("theme"), "mainStrings");
    EXPECT_TRUE(p.inventoryNames().empty());
    EXPECT_EQ(g.missingTextIds(), std::vector<int>{});
    EXPECT_EQ(g.missingAssets(), std::vector<std::string>{});
}

}  // namespace
