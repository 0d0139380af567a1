// The music-box room and its popup: the talk that opens the box (the whole talk once, then only its
// last line), a finger turning the discs one degree a move with one click in 500 ms, the release
// that tests their pointers round the circle (358, 2 and 1 stand lined up), and the box that plays,
// gives up its hotspot and lets the hero speak ten seconds later.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "chapters/cap6/cap6.h"
#include "chapters/cap6/cap6_carillonGame.h"
#include "chapters/cap6/cap6_villaStanzaCarillon.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "play/room.h"
#include "play/walker.h"
#include "shell/util_frame.h"
#include "tests/chapters/cap6/cap6_steps.h"

namespace {

using namespace cap6::lines;
using Box = cap6::CarillonGame;

// Checks the comparison of the discs' pointers on bare numbers, then plays the room and its popup
// by touch. The fixture talks the box open, and turn() sends a whole gesture, finger down, moves
// and release, since the release is what tests the discs. The popup's result is followed back into
// the room through the saved variables, the hotspots, the shaking and the line spoken later. A box
// has to be opened before its discs can be turned, and each opening puts them back at 90, 350 and
// 120.
struct Rotations {
    double outer, middle, inner;
    bool linedUp;
};

TEST(Cap6MusicBoxDiscs, PointersWithinFiveDegreesRoundTheCircleLineUp) {
    // A row lines up when outer to middle and middle to inner are both less than five apart. In
    // 10, 14.9, 19.8 both gaps are 4.9; 180, 184, 176 fails because its last two stand 8 apart.
    const Rotations cases[] = {
        {90, 350, 120, false},  // the start
        {10, 12, 8, true},
        {10, 14.9, 19.8, true},
        {10, 15, 10, false},    // five apart is out
        {10, 10, 15, false},
        {358, 2, 1, true},      // across 0
        {1, 357, 359, true},
        {0, 360, 3, true},
        {360, 0, 356, true},
        {2, 358, 354, true},    // only neighbouring discs are compared (2 and 354 stand 8 apart)
        {180, 184, 176, false},
        {0, 180, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Box::linedUp(c.outer, c.middle, c.inner), c.linedUp) << c.outer << " " << c.middle << " " << c.inner;
    // The distance is the shorter way round, so 358 to 2 is 4 and not 356, and 180 is the largest
    // there can be.
    EXPECT_DOUBLE_EQ(Box::apart(358, 2), 4);
    EXPECT_DOUBLE_EQ(Box::apart(0, 360), 0);
    EXPECT_DOUBLE_EQ(Box::apart(90, 270), 180);
}

class Cap6MusicBox : public cap6steps::Chapter6Test {
protected:
    cap6::MusicBoxRoom* room() { return play::currentRoomAs<cap6::MusicBoxRoom>(); }
    void inTheRoom(const nlohmann::json& vars = nullptr) {
        ASSERT_NO_FATAL_FAILURE(enter(cap6::kMusicBoxRoom, cap6::kCorridor, vars));
        ASSERT_TRUE(p.waitUntilWalking()) << p.where();
        ASSERT_TRUE(room());
    }
    // The talk from the box to the popup, from its first line.
    void openTheBox(int first) {
        // `first` is the line the talk should begin with. The popup comes only after the last line
        // is dismissed, so the talk is tapped through to it and the popup is then waited for.
        ASSERT_TRUE(room()->boxSpot());
        ASSERT_TRUE(p.look(room()->boxSpot(), first)) << p.where();
        EXPECT_TRUE(room()->shaking());
        ASSERT_TRUE(p.tapUntilLine(kMusicBoxOpens)) << p.where();
        ASSERT_TRUE(p.dismiss(kMusicBoxOpens)) << p.where();
        ASSERT_TRUE(g.runUntil([] { return carillonGame::isShowing(); }, 30)) << p.where();
    }
    // Measured from the screen's centre. As y grows downwards, a growing angle goes clockwise.
    engine::Point at(double radius, double degrees) {
        const double a = degrees * std::numbers::pi / 180;
        return {engine::centerX() + radius * std::cos(a), engine::centerY() + radius * std::sin(a)};
    }
    // A finger put down in the disc's ring and moved `steps` times: clockwise (its angle growing)
    // for positive steps, held still (which turns the disc back) for negative ones; then lifted.
    void turn(Box::Disc d, int steps) {
        // Each radius has to fall in that disc's own ring: nearer the centre the touch would go to
        // a smaller disc.
        const double r = d == Box::kOuter ? 125 : d == Box::kMiddle ? 75 : 30;
        double a = 20;
        auto pt = at(r, a);
        g.touch(engine::TouchPhase::Began, pt.x, pt.y, 3);
        for (int i = 0; i < std::abs(steps); ++i) {
            // The finger goes half a degree a move while the disc goes a whole one, so the turn
            // depends on the number of moves and not on the distance. A negative count sends the
            // same point again.
            if (steps > 0) pt = at(r, a += 0.5);
            g.touch(engine::TouchPhase::Moved, pt.x, pt.y, 3);
        }
        g.touch(engine::TouchPhase::Ended, pt.x, pt.y, 3);
    }
    Box& box() { return carillonGame::get(); }
};

TEST_F(Cap6MusicBox, TheFirstTalkRunsWholeAndOpensTheBoxWithItsDiscsAtTheStart) {
    ASSERT_NO_FATAL_FAILURE(inTheRoom());
    // The box's own hotspot and two others; the solved box leaves two.
    EXPECT_EQ(room()->hotspotList()->size(), 3u);
    ASSERT_NO_FATAL_FAILURE(openTheBox(kMusicBoxTalk));
    // Saved as soon as the box has been opened, solved or not; this is what shortens the later
    // talks.
    EXPECT_EQ(p.savedVar("carillonGameTryed"), true);
    EXPECT_TRUE(p.savedVar("carillonGameDone").is_null());
    // This flag reads false while the popup is open and true once it has closed, as the tests
    // below check after the box goes.
    EXPECT_FALSE(util::isInPopupGameMode);
    for (auto [d, r] : {std::pair{Box::kOuter, 90.0}, {Box::kMiddle, 350.0}, {Box::kInner, 120.0}}) {
        ASSERT_TRUE(box().disc(d));
        EXPECT_DOUBLE_EQ(box().disc(d)->rotation, r);
        EXPECT_DOUBLE_EQ(box().area(d)->radius, Box::kRadius[d]);
    }
}

TEST_F(Cap6MusicBox, LaterTalksGoStraightToTheLastLine) {
    ASSERT_NO_FATAL_FAILURE(inTheRoom({{"carillonGameTryed", true}}));
    ASSERT_NO_FATAL_FAILURE(openTheBox(kMusicBoxOpens));
}

TEST_F(Cap6MusicBox, AFingerTurnsTheInnermostDiscUnderItOneDegreeAMoveAndClicksOnceIn500Ms) {
    ASSERT_NO_FATAL_FAILURE(inTheRoom({{"carillonGameTryed", true}}));
    ASSERT_NO_FATAL_FAILURE(openTheBox(kMusicBoxOpens));
    // Counted beforehand because the sound may already have played; only the difference matters.
    const int clicks = cap6steps::timesPlayed(g, "click");
    ASSERT_NO_FATAL_FAILURE(turn(Box::kMiddle, 6));
    EXPECT_DOUBLE_EQ(box().rotation(Box::kMiddle), 356);
    EXPECT_DOUBLE_EQ(box().rotation(Box::kOuter), 90) << "the middle ring's touch is the middle disc's";
    EXPECT_DOUBLE_EQ(box().rotation(Box::kInner), 120);
    EXPECT_EQ(cap6steps::timesPlayed(g, "click"), clicks + 1) << "six moves within 500 ms click once";
    // Over the turn's end the release brings it back into the circle.
    ASSERT_NO_FATAL_FAILURE(turn(Box::kMiddle, 10));
    // 356 and ten moves make 366, which the release turns into 6.
    EXPECT_DOUBLE_EQ(box().rotation(Box::kMiddle), 6);
    ASSERT_NO_FATAL_FAILURE(turn(Box::kInner, -3));
    EXPECT_DOUBLE_EQ(box().rotation(Box::kInner), 117);
    // The touch area turns along with the disc that is drawn.
    EXPECT_DOUBLE_EQ(box().area(Box::kInner)->rotation, 117);
    EXPECT_FALSE(box().isSolved());
    EXPECT_TRUE(p.savedVar("carillonGameDone").is_null());
}

TEST_F(Cap6MusicBox, DiscsLinedUpAcrossZeroPlayTheBoxAndTheHeroSpeaksTenSecondsLater) {
    ASSERT_NO_FATAL_FAILURE(inTheRoom());
    ASSERT_NO_FATAL_FAILURE(openTheBox(kMusicBoxTalk));
    ASSERT_NO_FATAL_FAILURE(turn(Box::kInner, -119));   // 120 -> 1
    ASSERT_NO_FATAL_FAILURE(turn(Box::kMiddle, 8));     // 350 -> 358
    // Inner and middle are now 3 apart, but the outer disc still stands at 90, so two of the three
    // are not enough.
    EXPECT_FALSE(box().isSolved());
    const int hangUps = cap6steps::timesPlayed(g, "hangUp");
    // 2 and 358 are 4 apart and 358 and 1 are 3, so this release solves the box.
    ASSERT_NO_FATAL_FAILURE(turn(Box::kOuter, -88));    // 90 -> 2
    EXPECT_TRUE(box().isSolved()) << box().rotation(Box::kOuter) << " " << box().rotation(Box::kMiddle) << " "
                                  << box().rotation(Box::kInner);
    EXPECT_EQ(cap6steps::timesPlayed(g, "hangUp"), hangUps + 1);
    EXPECT_EQ(cap6steps::timesPlayed(g, "carillonOK"), 1);
    EXPECT_EQ(p.savedVar("carillonGameDone"), true);
    // The hero can't be steered from here until the line is spoken.
    EXPECT_FALSE(walker::joystickOn);
    EXPECT_TRUE(room()->shaking());
    // Only the hotspot goes, so the box can't be opened again.
    EXPECT_FALSE(room()->boxSpot());
    EXPECT_EQ(room()->hotspotList()->size(), 2u);
    EXPECT_TRUE(room()->box()->isVisible) << "the box stays on its table";
    g.advanceMs(600);
    EXPECT_FALSE(carillonGame::isShowing());
    EXPECT_TRUE(util::isInPopupGameMode);
    // With the 600 ms above this makes 8.6 s, still before the line; the wait below covers the
    // rest of the ten seconds.
    g.advanceMs(8000);
    EXPECT_EQ(p.lineId(), 0);
    ASSERT_TRUE(p.waitForLine(kMusicBoxPlayed, 30 * 5)) << p.where();
    EXPECT_TRUE(walker::joystickOn);
    g.advanceMs(1500);
    EXPECT_FALSE(room()->shaking());
}

TEST_F(Cap6MusicBox, TheCloseButtonLeavesTheBoxAsItWasAndItOpensAgainAtTheStart) {
    ASSERT_NO_FATAL_FAILURE(inTheRoom());
    ASSERT_NO_FATAL_FAILURE(openTheBox(kMusicBoxTalk));
    // Moves the inner disc to 116, so that finding it at 120 later proves a fresh start.
    ASSERT_NO_FATAL_FAILURE(turn(Box::kInner, -4));
    ASSERT_TRUE(g.tap("exitButton"));
    g.advanceMs(600);
    EXPECT_FALSE(carillonGame::isShowing());
    EXPECT_TRUE(util::isInPopupGameMode);
    EXPECT_TRUE(p.savedVar("carillonGameDone").is_null());
    ASSERT_TRUE(room()->boxSpot());
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    // The first opening already saved that the box was tried, so this talk begins at its last
    // line.
    ASSERT_NO_FATAL_FAILURE(openTheBox(kMusicBoxOpens));
    EXPECT_DOUBLE_EQ(box().rotation(Box::kInner), 120);
}

TEST_F(Cap6MusicBox, ASolvedBoxHasNoHotspotAndTheDoorwayLeadsOn) {
    ASSERT_NO_FATAL_FAILURE(inTheRoom({{"carillonGameTryed", true}, {"carillonGameDone", true}}));
    EXPECT_FALSE(room()->boxSpot());
    EXPECT_EQ(room()->hotspotList()->size(), 2u);
    ASSERT_TRUE(p.look(engine::centerX() + 40)) << p.where();
    // Either scene counts as having gone through the doorway; the second wait begins only if the
    // first one fails.
    EXPECT_TRUE(p.waitForScene("menu") || p.waitForScene(cap6::kPianoRoom.name)) << p.where();
}

TEST_F(Cap6MusicBox, TheLeftEdgeGoesBackToTheCorridor) {
    ASSERT_NO_FATAL_FAILURE(inTheRoom());
    ASSERT_TRUE(p.look(30)) << p.where();
    EXPECT_TRUE(p.waitForScene(cap6::kCorridor.name)) << p.where();
}

}  // namespace
