// Whole files in the documents folder. A write goes to a temporary file that is renamed over the
// old one, so a crash or a full disk never leaves half a file (only the temporary file, which the
// next start-up removes).
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace engine {

class Files {
public:
    virtual ~Files() = default;
    virtual std::filesystem::path documentsDir() const = 0;
    std::filesystem::path documentsPath(const std::string& name) const { return documentsDir() / name; }
    // nullopt when the file cannot be read; error gets the reason.
    virtual std::optional<std::string> read(const std::filesystem::path& path, std::string* error = nullptr) = 0;
    // False (and the old file untouched) when the write fails; error gets the reason.
    virtual bool writeAtomic(const std::filesystem::path& path, const std::string& content, std::string* error = nullptr) = 0;
    virtual bool exists(const std::filesystem::path& path) const = 0;
    virtual bool remove(const std::filesystem::path& path) = 0;
    // Removes what writes killed half-way left in the documents folder: the temporary files
    // (".NAME.tmp-PID-N") of processes that no longer run. Returns how many went.
    int removeLeftoverTemporaries();
    // Tests make the next writes fail ("disk full") to check that nothing is half-written. Asked
    // once a write's temporary file is open; the saved-game writer asks it on its own thread.
    std::function<bool(const std::filesystem::path&)> failWrite;
};

// The atomic write itself, safe on any thread (it touches nothing but the file system): content
// goes to a temporary file beside path (".<name>.tmp-<process>-<count>"), is flushed to the disk
// and renamed over path, and the folder is flushed so that the rename lasts. False (the old file
// untouched) on failure. fillsUp, when given, is asked once the temporary file is open; true stops
// the write half-way as a full disk would (a test may also end the process there).
bool writeFileAtomic(const std::filesystem::path& path, const std::string& content, std::string* error,
                     const std::function<bool()>& fillsUp = {});

}  // namespace engine
