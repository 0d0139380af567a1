// Agnese's own room, reached through the portrait in her office: dark, the TV hissing on its stand,
// a wheelchair, a wardrobe, and on the chair her false teeth. The teeth lie there at every entry
// (any earlier pair is taken from his pockets first); once he has them the bed lets him down into
// the crypt, after a fade to black.
#include "chapters/cap3/cap3.h"
#include "play/fields.h"
#include "play/inventario.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_hotspots.h"
#include "shell/util_props.h"

namespace cap3 {

using namespace lines;

namespace {

class AgneseKeyRoom : public Room<> {
protected:
    std::string walkingSound() const override { return util::jr_walk_wood; }

    void buildSet() override {
        // Whatever pair he carried out last time goes back to the chair.
        inventario::removeItemFromInventarioByName(kFalseTeeth.name);

        const double W = engine::contentWidth(), cx = engine::centerX(), cy = engine::centerY();
        bg = image("img/istitutoInternoBg.png", cx, cy);
        bg->name = "keyRoomWall";
        util::createLampadario("off", cx + 20, back(), bg);
        wardrobe_ = standing("img/armadio2.png", cx + 100, -10);
        wardrobe_->name = "wardrobe";
        chair_ = standing("img/sedia2.png", cx + 70, -5);
        chair_->name = "chair";
        teeth_ = image("img/dentieraAgnese.png", chair_->x, chair_->y - 5);
        teeth_->name = "falseTeeth";
        standing("img/libreria.png", cx + 200, -10);
        auto plant = standing("img/pianta2.png", W - 20, 20);
        plant->xScale = plant->yScale = 0.5;
        util::SetItemYToBottom(plant.get(), bg.get(), 20);
        door_ = util::createClosedDoorFromImage("img/doorOpened.png", bg, 40, nullptr, back())->obj;
        util::endark(back());
        bg->setFillColor(0.2);
        tv_ = util::createTv("gray", cx, back(), bg);
        tv_->name = "tv";
        auto leaf = image("img/portaSenzaStipiti.png", door_->x + door_->width() - 10, door_->y);
        leaf->setFillColor(0.5);
    }

    void addCompanions() override {
        if (play::text(hero, "dir") != "r") personaggi::turn(hero);  // into the room
        wheelchair_ = standing("img/sediaRotelle.png", engine::centerX() - 60, 0, front());
        wheelchair_->name = "wheelchair";
        bed_ = standing("img/bed.png", engine::contentWidth() - 100, -2, front());
        bed_->xScale = bed_->yScale = 1.2;
        util::SetItemYToBottom(bed_.get(), bg.get(), -2);
        bed_->name = "bed";
        util::createLight(front(), "l");
        addSpots();
    }

    void addSpots() {
        examine(wardrobe_, kKeyRoomWardrobe)->makeSound = [] { util::playSoundEffect("drawer", 0); };
        examine(teeth_, kFalseTeethOnChair, [this](util::Hotspot& h) { takeTeeth(h); });
        examine(tv_, kKeyRoomTv);
        examine(wheelchair_, kWheelchair);
    }

    // The teeth leave the chair for his pockets; from now on the bed is the way down.
    void takeTeeth(util::Hotspot& h) {
        if (teethTaken_) return;
        teethTaken_ = true;
        inventario::removeSceneItem(h);
        inventario::addItem(kFalseTeeth.record());
        examine(bed_, kKeyRoomBed, [this](util::Hotspot&) { intoTheCrypt(); });
    }

    void intoTheCrypt() {
        if (isFadingOut()) return;
        inventario::playSound();
        inventario::destroy();
        fadeOutOver(front(), 1500, kCryptInside);
    }

    double heroX() const override { return 40; }

    // The room comes out of the dark; then his three lines, and he may look around.
    void enter() override {
        util::fadeIn(front(), 1500, util::Area(bg), [this] {
            if (!isDestroyed()) startRun(kKeyRoomFirst);
        });
    }

    void script() override { endRunAfter(kKeyRoomLast); }

    Ambience ambience() const override { return {"tvNoise", 0.02}; }

private:
    std::shared_ptr<engine::ImageObject> wardrobe_, chair_, teeth_, wheelchair_, bed_;
    engine::DisplayObjectPtr door_;
    engine::DisplayObjectPtr tv_;
    bool teethTaken_ = false;
};

}  // namespace
}  // namespace cap3

BRINDLEMOOR_SCENE(cap3::kAgneseKey.name, cap3::AgneseKeyRoom);
