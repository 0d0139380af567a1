// The hero's items: an ordered list kept in a file of its own, given when a room's hotspot is
// taken, shown on a panel in the middle of the play strip when the player presses the inventory
// button, and dragged out of the panel onto a thing in the room, whose useWith decides what
// happens (true uses the item up). The module also holds the room's hotspot list (sceneItems,
// the same list the hotspot search scans: the drop targets) and the teardown every room runs.
//
// The list lives in "inventario.txt" ("extra_inventario.txt" while a bonus episode runs) and is
// read afresh whenever the panel opens or an item is added, so every room sees the same items.
// A change that cannot be written is kept in memory and written again at the next read or
// change (the console gets the file error each time): an item the player holds is never lost,
// and an item taken from a room is only marked "<name>Taken" once it is safely stored.
//
//     h->inventarioObj = util::InventarioItem{"occhiali", 1384};
//     h->removeAfterTaken = 1;
//     h->action = inventario::takeItem;            // the comment's dismissal takes it
//     ...
//     inventario::setSceneItems(hotspots);          // create step 7
//     inventario::enableButton();                   // the start-walking step
//     inventario::destroy();                        // destroy
//
// The panel is built once, on first use, and lives for the run (game::resetAll drops it).
// Objects carry names for tests: "inventarioPanel" (the group), "inventarioBackdrop",
// "inventarioBoard", "inventarioHeading", "inventarioMarker" (the drop marker), and per item
// "item_<name>" (the picture), "itemCaption_<name>", "itemHitBox_<name>"; "inventarioPrev" and
// "inventarioNext" page through a list longer than one row.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/display.h"
#include "shell/hotspot.h"

namespace inventario {

// ---- State ----------------------------------------------------------------------------------------

// The inventory button is hooked (dragging works only while true).
bool inventarioEnabled();
// The panel is open.
bool opened();

// The room's hotspot list: the drop targets, emptied in place by destroy. Rooms hand theirs over in
// create; never null (an empty list until a room gives one).
void setSceneItems(util::HotspotListPtr list);
const util::HotspotListPtr& sceneItems();

// The list as last read or changed by this module (what the player holds).
const std::vector<util::InventarioItem>& items();
std::vector<std::string> itemNames();
bool hasItem(const std::string& name);
// The file of the current mode: "inventario.txt", or "extra_inventario.txt" while isOnExtra.
std::string currentFile();
// Whether a change is waiting to be written because the last write failed.
bool hasUnsavedChanges();

// ---- Getting and losing items ---------------------------------------------------------------------

// The action of a hotspot that can be taken: adds its inventarioObj (with the item sound), marks
// "<name>Taken" in the saved game once the item is stored, then by removeAfterTaken: 1 takes the
// hotspot and its picture out of the room, 2 only the hotspot, anything else neither.
void takeItem(util::Hotspot& hotspot);
// Reads the list afresh (rebuilding the panel's pictures), plays the item sound unless silent, and
// appends the item and writes the file when no held item has its name.
void addItem(const util::InventarioItem& item, bool silent = false);
// Takes a hotspot out of sceneItems (the last entry that is this hotspot), so that it can no longer
// be focused or used, and removes its picture unless keepPicture. Nothing when it is not listed.
void removeSceneItem(const util::HotspotPtr& hotspot, bool keepPicture = false);
void removeSceneItem(const util::Hotspot& hotspot, bool keepPicture = false);
// Removes the last item of that name from the stored list and from the list in memory, and writes
// the file. Nothing when there is no stored list.
void removeItemFromInventarioByName(const std::string& name);
// An empty list, written to the current file and in memory (story steps that take every item).
void renewInventario();

// ---- The panel and the button ---------------------------------------------------------------------

// Opens the panel: refused (the button blinks "disabled") while a line is on the board; otherwise
// the panel shows in front, the items are read afresh and the action button goes off. Returns true.
bool show();
// Closes the panel: pictures removed, the button "off", the action button on again unless
// alertBlocked. Returns true.
bool hide();
// Hooks the inventory button (a release opens or closes the panel) and the backdrop (a tap closes
// it); nothing when already hooked. disableButton undoes it.
void enableButton();
void disableButton();
// Reads the list and rebuilds the panel's pictures.
void loadItems();
// The room teardown: sceneItems emptied in place, the panel closed, the button unhooked, the band
// above the play strip back to alpha 1, the action button off, the walking controls torn down.
void destroy();
// The item sound ("inventarioIn").
void playSound();
// The dialogue box's buttonsUp.
void buttonsUp();
// Alpha 1 / 0 on the inventory, action and both arrow buttons.
void showButtons();
void hideButtons();

// ---- What the panel shows (tests, the harness) ------------------------------------------------------

engine::GroupPtr panel();
std::shared_ptr<engine::ImageObject> marker();
struct ShownItem {
    util::InventarioItem item;
    std::shared_ptr<engine::ImageObject> picture;
    std::shared_ptr<engine::TextObject> caption;  // nullptr without a description
    std::shared_ptr<engine::RectObject> hitBox;
};
// The pictures on the panel now, left to right (the current page of a long list).
const std::vector<ShownItem>& shownItems();
// The page of a list longer than one row (0 first) and the number of pages.
int page();
int pageCount();
// The drag in progress: the item's name ("" when none).
std::string draggedItem();

}  // namespace inventario
