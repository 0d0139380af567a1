// Hotspots: everything the hero can examine, leave by or use an inventory item on, kept in one
// list per room. The same list is the inventory's drop targets. A hotspot either stands for a
// display object (its position is the object's, and it has none once the object is removed) or
// is a plain record that carries only an x.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.h"

namespace util {

// An inventory item: its name is its identity and its picture "img/" + name + ".png";
// description is the text id of its label.
struct InventarioItem {
    std::string name;
    int description = 0;
    int index = 0;
    double scaleXX = 1, scaleYY = 1;
};
void to_json(nlohmann::json& j, const InventarioItem& item);
void from_json(const nlohmann::json& j, InventarioItem& item);

// What an inventory item does to a smart item.
struct Reaction {
    std::string name;              // the inventory item's name
    bool isStatusChanger = false;  // advances the state; the item is consumed
    int indexComment = 0;          // said when the reaction runs (0: nothing)
    std::function<void()> makeSound;
};

struct Hotspot;
using HotspotPtr = std::shared_ptr<Hotspot>;
using HotspotList = std::vector<HotspotPtr>;
// Rooms, the inventory and puzzles share one list; emptying it in place empties it for all.
using HotspotListPtr = std::shared_ptr<HotspotList>;

struct Hotspot : std::enable_shared_from_this<Hotspot> {
    // The object it stands for (nullptr for a plain record).
    engine::DisplayObjectPtr obj;
    // A plain record's position and drop box (ignored when obj is set). A record without a
    // width is no drop target.
    std::optional<double> plainX, plainY;
    std::optional<double> plainWidth, plainHeight;
    double plainAnchorY = 0.5;

    int index = 0;  // comment text id; 0 or below says nothing
    std::function<void(Hotspot&)> action;       // after the comment has been read
    std::function<void(Hotspot&)> changeScene;  // at once, instead of a comment
    std::function<void()> makeSound;            // when the comment starts
    bool disabled = false;                      // skipped by the focus search, not by the drop test
    double detectableSurfaceIncreasedOf = 0;    // grows the drop box on every side
    std::function<bool(const InventarioItem& item, Hotspot& target)> useWith;  // true consumes the item
    std::optional<InventarioItem> inventarioObj;  // an item to take
    int removeAfterTaken = 0;                      // 1 or 2, read by the inventory's takeItem

    // Smart item state (set by createSmartItem).
    bool isSmart = false;
    std::string tag;
    std::vector<int> indexes;            // comment by state (1-based: indexes[state - 1])
    std::vector<std::string> sequences;  // sprite sequence by state
    std::vector<Reaction> reactions;
    std::function<void(int textId)> showMessageCallBack;
    std::function<void(int newState, const InventarioItem& item)> doneCallBack;
    int deleteAtValue = -1;
    int defaultMsg = 0;  // 0: 155
    bool done = false;

    // Fields only its room reads (a fridge's closedIndex, a painting's indexInPosition...).
    nlohmann::json fields = nlohmann::json::object();

    // Position and drop box, read live from the object; none once the object is removed.
    std::optional<double> x() const;
    std::optional<double> y() const;
    std::optional<double> width() const;   // only hotspots with a width are drop targets
    std::optional<double> height() const;
    double anchorY() const;
    bool isGone() const { return obj && obj->isRemoved(); }
    // The object as a sprite, image... (nullptr when it is something else or a plain record).
    template <class T>
    std::shared_ptr<T> as() const {
        return std::dynamic_pointer_cast<T>(obj);
    }
};

// A hotspot that stands for obj, and a plain record at x (a point without an image).
HotspotPtr makeHotspot(engine::DisplayObjectPtr obj);
HotspotPtr makeHotspot(double x, std::optional<double> y = {});

}  // namespace util
