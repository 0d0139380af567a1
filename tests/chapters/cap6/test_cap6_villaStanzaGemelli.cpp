// The twins' room: the dolls set down in either order, the steppers' places and speeds (the fourth
// press back to the first), the nine pairs of steps of which only one meets, and the gems that a
// later visit still shows until they are taken.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "chapters/cap6/cap6.h"
#include "chapters/cap6/cap6_villaStanzaGemelli.h"
#include "engine/engine.h"
#include "play/inventario.h"
#include "play/room.h"
#include "tests/chapters/cap6/cap6_steps.h"

namespace {

using namespace cap6::lines;
using Room = cap6::TwinsRoom;

// Plays the twins' room: two dolls are set on a table, each gets a stepper that changes its place
// and speed, and a run makes them meet or miss. The fixture presses the steppers and winds the
// dolls up by gestures, waiting each time until the hero may walk. The tests cover the setting
// down, the cycle of steps, the nine pairs of steps and a later visit. Steppers and runs need both
// dolls, so the tests of these start from a saved table value of 3.
class Cap6Twins : public cap6steps::Chapter6Test {
protected:
    Room* room() { return play::currentRoomAs<Room>(); }
    void inTheRoom(const nlohmann::json& vars = nullptr) {
        ASSERT_NO_FATAL_FAILURE(enter(cap6::kTwinsRoom, cap6::kHall, vars));
        ASSERT_TRUE(p.waitUntilWalking()) << p.where();
        ASSERT_TRUE(room());
    }
    // The dolls' places are measured from here: 75 away at the first step, 58 at the second, 41 at
    // the third.
    double t() { return engine::centerX(); }
    // Works only once both dolls stand on the table, since there are no steppers before that. Zero
    // times does nothing, which leaves the doll at its first step.
    void press(int side, int times) {
        for (int i = 0; i < times; ++i) {
            ASSERT_TRUE(p.waitUntilWalking()) << p.where();
            ASSERT_TRUE(p.look(room()->doll(side).stepper, kDollStepped)) << p.where();
            ASSERT_TRUE(p.dismiss(kDollStepped)) << p.where();
        }
    }
    // Needs both dolls. The run starts when the comment is dismissed, and the table is then
    // disabled until the run has ended in a miss, or for good if they meet.
    void windUp() {
        ASSERT_TRUE(p.waitUntilWalking()) << p.where();
        ASSERT_TRUE(p.look(room()->tableSpot(), kTableLaid)) << p.where();
        ASSERT_TRUE(p.dismiss(kTableLaid)) << p.where();
        EXPECT_TRUE(room()->running());
        EXPECT_TRUE(room()->tableSpot()->disabled);
    }
};

TEST_F(Cap6Twins, EitherDollFirstStandsOnTheLeftAndTheSecondFillsTheRight) {
    ASSERT_NO_FATAL_FAILURE(inTheRoom());
    ASSERT_TRUE(p.look(room()->tableSpot(), kTwinsTableEmpty)) << p.where();
    ASSERT_TRUE(p.dismiss(kTwinsTableEmpty)) << p.where();
    inventario::addItem(cap6::kDoll2.record(), true);
    // Both are carried, but the second doll is dropped first, to show that the order decides the
    // place and not the doll.
    inventario::addItem(cap6::kDoll1.record(), true);
    ASSERT_TRUE(p.dragItemTo(cap6::kDoll2.name, room()->tableSpot())) << p.where();
    ASSERT_TRUE(p.dismiss(kDollSetDown)) << p.where();
    // 2 stands for one doll on the table and 3 for both.
    EXPECT_EQ(p.savedVar("tavoloGemelle"), 2);
    ASSERT_TRUE(room()->doll(Room::kLeft).img);
    EXPECT_EQ(room()->doll(Room::kLeft).img->name, "leftDoll");
    EXPECT_DOUBLE_EQ(room()->doll(Room::kLeft).img->x, t() - 75);
    EXPECT_FALSE(room()->doll(Room::kRight).img);
    // The left doll's stepper appears only when the right one is set down.
    EXPECT_FALSE(room()->doll(Room::kLeft).stepper) << "no steppers for one doll";
    ASSERT_TRUE(p.look(room()->tableSpot(), kTwinsTableOneDoll)) << p.where();
    ASSERT_TRUE(p.dismiss(kTwinsTableOneDoll)) << p.where();
    EXPECT_FALSE(room()->running()) << "one doll does not run";
    ASSERT_TRUE(p.dragItemTo(cap6::kDoll1.name, room()->tableSpot())) << p.where();
    ASSERT_TRUE(p.dismiss(kDollSetDown)) << p.where();
    EXPECT_EQ(p.savedVar("tavoloGemelle"), 3);
    ASSERT_TRUE(room()->doll(Room::kRight).img);
    EXPECT_DOUBLE_EQ(room()->doll(Room::kRight).img->x, t() + 75);
    EXPECT_DOUBLE_EQ(room()->doll(Room::kRight).speed, 1500);
    ASSERT_TRUE(room()->doll(Room::kLeft).stepper);
    // The steppers stand at 60 either side, whichever place the dolls have.
    EXPECT_DOUBLE_EQ(*room()->doll(Room::kLeft).stepper->x(), engine::centerX() - 60);
    EXPECT_DOUBLE_EQ(*room()->doll(Room::kRight).stepper->x(), engine::centerX() + 60);
}

TEST_F(Cap6Twins, EachPressStepsTheDollInAndSlowerAndTheFourthBringsItBack) {
    ASSERT_NO_FATAL_FAILURE(inTheRoom({{"tavoloGemelle", 3}}));
    // Entry i holds what is expected after press i + 1: second step, third step, then the first
    // again. A larger speed value is a slower doll.
    const double leftX[] = {t() - 58, t() - 41, t() - 75}, leftSpeed[] = {1750, 2500, 1000};
    const double rightX[] = {t() + 58, t() + 41, t() + 75}, rightSpeed[] = {2500, 3500, 1500};
    for (int i = 0; i < 3; ++i) {
        ASSERT_NO_FATAL_FAILURE(press(Room::kLeft, 1));
        ASSERT_NO_FATAL_FAILURE(press(Room::kRight, 1));
        for (auto [side, x, speed] : {std::tuple{Room::kLeft, leftX[i], leftSpeed[i]},
                                      std::tuple{Room::kRight, rightX[i], rightSpeed[i]}}) {
            const auto& d = room()->doll(side);
            // Gives 2, 3 and 1 for the three presses, so the step stays within 1 to 3.
            EXPECT_EQ(d.pos, (i + 1) % 3 + 1) << "press " << i + 1;
            EXPECT_DOUBLE_EQ(d.img->x, x) << "press " << i + 1;
            // The origin moves with the doll, because after a miss it goes back there and not to
            // its first place.
            EXPECT_DOUBLE_EQ(d.originX, x);
            EXPECT_DOUBLE_EQ(d.speed, speed);
        }
    }
}

struct Pair {
    int left, right;  // the steps (1 to 3)
    bool meet;
};

void PrintTo(const Pair& c, std::ostream* os) { *os << "left " << c.left << ", right " << c.right; }

class Cap6TwinsRun : public Cap6Twins, public ::testing::WithParamInterface<Pair> {};

// The dolls meet when their speed values agree. The left one has 1000, 1750 and 2500 for its
// steps, the right one 1500, 2500 and 3500, so 2500 is the only value they share: left on 3, right
// on 2.
TEST_P(Cap6TwinsRun, MeetOnlyWhenBothWalkEquallyFast) {
    const Pair c = GetParam();
    ASSERT_NO_FATAL_FAILURE(inTheRoom({{"tavoloGemelle", 3}}));
    // A doll starts on step 1, so step 3 takes two presses.
    ASSERT_NO_FATAL_FAILURE(press(Room::kLeft, c.left - 1));
    ASSERT_NO_FATAL_FAILURE(press(Room::kRight, c.right - 1));
    ASSERT_NO_FATAL_FAILURE(windUp());
    if (c.meet) {
        ASSERT_TRUE(p.waitForLine(kDollsMeet, 30 * 12)) << p.where();
        EXPECT_TRUE(room()->met());
        EXPECT_EQ(p.savedVar("tavoloGemelleDone"), true);
        // The table stays closed after a meeting, and so do the steppers; after a miss both open
        // again for another try.
        EXPECT_TRUE(room()->tableSpot()->disabled);
        EXPECT_TRUE(room()->doll(Room::kLeft).stepper->disabled);
        EXPECT_DOUBLE_EQ(room()->doll(Room::kLeft).img->rotation, 270) << "fallen over";
        EXPECT_DOUBLE_EQ(room()->doll(Room::kRight).img->rotation, -270);
        ASSERT_TRUE(room()->gemImage(0) && room()->gemImage(1));
        // The difference is signed: gem 0 lies to the right of gem 1.
        EXPECT_NEAR(room()->gemImage(0)->x - room()->gemImage(1)->x, 20, 0.01);
        ASSERT_TRUE(p.dismiss(kDollsMeet)) << p.where();
        // Looking at a gem and dismissing its line is what puts it in the inventory; index 0 is
        // kGem3 and index 1 is kGem4.
        for (int i : {0, 1}) {
            ASSERT_TRUE(p.look(room()->gemImage(i)->x, kGemLying)) << p.where();
            ASSERT_TRUE(p.dismiss(kGemLying)) << p.where();
        }
        EXPECT_TRUE(cap6steps::carries(p, cap6::kGem3.name));
        EXPECT_TRUE(cap6steps::carries(p, cap6::kGem4.name));
    } else {
        // A miss is given a longer limit than a meeting, as the dolls have to get home before the
        // line is spoken.
        ASSERT_TRUE(p.waitForLine(kDollsMissed, 30 * 25)) << p.where();
        EXPECT_FALSE(room()->met());
        EXPECT_FALSE(room()->running());
        EXPECT_TRUE(p.savedVar("tavoloGemelleDone").is_null());
        EXPECT_FALSE(room()->tableSpot()->disabled);
        for (int side : {Room::kLeft, Room::kRight}) {
            const auto& d = room()->doll(side);
            // Compared with the doll's own origin, so the check holds for all three steps.
            EXPECT_DOUBLE_EQ(d.img->x, d.originX) << "home again";
            EXPECT_FALSE(d.stepper->disabled);
        }
    }
}

// All the pairs of three steps by three, so a change to one speed that made another pair meet
// would show up here.
INSTANTIATE_TEST_SUITE_P(TheNineSettings, Cap6TwinsRun,
                         ::testing::Values(Pair{1, 1, false}, Pair{1, 2, false}, Pair{1, 3, false},
                                           Pair{2, 1, false}, Pair{2, 2, false}, Pair{2, 3, false},
                                           Pair{3, 1, false}, Pair{3, 2, true}, Pair{3, 3, false}));

TEST_F(Cap6Twins, OnceTheyMetTheRoomShowsOnlyTheGemsNotTaken) {
    // The saved meeting outweighs the table's 3: neither doll nor table comes back, and each gem
    // is left out by its own variable.
    ASSERT_NO_FATAL_FAILURE(inTheRoom({{"tavoloGemelle", 3}, {"tavoloGemelleDone", true}, {"gemma3Taken", true}}));
    EXPECT_TRUE(room()->tableSpot()->disabled);
    EXPECT_FALSE(room()->doll(Room::kLeft).img);
    EXPECT_FALSE(room()->gemImage(0));
    ASSERT_TRUE(room()->gemImage(1));
    // Gem 1 keeps its place although gem 0 is gone.
    EXPECT_DOUBLE_EQ(room()->gemImage(1)->x, t() + 10);
    ASSERT_TRUE(p.look(t() + 10, kGemLying)) << p.where();
    ASSERT_TRUE(p.dismiss(kGemLying)) << p.where();
    EXPECT_EQ(p.savedVar("gemma4Taken"), true);
}

}  // namespace
