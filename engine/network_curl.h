// HTTP GET with libcurl on one worker thread. Answers are handed to the main loop (the live
// engine's post() by default); a network destroyed while requests run stops them, joins its
// worker and calls back nobody.
#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/network.h"

namespace engine {

class CurlNetwork : public Network {
public:
    CurlNetwork();
    ~CurlNetwork() override;

    // Desktop: connected when a network interface other than the loopback is up.
    bool isConnected() const override;
    void get(const std::string& url, double timeoutMs, std::function<void(const HttpResponse&)> done,
             size_t maxBytes = 1 << 20) override;

    // Where answers go to reach the main loop (tests without an engine use their own queue).
    void setPoster(std::function<void(std::function<void()>)> post) { post_ = std::move(post); }
    static constexpr long kMaxRedirects = 3;

    struct Request;

private:
    void run();
    void finish(Request& r, int curlCode);
    void deliver(std::function<void(const HttpResponse&)> done, HttpResponse r);

    void* multi_ = nullptr;
    std::mutex mutex_;
    std::deque<std::unique_ptr<Request>> incoming_;
    std::thread worker_;
    std::atomic<bool> stop_{false};
    std::function<void(std::function<void()>)> post_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace engine
