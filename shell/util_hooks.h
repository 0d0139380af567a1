// The calls from the shell into the scene-play layer above it, which the shell does not include
// (play/ fills them when its modules load, with a static registration in their .cpp files; an
// empty entry does nothing):
// - the exit button's second press (goToMainMenu) returns to the menu through exiter::exitPlease;
// - entering a scene in play (a room or a title card, shell/scene_registry.h) builds the dialogue
//   box and its button bar, so that the bar and the bands are there from the scene's first frame.
// Tests stand in for an entry by replacing it, and put the real one back afterwards
// (harness::KeepHooks). The entries are plain functions without state and are not cleared between
// runs.
#pragma once

#include <functional>

namespace util::hooks {

struct Table {
    // exiter::exitPlease: the orderly return to the menu.
    std::function<void()> exitPlease;
    // The dialogue box's first use: its board, the button bar, the bands and their raising.
    std::function<void()> enterPlay;
};

Table& table();

}  // namespace util::hooks
