// The third corridor: the crowd of a hundred old ladies under each tilt of the device and with no
// accelerometer at all, the tilt held off until the hero's line has been tapped, the sound of a
// new slide, the chandelier's swing, the ladies blocking the hero, and a lady lifted and put down.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "chapters/cap5/cap5.h"
#include "engine/engine.h"
#include "engine/sensors.h"
#include "play/fields.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "shell/achievements.h"
#include "shell/util_frame.h"
#include "shell/util_storage.h"
#include "tests/chapters/cap5/cap5_steps.h"

namespace {

using namespace cap5steps;
using namespace cap5::lines;

// Drives the third corridor with touches, gravity readings and counted frames, then compares
// positions, rotations and sounds with exact numbers. The helpers build on each other: arrive()
// finds the ladies and leaves the hero's line on the board, tapTheLine() makes the tilt work, and
// clearTheWay() slides the crowd past the right edge so that one lady can be brought back and
// tested alone. achieved() reads the same achievement that the first corridor's drops unlock,
// which the last test relies on.
bool achieved() { return achievements::isUnlocked(achievements::keyAt(14), util::getUnlockedAchievements()); }

class Cap5Corridor3 : public Chapter5Test {
protected:
    // In from the stairs; the hero's line is on the board.
    void arrive() {
        ASSERT_NO_FATAL_FAILURE(enter(cap5::kCorridor3, cap5::kCorridor2));
        ASSERT_TRUE(p.waitForLine(kCrowd)) << p.where();
        ladies = g.findAll("crowdLady");
        ASSERT_EQ(ladies.size(), 100u);
    }
    // The line tapped away: the tilt works from now on, and the hero walks.
    void tapTheLine() {
        ASSERT_TRUE(p.dismiss(kCrowd)) << p.where();
        ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    }
    // Copies the values in the order of objs, so that a later frame can be compared piece by piece
    // at the same index.
    std::vector<double> xs(const std::vector<engine::DisplayObjectPtr>& objs) const {
        std::vector<double> v;
        for (const auto& o : objs) v.push_back(o->x);
        return v;
    }
    std::vector<engine::DisplayObjectPtr> furniture() const {
        std::vector<engine::DisplayObjectPtr> v = {g.find("cabinet"), g.find("plant")};
        for (const auto& c : g.findAll("chair")) v.push_back(c);
        return v;
    }
    // Everyone slid off to the right and the device level again.
    void clearTheWay() {
        // Negative gravity slides right at 5 units a frame, so 220 frames carry each lady at least
        // 1100. The line must be tapped away first, or the reading does nothing and the check
        // below fails.
        tilt(g, -0.9);
        g.advance(220);
        // Without this the ladies would go on sliding through the rest of the test.
        tilt(g, 0);
        for (const auto& l : ladies) ASSERT_GT(l->x, g.eng().contentWidth());
    }
    std::vector<engine::DisplayObjectPtr> ladies;
};

struct TiltCase {
    std::optional<double> gravity;  // none: the device sends no readings at all
    int slide;                      // -1 left, +1 right, 0 the ladies shuffle
};

class Cap5CrowdTilt : public Cap5Corridor3, public ::testing::WithParamInterface<TiltCase> {};

// Gravity beyond 0.3 either way starts a slide, against its sign: 0.9 goes left, -0.9 right.
// Exactly 0.3 still counts as level.
TEST_P(Cap5CrowdTilt, TheCrowdSlidesLeaningWithTheFurnitureOrShufflesWhenLevel) {
    ASSERT_NO_FATAL_FAILURE(arrive());
    ASSERT_NO_FATAL_FAILURE(tapTheLine());
    const TiltCase c = GetParam();
    auto chandelier = g.find("chandelier");
    ASSERT_TRUE(chandelier);
    // Comes before the positions are read, because tilt() runs a frame of its own whose slide
    // would otherwise count as an eleventh.
    if (c.gravity) tilt(g, *c.gravity);
    const auto ladiesBefore = xs(ladies);
    const auto pieces = furniture();
    ASSERT_EQ(pieces.size(), 4u);
    const auto piecesBefore = xs(pieces);
    // Fewer than the 51 frames between shuffles, so a level crowd shows at most one step of 5,
    // while a slide shows 50.
    constexpr int kFrames = 10;
    g.advance(kFrames);
    for (size_t i = 0; i < ladies.size(); ++i) {
        const double dx = ladies[i]->x - ladiesBefore[i];
        if (c.slide != 0) {
            EXPECT_DOUBLE_EQ(dx, 5.0 * kFrames * c.slide) << "lady " << i + 1;
            EXPECT_DOUBLE_EQ(ladies[i]->rotation, 20.0 * c.slide);
        } else {
            // A shuffle every 51 frames, the way she faces.
            const double way = play::text(ladies[i], "dir") == "r" ? 5 : -5;
            EXPECT_TRUE(dx == 0 || dx == way) << "lady " << i + 1 << " moved " << dx;
            EXPECT_DOUBLE_EQ(ladies[i]->rotation, 0);
        }
    }
    // The furniture slides at a fifth of the ladies' speed, 10 units against their 50.
    for (size_t i = 0; i < pieces.size(); ++i) EXPECT_DOUBLE_EQ(pieces[i]->x - piecesBefore[i], 1.0 * kFrames * c.slide);
    // The chandelier has no level range: at 0.3 the crowd only shuffles, yet it hangs at 0.3 * 45
    // = 13.5 degrees.
    EXPECT_DOUBLE_EQ(chandelier->rotation, c.gravity.value_or(0) * 45);
}

INSTANTIATE_TEST_SUITE_P(Gravity, Cap5CrowdTilt,
                         ::testing::Values(TiltCase{0.9, -1}, TiltCase{0.31, -1}, TiltCase{0.3, 0}, TiltCase{0.0, 0},
                                           TiltCase{-0.3, 0}, TiltCase{-0.31, 1}, TiltCase{-0.9, 1},
                                           TiltCase{std::nullopt, 0}));

TEST_F(Cap5Corridor3, InTheShuffleEachLadyStepsFiveEvery51Frames) {
    ASSERT_NO_FATAL_FAILURE(arrive());
    ASSERT_NO_FATAL_FAILURE(tapTheLine());
    const auto before = xs(ladies);
    // One full period, so exactly one step falls inside it wherever in the period a lady starts.
    g.advance(51);
    for (size_t i = 0; i < ladies.size(); ++i) {
        const double way = play::text(ladies[i], "dir") == "r" ? 5 : -5;
        EXPECT_DOUBLE_EQ(ladies[i]->x - before[i], way) << "lady " << i + 1;
    }
}

TEST_F(Cap5Corridor3, TheTiltDoesNothingUntilTheHerosLineIsTapped) {
    ASSERT_NO_FATAL_FAILURE(arrive());
    EXPECT_FALSE(walker::canWalk && !storyboard::narrationOn) << "he does not walk yet";
    tilt(g, -0.9);
    const auto before = xs(ladies);
    g.advance(10);
    // A slide would have moved them 50 by now; a single shuffle is 5.
    for (size_t i = 0; i < ladies.size(); ++i) EXPECT_LE(std::abs(ladies[i]->x - before[i]), 5);
    EXPECT_DOUBLE_EQ(g.find("chandelier")->rotation, 0);
    ASSERT_NO_FATAL_FAILURE(tapTheLine());
    g.advance(5);
    // 10 units leave room for two shuffles. Had the earlier reading been stored, these five frames
    // alone would have added 25.
    EXPECT_LE(std::abs(ladies[0]->x - before[0]), 10) << "the reading before the tap is not kept";
    tilt(g, -0.9);
    const double x = ladies[0]->x;
    g.advance(4);
    EXPECT_DOUBLE_EQ(ladies[0]->x, x + 20);
}

TEST_F(Cap5Corridor3, EachNewSlideMakesTheLadiesCryOut) {
    ASSERT_NO_FATAL_FAILURE(arrive());
    ASSERT_NO_FATAL_FAILURE(tapTheLine());
    const int before = timesPlayed("oldwoman");
    // Only the start of a slide cries: -0.9 does, -0.8 carries on the same way silently, 0.9 does,
    // 0.0 is level, 0.9 does again, 0.2 is level and -0.5 does, which makes four.
    for (double gy : {-0.9, -0.8, 0.9, 0.0, 0.9, 0.2, -0.5}) tilt(g, gy);
    EXPECT_EQ(timesPlayed("oldwoman"), before + 4) << "right, left, left again after level, right";
}

TEST_F(Cap5Corridor3, SlidOutOfTheWayTheLadiesLetTheHeroReachTheFourthCorridor) {
    ASSERT_NO_FATAL_FAILURE(arrive());
    ASSERT_NO_FATAL_FAILURE(tapTheLine());
    ASSERT_NO_FATAL_FAILURE(clearTheWay());
    // Level again, they shuffle once more.
    const double x = ladies[0]->x;
    g.advance(51);
    EXPECT_NE(ladies[0]->x, x);
    ASSERT_TRUE(p.walkTo(g.eng().contentWidth() - 30)) << p.where();
    p.pressAction();
    ASSERT_TRUE(p.waitForScene(cap5::kCorridor4.name)) << p.where();
    EXPECT_EQ(p.savedVar("lastScene"), cap5::kCorridor4.name);
}

TEST_F(Cap5Corridor3, ALadyLessThan25AheadHoldsTheHero) {
    ASSERT_NO_FATAL_FAILURE(arrive());
    ASSERT_NO_FATAL_FAILURE(tapTheLine());
    ASSERT_NO_FATAL_FAILURE(clearTheWay());
    auto lady = ladies.back();
    const double heroX = p.heroX();  // he faces right, as he came in
    // Held and free distances alternate, so a flag left over from the one before would fail. Both
    // limits are exclusive: 24 and 1 hold him, 25 and 0 do not.
    for (double ahead : {24.0, 25.0, 1.0, 0.0}) {
        SCOPED_TRACE(ahead);
        lady->x = heroX + ahead;
        g.advance();
        EXPECT_EQ(play::flag(p.hero(), "stay"), ahead > 0 && ahead < 25);
    }
}

TEST_F(Cap5Corridor3, ALiftedLadyFollowsTheFingerAndFallsBackIn500Ms) {
    ASSERT_NO_FATAL_FAILURE(arrive());
    ASSERT_NO_FATAL_FAILURE(tapTheLine());
    ASSERT_NO_FATAL_FAILURE(clearTheWay());
    auto lady = ladies.back();
    lady->x = 300;
    // The floor is worked out from the hero's height here, where the first corridor uses the
    // lady's own.
    const double floorY = util::bottom() - p.hero()->height() / 2 - 2;
    g.advance();
    const engine::Point c = harness::Game::centreOf(*lady);
    g.touch(engine::TouchPhase::Began, c.x, c.y, 7);
    // Sliding on in the hand: each move brings her back under the finger, and the frame's slide
    // carries her on 5.
    tilt(g, -0.9);
    g.advance(3);
    // Four slides, since tilt() runs one frame before these three.
    EXPECT_DOUBLE_EQ(lady->x, 300 + 4 * 5);
    g.touch(engine::TouchPhase::Moved, 250, floorY - 90, 7);
    EXPECT_DOUBLE_EQ(lady->x, 250 + 5);
    EXPECT_DOUBLE_EQ(lady->y, floorY - 90);
    EXPECT_DOUBLE_EQ(lady->rotation, 20);
    tilt(g, 0);
    g.touch(engine::TouchPhase::Moved, 260, floorY + 40, 7);
    EXPECT_DOUBLE_EQ(lady->y, floorY - 90) << "never pushed into the floor";
    g.touch(engine::TouchPhase::Ended, 260, floorY + 40, 7);
    const double let = g.nowMs();
    ASSERT_TRUE(g.runUntil([&] { return lady->y == floorY; }, 30));
    // The time does not depend on the height: 90 units here and 5 units below both take 500 ms,
    // while in the first corridor a higher fall lasts longer. The slack of 40 ms is a little over
    // one frame.
    EXPECT_NEAR(g.nowMs() - let, 500, 40);
    ASSERT_TRUE(p.waitForLine(kLadyPutDown, 30 * 5)) << p.where();
    ASSERT_TRUE(p.dismiss(kLadyPutDown)) << p.where();
    // From low down it takes as long.
    liftAndDrop(g, lady, 300, floorY - 5);
    const double low = g.nowMs();
    ASSERT_TRUE(g.runUntil([&] { return lady->y == floorY; }, 30));
    EXPECT_NEAR(g.nowMs() - low, 500, 40);
}

TEST_F(Cap5Corridor3, ACancelledTouchIsNoDropAndTheCountIsApartFromTheFirstCorridor) {
    // Nine put down in the first corridor count for nothing here.
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kCorridor, cap5::kNightReception));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    auto first = g.find("oldLady");
    // Nine, so that a count carried over between the corridors would make the first drop below the
    // tenth.
    for (int i = 0; i < 9; ++i) liftAndDrop(g, first, 300, util::bottom() - 100);
    ASSERT_NO_FATAL_FAILURE(arrive());
    ASSERT_NO_FATAL_FAILURE(tapTheLine());
    ASSERT_NO_FATAL_FAILURE(clearTheWay());
    auto lady = ladies.back();
    lady->x = 300;
    g.advance();
    const double floorY = util::bottom() - p.hero()->height() / 2 - 2;
    // The last argument ends the touch as cancelled, which the first corridor counts as putting
    // her down.
    liftAndDrop(g, lady, 300, floorY - 60, true);
    ASSERT_TRUE(g.runUntil([&] { return lady->y == floorY; }, 30)) << "a cancelled lift still lets her down";
    g.advance(30);
    EXPECT_EQ(storyboard::currentId(), 0) << "but it is no drop";
    // Had the cancelled lift counted, the last of these nine would be the tenth and unlock too
    // soon. The loop does not wait for landings, because a drop counts when she is let go.
    for (int i = 0; i < 9; ++i) liftAndDrop(g, lady, 300, floorY - 60);
    EXPECT_FALSE(achieved());
    liftAndDrop(g, lady, 300, floorY - 60);
    EXPECT_TRUE(achieved());
}

}  // namespace
