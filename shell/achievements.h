// The global achievements: the catalogue of the game's 24 achievements, the unlock (stored on the
// device only, in "unlockedAchievements.txt", in unlock order) and the cards that announce an
// unlock and fill the achievements list.
//
// An unlock shows a card under the banner "Achievement unlocked!" (text 20100) on the stage, above
// every scene, with a shield behind it that swallows every tap and touch (half dark when the card is
// alone). The banner goes after 1500 ms; the whole stack goes 5000 ms after the latest unlock. A
// second unlock within those 5 s moves the shown card up by 50 and puts the new one 50 below the
// centre. These timers are plain engine timers, not registry timers: a card unlocked while the
// return to the menu runs is still removed, so its shield never blocks the menu.
//
// Scenes name achievements by catalogue position (1 to 24): unlock(keyAt(n)).
// Card parts are named for tests: "achCard", "achShield", "achPanel", "achPicture", "achOutline",
// "achTitle", "achDescr", "achLocked", and "achBanner" with "achBannerText" and "achCup".
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.h"

namespace achievements {

struct achEntry {
    std::string key;  // 18 characters; the only thing stored when it unlocks
    int img = 0;      // position in the catalogue (1 to 24) and frame of "img/obbiettivi.png"
    int title = 0;    // text id of the name: 20002 + 2 x (position - 1)
    int descr = 0;    // text id of the description: title + 1
};

// The catalogue, 24 entries in fixed order.
const std::vector<achEntry>& achs();
// The key of the entry at a position (1 to 24); "" outside.
const std::string& keyAt(int position);

// Unlocks the achievement with this key: stores it and shows its card with the banner. A key
// already stored or not in the catalogue does nothing (nothing stored, nothing shown).
void unlock(const std::string& key);

// Whether key is an element of list (a list of keys; anything else holds nothing).
bool isUnlocked(const std::string& key, const nlohmann::json& list);

// A card for entry (a group on the stage whose parts are laid out around the canvas centre).
// Without a list: a toast card, which stacks on a toast card still shown. With a list (the
// unlocked keys): a card of the achievements list, in the locked form when entry's key is not in
// list; the caller places it. Either way it becomes the card shown now.
engine::GroupPtr createAch(const achEntry& entry, const std::optional<nlohmann::json>& list = std::nullopt);

// Forgets the card shown now without removing it (the achievements list calls it when it
// closes, so that a later toast does not move a card of the list).
void clean();

// Start-up binds the module: the catalogue is built then.
void bind();

// The toast cards on screen now, oldest first (empty when none).
std::vector<engine::GroupPtr> shownCards();

}  // namespace achievements
