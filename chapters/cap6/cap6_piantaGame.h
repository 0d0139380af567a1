// The pot plant by the villa's door: a paper lies under its leaves (78 of them, two at each of
// the heap's points). Drag the leaves aside and touch the paper. The leaves are named "leaf", the
// paper "plantNote".
#pragma once

#include <functional>

#include "chapters/cap6/cap6_coverPuzzle.h"

namespace piantaGame {

bool isShowing();
// Opens the plant with a fresh heap of leaves; onSolved runs once, when the paper is let go of.
void show(std::function<void()> onSolved);
void hide();
// The puzzle itself (what it shows now).
const cap6::CoverPuzzle& puzzle();

}  // namespace piantaGame
