// What more than one of chapter 2's scenes set up: the forest's bushes (the title card and the
// forest plant the same rows), the villa rooms' table and pouf.
#pragma once

#include <memory>
#include <vector>

#include "engine/display.h"

namespace cap2 {

using BushList = std::vector<std::shared_ptr<engine::SpriteObject>>;

// Rows fromRow to toRow (1 to 4) of bushes over the left 70 % of the canvas: row r holds bushes
// i = 1 to 18 + 2r at x = 15i - 10, their bottom edge 10 (r - 1) below the floor's, at half size
// and alpha 0.8, each with the sequence "naked" (its leaves stripped, once). Row by row, left to
// right.
BushList plantBushes(const engine::GroupPtr& group, const engine::DisplayObjectPtr& floor, int fromRow, int toRow);

// The villa rooms' small table (8 units below bg's floor, at tableX) and a pouf poufDx to its
// right (at 0.7, 5 below the floor), in group. Returns the table.
std::shared_ptr<engine::ImageObject> placeTableAndPouf(const engine::GroupPtr& group, const engine::DisplayObjectPtr& bg,
                                                       double tableX, double poufDx);

}  // namespace cap2
