// Timed transitions of numeric properties of any Tweenable (display objects, filters).
//
// Each frame: t = frame time - start (clamped at 0); while t < time the property is
// easing(t, time, from, to - from); when t >= time it takes the exact final value (a continuousLoop
// ends at its start value) and onComplete runs. Start values are read when the delay ends.
// A transition made during a frame starts counting from that frame's time and is first applied on
// the next frame. A transition whose target is gone or removed ends quietly (no callbacks).
// Repeats (iterations) follow on without drift: the next pass starts when the last one was due to
// end; absolute moves start again from the first start values, delta moves go on from where the
// last pass ended. from() puts the target at the given values at once and moves it to the values
// it had. Pause and resume shift the start by the paused time. Properties the target does not
// know are left alone.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/display.h"
#include "engine/easing.h"

namespace engine {

struct TweenOptions {
    double time = 500;   // ms
    double delay = 0;    // ms
    int iterations = 1;  // 0 or negative: without end; each repeat starts where the last ended
    easing::Fn easing = easing::linear;
    bool delta = false;  // target values are offsets from the start values
    std::string tag;     // for pause/resume/cancel by tag
    std::function<void()> onStart, onComplete, onRepeat, onCancel, onPause, onResume;
};

using TweenProps = std::vector<std::pair<std::string, double>>;

class Transition;
using TransitionHandle = std::shared_ptr<Transition>;

class Transition {
public:
    bool isActive() const { return !done_; }
    bool isPaused() const { return paused_; }

private:
    friend class TransitionManager;
    std::weak_ptr<Tweenable> target_;
    TweenProps to_;
    std::vector<double> from_, change_;
    std::vector<double> end_;  // the exact value each property takes when a pass is over
    std::vector<char> known_;  // the target has the property
    TweenOptions opt_;
    double createdMs_ = 0, startMs_ = 0, pausedAtMs_ = 0;
    long long createdFrame_ = 0;
    int iterationsDone_ = 0;
    bool started_ = false, done_ = false, paused_ = false;
    bool from_mode_ = false;
};

class TransitionManager {
public:
    TransitionHandle to(const std::shared_ptr<Tweenable>& target, TweenProps props, TweenOptions options = {});
    // Starts at the given values and moves to the present ones.
    TransitionHandle from(const std::shared_ptr<Tweenable>& target, TweenProps props, TweenOptions options = {});
    void cancel(const TransitionHandle& h);
    void cancel(const Tweenable* target);  // every transition of that target
    void cancelTag(const std::string& tag);
    void cancelAll();
    void pause(const TransitionHandle& h);
    void pause(const Tweenable* target);
    void pauseTag(const std::string& tag);
    void pauseAll();
    void resume(const TransitionHandle& h);
    void resume(const Tweenable* target);
    void resumeTag(const std::string& tag);
    void resumeAll();
    void update(double nowMs, long long frame);
    // The frame's time and number, set by the engine at the start of each frame.
    void setNow(double nowMs, long long frame) {
        nowMs_ = nowMs;
        frame_ = frame;
    }
    size_t activeCount() const;

private:
    // act on each live transition that matches, in order. Those that the callbacks make meanwhile
    // are left for the next call; each one is held while act runs.
    template <class Match, class Act>
    void forEachLive(Match match, Act act) {
        const size_t n = live_.size();
        for (size_t i = 0; i < n && i < live_.size(); ++i) {
            TransitionHandle h = live_[i];
            if (match(*h)) act(h);
        }
    }

    std::vector<TransitionHandle> live_;
    double nowMs_ = 0;
    long long frame_ = 0;
};

}  // namespace engine
