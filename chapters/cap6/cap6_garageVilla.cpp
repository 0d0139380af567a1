// The villa's garage, reached from the yard inside the gate: fresh tyre marks, gravel swept out
// to the front door, and a metal cabinet that will not open.
#include <memory>

#include "chapters/cap6/cap6.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_hotspots.h"

namespace {

using namespace cap6::lines;

class Cap6GarageVilla : public cap6::GroundsRoom<> {
protected:
    void buildSet() override {
        bg = image("img/garageVillona.png", engine::centerX(), engine::centerY());
        bg->name = "garage";
        util::endark(back(), 0.5);
    }

    void addHotspots() override {
        const double cx = engine::centerX();
        exitTo(engine::contentWidth() - 30, cap6::kVillaGate, false);
        examine(util::makeHotspot(cx + 10), kGarageTracks, [](util::Hotspot&) { cap6::kGarageVisited.set(); });
        auto cabinet = examine(util::makeHotspot(cx - 150), kGarageCabinet);
        cabinet->makeSound = [] { util::playSoundEffect("locker", 0); };
    }

    void groundsCompanions() override { top()->insert(alert); }

    std::vector<play::Entrance> entrances() const override { return {{cap6::kVillaGate, "r"}}; }
};

}  // namespace

BRINDLEMOOR_SCENE(cap6::kGarage.name, Cap6GarageVilla);
