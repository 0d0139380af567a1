// The gardener's shed: the wire cutters on the bench, taken once.
#include <gtest/gtest.h>

#include "chapters/cap6/cap6.h"
#include "engine/engine.h"
#include "play/walker.h"
#include "tests/chapters/cap6/cap6_steps.h"

namespace {

using namespace cap6::lines;

// Plays the shed's one errand: the hero comes in from the right, finds the wire cutters in the
// middle of the room, and once their line is put away he carries them, the taking is saved and
// their picture is gone.
class Cap6Shed : public cap6steps::Chapter6Test {};

TEST_F(Cap6Shed, TheCuttersAreTakenOnceAndTheSnowmanOnlyWatches) {
    ASSERT_NO_FATAL_FAILURE(enter(cap6::kShed, cap6::kVillaSide));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    EXPECT_GT(p.heroX(), engine::centerX()) << "always from the right";
    EXPECT_DOUBLE_EQ(walker::limitL(), engine::centerX() - 150);
    ASSERT_TRUE(g.find("snowman"));
    ASSERT_TRUE(p.look(engine::centerX(), kCuttersFound)) << p.where();
    ASSERT_TRUE(p.dismiss(kCuttersFound)) << p.where();
    EXPECT_EQ(p.savedVar("tronchesiTaken"), true);
    EXPECT_TRUE(cap6steps::carries(p, cap6::kWireCutters.name));
    EXPECT_FALSE(g.find("wireCutters"));
    // Entered again with no variables passed, so it is the state left by the first visit that
    // keeps the cutters from being drawn.
    ASSERT_NO_FATAL_FAILURE(enter(cap6::kShed, cap6::kVillaSide));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    EXPECT_FALSE(g.find("wireCutters")) << "not drawn again";
}

}  // namespace
