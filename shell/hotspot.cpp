#include "shell/hotspot.h"

namespace util {

void to_json(nlohmann::json& j, const InventarioItem& item) {
    j = nlohmann::json{{"name", item.name},
                       {"description", item.description},
                       {"index", item.index},
                       {"scaleXX", item.scaleXX},
                       {"scaleYY", item.scaleYY}};
}

void from_json(const nlohmann::json& j, InventarioItem& item) {
    item = InventarioItem{};
    if (!j.is_object()) return;
    auto text = [&](const char* k, std::string& out) {
        if (auto it = j.find(k); it != j.end() && it->is_string()) out = it->get<std::string>();
    };
    auto integer = [&](const char* k, int& out) {
        if (auto it = j.find(k); it != j.end() && it->is_number()) out = static_cast<int>(it->get<double>());
    };
    auto number = [&](const char* k, double& out) {
        if (auto it = j.find(k); it != j.end() && it->is_number()) out = it->get<double>();
    };
    text("name", item.name);
    integer("description", item.description);
    integer("index", item.index);
    number("scaleXX", item.scaleXX);
    number("scaleYY", item.scaleYY);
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
