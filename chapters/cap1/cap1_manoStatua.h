// The statue-hand puzzle of the living room: five stone fingers over a bunch of keys; each finger
// drags some of the others with it, and the hand lets go when all five stand open. The overlay's
// pieces are named "finger1" to "finger4" and "thumb".
#pragma once

#include <functional>

namespace manoStatua {

bool isShowing();
// Opens the puzzle with every finger closed; onSolved runs when the hand opens (not when the
// player closes the overlay with its button).
void show(std::function<void()> onSolved);
void hide();
// Whether the finger (1 to 4, 5 the thumb) stands open now (false when the puzzle is not shown).
bool isOpen(int finger);

}  // namespace manoStatua
