// What the arcade episodes share: the way back to the extras menu once an episode is over.
#pragma once

#include <string>

#include "play/kit.h"

namespace arcade {

// The main menu, entered with {"goToExtra": true} so that it opens the extras menu at once.
inline constexpr play::SceneId kMenu{"menu"};

// Removes the scene from and enters the main menu with goToExtra, so that the extras menu shows.
void backToExtras(const std::string& from);

}  // namespace arcade
