// Eliseo's chest: the popup's mouths and the rule of their flips.
#include "chapters/cap4/cap4_forziere.h"

#include <array>
#include <vector>

#include "engine/engine.h"
#include "engine/sheets.h"
#include "play/popup_game.h"
#include "shell/util_audio.h"
#include "shell/util_widgets.h"

namespace {

constexpr int kMouths = 5;
constexpr double kNarrow = 600;  // below this canvas width the mouths are drawn at half size

// The mouths each tap drags along, 1-based as the player counts them from the left.
const std::array<std::vector<int>, kMouths> kDependents = {{{5}, {4}, {1, 2}, {1, 5}, {2}}};

// Each mouth has a flag in opened_ and a sprite in mouths_ at the same index, counted from 0,
// while callers and kDependents count from 1. A tap changes the flags through flip, which redraws
// each mouth it changes, and then the flags alone decide whether the chest is solved.
class Forziere : public play::PopupGame {
public:
    // The row is laid out for the canvas as it is when the chest is first opened.
    Forziere() : PopupGame(Restore::AtOnce), width_(engine::contentWidth()) {}

    void show(std::function<void()> onSolved) {
        onSolved_ = std::move(onSolved);
        engine::GroupPtr g = open();
        auto back = util::createNewImage("img/sfonfoGiocoForziere.png", engine::centerX(), engine::centerY(), g);
        back->name = "chestPuzzleBack";
        const double scale = width_ < kNarrow ? 0.5 : 1;
        for (int i = 0; i < kMouths; ++i) {
            // The sequence names must match the ones showState picks: frame 2 is the shut mouth,
            // frame 1 the open one.
            auto m = engine::newSprite(g.get(), "img/boccaForziere.png",
                                       {engine::seq("false", {2}, 0, 1), engine::seq("true", {1}, 0, 1)});
            m->name = "mouth" + std::to_string(i + 1);
            // The 6 is kMouths + 1, which leaves equal margins: at a width of 600 the mouths stand
            // at 100, 200, 300, 400 and 500.
            m->x = width_ * (i + 1) / 6;
            m->y = engine::centerY();
            m->xScale = m->yScale = scale;
            mouths_[static_cast<size_t>(i)] = m;
            // The flag outlives the popup, so it is cleared here, before showState reads it.
            opened_[static_cast<size_t>(i)] = false;
            showState(i);
            m->addTapListener([this, i](const engine::TapEvent&) {
                tapped(i);
                return true;
            });
        }
        addExitButton();
    }

    // The isShowing test matters because onRemoved leaves the flags of the last game in opened_.
    bool isOpen(int mouth) const {
        if (!isShowing() || mouth < 1 || mouth > kMouths) return false;
        return opened_[static_cast<size_t>(mouth - 1)];
    }
    std::shared_ptr<engine::SpriteObject> mouth(int mouth) const {
        if (!isShowing() || mouth < 1 || mouth > kMouths) return nullptr;
        return mouths_[static_cast<size_t>(mouth - 1)];
    }

private:
    void showState(int i) {
        if (auto& m = mouths_[static_cast<size_t>(i)]) m->setSequence(opened_[static_cast<size_t>(i)] ? "true" : "false");
    }

    void flip(int i) {
        opened_[static_cast<size_t>(i)] = !opened_[static_cast<size_t>(i)];
        showState(i);
    }

    // Tied mouths are flipped directly, not tapped, so their own ties don't follow. From all shut,
    // tapping 2 opens 2 and 4; tapping 3 then opens 3 and 1 but shuts 2; tapping 5 opens 5 and 2,
    // and all five stand open.
    void tapped(int i) {
        if (!acceptsInput()) return;
        util::playSoundEffect("click", 0);
        flip(i);
        for (int d : kDependents[static_cast<size_t>(i)]) flip(d - 1);
        for (bool o : opened_)
            if (!o) return;
        solved(onSolved_);
        util::playSoundEffect("cigolio", 0);
    }

    // Drops the sprites and the callback, with whatever it captured; show sets both again.
    void onRemoved() override {
        mouths_ = {};
        onSolved_ = nullptr;
    }

    double width_;
    std::function<void()> onSolved_;
    std::array<std::shared_ptr<engine::SpriteObject>, kMouths> mouths_{};
    std::array<bool, kMouths> opened_{};
};

Forziere& get() { return play::popupInstance<Forziere>(); }

}  // namespace

namespace forziereGame {

bool isShowing() { return get().isShowing(); }
void show(std::function<void()> onSolved) { get().show(std::move(onSolved)); }
void hide() { get().hide(); }
bool isOpen(int mouth) { return get().isOpen(mouth); }
std::shared_ptr<engine::SpriteObject> mouth(int mouth) { return get().mouth(mouth); }

}  // namespace forziereGame
