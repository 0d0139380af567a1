/*
 * Gives a chapter card its picture and the timer that leads to the chapter's first scene. When
 * that scene is registered the title-card base runs the timer; otherwise buildCard starts one
 * here, so a card that opens at once does not get both. A card that opens later calls
 * startCardTimer itself.
 */
#include "menus/chapter_card.h"

#include "engine/engine.h"
#include "shell/util_frame.h"

namespace menus {

bool ChapterCard::firstSceneBuilt() const { return engine::scenes().isRegistered(firstScene()); }

void ChapterCard::buildCard(const engine::GroupPtr& group) {
    buildPicture(group);
    if (opensAtOnce() && !firstSceneBuilt()) startCardTimer();
}

bool ChapterCard::leaveTimerAtOnce() const { return opensAtOnce() && firstSceneBuilt(); }

void ChapterCard::startCardTimer(double ms) {
    if (firstSceneBuilt()) {
        startLeaveTimer(ms);
        return;
    }
    std::weak_ptr<int> alive = alive_;
    const std::string next = firstScene();
    util::makeTimer(ms, [alive, next, this] {
        // alive is tested first, because isDestroyed may not be called on a card that is gone.
        if (!alive.lock() || isDestroyed()) return;
        engine::scenes().gotoScene(next);  // not there: one console line, and the card stays
    });
}

std::shared_ptr<engine::Filter> ChapterCard::sepia(const engine::DisplayObjectPtr& obj, double from, double to,
                                                   double ms) {
    if (!obj) return nullptr;
    auto f = engine::makeFilter(engine::FilterKind::Sepia);
    f->setParam("intensity", from);
    obj->setFilter(f);
    // With ms 0 the filter stays at from, and to is ignored.
    if (ms > 0) {
        engine::TweenOptions o;
        o.time = ms;
        engine::transitions().to(f, {{"intensity", to}}, o);
    }
    return f;
}

}  // namespace menus
