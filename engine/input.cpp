// Touch, tap and key routing over the display list.
#include "engine/input.h"

#include "engine/listeners.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Collects the objects under a point, topmost first; returns whether anything in obj was hit.
// A group counts as hit where one of its children is, and comes after them.
bool collectHits(const DisplayObjectPtr& obj, const Affine& parent, double x, double y, std::vector<DisplayObjectPtr>& out) {
    if (obj->isRemoved()) return false;
    // A hidden or fully transparent group takes its whole subtree out of the search here unless
    // the group itself sets isHitTestable; a child's own flag cannot bring it back.
    bool shown = obj->isVisible && obj->alpha > 0;
    if (!shown && !obj->isHitTestable) return false;
    Affine m = parent * obj->localTransform();
    if (obj->kind() == ObjectKind::Group) {
        const auto& group = static_cast<const Group&>(*obj);
        if (group.clip) {  // nothing outside the box is hit
            Affine inv;
            // A transform that cannot be inverted, such as a scale of zero, covers no area, so
            // nothing is hit.
            if (!m.invert(inv)) return false;
            Point l = inv.apply(x, y);
            if (!group.clip->contains(l.x, l.y)) return false;
        }
        const auto& kids = group.children();
        bool any = false;
        // The last child is the topmost, so the walk runs backwards. With children A then B both
        // under the point, out receives B, A and then the group.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            if (collectHits(*it, m, x, y, out)) any = true;
        if (any) out.push_back(obj);
        return any;
    }
    Affine inv;
    if (!m.invert(inv)) return false;
    Point l = inv.apply(x, y);
    if (!obj->hitTestLocal(l.x, l.y)) return false;
    out.push_back(obj);
    return true;
}

}  // namespace

Input::Input(Group* root) : root_(root) {}

// Returns owning pointers, so a listener may remove a later object from the display while the list
// is being walked without leaving a dangling entry. Empty when there is no root or no shared_ptr
// owns it.
std::vector<DisplayObjectPtr> Input::hits(double x, double y) const {
    std::vector<DisplayObjectPtr> out;
    if (!root_) return out;
    auto root = root_->weak_from_this().lock();
    if (!root) return out;
    collectHits(root, Affine{}, x, y, out);
    return out;
}

std::vector<DisplayObject*> Input::objectsAt(double x, double y) const {
    std::vector<DisplayObject*> out;
    for (auto& o : hits(x, y)) out.push_back(o.get());
    return out;
}

bool Input::deliverTouch(const TouchEvent& e) {
    auto f = focus_.find(e.id);
    if (f != focus_.end()) {
        auto obj = f->second.lock();
        if (obj && !obj->isRemoved()) {
            // The focused object counts as having handled the touch whatever its listener returns,
            // and neither the hit test nor blockedByModal is consulted.
            obj->dispatchTouch(e);
            return true;
        }
        focus_.erase(f);  // the focused object is gone: the touch finds its way as usual
    }
    for (auto& o : hits(e.x, e.y)) {
        if (blockedByModal && blockedByModal(o.get())) return true;  // swallowed by the overlay
        if (o->isRemoved() || !o->hasTouchListener()) continue;
        if (o->dispatchTouch(e)) return true;
    }
    return false;
}

void Input::deliverTap(double x, double y) {
    TapEvent e{x, y, 1, nullptr};
    // Hit-tests afresh, because listeners of the touch's end may have changed the display since.
    for (auto& o : hits(x, y)) {
        if (blockedByModal && blockedByModal(o.get())) return;
        if (o->isRemoved() || !o->hasTapListener()) continue;
        if (o->dispatchTap(e)) return;
    }
}

bool Input::touch(TouchPhase phase, double x, double y, int id) {
    const bool isVirtual = id >= kVirtualTouchBase;
    if (phase == TouchPhase::Began) {
        // Only real fingers compete: a held key (id 1000 and up) neither blocks a finger nor is
        // blocked by one. The same id beginning again is accepted and restarts its touch.
        if (!multitouch && !isVirtual) {
            for (const auto& [other, a] : active_)
                if (other != id && other < kVirtualTouchBase) return false;  // a second finger: not followed
        }
        focus_.erase(id);  // a touch that never ended (lost outside the window) leaves no focus behind
        active_[id] = Active{x, y, false};
    } else if (!active_.count(id)) {
        return false;  // never began (or was not followed)
    }
    Active a = active_[id];
    // Once set, moved stays set, so a finger that wanders off and returns makes no tap. From (100,
    // 100), a move to (106, 108) is exactly 10 units and still taps; (107, 108) is about 10.6 and
    // does not.
    if (std::hypot(x - a.xStart, y - a.yStart) > kTapSlop) a.moved = true;
    // Stored before delivery, since a listener may call back into touch or cancelTouches; from
    // here on only the local copy is read.
    active_[id] = a;

    TouchEvent e{phase, x, y, a.xStart, a.yStart, id, nullptr};
    bool handled = deliverTouch(e);
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        // State is cleared before the tap goes out, so tap listeners already see the touch as
        // inactive. A cancelled touch gives no tap.
        focus_.erase(id);
        active_.erase(id);
        if (phase == TouchPhase::Ended && !a.moved) deliverTap(x, y);
    }
    return handled;
}

void Input::cancelTouches() {
    // touch erases from active_ as it ends each one, so the loop runs over a copy.
    std::vector<std::pair<int, Active>> list(active_.begin(), active_.end());
    for (const auto& [id, a] : list) touch(TouchPhase::Cancelled, a.xStart, a.yStart, id);
    // With the held keys forgotten, their later key-up does nothing instead of ending the touch a
    // second time.
    virtualDown_.clear();
}

void Input::setFocus(const DisplayObjectPtr& obj, int touchId) {
    if (obj) focus_[touchId] = obj;
    else focus_.erase(touchId);
}

DisplayObject* Input::focus(int touchId) const {
    auto it = focus_.find(touchId);
    if (it == focus_.end()) return nullptr;
    auto obj = it->second.lock();
    return obj && !obj->isRemoved() ? obj.get() : nullptr;
}

int Input::addKeyListener(KeyListener fn) {
    int id = nextKeyListener_++;
    keyListeners_.emplace_back(id, std::move(fn));
    return id;
}

void Input::removeKeyListener(int id) {
    std::erase_if(keyListeners_, [id](const auto& p) { return p.first == id; });
}

bool Input::key(const std::string& keyName, KeyEvent::Phase phase) {
    KeyEvent e{keyName, phase};
    if (dispatchListeners(keyListeners_, ListenerOrder::OldestFirst, [&e](const KeyListener& fn) { return fn(e); }))
        return true;
    return pressVirtual(keyName, phase);
}

int Input::addTextListener(std::function<bool(const std::string&)> fn) {
    // Shares its counter with the key listeners, so an id is unique across both lists.
    int id = nextKeyListener_++;
    textListeners_.emplace_back(id, std::move(fn));
    return id;
}

void Input::removeTextListener(int id) {
    std::erase_if(textListeners_, [id](const auto& p) { return p.first == id; });
}

bool Input::text(const std::string& utf8) {
    return dispatchListeners(textListeners_, ListenerOrder::NewestFirst,
                             [&utf8](const std::function<bool(const std::string&)>& fn) { return fn(utf8); });
}

int Input::virtualTouchId(const std::string& keyName) {
    static const char* fixed[] = {"left", "right", "up", "down", "action"};
    for (int i = 0; i < 5; ++i)
        if (keyName == fixed[i]) return kVirtualTouchBase + i;
    auto it = virtualIds_.find(keyName);
    if (it != virtualIds_.end()) return it->second;
    // Names are never dropped from virtualIds_, so its size yields a fresh number: the first other
    // name gets 1005, the next 1006.
    int id = kVirtualTouchBase + 5 + static_cast<int>(virtualIds_.size());
    virtualIds_[keyName] = id;
    return id;
}

bool Input::pressVirtual(const std::string& keyName, KeyEvent::Phase phase) {
    if (phase == KeyEvent::Phase::Down) {
        if (virtualDown_.count(keyName)) return true;  // key repeat: the finger is already down
        auto obj = virtualButton(keyName);
        if (!obj || !obj->isOnStage()) return false;
        Bounds b = obj->contentBounds();
        Point c{(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
        // The point is remembered so the release lands where the press did even if the button has
        // moved, which keeps the distance at 0 and lets the tap through. It is entered before
        // touch runs, because a listener may cancel all touches and that must clear this key too.
        virtualDown_[keyName] = c;
        touch(TouchPhase::Began, c.x, c.y, virtualTouchId(keyName));
        return true;
    }
    auto it = virtualDown_.find(keyName);
    if (it == virtualDown_.end()) return false;
    Point c = it->second;
    virtualDown_.erase(it);
    touch(TouchPhase::Ended, c.x, c.y, virtualTouchId(keyName));
    return true;
}

void Input::bindVirtualButton(const std::string& keyName, const DisplayObjectPtr& obj) {
    if (obj) virtualButtons_[keyName] = obj;
    else unbindVirtualButton(keyName);
}

void Input::unbindVirtualButton(const std::string& keyName) { virtualButtons_.erase(keyName); }

DisplayObjectPtr Input::virtualButton(const std::string& keyName) const {
    auto it = virtualButtons_.find(keyName);
    if (it == virtualButtons_.end()) return nullptr;
    auto obj = it->second.lock();
    return obj && !obj->isRemoved() ? obj : nullptr;
}

std::string keyNameForSdlKey(int sdlKeycode) {
    // Arrows and WASD give the same names, so either set drives the same virtual button.
    switch (sdlKeycode) {
        case SDLK_LEFT:
        case SDLK_a: return "left";
        case SDLK_RIGHT:
        case SDLK_d: return "right";
        case SDLK_UP:
        case SDLK_w: return "up";
        case SDLK_DOWN:
        case SDLK_s: return "down";
        case SDLK_SPACE:
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return "action";
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return "back";
        default: break;
    }
    const char* name = SDL_GetKeyName(static_cast<SDL_Keycode>(sdlKeycode));
    return name ? std::string(name) : std::string();
}

}  // namespace engine
