// Agata's end "cap3_istitutoAgataDie": her lines and her rise; taken with a finger, she follows
// it (never below her floor) and, let go, spins down to the floor; achievement 8 comes with
// exactly the 300th frame in which she can be taken, held or floating, and not if she is let go
// before; then he walks in, and Agata and the photo, examined in either order, fade the night to
// the chapter's end.
#include <gtest/gtest.h>

#include <string>

#include "chapters/cap3/cap3.h"
#include "chapters/cap3/cap3_istitutoAgataDie.h"
#include "engine/display.h"
#include "shell/achievements.h"
#include "shell/scene_registry.h"
#include "shell/util_frame.h"
#include "shell/util_storage.h"
#include "tests/chapters/cap3/cap3_steps.h"

namespace {

using namespace cap3::lines;

class AgataTest : public cap3steps::Chapter3Test {
protected:
    void SetUp() override {
        auto& scenes = g.eng().scenes();
        if (!scenes.isRegistered(cap3::kEnd))
            game::registerRunScene(scenes, cap3::kEnd, game::SceneKind::Room, [] { return std::make_unique<engine::Scene>(); });
    }
    engine::DisplayObjectPtr agata() { return g.find("agata"); }
    bool unlocked() {
        return achievements::isUnlocked(achievements::keyAt(8), util::loadTable("unlockedAchievements.txt"));
    }
    // The opening lines and the rise, to the moment she can be taken (frame 0 of the count).
    void risen() {
        ASSERT_NO_FATAL_FAILURE(enter(cap3::kAgataDies, cap3::kCryptInside));
        EXPECT_EQ(p.savedVar("lastScene"), "cap3_istitutoAgataDie");
        const size_t whooshes = cap3steps::channelsOf("demonwhosh").size();
        ASSERT_TRUE(p.waitForLine(kAgataFirst)) << p.where();
        ASSERT_TRUE(p.tapUntilLine(kAgataRises)) << p.where();
        EXPECT_EQ(cap3steps::channelsOf("demonwhosh").size(), whooshes + 1) << "with the flash";
        EXPECT_EQ(p.savedVar("theme"), "spiders");
        ASSERT_TRUE(p.dismiss(kAgataRises)) << p.where();
        EXPECT_TRUE(g.find("runningStairs")->alpha < 1) << "the stairs still coming";
        ASSERT_TRUE(g.runUntil([&] { return agata()->y <= engine::centerY() - 25 + 0.01; }, 30 * 7));
        EXPECT_NEAR(agata()->x, engine::centerX(), 0.5);
        g.advance();
    }
    engine::Point at() const { return harness::Game::centreOf(*g.find("agata")); }
    // After the throw: the spin, the dark lifting, his walk in and line 539.
    void landedAndIn() {
        ASSERT_TRUE(p.waitForLine(kAgataThrown)) << p.where();
        ASSERT_TRUE(p.dismiss(kAgataThrown)) << p.where();
        ASSERT_TRUE(p.waitForLine(kAgataAfter, 30 * 9)) << p.where();
        ASSERT_TRUE(p.dismiss(kAgataAfter)) << p.where();
        ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    }
};

TEST_F(AgataTest, TakenSheFollowsTheFingerNeverBelowTheFloorAndLetGoSheSpinsDown) {
    ASSERT_NO_FATAL_FAILURE(risen());
    auto a = agata();
    const engine::Point c = at();
    g.touch(engine::TouchPhase::Began, c.x, c.y, 3);
    EXPECT_DOUBLE_EQ(a->rotation, -15);
    EXPECT_DOUBLE_EQ(a->fill.r, 1) << "white while held";
    g.touch(engine::TouchPhase::Moved, c.x - 80, c.y - 20, 3);
    EXPECT_NEAR(a->x, c.x - 80, 0.5) << "sideways anywhere";
    const double y = a->y;
    g.touch(engine::TouchPhase::Moved, c.x - 80, util::bottom() + 80, 3);
    EXPECT_DOUBLE_EQ(a->y, y) << "not into the floor";
    g.touch(engine::TouchPhase::Ended, c.x - 80, c.y, 3);
    EXPECT_EQ(cap3steps::channelsOf("singleWoosh").size(), 1u);
    ASSERT_TRUE(p.waitForLine(kAgataThrown)) << p.where();
    g.advanceMs(3100);
    EXPECT_NEAR(a->rotation, 3700, 0.5) << "ten turns and 100 degrees";
    EXPECT_NEAR(a->x, engine::centerX(), 0.5);
    EXPECT_EQ(cap3steps::channelsOf("hit1").size(), 1u);
    EXPECT_FALSE(unlocked()) << "let go before the 300th frame";
}

// The 300 frames in which she can be taken: held all along, or left floating, both count, and
// the card comes with the 300th; let go just before, the count stops and the card never comes.
struct Hold {
    const char* name;
    bool touched;
    int letGoAt;  // the count at which she is let go (0: never)
};
void PrintTo(const Hold& h, std::ostream* os) { *os << h.name; }

class AgataAchievement : public AgataTest, public ::testing::WithParamInterface<Hold> {};

TEST_P(AgataAchievement, ComesWithExactlyThe300thGrabbableFrame) {
    const Hold h = GetParam();
    ASSERT_NO_FATAL_FAILURE(risen());
    auto* room = play::currentRoomAs<cap3::AgataDies>();
    ASSERT_TRUE(room && room->grabbable());
    const engine::Point c = at();
    if (h.touched) g.touch(engine::TouchPhase::Began, c.x, c.y, 3);
    if (h.letGoAt) {
        ASSERT_TRUE(g.runUntil([&] { return room->grabbableFrames() >= h.letGoAt; }, 400));
        g.touch(engine::TouchPhase::Ended, c.x, c.y, 3);
        const int counted = room->grabbableFrames();
        EXPECT_LT(counted, 300);
        g.advance(60);
        EXPECT_EQ(room->grabbableFrames(), counted) << "the count stops once she is let go";
        EXPECT_FALSE(unlocked());
        return;
    }
    ASSERT_TRUE(g.runUntil([&] { return room->grabbableFrames() >= 299; }, 400));
    EXPECT_EQ(room->grabbableFrames(), 299);
    EXPECT_FALSE(unlocked()) << "not yet at 299";
    g.advance();
    EXPECT_EQ(room->grabbableFrames(), 300);
    EXPECT_TRUE(unlocked());
    EXPECT_EQ(room->held(), h.touched);
}

INSTANTIATE_TEST_SUITE_P(Agata, AgataAchievement,
                         ::testing::Values(Hold{"heldAllAlong", true, 0}, Hold{"leftFloating", false, 0},
                                           Hold{"letGoJustBefore", true, 297}),
                         [](const ::testing::TestParamInfo<Hold>& info) { return std::string(info.param.name); });

TEST_F(AgataTest, AgataAndThePhotoInEitherOrderEndTheNight) {
    for (bool photoFirst : {true, false}) {
        SCOPED_TRACE(photoFirst);
        ASSERT_NO_FATAL_FAILURE(risen());
        const engine::Point c = at();
        g.touch(engine::TouchPhase::Began, c.x, c.y, 3);
        g.touch(engine::TouchPhase::Ended, c.x, c.y, 3);
        ASSERT_NO_FATAL_FAILURE(landedAndIn());
        auto agataSpot = p.hotspot("agata");
        auto photoSpot = p.hotspot("agataPhoto");
        ASSERT_TRUE(agataSpot && photoSpot);
        auto first = photoFirst ? photoSpot : agataSpot;
        auto second = photoFirst ? agataSpot : photoSpot;
        ASSERT_TRUE(p.look(first, photoFirst ? kAgataPhoto : kAgataOnTheFloor)) << p.where();
        ASSERT_TRUE(p.dismiss()) << p.where();
        g.advanceMs(3500);
        EXPECT_EQ(g.currentScene(), "cap3_istitutoAgataDie") << "one of the two keeps the scene open";
        ASSERT_TRUE(p.look(second, photoFirst ? kAgataOnTheFloor : kAgataPhoto)) << p.where();
        ASSERT_TRUE(p.dismiss()) << p.where();
        g.advanceMs(2500);
        EXPECT_EQ(g.currentScene(), "cap3_istitutoAgataDie") << "fading";
        ASSERT_TRUE(p.waitForScene(cap3::kEnd.name, 30 * 2)) << p.where();
    }
}

}  // namespace
