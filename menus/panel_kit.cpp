/*
 * Gives the menu panels their common building blocks: a parent group, a heading position, a framed
 * list, framed buttons, click sounds and removal. It keeps no state; the parts are returned to the
 * caller, whose group holds them.
 */
#include "menus/panel_kit.h"

#include "engine/engine.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"

namespace menus {

engine::Group* panelParent() {
    // A scene already destroyed is passed over in favour of the stage, so no panel is attached to
    // its view.
    if (auto* scene = engine::scenes().current(); scene && !scene->isDestroyed()) return scene->view().get();
    return engine::stage().get();
}

double headingY(double panelH, double boxH) {
    // With panelH 300 and boxH 60 the heading's centre lies 90 above the canvas centre (-150 + 30
    // + 30), or 95 above it on a canvas narrower than 600.
    double y = engine::centerY() - panelH / 2 + 30 + boxH / 2;
    if (engine::contentWidth() < 600) y -= 5;
    return y;
}

FramedList framedList(engine::Group* g, double panelW, double panelH, const std::string& name) {
    FramedList out;
    out.frame = engine::newRect(g, engine::centerX(), engine::centerY() - 5, 430, panelH - 138);
    out.frame->name = name + "Frame";
    out.frame->setFillColor(1, 0, 0, 0.1);
    out.frame->setStrokeColor(0, 0, 0, 0.6);
    out.frame->strokeWidth = 2;
    util::pixelizeRect(out.frame, engine::Color{0, 0, 0, 0.6});

    engine::ScrollViewOptions so;
    so.top = 80;
    so.left = 0;
    so.width = panelW + 20;
    so.height = panelH - 140;
    so.hideBackground = true;
    so.horizontalScrollDisabled = true;
    so.hideScrollBar = true;
    out.scroll = engine::ScrollView::create(g, so);
    out.scroll->name = name + "Scroll";
    return out;
}

Button button(engine::Group* g, const std::string& text, const std::string& side, double x, double y,
              std::function<void()> onRelease, const std::string& name, const engine::Color& colour, double boxW,
              double size) {
    Button b;
    b.label = util::newGameText(g, text, size, boxW, 30, engine::TextAlign::Center, x, y, colour);
    b.label->name = name;
    // The label must exist first because buttonPos() works from it, and it must be in place before
    // buttonBg() frames it. Any other side keeps the x passed in.
    if (side == "l" || side == "r") b.label->x = util::buttonPos(b.label.get(), side);
    b.parts = util::buttonBg(b.label, [fn = std::move(onRelease)](const engine::TouchEvent&) {
        // An empty callback is allowed; the release then does nothing.
        if (fn) fn();
    });
    if (b.parts.bg) b.parts.bg->name = name + "Frame";
    b.label->y += util::getOsShiftText();
    return b;
}

void setEnabled(const Button& b, bool enabled) {
    // Enabling paints the label gold whatever colour button() was given, so a button made in
    // another colour does not get it back.
    const engine::Color& c = enabled ? util::kGold : kDarkGrey;
    if (b.label) b.label->setFillColor(c.r, c.g, c.b);
    if (b.parts.bg) b.parts.bg->disabled = !enabled;
}

void okClick() { util::playCommonSound(util::se_buttonOkHandle); }
void cancelClick() { util::playCommonSound(util::se_buttonCancelHandle); }
void effect(const std::string& name) { util::playSoundEffect(name, 0); }

void removeGroup(engine::GroupPtr& group) {
    // The group may already have been removed from elsewhere, in which case only the caller's
    // pointer is cleared. A null pointer is accepted, so calling this twice does no harm.
    if (group && !group->isRemoved()) group->removeSelf();
    group = nullptr;
}

}  // namespace menus
