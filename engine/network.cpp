/*
 * Performs HTTP GETs with curl's multi interface on a single worker thread. get queues a Request
 * under mutex_, starts the worker on first use and wakes it; run moves queued requests into curl,
 * drives the transfers and passes each finished one to finish, which posts the answer back for the
 * main loop. Callbacks hold a weak reference to alive_, so they do nothing once the network is
 * gone. Destruction sets stop_, then wakes and joins the worker before the multi handle is freed.
 */
#include <curl/curl.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "engine/engine.h"
#include "engine/network_curl.h"
#include "engine/network_fake.h"
#include "engine/services.h"

namespace engine {

// One transfer, owned by incoming_ and then by run's list. curl keeps raw pointers to the object
// and its error buffer, so it must stay at one address until its easy handle is cleaned up;
// holding it by unique_ptr ensures that when list entries move.
struct CurlNetwork::Request {
    std::string url;
    double timeoutMs = 0;
    size_t maxBytes = 0;
    std::function<void(const HttpResponse&)> done;
    std::function<void(std::function<void()>)> post;
    CURL* easy = nullptr;
    std::string body;
    bool tooLarge = false;
    char error[CURL_ERROR_SIZE] = {0};
};

namespace {

std::once_flag gCurlInit;

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* r = static_cast<CurlNetwork::Request*>(user);
    size_t n = size * count;
    // Refuses the whole piece that would pass the cap: with maxBytes 1000 and 900 held, 200 more
    // make 1100, so none of them is kept. The flag lets finish tell this from other write errors.
    if (r->body.size() + n > r->maxBytes) {
        r->tooLarge = true;
        return 0;  // stops the transfer
    }
    r->body.append(data, n);
    return n;
}

}  // namespace

bool isWebAddress(const std::string& url) {
    std::string head = url.substr(0, 8);
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
    return head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
}

CurlNetwork::CurlNetwork() {
    std::call_once(gCurlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_ = curl_multi_init();
}

CurlNetwork::~CurlNetwork() {
    stop_ = true;
    // Without the wake-up the join could wait out the poll's full second.
    if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
    if (worker_.joinable()) worker_.join();
    for (auto& r : incoming_)
        if (r->easy) curl_easy_cleanup(r->easy);
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

bool CurlNetwork::isConnected() const {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
        // Some interfaces carry no address, and loopback is up even offline. An interface that
        // passes shows a link, not that any server can be reached.
        if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK)) continue;
        if (!(a->ifa_flags & IFF_UP) || !(a->ifa_flags & IFF_RUNNING)) continue;
        int family = a->ifa_addr->sa_family;
        up = family == AF_INET || family == AF_INET6;
    }
    freeifaddrs(list);
    return up;
}

void CurlNetwork::deliver(std::function<void(const HttpResponse&)> done, HttpResponse r) {
    // Runs on the main loop; a network destroyed in the meantime calls back nobody.
    std::weak_ptr<int> alive = alive_;
    auto fn = [alive, done = std::move(done), r = std::move(r)] {
        if (alive.lock() && done) done(r);
    };
    if (post_)
        post_(std::move(fn));
    else if (Engine::exists())
        Engine::get().post(std::move(fn));
}

void CurlNetwork::get(const std::string& url, double timeoutMs, std::function<void(const HttpResponse&)> done,
                      size_t maxBytes) {
    if (!multi_ || !isWebAddress(url)) {
        HttpResponse r;
        r.error = multi_ ? "not a web address" : "no network";
        deliver(std::move(done), std::move(r));
        return;
    }
    auto req = std::make_unique<Request>();
    req->url = url;
    req->timeoutMs = timeoutMs;
    req->maxBytes = maxBytes;
    req->done = std::move(done);
    // The answer is posted from the worker: take the main loop's door now, on the main thread.
    if (post_) {
        req->post = post_;
    } else if (Engine::exists()) {
        Engine* e = &Engine::get();
        req->post = [e](std::function<void()> fn) { e->post(std::move(fn)); };
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        incoming_.push_back(std::move(req));
    }
    if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
    // Cuts short a poll that may be under way, so the request need not wait up to a second to
    // start; curl allows this call from another thread.
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void CurlNetwork::finish(Request& r, int code) {
    HttpResponse resp;
    if (code == CURLE_OK) {
        // ok means the transfer completed: a 404 arrives here with ok true and status 404.
        resp.ok = true;
        curl_easy_getinfo(r.easy, CURLINFO_RESPONSE_CODE, &resp.status);
        resp.body = std::move(r.body);
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        resp.error = "timeout";
    } else if (r.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        resp.error = "too large";
    } else {
        resp.error = r.error[0] ? r.error : curl_easy_strerror(static_cast<CURLcode>(code));
    }
    // A failed transfer may still have got a status, such as 200 for a body cut off as too large;
    // easy is null when curl gave no handle.
    if (!resp.ok && r.easy) curl_easy_getinfo(r.easy, CURLINFO_RESPONSE_CODE, &resp.status);
    if (stop_ || !r.post) return;
    std::weak_ptr<int> alive = alive_;
    auto done = std::move(r.done);
    r.post([alive, done = std::move(done), resp = std::move(resp)] {
        if (alive.lock() && done) done(resp);
    });
}

void CurlNetwork::run() {
    CURLM* multi = static_cast<CURLM*>(multi_);
    std::vector<std::unique_ptr<Request>> running;
    while (!stop_) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            while (!incoming_.empty()) {
                auto r = std::move(incoming_.front());
                incoming_.pop_front();
                CURL* e = curl_easy_init();
                if (!e) {
                    finish(*r, CURLE_FAILED_INIT);
                    continue;
                }
                r->easy = e;
                // At least a millisecond, at most an hour (a time-out that is not a number: at once).
                double wait = std::isnan(r->timeoutMs) ? 1.0 : std::clamp(r->timeoutMs, 1.0, 3600000.0);
                // curl reads 0 as no time limit, hence the floor of 1: 0.4 becomes 1 and 2500.7
                // becomes 2500.
                long ms = static_cast<long>(wait);
                curl_easy_setopt(e, CURLOPT_URL, r->url.c_str());
                curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
                // Keeps curl from using signals for time-outs, which do not mix with threads.
                curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
                curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, ms);
                curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, ms);
                curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
                curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
                curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
                // A redirect is held to the same two schemes as the first address.
                curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
                // Fails early when the server announces a larger length; onBody catches bodies
                // whose length is not known beforehand.
                curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r->maxBytes));
                curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &onBody);
                curl_easy_setopt(e, CURLOPT_WRITEDATA, r.get());
                curl_easy_setopt(e, CURLOPT_ERRORBUFFER, r->error);
                curl_easy_setopt(e, CURLOPT_PRIVATE, r.get());
                curl_easy_setopt(e, CURLOPT_USERAGENT, "Brindlemoor/" BRINDLEMOOR_VERSION);
                curl_multi_add_handle(multi, e);
                running.push_back(std::move(r));
            }
        }
        int still = 0;
        curl_multi_perform(multi, &still);
        int left = 0;
        while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
            if (m->msg != CURLMSG_DONE) continue;
            CURL* e = m->easy_handle;
            // Copied out now, because m is no longer valid once its handle is removed from the
            // multi.
            CURLcode code = m->data.result;
            auto it = std::find_if(running.begin(), running.end(), [e](auto& r) { return r->easy == e; });
            curl_multi_remove_handle(multi, e);
            if (it != running.end()) {
                finish(**it, code);
                curl_easy_cleanup(e);
                running.erase(it);
            }
        }
        if (stop_) break;
        // Sleeps until a socket is ready, a wake-up comes or a second passes; stop_ and the queue
        // are then looked at again.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Stopped: drop what still runs without calling back.
    for (auto& r : running) {
        curl_multi_remove_handle(multi, r->easy);
        curl_easy_cleanup(r->easy);
    }
}

std::unique_ptr<Network> makeNetwork(const Options& options) {
    // Headless runs never reach out: a fake network, offline until a test programs it.
    if (options.headless) return std::make_unique<FakeNetwork>();
    return std::make_unique<CurlNetwork>();
}

}  // namespace engine
