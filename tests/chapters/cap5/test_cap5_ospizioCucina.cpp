// The hospice's kitchen: in through the window with a landing, the badge on the table taken
// once, the fridge and the newspaper with or without it, the chairs by the canvas's width, and
// out through the window.
#include <gtest/gtest.h>

#include "chapters/cap5/cap5.h"
#include "engine/audio_recording.h"
#include "engine/engine.h"
#include "play/inventario.h"
#include "tests/chapters/cap5/cap5_steps.h"

namespace {

using namespace cap5steps;
using namespace cap5::lines;

// Enters the kitchen from the back and checks its hotspots by the lines they show, what they save
// and where they lead. The saved variable badgeTaken carries the state between visits: the first
// test sets it by taking the badge and then enters again, while the fridge test starts with it
// set.
class Cap5Kitchen : public Chapter5Test {
protected:
    int chairs() {
        int n = 0;
        for (const auto& o : g.findAll("kitchenChair")) n += o != nullptr;
        return n;
    }
};

TEST_F(Cap5Kitchen, TheBadgeOnTheTableIsTakenOnce) {
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kKitchen, cap5::kBack));
    EXPECT_EQ(p.savedVar("lastScene"), cap5::kKitchen.name);
    EXPECT_EQ(timesPlayed("landingIn"), 1) << "in through the window";
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    EXPECT_NEAR(p.hero()->x, 100, 2) << "from x 50 to 100";
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("badgeOnTable"), kBadgeOnTable)) << p.where();
    g.advance(5);
    EXPECT_EQ(p.savedVar("badgeTaken"), true);
    EXPECT_EQ(p.inventoryNames(), std::vector<std::string>{cap5::kBadge.name});
    EXPECT_EQ(p.hotspot("badgeOnTable"), nullptr);
    // No variables are passed this time, so it is the flag saved by taking the badge that must
    // keep it off the table.
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kKitchen, cap5::kBack));
    EXPECT_FALSE(g.find("badgeOnTable")) << "gone from the table on every later visit";
    ASSERT_TRUE(p.hotspot("kitchenNewspaper")) << "the newspaper stays";
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("kitchenNewspaper"), kNewspaper)) << p.where();
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
}

TEST_F(Cap5Kitchen, TheFridgeOpensAndClosesAndTheWindowLeadsOut) {
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kKitchen, cap5::kBack, {{"badgeTaken", true}}));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    auto fridge = p.hotspot("kitchenFridge");
    ASSERT_TRUE(fridge);
    // One hotspot answers with two lines in turn, 987 at the first look and 988 at the second, so
    // the order matters.
    ASSERT_TRUE(p.lookAndDismiss(fridge, 987)) << p.where();
    ASSERT_TRUE(p.lookAndDismiss(fridge, 988)) << p.where();
    ASSERT_TRUE(p.look(p.hotspot("kitchenWindowExit"))) << p.where();
    EXPECT_TRUE(headedFor(g, cap5::kBack.name)) << p.where();
}

TEST_F(Cap5Kitchen, AWideCanvasHasTwoMoreChairsByTheFridge) {
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kKitchen, cap5::kBack));
    // This comes down to centerX above 300: at 320 the left side is 170 and three chairs are
    // expected, at 284 it is 134 and one is.
    const bool wide = g.eng().centerX() - 100 - 50 > 150;
    EXPECT_EQ(chairs(), wide ? 3 : 1);
}

}  // namespace
