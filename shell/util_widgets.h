// The interface pieces that menus, panels and scenes share, so that every screen has the same
// pixel-art look: the framed text button, the toast (a framed message that lies on the stage above
// every scene), the puzzle hint, the chapter title band, the close button of popup puzzles, the
// radio button of the difficulty popup, the option selector of the options panel, the blinking
// "GAME OVER", the tilted caption of fights and the plain image placer.
//
// Every text is in the game font (getfont). The gold of frames and labels is kGold; panels are
// tinted kPanelTint.
// Objects carry names for tests and debugging: "buttonBg", "toast", "toastText", "hint",
// "chapterBand", "chapterTitle", "exitButton", "radioButton", "selettore", "gameOver", "fumetto".
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/display.h"
#include "engine/types.h"

namespace util {

inline constexpr engine::Color kGold{0.6, 0.5, 0.15, 1};
inline constexpr engine::Color kPanelTint{0.5, 0.1, 0.2, 1};

// ---- Texts and panels ----------------------------------------------------------------------------

// A text in the game font (getfont), size, in a boxW x boxH box (0: as the text), at x, y in group
// (the stage when nullptr), in colour.
std::shared_ptr<engine::TextObject> newGameText(engine::Group* group, const std::string& text, double size, double boxW,
                                                double boxH, engine::TextAlign align, double x, double y,
                                                const engine::Color& colour = {});

// The dark shade under every modal panel and popup: (canvas width + 100) x canvas height at the
// canvas centre, black at 0.8, in group (the stage when nullptr). It swallows every touch and tap;
// onTouch (when given) runs for each first.
std::shared_ptr<engine::RectObject> newShade(engine::Group* group, std::function<void()> onTouch = {});

// The panel picture of menus and popups: "img/msg_x2.png" stretched to w x h at the canvas centre,
// tinted (0.5, 0.1, 0.2), in group.
std::shared_ptr<engine::ImageObject> newPanelImage(engine::Group* group, double w, double h);

// ---- Framed button -------------------------------------------------------------------------------

// The frame behind a button's text. It takes the touch: a press turns it gold (a faint orange
// when disabled) and takes the touch focus; leaving its rectangle restores the colour and lets go;
// a release while still focused restores the colour and calls cbAction. A release after the finger
// left does nothing.
class ButtonFrame : public engine::RectObject {
public:
    ButtonFrame(double w, double h) : engine::RectObject(w, h) {}
    std::function<void(const engine::TouchEvent&)> cbAction;  // the release function
    bool isFocused = false;  // a press that began on it is held inside it
    // Callers may set these two. disabled: the press shows a faint orange; the release still calls
    // back. customColor: restores the frame's own colour instead of the default black at 0.4.
    bool disabled = false;
    std::function<void(ButtonFrame&)> customColor;
    // Puts the resting colour back (customColor, else black at 0.4).
    void restoreColor();
};

struct ButtonBgParts {
    std::shared_ptr<ButtonFrame> bg;
    std::shared_ptr<engine::RectObject> leftBar, rightBar;
};

// Frames text as a button in the text's parent: a (text width + 4) x 30 frame centred on the text,
// black at 0.4 with a gold stroke at 0.4, two 2 x 26 gold bars beside it, the text in front.
// Callers lower the text by getOsShiftText() afterwards.
ButtonBgParts buttonBg(const std::shared_ptr<engine::TextObject>& text,
                       std::function<void(const engine::TouchEvent&)> onRelease);
// The frame buttonBg made for this text (its `bg`); nullptr when none.
std::shared_ptr<ButtonFrame> bgOf(const engine::DisplayObject* text);

// ---- Toasts --------------------------------------------------------------------------------------

// A framed message in a new group on the stage, brought to the front: a (w + 100) x (h + 10)
// frame centred at (x, y - 50) and the text (size 10, centred) in a w x h box there.
// autoRemove true: the toast goes after ms. Absent or false: it stays until the caller removes the
// returned group.
// onDone runs ms after the toast was made, unless the toast was removed before then (its window
// was closed by its caller): each toast's completion belongs to that toast alone, so no other toast
// cancels it. The timers are plain engine timers, not registry timers: a return to the menu does not
// cancel them. Without a running engine nothing is shown and nullptr comes back.
engine::GroupPtr newToast(const std::string& text, double x, double y, double w, double h,
                          std::function<void()> onDone = {}, std::optional<bool> autoRemove = std::nullopt,
                          double ms = 3000);

// A hint: a toast at (centre x, centre y + 100) with a 300 x 30 text box, removed after 5000 ms.
// Rooms pass hint texts 1659 to 1667.
engine::GroupPtr showHint(const std::string& text);

// Into group: a black band at alpha 0.5, (canvas width + 100) x 40, at (centre x, centre y - 10),
// and title in white, size 20, at the same point. Then a toast of text 20102 at
// (centre x, centre y + 105) with a 250 x 65 box, removed after 10000 ms (it outlives the scene).
void getChapterTitle(const std::string& title, const engine::GroupPtr& group);

// ---- Small controls -------------------------------------------------------------------------------

// The close button of popup puzzles: "img/red_exit.png" cut in 32 x 32 frames, sequences "off"
// (frame 2, shown first), "on" (frames 1 and 2 over 6000 ms, once) and "blink" (frames 1 and 2
// over 1000 ms, looping), at (canvas width - 50, bottom - 30) in group, tinted (1, 1, 0.8).
// Its own tap plays the cancel click and selects "on" without playing it, and lets the tap go on.
// The puzzle adds the tap that closes it; as listeners run newest first, that listener should
// return false so that this one still plays the click.
std::shared_ptr<engine::SpriteObject> createExitButton(const engine::GroupPtr& group);

// A radio button of "img/radioButton.png" (32 x 32 frames): "unselected" (frame 1, shown first)
// and "selected" (frame 2), at x, y in group.
std::shared_ptr<engine::SpriteObject> createRadioButton(const engine::GroupPtr& group, double x, double y);

// The option selector: a new group in group holding an empty title (200 x 20, size 14, light
// grey) at (0, 0), an empty value (200 x 20, size 12, gold) at (0, 25), and the arrows
// "img/langLeft.png" at (-50, 25) with data "dir" -1 and the same image mirrored at (50, 25) with
// "dir" 1, both pixelated in blocks of 2. The caller fills the texts, places the group and
// listens to the arrows.
struct Selettore {
    std::shared_ptr<engine::TextObject> title, value;
    std::shared_ptr<engine::ImageObject> leftArrow, rightArrow;
    engine::GroupPtr group;
};
Selettore createSelettore(const engine::GroupPtr& group);

// "GAME OVER" (the same in every language), size 50, at the canvas centre, alpha 0, in group,
// blinking every 500 ms between (0.7, 0, 0) and (1, 0, 0) through the one blink slot. Showing it
// is setting its alpha to 1; the mini-game stops the blink when its scene goes.
std::shared_ptr<engine::TextObject> createGameOver(const engine::GroupPtr& group);

// A caption: text, size 30, centred at (centre x, centre y + 50), turned 10 degrees, alpha 0, in
// group, for the caller to colour and show.
std::shared_ptr<engine::TextObject> createFumetto(const engine::GroupPtr& group, const std::string& text);

// The image at path at its natural size, centred at (x, y), in group (the stage when none).
std::shared_ptr<engine::ImageObject> createNewImage(const std::string& path, double x, double y,
                                                    const engine::GroupPtr& group);

}  // namespace util
