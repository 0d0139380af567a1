// The reception by night. The night receptionist keeps the hero from the wards; a coffee from the
// machine, thrown on the floor before her desk, brings the janitor with his cart to mop it. Once
// the hero has the nurse's uniform and her make-up kit, the mop from the cart completes the
// disguise: in costume he may pass the desk, and the badge from the kitchen opens the sliding door
// to the corridors.
#include <cmath>

#include "chapters/cap5/cap5.h"
#include "chapters/cap5/cap5_ospizioReceptionRoom.h"
#include "engine/engine.h"
#include "play/fields.h"
#include "play/inventario.h"
#include "play/walker.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_hotspots.h"
#include "shell/util_weather.h"

namespace {

using namespace cap5::lines;
namespace set = ospizioReceptionRoom;

// Runs the night reception on story flags, with kMopTaken splitting it in two. Before the mop, a
// walking limit keeps the hero from the corridor side; coffee used on the desk goes through
// throwCoffee() to rollIn(), which brings cart and janitor, and the cart's hotspot leads through
// takeMop() and dressUp() to inCostume(). From there the badge reader takes over and openDoor()
// adds the way to the corridor. On a return visit enter() calls rollIn() or inCostume() itself, so
// both have to work without the steps that normally precede them.
class Cap5OspizioReception2 : public cap5::Room<> {
protected:
    double heroFloorOffset() const override { return -2; }
    Ambience ambience() const override { return {"keyboard", {}}; }

    void buildSet() override {
        const double cx = engine::centerX(), cy = engine::centerY();
        // dressUp() runs at the change itself; on later visits the costume has to be chosen here.
        if (cap5::kMopTaken.isSet()) personaggi::setJrPrefix(cap5::kNurseCostume);
        set::show(back());
        bg = set::bg();
        play::playSequence(set::reception(), "stay");
        badge_ = image("img/bedge.png", set::deskX() + 60, cy + 45);
        badge_->name = "badgeOnDesk";
        puddle_ = image("img/pozza.png", cx, cy);
        puddle_->name = "coffeePuddle";
        puddle_->setFillColor(0.5, 1, 1);
        puddle_->xScale = puddle_->yScale = 0.8;
        // The puddle waits unseen: throwCoffee() places and shows it, rollIn() fades it. On a
        // return visit rollIn() fades it from 0 to 0 and nothing shows.
        puddle_->alpha = 0;
        cart_ = standing("img/carrelloInserviente1.png", -100, -10);
        cart_->name = "janitorCart";
    }

    void addHotspots() override {
        const bool mop = cap5::kMopTaken.isSet();
        if (!mop) {
            desk_ = util::createSmartItem(
                -1, [this](int id) { say(id); }, *hotspots, util::makeHotspot(set::reception()), {-1, -1}, {},
                [this](util::Hotspot&) { deskTalk(); }, [this](int, const util::InventarioItem&) { throwCoffee(); },
                cap5::kDeskState.key, {},
                {{cap5::kCoffee.name, true, kCoffeeThrown, [] { util::playSoundEffect("papercup", 0); }}}, kNotForHer);
            if (cap5::kNeedWig.isSet()) cartSpot_ = examine(cart_, kCart, [this](util::Hotspot&) { takeMop(); });
        }
        exitTo(30, cap5::kNightFront, false);
        if (!mop) badgeSpot_ = examine(badge_, kBadgeOnDesk);
        if (!cap5::kCoffeeTaken.isSet()) {
            auto machine = examine(set::coffyMachine(), kNightCoffeeMachine, [this](util::Hotspot& h) {
                inventario::addItem(cap5::kCoffee.record());
                cap5::kCoffeeTaken.set();
                removeHotspot(h.shared_from_this(), true);  // the machine stays in view
            });
            machine->makeSound = [] { util::playSoundEffect("coffyMachine", 0); };
        }
    }

    void script() override {
        endRunAfter(kNightArrivalLast);
        endRunAfter(kNightDeskLast);
        endRunAfter(kReaderRefusesLast);
    }

    void addCompanions() override {
        janitor_ = personaggi::createInserviente();
        janitor_->name = "janitor";
        front()->insert(janitor_);
        util::SetItemYToBottom(janitor_.get(), bg.get(), 2);
        janitor_->x = -50;
        // The limit lies 30 beyond the line of pastTheDesk_, so that he can cross it and be called
        // back: with the centre at 240 the line is at 310 and he stops at 340.
        if (!cap5::kMopTaken.isSet()) walker::limitR() = engine::centerX() + 100;
    }

    void enter() override {
        const bool fromInterrogation = cameFrom(cap5::kInterrogation);
        if (fromInterrogation) util::musicFadeOut();
        personaggi::makeComingFrom("l", hero, bg, [this, fromInterrogation] {
            if (cap5::kMopTaken.isSet()) {
                inCostume();
                startWalking();
            } else if (fromInterrogation) {
                startRun(kNightArrival);
            } else {
                startWalking();
                if (cap5::kNeedWig.isSet()) say(kWigNeeded);
            }
        });
        // With the desk already at state 2 and the mop not taken, the cart must come in again by
        // itself, or it would stay at x -100 with the mop out of reach. An unset state reads as 1.
        if (!cap5::kMopTaken.isSet() && cap5::kDeskState.asInt(1) == 2) rollIn();
    }

    void music() override {
        if (!cameFrom(cap5::kInterrogation)) util::setTheme("");
        Room::music();
    }

    void everyFrame() override {
        if (!cap5::kMopTaken.isSet() && hero && pastTheDesk_.crossed(hero->x)) say(kNotPastTheDesk);
    }

    void teardown() override {
        set::hide();
        util::stopEffect();
    }

private:
    void deskTalk() {
        if (cap5::kTalkedReceptionist2.isSet()) {
            say(kAlreadyTalked);
            return;
        }
        cap5::kTalkedReceptionist2.set();
        startRun(kNightDesk);
    }

    // The coffee, thrown on the floor before the desk; the janitor comes to mop it.
    void throwCoffee() {
        // This flag is cleared at the end of the cart's run in rollIn(); the two belong together,
        // or the hero would keep it.
        play::setFlag(hero, "stay");
        auto cup = image("img/coffy.png", hero->x, hero->y, front());
        cup->name = "thrownCoffee";
        cup->rotation = -90;
        const double x = set::deskX(), y = util::bottom() - 10;
        std::weak_ptr<engine::ImageObject> weak = cup;
        tween(cup, {{"x", x}, {"y", y}}, std::abs(hero->x - x) * 1.5, [this, weak, x, y] {
            puddle_->x = x;
            puddle_->y = y;
            puddle_->alpha = 0.8;
            if (auto c = weak.lock()) c->removeSelf();
        });
        // Called while the cup is still flying. The cart needs 3000 ms, the cup at most 720 on a
        // screen 480 wide, so the puddle lies there before its fade begins.
        rollIn();
    }

    // The cart rolls in and the janitor mops the floor for as long as the room lasts.
    void rollIn() {
        janitor_->play();
        util::playSoundEffect("cart", 0, 0.25);
        tween(cart_, {{"x", 50}}, 3000, [this] {
            const double W = engine::contentWidth();
            janitor_->data["deltaX"] = W;
            // W units in W * 20 ms make 20 ms a unit, 9600 ms for a width of 480; takeMop() walks
            // the janitor at the same pace.
            janitor_->data["timeX"] = W * 20;
            janitor_->data["deltaY"] = 0;
            janitor_->data["timeY"] = 0;
            janitor_->data["doReverse"] = true;
            util::moveAnimal(janitor_);
            tween(puddle_, {{"alpha", 0}}, 6000);
            play::setFlag(hero, "stay", false);
            util::playSoundEffect("mocio", -1);
        });
    }

    // The mop: the last piece of the disguise.
    void takeMop() {
        play::setFlag(hero, "stay");
        // The place is read before the hotspot goes, because the cart's picture goes with it:
        // unlike the coffee machine, it is removed without the true that keeps the object in view.
        // The new cart then stands on the same spot.
        const double x = cart_->x, y = cart_->y;
        if (cartSpot_) removeHotspot(cartSpot_);
        cartSpot_ = nullptr;
        cart_ = image("img/carrelloInserviente2.png", x, y, front());
        cart_->name = "janitorCartNoMop";
        // The new cart was added last to front(); these two calls bring the figures over it again,
        // the janitor on top.
        hero->toFront();
        janitor_->toFront();
        // Set before the walk and the fade, so that a return to the room at any later moment finds
        // him in costume.
        cap5::kMopTaken.set();
        // The mopping walk has to stop before the tween below takes over the janitor's x, or both
        // would move him.
        util::stopAnimals();
        inventario::removeItemFromInventarioByName(cap5::kUniform.name);
        inventario::removeItemFromInventarioByName(cap5::kMakeUpKit.name);
        inventario::playSound();
        tween(janitor_, {{"x", cart_->x}}, std::abs(janitor_->x - cart_->x) * 20, [this] {
            tween(cart_, {{"x", -50}}, 3000);
            tween(janitor_, {{"x", -50}}, 3000);
            walker::disableWalk();
            util::fadeOut(front(), 3000, util::Area(bg), [this] { dressUp(); });
        });
    }

    // Back from the dark as a nurse.
    void dressUp() {
        personaggi::setJrPrefix(cap5::kNurseCostume);
        play::setText(hero, "prefix", cap5::kNurseCostume);
        play::playSequence(hero, cap5::kNurseCostume + "stay");
        play::setFlag(hero, "stay", false);
        personaggi::makeComingFrom("l", hero, bg, [this] { startWalking(); });
        inCostume();
    }

    // In costume: past the desk, up to the badge reader and the sliding door.
    void inCostume() {
        // The limit is the x of the corridor exit in openDoor(), 450 on a width of 480, so that he
        // can reach it.
        play::setNumber(hero, "customLimitR", engine::contentWidth() - 30);
        walker::limitR() = engine::contentWidth() - 30;
        // Both are null when the room was entered with the mop already taken, since addHotspots()
        // then makes neither.
        if (desk_) removeHotspot(desk_, true);
        if (badgeSpot_) removeHotspot(badgeSpot_, true);
        desk_ = badgeSpot_ = nullptr;
        util::stopEffect();
        if (cap5::kDoorOpened.isSet()) {
            set::lettoreBedge()->setSequence("ok");
            openDoor();
            return;
        }
        reader_ = util::createSmartItem(
            -1, [this](int id) { say(id); }, *hotspots, util::makeHotspot(set::lettoreBedge()), {-1, -1}, {},
            [this](util::Hotspot&) { refuse(); },
            [this](int, const util::InventarioItem&) {
                cap5::kDoorOpened.set();
                openDoor();
            },
            cap5::kReaderState.key, {"ko", "ok"},
            {{cap5::kBadge.name, true, kBadgeAccepted, [this] {
                  util::playSoundEffect("allowed", 0);
                  timer(500, [] { util::playSoundEffect("slidingDoor", 0); });
              }}});
    }

    void refuse() {
        cap5::kNeedBadge.set();
        util::playSoundEffect("denied", 0);
        startRun(kReaderRefuses);
    }

    void openDoor() {
        // Null when the door was opened on an earlier visit. The exit is added at once, while the
        // door takes 3000 ms to slide past the right edge.
        if (reader_) removeHotspot(reader_, true);
        reader_ = nullptr;
        exitTo(engine::contentWidth() - 30, cap5::kCorridor, false);
        tween(set::portaScorrevole(), {{"x", engine::contentWidth() + 100}}, 3000);
    }

    std::shared_ptr<engine::ImageObject> badge_, puddle_, cart_;
    personaggi::CharacterPtr janitor_;
    util::HotspotPtr desk_, cartSpot_, badgeSpot_, reader_;
    set::PastTheDesk pastTheDesk_{engine::centerX() + 70};
};

}  // namespace

BRINDLEMOOR_SCENE(cap5::kNightReception.name, Cap5OspizioReception2);
