// The inventory: the stored list, the panel, dragging items onto hotspots, and the room teardown.
#include "play/inventario.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>

#include "engine/engine.h"
#include "engine/files.h"
#include "play/fields.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "shell/lifetime.h"
#include "shell/util_audio.h"
#include "shell/util_frame.h"
#include "shell/util_hotspots.h"
#include "shell/util_saved.h"
#include "shell/util_storage.h"
#include "text/conversation.h"

namespace inventario {

namespace {

using util::InventarioItem;

// A list longer than this shows in pages of kPerPage, with page arrows at the row's ends.
constexpr int kOneRow = 10;
// A paged row holds nine, not ten. Ten items fit one row without arrows, while eleven give a page
// of nine and a page of two.
constexpr int kPerPage = 9;

// All the module's mutable state. The list in memory (items) belongs to one file (itemsFile);
// shown is the display copy of the current page and is thrown away and rebuilt, so the functions
// change items first and treat pictures as disposable.
struct State {
    bool built = false;
    bool enabled = false;  // inventarioEnabled
    bool opened = false;
    // Not null at any time: setSceneItems replaces a null list with an empty one, so the
    // drop-target search can dereference it without a check.
    util::HotspotListPtr sceneItems = std::make_shared<util::HotspotList>();
    std::vector<InventarioItem> items;  // the list in memory
    std::string itemsFile;              // the file it belongs to
    std::vector<ShownItem> shown;
    int page = 0;

    // A list that could not be written, by file: written again before the file is next read
    // and at every change, until it goes through.
    std::map<std::string, std::vector<InventarioItem>> unsaved;
    // "<name>Taken" flags held back until their file is written.
    std::map<std::string, std::vector<std::string>> takenPending;

    // The drag in progress.
    std::optional<InventarioItem> dragged;
    // Kept separately from shown, because the drag has to reach its picture, and compare it with
    // the touch focus, even after the shown entry has been erased.
    std::shared_ptr<engine::ImageObject> draggedPicture;
    int dragTouch = 0;
    // Set by the first Moved event. A press released without moving uses nothing and only closes
    // the panel.
    bool moved = false;

    engine::GroupPtr group;
    std::shared_ptr<engine::RectObject> backdrop;
    std::shared_ptr<engine::ImageObject> board;
    std::shared_ptr<engine::TextObject> heading;
    std::shared_ptr<engine::ImageObject> marker;
    std::shared_ptr<engine::ImageObject> prevArrow, nextArrow;

    // The listener ids are kept so that disableButton removes exactly what enableButton added; 0
    // means none.
    int buttonListener = 0;
    std::weak_ptr<engine::SpriteObject> hookedButton;
    int backdropListener = 0;
    std::set<std::string> refused;  // item names from files already reported (one line each)

    // Takes the display objects off the stage. The marker is created outside the group, so it
    // needs its own removal. The hook is cleared too, and the next ensure installs it again.
    void release() {
        if (group && !group->isRemoved()) group->removeSelf();
        if (marker && !marker->isRemoved()) marker->removeSelf();
        util::removeSceneItemHook = nullptr;
    }
};

State& st() { return game::untilReset<State>(); }

// Everything that lasts for the run, made on first use: the smart items' way to take themselves
// out of the room, and (with a running engine) the panel.
void ensure() {
    // The hook is checked at every call, before the built test, so it is installed even while no
    // engine is running and comes back after release has cleared it.
    State& s = st();
    if (!util::removeSceneItemHook)
        util::removeSceneItemHook = [](const util::HotspotPtr& h, bool keep) { removeSceneItem(h, keep); };
    if (s.built || !engine::Engine::exists()) return;
    // Reached only with an engine running. A call made earlier leaves built false, so the panel is
    // made by the first later call that finds an engine; until then group, board and marker are
    // null.
    s.built = true;
    const double W = engine::contentWidth(), cx = engine::centerX(), cy = engine::centerY();

    s.group = engine::newGroup(nullptr);
    s.group->name = "inventarioPanel";
    // The whole panel is hidden and shown through the group's alpha; its children stay in place
    // between openings.
    s.group->alpha = 0;

    // The backdrop is 100 wider than the content, so it reaches 50 past each side. enableButton
    // puts a tap listener on it that closes the panel.
    s.backdrop = engine::newRect(s.group.get(), cx, cy, W + 100, 200);
    s.backdrop->name = "inventarioBackdrop";
    s.backdrop->setFillColor(0, 0, 0, 0.01);
    s.backdrop->alpha = 0.01;

    s.board = engine::newImageRect(s.group.get(), "img/msg_x2.png", W - 50, 150);
    s.board->name = "inventarioBoard";
    s.board->x = cx;
    s.board->y = cy;
    s.board->alpha = 0.8;
    s.board->setFillColor(0.5, 0.1, 0.2);

    engine::TextOptions o;
    o.text = conversation::getStory(139);
    o.font = util::getfont();
    o.fontSize = 12;
    o.width = W - 150;
    o.height = 20;
    o.align = engine::TextAlign::Left;
    s.heading = engine::newText(s.group.get(), o, cx, cy - 45);
    s.heading->name = "inventarioHeading";

    // Made without the panel as parent, since a drag sets the alpha of each child of the panel to
    // 0 and the marker must still be able to show.
    s.marker = engine::newImage(nullptr, "img/alert.png");
    s.marker->name = "inventarioMarker";
    s.marker->alpha = 0;
}

// Evaluated at each call, because the extra mode has its own stored list. A file name kept across
// a mode change would point at the other list.
std::string fileOf() { return util::isOnExtra ? util::kExtraInventarioFile : util::kInventarioFile; }

nlohmann::json toJson(const std::vector<InventarioItem>& list) {
    nlohmann::json arr = nlohmann::json::array();
    for (const auto& it : list) arr.push_back(it);
    return arr;
}

// An item's name picks its picture, "img/<name>.png": a name from a file may not lead out of the
// pictures' folder.
bool isPlainName(const std::string& name) {
    return name.find_first_of("/\\") == std::string::npos && name.find("..") == std::string::npos;
}

// Turns stored JSON into items, leniently: anything but an array gives an empty list, and entries
// that are not objects, have no name or have a name with a path in it are skipped while the rest
// are kept. Duplicate names are not filtered here.
std::vector<InventarioItem> fromJson(const nlohmann::json& t, const std::string& file) {
    std::vector<InventarioItem> out;
    if (!t.is_array()) return out;
    for (const auto& e : t) {
        if (!e.is_object()) continue;
        InventarioItem item = e.get<InventarioItem>();
        if (item.name.empty()) continue;
        if (!isPlainName(item.name)) {
            // insert reports whether the pair of file and name is new, so a bad entry is logged
            // once although the list is read again and again.
            if (st().refused.insert(file + "\n" + item.name).second)
                engine::log("Inventory: the item \"" + item.name + "\" in " + file + " is no item's name; dropped");
            continue;
        }
        out.push_back(std::move(item));
    }
    return out;
}

// Sets the "<name>Taken" flags that waited for this file.
void releaseTaken(const std::string& file) {
    State& s = st();
    auto it = s.takenPending.find(file);
    if (it == s.takenPending.end()) return;
    // The keys are moved out and the entry erased before anything is set, so each key is released
    // at most once, and keys of the wrong mode are dropped.
    std::vector<std::string> keys = std::move(it->second);
    s.takenPending.erase(it);
    if (file != fileOf()) return;  // the mode changed meanwhile: the room simply offers the item again
    for (const auto& key : keys) util::setVar(key, true);
}

// Writes list to file; on failure keeps it to be written again (saveTable prints the error).
bool writeList(const std::vector<InventarioItem>& list, const std::string& file) {
    State& s = st();
    if (util::saveTable(toJson(list), file)) {
        s.unsaved.erase(file);
        releaseTaken(file);
        return true;
    }
    s.unsaved[file] = list;
    return false;
}

// Writes again whatever could not be written before.
void retryUnsaved() {
    State& s = st();
    // The names are collected first because writeList erases an entry from unsaved when it
    // succeeds, which would invalidate an iterator walking the map.
    std::vector<std::string> files;
    for (const auto& [file, list] : s.unsaved) files.push_back(file);
    for (const auto& file : files) writeList(s.unsaved[file], file);
}

// The current list: what could not be written yet, else the file ("no file": empty). found tells
// whether there was a stored list at all.
std::vector<InventarioItem> readList(bool* found = nullptr) {
    State& s = st();
    // Retried before reading, so that a file which can be written by now is up to date when it is
    // loaded below.
    retryUnsaved();
    const std::string file = fileOf();
    if (auto it = s.unsaved.find(file); it != s.unsaved.end()) {
        // An unwritten list counts as found: it is newer than the file, even if the file does not
        // exist.
        if (found) *found = true;
        return it->second;
    }
    nlohmann::json t = util::loadTable(file);
    if (found) *found = !t.is_null();
    // A file that is there but cannot be read (the console has the reason) does not wipe what the
    // player holds: the list in memory stays, and the next change writes it over the bad file.
    if (t.is_null() && s.itemsFile == file && engine::Engine::exists() &&
        engine::eng().files().exists(engine::eng().files().documentsPath(file))) {
        // Only reached when itemsFile is the current file. After a mode change the list in memory
        // belongs to the other mode and must not stand in for this one.
        if (found) *found = true;
        return s.items;
    }
    // A missing file gives a null value here, which fromJson turns into an empty list.
    return fromJson(t, file);
}

// Writes the list in memory to the current file.
bool writeMemory() { return writeList(st().items, fileOf()); }

// Clears the page's pictures, captions, hit boxes and arrows from the stage and from shown. The
// items list is untouched, so layOut can build the page again from it.
void removeShown() {
    State& s = st();
    for (auto& sh : s.shown) {
        if (sh.picture) sh.picture->removeSelf();
        if (sh.caption) sh.caption->removeSelf();
        if (sh.hitBox) sh.hitBox->removeSelf();
    }
    s.shown.clear();
    if (s.prevArrow) s.prevArrow->removeSelf();
    if (s.nextArrow) s.nextArrow->removeSelf();
    s.prevArrow.reset();
    s.nextArrow.reset();
}

void onItemTouch(const std::string& name, const engine::TouchEvent& e);
void layOut();

// One picture serves both arrows: the next arrow is the same image mirrored by a negative xScale.
std::shared_ptr<engine::ImageObject> pageArrow(bool next) {
    State& s = st();
    auto a = engine::newImage(s.group.get(), "img/langLeft.png");
    a->name = next ? "inventarioNext" : "inventarioPrev";
    a->x = next ? engine::contentWidth() - 45 : 45;
    a->y = engine::centerY() + 5;
    if (next) a->xScale = -1;
    a->addTapListener([next](const engine::TapEvent&) {
        State& s = st();
        // No paging during a drag, because layOut would remove the picture being dragged.
        if (!s.opened || s.dragged) return true;
        // The page is clamped to the pages that exist: with 20 items there are 3, so it stays
        // within 0 to 2.
        s.page = std::clamp(s.page + (next ? 1 : -1), 0, std::max(0, pageCount() - 1));
        util::playSoundEffect("spit");
        layOut();
        return true;
    });
    return a;
}

// Builds the pictures of the current page from the list in memory.
void layOut() {
    State& s = st();
    removeShown();
    if (!s.group) return;
    const double W = engine::contentWidth(), cy = engine::centerY();
    const int n = static_cast<int>(s.items.size());
    const bool paged = n > kOneRow;
    // The list may have shrunk since the page was chosen, for instance from 19 items to 18, which
    // takes the pages from 3 to 2 and moves page 2 back to page 1.
    s.page = std::clamp(s.page, 0, std::max(0, pageCount() - 1));
    // With 20 items, page 1 covers indexes 9 to 17 and page 2 covers 18 and 19, where last is cut
    // to the length of the list.
    const int first = paged ? s.page * kPerPage : 0;
    const int last = paged ? std::min(n, first + kPerPage) : n;
    // The caption size follows the width within narrow limits: a width of 510 gives 8.5, 480 or
    // less gives 8, and 540 or more gives 9.
    const double captionSize = std::clamp(W / 60.0, 8.0, 9.0);
    double x = 75;
    // Slots lie an eleventh of the width apart, starting at 75, and captions are as wide as a
    // slot, so neighbours do not overlap.
    for (int i = first; i < last; ++i, x += W / 11) {
        const InventarioItem& item = s.items[static_cast<size_t>(i)];
        ShownItem sh;
        sh.item = item;
        sh.picture = engine::newImage(s.group.get(), "img/" + item.name + ".png");
        sh.picture->name = "item_" + item.name;
        play::setNumber(sh.picture, "index", item.index);
        play::setText(sh.picture, "name", item.name);
        sh.picture->xScale = item.scaleXX;
        sh.picture->yScale = item.scaleYY;
        sh.picture->x = x;
        sh.picture->y = cy + 5;
        if (item.description > 0) {
            engine::TextOptions o;
            o.text = conversation::getStory(item.description);
            o.font = util::getfont();
            o.fontSize = captionSize;
            o.width = W / 11;
            o.height = 50;
            o.align = engine::TextAlign::Center;
            sh.caption = engine::newText(s.group.get(), o, x, sh.picture->y + 50);
            sh.caption->name = "itemCaption_" + item.name;
        }
        sh.hitBox = engine::newRect(s.group.get(), x, sh.picture->y, 32, 80);
        sh.hitBox->name = "itemHitBox_" + item.name;
        sh.hitBox->alpha = 0;
        // An object with alpha 0 normally gets no touches; this flag keeps the invisible box
        // active, so a small or thin picture still has a 32 by 80 area to grab.
        sh.hitBox->isHitTestable = true;
        // The listener holds the name, not a reference to the item or its ShownItem, since both
        // vectors can change while the listener lives. onItemTouch looks the name up again.
        const std::string name = item.name;
        auto listener = [name](const engine::TouchEvent& e) {
            onItemTouch(name, e);
            return true;
        };
        sh.picture->addTouchListener(listener);
        sh.hitBox->addTouchListener(listener);
        s.shown.push_back(std::move(sh));
    }
    if (paged && s.page > 0) s.prevArrow = pageArrow(false);
    if (paged && s.page + 1 < pageCount()) s.nextArrow = pageArrow(true);
}

void hideMarker() {
    State& s = st();
    if (s.marker) s.marker->alpha = 0;
}

// Removes the first item of that name from the list in memory.
void forgetFirst(const std::string& name) {
    auto& items = st().items;
    auto it = std::find_if(items.begin(), items.end(), [&](const InventarioItem& i) { return i.name == name; });
    if (it != items.end()) items.erase(it);
}

// The dragged item is used up.
void useUp(const std::string& name) {
    State& s = st();
    for (auto it = s.shown.begin(); it != s.shown.end(); ++it) {
        if (it->item.name != name) continue;
        if (it->picture) it->picture->removeSelf();
        if (it->caption) it->caption->removeSelf();
        if (it->hitBox) it->hitBox->removeSelf();
        s.shown.erase(it);
        break;
    }
    if (s.draggedPicture) s.draggedPicture->removeSelf();
    forgetFirst(name);
    writeMemory();
}

// Forgets the drag and lets go of its touch.
void endDrag() {
    State& s = st();
    // Focus is released only if the dragged picture still holds it, so a focus that something else
    // took for the same touch is left alone.
    if (s.draggedPicture && engine::Engine::exists() && engine::input().focus(s.dragTouch) == s.draggedPicture.get())
        engine::input().setFocus(nullptr, s.dragTouch);
    s.dragged.reset();
    s.draggedPicture.reset();
    s.moved = false;
}

// The drag from start to end: Began picks the item up and hides the rest, Moved follows the finger
// and shows the marker over a drop target, and the end offers the item to the target and closes
// the panel. Both the picture and its hit box report here.
void onItemTouch(const std::string& name, const engine::TouchEvent& e) {
    State& s = st();
    if (!s.enabled || !s.opened) return;
    if (s.group) s.group->toFront();
    const double floor = util::bottom();
    switch (e.phase) {
        case engine::TouchPhase::Began: {
            auto it = std::find_if(s.shown.begin(), s.shown.end(), [&](const ShownItem& sh) { return sh.item.name == name; });
            if (it == s.shown.end()) return;
            // Hides backdrop, board and heading along with the other items, leaving the room
            // visible during the drag. This is why show sets their alphas again at every opening.
            for (const auto& child : s.group->children()) child->alpha = 0;
            it->picture->alpha = 1;
            s.dragged = it->item;
            s.draggedPicture = it->picture;
            s.dragTouch = e.id;
            s.moved = false;
            it->picture->toFront();
            // The touch may have begun on the hit box. With the focus on the picture, later events
            // of this touch reach it even when the finger is outside both shapes.
            engine::input().setFocus(it->picture, e.id);
            hideMarker();
            break;
        }
        case engine::TouchPhase::Moved: {
            if (!s.dragged || !s.draggedPicture) return;
            s.draggedPicture->x = e.x;
            // The picture follows sideways freely but keeps its last height outside this band.
            // With a floor of 320 the band runs from 130 to 310. The drop test below uses the
            // finger's own position, not the picture's.
            if (e.y > floor - 190 && e.y < floor - 10) s.draggedPicture->y = e.y;
            s.moved = true;
            if (util::findDropTarget(*s.sceneItems, e.x, e.y)) {
                s.marker->x = e.x;
                // The marker sits 50 above the finger, or 50 below when that would pass the band's
                // top. With a floor of 320, a finger at 200 puts it at 150, and one at 170 puts it
                // at 220.
                s.marker->y = e.y - 50 < floor - 190 ? e.y + 50 : e.y - 50;
                s.marker->alpha = 1;
                s.marker->toFront();
            } else {
                hideMarker();
            }
            break;
        }
        case engine::TouchPhase::Ended:
        case engine::TouchPhase::Cancelled: {
            if (s.dragged && s.moved) {
                // Hold the list alive: useWith may change the room and empty it.
                util::HotspotListPtr targets = s.sceneItems;
                if (util::HotspotPtr target = util::findDropTarget(*targets, e.x, e.y)) {
                    // A copy, because useWith may close the panel, and hide clears the drag that
                    // this item comes from.
                    InventarioItem item = *s.dragged;
                    // The item is used up only when useWith returns true. Without a handler, or on
                    // false, it stays in the list and shows again at the next opening.
                    if (target->useWith && target->useWith(item, *target)) useUp(item.name);
                }
            }
            endDrag();
            hide();
            hideMarker();
            break;
        }
    }
}

void setButtonLook(bool open) {
    auto button = storyboard::tastoInventario();
    if (!button) return;
    play::setFlag(button, "opened", open);
    button->setSequence(open ? "on" : "off");
    button->play();
}

}  // namespace

// ---- State ----------------------------------------------------------------------------------------

bool inventarioEnabled() { return st().enabled; }
bool opened() { return st().opened; }

// The list is shared with the caller, not copied, so items removed here also vanish from the
// room's own list.
void setSceneItems(util::HotspotListPtr list) {
    ensure();
    st().sceneItems = list ? std::move(list) : std::make_shared<util::HotspotList>();
}

const util::HotspotListPtr& sceneItems() {
    ensure();
    return st().sceneItems;
}

const std::vector<util::InventarioItem>& items() { return st().items; }

std::vector<std::string> itemNames() {
    std::vector<std::string> out;
    for (const auto& i : st().items) out.push_back(i.name);
    return out;
}

bool hasItem(const std::string& name) {
    const auto& items = st().items;
    return std::any_of(items.begin(), items.end(), [&](const InventarioItem& i) { return i.name == name; });
}

std::string currentFile() { return fileOf(); }

bool hasUnsavedChanges() { return !st().unsaved.empty(); }

// ---- Getting and losing items ---------------------------------------------------------------------

void takeItem(util::Hotspot& hotspot) {
    ensure();
    if (!hotspot.inventarioObj) return;
    const util::InventarioItem item = *hotspot.inventarioObj;
    addItem(item);
    const std::string key = item.name + "Taken";
    const std::string file = fileOf();
    // addItem has just tried to write. An entry for this file means the item is only in memory so
    // far, so its flag waits for releaseTaken.
    if (st().unsaved.count(file))
        st().takenPending[file].push_back(key);  // set once the item is stored
    else
        util::setVar(key, true);
    // With 1 the hotspot and its picture go, with 2 the hotspot goes but the picture stays, and
    // with other values both stay.
    if (hotspot.removeAfterTaken == 1)
        removeSceneItem(hotspot, false);
    else if (hotspot.removeAfterTaken == 2)
        removeSceneItem(hotspot, true);
}

void addItem(const util::InventarioItem& item, bool silent) {
    ensure();
    // The list is read again before the duplicate check, so the item is added to the current
    // mode's list. The page is laid out here before the addition; the new item gets its picture at
    // the next layout.
    loadItems();
    if (!silent) playSound();
    // An empty name or one already held adds nothing, though the sound has been played by then.
    if (item.name.empty() || hasItem(item.name)) return;
    st().items.push_back(item);
    writeMemory();
}

void removeSceneItem(const util::Hotspot& hotspot, bool keepPicture) {
    ensure();
    auto& list = *st().sceneItems;
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (it->get() != &hotspot) continue;
        util::HotspotPtr h = *it;  // keeps it alive while it leaves
        // A reverse iterator's base lies one element further on, so next(it).base() is the element
        // itself: for the last of three it gives index 2.
        list.erase(std::next(it).base());
        if (!keepPicture && h->obj) h->obj->removeSelf();
        return;
    }
}

void removeSceneItem(const util::HotspotPtr& hotspot, bool keepPicture) {
    if (hotspot) removeSceneItem(*hotspot, keepPicture);
}

void removeItemFromInventarioByName(const std::string& name) {
    ensure();
    bool found = false;
    // Starts from the stored list, not from memory, and does nothing when no list was stored. If
    // the name occurs twice, only the last one goes. Pictures already on the panel are not
    // rebuilt.
    std::vector<util::InventarioItem> list = readList(&found);
    if (!found) return;
    auto it = std::find_if(list.rbegin(), list.rend(), [&](const util::InventarioItem& i) { return i.name == name; });
    if (it != list.rend()) list.erase(std::next(it).base());
    st().items = std::move(list);
    // Set after readList, which compares the old itemsFile with the current file to decide whether
    // the list in memory may be used.
    st().itemsFile = fileOf();
    writeMemory();
}

void renewInventario() {
    ensure();
    State& s = st();
    s.items.clear();
    s.itemsFile = fileOf();
    // An older list still waiting for this file would be written back over the empty one at the
    // next retry. The other mode's list is left alone.
    s.unsaved.erase(fileOf());
    writeMemory();
}

// ---- The panel and the button ---------------------------------------------------------------------

void loadItems() {
    ensure();
    State& s = st();
    removeShown();
    s.items = readList();
    s.itemsFile = fileOf();
    layOut();
}

// Opens the panel on its first page with the list freshly read. While storyboard::tapEnabled() is
// true it stays closed and only the button's animation plays. The result is true in either case.
bool show() {
    ensure();
    State& s = st();
    if (!s.group) return true;
    if (storyboard::tapEnabled()) {
        storyboard::inventarioDisabledAnimation(storyboard::tastoInventario());
        return true;
    }
    s.backdrop->alpha = 0.8;
    s.board->alpha = 0.8;
    s.heading->alpha = 0.8;
    s.group->alpha = 1;
    s.group->toFront();
    s.opened = true;
    setButtonLook(true);
    // Reset before loadItems, whose layout uses the page number.
    s.page = 0;
    loadItems();
    storyboard::disableAlertButton();
    storyboard::destroyAlertButton();
    s.heading->setText(conversation::getStory(139));
    return true;
}

// Can be called when the panel is already closed, as destroy does. It also ends a drag in
// progress, and the alert button comes back only if alertBlocked is not set.
bool hide() {
    ensure();
    State& s = st();
    if (s.group) s.group->alpha = 0;
    s.opened = false;
    if (engine::Engine::exists()) setButtonLook(false);
    endDrag();
    removeShown();
    hideMarker();
    if (!storyboard::alertBlocked) storyboard::enableAlertButton();
    return true;
}

void enableButton() {
    ensure();
    State& s = st();
    // The enabled check keeps a second call from adding the listeners twice. With no engine or no
    // button yet, nothing is marked as enabled, so a later call can still succeed.
    if (s.enabled || !engine::Engine::exists()) return;
    auto button = storyboard::tastoInventario();
    if (!button) return;
    s.buttonListener = button->addTouchListener([](const engine::TouchEvent& e) {
        if (e.phase == engine::TouchPhase::Ended) {
            if (st().opened || !util::isInPopupGameMode)
                hide();
            else
                show();
        }
        return true;
    });
    // A weak reference to the very button that got the listener: disableButton must remove it from
    // that one, even if storyboard has another by then, and may find it gone.
    s.hookedButton = button;
    s.backdropListener = s.backdrop->addTapListener([](const engine::TapEvent&) {
        hide();
        return true;
    });
    s.enabled = true;
    play::setFlag(button, "enabled", true);
}

void disableButton() {
    ensure();
    State& s = st();
    if (!s.enabled) return;
    if (auto button = s.hookedButton.lock()) {
        button->removeTouchListener(s.buttonListener);
        play::setFlag(button, "enabled", false);
    }
    if (s.backdrop) s.backdrop->removeTapListener(s.backdropListener);
    s.buttonListener = s.backdropListener = 0;
    s.hookedButton.reset();
    s.enabled = false;
}

// The room's teardown. The stored items stay in memory; only the room's hotspots, the open panel
// and the buttons' listeners go.
void destroy() {
    ensure();
    // Held: a room's list may go while it is emptied.
    util::HotspotListPtr list = st().sceneItems;
    util::emptyTable(*list);
    hide();
    disableButton();
    storyboard::buttonsBgAlpha = 1;
    // After hide, because hide may enable the alert button again.
    storyboard::destroyAlertButton();
    walker::destroywalker();
}

void playSound() { util::playCommonSound(util::se_inventarioHandle); }

void buttonsUp() { storyboard::buttonsUp(); }

void showButtons() {
    // The buttons have different types, so they are cast to their common base to share one list;
    // those not created are skipped. Only the alpha changes, not the listeners.
    for (const auto& b : {std::static_pointer_cast<engine::DisplayObject>(storyboard::tastoInventario()),
                          std::static_pointer_cast<engine::DisplayObject>(storyboard::tastoAlert()),
                          std::static_pointer_cast<engine::DisplayObject>(walker::tastoLeft()),
                          std::static_pointer_cast<engine::DisplayObject>(walker::tastoRight())})
        if (b) b->alpha = 1;
}

void hideButtons() {
    for (const auto& b : {std::static_pointer_cast<engine::DisplayObject>(storyboard::tastoInventario()),
                          std::static_pointer_cast<engine::DisplayObject>(storyboard::tastoAlert()),
                          std::static_pointer_cast<engine::DisplayObject>(walker::tastoLeft()),
                          std::static_pointer_cast<engine::DisplayObject>(walker::tastoRight())})
        if (b) b->alpha = 0;
}

// ---- What the panel shows -------------------------------------------------------------------------

engine::GroupPtr panel() {
    ensure();
    return st().group;
}

std::shared_ptr<engine::ImageObject> marker() {
    ensure();
    return st().marker;
}

const std::vector<ShownItem>& shownItems() { return st().shown; }

int page() { return st().page; }

int pageCount() {
    const int n = static_cast<int>(st().items.size());
    if (n <= kOneRow) return 1;
    // Division rounded up: 11 items give 19 / 9 = 2 pages, 18 give 26 / 9 = 2, and 19 give 27 / 9
    // = 3.
    return (n + kPerPage - 1) / kPerPage;
}

std::string draggedItem() { return st().dragged ? st().dragged->name : std::string(); }

}  // namespace inventario
