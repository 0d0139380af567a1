// Chapter 5 played on from the badge reader's door as a player would: the badge on the reader,
// the first corridor's old lady lifted out of the way (ten times, for the achievement), the memory's door in the second corridor
// (and back to its corridor: by the memory itself, or by Continue while the build lacks it), up
// the stairs, the crowd of the third corridor tilted off the floor with the desktop's tilt key,
// and the fourth corridor's door to the grandfather. The saved game is checked at each milestone.
#include <gtest/gtest.h>

#include "chapters/cap5/cap5.h"
#include "engine/engine.h"
#include "engine/sensors.h"
#include "play/fields.h"
#include "play/inventario.h"
#include "play/personaggi.h"
#include "shell/achievements.h"
#include "shell/util_storage.h"
#include "tests/chapters/cap5/cap5_steps.h"
#include "tests/harness/menu_harness.h"

namespace {

using namespace cap5steps;
using namespace cap5::lines;

class Cap5Corridors : public Chapter5Test {
protected:
    // The desktop's tilt keys, as the player holds them.
    void holdTiltKey(bool right) {
        keys_.tiltRight = right;
        g.eng().sensors().setStandInKeys([this] { return keys_; });
    }
    void leaveBy(double x, const play::SceneId& to) {
        ASSERT_TRUE(p.waitUntilWalking(30 * 6)) << p.where();
        ASSERT_TRUE(p.walkTo(x)) << p.where();
        p.pressAction();
        ASSERT_TRUE(p.waitForScene(to.name)) << p.where();
    }
    harness::MenuPlayer menu{g};

private:
    engine::StandInKeys keys_;
};

TEST_F(Cap5Corridors, FromTheBadgeReaderToTheGrandfathersDoor) {
    const double W = g.eng().contentWidth();
    // In costume at the night reception, with the badge from the kitchen.
    inventario::addItem(cap5::kBadge.record(), true);
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kNightReception, cap5::kNightFront,
                                  {{"mocioTaken", true}, {"reception2", 2}, {"needBadge", true}, {"badgeTaken", true},
                                   {"divisaTaken", true}, {"needParrucca", true}}));
    ASSERT_TRUE(p.waitUntilWalking(30 * 5)) << p.where();
    ASSERT_TRUE(p.dragItemTo(cap5::kBadge.name, p.hotspot("badgeReader"))) << p.where();
    ASSERT_TRUE(p.dismiss(kBadgeAccepted)) << p.where();
    g.advanceMs(3100);
    EXPECT_EQ(p.savedVar("cap5_ospizioRoomDoorOpened"), true);
    ASSERT_NO_FATAL_FAILURE(leaveBy(W - 30, cap5::kCorridor));

    // ---- The first corridor: the old lady is in the way until she is lifted behind the hero. ----
    EXPECT_EQ(p.savedVar("lastScene"), cap5::kCorridor.name);
    EXPECT_EQ(p.savedVar("JrPrefix"), cap5::kNurseCostume);
    EXPECT_EQ(p.savedVar("theme"), "clockLoop");
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    auto lady = g.find("oldLady");
    ASSERT_TRUE(lady);
    EXPECT_FALSE(p.walkTo(W - 30, 3, 30 * 4)) << "she does not let him by";
    EXPECT_LT(p.heroX(), lady->x);
    const double standing = lady->y, behind = p.heroX() - 60;
    liftAndDrop(g, lady, behind, standing - 50);
    ASSERT_TRUE(p.dismiss(kLadyPutDown)) << p.where();
    // Nine more for the achievement; its card goes after five seconds.
    for (int i = 0; i < 9; ++i) {
        ASSERT_TRUE(g.runUntil([&] { return lady->y == standing; }, 30)) << "she lands";
        liftAndDrop(g, lady, behind, standing - 50);
    }
    EXPECT_TRUE(achievements::isUnlocked(achievements::keyAt(14), util::getUnlockedAchievements()));
    g.advanceMs(5500);
    EXPECT_TRUE(achievements::shownCards().empty());
    ASSERT_NO_FATAL_FAILURE(leaveBy(W - 30, cap5::kCorridor2));

    // ---- The second corridor: the memory's door, then up the stairs. ----
    EXPECT_EQ(p.savedVar("lastScene"), cap5::kCorridor2.name);
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    const double floorY = p.hero()->y;
    ASSERT_TRUE(p.look(p.hotspot("memoryDoor"))) << p.where();
    ASSERT_TRUE(headedFor(g, cap5::kMemory.name)) << p.where();
    if (g.currentScene() == cap5::kMemory.name) {
        // The memory plays to its end and brings the hero back to its door.
        ASSERT_TRUE(g.runUntil(
            [&] {
                if (p.lineReady()) p.tapMessage();
                return g.currentScene() == cap5::kCorridor2.name;
            },
            30 * 180))
            << p.where();
        EXPECT_EQ(p.savedVar("ricordoNonniDone"), true);
        g.advance();
        EXPECT_NEAR(p.heroX(), 200, 1);
        EXPECT_EQ(p.hotspot("memoryDoor"), nullptr);
    } else {
        // Not in this build: back at the menu, Continue brings the hero back to the corridor.
        ASSERT_TRUE(menu.waitForMenu()) << p.where();
        ASSERT_TRUE(menu.tapContinue());
        ASSERT_TRUE(p.waitForScene(cap5::kCorridor2.name)) << p.where();
    }
    EXPECT_EQ(p.savedVar("lastScene"), cap5::kCorridor2.name);
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.walkTo(W - 30)) << p.where();
    EXPECT_LE(p.hero()->y, floorY - 48) << "up the stairs";
    p.pressAction();
    ASSERT_TRUE(p.waitForScene(cap5::kCorridor3.name)) << p.where();

    // ---- The third corridor: the crowd tilted off to the right. ----
    EXPECT_EQ(p.savedVar("lastScene"), cap5::kCorridor3.name);
    EXPECT_EQ(p.savedVar("theme"), "spiders");
    ASSERT_TRUE(p.dismiss(kCrowd)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    const auto ladies = g.findAll("crowdLady");
    ASSERT_EQ(ladies.size(), 100u);
    holdTiltKey(true);
    const bool gone = g.runUntil(
        [&] {
            for (const auto& l : ladies)
                if (l->x <= W + 25) return false;
            return true;
        },
        30 * 15);
    holdTiltKey(false);
    ASSERT_TRUE(gone) << "the crowd did not slide away";
    g.advance(15);  // the device comes level again
    ASSERT_NO_FATAL_FAILURE(leaveBy(W - 30, cap5::kCorridor4));

    // ---- The fourth corridor: the grandfather's door. ----
    EXPECT_EQ(p.savedVar("lastScene"), cap5::kCorridor4.name);
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(p.hotspot("grandpaDoor"))) << p.where();
    EXPECT_TRUE(headedFor(g, cap5::kGrandpa.name)) << p.where();
    EXPECT_EQ(p.savedVar("JrPrefix"), cap5::kNurseCostume);
    EXPECT_EQ(g.missingTextIds(), std::vector<int>{});
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
}

}  // namespace
