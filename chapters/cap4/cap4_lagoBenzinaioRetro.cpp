// The back of the petrol station: a bin with a lighter and a jerry can beside it, a crowbar at the
// far end, a poster, a coffee machine that wants a token, and the iron cellar door into the
// service station's back room. The front lies to the left.
#include "chapters/cap4/cap4.h"
#include "play/inventario.h"
#include "shell/achievements.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_frame.h"
#include "shell/util_hotspots.h"

namespace {

using namespace cap4::lines;
using ImagePtr = std::shared_ptr<engine::ImageObject>;

constexpr double kBuildingX = 50;     // the building's centre, seen from behind
constexpr double kCellarDoorX = 70;   // the building's x + 20
constexpr double kBinFromRight = 20;  // the bin, from the building's right edge

class Cap4LagoBenzinaioRetro : public cap4::StationRoom<> {
protected:
    std::string walkingSound() const override { return util::jr_walk_outside; }
    double heroFloorOffset() const override { return -2; }

    void buildSet() override {
        const double cx = engine::centerX(), cy = engine::centerY(), W = engine::contentWidth();
        const double floor = util::bottom();
        cap4::kInBackRoom.set(false);
        bg = image("img/benzinaioBg.png", cx, cy);
        bg->name = "petrolStationBackBg";
        auto building = image("img/benzinaio.png", kBuildingX, cy);
        building->name = "petrolStationBack";
        cellarDoor_ = standing("img/cellarDoor.png", kCellarDoorX, -18);
        cellarDoor_->name = "cellarDoor";
        machine_ = image("img/coffyMachine.png", cx + 50, cy + 33);
        machine_->name = "coffeeMachine";
        cup_ = image("img/coffy.png", cx + 50, cy + 58);
        cup_->name = "cup";
        cup_->xScale = cup_->yScale = 0.8;
        cup_->isVisible = false;
        poster_ = image("img/pubblicita.png", cx + 110, floor - 45);
        poster_->name = "poster";
        bin_ = standing("img/trash.png", kBuildingX + building->width() / 2 - kBinFromRight, -20);
        bin_->name = "bin";
        image("img/vetri.png", bin_->x + 30, floor - 30)->name = "brokenGlass";
        image("img/bottiglia.png", bin_->x + 80, floor - 35)->name = "bottle";
        image("img/stop.png", W - 70, cy + 3)->name = "stopSign";
        if (!cap4::kLighterTaken.isSet()) {
            lighter_ = image("img/zippoChiuso.png", bin_->x + 30, floor - 25);
            lighter_->name = "lighter";
            lighter_->rotation = 90;
        }
        if (!cap4::kJerryCanTaken.isSet()) {
            jerryCan_ = standing("img/tanica.png", bin_->x + 50, -20);
            jerryCan_->name = "jerryCan";
        }
        if (!cap4::kCrowbarTaken.isSet()) {
            crowbar_ = standing("img/piedePorco.png", W - 50, -18);
            crowbar_->name = "crowbar";
        }
    }

    void addHotspots() override {
        edgeTo(30, cap4::kPetrolStation);
        if (cap4::kCellarDoor.asInt() == 2)
            addDoorway();
        else
            addCellarDoor();
        addCoffeeMachine();
        examine(poster_, kPoster);
        examine(bin_, kBin);
        if (lighter_) takeAs(lighter_, cap4::kLighter, cap4::kLighterTaken, kLighterFound);
        if (jerryCan_) takeAs(jerryCan_, cap4::kJerryCan, cap4::kJerryCanTaken, kJerryCanFound);
        if (crowbar_) takeAs(crowbar_, cap4::kCrowbar, cap4::kCrowbarTaken, kCrowbarFound);
    }

    std::vector<play::Entrance> entrances() const override { return {{cap4::kPetrolStation, "l"}}; }
    // Out of the service station's back room he stands at the cellar door.
    double heroX() const override { return cameFrom(cap4::kServiceStation) ? kCellarDoorX : Room::heroX(); }
    bool facesRightWhenPlaced() const override { return !cameFrom(cap4::kServiceStation); }

private:
    void addCellarDoor() {
        using util::Reaction;
        doorSpot_ = util::createSmartItem(
            -1, sayer(), *hotspots, util::makeHotspot(cellarDoor_), {play::lines::kLocked}, {}, {},
            [this](int, const util::InventarioItem&) { cellarDoorOpened(); }, cap4::kCellarDoor.key, {},
            {Reaction{cap4::kBackRoomKey.name, true, kCellarDoorOpens, [] { util::playSoundEffect("doorOpened", 0); }},
             Reaction{cap4::kPumpKey.name, false, kPumpKeyOnCellarDoor, {}},
             Reaction{cap4::kWatermelon.name, false, kNotOnTheDoor, {}},
             Reaction{cap4::kCrowbar.name, false, kCrowbarOnTheDoor, {}}},
            play::lines::kNoEffect);
        // Looked at, the iron door answers with a clang of its own.
        doorSpot_->makeSound = [] { util::playSoundEffect("doorIron", 0, 1.0); };
    }

    // The back-room key has turned: the doorway joins the list and the door leaves it (it stays
    // on the wall).
    void cellarDoorOpened() {
        addDoorway();
        if (doorSpot_) removeHotspot(doorSpot_, true);
        doorSpot_ = nullptr;
    }

    void addDoorway() {
        exitAt(kCellarDoorX, [this] {
            if (isLeaving()) return;
            util::playOldDoor();
            cap4::kInBackRoom.set();
            leaveTo(cap4::kServiceStation);
        });
    }

    void addCoffeeMachine() {
        const int state = cap4::kCoffeeMachine.asInt();
        if (state >= 2) {
            // The coffee was made on an earlier visit: the machine is decor, the cup waits.
            if (!cap4::kCoffeeTaken.isSet()) addCup();
            return;
        }
        using util::Reaction;
        const std::string crowbar = cap4::kCrowbar.name, lighter = cap4::kLighter.name;
        machineSpot_ = util::createSmartItem(
            -1, sayer(), *hotspots, util::makeHotspot(machine_), {kCoffeeMachine}, {}, {},
            [this](int, const util::InventarioItem&) { coffeeMade(); }, cap4::kCoffeeMachine.key, {},
            {Reaction{cap4::kToken.name, true, kCoffeeMade, [] { util::playSoundEffect("coffyMachine", 0); }},
             Reaction{crowbar, false, kCrowbarWhack,
                      [] { achievements::unlock(achievements::keyAt(cap4::kCrowbarAchievement)); }},
             Reaction{cap4::kWatermelon.name, false, kNotOnTheDoor, {}},
             Reaction{cap4::kCoffee.name, false, kCoffeeOnMachine, {}},
             Reaction{cap4::kEnergyDrink.name, false, kWontWork, {}},
             Reaction{lighter, false, kNakedFlame,
                      [] { achievements::unlock(achievements::keyAt(cap4::kLighterAchievement)); }},
             Reaction{cap4::kJerryCan.name, false, kJerryCanOnMachine, {}}},
            play::lines::kNoEffect);
    }

    // The token went in: the machine falls silent and the cup stands in its slot.
    void coffeeMade() {
        if (machineSpot_) machineSpot_->disabled = true;
        addCup();
    }

    void addCup() {
        cup_->isVisible = true;
        takeAs(cup_, cap4::kCoffee, cap4::kCoffeeTaken, kCupFound, false, [this] {
            // With the cup gone the machine answers again, for the rest of the visit.
            if (machineSpot_) machineSpot_->disabled = false;
        });
    }

    ImagePtr cellarDoor_, machine_, cup_, poster_, bin_, lighter_, jerryCan_, crowbar_;
    util::HotspotPtr doorSpot_, machineSpot_;
};

}  // namespace

BRINDLEMOOR_SCENE(cap4::kPetrolStationBack.name, Cap4LagoBenzinaioRetro);
