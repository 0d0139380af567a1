// The stored files: the envelope, whole-file reads and atomic writes, the saved-game writer, and
// the two unlock lists.
#include "shell/util_storage.h"

#include "engine/utf8.h"

#include <condition_variable>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/crypto.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/json_util.h"
#include "engine/utf8.h"
#include "shell/util_internal.h"

namespace util {

namespace {

const std::string kPrefix = "puppa:";

// ---- The saved-game writer -----------------------------------------------------------------------
//
// The main loop hands over finished snapshots; the thread enciphers and writes them and hands back
// only what went wrong. It touches nothing of the game and never the engine.

struct Job {
    std::filesystem::path path;
    nlohmann::json record;         // the snapshot
    puppatore::Envelope envelope;  // the cipher, with its own copy of the key
    // A test's "disk full": the files' failWrite as it was when the save was scheduled, asked on
    // the writer's thread once the temporary file is open (a test may hold the writer there).
    std::function<bool(const std::filesystem::path&)> fillsUp;
};

struct Failure {
    std::string why;
};

class Writer {
public:
    ~Writer() {
        {
            std::lock_guard<std::mutex> lock(m_);
            stopping_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();  // what waits is written first
    }

    // A job for a path that is still waiting is replaced: only the newest record is written.
    void submit(Job job) {
        {
            std::lock_guard<std::mutex> lock(m_);
            auto it = waiting_.find(job.path);
            if (it != waiting_.end()) {
                std::swap(it->second, job);  // the old one is freed after the lock
            } else {
                std::filesystem::path key = job.path;
                waiting_.emplace(std::move(key), std::move(job));
            }
            if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
        }
        wake_.notify_one();
    }

    // Until nothing waits and nothing is being written.
    void waitIdle() {
        std::unique_lock<std::mutex> lock(m_);
        idle_.wait(lock, [this] { return waiting_.empty() && !writing_; });
    }

    bool idle() {
        std::lock_guard<std::mutex> lock(m_);
        return waiting_.empty() && !writing_;
    }

    size_t written() {
        std::lock_guard<std::mutex> lock(m_);
        return written_;
    }

    std::vector<Failure> takeFailures() {
        std::lock_guard<std::mutex> lock(m_);
        return std::exchange(failures_, {});
    }

private:
    void run() {
        std::unique_lock<std::mutex> lock(m_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
            if (waiting_.empty()) return;  // stopping, and everything is written
            Job job = std::move(waiting_.begin()->second);
            waiting_.erase(waiting_.begin());
            writing_ = true;
            lock.unlock();
            std::string error;
            const bool ok = engine::writeFileAtomic(job.path, kPrefix + job.envelope.puppa(engine::json::pretty(job.record)),
                                                    &error, [&] { return job.fillsUp && job.fillsUp(job.path); });
            lock.lock();
            ++written_;
            if (!ok) failures_.push_back({error});
            if (waiting_.empty()) {
                // OpenSSL cleans up at exit before this thread is stopped, so the thread keeps none of
                // OpenSSL's state while it is idle.
                lock.unlock();
                engine::crypto::releaseThreadState();
                lock.lock();
            }
            writing_ = false;
            if (waiting_.empty()) idle_.notify_all();
        }
    }

    std::mutex m_;
    std::condition_variable wake_, idle_;
    std::map<std::filesystem::path, Job> waiting_;
    bool writing_ = false, stopping_ = false;
    size_t written_ = 0;  // files written (or failed) since the start of the run
    std::vector<Failure> failures_;
    std::thread thread_;
};

Writer& writer() {
    static Writer w;
    return w;
}

// The main loop's side of the writer.
struct Saves {
    bool writerHolds = false;        // a save is not yet on the disk
    int busy = 0;                    // saveTable or loadTable running
    engine::Engine* listening = nullptr;  // the engine whose frames commit and settle the saves
    int listener = 0;
};
Saves& saves() {
    static Saves s;
    return s;
}

void updateCanExit() { canExit = saves().busy == 0 && !saves().writerHolds; }

// Holds canExit false for the length of one save or load.
struct Busy {
    Busy() {
        ++saves().busy;
        canExit = false;
    }
    ~Busy() {
        --saves().busy;
        updateCanExit();
    }
};

void stopListening() {
    auto& s = saves();
    if (s.listener && engine::Engine::exists() && &engine::Engine::get() == s.listening)
        s.listening->removeFrameListener(s.listener);
    s.listener = 0;
    s.listening = nullptr;
}

// Reports what the writer could not write; once everything is written, canExit again.
void settle() {
    for (const Failure& f : writer().takeFailures()) engine::consoleLine("File error: " + f.why);
    auto& s = saves();
    if (s.writerHolds && writer().idle()) {
        s.writerHolds = false;
        stopListening();
        updateCanExit();
    }
}

// While saves are on their way, every frame collects what the writer has done.
void listen() {
    auto& s = saves();
    engine::Engine& eng = engine::Engine::get();
    if (s.listener && s.listening == &eng) return;
    s.listening = &eng;
    s.listener = eng.addFrameListener([] { settle(); });
}

std::filesystem::path pathOf(const std::string& file, const std::optional<std::filesystem::path>& dir) {
    if (dir) return *dir / file;
    return engine::Engine::get().files().documentsPath(file);
}

void fileError(const std::string& why) { engine::consoleLine("File error: " + why); }

std::string encodeFileText(const std::string& text) { return kPrefix + puppatore::puppa(text); }

// The payload of a file's text: deciphered after the prefix, else the text as it stands;
// nullopt when it has the prefix but does not decipher. Under another pass phrase the padding
// check alone lets about one file in 256 through as noise, which is practically never UTF-8 text: that is not
// deciphering either.
std::optional<std::string> decodeFileText(const std::string& text) {
    if (text.compare(0, kPrefix.size(), kPrefix) != 0) return text;
    auto payload = puppatore::spuppa(text.substr(kPrefix.size()));
    if (payload && !engine::utf8::isValid(*payload)) return std::nullopt;
    return payload;
}

// The list in a file, or an empty list (also for a file that holds something else).
nlohmann::json readList(const char* file) {
    nlohmann::json list = loadTable(file);
    if (list.is_array()) return list;
    if (!list.is_null()) engine::consoleLine(std::string("File error: ") + file + " does not hold a list; starting from an empty one");
    return nlohmann::json::array();
}

void unlockInto(const char* file, const std::string& entry) {
    nlohmann::json list = readList(file);
    bool found = false;
    for (const auto& e : list)
        if (e.is_string() && e.get_ref<const std::string&>() == entry) {
            found = true;
            break;
        }
    if (!found) list.push_back(entry);
    saveTable(list, file);
}

}  // namespace

bool saveTable(const nlohmann::json& t, const std::string& file, const std::optional<std::filesystem::path>& dir) {
    Busy busy;
    flushSaves();  // the disk takes the writes in the order the game made them
    if (!engine::Engine::exists()) {
        fileError(file + ": no documents folder");
        return false;
    }
    if (!puppatore::hasKey()) {
        fileError(file + ": no pass phrase in the game's configuration, nothing written");
        return false;
    }
    const std::string text = encodeFileText(engine::json::pretty(t));
    std::string error;
    auto& eng = engine::Engine::get();
    if (!eng.files().writeAtomic(pathOf(file, dir), text, &error)) {
        fileError(error);
        return false;
    }
    eng.logEvent("save", file);
    return true;
}

nlohmann::json loadTable(const std::string& file, const std::optional<std::filesystem::path>& dir) {
    Busy busy;
    flushSaves();  // what is read is what the game saved last
    if (!engine::Engine::exists()) {
        fileError(file + ": no documents folder");
        return nullptr;
    }
    const std::filesystem::path path = pathOf(file, dir);
    std::string error;
    auto text = engine::Engine::get().files().read(path, &error);
    if (!text) {
        fileError(error);
        return nullptr;
    }
    auto payload = decodeFileText(*text);
    if (!payload) {
        fileError(path.string() + ": does not decipher (damaged, or written under another pass phrase)");
        return nullptr;
    }
    auto value = engine::json::parse(*payload, &error);
    if (!value) {
        fileError(path.string() + ": not readable as JSON (" + error + ")");
        return nullptr;
    }
    return std::move(*value);
}

void scheduleSave(const std::string& file, const nlohmann::json& record) {
    if (!engine::Engine::exists()) {
        fileError(file + ": no documents folder");
        return;
    }
    if (!puppatore::hasKey()) {
        fileError(file + ": no pass phrase in the game's configuration, nothing written");
        return;
    }
    auto& eng = engine::Engine::get();
    Job job;
    job.path = eng.files().documentsPath(file);
    job.record = record;  // the snapshot: the record as it is at this call
    job.envelope = puppatore::envelope();
    job.fillsUp = eng.files().failWrite;
    writer().submit(std::move(job));
    auto& s = saves();
    s.writerHolds = true;
    updateCanExit();
    listen();
    eng.logEvent("save", file);
}

void flushSaves() {
    writer().waitIdle();
    settle();
}

size_t writtenSaves() { return writer().written(); }

void unlockedChapter(const std::string& id) { unlockInto(kUnlockedChaptersFile, id); }
nlohmann::json getUnlockedChapters() { return readList(kUnlockedChaptersFile); }
void unlockedAchievement(const std::string& key) { unlockInto(kUnlockedAchievementsFile, key); }
nlohmann::json getUnlockedAchievements() { return readList(kUnlockedAchievementsFile); }

bool exists(const std::filesystem::path& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    return static_cast<bool>(in);
}

namespace detail {
void resetStorage() {
    flushSaves();
    stopListening();
    saves() = Saves();
    canExit = true;
}
}  // namespace detail

}  // namespace util
