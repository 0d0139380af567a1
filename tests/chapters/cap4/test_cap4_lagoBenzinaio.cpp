// The petrol station's front "cap4_lagoBenzinaio": where the detective stands coming from each
// side, what the bus, the notice and the pump say, the pump's word for each thing dragged onto it
// (and the two achievements it gives), the shutter the crowbar lifts, and the doorway behind it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play/fields.h"
#include "play/inventario.h"
#include "play/storyboard.h"
#include "shell/achievements.h"
#include "shell/util.h"
#include "shell/util_storage.h"
#include "tests/chapters/cap4/cap4_steps.h"

namespace {

using namespace cap4::lines;
using cap4steps::plays;

class PetrolStation : public cap4steps::Chapter4Test {
protected:
    void SetUp() override {
        cap4steps::standIn(g, cap4::kPetrolStationBack);
        cap4steps::standIn(g, cap4::kServiceStation);
    }
    double W() const { return engine::contentWidth(); }
    // Returns once he can walk, so positions read afterwards are where the walk in ended, not
    // where it began.
    void walkingIn(const std::string& from, const nlohmann::json& vars = nullptr) {
        ASSERT_NO_FATAL_FAILURE(enter(cap4::kPetrolStation, from, vars));
        ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    }
    // The table is loaded from storage at each call, so this tells what has been saved. The number
    // is an index that keyAt() turns into the stored key.
    static bool unlocked(int achievement) {
        return achievements::isUnlocked(achievements::keyAt(achievement), util::loadTable("unlockedAchievements.txt"));
    }
};

TEST_F(PetrolStation, EachWayInPutsTheDetectiveWhereHeBelongs) {
    ASSERT_NO_FATAL_FAILURE(walkingIn(cap4::kCrossing.name));
    EXPECT_LT(p.heroX(), engine::centerX()) << "walked in from the left";
    EXPECT_EQ(p.savedVar("lastScene"), "cap4_lagoBenzinaio");
    EXPECT_EQ(p.savedVar("walkingFileName"), "jr_walk_outside");
    EXPECT_EQ(p.savedVar("theme"), "amb_grilli");
    // Neither value was passed in, so this first visit has to write both starting values itself.
    // For the shutter 1 means shut, and the crowbar makes it 2.
    EXPECT_EQ(p.savedVar("gas"), 1);
    EXPECT_EQ(p.savedVar("clearAutogrill"), 1);

    ASSERT_NO_FATAL_FAILURE(walkingIn(cap4::kPetrolStationBack.name));
    EXPECT_GT(p.heroX(), engine::centerX()) << "walked in from the right";

    // The shutter is given as open, since coming out of the service station makes no sense with it
    // shut.
    ASSERT_NO_FATAL_FAILURE(walkingIn(cap4::kServiceStation.name, {{"clearAutogrill", 2}}));
    EXPECT_NEAR(p.heroX(), W() - 170, 1) << "in the shutter's doorway";
    EXPECT_EQ(play::text(p.hero(), "dir"), "l") << "as he came out, not turned";

    ASSERT_NO_FATAL_FAILURE(walkingIn(""));
    EXPECT_NEAR(p.heroX(), engine::centerX(), 1) << "Continue: the centre";
    EXPECT_EQ(play::text(p.hero(), "dir"), "r") << "turned to face right";
}

TEST_F(PetrolStation, TheBusTheNoticeThePumpAndTheShutterEachHaveTheirComment) {
    ASSERT_NO_FATAL_FAILURE(walkingIn(cap4::kCrossing.name));
    for (auto [name, line] : std::vector<std::pair<std::string, int>>{
             {"bus", kBus}, {"pump", kPump}, {"notice", kNotice}, {"shutter", kShutter}}) {
        auto spot = p.hotspot(name);
        ASSERT_TRUE(spot) << name;
        ASSERT_TRUE(p.lookAndDismiss(spot, line)) << name << ": " << p.where();
        ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    }
    EXPECT_EQ(g.currentScene(), "cap4_lagoBenzinaio") << "nothing there leads anywhere";
}

// One thing dragged onto the pump, with the line it must bring and the achievement it gives, if
// any.
struct OnThePump {
    const char* item;
    int reply;
    int achievement;  // 0: none
};
void PrintTo(const OnThePump& u, std::ostream* os) { *os << u.item; }

class PumpReplies : public PetrolStation, public ::testing::WithParamInterface<OnThePump> {};

TEST_P(PumpReplies, ThePumpHasAWordForEachThingAndKeepsIt) {
    const OnThePump& u = GetParam();
    ASSERT_NO_FATAL_FAILURE(walkingIn(cap4::kCrossing.name));
    inventario::addItem({u.item, 1406}, true);
    ASSERT_TRUE(p.dragItemTo(u.item, p.hotspot("pump"))) << p.where();
    ASSERT_TRUE(p.waitForLine(u.reply)) << p.where();
    EXPECT_EQ(p.inventoryNames(), std::vector<std::string>{u.item}) << "nothing is used up on the pump";
    EXPECT_EQ(p.savedVar("gas"), 1);
    // Both achievements are looked at in all rows, so the crowbar must not give the lighter's as
    // well, and in a row with 0 both must stay locked.
    for (int a : {cap4::kCrowbarAchievement, cap4::kLighterAchievement})
        EXPECT_EQ(unlocked(a), a == u.achievement) << "achievement " << a;
}

// The 11 and 12 here have to equal the two achievement constants used in the test, or the
// comparison there would expect both to stay locked.
INSTANTIATE_TEST_SUITE_P(
    PetrolStation, PumpReplies,
    ::testing::Values(OnThePump{"piedePorco", kCrowbarWhack, 11}, OnThePump{"zippoAperto", kNakedFlame, 12},
                      OnThePump{"chiaveModerna", kNotThatKey, 0}, OnThePump{"chiaveModerna2", kNotThatKey, 0},
                      OnThePump{"anguria", kWontWork, 0}, OnThePump{"coffy", kWontWork, 0},
                      OnThePump{"energyDrink2", kWontWork, 0}, OnThePump{"tanica", kPumpLocked, 0},
                      OnThePump{"fotoDrag2", play::lines::kNoEffect, 0}));

TEST_F(PetrolStation, TheCrowbarLiftsTheShutterForGoodAndOpensTheDoorway) {
    ASSERT_NO_FATAL_FAILURE(walkingIn(cap4::kCrossing.name));
    // A thing that does not fit goes first: it must leave the shutter at 1 and stay in the
    // pockets, where it is the one item left after the crowbar has been used up.
    inventario::addItem(cap4::kStrangersPhoto.record(), true);
    ASSERT_TRUE(p.dragItemTo(cap4::kStrangersPhoto.name, p.hotspot("shutter"))) << p.where();
    ASSERT_TRUE(p.waitForLine(play::lines::kNoEffect)) << p.where();
    p.tapMessage();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    EXPECT_EQ(p.savedVar("clearAutogrill"), 1);

    const size_t rolls = plays("clearUp").size();
    inventario::addItem({"piedePorco", 1406}, true);
    ASSERT_TRUE(p.dragItemTo("piedePorco", p.hotspot("shutter"))) << p.where();
    ASSERT_TRUE(p.waitForLine(kShutterOpens)) << p.where();
    EXPECT_EQ(plays("clearUp").size(), rolls + 1);
    EXPECT_EQ(p.savedVar("clearAutogrill"), 2);
    EXPECT_EQ(p.inventoryNames(), std::vector<std::string>{"fotoDrag2"}) << "the crowbar is used up";
    EXPECT_EQ(p.hotspot("shutter"), nullptr) << "the open shutter is no hotspot";
    // The hotspot has gone but the sprite has not, so the shutter is looked up by name to see what
    // it shows.
    auto shutter = std::dynamic_pointer_cast<engine::SpriteObject>(g.find("shutter"));
    ASSERT_TRUE(shutter);
    EXPECT_TRUE(shutter->isOnStage()) << "it stays on the wall, open";
    // On the visit that lifts it the shutter plays "opening"; on later visits it is built already
    // at "open", as checked below.
    EXPECT_EQ(shutter->sequence(), "opening");
    p.tapMessage();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    EXPECT_FALSE(unlocked(11)) << "the crowbar on the shutter is no vandalism";

    // Next visit: open from the start; the doorway leads into the service station.
    ASSERT_NO_FATAL_FAILURE(walkingIn(cap4::kPetrolStationBack.name));
    EXPECT_EQ(p.hotspot("shutter"), nullptr);
    shutter = std::dynamic_pointer_cast<engine::SpriteObject>(g.find("shutter"));
    ASSERT_TRUE(shutter);
    EXPECT_EQ(shutter->sequence(), "open");
    const size_t doors = plays("doorCreak").size();
    // The doorway is at W - 170, the same place where he stands when he comes out of the service
    // station.
    ASSERT_NO_FATAL_FAILURE(cap4steps::leaveBy(p, W() - 170, cap4::kServiceStation));
    EXPECT_GT(plays("doorCreak").size(), doors) << "the creaking door";
}

TEST_F(PetrolStation, TheClosedShutterHasNoDoorwayAndTheRightEdgeLeadsRound) {
    ASSERT_NO_FATAL_FAILURE(walkingIn(cap4::kCrossing.name));
    ASSERT_TRUE(p.walkTo(W() - 170)) << p.where();
    // Pressed right where the doorway would be, so that staying in this scene half a second later
    // shows there is no way through.
    p.pressAction();
    g.advanceMs(500);
    EXPECT_EQ(g.currentScene(), "cap4_lagoBenzinaio") << "no way in while shut";
    // The press may have brought up the shutter's comment; it has to be dismissed before he can
    // walk on to the right edge.
    if (p.lineId()) p.tapMessage();
    ASSERT_NO_FATAL_FAILURE(cap4steps::leaveBy(p, W() - 30, cap4::kPetrolStationBack));
}

}  // namespace
