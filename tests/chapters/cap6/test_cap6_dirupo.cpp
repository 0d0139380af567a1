// The cliff: with no tap needed the mayor runs to the edge, throws up his hands and falls far into
// the ravine, shrinking, while the hero follows to the brink; then the hero's line, his choice, and
// the walk away into the dark that ends in the epilogue.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "chapters/cap6/cap6.h"
#include "chapters/cap6/cap6_dirupo.h"
#include "engine/engine.h"
#include "play/conversation_menu.h"
#include "play/fields.h"
#include "play/room.h"
#include "play/storyboard.h"
#include "tests/chapters/cap6/cap6_end_steps.h"
#include "tests/chapters/cap6/cap6_steps.h"

namespace {

using namespace cap6::lines;
using Cliff = cap6::Cliff;

// Each test enters the cliff afresh through the inherited enter(), then steps game time by hand,
// so positions can be checked at known moments.
class Cap6Cliff : public cap6steps::Chapter6Test {
protected:
    // Looks the room up on each call and can give null when the current room is not the cliff, so
    // callers test it first.
    Cliff* room() { return play::currentRoomAs<Cliff>(); }
};

// Follows one run along its timeline, with the checks placed by the room's own duration constants,
// so a changed duration moves the sampling points too.
TEST_F(Cap6Cliff, TheMayorRunsOverTheEdgeAndFallsWhileTheHeroFollows) {
    ASSERT_NO_FATAL_FAILURE(enter(cap6::kCliff, "cap6_annibaleDead"));
    EXPECT_EQ(p.savedVar("lastScene"), "cap6_dirupo");
    auto* r = room();
    ASSERT_TRUE(r);
    const auto mayor = r->mayor();
    EXPECT_EQ(storyboard::currentId(), kToTheEdge);
    EXPECT_NEAR(mayor->x, 0, 15);
    EXPECT_NEAR(p.heroX(), -50, 15);
    // Taken before the fall, because wind may already have played; the later check asks for
    // exactly one more.
    const int winds = cap6steps::timesPlayed(g, "wind");
    EXPECT_EQ(cap6steps::timesPlayed(g, "slip"), 1) << "he slithers after him at once";
    const double startY = mayor->y, scale = mayor->yScale;
    // Stops halfway through the raised hands. y grows downwards, so a y below startY means he is
    // in the air.
    g.advanceMs(Cliff::kMayorRunMs + Cliff::kHandsUpMs / 2);
    EXPECT_GT(mayor->x, Cliff::kMayorRunToX) << "his hands up, leaping";
    EXPECT_LT(mayor->y, startY);
    EXPECT_EQ(mayor->sequence(), "badhandsup");
    // The other half of the raised hands, the whole fall and 100 ms to spare, so the end values
    // have settled. From the end of the run he has gone 100 + 300 = 400 across, and from startY a
    // net 500 - 50 = 450 down.
    g.advanceMs(Cliff::kHandsUpMs / 2 + Cliff::kFallMs + 100);
    EXPECT_NEAR(mayor->x, Cliff::kMayorRunToX + 100 + 300, 0.5);
    EXPECT_NEAR(mayor->y, startY - 50 + 500, 0.5) << "far down into the ravine";
    EXPECT_NEAR(mayor->rotation, 180, 0.5);
    EXPECT_NEAR(std::abs(mayor->yScale), std::abs(scale) / 4, 1e-9);
    EXPECT_EQ(cap6steps::timesPlayed(g, "wind"), winds + 1);
    EXPECT_NEAR(p.heroX(), Cliff::kHeroFirstX + Cliff::kHeroSecondBy, 0.5) << "at the brink";
    // Three seconds after he has stopped at the brink, his line.
    const double arrived = Cliff::kHeroFirstMs + Cliff::kHeroSecondMs, said = arrived + Cliff::kLooksDownMs;
    EXPECT_NE(storyboard::currentId(), kOverTheEdge);
    // The limit is in frames, 30 to the second, plus three to spare: a said of 6100 would give
    // 3000 * 30 / 1000 + 3 = 93.
    ASSERT_TRUE(g.runUntil([] { return storyboard::currentId() == kOverTheEdge; },
                           static_cast<int>((said - 3100) * 30 / 1000) + 3))
        << p.where();
    ASSERT_TRUE(p.waitForLine(kOverTheEdge)) << p.where();
    EXPECT_FALSE(play::flag(p.hero(), "walking")) << "he has stopped";
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
}

TEST_F(Cap6Cliff, ATapOnTheFirstLineOnlyPutsItAway) {
    ASSERT_NO_FATAL_FAILURE(enter(cap6::kCliff, "cap6_annibaleDead"));
    ASSERT_TRUE(p.waitForLine(kToTheEdge)) << p.where();
    p.tapMessage();
    g.advance(2);
    EXPECT_EQ(p.lineId(), 0);
    EXPECT_FALSE(personaggiConversation::showing()) << "the choice waits for the line after the fall";
    ASSERT_TRUE(p.waitForLine(kOverTheEdge, 30 * 6)) << p.where();
    // The same tap that only cleared the first line must now bring up the choice, within a second.
    p.tapMessage();
    EXPECT_TRUE(g.runUntil([] { return personaggiConversation::showing(); }, 30)) << p.where();
}

TEST_F(Cap6Cliff, EitherChoiceWalksHimAwayIntoTheDarkAndOnToTheEpilogue) {
    for (const int row : {kLookDown, kTurnAway}) {
        SCOPED_TRACE(row);
        // On the second pass the current scene is the epilogue that the first choice led to; it is
        // removed before the cliff is entered again.
        g.eng().scenes().removeScene(g.currentScene());
        ASSERT_NO_FATAL_FAILURE(enter(cap6::kCliff, ""));
        ASSERT_TRUE(p.waitForLine(kOverTheEdge, 30 * 7)) << p.where();
        p.tapMessage();
        // chooseOption is tried again each frame until it succeeds, as the menu need not be up
        // right after the tap.
        ASSERT_TRUE(g.runUntil([&] { return p.chooseOption(row); }, 30 * 2)) << p.where();
        // The lines that answer an option carry the two ids after its own, so one loop body serves
        // both choices.
        ASSERT_TRUE(p.dismiss(row + 1)) << p.where();
        ASSERT_TRUE(p.dismiss(row + 2)) << p.where();
        ASSERT_TRUE(g.runUntil([&] { return room() && room()->walkingAway(); }, 30 * 2)) << p.where();
        const double x = p.heroX();
        // Two of the fade's three seconds: long enough to see him move left, too short for the
        // scene to change.
        g.advanceMs(2000);
        EXPECT_LT(p.heroX(), x - 20) << "walking back the way he came";
        EXPECT_EQ(g.currentScene(), cap6::kCliff.name) << "the fade takes three seconds";
        ASSERT_TRUE(p.waitForScene(cap6::kEpilogue, 30 * 2)) << p.where();
        EXPECT_EQ(p.savedVar("lastScene"), "cap6_villaStanzaTortureFinale");
    }
}

}  // namespace
