// The villa's store room "cap2_villaDeposito", off the garden's left edge: the skull door to the
// second room (the skull key from the mosaic opens it), painting 2 for the first room, and a drip
// of water falling from the ceiling, where buckets and amphoras are filled and, once the thirsty
// figure next door has been given its bucket, the detective takes a mouthful.
#include <vector>

#include "chapters/cap2/cap2.h"
#include "engine/engine.h"
#include "play/inventario.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_hotspots.h"
#include "shell/util_props.h"

namespace cap2 {

namespace {

using namespace lines;

constexpr double kEdgeMargin = 20;
constexpr double kGlugMs = 1500;

}  // namespace

class StoreRoom : public Room<> {
public:
    const util::HotspotPtr& doorSpot() const { return doorSpot_; }
    const util::HotspotPtr& dripSpot() const { return dripSpot_; }
    const std::shared_ptr<engine::SpriteObject>& drip() const { return drip_; }

protected:
    std::string walkingSound() const override { return util::jr_walk_wood; }

    void buildSet() override {
        const double cx = engine::centerX(), cy = engine::centerY(), w = engine::contentWidth();
        bg = image("img/holeBg.png", cx, cy);
        bg->name = "storeRoomBg";
        doorSpot_ = util::createClosedDoorFromImage("img/skullDoor.png", bg, cx - 50, nullptr, back());
        doorSpot_->obj->name = "skullDoor";
        util::createDarkAtmosphere(bg, back());
        paintingSpot_ = util::createQuadro(2, back(), w - 100);
        paintingSpot_->obj->name = "painting2";
        util::createLampadario("off", cx + 100, back(), bg)->name = "chandelier";
        util::createTavolino(back(), w - 200, -4, bg)->name = "smallTable";
        // Above the hero: the wall lights, the ceiling lights and the drip under them, then the
        // columns in front of everything.
        auto lights = newLayer();
        lights->name = "storeRoomLights";
        util::createLight(lights, "r");
        util::createCealingLight(cx - 190, lights);
        std::vector<int> frames = {1, 2, 3, 4, 5, 6, 7};
        frames.insert(frames.end(), 26, 8);  // the drop falls, then the ceiling gathers the next one
        drip_ = sprite("img/drop.png", {engine::seq("walk", frames, 3500)}, cx - 190, cy, lights);
        drip_->name = "drip";
        drip_->alpha = 0.5;
        // Each fall of a drop ticks in the store's silence.
        drip_->addSpriteListener([](const engine::SpriteEvent& e) {
            if (e.phase == engine::SpritePhase::Began || e.phase == engine::SpritePhase::Loop)
                util::playAmbient("rainDrop", 0);
        });
        drip_->play();
        auto columns = newLayer();
        columns->name = "storeRoomColumns";
        image("img/colonne.png", cx, cy, columns)->name = "columns";
    }

    void addHotspots() override {
        addHotspot(doorSpot_);
        if (kSkullDoorOpened.isSet())
            doorOpens();
        else
            lockedDoor();

        addHotspot(paintingSpot_);
        if (kPainting2Taken.isSet()) {
            silhouette(*paintingSpot_);
        } else {
            paintingSpot_->index = kPaintingToTake;
            paintingSpot_->action = [this](util::Hotspot& h) { takeThePainting(h); };
        }
        dripSpot_ = examine(drip_, kDrip);
        if (kSpat.isSet())
            dripSpot_->action = [this](util::Hotspot&) { say(kDripAfterTheMouthful); };
        else if (kCanDrink.isSet())
            dripSpot_->action = [this](util::Hotspot&) { drink(); };
        dripSpot_->useWith = [this](const util::InventarioItem& item, util::Hotspot&) { return fill(item); };
        edge(engine::contentWidth() - kEdgeMargin, kGarden, kEdgeOfTheRooms);
    }

    double heroFloorOffset() const override { return -2; }

    void enter() override {
        if (cameFrom(kSecondRoom)) {
            // Back through the skull door: he stands beside it at once.
            hero->x = *doorSpot_->x() + 20;
            util::playOldDoor();
            startWalking();
        } else {
            personaggi::makeComingFrom("r", hero, bg, [this] { startWalking(); });
        }
    }

    void teardown() override { util::stopAmbient(); }

private:
    void lockedDoor() {
        doorSpot_->index = kSkullDoorLocked;
        doorSpot_->makeSound = [] { util::playDoorClosed(); };
        doorSpot_->useWith = [this](const util::InventarioItem& item, util::Hotspot&) {
            if (!kSkullKey.is(item.name)) {
                say(play::lines::kNoEffect);
                return false;
            }
            say(kSkullKeyTurned);
            kSkullDoorOpened.set();
            doorOpens();
            util::playSoundEffect("doorOpened", 0);
            return true;
        };
    }

    // The open door is the way to the second room, and takes no more items.
    void doorOpens() {
        doorSpot_->makeSound = nullptr;
        doorSpot_->useWith = nullptr;
        doorSpot_->changeScene = [this](util::Hotspot&) {
            util::playOldDoor();
            leaveTo(kSecondRoom);
        };
    }

    static void silhouette(util::Hotspot& painting) {
        painting.obj->setFillColor(0, 0, 0);
        painting.obj->alpha = 0.5;
        painting.index = painting.fields.value("indexCiulato", kPaintingGone);
        painting.action = nullptr;
    }

    void takeThePainting(util::Hotspot& painting) {
        if (kPainting2Taken.isSet()) return;
        silhouette(painting);
        kPainting2Taken.set();
        inventario::addItem(kPainting2.record());
    }

    // A mouthful from the drip; the key is stored once line 297 has started, so it shows in full.
    void drink() {
        say(kDrink);
        inventario::addItem(kMouthful.record(), true);
        kWaterInMouth.set();
        // The gulp is heard even when he has left the room by then.
        util::makeTimer(kGlugMs, [] { util::playSoundEffect("gluglu", 0); });
    }

    bool fill(const util::InventarioItem& item) {
        if (kBucket.is(item.name)) {
            say(kBucketFilled);
            inventario::addItem(kFullBucket.record());
            util::playSoundEffect("fillingWater", 0);
            return true;
        }
        if (kAmphora.is(item.name)) {
            say(kAmphoraFilled);
            inventario::addItem(kFullAmphora.record());
            util::playSoundEffect("fillingWater", 0);
            return true;
        }
        say(kFullBucket.is(item.name) ? kBucketAlreadyFull : play::lines::kNoEffect);
        return false;
    }

    util::HotspotPtr doorSpot_, paintingSpot_, dripSpot_;
    std::shared_ptr<engine::SpriteObject> drip_;
};

}  // namespace cap2

BRINDLEMOOR_SCENE(cap2::kStoreRoom.name, cap2::StoreRoom);
