// Review sheets: every image of a group on one picture, each framed and labelled with its name,
// size and frame grid, sheets shown with their frame lines.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tools/imagegen/canvas.h"
#include "tools/imagegen/manifest.h"

namespace imagegen {

Canvas contactSheet(const std::string& group, const std::vector<std::pair<const ManifestEntry*, const Canvas*>>& items);

}  // namespace imagegen
