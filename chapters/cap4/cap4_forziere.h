// Eliseo's chest, a popup over the boat's cabin: five mouths in a row, each open or shut. A tap on
// one flips it and the mouths tied to it (1 flips 5; 2 flips 4; 3 flips 1 and 2; 4 flips 1 and 5;
// 5 flips 2, numbered from the left); the chest opens when all five stand open. From all shut,
// only mouths 2, 3 and 5 tapped an odd number of times do it. The mouths are "mouth1" to
// "mouth5", at half size on a canvas narrower than 600.
#pragma once

#include <functional>
#include <memory>

#include "engine/display.h"

namespace forziereGame {

bool isShowing();
// Opens the popup with every mouth shut; onSolved runs when the chest opens (not when the player
// closes the popup with its button).
void show(std::function<void()> onSolved);
void hide();
// Whether mouth (1 to 5) stands open now (false while the popup is not shown).
bool isOpen(int mouth);
// The mouth's sprite now (nullptr while the popup is not shown).
std::shared_ptr<engine::SpriteObject> mouth(int mouth);

}  // namespace forziereGame
