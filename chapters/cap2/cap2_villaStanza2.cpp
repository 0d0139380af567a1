// The villa's second room "cap2_villaStanza2", behind the skull door: a parched stone figure stands
// before the door to Anacleto's room. It takes the full bucket (the drip can then be drunk), the
// mouthful, and at last the amphora of water, when it shuffles aside and the door opens. The left
// edge leads back to the store room.
#include "chapters/cap2/cap2.h"
#include "engine/engine.h"
#include "play/inventario.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_hotspots.h"
#include "shell/util_props.h"
#include "shell/util_widgets.h"

namespace cap2 {

namespace {

using namespace lines;

constexpr double kEdgeMargin = 20;
constexpr double kStepAside = 100;
constexpr double kWaitBeforeMoveMs = 2000, kMoveMs = 3000;

}  // namespace

class SecondRoom : public Room<> {
public:
    const util::HotspotPtr& doorSpot() const { return doorSpot_; }
    const util::HotspotPtr& figureSpot() const { return figureSpot_; }
    const std::shared_ptr<engine::ImageObject>& figure() const { return figure_; }
    bool doorOpen() const { return doorOpen_; }

protected:
    void buildSet() override {
        const double cx = engine::centerX(), cy = engine::centerY(), w = engine::contentWidth();
        bg = util::createNewImage("img/holeBg.png", cx, cy, back());
        bg->name = "secondRoomBg";
        doorSpot_ = util::createClosedDoor(bg, w - 100, nullptr, back());
        doorSpot_->obj->name = "doorToAnacleto";
        figure_ = image("img/sete.png", *doorSpot_->x() + 20, cy + 2);
        figure_->name = "thirstyFigure";
        figure_->setFillColor(0.5);
        figure_->xScale = figure_->yScale = 0.9;
        if (kQuenched.isSet()) figure_->x += kStepAside;
        util::createDarkAtmosphere(bg, back());
        auto sofa = standing("img/divano.png", 200, -5);
        sofa->name = "sofa";
        sofa->setFillColor(0.2, 0.4, 0.2);
        auto pouf = image("img/puff.png", 100, 0);
        pouf->name = "pouf";
        pouf->xScale = pouf->yScale = 0.7;
        util::SetItemYToBottom(pouf.get(), bg.get());
        pouf->setFillColor(0.2, 0.3, 0);
        util::createQuadroOriz(1, back(), 200)->name = "landscape";
        util::createLampadario("off", cx - 50, back(), bg)->name = "chandelier";
        auto lights = newLayer();
        lights->name = "secondRoomLights";
        util::createLight(lights, "l");
        auto columns = newLayer();
        columns->name = "secondRoomColumns";
        image("img/colonne.png", cx, cy, columns)->name = "columns";
    }

    void addHotspots() override {
        if (kQuenched.isSet()) {
            openTheDoor(false);
        } else {
            figureSpot_ = examine(figure_, kFigure);
            figureSpot_->useWith = [this](const util::InventarioItem& item, util::Hotspot&) { return give(item); };
        }
        edge(kEdgeMargin, kStoreRoom, kEdgeOfTheRooms);
    }

    double heroFloorOffset() const override { return -2; }

    void enter() override { personaggi::makeComingFrom("l", hero, bg, [this] { startWalking(); }); }

private:
    bool give(const util::InventarioItem& item) {
        if (kFullBucket.is(item.name)) {
            say(kBucketGiven);
            kCanDrink.set();
            util::playSoundEffect("emptySecchio", 0);
            return true;
        }
        if (kMouthful.is(item.name)) {
            // The mouth is empty again before the line, so it shows as it is.
            kWaterInMouth.set(false);
            say(kMouthfulGiven);
            kSpat.set();
            util::playSoundEffect("swallow", 0);
            return true;
        }
        if (kAmphora.is(item.name)) {
            say(kEmptyAmphoraOffered);
            return false;
        }
        if (kFullAmphora.is(item.name)) {
            kQuenched.set();
            util::playSoundEffect("fillingWater", 0);
            timer(kWaitBeforeMoveMs, [this] { stepAside(); });
            return true;
        }
        say(play::lines::kNoEffect);
        return false;
    }

    // Its thirst quenched, the figure grinds a step to the right and uncovers the door.
    void stepAside() {
        tween(figure_, {{"x", figure_->x + kStepAside}}, kMoveMs, [this] { openTheDoor(true); });
        say(kFigureDrinks);
        util::playSoundEffect("movingRock", 0);
    }

    // The door swings open (already open on an entry after the figure moved).
    void openTheDoor(bool swinging) {
        if (doorOpen_) return;
        doorOpen_ = true;
        util::stopEffect();
        if (auto door = doorSpot_->as<engine::SpriteObject>()) {
            play::playSequence(door, "walk");
            if (!swinging) {
                door->pause();
                door->setFrame(3);
            }
        }
        doorSpot_->changeScene = [this](util::Hotspot&) {
            util::playOldDoor();
            leaveTo(kAnacletoRoom);
        };
        addHotspot(doorSpot_);
    }

    util::HotspotPtr doorSpot_, figureSpot_;
    std::shared_ptr<engine::ImageObject> figure_;
    bool doorOpen_ = false;
};

}  // namespace cap2

BRINDLEMOOR_SCENE(cap2::kSecondRoom.name, cap2::SecondRoom);
