// The dodge and zombie kits: every scene they name is a scene of the game.
#include <gtest/gtest.h>

#include "extras/ipzia/ipzia.h"
#include "extras/zombie/zombie.h"
#include "tests/harness/harness.h"

namespace {

TEST(ArcadeKits, EverySceneTheyNameIsRegistered) {
    harness::Game g;
    auto& scenes = g.eng().scenes();
    for (const play::SceneId& s : ipzia::kScenes) EXPECT_TRUE(scenes.isRegistered(s)) << s << " is not a scene";
    for (const play::SceneId& s : zombie::kScenes) EXPECT_TRUE(scenes.isRegistered(s)) << s << " is not a scene";
}

}  // namespace
