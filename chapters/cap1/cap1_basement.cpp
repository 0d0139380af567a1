// The villa's basement: Junior comes round on the floor after the hole. Three things to take here
// (the glasses, the anchor and, from the pouf, the toolbox on the shelf), two in the living room
// upstairs; once all five are taken the shelf comes down and shows two holes in the wall. The
// first hole Junior looks into is a peek into an empty room, the other one leads to Timmy.
#include <cmath>

#include "chapters/cap1/cap1.h"
#include "chapters/cap1/cap1_props.h"
#include "play/inventario.h"
#include "play/walker.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_hotspots.h"
#include "shell/util_props.h"
#include "shell/util_weather.h"
#include "shell/util_widgets.h"

namespace {

using namespace cap1::lines;
using ImagePtr = std::shared_ptr<engine::ImageObject>;

// The five things the ground floor gives; with all of them the shelf comes down.
constexpr const play::Item* kFiveThings[] = {&cap1::kGlasses, &cap1::kKeys, &cap1::kStick, &cap1::kToolbox,
                                             &cap1::kAnchor};

class Cap1Basement : public cap1::Room<> {
public:
    bool shelfHasFallen() const { return shelfFallen_; }
    bool isPeeking() const { return peek_ != nullptr; }
    bool poufPlaced() const { return poufPlaced_; }

protected:
    void buildSet() override {
        const double cx = engine::centerX(), cy = engine::centerY(), w = engine::contentWidth();
        bg = image("img/holeBg.png", cx, cy);
        bg->name = "basementBg";
        util::createDarkAtmosphere(bg, back());
        wallHole_ = standing("img/holeInside.png", 20, -10);
        wallHole_->name = "tunnelHole";
        lightBeam_ = cap1::makeLightBeam(back(), w - 51 - 75, cy);

        shelf_ = standing("img/mensola.png", cx, -60);
        shelf_->name = "shelf";
        shelf_->setFillColor(0.5);
        image("img/mobileDispensa.png", shelf_->x - 150, util::bottom() - 85);

        auto gecko = cap1::makeGecko(back(), bg->x, bg->y - bg->height() / 2 + 20);
        util::moveAnimal(gecko);
        util::createLampadario("off", cx + 50, back(), bg);

        // The pouf waits, unseen, until it is put under the shelf.
        pouf_ = image("img/puff.png", shelf_->x, util::bottom() - 20);
        pouf_->name = "basementPouf";
        pouf_->xScale = pouf_->yScale = 0.8;
        pouf_->alpha = 0;
        if (cap1::kShelfPouf.asInt() != 2) {
            shelfZone_ = engine::newRect(back().get(), shelf_->x, util::bottom() - 50, shelf_->width(), 100);
            shelfZone_->name = "shelfZone";
            shelfZone_->setFillColor(0, 0, 0);
            shelfZone_->alpha = 0.01;
        } else {
            pouf_->alpha = 1;
            poufPlaced_ = true;
        }

        if (!cap1::kGlasses.isTaken()) glasses_ = floorThing("img/occhiali.png", 90, "glasses");
        if (!cap1::kToolbox.isTaken()) {
            box_ = image("img/cassetta1.png", shelf_->x, shelf_->y - 10);
            box_->name = "toolbox";
        }
        if (!cap1::kAnchor.isTaken()) anchor_ = floorThing("img/ancora.png", 150, "anchor");

        // Behind the shelf: two holes, shown when it falls.
        const double half = shelf_->width() / 2 - 5;
        for (int i = 0; i < 2; ++i) {
            auto h = image("img/holeInside.png", shelf_->x + (i == 0 ? -half : half), shelf_->y);
            h->name = i == 0 ? "leftHole" : "rightHole";
            h->xScale = -0.5;
            h->yScale = 0.5;
            h->alpha = 0;
            holePictures_[i] = h;
        }
    }

    void addHotspots() override {
        examine(wallHole_, kTunnelHole);
        door_ = util::createClosedDoor(bg, engine::contentWidth() - 51, hotspots.get(), back());
        door_->changeScene = [this](util::Hotspot&) {
            util::playOldDoor();
            leaveTo(cap1::kLivingRoom);
        };
        auto beam = examine(lightBeam_, kLightFromUpstairs);
        beam->useWith = [this](const util::InventarioItem&, util::Hotspot&) {
            say(kNoLightDownHere);
            return false;
        };
        if (shelfZone_) {
            shelfZoneSpot_ = util::createSmartItem(
                -1, [this](int id) { say(id); }, *hotspots, util::makeHotspot(shelfZone_), {kToolboxOutOfReach}, {}, {},
                [this](int, const util::InventarioItem&) { placePouf(); }, cap1::kShelfPouf.key, {},
                {util::Reaction{cap1::kPouf.name, true, kPoufUnderShelf, {}}});
        }
        if (glasses_) takeable(glasses_, cap1::kGlasses, kGlassesFound);
        if (box_) {
            boxSpot_ = takeable(box_, cap1::kToolbox, kToolboxTaken);
            if (!poufPlaced_) {
                // Out of reach until there is something to stand on.
                boxSpot_->action = nullptr;
                boxSpot_->index = play::lines::kOutOfReach;
            }
        }
        if (anchor_) takeable(anchor_, cap1::kAnchor, kAnchorFound);
    }

    // A comment's tap ends it and gives the walk back; every tap then runs the action its comment
    // was waiting for (a take, a peek).
    play::TapRules tapRules() const override {
        return {.comment = play::TapRules::Comment::Walk, .then = play::TapRules::Then::PendingAction};
    }

    void script() override {
        endRunAfter(kFindTheOthers);
        after(kEmptyRoom, [this] {
            endPeek();
            endRun();
        });
    }

    void addCompanions() override {
        front()->insert(lightBeam_);  // the beam falls in front of him
        yOffPouf_ = hero->y;
        yOnPouf_ = hero->y - 30;
    }

    void enter() override {
        if (cameFrom(cap1::kHole)) {
            // Coming round on the floor after the fall.
            util::fadeIn(front(), 10000, util::Area(bg));
            lying_ = true;
            hero->x = engine::contentWidth() - 70;
            hero->rotation = 90;
            hero->y = yOffPouf_ + 15;
            timer(3000, [this] {
                tween(hero, {{"rotation", 0}, {"y", yOffPouf_}}, 200, [this] { lying_ = false; });
                startRun(kComesRound);
            });
        } else if (cameFrom(cap1::kLivingRoom)) {
            startWalking();
            personaggi::makeComingFrom("r", hero, bg, {}, -100);
            cursor = 0;
        } else {
            hero->x = engine::centerX();
            startWalking();
            cursor = 0;
        }
        // What was in his pockets before the fall.
        for (const play::Item* item : {&cap1::kBoomerang, &cap1::kGum, &cap1::kJellyBeans})
            inventario::addItem(item->record(), true);
    }

    std::string theme() const override { return util::amb_windy; }
    Ambience ambience() const override { return {"mice", 0.05}; }

    void startWalking() override {
        clearBoard();
        Room::startWalking();
    }

    void everyFrame() override {
        if (!lying_) {
            const bool onPouf = poufPlaced_ && std::abs(hero->x - pouf_->x) < 20;
            hero->y = onPouf ? yOnPouf_ : yOffPouf_;
            if (!stepSoundSet_ || onPouf != onPouf_) {
                setStepSound(!onPouf);
                onPouf_ = onPouf;
                stepSoundSet_ = true;
            }
        }
        if (!shelfFallen_ && allFiveTaken()) shelfFalls();
    }

    void teardown() override { endPeek(); }

private:
    ImagePtr floorThing(const std::string& path, double x, const std::string& name) {
        auto img = standing(path, x, -5);
        img->name = name;
        return img;
    }

    static bool allFiveTaken() {
        for (const play::Item* item : kFiveThings)
            if (!item->isTaken()) return false;
        return true;
    }

    // The smart item took the pouf: it stands under the shelf, and the toolbox is in reach.
    void placePouf() {
        if (shelfZoneSpot_) removeHotspot(shelfZoneSpot_);
        shelfZoneSpot_ = nullptr;
        if (boxSpot_) {
            boxSpot_->action = inventario::takeItem;
            boxSpot_->index = kToolboxTaken;
        }
        pouf_->alpha = 1;
        poufPlaced_ = true;
        util::playSoundEffect("click", 0);  // once (no count would be heard twice)
    }

    void shelfFalls() {
        shelfFallen_ = true;
        for (int i = 0; i < 2; ++i) {
            holePictures_[i]->alpha = 1;
            holeSpots_[i] = examine(holePictures_[i], kWallHole, [this, i](util::Hotspot&) { pickHoleRoles(i); });
            holeSpots_[i]->fields["name"] = holePictures_[i]->name;
        }
        if (door_) {
            door_->changeScene = nullptr;
            door_->index = kDoorStuck;
        }
        tween(shelf_, {{"y", util::calcBottom(shelf_.get(), bg.get()) - 5}}, 100);
        narration(true);
        say(kShelfFalls);
        util::playSoundEffect("sinisterPiano", 0);
    }

    // The hole looked into first is the peek; the other one leads on to Timmy.
    void pickHoleRoles(int picked) {
        holeSpots_[picked]->action = [this](util::Hotspot&) { peek(); };
        holeSpots_[1 - picked]->action = [this](util::Hotspot&) { leaveTo(cap1::kTimmyRoom); };
        peek();
    }

    void peek() {
        if (peek_) return;
        pouf_->x = hero->x;
        actionButton(false);
        peek_ = newLayer();
        peek_->name = "peek";
        auto room = image("img/arredoRoom.png", engine::centerX(), engine::centerY(), peek_);
        room->name = "arredoRoom";
        peekFigure_ = personaggi::createJrHole();
        peekFigure_->x = 50;
        peekFigure_->y = room->y + 10;
        peek_->insert(peekFigure_);
        cap1::makeGlow(peek_, 40, 100, 0.2);
        sprite("img/torcia.png", {engine::seq("walk", {1, 2}, 300)}, 40, 100, peek_)->play();
        startRun(kEmptyRoom);
    }

    void endPeek() {
        if (!peek_) return;
        personaggi::CleanpersonaggiAttivi(peekFigure_);
        peek_->removeSelf();
        peek_ = nullptr;
        peekFigure_ = nullptr;
    }

    ImagePtr wallHole_, shelf_, pouf_, glasses_, box_, anchor_;
    ImagePtr holePictures_[2];
    std::shared_ptr<engine::SpriteObject> lightBeam_;
    std::shared_ptr<engine::RectObject> shelfZone_;
    util::HotspotPtr door_, shelfZoneSpot_, boxSpot_, holeSpots_[2];
    engine::GroupPtr peek_;
    personaggi::CharacterPtr peekFigure_;
    double yOnPouf_ = 0, yOffPouf_ = 0;
    bool poufPlaced_ = false, shelfFallen_ = false, lying_ = false;
    bool onPouf_ = false, stepSoundSet_ = false;
};

}  // namespace

BRINDLEMOOR_SCENE(cap1::kBasement.name, Cap1Basement);
