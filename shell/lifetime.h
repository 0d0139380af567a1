// The game's long-lived singletons (dialogue box, walking controls, inventory panel, character
// sheets, choice menu, util's slots) are built on first use and live for the run. Each registers
// a reset here so that a test harness can drop them all before its engine goes away.
#pragma once

#include <functional>

namespace game {

void addResetHook(std::function<void()> fn);
// Runs every hook, newest first, and forgets them.
void resetAll();

}  // namespace game
