// The grounds in front of the hospice at night: the hub between the night reception (the door in
// the middle), the shopping street (right) and the back of the building (left). The garden path
// runs behind a low hedge; towards the street the hero steps down onto the pavement in front of it.
#include "chapters/cap5/cap5.h"
#include "engine/engine.h"
#include "play/inventario.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"

namespace {

// How far below the path the pavement lies, and how fast the hero steps between them.
constexpr double kPavementDrop = 15, kStep = 2;

class Cap5OspizioIngresso2 : public cap5::Room<> {
protected:
    std::string walkingSound() const override { return util::jr_walk_outside; }
    double heroFloorOffset() const override { return -18; }
    std::string theme() const override { return util::amb_grilli; }
    Ambience ambience() const override { return {"fountain", 0.05}; }
    std::vector<play::Entrance> entrances() const override {
        return {{cap5::kShoppingStreet, "r"}, {cap5::kBack, "l"}};
    }

    void buildSet() override {
        bg = image("img/ospizio.png", engine::centerX(), engine::centerY());
        bg->name = "hospiceByNight";
        util::endark(back());
    }

    void addHotspots() override {
        const double W = engine::contentWidth();
        exitTo(W - 30, cap5::kShoppingStreet, false);
        exitAt(engine::centerX(), [this] {
            if (isLeaving()) return;
            inventario::destroy();
            fadeOutTo(cap5::kNightReception, 1000);
        })->fields["name"] = "hospiceDoor";
        exitTo(30, cap5::kBack, false);
    }

    void addCompanions() override {
        pathY_ = hero->y;
        util::createLight(front(), "l");
        util::createLight(front(), "r");
        hedge_ = image("img/ospizioGardenLayer2.png", engine::centerX(), engine::centerY(), front());
        hedge_->name = "gardenHedge";
    }

    void enter() override {
        Room::enter();
        if (cameFrom(cap5::kShoppingStreet)) {
            hero->y = pathY_ + kPavementDrop;
            hero->toFront();
        }
    }

    void music() override {
        util::stopEffect();
        Room::music();
    }

    // Down onto the pavement towards the street, back up onto the path behind the hedge.
    void everyFrame() override {
        if (!hero) return;
        if (hero->x > engine::centerX() + 100) {
            if (hero->y < pathY_ + kPavementDrop) {
                hero->y += kStep;
                hero->toFront();
            }
        } else if (hero->y > pathY_) {
            hero->y -= kStep;
            hedge_->toFront();
        }
    }

private:
    std::shared_ptr<engine::ImageObject> hedge_;
    double pathY_ = 0;
};

}  // namespace

BRINDLEMOOR_SCENE(cap5::kNightFront.name, Cap5OspizioIngresso2);
