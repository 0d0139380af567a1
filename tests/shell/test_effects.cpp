// Scene effects: the one fader, the one blinking object, lights, darkness, styling and breath.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/easing.h"
#include "engine/filter.h"
#include "engine/texture.h"
#include "shell/util_effects.h"
#include "shell/util_weather.h"
#include "world_test_util.h"

using worldtest::RoomTest;

namespace {

// Runs the scene effects in a test room and checks positions, colours and callbacks frame by
// frame, with 30 frames to 1000 ms. The fader and the blinking object each live in a single shared
// slot: fadeOut fills the fader's slot, fadeIn reuses what it finds there, and destroyFader
// empties it. The light makers mark some sprites with a noDark flag, which endark later reads to
// decide what keeps its colour. Breath puffs either carry their own transition or only store its
// data for the snow driver.
class EffectsTest : public RoomTest {};

// Returns a copy, so a colour taken here stays as a snapshot while the object goes on changing.
engine::Color fillOf(const engine::DisplayObjectPtr& o) { return o->fill; }

// Compares red, green and blue only; alpha is left out. The tolerance absorbs rounding in eased
// colours, and the extra text names the frame or object that failed.
void expectFill(const engine::DisplayObjectPtr& o, double r, double g, double b, const std::string& what = "") {
    EXPECT_NEAR(o->fill.r, r, 1e-9) << what;
    EXPECT_NEAR(o->fill.g, g, 1e-9) << what;
    EXPECT_NEAR(o->fill.b, b, 1e-9) << what;
}

}  // namespace

// ---- Fades ------------------------------------------------------------------------------------------

TEST_F(EffectsTest, FadeOutCoversTheAreaAndEndsExactlyOnItsLastFrame) {
    // The background gets a position of its own, so the checks below show that the fader is placed
    // from it.
    bg->x = 300;
    bg->y = 150;
    bg->xScale = 1;
    int done = 0;
    auto fader = util::fadeOut(room, 1000, bg, [&] { ++done; });
    ASSERT_TRUE(fader);
    EXPECT_EQ(util::currentFader(), fader);
    EXPECT_EQ(fader->parent(), room.get());
    EXPECT_EQ(room->children().back(), fader) << "on top of the group";
    EXPECT_DOUBLE_EQ(fader->x, 300);
    EXPECT_DOUBLE_EQ(fader->y, 150);
    // The fader is 100 wider than the background, 50 on each side, but has no extra height.
    EXPECT_DOUBLE_EQ(fader->width(), 569 + 100);
    EXPECT_DOUBLE_EQ(fader->height(), 320);
    expectFill(fader, 0, 0, 0);
    EXPECT_DOUBLE_EQ(fader->alpha, 0);

    g.advance(15);
    EXPECT_NEAR(fader->alpha, 0.5, 1e-9) << "linear: half way after 500 ms";
    g.advance(14);
    EXPECT_EQ(done, 0) << "29 frames are 967 ms";
    EXPECT_LT(fader->alpha, 1);
    g.advance(1);
    EXPECT_EQ(done, 1) << "frame 30 is 1000 ms";
    EXPECT_DOUBLE_EQ(fader->alpha, 1);
    // Another full duration would expose a callback that fires a second time.
    g.advance(30);
    EXPECT_EQ(done, 1);
}

TEST_F(EffectsTest, FadeInAfterFadeOutTakesTheSameRectangleBackToTransparent) {
    auto out = util::fadeOut(room, 500, bg);
    // 500 ms is 15 frames, so the rectangle is fully opaque before it is taken over.
    g.advance(15);
    ASSERT_DOUBLE_EQ(out->alpha, 1);
    auto other = engine::newGroup();
    int done = 0;
    // With a usable fader in the slot, fadeIn makes no new rectangle: it moves the old one to the
    // top of the given group and fades it from there.
    auto in = util::fadeIn(other, 500, bg, [&] { ++done; });
    EXPECT_EQ(in, out) << "the fader in the slot";
    EXPECT_EQ(in->parent(), other.get()) << "moved into the group it fades in";
    EXPECT_EQ(other->children().back(), in);
    g.advance(14);
    EXPECT_EQ(done, 0);
    EXPECT_GT(in->alpha, 0);
    g.advance(1);
    EXPECT_EQ(done, 1);
    EXPECT_DOUBLE_EQ(in->alpha, 0);
    // Since it stays, the next fadeIn finds a rectangle that is already transparent. A caller who
    // wants a fresh one must empty the slot first.
    EXPECT_EQ(util::currentFader(), in) << "the transparent rectangle stays in the slot";
    EXPECT_FALSE(in->isRemoved());
}

TEST_F(EffectsTest, FadeInWithoutAFaderMakesAnOpaqueOneThatFadesAway) {
    // The slot outlives single calls, so the test first makes sure that nothing is left in it.
    ASSERT_EQ(util::currentFader(), nullptr);
    int done = 0;
    auto in = util::fadeIn(room, 300, bg, [&] { ++done; });
    ASSERT_TRUE(in);
    EXPECT_DOUBLE_EQ(in->alpha, 1);
    EXPECT_DOUBLE_EQ(in->width(), 669);
    // 300 ms is exactly 9 frames.
    g.advance(9);
    EXPECT_EQ(done, 1);
    EXPECT_DOUBLE_EQ(in->alpha, 0);
    EXPECT_EQ(util::currentFader(), in);
}

TEST_F(EffectsTest, ASecondFadeInShowsNothingAndStillCallsBackOnTime) {
    util::fadeIn(room, 300, bg);
    // The first fade has ended and its transparent rectangle is still in the slot, so the second
    // runs from 0 to 0.
    g.advance(9);
    int done = 0;
    auto again = util::fadeIn(room, 600, bg, [&] { ++done; });
    // 600 ms is 18 frames: alpha is checked on the first 17, and the callback is due on the 18th.
    // Callers can therefore rely on the callback even when there is nothing to see.
    for (int i = 0; i < 17; ++i) {
        g.advance(1);
        EXPECT_DOUBLE_EQ(again->alpha, 0) << "frame " << i;
    }
    EXPECT_EQ(done, 0);
    g.advance(1);
    EXPECT_EQ(done, 1);
}

TEST_F(EffectsTest, FadeInAfterTheFadersGroupWentStartsAfreshAndStillCallsBack) {
    auto oldRoom = engine::newGroup();
    auto old = util::fadeOut(oldRoom, 100, bg);
    g.advance(3);
    // Removing the group takes the fader with it, but the slot still refers to it. fadeIn has to
    // notice that and make a new opaque rectangle.
    oldRoom->removeSelf();  // the last room left without destroyFader
    int done = 0;
    auto in = util::fadeIn(room, 300, bg, [&] { ++done; });
    // Holding old keeps the removed rectangle in memory, so the new one cannot happen to have the
    // same address.
    EXPECT_NE(in, old);
    EXPECT_EQ(in->parent(), room.get());
    EXPECT_DOUBLE_EQ(in->alpha, 1);
    g.advance(9);
    EXPECT_EQ(done, 1);
    EXPECT_DOUBLE_EQ(in->alpha, 0);
}

TEST_F(EffectsTest, ANewFadeOutTakesTheSlotAndLeavesTheOldRectangleInItsGroup) {
    auto first = util::fadeOut(room, 100, bg);
    // Unlike fadeIn, fadeOut makes a new rectangle each time. The earlier one loses its slot, and
    // from then on only its group can take it away.
    auto second = util::fadeOut(room, 100, bg);
    EXPECT_NE(first, second);
    EXPECT_EQ(util::currentFader(), second);
    EXPECT_EQ(first->parent(), room.get());
    util::destroyFader();
    EXPECT_TRUE(second->isRemoved());
    EXPECT_FALSE(first->isRemoved()) << "only the slot's rectangle goes";
    EXPECT_EQ(util::currentFader(), nullptr);
    util::destroyFader();  // an empty slot: nothing happens
}

TEST_F(EffectsTest, FadeOutAndInRunsBothHalvesThenCallsBack) {
    int done = 0;
    auto f = util::fadeOutAndIn(room, 600, bg, [&] { ++done; });
    // The given time counts for each half, not for both: 600 ms is 18 frames to opaque and 18 more
    // back, and the callback comes on frame 36.
    g.advance(18);
    EXPECT_DOUBLE_EQ(f->alpha, 1);
    EXPECT_EQ(done, 0);
    g.advance(17);
    EXPECT_EQ(done, 0);
    g.advance(1);
    EXPECT_EQ(done, 1);
    EXPECT_DOUBLE_EQ(f->alpha, 0);
    EXPECT_EQ(util::currentFader(), f);
}

TEST_F(EffectsTest, AFadeToWhiteIsBlackAgainWhenItFadesIn) {
    auto f = util::fadeOut(room, 100, bg);
    // Callers may recolour the rectangle during a fade out. The next fadeIn resets the fill at the
    // call itself, so no frame is needed before the check.
    f->setFillColor(1, 1, 1);
    g.advance(3);
    util::fadeIn(room, 100, bg);
    expectFill(f, 0, 0, 0);
}

// ---- Blinking ---------------------------------------------------------------------------------------

namespace {

// The two colours and the step time are handed over in the object's data table. Without a time the
// entry is left out, so that the default can be tested, and the fill starts at the first colour.
std::shared_ptr<engine::RectObject> blinker(engine::Group* parent, double time = 0) {
    auto r = engine::newRect(parent, 10, 10, 20, 20);
    r->data["r1"] = 0.7;
    r->data["g1"] = 0;
    r->data["b1"] = 0;
    r->data["r2"] = 1;
    r->data["g2"] = 0.5;
    r->data["b2"] = 0.2;
    if (time > 0) r->data["time"] = time;
    r->setFillColor(0.7, 0, 0);
    return r;
}

}  // namespace

TEST_F(EffectsTest, ABlinkAlternatesBetweenItsColoursEveryStepWithInCubicEasing) {
    auto r = blinker(room.get(), 250);
    util::startBlinkingObj(r);
    EXPECT_EQ(util::blinkingObj(), r);
    // 250 ms is 7.5 frames: each move ends in the 8th frame after it began.
    g.advance(4);
    // Four frames are 133.3 ms, so u is 0.533 and its cube about 0.152. Red is then 0.7 + 0.3 *
    // 0.152 = 0.746, still close to the start because the easing begins slowly.
    const double u = 4 * engine::kFrameMs / 250;
    EXPECT_NEAR(r->fill.r, 0.7 + 0.3 * u * u * u, 1e-9) << "in-cubic, towards the second colour first";
    EXPECT_NEAR(r->fill.g, 0.5 * u * u * u, 1e-9);
    g.advance(4);
    expectFill(r, 1, 0.5, 0.2, "frame 8");
    g.advance(8);
    expectFill(r, 0.7, 0, 0, "frame 16");
    g.advance(8);
    expectFill(r, 1, 0.5, 0.2, "frame 24");
    g.advance(8);
    expectFill(r, 0.7, 0, 0, "frame 32");
}

TEST_F(EffectsTest, ABlinkWithoutATimeStepsEvery500ms) {
    auto r = blinker(room.get());
    util::startBlinkingObj(r);
    EXPECT_EQ(r->data["time"], 500) << "the default is stored on the object";
    g.advance(14);
    EXPECT_LT(r->fill.r, 1);
    g.advance(1);
    expectFill(r, 1, 0.5, 0.2, "frame 15 is 500 ms");
    // One frame into the way back, the easing has moved red by only 0.3 * (1/15)^3, about 0.0001,
    // so the check is for less than 1 and not for a fixed value.
    g.advance(1);
    EXPECT_LT(r->fill.r, 1) << "on its way back at once";
    g.advance(14);
    expectFill(r, 0.7, 0, 0, "frame 30");
}

TEST_F(EffectsTest, StoppingLeavesTheSecondColourAndNothingMovesAfterwards) {
    auto r = blinker(room.get(), 250);
    util::startBlinkingObj(r);
    // Eight frames reach the second colour and three more lead back, so the stop comes in the
    // middle of a move.
    g.advance(11);  // on its way back to the first colour
    ASSERT_LT(r->fill.r, 1);
    util::stopBlinkingObj();
    // Stopping does not restore the first colour. A caller who wants it back has to set the fill
    // afterwards.
    expectFill(r, 1, 0.5, 0.2);
    EXPECT_EQ(util::blinkingObj(), nullptr);
    // 40 frames are 1333 ms, more than five steps of 250 ms, so a timer or move left running would
    // show.
    g.advance(40);
    expectFill(r, 1, 0.5, 0.2);
    util::stopBlinkingObj();  // nothing blinks: harmless
}

TEST_F(EffectsTest, ANewBlinkTakesTheSlotAndTheOldObjectKeepsItsColour) {
    auto a = blinker(room.get(), 250);
    auto b = blinker(room.get(), 100);
    util::startBlinkingObj(a);
    // Five frames are 167 of 250 ms, so the first object is caught between its colours.
    g.advance(5);
    const engine::Color frozen = fillOf(a);
    // Taking over the slot cancels the first object's move where it stands, whereas
    // stopBlinkingObj would set it to its second colour.
    util::startBlinkingObj(b);
    EXPECT_EQ(util::blinkingObj(), b);
    g.advance(3);  // 100 ms: b reaches its second colour
    expectFill(b, 1, 0.5, 0.2);
    g.advance(3);
    expectFill(b, 0.7, 0, 0);
    g.advance(40);
    EXPECT_EQ(fillOf(a), frozen) << "the first object stops where it was";
}

TEST_F(EffectsTest, AnObjectBlinksAgainAfterAStop) {
    auto r = blinker(room.get(), 250);
    util::startBlinkingObj(r);
    g.advance(8);
    util::stopBlinkingObj();
    // The stop left the second colour. Without this reset the final check would hold even if the
    // object never blinked again.
    r->setFillColor(0.7, 0, 0);
    util::startBlinkingObj(r);
    g.advance(8);
    expectFill(r, 1, 0.5, 0.2);
}

TEST_F(EffectsTest, TheReturnToTheMenuEndsABlinkByCancellingTheRegistry) {
    auto r = blinker(room.get(), 250);
    util::startBlinkingObj(r);
    g.advance(8);
    // Frame 8 has just begun the way back. Cancelling the registry stops the stepping but not that
    // move, which still ends at frame 16 on the first colour.
    util::stopAllTimers();
    g.advance(8);
    expectFill(r, 0.7, 0, 0, "the move under way ends");
    g.advance(30);
    expectFill(r, 0.7, 0, 0, "no step follows once the registry is cancelled");
}

// ---- Lights -----------------------------------------------------------------------------------------

namespace {

// Keeps only the sprites among the direct children, in child order, so the room's background is
// not counted and an index picks out a certain beam.
std::vector<std::shared_ptr<engine::SpriteObject>> sprites(const engine::GroupPtr& grp) {
    std::vector<std::shared_ptr<engine::SpriteObject>> out;
    for (const auto& c : grp->children())
        if (auto s = std::dynamic_pointer_cast<engine::SpriteObject>(c)) out.push_back(s);
    return out;
}

// Frame 2 takes one entry in four, so the light is steady for most of the sequence and changes
// briefly.
void expectFlicker(const engine::SpriteObject& s) {
    EXPECT_TRUE(s.isPlaying());
    const auto& q = s.currentSequence();
    EXPECT_EQ(q.frames, (std::vector<int>{1, 1, 1, 2}));
    EXPECT_DOUBLE_EQ(q.time, 1000);
    EXPECT_EQ(q.loopCount, 0);
    EXPECT_EQ(q.loopDirection, engine::LoopDirection::Bounce);
}

}  // namespace

TEST_F(EffectsTest, CeilingLightsAreTwoMirroredFlickeringBeams) {
    auto grp = util::createCealingLight(200, room);
    // A given group is filled and handed back. With a null group, as further down, a new one is
    // made on the stage.
    EXPECT_EQ(grp, room);
    auto beams = sprites(room);
    ASSERT_EQ(beams.size(), 2u);
    EXPECT_EQ(beams[0]->sheet()->texture()->path(), "img/fascioLuce.png");
    EXPECT_EQ(beams[0]->sheet()->options().frameWidth, 100);
    EXPECT_EQ(beams[0]->sheet()->options().frameHeight, 200);
    EXPECT_DOUBLE_EQ(beams[0]->x, 200);
    EXPECT_DOUBLE_EQ(beams[0]->y, cy());
    EXPECT_DOUBLE_EQ(beams[0]->xScale, -2);
    EXPECT_DOUBLE_EQ(beams[0]->yScale, 1);
    // The second beam is shifted by 20 to the right and 5 up and is slightly shorter, so the two
    // do not coincide.
    EXPECT_DOUBLE_EQ(beams[1]->x, 220);
    EXPECT_DOUBLE_EQ(beams[1]->y, cy() - 5);
    EXPECT_DOUBLE_EQ(beams[1]->yScale, 0.95);
    for (auto& b : beams) {
        EXPECT_DOUBLE_EQ(b->alpha, 0.05);
        EXPECT_TRUE(b->data.value("noDark", false));
        expectFlicker(*b);
    }

    // The fourth component of the tint replaces the default alpha of 0.05, and the other three
    // become the fill.
    auto tinted = util::createCealingLight(50, nullptr, util::Rgba{1, 0.5, 0, 0.2});
    ASSERT_TRUE(tinted);
    EXPECT_EQ(tinted->parent(), g.eng().stage().get()) << "a new group of its own";
    for (auto& b : sprites(tinted)) {
        EXPECT_DOUBLE_EQ(b->alpha, 0.2);
        expectFill(b, 1, 0.5, 0);
    }
    EXPECT_TRUE(g.missingAssets().empty());
}

TEST_F(EffectsTest, WallLightsSitAtTheLeftOrMirroredAtTheRightEdge) {
    // Called without the last argument, the beams get no noDark flag, in contrast to those of
    // createCealingLight.
    util::createLight(room, "l");
    auto left = sprites(room);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0]->sheet()->texture()->path(), "img/wallHole.png");
    EXPECT_DOUBLE_EQ(left[0]->x, 100);
    EXPECT_DOUBLE_EQ(left[1]->x, 70);
    EXPECT_DOUBLE_EQ(left[1]->y, cy() - 5);
    EXPECT_DOUBLE_EQ(left[0]->xScale, -2);
    for (auto& b : left) {
        EXPECT_FALSE(b->data.value("noDark", false)) << "most rooms omit the flag: a later endark greys them";
        EXPECT_DOUBLE_EQ(b->alpha, 0.05);
        expectFlicker(*b);
    }

    // On the right the scale is positive instead of mirrored, and the second beam again lies 30 to
    // the left of the first. The final true sets the noDark flag.
    auto right = util::createLight(nullptr, "r", std::nullopt, true);
    auto beams = sprites(right);
    ASSERT_EQ(beams.size(), 2u);
    EXPECT_DOUBLE_EQ(beams[0]->x, W());
    EXPECT_DOUBLE_EQ(beams[1]->x, W() - 30);
    EXPECT_DOUBLE_EQ(beams[0]->xScale, 2);
    EXPECT_DOUBLE_EQ(beams[1]->yScale, 0.95);
    EXPECT_TRUE(beams[0]->data.value("noDark", false));
    room->insert(right);  // the caller puts the new group where it wants
    EXPECT_EQ(right->parent(), room.get());

    // Any side but "r" is the left.
    auto other = util::createLight(nullptr, "x");
    EXPECT_DOUBLE_EQ(sprites(other)[0]->x, 100);
}

TEST_F(EffectsTest, SingleBeamsAndGlows) {
    // This variant returns the sprite itself and not a group, so its parts are checked directly.
    auto beam = util::createCealingLight2(120, room);
    EXPECT_DOUBLE_EQ(beam->x, 120);
    EXPECT_DOUBLE_EQ(beam->xScale, 1);
    EXPECT_DOUBLE_EQ(beam->alpha, 0.3);
    EXPECT_TRUE(beam->data.value("noDark", false));
    expectFlicker(*beam);

    auto wall = util::fascioDiLuce(room, "r");
    EXPECT_EQ(wall->sheet()->texture()->path(), "img/wallHole.png");
    EXPECT_DOUBLE_EQ(wall->x, W());
    EXPECT_DOUBLE_EQ(wall->xScale, 2);
    EXPECT_DOUBLE_EQ(wall->alpha, 0.2);
    EXPECT_DOUBLE_EQ(util::fascioDiLuce(room, "l")->xScale, -2);

    auto glow = util::createLightTonda(40, 50, room);
    EXPECT_EQ(glow->sheet()->texture()->path(), "img/light.png");
    EXPECT_EQ(glow->sheet()->options().frameWidth, 128);
    EXPECT_DOUBLE_EQ(glow->xScale, 2);
    EXPECT_DOUBLE_EQ(glow->alpha, 0.1);
    expectFill(glow, 1, 1, 0);
    EXPECT_TRUE(glow->isPlaying());
    EXPECT_EQ(glow->currentSequence().frames, (std::vector<int>{1, 2}));
    EXPECT_TRUE(g.missingAssets().empty());
}

TEST_F(EffectsTest, TripleLightMakesThreePausedWhiteGlowsOfGrowingSize) {
    util::tripleLight(room);
    auto glows = sprites(room);
    ASSERT_EQ(glows.size(), 3u);
    // Each row holds x, y and scale. Every step goes 50 further left and 25 further down and
    // doubles the scale: 0.2, 0.4, 0.8.
    const double want[3][3] = {{cx() - 100, cy(), 0.2}, {cx() - 150, cy() + 25, 0.4}, {cx() - 200, cy() + 50, 0.8}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(glows[i]->x, want[i][0]);
        EXPECT_DOUBLE_EQ(glows[i]->y, want[i][1]);
        EXPECT_NEAR(glows[i]->xScale, want[i][2], 1e-12);
        EXPECT_NEAR(glows[i]->yScale, want[i][2], 1e-12);
        EXPECT_FALSE(glows[i]->isPlaying());
        expectFill(glows[i], 1, 1, 1);
    }
}

// ---- Darkness ---------------------------------------------------------------------------------------

TEST_F(EffectsTest, EndarkGreysEverythingButWhatIsMarkedNoDark) {
    util::createLight(room, "l");              // no flag: greyed
    util::createCealingLight(100, room);       // noDark
    auto glow = util::createLightTonda(10, 10, room);
    auto alert = engine::newRect(room.get(), 0, 0, 5, 5);
    alert->data["noDark"] = true;
    alert->setFillColor(1, 0, 0);
    // The rectangle sits one level deeper, to show that endark handles direct children only.
    auto inner = engine::newGroup(room.get());
    auto innerRect = engine::newRect(inner.get(), 0, 0, 5, 5);
    util::endark(room, 0.3);
    expectFill(bg, 0.3, 0.3, 0.3, "the background");
    auto all = sprites(room);
    int greyed = 0;
    for (auto& s : all) {
        if (s->data.value("noDark", false)) continue;
        expectFill(s, 0.3, 0.3, 0.3, "a wall beam");
        ++greyed;
    }
    // The count keeps the loop from passing with every sprite skipped. The two wall beams are
    // greyed, while the two ceiling beams and the glow carry the flag.
    EXPECT_EQ(greyed, 2);
    expectFill(glow, 1, 1, 0, "the glow keeps its colour");
    expectFill(alert, 1, 0, 0);
    expectFill(innerRect, 1, 1, 1, "members of a child group are the room's own call");

    // The level is set and not multiplied: after 0.3 the background becomes 0.5, not 0.15.
    util::endark(room);
    expectFill(bg, 0.5, 0.5, 0.5, "0.5 by default");
    // endark acts once on the children present at the call and leaves nothing behind that would
    // grey later ones.
    auto later = engine::newRect(room.get(), 0, 0, 5, 5);
    expectFill(later, 1, 1, 1, "children added later keep their colour");
}

TEST_F(EffectsTest, DarkAtmosphereLaysThreeBandsThatDarkenTheTopMost) {
    bg->y = cy() + 10;
    auto bands = util::createDarkAtmosphere(bg);
    ASSERT_TRUE(bands);
    expectFill(bg, 0.5, 0.5, 0.5);
    ASSERT_EQ(bands->numChildren(), 3);
    const double top = bg->y - 160;
    for (int i = 0; i < 3; ++i) {
        auto& b = *bands->child(i);
        EXPECT_DOUBLE_EQ(b.width(), 569);
        // The bands are 30, 60 and 90 high and share one top edge, so they overlap most at the
        // top.
        EXPECT_DOUBLE_EQ(b.height(), 30.0 * (i + 1));
        EXPECT_DOUBLE_EQ(b.x, bg->x);
        // y is the centre of a band, so half its height is taken off to get the upper edge.
        EXPECT_DOUBLE_EQ(b.y - b.height() / 2, top) << "its top edge on the background's";
        EXPECT_DOUBLE_EQ(b.alpha, 0.2);
        EXPECT_EQ(b.fill, (engine::Color{0, 0, 0, 1}));
    }
    // Counts the bands that cover a height on the background's middle line. With alpha 0.2 each,
    // three layers darken by 1 - 0.8^3 = 0.49, two by 0.36 and one by 0.2.
    auto layersAt = [&](double y) {
        int n = 0;
        for (const auto& b : bands->children()) n += b->contentBounds().contains(bg->x, y) ? 1 : 0;
        return n;
    };
    EXPECT_EQ(layersAt(top + 15), 3);
    EXPECT_EQ(layersAt(top + 45), 2);
    EXPECT_EQ(layersAt(top + 75), 1);
    EXPECT_EQ(layersAt(top + 105), 0);

    // Given a group, the function returns that same group instead of a new one.
    auto into = util::createDarkAtmosphere(bg, room);
    EXPECT_EQ(into, room);
}

// ---- Styling ----------------------------------------------------------------------------------------

TEST_F(EffectsTest, StylingFiltersAndFrames) {
    auto r = engine::newRect(room.get(), 100, 80, 60, 24);
    util::pixelateObj(r, 3);
    ASSERT_TRUE(r->filter());
    EXPECT_EQ(r->filter()->kind(), engine::FilterKind::Pixelate);
    EXPECT_DOUBLE_EQ(r->filter()->param("numPixels"), 3);

    // The borders stand just outside the rectangle: half of 60 plus half of their own width of 2
    // gives 31. They are 4 shorter than its height of 24, which leaves the corners open.
    auto borders = util::pixelizeRect(r, engine::Color{0, 0, 0, 0.6});
    ASSERT_TRUE(borders.leftBorder && borders.rightBorder);
    EXPECT_EQ(borders.leftBorder->parent(), room.get());
    EXPECT_DOUBLE_EQ(borders.leftBorder->x, 100 - 31);
    EXPECT_DOUBLE_EQ(borders.rightBorder->x, 100 + 31);
    EXPECT_DOUBLE_EQ(borders.leftBorder->y, 80);
    EXPECT_DOUBLE_EQ(borders.leftBorder->width(), 2);
    EXPECT_DOUBLE_EQ(borders.leftBorder->height(), 20);
    EXPECT_EQ(borders.rightBorder->fill, (engine::Color{0, 0, 0, 0.6}));

    util::seppiamiLevante(r);
    expectFill(r, 1, 1, 0.8);
}

// ---- Breath -----------------------------------------------------------------------------------------

TEST_F(EffectsTest, AStaticBreathRisesDriftsAndFadesOverSixSeconds) {
    auto hero = engine::newRect(room.get(), 200, 220, 30, 80);
    // yShift moves the starting point of the puff: 220 - 30 + 4 = 194.
    hero->data["yShift"] = 4;
    auto p = util::staticBreath(hero);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->parent(), room.get());
    EXPECT_DOUBLE_EQ(p->x, 200);
    EXPECT_DOUBLE_EQ(p->y, 220 - 30 + 4);
    EXPECT_DOUBLE_EQ(p->width(), 10);
    EXPECT_DOUBLE_EQ(p->height(), 5);
    EXPECT_DOUBLE_EQ(p->cornerRadius, 5);
    EXPECT_DOUBLE_EQ(p->alpha, 0.5);
    expectFill(p, 0.5, 0.5, 0.5);
    // The sideways target is drawn at random from three values, so it is read from the puff and
    // compared again at the end.
    const double destX = p->data["destX"];
    EXPECT_TRUE(destX == 190 || destX == 200 || destX == 210);
    EXPECT_FALSE(p->data.value("isBreath", false));
    // 90 frames are 3000 of 6000 ms. The puff rises 50 in all, so it has gone 25 up, and its alpha
    // has halved from 0.5.
    g.advance(90);
    EXPECT_NEAR(p->y, 194 - 25, 1e-9) << "half way after 3000 ms";
    EXPECT_NEAR(p->alpha, 0.25, 1e-9);
    EXPECT_FALSE(p->isRemoved());
    g.advance(90);
    EXPECT_TRUE(p->isRemoved());
    // The test still holds the pointer, so the final position can be read after the removal.
    EXPECT_DOUBLE_EQ(p->x, destX);

    // Sideways drift: -10, 0 or +10, each of them in a run of puffs.
    std::set<double> seen;
    // One puff shows only one drift. Over 60 draws, a value with a chance of one in three would be
    // missed with a probability of about 3 in 100 billion.
    for (int i = 0; i < 60; ++i) seen.insert(util::staticBreath(hero)->data["destX"].get<double>() - 200);
    EXPECT_EQ(seen, (std::set<double>{-10, 0, 10}));
}

TEST_F(EffectsTest, ABreathPuffIsLeftToTheSnowDriver) {
    auto hero = engine::newRect(room.get(), 200, 220, 30, 80);
    auto p = util::breath(hero);
    ASSERT_TRUE(p);
    // The flag hands the puff to the snow driver. breath only stores the target height and the
    // duration in its data and starts no movement.
    EXPECT_TRUE(p->data.value("isBreath", false));
    EXPECT_EQ(hero->data["yShift"], 0) << "stored when unset";
    EXPECT_DOUBLE_EQ(p->data["destY"].get<double>(), p->y - 50);
    EXPECT_EQ(p->data["time"], 3000);
    const double y = p->y;
    // Both snow functions are stopped first, so that any movement in the following second could
    // only come from the puff itself.
    util::stopSnow();
    util::stopSnowPrinting();
    g.advance(30);
    EXPECT_DOUBLE_EQ(p->y, y) << "no transition of its own";

    // The puff goes into the hero's own group. Without a parent the result is null, which callers
    // have to expect.
    auto loose = std::make_shared<engine::RectObject>(5, 5);
    EXPECT_EQ(util::breath(loose), nullptr) << "an object in no group has nowhere to breathe";
}
