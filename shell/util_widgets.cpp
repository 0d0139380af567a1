// The shared interface pieces: framed buttons, toasts, hints, the chapter title, small controls.
#include "shell/util_widgets.h"

#include <utility>
#include <vector>

#include "engine/sheets.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "shell/lifetime.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "text/conversation.h"

namespace util {

namespace {

// Which frame belongs to which text (the text's `bg`), held weakly on both sides.
struct FrameLink {
    // Both sides are weak, so a link never keeps a closed screen's text or frame alive; bgOf and
    // the sweep in buttonBg treat an expired side as no link.
    std::weak_ptr<engine::DisplayObject> text;
    std::weak_ptr<ButtonFrame> frame;
};

struct WidgetState {
    std::vector<FrameLink> links;
};
// buttonBg writes the links and bgOf reads them, both through this accessor, so they work on the
// same list.
WidgetState& st() { return game::untilReset<WidgetState>(); }

// The colour's own alpha is ignored: the alpha argument decides, which lets kGold (alpha 1) serve
// for faint bars at 0.4 and full text at 1.
void setColor(engine::DisplayObject& o, const engine::Color& c, double alpha) { o.setFillColor(c.r, c.g, c.b, alpha); }

}  // namespace

// ---- Texts and panels ----------------------------------------------------------------------------

std::shared_ptr<engine::TextObject> newGameText(engine::Group* group, const std::string& text, double size, double boxW,
                                                double boxH, engine::TextAlign align, double x, double y,
                                                const engine::Color& colour) {
    engine::TextOptions o;
    o.text = text;
    o.font = getfont();
    o.fontSize = size;
    o.width = boxW;
    o.height = boxH;
    o.align = align;
    // The options are moved away here, so o must not be read afterwards. The colour is not one of
    // the options and is set on the finished text.
    auto t = engine::newText(group, std::move(o), x, y);
    t->fill = colour;
    return t;
}

std::shared_ptr<engine::RectObject> newShade(engine::Group* group, std::function<void()> onTouch) {
    // The rectangle is placed by its centre, so the extra 100 of width reaches 50 units past the
    // canvas on the left and on the right.
    auto shade = engine::newRect(group, engine::centerX(), engine::centerY(), engine::contentWidth() + 100,
                                 engine::contentHeight());
    shade->setFillColor(0, 0, 0, 0.8);
    shade->isHitTestable = true;
    // The callback is copied into both listeners, so it outlives this call. Both return true even
    // when it is empty, since that is what keeps touches and taps from reaching the objects under
    // the panel.
    shade->addTouchListener([onTouch](const engine::TouchEvent&) {
        if (onTouch) onTouch();
        return true;
    });
    shade->addTapListener([onTouch](const engine::TapEvent&) {
        if (onTouch) onTouch();
        return true;
    });
    return shade;
}

std::shared_ptr<engine::ImageObject> newPanelImage(engine::Group* group, double w, double h) {
    auto panel = engine::newImageRect(group, "img/msg_x2.png", w, h);
    panel->x = engine::centerX();
    panel->y = engine::centerY();
    panel->setFillColor(kPanelTint.r, kPanelTint.g, kPanelTint.b);
    return panel;
}

// ---- Framed button -------------------------------------------------------------------------------

void ButtonFrame::restoreColor() {
    if (customColor) {
        // The callback gets the frame itself, so one function can serve several buttons. The
        // return keeps the default black from overwriting what it set.
        customColor(*this);
        return;
    }
    setFillColor(0, 0, 0, 0.4);
}

// Builds the parts around a text that is already placed: position and width are read once, so a
// later change of the text does not resize or move the frame.
ButtonBgParts buttonBg(const std::shared_ptr<engine::TextObject>& text,
                       std::function<void(const engine::TouchEvent&)> onRelease) {
    ButtonBgParts out;
    // Without a text or a running engine the parts come back with null pointers, so check bg
    // before using it.
    if (!text || !engine::Engine::exists()) return out;
    engine::Group* parent = text->parent();
    if (!parent) parent = engine::stage().get();
    const double tw = text->width();

    // The frame is made directly because newRect yields a plain rectangle without the button's
    // state; it therefore has to be inserted into the parent by hand below.
    auto frame = std::make_shared<ButtonFrame>(tw + 4, 30);
    frame->name = "buttonBg";
    frame->x = text->x;
    frame->y = text->y;
    frame->setFillColor(0, 0, 0, 0.4);
    frame->setStrokeColor(kGold.r, kGold.g, kGold.b, 0.4);
    frame->strokeWidth = 2;
    parent->insert(frame);

    auto bar = [&](double x) {
        auto b = engine::newRect(parent, x, text->y, 2, 26);
        b->name = "buttonBar";
        setColor(*b, kGold, 0.4);
        return b;
    };
    // A text 96 wide gets a frame 100 wide, whose edge is 50 from the centre. The bars are centred
    // at 96 / 2 + 4 = 52 and are 2 wide, so they cover 51 to 53, a gap of 1 outside the frame.
    out.leftBar = bar(text->x - (tw / 2 + 4));
    out.rightBar = bar(text->x + (tw / 2 + 4));
    // Frame and bars were added after the text and would be drawn over it without this.
    text->toFront();

    frame->cbAction = std::move(onRelease);
    // The listener is stored in the frame itself, so a strong pointer captured in it would form a
    // cycle and the frame would never be freed.
    std::weak_ptr<ButtonFrame> weak = frame;
    frame->addTouchListener([weak](const engine::TouchEvent& e) {
        auto f = weak.lock();
        if (!f || !engine::Engine::exists()) return false;
        auto& input = engine::input();
        switch (e.phase) {
            case engine::TouchPhase::Began:
                // Being disabled changes only this press colour; focus and release run the same
                // way, so an action that must not happen has to check the flag itself.
                if (f->disabled)
                    f->setFillColor(1, 0.5, 0.15, 0.1);
                else
                    setColor(*f, kGold, 0.3);
                // Focus ties this touch id to the frame, so its later phases arrive here even when
                // the finger is outside. Each path that clears isFocused also gives the focus
                // back, or the frame would go on holding that touch.
                input.setFocus(f, e.id);
                f->isFocused = true;
                break;
            case engine::TouchPhase::Moved:
                // Only a new press sets isFocused, so sliding out and back in does not arm the
                // button again.
                if (f->isFocused && !f->hitTest(e.x, e.y)) {
                    f->restoreColor();
                    input.setFocus(nullptr, e.id);
                    f->isFocused = false;
                }
                break;
            case engine::TouchPhase::Ended:
                if (f->isFocused) {
                    // Colour, focus and flag are all reset before the action runs, because the
                    // action may close the screen and nothing here may depend on the frame after
                    // it.
                    f->restoreColor();
                    input.setFocus(nullptr, e.id);
                    f->isFocused = false;
                    if (f->cbAction) {
                        auto action = f->cbAction;  // the action may remove the button
                        action(e);
                    }
                }
                break;
            case engine::TouchPhase::Cancelled:
                // A cancelled touch cleans up like a release but does not run the action.
                if (f->isFocused) {
                    f->restoreColor();
                    input.setFocus(nullptr, e.id);
                    f->isFocused = false;
                }
                break;
        }
        // Phases that change nothing are consumed too, so a touch on the frame does not fall
        // through to what lies behind it.
        return true;
    });

    auto& links = st().links;
    // Dead links are swept whenever a button is made, which keeps the list from growing as screens
    // open and close.
    std::erase_if(links, [](const FrameLink& l) { return l.text.expired() || l.frame.expired(); });
    links.push_back({text, frame});
    out.bg = frame;
    return out;
}

std::shared_ptr<ButtonFrame> bgOf(const engine::DisplayObject* text) {
    if (!text) return nullptr;
    // The search runs from the newest link, so a text framed twice yields its latest frame. An
    // expired text locks to null and cannot match, even if a new object now has the old address.
    for (auto it = st().links.rbegin(); it != st().links.rend(); ++it) {
        auto t = it->text.lock();
        if (t.get() == text) return it->frame.lock();
    }
    return nullptr;
}

// ---- Toasts --------------------------------------------------------------------------------------

engine::GroupPtr newToast(const std::string& text, double x, double y, double w, double h, std::function<void()> onDone,
                          std::optional<bool> autoRemove, double ms) {
    if (!engine::Engine::exists()) return nullptr;
    // The null parent puts the group on the stage and not in a scene's group, so removing a scene
    // does not take the toast with it.
    auto group = engine::newGroup(nullptr);
    group->name = "toast";
    // Callers pass a point 50 below the middle of the toast: showHint passes centre y + 100 and
    // its frame sits at centre y + 50.
    const double fy = y - 50;
    auto frame = engine::newRect(group.get(), x, fy, w + 100, h + 10);
    frame->name = "toastFrame";
    frame->setFillColor(0, 0, 0, 0.7);
    frame->setStrokeColor(kGold.r, kGold.g, kGold.b, 0.4);
    frame->strokeWidth = 2;
    for (double side : {-1.0, 1.0}) {
        // For a hint (w 300, h 30) the frame is 400 x 40, so the bars stand 201 from its centre
        // and are 36 high, 2 shorter than the frame at each end.
        auto b = engine::newRect(group.get(), x + side * (frame->width() / 2 + 1), fy, 2, h + 10 - 4);
        b->name = "toastBar";
        setColor(*b, kGold, 0.4);
    }
    auto label = newGameText(group.get(), text, 10, w, h, engine::TextAlign::Center, x, fy);
    label->name = "toastText";
    group->toFront();

    const bool remove = autoRemove.value_or(false);
    // With neither removal nor a callback no timer is started, and ms has no effect.
    if (remove || onDone) {
        std::weak_ptr<engine::Group> weak = group;
        // The timer holds the group weakly, so a waiting timer does not keep a toast alive that
        // its caller has dropped.
        engine::timers().performWithDelay(ms, [weak, remove, onDone = std::move(onDone)](const engine::TimerEvent&) {
            auto g = weak.lock();
            // A toast its caller already took away has closed its window: its completion is void.
            const bool removedEarly = !g || g->isRemoved();
            // The callback runs before the removal, so the toast is still on the stage while it
            // runs.
            if (onDone && !removedEarly) onDone();
            if (remove && g) g->removeSelf();
        });
    }
    return group;
}

engine::GroupPtr showHint(const std::string& text) {
    if (!engine::Engine::exists()) return nullptr;
    auto g = newToast(text, engine::centerX(), engine::centerY() + 100, 300, 30, {}, true, 5000);
    // Replaces the name "toast" given by newToast, so a hint can be told from other toasts.
    if (g) g->name = "hint";
    return g;
}

void getChapterTitle(const std::string& title, const engine::GroupPtr& group) {
    if (!engine::Engine::exists()) return;
    const double cx = engine::centerX(), cy = engine::centerY() - 10;
    engine::Group* g = group ? group.get() : engine::stage().get();
    // The band goes in before the title, so the title is drawn over it. Both belong to the chosen
    // group, while the toast below does not and relies on its own timer to go.
    auto band = engine::newRect(g, cx, cy, engine::contentWidth() + 100, 40);
    band->name = "chapterBand";
    band->setFillColor(0, 0, 0, 0.5);
    auto t = newGameText(g, title, 20, 0, 0, engine::TextAlign::Center, cx, cy);
    t->name = "chapterTitle";
    t->setFillColor(1, 1, 1);
    auto toast = newToast(conversation::getStory(20102), engine::centerX(), engine::centerY() + 105, 250, 65, {}, true,
                          10000);
    if (toast) toast->name = "chapterToast";
}

// ---- Small controls -------------------------------------------------------------------------------

std::shared_ptr<engine::SpriteObject> createExitButton(const engine::GroupPtr& group) {
    if (!engine::Engine::exists()) return nullptr;
    // The bar's exit button's picture, shown at half its size.
    auto sheet = engine::loadSheet("img/red_exit.png", 0.5);
    std::vector<engine::Sequence> seqs = {
        engine::Sequence{"off", {2}, 1, 1, 0, 1, engine::LoopDirection::Forward},
        engine::Sequence{"on", {1, 2}, 1, 2, 6000, 1, engine::LoopDirection::Forward},
        engine::Sequence{"blink", {1, 2}, 1, 2, 1000, 0, engine::LoopDirection::Forward},
    };
    auto button = engine::newSprite(group ? group.get() : nullptr, sheet, seqs);
    button->name = "exitButton";
    button->x = engine::contentWidth() - 50;
    button->y = bottom() - 30;
    seppiamiLevante(button);
    // Weak for the same reason as in buttonBg: the button owns this listener.
    std::weak_ptr<engine::SpriteObject> weak = button;
    button->addTapListener([weak](const engine::TapEvent&) {
        playCommonSound(se_buttonCancelHandle);
        // No play call follows, so the 6000 ms run of "on" does not start here.
        if (auto b = weak.lock()) b->setSequence("on");
        return false;
    });
    return button;
}

std::shared_ptr<engine::SpriteObject> createRadioButton(const engine::GroupPtr& group, double x, double y) {
    if (!engine::Engine::exists()) return nullptr;
    auto sheet = engine::loadSheet("img/radioButton.png");
    std::vector<engine::Sequence> seqs = {
        engine::Sequence{"unselected", {1}, 1, 1, 0, 1, engine::LoopDirection::Forward},
        engine::Sequence{"selected", {2}, 1, 1, 0, 1, engine::LoopDirection::Forward},
    };
    auto radio = engine::newSprite(group ? group.get() : nullptr, sheet, seqs);
    radio->name = "radioButton";
    radio->x = x;
    radio->y = y;
    return radio;
}

Selettore createSelettore(const engine::GroupPtr& group) {
    Selettore s;
    // Without an engine every pointer in the result is null, so callers must check group before
    // they place it.
    if (!engine::Engine::exists()) return s;
    // The pieces are placed around the group's own origin, so moving the group moves the whole
    // selector.
    s.group = engine::newGroup(group ? group.get() : nullptr);
    s.group->name = "selettore";
    engine::Group* g = s.group.get();
    s.title = newGameText(g, "", 14, 200, 20, engine::TextAlign::Center, 0, 0);
    s.title->name = "selettoreTitle";
    s.title->setFillColor(0.8, 0.8, 0.8);
    s.value = newGameText(g, "", 12, 200, 20, engine::TextAlign::Center, 0, 25);
    s.value->name = "selettoreValue";
    setColor(*s.value, kGold, 1);
    auto arrow = [&](double x, int dir) {
        auto a = engine::newImage(g, "img/langLeft.png", x, 25);
        // The direction is stored on the arrow, so one listener can serve both and read which way
        // to step.
        a->data["dir"] = dir;
        if (dir > 0) a->xScale = -1;
        pixelateObj(a, 2);
        return a;
    };
    s.leftArrow = arrow(-50, -1);
    s.leftArrow->name = "selettoreLeft";
    s.rightArrow = arrow(50, 1);
    s.rightArrow->name = "selettoreRight";
    return s;
}

std::shared_ptr<engine::TextObject> createGameOver(const engine::GroupPtr& group) {
    if (!engine::Engine::exists()) return nullptr;
    auto t = newGameText(group ? group.get() : nullptr, "GAME OVER", 50, 0, 0, engine::TextAlign::Center,
                         engine::centerX(), engine::centerY());
    t->name = "gameOver";
    // Only the alpha hides the text: the blink started below already runs while it is invisible,
    // so showing it needs no further call.
    t->alpha = 0;
    t->setFillColor(0.7, 0, 0);
    // The two blink colours, in parts from 0 to 1. Only red differs (0.7 against 1), and they are
    // in place before the blink starts.
    t->data["r1"] = 0.7;
    t->data["g1"] = 0;
    t->data["b1"] = 0;
    t->data["r2"] = 1;
    t->data["g2"] = 0;
    t->data["b2"] = 0;
    startBlinkingObj(t);
    return t;
}

std::shared_ptr<engine::TextObject> createFumetto(const engine::GroupPtr& group, const std::string& text) {
    if (!engine::Engine::exists()) return nullptr;
    auto t = newGameText(group ? group.get() : nullptr, text, 30, 0, 0, engine::TextAlign::Center, engine::centerX(),
                         engine::centerY() + 50);
    t->name = "fumetto";
    t->rotation = 10;
    t->alpha = 0;
    return t;
}

std::shared_ptr<engine::ImageObject> createNewImage(const std::string& path, double x, double y,
                                                    const engine::GroupPtr& group) {
    if (!engine::Engine::exists()) return nullptr;
    return engine::newImage(group ? group.get() : nullptr, path, x, y);
}

}  // namespace util
