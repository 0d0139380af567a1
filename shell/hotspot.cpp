#include "shell/hotspot.h"

#include <limits>

#include "engine/json_util.h"

namespace util {

namespace {
// The largest scale a stored item may give its picture (the game's items use 0.3 to 2).
constexpr double kMaxItemScale = 100;
}  // namespace

void to_json(nlohmann::json& j, const InventarioItem& item) {
    j = nlohmann::json{{"name", item.name},
                       {"description", item.description},
                       {"index", item.index},
                       {"scaleXX", item.scaleXX},
                       {"scaleYY", item.scaleYY}};
}

// A stored item: a field that is missing, of the wrong kind or out of range keeps its default.
// Text ids must fit an int; a scale beyond kMaxItemScale would put the picture's edges beyond
// what the renderer can convert.
void from_json(const nlohmann::json& j, InventarioItem& item) {
    item = InventarioItem{};
    if (!j.is_object()) return;
    auto field = [&](const char* k) -> const nlohmann::json& {
        static const nlohmann::json none;
        auto it = j.find(k);
        return it != j.end() ? *it : none;
    };
    if (const auto& name = field("name"); name.is_string()) item.name = name.get<std::string>();
    constexpr int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    item.description = engine::json::intIn(field("description"), lo, hi).value_or(item.description);
    item.index = engine::json::intIn(field("index"), lo, hi).value_or(item.index);
    item.scaleXX = engine::json::numberIn(field("scaleXX"), -kMaxItemScale, kMaxItemScale).value_or(item.scaleXX);
    item.scaleYY = engine::json::numberIn(field("scaleYY"), -kMaxItemScale, kMaxItemScale).value_or(item.scaleYY);
}

std::optional<double> Hotspot::x() const {
    if (obj) return obj->isRemoved() ? std::nullopt : std::optional<double>(obj->x);
    return plainX;
}

std::optional<double> Hotspot::y() const {
    if (obj) return obj->isRemoved() ? std::nullopt : std::optional<double>(obj->y);
    return plainY;
}

std::optional<double> Hotspot::width() const {
    if (obj) return obj->isRemoved() ? std::nullopt : std::optional<double>(obj->width());
    return plainWidth;
}

std::optional<double> Hotspot::height() const {
    if (obj) return obj->isRemoved() ? std::nullopt : std::optional<double>(obj->height());
    return plainHeight;
}

double Hotspot::anchorY() const { return obj ? obj->anchorY : plainAnchorY; }

HotspotPtr makeHotspot(engine::DisplayObjectPtr obj) {
    auto h = std::make_shared<Hotspot>();
    h->obj = std::move(obj);
    return h;
}

HotspotPtr makeHotspot(double x, std::optional<double> y) {
    auto h = std::make_shared<Hotspot>();
    h->plainX = x;
    h->plainY = y;
    return h;
}

}  // namespace util
