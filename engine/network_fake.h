// The network that tests program: canned answers by address, delivered on the main loop after a
// delay on the game clock. A delay past the request's time-out gives "timeout", a body past its
// limit "too large", an address with no answer "no answer".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/network.h"

namespace engine {

class FakeNetwork : public Network {
public:
    FakeNetwork();
    ~FakeNetwork() override;

    struct Answer {
        long status = 200;
        std::string body;
        double delayMs = 0;   // game-clock time before the answer arrives
        std::string error;    // non-empty: the request fails with this reason
    };
    struct Request {
        std::string url;
        double timeoutMs = 0;
        size_t maxBytes = 0;
    };

    bool connected = false;  // what isConnected() says
    // Answers by exact address; a prefix ending in "*" answers every address that starts with it.
    void answer(const std::string& url, Answer a);
    void answer(const std::string& url, const std::string& body, double delayMs = 0) {
        Answer a;
        a.body = body;
        a.delayMs = delayMs;
        answer(url, std::move(a));
    }
    void clearAnswers();
    const std::vector<Request>& requests() const { return requests_; }
    size_t pending() const;  // asked, not yet answered

    bool isConnected() const override { return connected; }
    void get(const std::string& url, double timeoutMs, std::function<void(const HttpResponse&)> done,
             size_t maxBytes = 1 << 20) override;

private:
    struct Entry {
        std::string url;
        Answer answer;
    };
    const Answer* find(const std::string& url) const;
    std::vector<Entry> answers_;
    std::vector<Request> requests_;
    std::shared_ptr<size_t> pending_;  // also the token that stops answers after destruction
};

FakeNetwork* fakeNetwork();  // the live engine's network when it is the fake one, else nullptr

}  // namespace engine
