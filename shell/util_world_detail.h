// Small helpers shared by util's effects, weather, props and hotspots (not for rooms).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/display.h"

namespace util::world {

// A sprite cut from the image at path into frames of frameW x frameH (count frames; sheetW x
// sheetH the sheet's size, 0 for the file's own). parent nullptr: the sprite belongs to no group
// yet (the caller places and inserts it).
std::shared_ptr<engine::SpriteObject> sheetSprite(engine::Group* parent, const std::string& path, int frameW, int frameH,
                                                  int count, int sheetW, int sheetH, std::vector<engine::Sequence> sequences);

// A sequence over an explicit frame list. loops: 0 endless, 1 once, 2 twice.
engine::Sequence seq(std::string name, std::vector<int> frames, double time, int loops = 0,
                     engine::LoopDirection dir = engine::LoopDirection::Forward);
// first, first + 1, ..., last (or down to last when last < first).
std::vector<int> range(int first, int last);
// frame repeated n times.
std::vector<int> hold(int frame, int n);
std::vector<int> concat(std::vector<int> a, const std::vector<int>& b);

// A numeric field of obj->data, or fallback when unset or not a number.
double num(const engine::DisplayObject& obj, const char* key, double fallback);
bool flag(const engine::DisplayObject& obj, const char* key);
void setNoDark(engine::DisplayObject& obj, bool on = true);

// Inserts obj into group, or puts it on the stage when there is no group (as a display factory
// given no group does).
void insertInto(engine::Group* group, const engine::DisplayObjectPtr& obj);

}  // namespace util::world
