// The coroner's popup at the chapter's end: four pieces of a tattoo, dragged from the left onto a
// white sheet. A piece let go near the sheet's centre snaps there, grows to full size and stays;
// one let go farther away jumps back to where it started. The fourth placed piece calls the
// callback.
//
// Unlike the other popup puzzles it keeps the button bar and the dialogue board live above it: it
// has no close button, sets no popup flag and dims only the play strip. Its group lies in the
// scene shown, so it goes with that scene. Pieces are named "tattoo1" to "tattoo4" and the sheet
// "coronerSheet".
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/display.h"

namespace coronerGame {

// Builds the popup above the scene shown (a popup already up is taken down first); onDone runs
// once, when the fourth piece has been placed. The popup stays until hide.
void show(std::function<void()> onDone);
// Removes the popup, forgets the callback and the pieces; harmless when nothing is shown.
void hide();

// What tests read: the popup's group (nullptr when hidden), the sheet and the pieces in order.
engine::GroupPtr group();
std::shared_ptr<engine::RectObject> sheet();
std::vector<std::shared_ptr<engine::ImageObject>> pieces();
// Whether the piece (1 to 4) lies on the sheet for good.
bool isPlaced(int piece);

}  // namespace coronerGame
