// The global supportersClub: the panel of the menu's heart button. A heading (text 20501), a
// short text (20502) and two links that open the game's store page (20503) and the maker's
// social page (20504) in the browser; the addresses are settings of the game's configuration.
//
// Parts are named "supportersClub" (the group), "supportersShade", "supportersHeading",
// "supportersBody", "supportersStore", "supportersSocial", "supportersClose".
#pragma once

#include <functional>

namespace supportersClub {

void show(std::function<void()> onClose);
bool hide();
bool isShowing();

}  // namespace supportersClub
