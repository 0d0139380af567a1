// The global achievementsList: all 24 achievements as cards in a vertical scroll view over the
// main menu, the unlocked ones first in the order they were unlocked, then the locked ones in
// catalogue order, darkened, their descriptions hidden. The heading counts the unlocked ones out
// of 24; with all 24 a cup and falling confetti celebrate. It only reads.
//
// Parts are named "achievementsList" (the group), "achievementsShade", "achievementsHeading",
// "achievementsClose", "achievementsFrame", "achievementsScroll", "achievementsCup",
// "achievementsConfetti" (the confetti group); the cards are those of achievements::createAch
// ("achCard", with the key in data "key").
#pragma once

#include <functional>

namespace achievementsList {

void show(std::function<void()> onClose);
bool hide();
bool isShowing();

}  // namespace achievementsList
