// The railway wood: rails, a child's backpack, and the tunnel's mouth. Walking far enough into the
// mouth carries the whole wood to the left while it fades to black, and the tunnel follows.
#include "chapters/cap4/cap4.h"
#include "chapters/cap4/cap4_props.h"
#include "shell/scene_registry.h"
#include "shell/util_frame.h"
#include "shell/util_hotspots.h"

namespace {

using namespace cap4::lines;

constexpr double kAlmostBlack = 0.1;
constexpr double kIntoTheMouth = 100;  // past the mouth's left edge
constexpr double kSlide = 150;
constexpr double kTunnelWalkMs = 2000;

class Cap4LagoBinari : public cap4::Room<> {
protected:
    void buildSet() override {
        const double cx = engine::centerX(), cy = engine::centerY(), W = engine::contentWidth();
        bg = image("img/forrestHorrorBg.png", cx, cy);
        bg->name = "railwayWoodBg";
        cap4::tree(back(), bg, 100, 0.9, true, kAlmostBlack);
        cap4::bush(back(), bg, cx - 50, kAlmostBlack, 0.7);
        cap4::bush(back(), bg, cx + 100, kAlmostBlack, 0.7);
        standing("img/binari.png", 25)->name = "rails";
        backpack_ = standing("img/zainetto.png", 100);
        backpack_->name = "backpack";
        cap4::tree(fore(), bg, 200, 1.1, false, kAlmostBlack);
        mouth_ = standing("img/tunnel.png", W - 100, 0, fore());
        mouth_->name = "tunnelMouth";
        standing("img/tunnel.png", W + 70, 0, fore())->name = "tunnelBeyond";
        cap4::edgeBushes(fore(), bg, kAlmostBlack, W - 25);
        cap4::bush(fore(), bg, cx, kAlmostBlack);
    }

    void addHotspots() override { examine(backpack_, kBackpack); }

    // Line 768 as he walks in, always from the left; the tap after it lets him walk.
    void enter() override {
        personaggi::makeComingFrom("l", hero, bg);
        startRun(kRailsArrival);
    }
    void script() override { endRunAfter(kRailsArrival); }

    void everyFrame() override {
        if (tunnelWalk_ || !hero) return;
        if (hero->x <= mouth_->x - mouth_->width() / 2 + kIntoTheMouth) return;
        tunnelWalk_ = true;
        for (const auto& layer : {back(), front(), fore()}) tween(layer, {{"x", layer->x - kSlide}}, kTunnelWalkMs);
        fadeToBlackThen(kTunnelWalkMs, [this] { leaveTo(cap4::kTunnel); });
    }

private:
    std::shared_ptr<engine::ImageObject> backpack_, mouth_;
    bool tunnelWalk_ = false;
};

}  // namespace

BRINDLEMOOR_SCENE(cap4::kRailwayWood.name, Cap4LagoBinari);
