// Millisecond timers driven by the frame loop on the game clock.
//
// A timer fires at most once a frame, with no catch-up: a 10 ms timer is a per-frame tick.
// It fires on the first frame whose time is at least its due time; a repeating timer's next due
// time is the time it fired plus its delay. Iterations 0 or -1 repeat without end.
// Cancelling a finished or cancelled timer is harmless. A timer never fires in the frame it was
// made in (a timer made while timers run, or later in that frame, is first considered next frame).
// Pausing keeps the time left; resuming counts it from the moment of the resume.
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Timer;
using TimerHandle = std::shared_ptr<Timer>;

struct TimerEvent {
    int count = 0;  // the number of this firing, from 1
    Timer* source = nullptr;
};

class Timer {
public:
    bool isCancelled() const { return cancelled_; }
    bool isFinished() const { return finished_; }
    bool isPaused() const { return paused_; }
    bool isActive() const { return !cancelled_ && !finished_; }
    int count() const { return count_; }
    double delay() const { return delay_; }
    int iterations() const { return iterations_; }

private:
    friend class TimerManager;
    double delay_ = 0;
    int iterations_ = 1;
    int count_ = 0;
    double dueMs_ = 0;
    double createdMs_ = 0;
    double pausedRemainingMs_ = 0;
    bool cancelled_ = false, finished_ = false, paused_ = false;
    std::function<void(const TimerEvent&)> fn_;
};

class TimerManager {
public:
    TimerHandle performWithDelay(double delayMs, std::function<void(const TimerEvent&)> fn, int iterations = 1);
    void cancel(const TimerHandle& t);
    void pause(const TimerHandle& t);
    void resume(const TimerHandle& t);
    void cancelAll();
    // The frame's time, set by the engine at the start of each frame (timers made during the
    // frame count their delay from it).
    void setNow(double nowMs) { nowMs_ = nowMs; }
    double now() const { return nowMs_; }
    // Runs every due timer once, in the order they were made. Timers made while this runs
    // are not considered before the next frame.
    void update(double nowMs);
    size_t activeCount() const;

private:
    std::vector<TimerHandle> timers_;
    double nowMs_ = 0;
};

}  // namespace engine
