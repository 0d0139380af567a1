// Small helpers shared by util's effects, weather, props and hotspots (not for rooms).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/display.h"
#include "engine/sheets.h"

namespace util::world {

// Sprites and their sequences: the engine's (engine/sheets.h), by their frame grid in the index.
using engine::concat;
using engine::hold;
using engine::range;
using engine::seq;

// A numeric field of obj->data, or fallback when unset or not a number.
double num(const engine::DisplayObject& obj, const char* key, double fallback);
bool flag(const engine::DisplayObject& obj, const char* key);
void setNoDark(engine::DisplayObject& obj, bool on = true);

// Inserts obj into group, or puts it on the stage when there is no group (as a display factory
// given no group does).
void insertInto(engine::Group* group, const engine::DisplayObjectPtr& obj);

}  // namespace util::world
