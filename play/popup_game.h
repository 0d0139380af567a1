// The popup puzzles that rooms open over themselves (the statue hand, the chest, the lock, the
// piano, the music box, the plant, the stones): a base that carries what they all share.
//
// While a puzzle is open util::isInPopupGameMode is false: the walkers do not move, the button
// bar is not raised and the inventory button only closes the panel. The overlay is a new group on
// the stage, made last so that it covers the room and the bar: a black layer over the whole canvas
// (alpha 0.8) that swallows taps and touches, the puzzle's pieces, and the close button.
//
//     class ManoStatua : public play::PopupGame {
//     public:
//         ManoStatua() : PopupGame(Restore::AtOnce) {}
//         void show(std::function<void()> onSolved) {
//             onSolved_ = std::move(onSolved);
//             engine::GroupPtr g = open();            // isShowing, the flag, the black layer
//             ... the pieces into g ...
//             addExitButton();                         // its tap calls hide
//         }
//         ... on the winning move: solved(onSolved_);   // stops input, callback, then hide
//     };
//     namespace manoStatua {                           // the global the rooms call
//     inline ManoStatua& get() { return play::popupInstance<ManoStatua>(); }
//     inline void show(std::function<void()> f) { get().show(std::move(f)); }
//     inline void hide() { get().hide(); }
//     inline bool isShowing() { return get().isShowing(); }
//     }
//
// hide: the puzzle's own timers are cancelled (stopOwnTimers) and the group is removed through a
// 500 ms registry timer. Restore::AtOnce (statue hand, chest, lock, piano) gives isShowing and
// isInPopupGameMode back at once; Restore::Later (music box, plant, stones) only with the removal.
// The removal is shorter than the 510 ms guard of a new line, so a puzzle cannot be reopened
// through a hotspot comment before its old overlay is gone. A puzzle closed with its close button
// does not call its callback. Callers open a puzzle only while isShowing is false.
//
// The return to the menu takes down any overlay still up (dropAll), so that none is left on the
// stage over the menu when its delayed removal was cancelled with the other timers.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/display.h"
#include "engine/timer.h"
#include "shell/lifetime.h"

namespace play {

class PopupGame {
public:
    enum class Restore { AtOnce, Later };
    explicit PopupGame(Restore restore);
    virtual ~PopupGame();
    PopupGame(const PopupGame&) = delete;
    PopupGame& operator=(const PopupGame&) = delete;

    bool isShowing() const { return isShowing_; }
    // Closes the overlay (see above). A second call while it closes does nothing.
    void hide();
    // The overlay now (nullptr when none).
    const engine::GroupPtr& group() const { return group_; }
    Restore restore() const { return restore_; }

    // Takes every puzzle's overlay down at once and gives the flags back (the return to the menu).
    static void dropAll();

protected:
    // isShowing true, isInPopupGameMode false, and a new top-level group holding the black layer
    // (canvas width + 100 by canvas height, at the centre, alpha 0.8, swallowing taps and touches).
    // Returns the group, into which the puzzle puts its pieces.
    engine::GroupPtr open();
    // The close button (util::createExitButton) in the group; its tap calls hide.
    std::shared_ptr<engine::SpriteObject> addExitButton();
    // The winning move: input stops (acceptsInput turns false), the callback runs, then hide.
    void solved(const std::function<void()>& callback);
    // False from a solve until the next open: pieces ignore touches meanwhile.
    bool acceptsInput() const { return acceptsInput_; }
    // A registry timer of the puzzle's own, cancelled by hide.
    engine::TimerHandle ownTimer(double ms, std::function<void(const engine::TimerEvent&)> fn, int iterations = 1);
    // Run by hide before anything else (puzzles with timers of their own kept elsewhere).
    virtual void stopOwnTimers() {}
    // Run when the overlay has been removed (not when an older one, closed before the puzzle was
    // opened again, goes late: the pieces of the puzzle now shown stay).
    virtual void onRemoved() {}

private:
    void remove(const engine::GroupPtr& g);
    Restore restore_;
    bool isShowing_ = false;
    bool hiding_ = false;
    bool acceptsInput_ = false;
    engine::GroupPtr group_;
    std::vector<engine::TimerHandle> ownTimers_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // the delayed removal checks it
};

// One instance of a puzzle for the run, made on first use and dropped by game::resetAll.
template <class T>
T& popupInstance() {
    return game::untilReset<T>();
}

}  // namespace play
