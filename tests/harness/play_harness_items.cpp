// A player's actions with the inventory and the choice menus, and what the saved game holds.
#include <algorithm>

#include "play/conversation_menu.h"
#include "play/inventario.h"
#include "play/storyboard.h"
#include "shell/util_saved.h"
#include "shell/util_storage.h"
#include "tests/harness/play_harness.h"

namespace harness {

namespace {

// The finger of the inventory button and of dragged items.
constexpr int kItemFinger = 2;

// Null when the named item has no picture on the stage, even if the list holds it; dragItemTo
// takes that null as the sign that it has to look on another page.
std::shared_ptr<engine::ImageObject> pictureOf(const std::string& name) {
    for (const auto& sh : inventario::shownItems())
        if (sh.item.name == name && sh.picture && sh.picture->isOnStage()) return sh.picture;
    return nullptr;
}

}  // namespace

bool Player::openInventory() {
    auto button = storyboard::tastoInventario();
    if (!button) return false;
    const engine::Point c = Game::centreOf(*button);
    game_.touch(engine::TouchPhase::Began, c.x, c.y, kItemFinger);
    game_.touch(engine::TouchPhase::Ended, c.x, c.y, kItemFinger);
    // The answer is the panel's own state after the touch, so a button that took the touch without
    // opening anything still gives false.
    return inventario::opened();
}

bool Player::dragItemTo(const std::string& itemName, engine::Point at, int steps) {
    // Opens the panel only when it is closed, so several drags in a row can work on the same open
    // panel.
    if (!inventario::opened() && !openInventory()) return false;
    auto picture = pictureOf(itemName);
    // A long list shows in pages: turn them until the item shows.
    for (int turns = 0; !picture && turns < inventario::pageCount() * 2; ++turns) {
        const bool forward = inventario::page() + 1 < inventario::pageCount();
        if (!game_.tap(forward ? "inventarioNext" : "inventarioPrev")) break;
        picture = pictureOf(itemName);
    }
    if (!picture) return false;
    // The picture is looked up afresh after each page turn, so the drag starts where the item
    // stands now. True says that the drag was made, not that the room accepted the item.
    game_.drag(Game::centreOf(*picture), at, steps, kItemFinger);
    return true;
}

bool Player::dragItemTo(const std::string& itemName, const util::HotspotPtr& target, int steps) {
    // A hotspot without an x has no place to drop on, so nothing is dragged. One without a y is
    // aimed at the centre height of the screen.
    if (!target || !target->x()) return false;
    return dragItemTo(itemName, engine::Point{*target->x(), target->y().value_or(game_.eng().centerY())}, steps);
}

bool Player::chooseOption(int textId) {
    auto label = personaggiConversation::rowOf(textId);
    // A row that is missing, off the stage or fully transparent gets no tap. True means that the
    // tap was sent; what the choice led to is for the caller to check.
    if (!label || !label->isOnStage() || label->alpha <= 0) return false;
    const engine::Point c = Game::centreOf(*label);
    game_.tap(c.x, c.y, kItemFinger);
    return true;
}

bool Player::chooseRow(int slot) {
    // Turns a place in the menu into a text id: if the row in slot 2 has option index 140, this is
    // chooseOption(140).
    for (const auto& r : personaggiConversation::rows())
        if (r.slot == slot) return chooseOption(r.option.index);
    return false;
}

std::vector<std::string> Player::inventoryNames() const {
    std::vector<std::string> out;
    // Reads the stored table and not the panel, so it works with the panel closed and is not
    // limited to the page shown. Names keep the file's order and duplicates; entries without a
    // text name are left out.
    const nlohmann::json list = util::loadTable(inventario::currentFile());
    if (!list.is_array()) return out;
    for (const auto& e : list)
        if (e.is_object() && e.contains("name") && e["name"].is_string()) out.push_back(e["name"].get<std::string>());
    return out;
}

nlohmann::json Player::savedVar(const std::string& key) const { return util::getVar(key); }

}  // namespace harness
