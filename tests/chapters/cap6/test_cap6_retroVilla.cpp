// The side of the villa: the fence cut with the shed's cutters opens a hole at once, and later
// visits show the hole without the fence.
#include <gtest/gtest.h>

#include "chapters/cap6/cap6.h"
#include "engine/engine.h"
#include "play/inventario.h"
#include "shell/util_frame.h"
#include "tests/chapters/cap6/cap6_steps.h"

namespace {

using namespace cap6::lines;

// The two tests cover the fence before and after the cut. The first cuts it in play and follows
// the change within one visit; the second starts from saved values that say it is already cut.
// Both end by leaving through the hole at the same spot, 90 units right of the centre.
class Cap6Side : public cap6steps::Chapter6Test {};

TEST_F(Cap6Side, TheCuttersOpenAHoleThatLeadsToTheDoorAtOnce) {
    inventario::addItem(cap6::kWireCutters.record(), true);
    ASSERT_NO_FATAL_FAILURE(enter(cap6::kVillaSide, cap6::kVillaGate));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    EXPECT_NEAR(p.heroX(), 150, 1);
    ASSERT_TRUE(p.look(engine::centerX(), kFence)) << p.where();
    // The fence's own line is dismissed first, so that the next one waited for can only come from
    // the cutters.
    ASSERT_TRUE(p.dismiss(kFence)) << p.where();
    ASSERT_TRUE(p.dragItemTo(cap6::kWireCutters.name, p.hotspot("fenceZone"))) << p.where();
    ASSERT_TRUE(p.dismiss(kFenceCutLine)) << p.where();
    EXPECT_EQ(p.savedVar("reteBucata"), true);
    EXPECT_EQ(p.savedVar("reteVilla"), 2);
    EXPECT_FALSE(cap6steps::carries(p, cap6::kWireCutters.name)) << "used up";
    EXPECT_EQ(cap6steps::timesPlayed(g, "cutter"), 1);
    // The cut picture must replace the whole one in the same visit, without entering the scene
    // again.
    EXPECT_TRUE(g.find("villaSideCut"));
    EXPECT_FALSE(g.find("villaSide"));
    ASSERT_TRUE(p.look(engine::centerX() + 90)) << p.where();
    EXPECT_TRUE(p.waitForScene(cap6::kVillaDoor)) << p.where();
}

TEST_F(Cap6Side, LaterTheHoleStandsAndTheFenceIsGone) {
    ASSERT_NO_FATAL_FAILURE(enter(cap6::kVillaSide, cap6::kShed, {{"reteBucata", true}, {"reteVilla", 2}}));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    // Coming from the shed he stands 150 units from the right edge, the mirror of the 150 from the
    // left on the way from the gate.
    EXPECT_NEAR(p.heroX(), engine::contentWidth() - 150, 1) << "from the right";
    EXPECT_FALSE(p.hotspot("fenceZone"));
    EXPECT_TRUE(g.find("villaSideCut"));
    ASSERT_TRUE(p.look(engine::centerX() + 90)) << p.where();
    EXPECT_TRUE(p.waitForScene(cap6::kVillaDoor)) << p.where();
}

}  // namespace
