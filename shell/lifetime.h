// The game's long-lived singletons (dialogue box, walking controls, inventory panel, character
// sheets, choice menu, util's slots) are built on first use and live for the run. Each registers
// a reset here so that a test harness can drop them all before its engine goes away.
#pragma once

#include <functional>

namespace game {

void addResetHook(std::function<void()> fn);
// Runs every hook, newest first, and forgets them.
void resetAll();

// A module's state that lives until the next reset: made on first use, and made anew (T{}) on the
// first use after a reset. T is the module's own state type, so each module gets its own.
template <class T>
T& untilReset() {
    static T state;
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        addResetHook([] {
            state = T();
            hooked = false;
        });
    }
    return state;
}

}  // namespace game
