// Timers on the game clock: checked once a frame, at most one firing each, no catch-up.
#include "engine/timer.h"

#include <algorithm>

namespace engine {

namespace {
// The virtual clock's steps are thirds of a millisecond: compare with a little slack.
constexpr double kEps = 1e-6;
}  // namespace

TimerHandle TimerManager::performWithDelay(double delayMs, std::function<void(const TimerEvent&)> fn, int iterations) {
    auto t = std::make_shared<Timer>();
    t->delay_ = std::max(0.0, delayMs);
    t->iterations_ = iterations;
    t->createdMs_ = nowMs_;
    t->dueMs_ = nowMs_ + t->delay_;
    t->fn_ = std::move(fn);
    timers_.push_back(t);
    return t;
}

void TimerManager::cancel(const TimerHandle& t) {
    if (!t || !t->isActive()) return;
    t->cancelled_ = true;
}

void TimerManager::pause(const TimerHandle& t) {
    if (!t || !t->isActive() || t->paused_) return;
    t->paused_ = true;
    t->pausedRemainingMs_ = std::max(0.0, t->dueMs_ - nowMs_);
}

void TimerManager::resume(const TimerHandle& t) {
    if (!t || !t->isActive() || !t->paused_) return;
    t->paused_ = false;
    t->dueMs_ = nowMs_ + t->pausedRemainingMs_;
}

void TimerManager::cancelAll() {
    for (auto& t : timers_)
        if (t->isActive()) t->cancelled_ = true;
}

void TimerManager::update(double nowMs) {
    nowMs_ = nowMs;
    const size_t n = timers_.size();  // timers made by the callbacks wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        TimerHandle t = timers_[i];  // a copy: callbacks may add timers (the vector may move)
        if (!t->isActive() || t->paused_) continue;
        if (t->createdMs_ >= nowMs - kEps) continue;  // made during this frame
        if (nowMs + kEps < t->dueMs_) continue;
        ++t->count_;
        bool last = t->iterations_ > 0 && t->count_ >= t->iterations_;
        if (last) t->finished_ = true;
        else t->dueMs_ = nowMs + t->delay_;
        if (t->fn_) {
            // Safe to call in place: cancelling only flags the timer, and t keeps it alive.
            TimerEvent e{t->count_, t.get()};
            t->fn_(e);
        }
        if (t->finished_) t->fn_ = nullptr;  // let go of what the callback captured
    }
    std::erase_if(timers_, [](const TimerHandle& t) {
        if (t->isActive()) return false;
        t->fn_ = nullptr;
        return true;
    });
}

size_t TimerManager::activeCount() const {
    return static_cast<size_t>(std::count_if(timers_.begin(), timers_.end(), [](const TimerHandle& t) { return t->isActive(); }));
}

}  // namespace engine
