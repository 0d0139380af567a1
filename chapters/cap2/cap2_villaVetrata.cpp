// The glasshouse "cap2_villaVetrata", rain on the panes: a stone horse with its mouth shut. Looking
// at it tells the detective where its tooth went (the garden statue); the tooth put back opens its
// mouth and a set of false teeth drops out. The left edge leads to the east corridor, the right one
// back to the garden.
#include "chapters/cap2/cap2.h"
#include "engine/engine.h"
#include "play/inventario.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_weather.h"

namespace {

using namespace cap2::lines;
using ImagePtr = std::shared_ptr<engine::ImageObject>;

constexpr double kEdgeMargin = 20;
constexpr double kHorseHalfFrame = 75;
constexpr double kTeethFallMs = 500;

class Cap2VillaVetrata : public cap2::Room<> {
protected:
    std::string walkingSound() const override { return util::jr_walk_wood; }

    void buildSet() override {
        const double cx = engine::centerX(), cy = engine::centerY();
        bg = image("img/vetrataBg.png", cx, cy);
        bg->name = "glasshouseBg";
        util::createDarkAtmosphere(bg, back());
        horse_ = sprite("img/cavallo.png", {engine::seq("open", {1, 2}, 700, 1), engine::seq("opened", {2}, 100)}, cx,
                        cy + 20);
        horse_->name = "horse";
        horse_->xScale = horse_->yScale = 0.8;
        if (cap2::kHorseOpened.isSet()) {
            horse_->setSequence("opened");
            if (!cap2::kFalseTeethTaken.isSet()) teeth_ = teethOnFloor();
        }
    }

    void addHotspots() override {
        const double w = engine::contentWidth();
        if (cap2::kHorseOpened.isSet()) {
            horseSpot_ = examine(horse_, kOpenHorse);
        } else {
            horseSpot_ = examine(horse_, kClosedHorse, [](util::Hotspot&) { cap2::kHorseVisited.set(); });
        }
        horseSpot_->useWith = [this](const util::InventarioItem& item, util::Hotspot&) {
            if (!cap2::kTooth.is(item.name)) {
                say(play::lines::kNoEffect);
                return false;
            }
            openTheMouth();
            return true;
        };
        if (teeth_) teethSpot_ = examine(teeth_, kFalseTeethOnFloor, [this](util::Hotspot&) { takeTheTeeth(); });
        edge(kEdgeMargin, cap2::kEastCorridor, kLeftEdgeGlasshouse);
        edge(w - kEdgeMargin, cap2::kGarden, kRightEdgeGlasshouse);
    }

    double heroFloorOffset() const override { return -10; }

    void addCompanions() override {
        auto glass = image("img/vetrata.png", engine::centerX(), engine::centerY(), newLayer());
        glass->name = "glassFront";
        glass->setFillColor(0.5);
        util::makeRaining(util::Area(bg), 2, true);
    }

    void enter() override {
        personaggi::makeComingFrom(cameFrom(cap2::kEastCorridor) ? "l" : "r", hero, bg, [this] { startWalking(); });
    }

    void teardown() override { util::stopRain(); }

private:
    ImagePtr teethOnFloor() {
        auto t = standing("img/dentiera.png", horse_->x + kHorseHalfFrame, 0);
        t->name = "falseTeeth";
        return t;
    }

    // The tooth back in its place: the mouth opens and the false teeth fall to the floor.
    void openTheMouth() {
        horse_->setSequence("opened");
        say(kToothIn);
        cap2::kHorseOpened.set();
        horseSpot_->index = kOpenHorse;
        teeth_ = teethOnFloor();
        const double floorY = teeth_->y;
        teeth_->y = horse_->y;
        tween(teeth_, {{"y", floorY}}, kTeethFallMs, [] { util::playSoundEffect("stoneFall", 0); });
        teethSpot_ = examine(teeth_, kFalseTeethOnFloor, [this](util::Hotspot&) { takeTheTeeth(); });
        util::playSoundEffect("lightsOn", 0);
    }

    void takeTheTeeth() {
        if (cap2::kFalseTeethTaken.isSet()) return;
        inventario::addItem(cap2::recordWithIndex(cap2::kFalseTeeth, kFalseTeethOnFloor));
        cap2::kFalseTeethTaken.set();
        removeHotspot(teethSpot_);
        teethSpot_ = nullptr;
        teeth_ = nullptr;
    }

    std::shared_ptr<engine::SpriteObject> horse_;
    ImagePtr teeth_;
    util::HotspotPtr horseSpot_, teethSpot_;
};

}  // namespace

BRINDLEMOOR_SCENE(cap2::kGlasshouse.name, Cap2VillaVetrata);
