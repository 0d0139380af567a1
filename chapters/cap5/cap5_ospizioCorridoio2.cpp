// The second corridor: a door on the left that opens on the old men's memory until it has been
// seen, and at the right end the stairs up to the third corridor. The clocks' ticking starts here
// and follows the hero on through the corridors.
#include "chapters/cap5/cap5.h"
#include "chapters/cap5/cap5_ospizioCorridoi.h"
#include "engine/engine.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_hotspots.h"

namespace {

constexpr double kDoorX = 200;
// The stairs: each 15 units walked along them is a step of 8 up (or down, walking back).
constexpr double kStairsFrom = 20, kStepLength = 15, kStepRise = 8;

class Cap5OspizioCorridoio2 : public cap5::Corridor {
protected:
    void buildSet() override { buildCorridor(false); }

    void addHotspots() override {
        const double W = engine::contentWidth();
        if (!cap5::kMemorySeen.isSet()) {
            auto door = util::createClosedDoor(bg, kDoorX, hotspots.get(), back());
            door->changeScene = [this](util::Hotspot&) {
                util::playOldDoor();
                leaveTo(cap5::kMemory);
            };
            door->obj->name = "memoryDoor";
        } else {
            util::createClosedDoor(bg, kDoorX, nullptr, back())->obj->name = "memoryDoor";
        }
        exitTo(W - 30, cap5::kCorridor3, false);
        exitTo(30, cap5::kCorridor, false);
    }

    void addCompanions() override {
        normalY_ = hero->y;
        stairs_ = image("img/scaleOspizio.png", engine::contentWidth() - 80, engine::centerY() + 17, front());
        stairs_->name = "stairs";
    }

    void enter() override {
        if (cameFrom(cap5::kMemory)) {
            // Out of the memory, he stands at its door.
            hero->x = kDoorX;
            startWalking();
            return;
        }
        personaggi::makeComingFrom("l", hero, bg, [this] { startWalking(); });
    }

    // The ticking is left running on through the next corridors.
    void music() override {
        util::setTheme("");
        util::playAmbient("clockLoop", -1);
    }

    void everyFrame() override {
        if (hero->x > stairs_->x - stairs_->width() / 2 + kStairsFrom) {
            if (hero->x - lastStepX_ > kStepLength) {
                hero->y -= kStepRise;
                lastStepX_ = hero->x;
            } else if (lastStepX_ - hero->x > kStepLength) {
                hero->y += kStepRise;
                lastStepX_ = hero->x;
            }
        } else {
            hero->y = normalY_;
            lastStepX_ = 0;
        }
    }

private:
    std::shared_ptr<engine::ImageObject> stairs_;
    double normalY_ = 0, lastStepX_ = 0;
};

}  // namespace

BRINDLEMOOR_SCENE(cap5::kCorridor2.name, Cap5OspizioCorridoio2);
