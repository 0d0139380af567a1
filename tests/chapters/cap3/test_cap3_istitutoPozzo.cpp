// The bottom of the well "cap3_istitutoPozzo": the landing, the money and the mummy, and the way
// back up the scarves once both are done, in either order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chapters/cap3/cap3.h"
#include "tests/chapters/cap3/cap3_steps.h"

namespace {

using nlohmann::json;
using namespace cap3::lines;

// Plays the bottom of the well from landing to climbing out. Taking the money stores soldiTaken
// and reading the mummy stores mummiaVisited; the scarves at the centre give only a line until
// both are set, then lead to the park. The flags can be earned in play or seeded on entry.
class WellTest : public cap3steps::Chapter3Test {
protected:
    double cx() const { return engine::centerX(); }
};

class WellBottom : public WellTest, public ::testing::WithParamInterface<bool> {};

TEST_P(WellBottom, TheMoneyAndTheMummyInEitherOrderOpenTheWayUp) {
    const bool moneyFirst = GetParam();
    ASSERT_NO_FATAL_FAILURE(enter(cap3::kWell, cap3::kPark));
    EXPECT_EQ(cap3steps::channelsOf("dive"), std::vector<int>{cap3steps::kEffectChannel});
    EXPECT_EQ(p.savedVar("theme"), "amb_ghostly");
    EXPECT_DOUBLE_EQ(p.heroX(), cx());
    g.advanceMs(400);
    // Two frames at 30 a second after the 400 ms end near 467 ms, still inside the 500 ms in which
    // the arrows do nothing.
    const double x = p.heroX();
    p.holdArrow("l");
    g.advance(2);
    p.releaseArrow();
    EXPECT_DOUBLE_EQ(p.heroX(), x) << "not for the first 500 ms";
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();

    // An ASSERT inside a lambda leaves only the lambda, so the calls below are wrapped to stop the
    // test too.
    auto money = [&] {
        // The heap lies on his right-hand bound: he stops just short of it, in reach.
        ASSERT_TRUE(p.look(p.hotspot("money"), kMoneyHeap)) << p.where();
        ASSERT_TRUE(p.dismiss(kMoneyHeap)) << p.where();
        EXPECT_EQ(p.savedVar("soldiTaken"), true);
        EXPECT_EQ(p.inventoryNames(), std::vector<std::string>{"soldi"});
    };
    auto mummy = [&] {
        ASSERT_TRUE(p.look(100, kMummy)) << p.where();
        EXPECT_EQ(cap3steps::channelsOf("page"), std::vector<int>{cap3steps::kEffectChannel});
        ASSERT_TRUE(p.dismiss(kMummy)) << p.where();
        EXPECT_EQ(p.savedVar("mummiaVisited"), true);
    };
    if (moneyFirst) {
        ASSERT_NO_FATAL_FAILURE(money());
    } else {
        ASSERT_NO_FATAL_FAILURE(mummy());
    }
    ASSERT_TRUE(p.look(cx(), kScarvesHanging)) << p.where() << ": only one of the two: no way up";
    ASSERT_TRUE(p.dismiss(kScarvesHanging)) << p.where();
    if (moneyFirst) {
        ASSERT_NO_FATAL_FAILURE(mummy());
    } else {
        ASSERT_NO_FATAL_FAILURE(money());
    }
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(cx())) << p.where();
    ASSERT_TRUE(p.waitForScene(cap3::kPark)) << p.where();
    // The recorder is not cleared after entry, so the landing counts as well.
    EXPECT_EQ(cap3steps::channelsOf("dive").size(), 2u) << "down and up";
    EXPECT_DOUBLE_EQ(p.heroX(), 220);
}

INSTANTIATE_TEST_SUITE_P(Well, WellBottom, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "moneyFirst" : "mummyFirst"; });

TEST_F(WellTest, BothDoneTheWellsBottomOpensTheWayUpOnEntry) {
    // Only the flags are seeded, not the money itself, so the empty pockets below show that entry
    // hands nothing out.
    ASSERT_NO_FATAL_FAILURE(enter(cap3::kWell, cap3::kPark, json{{"soldiTaken", true}, {"mummiaVisited", true}}));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(cx())) << p.where();
    ASSERT_TRUE(p.waitForScene(cap3::kPark)) << p.where();
    EXPECT_TRUE(p.inventoryNames().empty()) << "nothing more to take";
}

}  // namespace
