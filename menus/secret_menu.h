// The global secretMenu: the hidden console of the main menu, opened by three quick taps on the
// title and two on the icon they reveal. It shows the saved game's play time and game overs and
// takes a typed code that moves the resume point, starts afresh at a chapter scene, unlocks every
// chapter or writes a saved variable. The codes act on the stored files; the player then uses
// Continue or the chapter selection as usual.
//
// Codes (exact, case-sensitive, the first that matches decides):
//   RIDEPEDAL, WAVEDRIFT, WAVEDRIFT2   the resume scene of the saved game (one must be loaded)
//   SETKEY=<key>=<value>               a saved variable, stored as text (empty pieces skipped)
//   FREEALLROOM                        every chapter unlocked, missing ones appended in order
//   JUMPSCENE=<scene>                  a fresh saved game resuming at a chapter scene
// An accepted code closes the console with the OK click; a refused one plays the cancel click and
// leaves the console and the typed text as they are.
//
// Parts are named "secretMenu" (the group), "secretShade", "secretHeading", "stats",
// "secretPrompt", "secretInput" (the gold box: a tap gives it the keyboard), "secretEcho",
// "secretField" (the text field, off the canvas), "secretTry", "tastoClose".
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.h"

namespace secretMenu {

// The result of the last try (unset before the first); it decides the click of hide.
inline std::optional<bool> codeAccepted;
// The Close label while the console is shown.
inline std::shared_ptr<engine::TextObject> tastoClose;

// The longest code the field takes (characters).
inline constexpr size_t kMaxCodeLength = 120;

// The scenes the jump code accepts: every scene of chapters 1 to 6, in chapter order.
const std::vector<std::string>& consoleScenes();

// Builds and shows the console (the menu sets the back hook to hide first).
void show();
// Plays the OK click after an accepted code, else the cancel click; removes the console and its
// text field; clears the back hook. Returns true.
bool hide();
// Removes the console without a click and without touching the back hook (the menu going away).
void discard();
bool isShowing();
// Release of Try: checks the field's text against the codes.
void tryCode();
// The statistics line for a play time in milliseconds and a game-over count.
std::string statsText(double playedMs, int gameOvers);

}  // namespace secretMenu
