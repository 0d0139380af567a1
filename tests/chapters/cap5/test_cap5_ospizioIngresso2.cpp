// The grounds in front of the hospice at night: the three ways out, the entrances by the scene
// the hero comes from, and the step down onto the pavement towards the street.
#include <gtest/gtest.h>

#include "chapters/cap5/cap5.h"
#include "engine/engine.h"
#include "tests/chapters/cap5/cap5_steps.h"

namespace {

using namespace cap5steps;

class Cap5NightFront : public Chapter5Test {};

struct Way {
    double x;  // from the left edge; negative: from the right edge; 0: the centre
    const char* to;
};

class Cap5NightFrontWays : public Cap5NightFront, public ::testing::WithParamInterface<Way> {};

// Each instance starts from the reception entry, so the hero begins at the door in the centre and
// has to walk to either side way out before the action key is pressed.
TEST_P(Cap5NightFrontWays, EachWayOutLeadsToItsScene) {
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kNightFront, cap5::kNightReception));
    EXPECT_EQ(p.savedVar("lastScene"), cap5::kNightFront.name);
    const double W = g.eng().contentWidth();
    const double x = GetParam().x < 0 ? W + GetParam().x : GetParam().x > 0 ? GetParam().x : g.eng().centerX();
    ASSERT_TRUE(p.walkTo(x)) << p.where();
    p.pressAction();
    EXPECT_TRUE(headedFor(g, GetParam().to)) << p.where();
}

// The generator drops the twelve characters of "cap5_ospizio", so the instances are named
// ViaCommerciale, Retro and Reception2. A target without that prefix would get a garbled name, and
// one shorter than twelve characters would make substr throw.
INSTANTIATE_TEST_SUITE_P(Ways, Cap5NightFrontWays,
                         ::testing::Values(Way{-30, "cap5_ospizioViaCommerciale"}, Way{30, "cap5_ospizioRetro"},
                                           Way{0, "cap5_ospizioReception2"}),
                         [](const auto& info) { return std::string(info.param.to).substr(12); });

TEST_F(Cap5NightFront, TheDoorFadesTheGroundsBeforeTheReception) {
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kNightFront, cap5::kNightReception));
    EXPECT_NEAR(p.hero()->x, g.eng().centerX(), 1) << "from the reception he stands at the door";
    p.pressAction();
    g.advanceMs(500);
    EXPECT_EQ(g.currentScene(), cap5::kNightFront.name) << "the fade takes a second";
    ASSERT_TRUE(p.waitForScene(cap5::kNightReception.name, 30 * 2)) << p.where();
}

TEST_F(Cap5NightFront, TheHeroStepsDownOntoThePavementAndBackUpBehindTheHedge) {
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kNightFront, cap5::kNightReception));
    auto hero = p.hero();
    auto hedge = g.find("gardenHedge");
    ASSERT_TRUE(hero && hedge);
    const double pathY = hero->y;
    // The list has to be the parent's live one: the checks below expect the order of hero and
    // hedge to flip twice, and a copy would keep showing the first order.
    const auto& kids = hedge->parent()->children();
    // A later child is drawn over an earlier one, so a greater index means in front. An object
    // missing from the list gets the list's size and would count as the frontmost.
    auto index = [&](const engine::DisplayObjectPtr& o) { return std::find(kids.begin(), kids.end(), o) - kids.begin(); };
    EXPECT_GT(index(hedge), index(hero)) << "on the path the hedge hides his feet";
    ASSERT_TRUE(p.walkTo(g.eng().centerX() + 140)) << p.where();
    g.advance(10);
    // Steps of 2 are added at offsets 0, 2 and so on up to 14, the last one below 15, so he ends
    // 16 lower after eight frames; the ten frames above leave room for that.
    EXPECT_DOUBLE_EQ(hero->y, pathY + 16) << "on the pavement: 2 a frame while less than 15 lower";
    EXPECT_GT(index(hero), index(hedge)) << "in front of the hedge";
    ASSERT_TRUE(p.walkTo(g.eng().centerX() - 40)) << p.where();
    g.advance(10);
    EXPECT_DOUBLE_EQ(hero->y, pathY);
    EXPECT_GT(index(hedge), index(hero));
}

}  // namespace
