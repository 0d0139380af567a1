// The petrol station's front, closed for the night: a lamp post, a bus going nowhere, a notice on
// the wall, the pump (it has a word for nearly everything) and the service station's shutter,
// which only the crowbar lifts. Its back lies to the right.
#include "chapters/cap4/cap4.h"
#include "shell/achievements.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_frame.h"
#include "shell/util_hotspots.h"

namespace {

using namespace cap4::lines;

constexpr double kBuildingFromRight = 130;   // the building's centre, from the right edge
constexpr double kNoticeFromLeft = 65;       // the notice, from the building's left edge
constexpr double kShutterFromBuilding = 30;  // the shutter, right of the building's centre
constexpr double kDoorwayInShutter = 30;     // the doorway, from the shutter's left edge

class Cap4LagoBenzinaio : public cap4::Room<> {
protected:
    std::string walkingSound() const override { return util::jr_walk_outside; }
    std::string theme() const override { return util::amb_grilli; }
    double heroFloorOffset() const override { return -2; }

    void buildSet() override {
        const double cx = engine::centerX(), cy = engine::centerY(), W = engine::contentWidth();
        bg = image("img/benzinaioBg.png", cx, cy);
        bg->name = "petrolStationBg";
        standing("img/paloLuce.png", cx, -20)->name = "lampPost";
        auto building = image("img/benzinaio.png", W - kBuildingFromRight, cy);
        building->name = "petrolStation";
        building->xScale = -1;
        image("img/foglio.png", 100, cy + 20)->name = "litter";
        bus_ = image("img/bus.png", 100, cy - 12);
        bus_->name = "bus";
        pump_ = standing("img/gas.png", cx - 50, -23);
        pump_->name = "pump";
        notice_ = image("img/foglio.png", building->x - building->width() / 2 + kNoticeFromLeft, cy + 20);
        notice_->name = "notice";
        shutter_ = sprite("img/cler.png",
                          {engine::seq("closed", {1}, 0, 0), engine::seq("opening", engine::range(1, 5), 2000, 1),
                           engine::seq("open", {5}, 0, 0)},
                          building->x + kShutterFromBuilding, 0);
        shutter_->name = "shutter";
        util::SetItemYToBottom(shutter_.get(), bg.get(), -15);
        if (cap4::kShutter.asInt() == 2) {
            shutter_->setSequence("open");
            shutter_->play();
        }
    }

    void addHotspots() override {
        edgeTo(engine::contentWidth() - 30, cap4::kPetrolStationBack);
        examine(bus_, kBus);
        addPump();
        examine(notice_, kNotice);
        if (cap4::kShutter.asInt() == 2) {
            addDoorway();
            return;
        }
        using util::Reaction;
        shutterSpot_ = util::createSmartItem(
            -1, [this](int id) { say(id); }, *hotspots, util::makeHotspot(shutter_), {kShutter}, {}, {},
            [this](int, const util::InventarioItem&) { shutterOpened(); }, cap4::kShutter.key, {"closed", "opening"},
            {Reaction{cap4::kCrowbar.name, true, kShutterOpens, [] { util::playSoundEffect("clearUp", 0); }}},
            play::lines::kNoEffect);
    }

    std::vector<play::Entrance> entrances() const override {
        return {{cap4::kCrossing, "l"}, {cap4::kPetrolStationBack, "r"}};
    }
    // Out of the service station he stands in the shutter's doorway.
    double heroX() const override {
        if (cameFrom(cap4::kServiceStation)) return doorwayX();
        return Room::heroX();
    }
    bool facesRightWhenPlaced() const override { return !cameFrom(cap4::kServiceStation); }

private:
    void addPump() {
        using util::Reaction;
        const std::string crowbar = cap4::kCrowbar.name, lighter = cap4::kLighter.name;
        util::createSmartItem(
            -1, [this](int id) { say(id); }, *hotspots, util::makeHotspot(pump_), {kPump}, {}, {}, {}, cap4::kPump.key, {},
            {Reaction{crowbar, false, kCrowbarWhack,
                      [] { achievements::unlock(achievements::keyAt(cap4::kCrowbarAchievement)); }},
             Reaction{cap4::kPumpKey.name, false, kNotThatKey, {}},
             Reaction{cap4::kBackRoomKey.name, false, kNotThatKey, {}},
             Reaction{cap4::kWatermelon.name, false, kWontWork, {}}, Reaction{cap4::kCoffee.name, false, kWontWork, {}},
             Reaction{cap4::kEnergyDrink.name, false, kWontWork, {}},
             Reaction{lighter, false, kNakedFlame, [] { achievements::unlock(achievements::keyAt(cap4::kLighterAchievement)); }},
             Reaction{cap4::kJerryCan.name, false, kPumpLocked, {}}},
            play::lines::kNoEffect);
    }

    static double doorwayX() {
        const double shutterX = engine::contentWidth() - kBuildingFromRight + kShutterFromBuilding;
        return shutterX - kShutterWidth / 2 + kDoorwayInShutter;
    }
    void addDoorway() { exitTo(doorwayX(), cap4::kServiceStation); }

    // The crowbar has lifted it: the doorway joins the list and the shutter leaves it (it stays,
    // open, on the wall).
    void shutterOpened() {
        addDoorway();
        if (shutterSpot_) removeHotspot(shutterSpot_, true);
        shutterSpot_ = nullptr;
    }

    static constexpr double kShutterWidth = 200;
    std::shared_ptr<engine::ImageObject> bus_, pump_, notice_;
    std::shared_ptr<engine::SpriteObject> shutter_;
    util::HotspotPtr shutterSpot_;
};

}  // namespace

BRINDLEMOOR_SCENE(cap4::kPetrolStation.name, Cap4LagoBenzinaio);
