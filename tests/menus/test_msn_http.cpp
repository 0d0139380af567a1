// The message of the day over real HTTP: the game's libcurl network asks a server on the loopback
// interface, which answers well, badly, too slowly (past the 2 s time-out) or too much. Only the
// well-formed reply shows a popup and changes lastMsg.
#include "menu_test_util.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "engine/network_curl.h"
#include "menus/msn.h"
#include "shell/config.h"

using nlohmann::json;
using namespace menutest;

namespace {

// A one-connection-at-a-time HTTP server on 127.0.0.1 with one programmed reply.
class LoopbackServer {
public:
    // Brace-initialised by position as {status, body, delayMs}, so the order of these fields is
    // part of how the tests call enterAndWait.
    struct Reply {
        int status = 200;
        std::string body;
        int delayMs = 0;  // before the reply is written
    };

    LoopbackServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel choose a free port, so parallel runs don't collide; getsockname
        // reads the choice back below.
        addr.sin_port = 0;
        // On failure port_ stays 0 and no thread is started; SetUp's check on port() then stops
        // the test.
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd_, 4) != 0) return;
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // Started last, once fd_ and port_ hold their final values, because run() polls fd_
        // without taking the lock.
        thread_ = std::thread([this] { run(); });
    }
    ~LoopbackServer() {
        {
            // stop_ changes under the mutex so that the delay in serve() can't miss it between
            // testing the flag and going to sleep.
            std::lock_guard<std::mutex> lock(m_);
            stop_ = true;
        }
        cv_.notify_all();
        // The join comes before the close because run() still uses fd_ until it returns.
        if (thread_.joinable()) thread_.join();
        if (fd_ >= 0) ::close(fd_);
    }
    int port() const { return port_; }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    // May be called while the thread is running: serve() copies the reply under the same mutex, so
    // a request gets either the old reply or the new one, whole.
    void set(Reply r) {
        std::lock_guard<std::mutex> lock(m_);
        reply_ = std::move(r);
    }
    std::vector<std::string> paths() {
        std::lock_guard<std::mutex> lock(m_);
        return paths_;
    }

private:
    void run() {
        while (true) {
            {
                std::lock_guard<std::mutex> lock(m_);
                if (stop_) return;
            }
            pollfd p{fd_, POLLIN, 0};
            // Waits at most 20 ms, so stop_ is looked at again soon even when nobody connects. A
            // time-out and an error both go back to that check.
            if (::poll(&p, 1, 20) <= 0) continue;
            int c = ::accept(fd_, nullptr, nullptr);
            if (c >= 0) {
                // The connection is answered in full before the next accept. Closing it in this
                // loop covers every early return in serve().
                serve(c);
                ::close(c);
            }
        }
    }
    void serve(int c) {
        std::string request;
        char buf[2048];
        // Reads up to the blank line that ends the request header, or until 16384 bytes have
        // arrived without one.
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
            pollfd p{c, POLLIN, 0};
            if (::poll(&p, 1, 1000) <= 0) return;
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) return;
            request.append(buf, static_cast<size_t>(n));
        }
        Reply r;
        {
            std::unique_lock<std::mutex> lock(m_);
            // For "GET /msn/msg.txt HTTP/1.1" the spaces are at 3 and 16, so the 12 characters
            // from index 4 are kept. With no space at all, sp + 1 wraps to 0 and the second search
            // fails too, so nothing is recorded.
            const size_t sp = request.find(' '), sp2 = request.find(' ', sp + 1);
            if (sp != std::string::npos && sp2 != std::string::npos) paths_.push_back(request.substr(sp + 1, sp2 - sp - 1));
            r = reply_;
            // The wait releases the mutex, so paths(), set() and the destructor aren't held up by
            // a slow reply. It returns true only when stop_ is set, and then the connection ends
            // unanswered instead of sitting out the delay.
            if (r.delayMs > 0 && cv_.wait_for(lock, std::chrono::milliseconds(r.delayMs), [this] { return stop_; })) return;
        }
        std::string out = "HTTP/1.1 " + std::to_string(r.status) + " X\r\nContent-Type: text/plain\r\nContent-Length: " +
                          std::to_string(r.body.size()) + "\r\nConnection: close\r\n\r\n" + r.body;
        size_t sent = 0;
        while (sent < out.size()) {
            // One send may take only part of a large body, hence the loop. MSG_NOSIGNAL turns a
            // connection closed by the other side into an error result; otherwise SIGPIPE could
            // end the whole test process.
            ssize_t n = ::send(c, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;  // the game hung up (time-out, too large)
            sent += static_cast<size_t>(n);
        }
    }

    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::mutex m_;
    std::condition_variable cv_;
    bool stop_ = false;
    Reply reply_;
    std::vector<std::string> paths_;
};

// The game's real network, told that the device is online (the test machine may have only its
// loopback interface up).
class OnlineCurl : public engine::CurlNetwork {
public:
    bool isConnected() const override { return true; }
};

const json kGood = {{"id", 12}, {"ENG", {{"title", "Full moon tonight"}, {"descr", "Lock your doors."}}}};

class MotdOverHttp : public MenuTest {
protected:
    void SetUp() override { ASSERT_GT(server.port(), 0) << "a loopback port"; }
    // The game goes first, while the server is still listening: server is a member and lives until
    // the fixture is destroyed. The variable is removed so that later tests don't inherit this
    // address.
    void TearDown() override {
        game.reset();
        unsetenv("BRINDLEMOOR_MAKER_SERVER_URL");
    }
    // Boots pointed at the loopback server with the real network, enters the menu and waits (in
    // real time, stepping the game) until the reply has been dealt with or maxMs have passed.
    void enterAndWait(LoopbackServer::Reply reply, int maxMs = 4000) {
        server.set(std::move(reply));
        // The order matters: the address has to be in the environment before the configuration is
        // reloaded, and the network has to be replaced before the menu is entered.
        setenv("BRINDLEMOOR_MAKER_SERVER_URL", server.address().c_str(), 1);
        game::config::reload();
        boot();
        game->eng().setNetwork(std::make_unique<OnlineCurl>());
        enterMenu();
        const auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(maxMs)) {
            // The reply arrives in real time, so each frame is followed by a short real sleep.
            // Reaching maxMs isn't a failure here; the caller's own expectations show it.
            game->advance(1);
            if (consoleCount("Message of the day") > 0) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Taken before the two extra frames, so it measures only the wait for the reply.
        waited = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        game->advance(2);
    }
    bool popupShown() { return game->eng().scenes().overlayName() == "popup"; }
    // A missing key reads as null, which is the value expectNothingChanged() compares with.
    json lastMsg() { return util::settingsTable.contains("lastMsg") ? util::settingsTable["lastMsg"] : json(); }
    void expectNothingChanged() {
        EXPECT_FALSE(popupShown());
        EXPECT_EQ(lastMsg(), json());
        json s = stored("settings.txt");
        EXPECT_FALSE(s.contains("lastMsg"));
        EXPECT_EQ(game->currentScene(), "menu");
    }

    LoopbackServer server;
    double waited = 0;
};

TEST_F(MotdOverHttp, AWellFormedReplyShowsOnceAndStoresItsId) {
    enterAndWait({200, kGood.dump(), 0});
    EXPECT_EQ(server.paths(), std::vector<std::string>{"/msn/msg.txt"});
    ASSERT_TRUE(popupShown());
    EXPECT_EQ(textOf("popupTitle"), "Full moon tonight");
    EXPECT_EQ(textOf("popupDescr"), "Lock your doors.");
    EXPECT_EQ(lastMsg(), 12);
    EXPECT_EQ(stored("settings.txt")["lastMsg"], 12);
}

TEST_F(MotdOverHttp, AMalformedReplyChangesNothing) {
    // The body is cut off inside a string, but its Content-Length matches what is sent, so the
    // transfer succeeds and only the parsing can fail.
    enterAndWait({200, R"({"id": 12, "ENG": {"title": "Full moon)", 0});
    EXPECT_EQ(consoleCount("not JSON"), 1);
    expectNothingChanged();
}

TEST_F(MotdOverHttp, AServerErrorChangesNothing) {
    // The body is the good message, so the status alone must cause the refusal.
    enterAndWait({503, kGood.dump(), 0});
    EXPECT_EQ(consoleCount("answered 503"), 1);
    expectNothingChanged();
}

TEST_F(MotdOverHttp, AReplyPastTheTimeOutChangesNothing) {
    enterAndWait({200, kGood.dump(), 3000});
    EXPECT_EQ(consoleCount("no reply (timeout)"), 1);
    EXPECT_GE(waited, 1900) << "the game waited its 2 s";
    // The server would answer only after 3000 ms, so a wait under 2900 shows that the game's own
    // time-out ended it.
    EXPECT_LT(waited, 2900) << "and no longer";
    expectNothingChanged();
}

TEST_F(MotdOverHttp, AHugeReplyIsRefusedUnread) {
    // A well-formed message padded far past the cap.
    json big = kGood;
    // The extra key leaves the message itself valid, so its size of over 2 MiB is the only ground
    // for refusing it.
    big["padding"] = std::string(2 * 1024 * 1024, 'x');
    enterAndWait({200, big.dump(), 0});
    EXPECT_EQ(consoleCount("too large"), 1);
    expectNothingChanged();
}

}  // namespace
