// A player's actions on the main menu.
#include "tests/harness/menu_harness.h"

#include <algorithm>
#include <cmath>

#include "engine/widgets.h"
#include "menus/menu.h"
#include "menus/secret_menu.h"

namespace harness {

// Plays the main menu by finding its objects by name and sending touches through Game. Steps
// return false when their object is missing, so they can be chained with &&. Lists are handled by
// dragging, measuring again and tapping once the row is inside the visible box.
bool MenuPlayer::waitForMenu(int maxFrames) {
    const bool shown = game_.runUntil([] { return menus::currentMenu() != nullptr; }, maxFrames);
    if (shown) game_.advance(1);  // the frame after the entry: the menu takes touches
    return shown;
}

bool MenuPlayer::tapNamed(const std::string& name) { return game_.tap(name); }

bool MenuPlayer::chooseDifficulty(bool easy) {
    auto ok = game_.find("popupOk");
    if (!ok || !ok->isOnStage()) return false;
    if (easy && !game_.tap("radioEasy")) return false;
    if (!game_.tap("popupOk")) return false;
    // Outlasts the popup's 500 ms, so what OK starts has begun on return.
    game_.advanceMs(600);
    return true;
}

bool MenuPlayer::playChapter(const std::string& code, bool easy) {
    return waitForMenu() && openChapters() && selectChapter(code) && confirmChapter() && chooseDifficulty(easy);
}

bool MenuPlayer::openConsole() {
    auto title = game_.find("menuTitle");
    if (!title || !title->isOnStage()) return false;
    const engine::Point at = Game::centreOf(*title);
    for (int i = 0; i < 5; ++i) game_.tap(at.x, at.y);
    return secretMenu::isShowing();
}

bool MenuPlayer::typeCode(const std::string& text) {
    if (!game_.tap("secretInput")) return false;
    game_.type(text);
    return true;
}

void MenuPlayer::dragList(const std::string& scrollName, double dy) {
    auto sv = std::dynamic_pointer_cast<engine::ScrollView>(game_.find(scrollName));
    if (!sv) return;
    const engine::Bounds box = sv->surface()->contentBounds();
    const double x = (box.xMin + box.xMax) / 2;
    // Starts 10 units inside the edge the drag leads away from. In a box from 100 to 200, dy -60
    // runs from 190 to 130; dy -150 is cut off at 101, so the finger stays in the box.
    const double from = dy < 0 ? box.yMax - 10 : box.yMin + 10;
    const double to = std::clamp(from + dy, box.yMin + 1, box.yMax - 1);
    game_.touch(engine::TouchPhase::Began, x, from);
    const int steps = 8;
    for (int i = 1; i <= steps; ++i) game_.touch(engine::TouchPhase::Moved, x, from + (to - from) * i / steps);
    game_.advance(2);  // the finger rests: no glide after the release
    game_.touch(engine::TouchPhase::Ended, x, to);
    game_.advance(1);
}

bool MenuPlayer::selectRow(const std::string& rowName, const std::string& scrollName) {
    auto sv = std::dynamic_pointer_cast<engine::ScrollView>(game_.find(scrollName));
    auto row = game_.find(rowName);
    if (!sv || !row || !row->isOnStage()) return false;
    for (int tries = 0; tries < 20; ++tries) {
        const engine::Bounds box = sv->surface()->contentBounds();
        const engine::Point c = Game::centreOf(*row);
        if (c.y > box.yMin + 5 && c.y < box.yMax - 5) {
            game_.tap(c.x, c.y);
            return true;
        }
        // Aims the row at the middle of the box, at most 60 units a try: a row at 400 in a box
        // from 100 to 200 needs -250 and gets -60. Positions are read afresh on each try, and
        // after 20 the search gives up.
        const double need = (box.yMin + box.yMax) / 2 - c.y;
        dragList(scrollName, std::clamp(need, -60.0, 60.0));
    }
    return false;
}

}  // namespace harness
