// The global newGameConfirmation: the panel that asks before a new game erases the saved game.
// A shade over the menu, a panel with text 232, CONFIRM (233) at the lower left and CANCEL (234)
// at the lower right. The menu sets the back hook before it shows the panel.
//
// Parts are named for tests: "newGameConfirmation" (the group), "newGameShade", "newGameText",
// "newGameConfirm", "newGameCancel".
#pragma once

#include <functional>

namespace newGameConfirmation {

// Draws the panel over whatever is shown; onConfirm and onCancel run on the release of CONFIRM
// and CANCEL. Showing it while it is shown replaces the panel.
void show(std::function<void()> onConfirm, std::function<void()> onCancel);
// Removes the panel (nothing when it is not shown).
void hide();
bool isShowing();

}  // namespace newGameConfirmation
