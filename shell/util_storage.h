// Stored files: every file of the game lives in the documents folder in one envelope,
// "puppa:" + Base64 of the AES-256-CBC cipher text of pretty-printed JSON. Plain JSON (no prefix)
// is read as it stands. Writes are atomic: a failed write leaves the old file.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace puppatore {

// Whether the game's configuration gives a pass phrase (without one nothing is enciphered: puppa
// returns "" and spuppa nullopt, and saveTable writes nothing).
bool hasKey();
// Base64 of the cipher text of text under the game's key (a fresh IV is stored in front).
std::string puppa(const std::string& text);
// The reverse; nullopt when text does not decode or decipher.
std::optional<std::string> spuppa(const std::string& text);

}  // namespace puppatore

namespace util {

// The stored files, all in the documents folder.
inline constexpr const char* kSettingsFile = "settings.txt";
inline constexpr const char* kGameFile = "gameFile.txt";
inline constexpr const char* kExtraFile = "extra.txt";
inline constexpr const char* kUnlockedChaptersFile = "unlockedChapters.txt";
inline constexpr const char* kUnlockedAchievementsFile = "unlockedAchievements.txt";
inline constexpr const char* kInventarioFile = "inventario.txt";
inline constexpr const char* kExtraInventarioFile = "extra_inventario.txt";

// false while saveTable or loadTable runs (the return to the menu waits on it).
inline bool canExit = true;

// Writes t into file (in dir, the documents folder by default). False when it could not be
// written; the console gets "File error: " and the reason.
bool saveTable(const nlohmann::json& t, const std::string& file, const std::optional<std::filesystem::path>& dir = {});
// The stored record or list, or null when the file cannot be read or does not decode (a file that
// begins with "puppa:" but does not decipher or parse is unreadable: null and a console line).
nlohmann::json loadTable(const std::string& file, const std::optional<std::filesystem::path>& dir = {});

// The unlock lists: each entry once, in unlock order; the file is rewritten on every call.
void unlockedChapter(const std::string& id);
nlohmann::json getUnlockedChapters();  // a list of codes, empty when none
void unlockedAchievement(const std::string& key);
nlohmann::json getUnlockedAchievements();
// Whether the file at this full path can be opened for reading.
bool exists(const std::filesystem::path& path);

}  // namespace util
