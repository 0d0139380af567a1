// The villa's basement: Junior comes round on the floor after the hole. Three things to take here
// (the glasses, the anchor and, from the pouf, the toolbox on the shelf), two in the living room
// upstairs; once all five are taken the shelf comes down and shows two holes in the wall. The
// first hole Junior looks into is a peek into an empty room, the other one leads to Timmy.
#include <cmath>

#include "chapters/cap1/cap1_common.h"
#include "play/catalogue.h"
#include "play/fields.h"
#include "play/inventario.h"
#include "play/room.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_hotspots.h"
#include "shell/util_props.h"
#include "shell/util_saved.h"
#include "shell/util_weather.h"
#include "shell/util_widgets.h"

namespace {

using ImagePtr = std::shared_ptr<engine::ImageObject>;

// The five things the ground floor gives; with all of them the shelf comes down.
constexpr const char* kFiveThings[] = {"occhiali", "keys", "bastone", "cassetta", "ancora"};

bool isWallHole(const util::Hotspot& h) { return h.fields.value("isHole", false); }

class Cap1Basement : public play::Room {
public:
    bool shelfHasFallen() const { return shelfFallen_; }
    bool isPeeking() const { return peek_ != nullptr; }
    bool poufPlaced() const { return poufPlaced_; }

protected:
    std::string walkingSound() const override { return util::jr_walk_wood; }

    void buildSet() override {
        const double cx = engine::centerX(), cy = engine::centerY(), w = engine::contentWidth();
        bg = util::createNewImage("img/holeBg.png", cx, cy, back());
        bg->name = "basementBg";
        util::createDarkAtmosphere(bg, back());
        wallHole_ = util::createNewImage("img/holeInside.png", 20, 0, back());
        wallHole_->name = "tunnelHole";
        util::SetItemYToBottom(wallHole_.get(), bg.get(), -10);
        lightBeam_ = cap1::makeLightBeam(back(), w - 51 - 75, cy);

        shelf_ = util::createNewImage("img/mensola.png", cx, 0, back());
        shelf_->name = "shelf";
        util::SetItemYToBottom(shelf_.get(), bg.get(), -60);
        shelf_->setFillColor(0.5);
        util::createNewImage("img/mobileDispensa.png", shelf_->x - 150, util::bottom() - 85, back());

        auto gecko = cap1::makeGecko(back(), bg->x, bg->y - bg->height() / 2 + 20);
        util::moveAnimal(gecko);
        util::createLampadario("off", cx + 50, back(), bg);

        // The pouf waits, unseen, until it is put under the shelf.
        pouf_ = util::createNewImage("img/puff.png", shelf_->x, util::bottom() - 20, back());
        pouf_->name = "basementPouf";
        pouf_->xScale = pouf_->yScale = 0.8;
        pouf_->alpha = 0;
        if (util::getVar("sgabelloVilla") != 2) {
            shelfZone_ = engine::newRect(back().get(), shelf_->x, util::bottom() - 50, shelf_->width(), 100);
            shelfZone_->name = "shelfZone";
            shelfZone_->setFillColor(0, 0, 0);
            shelfZone_->alpha = 0.01;
        } else {
            pouf_->alpha = 1;
            poufPlaced_ = true;
        }

        if (!isTaken("occhiali")) glasses_ = floorThing("img/occhiali.png", 90, "glasses");
        if (!isTaken("cassetta")) {
            box_ = util::createNewImage("img/cassetta1.png", shelf_->x, shelf_->y - 10, back());
            box_->name = "toolbox";
        }
        if (!isTaken("ancora")) anchor_ = floorThing("img/ancora.png", 150, "anchor");

        // Behind the shelf: two holes, shown when it falls.
        const double half = shelf_->width() / 2 - 5;
        for (int i = 0; i < 2; ++i) {
            auto h = util::createNewImage("img/holeInside.png", shelf_->x + (i == 0 ? -half : half), shelf_->y, back());
            h->name = i == 0 ? "leftHole" : "rightHole";
            h->xScale = -0.5;
            h->yScale = 0.5;
            h->alpha = 0;
            holePictures_[i] = h;
        }
    }

    void addHotspots() override {
        examine(wallHole_, 50);
        door_ = util::createClosedDoor(bg, engine::contentWidth() - 51, hotspots.get(), back());
        door_->changeScene = [this](util::Hotspot&) {
            util::playOldDoor();
            leaveTo(cap1::kLivingRoom);
        };
        auto beam = examine(lightBeam_, 61);
        beam->useWith = [](const util::InventarioItem&, util::Hotspot&) {
            storyboard::chat(55);
            return false;
        };
        if (shelfZone_) {
            shelfZoneSpot_ = util::createSmartItem(
                -1, [](int id) { storyboard::chat(id); }, *hotspots, util::makeHotspot(shelfZone_), {150}, {}, {},
                [this](int, const util::InventarioItem&) { placePouf(); }, "sgabelloVilla", {},
                {util::Reaction{"puff", true, 156, {}}});
        }
        if (glasses_) takeable(glasses_, util::InventarioItem{"occhiali", 1384}, 51);
        if (box_) {
            boxSpot_ = takeable(box_, util::InventarioItem{"cassetta", 1385}, 107);
            if (!poufPlaced_) {
                // Out of reach until there is something to stand on.
                boxSpot_->action = nullptr;
                boxSpot_->index = 154;
            }
        }
        if (anchor_) takeable(anchor_, util::InventarioItem{"ancora", 1386}, 60);
    }

    personaggi::CharacterPtr createHero() override { return personaggi::createYoungJr(); }

    void addCompanions() override {
        front()->insert(lightBeam_);  // the beam falls in front of him
        yOffPouf_ = hero->y;
        yOnPouf_ = hero->y - 30;
    }

    void enter() override {
        if (prev == cap1::kHole) {
            // Coming round on the floor after the fall.
            util::fadeIn(front(), 10000, util::Area(bg));
            lying_ = true;
            hero->x = engine::contentWidth() - 70;
            hero->rotation = 90;
            hero->y = yOffPouf_ + 15;
            timer(3000, [this] {
                cap1::moveTo(hero, {{"rotation", 0}, {"y", yOffPouf_}}, 200, [this] { lying_ = false; });
                startRun(47);
            });
        } else if (prev == cap1::kLivingRoom) {
            startWalking();
            personaggi::makeComingFrom("r", hero, bg, {}, -100);
            cursor = 0;
        } else {
            hero->x = engine::centerX();
            startWalking();
            cursor = 0;
        }
        for (const auto& item : {util::InventarioItem{"boomerang", 1374}, util::InventarioItem{"cicche", 1375},
                                 util::InventarioItem{"jellybeans", 1376}})
            inventario::addItem(item, true);
    }

    std::string theme() const override { return util::amb_windy; }
    Ambience ambience() const override { return {"mice", 0.05}; }

    void startWalking() override {
        storyboard::clean();
        Room::startWalking();
    }

    void onTap() override {
        if (!storyboard::tapEnabled()) return;
        switch (cursor) {
            case 0: startWalking(); break;
            case 50:
                startWalking();
                cursor = 0;
                break;
            case 66:
                endPeek();
                startWalking();
                cursor = 0;
                return;
            default: sayNext(); break;
        }
        if (isDestroyed() || isLeaving()) return;
        util::HotspotPtr focused = storyboard::focusedItem;
        if (!focused) return;
        if (isWallHole(*focused) && !focused->action) {
            // Only the hole whose comment this tap dismisses decides the roles.
            const bool fromComment = storyboard::hasPendingAction();
            storyboard::executeAction();
            if (fromComment) pickHoleRoles(focused);
        } else {
            storyboard::executeAction();
        }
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
        auto img = util::createNewImage(path, x, 0, back());
        img->name = name;
        util::SetItemYToBottom(img.get(), bg.get(), -5);
        return img;
    }

    static bool allFiveTaken() {
        for (const char* name : kFiveThings)
            if (!isTaken(name)) return false;
        return true;
    }

    // The smart item took the pouf: it stands under the shelf, and the toolbox is in reach.
    void placePouf() {
        if (shelfZoneSpot_) inventario::removeSceneItem(shelfZoneSpot_);
        shelfZoneSpot_ = nullptr;
        if (boxSpot_) {
            boxSpot_->action = inventario::takeItem;
            boxSpot_->index = 107;
        }
        pouf_->alpha = 1;
        poufPlaced_ = true;
        util::playSoundEffect("click", 0);  // once (no count would be heard twice)
    }

    void shelfFalls() {
        shelfFallen_ = true;
        for (int i = 0; i < 2; ++i) {
            holePictures_[i]->alpha = 1;
            holeSpots_[i] = examine(holePictures_[i], 64);
            holeSpots_[i]->fields["isHole"] = true;
            holeSpots_[i]->fields["name"] = holePictures_[i]->name;
        }
        if (door_) {
            door_->changeScene = nullptr;
            door_->index = 57;
        }
        cap1::moveTo(shelf_, {{"y", util::calcBottom(shelf_.get(), bg.get()) - 5}}, 100);
        storyboard::setNarration(true);
        storyboard::chat(54);
        util::playSoundEffect("sinisterPiano", 0);
    }

    // The hole looked into first is the peek; the other one leads on to Timmy.
    void pickHoleRoles(const util::HotspotPtr& picked) {
        if (holeSpots_[0]->action || holeSpots_[1]->action) return;
        const util::HotspotPtr other = picked == holeSpots_[0] ? holeSpots_[1] : holeSpots_[0];
        picked->action = [this](util::Hotspot&) { peek(); };
        other->action = [this](util::Hotspot&) { leaveTo(cap1::kTimmyRoom); };
        peek();
    }

    void peek() {
        if (peek_) return;
        pouf_->x = hero->x;
        storyboard::disableAlertButton();
        peek_ = newLayer();
        peek_->name = "peek";
        auto room = util::createNewImage("img/arredoRoom.png", engine::centerX(), engine::centerY(), peek_);
        room->name = "arredoRoom";
        peekFigure_ = personaggi::createJrHole();
        peekFigure_->x = 50;
        peekFigure_->y = room->y + 10;
        peek_->insert(peekFigure_);
        cap1::makeGlow(peek_, 40, 100, 0.2);
        auto torch = cap1::sheetSprite(peek_, "img/torcia.png", {32, 32, 2, 32, 64}, {cap1::seq("walk", {1, 2}, 300)});
        torch->x = 40;
        torch->y = 100;
        torch->play();
        storyboard::setNarration(true);
        cursor = 65;
        sayNext();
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

BRINDLEMOOR_SCENE("cap1_basement", Cap1Basement);
