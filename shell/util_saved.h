// The saved game (gameFile.txt), the bonus episodes' record (extra.txt), the settings
// (settings.txt) and the counters kept in the saved game. Story variables are read and written
// only through getVar/setVar; every setVar changes the record in memory at once and schedules the
// rewrite of its whole file, which the saved-game writer does off the main loop (util_storage.h).
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace util {

// The main record, null until loadGame found a saved game or newGame made one.
inline nlohmann::json gameData = nullptr;
// The episode record, used instead of gameData while isOnExtra.
inline nlohmann::json extraData = nlohmann::json::object();
inline bool isOnExtra = false;
// The scene now playing ("" when none).
inline std::string currScene;
// The settings' defaults: chatVolume 2, generalVolume 10, effetti 10.
nlohmann::json defaultSettings();
// The settings; a settings file replaces the defaults as a whole.
inline nlohmann::json settingsTable = defaultSettings();

bool loadGame();
void newGame();
void saveGame();
nlohmann::json getVar(const std::string& key);           // null when unset
void setVar(const std::string& key, nlohmann::json value);  // null removes the key; schedules the file
std::optional<std::string> getLastScene();
void setLastScene(const std::string& name);
std::optional<std::string> getLastSceneExtra(const std::string& code);
void setLastSceneExtra(const std::string& code, const std::string& scene);

bool loadSettings();
void saveSetting();
void setGeneralVolume(double v);
double getChatVolumeLevel();
bool isCampaneOn();
void setCampane(bool on);
void setPlayedFrom(int n);
int getGameOverCount();
void addGameOver();
void bookRidden(int id);

// Settings read by the mini-games and audio (with the defaults for a file that lacks them).
bool easyMode();
double effetti();
double chatVolume();

}  // namespace util
