// The motorboat ride "cap4_lagoMotoscafo", played with the arrows: the intro and its engine, the
// boat's bounds in both modes, the twenty obstacles' schedule and kinds as the lane table gives
// them, the end after 840 frames (1890 in easy mode) and the way to Eliseo's boat, the crash rule
// on the pictures' own widths, a crash and the ride again from its intro, and the achievement at
// exactly ten crashes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio_recording.h"
#include "engine/engine.h"
#include "play/exiter.h"
#include "play/walker.h"
#include "shell/achievements.h"
#include "shell/util.h"
#include "shell/util_storage.h"
#include "tests/chapters/cap4/cap4_ride_steps.h"
#include "tests/chapters/cap4/cap4_steps.h"

namespace {

using namespace cap4::lines;
using cap4steps::ride;

// Plays the ride without a screen: arrows and taps go in through the player p, time passes through
// the game g, and the results are read back from ride(), the saved variables and the audio
// recording. enterRide fixes the mode and enters the scene, and startRide also taps through the
// intro, so a case starts from whichever point it needs. A boat left alone is hit by the first
// obstacle, which the crash cases rely on, while the schedule case steers round them. The
// parameterised suites derive from this fixture and repeat one scenario over a table of values.
// Timings count in frames or in the game's own milliseconds, so they must be read around the
// advances they measure.
class RideTest : public cap4steps::Chapter4Test {
protected:
    void SetUp() override { cap4steps::standIn(g, cap4::kServiceStation); }
    double cx() const { return engine::centerX(); }
    void enterRide(bool easy = false) {
        // Written before entering, and written for false too, so that an easy mode set by an
        // earlier case cannot carry over.
        util::settingsTable["easyMode"] = easy;
        // A fatal assertion only leaves the function it stands in; this wrapper makes each caller
        // up the chain stop as well instead of going on without a ride.
        ASSERT_NO_FATAL_FAILURE(enter(cap4::kMotorboatRide, cap4::kServiceStation));
    }
    void startRide(bool easy = false) {
        ASSERT_NO_FATAL_FAILURE(enterRide(easy));
        ASSERT_NO_FATAL_FAILURE(cap4steps::playRideIntro(p));
    }
    // Frames until the ride crashes (the boat left where it is).
    bool waitForCrash(int maxFrames = 30 * 10) {
        // The null test comes first because the predicate runs on each frame, also when no ride is
        // the current room. The default of 300 frames is ample: the first normal obstacle is sent
        // at frame 50 and needs 1500 ms to come down.
        return g.runUntil([] { return ride() && ride()->crashed(); }, maxFrames);
    }
    // Keeps only the "play" entries, in recorded order, so back() is the latest sound on the
    // channel even if a stop was recorded after it.
    static std::vector<engine::AudioRecord> playsOn(int channel) {
        std::vector<engine::AudioRecord> out;
        for (const auto& r : engine::recordingAudio()->recordsOn(channel))
            if (r.op == "play") out.push_back(r);
        return out;
    }
};

// ---- The intro --------------------------------------------------------------------------------------

TEST_F(RideTest, TheIntroStartsTheEngineAndOnlyItsLastTapGivesTheBoatToThePlayer) {
    ASSERT_NO_FATAL_FAILURE(enterRide());
    EXPECT_EQ(p.savedVar("lastScene"), "cap4_lagoMotoscafo");
    EXPECT_EQ(p.savedVar("theme"), "amb_lake");
    // Kept as the reference for both steering checks: the arrow must leave x exactly here during
    // the intro and move it to the right afterwards.
    const double x0 = ride()->boat()->x;
    EXPECT_DOUBLE_EQ(x0, cx());
    ASSERT_TRUE(p.waitForLine(kRideIntro)) << p.where();
    EXPECT_TRUE(cap4steps::plays("engineStart").empty());
    p.tapMessage();
    ASSERT_TRUE(p.waitForLine(kRideIntro + 1)) << p.where();
    EXPECT_EQ(cap4steps::plays("engineStart").size(), 1u);
    EXPECT_FALSE(ride()->engineLoopOn()) << "the hum starts only after the second line";
    p.tapMessage();
    ASSERT_TRUE(p.waitForLine(kRideIntro + 2)) << p.where();
    // The starter is heard once for each of the first two taps; the endless hum joins only at the
    // second, hence two plays here against one of "engineBase".
    EXPECT_EQ(cap4steps::plays("engineStart").size(), 2u);
    ASSERT_TRUE(ride()->engineLoopOn());
    const auto hum = cap4steps::plays("engineBase");
    ASSERT_EQ(hum.size(), 1u);
    EXPECT_EQ(hum[0].channel, cap4::kEngineChannel);
    EXPECT_EQ(hum[0].loops, -1);
    p.holdArrow("r");
    g.advance(10);
    p.releaseArrow();
    EXPECT_DOUBLE_EQ(ride()->boat()->x, x0) << "no steering during the intro";
    p.tapMessage();
    ASSERT_TRUE(p.dismiss(kRideGo)) << p.where();
    g.advance();
    ASSERT_TRUE(ride()->started());
    EXPECT_EQ(p.lineId(), 0) << "the box is cleared";
    EXPECT_FALSE(cap4steps::plays("motoscafo").empty());
    EXPECT_EQ(ride()->boat()->sequence(), "stay");
    p.holdArrow("r");
    g.advance(10);
    EXPECT_EQ(ride()->boat()->sequence(), "walk");
    p.releaseArrow();
    EXPECT_GT(ride()->boat()->x, x0);
    // The lean is a tenth of the distance from the centre with the sign turned: a boat 30 to the
    // right has rotation -3.
    EXPECT_DOUBLE_EQ(ride()->boat()->rotation, (cx() - ride()->boat()->x) / 10) << "it leans into the turn";
}

// The engine loop was never started: leaving then stops nothing on its channel.
TEST_F(RideTest, LeavingDuringTheFirstLinesStopsNoChannelForTheEngine) {
    ASSERT_NO_FATAL_FAILURE(enterRide());
    ASSERT_TRUE(p.waitForLine(kRideIntro)) << p.where();
    exiter::exitPlease();
    ASSERT_TRUE(p.waitForScene("menu")) << p.where();
    // Goes through all the records held, not just those after the exit, so a stop on these
    // channels during the entry would fail the case too.
    for (const auto& r : engine::recordingAudio()->records())
        EXPECT_FALSE(r.op == "stop" && (r.channel == cap4::kEngineChannel || r.channel == 0))
            << "a stop on channel " << r.channel;
}

// ---- The boat's bounds ------------------------------------------------------------------------------

struct Bound {
    bool easy;
    const char* side;
    double reach;  // the farthest the boat gets from the centre
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Bound; a
// failing case then prints as "easy r" instead of raw bytes.
void PrintTo(const Bound& b, std::ostream* os) { *os << (b.easy ? "easy " : "normal ") << b.side; }

// TEST_P needs both bases: RideTest for the ride's helpers and WithParamInterface for GetParam().
class Bounds : public RideTest, public ::testing::WithParamInterface<Bound> {};

TEST_P(Bounds, TheBoatStopsShortOfTheLimits) {
    const Bound& b = GetParam();
    ASSERT_NO_FATAL_FAILURE(startRide(b.easy));
    p.holdArrow(b.side);
    // Long enough to reach the stop from the centre, yet short enough that the first obstacle,
    // sent at frame 50 at the earliest, is still far from the end of its 1500 ms path.
    g.advance(60);
    p.releaseArrow();
    // Only the first letter of the side sets the sign: "l" with a reach of 246 expects cx() - 246.
    EXPECT_DOUBLE_EQ(ride()->boat()->x, cx() + (b.side[0] == 'r' ? 1 : -1) * b.reach);
}

INSTANTIATE_TEST_SUITE_P(Ride, Bounds,
                         ::testing::Values(Bound{false, "r", 246}, Bound{false, "l", 246}, Bound{true, "r", 240},
                                           Bound{true, "l", 240}),
                         [](const auto& info) {
                             // Test names must be unique and free of spaces, so mode and side are
                             // joined: Bound{true, "l", 240} becomes EasyLeft.
                             return std::string(info.param.easy ? "Easy" : "Normal") + (info.param.side[0] == 'r' ? "Right" : "Left");
                         });

// ---- The schedule -----------------------------------------------------------------------------------

// The obstacles in the order they come, with the frames from one sending to the next check.
struct Obstacle {
    // One of -1, 0 and 1; lane 0 starts on the centre line, where an unsteered boat lies.
    int lane;
    const char* kind;
    int nextCheck, nextCheckEasy;
};
// The normal gaps shrink by one from 49 to 30, and each easy gap is 50 longer. Changing one row
// shifts the expected frame of every later obstacle and the end of the ride.
constexpr Obstacle kTable[] = {
    {0, "alligator", 49, 99},  {-1, "tronco", 48, 98},    {0, "barile", 47, 97},     {1, "tronco", 46, 96},
    {-1, "alligator", 45, 95}, {0, "barile", 44, 94},     {-1, "alligator", 43, 93}, {-1, "tronco", 42, 92},
    {0, "barile", 41, 91},     {1, "tronco", 40, 90},     {1, "alligator", 39, 89},  {0, "barile", 38, 88},
    {-1, "alligator", 37, 87}, {0, "tronco", 36, 86},     {1, "barile", 35, 85},     {0, "tronco", 34, 84},
    {-1, "alligator", 33, 83}, {0, "barile", 32, 82},     {1, "alligator", 31, 81},  {-1, "tronco", 30, 80},
};

struct Mode {
    bool easy;
    // firstCheck is the frame of the first sending, and end is the frame count once the ride is
    // over.
    int firstCheck, end;
};
void PrintTo(const Mode& m, std::ostream* os) { *os << (m.easy ? "easy" : "normal"); }

class Schedule : public RideTest, public ::testing::WithParamInterface<Mode> {};

TEST_P(Schedule, TwentyObstaclesComeInTheirLanesAndTheRideEndsAtEliseosBoat) {
    const Mode m = GetParam();
    ASSERT_NO_FATAL_FAILURE(startRide(m.easy));
    ASSERT_NO_FATAL_FAILURE(cap4steps::steerRide(p));
    EXPECT_EQ(ride()->rideFrames(), m.end);
    const auto& sent = ride()->sent();
    // Fatal on purpose: the loop below uses the same index for kTable, which has exactly twenty
    // rows.
    ASSERT_EQ(sent.size(), 20u);
    // A running sum of the gaps: normal mode expects 50, 99, 147 and so on, easy mode 100, 199,
    // 297.
    int at = m.firstCheck;
    for (size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i].lane, kTable[i].lane) << "obstacle " << i + 1;
        EXPECT_EQ(sent[i].kind, kTable[i].kind) << "obstacle " << i + 1;
        EXPECT_EQ(sent[i].frame, at) << "obstacle " << i + 1;
        at += m.easy ? kTable[i].nextCheckEasy : kTable[i].nextCheck;
    }
    EXPECT_EQ(at, m.end) << "the end is the check after the last";
    EXPECT_EQ(ride()->obstacle(), nullptr) << "the last one went at the end of its path";
    EXPECT_EQ(g.findAll("obstacle").size(), 0u);
    EXPECT_TRUE(p.savedVar("ach_motoscafo").is_null()) << "no crash";
    // The boat answers the arrows during the fade.
    const double x = ride()->boat()->x;
    p.holdArrow("l");
    g.advance(5);
    p.releaseArrow();
    EXPECT_LT(ride()->boat()->x, x);
    ASSERT_TRUE(p.waitForScene(cap4::kEliseoBoat.name, 30 * 3)) << p.where();
    EXPECT_EQ(p.savedVar("lastScene"), "cap4_lagoBarcaEliseo");
    EXPECT_TRUE(walker::isSoundOn()) << "the ride gave the step sound back";
}

// The ends follow from the table: the normal gaps add up to 790, and 50 + 790 = 840; the easy ones
// add up to 1790, and 100 + 1790 = 1890.
INSTANTIATE_TEST_SUITE_P(Ride, Schedule, ::testing::Values(Mode{false, 50, 840}, Mode{true, 100, 1890}),
                         [](const auto& info) { return std::string(info.param.easy ? "Easy" : "Normal"); });

TEST_F(RideTest, ObstaclesGrowAndRunDownOnTheirOwnTimes) {
    ASSERT_NO_FATAL_FAILURE(startRide());
    ASSERT_TRUE(g.runUntil([] { return ride()->obstacle() != nullptr; }, 60)) << p.where();
    // Read on the very frame the obstacle is first seen, so the duration measured below is off by
    // about a frame at most, which the tolerance of 34 ms covers.
    const double sentAt = g.nowMs();
    // A handle of its own, because ride()->obstacle() is already null when the removal and the
    // final scale are checked.
    auto first = ride()->obstacle();
    EXPECT_DOUBLE_EQ(first->x, cx());
    EXPECT_DOUBLE_EQ(first->y, engine::centerY() + 40);
    EXPECT_DOUBLE_EQ(first->xScale, 0.2);
    // Slow at first: a third of the way through its 1500 ms it has come down only a few units.
    g.advanceMs(500);
    EXPECT_LT(first->y, engine::centerY() + 42);
    EXPECT_GT(first->xScale, 0.2);
    // The obstacle is an alligator in the middle lane, which hits within 115 of the boat; 140
    // leaves it room to pass and run its full path.
    ASSERT_NO_FATAL_FAILURE(cap4steps::steerTo(p, cx() + 140));
    ASSERT_TRUE(g.runUntil([&] { return first->isRemoved(); }, 60)) << p.where();
    EXPECT_NEAR(g.nowMs() - sentAt, 1500, 34) << "gone at the end of its path";
    EXPECT_LT(first->xScale, 1.5) << "before its growth is over";
    EXPECT_EQ(ride()->obstacle(), nullptr);
    EXPECT_FALSE(ride()->crashed());
}

TEST_F(RideTest, RocksRiseOnBothSidesEveryThirtyFrames) {
    ASSERT_NO_FATAL_FAILURE(startRide());
    const int at = ride()->frameCounter();
    // The counter may already have moved on after the intro. With at = 2 this advances 27 frames,
    // to frame 29, and the single advance below makes the thirtieth.
    g.advance(30 - at - 1);
    EXPECT_TRUE(g.findAll("rock").empty());
    g.advance();
    const auto rocks = g.findAll("rock");
    ASSERT_EQ(rocks.size(), 2u);
    EXPECT_DOUBLE_EQ(rocks[0]->x, cx() - 150);
    EXPECT_DOUBLE_EQ(rocks[1]->x, cx() + 150);
    EXPECT_DOUBLE_EQ(rocks[0]->alpha, 0);
    g.advanceMs(1400);
    EXPECT_TRUE(rocks[0]->isRemoved() && rocks[1]->isRemoved()) << "each goes at the end of its run";
}

// ---- The crash --------------------------------------------------------------------------------------

struct Hit {
    double dy;         // below the floor line
    double dx;         // from the boat
    double width;      // the obstacle picture's own
    bool hits;
};
void PrintTo(const Hit& h, std::ostream* os) { *os << "dy " << h.dy << " dx " << h.dx << " w " << h.width; }

class CrashRule : public RideTest, public ::testing::WithParamInterface<Hit> {};

TEST_P(CrashRule, AHitNeedsTheObstacleLowEnoughAndCloserThanTheirWidths) {
    ASSERT_NO_FATAL_FAILURE(enterRide());
    const Hit& h = GetParam();
    // Off the centre on purpose, so a rule that measured from the middle of the screen instead of
    // from the boat would give other answers.
    const double boat = cx() + 40;
    EXPECT_EQ(cap4::rideHits(boat + h.dx, util::bottom() + h.dy, h.width, boat), h.hits);
    EXPECT_EQ(cap4::rideHits(boat - h.dx, util::bottom() + h.dy, h.width, boat), h.hits) << "either side";
}

// The limit is half the picture's width plus 45: 70 + 45 = 115, 60 + 45 = 105, 30 + 45 = 75. Both
// comparisons are strict, so an obstacle exactly at the limit, or exactly 30 below the line, does
// not hit.
INSTANTIATE_TEST_SUITE_P(Ride, CrashRule,
                         ::testing::Values(Hit{30, 0, 140, false},      // level with the line: not yet
                                           Hit{30.5, 0, 140, true},     // past it
                                           Hit{100, 114.5, 140, true},  // alligator: within 115
                                           Hit{100, 115, 140, false},   //   at 115: clear
                                           Hit{100, 104.5, 120, true},  // log: within 105
                                           Hit{100, 105, 120, false},
                                           Hit{100, 74.5, 60, true},    // barrel: within 75
                                           Hit{100, 75, 60, false}));

TEST_F(RideTest, ACrashWrecksTheBoatAndTheRideStartsAgainFromItsIntro) {
    ASSERT_NO_FATAL_FAILURE(startRide());
    // The counter is null until something has stored it, which counts as 0; it is read before the
    // crash so that the rise of one can be checked.
    const int gameOvers = p.savedVar("totalGameOver").is_null() ? 0 : p.savedVar("totalGameOver").get<int>();
    ASSERT_TRUE(waitForCrash()) << p.where();  // the first comes down the middle, onto the boat
    EXPECT_EQ(ride()->lanesLeft(), 19);
    // The same 30 units below the floor line that the crash rule asks for.
    EXPECT_GT(ride()->obstacle()->y - 30, util::bottom());
    EXPECT_EQ(p.savedVar("ach_motoscafo"), 1);
    EXPECT_EQ(p.savedVar("totalGameOver"), gameOvers + 1);
    EXPECT_DOUBLE_EQ(g.find("gameOver")->alpha, 1);
    EXPECT_FALSE(ride()->boat()->isVisible);
    EXPECT_TRUE(ride()->wreck()->isVisible);
    EXPECT_DOUBLE_EQ(ride()->wreck()->x, ride()->boat()->x);
    EXPECT_TRUE(g.find("crashCaption")->isVisible);
    EXPECT_EQ(playsOn(5).back().sound, "sound/doorSmash.wav") << "the crash on the ambience's channel";
    // Everything stops where it is.
    const double y = ride()->obstacle()->y, mountain = ride()->mountain()->xScale, bx = ride()->boat()->x;
    p.holdArrow("l");
    // Just past the 250 ms at which the splash sounds, with the wreck still on its way down.
    g.advanceMs(300);
    p.releaseArrow();
    EXPECT_DOUBLE_EQ(ride()->obstacle()->y, y);
    EXPECT_DOUBLE_EQ(ride()->mountain()->xScale, mountain);
    EXPECT_LT(ride()->wreck()->x, bx) << "the wreck drifts left as it goes down";
    EXPECT_GT(ride()->wreck()->x, bx - 25);
    EXPECT_FALSE(cap4steps::plays("splash").empty()) << "the splash 250 ms after the crash";
    ASSERT_TRUE(p.waitForLine(kRideCrashed, 30)) << p.where();
    EXPECT_FALSE(ride()->wreck()->isVisible) << "the wreck sinks";
    ASSERT_NO_FATAL_FAILURE(cap4steps::waitForRestart(p));
    // ride() is asked again after the restart; nothing read from the crashed ride is used for the
    // checks that follow.
    ASSERT_TRUE(ride());
    EXPECT_FALSE(ride()->started());
    EXPECT_EQ(ride()->lanesLeft(), 20);
    EXPECT_TRUE(p.waitForLine(kRideIntro)) << p.where();
    EXPECT_EQ(p.savedVar("ach_motoscafo"), 1) << "the count stays";
}

struct Crashes {
    int before;  // ach_motoscafo before the crash
    bool unlocks;
};
void PrintTo(const Crashes& c, std::ostream* os) { *os << "after " << c.before; }

class Achievement : public RideTest, public ::testing::WithParamInterface<Crashes> {};

TEST_P(Achievement, TheTenthCrashUnlocksItAndNoOtherDoes) {
    const Crashes& c = GetParam();
    // With 0 the variable is left unset, so that case also covers counting up from a missing
    // value. It must be set before the crash, which adds one to it.
    if (c.before) util::setVar("ach_motoscafo", c.before);
    ASSERT_NO_FATAL_FAILURE(startRide());
    ASSERT_TRUE(waitForCrash()) << p.where();
    EXPECT_EQ(p.savedVar("ach_motoscafo"), c.before + 1);
    // Loaded only after the crash, since the table has to show what the crash itself unlocked.
    const nlohmann::json unlocked = util::loadTable("unlockedAchievements.txt");
    EXPECT_EQ(achievements::isUnlocked(achievements::keyAt(cap4::kRideAchievement), unlocked), c.unlocks);
}

// Nine becomes ten and unlocks; ten becomes eleven and does not, which tells "exactly ten" from
// "ten or more".
INSTANTIATE_TEST_SUITE_P(Ride, Achievement,
                         ::testing::Values(Crashes{0, false}, Crashes{8, false}, Crashes{9, true}, Crashes{10, false}));

}  // namespace
