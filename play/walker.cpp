// The walking controls: the arrows, the march over the walkers list, and the step sound.
#include "play/walker.h"

#include <algorithm>

#include "engine/sheets.h"
#include "engine/engine.h"
#include "play/fields.h"
#include "shell/lifetime.h"
#include "shell/util_audio.h"
#include "shell/util_frame.h"

namespace walker {

namespace {

constexpr double kDefaultSpeed = 3;
constexpr double kDefaultLimitL = 20;

// The values index the two-element arrays of State, so they must stay 0 and 1.
enum Side { kLeft = 0, kRight = 1 };

struct State {
    bool built = false;
    std::shared_ptr<engine::SpriteObject> arrows[2];
    bool hooked[2] = {false, false};          // the march listens to this arrow
    bool heldByMarch[2] = {false, false};     // the march counts this arrow as pressed
    WalkerListPtr list = std::make_shared<WalkerList>();
    int march = 0;
    std::optional<std::string> held;          // the arrow a touch rests on, whatever the flags say
    double limitL = kDefaultLimitL;
    double limitR = 0;
    bool soundOn = true;
    bool vertical = false;
    // 0 means no listener was added, and release then removes none.
    int frameListener = 0;
    // Weak pointers, so that registering a callback does not keep a removed walker alive.
    std::vector<std::pair<std::weak_ptr<engine::DisplayObject>, std::function<void()>>> onTurned;

    // The arrows leave the stage, their keys and the march the engine; the public fields go back.
    void release() {
        // The state can be dropped when no engine is left; the listener and the key bindings are
        // then not touched.
        if (engine::Engine::exists()) {
            if (frameListener) engine::eng().removeFrameListener(frameListener);
            auto& in = engine::input();
            for (const char* k : {"left", "right", "up", "down"}) in.unbindVirtualButton(k);
        }
        for (auto& a : arrows)
            if (a) a->removeSelf();
        // These two are namespace variables, not members of State, so dropping the state would
        // leave them at their last values.
        canWalk = false;
        joystickOn = true;
    }
};

State& st() { return game::untilReset<State>(); }

void ensure();

int directionOf(Side side) { return side == kLeft ? -1 : 1; }

void showSequence(const std::shared_ptr<engine::SpriteObject>& s, const std::string& name) {
    if (!s) return;
    s->setSequence(name);
    s->play();
}

// Runs the callback set for obj, or does nothing when there is none. setOnTurned edits the table
// this loop walks, so the call waits until the loop is over.
void callOnTurned(const engine::DisplayObjectPtr& obj) {
    // A copy: the callback may set another one.
    std::function<void()> fn;
    for (auto& [weak, f] : st().onTurned)
        if (weak.lock() == obj) fn = f;
    if (fn) fn();
}

// Step 3 of the march handler: the arrow counts as pressed, the walkers turn and walk.
void press(Side side) {
    auto& s = st();
    s.heldByMarch[side] = true;
    s.march = directionOf(side);
    showSequence(s.arrows[side], "on");
    // The copied pointers also keep each walker alive until the loop ends, even if a callback
    // takes it off the list.
    const WalkerList entries = *s.list;  // a callback may change the room's list
    for (const auto& e : entries) {
        if (!e) continue;
        const bool disabled = play::flag(e, "walkingDisabled");
        if (!disabled && !play::flag(e, "noTurn")) {
            const std::string dir = play::text(e, "dir");
            const std::string want = side == kLeft ? "l" : "r";
            const std::string away = side == kLeft ? "r" : "l";
            // Only an entry facing the other way is mirrored, so a second press the same way does
            // not flip it back. On a left press an entry with dir "r" and xScale 0.8 gets dir "l"
            // and xScale -0.8. An entry whose dir is neither "l" nor "r" is left alone. The new
            // dir is stored before the callback runs, so the callback reads the new facing.
            if (dir == away) {
                e->xScale *= -1;
                play::setText(e, "dir", want);
                callOnTurned(e);
            }
        }
        auto sprite = std::dynamic_pointer_cast<engine::SpriteObject>(e);
        if (!disabled && !play::flag(e, "fixedSequence") && sprite)
            showSequence(sprite, play::flag(e, "light") ? "walkLight" : play::text(e, "prefix") + "walk");
        // Undoes the hiding done in stop, even for an entry with walkingDisabled.
        if (play::flag(e, "hideWhenSteady")) e->alpha = 1;
    }
}

// Turns one arrow's touch into a start or a stop of the march. arrowTouch calls it for real
// touches and simulateGoThere for a made-up one, so both obey joystickOn and canWalk.
void marchHandler(Side side, const engine::TouchEvent& e) {
    auto& s = st();
    if (!joystickOn) return;  // the touch is lost
    if (!canWalk) {
        stop();
        return;
    }
    const bool began = e.phase == engine::TouchPhase::Began;
    const bool moved = e.phase == engine::TouchPhase::Moved;
    // A finger that slides onto the arrow starts the march without a Began. While the arrow counts
    // as held, further moves are skipped, or each would restart the walk sequence. Because stop
    // clears heldByMarch, a finger still resting there starts the march again with its next move
    // once walking is allowed.
    if (began || (moved && !s.heldByMarch[side])) {
        press(side);
    } else if (e.phase == engine::TouchPhase::Ended || e.phase == engine::TouchPhase::Cancelled) {
        // Releasing an arrow stops only its own march. With left held and right pressed after it,
        // march is 1; letting go of left (-1) clears just its held mark and the walkers go on to
        // the right.
        if (s.march == directionOf(side)) stop();
        s.heldByMarch[side] = false;
    }
}

// The one listener of each arrow: its look and the held-arrow tracking always, then the march
// while it is hooked on this arrow.
bool arrowTouch(Side side, const engine::TouchEvent& e) {
    auto& s = st();
    auto self = s.arrows[side];
    if (!self) return false;
    switch (e.phase) {
        case engine::TouchPhase::Began:
        case engine::TouchPhase::Moved:
            showSequence(self, "on");
            engine::input().setFocus(self, e.id);  // this arrow, not the other, follows the finger
            // Recorded before the hook is looked at, so simulateGoThere can later start a march
            // from a press the march did not hear.
            s.held = side == kLeft ? "l" : "r";
            break;
        case engine::TouchPhase::Ended:
        case engine::TouchPhase::Cancelled:
            showSequence(self, "off");
            engine::input().setFocus(nullptr, e.id);
            s.held.reset();
            break;
    }
    if (s.hooked[side]) marchHandler(side, e);
    return true;
}

// The per-frame mover.
void mover() {
    // Moves the walkers by one step for this frame; it only reads march, which press and stop set.
    // The sound is asked for on every marching frame.
    auto& s = st();
    if (!canWalk || !util::isInPopupGameMode || s.march == 0) return;
    playWalkSound(0);
    const double d = s.march;
    // Nothing below calls out of the module, so the list is walked in place (no copy a frame).
    for (const auto& e : *s.list) {
        if (!e) continue;
        // Defaults are copied once: later changes of limitL and limitR reach only entries that
        // have not marched yet.
        if (!play::has(e, "customLimitR")) play::setNumber(e, "customLimitR", s.limitR);
        if (!play::has(e, "customLimitL")) play::setNumber(e, "customLimitL", s.limitL);
        if (!play::has(e, "customSpeed")) play::setNumber(e, "customSpeed", kDefaultSpeed);
        const double speed = play::number(e, "customSpeed", kDefaultSpeed);
        const double lo = play::number(e, "customLimitL", s.limitL);
        const double hi = play::number(e, "customLimitR", s.limitR);
        const bool disabled = play::flag(e, "walkingDisabled");
        if (!disabled && !play::flag(e, "stay")) {
            const double nx = e->x + d * speed;
            // Both bounds are exclusive and a step is taken whole or not at all. With lo 20 and
            // speed 3, an entry at x 22 would land on 19, so it stays at 22.
            if (nx > lo && nx < hi) e->x = nx;  // stops short of the bound rather than reaching it
        }
        // Uses the same bounds and sign for y, so the left arrow (-1) moves the entry up. An entry
        // that should move only in y needs "stay" as well, because the x step above is separate.
        if (!disabled && play::flag(e, "verticalController")) {
            const double ny = e->y + d * speed;
            if (ny > lo && ny < hi) e->y = ny;
        }
        if (!disabled && play::flag(e, "circolarController")) e->rotation += d * speed;
    }
}

// Both arrows must exist already. On a canvas 560 wide they stand at x 80 and 480.
void placeArrows() {
    auto& s = st();
    const double w = engine::contentWidth(), h = engine::contentHeight();
    s.arrows[kLeft]->x = w / 7;
    s.arrows[kRight]->x = 6 * w / 7;
    s.arrows[kLeft]->y = s.arrows[kRight]->y = h - 30;
    s.arrows[kLeft]->rotation = s.vertical ? 180 : 90;
    s.arrows[kRight]->rotation = s.vertical ? 0 : 270;
}

// The keys press the arrows as a finger would.
void bindKeys() {
    // The pair for the other orientation is unbound first; otherwise its keys would go on pressing
    // the arrows after a switch.
    auto& s = st();
    auto& in = engine::input();
    if (s.vertical) {
        in.unbindVirtualButton("left");
        in.unbindVirtualButton("right");
        in.bindVirtualButton("up", s.arrows[kLeft]);
        in.bindVirtualButton("down", s.arrows[kRight]);
    } else {
        in.unbindVirtualButton("up");
        in.unbindVirtualButton("down");
        in.bindVirtualButton("left", s.arrows[kLeft]);
        in.bindVirtualButton("right", s.arrows[kRight]);
    }
}

std::shared_ptr<engine::SpriteObject> makeArrow(Side side) {
    auto sheet = engine::loadSheet("img/red_arrow.png");
    std::vector<engine::Sequence> seqs(3);
    seqs[0].name = "off";
    seqs[0].frames = {1};
    seqs[1].name = "on";
    seqs[1].frames = {2};
    seqs[2].name = "disabled";
    seqs[2].frames = {2, 1};
    seqs[2].time = 250;
    seqs[2].loopCount = 1;
    auto a = engine::newSprite(nullptr, sheet, seqs);
    a->name = side == kLeft ? "tastoLeft" : "tastoRight";
    a->xScale = a->yScale = 0.8;
    a->setFillColor(1, 1, 0.8);
    play::setText(a, "dir", side == kLeft ? "l" : "r");
    // The listener captures the side, not the arrow, so the sprite holds no pointer to itself;
    // arrowTouch looks the arrow up in the state.
    a->addTouchListener([side](const engine::TouchEvent& e) { return arrowTouch(side, e); });
    return a;
}


void ensure() {
    auto& s = st();
    if (s.built) return;
    // Set before the work, so that a call coming back here during the build returns at once
    // instead of building a second pair.
    s.built = true;
    // Depends on the canvas width, so it is filled in here and not by an initializer in State. The
    // key bindings further down need the arrows made first.
    s.limitR = defaultLimitR();
    s.arrows[kLeft] = makeArrow(kLeft);
    s.arrows[kRight] = makeArrow(kRight);
    placeArrows();
    bindKeys();
    s.frameListener = engine::eng().addFrameListener(mover);
    util::initWalkingSound();
}

}  // namespace

// The reference points into the state, so it must not be kept past a reset.
double& limitL() {
    ensure();
    return st().limitL;
}

double& limitR() {
    ensure();
    return st().limitR;
}

double defaultLimitL() { return kDefaultLimitL; }
double defaultLimitR() { return engine::contentWidth() - 20.0; }

std::shared_ptr<engine::SpriteObject> tastoLeft() {
    ensure();
    return st().arrows[kLeft];
}

std::shared_ptr<engine::SpriteObject> tastoRight() {
    ensure();
    return st().arrows[kRight];
}

void createWalk(const WalkerListPtr& list) {
    ensure();
    auto& s = st();
    // Set directly rather than through stop, so the walkers of the previous list keep the sequence
    // they are playing.
    s.march = 0;
    // The list is never null, which lets the loops in press, stop and the mover use it unchecked.
    s.list = list ? list : std::make_shared<WalkerList>();
    enableWalk();
    s.hooked[kLeft] = s.hooked[kRight] = true;
}

WalkerListPtr createWalk(std::initializer_list<engine::DisplayObjectPtr> objects) {
    auto list = std::make_shared<WalkerList>(objects);
    createWalk(list);
    return list;
}

void destroywalker() {
    ensure();
    auto& s = st();
    // Must come before the list is replaced, so that the departing walkers get their standing
    // sequence.
    stop();
    disableWalk();
    s.hooked[kLeft] = s.hooked[kRight] = false;
    // A new list rather than a clear, because the vector may belong to the room that handed it
    // over.
    s.list = std::make_shared<WalkerList>();
    s.limitL = defaultLimitL();
    s.limitR = defaultLimitR();
    joystickOn = true;
}

void enableWalk() {
    ensure();
    canWalk = true;
}

void disableWalk() {
    ensure();
    canWalk = false;
    stop();
}

// Leaves held alone, so simulateGoThere can resume the march while the finger still rests on the
// arrow. Entries with walkingDisabled are put in their standing sequence too.
void stop() {
    ensure();
    auto& s = st();
    s.march = 0;
    const WalkerList entries = *s.list;
    for (const auto& e : entries) {
        if (!e) continue;
        auto sprite = std::dynamic_pointer_cast<engine::SpriteObject>(e);
        if (sprite && !play::flag(e, "fixedSequence"))
            showSequence(sprite, play::flag(e, "light") ? "stayLight" : play::text(e, "prefix") + "stay");
        if (play::flag(e, "hideWhenSteady")) e->alpha = 0;
    }
    s.heldByMarch[kLeft] = s.heldByMarch[kRight] = false;
}

int isMarching() { return st().march; }

void simulateGoThere() {
    ensure();
    auto& s = st();
    if (!s.held) return;
    const Side side = *s.held == "l" ? kLeft : kRight;
    // Goes to marchHandler and not arrowTouch, because the made-up event carries no real touch id
    // to focus on. Began makes it a fresh press even if the arrow already counts as held.
    if (!s.hooked[side]) return;  // the march does not listen to that arrow (no walking back)
    engine::TouchEvent e;
    e.phase = engine::TouchPhase::Began;
    marchHandler(side, e);
}

void destroyLeft() {
    stop();
    // The arrow still lights up and is still tracked as held; only the march stops hearing it.
    st().hooked[kLeft] = false;
}

void createLeft() {
    ensure();
    st().hooked[kLeft] = true;
}

void playWalkSound(int repeats) {
    if (st().soundOn) util::playWalkSound(repeats);
}

void setSoundOn(bool on) { st().soundOn = on; }
bool isSoundOn() { return st().soundOn; }

void setArrowOrientation(bool vertical) {
    ensure();
    st().vertical = vertical;
    placeArrows();
    bindKeys();
}

bool isVertical() { return st().vertical; }

void setOnTurned(const engine::DisplayObjectPtr& obj, std::function<void()> fn) {
    if (!obj) return;
    auto& table = st().onTurned;
    // Removes the old callback of obj, so each object has at most one, and on the same pass drops
    // entries whose object is gone.
    std::erase_if(table, [&](const auto& p) {
        auto o = p.first.lock();
        return !o || o == obj;
    });
    if (fn) table.emplace_back(obj, std::move(fn));
}

// The reference follows later createWalk calls; copy the pointer to hold on to the present list.
const WalkerListPtr& walkers() {
    ensure();
    return st().list;
}

std::optional<std::string> heldArrow() { return st().held; }

}  // namespace walker
