// The bottom of the well: the janitor's scarves hang down from the opening, heaps of money lie
// about and a mummy leans in the corner. Once the money is taken and the mummy examined, in either
// order, the scarves lead back up to the park.
#include "chapters/cap3/cap3.h"
#include "play/fields.h"
#include "play/inventario.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_hotspots.h"
#include "shell/util_weather.h"

namespace {

using namespace cap3::lines;

class Cap3IstitutoPozzo : public cap3::Room<> {
protected:
    void buildSet() override {
        const double cx = engine::centerX(), cy = engine::centerY();
        bg = image("img/pozzoBg.png", cx, cy);
        bg->name = "wellBottom";
        bg->setFillColor(0.2);
        // The scarves hang from the opening above, swaying.
        scarves_ = image("img/sciarpaCalata.png", cx, bg->y - bg->height() / 2);
        scarves_->name = "scarvesHanging";
        scarves_->anchorY = 0;
        util::swingAnimal(scarves_, true);
        standing("img/bigMoney.png", cx + 100, -10)->setFillColor(0.7);
        util::createCealingLight(cx, back());
    }

    double heroFloorOffset() const override { return -5; }

    void addCompanions() override {
        const double cx = engine::centerX();
        money_ = standing("img/bigMoney.png", cx + 150, -5, front());
        money_->name = "money";
        mummy_ = standing("img/mummia.png", 100, -5, front());
        mummy_->name = "mummy";
        play::setNumber(hero, "customLimitR", cx + 150);
        addSpots();
    }

    // The hotspots need the pictures made after the hero (the money and the mummy stand in front).
    void addSpots() {
        scarvesSpot_ = examine(scarves_, kScarvesHanging);
        examine(money_, kMoneyHeap, [this](util::Hotspot&) {
            if (!cap3::kMoney.isTaken()) cap3::give(cap3::kMoney);
            wayUpTest();
        });
        auto mummy = examine(mummy_, kMummy, [this](util::Hotspot&) {
            cap3::kMummySeen.set();
            wayUpTest();
        });
        mummy->makeSound = [] { util::playSoundEffect("page", 0); };
        wayUpTest();
    }

    void wayUpTest() {
        if (!cap3::kMoney.isTaken() || !cap3::kMummySeen.isSet() || !scarvesSpot_) return;
        scarvesSpot_->changeScene = [this](util::Hotspot&) {
            util::playSoundEffect("dive", 0);
            leaveTo(cap3::kPark);
        };
    }

    // He lands at the bottom; a moment later he can move.
    void enter() override {
        hero->x = engine::centerX();
        util::playSoundEffect("dive", 0);
        timer(500, [this] { startWalking(); });
    }

    std::string theme() const override { return util::amb_ghostly; }

private:
    std::shared_ptr<engine::ImageObject> scarves_, money_, mummy_;
    util::HotspotPtr scarvesSpot_;
};

}  // namespace

BRINDLEMOOR_SCENE(cap3::kWell.name, Cap3IstitutoPozzo);
