// Chapter 1's drawing kit: the villa's materials (woods, brass, stone, porcelain, cloth) as ramps
// taken from the chapter palette where it has them, and the small shading helpers that the
// chapter's props, items, sheets and backdrop layers share, so that a chair in a backdrop and
// the chair the chase runner passes are drawn by the same hand.
//
// Conventions: light comes from the upper left; every prop gets the dark outline kInk; things
// that stand on a floor have their lowest pixel on the picture's bottom row.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/common/rng.h"
#include "tools/imagegen/canvas.h"
#include "tools/imagegen/furniture.h"
#include "tools/imagegen/shading.h"

namespace imagegen::cap1 {

// Ramps, dark to light.
struct Ramps {
    Ramp wood, darkWood, oak, brass, iron, steel, stone, marble, porcelain, cloth, velvet, sheet, glass, flame,
        blood, rope, plaster, leaf, rust, red, skinJr, paper, bone, green;
};
const Ramps& ramps();

// Each generator a few lines: the villa's ramps with the shared shading kit and furniture.
using namespace imagegen::shading;
using namespace imagegen::furniture;

}  // namespace imagegen::cap1
