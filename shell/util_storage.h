// Stored files: every file of the game lives in the documents folder in one envelope,
// "puppa:" + Base64 of the AES-256-CBC cipher text of pretty-printed JSON. Plain JSON (no prefix)
// is read as it stands. Writes are atomic: a failed write leaves the old file.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace puppatore {

// Base64 of the cipher text of text under the game's key (a fresh IV is stored in front).
std::string puppa(const std::string& text);
// The reverse; nullopt when text does not decode or decipher.
std::optional<std::string> spuppa(const std::string& text);

}  // namespace puppatore

namespace util {

// false while saveTable or loadTable runs (the return to the menu waits on it).
inline bool canExit = true;

// Writes t into file (in dir, the documents folder by default). False when it could not be
// written; the console gets "File error: " and the reason.
bool saveTable(const nlohmann::json& t, const std::string& file, const std::optional<std::filesystem::path>& dir = {});
// The stored record or list, or null when the file cannot be read or does not decode.
nlohmann::json loadTable(const std::string& file, const std::optional<std::filesystem::path>& dir = {});

void unlockedChapter(const std::string& id);
nlohmann::json getUnlockedChapters();  // a list of codes, empty when none
void unlockedAchievement(const std::string& key);
nlohmann::json getUnlockedAchievements();
bool exists(const std::filesystem::path& path);

}  // namespace util
