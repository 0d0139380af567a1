// The crypt seen from outside: a squat stone tomb-house among cypresses at the end of the hills,
// its iron gate shut. A dead end: the only way is back to the hills. Examining the gate is what
// the courtyard's centre door waits for. Muddy shoes leave prints all visit.
#include "chapters/cap3/cap3.h"
#include "play/fields.h"
#include "shell/scene_registry.h"
#include "shell/util_frame.h"
#include "shell/util_hotspots.h"
#include "shell/util_weather.h"

namespace cap3 {

using namespace lines;

namespace {

// A cloud drifting right, back to where it started once it is past the right edge + 100.
struct Cloud {
    std::shared_ptr<engine::ImageObject> img;
    double startX;
};

class Crypt : public Room<> {
protected:
    void buildSet() override {
        const double W = engine::contentWidth(), cx = engine::centerX(), cy = engine::centerY();
        bg = image("img/hillsBg.png", cx, cy);
        bg->name = "cryptBg";
        bg->xScale = -1;
        image("img/cipressi.png", cx - 30, cy - 20)->name = "cypresses";
        struct Start {
            double x, above, scale;
            bool mirrored;
        };
        for (const Start& s : {Start{-50, 70, 1, false}, Start{-300, 50, 0.5, false}, Start{-550, 75, 1, true}}) {
            auto c = image("img/cloud.png", s.x, cy - s.above);
            c->name = "cryptCloud";
            c->xScale = s.mirrored ? -s.scale : s.scale;
            c->yScale = s.scale;
            clouds_.push_back({c, s.x});
        }
        auto hills = image("img/hills.png", cx, cy);
        hills->name = "cryptHills";
        hills->xScale = -1;
        standing("img/cripta.png", W - 100)->name = "crypt";
        // In front of the hero.
        standing("img/croceCimitero.png", 200, 1, newLayer())->name = "cross";
    }

    void addHotspots() override {
        exitTo(30, kHills, false)->fields["name"] = "toHills";
        // The gate clangs as he tries it; from then on the institute's centre door gives.
        examine(util::makeHotspot(engine::contentWidth() - 150), kCryptGate, [](util::Hotspot&) { kCryptSeen.set(); })
            ->fields["name"] = "cryptGate";
    }

    void script() override {
        before(kCryptGate, [] { util::playSoundEffect("ironGateClose", 0); });
    }

    double heroFloorOffset() const override { return -5; }
    void addCompanions() override {
        dirtyShoes_ = kDirtyShoes.isSet();
        play::setNumber(hero, "customLimitR", engine::contentWidth() - 150);
    }

    // He always walks in from the left: the hills are the only way here.
    std::vector<play::Entrance> entrances() const override { return {{prev, "l"}}; }

    void everyFrame() override {
        if (dirtyShoes_) util::createPrints(hero, back());
        for (auto& c : clouds_) {
            c.img->x += 1;
            if (c.img->x >= engine::contentWidth() + 100) c.img->x = c.startX;
        }
    }

    void teardown() override {
        util::destroyPrints();
        util::stopAnimals();
    }

private:
    std::vector<Cloud> clouds_;
    bool dirtyShoes_ = false;
};

}  // namespace
}  // namespace cap3

BRINDLEMOOR_SCENE(cap3::kCrypt.name, cap3::Crypt);
