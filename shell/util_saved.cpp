// The saved game, the episode record, the settings and the counters kept in the saved game.
#include "shell/util_saved.h"

#include <cmath>
#include <set>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/json_util.h"
#include "shell/achievements.h"
#include "shell/lifetime.h"
#include "shell/scene_registry.h"
#include "shell/util_internal.h"
#include "shell/util_storage.h"
#include "text/conversation.h"

namespace util {

namespace {

constexpr int kMaxCount = 1000000000;  // a counter read from the saved game stays below this

bool settingsRead = false;         // loadSettings has made its first call
std::set<std::string> rejected;    // names from files already reported (one line each)

// True the first time a name is reported for what in a run.
bool firstReport(const std::string& what, const std::string& name) {
    return rejected.insert(what + "\n" + name).second;
}

// The record getVar and setVar work on: the episode record while isOnExtra, else the main one.
nlohmann::json& current() { return isOnExtra ? extraData : gameData; }

double numberOr(const nlohmann::json& record, const char* key, double fallback) {
    if (!record.is_object()) return fallback;
    auto it = record.find(key);
    return it != record.end() && it->is_number() ? it->get<double>() : fallback;
}

// A whole number is stored as one ("5", not "5.0").
nlohmann::json numberValue(double v) {
    if (std::floor(v) == v && std::abs(v) < 1e15) return static_cast<long long>(v);
    return v;
}

void applyGeneralVolume(double v) {
    settingsTable["generalVolume"] = numberValue(v);
    if (engine::Engine::exists()) engine::Engine::get().audio().setVolume(v / 10.0, 0);
}

// A stored value as the console shows it: compact, and cut short when long.
std::string sample(const nlohmann::json& v) {
    std::string text = engine::json::compact(v);
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

// The numbers of the saved game that the shell converts, with the range a real game stays in.
struct SavedNumber {
    const char* key;
    double lo, hi;
};
constexpr double kMaxPlayedMs = 1e13;  // over 300 years of play
constexpr SavedNumber kSavedNumbers[] = {
    {"playedForSec", 0, kMaxPlayedMs},
    {"playedFrom", 1, 6},
    {"totalGameOver", 0, kMaxCount},
};

// A number out of its range is a bad value: it is dropped (one console line), so the counter
// goes on from its default, unset.
void dropBadNumbers(nlohmann::json& record) {
    for (const auto& n : kSavedNumbers) {
        auto it = record.find(n.key);
        if (it == record.end() || !it->is_number() || engine::json::numberIn(*it, n.lo, n.hi)) continue;
        engine::consoleLine(std::string("Saved game: ") + n.key + " " + sample(*it) + " is out of range; ignored");
        record.erase(it);
    }
}

// A resume scene read from a file: only a room or a title card may be gone to, never the menu,
// an overlay or a development scene (nor a name no scene has).
std::optional<std::string> checkedScene(const nlohmann::json& value, const std::string& what) {
    if (value.is_null()) return std::nullopt;
    if (!value.is_string()) {
        detail::reportUnknown(what, sample(value));
        return std::nullopt;
    }
    const auto& name = value.get_ref<const std::string&>();
    if (game::isResumeScene(name)) return name;
    if (auto kind = game::sceneKind(name)) {
        if (firstReport(what, name))
            engine::consoleLine(what + " \"" + name + "\" (" + game::kindName(*kind) +
                                ") is not a room or a title card; ignored");
    } else {
        detail::reportUnknown(what, name);
    }
    return std::nullopt;
}

void unlockAt(int position) { achievements::unlock(achievements::keyAt(position)); }

}  // namespace

nlohmann::json defaultSettings() { return {{"chatVolume", 2}, {"generalVolume", 10}, {"effetti", 10}}; }

bool loadGame() {
    detail::touch();
    if (isOnExtra) {
        nlohmann::json t = loadTable(kExtraFile);
        if (!t.is_null() && !t.is_object())
            engine::consoleLine(std::string("File error: ") + kExtraFile + " does not hold an episode record; starting from an empty one");
        extraData = t.is_object() ? std::move(t) : nlohmann::json::object();
        return true;
    }
    nlohmann::json t = loadTable(kGameFile);
    if (!t.is_null() && !t.is_object()) {
        engine::consoleLine(std::string("File error: ") + kGameFile + " does not hold a saved game");
        t = nullptr;
    }
    if (t.is_object()) dropBadNumbers(t);
    gameData = std::move(t);
    return !gameData.is_null();
}

void newGame() {
    detail::touch();
    gameData = {{"lastScene", "cap1"}, {"campaneOn", true}};
    scheduleSave(kGameFile, gameData);
}

void saveGame() {
    detail::touch();
    if (isOnExtra) {
        scheduleSave(kExtraFile, extraData);
        return;
    }
    // Without a saved game in memory there is nothing to write (and a damaged file stays as it is).
    if (gameData.is_object()) scheduleSave(kGameFile, gameData);
}

nlohmann::json getVar(const std::string& key) {
    const nlohmann::json& record = current();
    if (!record.is_object()) return nullptr;
    auto it = record.find(key);
    return it == record.end() ? nlohmann::json() : *it;
}

void setVar(const std::string& key, nlohmann::json value) {
    detail::touch();
    nlohmann::json& record = current();
    if (!record.is_object()) {
        engine::consoleLine("Saved game: no saved game is loaded; \"" + key + "\" is not stored");
        return;
    }
    if (value.is_null()) record.erase(key);
    else record[key] = std::move(value);
    saveGame();
}

std::optional<std::string> getLastScene() {
    if (!gameData.is_object()) return std::nullopt;
    auto it = gameData.find("lastScene");
    if (it == gameData.end()) return std::nullopt;
    return checkedScene(*it, "Saved game: the resume scene");
}

void setLastScene(const std::string& name) {
    detail::touch();
    currScene = name;
    if (!gameData.is_object()) {
        engine::consoleLine("Saved game: no saved game is loaded; the resume scene \"" + name + "\" is not stored");
        return;
    }
    gameData["lastScene"] = name;
    scheduleSave(kGameFile, gameData);
}

std::optional<std::string> getLastSceneExtra(const std::string& code) {
    if (!extraData.is_object()) return std::nullopt;
    auto it = extraData.find("lastScene_" + code);
    if (it == extraData.end()) return std::nullopt;
    return checkedScene(*it, "Episode record: the resume scene");
}

void setLastSceneExtra(const std::string& code, const std::string& scene) {
    detail::touch();
    currScene = scene;
    if (!extraData.is_object()) extraData = nlohmann::json::object();
    extraData["lastScene_" + code] = scene;
    extraData["lastScene"] = scene;
    scheduleSave(kExtraFile, extraData);
}

bool loadSettings() {
    detail::touch();
    bool read = false;
    if (!settingsRead) {
        settingsRead = true;
        nlohmann::json t = loadTable(kSettingsFile);
        if (t.is_object()) {
            settingsTable = std::move(t);
            read = true;
        } else if (!t.is_null()) {
            engine::consoleLine(std::string("File error: ") + kSettingsFile + " does not hold settings; keeping the defaults");
        }
        // A missing volume is 10; so is one that is not a number from 0 to 10.
        auto gv = settingsTable.find("generalVolume");
        std::optional<double> v;
        if (gv != settingsTable.end()) {
            v = engine::json::numberIn(*gv, 0, 10);
            if (!v) engine::consoleLine("Settings: the volume " + sample(*gv) + " is not a number from 0 to 10; using 10");
        }
        applyGeneralVolume(v.value_or(10));
    }
    // The language: the stored code when it is one of ours, else the device's.
    std::optional<std::string> code;
    auto lang = settingsTable.find("lang");
    if (lang != settingsTable.end() && !lang->is_null()) {
        if (lang->is_string() && conversation::isLangCode(lang->get<std::string>()))
            code = lang->get<std::string>();
        else
            detail::reportUnknown("Settings: the language code", lang->is_string() ? lang->get<std::string>() : lang->dump());
    }
    settingsTable["lang"] = conversation::loadLang(code);
    return read;
}

void saveSetting() {
    detail::touch();
    saveTable(settingsTable, kSettingsFile);
}

void setGeneralVolume(double v) {
    detail::touch();
    if (!(v >= 0 && v <= 10)) return;
    applyGeneralVolume(v);
    // Written at once, so that the change outlives a quit that no other settings save follows.
    saveSetting();
}

double getChatVolumeLevel() {
    loadSettings();
    return chatVolume() * 10;
}

bool isCampaneOn() {
    if (!gameData.is_object()) return true;
    nlohmann::json v = getVar("campaneOn");
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number()) return v.get<double>() != 0;
    return true;
}

// setVar has saved the game already; a second write would store the same bytes.
void setCampane(bool on) { setVar("campaneOn", on); }

void setPlayedFrom(int n) {
    nlohmann::json v = getVar("playedFrom");
    setVar("playedFrom", v.is_null() ? nlohmann::json(n) : v);
}

int getGameOverCount() {
    nlohmann::json v = getVar("totalGameOver");
    if (!v.is_number()) return 0;
    // A hand-edited count: whole game overs, never below 0, and small enough to count on from.
    const double n = std::floor(v.get<double>());
    if (!(n > 0)) return 0;
    return n < kMaxCount ? static_cast<int>(n) : kMaxCount;
}

void addGameOver() {
    const int count = getGameOverCount() + 1;
    setVar("totalGameOver", count);
    if (count == 20) unlockAt(18);
}

void bookRidden(int id) {
    nlohmann::json list = getVar("ach_books");
    if (!list.is_array()) list = nlohmann::json::array();
    bool found = false;
    for (const auto& e : list)
        if (e.is_number() && e.get<double>() == id) found = true;
    bool unlock = false;
    if (!found) {
        list.push_back(id);
        unlock = list.size() >= 4;
    }
    setVar("ach_books", list);
    if (unlock) unlockAt(7);
}

bool easyMode() {
    auto it = settingsTable.find("easyMode");
    return it != settingsTable.end() && it->is_boolean() && it->get<bool>();
}
double effetti() { return numberOr(settingsTable, "effetti", 10); }
double chatVolume() { return numberOr(settingsTable, "chatVolume", 2); }

namespace detail {
void reportUnknown(const std::string& what, const std::string& name) {
    if (firstReport(what, name)) engine::consoleLine(what + " \"" + name + "\" is unknown; ignored");
}

void resetSaved() {
    flushSaves();  // the records go: what was scheduled of them is written first
    gameData = nullptr;
    extraData = nlohmann::json::object();
    isOnExtra = false;
    currScene.clear();
    settingsTable = defaultSettings();
    settingsRead = false;
    rejected.clear();
}
}  // namespace detail

}  // namespace util
