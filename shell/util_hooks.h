// The one call from start-up into the scene-play layer above it: the exit button's second press
// (goToMainMenu) returns to the menu through exiter::exitPlease, and the shell does not include
// play/. The exiter fills the entry when its module loads (a static registration in its .cpp); an
// empty entry does nothing. Tests stand in for the return by replacing it. The entry is a plain
// function without state and is not cleared between runs.
#pragma once

#include <functional>

namespace util::hooks {

struct Table {
    // exiter::exitPlease: the orderly return to the menu.
    std::function<void()> exitPlease;
};

Table& table();

}  // namespace util::hooks
