// Calls from util and start-up into modules that were built beside them (toasts, weather, the
// orderly return to the menu, achievements). Each owner fills its entry once, when its module
// loads (a static registration in its .cpp); an empty entry does nothing. The entries are plain
// functions without state and are not cleared between runs.
//
// Now that the widgets, the weather and the achievements have landed, util and start-up call them
// directly; their entries stay filled for code that reaches them without including their headers.
// exitPlease is still read by goToMainMenu (through it tests can stand in for the return).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/display.h"

namespace util::hooks {

struct Table {
    // util::newToast of the widgets: a framed message at (x, y - 50) with a w x h text box,
    // removed after ms when autoRemove is given; onDone (when given) runs after ms. Returns the
    // toast's group (start-up removes it early when its window closes). Used by the back key and
    // the exit button.
    std::function<engine::GroupPtr(const std::string& text, double x, double y, double w, double h,
                                   std::function<void()> onDone, std::optional<bool> autoRemove, double ms)>
        newToast;
    // The weather's share of the per-frame driver, run every frame after the play-time count and
    // before the music switch: snow printing, dust, snow (or the snow clean-up), rain, in that order.
    std::function<void()> weatherFrame;
    // exiter::exitPlease: the orderly return to the menu (the exit button's second press).
    std::function<void()> exitPlease;
    // Start-up binds the global achievements module (its catalogue is built then).
    std::function<void()> bindAchievements;
    // achievements.unlock of the catalogue entry at this position (1 to 24); an entry already
    // unlocked does nothing. addGameOver unlocks 18, bookRidden 7.
    std::function<void(int position)> unlockAchievementAt;
};

Table& table();

}  // namespace util::hooks
