// The staff locker room of the hospice, climbed into from the back through its window: a row of
// lockers with combination locks, two benches, a locked door and the way to the toilets. Renee's
// locker (8-7-8) opens once the uniform is in hand and holds her make-up kit; after the old man's
// talk the colleague's locker (7-0-1) opens, and Renee's locker then leads to her.
#include "chapters/cap5/cap5.h"
#include "engine/engine.h"
#include "play/inventario.h"
#include "play/locker.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_hotspots.h"
#include "shell/util_props.h"

namespace {

using namespace cap5::lines;

class Cap5OspizioSpogliatoio : public cap5::Room<> {
protected:
    double heroFloorOffset() const override { return -3; }
    std::vector<play::Entrance> entrances() const override {
        return {{cap5::kBack.name, "l", 150}, {cap5::kLockerToilets.name, "r"}};
    }
    int firstLine() const override { return cap5::kGrandpaTalked.isSet() ? kLockerReturn : 0; }
    Ambience ambience() const override { return {"fan", 0.01}; }

    void buildSet() override {
        const double cx = engine::centerX(), cy = engine::centerY();
        bg = image("img/spogliatoio.png", cx, cy);
        bg->name = "lockerRoom";
        window_ = util::createFinestra(kWindowX, back(), "img/finestraGiardino.png");
        window_->name = "lockerRoomWindow";
        window_->y = cy;
        window_->xScale = window_->yScale = 0.8;
    }

    void addHotspots() override {
        door_ = util::createClosedDoor(bg, engine::contentWidth() - 100, hotspots.get(), back());
        door_->obj->y -= 3;
        door_->obj->name = "lockerRoomDoor";
        door_->index = cap5::kGrandpaTalked.isSet() ? kLockerDoorLater : kLockerDoor;
        util::endark(back());
        if (!cap5::kGrandpaTalked.isSet()) exitTo(kWindowX, cap5::kBack, false)->fields["name"] = "lockerRoomWindowExit";
        exitTo(engine::contentWidth() - 30, cap5::kLockerToilets, false)->fields["name"] = "toToilets";
        buildLockers();
    }

    // The benches stand in front of the hero.
    void addCompanions() override {
        const double cx = engine::centerX();
        for (double dx : {-100.0, 100.0}) standing("img/panchinaSpogliatoio.png", cx + dx, 0, front())->name = "bench";
    }

    void enter() override {
        Room::enter();
        if (cameFrom(cap5::kBack)) util::playSoundEffect("landingIn", 0);
    }

    void music() override {
        util::musicFadeOut();
        timer(5000, [] { util::setTheme(""); });
        Room::music();
    }

    void script() override { endRunAfter(kLockerReturnLast); }

private:
    static constexpr double kWindowX = 100;

    // A locker of the row: its lock's code and what it does once open.
    struct Locker {
        util::SpritePtr sprite;
        util::HotspotPtr hotspot;
        std::vector<int> goodCombination;
        std::function<void()> onOpen;
    };

    double lockerX(const Locker& l) const { return l.sprite->x - 15; }

    void buildLockers() {
        const double cy = engine::centerY();
        std::vector<util::SpritePtr> row;
        double x = kWindowX + 105;
        for (int i = 0; i < 20; ++i) {
            if (x >= engine::contentWidth() - 150) break;
            auto l = util::createArmadietto();
            back()->insert(l);
            l->x = x;
            util::SetItemYToBottom(l.get(), bg.get(), -13);
            l->name = "locker";
            row.push_back(l);
            x += l->width() / 2;
        }
        renee_.sprite = row.front();
        colleague_.sprite = row.back();
        renee_.sprite->name = "reneeLocker";
        colleague_.sprite->name = "colleagueLocker";
        if (!cap5::kKitTaken.isSet()) {
            kit_ = image("img/trousse.png", renee_.sprite->x - 15, cy);
            kit_->name = "makeUpKit";
        }
        page_ = image("img/foglioGiornale.png", renee_.sprite->x + 10, cy + 30);
        page_->name = "newspaperPage";
        letter_ = image("img/letteraRenee.png", colleague_.sprite->x - 15, cy + 30);
        letter_->name = "reneeLetter";
        for (auto& o : {kit_, page_, letter_})
            if (o) o->isVisible = false;

        renee_.goodCombination = {8, 7, 8};
        renee_.onOpen = [this] { reneeOpens(); };
        if (cap5::kReneeLockerOpened.isSet()) {
            reneeOpens();
        } else if (!cap5::kUniformGiven.isSet()) {
            renee_.hotspot = examine(util::makeHotspot(lockerX(renee_)), kReneeLockerShut);
        } else {
            renee_.hotspot = examine(util::makeHotspot(lockerX(renee_)), kReneeLockerTry,
                                     [this](util::Hotspot&) { tryLock(renee_); });
        }
        if (renee_.hotspot) renee_.hotspot->fields["name"] = "reneeLockerLock";

        colleague_.goodCombination = {7, 0, 1};
        colleague_.onOpen = [this] { colleagueOpens(); };
        if (cap5::kColleagueLockerOpened.isSet()) {
            colleagueOpens();
        } else if (cap5::kGrandpaTalked.isSet()) {
            colleague_.hotspot = examine(util::makeHotspot(lockerX(colleague_)), kColleagueLockerTry,
                                         [this](util::Hotspot&) { tryLock(colleague_); });
        } else {
            colleague_.hotspot = examine(util::makeHotspot(lockerX(colleague_)), kColleagueLockerShut);
        }
        if (colleague_.hotspot) colleague_.hotspot->fields["name"] = "colleagueLockerLock";

        renee_.sprite->toFront();
        if (kit_) kit_->toFront();
        page_->toFront();
    }

    // The one action of every locker: the lock's popup, unless it is showing already.
    void tryLock(const Locker& l) {
        if (!locker::isShowing()) locker::show(l.goodCombination, l.onOpen);
    }

    // The locker shows open; on its first opening the door's clang a moment later. Its lock leaves
    // the list, the locker stays on screen.
    void openLocker(Locker& l, const play::Flag& opened) {
        play::playSequence(l.sprite, "opened");
        if (!opened.isSet()) {
            opened.set();
            timer(500, [] { util::playSoundEffect("locker", 0); });
        }
        if (l.hotspot) removeHotspot(l.hotspot, true);
        l.hotspot = nullptr;
    }

    void reneeOpens() {
        openLocker(renee_, cap5::kReneeLockerOpened);
        if (kit_) {
            kit_->isVisible = true;
            examine(kit_, kMakeUpKitInLocker, [this](util::Hotspot& h) {
                cap5::kKitTaken.set();
                inventario::addItem(cap5::kMakeUpKit.record());
                inventario::removeSceneItem(h.shared_from_this());
                kit_ = nullptr;
                cap5::kNeedWig.set();
            });
        }
        page_->isVisible = true;
        examine(page_, kNewspaperPage)->makeSound = [] { util::playSoundEffect("page", 0); };
        tellOpened();
        inventario::removeItemFromInventarioByName(cap5::kLockerNumber.name);
    }

    void colleagueOpens() {
        openLocker(colleague_, cap5::kColleagueLockerOpened);
        letter_->isVisible = true;
        examine(letter_, kReneeLetter)->makeSound = [] { util::playSoundEffect("page", 0); };
        auto toRenee = examine(util::makeHotspot(lockerX(renee_)), kReneeLockerAfter,
                               [this](util::Hotspot&) { leaveTo(cap5::kReneeDead); });
        toRenee->fields["name"] = "reneeLockerOpen";
        toRenee->makeSound = [this] {
            util::playSoundEffect("doorIron", 0);
            timer(2000, [] { util::playSoundEffect("page", 0); });
        };
        tellOpened();
    }

    // The line of an opened locker; a locker opened on an earlier visit stands open quietly (the
    // set is built before the hero, and before the dialogue box is ready).
    void tellOpened() {
        if (hero) say(kLockerOpened);
    }

    util::SpritePtr window_;
    util::HotspotPtr door_;
    Locker renee_, colleague_;
    std::shared_ptr<engine::ImageObject> kit_, page_, letter_;
};

}  // namespace

BRINDLEMOOR_SCENE(cap5::kLockerRoom.name, Cap5OspizioSpogliatoio);
