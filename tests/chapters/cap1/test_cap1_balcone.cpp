// The balcony "cap1_balcone": how the hero comes out by the previous scene, the first step that
// starts the chase, the owl that hoots until it is sent away, and the two windows.
#include <gtest/gtest.h>

#include "chapters/cap1/cap1_balcone.h"
#include "engine/engine.h"
#include "play/fields.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "shell/util.h"
#include "tests/chapters/cap1/cap1_steps_second_half.h"

namespace {

using cap1::Balcony;

// Tests choose the balcony's behaviour through the previous scene and the saved values they pass
// to enter(). Both accessors read the running game on each call, so they stay right after a change
// of scene or a second enter().
class BalconyTest : public cap1second::SecondHalfTest {
protected:
    Balcony* balcony() { return play::currentRoomAs<cap1::Balcony>(); }
    double W() { return g.eng().contentWidth(); }
};

// ---- Coming out ------------------------------------------------------------------------------------

struct ComingOut {
    const char* what;
    const char* prev;
    nlohmann::json vars;
    int line;           // the line said at once (0: he walks at once)
    bool walksIn;       // from the bathroom: from x 100 to 150, facing right
    bool landing;       // the effect "landingIn"
};

void PrintTo(const ComingOut& c, std::ostream* os) { *os << c.what; }

class BalconyEntryTest : public BalconyTest, public ::testing::WithParamInterface<ComingOut> {};

// A case ends in one of three ways: held by a line at the right window, walking in from the left
// one, or free at once at the right one. The sound and the theme are checked for all three.
TEST_P(BalconyEntryTest, ComesOutByThePreviousScene) {
    const ComingOut c = GetParam();
    ASSERT_NO_FATAL_FAILURE(enter(cap1::kBalcony, c.prev, c.vars));
    ASSERT_TRUE(balcony());
    EXPECT_EQ(cap1second::timesPlayed("landingIn"), c.landing ? 1 : 0) << c.what;
    EXPECT_EQ(p.savedVar("theme"), util::amb_windy);
    // This branch returns early because the checks at the end expect a hero who can walk and no
    // line on the board.
    if (c.line) {
        EXPECT_EQ(storyboard::currentId(), c.line) << c.what;
        EXPECT_FALSE(walker::canWalk);
        EXPECT_DOUBLE_EQ(p.heroX(), W() - 70);
        return;
    }
    if (c.walksIn) {
        // The tolerance of 2 allows for the walk having begun during the frame enter() runs.
        EXPECT_NEAR(p.heroX(), 100, 2) << "out of the left window, at the start of his walk";
        EXPECT_EQ(play::text(p.hero(), "dir"), "r");
        EXPECT_TRUE(util::currentFader()) << "the balcony fades in";
        // This wait has to fail, and it uses up its 30 frames. The next one allows 60 more, so the
        // walk must last more than 30 and at most 90 frames.
        EXPECT_FALSE(p.waitUntilWalking(30)) << "not during the walk";
        ASSERT_TRUE(p.waitUntilWalking(30 * 2));
        EXPECT_DOUBLE_EQ(p.heroX(), 150);
    } else {
        ASSERT_TRUE(p.waitUntilWalking(2)) << "he walks at once: " << c.what;
        EXPECT_DOUBLE_EQ(p.heroX(), W() - 70) << "by the right window: " << c.what;
        EXPECT_FALSE(util::currentFader());
    }
    EXPECT_FALSE(storyboard::tapEnabled()) << "no line: " << c.what;
    EXPECT_EQ(balcony()->dialogueCursor(), 0);
}

// The six cases together fix the rules: 212 is said only on the first way out of the top room, the
// walk belongs to the bathroom alone, and the landing is heard after a window but not after the
// chase or on Continue.
INSTANTIATE_TEST_SUITE_P(
    Balcony, BalconyEntryTest,
    ::testing::Values(ComingOut{"the first step out of the top room", "cap1_topRoom", nullptr, 212, false, true},
                      ComingOut{"out of the top room after the chase", "cap1_topRoom", {{"timmyRunDone", true}}, 0,
                                false, true},
                      ComingOut{"out of the top room after the bathroom", "cap1_topRoom", {{"bagnoVisited", true}}, 0,
                                false, true},
                      ComingOut{"out of the bathroom", "cap1_bagno", {{"timmyRunDone", true}}, 0, true, true},
                      ComingOut{"back from the chase", "cap1_timmyRun", {{"timmyRunDone", true}}, 0, false, false},
                      ComingOut{"Continue", "", nullptr, 0, false, false}),
    [](const ::testing::TestParamInfo<ComingOut>& info) { return "case" + std::to_string(info.index); });

// ---- The first step out ------------------------------------------------------------------------------

TEST_F(BalconyTest, TheFirstStepOutSays212And166AndFadesIntoTheChase) {
    ASSERT_NO_FATAL_FAILURE(enter(cap1::kBalcony, "cap1_topRoom"));
    ASSERT_TRUE(p.dismiss(212)) << p.where();
    ASSERT_TRUE(p.waitForLine(166)) << p.where();
    p.tapMessage();
    ASSERT_TRUE(balcony()->isFadingToChase());
    const auto fader = util::currentFader();
    ASSERT_TRUE(fader);
    EXPECT_FALSE(walker::canWalk) << "the tap does nothing else";
    // More taps during the fade start nothing new; line 166 stays up.
    g.advanceMs(600);
    p.tapMessage();
    p.tapMessage();
    // The same fader object as before the extra taps: a restarted fade would have made another
    // one.
    EXPECT_EQ(util::currentFader(), fader);
    EXPECT_EQ(storyboard::currentId(), 166);
    // Now 2600 ms into the fade the balcony is still the scene; the chase must follow within the
    // next 30 frames.
    g.advanceMs(2000);
    EXPECT_EQ(g.currentScene(), cap1::kBalcony);
    ASSERT_TRUE(p.waitForScene("cap1_timmyRun", 30)) << p.where();
}

// ---- The owl ----------------------------------------------------------------------------------------

TEST_F(BalconyTest, TheOwlHootsEvery201FramesUntilItIsSentAway) {
    ASSERT_NO_FATAL_FAILURE(enter(cap1::kBalcony, "cap1_timmyRun", {{"timmyRunDone", true}}));
    // The count runs from the room's first frame (already run by enter): hoots at 201 and 402.
    g.advance(199);
    // enter() ran frame 1, so 199 more make 200 and the next is the hoot at 201. Another 200 reach
    // 401, still one hoot, and one more gives the second at 402.
    EXPECT_EQ(cap1second::timesPlayed("owl"), 0);
    g.advance(1);
    EXPECT_EQ(cap1second::timesPlayed("owl"), 1);
    g.advance(200);
    EXPECT_EQ(cap1second::timesPlayed("owl"), 1);
    g.advance(1);
    EXPECT_EQ(cap1second::timesPlayed("owl"), 2);
    EXPECT_EQ(balcony()->hootCount(), 2);

    // Kept in a local because the checks below follow this very sprite after it has left the
    // hotspot list.
    const auto owl = balcony()->owl();
    ASSERT_TRUE(p.lookAndDismiss(balcony()->owlSpot(), 208)) << p.where();
    EXPECT_TRUE(balcony()->owlGone());
    EXPECT_EQ(owl->sequence(), "vola");
    EXPECT_EQ(cap1second::timesPlayed("flapping"), 1);
    for (const auto& h : *balcony()->hotspotList()) EXPECT_NE(h->obj, owl) << "no longer something to look at";
    // Long enough for the flight to end, so y can be compared exactly.
    g.advanceMs(2100);
    EXPECT_DOUBLE_EQ(owl->y, -100);
    // Counted only now, as a hoot may have fallen due while he walked over to look. The 450 frames
    // that follow hold two full periods (402), so an owl still counting would be heard.
    const long hoots = cap1second::timesPlayed("owl");
    g.advance(450);
    EXPECT_EQ(cap1second::timesPlayed("owl"), hoots) << "a gone owl is silent";

    // It is back on the next visit.
    ASSERT_NO_FATAL_FAILURE(enter(cap1::kBalcony, "cap1_timmyRun"));
    ASSERT_TRUE(balcony());
    EXPECT_FALSE(balcony()->owlGone());
    EXPECT_TRUE(balcony()->owlSpot());
    // Asked of the new room: the local owl above still points to the bird of the earlier visit.
    EXPECT_EQ(balcony()->owl()->sequence(), "stay");
}

// ---- The windows -------------------------------------------------------------------------------------

TEST_F(BalconyTest, TheWindowsLeadIntoTheTwoRooms) {
    ASSERT_NO_FATAL_FAILURE(enter(cap1::kBalcony, "cap1_timmyRun", {{"timmyRunDone", true}}));
    ASSERT_TRUE(p.lookAndDismiss(balcony()->rightWindowSpot(), 210)) << p.where();
    ASSERT_TRUE(p.waitForScene("cap1_topRoom", 5)) << p.where();
    // Arriving from the chase makes no landing sound, so this one belongs to going through the
    // window.
    EXPECT_EQ(cap1second::timesPlayed("landingIn"), 1);

    ASSERT_NO_FATAL_FAILURE(enter(cap1::kBalcony, "cap1_timmyRun"));
    ASSERT_TRUE(p.lookAndDismiss(balcony()->leftWindowSpot(), 209)) << p.where();
    ASSERT_TRUE(p.waitForScene("cap1_bagno", 5)) << p.where();
    // The count runs on over the second enter(), so 2 means the left window added exactly one.
    EXPECT_EQ(cap1second::timesPlayed("landingIn"), 2);
}

}  // namespace
