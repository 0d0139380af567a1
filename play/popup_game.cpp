// The popup puzzle base: the overlay, the close button, the two ways of closing.
#include "play/popup_game.h"

#include <algorithm>

#include "engine/engine.h"
#include "shell/util_frame.h"
#include "shell/util_widgets.h"

namespace play {

namespace {

std::vector<PopupGame*>& live() {
    static std::vector<PopupGame*> list;
    return list;
}

}  // namespace

PopupGame::PopupGame(Restore restore) : restore_(restore) { live().push_back(this); }

PopupGame::~PopupGame() {
    auto& l = live();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
    if (group_ && !group_->isRemoved()) group_->removeSelf();
    if (isShowing_) util::isInPopupGameMode = true;
}

engine::GroupPtr PopupGame::open() {
    // Opened again while its overlay is still up and no removal is pending: the old one goes now,
    // so that no overlay is left behind with nothing to remove it.
    if (isShowing_ && !hiding_ && group_) remove(group_);
    isShowing_ = true;
    hiding_ = false;
    acceptsInput_ = true;
    util::isInPopupGameMode = false;
    group_ = engine::newGroup(nullptr);
    group_->name = "popupGame";
    const double W = engine::contentWidth(), H = engine::contentHeight();
    auto layer = engine::newRect(group_.get(), engine::centerX(), engine::centerY(), W + 100, H);
    layer->name = "popupLayer";
    layer->setFillColor(0, 0, 0);
    layer->alpha = 0.8;
    layer->addTapListener([](const engine::TapEvent&) { return true; });
    layer->addTouchListener([](const engine::TouchEvent&) { return true; });
    return group_;
}

std::shared_ptr<engine::SpriteObject> PopupGame::addExitButton() {
    auto button = util::createExitButton(group_);
    if (!button) return nullptr;
    // Runs before the button's own listener, which still plays the cancel click.
    button->addTapListener([this](const engine::TapEvent&) {
        hide();
        return false;
    });
    return button;
}

void PopupGame::solved(const std::function<void()>& callback) {
    acceptsInput_ = false;
    if (callback) callback();
    hide();
}

engine::TimerHandle PopupGame::ownTimer(double ms, std::function<void(const engine::TimerEvent&)> fn, int iterations) {
    engine::TimerHandle t = util::makeTimer(ms, std::move(fn), iterations);
    if (t) ownTimers_.push_back(t);
    return t;
}

void PopupGame::hide() {
    if (!isShowing_ || hiding_) return;
    hiding_ = true;
    acceptsInput_ = false;
    stopOwnTimers();
    for (auto& t : ownTimers_)
        if (t && engine::Engine::exists()) engine::timers().cancel(t);
    ownTimers_.clear();
    if (restore_ == Restore::AtOnce) {
        isShowing_ = false;
        hiding_ = false;
        util::isInPopupGameMode = true;
    }
    engine::GroupPtr g = group_;
    std::weak_ptr<int> alive = alive_;
    auto done = [this, g, alive] {
        if (alive.expired()) {
            if (g && !g->isRemoved()) g->removeSelf();
            return;
        }
        remove(g);
        if (restore_ == Restore::Later && hiding_) {
            isShowing_ = false;
            hiding_ = false;
            util::isInPopupGameMode = true;
        }
    };
    // While the return to the menu runs no registry timer starts: the overlay goes at once.
    if (!util::makeTimer(500, done)) done();
}

void PopupGame::remove(const engine::GroupPtr& g) {
    if (g && !g->isRemoved()) g->removeSelf();
    // An older overlay going late: the puzzle opened since keeps its pieces.
    if (g != group_) return;
    group_.reset();
    onRemoved();
}

void PopupGame::dropAll() {
    for (PopupGame* p : live()) {
        for (auto& t : p->ownTimers_)
            if (t && engine::Engine::exists()) engine::timers().cancel(t);
        p->ownTimers_.clear();
        const bool had = p->isShowing_ || p->group_;
        p->isShowing_ = false;
        p->hiding_ = false;
        p->acceptsInput_ = false;
        if (p->group_) p->remove(p->group_);
        else if (had) p->onRemoved();
    }
    util::isInPopupGameMode = true;
}

}  // namespace play
