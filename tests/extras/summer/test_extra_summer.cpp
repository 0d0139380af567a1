// The surfing runner "extra_summer": its rules at their breakpoints (the speed, the goal, the
// night, the lanes, the clock), the spawns by frame, what the surfer eats and what throws him,
// the countdown and its colours, the loss that stores the record and starts the scene again,
// day and night, a long run whose objects stay bounded, and the exit button pressed twice.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio_recording.h"
#include "engine/engine.h"
#include "engine/filter.h"
#include "extras/summer/extra_summer.h"
#include "play/walker.h"
#include "shell/util.h"
#include "shell/util_saved.h"
#include "tests/extras/summer/summer_steps.h"
#include "tests/harness/room_test.h"

namespace {

using summer::Kind;
using summersteps::surfing;

// Checks the surfing runner in two ways: the rule functions are called directly with inputs on
// both sides of their breakpoints, and the scene is played frame by frame through the room
// harness. A scene test enters with start(), may fix the lane choice so that the spawns are
// predictable, runs to a frame or a condition, and then reads movers, labels, sounds and stored
// data. The lane choice has to be set before the first pop at frame 60, and the sound records
// cleared before the sounds to be counted. The extras flag and data are globals, so the fixture
// sets them anew for each scene test.
double cy() { return engine::centerY(); }

// ---- The rules ----------------------------------------------------------------------------------------------

TEST(SurfingRules, TheSpeedGrowsEveryThreeHundredFramesUpToFifteen) {
    // Speeds are negative because things move left. The table fits -9 less one for each 300 frames
    // completed before this one: frame 300 gives 299 / 300 = 0 and stays at -9, frame 301 gives 1
    // and so -10, and frame 1801 gives 6 and so -15, where the speed stops growing.
    const std::map<long, int> speeds = {{1, -9},    {299, -9},   {300, -9},   {301, -10},  {600, -10},
                                        {601, -11}, {1500, -13}, {1800, -14}, {1801, -15}, {9000, -15}};
    for (const auto& [frame, speed] : speeds) EXPECT_EQ(summer::speedAt(frame), speed) << "frame " << frame;
}

TEST(SurfingRules, TheGoalIsTheNextFiftyAboveTheRecordAndNightTheOddFifties) {
    // The goal lies strictly above the record, so a record of exactly 50 already asks for 100. In
    // whole numbers it is (record / 50 + 1) * 50: 49 gives 50, 99 gives 100.
    const std::map<int, int> goals = {{0, 50}, {1, 50}, {49, 50}, {50, 100}, {99, 100}, {100, 150}};
    for (const auto& [record, goal] : goals) EXPECT_EQ(summer::goalFor(record), goal) << "record " << record;
    // Night depends on whether score / 50 is odd: 99 / 50 = 1 is night, 100 / 50 = 2 is day, 150 /
    // 50 = 3 is night again.
    const std::map<int, bool> nights = {{0, false},  {49, false}, {50, true},   {99, true},
                                        {100, false}, {149, false}, {150, true}, {199, true}};
    for (const auto& [score, night] : nights) EXPECT_EQ(summer::isNight(score), night) << "score " << score;
}

TEST(SurfingRules, TheClockShowsWholeMinutesAndSeconds) {
    // Fractions are cut off, not rounded, so 19.9 shows as 19 seconds and 0.05 as zero. A negative
    // time shows as 00:00, which matters when the last step of the countdown goes below zero.
    const std::map<double, std::string> shown = {{20, "00:20"}, {19.9, "00:19"}, {65.3, "01:05"},
                                                 {0.05, "00:00"}, {-3, "00:00"}, {600, "10:00"}};
    for (const auto& [seconds, text] : shown) EXPECT_EQ(summer::clockText(seconds), text) << seconds;
}

// ---- The scene ------------------------------------------------------------------------------------------------

class SurfingTest : public harness::RoomTest {
protected:
    // The flag must be on before start() sets a record, because the tests look for it in
    // extraData. The empty object keeps a record from an earlier test out of this one.
    void SetUp() override {
        util::isOnExtra = true;
        util::extraData = nlohmann::json::object();
    }
    // The flag is global to the process, so it is put back for the tests that run after these.
    void TearDown() override { util::isOnExtra = false; }
    void start(const nlohmann::json& record = nullptr) {
        // A null record means that none is set before the scene is entered, which is a first game
        // with a record of zero.
        if (!record.is_null()) util::setVar(summer::kRecord.key, record);
        ASSERT_NO_FATAL_FAILURE(enter(summer::kSurfing));
        ASSERT_TRUE(surfing());
    }
    // Looks the scene up at each call and does not keep it, since a loss replaces it with a new
    // one. It may be called only while surfing() is not null.
    summer::Surfing& s() { return *surfing(); }
    // Pops in lane 1, seagulls in lane 2: a surfer who stays in lane 1 eats every pop and meets
    // nothing but the countdown.
    void popsInLaneOne() {
        // The upper end of the range tells which choice is being made: 3 for a pop's lane, 2 for a
        // seagull's. A range with another upper end gets its lowest value.
        s().setLaneChoice([](int from, int to) { return to == 3 ? 1 : to == 2 ? 2 : from; });
    }
    void toFrame(long frame) {
        // The null check covers the moment when one scene has gone and the next is not there yet.
        // A frame already reached returns at once, and 18000 frames, ten minutes of play, is the
        // limit.
        ASSERT_TRUE(g.runUntil([&] { return surfing() && s().frameCount() >= frame; }, 30 * 600)) << frame;
    }
    // Finds the movers made at a given frame by their place, as this works out where each would be
    // had it started then and kept its speed. The + 1 is there because a thing already moves in
    // the frame that makes it: a pop made at frame 60 with speed -9 stands at kSpawnX - 9 when
    // frame 60 is read. Those that have leapt or dived are left out.
    std::vector<summer::MoverPtr> madeAt(long frame) {
        std::vector<summer::MoverPtr> out;
        for (const auto& m : s().movers())
            if (m->obj->x == summer::kSpawnX + m->speed * (s().frameCount() - frame + 1) && !m->jumped)
                out.push_back(m);
        return out;
    }
    // Counts the plays since the records were last cleared. Channel 0 stands for whichever channel
    // the sound was played on.
    int played(const std::string& sound, int channel = 0) {
        int n = 0;
        for (const auto& r : engine::recordingAudio()->records())
            if (r.op == "play" && r.sound == sound && (channel == 0 || r.channel == channel)) ++n;
        return n;
    }
    // Moves the surfer to a lane with the turned arrows, as a player does.
    void steerTo(int lane) {
        summersteps::Steer steer(g);
        // He moves in steps of 5, so the nearest stop to the wanted height is at most 2.5 away. A
        // tolerance of 3 therefore lets him arrive, where an exact comparison might not.
        ASSERT_TRUE(g.runUntil(
            [&] {
                steer.towards(lane);
                return std::abs(s().surfer()->y - summersteps::standY(lane)) < 3;
            },
            60));
    }
    // With no record stored this is a null value, so a comparison with a number fails instead of
    // throwing.
    nlohmann::json storedRecord() { return util::extraData.value(summer::kRecord.key, nlohmann::json()); }
};

TEST_F(SurfingTest, TheRunStartsAtOnceWithTwentySecondsAndTheArrowsTurned) {
    start(7);
    EXPECT_EQ(util::currScene, "extra_summer");
    EXPECT_TRUE(walker::isVertical());
    EXPECT_FALSE(walker::isSoundOn()) << "no footsteps on the water";
    EXPECT_EQ(util::getVar("theme"), util::theme_summer);
    // The label says "High score" while the old record stands. Once a run beats it the wording
    // changes to "Record", as the ice pop test shows.
    EXPECT_EQ(std::static_pointer_cast<engine::TextObject>(g.find("summerRecord"))->text(), "High score: 7");
    EXPECT_EQ(std::static_pointer_cast<engine::TextObject>(g.find("summerScore"))->text(), "0/50");
    EXPECT_DOUBLE_EQ(s().surfer()->x, summer::kSurferX);
    EXPECT_DOUBLE_EQ(s().surfer()->y, util::bottom() - 70);
    EXPECT_EQ(s().surferLane(), 1);
    g.advanceMs(1000);
    // A second after the start, about 19 seconds are left, and the clock cuts off the fraction.
    EXPECT_EQ(std::static_pointer_cast<engine::TextObject>(g.find("summerTime"))->text(), "00:19");
    EXPECT_FALSE(util::getVar("lastScene").is_string()) << "no resume point";
}

TEST_F(SurfingTest, TheSurferStepsByFiveInsideTheThreeLanes) {
    start();
    g.holdKey("up");
    // Thirty steps of 5 would be 150, three times the 50 between his highest and lowest place, so
    // he surely runs into the limit.
    g.advance(30);
    g.releaseKey("up");
    EXPECT_DOUBLE_EQ(s().surfer()->y, cy() + 25) << "lane 1's y + 5 is the highest";
    EXPECT_EQ(s().surferLane(), 1);
    g.holdKey("down");
    g.advance(30);
    g.releaseKey("down");
    g.advance();
    EXPECT_DOUBLE_EQ(s().surfer()->y, cy() + 75) << "lane 3's y - 5 the lowest";
    EXPECT_EQ(s().surferLane(), 3);
    // He is moved into the group of the lane he is in, not just given a lane number.
    EXPECT_EQ(s().surfer()->parent(), s().laneGroup(3).get());
    // The lane groups by his y: up to + 40 lane 1, + 45 to + 60 lane 2, from + 65 lane 3.
    const std::map<double, int> lanes = {{25, 1}, {40, 1}, {45, 2}, {60, 2}, {65, 3}, {75, 3}};
    for (const auto& [dy, lane] : lanes) EXPECT_EQ(summer::laneAt(cy() + dy), lane) << dy;
}

TEST_F(SurfingTest, PopsComeEveryTwoSecondsSharksEveryFiveSeagullsEveryThreeAndAThird) {
    start();
    popsInLaneOne();
    struct Spawn {
        long frame;
        std::multiset<Kind> kinds;
    };
    // At 30 frames a second these are 2 s, 3.33 s and 5 s. Frame 300 is the first multiple of 60,
    // 100 and 150 together, so everything comes at once. A pop brings its glow and a seagull its
    // shadow, which are movers of their own and are counted too.
    const Spawn spawns[] = {
        {60, {Kind::Pop, Kind::Glow}},
        {100, {Kind::Gull, Kind::Shadow}},
        {150, {Kind::Shark}},
        {300, {Kind::Pop, Kind::Glow, Kind::Shark, Kind::Gull, Kind::Shadow}},
    };
    for (const Spawn& sp : spawns) {
        SCOPED_TRACE(sp.frame);
        ASSERT_NO_FATAL_FAILURE(toFrame(sp.frame));
        std::multiset<Kind> kinds;
        for (const auto& m : madeAt(sp.frame)) kinds.insert(m->kind);
        EXPECT_EQ(kinds, sp.kinds);
        for (const auto& m : madeAt(sp.frame)) {
            // A thing takes its speed from the frame that makes it. Up to frame 300 the base is
            // -9, so the shark goes at -11 and the seagull with its shadow at -13, the same for
            // both so that they stay together.
            const int base = summer::speedAt(sp.frame);
            const int own = m->kind == Kind::Shark ? base - 2 : (m->kind == Kind::Gull || m->kind == Kind::Shadow) ? base - 4 : base;
            EXPECT_EQ(m->speed, own) << static_cast<int>(m->kind);
            const std::map<Kind, double> ys = {
                {Kind::Shark, summer::laneY(3) + 30}, {Kind::Pop, summer::laneY(1) + 10}, {Kind::Gull, summer::laneY(2)}};
            // The glow and the shadow have no entry in the table, so for them only the speed is
            // compared.
            if (ys.count(m->kind)) {
                EXPECT_DOUBLE_EQ(m->obj->y, ys.at(m->kind)) << "lane 1's things sit 10 lower, the shark 30";
            }
        }
    }
}

TEST_F(SurfingTest, AnIcePopScoresAPointAndAddsTimeWithTheDrinkSound) {
    start();
    popsInLaneOne();
    ASSERT_NO_FATAL_FAILURE(toFrame(60));
    summer::MoverPtr pop;
    for (const auto& m : s().movers())
        if (m->kind == Kind::Pop) pop = m;
    ASSERT_TRUE(pop);
    auto glow = pop->companion;
    // The pop and its glow are taken now, because once the pop is eaten neither is found among the
    // movers.
    ASSERT_TRUE(glow);
    engine::recordingAudio()->clearRecords();
    double before = s().timeLeft();
    // The time left is noted in every frame until the score changes, so "before" ends as the value
    // just before the pop was eaten, and the difference is the bonus and at most one tick of the
    // clock.
    ASSERT_TRUE(g.runUntil(
        [&] {
            if (s().score() == 1) return true;
            before = s().timeLeft();
            return false;
        },
        200));
    EXPECT_NEAR(s().timeLeft() - before, summer::kBonusSeconds, 0.1 + 1e-6) << "2.2 s more (a tick may fall between)";
    // The margin of 9 is one more step of the pop at this speed, on top of the reach of 25.
    EXPECT_LT(std::abs(pop->obj->x - s().surfer()->x), 25 + 9) << "eaten within 25 of him";
    EXPECT_EQ(played("sound/allowed.wav"), 1);
    EXPECT_TRUE(glow->obj->isRemoved()) << "the eaten pop's glow is gone at once";
    for (const auto& m : s().movers()) EXPECT_NE(m, pop);
    for (const auto& m : s().movers()) EXPECT_NE(m, glow);
    EXPECT_TRUE(g.find("summerBonus")->isVisible);
    // The labels are read one frame after the score has changed. No record was set, so the first
    // pop already beats it.
    g.advance();
    EXPECT_EQ(std::static_pointer_cast<engine::TextObject>(g.find("summerScore"))->text(), "1/50");
    EXPECT_EQ(std::static_pointer_cast<engine::TextObject>(g.find("summerRecord"))->text(), "Record: 1");
    g.advanceMs(300);
    EXPECT_TRUE(pop->obj->isRemoved()) << "it flew to the score in 250 ms";
}

TEST_F(SurfingTest, TheSharkThrowsHimOnlyInTheNearestLaneAndOnlyBeforeItPasses) {
    struct Case {
        int lane;
        bool out;
    };
    // The lane is the one thing that differs between the two cases. The scene is entered anew for
    // each, so the shark of frame 150 is met from the same starting point.
    for (const Case c : {Case{3, true}, Case{2, false}}) {
        SCOPED_TRACE(c.lane);
        start();
        // Pops and seagulls in lane 1: only the shark can meet him lower down.
        s().setLaneChoice([](int from, int to) { return to >= 2 ? 1 : from; });
        ASSERT_NO_FATAL_FAILURE(steerTo(c.lane));
        ASSERT_NO_FATAL_FAILURE(toFrame(150));
        summer::MoverPtr shark;
        for (const auto& m : s().movers())
            if (m->kind == Kind::Shark) shark = m;
        ASSERT_TRUE(shark);
        bool passed = false;
        // Stops at whichever comes first, the throw or the shark going past him, so the state read
        // below is that of the deciding frame.
        g.runUntil([&] {
            passed = shark->obj->x < s().surfer()->x;
            return s().isOut() || passed;
        }, 200);
        EXPECT_EQ(s().isOut(), c.out);
        if (c.out) {
            EXPECT_TRUE(shark->jumped) << "it leaps as it comes within 120";
            // At the throw the shark is still ahead of him and less than 25 away, which shows that
            // he is not thrown by one that has already gone by.
            EXPECT_GT(shark->obj->x, s().surfer()->x);
            EXPECT_LT(shark->obj->x, s().surfer()->x + 25);
        }
        if (c.lane == 3) continue;
        EXPECT_FALSE(shark->jumped) << "no leap at a surfer in another lane";
    }
}

TEST_F(SurfingTest, ADivedSeagullStillThrowsHimWhenHeMovesIntoItsLane) {
    start();
    popsInLaneOne();
    ASSERT_NO_FATAL_FAILURE(toFrame(100));
    summer::MoverPtr gull;
    for (const auto& m : s().movers())
        if (m->kind == Kind::Gull) gull = m;
    ASSERT_TRUE(gull);
    ASSERT_EQ(gull->lane, 2);
    // At the foot of lane 1, a step above lane 2.
    g.holdKey("down");
    // Lane 1 reaches to + 40 and lane 2 begins at + 45. At + 40 a single step of 5 changes his
    // lane, which the end of this test depends on.
    ASSERT_TRUE(g.runUntil([&] { return s().surfer()->y >= cy() + 40; }, 10));
    g.releaseKey("down");
    g.advance();
    ASSERT_DOUBLE_EQ(s().surfer()->y, cy() + 40);
    // The gull one move short of 78: there it is more than 20 behind him, and still within 25.
    gull->obj->x = 78 - gull->speed;
    // The speed is negative, -13 for a seagull made at frame 100, so the line above puts it at 78
    // + 13 = 91 and this frame brings it to 78.
    g.advance();
    ASSERT_TRUE(gull->jumped) << "it dives once 20 behind him";
    // The seagull is near enough to meet him here, but he is still in lane 1 and it is in lane 2.
    EXPECT_FALSE(s().isOut());
    EXPECT_FALSE(gull->obj->isVisible);
    EXPECT_FALSE(gull->companion->obj->isVisible) << "its shadow goes with it";
    EXPECT_TRUE(g.find("splash")->isVisible);
    g.holdKey("down");
    // One frame with the key down takes him from + 40 to + 45, and so into the seagull's lane.
    g.advance();
    g.releaseKey("down");
    EXPECT_TRUE(s().isOut()) << "unseen, it still meets him in its lane";
    EXPECT_EQ(s().surferLane(), 2);
    EXPECT_EQ(g.findAll("feather").size(), 32u) << "a burst of feathers";
}

TEST_F(SurfingTest, TheCountdownEndsTheRunStoresTheRecordAndTheSceneStartsAgain) {
    start(3);
    // Up in lane 1 with pops in lane 3: nothing reaches him, nothing feeds him.
    s().setLaneChoice([](int from, int to) { return to == 3 ? 3 : to == 2 ? 2 : from; });
    ASSERT_NO_FATAL_FAILURE(steerTo(1));
    auto time = std::static_pointer_cast<engine::TextObject>(g.find("summerTime"));
    engine::recordingAudio()->clearRecords();
    // Stops just above the 4 second mark, to see the plain clock before its warning look begins.
    ASSERT_TRUE(g.runUntil([&] { return s().timeLeft() < 4.5; }, 30 * 20));
    EXPECT_DOUBLE_EQ(time->options().fontSize, 20);
    EXPECT_EQ(time->fill.r, 1);
    ASSERT_TRUE(g.runUntil([&] { return s().timeLeft() < 3.95; }, 30));
    EXPECT_DOUBLE_EQ(time->options().fontSize, 50) << "below 4 s it grows";
    EXPECT_DOUBLE_EQ(time->fill.r, 0.8);
    EXPECT_GE(played("sound/denied.wav", summer::kDeniedChannel), 1);
    const double started = g.nowMs();
    ASSERT_TRUE(g.runUntil([&] { return s().isOut(); }, 30 * 5));
    // The wait began with a little under 3.95 s on the clock. The margin of 150 ms covers the
    // frame and the clock tick at either end.
    EXPECT_NEAR(g.nowMs() - started, 3900, 150) << "out at 0, after 20 s in all";
    EXPECT_EQ(time->text(), "00:00");
    EXPECT_DOUBLE_EQ(time->options().fontSize, 20);
    EXPECT_EQ(storedRecord(), 3) << "the record is stored at every loss, also when not beaten";
    EXPECT_DOUBLE_EQ(g.find("gameOver")->alpha, 1);
    EXPECT_EQ(played("sound/gameOver.wav"), 1);
    // Kept only to be compared with the next scene's address. It must not be used to reach the
    // scene after the restart.
    auto* first = surfing();
    g.advanceMs(3100);
    ASSERT_TRUE(surfing());
    EXPECT_NE(surfing(), first) << "the scene was made afresh";
    EXPECT_EQ(g.currentScene(), "extra_summer");
    // Fewer than ten frames have passed, about a third of a second, which is also why the clock
    // may be up to 0.35 s below 20.
    EXPECT_LT(s().frameCount(), 10);
    EXPECT_NEAR(s().timeLeft(), 20, 0.35);
    EXPECT_TRUE(walker::isVertical()) << "the arrows stay turned through the restart";
}

TEST_F(SurfingTest, FiftyPopsBringTheNightAndALongRunStaysBounded) {
    start(49);
    popsInLaneOne();
    EXPECT_EQ(std::static_pointer_cast<engine::TextObject>(g.find("summerScore"))->text(), "0/50");
    int most = 0;
    // A pop every 2 s gives back 2.2 s, so the clock gains about 0.2 s with each one and cannot
    // end this run. Fifty pops need about 3000 frames, well inside the limit of 5400.
    ASSERT_TRUE(g.runUntil(
        [&] {
            most = std::max(most, s().liveObjects());
            return s().score() == 50;
        },
        30 * 60 * 3));
    // The score label changes in two steps. In the first frame the goal still comes from the
    // record of 49, which gives 50. In the next it comes from the new record of 50, which gives
    // 100.
    g.advance();
    EXPECT_TRUE(s().night());
    EXPECT_EQ(std::static_pointer_cast<engine::TextObject>(g.find("summerScore"))->text(), "50/50")
        << "the goal as the record stood";
    g.advance();
    EXPECT_EQ(std::static_pointer_cast<engine::TextObject>(g.find("summerScore"))->text(), "50/100")
        << "past the record the goal is the next fifty";
    auto sky = g.find("summerSky");
    ASSERT_TRUE(sky->filter());
    EXPECT_EQ(sky->filter()->kind(), engine::FilterKind::Monotone);
    EXPECT_FALSE(g.find("laneBand")->filter()) << "the bands are not darkened";
    // The sun and the moon take three seconds to change places, so they are read a little after
    // that.
    g.advanceMs(3100);
    EXPECT_NEAR(g.find("moon")->y, cy() - 70, 0.5);
    EXPECT_NEAR(g.find("sun")->y, 1000, 0.5);
    EXPECT_NEAR(sky->filter()->param("b"), 0.7, 0.01);
    // The long run: on to a hundred pops, when the day comes back, and beyond; the count of
    // things on screen never grows.
    ASSERT_TRUE(g.runUntil(
        [&] {
            most = std::max(most, s().liveObjects());
            return s().score() == 100 || s().isOut();
        },
        30 * 200));
    g.advance();
    EXPECT_FALSE(s().night()) << "day again at 100";
    ASSERT_TRUE(sky->filter());
    EXPECT_NEAR(sky->filter()->param("r"), 0.7, 0.01) << "a dusk-coloured filter that goes after 3 s";
    g.advanceMs(3100);
    EXPECT_FALSE(sky->filter());
    EXPECT_NEAR(g.find("sun")->y, cy() - 70, 0.5);
    EXPECT_NEAR(g.find("moon")->y, 1000, 0.5);
    // Frame 9000 lies far past frame 1801, where the speed reaches its limit, so the count of live
    // objects is also watched at full speed.
    ASSERT_TRUE(g.runUntil(
        [&] {
            most = std::max(most, s().liveObjects());
            return s().frameCount() > 9000 || s().isOut();
        },
        30 * 200));
    EXPECT_FALSE(s().isOut());
    EXPECT_LT(most, 120) << "what leaves the screen is removed";
    EXPECT_LT(s().movers().size(), 40u);
}

TEST_F(SurfingTest, TheExitPressedTwiceWithinThreeSecondsLeavesWithoutStoring) {
    start(5);
    g.advanceMs(2000);
    ASSERT_TRUE(g.tap("tastoExit"));
    // The second press comes 3.5 s after the first, too late to leave, and counts as a new first
    // press. The third follows it by just over a second and so leaves.
    g.advanceMs(3500);
    ASSERT_TRUE(g.tap("tastoExit"));
    g.advance(2);
    EXPECT_EQ(g.currentScene(), "extra_summer") << "3.5 s apart: only the first press again";
    g.advanceMs(1000);
    ASSERT_TRUE(g.tap("tastoExit"));
    g.advance(5);
    EXPECT_EQ(g.currentScene(), "menu");
    EXPECT_EQ(storedRecord(), 5) << "leaving stores nothing";
    // The walker's settings outlive the scene, so leaving has to put the arrows and the footsteps
    // back for what follows.
    EXPECT_FALSE(walker::isVertical()) << "the arrows point left and right again";
    EXPECT_TRUE(walker::isSoundOn());
}

}  // namespace
