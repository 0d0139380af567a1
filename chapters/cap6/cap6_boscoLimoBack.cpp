// Behind the wreck: the limousine's tail at the right edge, the hero's car on its roof in the
// snow, and blood tracks that lead round it into the dark, where someone stands very still,
// breathing. The tracks reveal the mayor; after his talk there is only one way left, into the
// woods on the right.
#include <memory>
#include <utility>

#include "chapters/cap6/cap6.h"
#include "engine/easing.h"
#include "engine/engine.h"
#include "play/catalogue.h"
#include "play/fields.h"
#include "play/inventario.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"

namespace {

using namespace cap6::lines;
using ImagePtr = std::shared_ptr<engine::ImageObject>;

class Cap6BoscoLimoBack : public cap6::Room<> {
protected:
    void buildSet() override {
        const double cx = engine::centerX(), cy = engine::centerY(), w = engine::contentWidth();
        util::createLight(top(), "l");
        util::createLight(top(), "r");
        bg = image("img/bgBoscoNeve1.png", cx, cy);
        bg->name = "forestSky";
        bg->setFillColor(0.3, 0.5, 0.3);
        play::setFlag(*bg, "noDark");
        // The road's layers, the two far rows of trees turned the other way round.
        for (const auto& [layer, mirrored] : {std::pair{"img/bgBoscoNeve3.png", true}, {"img/bgBoscoNeve5.png", true},
                                              {"img/bgBoscoNeve4.png", false}, {"img/bgBoscoNeve2.png", false}})
            image(layer, cx, cy)->xScale = mirrored ? -1 : 1;
        image("img/bgBoscoNeve6.png", cx - 150, cy, top())->name = "forestFront";
        image("img/limousineIncidentata.png", w, cy + 50)->name = "wreck";
        util::endark(back(), 0.3);
        util::endark(top(), 0.5);
        // After the darkening: the hero's car keeps the light it has.
        car_ = image("img/carRibaltata.png", cx - 100, cy + 20);
        car_->name = "overturnedCar";
        tracks_ = image("img/tracceSangue.png", w - 100, util::bottom() - 8);
        tracks_->name = "bloodTracks";
        tracks_->yScale = 0.5;
    }

    void addHotspots() override {
        actAt(tracks_, [this] { startRun(kBloodTracks); });
        exitAt(engine::contentWidth() - 30, [this] { leaveTo(cap6::kForestRoad); });
    }

    void script() override {
        after(kBloodTracksEnd, [this] {
            cap6::kMayorShown.set();
            reveal();
            endRun();
        });
        before(kMayorSiren, [] { util::playSoundEffect("siren", 0, 0.025); });
        after(kMayorTalkEnd, [this] { intoTheWoods(); });
    }

    // The mayor waits in the dark beside the car, a black shape whose breath shows.
    void addCompanions() override {
        snowAround(util::Area(bg), hero);
        mayor_ = personaggi::createSindaco();
        mayor_->name = "mayor";
        front()->insert(mayor_);
        util::SetItemYToBottom(mayor_.get(), bg.get(), -10);
        mayor_->x = car_->x - 15;
        mayor_->setFillColor(0, 0, 0);
        mayor_->data["yShift"] = 60;
        if (cap6::kMayorShown.isSet()) reveal();
        // The icon over what is in reach stands in front of the trunks too.
        top()->insert(alert);
        top()->toFront();
    }

    void enter() override {
        personaggi::makeComingFrom("r", hero, bg, [this] { startWalking(); });
    }

    // Once the mayor has talked, the controls stay off for good.
    void startWalking() override {
        if (!oneWay_) Room::startWalking();
    }

    void everyFrame() override {
        if (++breathFrames_ < 80) return;
        breathFrames_ = 0;
        for (int i = 0; i < 3; ++i) util::staticBreath(mayor_);
    }

private:
    void reveal() {
        tween(mayor_, {{"fillR", 0.7}, {"fillG", 0.7}, {"fillB", 0.7}}, 1000, {}, engine::easing::inCubic);
        if (mayorSpot_) return;
        mayorSpot_ = util::makeHotspot(mayor_->x + 20);
        mayorSpot_->fields["name"] = "mayorSpot";
        mayorSpot_->changeScene = [this](util::Hotspot&) { talk(); };
        addHotspot(mayorSpot_);
    }

    // The talk is a one-way door: the pockets, the action button and the arrows go for the visit.
    void talk() {
        oneWay_ = true;
        inventario::destroy();
        startRun(kMayorTalk);
        if (play::text(*hero, "dir") == "r") personaggi::turn(hero);
    }

    void intoTheWoods() {
        personaggi::walkTo(hero, "r", hero->x + 100, 2000, [this] { leaveTo(cap6::kEndlessForest); });
        util::fadeOut(top(), 1900, util::Area(bg));
        util::playWalkSound(2);
        narration(false);
        clearBoard();
        cursor = 0;
    }

    ImagePtr car_, tracks_;
    personaggi::CharacterPtr mayor_;
    util::HotspotPtr mayorSpot_;
    int breathFrames_ = 0;
    bool oneWay_ = false;
};

}  // namespace

BRINDLEMOOR_SCENE(cap6::kBehindTheWreck.name, Cap6BoscoLimoBack);
