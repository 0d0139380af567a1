/*
 * Lets a room find what the hero stands at and what a dragged item is dropped on, both by walking
 * one shared list of hotspots from the front, so list order settles overlaps. Registration appends
 * to that list and fills in the callbacks. A smart item is registered the same way, then given a
 * use-with that advances a number saved under its tag; picture, comment and done flag follow from
 * that number. Doors are hotspots with a fixed comment. The used-question map lives in gameData,
 * so a saved game must be loaded before anything can be stored there.
 */
#include "shell/util_hotspots.h"

#include "engine/sheets.h"

#include <cmath>
#include <limits>

#include "engine/engine.h"
#include "engine/json_util.h"
#include "engine/texture.h"
#include "shell/util_frame.h"
#include "shell/util_saved.h"
#include "shell/util_storage.h"
#include "shell/util_world_detail.h"

namespace util {

// ---- The focus search ------------------------------------------------------------------------------

std::shared_ptr<engine::ImageObject> getAlert(const engine::GroupPtr& group) {
    // Starts at alpha 0, so the icon stays unseen until searchItems first finds a hotspot and
    // raises it.
    auto a = engine::newImage(group.get(), "img/alert.png");
    a->name = "alert";
    a->alpha = 0;
    world::setNoDark(*a);
    return a;
}

bool searchItems(const HotspotList& list, const engine::DisplayObjectPtr& alert, const engine::DisplayObjectPtr& hero,
                 FocusFields box) {
    // Leaves before focusedItem is written, so the box keeps whatever focus it had on the previous
    // call.
    if (!alert || alert->isRemoved()) return false;
    HotspotPtr found;
    if (box.alertEnabled && !box.focusOff && hero) {
        for (const auto& h : list) {
            // An empty slot is passed over: the hotspots after it still count.
            if (!h || h->disabled) continue;
            auto x = h->x();
            // The first match wins, not the nearest: with the hero at 100, a hotspot at 108 listed
            // before one at 101 takes the focus. The limit is strict, so 109.9 is in reach and 110
            // is not.
            if (x && std::abs(*x - hero->x) < 10) {
                found = h;
                break;
            }
        }
    }
    if (found) {
        alert->x = hero->x;
        alert->y = hero->y - 50;
        alert->alpha = 1;
        alert->toFront();
    } else {
        alert->alpha = 0;
        alert->toBack();
    }
    // Written on both paths through the reference in box, so a hotspot the hero has walked away
    // from doesn't stay in focus.
    box.focusedItem = found;
    return found != nullptr;
}

// ---- The drop test ---------------------------------------------------------------------------------

HotspotPtr findDropTarget(const HotspotList& list, double x, double y) {
    for (const auto& h : list) {
        if (!h || !h->useWith) continue;
        auto w = h->width(), hh = h->height(), hx = h->x(), hy = h->y();
        // Without a width or an x there is no box to test. A missing height counts as 0, leaving
        // grow alone as the half height, and a missing y counts as 0.
        if (!w || !hx) continue;
        const double grow = h->detectableSurfaceIncreasedOf;
        const double halfW = *w / 2 + grow;
        double halfH = hh.value_or(0) / 2 + grow;
        // With the anchor at the top, y is the upper edge and the picture hangs below it. For
        // height 80 and grow 10 the half height goes from 50 to 100, which reaches past the lower
        // edge at y + 80.
        if (h->anchorY() == 0) halfH *= 2;
        if (std::abs(*hx - x) < halfW && std::abs(hy.value_or(0) - y) < halfH) return h;
    }
    return nullptr;
}

// ---- Registering -----------------------------------------------------------------------------------

HotspotPtr addDetectableItem(HotspotList& list, HotspotPtr h, std::optional<int> index, std::function<void(Hotspot&)> action,
                             std::function<void(Hotspot&)> changeScene, std::function<void()> makeSound) {
    if (!h) return nullptr;
    list.push_back(h);
    if (index) h->index = *index;
    // The three callbacks are overwritten even when empty, so registering a hotspot again without
    // them drops its old ones.
    h->action = std::move(action);
    h->changeScene = std::move(changeScene);
    h->makeSound = std::move(makeSound);
    return h;
}

HotspotPtr addDetectableItem(HotspotList& list, engine::DisplayObjectPtr obj, std::optional<int> index,
                             std::function<void(Hotspot&)> action, std::function<void(Hotspot&)> changeScene,
                             std::function<void()> makeSound) {
    // The object is its hotspot: registered again, it keeps the hotspot it already has in this list
    // (which then gets the new fields and is listed twice), so the earlier entry says the new comment.
    HotspotPtr h;
    // Searches from the newest entry back and compares object pointers, so two objects with the
    // same name or picture still get separate hotspots.
    if (obj)
        for (auto it = list.rbegin(); it != list.rend() && !h; ++it)
            if (*it && (*it)->obj == obj) h = *it;
    if (!h) h = makeHotspot(std::move(obj));
    return addDetectableItem(list, std::move(h), index, std::move(action), std::move(changeScene),
                             std::move(makeSound));
}

// ---- Smart items -----------------------------------------------------------------------------------

namespace {

std::optional<int> savedState(const std::string& tag) {
    // A number that does not fit an int is a bad value: no state stored.
    return engine::json::intIn(getVar(tag), std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

// Turns a state counted from 1 into its comment number: with {12, 15, 20}, state 2 gives 15, while
// states 0 and 4 give none and the callers leave the index as it was.
std::optional<int> indexFor(const std::vector<int>& indexes, int state) {
    if (state < 1 || state > static_cast<int>(indexes.size())) return std::nullopt;
    return indexes[static_cast<size_t>(state - 1)];
}

// A state without a sequence, or an object that isn't a sprite, changes nothing on screen.
void showSequence(Hotspot& h, int state) {
    if (state < 1 || state > static_cast<int>(h.sequences.size())) return;
    if (auto sp = h.as<engine::SpriteObject>()) {
        sp->setSequence(h.sequences[static_cast<size_t>(state - 1)]);
        sp->play();
    }
}

}  // namespace

int smartItemState(const Hotspot& smartItem) { return savedState(smartItem.tag).value_or(1); }

HotspotPtr createSmartItem(int deleteAtValue, std::function<void(int textId)> showMessageCallBack, HotspotList& list,
                           HotspotPtr obj, std::vector<int> indexes, std::function<void(Hotspot&)> action,
                           std::function<void(Hotspot&)> changeScene,
                           std::function<void(int newState, const InventarioItem& item)> doneCallBack, std::string tag,
                           std::vector<std::string> sequences, std::vector<Reaction> reactions,
                           std::optional<int> defaultMsg) {
    if (!obj) return nullptr;
    int state = 1;
    if (auto saved = savedState(tag)) state = *saved;
    else setVar(tag, 1);

    if (deleteAtValue != -1 && state > deleteAtValue) {
        // The caller still gets the hotspot back, but without tag, reactions or callbacks, since
        // this path returns before they are set.
        if (obj->obj) obj->obj->removeSelf();
        return obj;
    }
    // Must run before the moves below: indexFor reads indexes, which is emptied into obj further
    // down. obj itself is passed as a copy because the rest of the function still fills it in.
    addDetectableItem(list, obj, indexFor(indexes, state), std::move(action), std::move(changeScene), {});
    obj->isSmart = true;
    obj->doneCallBack = std::move(doneCallBack);
    // Having a useWith is also what makes findDropTarget consider this hotspot.
    obj->useWith = [](const InventarioItem& item, Hotspot& target) { return smartItemUSeWith(item, target); };
    obj->tag = std::move(tag);
    obj->reactions = std::move(reactions);
    obj->sequences = std::move(sequences);
    obj->indexes = std::move(indexes);
    obj->showMessageCallBack = std::move(showMessageCallBack);
    obj->deleteAtValue = deleteAtValue;
    // 0 marks a reply that was not given; smartItemUSeWith swaps it for 155 at the first item
    // without a reaction.
    obj->defaultMsg = defaultMsg.value_or(0);
    // Done once the item is at (or, written by its room, past) its last state.
    const int last = obj->sequences.empty() ? 2 : static_cast<int>(obj->sequences.size());
    // With three sequences the item is done from state 3. Without sequences it is done from state
    // 2, which is where the first status change takes it.
    obj->done = state >= last;
    showSequence(*obj, state);
    return obj;
}

// Reactions are matched by item name and more than one may run. The state is read back from the
// saved value each time, so two status changers for the same item advance it by two.
bool smartItemUSeWith(const InventarioItem& item, Hotspot& smart) {
    bool changed = false, matched = false;
    // A copy: a callback may change the item's reactions.
    const auto reactions = smart.reactions;
    for (const auto& r : reactions) {
        if (r.name != item.name) continue;
        matched = true;
        if (r.isStatusChanger) {
            const int s = smartItemState(smart);
            const int count = static_cast<int>(smart.sequences.size());
            // With three sequences, state 1 moves on to the second and is not done; state 2 moves
            // on to the third and is done.
            if (!smart.sequences.empty() && s < count) showSequence(smart, s + 1);
            // The last state reached (or no sequence left): the item is done.
            if (smart.sequences.empty() || s + 1 >= count) smart.done = true;
            // The hook takes a shared pointer, so this step is passed over for a hotspot no shared
            // pointer owns. It runs before the new state is saved: during the hook smartItemState
            // still gives the old one.
            if (smart.deleteAtValue == s + 1 && removeSceneItemHook) {
                auto self = smart.weak_from_this().lock();
                if (self) removeSceneItemHook(self, false);
            }
            // Saved before doneCallBack, so a callback that asks for the item's state gets the new
            // one.
            setVar(smart.tag, s + 1);
            if (smart.doneCallBack) smart.doneCallBack(s + 1, item);
            changed = true;
        }
        if (r.indexComment > 0 && smart.showMessageCallBack) smart.showMessageCallBack(r.indexComment);
        if (r.makeSound) r.makeSound();
        // Reads the state once more, so the index also follows a change made by the callbacks
        // above. With no comment for that state the index stays.
        if (auto idx = indexFor(smart.indexes, smartItemState(smart))) smart.index = *idx;
    }
    if (!matched) {
        if (smart.defaultMsg == 0) smart.defaultMsg = 155;
        if (smart.showMessageCallBack) smart.showMessageCallBack(smart.defaultMsg);
    }
    // Stays false when the matching reactions only spoke or made a sound.
    return changed;
}

// ---- Locked doors ----------------------------------------------------------------------------------

HotspotPtr placeClosedDoor(engine::DisplayObjectPtr door, const engine::DisplayObjectPtr& bg, double x, HotspotList* list,
                           const engine::GroupPtr& group) {
    if (!door) return nullptr;
    SetItemYToBottom(door.get(), bg.get(), -10);
    door->x = x;
    auto h = makeHotspot(door);
    h->index = 56;
    world::insertInto(group.get(), door);
    door->setFillColor(0.5, 0.5, 0.5);
    if (list) list->push_back(h);
    return h;
}

HotspotPtr createClosedDoor(const engine::DisplayObjectPtr& bg, double x, HotspotList* list, const engine::GroupPtr& group) {
    auto door = engine::makeSprite("img/door.png",
                                    {world::seq("walk", world::range(1, 3), 1000, 1)});
    door->name = "door";
    return placeClosedDoor(door, bg, x, list, group);
}

HotspotPtr createClosedDoorFromImage(const std::string& path, const engine::DisplayObjectPtr& bg, double x,
                                     HotspotList* list, const engine::GroupPtr& group) {
    auto tex = engine::Texture::load(path);
    // A texture that fails to load gives a 0 by 0 picture, so the door's hotspot is still made.
    auto img = std::make_shared<engine::ImageObject>(tex, tex ? tex->width() : 0, tex ? tex->height() : 0);
    auto slash = path.find_last_of('/');
    // Keeps the extension: "img/skullDoor.png" is named "skullDoor.png". A path without a slash is
    // used whole.
    img->name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    return placeClosedDoor(img, bg, x, list, group);
}

// ---- Used choice-menu questions ----------------------------------------------------------------------

void hideConversation(const std::string& key, bool flag) {
    // Indexing a null JSON value by key turns it into an object, so without this check gameData
    // would look like a loaded game holding nothing but dialogs.
    if (!gameData.is_object()) {
        engine::consoleLine("hideConversation: no saved game is loaded; " + key + " is not stored");
        return;
    }
    auto& dialogs = gameData["dialogs"];
    if (!dialogs.is_object()) dialogs = nlohmann::json::object();
    dialogs[key] = flag;
    // The map belongs to the main saved game: during a bonus episode saveGame writes the episode
    // record, so the main file is written here itself rather than losing the change.
    if (isOnExtra) saveTable(gameData, "gameFile.txt");
    else saveGame();
}

std::optional<bool> isConversationHidden(const std::string& key) {
    if (!gameData.is_object()) return std::nullopt;
    // The lookup adds an empty "dialogs" map in memory when there is none; nothing is written to
    // disk here.
    auto& dialogs = gameData["dialogs"];
    if (!dialogs.is_object()) dialogs = nlohmann::json::object();
    auto it = dialogs.find(key);
    if (it == dialogs.end() || !it->is_boolean()) return std::nullopt;
    return it->get<bool>();
}

}  // namespace util
