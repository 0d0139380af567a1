// The lake's set pieces that several of chapter 4's rooms share: the bushes and trees of its woods
// (greyed to the night), the faint wall lights, and pictures stood on the floor at any scale.
#pragma once

#include <memory>
#include <string>

#include "engine/display.h"
#include "shell/hotspot.h"

namespace cap4 {

using ImagePtr = std::shared_ptr<engine::ImageObject>;

// The picture at path, scaled, centred at x, its bottom dy below bg's bottom edge (negative:
// higher), as util::SetItemYToBottom places an unscaled one.
ImagePtr standingScaled(const engine::GroupPtr& group, const engine::DisplayObjectPtr& bg, const std::string& path,
                        double x, double scale, double dy = 0);
// A bush of the woods ("img/cespuglio1.png") on bg's floor at x, tinted to level (0.2 dark grey,
// 0.1 almost black).
ImagePtr bush(const engine::GroupPtr& group, const engine::DisplayObjectPtr& bg, double x, double level,
              double scale = 1);
// The bushes at both edges (x = 25 and rightX), tinted to level.
void edgeBushes(const engine::GroupPtr& group, const engine::DisplayObjectPtr& bg, double level, double rightX);
// The park tree ("img/alberoParco.png") on bg's floor at x, scaled, mirrored when asked, tinted.
ImagePtr tree(const engine::GroupPtr& group, const engine::DisplayObjectPtr& bg, double x, double scale, bool mirrored,
              double level);
// A house's door that never opens (util::createClosedDoor at x, its bottom 18 above bg's bottom):
// knocking on it says the house door's line and knocks once. Not yet in any hotspot list.
util::HotspotPtr knockingDoor(const engine::DisplayObjectPtr& bg, double x, const engine::GroupPtr& group);
// The faint flickering wall lights at both sides.
void wallLights(const engine::GroupPtr& group);

}  // namespace cap4
