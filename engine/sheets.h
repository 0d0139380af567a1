// Image sheets cut by their frame grid as the image manifest writes it, once. The image generator
// writes "img/sheets.txt" beside the pictures, a line a sheet in the manifest's own notation:
//
//     # name  size  frames
//     geco    64x64   32x64*2
//     forrest 1000x400 998x198*2+1
//
// and a sprite is made from the picture's name alone, with its sequences:
//
//     auto gecko = engine::newSprite(group, "img/geco.png", {engine::seq("walk", {1, 2}, 300)});
//
// A picture the index lacks is drawn as one frame of its own size, with one console line.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/display.h"

namespace engine {

// One index line: the picture's name and its grid. nullopt for a comment, a blank line or a line
// that does not read as "name WxH FWxFH*N[+B]" (a grid must tile the size and hold N frames).
std::optional<std::pair<std::string, SheetOptions>> parseSheetLine(const std::string& line);

// The grid of the picture at path ("img/geco.png"), from the index of the running engine's
// resources (read once per resource folder); nullopt when the index lacks it.
std::optional<SheetOptions> sheetGrid(const std::string& path);

// The sheet at path cut by its grid (a picture without one: a single frame, and a console line).
// scale is the size the game shows it at against its pixels: a picture drawn for a large button
// and shown small elsewhere (the close button of the popups, 0.5) keeps one grid.
std::shared_ptr<ImageSheet> loadSheet(const std::string& path, double scale = 1);

// A sprite of the sheet at path with its sequences, showing the first entry of the first, not
// playing; inserted into parent when given.
std::shared_ptr<SpriteObject> newSprite(Group* parent, const std::string& path, std::vector<Sequence> sequences,
                                        double scale = 1);

// The same sprite in no group yet: the caller places and inserts it.
std::shared_ptr<SpriteObject> makeSprite(const std::string& path, std::vector<Sequence> sequences, double scale = 1);

// ---- Sequences --------------------------------------------------------------------------------------

// A sequence over an explicit frame list (repeats allowed). loops: 0 endless, 1 once, 2 twice.
Sequence seq(std::string name, std::vector<int> frames, double time, int loops = 0,
             LoopDirection dir = LoopDirection::Forward);
// The same, bouncing back and forth.
Sequence bounce(std::string name, std::vector<int> frames, double time, int loops = 0);
// first, first + 1, ..., last (or down to last when last < first).
std::vector<int> range(int first, int last);
// frame, n times.
std::vector<int> hold(int frame, int n);
std::vector<int> concat(std::vector<int> a, const std::vector<int>& b);

}  // namespace engine
