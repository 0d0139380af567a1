/*
 * Checks CurlNetwork against a real HTTP server on the loopback and FakeNetwork against the
 * engine's clock, holding both to one contract: an answer comes through a callback after get() has
 * returned, and not at all once its network is gone. In the curl fixture an answer passes through
 * the poster into a locked queue and waits there until pumpUntil() runs it on the test's thread;
 * two engine tests leave that pumping to Engine::step(). The fake tests advance time by stepping
 * frames, so their delays and time-outs cost no real waiting.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/engine.h"
#include "engine/network_curl.h"
#include "engine/network_fake.h"

using namespace engine;
using namespace std::chrono_literals;

namespace {

// A tiny HTTP server on the loopback: one thread, one connection at a time, answers by path.
class LocalServer {
public:
    // Port 0 lets the kernel choose a free port, which getsockname() then reads back, so test runs
    // side by side don't collide. The thread starts last because serve() needs fd_ ready. The
    // socket is listening by then, so a client may connect as soon as the constructor returns,
    // even before serve() first polls.
    LocalServer() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(fd_, 16);
        socklen_t len = sizeof a;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    // The flag must be set before the join, or serve() would never end. The descriptor is closed
    // after the join, so the thread cannot poll or accept on a number that has been closed or
    // reused.
    ~LocalServer() {
        stop_ = true;
        thread_.join();
        close(fd_);
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    // Sleeps in 5 ms slices rather than in one go, so a destructor that sets stop_ during the 1500
    // ms of /slow is not held up for the rest of it.
    bool wait(double ms) {  // false when the server is stopping
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double, std::milli>(ms);
        while (std::chrono::steady_clock::now() < end) {
            if (stop_) return false;
            std::this_thread::sleep_for(5ms);
        }
        return true;
    }
    // send() may take just part of the data, hence the loop. MSG_NOSIGNAL turns a client that has
    // hung up into an error return instead of a SIGPIPE that would end the test process; /huge
    // runs into this when the client leaves at its size limit. The rest is then dropped silently.
    static void sendAll(int c, const std::string& s) {
        size_t done = 0;
        while (done < s.size()) {
            ssize_t n = send(c, s.data() + done, s.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return;
            done += static_cast<size_t>(n);
        }
    }
    // Text in extra goes in front of the blank line that ends the headers, so each header in it
    // must bring its own "\r\n".
    static std::string reply(int status, const std::string& body, const std::string& extra = "") {
        return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\nConnection: close\r\n" + extra + "\r\n" + body;
    }
    void serve() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            // The 20 ms limit brings the loop back to stop_ while nobody connects; a bare accept()
            // would block and the destructor's join with it. Further clients wait in the listen
            // backlog while one is being answered.
            if (poll(&p, 1, 20) <= 0) continue;
            int c = accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            std::string req;
            char buf[4096];
            // A request can arrive in several pieces, so reading goes on to the blank line that
            // ends the headers. A hang-up or an error ends it early with whatever came.
            while (req.find("\r\n\r\n") == std::string::npos) {
                ssize_t n = recv(c, buf, sizeof buf, 0);
                if (n <= 0) break;
                req.append(buf, static_cast<size_t>(n));
            }
            // A client that hangs up before its request line (an engine torn down mid-connect)
            // gets nothing.
            if (req.size() > 4 && req.compare(0, 4, "GET ") == 0) {
                // In "GET /good HTTP/1.1" the path starts at 4 and the next space is at 9, so 9 -
                // 4 = 5 characters are taken: "/good".
                std::string path = req.substr(4, req.find(' ', 4) - 4);
                handle(c, path);
            }
            shutdown(c, SHUT_RDWR);
            close(c);
        }
    }
    void handle(int c, const std::string& path) {
        if (path == "/good") {
            sendAll(c, reply(200, "{\"id\": 7}"));
        } else if (path == "/missing") {
            sendAll(c, reply(404, "not here"));
        } else if (path == "/slow") {
            if (wait(1500)) sendAll(c, reply(200, "late"));
        } else if (path == "/huge") {
            // Announces 5,000,000 bytes but sends at most 20 * 65536 = 1,310,720, so a client can
            // refuse on the header alone or by counting what arrives.
            sendAll(c, "HTTP/1.1 200 OK\r\nContent-Length: 5000000\r\nConnection: close\r\n\r\n");
            std::string chunk(65536, 'x');
            for (int i = 0; i < 20 && !stop_; ++i) sendAll(c, chunk);
        } else if (path == "/hugechunked") {
            // Chunked answers announce no total, so the limit can be noticed only by counting. The
            // chunk size line is hexadecimal: 1000 is the 4096 bytes that follow, and 64 such
            // chunks make 262,144.
            sendAll(c, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n");
            std::string chunk = "1000\r\n" + std::string(4096, 'y') + "\r\n";
            for (int i = 0; i < 64 && !stop_; ++i) sendAll(c, chunk);
            sendAll(c, "0\r\n\r\n");
        } else if (path == "/close") {
            // closes at once without a word
        } else if (path == "/garbage") {
            sendAll(c, "NONSENSE\r\n\r\n");
        } else if (path.rfind("/hop/", 0) == 0) {
            // The number is how many redirects are left: /hop/3 leads to 2, 1 and 0, and 0 answers
            // "landed" after three redirects.
            int n = std::stoi(path.substr(5));
            if (n == 0)
                sendAll(c, reply(200, "landed"));
            else
                sendAll(c, reply(302, "", "Location: /hop/" + std::to_string(n - 1) + "\r\n"));
        } else if (path == "/tofile") {
            sendAll(c, reply(302, "", "Location: file:///etc/passwd\r\n"));
        } else {
            sendAll(c, reply(500, "?"));
        }
    }

    int fd_ = -1;
    int port_ = 0;
    // Written by the test's thread and read by the server's, hence atomic.
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Stands in for the main loop: answers posted by the worker wait here until pumped.
struct MainLoop {
    // Guards queue, which the network's worker fills while the test's thread empties it.
    std::mutex m;
    std::condition_variable cv;
    std::vector<std::function<void()>> queue;
    void post(std::function<void()> fn) {
        std::lock_guard<std::mutex> lock(m);
        queue.push_back(std::move(fn));
        cv.notify_all();
    }
    // Runs posted work until done() or the wall-clock limit.
    bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 5000ms) {
        // With a done() that never turns true this becomes a plain drain for the given time, which
        // is how tests show that no callback comes.
        auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            // Work is swapped out under the lock and run after it is released, so a callback that
            // posts again doesn't deadlock, and a worker isn't kept waiting while callbacks run.
            std::vector<std::function<void()>> batch;
            {
                std::unique_lock<std::mutex> lock(m);
                cv.wait_until(lock, end, [&] { return !queue.empty(); });
                batch.swap(queue);
            }
            for (auto& fn : batch) fn();
            // At the deadline the wait ends with an empty batch, and done() gets the last word, so
            // an answer run in the final round still counts.
            if (std::chrono::steady_clock::now() >= end) return done();
        }
        return true;
    }
};

// Members are destroyed in reverse order, so net goes first, while the loop it posts to and the
// server it talks to are still alive. Keep it declared last.
class NetworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        net = std::make_unique<CurlNetwork>();
        net->setPoster([this](std::function<void()> fn) { loop.post(std::move(fn)); });
    }
    // Sends one request and pumps until its answer is in. The default limit of 1 << 20 is
    // 1,048,576 bytes, far above the small replies, so it matters just where a test passes its
    // own.
    HttpResponse fetch(const std::string& path, double timeoutMs = 2000, size_t maxBytes = 1 << 20) {
        std::optional<HttpResponse> got;
        std::thread::id where;
        net->get(server.url(path), timeoutMs, [&](const HttpResponse& r) { got = r, where = std::this_thread::get_id(); },
                 maxBytes);
        EXPECT_FALSE(got.has_value());  // never inside get()
        EXPECT_TRUE(loop.pumpUntil([&] { return got.has_value(); })) << path;
        EXPECT_EQ(where, std::this_thread::get_id());  // delivered on the loop's thread
        // An answer that never came turns into a default response, so the caller's own checks fail
        // instead of reading an empty optional.
        return got.value_or(HttpResponse{});
    }

    LocalServer server;
    MainLoop loop;
    std::unique_ptr<CurlNetwork> net;
};

}  // namespace

TEST_F(NetworkTest, GoodAnswerArrivesWithStatusAndBody) {
    auto r = fetch("/good");
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "{\"id\": 7}");
    EXPECT_TRUE(r.error.empty());
}

TEST_F(NetworkTest, AnErrorStatusIsStillACompleteAnswer) {
    auto r = fetch("/missing");
    // ok says that a whole response arrived, status what the server thought of the request. A
    // caller has to look at both.
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.status, 404);
    EXPECT_EQ(r.body, "not here");
}

TEST_F(NetworkTest, SlowAnswerFailsWithTimeout) {
    auto start = std::chrono::steady_clock::now();
    auto r = fetch("/slow", 300);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "timeout");
    // The bound lies below the server's 1500 ms, so passing means the request was given up and not
    // that it sat out the late reply.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1400ms);
}

// A time-out longer than any whole number of milliseconds curl takes still waits for the answer
// (held to an hour), instead of wrapping round to no wait at all.
TEST_F(NetworkTest, HugeTimeOutsStillWaitForTheAnswer) {
    // The largest signed 64-bit integer is about 9.2e18, so none of these three values fits one
    // and a plain cast would be undefined.
    for (double ms : {1e19, 1e300, double(INFINITY)}) {
        auto r = fetch("/good", ms);
        EXPECT_TRUE(r.ok) << ms << ": " << r.error;
        EXPECT_EQ(r.status, 200) << ms;
    }
}

TEST_F(NetworkTest, AnswerPastTheLimitFailsAsTooLarge) {
    for (const char* path : {"/huge", "/hugechunked"}) {
        // With a limit of 10000, /huge is over by its announced length, while /hugechunked passes
        // it in the third chunk: 3 * 4096 = 12288. Either way no partial body may be handed on.
        auto r = fetch(path, 3000, 10000);
        EXPECT_FALSE(r.ok) << path;
        EXPECT_EQ(r.error, "too large") << path;
        EXPECT_TRUE(r.body.empty()) << path;
    }
}

TEST_F(NetworkTest, BrokenAnswersFailWithAReason) {
    // One answer has no bytes at all, the other has bytes that are no status line. The wording of
    // the error is left open; it just mustn't be empty.
    for (const char* path : {"/close", "/garbage"}) {
        auto r = fetch(path);
        EXPECT_FALSE(r.ok) << path;
        EXPECT_FALSE(r.error.empty()) << path;
    }
}

TEST_F(NetworkTest, FollowsAFewRedirectsButNotEndlesslyNorOffTheWeb) {
    auto r = fetch("/hop/3");
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.body, "landed");
    // Six redirects are too many and three were fine, so the limit may lie anywhere from three to
    // five.
    EXPECT_FALSE(fetch("/hop/6").ok);
    auto f = fetch("/tofile");
    // Whether the refused redirect is reported as a failure or handed back as the bare 302 is left
    // open. What may not happen is a 200 with the file's contents.
    EXPECT_FALSE(f.ok && f.status == 200 && !f.body.empty());
}

TEST_F(NetworkTest, OnlyWebAddressesAreFetched) {
    std::optional<HttpResponse> got;
    // A refused address is still reported through the callback, so callers have one path for
    // failures.
    net->get("file:///etc/passwd", 1000, [&](const HttpResponse& r) { got = r; });
    ASSERT_TRUE(loop.pumpUntil([&] { return got.has_value(); }));
    EXPECT_FALSE(got->ok);
    EXPECT_TRUE(got->body.empty());
}

TEST_F(NetworkTest, SeveralRequestsAtOnceAllAnswer) {
    int answers = 0;
    // Adds 1 for a good answer and 0 for a failed one, so a single failure keeps the sum below 4
    // and the pump runs out. The count needs no lock, since the callbacks run on the pumping
    // thread.
    for (int i = 0; i < 4; ++i) net->get(server.url("/good"), 2000, [&](const HttpResponse& r) { answers += r.ok; });
    EXPECT_TRUE(loop.pumpUntil([&] { return answers == 4; }));
}

TEST_F(NetworkTest, DestroyingTheNetworkMidRequestIsQuickAndCallsBackNobody) {
    bool called = false;
    net->get(server.url("/slow"), 10000, [&](const HttpResponse&) { called = true; });
    std::this_thread::sleep_for(100ms);  // the request is under way
    auto start = std::chrono::steady_clock::now();
    net.reset();
    // About 1400 ms of the server's wait and nearly all of the 10 s time-out remain at this point,
    // so finishing within 500 ms means the transfer was broken off, not waited for.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
    loop.pumpUntil([] { return false; }, 200ms);
    EXPECT_FALSE(called);
}

TEST_F(NetworkTest, AnAnswerPostedBeforeDestructionIsDropped) {
    bool called = false;
    net->get(server.url("/good"), 2000, [&](const HttpResponse&) { called = true; });
    // Wait until the answer is queued for the main loop, then destroy the network before it runs.
    for (int i = 0; i < 400; ++i) {
        {
            // The worker may be posting at this moment, so even a look at the queue takes the
            // lock. The loop gives up after 400 * 5 ms, about 2 s.
            std::lock_guard<std::mutex> lock(loop.m);
            if (!loop.queue.empty()) break;
        }
        std::this_thread::sleep_for(5ms);
    }
    // The posted function stays in the queue after its network is gone, so when it runs it has to
    // find that out without help from the network object.
    net.reset();
    loop.pumpUntil([] { return false; }, 100ms);
    EXPECT_FALSE(called);
}

TEST(NetworkEngine, AnswersArriveThroughTheEngineLoop) {
    LocalServer server;
    Options o;
    o.headless = true;
    o.draw = false;
    Engine e(o);
    e.setNetwork(std::make_unique<CurlNetwork>());
    std::optional<HttpResponse> got;
    long long frameSeen = -1;
    e.network().get(server.url("/good"), 2000, [&](const HttpResponse& r) { got = r, frameSeen = e.frame(); });
    // 500 rounds of 5 ms come to at least 2.5 s, longer than the request's 2 s time-out, so even a
    // failed request would show up as an answer here.
    for (int i = 0; i < 500 && !got; ++i) {
        e.step();
        if (!got) std::this_thread::sleep_for(5ms);
    }
    ASSERT_TRUE(got.has_value());
    EXPECT_TRUE(got->ok);
    // frameSeen stays at -1 until the callback runs; 1 or more shows that the answer came once the
    // engine had counted a frame.
    EXPECT_GE(frameSeen, 1);
}

TEST(NetworkEngine, EngineDestroyedWithARequestRunningDoesNotCrash) {
    // The server and the flag are declared outside the block, so both outlive the engine whose
    // request refers to them.
    LocalServer server;
    bool called = false;
    {
        Options o;
        o.headless = true;
        o.draw = false;
        Engine e(o);
        e.setNetwork(std::make_unique<CurlNetwork>());
        e.network().get(server.url("/slow"), 10000, [&](const HttpResponse&) { called = true; });
        e.step();
    }
    EXPECT_FALSE(called);
}

// ---- The fake --------------------------------------------------------------------------------------

namespace {

// Engine plus the fake it installed by itself. net is a plain pointer that owns nothing, so it is
// not to be used once setNetwork() has put another network in place.
struct FakeFixture : ::testing::Test {
    void SetUp() override {
        Options o;
        o.headless = true;
        o.draw = false;
        e = std::make_unique<Engine>(o);
        net = fakeNetwork();
        ASSERT_NE(net, nullptr);  // headless runs get the fake
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) e->step();
    }
    std::unique_ptr<Engine> e;
    FakeNetwork* net = nullptr;
};

}  // namespace

TEST_F(FakeFixture, OfflineUntilProgrammed) {
    EXPECT_FALSE(net->isConnected());
    std::optional<HttpResponse> got;
    net->get("http://example.invalid/msn/msg.txt", 2000, [&](const HttpResponse& r) { got = r; });
    EXPECT_FALSE(got);
    // Even a failure known from the start waits for the next frame, as a real answer would. The
    // request is recorded all the same.
    frames(1);
    ASSERT_TRUE(got);
    EXPECT_FALSE(got->ok);
    EXPECT_EQ(net->requests().size(), 1u);
}

TEST_F(FakeFixture, CannedAnswerArrivesAfterItsDelayOnTheGameClock) {
    net->connected = true;
    net->answer("http://example.invalid/msn/msg.txt", "{\"id\": 3}", 500);
    std::optional<HttpResponse> got;
    double at = 0;
    net->get("http://example.invalid/msn/msg.txt", 2000, [&](const HttpResponse& r) { got = r, at = e->nowMs(); });
    EXPECT_EQ(net->pending(), 1u);
    // At 30 frames a second 14 frames are about 467 ms, short of the 500 ms delay; the next two
    // bring the clock to about 533 ms.
    frames(14);
    EXPECT_FALSE(got);
    frames(2);
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->ok);
    EXPECT_EQ(got->status, 200);
    EXPECT_EQ(got->body, "{\"id\": 3}");
    EXPECT_NEAR(at, 500, kFrameMs);
    EXPECT_EQ(net->pending(), 0u);
}

TEST_F(FakeFixture, TimeoutsLimitsErrorsAndPrefixes) {
    net->connected = true;
    // Its delay is longer than the 2000 ms each request allows, so this one has to time out at
    // 2000 on the game clock, without waiting for 5000.
    net->answer("http://a/slow", "late", 5000);
    net->answer("http://a/big", std::string(2000, 'x'));
    FakeNetwork::Answer broken;
    broken.error = "Couldn't connect to server";
    net->answer("http://a/broken", broken);
    net->answer("http://b/*", "any");
    std::map<std::string, HttpResponse> got;
    double slowAt = 0;
    // The lambda copies u because the loop variable is gone when the answers come. The last
    // address has no canned answer, so it fails although the fake is connected.
    for (std::string u : {"http://a/slow", "http://a/big", "http://a/broken", "http://b/x/y", "http://a/none"})
        net->get(u, 2000, [&, u](const HttpResponse& r) { got[u] = r; if (u == "http://a/slow") slowAt = e->nowMs(); }, 1000);
    // 61 frames are about 2033 ms, just past the time-out of the slowest request.
    frames(61);
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got["http://a/slow"].error, "timeout");
    EXPECT_NEAR(slowAt, 2000, kFrameMs);
    EXPECT_EQ(got["http://a/big"].error, "too large");
    EXPECT_EQ(got["http://a/broken"].error, "Couldn't connect to server");
    EXPECT_TRUE(got["http://b/x/y"].ok);
    EXPECT_EQ(got["http://b/x/y"].body, "any");
    EXPECT_FALSE(got["http://a/none"].ok);
}

TEST_F(FakeFixture, ReplacedFakeCallsBackNobody) {
    net->connected = true;
    net->answer("http://a/x", "x", 100);
    bool called = false;
    net->get("http://a/x", 2000, [&](const HttpResponse&) { called = true; });
    e->setNetwork(std::make_unique<FakeNetwork>());
    // Ten frames, about 333 ms, are well past the 100 ms at which the first fake would have
    // answered.
    frames(10);
    EXPECT_FALSE(called);
}
