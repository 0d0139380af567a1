// Chapter 5's second third played as a player would: from the laundry after the first talk with
// Rasta, through the back window into the locker room, the ticket in the toilets, the uniform at
// the laundry, Renee's locker and her kit, the disguise at the night reception, the badge from
// the kitchen, and through the badge reader's door to the corridors.
#include <gtest/gtest.h>

#include "chapters/cap5/cap5.h"
#include "engine/engine.h"
#include "tests/chapters/cap5/cap5_ward_steps.h"

namespace {

using namespace cap5steps;
using namespace cap5::lines;

class Cap5SecondThird : public Chapter5Test {};

TEST_F(Cap5SecondThird, FromTheLaundryToTheCorridors) {
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kLaundry, cap5::kShoppingStreet, {{"reception2", 2}}));
    ASSERT_NO_FATAL_FAILURE(talkToRasta(p, kRasta3a, kBeforeTicket));
    ASSERT_EQ(p.savedVar("talkedRasta"), true);

    // The back window leads into the locker room; the ticket waits in the first stall.
    ASSERT_NO_FATAL_FAILURE(playToTheTicket(p));
    EXPECT_EQ(p.savedVar("lastScene"), cap5::kLockerToilets.name);
    // Back to the laundry: the ticket for the uniform and Renee's locker number.
    ASSERT_NO_FATAL_FAILURE(playToTheUniform(p));
    EXPECT_EQ(p.savedVar("lastScene"), cap5::kLaundry.name);
    // Renee's locker: 8-7-8, the kit.
    ASSERT_NO_FATAL_FAILURE(playToReneesKit(p));
    EXPECT_EQ(p.inventoryNames(), (std::vector<std::string>{cap5::kUniform.name, cap5::kMakeUpKit.name}));
    // The disguise, the badge from the kitchen, and the reader's door to the corridors.
    ASSERT_NO_FATAL_FAILURE(playToTheCorridors(p));
    EXPECT_EQ(p.savedVar("lastScene"), cap5::kCorridor.name);
    EXPECT_EQ(p.savedVar("needBadge"), true);
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
}

}  // namespace
