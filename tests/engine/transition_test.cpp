// Transitions on the virtual clock: timing to the frame, delays, repeats, delta, from(), cancel,
// pause and resume, removed targets and transitions made during a frame.
#include <gtest/gtest.h>

#include "tests/harness/harness.h"

using engine::TweenOptions;

namespace {

// Length of one frame in ms. Expected values are built from it, not from a rounded 33.3, since the
// checks allow only 1e-9.
constexpr double kF = engine::kFrameMs;

struct Fixture {
    // Members are built in this order: tr refers into g, so g has to stay first.
    harness::Game g;
    engine::TransitionManager& tr = g.eng().transitions();
    std::shared_ptr<engine::RectObject> obj = engine::newRect(nullptr, 0, 0, 10, 10);
};

TEST(Transitions, DefaultIs500MsLinearAndEndsOnTheExactValue) {
    Fixture f;
    int completed = 0;
    TweenOptions o;
    o.onComplete = [&] { ++completed; };
    f.tr.to(f.obj, {{"x", 100}}, o);
    f.g.advance(1);
    EXPECT_NEAR(f.obj->x, 100 * kF / 500, 1e-9);
    f.g.advance(13);  // frame 14: 466.7 ms
    EXPECT_NEAR(f.obj->x, 100 * 14 * kF / 500, 1e-9);
    EXPECT_EQ(completed, 0);
    f.g.advance(1);  // frame 15: 500 ms
    EXPECT_EQ(f.obj->x, 100);
    EXPECT_EQ(completed, 1);
    f.g.advance(5);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(f.tr.activeCount(), 0u);
}

TEST(Transitions, EndValueIsExactForEveryEasing) {
    for (auto ease : {engine::easing::inExpo, engine::easing::outElastic, engine::easing::inOutBack, engine::easing::outBounce}) {
        Fixture f;
        TweenOptions o;
        o.time = 300;
        o.easing = ease;
        f.obj->y = 3;
        f.tr.to(f.obj, {{"y", 203}}, o);
        // 300 ms are nine frames, so this lands on the last one. The check after it is exact,
        // leaving no room for what a curve's formula rounds off at its end.
        f.g.advance(9);
        EXPECT_EQ(f.obj->y, 203);
    }
}

// Pairs where from + (to - from) is not to in floating point: the end must still be the value asked
// for (or, for from(), the value the object had), not one a rounding away.
struct RoundingCase {
    double start, goal;
};
class EndValueRounding : public ::testing::TestWithParam<RoundingCase> {};

TEST_P(EndValueRounding, ToEndsOnTheValueAskedFor) {
    const auto c = GetParam();
    ASSERT_NE(c.start + (c.goal - c.start), c.goal);  // the case really rounds off
    Fixture f;
    f.obj->alpha = c.start;
    f.obj->x = c.start;
    TweenOptions o;
    o.time = 100;
    f.tr.to(f.obj, {{"alpha", c.goal}, {"x", c.goal}}, o);
    f.g.advance(4);
    EXPECT_EQ(f.obj->alpha, c.goal);
    EXPECT_EQ(f.obj->x, c.goal);
}

TEST_P(EndValueRounding, FromEndsOnThePresentValue) {
    const auto c = GetParam();
    Fixture f;
    f.obj->x = c.goal;
    TweenOptions o;
    o.time = 100;
    f.tr.from(f.obj, {{"x", c.start}}, o);
    f.g.advance(4);
    EXPECT_EQ(f.obj->x, c.goal);
}

TEST_P(EndValueRounding, EveryRepeatEndsOnTheValueAskedFor) {
    const auto c = GetParam();
    Fixture f;
    f.obj->y = c.start;
    TweenOptions o;
    o.time = 100;
    o.iterations = 3;
    f.tr.to(f.obj, {{"y", c.goal}}, o);
    for (int pass = 0; pass < 3; ++pass) {
        // Each step stops on the last frame of a pass (3, 6 and 9), where the object must show the
        // goal and not yet the start of the next pass.
        f.g.advanceMs(100);
        EXPECT_EQ(f.obj->y, c.goal) << "pass " << pass + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Transitions, EndValueRounding,
                         ::testing::Values(RoundingCase{0.7, 0.1}, RoundingCase{100.1, 0.3}, RoundingCase{-0.1, 0.25}));

TEST(Transitions, MadeDuringAFrameIsFirstAppliedOnTheNextFrame) {
    Fixture f;
    // The listener runs in frame 5, so the first value comes in frame 6. If time were counted from
    // frame 6, x would still be 0 there and the end would slip to frame 21.
    f.g.eng().addFrameListener([&] {
        if (f.g.frame() == 5) f.tr.to(f.obj, {{"x", 100}});
    });
    f.g.advance(5);
    EXPECT_EQ(f.obj->x, 0);
    f.g.advance(1);
    EXPECT_NEAR(f.obj->x, 100 * kF / 500, 1e-9);  // counted from frame 5's time
    f.g.advance(14);                               // frame 20 = frame 5 + 500 ms
    EXPECT_EQ(f.obj->x, 100);
}

TEST(Transitions, ChainedFromOnCompleteStartsNextFrame) {
    Fixture f;
    TweenOptions first;
    first.time = 100;
    // Runs in frame 3, when the first transition ends. The new one counts from that frame's time,
    // so frame 4 shows y at 16.7 and frame 6 at 50.
    first.onComplete = [&] {
        TweenOptions next;
        next.time = 100;
        f.tr.to(f.obj, {{"y", 50}}, next);
    };
    f.tr.to(f.obj, {{"x", 30}}, first);
    f.g.advance(3);
    EXPECT_EQ(f.obj->x, 30);
    EXPECT_EQ(f.obj->y, 0);
    f.g.advance(1);
    EXPECT_NEAR(f.obj->y, 50 * kF / 100, 1e-9);
    f.g.advance(2);
    EXPECT_EQ(f.obj->y, 50);
}

TEST(Transitions, DelayReadsStartValuesWhenItEnds) {
    Fixture f;
    int started = 0;
    TweenOptions o;
    o.delay = 100;
    o.time = 500;
    o.onStart = [&] { ++started; };
    // The delay ends on frame 3 and the 500 ms after it on frame 18. Had the start value been read
    // here, frame 4 would show 6.67; read when the delay ends, it is 50 + 50 * 33.3 / 500 = 53.3.
    f.tr.to(f.obj, {{"x", 100}}, o);
    f.g.advance(2);
    EXPECT_EQ(f.obj->x, 0);
    EXPECT_EQ(started, 0);
    f.obj->x = 50;  // moved before the delay is over: the transition starts from here
    f.g.advance(1);  // frame 3: 100 ms, the start
    EXPECT_EQ(started, 1);
    EXPECT_EQ(f.obj->x, 50);
    f.g.advance(1);
    EXPECT_NEAR(f.obj->x, 50 + 50 * kF / 500, 1e-9);
    f.g.advance(14);  // 600 ms
    EXPECT_EQ(f.obj->x, 100);
}

TEST(Transitions, IterationsRepeatWithoutDrift) {
    Fixture f;
    int repeats = 0, completed = 0;
    long long completedAt = -1;
    TweenOptions o;
    o.time = 100;
    o.iterations = 3;
    // Called between passes only: three passes give two repeats, and the last pass ends with
    // onComplete instead.
    o.onRepeat = [&] { ++repeats; };
    o.onComplete = [&] {
        ++completed;
        completedAt = f.g.frame();
    };
    f.tr.to(f.obj, {{"x", 100}}, o);
    f.g.advance(3);
    EXPECT_EQ(f.obj->x, 100);
    EXPECT_EQ(repeats, 1);
    f.g.advance(1);  // second pass, 33.3 ms in: starts again from 0
    EXPECT_NEAR(f.obj->x, 100 * kF / 100, 1e-9);
    f.g.advance(10);
    EXPECT_EQ(repeats, 2);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(completedAt, 9);  // 3 x 100 ms exactly
    EXPECT_EQ(f.obj->x, 100);
}

TEST(Transitions, EndlessIterationsKeepGoing) {
    for (int iterations : {0, -1}) {
        Fixture f;
        int repeats = 0;
        TweenOptions o;
        o.time = 100;
        o.iterations = iterations;
        o.onRepeat = [&] { ++repeats; };
        auto h = f.tr.to(f.obj, {{"alpha", 0}}, o);
        // 300 frames hold 100 passes of three frames. With no last pass, each of them ends in
        // onRepeat.
        f.g.advance(300);
        EXPECT_EQ(repeats, 100);
        EXPECT_TRUE(h->isActive());
    }
}

TEST(Transitions, DeltaMovesByAnOffsetAndRepeatsGoOnFromWhereTheyEnded) {
    Fixture f;
    f.obj->x = 10;
    f.obj->rotation = 0;
    TweenOptions o;
    // With delta the numbers are offsets: x goes from 10 to 10 + 50. A repeat adds the offset
    // again from where the last pass ended, so rotation reaches 3 * 360 = 1080, while a plain
    // repeat goes back to its first start value.
    o.delta = true;
    o.time = 100;
    f.tr.to(f.obj, {{"x", 50}}, o);
    TweenOptions spin = o;
    spin.iterations = 3;
    f.tr.to(f.obj, {{"rotation", 360}}, spin);
    f.g.advance(3);
    EXPECT_EQ(f.obj->x, 60);
    EXPECT_EQ(f.obj->rotation, 360);
    f.g.advance(6);
    EXPECT_EQ(f.obj->x, 60);
    EXPECT_EQ(f.obj->rotation, 1080);
}

TEST(Transitions, FromStartsAtTheGivenValuesAndReturnsToThePresentOnes) {
    Fixture f;
    f.obj->x = 100;
    f.obj->alpha = 1;
    TweenOptions o;
    o.time = 100;
    // The present 100 and 1 are kept as the end values before 0 and 0 are written to the object;
    // the other way round there would be nothing to return to.
    f.tr.from(f.obj, {{"x", 0}, {"alpha", 0}}, o);
    EXPECT_EQ(f.obj->x, 0);  // at once, so no frame shows the end values first
    EXPECT_EQ(f.obj->alpha, 0);
    f.g.advance(1);
    EXPECT_NEAR(f.obj->x, 100 * kF / 100, 1e-9);
    f.g.advance(2);
    EXPECT_EQ(f.obj->x, 100);
    EXPECT_EQ(f.obj->alpha, 1);
}

TEST(Transitions, ContinuousLoopEndsAtItsStartValue) {
    Fixture f;
    f.obj->setFillColor(0, 0, 0);
    TweenOptions o;
    o.time = 200;
    // This easing goes out and comes back, so the exact end is the start value 0 and not the 1
    // passed to to(). 200 ms are six frames: the turn is on frame 3, the end on frame 6.
    o.easing = engine::easing::continuousLoop;
    f.tr.to(f.obj, {{"fillR", 1}, {"fillG", 1}}, o);
    f.g.advance(3);  // half way: the far end
    EXPECT_NEAR(f.obj->fill.r, 1, 1e-9);
    f.g.advance(3);
    EXPECT_EQ(f.obj->fill.r, 0);
    EXPECT_EQ(f.obj->fill.g, 0);
}

TEST(Transitions, CancelByHandleTargetTagAndAll) {
    Fixture f;
    auto other = engine::newRect(nullptr, 0, 0, 5, 5);
    int cancelled = 0, completed = 0;
    TweenOptions o;
    o.time = 300;
    o.onCancel = [&] { ++cancelled; };
    o.onComplete = [&] { ++completed; };
    auto h1 = f.tr.to(f.obj, {{"x", 100}}, o);
    f.tr.to(f.obj, {{"y", 100}}, o);
    TweenOptions tagged = o;
    tagged.tag = "clouds";
    f.tr.to(other, {{"x", 100}}, tagged);
    f.tr.to(other, {{"y", 100}}, o);
    f.g.advance(3);
    double x = f.obj->x;
    f.tr.cancel(h1);
    f.tr.cancel(h1);  // twice: harmless
    EXPECT_FALSE(h1->isActive());
    EXPECT_EQ(cancelled, 1);
    f.g.advance(1);
    EXPECT_EQ(f.obj->x, x);  // stays where it was
    // Takes what is left on obj, the y move. After that the tag takes other's x move, one untagged
    // move remains, and cancelAll takes that one: cancelled goes 1, 2, 3, 4.
    f.tr.cancel(f.obj.get());
    EXPECT_EQ(cancelled, 2);
    f.tr.cancelTag("clouds");
    EXPECT_EQ(cancelled, 3);
    EXPECT_EQ(f.tr.activeCount(), 1u);
    f.tr.cancelAll();
    EXPECT_EQ(cancelled, 4);
    EXPECT_EQ(f.tr.activeCount(), 0u);
    f.g.advance(20);
    EXPECT_EQ(completed, 0);
}

TEST(Transitions, CancelInsideItsOwnCompletionChainIsSafe) {
    Fixture f;
    engine::TransitionHandle h;
    TweenOptions o;
    o.time = 100;
    // By the time this runs the transition has ended, and both calls reach the manager while it is
    // still working through its frame. h is captured by reference because it gets its value only
    // after this lambda is made.
    o.onComplete = [&] { f.tr.cancel(h); f.tr.cancelAll(); };
    h = f.tr.to(f.obj, {{"x", 10}}, o);
    f.g.advance(5);
    EXPECT_EQ(f.obj->x, 10);
}

TEST(Transitions, PauseAndResumeShiftTheStart) {
    Fixture f;
    int paused = 0, resumed = 0;
    long long completedAt = -1;
    TweenOptions o;
    o.onPause = [&] { ++paused; };
    o.onResume = [&] { ++resumed; };
    o.onComplete = [&] { completedAt = f.g.frame(); };
    auto h = f.tr.to(f.obj, {{"x", 100}}, o);
    f.g.advance(5);
    double at5 = f.obj->x;
    f.tr.pause(h);
    EXPECT_TRUE(h->isPaused());
    f.g.advance(10);
    EXPECT_EQ(f.obj->x, at5);
    f.tr.resume(h);
    // x stood at 33.3 after 5 frames; the first frame after the pause, frame 16, must give 40, not
    // the 100 that unshifted time would give.
    f.g.advance(1);  // goes on as if frame 6 came now
    EXPECT_NEAR(f.obj->x, 100 * 6 * kF / 500, 1e-9);
    f.g.advance(20);
    EXPECT_EQ(completedAt, 25);  // 15 frames of running + 10 paused
    EXPECT_EQ(paused, 1);
    EXPECT_EQ(resumed, 1);
}

TEST(Transitions, PauseAllAndResumeByTarget) {
    Fixture f;
    auto other = engine::newRect(nullptr, 0, 0, 5, 5);
    f.tr.to(f.obj, {{"x", 100}});
    f.tr.to(other, {{"x", 100}});
    f.g.advance(3);
    f.tr.pauseAll();
    f.g.advance(3);
    double a = f.obj->x, b = other->x;
    f.tr.resume(other.get());
    f.g.advance(3);
    EXPECT_EQ(f.obj->x, a);
    EXPECT_GT(other->x, b);
}

TEST(Transitions, PauseAndResumeByTag) {
    Fixture f;
    auto other = engine::newRect(nullptr, 0, 0, 5, 5);
    TweenOptions tagged;
    tagged.tag = "weather";
    f.tr.to(f.obj, {{"x", 100}}, tagged);
    f.tr.to(other, {{"x", 100}});
    f.g.advance(3);
    f.tr.pauseTag("weather");
    f.g.advance(3);
    EXPECT_NEAR(f.obj->x, 100 * 3 * kF / 500, 1e-9);
    EXPECT_NEAR(other->x, 100 * 6 * kF / 500, 1e-9);
    f.tr.resumeTag("weather");
    f.g.advance(1);
    EXPECT_NEAR(f.obj->x, 100 * 4 * kF / 500, 1e-9);
}

TEST(Transitions, RemovedTargetEndsQuietly) {
    Fixture f;
    int completed = 0, cancelled = 0;
    TweenOptions o;
    o.onComplete = [&] { ++completed; };
    o.onCancel = [&] { ++cancelled; };
    auto h = f.tr.to(f.obj, {{"x", 100}}, o);
    f.g.advance(3);
    double x = f.obj->x;
    // Removal ends the transition without either callback, unlike cancel(), which calls onCancel.
    // x keeps the value of the last frame before it.
    f.obj->removeSelf();
    f.g.advance(30);
    EXPECT_FALSE(h->isActive());
    EXPECT_EQ(f.obj->x, x);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(cancelled, 0);
}

TEST(Transitions, TargetInsideARemovedGroupEndsQuietly) {
    Fixture f;
    auto group = engine::newGroup();
    auto child = engine::newRect(group.get(), 0, 0, 5, 5);
    int completed = 0;
    TweenOptions o;
    o.onComplete = [&] { ++completed; };
    f.tr.to(child, {{"x", 100}}, o);
    f.g.advance(2);
    // Only the group is removed, and the test still holds child, so the transition must end
    // because of what happened to its target's parent.
    group->removeSelf();
    f.g.advance(30);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(f.tr.activeCount(), 0u);
}

TEST(Transitions, TargetThatNoLongerExistsEndsQuietly) {
    Fixture f;
    int completed = 0;
    TweenOptions o;
    o.onComplete = [&] { ++completed; };
    {
        // The test's only owner is this block. The transition must not keep the object alive: if
        // it did, it would complete after 500 ms and completed would be 1.
        auto temp = std::make_shared<engine::RectObject>(4, 4);
        f.tr.to(temp, {{"x", 100}}, o);
    }
    f.g.advance(30);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(f.tr.activeCount(), 0u);
}

// Anything Tweenable can be animated: a filter's intensity, say.
struct Knob : engine::Tweenable {
    double intensity = 1;
    bool alive = true;
    // False means the name is unknown, and out is left as it was. setNumber accepts the same
    // single name, so a value that can be read can be written back.
    bool getNumber(std::string_view k, double& out) const override {
        if (k != "intensity") return false;
        out = intensity;
        return true;
    }
    bool setNumber(std::string_view k, double v) override {
        if (k != "intensity") return false;
        intensity = v;
        return true;
    }
    bool tweenAlive() const override { return alive; }
};

TEST(Transitions, AnyTweenableAndUnknownPropertiesAreLeftAlone) {
    Fixture f;
    auto knob = std::make_shared<Knob>();
    TweenOptions o;
    o.time = 3000;
    // wobble is refused by both accessors; it must not stop intensity, which falls from 1 to 0
    // over 90 frames and is at 0.5 after 45.
    f.tr.to(knob, {{"intensity", 0}, {"wobble", 5}}, o);
    f.g.advance(45);
    EXPECT_NEAR(knob->intensity, 0.5, 1e-9);
    f.g.advance(45);
    EXPECT_EQ(knob->intensity, 0);
}

TEST(Transitions, ZeroTimeJumpsToTheEndOnTheFirstFrame) {
    Fixture f;
    int completed = 0;
    TweenOptions o;
    o.time = 0;
    o.onComplete = [&] { ++completed; };
    // No duration means no values in between: the first frame sets x to 7 and completes.
    f.tr.to(f.obj, {{"x", 7}}, o);
    f.g.advance(1);
    EXPECT_EQ(f.obj->x, 7);
    EXPECT_EQ(completed, 1);
}

}  // namespace
