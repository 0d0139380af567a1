// Network status and HTTP GET with a time-out. The request runs on a worker thread; its answer is
// delivered on the main loop. Tests replace the network with a fake or point it at a local server.
#pragma once

#include <functional>
#include <string>

namespace engine {

struct HttpResponse {
    bool ok = false;         // a complete answer arrived (any status)
    long status = 0;         // HTTP status
    std::string body;
    std::string error;       // why it failed ("timeout", "too large", curl's message)
};

// Whether url is an http:// or https:// address (the scheme in any case): the only kind the game
// fetches or hands to the browser.
bool isWebAddress(const std::string& url);

class Network {
public:
    virtual ~Network() = default;
    virtual bool isConnected() const = 0;
    // maxBytes caps the body; a larger answer fails with "too large".
    virtual void get(const std::string& url, double timeoutMs, std::function<void(const HttpResponse&)> done,
                     size_t maxBytes = 1 << 20) = 0;
};

}  // namespace engine
