// Timed transitions of numeric properties on the game clock.
#include "engine/transition.h"

#include <algorithm>

namespace engine {

namespace {
// Moves properties by writing eased values through the target's setNumber once per update. to()
// and from() only queue a Transition in live_; update() waits out its delay, captures start
// values, writes each frame's value and handles the end of a pass. Cancelling just sets done_, and
// the entry stays in live_ until the sweep that ends update(). The tag, target and all-at-once
// overloads go through forEachLive to the single-handle ones, which do the state checks and run
// the callbacks.
constexpr double kEps = 1e-6;

// Calling an empty std::function throws, so callbacks left unset are skipped here.
void call(const std::function<void()>& fn) {
    if (!fn) return;
    auto copy = fn;  // the callback may cancel its own transition, which lets go of fn
    copy();
}
}  // namespace

TransitionHandle TransitionManager::to(const std::shared_ptr<Tweenable>& target, TweenProps props, TweenOptions options) {
    auto h = std::make_shared<Transition>();
    h->target_ = target;
    h->to_ = std::move(props);
    h->opt_ = std::move(options);
    h->createdMs_ = nowMs_;
    h->createdFrame_ = frame_;
    // A null target still yields a usable handle, already finished: no callback runs for it and
    // the next update() removes it.
    if (!target) h->done_ = true;
    live_.push_back(h);
    return h;
}

// Fills the value arrays now instead of when the delay ends, so the target holds the start values
// throughout the delay. With a present value of 100 and a given 80, it moves from 80 by 20 to 100;
// with delta, a given -20 does the same.
TransitionHandle TransitionManager::from(const std::shared_ptr<Tweenable>& target, TweenProps props, TweenOptions options) {
    auto h = to(target, std::move(props), std::move(options));
    if (!target) return h;
    h->from_mode_ = true;
    size_t n = h->to_.size();
    h->from_.assign(n, 0);
    h->change_.assign(n, 0);
    h->end_.assign(n, 0);
    h->known_.assign(n, 0);
    for (size_t i = 0; i < n; ++i) {
        auto& [key, given] = h->to_[i];
        double present = 0;
        if (!target->getNumber(key, present)) continue;
        h->known_[i] = 1;
        double start = h->opt_.delta ? present + given : given;
        h->from_[i] = start;
        h->change_[i] = present - start;
        h->end_[i] = present;
        target->setNumber(key, start);
    }
    return h;
}

void TransitionManager::cancel(const TransitionHandle& h) {
    if (!h || h->done_) return;
    // Set before the callback, so an onCancel that cancels this handle again returns at once.
    h->done_ = true;
    auto fn = h->opt_.onCancel;
    call(fn);
}

void TransitionManager::cancel(const Tweenable* target) {
    // An expired weak_ptr locks to null, so a null target would match transitions whose target is
    // gone.
    if (!target) return;
    forEachLive([target](const Transition& t) { return !t.done_ && t.target_.lock().get() == target; },
                [this](const TransitionHandle& h) { cancel(h); });
}

void TransitionManager::cancelTag(const std::string& tag) {
    forEachLive([&tag](const Transition& t) { return !t.done_ && t.opt_.tag == tag; },
                [this](const TransitionHandle& h) { cancel(h); });
}

void TransitionManager::cancelAll() {
    // Matching everything is enough, since cancel(h) ignores finished ones.
    forEachLive([](const Transition&) { return true; }, [this](const TransitionHandle& h) { cancel(h); });
}

void TransitionManager::pause(const TransitionHandle& h) {
    if (!h || h->done_ || h->paused_) return;
    h->paused_ = true;
    h->pausedAtMs_ = nowMs_;
    call(h->opt_.onPause);
}

void TransitionManager::pause(const Tweenable* target) {
    forEachLive([target](const Transition& t) { return t.target_.lock().get() == target; },
                [this](const TransitionHandle& h) { pause(h); });
}

void TransitionManager::pauseTag(const std::string& tag) {
    forEachLive([&tag](const Transition& t) { return t.opt_.tag == tag; },
                [this](const TransitionHandle& h) { pause(h); });
}

void TransitionManager::pauseAll() {
    forEachLive([](const Transition&) { return true; }, [this](const TransitionHandle& h) { pause(h); });
}

void TransitionManager::resume(const TransitionHandle& h) {
    if (!h || h->done_ || !h->paused_) return;
    h->paused_ = false;
    // Paused at 1000 and resumed at 1400, a start of 800 becomes 1200, so the elapsed time is
    // still 200.
    double shift = nowMs_ - h->pausedAtMs_;
    h->startMs_ += shift;
    h->createdMs_ += shift;  // a pause during the delay lengthens the delay
    call(h->opt_.onResume);
}

void TransitionManager::resume(const Tweenable* target) {
    forEachLive([target](const Transition& t) { return t.target_.lock().get() == target; },
                [this](const TransitionHandle& h) { resume(h); });
}

void TransitionManager::resumeTag(const std::string& tag) {
    forEachLive([&tag](const Transition& t) { return t.opt_.tag == tag; },
                [this](const TransitionHandle& h) { resume(h); });
}

void TransitionManager::resumeAll() {
    forEachLive([](const Transition&) { return true; }, [this](const TransitionHandle& h) { resume(h); });
}

void TransitionManager::update(double nowMs, long long frame) {
    nowMs_ = nowMs;
    frame_ = frame;
    const size_t n = live_.size();  // transitions made by callbacks start next frame
    for (size_t i = 0; i < n; ++i) {
        // Holds the transition while its callbacks run, and indexing stays valid if they add to
        // live_ and it reallocates.
        TransitionHandle h = live_[i];
        Transition& tr = *h;
        if (tr.done_ || tr.paused_) continue;
        if (tr.createdFrame_ >= frame) continue;
        auto target = tr.target_.lock();
        if (!target || !target->tweenAlive()) {
            tr.done_ = true;  // quietly: no callbacks for a target that is gone
            continue;
        }
        const TweenOptions& o = tr.opt_;
        const size_t np = tr.to_.size();
        if (!tr.started_) {
            // The slack keeps rounding in the summed frame times from delaying the start by a
            // frame.
            if (nowMs + kEps < tr.createdMs_ + o.delay) continue;
            tr.started_ = true;
            tr.startMs_ = tr.createdMs_ + o.delay;
            // from() has already filled these; reading again would take its start value for the
            // present one.
            if (!tr.from_mode_) {
                tr.from_.assign(np, 0);
                tr.change_.assign(np, 0);
                tr.end_.assign(np, 0);
                tr.known_.assign(np, 0);
                for (size_t k = 0; k < np; ++k) {
                    double v = 0;
                    if (!target->getNumber(tr.to_[k].first, v)) continue;
                    tr.known_[k] = 1;
                    tr.from_[k] = v;
                    // From 10 with a given 50, the change is 40 and the end 50; with delta, the
                    // change is 50 and the end 60.
                    tr.change_[k] = o.delta ? tr.to_[k].second : tr.to_[k].second - v;
                    // The value asked for, not from + (to - from), which rounding can miss.
                    tr.end_[k] = o.delta ? v + tr.to_[k].second : tr.to_[k].second;
                }
            }
            call(o.onStart);
            // onStart may have cancelled or paused this transition; then nothing is written this
            // frame.
            if (tr.done_ || tr.paused_) continue;
        }
        easing::Fn ease = o.easing ? o.easing : easing::linear;
        // The slack above can let a pass start a hair early, which would make this negative.
        double t = std::max(0.0, nowMs - tr.startMs_);
        if (t + kEps < o.time) {
            for (size_t k = 0; k < np; ++k)
                if (tr.known_[k]) target->setNumber(tr.to_[k].first, ease(t, o.time, tr.from_[k], tr.change_[k]));
            continue;
        }
        // The pass is over: exact end values (a continuous loop comes back to where it began).
        bool backToStart = ease == easing::continuousLoop;
        for (size_t k = 0; k < np; ++k)
            if (tr.known_[k]) target->setNumber(tr.to_[k].first, backToStart ? tr.from_[k] : tr.end_[k]);
        ++tr.iterationsDone_;
        if (o.iterations > 0 && tr.iterationsDone_ >= o.iterations) {
            // Set before onComplete, so cancelling from inside it does nothing and onCancel does
            // not run as well.
            tr.done_ = true;
            call(o.onComplete);
        } else {
            // A 500 ms pass started at 1000 and ended by a frame at 1533 restarts from 1500,
            // keeping the 33 ms. With no duration there is no due end to follow, so the frame's
            // time is used.
            tr.startMs_ = o.time > 0 ? tr.startMs_ + o.time : nowMs;
            // A delta pass from 10 to 15 is followed by one from 15 to 20. A continuous loop is
            // back at its start value, so its range stays.
            if (o.delta && !backToStart)
                for (size_t k = 0; k < np; ++k) {
                    tr.from_[k] = tr.end_[k];
                    tr.end_[k] = tr.from_[k] + tr.change_[k];
                }
            call(o.onRepeat);
        }
    }
    // Removal waits until the loop is over so that its indexes hold. Options are reset because a
    // handle kept elsewhere would keep the captures alive.
    std::erase_if(live_, [](const TransitionHandle& h) {
        if (!h->done_) return false;
        h->opt_ = TweenOptions{};  // let go of what the callbacks captured
        return true;
    });
}

size_t TransitionManager::activeCount() const {
    return static_cast<size_t>(std::count_if(live_.begin(), live_.end(), [](const TransitionHandle& h) { return !h->done_; }));
}

}  // namespace engine
