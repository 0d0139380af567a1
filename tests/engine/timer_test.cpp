// Timers on the virtual clock: due frames, repeats, cancel, pause, and timers made mid-frame.
#include <gtest/gtest.h>

#include "tests/harness/harness.h"

using engine::TimerEvent;

namespace {

// One row of the timing table. In every row framesRun goes past the last entry of fireFrames, so a
// firing too many shows up as well as a missing one.
struct TimerCase {
    double delay;
    int iterations;
    int framesRun;
    std::vector<long long> fireFrames;
};

class TimerTiming : public ::testing::TestWithParam<TimerCase> {};

TEST_P(TimerTiming, FiresOnTheExpectedFrames) {
    const TimerCase& c = GetParam();
    harness::Game g;
    std::vector<long long> frames;
    std::vector<int> counts;
    g.eng().timers().performWithDelay(c.delay, [&](const TimerEvent& e) {
        frames.push_back(g.frame());
        counts.push_back(e.count);
    }, c.iterations);
    g.advance(c.framesRun);
    EXPECT_EQ(frames, c.fireFrames);
    for (size_t i = 0; i < counts.size(); ++i) EXPECT_EQ(counts[i], static_cast<int>(i) + 1);
}

// A repeat is counted from the frame that fired, not from the time the timer was due. For 50 ms
// the first firing comes at 66.7 ms (frame 2) and the next is due at 116.7 ms, so frame 4; counted
// from the due time it would be due at 100 ms and fire on frame 3.
INSTANTIATE_TEST_SUITE_P(Delays, TimerTiming,
                         ::testing::Values(
                             // 1000 ms made at frame 0 fires on frame 30 (exactly 1000 ms), once.
                             TimerCase{1000, 1, 40, {30}},
                             // Shorter than a frame: a per-frame tick, never more than once a frame.
                             TimerCase{10, 5, 10, {1, 2, 3, 4, 5}},
                             TimerCase{0, 3, 10, {1, 2, 3}},
                             // 50 ms: due at 50, fires at 66.7; next due 116.7, fires at 133.3...
                             TimerCase{50, 3, 10, {2, 4, 6}},
                             // 100 ms is exactly three frames.
                             TimerCase{100, 3, 12, {3, 6, 9}},
                             // A long stall is never caught up: one firing a frame at most.
                             TimerCase{1000, 3, 95, {30, 60, 90}}));

// 3333 ms pass in 100 frames, room for 333 intervals of 10 ms, yet the count must be 100: one
// firing a frame.
TEST(Timers, IterationsZeroAndMinusOneRepeatWithoutEnd) {
    for (int iterations : {0, -1}) {
        harness::Game g;
        int fired = 0;
        auto t = g.eng().timers().performWithDelay(10, [&](const TimerEvent&) { ++fired; }, iterations);
        g.advance(100);
        EXPECT_EQ(fired, 100) << "iterations " << iterations;
        EXPECT_TRUE(t->isActive());
        EXPECT_EQ(t->count(), 100);
    }
}

TEST(Timers, CancelInsideItsOwnCallbackStopsIt) {
    harness::Game g;
    int fired = 0;
    engine::TimerHandle t;
    // The callback needs the handle this call returns, so t is declared first and captured by
    // reference; it is set before the first advance() can fire the timer.
    t = g.eng().timers().performWithDelay(10, [&](const TimerEvent& e) {
        ++fired;
        if (e.count == 3) g.eng().timers().cancel(t);
    }, 0);
    g.advance(20);
    EXPECT_EQ(fired, 3);
    EXPECT_TRUE(t->isCancelled());
    EXPECT_FALSE(t->isActive());
    EXPECT_EQ(g.eng().timers().activeCount(), 0u);
}

TEST(Timers, CancelPauseResumeOnFinishedOrCancelledTimersAreHarmless) {
    harness::Game g;
    int fired = 0;
    auto& tm = g.eng().timers();
    auto t = tm.performWithDelay(10, [&](const TimerEvent&) { ++fired; });
    g.advance(3);
    ASSERT_TRUE(t->isFinished());
    // The one firing came in frame 1 and finished the timer. A late cancel must not turn finished
    // into cancelled, and resume must not start it again.
    tm.cancel(t);
    tm.pause(t);
    tm.resume(t);
    EXPECT_TRUE(t->isFinished());
    EXPECT_FALSE(t->isCancelled());
    auto u = tm.performWithDelay(1000, [&](const TimerEvent&) { ++fired; });
    tm.cancel(u);
    tm.cancel(u);
    tm.resume(u);
    tm.cancel(nullptr);
    g.advance(40);
    EXPECT_EQ(fired, 1);
}

TEST(Timers, TimerMadeWhileTimersRunWaitsForTheNextFrame) {
    harness::Game g;
    std::vector<long long> inner;
    g.eng().timers().performWithDelay(100, [&](const TimerEvent&) {
        g.eng().timers().performWithDelay(0, [&](const TimerEvent&) { inner.push_back(g.frame()); });
    });
    g.advance(3);
    EXPECT_TRUE(inner.empty());  // made in frame 3: not in frame 3
    g.advance(1);
    EXPECT_EQ(inner, std::vector<long long>{4});
}

TEST(Timers, TimerMadeInAFrameListenerCountsFromThatFramesTime) {
    harness::Game g;
    long long firedAt = -1;
    bool made = false;
    // Counting from frame 4's time would give 233.3 ms and frame 7; from frame 6's, 300 ms and
    // frame 9.
    g.eng().addFrameListener([&] {
        if (g.frame() == 5 && !made) {
            made = true;
            // Frame 5 is at 166.7 ms: due at 266.7 ms, the time of frame 8.
            g.eng().timers().performWithDelay(100, [&](const TimerEvent&) { firedAt = g.frame(); });
        }
    });
    g.advance(20);
    EXPECT_EQ(firedAt, 8);
}

TEST(Timers, PauseKeepsTheTimeLeftAndResumeCountsFromThen) {
    harness::Game g;
    auto& tm = g.eng().timers();
    long long firedAt = -1;
    auto t = tm.performWithDelay(1000, [&](const TimerEvent&) { firedAt = g.frame(); });
    g.advance(10);  // 333.3 ms gone, 666.7 left
    tm.pause(t);
    EXPECT_TRUE(t->isPaused());
    g.advance(30);  // frame 40, 1333.3 ms
    EXPECT_EQ(firedAt, -1);
    // Resuming with the full delay would fire on frame 70, and keeping the old due time would fire
    // on frame 41; both fall inside the next 30 frames, so either would be seen.
    tm.resume(t);   // due at 2000 ms: frame 60
    g.advance(30);
    EXPECT_EQ(firedAt, 60);
}

TEST(Timers, TimersDueInTheSameFrameFireInTheOrderTheyWereMade) {
    harness::Game g;
    std::string order;
    auto& tm = g.eng().timers();
    tm.performWithDelay(100, [&](const TimerEvent&) { order += "a"; });
    tm.performWithDelay(50, [&](const TimerEvent&) { order += "b"; });
    // Due at 90 ms, before a's 100 ms, yet both fire in frame 3. Order within a frame goes by
    // creation, so a comes before c.
    tm.performWithDelay(90, [&](const TimerEvent&) { order += "c"; });
    g.advance(2);
    EXPECT_EQ(order, "b");
    g.advance(1);
    EXPECT_EQ(order, "bac");
}

TEST(Timers, CancelAllFromACallbackStopsTheRestOfThatFrame) {
    harness::Game g;
    auto& tm = g.eng().timers();
    int later = 0;
    // Both timers are due in frame 3 and this one was made first, so the second is already due
    // when cancelAll runs and must still be skipped.
    tm.performWithDelay(100, [&](const TimerEvent&) { tm.cancelAll(); });
    tm.performWithDelay(100, [&](const TimerEvent&) { ++later; });
    g.advance(10);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(tm.activeCount(), 0u);
}

}  // namespace
