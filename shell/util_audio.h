// All of the game's sound, on seven channels with one role each (1 music, 2 typing loop, 3 effect,
// 4 interface, 5 ambience, 6 footsteps, 7 typing end blip; twelve are reserved). Music is chosen by
// storing a theme; the per-frame music switch plays it.
#pragma once

#include <optional>
#include <string>

#include "engine/audio.h"

namespace util {

inline const std::string musicExt = ".wav";

inline engine::SoundHandle se_buttonOkHandle, se_buttonCancelHandle, se_inventarioHandle, se_doorClosed,
    se_doorCreek, se_newWeapon, se_energyDrink;

inline const std::string jr_walk_outside = "jr_walk_outside";
inline const std::string jr_walk_wood = "jr_walk_wood";
inline bool iSPlayingWalkingSound = false;

// Music names.
inline const std::string theme_mainStrings = "mainStrings", theme_mainFlute = "mainFlute",
    theme_mainPiano = "mainPiano", theme_mainXilo = "mainXilo", theme_mainSpeedMerged = "mainSpeedMerged",
    theme_spiders = "spiders", theme_annibale = "horror", theme_sad = "sadTheme", theme_finale = "finale",
    theme_boss = "theme_capo", theme_summer = "theme_summer", theme_aliens = "theme_aliens",
    theme_ipzia = "theme_ipzia", theme_cap0 = "curioso", theme_zombie = "metal";
inline const std::string amb_wood = "amb_wood", amb_grilli = "amb_grilli", amb_ghostly = "amb_ghostly",
    amb_windy = "amb_windy", amb_underground = "amb_underground", amb_raining = "amb_raining",
    amb_church = "amb_church", amb_lake = "amb_lake", amb_nightyWood = "amb_nightyWood",
    amb_laundry = "amb_laundry", amb_bonfire = "amb_bonfire", amb_silentNight = "amb_silentNight",
    amb_snowForrest = "amb_snowForrest", amb_annibaleDeath = "annibaleDeath";

void initCommonSound();
void playSoundEffect(const std::string& name, int loops = 1, std::optional<double> volume = {});
void stopEffect();
void playAmbient(const std::string& name, int loops = 1, std::optional<double> volume = {});
void stopAmbient();
void playCommonSound(const engine::SoundHandle& handle);
void playOldDoor();
void playDoorClosed();
void playChat();
void stopChat();
void playChatEnd();
void initWalkingSound();
void setWalkingSound(const std::string& name);
void playWalkSound(int loops);
void stopWalkSound();
void musicFadeIn();
void musicFadeOut();
void setTheme(const std::string& name, bool quick = false);
void reproducTheme();
void playSound(const std::string& path);
void stopSound(std::optional<int> channel = {});
// The music check, run by the per-frame driver once reproducTheme was called.
void themeDriver();

// Whether a name is one of our sounds (names from files are checked before they choose a file).
bool isKnownSound(const std::string& name);

}  // namespace util
