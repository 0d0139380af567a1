// The rest of the world around the hero: animals that walk or sway, a falling leaf and specks, the
// ripple, breaking ice, the splash and muddy prints.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/texture.h"
#include "shell/util_weather.h"
#include "world_test_util.h"

using worldtest::RoomTest;

namespace {

// Checks the util animal, leaf, water and print effects by stepping a frame clock and reading
// positions, scales and colours between steps. Thirty frames make 1000 ms, so a 3000 ms leg is 90
// frames and a 300 ms print tick is 9. A test puts its objects in the fixture's room, starts an
// effect, advances and compares. The walk, the swings' loop flag, the ripple, the leaf and the
// prints are remembered by util and not by the test, so the destructor stops what may still be
// running.
class WorldTest : public RoomTest {
protected:
    // Runs before the members of RoomTest are destroyed, as a derived destructor does. A ripple
    // left over would matter to a later test, because createCircles hands back a running ripple
    // instead of making a new one.
    ~WorldTest() override {
        util::stopAnimals();
        util::destroyPrints();
        util::stopCircles();
    }
    // None of the walk or swing keys are set in data here, so the util calls fall back to their
    // defaults unless a test fills them in first.
    std::shared_ptr<engine::RectObject> animal(double x = 100, double y = 100) {
        auto a = engine::newRect(room.get(), x, y, 20, 10);
        a->name = "animal";
        return a;
    }
};

}  // namespace

// ---- Moving animals ---------------------------------------------------------------------------------

TEST_F(WorldTest, AnAnimalWalksARectangleForGood) {
    auto a = animal();
    util::moveAnimal(a);  // 100 right, 50 down, 3000 ms each leg
    g.advance(45);
    EXPECT_NEAR(a->x, 150, 1e-9);
    EXPECT_DOUBLE_EQ(a->y, 100);
    g.advance(45);
    EXPECT_DOUBLE_EQ(a->x, 200);
    // The legs run one after the other: x holds at 200 while y goes to 150, then x returns to 100,
    // and y climbs back last.
    g.advance(90);
    EXPECT_DOUBLE_EQ(a->x, 200);
    EXPECT_DOUBLE_EQ(a->y, 150);
    g.advance(90);
    EXPECT_DOUBLE_EQ(a->x, 100);
    g.advance(90);
    EXPECT_DOUBLE_EQ(a->y, 100);
    EXPECT_EQ(a->data["nextDir"], 1) << "a whole round: the first leg of the next is under way";
    g.advance(90);
    EXPECT_DOUBLE_EQ(a->x, 200) << "and again";
}

TEST_F(WorldTest, AnAnimalWalkingToAndFroTurnsAtEachEnd) {
    auto a = animal();
    a->data["deltaX"] = 60;
    a->data["timeX"] = 1000;
    a->data["deltaY"] = 0;
    a->data["timeY"] = 0;
    a->data["doReverse"] = true;
    util::moveAnimal(a);
    // 1000 ms are 30 frames. After 29 of them x is near 158 and one frame later exactly 160, which
    // pins the turn to the frame that ends the leg.
    g.advance(29);
    EXPECT_LT(a->x, 160);
    EXPECT_DOUBLE_EQ(a->xScale, 1);
    g.advance(1);
    EXPECT_DOUBLE_EQ(a->x, 160);
    EXPECT_DOUBLE_EQ(a->xScale, -1) << "at the end it turns for the instant vertical leg";
    EXPECT_DOUBLE_EQ(a->y, 100);
    // 31 frames and not 30, because the vertical leg of 0 ms takes a frame of its own before the
    // 30 frames back to 100.
    g.advance(31);
    EXPECT_NEAR(a->x, 100, 1e-9);
    EXPECT_DOUBLE_EQ(a->xScale, 1);
    g.advance(31);
    EXPECT_NEAR(a->x, 160, 1e-9) << "right again, forever";
}

TEST_F(WorldTest, FlipsAndTurnsComeAtTheStartOfTheirLegs) {
    auto a = animal();
    a->data["deltaX"] = 0;
    a->data["timeX"] = 0;
    a->data["deltaY"] = 40;
    a->data["timeY"] = 500;
    a->data["doReverseY"] = true;
    a->data["doRotate"] = true;
    util::moveAnimal(a);
    // The first flip and turn are done inside moveAnimal, so they can be read before any frame has
    // passed.
    EXPECT_DOUBLE_EQ(a->yScale, -1) << "flipped before the first, horizontal leg";
    EXPECT_DOUBLE_EQ(a->rotation, 90);
    g.advance(2);
    EXPECT_DOUBLE_EQ(a->rotation, 180) << "the instant leg is over: the vertical leg turned it again";
    g.advance(15);
    EXPECT_DOUBLE_EQ(a->y, 140);
    g.advance(1);
    EXPECT_DOUBLE_EQ(a->yScale, 1) << "flipped back before the next horizontal leg";
}

TEST_F(WorldTest, StopAnimalsEndsTheWalkAndANewAnimalEndsTheOldOnesWalk) {
    auto a = animal();
    util::moveAnimal(a);
    g.advance(30);
    util::stopAnimals();
    const double x = a->x;
    g.advance(120);
    EXPECT_DOUBLE_EQ(a->x, x);

    util::moveAnimal(a);
    g.advance(15);
    // By now the first animal has walked 15 more frames. Its x is read after the second one starts
    // and must still hold 100 frames later.
    auto b = animal(300, 100);
    util::moveAnimal(b);
    const double ax = a->x;
    g.advance(100);
    EXPECT_DOUBLE_EQ(a->x, ax) << "one moving object at a time";
    EXPECT_DOUBLE_EQ(b->x, 400);
}

TEST_F(WorldTest, MovingTheSameAnimalAgainRestartsItsOneWalkWhereItStands) {
    auto a = animal();
    util::moveAnimal(a);
    g.advance(45);
    ASSERT_NEAR(a->x, 150, 1e-9);
    util::moveAnimal(a);  // a room that starts its animal a second time
    // The count tells one walk from two more surely than the position does, since two transitions
    // on the same x could still agree at some frames.
    EXPECT_EQ(g.eng().transitions().activeCount(), 1u) << "one walk, not two";
    g.advance(90);
    EXPECT_NEAR(a->x, 250, 1e-9) << "a whole first leg from where it stood, not pulled back by the old one";
    EXPECT_DOUBLE_EQ(a->y, 100);
    g.advance(90);
    EXPECT_NEAR(a->x, 250, 1e-9);
    EXPECT_DOUBLE_EQ(a->y, 150) << "then down, as a single walk goes";
    EXPECT_EQ(g.eng().transitions().activeCount(), 1u);
}

TEST_F(WorldTest, ARemovedAnimalEndsItsWalkQuietly) {
    auto a = animal();
    util::moveAnimal(a);
    g.advance(10);
    // The walk is a chain of legs, so a removal in mid-leg must also keep the next leg from
    // starting. 200 frames are longer than two legs, enough for a surviving chain to show.
    a->removeSelf();
    g.advance(200);
    EXPECT_EQ(g.eng().transitions().activeCount(), 0u);
}

// ---- Swinging ---------------------------------------------------------------------------------------

TEST_F(WorldTest, ASwingGoesOutAndBackWithItsDefaultsStored) {
    auto a = animal();
    util::swingAnimal(a, true);
    EXPECT_EQ(a->data["swingValue"], 5);
    EXPECT_EQ(a->data["yDelta"], 0);
    EXPECT_EQ(a->data["time"], 1000);
    EXPECT_EQ(a->data["nextDir"], 1);
    // The stored time is the length of one half: 30 frames out to 5, 30 back to 0, and out again
    // because the loop flag is true.
    g.advance(30);
    EXPECT_DOUBLE_EQ(a->rotation, 5);
    g.advance(30);
    EXPECT_DOUBLE_EQ(a->rotation, 0);
    g.advance(30);
    EXPECT_DOUBLE_EQ(a->rotation, 5) << "looping";

    auto boat = animal(200, 200);
    boat->data["swingValue"] = 1;
    boat->data["yDelta"] = 2;
    boat->data["time"] = 500;
    util::swingAnimal(boat, true);
    g.advance(15);
    EXPECT_DOUBLE_EQ(boat->rotation, 1);
    EXPECT_DOUBLE_EQ(boat->y, 202);
    g.advance(15);
    EXPECT_DOUBLE_EQ(boat->y, 200);
}

TEST_F(WorldTest, TheLatestLoopFlagEndsEverySwingAtItsNextReturn) {
    auto a = animal();
    auto b = animal(200, 100);
    util::swingAnimal(a, true);
    // The loop flag is one value for all swings. Passing false here also ends the first swing,
    // although that one was started with true.
    util::swingAnimal(b, false);
    g.advance(60);
    EXPECT_DOUBLE_EQ(a->rotation, 0);
    EXPECT_DOUBLE_EQ(b->rotation, 0);
    g.advance(60);
    EXPECT_DOUBLE_EQ(a->rotation, 0) << "both ended after their return half";
    EXPECT_DOUBLE_EQ(b->rotation, 0);
    EXPECT_EQ(g.eng().transitions().activeCount(), 0u);
}

TEST_F(WorldTest, StopAnimalsEndsEverySwingAndTheWalkNotOnlyTheLatest) {
    auto a = animal();
    auto b = animal(200, 100);
    auto c = animal(300, 100);
    a->data["yDelta"] = 2;
    util::swingAnimal(a, true);
    util::swingAnimal(b, true);
    util::moveAnimal(c);
    // 40 frames are past the 30 of the outward half, so the transitions running now are not those
    // swingAnimal began with. Stopping just the original ones would miss them.
    g.advance(40);  // a and b on their way back, a new chain step each
    util::stopAnimals();
    const double ra = a->rotation, ya = a->y, rb = b->rotation, xc = c->x;
    g.advance(120);
    EXPECT_DOUBLE_EQ(a->rotation, ra) << "the first swing stopped too";
    EXPECT_DOUBLE_EQ(a->y, ya);
    EXPECT_DOUBLE_EQ(b->rotation, rb);
    EXPECT_DOUBLE_EQ(c->x, xc);
    EXPECT_EQ(g.eng().transitions().activeCount(), 0u);
    // A swing started afterwards sways as before.
    util::swingAnimal(b, true);
    g.advance(30);
    EXPECT_NE(b->rotation, rb);
}

// ---- Leaves and specks ------------------------------------------------------------------------------

TEST_F(WorldTest, ALeafFluttersDownInFifthsAndGoesPastItsDestination) {
    auto leaf = engine::newImage(room.get(), "img/leaf.png", 100, 0);
    util::fallLikeLeaf(leaf, 180);
    // Each step takes the default transition time (500 ms) and drops a fifth of 180.
    std::vector<double> ys;
    double lastScale = leaf->xScale;
    int flips = 0;
    // Eight steps leave room beyond the five that reach 180, because the leaf falls on past its
    // destination. Removal is asked about before each step, so the loop ends early if the leaf has
    // gone.
    for (int step = 0; step < 8 && !leaf->isRemoved(); ++step) {
        g.advance(15);
        ys.push_back(leaf->y);
        if (leaf->xScale != lastScale) ++flips;
        lastScale = leaf->xScale;
        EXPECT_DOUBLE_EQ(std::abs(leaf->rotation), 90);
    }
    // This has to abort the test on failure, because the next loop indexes the first five samples
    // and would read past the end of a shorter list.
    ASSERT_GE(ys.size(), 5u);
    for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(ys[i], 36.0 * (i + 1), 1e-9) << "step " << i;
    EXPECT_GE(flips, 4) << "it turns over at every step";
    g.advance(30);
    EXPECT_TRUE(leaf->isRemoved());
}

TEST_F(WorldTest, OneLeafAtATime) {
    auto first = engine::newImage(room.get(), "img/leaf.png", 100, 0);
    util::fallLikeLeaf(first, 130);
    g.advance(5);
    auto second = engine::newImage(room.get(), "img/leaf.png", 200, 0);
    util::fallLikeLeaf(second, 130);
    // Starting the second leaf removes the first in mid-fall, so a caller can't count on an
    // earlier leaf reaching its end.
    EXPECT_TRUE(first->isRemoved());
    EXPECT_FALSE(second->isRemoved());
}

TEST_F(WorldTest, FallingSpecksDriftDownAndStayTransparent) {
    util::makefFallingLeaf(200, 30, 12, room);
    std::vector<engine::DisplayObjectPtr> specks;
    for (const auto& c : room->children())
        if (c != bg) specks.push_back(c);
    ASSERT_EQ(specks.size(), 12u);
    for (const auto& s : specks) {
        EXPECT_GE(s->x, 170);
        EXPECT_LE(s->x, 230);
        EXPECT_GE(s->y, cy());
        EXPECT_LE(s->y, cy() + 50);
        EXPECT_EQ(s->fill, (engine::Color{1, 1, 0, 1}));
        EXPECT_GE(s->width(), 1);
        EXPECT_LE(s->width(), 3);
    }
    // 90 frames are 3000 ms, by which time the specks have all come to one height wherever in the
    // 50 unit band they started.
    g.advance(90);
    for (const auto& s : specks) {
        EXPECT_DOUBLE_EQ(s->y, cy() + 100);
        EXPECT_DOUBLE_EQ(s->alpha, 0);
        EXPECT_FALSE(s->isRemoved());
    }
}

// ---- Water ------------------------------------------------------------------------------------------

TEST_F(WorldTest, TheRippleGrowsFromHalfToFullEverySecondAndIsOneAtATime) {
    auto r = util::createCircles(150, 200, room);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->texture()->path(), "img/circles.png");
    EXPECT_DOUBLE_EQ(r->x, 150);
    EXPECT_DOUBLE_EQ(r->y, 235);
    EXPECT_DOUBLE_EQ(r->alpha, 0.5);
    EXPECT_DOUBLE_EQ(r->xScale, 0.5);
    EXPECT_EQ(util::createCircles(10, 10, room), r) << "the running ripple";
    // Half of the 1000 ms growth gives 0.5 + 0.25 = 0.75. At 30 frames the scale has already
    // restarted, so it reads 0.5 and not 1.
    g.advance(15);
    EXPECT_NEAR(r->xScale, 0.75, 1e-9);
    g.advance(15);
    EXPECT_DOUBLE_EQ(r->yScale, 0.5) << "full size, then half again";
    g.advance(15);
    EXPECT_NEAR(r->xScale, 0.75, 1e-9);

    util::stopCircles();
    EXPECT_TRUE(r->isRemoved());
    auto next = util::createCircles(10, 10, room);
    EXPECT_NE(next, r);
}

TEST_F(WorldTest, ARippleThatWentWithItsRoomDoesNotBlockTheNextOne) {
    auto r = util::createCircles(150, 200, room);
    // The ripple goes with its room here, without a call to stopCircles, so createCircles must
    // find out for itself that the ripple it remembers is gone.
    room->removeSelf();
    auto park = engine::newGroup();
    auto next = util::createCircles(150, 200, park);
    EXPECT_NE(next, r);
    EXPECT_EQ(next->parent(), park.get());
}

TEST_F(WorldTest, TheSplashWaitsUnplacedAndUnstarted) {
    auto s = util::createSplash(room);
    EXPECT_EQ(s->sheet()->texture()->path(), "img/splash.png");
    EXPECT_EQ(s->sheet()->options().frameWidth, 100);
    EXPECT_EQ(s->sheet()->options().frameHeight, 32);
    EXPECT_EQ(s->sequence(), "walk");
    // This is a list of two frames, 1 and then 4, not the range from 1 to 4.
    EXPECT_EQ(s->currentSequence().frames, (std::vector<int>{1, 4}));
    EXPECT_EQ(s->currentSequence().loopCount, 0);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->parent(), room.get());
}

TEST_F(WorldTest, BreakingIceCallsTheLatestEndFunctionForEveryCrack) {
    std::vector<std::string> calls;
    auto first = util::createCrashingIce(100, 200, room, [&](const engine::SpriteEvent&) { calls.push_back("first"); });
    EXPECT_EQ(first->sheet()->texture()->path(), "img/crashingIce.png");
    EXPECT_EQ(first->currentSequence().frames, (std::vector<int>{2, 3, 4}));
    EXPECT_DOUBLE_EQ(first->xScale, 0.25);
    EXPECT_DOUBLE_EQ(first->alpha, 0.8);
    EXPECT_TRUE(first->isPlaying());
    EXPECT_EQ(first->sheetFrame(), 2);
    g.advance(10);
    engine::SpriteObject* target = nullptr;
    auto second = util::createCrashingIce(300, 200, room, [&](const engine::SpriteEvent& e) {
        calls.push_back("second");
        if (!target) target = e.target;
    });
    // The first crack is now 95 frames old and the second 85. Just the first has ended, yet it
    // calls the function passed with the second.
    g.advance(85);
    EXPECT_EQ(calls, std::vector<std::string>{"second"});
    EXPECT_EQ(target, first.get()) << "the event names the crack that ended";
    g.advance(10);
    EXPECT_EQ(calls, (std::vector<std::string>{"second", "second"}));
    EXPECT_EQ(first->sheetFrame(), 4);
}

// ---- Muddy prints -----------------------------------------------------------------------------------

TEST_F(WorldTest, MuddyPrintsAreLaidEvery300msOnceTheWalkerMovedMoreThanTenUnits) {
    auto hero = engine::newRect(room.get(), -95, 230, 30, 80);
    auto count = [&] { return named(room, "mudPrint").size(); };
    util::createPrints(hero, room);
    EXPECT_TRUE(util::isPerformingPrints());
    // 12 frames are more than the 9 of one tick, so the timer has looked at the hero at least once
    // and laid nothing.
    g.advance(12);
    EXPECT_EQ(count(), 0u) << "x -95 is within 10 of -100, the start";
    hero->x = 100;
    const long long moved = g.frame();
    ASSERT_TRUE(g.runUntil([&] { return count() == 1; }, 12));
    EXPECT_LE(g.frame() - moved, 10) << "within one 300 ms tick";
    auto p = std::static_pointer_cast<engine::RectObject>(named(room, "mudPrint")[0]);
    EXPECT_DOUBLE_EQ(p->x, 100);
    // The hero's centre at 230 plus half its height of 80, less 5, gives 265. The print lies 1 or
    // 2 below that depending on the tick, so either is accepted.
    const double lift = p->y - (230 + 40 - 5);
    EXPECT_TRUE(lift == 1 || lift == 2) << lift;
    EXPECT_DOUBLE_EQ(p->width(), 10);
    EXPECT_DOUBLE_EQ(p->height(), 3);
    EXPECT_DOUBLE_EQ(p->cornerRadius, 1);
    EXPECT_DOUBLE_EQ(p->alpha, 0.5);
    EXPECT_EQ(p->fill, (engine::Color{0.3, 0.1, 0, 1}));
    // The hero is in front of the print although the print was added later; otherwise the mud
    // would be drawn over the walker.
    EXPECT_EQ(room->children().back(), hero);

    hero->x = 111;  // on the next tick: the other foot
    ASSERT_TRUE(g.runUntil([&] { return count() == 2; }, 12));
    // 3 - lift swaps 1 and 2. The 12 frame limit leaves time for one tick but not for a second at
    // 18, which would bring the same foot round again.
    EXPECT_DOUBLE_EQ(named(room, "mudPrint")[1]->y - (230 + 40 - 5), 3 - lift) << "ticks alternate 2 and 1 units lower";

    hero->x = 121;
    g.advance(24);
    EXPECT_EQ(count(), 2u) << "10 units are not enough";

    auto other = engine::newRect(room.get(), 0, 0, 5, 5);
    // This walker stands at x 0, far from the last print at 111, so following it would lay a print
    // there. The next one at 200 shows the hero is still followed.
    util::createPrints(other, room);  // prints run already: nothing changes
    hero->x = 200;
    ASSERT_TRUE(g.runUntil([&] { return count() == 3; }, 12));
    EXPECT_DOUBLE_EQ(named(room, "mudPrint")[2]->x, 200);
}

TEST_F(WorldTest, StoppedPrintsStayAndTheShoesStayMuddyUntilDestroyed) {
    auto hero = engine::newRect(room.get(), 100, 230, 30, 80);
    util::createPrints(hero, room);
    g.advance(12);
    util::stopPrints();
    EXPECT_TRUE(util::isPerformingPrints()) << "a room reads it: the shoes are still muddy";
    hero->x = 300;
    g.advance(30);
    EXPECT_EQ(named(room, "mudPrint").size(), 1u);
    util::createPrints(hero, room);  // still performing: no new timer
    g.advance(30);
    EXPECT_EQ(named(room, "mudPrint").size(), 1u);

    util::destroyPrints();
    EXPECT_FALSE(util::isPerformingPrints());
    EXPECT_TRUE(named(room, "mudPrint").empty());
    // After a destroy the last print x is -1: a walker at x 5 lays no print.
    hero->x = 5;
    util::createPrints(hero, room);
    g.advance(12);
    EXPECT_TRUE(named(room, "mudPrint").empty());
    // 12 - (-1) = 13 is over the 10 units needed, while 5 - (-1) = 6 was not.
    hero->x = 12;
    g.advance(12);
    EXPECT_EQ(named(room, "mudPrint").size(), 1u);
}
