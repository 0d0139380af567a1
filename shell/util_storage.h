// Stored files: every file of the game lives in the documents folder in one envelope,
// "puppa:" + Base64 of the AES-256-CBC cipher text of pretty-printed JSON. Plain JSON (no prefix)
// is read as it stands. Writes are atomic: a failed write leaves the old file.
//
// The saved game is written off the main loop (scheduleSave): the frame never waits on the disk.
// The main loop hands a snapshot of the record to one writer thread, which enciphers it and writes
// it atomically and durably; saves that come faster than the disk are folded into the newest. Everything else
// (reads, the other files) runs on the main loop and first lets the writer finish (flushSaves), so
// the disk sees the writes in the order the game made them.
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

// The cipher under the run's key, for the saved-game writer's thread: it holds its own copy of
// the key and touches nothing of the game. Take it on the main loop.
class Envelope {
public:
    bool hasKey() const { return !key_.empty(); }
    std::string puppa(const std::string& text) const;  // as puppatore::puppa

private:
    friend Envelope envelope();
    std::string key_;
};
Envelope envelope();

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

// false while saveTable or loadTable runs, and from a scheduled save until the writer has put it
// on the disk (the return to the menu waits on it).
inline bool canExit = true;

// Writes t into file (in dir, the documents folder by default). False when it could not be
// written; the console gets "File error: " and the reason.
bool saveTable(const nlohmann::json& t, const std::string& file, const std::optional<std::filesystem::path>& dir = {});
// The stored record or list, or null when the file cannot be read or does not decode (a file that
// begins with "puppa:" but does not decipher or parse is unreadable: null and a console line).
nlohmann::json loadTable(const std::string& file, const std::optional<std::filesystem::path>& dir = {});

// Writes record, as it is now, into file in the documents folder without waiting for the disk:
// the writer gets a snapshot. Saves of a file that come while the writer is busy give one write,
// of the newest. A failed write is reported on the console (within a frame) as saveTable reports it.
void scheduleSave(const std::string& file, const nlohmann::json& record);
// Waits until every scheduled save is on the disk (or failed). Quitting, the back key's quit, the
// application going to the background and the return to the menu call it.
void flushSaves();
// How many writes the writer has made this run (tests, benchmarks: saves folded together count once).
size_t writtenSaves();

// The unlock lists: each entry once, in unlock order; the file is rewritten on every call.
void unlockedChapter(const std::string& id);
nlohmann::json getUnlockedChapters();  // a list of codes, empty when none
void unlockedAchievement(const std::string& key);
nlohmann::json getUnlockedAchievements();
// Whether the file at this full path can be opened for reading.
bool exists(const std::filesystem::path& path);

}  // namespace util
