/*
 * Drives a touch-scrolled group and a one-line text input from input callbacks and a frame
 * listener. In the scroll view, touches shift the content and add up movement; the frame step
 * turns that into speed, runs glides and timed moves, and clamps the result. In the text field,
 * typing and deletion meet in replace(), which applies the limits, updates text and caret, then
 * tells the listener. Objects must come from create(), since the callbacks need weak pointers to
 * something a shared_ptr already owns. One file-wide weak pointer records which field has the
 * keyboard.
 */
#include "engine/widgets.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/utf8.h"

namespace engine {

namespace {

// A strong pointer to p in its own type, held by callers while a listener runs. p must already be
// owned by a shared_ptr, or shared_from_this() throws.
template <class T>
std::shared_ptr<T> self(T* p) {
    return std::static_pointer_cast<T>(p->shared_from_this());
}

// A null parent means the stage.
void insertInto(Group* parent, const DisplayObjectPtr& obj) {
    if (parent)
        parent->insert(obj);
    else
        stage()->insert(obj);
}

// Id 0 stands for "not registered". Zeroing the id makes a second call harmless, which matters
// because removal and destruction both come through here.
void dropFrameListener(int& id) {
    if (id && Engine::exists()) Engine::get().removeFrameListener(id);
    id = 0;
}

// With the default friction of 0.972, a glide that starts at 10 units a frame falls below this
// after 138 frames, unless it meets an end of the range first.
constexpr double kStopSpeed = 0.2;  // units a frame below which a glide ends

}  // namespace

// ---- Scroll view -----------------------------------------------------------------------------------

ScrollView::ScrollView(ScrollViewOptions options) : options_(std::move(options)) {}

ScrollView::~ScrollView() { dropFrameListener(frameListener_); }

// Building is separate from the constructor because weak_from_this() gives an empty pointer until
// make_shared has returned.
std::shared_ptr<ScrollView> ScrollView::create(Group* parent, ScrollViewOptions options) {
    auto v = std::make_shared<ScrollView>(std::move(options));
    v->build();
    insertInto(parent, v);
    return v;
}

void ScrollView::build() {
    const double w = std::max(0.0, options_.width), h = std::max(0.0, options_.height);
    x = options_.left;
    y = options_.top;
    clip = Bounds{0, 0, w, h};
    name = "scrollViewGroup";

    surface_ = std::make_shared<RectObject>(w, h);
    surface_->anchorX = surface_->anchorY = 0;
    surface_->name = "scrollView";
    surface_->fill = options_.backgroundColor;
    // A hidden background must still catch the touches that scroll the view, so it stays
    // hit-testable while invisible.
    if (options_.hideBackground) {
        surface_->isVisible = false;
        surface_->isHitTestable = true;
    }
    // Group::insert is named explicitly: the view's own insert() would put the object into
    // content_, which does not exist yet here.
    Group::insert(surface_);

    content_ = std::make_shared<Group>();
    content_->name = "scrollContent";
    Group::insert(content_);

    bar_ = std::make_shared<RectObject>(3, h);
    bar_->anchorX = 1;
    bar_->anchorY = 0;
    bar_->x = w - 1;
    bar_->fill = {0, 0, 0, 0.4};
    bar_->isVisible = false;
    Group::insert(bar_);

    // The view owns the surface and the surface holds this listener, so a strong pointer here
    // would be a cycle that keeps the view alive for good.
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    surface_->addTouchListener([weak](const TouchEvent& e) {
        auto v = std::static_pointer_cast<ScrollView>(weak.lock());
        return v ? v->onTouch(e) : false;
    });
    listen();
}

// A nonzero id means the view is already registered; a second registration would overwrite the id
// and leave the first listener with no way to remove it.
void ScrollView::listen() {
    if (frameListener_ || !Engine::exists()) return;
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    frameListener_ = Engine::get().addFrameListener([weak] {
        if (auto v = std::static_pointer_cast<ScrollView>(weak.lock())) v->frame(Engine::get().nowMs());
    });
}

// Gives the touch back to the input if a drag is under way; otherwise the focus would stay on the
// surface of a removed view.
void ScrollView::markRemoved() {
    dropFrameListener(frameListener_);
    if (dragging_ && Engine::exists()) Engine::get().input().setFocus(nullptr, touchId_);
    dragging_ = gliding_ = animating_ = false;
    Group::markRemoved();
}

void ScrollView::insertContent(const DisplayObjectPtr& obj) {
    content_->insert(obj);
    updateBar();
}

// The most negative x the content may take. A view 300 wide over content 1000 wide gives -700;
// content narrower than the view gives 0, so it cannot scroll. The result is at most 0, as
// std::clamp needs with 0 as its upper bound.
double ScrollView::minX() const {
    double w = options_.scrollWidth > 0 ? options_.scrollWidth : std::max(0.0, content_->childrenBox().xMax);
    return std::min(0.0, options_.width - w);
}

double ScrollView::minY() const {
    double h = options_.scrollHeight > 0 ? options_.scrollHeight : std::max(0.0, content_->childrenBox().yMax);
    return std::min(0.0, options_.height - h);
}

// Speed is dropped per axis where a limit was hit, so a diagonal glide that reaches the bottom can
// go on sideways.
void ScrollView::clampContent() {
    double nx = std::clamp(content_->x, minX(), 0.0), ny = std::clamp(content_->y, minY(), 0.0);
    if (nx != content_->x) vx_ = 0;
    if (ny != content_->y) vy_ = 0;
    content_->x = nx;
    content_->y = ny;
}

// Takes over from a glide. The target is clamped first, then a disabled axis is set back to where
// the content stands. With no positive time, or no engine to supply frames, the content jumps at
// once; otherwise frame() carries it there from the position and time stored here.
void ScrollView::scrollToPosition(double tx, double ty, double timeMs) {
    gliding_ = false;
    tx = std::clamp(tx, minX(), 0.0);
    ty = std::clamp(ty, minY(), 0.0);
    if (options_.horizontalScrollDisabled) tx = content_->x;
    if (options_.verticalScrollDisabled) ty = content_->y;
    if (!(timeMs > 0) || !Engine::exists()) {
        animating_ = false;
        content_->x = tx;
        content_->y = ty;
        updateBar();
        return;
    }
    animating_ = true;
    animFromX_ = content_->x, animFromY_ = content_->y;
    animToX_ = tx, animToY_ = ty;
    animStart_ = Engine::get().nowMs();
    animMs_ = timeMs;
}

// Starts from the present offset, so the other axis keeps its place. An unknown word leaves the
// target at the present offset.
void ScrollView::scrollTo(const std::string& where, double timeMs) {
    Point p = contentPosition();
    if (where == "top") p.y = 0;
    else if (where == "bottom") p.y = minY();
    else if (where == "left") p.x = 0;
    else if (where == "right") p.x = minX();
    scrollToPosition(p.x, p.y, timeMs);
}

void ScrollView::notify(const std::string& phase, const TouchEvent& e) {
    if (!options_.listener) return;
    ScrollEvent s;
    s.phase = phase;
    s.x = e.x, s.y = e.y, s.xStart = xStart_, s.yStart = yStart_;
    s.target = this;
    auto fn = options_.listener;  // the listener may remove the view
    fn(s);
}

// Catches the content in mid-glide or mid-animation. The last point is the event's own position,
// not the drag's start: for a touch that began at y 100 and is handed over at 112, a move to 115
// shifts the content by 3, while the listener still sees a yStart of 100.
void ScrollView::startDrag(const TouchEvent& e, double xStart, double yStart) {
    dragging_ = true;
    gliding_ = animating_ = false;
    touchId_ = e.id;
    lastX_ = e.x, lastY_ = e.y;
    xStart_ = xStart, yStart_ = yStart;
    vx_ = vy_ = moveX_ = moveY_ = 0;
    // From now on the touch is the view's (a row that handed it over hears no more of it).
    if (Engine::exists()) Engine::get().input().setFocus(surface_, e.id);
    notify("began", e);
}

void ScrollView::takeFocus(const TouchEvent& e) {
    if (isRemoved()) return;
    startDrag(e, e.xStart, e.yStart);  // the touch began on the row
}

bool ScrollView::onTouch(const TouchEvent& e) {
    // The listener called from notify() may release the last outside pointer to the view; this one
    // keeps it alive until the method returns.
    auto keep = self(this);
    switch (e.phase) {
        case TouchPhase::Began:
            startDrag(e, e.x, e.y);
            return true;
        case TouchPhase::Moved: {
            // Moves of a touch other than the one being followed are swallowed without scrolling.
            // A new Began does take over the drag.
            if (!dragging_ || e.id != touchId_) return true;
            double dx = options_.horizontalScrollDisabled ? 0 : e.x - lastX_;
            double dy = options_.verticalScrollDisabled ? 0 : e.y - lastY_;
            lastX_ = e.x, lastY_ = e.y;
            content_->x += dx;
            content_->y += dy;
            // Several moves can arrive between two frames, so they are added up: moves of 4 and 5
            // make a speed of 9 units a frame.
            moveX_ += dx;
            moveY_ += dy;
            clampContent();
            updateBar();
            notify("moved", e);
            return true;
        }
        case TouchPhase::Ended:
        case TouchPhase::Cancelled: {
            if (!dragging_ || e.id != touchId_) return true;
            dragging_ = false;
            if (Engine::exists()) Engine::get().input().setFocus(nullptr, e.id);
            // The glide starts at the speed of the last frame's movement (none if the finger rested).
            if (moveX_ != 0 || moveY_ != 0) vx_ = moveX_, vy_ = moveY_;
            moveX_ = moveY_ = 0;
            // Either axis is enough to start a glide; it ends once both are below the limit.
            gliding_ = std::abs(vx_) > kStopSpeed || std::abs(vy_) > kStopSpeed;
            notify("ended", e);
            return true;
        }
    }
    return true;
}

// One step per frame: a timed move comes before a drag, and a drag before a glide.
void ScrollView::frame(double nowMs) {
    if (isRemoved()) return;
    if (animating_) {
        double t = animMs_ > 0 ? std::clamp((nowMs - animStart_) / animMs_, 0.0, 1.0) : 1;
        // Fast at first, then slowing: at half the time e is 0.75, so a move from 0 to -400 stands
        // at -300. At t = 1, e is 1 and the move ends on its target.
        double e = -t * (t - 2);  // out-quad
        content_->x = animFromX_ + (animToX_ - animFromX_) * e;
        content_->y = animFromY_ + (animToY_ - animFromY_) * e;
        if (t >= 1) animating_ = false;
    } else if (dragging_) {
        // Stores this frame's movement as the speed and starts a new sum. A finger that rests for
        // a whole frame therefore leaves a speed of 0, while one lifted just after a frame still
        // has the last frame's speed.
        vx_ = moveX_, vy_ = moveY_;
        moveX_ = moveY_ = 0;
    } else if (gliding_) {
        content_->x += vx_;
        content_->y += vy_;
        vx_ *= options_.friction;
        vy_ *= options_.friction;
        clampContent();
        if (std::abs(vx_) < kStopSpeed && std::abs(vy_) < kStopSpeed) gliding_ = false;
    }
    // Runs even at rest, because the range is worked out afresh: content that has shrunk, or a new
    // scroll size, pulls the offset back in.
    clampContent();
    updateBar();
}

// Bar length is to the view as the view is to the content. With a height of 300 and content of
// 1000, the bar is 90 long and has 210 to travel; at offset -350, half of the 700 range, it sits
// at y 105. The 0.5 margin keeps rounding from showing a bar for content that just fits.
void ScrollView::updateBar() {
    const double h = options_.height;
    double contentH = h - minY();
    bool show = !options_.hideScrollBar && contentH > h + 0.5 && h > 0;
    bar_->isVisible = show;
    if (!show) return;
    double barH = std::max(10.0, h * h / contentH);
    bar_->setHeight(barH);
    double range = contentH - h;
    bar_->y = range > 0 ? (-content_->y / range) * (h - barH) : 0;
}

// ---- Text field ------------------------------------------------------------------------------------

namespace {
// Weak, so that having the focus does not keep a field alive.
std::weak_ptr<DisplayObject> gFocused;

std::string printable(const std::string& s) {
    std::string out;
    for (char c : s) {
        // Bytes of multi-byte characters are 0x80 and up. Where char is signed they would be
        // negative and fail the test below, so they are compared as unsigned.
        auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u != 0x7F) out.push_back(c);  // one line: no breaks or other control characters
    }
    return out;
}
}  // namespace

TextField::TextField(TextFieldOptions options) : options_(std::move(options)) {}

TextField::~TextField() {
    if (hasFocus()) gFocused.reset();
    dropFrameListener(frameListener_);
}

std::shared_ptr<TextField> TextField::create(Group* parent, TextFieldOptions options) {
    auto f = std::make_shared<TextField>(std::move(options));
    const auto& o = f->options_;
    f->x = o.x;
    f->y = o.y;
    f->name = "textField";
    f->background_ = std::make_shared<RectObject>(o.width, o.height);
    f->background_->fill = o.backgroundColor;
    if (!o.hasBackground) {
        f->background_->isVisible = false;
        f->background_->isHitTestable = true;
    }
    f->insert(f->background_);
    TextOptions t;
    t.font = o.font;
    t.fontSize = o.fontSize;
    // Leaves 2 units free on each side: a field 200 wide gets a label 196 wide that starts at x
    // -98, measured from the field's centre.
    t.width = std::max(1.0, o.width - 4);
    t.align = TextAlign::Left;
    f->label_ = std::make_shared<TextObject>(t);
    f->label_->fill = o.textColor;
    f->label_->anchorX = 0;
    f->label_->x = -o.width / 2 + 2;
    f->insert(f->label_);
    TextOptions m = t;
    m.width = 0;
    f->measure_ = std::make_shared<TextObject>(m);  // never shown: measures the text before the caret
    f->clip = Bounds{-o.width / 2, -o.height / 2, o.width / 2, o.height / 2};

    std::weak_ptr<DisplayObject> weak = f->weak_from_this();
    f->background_->addTouchListener([weak](const TouchEvent& e) {
        auto field = std::static_pointer_cast<TextField>(weak.lock());
        if (!field) return false;
        if (e.phase == TouchPhase::Ended) field->setKeyboardFocus(true);
        return true;
    });
    insertInto(parent, f);
    return f;
}

// A field that has been destroyed or removed counts as no focus, even if the pointer has not been
// reset.
TextField* TextField::focused() {
    auto p = gFocused.lock();
    return p && !p->isRemoved() ? static_cast<TextField*>(p.get()) : nullptr;
}

void TextField::clearFocus() {
    if (auto* f = focused()) f->setKeyboardFocus(false);
}

bool TextField::hasFocus() const { return focused() == this; }

void TextField::setText(const std::string& text) {
    text_ = fit(text, "");
    caret_ = utf8::length(text_);
    label_->setText(text_);
}

// Keeps the caret within the text, which replace() and the deletions rely on.
void TextField::setCaret(size_t chars) { caret_ = std::min(chars, utf8::length(text_)); }

// The part of typed that fits beside the text that stays. npos marks a missing limit, and the
// comparisons come before the subtractions because size_t would wrap below 0. Characters are cut
// first, then bytes: with maxLength 10 and 8 characters kept, five typed ones become two; if
// maxBytes then leaves 3 bytes, two 2-byte characters become one.
std::string TextField::fit(const std::string& typed, const std::string& without) const {
    size_t charsLeft = std::string::npos, bytesLeft = std::string::npos;
    if (options_.maxLength) {
        size_t have = utf8::length(without);
        charsLeft = have >= options_.maxLength ? 0 : options_.maxLength - have;
    }
    if (options_.maxBytes) bytesLeft = without.size() >= options_.maxBytes ? 0 : options_.maxBytes - without.size();
    std::string out = charsLeft == std::string::npos ? typed : utf8::sub(typed, 0, charsLeft);
    if (bytesLeft != std::string::npos) out = utf8::truncateBytes(out, bytesLeft);
    return out;
}

// Positions are in characters and are turned into byte offsets for the cut. Deleting the é of
// "aéb" is replace(1, 1, ""): bytes 1 to 3 go, "ab" remains and the caret is at 1. Text, caret and
// label are all updated before the event, so the listener sees the finished state and may change
// the field again.
void TextField::replace(size_t from, size_t count, const std::string& typed) {
    size_t a = utf8::byteOffset(text_, from), b = utf8::byteOffset(text_, from + count);
    std::string without = text_.substr(0, a) + text_.substr(b);
    std::string fitted = fit(typed, without);
    if (fitted.empty() && count == 0) return;  // full: nothing changes, nothing to tell
    TextFieldEvent e;
    e.phase = "editing";
    e.oldText = text_;
    e.newCharacters = fitted;
    e.startPosition = from;
    e.numDeleted = count;
    text_ = without.substr(0, a) + fitted + without.substr(a);
    caret_ = from + utf8::length(fitted);
    label_->setText(text_);
    touched();
    emit(std::move(e));
}

void TextField::typeText(const std::string& typed) {
    std::string t = printable(typed);
    if (!t.empty()) replace(caret_, 0, t);
}

void TextField::deleteBackward() {
    // The caret is unsigned, so at 0 the subtraction would wrap.
    if (caret_ > 0) replace(caret_ - 1, 1, "");
}

void TextField::deleteForward() {
    if (caret_ < utf8::length(text_)) replace(caret_, 1, "");
}

void TextField::emit(TextFieldEvent e) {
    e.target = this;
    e.text = text_;
    auto keep = self(this);  // the listener may remove the field
    // Called through a copy, so a listener that calls setListener() does not destroy the function
    // it is running in.
    if (auto fn = options_.listener) fn(e);
}

void TextField::setKeyboardFocus(bool focus) {
    if (!focus) {
        if (!hasFocus()) return;
        // Lets go before the event, so the listener already finds hasFocus() false.
        drop();
        TextFieldEvent e;
        e.phase = "ended";
        emit(std::move(e));
        return;
    }
    // A field that already has the focus sends no second "began" and does not register its
    // listeners twice.
    if (hasFocus() || isRemoved() || !Engine::exists()) return;
    // The other field's "ended" is sent before this field takes over, so the two never hold the
    // keyboard together.
    if (auto* other = focused()) other->setKeyboardFocus(false);
    gFocused = weak_from_this();
    Engine& eng = Engine::get();
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    auto me = [weak] { return std::static_pointer_cast<TextField>(weak.lock()); };
    keyListener_ = eng.input().addKeyListener([me](const KeyEvent& k) {
        auto f = me();
        return f ? f->onKey(k) : false;
    });
    textListener_ = eng.input().addTextListener([me](const std::string& s) {
        auto f = me();
        return f ? f->onText(s) : false;
    });
    frameListener_ = eng.addFrameListener([me] {
        if (auto f = me()) f->frame(Engine::get().nowMs());
    });
    caret_ = utf8::length(text_);
    focusMs_ = eng.nowMs();
    caretRect_ = newRect(nullptr, 0, 0, 1, options_.fontSize);
    caretRect_->fill = options_.textColor;
    caretRect_->name = "textFieldCaret";
    // Places the caret now instead of leaving it at 0, 0 until the next frame.
    placeCaret(focusMs_);
    // Text input belongs to SDL's video subsystem; without it the field still works through the
    // input listeners. The rectangle tells SDL where the typing happens, for an input method's
    // window.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        Bounds b = contentBounds();
        SDL_Rect r{static_cast<int>(b.xMin), static_cast<int>(b.yMin), static_cast<int>(b.width()),
                   static_cast<int>(b.height())};
        SDL_SetTextInputRect(&r);
        SDL_StartTextInput();
    }
    TextFieldEvent e;
    e.phase = "began";
    emit(std::move(e));
}

// Can run more than once, as ids and pointers are cleared after use. The focus is reset only if it
// is this field's, so removing an idle field leaves another one's focus alone.
void TextField::drop() {
    if (hasFocus()) gFocused.reset();
    if (Engine::exists()) {
        Engine& eng = Engine::get();
        if (keyListener_) eng.input().removeKeyListener(keyListener_);
        if (textListener_) eng.input().removeTextListener(textListener_);
    }
    keyListener_ = textListener_ = 0;
    dropFrameListener(frameListener_);
    if (caretRect_) caretRect_->removeSelf();
    caretRect_.reset();
    pendingKey_.clear();
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}

void TextField::markRemoved() {
    // Must come before the base call: hasFocus() is false for a removed field, and drop() would
    // then leave gFocused set. Removal sends no "ended".
    drop();
    Group::markRemoved();
}

bool TextField::onText(const std::string& typed) {
    if (!hasFocus()) return false;
    // Marks the held key as one that typed, so resolvePending() will discard it.
    typedSincePending_ = true;
    typeText(typed);
    return true;
}

bool TextField::onKey(const KeyEvent& k) {
    if (!hasFocus()) return false;
    if (k.keyName == "back") return false;  // the back key keeps its meaning
    // Releases are consumed too, so the game does not see the end of a press it was not told
    // about.
    if (k.phase != KeyEvent::Phase::Down) return true;
    const std::string& n = k.keyName;
    if (n == "Backspace") {
        deleteBackward();
    } else if (n == "Delete") {
        deleteForward();
    } else if (n == "Home") {
        caret_ = 0;
    } else if (n == "End") {
        caret_ = utf8::length(text_);
    } else if (n == "action" || n == "left" || n == "right" || n == "up" || n == "down") {
        // Space, Return, A, D, W, S share these names with the arrows: only a key that typed no
        // text by the end of the frame's input is an editing key.
        if (!pendingKey_.empty()) resolvePending();
        // Settling the earlier key may have sent "submitted", and its listener may have taken the
        // focus away; the new key is then not held.
        if (!hasFocus()) return true;
        pendingKey_ = n;
        typedSincePending_ = false;
    }
    return true;  // every other key is the field's while it has the focus
}

// Acts on the held key if no text came with it: a letter key named "left" sets the typed flag
// through onText() and is dropped, while the arrow moves the caret. The key is cleared before the
// event, so a listener cannot cause it to be handled twice. "up" and "down" do nothing.
void TextField::resolvePending() {
    std::string key = pendingKey_;
    bool typed = typedSincePending_;
    pendingKey_.clear();
    if (key.empty() || typed) return;
    if (key == "left" && caret_ > 0) {
        --caret_;
        touched();
    } else if (key == "right") {
        setCaret(caret_ + 1);
        touched();
    } else if (key == "action") {
        TextFieldEvent e;
        e.phase = "submitted";
        emit(std::move(e));
    }
}

void TextField::touched() {
    if (Engine::exists()) focusMs_ = Engine::get().nowMs();
}

// The held key goes first, so the caret is drawn where it has just moved to; the focus is checked
// afterwards because a "submitted" listener may have ended it.
void TextField::frame(double nowMs) {
    resolvePending();
    if (hasFocus()) placeCaret(nowMs);
}

// Measures the characters before the caret in the font of the text shown, then maps that point to
// canvas coordinates. For a box 100 wide with anchorX 0.5 and 18 units of text before the caret,
// the local x is -50 + 18 = -32. The caret index is applied to a mirror's text as it stands, so a
// mirror should begin with the same characters as the field. Blinking: 1300 ms after the last edit
// the remainder is 300 and the caret shows; at 1700 it is 700 and hidden.
void TextField::placeCaret(double nowMs) {
    if (!caretRect_) return;
    auto mirror = mirror_.lock();
    std::shared_ptr<TextObject> anchor = (mirror && !mirror->isRemoved()) ? mirror : label_;
    const TextOptions& to = anchor->options();
    measure_->setFont(to.font, to.fontSize);
    measure_->setText(utf8::sub(anchor->text(), 0, caret_));
    double prefix = anchor->text().empty() || caret_ == 0 ? 0 : measure_->width();
    Bounds b = anchor->contentBounds();
    // Left-aligned text starts at the left edge of its box.
    Point at = anchor->localToContent(-anchor->width() * anchor->anchorX + prefix, 0);
    caretRect_->x = at.x + 0.5;
    caretRect_->y = (b.yMin + b.yMax) / 2;
    caretRect_->setHeight(to.fontSize);
    // Repeated each time, so that objects added to the stage later do not cover the caret.
    caretRect_->toFront();
    // Blinks on the game clock: half a second on, half a second off, on again after each edit.
    caretRect_->isVisible = std::fmod(std::max(0.0, nowMs - focusMs_), 1000.0) < 500.0 && anchor->isOnStage();
}

}  // namespace engine
