// The villa's east corridor "cap2_villaCorridoioEst": a goat's head mounted in the middle of the wall,
// a painting to take and a bucket under the small table. Fitted with the glasshouse's false teeth,
// the goat opens its jaws wide enough to walk through, into the first room. The right edge leads
// back to the glasshouse; the corridor ends on the left.
#include "chapters/cap2/cap2.h"
#include "chapters/cap2/cap2_props.h"
#include "engine/engine.h"
#include "play/inventario.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_props.h"

namespace {

using namespace cap2::lines;
using ImagePtr = std::shared_ptr<engine::ImageObject>;

constexpr double kEdgeMargin = 20;

class Cap2VillaCorridoioEst : public cap2::Room<> {
protected:
    void buildSet() override {
        const double cx = engine::centerX(), cy = engine::centerY(), w = engine::contentWidth();
        bg = image("img/vetrataBg.png", cx, cy);
        bg->name = "corridorBg";
        util::createDarkAtmosphere(bg, back());
        auto sofa = standing("img/divano.png", 100, -5);
        sofa->name = "sofa";
        sofa->setFillColor(0.4, 0, 0);
        paintingSpot_ = util::createQuadro(1, back(), w - 100);
        paintingSpot_->obj->name = "painting1";
        auto chair = standing("img/sedia.png", w - 40, -10);
        chair->name = "chair";
        chair->setFillColor(0.5);
        image("img/lampadarioSpento.png", 100, cy - 50)->name = "chandelier";
        goat_ = sprite("img/caprone.png", {engine::seq("open", {1, 2, 3, 4}, 1000, 1), engine::seq("opened", {4}, 100)}, cx,
                       cy - 5);
        goat_->name = "goatHead";
        goat_->xScale = goat_->yScale = 0.95;
        if (cap2::kFalseTeethAttached.isSet()) goat_->setSequence("opened");
        // Above the room: the wall lights, then the table and the pouf in front of everything.
        auto lights = newLayer();
        lights->name = "wallLights";
        util::createLight(lights);
        auto furniture = newLayer();
        furniture->name = "corridorFront";
        auto table = cap2::placeTableAndPouf(furniture, bg, 30, 100);
        if (!cap2::kBucketTaken.isSet()) {
            bucket_ = image("img/secchio.png", table->x, table->y + 3, front());
            bucket_->name = "bucket";
            bucket_->xScale = bucket_->yScale = 0.8;
            bucket_->setFillColor(0.3);
        }
    }

    void addHotspots() override {
        auto painting = addHotspot(paintingSpot_);
        if (cap2::kPainting1Taken.isSet()) {
            silhouette(*painting);
        } else {
            painting->index = kPaintingToTake;
            painting->action = [this](util::Hotspot& h) { takeThePainting(h); };
        }
        goatSpot_ = examine(goat_, kGoatHead);
        goatSpot_->useWith = [this](const util::InventarioItem& item, util::Hotspot&) {
            if (!cap2::kFalseTeeth.is(item.name)) {
                say(play::lines::kNoEffect);
                return false;
            }
            fitTheTeeth();
            return true;
        };
        if (cap2::kFalseTeethAttached.isSet()) jawsOpen();
        if (bucket_) bucketSpot_ = examine(bucket_, kBucketOnTable, [this](util::Hotspot&) { takeTheBucket(); });
        edge(engine::contentWidth() - kEdgeMargin, cap2::kGlasshouse, kEdgeOfTheRooms);
    }

    double heroFloorOffset() const override { return -2; }

    // The bucket in front of the hero (and behind the front layer).
    void addCompanions() override {
        if (bucket_) bucket_->toFront();
    }

    void enter() override {
        if (cameFrom(cap2::kFirstRoom))
            personaggi::makeComingFrom("c", hero, bg, [this] { startWalking(); }, 50);
        else
            personaggi::makeComingFrom("r", hero, bg, [this] { startWalking(); });
    }

private:
    // A painting taken off the wall leaves its dark mark.
    static void silhouette(util::Hotspot& painting) {
        painting.obj->setFillColor(0, 0, 0);
        painting.obj->alpha = 0.5;
        painting.index = painting.fields.value("indexCiulato", kPaintingGone);
        painting.action = nullptr;
    }

    void takeThePainting(util::Hotspot& painting) {
        if (cap2::kPainting1Taken.isSet()) return;
        silhouette(painting);
        cap2::kPainting1Taken.set();
        inventario::addItem(cap2::kPainting1.record());
    }

    void takeTheBucket() {
        if (cap2::kBucketTaken.isSet()) return;
        cap2::kBucketTaken.set();
        inventario::addItem(cap2::kBucket.record());
        removeHotspot(bucketSpot_);
        bucketSpot_ = nullptr;
    }

    // The false teeth in place: the jaws start to move half a second later.
    void fitTheTeeth() {
        cap2::kFalseTeethAttached.set();
        util::playSoundEffect("hangUp", 0);
        timer(500, [this] {
            goat_->addSpriteListener([](const engine::SpriteEvent& e) {
                if (e.phase == engine::SpritePhase::Ended) util::stopEffect();
            });
            play::playSequence(goat_, "open");
            jawsOpen();
            util::playSoundEffect("movingRock", 0);
        });
    }

    // The open jaws: a way through to the first room.
    void jawsOpen() {
        goatSpot_->index = kOpenGoatHead;
        goatSpot_->changeScene = [this](util::Hotspot&) { leaveTo(cap2::kFirstRoom); };
    }

    std::shared_ptr<engine::SpriteObject> goat_;
    ImagePtr bucket_;
    util::HotspotPtr paintingSpot_, goatSpot_, bucketSpot_;
};

}  // namespace

BRINDLEMOOR_SCENE(cap2::kEastCorridor.name, Cap2VillaCorridoioEst);
