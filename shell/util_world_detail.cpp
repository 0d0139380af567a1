/*
 * Reads and writes loosely typed entries in an object's data, where a read treats an absent or
 * wrongly typed entry as unset, and places objects in a group or on the engine's stage.
 */
#include "shell/util_world_detail.h"

namespace util::world {

double num(const engine::DisplayObject& obj, const char* key, double fallback) {
    auto it = obj.data.find(key);
    if (it == obj.data.end() || !it->is_number()) return fallback;
    return it->get<double>();
}

bool flag(const engine::DisplayObject& obj, const char* key) {
    auto it = obj.data.find(key);
    return it != obj.data.end() && it->is_boolean() && it->get<bool>();
}

void setNoDark(engine::DisplayObject& obj, bool on) { obj.data["noDark"] = on; }

void insertInto(engine::Group* group, const engine::DisplayObjectPtr& obj) {
    if (group) group->insert(obj);
    else engine::stage()->insert(obj);
}

}  // namespace util::world
