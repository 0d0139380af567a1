// The chapter's end and its edges: the prologue's black-out, the coroner's tattoo popup (the snap
// at exactly 150 and 100 units, a placed piece that stays, the callback once), the rain of letters
// and faces, the knock-out's fixed time, Timmy's den (the squint, the vomit), and cutscenes in
// which nothing walks.
#include <gtest/gtest.h>

#include "chapters/cap5/cap5.h"
#include "chapters/cap5/cap5_coronerGame.h"
#include "engine/engine.h"
#include "play/conversation_menu.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "shell/util_frame.h"
#include "tests/chapters/cap5/cap5_steps.h"

namespace {

using namespace cap5steps;
using namespace cap5::lines;

// The tests here reach a late point of a cutscene through p, which taps like a player, and then
// read the scene's objects through g. Both helpers serve more than one test. toThePopup uses fatal
// assertions, so callers wrap it in ASSERT_NO_FATAL_FAILURE; without that a failed step would
// return from the helper and let the test run on.
class Cap5End : public Chapter5Test {
protected:
    // The morgue, the popup open.
    void toThePopup() {
        ASSERT_NO_FATAL_FAILURE(enter(cap5::kEnd, cap5::kInnerGarden));
        ASSERT_TRUE(p.tapUntilLine(kTattoo)) << p.where();
        ASSERT_TRUE(p.dismiss(kTattoo)) << p.where();
        // The popup's group appears some time after the line is dismissed, so the step polls for
        // up to 30 frames, about a second, instead of checking at once.
        ASSERT_TRUE(g.runUntil([] { return coronerGame::group() != nullptr; }, 30)) << p.where();
    }
    // Objects that are found by name but are off the stage are left out, so a zero means that
    // nothing of that name is showing.
    int count(const std::string& name) {
        int n = 0;
        for (const auto& o : g.findAll(name))
            if (o->isOnStage()) ++n;
        return n;
    }
};

TEST_F(Cap5End, InThePrologueATapDuringTheBlackOutClearsTheLineAndThePhotoFollows) {
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kPrologue));
    ASSERT_TRUE(p.tapUntilLine(kNurseLast)) << p.where();
    ASSERT_TRUE(p.dismiss(kNurseLast));
    // 300 ms falls inside the black-out, which is the moment the tap below has to be tried.
    g.advanceMs(300);
    EXPECT_EQ(storyboard::currentId(), kNurseLast) << "the line stays while the room goes black";
    p.tapMessage();
    g.advance(2);
    EXPECT_EQ(storyboard::currentId(), 0) << "the tap clears it";
    // The limit is counted in frames: 30 * 6 is 180 frames, or six seconds at 30 a second.
    ASSERT_TRUE(p.waitForLine(kPhoto, 30 * 6)) << p.where();
    EXPECT_DOUBLE_EQ(g.find("blackout")->alpha, 1);
    g.advanceMs(3100);
    auto nurse = g.find("nurse");
    EXPECT_DOUBLE_EQ(nurse->x, g.eng().centerX() - 120);
    // A negative xScale mirrors a sprite, so the absolute value checks the size whichever way the
    // nurse faces.
    EXPECT_DOUBLE_EQ(std::abs(nurse->xScale), 2);
    EXPECT_DOUBLE_EQ(g.find("villainsPhoto")->alpha, 1);
}

// One drop of a piece: its offset from the sheet's centre, and whether the piece should stay
// there.
struct Release {
    double dx, dy;
    bool snaps;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Release.
// Without it a failed case would print the struct as raw bytes.
void PrintTo(const Release& r, std::ostream* os) { *os << "let go at " << r.dx << ", " << r.dy << " from the centre"; }

// WithParamInterface adds the parameter to a fixture that already has a test base; TestWithParam
// would bring in a second one.
class Cap5TattooSnap : public Cap5End, public ::testing::WithParamInterface<Release> {};

TEST_P(Cap5TattooSnap, APieceSnapsWithinItsReachOfTheSheetsCentreElseGoesHome) {
    const Release& r = GetParam();
    ASSERT_NO_FATAL_FAILURE(toThePopup());
    // Pieces are numbered from 1 in dragPiece and isPlaced but from 0 in pieces(), so index 1 is
    // piece 2.
    auto piece = coronerGame::pieces()[1];
    // Home is read before the drag, because the drag moves the same object.
    const double homeX = piece->x, homeY = piece->y;
    auto sheet = coronerGame::sheet();
    ASSERT_NO_FATAL_FAILURE(dragPiece(g, 2, sheet->x + r.dx, sheet->y + r.dy));
    EXPECT_EQ(coronerGame::isPlaced(2), r.snaps);
    if (r.snaps) {
        EXPECT_DOUBLE_EQ(piece->x, sheet->x);
        EXPECT_DOUBLE_EQ(piece->y, sheet->y);
        // The scale tells the two outcomes apart as well: 0.9 for a piece on the sheet, 0.3 for
        // one back in its place.
        EXPECT_DOUBLE_EQ(piece->xScale, 0.9);
    } else {
        EXPECT_DOUBLE_EQ(piece->x, homeX);
        EXPECT_DOUBLE_EQ(piece->y, homeY);
        EXPECT_DOUBLE_EQ(piece->xScale, 0.3);
    }
}

// The reach is 150 across and 100 up or down, with the limit itself included: 150 snaps and 151
// does not, 100 snaps and 101 does not. The last case is off centre on both axes at once.
INSTANTIATE_TEST_SUITE_P(Cases, Cap5TattooSnap,
                         ::testing::Values(Release{150, 0, true}, Release{-150, 0, true}, Release{151, 0, false},
                                           Release{0, 100, true}, Release{0, -100, true}, Release{0, 101, false},
                                           Release{-40, 30, true}));

TEST_F(Cap5End, APlacedPieceStaysAndTheFourthCallsBackOnce) {
    ASSERT_NO_FATAL_FAILURE(toThePopup());
    auto sheet = coronerGame::sheet();
    EXPECT_EQ(storyboard::currentId(), 0) << "the board is empty while the pieces wait";
    p.tapMessage();
    g.advance(5);
    EXPECT_EQ(storyboard::currentId(), 0) << "and taps do nothing";
    for (int piece = 1; piece <= 3; ++piece) ASSERT_NO_FATAL_FAILURE(dragPiece(g, piece, sheet->x, sheet->y));
    // A placed piece is not taken up again.
    ASSERT_NO_FATAL_FAILURE(dragPiece(g, 1, sheet->x - 200, sheet->y));
    EXPECT_DOUBLE_EQ(coronerGame::pieces()[0]->x, sheet->x);
    g.advance(10);
    EXPECT_EQ(storyboard::currentId(), 0) << "three pieces are not the tattoo";
    // The fourth piece is dropped 3 units off on each axis, well within reach, and it alone brings
    // the next line.
    ASSERT_NO_FATAL_FAILURE(dragPiece(g, 4, sheet->x + 3, sheet->y - 3));
    ASSERT_TRUE(p.waitForLine(kTattooDone)) << p.where();
    EXPECT_TRUE(coronerGame::group()) << "the popup stays up";
    ASSERT_TRUE(p.dismiss(kTattooDone));
    ASSERT_TRUE(p.waitForLine(kTattooAfter)) << p.where();
    EXPECT_TRUE(coronerGame::group());
    ASSERT_TRUE(p.dismiss(kTattooAfter));
    ASSERT_TRUE(p.waitForLine(kTattooAfter + 1)) << p.where();
    EXPECT_FALSE(coronerGame::group()) << "the tap at 1082 takes it down";
    EXPECT_DOUBLE_EQ(storyboard::buttonsBgAlpha, 1);
}

TEST_F(Cap5End, LettersThenFacesFallEveryTenthOfASecondUntilTheStreet) {
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kEnd, cap5::kInnerGarden));
    ASSERT_TRUE(p.tapUntilLine(kTattoo)) << p.where();
    ASSERT_TRUE(p.dismiss(kTattoo));
    ASSERT_NO_FATAL_FAILURE(solveTattoo(p));
    ASSERT_TRUE(p.tapUntilLine(kPentacle)) << p.where();
    ASSERT_TRUE(p.dismiss(kPentacle));
    ASSERT_TRUE(p.waitForLine(kAnacleto)) << p.where();
    // A symbol lives 500 ms and one comes every 100 ms: about five are falling at any time.
    g.advanceMs(1000);
    const int falling = count("fallingSymbol");
    EXPECT_GE(falling, 4);
    EXPECT_LE(falling, 6);
    for (const auto& s : g.findAll("fallingSymbol")) {
        // The object's type tells the two kinds of symbol apart: a letter is a TextObject, and the
        // cast gives null for a face.
        auto t = std::dynamic_pointer_cast<engine::TextObject>(s);
        ASSERT_TRUE(t) << "letters before the faces";
        ASSERT_EQ(t->text().size(), 1u);
        EXPECT_GE(t->text()[0], 'A');
        EXPECT_LE(t->text()[0], 'U');
    }
    ASSERT_TRUE(p.tapUntilLine(kFaces + 1)) << p.where();
    // 700 ms outlasts the 500 ms life of a symbol, so the last letters are gone before the faces
    // are checked.
    g.advanceMs(700);
    for (const auto& s : g.findAll("fallingSymbol"))
        if (s->isOnStage()) {
            EXPECT_FALSE(std::dynamic_pointer_cast<engine::TextObject>(s)) << "faces now";
        }
    ASSERT_TRUE(p.dismiss(kFaces + 1));
    ASSERT_TRUE(p.dismiss(kStreet));  // the street
    g.advance(2);
    const int frozen = count("fallingSymbol");
    // 1500 ms is three lifetimes, so an unchanged count shows that nothing is added and also that
    // nothing already there runs out.
    g.advanceMs(1500);
    EXPECT_EQ(count("fallingSymbol"), frozen) << "no more symbols; those left stand still";
    EXPECT_DOUBLE_EQ(g.find("greyStreet")->alpha, 1);
}

TEST_F(Cap5End, TheChapterEndsAFixedTimeAfterTheKnockOut) {
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kEnd, cap5::kInnerGarden));
    ASSERT_NO_FATAL_FAILURE(playEnd(p));  // waits for the den
    // Again, tapping away the last line at once: the den comes at the same moment.
    g.eng().scenes().removeScene(cap5::kDen);
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kEnd, cap5::kInnerGarden));
    ASSERT_TRUE(p.tapUntilLine(kTattoo)) << p.where();
    ASSERT_TRUE(p.dismiss(kTattoo));
    ASSERT_NO_FATAL_FAILURE(solveTattoo(p));
    ASSERT_TRUE(p.tapUntilLine(kStreet)) << p.where();
    ASSERT_TRUE(p.dismiss(kStreet));
    ASSERT_TRUE(p.waitForLine(kStreetLine, 30 * 10)) << p.where();
    // The clock starts when the street line appears, and both lines after it are tapped away at
    // once, the shortest way a player can take.
    const double t0 = g.nowMs();
    p.tapMessage();
    ASSERT_TRUE(p.waitForLine(kKnockOut)) << p.where();
    p.tapMessage();
    ASSERT_TRUE(p.waitForScene(cap5::kDen, 30 * 8)) << p.where();
    // 5750 ms, give or take 120 ms, which is between three and four frames at 30 a second.
    EXPECT_NEAR(g.nowMs() - t0, 5750, 120);
}

TEST_F(Cap5End, NothingWalksInTheCutscenes) {
    for (const play::SceneId& scene : {cap5::kPrologue, cap5::kEnd, cap5::kDen}) {
        SCOPED_TRACE(scene);
        ASSERT_NO_FATAL_FAILURE(enter(scene, cap5::kInnerGarden));
        g.advanceMs(2500);
        EXPECT_TRUE(walker::walkers()->empty()) << "nobody follows the arrows";
        EXPECT_EQ(storyboard::focusedItem, nullptr) << "nothing to act on";
        // Each scene is removed before the next is entered, so its objects cannot colour the next
        // pass.
        g.eng().scenes().removeScene(scene);
    }
}

TEST_F(Cap5End, InTheDenOnlyTheSquintHalfClosesTheEyesAgain) {
    // Both passes take the same path up to the second menu, where the choice is the one
    // difference.
    for (int second : {kSquint, kReveal}) {
        SCOPED_TRACE(second);
        ASSERT_NO_FATAL_FAILURE(enter(cap5::kDen, cap5::kEnd));
        ASSERT_TRUE(p.waitForLine(kDenFirst, 30 * 3)) << p.where();
        EXPECT_DOUBLE_EQ(g.find("timmyFace")->fill.r, 0) << "a black figure";
        ASSERT_TRUE(p.dismiss(kDenFirst));
        ASSERT_TRUE(g.runUntil([] { return personaggiConversation::rowOf(kMenuA1) != nullptr; }, 30 * 7));
        auto lid = g.find("upperEyelid");
        // The lid's yScale is its height: 0.01 is a sliver, so the eyes are open, and 0.25 is the
        // half-closed squint.
        EXPECT_NEAR(lid->yScale, 0.01, 1e-9) << "open";
        g.advance(2);
        ASSERT_TRUE(p.chooseOption(kMenuA2));
        // An option's own id is followed by the ids of its two lines, here kMenuA2 + 1 and kMenuA2
        // + 2.
        ASSERT_TRUE(p.dismiss(kMenuA2 + 1));
        ASSERT_TRUE(p.dismiss(kMenuA2 + 2));
        ASSERT_TRUE(g.runUntil([=] { return personaggiConversation::rowOf(second) != nullptr; }, 30 * 2));
        g.advance(2);
        ASSERT_TRUE(p.chooseOption(second));
        ASSERT_TRUE(p.dismiss(second + 1));
        ASSERT_TRUE(p.dismiss(second + 2));
        g.advanceMs(1200);
        // The lid is caught 1200 ms after the last line, while the squint holds; two seconds later
        // both choices have come to the same open eyes and lit face.
        EXPECT_NEAR(lid->yScale, second == kSquint ? 0.25 : 0.01, 1e-9);
        g.advanceMs(2000);
        EXPECT_DOUBLE_EQ(g.find("timmyFace")->fill.r, 1) << "Timmy in the light";
        EXPECT_NEAR(lid->yScale, 0.01, 1e-9);
        g.eng().scenes().removeScene(cap5::kDen);
    }
}

TEST_F(Cap5End, BothLastQuestionsMakeTimmySick) {
    for (int question : {kVomit1, kVomit2}) {
        SCOPED_TRACE(question);
        ASSERT_NO_FATAL_FAILURE(enter(cap5::kDen, cap5::kEnd));
        ASSERT_TRUE(p.dismiss(kDenFirst, 30 * 3));
        for (int id : {kMenuA1, kReveal}) {
            ASSERT_TRUE(g.runUntil([=] { return personaggiConversation::rowOf(id) != nullptr; }, 30 * 7));
            g.advance(2);
            ASSERT_TRUE(p.chooseOption(id));
            ASSERT_TRUE(p.dismiss(id + 1));
            ASSERT_TRUE(p.dismiss(id + 2));
        }
        ASSERT_TRUE(p.tapUntilLine(kMenuC)) << p.where();
        ASSERT_TRUE(p.dismiss(kMenuC));
        ASSERT_TRUE(g.runUntil([=] { return personaggiConversation::rowOf(question) != nullptr; }, 30 * 3));
        EXPECT_TRUE(g.find("timmyStanding")) << "the two stand by now";
        g.advance(2);
        ASSERT_TRUE(p.chooseOption(question));
        g.advance(3);
        EXPECT_GT(count("vomit"), 0) << "at once, while the answers play";
        // Two hundred drops, one a frame (a 10 ms timer fires at most once a frame), each gone after
        // its 400 ms flight.
        g.advanceMs(200 * 1000 / 30.0 + 500);
        EXPECT_EQ(count("vomit"), 0);
        g.eng().scenes().removeScene(cap5::kDen);
    }
}

}  // namespace
