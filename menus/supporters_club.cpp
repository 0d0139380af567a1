/*
 * Shows a panel with a short text and two links that open in the browser. show replaces any panel
 * already up and wires each link to open, with the address read from the configuration at the
 * moment of the press. The links leave the panel standing; closing is left to the onClose callback
 * of the caller, which has to call hide itself. The group in State doubles as the sign that the
 * panel is showing.
 */
#include "menus/supporters_club.h"

#include "engine/engine.h"
#include "engine/platform.h"
#include "menus/panel_kit.h"
#include "shell/config.h"
#include "shell/lifetime.h"
#include "shell/util_frame.h"
#include "text/conversation.h"

namespace supportersClub {

namespace {

struct State {
    engine::GroupPtr group;
};
State& st() { return game::untilReset<State>(); }

// A page that cannot be opened changes nothing in the game; an empty address opens nothing.
void open(const std::string& url) {
    if (url.empty()) return;
    // A refused address is logged and nothing more, so the panel goes on working.
    if (!engine::eng().platform().openURL(url)) engine::log("Supporters: the page " + url + " could not be opened");
}

}  // namespace

void show(std::function<void()> onClose) {
    // Removes a panel left from an earlier call, whose group would otherwise be overwritten below.
    hide();
    auto& s = st();
    const double cw = engine::contentWidth(), ch = engine::contentHeight();
    const double cx = engine::centerX(), cy = engine::centerY();
    s.group = engine::newGroup(menus::panelParent());
    s.group->name = "supportersClub";
    engine::Group* g = s.group.get();

    util::newShade(g)->name = "supportersShade";
    auto panel = util::newPanelImage(g, cw, ch);
    panel->name = "supportersPanel";
    const double pw = panel->width(), ph = panel->height();
    util::newGameText(g, "- " + conversation::getStory(20501) + " -", 14, pw - 40, 60, engine::TextAlign::Center, cx,
                      menus::headingY(ph), menus::kLightGrey)
        ->name = "supportersHeading";
    menus::button(g, conversation::getStory(780), "r", 0, cy + ph / 2 - 40, std::move(onClose), "supportersClose");
    util::newGameText(g, conversation::getStory(20502), 14, 400, 0, engine::TextAlign::Center, cx, 60,
                      menus::kLightGrey)
        ->name = "supportersBody";

    auto store = menus::button(
        g, conversation::getStory(20503), "", cx, 100,
        [] {
            menus::okClick();
            open(util::isIos() ? game::config::storeUrlIos() : game::config::storeUrl());
        },
        "supportersStore", util::kGold, 400);
    // Takes the text shift off the label before adding the gap: a label at 103 with a shift of 3
    // puts the next button at 140.
    const double socialY = store.label->y - util::getOsShiftText() + 40;
    menus::button(
        g, conversation::getStory(20504), "", cx, socialY,
        [] {
            menus::okClick();
            open(game::config::socialUrl());
        },
        "supportersSocial", util::kGold, 400);
}

bool hide() {
    menus::removeGroup(st().group);
    return true;
}

bool isShowing() { return st().group != nullptr; }

}  // namespace supportersClub
