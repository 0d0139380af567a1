// Files in the documents folder, read and written whole. A write goes to a temporary file in the
// same folder, is flushed to the disk and renamed over the old file, so the old content stays
// whole until the new one is complete.
#include "engine/files.h"

#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/services.h"

namespace engine {

namespace {

std::string sysError(const std::filesystem::path& path, int err) { return path.string() + ": " + std::strerror(err); }

class DiskFiles : public Files {
public:
    explicit DiskFiles(std::filesystem::path dir) : dir_(std::move(dir)) {}

    std::filesystem::path documentsDir() const override { return dir_; }

    std::optional<std::string> read(const std::filesystem::path& path, std::string* error) override {
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            if (error) *error = sysError(path, errno);
            return std::nullopt;
        }
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
            ::close(fd);
            if (error) *error = sysError(path, EISDIR);
            return std::nullopt;
        }
        std::string out;
        char buf[65536];
        for (;;) {
            ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                int err = errno;
                ::close(fd);
                if (error) *error = sysError(path, err);
                return std::nullopt;
            }
            if (n == 0) break;
            out.append(buf, static_cast<size_t>(n));
        }
        ::close(fd);
        return out;
    }

    bool writeAtomic(const std::filesystem::path& path, const std::string& content, std::string* error) override {
        // A test can make the disk "fill up" half-way through the write.
        return writeFileAtomic(path, content, error, [&] { return failWrite && failWrite(path); });
    }

    bool exists(const std::filesystem::path& path) const override {
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        struct stat st {};
        bool ok = ::fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
        ::close(fd);
        return ok;
    }

    bool remove(const std::filesystem::path& path) override {
        std::error_code ec;
        return std::filesystem::remove(path, ec);
    }

private:
    std::filesystem::path dir_;
};

// The process id in a temporary file's name as writeAtomic makes it (".NAME.tmp-PID-N"), or 0 when
// the name is not one.
pid_t temporaryOwner(const std::string& name) {
    if (name.empty() || name[0] != '.') return 0;
    const size_t tag = name.rfind(".tmp-");
    if (tag == std::string::npos || tag < 2) return 0;
    const std::string rest = name.substr(tag + 5);
    const size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string::npos || dash + 1 == rest.size()) return 0;
    auto digits = [](std::string_view s) { return s.find_first_not_of("0123456789") == std::string_view::npos; };
    if (!digits(std::string_view(rest).substr(0, dash)) || !digits(std::string_view(rest).substr(dash + 1))) return 0;
    if (dash > 9) return 0;  // longer than any process id
    return static_cast<pid_t>(std::stol(rest.substr(0, dash)));
}

// Whether a process with this id runs now (another copy of the game may be writing).
bool running(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace

int Files::removeLeftoverTemporaries() {
    std::error_code ec;
    std::vector<std::filesystem::path> leftovers;
    for (std::filesystem::directory_iterator it(documentsDir(), ec), end; !ec && it != end; it.increment(ec)) {
        const pid_t owner = temporaryOwner(it->path().filename().string());
        std::error_code kindError;
        if (owner > 0 && owner != ::getpid() && !running(owner) && it->is_regular_file(kindError))
            leftovers.push_back(it->path());
    }
    int removed = 0;
    for (const auto& p : leftovers)
        if (remove(p)) ++removed;
    return removed;
}

bool writeFileAtomic(const std::filesystem::path& path, const std::string& content, std::string* error,
                     const std::function<bool()>& fillsUp) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (path.filename().empty()) return fail(sysError(path, EISDIR));
    std::filesystem::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);

    static std::atomic<unsigned> counter{0};
    std::filesystem::path tmp = folder / ("." + path.filename().string() + ".tmp-" + std::to_string(::getpid()) +
                                          "-" + std::to_string(counter++));
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return fail(sysError(path, errno));

    auto abandon = [&](const std::string& why) {
        ::close(fd);
        ::unlink(tmp.c_str());
        return fail(why);
    };

    const bool simulateFull = fillsUp && fillsUp();
    size_t limit = simulateFull ? content.size() / 2 : content.size();
    size_t done = 0;
    while (done < limit) {
        ssize_t n = ::write(fd, content.data() + done, limit - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return abandon(sysError(path, errno));
        done += static_cast<size_t>(n);
    }
    if (simulateFull) return abandon(path.string() + ": disk full");
    if (::fsync(fd) != 0) return abandon(sysError(path, errno));
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        return fail(sysError(path, err));
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        return fail(sysError(path, err));
    }
    // The rename itself reaches the disk with the folder's entry.
    int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

std::unique_ptr<Files> makeFiles(const Options& options) {
    std::filesystem::path dir;
    if (!options.dataDir.empty()) {
        dir = options.dataDir;
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
    } else if (char* pref = SDL_GetPrefPath("", "Brindlemoor")) {
        dir = std::filesystem::path(pref).parent_path();  // without the trailing separator
        SDL_free(pref);
    } else {
        // No preference folder (no home directory): the working folder keeps the files.
        dir = std::filesystem::current_path();
    }
    return std::make_unique<DiskFiles>(dir);
}

}  // namespace engine
