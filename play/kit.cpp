/*
 * Saved values are read and written through util::getVar and util::setVar on each call; nothing is
 * cached, so two constants with the same key share one value. A stored value of the wrong type
 * reads as false, 0 or the fallback, while Value::get hands it over raw. An item's taken state
 * comes from its saved key, its carried state from the inventory's list.
 */
#include "play/kit.h"

#include "play/inventario.h"
#include "shell/util_saved.h"

namespace play {

namespace {

bool truthy(const nlohmann::json& v) {
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number()) return v.get<double>() != 0;
    return false;
}

}  // namespace

bool Flag::isSet() const { return truthy(util::getVar(key)); }
void Flag::set(bool on) const { util::setVar(key, on); }
void Flag::unset() const { util::setVar(key, nullptr); }

int Counter::value() const {
    const nlohmann::json v = util::getVar(key);
    if (!v.is_number()) return 0;
    const double d = v.get<double>();
    // A hand-edited huge number is no count.
    if (!(d > -1e9 && d < 1e9)) return 0;
    // The fraction is dropped toward zero: 2.7 counts as 2.
    return static_cast<int>(d);
}

void Counter::set(int n) const { util::setVar(key, n); }

int Counter::add(int by) const {
    const int n = value() + by;
    set(n);
    return n;
}

nlohmann::json Value::get() const { return util::getVar(key); }
void Value::set(const nlohmann::json& v) const { util::setVar(key, v); }

// A stored true is not a number here, so it gives the fallback, not 1.
int Value::asInt(int fallback) const {
    const nlohmann::json v = util::getVar(key);
    if (!v.is_number()) return fallback;
    const double d = v.get<double>();
    if (!(d > -1e9 && d < 1e9)) return fallback;
    return static_cast<int>(d);
}

util::InventarioItem Item::record() const {
    util::InventarioItem r;
    r.name = name;
    r.description = caption;
    r.scaleXX = scaleX;
    r.scaleYY = scaleY;
    return r;
}

bool Item::isTaken() const { return play::isTaken(name); }
bool Item::isCarried() const { return inventario::hasItem(name); }

bool isTaken(const std::string& itemName) { return truthy(util::getVar(itemName + "Taken")); }

}  // namespace play
