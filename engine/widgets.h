// Two widgets on the display list: a scroll view and a single-line text field.
//
// ScrollView: a group whose content group moves under a touch (vertically, horizontally where
// allowed) and glides on with friction after the release. It shows only what lies inside its box.
// Rows that listen to touches themselves hand a touch over with takeFocus(event) once it has
// moved far enough (the game's rows: more than 10 units vertically); from then on the view scrolls
// and the row hears nothing more of that touch. Objects without a touch listener let touches
// through to the view. The content's position is 0, 0 at rest and negative once scrolled down or
// right.
//
// TextField: one line of text that takes the keyboard (SDL text input) while it has the focus.
// Typed text, Backspace, Delete, Home, End and the left/right keys edit it by character, so
// multi-byte text is never split; a length limit cuts what does not fit. Its listener hears the
// phases "began" (focus gained), "editing" (the text changed), "submitted" (Return) and "ended"
// (focus lost). A caret blinks over the canvas at the field's place, or after the text of a
// mirror object when the game shows the text elsewhere. While a field has the focus the keys are
// its own: the walking keys and the action button do nothing else ("back" still goes through).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/display.h"
#include "engine/input.h"

namespace engine {

// ---- Scroll view -----------------------------------------------------------------------------------

struct ScrollEvent {
    std::string phase;  // "began", "moved", "ended" (a cancelled touch ends too)
    double x = 0, y = 0, xStart = 0, yStart = 0;  // the touch, canvas units
    class ScrollView* target = nullptr;
};

struct ScrollViewOptions {
    double left = 0, top = 0;        // the box's top-left corner in the parent's coordinates
    double width = 0, height = 0;
    bool horizontalScrollDisabled = false;
    bool verticalScrollDisabled = false;
    bool hideBackground = false;
    Color backgroundColor{1, 1, 1, 1};
    bool hideScrollBar = false;
    double friction = 0.972;         // the share of its speed the content keeps each frame after a release
    // The scrollable size; 0: the content's own extent (from its origin to its lowest/rightmost child).
    double scrollWidth = 0, scrollHeight = 0;
    std::function<void(const ScrollEvent&)> listener;  // every touch phase of the view
};

class ScrollView : public Group {
public:
    static std::shared_ptr<ScrollView> create(Group* parent, ScrollViewOptions options);
    explicit ScrollView(ScrollViewOptions options);  // use create()
    ~ScrollView() override;

    // Objects go into the content (their x/y are in content coordinates); insert() on the view
    // does the same, as game code expects of a scroll view.
    void insertContent(const DisplayObjectPtr& obj);
    void insert(const DisplayObjectPtr& obj) { insertContent(obj); }
    const GroupPtr& content() const { return content_; }

    // The content's offset: 0, 0 at rest, negative when scrolled down or right.
    Point contentPosition() const { return {content_->x, content_->y}; }
    // Moves the content to an offset (clamped to the scrollable range) at once or over timeMs.
    void scrollToPosition(double x, double y, double timeMs = 0);
    // "top", "bottom", "left" or "right".
    void scrollTo(const std::string& where, double timeMs = 0);
    bool isMoving() const { return gliding_ || animating_ || dragging_; }

    // A row hands its touch over: the view follows the touch from the event's point on.
    void takeFocus(const TouchEvent& event);

    const ScrollViewOptions& options() const { return options_; }
    void setScrollHeight(double h) { options_.scrollHeight = h; }
    void setScrollWidth(double w) { options_.scrollWidth = w; }

    // The view's own input surface (tests and the harness touch it by name "scrollView").
    const std::shared_ptr<RectObject>& surface() const { return surface_; }

protected:
    void markRemoved() override;

private:
    void build();
    bool onTouch(const TouchEvent& e);
    // The view follows the touch from here on; the drag's start point is (xStart, yStart).
    void startDrag(const TouchEvent& e, double xStart, double yStart);
    void frame(double nowMs);
    void clampContent();
    double minX() const;
    double minY() const;
    void updateBar();
    void notify(const std::string& phase, const TouchEvent& e);
    void listen();

    ScrollViewOptions options_;
    GroupPtr content_;
    std::shared_ptr<RectObject> surface_, bar_;
    int frameListener_ = 0;
    bool dragging_ = false, gliding_ = false, animating_ = false;
    int touchId_ = -1;
    double lastX_ = 0, lastY_ = 0, xStart_ = 0, yStart_ = 0;
    double vx_ = 0, vy_ = 0;          // units a frame
    double moveX_ = 0, moveY_ = 0;    // movement since the last frame
    double animFromX_ = 0, animFromY_ = 0, animToX_ = 0, animToY_ = 0, animStart_ = 0, animMs_ = 0;
};

// ---- Text field ------------------------------------------------------------------------------------

struct TextFieldEvent {
    std::string phase;          // "began", "editing", "submitted", "ended"
    std::string text;           // the text now
    std::string oldText;        // "editing": the text before the change
    std::string newCharacters;  // "editing": what was typed ("" for a deletion)
    size_t startPosition = 0;   // "editing": the character index where the change starts (from 0)
    size_t numDeleted = 0;      // "editing": characters removed
    class TextField* target = nullptr;
};

struct TextFieldOptions {
    double x = 0, y = 0;  // the centre, in the parent's coordinates
    double width = 200, height = 20;
    std::string font = "Minecraft";
    double fontSize = 12;
    Color textColor{0, 0, 0, 1};
    bool hasBackground = true;
    Color backgroundColor{1, 1, 1, 1};
    size_t maxLength = 0;  // characters; 0: no limit
    size_t maxBytes = 0;   // bytes of UTF-8, never splitting a character; 0: no limit
    std::function<void(const TextFieldEvent&)> listener;
};

class TextField : public Group {
public:
    static std::shared_ptr<TextField> create(Group* parent, TextFieldOptions options);
    explicit TextField(TextFieldOptions options);  // use create()
    ~TextField() override;

    const std::string& text() const { return text_; }
    // Replaces the text (no event); the caret goes to its end. The limits apply.
    void setText(const std::string& text);
    // Caret position in characters (0: before the first).
    size_t caret() const { return caret_; }
    void setCaret(size_t chars);

    // Gives the keyboard to this field ("began"), or takes it away ("ended").
    void setKeyboardFocus(bool focused);
    bool hasFocus() const;
    // The field that has the keyboard, if any.
    static TextField* focused();
    // Takes the keyboard from whichever field has it.
    static void clearFocus();

    void setListener(std::function<void(const TextFieldEvent&)> fn) { options_.listener = std::move(fn); }
    // The caret follows the end of this text's characters instead of the field's own text.
    void setMirror(const std::shared_ptr<TextObject>& mirror) { mirror_ = mirror; }

    // Editing as the keys do it (tests may call them; typed text normally comes from the input).
    void typeText(const std::string& typed);
    void deleteBackward();
    void deleteForward();

    // The caret drawn over the canvas (on the stage) while the field has the focus.
    const std::shared_ptr<RectObject>& caretObject() const { return caretRect_; }
    const std::shared_ptr<TextObject>& textObject() const { return label_; }

protected:
    void markRemoved() override;

private:
    void emit(TextFieldEvent e);
    void replace(size_t from, size_t count, const std::string& typed);
    std::string fit(const std::string& typed, const std::string& without) const;
    bool onKey(const KeyEvent& e);
    bool onText(const std::string& typed);
    void frame(double nowMs);
    void resolvePending();
    void touched();  // the caret shows at once after an edit
    void placeCaret(double nowMs);
    void drop();  // lets go of the keyboard and the listeners without an event

    TextFieldOptions options_;
    std::string text_;
    size_t caret_ = 0;
    std::shared_ptr<RectObject> background_;
    std::shared_ptr<TextObject> label_, measure_;
    std::shared_ptr<RectObject> caretRect_;
    std::weak_ptr<TextObject> mirror_;
    int keyListener_ = 0, textListener_ = 0, frameListener_ = 0;
    double focusMs_ = 0;
    // A key that also types (Space, A, D...) arrives with its text; one that arrives alone is an
    // editing key. Held here until the frame's input is through.
    std::string pendingKey_;
    bool typedSincePending_ = false;
};

}  // namespace engine
