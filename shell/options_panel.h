// The options panel, the global soundOptions: a full-canvas panel over the main menu with three
// choosers side by side (master volume, language, the bells of chapter 3), the credits of the
// current translation, the privacy-policy link, the version line and a close button.
//
// The volume goes from 0 to 10 and stops at both ends. The language cycles through the 21 rows
// of languageCodes() and wraps around at both ends; a change is applied (conversation::loadLang),
// stored in the settings as "lang", saved at once and relabels the panel; fonts follow on the next
// opening. The bells switch is live only while the resume scene is "cap3_istitutoCorridoio" and the
// saved flag "showCampaneSettings" is true; otherwise it is greyed and its arrows only play "chatEnd".
//
// The panel is a group on the stage named "soundOptions"; its parts are named for tests:
// "optionsShade", "optionsTitle", "optionsVersion", "optionsClose", "privacyLink", "credits",
// and per chooser ("volume", "lang", "bells") "<chooser>Label", "<chooser>Value", "<chooser>Left",
// "<chooser>Right".
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/display.h"

namespace soundOptions {

// Opens the panel (event is not used: the menu passes the release of its button). onHidden runs
// once when the panel closes. Each opening builds a fresh panel and reads the volume, the language
// and the bells state anew; opening it while it is open rebuilds it.
void show(const engine::TouchEvent& event = {}, std::function<void()> onHidden = {});
// Closes the panel when it is shown (calls onHidden; on the menu also the confirm click and the
// end of the effect channel). Does nothing when it is closed. Returns true in every case.
bool hide();
// True while the panel is shown (the dialogue box raises its buttons only while it is false).
bool isVisibleNow();

// The language table in cycle order: codes, the names shown, and the credit of each translation.
const std::vector<std::string>& languageCodes();
const std::vector<std::string>& languageNames();
const std::vector<std::string>& translatorCredits();

// The scene whose visit makes the bells switch live.
inline constexpr const char* kBellsScene = "cap3_istitutoCorridoio";

}  // namespace soundOptions
