// The heap of stones by the villa's door: a big key lies under 39 stones, one at each of the
// heap's points. Drag the stones aside and touch the key. The stones are named "stone", the key
// "bigKey".
#pragma once

#include <functional>

#include "chapters/cap6/cap6_coverPuzzle.h"

namespace sassiGame {

bool isShowing();
// Opens the heap afresh; onSolved runs once, when the key is let go of.
void show(std::function<void()> onSolved);
void hide();
const cap6::CoverPuzzle& puzzle();

}  // namespace sassiGame
