// The scene "popup": the game's one modal message box, shown as a modal overlay. A dark layer that
// swallows every tap and touch, a framed panel with a title, a text and one confirming button.
// In difficulty mode the text labels the preselected normal choice and text 1702 the easy one,
// each with a radio button.
//
// The button works once per showing: 500 ms after its release the overlay stores the difficulty
// (difficulty mode only: settingsTable "easyMode", then saveSetting), closes, and only then calls
// callback, so a scene change made in it leaves no overlay behind. Releases during those 500 ms are
// ignored. When the overlay is closed by someone else first (the menu's back hook during the
// difficulty question), the pending close is dropped: nothing is stored and callback is not called.
//
// Callers pass the record in SceneParams::object:
//
//     engine::SceneParams p;
//     p.object = popup::popupParams{engine::contentWidth() - 20, 200, getStory(1700), getStory(1701),
//                                   getStory(306), onChosen, true};
//     engine::scenes().showOverlay(popup::kSceneName, std::move(p));
//
// or popup::show(params), which does the same. A missing record shows an empty panel of the
// callers' usual size (canvas width - 20 by 200).
#pragma once

#include <functional>
#include <string>

#include "engine/scene.h"

namespace popup {

inline constexpr const char* kSceneName = "popup";

struct popupParams {
    double w = 0;                    // panel width (callers pass the canvas width - 20)
    double h = 0;                    // panel height (callers pass 200)
    std::string title;               // heading
    std::string descr;               // the message; in difficulty mode the normal choice's label
    std::string okdescr;             // the button's label (callers pass text 306)
    std::function<void()> callback;  // run after the overlay has closed; may be empty
    bool diffMode = false;           // the difficulty question
};

// Shows the modal overlay "popup" with params. False when the scene could not be shown.
bool show(popupParams params);

}  // namespace popup
