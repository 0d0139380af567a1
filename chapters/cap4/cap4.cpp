// Chapter 4's title card: the villains' photograph shrinks away as the boathouse fades in and
// takes its colours; 7000 ms after that opening, the lakeside.
#include "engine/engine.h"
#include "chapters/cap4/cap4.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"

namespace {

constexpr double kOpeningMs = 3000;
constexpr double kColourMs = 2000;

class Cap4 : public play::TitleCard {
protected:
    // Ties the card to chapter 4, while the title line, theme and first scene below supply the
    // rest of what the shared title card asks for.
    int chapter() const override { return 4; }
    int titleId() const override { return cap4::lines::kChapterTitle; }
    std::string theme() const override { return util::theme_mainXilo; }
    play::SceneId firstScene() const override { return cap4::kFirstScene; }
    // The countdown to the lakeside does not start with the card: buildCard starts it through
    // startLeaveTimer() when the 3000 ms opening ends, so dropping that call would leave the
    // countdown unstarted.
    bool leaveTimerAtOnce() const override { return false; }

    void buildCard(const engine::GroupPtr& group) override {
        const double cx = engine::centerX(), cy = engine::centerY();
        auto bg = engine::newImage(group.get(), "img/rimessaBg.png", cx, cy);
        bg->name = "cap4Background";
        bg->alpha = 0;
        // The filter is kept because the second stage drives its intensity from 1 to 0, which
        // brings out the boathouse's colours.
        auto bgSepia = sepia(bg, 1);
        auto photo = engine::newImage(group.get(), "img/fotoCattivi.png", cx, cy);
        photo->name = "cap4Photo";
        photo->xScale = photo->yScale = 2;
        sepia(photo, 0.9);

        engine::TweenOptions opening;
        opening.time = kOpeningMs;
        // onComplete is filled in only after this call, so the photo's tween alone carries it and
        // the second stage starts once, not twice.
        engine::transitions().to(bg, {{"alpha", 1}}, opening);
        // Held weakly so that the photo's own tween callback does not keep the photo alive.
        std::weak_ptr<engine::ImageObject> weakPhoto = photo;
        opening.onComplete = [this, bgSepia, weakPhoto] {
            if (isDestroyed()) return;
            engine::TweenOptions colour;
            colour.time = kColourMs;
            engine::transitions().to(bgSepia, {{"intensity", 0}}, colour);
            if (auto p = weakPhoto.lock()) engine::transitions().to(p, {{"alpha", 0}}, colour);
            startLeaveTimer();
        };
        engine::transitions().to(photo, {{"xScale", 1}, {"yScale", 1}, {"y", cy + 50}}, opening);
    }
};

}  // namespace

BRINDLEMOOR_SCENE(cap4::kTitleCard.name, Cap4);
