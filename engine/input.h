// Input routing: touches with per-touch focus, taps after their touch ends, keys, and the desktop
// stand-ins (mouse as finger; keys pressing virtual buttons).
//
// A touch or tap goes to the topmost object under the point that listens for it; a listener that
// returns true stops it, otherwise it goes on to the objects beneath. Objects without a listener
// let it through. Invisible, removed or fully transparent objects are hit only when isHitTestable.
// An object that took focus for a touch id gets every later phase of that touch, wherever it is.
// A tap is delivered after the touch's "ended" when the finger never moved more than kTapSlop
// units from where it went down. A modal overlay swallows what would reach the scenes beneath it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/display.h"

namespace engine {

struct KeyEvent {
    std::string keyName;  // "back", "left", "right", "up", "down", "action", or SDL's key name
    enum class Phase { Down, Up } phase = Phase::Down;
};
// Key listeners return true when they consumed the event.
using KeyListener = std::function<bool(const KeyEvent&)>;

inline constexpr double kTapSlop = 10;
// Touch ids from here on belong to the keys that press virtual buttons.
inline constexpr int kVirtualTouchBase = 1000;

class Input {
public:
    explicit Input(Group* root);

    // Raw input in canvas units, from the window, a replay or a test. touch() returns whether a
    // listener took the event; key() whether it was consumed (a listener or a virtual button).
    bool touch(TouchPhase phase, double x, double y, int id = 0);
    bool key(const std::string& keyName, KeyEvent::Phase phase);
    // Ends every touch in progress with "cancelled" (the window lost focus).
    void cancelTouches();
    bool isTouchActive(int id) const { return active_.count(id) > 0; }

    void setFocus(const DisplayObjectPtr& obj, int touchId = 0);  // nullptr clears that touch's focus
    DisplayObject* focus(int touchId = 0) const;
    bool multitouch = false;  // when false, only the first finger down is followed

    // Key listeners of the whole application, newest last; run in order until one consumes.
    int addKeyListener(KeyListener fn);
    void removeKeyListener(int id);

    // Typed text (UTF-8) for the text field that has the keyboard; listeners run newest first
    // until one takes it. Returns whether one did.
    bool text(const std::string& utf8);
    int addTextListener(std::function<bool(const std::string&)> fn);
    void removeTextListener(int id);

    // Virtual buttons: a key name ("left", "right", "up", "down", "action") presses the bound
    // object as a finger would: touch began at its centre on key down, ended and a tap on key up.
    void bindVirtualButton(const std::string& keyName, const DisplayObjectPtr& obj);
    void unbindVirtualButton(const std::string& keyName);
    DisplayObjectPtr virtualButton(const std::string& keyName) const;
    // The touch id a virtual button's key uses ("left" 1000, "right" 1001, "up" 1002, "down" 1003,
    // "action" 1004, other names after them).
    int virtualTouchId(const std::string& keyName);

    // Objects under a canvas point, topmost first (for tests and the tap-through rules).
    std::vector<DisplayObject*> objectsAt(double x, double y) const;
    // Whether a modal layer swallows input below a given depth (set by the scene manager).
    std::function<bool(DisplayObject*)> blockedByModal;

private:
    std::vector<DisplayObjectPtr> hits(double x, double y) const;
    bool deliverTouch(const TouchEvent& e);
    void deliverTap(double x, double y);
    bool pressVirtual(const std::string& keyName, KeyEvent::Phase phase);
    Group* root_;
    std::map<std::string, Point> virtualDown_;  // keys holding their button, and where
    std::map<std::string, int> virtualIds_;
    std::map<int, std::weak_ptr<DisplayObject>> focus_;
    struct Active { double xStart, yStart; bool moved; };
    std::map<int, Active> active_;
    std::vector<std::pair<int, KeyListener>> keyListeners_;
    std::vector<std::pair<int, std::function<bool(const std::string&)>>> textListeners_;
    int nextKeyListener_ = 1;
    std::map<std::string, std::weak_ptr<DisplayObject>> virtualButtons_;
};

// The table from SDL keys to game key names ("left", "action", "back"...), kept in one place.
std::string keyNameForSdlKey(int sdlKeycode);

}  // namespace engine
