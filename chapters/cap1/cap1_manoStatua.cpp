// The statue hand: a popup over the living room. Tapping a finger flips it and the fingers tied
// to it; the hand lets go of the keys when all five are open. Only how often each finger is
// tapped matters, not the order: fingers 1, 3, 4 and the thumb an odd number of times, finger 2 an
// even number.
#include <array>
#include <memory>

#include "chapters/cap1/cap1_manoStatua.h"
#include "engine/engine.h"
#include "engine/sheets.h"
#include "play/popup_game.h"
#include "shell/util_audio.h"
#include "shell/util_frame.h"
#include "shell/util_widgets.h"

namespace {

constexpr int kFingers = 5;  // 1 to 4, then the thumb

struct FingerDef {
    const char* name;
    bool thumb;
    double dx, dyFromFloor, scale;
    std::vector<int> dependents;  // the fingers a tap on this one drags along (1-based)
};

const std::array<FingerDef, kFingers>& fingerDefs() {
    static const std::array<FingerDef, kFingers> defs = {{
        {"finger1", false, -80, -35, 0.7, {3}},
        {"finger2", false, -40, -45, 0.9, {4}},
        {"finger3", false, 0, -50, 1, {5}},
        {"finger4", false, 40, -50, 1, {1, 5}},
        {"thumb", true, 100, -35, 1, {2, 3, 1}},
    }};
    return defs;
}

class ManoStatua : public play::PopupGame {
public:
    ManoStatua() : PopupGame(Restore::AtOnce) {}

    void show(std::function<void()> onSolved) {
        onSolved_ = std::move(onSolved);
        engine::GroupPtr g = open();
        const double cx = engine::centerX(), floor = util::bottom();
        auto keys = util::createNewImage("img/keysZoom.png", cx, floor - 52, g);
        keys->name = "keysZoom";
        keys->xScale = 1.2;
        for (int i = 0; i < kFingers; ++i) {
            const FingerDef& d = fingerDefs()[static_cast<size_t>(i)];
            auto f = engine::newSprite(g.get(), d.thumb ? "img/ditopollice.png" : "img/dito.png", sequences());
            f->name = d.name;
            f->x = cx + d.dx;
            f->y = floor + d.dyFromFloor;
            f->xScale = f->yScale = d.scale;
            fingers_[static_cast<size_t>(i)] = f;
            opened_[static_cast<size_t>(i)] = false;
            showState(i);
            f->addTapListener([this, i](const engine::TapEvent&) {
                tapped(i);
                return true;
            });
        }
        addExitButton();
    }

    bool isOpen(int finger) const {
        if (!isShowing() || finger < 1 || finger > kFingers) return false;
        return opened_[static_cast<size_t>(finger - 1)];
    }

private:
    static std::vector<engine::Sequence> sequences() {
        return {engine::seq("false", {2}, 0, 1), engine::seq("true", {1}, 0, 1)};
    }

    void showState(int i) {
        auto& f = fingers_[static_cast<size_t>(i)];
        if (f) f->setSequence(opened_[static_cast<size_t>(i)] ? "true" : "false");
    }

    void flip(int i) {
        opened_[static_cast<size_t>(i)] = !opened_[static_cast<size_t>(i)];
        showState(i);
    }

    void tapped(int i) {
        if (!acceptsInput()) return;
        util::playSoundEffect("click");
        flip(i);
        for (int d : fingerDefs()[static_cast<size_t>(i)].dependents) flip(d - 1);
        for (bool o : opened_)
            if (!o) return;
        util::playSoundEffect("keys");
        solved(onSolved_);
    }

    std::function<void()> onSolved_;
    std::array<std::shared_ptr<engine::SpriteObject>, kFingers> fingers_{};
    std::array<bool, kFingers> opened_{};
};

ManoStatua& get() { return play::popupInstance<ManoStatua>(); }

}  // namespace

namespace manoStatua {

bool isShowing() { return get().isShowing(); }
void show(std::function<void()> onSolved) { get().show(std::move(onSolved)); }
void hide() { get().hide(); }
bool isOpen(int finger) { return get().isOpen(finger); }

}  // namespace manoStatua
