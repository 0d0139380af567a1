// The forest road by the wreck: the walk in from the chase or from behind the wreck, the road that
// ends just right of the middle, its two comments, the way round the wreck, and the music that
// dies away into silence.
#include <gtest/gtest.h>

#include "chapters/cap6/cap6.h"
#include "engine/engine.h"
#include "play/fields.h"
#include "play/room.h"
#include "shell/util_saved.h"
#include "tests/chapters/cap6/cap6_steps.h"

namespace {

using namespace cap6::lines;

class Cap6ForestRoad : public cap6steps::Chapter6Test {};

TEST_F(Cap6ForestRoad, EntrancesByTheSceneBefore) {
    const double cx = engine::centerX();
    struct Case {
        std::string from;
        double startX, endX;
    };
    const Case cases[] = {
        {"cap6_incidenteAuto", cx, cx - 50},   // out of the crashed car, a few steps left
        {"cap6_boscoLimoBack", 100, 150},      // back round the wreck
        {"", cx, cx},                          // Continue: standing in the middle
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        g.eng().scenes().removeScene(cap6::kForestRoad);
        ASSERT_NO_FATAL_FAILURE(enter(cap6::kForestRoad, c.from));
        EXPECT_NEAR(p.heroX(), c.startX, 4);
        ASSERT_TRUE(p.waitUntilWalking()) << p.where();
        EXPECT_NEAR(p.heroX(), c.endX, 1);
    }
}

TEST_F(Cap6ForestRoad, TheRoadEndsJustRightOfTheMiddle) {
    ASSERT_NO_FATAL_FAILURE(enter(cap6::kForestRoad, cap6::kChase));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    EXPECT_FALSE(p.walkTo(engine::contentWidth() - 30)) << "the hero walked past the road's end";
    EXPECT_LE(p.heroX(), engine::centerX() + 50);
    EXPECT_GT(p.heroX(), engine::centerX() + 40);
}

TEST_F(Cap6ForestRoad, TheWreckAndTheRoadsEndHaveTheirComments) {
    ASSERT_NO_FATAL_FAILURE(enter(cap6::kForestRoad, cap6::kChase));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    const double cx = engine::centerX();
    for (const auto& [x, line] : {std::pair{cx - 130, kByTheWreck}, std::pair{cx + 40, kRoadEnds}}) {
        ASSERT_TRUE(p.look(x, line)) << p.where();
        ASSERT_TRUE(p.dismiss(line)) << p.where();
        ASSERT_TRUE(p.waitUntilWalking()) << p.where();
        EXPECT_EQ(g.currentScene(), cap6::kForestRoad);
    }
    // By the left edge the hero stands behind a trunk; the icon over the way on shows in front of it.
    ASSERT_TRUE(p.walkTo(30)) << p.where();
    auto alert = g.find("alert"), trunks = g.find("forestFront");
    ASSERT_TRUE(alert && trunks);
    EXPECT_EQ(alert->parent(), trunks->parent());
    EXPECT_TRUE(alert->isVisible && alert->alpha > 0) << "the way round the wreck is in reach";
    ASSERT_TRUE(p.look(30)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap6::kBehindTheWreck)) << p.where();
}

TEST_F(Cap6ForestRoad, TheMusicFadesAndFiveSecondsInThereIsSilence) {
    util::setVar("theme", "spiders");
    ASSERT_NO_FATAL_FAILURE(enter(cap6::kForestRoad, cap6::kChase));
    g.advanceMs(4800);
    EXPECT_EQ(p.savedVar("theme"), "spiders");
    g.advanceMs(400);
    EXPECT_EQ(p.savedVar("theme"), "");
    EXPECT_EQ(p.savedVar("walkingFileName"), "jr_walk_outside");
    EXPECT_EQ(p.savedVar("lastScene"), "cap6_boscoLimo");
}

}  // namespace
