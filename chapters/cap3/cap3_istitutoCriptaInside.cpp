// Inside the crypt: a cold vault under a barred window, a closed coffin on the left and, on the
// right, Agata's coffin, its heavy lid still on. There is no way back: the only way on is into
// her coffin, once Agnese's false teeth have been put to its lock and the lid slid aside. The lid
// stays aside in the saved game, so a game resumed here finds the way on open; resumed with the
// coffin shut, he always has the teeth.
#include "chapters/cap3/cap3.h"
#include "play/fields.h"
#include "play/inventario.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_hotspots.h"

namespace cap3 {

using namespace lines;

namespace {

class CryptInside : public Room<> {
protected:
    void buildSet() override {
        util::playSoundEffect("ironGate", 0);
        const double W = engine::contentWidth(), cx = engine::centerX(), cy = engine::centerY();
        bg = image("img/pozzoBg.png", cx, cy);
        bg->name = "cryptInsideWall";
        bg->xScale = -1;
        bg->setFillColor(0, 0, 0.1);
        auto window = standing("img/istitutoFinestra.png", cx, -80);
        window->setFillColor(0.2, 0.3, 0.4);
        coffin_ = standing("img/bara.png", 150, -5);
        coffin_->xScale = coffin_->yScale = 0.8;
        util::SetItemYToBottom(coffin_.get(), bg.get(), -5);
        coffin_->name = "coffin";
        base_ = standing("img/baraBase.png", W - 150, -5);
        base_->xScale = -0.8;
        base_->yScale = 0.8;
        util::SetItemYToBottom(base_.get(), bg.get(), -5);
        base_->name = "coffinBase";
        lid_ = sprite("img/baraTop.png", {engine::Sequence{"off", {}, 1, 1}, engine::Sequence{"on", {}, 2, 1}}, base_->x, base_->y);
        lid_->xScale = -0.8;
        lid_->yScale = 0.8;
        lid_->name = "coffinLid";
        if (kCoffin.asInt(1) > 1) lid_->x += kLidSlide;
    }

    void addHotspots() override {
        examine(coffin_, kOtherCoffin);
        // There is no way back to Agnese's room: a saved game that reaches here with the coffin
        // shut and without the teeth (pockets emptied or lost) gets them back, or he would be
        // walled in for good (addItem reads the file afresh and adds nothing he already holds).
        if (kCoffin.asInt(1) <= 1) inventario::addItem(kFalseTeeth.record(), true);
        if (kCoffin.asInt(1) > 1) {
            examine(base_, kCoffinOpen, [this](util::Hotspot&) { leaveTo(kAgataDies); });
            return;
        }
        baseSpot_ = util::createSmartItem(
            -1, [this](int id) { say(id); }, *hotspots, util::makeHotspot(base_), {kCoffinShut, kCoffinOpen}, {}, {},
            [this](int, const util::InventarioItem&) { lidAside(); }, kCoffin.key, {},
            {util::Reaction{kFalseTeeth.name, true, 0, {}}}, kNothingHappens);
    }

    // The teeth turn in the lock; the lid grinds aside, and the coffin is the way on.
    void lidAside() {
        util::playSoundEffect("hangUp", 0);
        timer(500, [this] {
            util::playSoundEffect("movingRock", 0);
            tween(lid_, {{"x", lid_->x + kLidSlide}}, 2000, [] { util::stopEffect(); });
            baseSpot_->index = kCoffinOpen;
            baseSpot_->action = [this](util::Hotspot&) { leaveTo(kAgataDies); };
        });
    }

    void addCompanions() override {
        util::createCealingLight(coffin_->x, front());
        util::createCealingLight(base_->x, front());
        util::createLight(front(), "l");
        util::createLight(front(), "r");
    }

    double heroFloorOffset() const override { return -5; }

    // He comes in from the left and may move at once; nothing leads back out.
    void enter() override {
        personaggi::makeComingFrom("l", hero, bg, {});
        startWalking();
    }

private:
    static constexpr double kLidSlide = 70;
    std::shared_ptr<engine::ImageObject> coffin_, base_;
    std::shared_ptr<engine::SpriteObject> lid_;
    util::HotspotPtr baseSpot_;
};

}  // namespace
}  // namespace cap3

BRINDLEMOOR_SCENE(cap3::kCryptInside.name, cap3::CryptInside);
