/*
 * Builds and removes the confirmation panel for a new game, keeping its group in a State so that
 * one panel exists at a time. show() puts the parts into a fresh group under panelParent(), and
 * hide() drops that group with everything in it. Neither button closes the panel by itself: each
 * just runs its callback, so the caller has to call hide().
 */
#include "menus/new_game_confirmation.h"

#include "engine/engine.h"
#include "menus/panel_kit.h"
#include "shell/lifetime.h"
#include "text/conversation.h"

namespace newGameConfirmation {

namespace {

struct State {
    engine::GroupPtr group;
};
State& st() { return game::untilReset<State>(); }

}  // namespace

void show(std::function<void()> onConfirm, std::function<void()> onCancel) {
    hide();
    auto& s = st();
    const double cw = engine::contentWidth(), cy = engine::centerY(), cx = engine::centerX();
    s.group = engine::newGroup(menus::panelParent());
    s.group->name = "newGameConfirmation";
    engine::Group* g = s.group.get();

    // The parts are added from back to front: shade, panel, then text and buttons.
    util::newShade(g)->name = "newGameShade";
    auto panel = util::newPanelImage(g, cw - 20, 150);
    panel->name = "newGamePanel";
    auto text = util::newGameText(g, conversation::getStory(232), 14, panel->width() - 40, 50,
                                  engine::TextAlign::Center, cx, cy - 25, menus::kLightGrey);
    text->name = "newGameText";
    // The x of 0 is a placeholder, since sides "l" and "r" make button() compute the position from
    // the label.
    menus::button(g, conversation::getStory(233), "l", 0, cy + 35, std::move(onConfirm), "newGameConfirm");
    menus::button(g, conversation::getStory(234), "r", 0, cy + 35, std::move(onCancel), "newGameCancel");
}

void hide() {
    // Removing the group takes the shade's handlers with it.
    menus::removeGroup(st().group);
}

bool isShowing() { return st().group != nullptr; }

}  // namespace newGameConfirmation
