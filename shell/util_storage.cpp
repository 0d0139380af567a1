// The stored files: the envelope, whole-file reads and atomic writes, and the two unlock lists.
#include "shell/util_storage.h"

#include <fstream>

#include "engine/engine.h"
#include "engine/files.h"
#include "engine/json_util.h"
#include "shell/util_internal.h"

namespace util {

namespace {

const std::string kPrefix = "puppa:";

// Holds canExit false for the length of one save or load.
struct Busy {
    Busy() { canExit = false; }
    ~Busy() { canExit = true; }
};

std::filesystem::path pathOf(const std::string& file, const std::optional<std::filesystem::path>& dir) {
    if (dir) return *dir / file;
    return engine::Engine::get().files().documentsPath(file);
}

void fileError(const std::string& why) { engine::consoleLine("File error: " + why); }

std::string encodeFileText(const std::string& text) { return kPrefix + puppatore::puppa(text); }

// The payload of a file's text: deciphered after the prefix, else the text as it stands;
// nullopt when it has the prefix but does not decipher.
std::optional<std::string> decodeFileText(const std::string& text) {
    if (text.compare(0, kPrefix.size(), kPrefix) != 0) return text;
    return puppatore::spuppa(text.substr(kPrefix.size()));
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
void resetStorage() { canExit = true; }
}  // namespace detail

}  // namespace util
