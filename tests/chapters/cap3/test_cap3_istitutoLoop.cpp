// The walking corridor "cap3_istitutoLoop": the walls and columns scrolling at their speeds and
// coming round seamlessly, the two walking on the spot, and the topics with their follow-ups in
// any order until the corridor ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "chapters/cap3/cap3_istitutoLoop.h"
#include "play/conversation_menu.h"
#include "play/fields.h"
#include "tests/chapters/cap3/cap3_steps.h"

namespace {

using namespace cap3::lines;

class WalkingCorridorTest : public cap3steps::Chapter3Test {
protected:
    cap3::WalkingCorridor* corridor() { return play::currentRoomAs<cap3::WalkingCorridor>(); }
};

TEST_F(WalkingCorridorTest, TheCorridorScrollsTheWallsAtThirtyAndTheColumnsAtSixtyUnitsASecond) {
    ASSERT_NO_FATAL_FAILURE(enter(cap3::kWalkingCorridor, cap3::kArrival));
    auto* c = corridor();
    ASSERT_TRUE(c);
    g.advance(2);
    const double wall = c->wallA()->x, cols = c->columnsA()->x;
    g.advance(30);
    EXPECT_DOUBLE_EQ(c->wallA()->x, wall - 30);
    EXPECT_DOUBLE_EQ(c->wallB()->x, wall - 30 + c->wallWidth());
    EXPECT_DOUBLE_EQ(c->columnsA()->x, cols - 60);
    // A layer gone off to the left comes round behind its partner, seamless: the columns (twice
    // as fast) first, then the wall.
    ASSERT_TRUE(g.runUntil([&] { return c->columnsA()->x > c->columnsB()->x; }, 30 * 30));
    EXPECT_DOUBLE_EQ(c->columnsA()->x, c->columnsB()->x + c->wallWidth());
    EXPECT_LT(c->wallA()->x, c->wallB()->x);
    ASSERT_TRUE(g.runUntil([&] { return c->wallA()->x > c->wallB()->x; }, 30 * 30));
    EXPECT_DOUBLE_EQ(c->wallA()->x, c->wallB()->x + c->wallWidth());
}

TEST_F(WalkingCorridorTest, TheyWalkOnTheSpotFacingRightAndTheMenuLeavesHimSo) {
    ASSERT_NO_FATAL_FAILURE(enter(cap3::kWalkingCorridor, cap3::kArrival));
    ASSERT_TRUE(g.runUntil([] { return personaggiConversation::showing(); }, 30 * 3));
    auto hero = p.hero();
    EXPECT_LT(hero->xScale, 0) << "mirrored: facing right";
    EXPECT_GT(corridor()->nun()->xScale, 0) << "her picture faces right";
    EXPECT_EQ(play::text(hero, "prefix"), "walk");
    EXPECT_EQ(cap3steps::menuRows(), (std::vector<int>{kTopicDisappearances, kTopicInstitute, kTopicAgnese}));
}

// Each topic is followed by its own follow-up alone; then the remaining topics; the third
// follow-up ends the corridor, whatever the order.
class TopicOrders : public WalkingCorridorTest, public ::testing::WithParamInterface<std::vector<int>> {};

TEST_P(TopicOrders, EachTopicBringsItsFollowUpBeforeTheRestComeBack) {
    ASSERT_NO_FATAL_FAILURE(enter(cap3::kWalkingCorridor, cap3::kArrival));
    std::vector<int> left = {kTopicDisappearances, kTopicInstitute, kTopicAgnese};
    for (int topic : GetParam()) {
        ASSERT_TRUE(g.runUntil([] { return personaggiConversation::showing() && personaggiConversation::phase() == 0; },
                               30 * 3));
        g.advance();
        EXPECT_EQ(cap3steps::menuRows(), left);
        ASSERT_NO_FATAL_FAILURE(cap3steps::ask(p, topic));
        std::erase(left, topic);
        ASSERT_TRUE(g.runUntil([] { return personaggiConversation::showing() && personaggiConversation::phase() == 0; },
                               30 * 3));
        g.advance();
        EXPECT_EQ(cap3steps::menuRows(), std::vector<int>{topic + 3}) << "the follow-up alone";
        EXPECT_TRUE(corridor()->isScrolling());
        ASSERT_NO_FATAL_FAILURE(cap3steps::ask(p, topic + 3));
    }
    g.advance(5);
    ASSERT_TRUE(corridor());
    EXPECT_FALSE(corridor()->isScrolling()) << "the corridor stops after the third follow-up";
    EXPECT_FALSE(personaggiConversation::showing());
    ASSERT_TRUE(p.waitForScene(cap3::kBellsCorridor, 30 * 3)) << p.where();
    EXPECT_TRUE(p.savedVar("dialogs").empty()) << "the topics are persistent: none is stored as asked";
}

INSTANTIATE_TEST_SUITE_P(Corridor, TopicOrders,
                         ::testing::Values(std::vector<int>{381, 387, 393}, std::vector<int>{393, 387, 381},
                                           std::vector<int>{387, 393, 381}));

}  // namespace
