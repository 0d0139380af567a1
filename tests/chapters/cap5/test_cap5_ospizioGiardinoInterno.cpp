// The inner garden: before Renee's fall a room with a fountain and a way back; after it, the end
// that plays by itself, on every visit, to the chapter's end scene.
#include <gtest/gtest.h>

#include "chapters/cap5/cap5.h"
#include "engine/audio_recording.h"
#include "engine/engine.h"
#include "play/storyboard.h"
#include "tests/chapters/cap5/cap5_steps.h"

namespace {

using namespace cap5steps;
using namespace cap5::lines;
using nlohmann::json;

// Enters the inner garden with and without the saved reinaDied flag. Without it the hole and the
// hand are in the scene but hidden, and the hero walks and looks as usual. With it they show, the
// arrows do nothing, and after two lines are tapped away the scene plays on by itself to the end
// scene. That run is repeated for each previous scene listed at the bottom.
class Cap5Garden : public Chapter5Test {};

TEST_F(Cap5Garden, BeforeTheFallTheFountainTalksAndTheRightEdgeLeadsBack) {
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kInnerGarden, cap5::kBack));
    EXPECT_EQ(p.savedVar("lastScene"), cap5::kInnerGarden.name);
    EXPECT_FALSE(g.find("dugHole")->isVisible);
    EXPECT_FALSE(g.find("handInTheHole")->isVisible);
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(p.hotspot("cupidFountain"), kFountain)) << p.where();
    ASSERT_TRUE(p.dismiss(kFountain)) << p.where();
    ASSERT_TRUE(p.walkTo(g.eng().contentWidth() - 30)) << p.where();
    p.pressAction();
    EXPECT_TRUE(headedFor(g, cap5::kBack.name)) << p.where();
}

// Resumed here or coming down from upstairs, the end runs whole and at its own pace.
class Cap5GardenEnd : public Chapter5Test, public ::testing::WithParamInterface<const char*> {};

TEST_P(Cap5GardenEnd, TheHeroWalksOffAndHerBodyFallsOntoTheFountain) {
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kInnerGarden, GetParam(), {{"reinaDied", true}}));
    EXPECT_TRUE(g.find("dugHole")->isVisible);
    EXPECT_TRUE(g.find("handInTheHole")->isVisible);
    EXPECT_NEAR(p.hero()->x, g.find("handInTheHole")->x + 70, 1);
    EXPECT_DOUBLE_EQ(storyboard::buttonsBgAlpha, 0) << "the band above the play strip shows the sky";
    EXPECT_EQ(p.hotspot("cupidFountain"), nullptr) << "no hotspots in the end";
    p.holdArrow("r");
    g.advance(20);
    p.releaseArrow();
    EXPECT_NEAR(p.hero()->x, g.find("handInTheHole")->x + 70, 1) << "nobody walks in the end";
    ASSERT_TRUE(p.dismiss(kGardenEnd)) << p.where();
    ASSERT_TRUE(p.dismiss(kGardenEndLast)) << p.where();
    auto body = g.find("reneeFalling");
    ASSERT_TRUE(body);
    // Her being hidden marks the landing, so the splash and the shout are checked only after it.
    // The 12 seconds are a limit, not the length of the fall.
    ASSERT_TRUE(g.runUntil([&] { return !body->isVisible; }, 30 * 12)) << "she comes down on the fountain";
    EXPECT_EQ(timesPlayed("bloodySplash"), 1);
    ASSERT_TRUE(g.find("gardenShout"));
    EXPECT_DOUBLE_EQ(g.find("gardenShout")->alpha, 1) << "the shout shows";
    ASSERT_TRUE(p.waitForScene(cap5::kEnd.name, 30 * 8)) << p.where();
    // The value belongs to storyboard and outlives the garden, so it must be back at 1 once the
    // end scene is on.
    EXPECT_DOUBLE_EQ(storyboard::buttonsBgAlpha, 1);
}

// gtest wants a unique, non-empty name of letters, digits and underscores for each case, so the
// names are chosen here.
INSTANTIATE_TEST_SUITE_P(From, Cap5GardenEnd, ::testing::Values("", "cap5_ospizioReinaDead"),
                         [](const auto& info) { return std::string(info.param).empty() ? "Resumed" : "RenesFall"; });

}  // namespace
