// The end of chapter 4: the playground before the race "cap4_bikeRunIntro" and the bike race
// "cap4_bikeRunGame", played with taps and the up and down keys: the intro's lines, its colours
// and its walk-off; the race's road in both modes, the distance shown, the rider's bounds, what
// hits him by kind and lane, the friends he overtakes, the ramp and a miss of it, a crash with its
// restart, the count towards the achievement, and the arrows given back when the race is left.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio_recording.h"
#include "engine/engine.h"
#include "engine/filter.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "shell/achievements.h"
#include "shell/util.h"
#include "shell/util_storage.h"
#include "tests/chapters/cap4/cap4_bike_steps.h"
#include "tests/chapters/cap4/cap4_steps.h"

namespace {

using namespace cap4::lines;
using cap4bike::bikeRun;

// Plays the playground scene and the bike race frame by frame and checks what they show, store and
// leave behind. The tests share a fixture that sets the mode, enters a scene and looks the running
// race up afresh; they then let the road roll, or move things and the rider by hand so that a
// chosen frame brings them together. Entering the race already runs one frame, so expected
// positions and distances include that step. The rider's feet, not his centre, decide what hits
// him, so placements convert between the two with half his drawn height.
double cx() { return engine::centerX(); }
double W() { return engine::contentWidth(); }
// Scale can be negative, since a flipped sprite has a negative xScale, so sizes on screen use its
// absolute value.
double heightOf(const engine::DisplayObject& o) { return o.height() * std::abs(o.yScale); }
double widthOf(const engine::DisplayObject& o) { return o.width() * std::abs(o.xScale); }

// Holds the steps shared by the tests below. The helpers that assert return early on failure
// without stopping the test, so calls to them need ASSERT_NO_FATAL_FAILURE.
class BikeRunTest : public cap4steps::Chapter4Test {
protected:
    // Every test begins in normal mode, so an easy race run earlier in the same process can't
    // change the road of the next one.
    void SetUp() override {
        util::settingsTable["easyMode"] = false;
    }
    void enterIntro() { ASSERT_NO_FATAL_FAILURE(enter(cap4::kBikeRunIntro, cap4::kEnd)); }
    // The mode is set before the scene is entered, because the road is laid out for that mode by
    // the time the race is up. The last assertion makes sure run() has a race to refer to.
    void enterRace(bool easy = false) {
        util::settingsTable["easyMode"] = easy;
        ASSERT_NO_FATAL_FAILURE(enter(cap4::kBikeRun, cap4::kBikeRunIntro));
        ASSERT_TRUE(bikeRun());
    }
    // Looks the race up at each call instead of keeping it, because a restart after a crash
    // replaces the race object. A reference taken before a restart must not be used after it.
    cap4::BikeRun& run() { return *bikeRun(); }
    // The first thing of that kind on the road (on that lane, when above 0).
    cap4::RoadThingPtr thing(const std::string& kind, int lane = 0) {
        // Takes the first match in the road's own order, so a kind with several things gives the
        // one listed first. Lane 0 works as a wildcard, which suits the cars, whose own lane is 0.
        // The result is null when nothing matches.
        for (const auto& t : run().road())
            if (t->kind == kind && (lane == 0 || t->lane == lane)) return t;
        return nullptr;
    }
    // Puts the thing where the next frame's move brings its centre to the rider's x plus dx.
    void bringToRider(const cap4::RoadThing& t, double dx = 0) { t.obj->x = cx() + dx + cap4::kRoadStep; }
    // Holds a key for that many frames, then lets go.
    void hold(const std::string& key, int frames) {
        // Runs one frame more than asked: the last one lets the game see the key released before
        // the test reads positions.
        g.holdKey(key);
        g.advance(frames);
        g.releaseKey(key);
        g.advance();
    }
    // Reads the alpha straight from the object found, so gameOver must already be on the stage,
    // shown or not.
    bool gameOverShown() { return g.find("gameOver")->alpha == 1; }
};

// ---- The playground -------------------------------------------------------------------------------------

TEST_F(BikeRunTest, TheIntroColoursInWhileTheBoysAgreeOnTheRace) {
    ASSERT_NO_FATAL_FAILURE(enterIntro());
    EXPECT_EQ(p.savedVar("lastScene"), "cap4_bikeRunIntro");
    EXPECT_EQ(storyboard::currentId(), 0) << "the first line waits 500 ms";
    auto carousel = g.find("carousel");
    ASSERT_TRUE(carousel);
    auto filter = carousel->filter();
    ASSERT_TRUE(filter);
    EXPECT_NEAR(filter->param("intensity"), 1, 0.01);
    // The clock is read after the scene has been entered, so the 500 ms wait is checked to within
    // 40 ms, a little over one frame.
    const double entered = g.eng().nowMs();
    ASSERT_TRUE(g.runUntil([] { return storyboard::currentId() != 0; }, 30)) << p.where();
    EXPECT_EQ(storyboard::currentId(), kRaceFirst);
    EXPECT_NEAR(g.eng().nowMs() - entered, 500, 40);
    // About 5.5 s have now passed since entry, beyond the change of theme at 5 s but well inside
    // the 10 s fade, so the filter must still be above 0.
    g.advanceMs(5000);
    EXPECT_EQ(util::getVar("theme"), util::amb_grilli) << "the crickets after 5 s";
    EXPECT_GT(filter->param("intensity"), 0);
    g.advanceMs(5000);
    EXPECT_DOUBLE_EQ(filter->param("intensity"), 0) << "in full colour after 10 s";
    // Stops one short of kRaceLast, so that the last line stays on screen and its speaker's label
    // can be read.
    for (int id = kRaceFirst; id < kRaceLast; ++id) ASSERT_TRUE(p.dismiss(id)) << p.where();
    ASSERT_TRUE(p.waitForLine(kRaceLast)) << p.where();
    EXPECT_EQ(p.talkerLabel(), "Junior:");
}

TEST_F(BikeRunTest, TheBoysSitOnTheCarouselAndWalkOffLeftAfterTheLastLine) {
    ASSERT_NO_FATAL_FAILURE(enterIntro());
    auto carousel = g.find("carousel");
    auto floor = util::bottom();
    std::map<std::string, engine::DisplayObjectPtr> boys;
    // Maps each boy's name to the sheet name under which his sprite is found on the stage.
    for (const auto& [name, sheet] : std::map<std::string, std::string>{
             {"Junior", "detectiveJr"}, {"Timmy", "timmy"}, {"Tony", "tony"}, {"Tommy", "tommy"}}) {
        boys[name] = g.find(sheet);
        ASSERT_TRUE(boys[name]) << name;
    }
    // The carousel's x is its centre, so half its drawn width to the left gives the edge from
    // which the three seats are measured, 30 apart.
    const double left = carousel->x - widthOf(*carousel) / 2;
    EXPECT_DOUBLE_EQ(boys["Junior"]->x, left + 50);
    EXPECT_DOUBLE_EQ(boys["Timmy"]->x, left + 80);
    EXPECT_DOUBLE_EQ(boys["Tony"]->x, left + 110);
    EXPECT_DOUBLE_EQ(boys["Tommy"]->x, carousel->x + widthOf(*carousel) / 2);
    // The feet are at y plus half the drawn height. The three seated boys rest 22 above the floor,
    // while Tommy stands beside them at 5 above it.
    for (const char* name : {"Junior", "Timmy", "Tony"})
        EXPECT_NEAR(boys[name]->y + heightOf(*boys[name]) / 2, floor - 22, 0.01) << name << " sits on the deck";
    EXPECT_NEAR(boys["Tommy"]->y + heightOf(*boys["Tommy"]) / 2, floor - 5, 0.01);
    EXPECT_LT(boys["Junior"]->xScale, 0) << "Junior faces right, towards his friends";

    // The places are noted before the last line goes, since the walk-off is measured from them.
    std::map<std::string, double> x;
    for (auto& [name, o] : boys) x[name] = o->x;
    ASSERT_TRUE(p.tapUntilLine(kRaceLast)) << p.where();
    p.tapMessage();
    g.advance();
    EXPECT_EQ(storyboard::currentId(), 0) << "the board is cleared";
    EXPECT_GT(boys["Junior"]->xScale, 0) << "Junior turns to the left";
    // After the tap all four stand at the same height, 5 above the floor: the three seated boys
    // have come down by 17.
    for (auto& [name, o] : boys) {
        EXPECT_NEAR(o->y + heightOf(*o) / 2, floor - 5, 0.01) << name << " down on the ground";
        EXPECT_EQ(std::static_pointer_cast<engine::SpriteObject>(o)->sequence(), "walk") << name;
    }
    p.tapMessage();  // a tap now changes nothing
    // Halfway through the walk the scene must still be the intro; the extra tap above must not
    // have hurried it on.
    g.advanceMs(1000);
    EXPECT_EQ(g.currentScene(), cap4::kBikeRunIntro);
    // 2.1 s after the walk began each boy must have covered exactly 50 to the left, and the race
    // follows within the next second.
    g.advanceMs(1100);
    for (auto& [name, o] : boys) EXPECT_DOUBLE_EQ(o->x, x[name] - 50) << name;
    ASSERT_TRUE(p.waitForScene(cap4::kBikeRun, 30)) << p.where();
    EXPECT_EQ(p.savedVar("lastScene"), "cap4_bikeRunGame");
}

TEST_F(BikeRunTest, ContinueComesBackToTheStartOfEitherScene) {
    // No earlier scene is named here, unlike in enterIntro and enterRace: the game comes straight
    // into the scene, as it does on Continue.
    ASSERT_NO_FATAL_FAILURE(enter(cap4::kBikeRunIntro));
    ASSERT_TRUE(g.runUntil([] { return storyboard::currentId() == kRaceFirst; }, 30)) << p.where();
    g.eng().scenes().removeScene(cap4::kBikeRunIntro);
    ASSERT_NO_FATAL_FAILURE(enter(cap4::kBikeRun));
    ASSERT_TRUE(bikeRun());
    EXPECT_DOUBLE_EQ(run().rider()->y, cap4::laneY(2));
    EXPECT_TRUE(walker::isVertical());
    g.advance(10);
    // Entering ran one frame and the line above ten more, each taking 10 off the distance: 21000 -
    // 110 = 20890.
    EXPECT_EQ(run().distance(), 21000 - 10 * 11);
}

// ---- The road --------------------------------------------------------------------------------------------

// What lies on each lane, by kind, in each mode: the count of each (lane, kind).
struct Layout {
    bool easy;
    // The key is (lane, kind). Lane 0 stands for the cars of both directions, which ride on lines
    // of their own.
    std::map<std::pair<int, std::string>, int> counts;
};
// gtest finds this by argument lookup and uses it to name the case in its output, instead of
// dumping the whole value.
void PrintTo(const Layout& l, std::ostream* os) { *os << (l.easy ? "easy" : "normal"); }

class BikeRoadLayout : public BikeRunTest, public ::testing::WithParamInterface<Layout> {};

TEST_P(BikeRoadLayout, EachLaneCarriesItsOwnThings) {
    const Layout& want = GetParam();
    ASSERT_NO_FATAL_FAILURE(enterRace(want.easy));
    std::map<std::pair<int, std::string>, int> counts;
    // A key seen for the first time starts at 0, so each thing simply adds one to its own pair.
    for (const auto& t : run().road()) ++counts[{t->lane, t->kind}];
    // Comparing whole maps also catches a thing on a lane or of a kind that the layout doesn't
    // list.
    EXPECT_EQ(counts, want.counts);
    // The ramp, the wall 50 behind it and the friends are the same in both modes.
    auto ramp = thing("rampa");
    EXPECT_DOUBLE_EQ(ramp->obj->x, 9950 - 5) << "after the first frame";
    EXPECT_DOUBLE_EQ(ramp->obj->y, cap4::laneY(5));
    std::set<int> wall;
    for (const auto& t : run().road()) {
        // Exact equality works here because the ramp and the potholes move by the same step from
        // whole numbers, so the gap of 50 doesn't drift.
        if (t->kind == "bucaStradale" && t->obj->x == ramp->obj->x + 50) {
            wall.insert(t->lane);
            EXPECT_DOUBLE_EQ(t->obj->y, cap4::laneY(t->lane));
        }
    }
    EXPECT_EQ(wall, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

// The counts include the wall, which puts one pothole on each of the nine lanes. Lanes 3 and 7
// have five more in both modes, making 6. Lanes 2, 4, 5, 6 and 8 have only the wall's one in easy
// mode and gain five in normal mode, where the oncoming cars appear too.
INSTANTIATE_TEST_SUITE_P(
    BikeRun, BikeRoadLayout,
    ::testing::Values(
        Layout{true,
               {{{1, "tombino"}, 5}, {{3, "bucaStradale"}, 6}, {{5, "tombino"}, 5}, {{7, "bucaStradale"}, 6},
                {{9, "tombino"}, 5}, {{9, "bucaStradale"}, 1}, {{1, "bucaStradale"}, 1}, {{5, "bucaStradale"}, 1},
                {{2, "bucaStradale"}, 1}, {{4, "bucaStradale"}, 1}, {{6, "bucaStradale"}, 1}, {{8, "bucaStradale"}, 1},
                {{5, "rampa"}, 1}, {{0, "car"}, 3}, {{2, "friend"}, 3}}},
        Layout{false,
               {{{1, "tombino"}, 5}, {{3, "bucaStradale"}, 6}, {{5, "tombino"}, 5}, {{7, "bucaStradale"}, 6},
                {{9, "tombino"}, 5}, {{9, "bucaStradale"}, 1}, {{1, "bucaStradale"}, 1}, {{5, "bucaStradale"}, 6},
                {{2, "bucaStradale"}, 6}, {{4, "bucaStradale"}, 6}, {{6, "bucaStradale"}, 6}, {{8, "bucaStradale"}, 6},
                {{5, "rampa"}, 1}, {{0, "car"}, 3}, {{0, "Crazy"}, 3}, {{2, "friend"}, 3}}}));

TEST_F(BikeRunTest, TheCarsComeInTheirPlacesAndSpeeds) {
    ASSERT_NO_FATAL_FAILURE(enterRace());
    std::vector<std::pair<double, double>> sameWay, oncoming;
    for (const auto& t : run().road()) {
        if (t->kind == "car") {
            sameWay.emplace_back(t->obj->x, t->velocity);
            EXPECT_DOUBLE_EQ(t->obj->y, cap4::laneY(9) - 30);
            EXPECT_EQ(t->obj->parent()->name, "bikeTop") << "drawn over the rider";
        }
        if (t->kind == "Crazy") {
            oncoming.emplace_back(t->obj->x, t->velocity);
            EXPECT_DOUBLE_EQ(t->obj->y, cap4::laneY(0)) << "on the centre line";
            EXPECT_LT(t->obj->xScale, 0) << "facing him";
        }
    }
    // One frame has run since the race began: everything moved by its own speed and the road's.
    using V = std::vector<std::pair<double, double>>;
    // The first car starts at 500 and moves 4 forward while the road takes 5 back: 500 + 4 - 5 =
    // 499. The first oncoming car has both against it: 10000 - 5 - 5 = 9990. The order of the
    // pairs is the order on the road.
    EXPECT_EQ(sameWay, (V{{499, 4}, {1199, 4}, {1999, 4}}));
    EXPECT_EQ(oncoming, (V{{9990, -5}, {14989, -6}, {19988, -7}}));
}

TEST_F(BikeRunTest, TheDistanceStartsAt2Point100KmAndLosesAMetreAFrame) {
    ASSERT_NO_FATAL_FAILURE(enterRace());
    EXPECT_EQ(run().distanceShown()->text(), "km 2.100");
    g.advance();
    EXPECT_EQ(run().distanceShown()->text(), "km 2.099");
    g.advance(99);
    EXPECT_EQ(run().distanceShown()->text(), "km 2.000");
    // One frame on entry, one and then 99 here make 101, so the distance is 19990. The text says
    // 2.000, that is 20000, because it shows the distance as it was before the latest frame's 10
    // came off.
    EXPECT_EQ(run().distance(), 21000 - 10 * 101);
}

TEST_F(BikeRunTest, TheTownScrollsInTwoCopiesThatTakeTurns) {
    ASSERT_NO_FATAL_FAILURE(enterRace());
    auto a = g.find("townA"), b = g.find("townB");
    const double L = widthOf(*a);
    EXPECT_DOUBLE_EQ(b->x - a->x, L);
    // At 5 a frame the division, rounded down, may fall just short of a full width, but the frame
    // run on entry adds 5 more. Copy A has therefore passed its own width and must have gone
    // round.
    g.advance(static_cast<int>(L / 5));
    EXPECT_DOUBLE_EQ(a->x, b->x + L) << "A went round behind B";
    EXPECT_GT(a->x, 0);
}

// ---- The rider -------------------------------------------------------------------------------------------

TEST_F(BikeRunTest, TheArrowsMoveHimUpAndDownStrictlyInsideTheRoadAndNeverTurnHim) {
    ASSERT_NO_FATAL_FAILURE(enterRace());
    const auto& rider = run().rider();
    const auto& shadow = run().shadow();
    EXPECT_TRUE(walker::isVertical()) << "the arrows point up and down";
    EXPECT_DOUBLE_EQ(rider->y, cap4::laneY(2));
    EXPECT_DOUBLE_EQ(rider->x, cx());
    const double xScale = rider->xScale, below = shadow->y - rider->y;
    hold("up", 3);
    const double moved = cap4::laneY(2) - rider->y;
    // Three frames would give 9; 6 is enough here, so the key may take effect a frame late. The
    // next check still demands whole steps of 3.
    EXPECT_GE(moved, 6);
    EXPECT_DOUBLE_EQ(std::fmod(moved, 3), 0) << "3 a frame";
    // 40 frames are far more than he needs. From lane 2, nine steps of 3 bring him to 17 above
    // lane 1; a tenth would put him exactly on the limit of 20 above, which is outside.
    hold("up", 40);
    EXPECT_DOUBLE_EQ(rider->y, cap4::laneY(1) - 17) << "strictly below lane 1 - 20";
    EXPECT_DOUBLE_EQ(shadow->y - rider->y, below) << "the shadow keeps under him";
    // From the top, 25 steps of 3 take him down 75, to 22 above lane 9. One more would leave him
    // at 19 above it, past the limit of 20.
    hold("down", 60);
    EXPECT_DOUBLE_EQ(rider->y, cap4::laneY(9) - 22) << "strictly above lane 9 - 20";
    EXPECT_DOUBLE_EQ(shadow->y - rider->y, below);
    EXPECT_DOUBLE_EQ(rider->x, cx()) << "he never moves sideways";
    EXPECT_DOUBLE_EQ(rider->xScale, xScale) << "nor turns";
    EXPECT_EQ(rider->sequence(), "bike");
    EXPECT_FALSE(shadow->isVisible) << "the shadow shows only in the air";
    // The left arrow on the screen is "up".
    p.holdArrow("l");
    // Two frames let the press take effect before he is compared with his lowest place.
    g.advance(2);
    p.releaseArrow();
    EXPECT_LT(rider->y, cap4::laneY(9) - 22);
}

// ---- What hits him ---------------------------------------------------------------------------------------

// A thing of a kind on a lane, brought to the rider's x plus dx, with the rider's feet put at the
// thing's y plus feetBelow; whether he crashes (or jumps) on the next frame.
struct HitCase {
    const char* what;
    const char* kind;
    int lane;           // the thing's lane (for the cars: their own line)
    // Both ends are strict. A manhole reaches from -6 to 6 around its centre and its top 5 don't
    // count, so feet at -1 pass, at -0.5 crash and at 6 pass again.
    double feetBelow;   // the feet's distance below the thing's centre
    // Also strict at the edges: a manhole is 36 wide, so at 18 its left edge lies exactly on his x
    // and misses, while at 17.5 it hits.
    double dx;
    // A crash and a jump exclude each other: the test checks both flags, so each case also proves
    // that the other outcome didn't happen.
    enum { Nothing, Crash, Jump } result;
};
void PrintTo(const HitCase& c, std::ostream* os) { *os << c.what; }

class BikeHitRules : public BikeRunTest, public ::testing::WithParamInterface<HitCase> {};

// Sets up a single meeting of rider and thing. Cars going his way count only in their lowest 20,
// from 17 to 37 below their centre, so he can ride behind them; oncoming cars count almost up to
// their top.
TEST_P(BikeHitRules, ByKindAndLane) {
    const HitCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(enterRace());
    auto t = thing(c.kind, c.lane);
    ASSERT_TRUE(t) << c.kind;
    bringToRider(*t, c.dx);
    auto& rider = *run().rider();
    // Turns the wanted place of the feet into his centre: the feet are half his drawn height below
    // y, so that half is taken off.
    rider.y = t->obj->y + c.feetBelow - heightOf(rider) / 2;
    // Noted after the thing is placed but before the frame that moves it, so that a single road
    // step can be told from two.
    const double thingX = t->obj->x;
    g.advance();
    EXPECT_EQ(run().hasCrashed(), c.result == HitCase::Crash);
    EXPECT_EQ(run().isJumping(), c.result == HitCase::Jump);
    if (c.result == HitCase::Crash) {
        EXPECT_EQ(run().hitBy(), t);
        g.advance();
        // Two frames have run but only one step shows. For a car it also shows that its own speed
        // isn't added on the frame of the crash: 4 more would put it at thingX - 1.
        EXPECT_DOUBLE_EQ(t->obj->x, thingX - cap4::kRoadStep) << "the road stands still after the crash";
    }
}

// The lanes are 10 apart. A manhole (12 high) hits feet from 1 above its lane to 6 below, a pothole
// (20 high) from 5 above to 10 below: neither reaches a neighbouring lane.
INSTANTIATE_TEST_SUITE_P(
    BikeRun, BikeHitRules,
    ::testing::Values(
        HitCase{"manhole, feet on its lane", "tombino", 5, 0, 0, HitCase::Crash},
        HitCase{"manhole, feet a lane above", "tombino", 5, -10, 0, HitCase::Nothing},
        HitCase{"manhole, feet a lane below", "tombino", 5, 10, 0, HitCase::Nothing},
        HitCase{"manhole, feet at its top + 5", "tombino", 1, -1, 0, HitCase::Nothing},
        HitCase{"manhole, feet just below its top + 5", "tombino", 1, -0.5, 0, HitCase::Crash},
        HitCase{"manhole, feet at its bottom", "tombino", 9, 6, 0, HitCase::Nothing},
        HitCase{"manhole, its left edge at his x", "tombino", 5, 0, 18, HitCase::Nothing},
        HitCase{"manhole, its left edge just past his x", "tombino", 5, 0, 17.5, HitCase::Crash},
        HitCase{"manhole, its right edge at his x", "tombino", 5, 0, -18, HitCase::Nothing},
        HitCase{"pothole, feet on its lane", "bucaStradale", 3, 0, 0, HitCase::Crash},
        HitCase{"pothole, feet a lane above", "bucaStradale", 3, -10, 0, HitCase::Nothing},
        HitCase{"pothole, feet a lane below", "bucaStradale", 3, 10, 0, HitCase::Nothing},
        HitCase{"pothole, feet half a lane below", "bucaStradale", 4, 5, 0, HitCase::Crash},
        HitCase{"pothole, feet half a lane above", "bucaStradale", 4, -5, 0, HitCase::Nothing},
        HitCase{"car his way, feet in its lowest 20", "car", 0, 30, 0, HitCase::Crash},
        HitCase{"car his way, feet just above its lowest 20", "car", 0, 17, 0, HitCase::Nothing},
        HitCase{"car his way, feet behind it near its top", "car", 0, -30, 0, HitCase::Nothing},
        HitCase{"car his way, feet at its bottom", "car", 0, 37, 0, HitCase::Nothing},
        HitCase{"oncoming car, feet near its top", "Crazy", 0, -31, 0, HitCase::Crash},
        HitCase{"oncoming car, feet on its line", "Crazy", 0, 0, 0, HitCase::Crash},
        HitCase{"oncoming car, feet near its bottom", "Crazy", 0, 36, 0, HitCase::Crash},
        HitCase{"oncoming car, feet below it", "Crazy", 0, 40, 0, HitCase::Nothing},
        HitCase{"oncoming car, its front just past his x", "Crazy", 0, 0, 84, HitCase::Crash},
        HitCase{"friend, feet on his", "friend", 2, 25, 0, HitCase::Nothing},
        HitCase{"ramp, feet on lane 5", "rampa", 5, 0, 0, HitCase::Jump},
        HitCase{"ramp, feet a lane above", "rampa", 5, -10, 0, HitCase::Nothing},
        HitCase{"ramp, feet at its bottom", "rampa", 5, 10, 0, HitCase::Nothing}));

TEST_F(BikeRunTest, ACarGoingHisWayPassesOverHimWhenHeRidesBehindIt) {
    ASSERT_NO_FATAL_FAILURE(enterRace());
    // Up to lane 6, behind the first car's lowest 20, and wait for it to drop back over him.
    hold("down", 5);
    const double feet = run().riderFeet();
    auto car = thing("car");
    const double bottom = car->obj->y + heightOf(*car->obj) / 2;
    // These two checks guard the test itself: his feet must be inside the car's height and above
    // its lowest 20, or passing unharmed would prove nothing.
    ASSERT_LT(feet, bottom - 20);
    ASSERT_GT(feet, car->obj->y - heightOf(*car->obj) / 2 + 5);
    // The car drops back by only 1 a frame, 4 forward against the road's 5, so from 500 it needs
    // hundreds of frames to reach his x; the limit is 300.
    ASSERT_TRUE(g.runUntil([&] { return car->obj->x < cx(); }, 30 * 10));
    EXPECT_FALSE(run().hasCrashed()) << p.where();
    // Drawn over him: the top layer comes after the play layer.
    auto* top = car->obj->parent();
    auto* play = run().rider()->parent();
    // A later child is drawn over an earlier one, so the cars' layer must have the higher index.
    EXPECT_GT(top->parent()->indexOf(top), play->parent()->indexOf(play));
}

// ---- The friends -----------------------------------------------------------------------------------------

TEST_F(BikeRunTest, EachFriendCallsOutOnceAsHeDropsBehindTommyFirst) {
    // Easy mode has no oncoming cars and fewer potholes, which leaves the top of the road free for
    // the long ride.
    ASSERT_NO_FATAL_FAILURE(enterRace(true));
    // Clear of everything but the friends: up at the top of the road.
    hold("up", 10);
    std::vector<int> heard;
    auto listen = [&] {
        // A line stays up for several frames, so it is noted only when it differs from the last
        // one heard. Id 0, no line showing, is skipped.
        const int id = storyboard::currentId();
        if (id && (heard.empty() || heard.back() != id)) heard.push_back(id);
    };
    std::map<std::string, cap4::RoadThingPtr> friends;
    for (const auto& t : run().road())
        if (t->kind == "friend") friends[t->obj->name] = t;
    ASSERT_EQ(friends.size(), 3u);
    // Tommy: 1500 - 3 a frame relative to the road; the others slower.
    for (int frame = 0; frame < 1800 && !run().hasCrashed(); ++frame) {
        g.advance();
        listen();
        for (auto& [name, f] : friends)
            if (f->said) {
                // Taking the velocity off undoes the friend's own step, leaving his place after
                // the road's move alone. That place must be under 50 ahead of the rider once he
                // has spoken, and it stays so while he falls back.
                EXPECT_LT(f->obj->x - f->velocity, cx() + 50) << name << " called out before dropping behind";
            }
        // The line is tapped away after it has been noted, so it can't hold the screen when the
        // next friend calls.
        if (storyboard::currentId()) p.tapMessage();
    }
    ASSERT_FALSE(run().hasCrashed()) << p.where();
    EXPECT_EQ(heard, (std::vector<int>{kTommyOvertaken, kTimmyOvertaken, kTonyOvertaken}));
    // Each is drawn in front of the rider when lower on the road: they ride lane 2, he is higher.
    auto* layer = run().rider()->parent();
    for (auto& [name, f] : friends) {
        // A friend already taken off the stage has no place in the layer, so only those still
        // there are compared.
        if (!f->obj->isRemoved()) {
            EXPECT_GT(layer->indexOf(f->obj.get()), layer->indexOf(run().rider().get())) << name;
        }
    }
}

// ---- The ramp --------------------------------------------------------------------------------------------

TEST_F(BikeRunTest, OnLane5TheRampCarriesHimOverTheWallAndOnToTheHospice) {
    ASSERT_NO_FATAL_FAILURE(enterRace());
    auto ramp = thing("rampa");
    // The last stretch of the road, brought near: the ramp and its wall 50 behind it.
    ramp->obj->x = cx() + 150;
    // The wall is picked out by its x, near 9995 at this point. The ramp has to be moved first,
    // because the wall's new place is worked out from it.
    for (const auto& t : run().road())
        if (t->kind == "bucaStradale" && t->obj->x > 9900 && t->obj->x < 10100) t->obj->x = ramp->obj->x + 50;
    hold("down", 2);  // feet 6 below lane 4.5: on lane 5
    const double ground = run().rider()->y;
    const double feet = run().riderFeet();
    // Guards the set-up: the ramp catches feet from 5 above lane 5 to 10 below it, both ends
    // excluded.
    ASSERT_GT(feet, cap4::laneY(5) - 5);
    ASSERT_LT(feet, cap4::laneY(5) + 10);
    // The ramp is 150 away at 5 a frame, about 30 frames, so 60 are plenty.
    ASSERT_TRUE(g.runUntil([&] { return run().isJumping(); }, 60)) << p.where();
    EXPECT_FALSE(run().hasCrashed());
    EXPECT_FALSE(walker::canWalk) << "the arrows do nothing in the air";
    EXPECT_TRUE(run().shadow()->isVisible);
    EXPECT_DOUBLE_EQ(run().shadow()->alpha, 0.3);
    // Looks at 250 ms, after the 200 ms rise has ended, so that the full height is read and not a
    // point on the way up.
    g.advanceMs(250);
    EXPECT_DOUBLE_EQ(run().rider()->y, ground - 20) << "20 up in 200 ms";
    EXPECT_EQ(cap4steps::plays("bikeJump").size(), 1u);
    g.advanceMs(800);
    EXPECT_DOUBLE_EQ(run().rider()->y, ground) << "and down after 500 more";
    EXPECT_FALSE(run().shadow()->isVisible);
    // The jump sound is heard once when he takes off and again when he lands.
    EXPECT_EQ(cap4steps::plays("bikeJump").size(), 2u);
    EXPECT_FALSE(run().hasCrashed()) << "the wall passed under him";
    // Works back to the moment of the ramp: 250 and 800 ms have been played since the jump was
    // seen.
    const double rampAt = g.eng().nowMs() - 1050;
    ASSERT_TRUE(g.runUntil([] { return storyboard::currentId() == kRampWhoop; }, 30 * 3)) << p.where();
    EXPECT_NEAR(g.eng().nowMs() - rampAt, 3000, 100) << "his whoop 3 s after the ramp";
    const double x = run().rider()->x;
    g.advanceMs(1000);
    // The ride from the centre to 50 past the right edge takes 5 ms per unit of screen width, and
    // one second of it is measured. With a width of 400 and the centre at 200, he would cover 250
    // in 2000 ms, so 125 in that second.
    EXPECT_NEAR(run().rider()->x - x, (W() + 50 - cx()) / (5 * W()) * 1000, 2) << "riding off at 5 ms a unit of width";
    EXPECT_TRUE(p.savedVar("ach_bike").is_null()) << "no crash counted";
    // The wait allows for the whole ride, 5 ms a unit turned into frames, plus one second.
    ASSERT_TRUE(p.waitForScene(cap4::kNextChapter, static_cast<int>(5 * W() / 1000 * 30) + 30)) << p.where();
    EXPECT_FALSE(walker::isVertical()) << "chapter 5 gets the arrows back";
    EXPECT_EQ(storyboard::buttonsBgAlpha, 1);
}

// Feet off the ramp's box when it passes: the wall behind it, on whatever lane he rides.
struct Miss {
    int lane;
    // Added to laneY(lane). Feet 5 below lane 4 are also exactly 5 above lane 5, where the ramp's
    // box begins but doesn't yet count, so the pothole on lane 4 stops him.
    double feetBelowLane;
};
void PrintTo(const Miss& m, std::ostream* os) { *os << "lane " << m.lane; }

class BikeRampMissed : public BikeRunTest, public ::testing::WithParamInterface<Miss> {};

TEST_P(BikeRampMissed, TheWallOfPotholesStopsHim) {
    const Miss& m = GetParam();
    ASSERT_NO_FATAL_FAILURE(enterRace(true));
    auto ramp = thing("rampa");
    ramp->obj->x = cx() + 150;
    // Moves the wall along with the ramp, keeping the gap of 50, so that he meets it moments after
    // missing the ramp.
    for (const auto& t : run().road())
        if (t->kind == "bucaStradale" && t->obj->x > 9900 && t->obj->x < 10100) t->obj->x = ramp->obj->x + 50;
    auto& rider = *run().rider();
    rider.y = cap4::laneY(m.lane) + m.feetBelowLane - heightOf(rider) / 2;
    // Waits for either outcome, so that an unwanted jump ends the wait at once and fails on the
    // next line.
    ASSERT_TRUE(g.runUntil([&] { return run().hasCrashed() || run().isJumping(); }, 90)) << p.where();
    EXPECT_FALSE(run().isJumping());
    EXPECT_EQ(run().hitBy()->kind, "bucaStradale");
    EXPECT_EQ(run().hitBy()->lane, m.lane);
    // The pothole had already taken its step of 5 on the crash frame and the ramp had not, so the
    // gap between them is 45 instead of 50.
    EXPECT_DOUBLE_EQ(run().hitBy()->obj->x, ramp->obj->x + 50 - 5) << "the ramp stood still from that frame";
}

// His highest feet (in the boxes of lanes 1 and 2: lane 2 is looked at first), his lowest, and
// half a lane above lane 5, just outside the ramp's box.
INSTANTIATE_TEST_SUITE_P(BikeRun, BikeRampMissed, ::testing::Values(Miss{2, -2}, Miss{4, 5}, Miss{9, 3}));

// ---- The crash -------------------------------------------------------------------------------------------

TEST_F(BikeRunTest, RidingStraightOnCrashesAndTheRaceStartsAgain3SecondsLater) {
    ASSERT_NO_FATAL_FAILURE(enterRace());
    // Kept as a baseline, because the count need not be 0 when this test begins.
    const int gameOvers = util::getGameOverCount();
    ASSERT_TRUE(g.runUntil([&] { return run().hasCrashed(); }, 30 * 20)) << p.where();
    const double crashedAt = g.eng().nowMs();
    EXPECT_EQ(run().hitBy()->kind, "bucaStradale");
    // On lane 2 his feet are 5 below lane 4. A pothole there reaches 10 below, so it hits; one on
    // lane 5 begins to count just inside 5 above and misses.
    EXPECT_EQ(run().hitBy()->lane, 4) << "lane 2 puts his feet between lanes 4 and 5";
    g.advance();
    EXPECT_TRUE(gameOverShown());
    EXPECT_TRUE(run().crashCaption()->isVisible);
    EXPECT_DOUBLE_EQ(run().crashCaption()->x, cx());
    EXPECT_EQ(run().crashCaption()->text(), "CRASH!");
    EXPECT_EQ(storyboard::currentId(), kCrashScream);
    EXPECT_EQ(util::getGameOverCount(), gameOvers + 1);
    EXPECT_EQ(p.savedVar("ach_bike"), 1);
    EXPECT_EQ(cap4steps::plays("bikerFall").size(), 1u);
    EXPECT_TRUE(cap4steps::plays("clacson").empty()) << "a pothole has no horn";
    for (const auto& s : run().animated()) EXPECT_FALSE(s->isPlaying()) << s->name;
    EXPECT_FALSE(walker::canWalk);
    // Kept to show later that the distance no longer changes after the crash.
    const std::string shown = run().distanceShown()->text();
    // A tap only puts the scream away.
    ASSERT_TRUE(p.dismiss(kCrashScream, 30)) << p.where();
    g.advance();
    EXPECT_EQ(storyboard::currentId(), 0);
    EXPECT_TRUE(run().hasCrashed());
    EXPECT_EQ(run().distanceShown()->text(), shown) << "the road stands still";
    EXPECT_GT(run().rider()->rotation, 1000) << "he spins away";
    // Kept only to compare addresses: once the race restarts, the object behind this pointer must
    // not be used.
    auto* before = bikeRun();
    // Goes to 2.9 s after the crash however many frames the checks above took; the 200 ms that
    // follow cross the 3 s mark.
    g.advanceMs(crashedAt + 2900 - g.eng().nowMs());
    EXPECT_EQ(bikeRun(), before) << "not before 3 s";
    g.advanceMs(200);
    ASSERT_TRUE(bikeRun());
    EXPECT_NE(bikeRun(), before) << "the race again";
    // At most a few frames of the new race have run, each taking 10 off 21000, so the distance is
    // still near its start.
    EXPECT_GT(run().distance(), 20800) << "from the start of the road";
    EXPECT_FALSE(run().hasCrashed());
    EXPECT_FALSE(run().isJumping());
    EXPECT_DOUBLE_EQ(run().rider()->y, cap4::laneY(2));
    // Leaving the race normally turns the arrows back, so a restart has to end with them upright
    // again.
    EXPECT_TRUE(walker::isVertical()) << "the arrows stay upright across the restart";
    EXPECT_TRUE(walker::canWalk);
    EXPECT_EQ(p.savedVar("lastScene"), "cap4_bikeRunGame");
    // The new race must neither count the same crash twice nor set the count back.
    EXPECT_EQ(p.savedVar("ach_bike"), 1);
}

TEST_F(BikeRunTest, AnOncomingCarSoundsItsHornWhenItHitsHim) {
    // Needs normal mode, since the easy road has no oncoming cars.
    ASSERT_NO_FATAL_FAILURE(enterRace());
    // At the start his feet are 45 below the centre line, under an oncoming car's reach. Four
    // frames of 3 bring them to about 33 below it, inside its box.
    hold("up", 4);
    auto car = thing("Crazy");
    // The first oncoming car closes in by 10 a frame, 5 of its own and 5 of the road's, so it
    // reaches him well within 60 frames.
    car->obj->x = cx() + 200;
    ASSERT_TRUE(g.runUntil([&] { return run().hasCrashed(); }, 60)) << p.where();
    EXPECT_EQ(run().hitBy(), car);
    EXPECT_EQ(cap4steps::plays("clacson").size(), 1u);
    auto sprite = std::static_pointer_cast<engine::SpriteObject>(car->obj);
    EXPECT_FALSE(sprite->isPlaying());
}

struct Crashes {
    int before;  // ach_bike before the crash
    bool unlocks;
};
void PrintTo(const Crashes& c, std::ostream* os) { *os << "after " << c.before; }

class BikeCrashes : public BikeRunTest, public ::testing::WithParamInterface<Crashes> {};

TEST_P(BikeCrashes, TheTenthUnlocksTheAchievementAndNoOtherDoes) {
    const Crashes& c = GetParam();
    // With 0 the variable is left unset, as on a new save, so that case also covers the first
    // count from nothing.
    if (c.before) util::setVar("ach_bike", c.before);
    ASSERT_NO_FATAL_FAILURE(enterRace());
    ASSERT_TRUE(g.runUntil([&] { return run().hasCrashed(); }, 30 * 20)) << p.where();
    EXPECT_EQ(p.savedVar("ach_bike"), c.before + 1);
    // Read back from the stored table, so the unlocking must have been saved and not just shown.
    const nlohmann::json unlocked = util::loadTable("unlockedAchievements.txt");
    EXPECT_EQ(achievements::isUnlocked(achievements::keyAt(13), unlocked), c.unlocks);
}

// Crash 10 unlocks, while 1, 9 and 11 don't. The last case starts at 10 with nothing unlocked, so
// it shows that the count must be exactly 10 and not merely 10 or more.
INSTANTIATE_TEST_SUITE_P(BikeRun, BikeCrashes,
                         ::testing::Values(Crashes{0, false}, Crashes{8, false}, Crashes{9, true}, Crashes{10, false}));

// ---- Leaving ---------------------------------------------------------------------------------------------

TEST_F(BikeRunTest, TheMenuGetsTheArrowsAndTheBandBack) {
    ASSERT_NO_FATAL_FAILURE(enterRace());
    EXPECT_EQ(storyboard::buttonsBgAlpha, 0) << "the top of the town shows";
    EXPECT_FALSE(walker::isSoundOn()) << "no footsteps on a bike";
    // A second of riding lets the race run properly before it is left.
    g.advance(30);
    g.eng().scenes().removeScene(cap4::kBikeRun);
    // One frame after the removal, so that what the race gives back on leaving is in place before
    // it is checked.
    g.advance();
    EXPECT_FALSE(walker::isVertical());
    EXPECT_EQ(storyboard::buttonsBgAlpha, 1);
    EXPECT_TRUE(walker::isSoundOn());
    // Asks for at least one play, because how often the riding sound starts in that second doesn't
    // matter here.
    EXPECT_TRUE(cap4steps::plays("bikeRiding").size() >= 1);
}

}  // namespace
