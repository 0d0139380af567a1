// The park: a willow, a squirrel on its trunk, a ball in the grass, the old well and the pond.
// The courtyard lies to the left, the custodian's shed up the path in the middle, and the well
// leads down once the janitor's scarves hang in it (and only until the money is fished out).
// Muddy shoes leave prints from the left edge to the pond, where they are washed clean.
#include <cmath>

#include "chapters/cap3/cap3.h"
#include "engine/sheets.h"
#include "play/fields.h"
#include "play/inventario.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_hotspots.h"
#include "shell/util_props.h"
#include "shell/util_weather.h"

namespace {

using namespace cap3::lines;

class Cap3IstitutoParco : public cap3::Room<> {
protected:
    void buildSet() override {
        const double W = engine::contentWidth(), cx = engine::centerX(), cy = engine::centerY();
        bg = image("img/istitutoGiardino.png", cx, cy);
        bg->name = "parkBg";
        bg->xScale = -1;
        willow_ = image("img/salice.png", 50, cy + 10);
        willow_->name = "willow";
        willow_->xScale = -1;
        // A squirrel runs up and down the willow's trunk, turning over at each end.
        auto squirrel = sprite("img/scoiattolo.png", {engine::seq("run", {1, 2}, 300)}, 80, 0);
        squirrel->name = "squirrel";
        squirrel->setFillColor(0.5, 0.5, 0.7);
        util::SetItemYToBottom(squirrel.get(), bg.get(), -60);
        squirrel->play();
        play::setNumber(squirrel, "deltaX", 0);
        play::setNumber(squirrel, "deltaY", 50);
        play::setNumber(squirrel, "timeX", 0);
        play::setNumber(squirrel, "timeY", 1000);
        play::setFlag(squirrel, "doReverseY");
        util::moveAnimal(squirrel);
        if (!cap3::kBall.isTaken()) {
            ball_ = standing("img/palla.png", 100, -15);
            ball_->name = "ball";
        }
        well_ = standing("img/pozzo.png", 200, -15);
        well_->name = "well";
        auto sign = util::createCartello(well_->x - 30, well_->y + 25, back());
        sign->xScale = -1;
        sign->setFillColor(0.5);
        // Still water, a ripple, still water, and back.
        std::vector<int> frames = engine::hold(1, 7);
        for (int f : {2, 3}) frames.push_back(f);
        for (int f : engine::hold(4, 7)) frames.push_back(f);
        pond_ = sprite("img/stagno.png", {engine::bounce("ripple", frames, 5000)}, W - 80, 0);
        pond_->name = "pond";
        util::SetItemYToBottom(pond_.get(), bg.get(), 2);
        pond_->play();
    }

    double pondLeft() const { return pond_->x - pond_->width() / 2; }

    void addHotspots() override {
        const double cx = engine::centerX();
        examine(willow_, kWillow, [](util::Hotspot&) { util::playSoundEffect("badumtish", 0); });
        if (ball_) takeable(ball_, cap3::kBall, kBall);
        addWell();
        exitTo(cx + 50, cap3::kShed, false)->fields["name"] = "toShed";
        exitTo(20, cap3::kCourtyard, false)->fields["name"] = "toCourtyard";
    }

    // The well by the saved game: a way down while the scarves hang in it and the money is still
    // at the bottom; bare, the smart item the scarves are tied to; emptied, a plain comment.
    void addWell() {
        if (cap3::kMoney.isTaken()) {
            examine(well_, kWellDone);
        } else if (cap3::kScarvesInWell.isSet()) {
            wayDown(addHotspot(util::makeHotspot(well_)));
        } else {
            auto spot = util::createSmartItem(
                -1, [this](int id) { say(id); }, *hotspots, util::makeHotspot(well_), {kWell, kWellDone}, {}, {},
                [this](int, const util::InventarioItem&) {
                    cap3::kScarvesInWell.set();
                    if (wellSpot_) wayDown(wellSpot_);
                },
                cap3::kWellState.key, {},
                {util::Reaction{cap3::kScarf.name, false, kOneScarfIsShort, {}},
                 util::Reaction{cap3::kScarves.name, true, kScarvesTied, {}}},
                kWellNoUse);
            wellSpot_ = spot;
        }
    }

    void wayDown(const util::HotspotPtr& spot) {
        spot->changeScene = [this](util::Hotspot&) {
            if (!cap3::kMoney.isTaken()) leaveTo(cap3::kWell);
        };
    }

    double heroFloorOffset() const override { return -5; }

    void addCompanions() override {
        play::setNumber(hero, "customLimitR", pondLeft() + 45);
        dirtyShoes_ = cap3::kDirtyShoes.isSet();
    }

    void enter() override {
        startWalking();
        if (cameFrom(cap3::kCourtyard)) {
            personaggi::makeComingFrom("l", hero, bg);
        } else if (cameFrom(cap3::kShed)) {
            personaggi::makeComingFrom("r", hero, bg, {}, engine::centerX() - engine::contentWidth());
        } else {
            hero->x = 220;
            personaggi::turn(hero);
        }
        if (cameFrom(cap3::kWell)) util::playSoundEffect("landingOut", 0);
    }

    std::string theme() const override { return util::amb_grilli; }
    Ambience ambience() const override { return {"mice", 0.05}; }

    void everyFrame() override {
        // Ripples round his feet where he wades into the pond's edge.
        const double left = pondLeft();
        if (hero->x >= left + 40 && hero->x <= left + 50)
            util::createCircles(hero->x, hero->y, front());
        else
            util::stopCircles();
        if (!dirtyShoes_) return;
        if (hero->x < left) {
            util::createPrints(hero, back());
        } else if (cap3::kDirtyShoes.isSet()) {
            cap3::kDirtyShoes.set(false);
            dirtyShoes_ = false;
            util::stopPrints();
            util::playSoundEffect("mudClean", 0);
            play::setFlag(hero, "walking");
            timer(1000, [this] {
                say(kCleanShoes);
                play::setFlag(hero, "walking", false);
            });
        }
    }

    void teardown() override {
        util::stopAmbient();
        util::stopCircles();
        util::destroyPrints();
    }

private:
    std::shared_ptr<engine::ImageObject> willow_, ball_, well_;
    std::shared_ptr<engine::SpriteObject> pond_;
    util::HotspotPtr wellSpot_;
    bool dirtyShoes_ = false;
};

}  // namespace

BRINDLEMOOR_SCENE(cap3::kPark.name, Cap3IstitutoParco);
