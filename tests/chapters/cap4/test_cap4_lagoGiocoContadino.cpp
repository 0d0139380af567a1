// The river crossing "cap4_lagoGiocoContadino", played with the arrows and a finger: the opening,
// the rules of the drop as a table of moves (safe, the goat left with the cabbage, the wolf left
// with the goat, a fall into the lake, the refusals, the passenger), the timed check and the touch
// that cancels it, the sinkings that count towards the achievement, the drag's bounds, the boat's
// bounds and its wake, the motor on channel 31, and the win with the farmer's closing lines.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio_recording.h"
#include "engine/engine.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "shell/achievements.h"
#include "shell/util.h"
#include "shell/util_storage.h"
#include "tests/chapters/cap4/cap4_steps.h"

namespace {

using namespace cap4::lines;
using cap4steps::crossing;
using cap4steps::dragFigure;
using cap4steps::driveToSide;

// Fixture for the crossing. Its helpers ask crossing() for the live game on each call, because a
// lost game is replaced by a restarted one. A figure reference taken from fig() must therefore not
// be kept across a restart.
class CrossingTest : public cap4steps::Chapter4Test {
protected:
    void SetUp() override { cap4steps::standIn(g, cap4::kPetrolStationBack); }
    double W() const { return engine::contentWidth(); }
    double cy() const { return engine::centerY(); }
    // Enters from the pier's end and gets past the farmer's opening, during which neither figures
    // nor boat respond. A test that drags or drives without this would see nothing move.
    void startPlaying() {
        ASSERT_NO_FATAL_FAILURE(enter(cap4::kCrossing, cap4::kPierEnd));
        ASSERT_NO_FATAL_FAILURE(cap4steps::startCrossing(p));
    }
    const cap4::Figure& fig(const std::string& name) { return crossing()->figure(name); }
    // Touches are aimed at the centre of the figure as drawn, so that they land on it wherever it
    // currently stands.
    engine::Point at(const std::string& name) { return harness::Game::centreOf(*fig(name).obj); }
    // Drags a figure to x (above the water line) and lets go.
    void dropAt(const std::string& name, double x) { ASSERT_NO_FATAL_FAILURE(dragFigure(p, name, x, cy() - 20)); }
    // The boat must be near the figure first. A drag moves a figure less than 100 sideways, so the
    // goat, starting at W - 30, cannot reach a boat still at W - 200. That is why the tests call
    // driveToSide() before boarding.
    void toTheBoat(const std::string& name) { dropAt(name, cap4steps::boatDropX()); }
    bool gameOverShown() { return g.find("gameOver")->alpha == 1; }
};

// ---- The opening --------------------------------------------------------------------------------------

TEST_F(CrossingTest, NothingMovesUntilTheFarmersThreeLinesAreOver) {
    ASSERT_NO_FATAL_FAILURE(enter(cap4::kCrossing, cap4::kPierEnd));
    EXPECT_EQ(p.savedVar("lastScene"), "cap4_lagoGiocoContadino");
    EXPECT_EQ(storyboard::currentId(), kCrossingOpening);
    EXPECT_DOUBLE_EQ(crossing()->boat()->x, W() - 200);
    EXPECT_FALSE(walker::isSoundOn()) << "no footsteps in a boat";
    ASSERT_TRUE(p.waitForLine(kCrossingOpening)) << p.where();
    const engine::Point goat = at("goat");
    // The same gesture would move the goat once the game runs, so an unchanged x shows that input
    // is blocked during the opening and not that the touch missed.
    g.drag(goat, {goat.x - 50, cy() - 20}, 10);
    EXPECT_DOUBLE_EQ(fig("goat").obj->x, W() - 30) << "no figure follows a finger yet";
    p.holdArrow("l");
    g.advance(10);
    p.releaseArrow();
    EXPECT_DOUBLE_EQ(crossing()->boat()->x, W() - 200) << "the boat waits";
    for (int id = kCrossingOpening; id < kCrossingOpening + 3; ++id) ASSERT_TRUE(p.dismiss(id)) << p.where();
    EXPECT_TRUE(p.waitUntilWalking(5));
    p.holdArrow("l");
    g.advance(10);
    p.releaseArrow();
    // Leftward travel lowers x, so the difference is positive. Ten frames at 3 each give 30; a
    // larger multiple of 3 is accepted, since pressing and releasing may take frames too.
    const double moved = W() - 200 - crossing()->boat()->x;
    EXPECT_GE(moved, 30);
    EXPECT_DOUBLE_EQ(std::fmod(moved, 3), 0) << "3 a frame";
    EXPECT_DOUBLE_EQ(p.heroX(), crossing()->boat()->x) << "the hero in it";
}

// ---- The drop's rules ----------------------------------------------------------------------------------

enum class Outcome { Safe, Eaten, Sinks };

// One row of the rules table: a scripted sequence of moves and how it must end. Safe means that no
// line is said, Eaten that the line comes from the timed check, and Sinks that it comes at the
// drop itself. Sinks also covers the refusals, such as the farmer over the boat.
struct Move {
    const char* name;
    // It takes the base fixture because Moves is not declared yet at this point. Each script that
    // needs the helpers casts back to Moves, which is valid because only a Moves test runs them.
    std::function<void(CrossingTest&)> play;
    Outcome outcome;
    int line;  // the line said (0: none)
};
// GoogleTest finds this overload by argument-dependent lookup and prints the move's name in
// failures instead of the raw bytes of the struct.
void PrintTo(const Move& m, std::ostream* os) { *os << m.name; }

// Republishes the protected fixture helpers under short public names, since the scripts in the
// table are free lambdas and cannot reach protected members. A fatal failure leaves only the
// wrapper it happens in; the check around m.play() ends the test once the script has returned.
class Moves : public CrossingTest, public ::testing::WithParamInterface<Move> {
public:
    void drive(const std::string& side) { ASSERT_NO_FATAL_FAILURE(driveToSide(p, side)); }
    void board(const std::string& name) { ASSERT_NO_FATAL_FAILURE(toTheBoat(name)); }
    void drop(const std::string& name, double x) { ASSERT_NO_FATAL_FAILURE(dropAt(name, x)); }
    void wait(double ms) { g.advanceMs(ms); }
};

// Each move starts with all three and the farmer on the right pier and the boat at W - 200.
const Move kMoves[] = {
    {"goatAboard", [](CrossingTest& t) { auto& m = static_cast<Moves&>(t); m.drive("r"); m.board("goat"); },
     Outcome::Safe, 0},
    {"goatToTheLeftPier",
     [](CrossingTest& t) {
         // Taking the goat first leaves the wolf with the cabbage, the one pair that may stay
         // alone. This is why neither leaving the right pier nor landing on the left one ends the
         // game.
         auto& m = static_cast<Moves&>(t);
         m.drive("r");
         m.board("goat");
         m.drive("l");
         m.drop("goat", cap4steps::leftPierDropX());
     },
     Outcome::Safe, 0},
    {"wolfAboardLeavesTheGoatWithTheCabbage",
     [](CrossingTest& t) { auto& m = static_cast<Moves&>(t); m.drive("r"); m.board("wolf"); }, Outcome::Eaten,
     kGoatAteCabbage},
    {"cabbageAboardLeavesTheWolfWithTheGoat",
     [](CrossingTest& t) { auto& m = static_cast<Moves&>(t); m.drive("r"); m.board("cabbage"); }, Outcome::Eaten,
     kWolfAteGoat},
    {"goatInTheWater",
     [](CrossingTest& t) { static_cast<Moves&>(t).drop("goat", engine::contentWidth() - 100); }, Outcome::Sinks,
     kIntoTheLake},
    {"exactlyAtTheRightPiersEdge",
     [](CrossingTest& t) {
         // The pier zone is open at its edge: a figure exactly kPierZone from the right side is
         // already over the water. The boat being alongside does not save it.
         auto& m = static_cast<Moves&>(t);
         m.drive("r");
         m.drop("goat", engine::contentWidth() - cap4::kPierZone);
     },
     Outcome::Sinks, kIntoTheLake},
    {"exactlyAtTheLeftPiersEdge",
     [](CrossingTest& t) {
         // The goat is first put down properly on the left pier and then dragged to exactly
         // kPierZone. The second drag is needed because the edge has to be tested from a start on
         // land, as on the right.
         auto& m = static_cast<Moves&>(t);
         m.drive("r");
         m.board("goat");
         m.drive("l");
         m.drop("goat", cap4steps::leftPierDropX());
         m.drop("goat", cap4::kPierZone);
     },
     Outcome::Sinks, kIntoTheLake},
    {"theFarmerOverTheBoat",
     [](CrossingTest& t) { auto& m = static_cast<Moves&>(t); m.drive("r"); m.board("farmer"); }, Outcome::Sinks,
     kFarmerStaysAshore},
    {"theFarmerAlongThePier",
     [](CrossingTest& t) { static_cast<Moves&>(t).drop("farmer", engine::contentWidth() - 50); }, Outcome::Safe, 0},
    {"aSecondPassengerOverTheBoat",
     [](CrossingTest& t) {
         // With the goat aboard, the wolf and the cabbage on the pier are a safe pair, so the
         // ending can come only from the occupied boat.
         auto& m = static_cast<Moves&>(t);
         m.drive("r");
         m.board("goat");
         m.board("wolf");
     },
     Outcome::Sinks, kBoatTaken},
    {"aSecondPassengerInTheWater",
     [](CrossingTest& t) {
         // W - 85 is water, yet the line is kBoatTaken and not kIntoTheLake. With a passenger
         // aboard, the refusal of a second one takes precedence over the fall.
         auto& m = static_cast<Moves&>(t);
         m.drive("r");
         m.board("goat");
         m.drop("wolf", engine::contentWidth() - 85);
     },
     Outcome::Sinks, kBoatTaken},
    {"thePassengerBackOnTheBoat",
     [](CrossingTest& t) {
         // The drop is 30 off the boat's middle, to show that the passenger may be picked up and
         // put back. The occupied boat must not refuse the very figure that occupies it.
         auto& m = static_cast<Moves&>(t);
         m.drive("r");
         m.board("goat");
         m.drop("goat", cap4steps::crossing()->boat()->x + 30);
     },
     Outcome::Safe, 0},
    {"thePassengerInTheWater",
     [](CrossingTest& t) {
         // The same spot as in the second passenger's case, but here the passenger itself is
         // dropped. The boat cannot be taken by someone else, so the ordinary fall applies.
         auto& m = static_cast<Moves&>(t);
         m.drive("r");
         m.board("goat");
         m.drop("goat", engine::contentWidth() - 85);
     },
     Outcome::Sinks, kIntoTheLake},
};

TEST_P(Moves, EndAsTheRulesSay) {
    const Move& m = GetParam();
    // Starting from 2 makes the counter show both mistakes: it must read 2 after a safe move and
    // exactly 3 after a loss, never 1 from a reset.
    util::setVar("totalGameOver", 2);
    ASSERT_NO_FATAL_FAILURE(startPlaying());
    // The pointer identifies this particular game. While crossing() still equals it, the restart
    // has not happened.
    const cap4::Crossing* before = crossing();
    ASSERT_NO_FATAL_FAILURE(m.play(*this));
    switch (m.outcome) {
        case Outcome::Safe:
            EXPECT_EQ(storyboard::currentId(), 0) << p.where();
            // Waiting 2500 ms goes past the 2000 ms check, so a move that only looked safe at the
            // drop would be exposed here.
            g.advanceMs(2500);
            EXPECT_FALSE(crossing()->isStopped());
            EXPECT_FALSE(gameOverShown());
            EXPECT_EQ(storyboard::currentId(), 0) << "nobody eaten; " << p.where();
            EXPECT_EQ(p.savedVar("totalGameOver"), 2);
            EXPECT_EQ(crossing(), before);
            return;
        case Outcome::Eaten:
            EXPECT_EQ(storyboard::currentId(), 0) << "not at once";
            EXPECT_FALSE(crossing()->isStopped());
            // 1900 ms and then 150 ms more put the two readings at about 1900 and 2050, on either
            // side of the 2000 ms delay.
            g.advanceMs(1900);
            EXPECT_EQ(storyboard::currentId(), 0) << "not before 2000 ms";
            g.advanceMs(150);
            EXPECT_EQ(storyboard::currentId(), m.line);
            EXPECT_TRUE(crossing()->isStopped());
            EXPECT_TRUE(gameOverShown());
            EXPECT_EQ(p.savedVar("totalGameOver"), 3);
            EXPECT_EQ(p.savedVar("ach_sinkedCount"), nullptr) << "being eaten is no sinking";
            // The verdict is at most some 50 ms old by now, so this reading comes about 3350 ms
            // after it, still short of the 3500 ms wait.
            g.advanceMs(3300);
            EXPECT_EQ(crossing(), before) << "3500 ms before the restart";
            break;
        case Outcome::Sinks:
            EXPECT_EQ(storyboard::currentId(), m.line) << "said at once";
            EXPECT_TRUE(crossing()->isStopped());
            ASSERT_TRUE(crossing()->sinkingFigure());
            // The game-over sign and both counters are read after the fall, while the line and the
            // stop are expected in the very frame of the drop.
            g.advanceMs(600);
            EXPECT_TRUE(gameOverShown()) << "the fall ended: it sinks";
            EXPECT_EQ(p.savedVar("totalGameOver"), 3);
            EXPECT_EQ(p.savedVar("ach_sinkedCount"), 1);
            EXPECT_EQ(cap4steps::plays("splash").size(), 1u);
            EXPECT_EQ(crossing()->sinkingFigure()->obj->parent(), crossing()->back().get()) << "sinking behind the boat";
            // This is 3400 ms after the drop, and the old game must still stand. The 3000 ms of
            // sinking are therefore counted from the end of the fall and not from the drop.
            g.advanceMs(2800);
            EXPECT_EQ(crossing(), before) << "it sinks for 3000 ms";
            break;
    }
    // Both kinds of loss meet here, because they must lead to the same fresh game: boat at its
    // start, goat on the right pier and the opening lines running. Safe has already returned, as
    // it has no restart to wait for.
    ASSERT_NO_FATAL_FAILURE(cap4steps::waitForRestart(p, 30));
    ASSERT_TRUE(crossing());
    EXPECT_DOUBLE_EQ(crossing()->boat()->x, W() - 200);
    EXPECT_EQ(fig("goat").where, "r");
    EXPECT_EQ(storyboard::currentId(), kCrossingOpening) << "the opening again";
}

// GoogleTest requires parameter names to be unique and alphanumeric, which is why the table uses
// joined words. A new row with a space in its name would break the suite.
INSTANTIATE_TEST_SUITE_P(Crossing, Moves, ::testing::ValuesIn(kMoves),
                         [](const ::testing::TestParamInfo<Move>& info) { return std::string(info.param.name); });

TEST_F(CrossingTest, APassengerLetGoOverTheBoatSnapsBackToItsMiddle) {
    ASSERT_NO_FATAL_FAILURE(startPlaying());
    ASSERT_NO_FATAL_FAILURE(driveToSide(p, "r"));
    ASSERT_NO_FATAL_FAILURE(toTheBoat("goat"));
    // Taken after the drive, because the boat's resting place depends on it. The later comparisons
    // are exact, so the figure must share the boat's x and not just be near it.
    const double boatX = crossing()->boat()->x;
    EXPECT_DOUBLE_EQ(fig("goat").obj->x, boatX);
    EXPECT_FALSE(crossing()->isBoatFree());
    // The x snaps at the drop, but the height is animated, so it can be compared only after a
    // short wait. The same holds for moloY once the goat is put ashore.
    g.advanceMs(200);
    EXPECT_DOUBLE_EQ(fig("goat").obj->y, fig("goat").motoscafoY) << "dropped to its seat";
    ASSERT_NO_FATAL_FAILURE(dropAt("goat", boatX + 30));
    EXPECT_DOUBLE_EQ(fig("goat").obj->x, boatX);
    EXPECT_TRUE(fig("goat").onBarca);
    // It travels with the boat; the figures on the pier stay.
    const double wolfX = fig("wolf").obj->x;
    ASSERT_NO_FATAL_FAILURE(driveToSide(p, "l"));
    EXPECT_DOUBLE_EQ(fig("goat").obj->x, crossing()->boat()->x);
    EXPECT_DOUBLE_EQ(fig("wolf").obj->x, wolfX);
    // On the left pier it is left behind, and the boat is free again.
    ASSERT_NO_FATAL_FAILURE(dropAt("goat", cap4steps::leftPierDropX()));
    EXPECT_EQ(fig("goat").where, "l");
    EXPECT_TRUE(crossing()->isBoatFree());
    g.advanceMs(300);
    EXPECT_DOUBLE_EQ(fig("goat").obj->y, fig("goat").moloY);
    // Driving away is the real proof of landing: a goat still attached to the boat would be
    // carried off to the right instead of keeping its place on the pier.
    ASSERT_NO_FATAL_FAILURE(driveToSide(p, "r"));
    EXPECT_DOUBLE_EQ(fig("goat").obj->x, cap4steps::leftPierDropX());
}

TEST_F(CrossingTest, TheWolfAndTheCabbageGetOnAndAllThreeOnOnePierAreSafe) {
    ASSERT_NO_FATAL_FAILURE(startPlaying());
    // All three on the right pier: a drop there arms the check, which finds nothing.
    ASSERT_NO_FATAL_FAILURE(dropAt("cabbage", W() - 60));
    // The check is armed by the drop itself, without looking first at who stands together. It is
    // consumed when it fires, so afterwards it is neither pending nor has it stopped the game.
    EXPECT_TRUE(crossing()->checkPending());
    g.advanceMs(2100);
    EXPECT_FALSE(crossing()->checkPending());
    EXPECT_FALSE(crossing()->isStopped());
}

// ---- The timed check and the touch that cancels it -----------------------------------------------------

TEST_F(CrossingTest, AnyTouchOnAFigureCancelsTheCheckAndHoldingItDelaysItForAsLong) {
    ASSERT_NO_FATAL_FAILURE(startPlaying());
    ASSERT_NO_FATAL_FAILURE(driveToSide(p, "r"));
    ASSERT_NO_FATAL_FAILURE(toTheBoat("wolf"));  // the goat with the cabbage
    EXPECT_TRUE(crossing()->checkPending());
    // 1500 ms of the 2000 have passed. If the touch failed to cancel the check, it would fire 500
    // ms into the long hold that follows.
    g.advanceMs(1500);
    const engine::Point goat = at("goat");
    g.touch(engine::TouchPhase::Began, goat.x, goat.y, 3);
    EXPECT_FALSE(crossing()->checkPending()) << "cancelled by the touch";
    EXPECT_TRUE(crossing()->isDragging());
    EXPECT_DOUBLE_EQ(fig("goat").obj->rotation, 45) << "picked up";
    g.advanceMs(6000);
    EXPECT_FALSE(crossing()->isStopped()) << "held, the goat is safe for as long as the finger stays";
    // Let go where it was picked up, the goat is simply dropped on its own pier again. Wolf still
    // aboard, it is back with the cabbage, so the danger is the same as before.
    g.touch(engine::TouchPhase::Ended, goat.x, goat.y, 3);
    EXPECT_EQ(fig("goat").where, "r") << "back on the right pier";
    EXPECT_TRUE(crossing()->checkPending()) << "a new check for the new drop";
    // The delay starts again in full from this drop: nothing at 1900 ms, the loss by 2050 ms. Time
    // used up before the touch is not carried over.
    g.advanceMs(1900);
    EXPECT_FALSE(crossing()->isStopped());
    g.advanceMs(150);
    EXPECT_TRUE(crossing()->isStopped());
    EXPECT_EQ(storyboard::currentId(), kGoatAteCabbage);
}

TEST_F(CrossingTest, TheGoatTakenAboardInTimeSavesItFromTheWolf) {
    ASSERT_NO_FATAL_FAILURE(startPlaying());
    ASSERT_NO_FATAL_FAILURE(driveToSide(p, "r"));
    ASSERT_NO_FATAL_FAILURE(toTheBoat("goat"));
    ASSERT_NO_FATAL_FAILURE(driveToSide(p, "l"));
    ASSERT_NO_FATAL_FAILURE(dropAt("goat", cap4steps::leftPierDropX("goat")));
    ASSERT_NO_FATAL_FAILURE(driveToSide(p, "r"));
    ASSERT_NO_FATAL_FAILURE(toTheBoat("wolf"));
    ASSERT_NO_FATAL_FAILURE(driveToSide(p, "l"));
    // This drop starts the 2000 ms countdown for the wolf and the goat. The goat is picked up
    // after about 1000 ms, which cancels it.
    ASSERT_NO_FATAL_FAILURE(dropAt("wolf", cap4steps::leftPierDropX("wolf")));  // the wolf with the goat
    g.advanceMs(1000);
    ASSERT_NO_FATAL_FAILURE(toTheBoat("goat"));
    // Long enough for both the cancelled check and the one belonging to the new drop to have run.
    // With the goat in the boat, marked "c", the wolf is alone on the left and the cabbage alone
    // on the right.
    g.advanceMs(3000);
    EXPECT_FALSE(crossing()->isStopped()) << p.where();
    EXPECT_EQ(fig("goat").where, "c");
}

// ---- Sinkings and the achievement -----------------------------------------------------------------------

struct Sinking {
    // The saved count that the test seeds; the sinking it then causes brings it to this value plus
    // one.
    int before;     // ach_sinkedCount before the sinking
    bool unlocks;
};
void PrintTo(const Sinking& s, std::ostream* os) { *os << "after " << s.before; }

class Sinkings : public CrossingTest, public ::testing::WithParamInterface<Sinking> {};

TEST_P(Sinkings, TheFifthUnlocksTheAchievementAndNoOtherDoes) {
    const Sinking& s = GetParam();
    // Zero is not written, so the first case also covers a save in which the counter does not
    // exist yet.
    if (s.before) util::setVar("ach_sinkedCount", s.before);
    ASSERT_NO_FATAL_FAILURE(startPlaying());
    ASSERT_NO_FATAL_FAILURE(dropAt("goat", W() - 100));
    // The count is saved once the fall is over, so reading it directly after the drop would be too
    // early.
    g.advanceMs(600);
    EXPECT_EQ(p.savedVar("ach_sinkedCount"), s.before + 1);
    // The unlocked list is read back from storage, so the test proves that the achievement was
    // saved and not merely shown.
    const nlohmann::json unlocked = util::loadTable("unlockedAchievements.txt");
    EXPECT_EQ(achievements::isUnlocked(achievements::keyAt(9), unlocked), s.unlocks);
}

// The resulting counts are 1, 4, 5 and 6. Only the step to exactly 5 unlocks; the last case shows
// that being above 5 without the achievement does not grant it later.
INSTANTIATE_TEST_SUITE_P(Crossing, Sinkings,
                         ::testing::Values(Sinking{0, false}, Sinking{3, false}, Sinking{4, true}, Sinking{5, false}));

// ---- The drag's bounds ---------------------------------------------------------------------------------

TEST_F(CrossingTest, ADragStaysWithin100OfItsStartAboveTheWaterAndInsideTheScreen) {
    ASSERT_NO_FATAL_FAILURE(startPlaying());
    const engine::Point goat = at("goat");
    const double startX = fig("goat").obj->x;
    g.touch(engine::TouchPhase::Began, goat.x, goat.y, 3);
    g.touch(engine::TouchPhase::Moved, startX - 60, cy() - 30, 3);
    EXPECT_DOUBLE_EQ(fig("goat").obj->x, startX - 60);
    EXPECT_DOUBLE_EQ(fig("goat").obj->y, cy() - 30);
    // The sideways limit is exclusive: a finger 100 away leaves x where the last accepted move put
    // it. The height is judged separately, so it still follows the finger.
    g.touch(engine::TouchPhase::Moved, startX - 100, cy() - 40, 3);
    EXPECT_DOUBLE_EQ(fig("goat").obj->x, startX - 60) << "100 away: it stays";
    EXPECT_DOUBLE_EQ(fig("goat").obj->y, cy() - 40) << "but its height follows";
    // 99 is the first whole distance inside the limit. The finger is 40 below the centre line, and
    // the figure's height is clamped to the line instead of the move being refused.
    g.touch(engine::TouchPhase::Moved, startX - 99, cy() + 40, 3);
    EXPECT_DOUBLE_EQ(fig("goat").obj->x, startX - 99);
    EXPECT_DOUBLE_EQ(fig("goat").obj->y, cy()) << "never below the centre line";
    // The goat started at W - 30, so this point is well within 100 of its start. Only the screen's
    // edge can be the reason for the refusal, and W - 1 is accepted next.
    g.touch(engine::TouchPhase::Moved, W(), cy() - 10, 3);
    EXPECT_DOUBLE_EQ(fig("goat").obj->x, startX - 99) << "never on the screen's edge";
    g.touch(engine::TouchPhase::Moved, W() - 1, cy() - 10, 3);
    EXPECT_DOUBLE_EQ(fig("goat").obj->x, W() - 1);
    g.touch(engine::TouchPhase::Ended, W() - 40, cy() - 10, 3);
    EXPECT_EQ(fig("goat").where, "r") << "let go over the right pier";
    // The tilt from the pick-up is undone by an animation, so it is still the full 45 degrees in
    // the frame of the release and gone by 150 ms.
    EXPECT_DOUBLE_EQ(fig("goat").obj->rotation, 45) << "turning back";
    g.advanceMs(150);
    EXPECT_DOUBLE_EQ(fig("goat").obj->rotation, 0);
}

// ---- The boat ------------------------------------------------------------------------------------------

TEST_F(CrossingTest, TheBoatStaysStrictlyBetween130AndTheWidthLess130AndItsWakeFollowsBehind) {
    ASSERT_NO_FATAL_FAILURE(startPlaying());
    const auto& boat = crossing()->boat();
    const auto& wake = crossing()->wake();
    // The wake sits 40 behind the boat, on the side opposite to its heading: plus 40 when it faces
    // left, minus 40 when it faces right.
    EXPECT_DOUBLE_EQ(wake->x, boat->x + 40) << "behind a boat facing left";
    p.holdArrow("r");
    // Far more frames than needed, so the bound and not the release stops the boat. From W - 200
    // in steps of 3 it reaches W - 131 after 23 steps; a further step would give W - 128, beyond
    // the limit.
    g.advance(200);
    p.releaseArrow();
    EXPECT_LT(boat->x, W() - 130);
    EXPECT_GT(boat->x, W() - 134);
    EXPECT_DOUBLE_EQ(wake->x, boat->x - 40) << "turned right: the wake jumped behind it";
    EXPECT_DOUBLE_EQ(p.heroX(), boat->x);
    p.holdArrow("l");
    // The boat must now cross the whole lake. It again ends within one step of its bound, hence
    // the narrow window between 130 and 134.
    g.advance(300);
    p.releaseArrow();
    EXPECT_GT(boat->x, 130);
    EXPECT_LT(boat->x, 134);
    EXPECT_DOUBLE_EQ(wake->x, boat->x + 40);
    EXPECT_DOUBLE_EQ(p.heroX(), boat->x);
}

TEST_F(CrossingTest, TheActionButtonDoesNothingWhileNoLineIsShown) {
    ASSERT_NO_FATAL_FAILURE(startPlaying());
    // The action button normally serves the lines, so pressing it with none shown must neither
    // start one nor disturb the game.
    p.pressAction();
    g.advance(20);
    EXPECT_EQ(storyboard::currentId(), 0);
    EXPECT_FALSE(crossing()->isStopped());
}

// ---- The motor -----------------------------------------------------------------------------------------

TEST_F(CrossingTest, TheMotorRunsOnChannel31OnlyWhileAnArrowIsHeldAndGoesAtTheWin) {
    auto* audio = engine::recordingAudio();
    ASSERT_TRUE(audio);
    // The effects setting of 6 is what the later volume check of 0.6 relies on, so it must be set
    // before the motor is loaded.
    util::settingsTable["effetti"] = 6;
    ASSERT_NO_FATAL_FAILURE(startPlaying());
    EXPECT_FALSE(crossing()->motorLoaded()) << "loaded at the first touch of an arrow";
    EXPECT_EQ(cap4steps::plays("engineBase").back().loops, -1) << "the engine's hum meanwhile";
    p.holdArrow("r");
    ASSERT_TRUE(crossing()->motorLoaded());
    const auto motor = cap4steps::plays("motoscafo");
    ASSERT_EQ(motor.size(), 1u);
    EXPECT_EQ(motor.back().channel, 31);
    EXPECT_EQ(motor.back().loops, -1);
    EXPECT_TRUE(audio->isPlaying(31));
    EXPECT_NEAR(audio->volume(31), 0.6, 1e-9);
    g.advance(5);
    p.releaseArrow();
    // Paused, not stopped: the stream stays on its channel and can go on at the next press.
    // Starting it afresh each time would show up below as a second play.
    EXPECT_TRUE(audio->isPaused(31));
    p.holdArrow("l");
    EXPECT_TRUE(audio->isPlaying(31));
    p.releaseArrow();
    EXPECT_EQ(cap4steps::plays("motoscafo").size(), 1u) << "one stream, paused and resumed";
    ASSERT_NO_FATAL_FAILURE(cap4steps::solveCrossing(p));
    // isActive() is asked instead of isPlaying(), because a merely paused motor is also not
    // playing. The win must give the channel back.
    EXPECT_FALSE(audio->isActive(31)) << "stopped and freed at the win";
}

TEST_F(CrossingTest, LeavingTheCrossingStopsTheMotor) {
    auto* audio = engine::recordingAudio();
    ASSERT_NO_FATAL_FAILURE(startPlaying());
    // The arrow stays down through the loss, so the motor is still sounding when the game ends and
    // leaving has something real to stop.
    p.holdArrow("r");
    g.advance(3);
    ASSERT_TRUE(audio->isActive(31));
    // The boat has moved only a few steps from W - 200, so W - 100 is open water and the goat
    // falls in.
    ASSERT_NO_FATAL_FAILURE(dropAt("goat", W() - 100));  // into the lake
    p.releaseArrow();
    ASSERT_NO_FATAL_FAILURE(cap4steps::waitForRestart(p));
    EXPECT_FALSE(audio->isActive(31));
    EXPECT_TRUE(walker::isSoundOn() == false) << "the restarted crossing has its footsteps off again";
}

// ---- The win -------------------------------------------------------------------------------------------

TEST_F(CrossingTest, TheWinComesAtTheDropThenTheFarmersRoundAndHisLines) {
    ASSERT_NO_FATAL_FAILURE(startPlaying());
    // Played to the last crossing, then the win checked step by step.
    ASSERT_NO_FATAL_FAILURE(driveToSide(p, "r"));
    // The goat is the only one that may go first. Next the wolf goes over and the goat comes back
    // with the boat, then the cabbage goes over, and the goat crosses last, so it is never left
    // alone with either.
    ASSERT_NO_FATAL_FAILURE(toTheBoat("goat"));
    ASSERT_NO_FATAL_FAILURE(driveToSide(p, "l"));
    ASSERT_NO_FATAL_FAILURE(dropAt("goat", cap4steps::leftPierDropX("goat")));
    ASSERT_NO_FATAL_FAILURE(driveToSide(p, "r"));
    ASSERT_NO_FATAL_FAILURE(toTheBoat("wolf"));
    ASSERT_NO_FATAL_FAILURE(driveToSide(p, "l"));
    ASSERT_NO_FATAL_FAILURE(dropAt("wolf", cap4steps::leftPierDropX("wolf")));
    // The wolf has just been put beside the goat, which started the timed check. Taking the goat
    // up at once cancels it; a long pause here would lose the game.
    ASSERT_NO_FATAL_FAILURE(toTheBoat("goat"));
    ASSERT_NO_FATAL_FAILURE(driveToSide(p, "r"));
    ASSERT_NO_FATAL_FAILURE(dropAt("goat", cap4steps::rightPierDropX("goat")));
    // The same race on the right pier: the goat has just landed beside the cabbage, which must
    // board before 2000 ms are over.
    ASSERT_NO_FATAL_FAILURE(toTheBoat("cabbage"));
    ASSERT_NO_FATAL_FAILURE(driveToSide(p, "l"));
    ASSERT_NO_FATAL_FAILURE(dropAt("cabbage", cap4steps::leftPierDropX("cabbage")));
    ASSERT_NO_FATAL_FAILURE(driveToSide(p, "r"));
    ASSERT_NO_FATAL_FAILURE(toTheBoat("goat"));
    ASSERT_NO_FATAL_FAILURE(driveToSide(p, "l"));
    EXPECT_FALSE(crossing()->isWon());
    ASSERT_NO_FATAL_FAILURE(dropAt("goat", cap4steps::leftPierDropX("goat")));
    // The drop helper returns one frame after the release, so a frame is taken off. All times
    // below are measured from this moment.
    const double wonAt = g.nowMs() - engine::kFrameMs;  // the frame the finger let go
    EXPECT_TRUE(crossing()->isWon()) << "at the drop itself";
    EXPECT_TRUE(crossing()->isStopped());
    EXPECT_FALSE(crossing()->checkPending()) << "no check can end a won game";
    EXPECT_TRUE(walker::isSoundOn()) << "footsteps again";
    // The farmer goes off to the right and comes in from the left, round the lake.
    const auto& farmer = fig("farmer").obj;
    // Advances frame by frame to a time counted from the win. The half-frame allowance keeps
    // rounding in the clock from costing one frame too many.
    auto until = [&](double ms) {
        while (g.nowMs() < wonAt + ms - engine::kFrameMs / 2) g.advance();
    };
    until(500);
    EXPECT_GT(farmer->x, W() - 10);
    // Between the two readings he has left past the right edge and been moved to the far side. At
    // 1050 ms he has only just started inwards, hence the tolerance of 3 around -30.
    until(1050);
    EXPECT_NEAR(farmer->x, -30, 3) << "off the right edge, then at the left one";
    until(2600);
    EXPECT_DOUBLE_EQ(farmer->x, 20);
    // Readings at 2950 and 3050 ms enclose the 3000 ms pause, during which the farmer's walk,
    // finished by 2600 ms, stands without a line.
    until(2950);
    EXPECT_EQ(storyboard::currentId(), 0);
    until(3050);
    EXPECT_EQ(storyboard::currentId(), kCrossed) << "3000 ms after the win";
    const double boatX = crossing()->boat()->x;
    // Once the game is won the arrows must not drive the boat any more, though the scene is still
    // on screen and lines are being said.
    p.holdArrow("r");
    g.advance(10);
    p.releaseArrow();
    EXPECT_DOUBLE_EQ(crossing()->boat()->x, boatX) << "the boat stays where it is";
    ASSERT_TRUE(p.dismiss(kCrossed)) << p.where();
    ASSERT_TRUE(p.dismiss(kCrossed + 1)) << p.where();
    // Right after 686 he goes back round the lake: off the left edge, and in from the right.
    const double backAt = g.nowMs() - engine::kFrameMs;
    EXPECT_EQ(storyboard::currentId(), kCrossed + 2);
    while (g.nowMs() < backAt + 1050) g.advance();
    // The same journey mirrored: he reappears 30 outside the right edge and ends 20 inside it, in
    // the same 1050 and 2600 ms as before.
    EXPECT_NEAR(farmer->x, W() + 30, 3) << "off the left edge, then at the right one";
    while (g.nowMs() < backAt + 2600) g.advance();
    EXPECT_DOUBLE_EQ(farmer->x, W() - 20);
    ASSERT_TRUE(p.waitForLine(kCrossed + 2)) << p.where();
    p.tapMessage();
    ASSERT_TRUE(p.dismiss(kCrossed + 3)) << p.where();
    // Read before the next line is dismissed, to pin down the moment: the figures are still fully
    // visible here and must be gone by the time offset 5 is waited for.
    for (const char* name : {"wolf", "goat", "cabbage", "farmer"}) EXPECT_DOUBLE_EQ(fig(name).obj->alpha, 1) << name;
    ASSERT_TRUE(p.dismiss(kCrossed + 4)) << p.where();
    ASSERT_TRUE(p.waitForLine(kCrossed + 5)) << p.where();
    for (const char* name : {"wolf", "goat", "cabbage", "farmer"})
        EXPECT_DOUBLE_EQ(fig(name).obj->alpha, 0) << name << " faded out with 689";
    auto* audio = engine::recordingAudio();
    EXPECT_EQ(audio->playingOn(5), "sound/engineBase.wav") << "the engine hums";
    // Counted before the tap, because the sound belongs to the line that this tap brings up.
    const size_t kapows = cap4steps::plays("kapow").size();
    p.tapMessage();
    ASSERT_TRUE(p.waitForLine(kCrossed + 6)) << p.where();
    EXPECT_EQ(cap4steps::plays("kapow").size(), kapows + 1);
    EXPECT_EQ(audio->playingOn(5), "") << "and dies with the kapow";
    ASSERT_TRUE(p.dismiss(kCrossed + 6)) << p.where();
    // The eighth and last line; its dismissal is what leaves the crossing for the petrol station.
    ASSERT_TRUE(p.dismiss(kCrossed + 7)) << p.where();
    EXPECT_EQ(g.currentScene(), cap4::kPetrolStation.str());
    // A game won without a sinking must not create the counter, not even with a zero in it.
    EXPECT_EQ(p.savedVar("ach_sinkedCount"), nullptr);
}

}  // namespace
