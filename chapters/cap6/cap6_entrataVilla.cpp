// The villa's front door, reached through the hole in the fence. A pot plant hides a paper under
// its leaves; once the garage has been seen, a heap of stones by the step hides the spare key.
// The key opens the door to the hall. The right edge leads into the yard inside the gate.
#include <memory>

#include "chapters/cap6/cap6.h"
#include "chapters/cap6/cap6_piantaGame.h"
#include "chapters/cap6/cap6_sassiGame.h"
#include "play/inventario.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_hotspots.h"

namespace {

using namespace cap6::lines;

// The puzzles form a chain kept in saved flags: the solved plant enables the stones, and the
// stones give the key for the door. addHotspots() reads the flags when the room is built, while
// the callbacks set them and also change the live hotspots, so both places must agree.
class Cap6EntrataVilla : public cap6::GroundsRoom<> {
protected:
    void buildSet() override {
        // Cleared on entry and set again just before leaving by the right edge, so leaving this
        // room another way doesn't set it.
        cap6::kIntoVillaGate.set(false);
        bg = image("img/portoneBg.png", engine::centerX(), engine::centerY());
        bg->name = "villaDoor";
        util::endark(back(), 0.5);
        doorZone_ = engine::newRect(back().get(), engine::centerX(), util::bottom() - 50, 80, 120);
        doorZone_->name = "frontDoor";
        doorZone_->setFillColor(0, 0, 0);
        doorZone_->alpha = 0.01;
    }

    void addHotspots() override {
        const double cx = engine::centerX();
        exitTo(30, cap6::kVillaSide, false);
        exitAt(engine::contentWidth() - 30, [this] {
            cap6::kIntoVillaGate.set();
            leaveTo(cap6::kVillaGate);
        });
        if (!cap6::kPlantDone.isSet()) {
            plant_ = examine(util::makeHotspot(cx - 120), kPlant, [this](util::Hotspot&) {
                // The check keeps a second tap from restarting a puzzle that is already open.
                if (!piantaGame::isShowing()) piantaGame::show([this] { plantSolved(); });
            });
            plant_->fields["name"] = "plant";
        }
        // Read once, as the hotspots are made. Without the garage visit stones_ stays null, which
        // is why the callbacks test it.
        if (cap6::kGarageVisited.isSet() && !cap6::kStonesKeyTaken.isSet()) {
            stones_ = examine(util::makeHotspot(cx + 90), kStones, [this](util::Hotspot&) {
                if (!sassiGame::isShowing()) sassiGame::show([this] { stonesSolved(); });
            });
            stones_->fields["name"] = "stones";
            // The stones can be there before the plant is solved but don't react yet;
            // plantSolved() enables them in place.
            stones_->disabled = !cap6::kPlantDone.isSet();
        }
        door_ = util::createSmartItem(
            -1, [this](int id) { say(id); }, *hotspots, util::makeHotspot(doorZone_), {kDoorLocked, kKeyTurns}, {}, {},
            [this](int, const util::InventarioItem&) { doorOpens(); }, cap6::kFrontDoor.key, {},
            {util::Reaction{cap6::kModernKey.name, true, kKeyTurns, [] { util::playSoundEffect("doorOpened", 0); }}});
        // A value of 2 or more means the door was opened before, so it is set up as open at once
        // and needs no key again.
        if (cap6::kFrontDoor.asInt() >= 2)
            doorOpens();
        else
            door_->makeSound = [] { util::playDoorClosed(); };
    }

    std::vector<play::Entrance> entrances() const override {
        return {{cap6::kVillaSide, "l"}, {cap6::kVillaGate, "r"}};
    }

private:
    // Runs after the key is used and also on a later visit, so it must work with nothing but
    // door_, which has to exist by then. It drops the closed-door sound and makes the door lead
    // on.
    void doorOpens() {
        door_->makeSound = nullptr;
        door_->changeScene = [this](util::Hotspot&) { leaveTo(cap6::kHall); };
    }

    void plantSolved() {
        say(kPlantSolved);
        cap6::kPlantDone.set();
        // The hotspot goes now, and the flag keeps it from being made on the next visit. The
        // pointer is emptied so that nothing uses the removed spot.
        if (plant_) removeHotspot(plant_, true);
        plant_ = nullptr;
        if (stones_) stones_->disabled = false;
    }

    // The flag is set together with the gift, so the key can't be handed out again on a later
    // visit.
    void stonesSolved() {
        say(kStonesSolved);
        inventario::addItem(cap6::kModernKey.record(), false);
        cap6::kStonesKeyTaken.set();
        if (stones_) removeHotspot(stones_, true);
        stones_ = nullptr;
    }

    std::shared_ptr<engine::RectObject> doorZone_;
    util::HotspotPtr plant_, stones_, door_;
};

}  // namespace

BRINDLEMOOR_SCENE(cap6::kVillaDoor.name, Cap6EntrataVilla);
