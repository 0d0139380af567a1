// The saved-game writer: setVar changes the record at once and the file without the frame waiting
// for the disk; saves faster than the disk are folded into the newest; reads, other files and the
// moments the game may end (the background, quitting, the back key's quit) wait for it; and a
// process killed while it writes leaves a whole record, old or new.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>
#include <random>
#include <sstream>
#include <thread>

#include "engine/engine.h"
#include "engine/files.h"
#include "engine/json_util.h"
#include "shell/startup.h"
#include "shell/util_saved.h"
#include "shell/util_storage.h"
#include "shell_test_util.h"

extern char** environ;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define SAVE_WRITER_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define SAVE_WRITER_SANITIZED 1
#endif
#endif
#ifdef SAVE_WRITER_SANITIZED
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

using nlohmann::json;
using namespace shelltest;

namespace {

// What the file holds on the disk right now, decoded, without waiting for the writer.
json onDisk(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    std::stringstream s;
    s << in.rdbuf();
    const std::string text = s.str();
    if (text.rfind("puppa:", 0) != 0) return nullptr;
    auto plain = puppatore::spuppa(text.substr(6));
    if (!plain) return nullptr;
    auto value = engine::json::parse(*plain);
    return value ? *value : json(nullptr);
}
json onDisk(harness::Game& g, const std::string& file) { return onDisk(pathIn(g, file)); }

class SaveWriterTest : public ::testing::Test {
protected:
    SaveWriterTest() {
        util::newGame();
        util::flushSaves();
    }
    harness::Game g;
};

TEST_F(SaveWriterTest, SetVarChangesTheRecordAtOnceAndTheFileWhenTheWriterIsDone) {
    util::setVar("candles", 3);
    EXPECT_EQ(util::getVar("candles"), 3);
    EXPECT_FALSE(util::canExit) << "a save is on its way";
    // The frames go on; within them the writer finishes and canExit comes back by itself.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!util::canExit && std::chrono::steady_clock::now() < until) {
        g.advance();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(util::canExit);
    EXPECT_EQ(onDisk(g, util::kGameFile)["candles"], 3);
}

TEST_F(SaveWriterTest, TheFileGetsTheRecordAsItWasWhenItWasSaved) {
    util::setVar("door", "open");
    util::gameData["playedForSec"] = 1234;  // in memory only: it waits for the next save
    util::flushSaves();
    const json stored = onDisk(g, util::kGameFile);
    EXPECT_EQ(stored["door"], "open");
    EXPECT_FALSE(stored.contains("playedForSec"));
}

// Holds the writer inside its next write of the saved game (once its temporary file is open) until
// release(), or the end of the test.
class HeldWriter {
public:
    explicit HeldWriter(harness::Game& g) : files_(g.eng().files()) {
        auto go = go_.get_future().share();
        files_.failWrite = [this, go](const std::filesystem::path& p) {
            if (p.filename() == util::kGameFile && !entered_.exchange(true)) go.wait();
            return false;
        };
    }
    ~HeldWriter() { release(); }
    // Whether the writer got to the held write (within a generous time, for a loaded machine).
    bool holding() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!entered_ && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return entered_;
    }
    void release() {
        files_.failWrite = nullptr;
        if (!released_) go_.set_value();
        released_ = true;
    }

private:
    engine::Files& files_;
    std::promise<void> go_;
    std::atomic<bool> entered_{false};
    bool released_ = false;
};

TEST_F(SaveWriterTest, SavesThatComeWhileTheWriterIsBusyAreFoldedIntoTheNewest) {
    const size_t before = util::writtenSaves();
    HeldWriter held(g);
    util::setVar("hint", 0);
    ASSERT_TRUE(held.holding());
    for (int i = 1; i <= 200; ++i) util::setVar("hint", i);
    EXPECT_FALSE(util::canExit);
    held.release();
    util::flushSaves();
    EXPECT_EQ(util::writtenSaves() - before, 2u) << "the held write, then one of the newest record";
    EXPECT_EQ(onDisk(g, util::kGameFile)["hint"], 200);
    EXPECT_EQ(saves(g, util::kGameFile), 1 + 201) << "the log counts every save the game made";
}

// Without holding it: however fast the disk, a burst of saves takes fewer writes than saves.
TEST_F(SaveWriterTest, ABurstOfSavesEndsWithTheNewestOnTheDisk) {
    const size_t before = util::writtenSaves();
    for (int i = 1; i <= 200; ++i) util::setVar("hint", i);
    util::flushSaves();
    const size_t writes = util::writtenSaves() - before;
    EXPECT_GE(writes, 1u);
    EXPECT_LE(writes, 200u);
    EXPECT_EQ(onDisk(g, util::kGameFile)["hint"], 200);
    EXPECT_EQ(saves(g, util::kGameFile), 1 + 200) << "the log counts every save the game made";
}

TEST_F(SaveWriterTest, AFailedWriteIsReportedAndTheOldFileStays) {
    util::setVar("kept", 1);
    util::flushSaves();
    const std::string old = readRaw(g, util::kGameFile);
    g.eng().files().failWrite = [](const std::filesystem::path& p) { return p.filename() == util::kGameFile; };
    util::setVar("lost", 2);
    g.eng().files().failWrite = nullptr;
    util::flushSaves();
    EXPECT_EQ(consoleCount(g, "File error: "), 1);
    EXPECT_TRUE(g.consoleHas("disk full"));
    EXPECT_TRUE(util::canExit);
    EXPECT_EQ(readRaw(g, util::kGameFile), old);
    // The record still holds the change; the next save writes it.
    util::setVar("again", 3);
    util::flushSaves();
    EXPECT_EQ(onDisk(g, util::kGameFile)["lost"], 2);
}

TEST_F(SaveWriterTest, ReadsAndTheOtherFilesComeAfterTheSavesBeforeThem) {
    util::setVar("x", 5);
    EXPECT_EQ(util::loadTable(util::kGameFile)["x"], 5) << "a read sees the newest save";
    util::setVar("y", 6);
    ASSERT_TRUE(util::saveTable(json{{"lang", "it"}}, util::kSettingsFile));
    EXPECT_EQ(onDisk(g, util::kGameFile)["y"], 6) << "the saved game reached the disk before the settings";
    EXPECT_TRUE(util::canExit);
}

TEST_F(SaveWriterTest, AnEpisodesSavesGoToItsOwnFile) {
    util::isOnExtra = true;
    util::setVar("extra_ipzia_Played", true);
    util::isOnExtra = false;
    util::setVar("mainOnly", 1);
    util::flushSaves();
    EXPECT_EQ(onDisk(g, util::kExtraFile), (json{{"extra_ipzia_Played", true}}));
    EXPECT_FALSE(onDisk(g, util::kGameFile).contains("extra_ipzia_Played"));
    EXPECT_EQ(onDisk(g, util::kGameFile)["mainOnly"], 1);
}

// The moments after which the system may end the game put the newest save on the disk before
// they go on: no frame runs in between, and the writer is done when the handler returns.
TEST_F(SaveWriterTest, TheBackgroundAndTheEndOfTheRunWaitForTheSave) {
    game::startServices(g.eng());
    util::flushSaves();
    int n = 0;
    for (const char* event : {"applicationSuspend", "applicationExit"}) {
        SCOPED_TRACE(event);
        util::setVar("n", ++n);
        ASSERT_FALSE(util::canExit);
        g.eng().dispatchSystemEvent(event);
        EXPECT_TRUE(util::canExit);
        EXPECT_EQ(onDisk(g, util::kGameFile)["n"], n);
    }
}

TEST_F(SaveWriterTest, TheBackKeysQuitWaitsForTheSave) {
    game::startServices(g.eng());
    util::flushSaves();
    const engine::KeyEvent back{"back", engine::KeyEvent::Phase::Up};
    ASSERT_TRUE(game::onBackKey(back)) << "the first press only warns";
    util::setVar("lastWord", "bye");
    ASSERT_FALSE(util::canExit);
    EXPECT_FALSE(game::onBackKey(back)) << "the second leaves";
    EXPECT_TRUE(util::canExit);
    EXPECT_EQ(onDisk(g, util::kGameFile)["lastWord"], "bye");
}

// ---- A writer killed at any moment ----------------------------------------------------------------

// The value of save n: its parts say which save they belong to, and their number (so the file's
// length) changes from save to save, so that a mix of two saves or a cut shows.
json progressFor(long n) {
    json parts = json::array();
    for (long i = 0; i <= n % 37; ++i) parts.push_back(std::to_string(n) + "-" + std::to_string(i));
    return json{{"n", n}, {"parts", parts}};
}

// Run by the test below in a child process: saves for ever, one new record a frame.
TEST(SaveWriterChild, SavesUntilKilled) {
    const char* dir = std::getenv("BRINDLEMOOR_SAVE_CHILD_DIR");
    if (!dir) GTEST_SKIP() << "run as a child of SaveWriterKill";
    harness::Options o;
    o.dataDir = dir;
    harness::Game g(o);
    long n = 0;
    if (util::loadGame() && util::getVar("progress").is_object()) n = util::getVar("progress")["n"].get<long>();
    else if (!util::gameData.is_object()) util::newGame();
    // One new record on the disk before the parent's kill can come, so that every round moves the
    // saved game on however slowly the writer is scheduled (ctest runs many tests at once).
    util::setVar("progress", progressFor(++n));
    util::flushSaves();
    const char ready[] = "ready\n";
    ASSERT_EQ(::write(STDOUT_FILENO, ready, sizeof ready - 1), static_cast<ssize_t>(sizeof ready - 1));
    for (;;) {
        util::setVar("progress", progressFor(++n));
        g.advance();
    }
}

TEST(SaveWriterKill, AWriterKilledAtAnyMomentLeavesAWholeOldOrNewRecord) {
    const auto dir = harness::makeTempDir("brindlemoor-kill-");
    harness::Game reader;  // decodes with the same pass phrase
    std::mt19937 random(18);
    std::string self(4096, '\0');
    const ssize_t len = ::readlink("/proc/self/exe", self.data(), self.size());
    ASSERT_GT(len, 0);
    self.resize(static_cast<size_t>(len));
    const std::string dirVar = "BRINDLEMOOR_SAVE_CHILD_DIR=" + dir.string();
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) env.push_back(*e);
    env.push_back(const_cast<char*>(dirVar.c_str()));
    env.push_back(nullptr);
    std::string filter = "--gtest_filter=SaveWriterChild.SavesUntilKilled";
    char* argv[] = {self.data(), filter.data(), nullptr};

    // The n of the record in the folder, without waiting for anything (-1: no whole record).
    auto storedN = [&dir](json* record = nullptr) -> long {
        json stored = util::loadTable(util::kGameFile, dir);
        if (!stored.is_object()) return -1;
        const long n = stored.contains("progress") ? stored["progress"]["n"].get<long>() : 0;
        if (record) *record = std::move(stored);
        return n;
    };

    // A sanitized test program takes half a second to start: there, fewer children are killed.
    constexpr int kRounds = kSanitized ? 12 : 100;
    long last = -1;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int out[2];
        ASSERT_EQ(::pipe(out), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, env.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        // Wait for the child to say it is saving and for one of its saves to be on the disk, then
        // let it save on for a while and kill it: the kill lands anywhere in its later writes. The
        // waits are generous, for a loaded machine with a slow disk.
        std::string said;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (said.find("ready\n") == std::string::npos && std::chrono::steady_clock::now() < until) {
            pollfd p{out[0], POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            char buf[512];
            const ssize_t got = ::read(out[0], buf, sizeof buf);
            if (got <= 0) break;
            said.append(buf, static_cast<size_t>(got));
        }
        const bool ready = said.find("ready\n") != std::string::npos;
        long seen = last;
        while (ready && seen <= last && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            seen = storedN();
        }
        if (ready) std::this_thread::sleep_for(std::chrono::microseconds(random() % 15000));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::close(out[0]);
        ASSERT_TRUE(ready) << "the child never started saving: " << said;
        ASSERT_GT(seen, last) << "the child got none of its saves to the disk in a minute";

        json stored;
        const long n = storedN(&stored);
        ASSERT_GE(n, 0) << "a whole record";
        EXPECT_EQ(stored["lastScene"], "cap1");
        // A fresh game (the first child's first save) has no progress yet.
        if (n > 0) {
            EXPECT_EQ(stored["progress"], progressFor(n)) << "one save's parts, not a mix";
        }
        ASSERT_GE(n, seen) << "a save that was on the disk before the kill is still there";
        last = n;
    }
    // What a kill can leave besides the file: the atomic write's temporary files, named so that a
    // start-up can find them.
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == util::kGameFile || name.rfind(std::string(".") + util::kGameFile + ".tmp-", 0) == 0) << name;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
