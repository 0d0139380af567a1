// The playground "cap4_lagoParcogiochi": the walk in talking, the newspaper, and the rocking toy's
// memory played through: the boys fade in on the carousel in sepia, it spins (the seated boys wrap
// round it), Tony's push, the scream, the whirl that flings them away, the slide to the right-hand
// part and the walk out behind the two ladies, towards the vision.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/filter.h"
#include "play/room.h"
#include "tests/chapters/cap4/cap4_steps.h"

namespace {

using namespace cap4::lines;
using cap4steps::plays;

// Plays the playground scene from the walk in to the way out, tapping lines through p, advancing
// time through g and reading positions, filters and sounds back from the room. arrive brings the
// hero to the point where he may walk, and intoTheMemory goes on from there to the first line of
// the memory, so it has to be called second. The later steps hang on the dialogue: reaching a
// given line is what shows that the matching change of speed, pose or position is due. Positions
// to be compared are therefore stored before the tap or advance that alters them.
class Playground : public cap4steps::Chapter4Test {
protected:
    void SetUp() override { cap4steps::standIn(g, cap4::kEliseoCabin); }
    // Ends only when walking is allowed, since the hotspots are tried right after it. Both arrival
    // lines must be tapped away in order for that.
    void arrive(const std::string& from = cap4::kEliseoCabin.name) {
        ASSERT_NO_FATAL_FAILURE(enter(cap4::kPlayground, from));
        EXPECT_EQ(p.lineId(), kPlaygroundArrival) << "said at once";
        ASSERT_TRUE(p.dismiss(kPlaygroundArrival)) << p.where();
        ASSERT_TRUE(p.dismiss(kPlaygroundArrival + 1)) << p.where();
        ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    }
    // The adult detective (the boy on the carousel answers to his name too).
    static double heroX() { return play::currentRoom()->heroObject()->x; }
    static cap4::PlaygroundView* view() { return play::currentRoomAs<cap4::PlaygroundView>(); }
    // Gives 0 for a missing object and for one without a filter, just as for a filter whose
    // intensity has come down to 0.
    double sepiaOf(const std::string& name) const {
        auto obj = g.find(name);
        if (!obj || !obj->filter()) return 0;
        return obj->filter()->param("intensity");
    }
    // From the walk in: the toy's comment tapped away and the 3 s of the fade-in, to line 747.
    void intoTheMemory() {
        ASSERT_TRUE(p.look(engine::centerX(), kRockingToy)) << p.where();
        p.tapMessage();
        // 240 frames, about 8 s, leave ample room for the 3 s fade that has to finish before the
        // line comes.
        ASSERT_TRUE(p.waitForLine(kMemoryFirst, 30 * 8)) << p.where();
    }
};

TEST_F(Playground, HeWalksInFromTheLeftTalkingWhicheverWayHeCame) {
    // Both ways in run the same checks in one test; the trace names the failing one, with
    // "Continue" for the entry that has no previous scene.
    for (const std::string& from : {std::string(cap4::kEliseoCabin.name), std::string()}) {
        SCOPED_TRACE(from.empty() ? "Continue" : from);
        ASSERT_NO_FATAL_FAILURE(enter(cap4::kPlayground, from));
        EXPECT_LT(heroX(), engine::centerX() - 100) << "at the left edge";
        EXPECT_EQ(p.lineId(), kPlaygroundArrival) << "said at once";
        ASSERT_TRUE(p.dismiss(kPlaygroundArrival)) << p.where();
        ASSERT_TRUE(p.dismiss(kPlaygroundArrival + 1)) << p.where();
        ASSERT_TRUE(p.waitUntilWalking()) << "the tap after 745 lets him walk; " << p.where();
        EXPECT_EQ(p.savedVar("lastScene"), "cap4_lagoParcogiochi");
        EXPECT_EQ(p.savedVar("walkingFileName"), "jr_walk_outside");
        EXPECT_EQ(p.savedVar("theme"), "amb_wood");
        for (const char* boy : {"youngTony", "youngJunior", "youngTimmy", "youngTommy"})
            EXPECT_FALSE(g.find(boy)->isVisible) << boy << " waits for the memory";
    }
}

TEST_F(Playground, TheNewspaperHasItsCommentAndToninoPacesUpAndDown) {
    ASSERT_NO_FATAL_FAILURE(arrive());
    ASSERT_TRUE(p.look(p.hotspot("newspaper"), kPlaygroundNewspaper)) << p.where();
    p.tapMessage();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    auto tonino = g.find("tonino");
    ASSERT_TRUE(tonino);
    double lo = tonino->x, hi = tonino->x;
    // Eleven seconds of frames are meant to take in both ends of his path, wherever on it he is
    // when the sampling begins; lo and hi widen from that position.
    for (int i = 0; i < 30 * 11; ++i) {
        g.advance();
        lo = std::min(lo, tonino->x);
        hi = std::max(hi, tonino->x);
    }
    EXPECT_NEAR(hi - lo, 100, 2) << "100 to the right, and back";
    EXPECT_NEAR(lo, g.find("signora2")->x + 100, 1) << "from beside the second lady";
}

TEST_F(Playground, TheRockingToyBringsBackTheCarouselInSepiaAndItSpins) {
    ASSERT_NO_FATAL_FAILURE(arrive());
    ASSERT_TRUE(p.look(engine::centerX(), kRockingToy)) << p.where();
    p.tapMessage();
    // Half of the 3 s fade, so the opacity must lie well between its ends; the wide limits do not
    // depend on the exact curve.
    g.advanceMs(1500);
    EXPECT_TRUE(g.find("youngTony")->isVisible);
    EXPECT_GT(g.find("youngTony")->alpha, 0.2);
    EXPECT_LT(g.find("youngTony")->alpha, 0.8) << "fading in over 3 s";
    EXPECT_FALSE(view()->spinning());
    ASSERT_TRUE(p.waitForLine(kMemoryFirst, 30 * 8)) << p.where();
    EXPECT_NEAR(sepiaOf("carousel"), 0.7, 0.01);
    EXPECT_NEAR(sepiaOf("youngTimmy"), 0.7, 0.01);
    EXPECT_EQ(play::currentRoom()->heroObject()->filter(), nullptr) << "the hero keeps his colours";
    EXPECT_TRUE(view()->spinning());
    EXPECT_EQ(view()->spinSpeed(), 5);
    // The hotspot and the picture are separate: the toy can no longer be looked at, but its object
    // is still found in the scene.
    EXPECT_EQ(p.hotspot("rockingToy"), nullptr) << "the toy is done";
    EXPECT_TRUE(g.find("rockingToy")) << "but stays on screen";
    auto ride = plays("bikeRiding");
    ASSERT_FALSE(ride.empty());
    EXPECT_LT(ride.back().loops, 0) << "looping for good";

    // Spinning: the seated boys move left and wrap round; the carousel mirrors every frame.
    auto carousel = g.find("carousel");
    // The track is the carousel's width drawn in by 25 on the left and 30 on the right: 400 wide
    // at x = 500 gives 325 to 670. It is measured once, before the loop in which the scale changes
    // sign on each frame.
    const double left = carousel->x - carousel->width() / 2 + 25, right = carousel->x + carousel->width() / 2 - 30;
    bool wrapped = false;
    for (int i = 0; i < 60; ++i) {
        const double before = g.find("youngTimmy")->x, flip = carousel->xScale;
        g.advance();
        const double now = g.find("youngTimmy")->x;
        // The boys move left, so an x larger than a frame ago can only be the jump back to the
        // right end.
        if (now > before) wrapped = true;
        EXPECT_EQ(carousel->xScale, -flip);
        for (const char* boy : {"youngTony", "youngJunior", "youngTimmy"}) {
            // The slack of 10 lets a boy overshoot the left end a little before he is sent round;
            // on the right none is allowed.
            EXPECT_GE(g.find(boy)->x, left - 10) << boy;
            EXPECT_LE(g.find(boy)->x, right) << boy;
        }
    }
    EXPECT_TRUE(wrapped) << "Timmy went round";
}

TEST_F(Playground, TheMemorySpinsFasterWhirlsAwayAndHeFollowsTheLadiesOut) {
    ASSERT_NO_FATAL_FAILURE(arrive());
    ASSERT_NO_FATAL_FAILURE(intoTheMemory());
    ASSERT_TRUE(p.tapUntilLine(kTonyPushes)) << p.where();
    // find hands back the base type, while the sequence belongs to SpriteObject, hence the cast.
    // The name of the sequence is how the push is recognised.
    EXPECT_EQ(std::dynamic_pointer_cast<engine::SpriteObject>(g.find("youngTony"))->currentSequence().name, "push2");
    ASSERT_TRUE(p.tapUntilLine(kCarouselScream)) << p.where();
    // Twice the speed of 5 at which the memory began.
    EXPECT_EQ(view()->spinSpeed(), 10);
    EXPECT_EQ(std::dynamic_pointer_cast<engine::SpriteObject>(g.find("youngTommy"))->currentSequence().name, "push3stay");

    // The whirl: the spinning stops, the boys fly off, the playground slides to its right half.
    ASSERT_TRUE(p.tapUntilLine(kWhirl)) << p.where();
    EXPECT_FALSE(view()->spinning());
    EXPECT_FALSE(plays("whoosh").empty());
    // By now the flight is over: Tony has ended at the left edge and Timmy 100 beyond the right
    // one.
    g.advanceMs(1100);
    EXPECT_NEAR(g.find("youngTony")->x, 0, 1);
    EXPECT_NEAR(g.find("youngTimmy")->x, engine::contentWidth() + 100, 1);
    g.advanceMs(5000);
    auto room = play::currentRoom();
    // Front and back must arrive at the same offset, or the layers of the playground would no
    // longer match.
    EXPECT_NEAR(room->front()->x, -300, 0.5);
    EXPECT_NEAR(room->back()->x, -300, 0.5);
    // The carousel's x is read now, after the slide, because the hero's goal is measured from
    // where it stands at the end.
    EXPECT_NEAR(heroX(), g.find("carousel")->x + 50, 1) << "walked to the carousel";
    EXPECT_NEAR(sepiaOf("carousel"), 0, 0.01) << "back in colour";
    for (const char* boy : {"youngTony", "youngJunior", "youngTimmy", "youngTommy"})
        EXPECT_EQ(g.find(boy)->alpha, 0) << boy;

    ASSERT_TRUE(p.tapUntilLine(kWhirl + 1)) << p.where();
    EXPECT_FALSE(plays("sinisterPiano").empty());
    ASSERT_TRUE(p.tapUntilLine(kMemoryLast)) << p.where();
    // Both are stored before the tap, which sets the ladies and then the hero moving.
    const double mamaX = g.find("mama")->x, heroWas = heroX();
    p.tapMessage();
    g.advanceMs(1000);
    EXPECT_GT(g.find("mama")->x, mamaX);
    EXPECT_GT(heroX(), heroWas) << "after the ladies";
    ASSERT_TRUE(cap4steps::headedFor(g, cap4::kVision)) << p.where();
    EXPECT_EQ(p.savedVar("lastScene"), cap4::kVision.str()) << "the vision records itself";
    EXPECT_TRUE(g.missingTextIds().empty());
    // Reports each missing asset by name without stopping at the first, after the memory has been
    // played to its end.
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
}

}  // namespace
