// What the main menu's panels share besides util's shade, panel picture and game-font texts
// (shell/util_widgets.h): gold buttons framed with buttonBg, the clicks, the heading's place, and
// where a panel goes (over the menu, under the popup overlay).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/display.h"
#include "engine/types.h"
#include "engine/widgets.h"
#include "shell/util_widgets.h"

namespace menus {

inline constexpr engine::Color kLightGrey{0.8, 0.8, 0.8, 1};
inline constexpr engine::Color kDarkGrey{0.2, 0.2, 0.2, 1};

// The group a panel is built in: the view of the scene shown now (the menu), so that the popup
// overlay (the difficulty question, a message) comes above it; the stage when no scene is shown.
engine::Group* panelParent();

// The y of a heading whose box top lies 30 below the top edge of a panel of height h centred on
// the canvas: 5 higher on a canvas narrower than 600.
double headingY(double panelH, double boxH = 60);

// The list of the list panels (chapters, extras, achievements): a 430 x (panelH - 138) frame at
// (centre x, centre y - 5), red at 0.1 with a black stroke and edge bars, and over it a vertical
// scroll view from y 80, (panelW + 20) x (panelH - 140), without background or scroll bar. The
// parts are named name + "Frame" and name + "Scroll".
struct FramedList {
    std::shared_ptr<engine::RectObject> frame;
    std::shared_ptr<engine::ScrollView> scroll;
};
FramedList framedList(engine::Group* g, double panelW, double panelH, const std::string& name);

// A button: its label (box w x 30, size, centred, colour) at y and at x, or at buttonPos(label,
// side) when side is "l" or "r"; framed with buttonBg running onRelease; then lowered by
// getOsShiftText(). The label carries name, its frame name + "Frame".
struct Button {
    std::shared_ptr<engine::TextObject> label;
    util::ButtonBgParts parts;
};
Button button(engine::Group* g, const std::string& text, const std::string& side, double x, double y,
              std::function<void()> onRelease, const std::string& name, const engine::Color& colour = util::kGold,
              double boxW = 180, double size = 16);

// The frame's and the label's colours for an enabled or disabled button.
void setEnabled(const Button& b, bool enabled);

// The interface clicks and the effects of the menus.
void okClick();
void cancelClick();
void effect(const std::string& name);

// Removes a panel's group (and what it holds) when it is still there; the pointer is cleared.
void removeGroup(engine::GroupPtr& group);

}  // namespace menus
