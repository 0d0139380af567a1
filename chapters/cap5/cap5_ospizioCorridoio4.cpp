// The fourth corridor: the door to the grandfather's room, and stairs the hero never reaches.
#include "chapters/cap5/cap5.h"
#include "chapters/cap5/cap5_ospizioCorridoi.h"
#include "engine/engine.h"
#include "play/walker.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_hotspots.h"

namespace {

class Cap5OspizioCorridoio4 : public cap5::Corridor {
protected:
    void buildSet() override { buildCorridor(false); }

    void addHotspots() override {
        auto door = util::createClosedDoor(bg, 200, hotspots.get(), back());
        door->changeScene = [this](util::Hotspot&) {
            util::playOldDoor();
            leaveTo(cap5::kGrandpa);
        };
        door->obj->name = "grandpaDoor";
    }

    void addCompanions() override {
        auto stairs = image("img/scaleOspizio.png", engine::contentWidth() - 80, engine::centerY() + 17, front());
        stairs->name = "stairs";
        // He stops at the foot of the stairs: they lead nowhere he may go.
        walker::limitR() = stairs->x - stairs->width() / 2;
    }

    void enter() override { personaggi::makeComingFrom("l", hero, bg, [this] { startWalking(); }); }

    void music() override { util::setTheme(""); }
};

}  // namespace

BRINDLEMOOR_SCENE(cap5::kCorridor4.name, Cap5OspizioCorridoio4);
