/*
 * Stands in for the network. get() settles a request's outcome at once from the programmed
 * answers, then leaves the callback to the engine's timers or, without a delay, to its post queue.
 * Changing the answers later doesn't touch a request already made. The count of waiting requests
 * also shows whether the network still exists: deliveries hold it weakly and do nothing once it is
 * gone.
 */
#include "engine/network_fake.h"

#include <algorithm>

#include "engine/engine.h"

namespace engine {

FakeNetwork::FakeNetwork() : pending_(std::make_shared<size_t>(0)) {}
FakeNetwork::~FakeNetwork() = default;

void FakeNetwork::answer(const std::string& url, Answer a) {
    // The old entry goes first, so an address has one entry, now last in the list.
    std::erase_if(answers_, [&](const Entry& e) { return e.url == url; });
    answers_.push_back(Entry{url, std::move(a)});
}

void FakeNetwork::clearAnswers() { answers_.clear(); }

size_t FakeNetwork::pending() const { return *pending_; }

const FakeNetwork::Answer* FakeNetwork::find(const std::string& url) const {
    for (const auto& e : answers_)
        if (e.url == url) return &e.answer;
    for (const auto& e : answers_) {
        if (!e.url.empty() && e.url.back() == '*' && url.compare(0, e.url.size() - 1, e.url, 0, e.url.size() - 1) == 0)
            return &e.answer;
    }
    return nullptr;
}

void FakeNetwork::get(const std::string& url, double timeoutMs, std::function<void(const HttpResponse&)> done,
                      size_t maxBytes) {
    requests_.push_back(Request{url, timeoutMs, maxBytes});
    HttpResponse r;
    double delay = 0;
    const Answer* a = connected ? find(url) : nullptr;
    if (!connected) {
        r.error = "not connected";
    } else if (!a) {
        r.error = "no answer";
    } else {
        delay = a->delayMs;
        // With a time-out of 200, a delay of 500 fails after 200 ms, whatever the answer holds;
        // zero or less sets no limit.
        if (timeoutMs > 0 && delay > timeoutMs) {
            delay = timeoutMs;
            r.error = "timeout";
        } else if (!a->error.empty()) {
            r.error = a->error;
        } else if (a->body.size() > maxBytes) {
            r.error = "too large";
        } else {
            r.ok = true;
            r.status = a->status;
            r.body = a->body;
        }
    }
    ++*pending_;
    std::weak_ptr<size_t> alive = pending_;
    auto deliver = [alive, done = std::move(done), r] {
        auto p = alive.lock();
        if (!p) return;  // the network is gone: nobody waits for this answer any more
        // Counted down before the callback, which then no longer finds its own request in
        // pending().
        --*p;
        if (done) done(r);
    };
    // Never at once: an answer always arrives on a later frame, as from a real worker.
    Engine& e = Engine::get();
    if (delay > 0)
        e.timers().performWithDelay(delay, [deliver](const TimerEvent&) { deliver(); });
    else
        e.post(deliver);
}

FakeNetwork* fakeNetwork() {
    if (!Engine::exists()) return nullptr;
    return dynamic_cast<FakeNetwork*>(&Engine::get().network());
}

}  // namespace engine
