// Hotspots and smart items: the per-frame search that picks the hotspot the hero stands at and
// moves the alert icon, the drop test of dragged inventory items, smart items (a hotspot with a
// saved state that inventory items advance), locked doors, the saved map of used choice-menu
// questions, and emptying a shared list in place.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.h"
#include "shell/hotspot.h"

namespace util {

// ---- The focus search ----------------------------------------------------------------------------

// What the search reads from and writes to the dialogue box: it finds nothing while alertEnabled is
// false or focusOff is true, and writes the hotspot in reach (or nullptr) to focusedItem.
struct FocusFields {
    const bool& alertEnabled;
    const bool& focusOff;
    HotspotPtr& focusedItem;
};

// The alert icon ("img/alert.png"), transparent and noDark, in group.
std::shared_ptr<engine::ImageObject> getAlert(const engine::GroupPtr& group);

// Run every frame by a room. Walks list in order (empty slots are skipped): the first hotspot that
// has an x, is not disabled and lies less than 10 units from hero's x is in focus; the icon then
// stands 50 units above the hero, shown and in front of its group. Otherwise (and while the box
// says no) the icon hides at the back and focusedItem is cleared. Nothing at all happens while the
// icon is missing or removed. Returns whether a hotspot is in focus.
bool searchItems(const HotspotList& list, const engine::DisplayObjectPtr& alert, const engine::DisplayObjectPtr& hero,
                 FocusFields box);
// The dialogue box passes itself: any object with alertEnabled, focusOff and focusedItem.
template <class Box>
bool searchItems(const HotspotList& list, const engine::DisplayObjectPtr& alert, const engine::DisplayObjectPtr& hero,
                 Box& box) {
    return searchItems(list, alert, hero, FocusFields{box.alertEnabled, box.focusOff, box.focusedItem});
}

// ---- The drop test -------------------------------------------------------------------------------

// The hotspot a dragged item lands on at the finger's point (x, y, in the hotspots' coordinates):
// the first in list order that has a width and a useWith and whose drop box holds the point.
// The box is width / 2 + grow by height / 2 + grow around the hotspot's x and y (grow:
// detectableSurfaceIncreasedOf), its half height doubled for an object anchored at its top
// (anchorY 0). disabled is not consulted. nullptr when none.
HotspotPtr findDropTarget(const HotspotList& list, double x, double y);

// ---- Registering -----------------------------------------------------------------------------------

// Appends h to list; sets index when one is given (h keeps its own otherwise); sets action,
// changeScene and makeSound to those given, clearing those not given. Returns h.
HotspotPtr addDetectableItem(HotspotList& list, HotspotPtr h, std::optional<int> index = {},
                             std::function<void(Hotspot&)> action = {}, std::function<void(Hotspot&)> changeScene = {},
                             std::function<void()> makeSound = {});
// The same for a display object: the hotspot that already stands for it in list, else a new one.
HotspotPtr addDetectableItem(HotspotList& list, engine::DisplayObjectPtr obj, std::optional<int> index = {},
                             std::function<void(Hotspot&)> action = {}, std::function<void(Hotspot&)> changeScene = {},
                             std::function<void()> makeSound = {});

// ---- Smart items -----------------------------------------------------------------------------------

// The inventory's removeSceneItem(hotspot, keepPicture), which a smart item calls when a state
// change reaches its deleteAtValue. Set by the inventory; unset, nothing is taken out.
inline std::function<void(const HotspotPtr&, bool keepPicture)> removeSceneItemHook;

// The state is the saved value under tag (1, saved at once, when unset). While deleteAtValue is -1
// or the state is at most deleteAtValue, obj becomes a hotspot of list with the comment
// indexes[state] (1-based), the given action and changeScene (makeSound cleared) and use-with
// smartItemUSeWith, and with sequences it plays sequences[state]. Otherwise obj leaves the display
// and is not listed. sequences empty: none. defaultMsg: the reply to an item that has no reaction
// (155 when unset). Returns obj.
HotspotPtr createSmartItem(int deleteAtValue, std::function<void(int textId)> showMessageCallBack, HotspotList& list,
                           HotspotPtr obj, std::vector<int> indexes, std::function<void(Hotspot&)> action,
                           std::function<void(Hotspot&)> changeScene,
                           std::function<void(int newState, const InventarioItem& item)> doneCallBack, std::string tag,
                           std::vector<std::string> sequences, std::vector<Reaction> reactions,
                           std::optional<int> defaultMsg = {});
// The use-with of every smart item: runs every reaction named like item, in order (a status
// changer advances and saves the state, shows the next sequence and calls doneCallBack first;
// then the reaction's comment and sound). No reaction: the reply defaultMsg. True when the state
// changed (the item is used up).
bool smartItemUSeWith(const InventarioItem& item, Hotspot& smartItem);
// The saved state of a smart item (1 when unset).
int smartItemState(const Hotspot& smartItem);

// ---- Locked doors ----------------------------------------------------------------------------------

// A locked door: its bottom 10 units above bg's bottom, at x, comment 56, greyed to half, in group,
// appended to list when one is given (no action, changeScene or makeSound; rooms add them).
// ->obj is the door.
HotspotPtr placeClosedDoor(engine::DisplayObjectPtr door, const engine::DisplayObjectPtr& bg, double x, HotspotList* list,
                           const engine::GroupPtr& group);
// The door sprite "img/door.png" with the sequence "walk" (frames 1 to 3 over 1000 ms, once), not
// started: rooms play it to show the door opening.
HotspotPtr createClosedDoor(const engine::DisplayObjectPtr& bg, double x, HotspotList* list, const engine::GroupPtr& group);
// The same with a still image ("img/doorOpened.png", "img/skullDoor.png"...).
HotspotPtr createClosedDoorFromImage(const std::string& path, const engine::DisplayObjectPtr& bg, double x,
                                     HotspotList* list, const engine::GroupPtr& group);

// ---- Used choice-menu questions ----------------------------------------------------------------------

// Stores flag under key in the saved "dialogs" map of the main saved game (made when missing) and
// saves the game: true hides the option, false offers it again.
void hideConversation(const std::string& key, bool flag);
// The stored flag, or none when never stored.
std::optional<bool> isConversationHidden(const std::string& key);

// ---- Lists -------------------------------------------------------------------------------------------

// Removes the elements from the last to the first, in place: every holder of the list sees it empty.
template <class T>
void emptyTable(std::vector<T>& list) {
    while (!list.empty()) list.pop_back();
}
inline void emptyTable(nlohmann::json& list) {
    if (list.is_array())
        while (!list.empty()) list.erase(list.size() - 1);
    else if (list.is_object())
        list.clear();
}

}  // namespace util
