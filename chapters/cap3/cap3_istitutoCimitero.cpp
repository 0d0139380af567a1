// The cemetery's gate: an arch over the way into the graves (the hills) with its old motto, a
// bench by the wall and a newspaper someone left on it. The custodian's shed lies to the left.
// Muddy shoes leave prints all visit.
#include "chapters/cap3/cap3.h"
#include "shell/scene_registry.h"
#include "shell/util_frame.h"
#include "shell/util_weather.h"

namespace {

using namespace cap3::lines;

class Cap3IstitutoCimitero : public cap3::Room<> {
protected:
    void buildSet() override {
        const double W = engine::contentWidth(), cx = engine::centerX(), cy = engine::centerY();
        bg = image("img/ingressoCimitero.png", cx, cy);
        bg->name = "cemeteryBg";
        bg->xScale = -1;
        // The motto over the arch reads the same in every language.
        engine::TextOptions o;
        o.text = "\u271F Memento mori \u271F";
        o.font = "MinecraftCimitero";
        o.fontSize = 20;
        o.width = 200;
        o.align = engine::TextAlign::Center;
        auto motto = engine::newText(back().get(), o, cx, cy - 65);
        motto->name = "motto";
        motto->setFillColor(0, 0, 0);
        motto->alpha = 0.5;
        bench_ = image("img/panchina.png", W - 50, util::bottom() - 35);
        bench_->name = "bench";
        bench_->xScale = bench_->yScale = 0.8;
        paper_ = image("img/newspaper.png", bench_->x - 30, bench_->y);
        paper_->name = "newspaper";
    }

    void addHotspots() override {
        exitTo(30, cap3::kShed, false)->fields["name"] = "toShed";
        exitTo(engine::centerX(), cap3::kHills, false)->fields["name"] = "toHills";
        examine(util::makeHotspot(engine::contentWidth() - 80), kNewspaper)->fields["name"] = "newspaper";
    }

    double heroFloorOffset() const override { return -5; }
    void addCompanions() override { dirtyShoes_ = cap3::kDirtyShoes.isSet(); }

    // From the hills he comes out under the arch and steps left of it.
    std::vector<play::Entrance> entrances() const override {
        return {{cap3::kShed, "l"}, {cap3::kHills, "r", -engine::centerX()}};
    }

    void everyFrame() override {
        if (dirtyShoes_) util::createPrints(hero, back());
    }

    void teardown() override { util::destroyPrints(); }

private:
    std::shared_ptr<engine::ImageObject> bench_, paper_;
    bool dirtyShoes_ = false;
};

}  // namespace

BRINDLEMOOR_SCENE(cap3::kCemetery.name, Cap3IstitutoCimitero);
