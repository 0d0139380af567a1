// The villa's gate in the snow. From the street Junior stands outside it: the gate is chained and
// never opens, the road back is not an option, and the way on is round the side (the right
// edge). Once he has come out of the front door's right-hand side he stands in the yard inside
// the gate instead, farther back, with the garage and the door to walk to.
#include <memory>

#include "chapters/cap6/cap6.h"
#include "play/fields.h"
#include "play/walker.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_frame.h"
#include "shell/util_hotspots.h"
#include "shell/util_weather.h"

namespace {

using namespace cap6::lines;

class Cap6IngressoVilla : public cap6::GroundsRoom<> {
public:
    bool insideTheGate() const { return inside_; }

protected:
    void buildSet() override {
        const double cx = engine::centerX(), cy = engine::centerY();
        inside_ = cap6::kIntoVillaGate.isSet();
        bg = image("img/villaLiberty.png", cx, cy);
        bg->name = "villaGate";
        if (inside_) {
            auto gate = image("img/villaLibertyCancello.png", cx, cy, top());
            gate->name = "gateFromInside";
        } else {
            gateZone_ = engine::newRect(back().get(), cx, util::bottom(), 400, 100);
            gateZone_->name = "gateZone";
            gateZone_->setFillColor(0, 0, 0);
            gateZone_->alpha = 0.01;
        }
        auto layer = image("img/villaLibertyLayer2.png", cx, cy, top());
        layer->alpha = 0.6;
    }

    void addHotspots() override {
        const double cx = engine::centerX(), w = engine::contentWidth();
        if (inside_) {
            exitTo(cx + 20, cap6::kVillaDoor, false);
            exitTo(cx + 189, cap6::kGarage, false);
            return;
        }
        examine(util::makeHotspot(30), kRoadBack);
        examine(util::makeHotspot(cx - 180), kGateSign);
        exitTo(w - 30, cap6::kVillaSide, false);
        util::createSmartItem(-1, [this](int id) { say(id); }, *hotspots, util::makeHotspot(gateZone_),
                              {kVillaGateLine}, {}, {}, {}, cap6::kGateState.key, {},
                              {util::Reaction{cap6::kWireCutters.name, false, kCuttersOnGate, {}}});
    }

    personaggi::CharacterPtr createHero() override {
        auto jr = Room::createHero();
        if (cap6::kIntoVillaGate.isSet()) {
            // In the yard he stands farther back: smaller, higher up, slower.
            jr->xScale = jr->yScale = 0.8;
            play::setNumber(jr, "customSpeed", 2);
        }
        return jr;
    }
    double heroFloorOffset() const override { return inside_ ? -22 : -2; }
    bool shadedHero() const override { return false; }
    void groundsCompanions() override { top()->insert(alert); }

    std::vector<play::Entrance> entrances() const override {
        const double cx = engine::centerX();
        if (inside_) return {{cap6::kGarage, "r", 200 - cx}, {cap6::kVillaDoor, "c", 100}};
        return {{cap6::kVillaSide, "r"}};
    }

    void enter() override {
        if (!inside_ && !cameFrom(cap6::kVillaSide)) {
            // From the street: a fresh sky of snow, and a walk in from the left.
            util::renewSnowGroup();
            personaggi::makeComingFrom("l", hero, bg, [this] { startWalking(); }, 100);
        } else {
            Room::enter();
        }
        if (!cap6::kVillaPartStarted.isSet()) {
            narration(true);
            say(kVillaGateLine);
            cap6::kVillaPartStarted.set();
        }
    }

    void startWalking() override {
        Room::startWalking();
        if (inside_) {
            walker::limitL() = engine::centerX() - 150;
            walker::limitR() = engine::centerX() + 200;
        }
    }

    std::string theme() const override { return util::amb_silentNight; }

private:
    std::shared_ptr<engine::RectObject> gateZone_;
    bool inside_ = false;
};

}  // namespace

BRINDLEMOOR_SCENE(cap6::kVillaGate.name, Cap6IngressoVilla);
