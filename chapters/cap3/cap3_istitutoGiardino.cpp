// The courtyard: see cap3_istitutoGiardino.h.
#include "chapters/cap3/cap3_istitutoGiardino.h"

#include <cmath>

#include "play/fields.h"
#include "play/inventario.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_hotspots.h"
#include "shell/util_props.h"
#include "shell/util_weather.h"

namespace cap3 {

using namespace lines;

// Builds every row each time. Which rows the player sees is decided separately by offer, so a new
// row that depends on progress also needs its rule in setOffers. Only the two gift rows carry
// onGift.
std::vector<personaggiConversation::conversationOption> janitorOptions(std::function<void(int)> onGift) {
    using Option = personaggiConversation::conversationOption;
    return {
        Option(kAskBlocked),
        Option(kAskCustodian),
        Option(kAskTap, true),
        Option(kAskTapFixed, false, false, false, onGift),
        Option(kAskLongerScarf, false, false, false, onGift),
        Option(kAskBeyondThePark),
        Option(kByeJanitor, true, true),
    };
}

void Courtyard::buildSet() {
    const double W = engine::contentWidth(), cx = engine::centerX(), cy = engine::centerY();
    bg = image("img/istitutoBg.png", cx, cy);
    bg->name = "courtyardWall";
    util::endark(back());
    // These two doors get no hotspot group. The door he can try is the separate spot at the
    // centre, made in addHotspots.
    for (double x : {cx - 150, cx + 50}) {
        auto door = util::createClosedDoor(bg, x, nullptr, back())->obj;
        door->xScale = door->yScale = 0.7;
        util::SetItemYToBottom(door.get(), bg.get(), -50);
    }
    auto cross = image("img/crocifisso.png", cx - 50, cy - 40);
    cross->setFillColor(0.5);
    cross->xScale = cross->yScale = 0.7;
    auto window = image("img/istitutoFinestra.png", W - 20, cy - 40);
    window->xScale = window->yScale = 0.7;
    image("img/colonneIstituto.png", bg->x, bg->y);

    // The janitor sways on her heels by the wall, her basket beside her.
    janitor_ = personaggi::createBidella();
    back()->insert(janitor_);
    janitor_->x = 100;
    // With the anchor at her feet, y is the lower edge of the wall picture, and the 0.9 scale
    // shrinks her towards the floor instead of lifting her off it.
    janitor_->anchorY = 1;
    janitor_->y = bg->y + bg->height() / 2;
    janitor_->xScale = janitor_->yScale = 0.9;
    util::swingAnimal(janitor_, true);
    standing("img/cestino.png", janitor_->x - 40);

    mudSprite_ = util::createFango(W - 60, back(), bg);
    mudSprite_->name = "courtyardMud";
    tapSprite_ = util::createRubinetto(W - 90, back(), bg);
    tapSprite_->name = "courtyardTap";
    // Each drip the running tap lets go: one drop on the effect channel (the ambience channel
    // keeps the rocking chair's loop going).
    tapSprite_->addSpriteListener([this](const engine::SpriteEvent& e) {
        // tapedNow_ silences the drip as soon as the tape is on, whatever sequence the sprite is
        // playing. On later visits it is false again, and the sequence check does the work.
        if (e.phase == engine::SpritePhase::Loop && !tapedNow_ && tapSprite_->sequence() == "on")
            util::playSoundEffect("rainDrop", 0);
    });

    // The grass has a layer of its own, which tryDoor also uses for its fade to black.
    grass_ = newLayer();
    grass_->name = "courtyardGrass";
    standing("img/frontGrass.png", cx, 0, grass_)->setFillColor(0.3);
}

void Courtyard::addHotspots() {
    const double W = engine::contentWidth();
    auto sayIt = [this](int id) { say(id); };
    examine(util::makeHotspot(janitor_->x + 50), kTalkTo, [this](util::Hotspot&) { openMenu(); })->fields["name"] =
        "janitor";
    exitTo(W - 20, kPark, false)->fields["name"] = "toPark";
    // The two lines stand in state order: 1 is open mud, 2 is covered. coverMud tests for that 2,
    // so the order must not change.
    mud_ = util::createSmartItem(
        -1, sayIt, *hotspots, util::makeHotspot(mudSprite_), {kMudOpen, kMudCovered}, {}, {},
        [this](int, const util::InventarioItem&) { coverMud(); }, kMud.key, {},
        {util::Reaction{kPainting.name, true, kMudCovered, [] { util::playSoundEffect("mud", 0, 0.5); }}}, kMudNoUse);
    tap_ = util::createSmartItem(
        -1, sayIt, *hotspots, util::makeHotspot(tapSprite_), {kTapRunning, kTapOff}, {}, {},
        [this](int, const util::InventarioItem&) { tapTaped(); }, kTap.key, {"on", "off"},
        {util::Reaction{kTape.name, true, kTapTaped, {}}}, kTapNoUse);
    // The flag is read once per visit. It is set at the crypt's gate, in another room, so the
    // door's line and action are chosen afresh when he comes back here.
    if (kCryptSeen.isSet())
        door_ = examine(util::makeHotspot(engine::centerX()), kCentreDoor, [this](util::Hotspot&) { tryDoor(); });
    else
        door_ = examine(util::makeHotspot(engine::centerX()), kCentreDoorLocked);
    door_->fields["name"] = "centreDoor";
}

// Runs after the hotspots exist, since coverMud reads the state of mud_. Calling it here puts the
// canvas back on a later visit. The left limit is 100 + 40 = 140, short of the janitor's spot at
// 150.
void Courtyard::addCompanions() {
    play::setNumber(hero, "customLimitL", janitor_->x + 40);
    setOffers();
    coverMud();
}

void Courtyard::offer(int option, bool on) {
    // hideConversation takes a hide flag, hence the negation.
    util::hideConversation(personaggiConversation::createKey(hero, janitor_, option), !on);
}

// Create's rules, in order: the door's question, the scarves, the custodian.
void Courtyard::setOffers() {
    if (kCryptSeen.isSet()) {
        offer(kAskBlocked, kJanitorBlocked.isSet());
        offer(kAskBeyondThePark, false);
    } else {
        offer(kAskBlocked, false);
    }
    bool mudBubbles = false;
    // Tested from the latest stage back to the earliest, because earlier marks remain. Once he has
    // the scarf the tap is still in state 2, so testing the tap first would offer kAskTapFixed a
    // second time.
    if (kScarves.isTaken()) {
        for (int o : {kAskTap, kAskTapFixed, kAskLongerScarf}) offer(o, false);
    } else if (kScarf.isTaken()) {
        offer(kAskTap, false);
        offer(kAskTapFixed, false);
        offer(kAskLongerScarf, true);
    } else if (kTap.asInt(1) == 2) {
        // An unset kTap counts as 1, the running tap. State 2 means it has been taped.
        offer(kAskTap, false);
        offer(kAskTapFixed, true);
        offer(kAskLongerScarf, false);
    } else {
        offer(kAskTapFixed, false);
        offer(kAskLongerScarf, false);
        mudBubbles = true;
    }
    if (!mudBubbles) mudSprite_->pause();
    offer(kAskCustodian, kShedSeen.isSet());
}

void Courtyard::enter() {
    startWalking();
    if (cameFrom(kAgneseRoom))
        personaggi::makeComingFrom("c", hero, bg, {}, 100);
    else
        personaggi::makeComingFrom("r", hero, bg);
}

void Courtyard::music() {
    if (cameFrom(kAgneseRoom)) {
        util::musicFadeOut();
        // The lambda captures nothing of the room, and must not, since it may fire after the room
        // is gone.
        util::makeTimer(5000, [] { util::setTheme(util::amb_grilli); });  // outlives the visit
    } else {
        util::setTheme(util::amb_grilli);
    }
    // The chair rocks on after he has gone: the rooms beyond change the ambience themselves.
    util::playAmbient("rockinChair", -1, 0.1);
}

void Courtyard::openMenu() {
    // Picking a gift row only raises giftPending_; the handing over waits for the closing
    // callback. The option id is ignored, as giftStep tells the two gifts apart by whether the
    // scarf was already taken.
    personaggiConversation::show(janitorOptions([this](int) { giftPending_ = true; }), hero, janitor_,
                                 [this] { giftStep(); });
}

// The menu has closed (the answer to 439 is over): a gift promised by 433 or 436 is handed over.
void Courtyard::giftStep() {
    if (!giftPending_) return;
    giftPending_ = false;
    if (!kScarf.isTaken()) {
        give(kScarf);
        // kAskLongerScarf is not offered here. setOffers brings it in on the next entry, which is
        // why the exchange takes another visit.
        offer(kAskTapFixed, false);
    } else {
        inventario::removeItemFromInventarioByName(kScarf.name);
        give(kScarves);
        offer(kAskLongerScarf, false);
    }
}

// Makes at once the changes setOffers would make on the next entry. kAskLongerScarf needs no call,
// being already hidden while the tap ran.
void Courtyard::tapTaped() {
    offer(kAskTap, false);
    offer(kAskTapFixed, true);
    mudSprite_->pause();
    util::playSoundEffect("tape", 0);
    tapedNow_ = true;
}

// Called on entry and when the canvas is used. covered_ prevents a second canvas and also stops
// everyFrame from soiling him; prints already running go on until teardown.
void Courtyard::coverMud() {
    if (covered_ || util::smartItemState(*mud_) != 2) return;
    covered_ = true;
    auto canvas = image("img/pollock2.png", mudSprite_->x, mudSprite_->y);
    canvas->name = "mudCanvas";
    hero->toFront();
}

// The middle door, once the crypt has been seen: refused while his prints run in this visit.
void Courtyard::tryDoor() {
    // The test is for running prints, not for kDirtyShoes, which stays set. Prints end with the
    // visit, so he can leave, return without touching open mud and get through. A refusal also
    // opens the janitor's question about it, which setOffers restores later from kJanitorBlocked.
    if (util::isPerformingPrints()) {
        say(kNotWithThoseShoes);
        kJanitorBlocked.set();
        offer(kAskBlocked, true);
        return;
    }
    // Disabled first, so a second click during the 1000 ms fade cannot start it again.
    door_->disabled = true;
    fadeOutOver(grass_, 1000, kNightEntrance);
}

// Standing in open mud (10 units or less from it) starts the prints and soils the shoes.
void Courtyard::everyFrame() {
    // The mud is built at W - 60, so with W = 480 it soils him from 410 to 430. The tap at 390 is
    // outside that range, but the way to the park at 460 lies beyond it. The remark and the sound
    // come only while kDirtyShoes is unset.
    if (covered_ || std::abs(hero->x - mudSprite_->x) > 10) return;
    util::createPrints(hero, back());
    if (!kDirtyShoes.isSet()) {
        kDirtyShoes.set();
        say(kMuddyShoes);
        util::playSoundEffect("mud", 0, 0.5);
    }
}

void Courtyard::teardown() {
    // The listener holds this, so it is removed before the room goes away.
    if (tapSprite_) tapSprite_->clearSpriteListeners();
    util::destroyPrints();
}

}  // namespace cap3

BRINDLEMOOR_SCENE(cap3::kCourtyard.name, cap3::Courtyard);
