// The custodian's shed: see cap3_istitutoCasa.h.
#include "chapters/cap3/cap3_istitutoCasa.h"

#include "engine/sheets.h"
#include "play/fields.h"
#include "play/inventario.h"
#include "play/personaggi.h"
#include "play/storyboard.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_hotspots.h"
#include "shell/util_props.h"
#include "shell/util_weather.h"

namespace cap3 {

using namespace lines;

namespace {
constexpr int kIdleFrames = 251;   // the custodian's idle starts again this often
constexpr double kFlightMs = 333;  // each leg of the throw
}  // namespace

std::vector<personaggiConversation::conversationOption> custodianOptions(std::function<void(int)> onBuy) {
    using Option = personaggiConversation::conversationOption;
    return {
        Option(kAskCrypt),
        Option(kAskWhoHeIs),
        Option(kAskGirls),
        Option(kAskPainting),
        Option(kAskBanana),
        Option(kAskTapMended, true),
        Option(kAskTonight, true),
        Option(kAskTape, true),
        Option(kAskAxe, true),
        Option(kBuyPainting, false, false, false, std::move(onBuy)),
        Option(kByeCustodian, true, true),
    };
}

void Shed::buildSet() {
    const double W = engine::contentWidth(), cx = engine::centerX(), cy = engine::centerY();
    bg = image("img/capannoBg.png", cx, cy);
    bg->name = "shedBg";
    bg->xScale = -1;
    image("img/finestraCustode.png", W - 50, cy - 50)->name = "shedWindow";
    auto left = util::createCartelloL(20, 0, back());
    auto right = util::createCartelloR(W - 20, 0, back());
    for (const auto& sign : {left, right}) {
        sign->setFillColor(0.5);
        util::SetItemYToBottom(sign.get(), bg.get(), -15);
    }
    easel_ = sprite("img/pollock.png", {engine::seq("on", {1}, 1000), engine::seq("off", {2}, 1000)}, 60, 0);
    easel_->name = "easel";
    easel_->xScale = -0.8;
    easel_->yScale = 0.8;
    easel_->setSequence("on");
    util::SetItemYToBottom(easel_.get(), bg.get(), 0);
    standing("img/pittura.png", cx - 100)->name = "paint";

    custodian_ = personaggi::createCustode();
    back()->insert(custodian_);
    custodian_->x = 130;
    util::SetItemYToBottom(custodian_.get(), bg.get(), -15);

    standing("img/ruota.png", cx, -15)->name = "wheel";
    standing("img/secchiaccio.png", cx - 30, -10)->name = "bucket";
    standing("img/tronchesi.png", cx - 60, -10)->name = "shears";
    auto ladder = standing("img/scaletta.png", W - 160);
    ladder->name = "ladder";
    ladder->yScale = -1;
    boxes_ = standing("img/scatoloni.png", W - 160, 5);
    boxes_->name = "boxes";
    standing("img/lampada.png", boxes_->x - 50)->name = "lamp";
    auto chair = standing("img/sediaUfficio.png", boxes_->x - 50);
    chair->name = "officeChair";
    chair->rotation = 90;
    standing("img/sedia2.png", W - 160, -10)->name = "chair";
    standing("img/ascia.png", W - 55, -15)->name = "axe";
    brokenBanana_ = standing("img/bananaRotta.png", boxes_->x + 70);
    brokenBanana_->name = "brokenBanana";
    brokenBanana_->isVisible = false;

    // In front of the hero: the tape on the ladder's top, the banana on the boxes, the grass.
    auto over = newLayer();
    over->name = "shedFront";
    if (!kTape.isTaken()) {
        tape_ = image("img/scotch.png", W - 150, 0, over);
        tape_->name = "tape";
        tape_->xScale = tape_->yScale = 0.5;
        tape_->y = ladder->y - 50 - 3;  // on the top rung of the 100-high ladder
    }
    if (!kBananaBroken.isSet()) {
        banana_ = image("img/banana.png", boxes_->x + 50, cy + 5, over);
        banana_->name = "banana";
    }
    auto grass = standing("img/frontGrass.png", cx, 0, over);
    grass->xScale = -1;
}

void Shed::addCompanions() {
    dirtyShoes_ = kDirtyShoes.isSet();
    setOffers();
    sniff();
}

void Shed::addHotspots() {
    const double W = engine::contentWidth(), cx = engine::centerX();
    exitTo(20, kPark, false)->fields["name"] = "toPark";
    exitTo(W - 20, kCemetery, false)->fields["name"] = "toCemetery";
    if (!kCustodianPaid.isSet()) {
        easelSpot_ = examine(util::makeHotspot(easel_), kTalkTo, [this](util::Hotspot&) { openMenu(); });
        easelSpot_->fields["name"] = "easel";
    }
    examine(util::makeHotspot(cx - 100), kPaint);
    examine(util::makeHotspot(cx), kWheel);
    examine(util::makeHotspot(cx - 30), kBucket);
    examine(util::makeHotspot(W - 55), kAxe);
    auto sayIt = [this](int id) { say(id); };
    if (tape_ && !kBananaBroken.isSet()) {
        ladderTape_ = util::createSmartItem(
            -1, sayIt, *hotspots, util::makeHotspot(tape_), {kTapeUpThere}, {}, {},
            [this](int, const util::InventarioItem&) { throwBall(); }, kLadderTape.key, {},
            {util::Reaction{cap3::kBall.name, true, 0, {}}}, play::lines::kNoEffect);
    }
    if (banana_) bananaSpot_ = examine(util::makeHotspot(W - 110), kBanana);
    if (kBananaBroken.isSet()) bananaDown();
    // The custodian answers the money only while he has something to sell for it.
    if (kMoney.isTaken() && !kCustodianPaid.isSet()) {
        custodianSpot_ = util::createSmartItem(
            -1, sayIt, *hotspots, util::makeHotspot(custodian_), {kCustodianEyesPocket}, {}, {},
            [this](int, const util::InventarioItem&) { paidByItem(); }, kCustodianItem.key, {},
            {util::Reaction{kMoney.name, true, 0, {}}}, kNotThatForHim);
    }
}

std::vector<play::Entrance> Shed::entrances() const {
    return {{kPark, "l"}, {kCemetery, "r"}};
}

// The broken banana greets an unpaid custodian's visitor.
int Shed::firstLine() const {
    return kBananaBroken.isSet() && !kCustodianPaid.isSet() ? kWhoSquashedMyLunch : 0;
}

void Shed::script() {
    endRunAfter(kWhoSquashedMyLunch);
    // The money dropped on him: 494, 495, and the tap after 495 closes the deal.
    after(kSold, [this] {
        paidState();
        endRun();
        storyboard::alertBlocked = false;
        inventario::enableButton();
        inventario::playSound();
    });
}

void Shed::offer(int option, bool on) {
    util::hideConversation(personaggiConversation::createKey(hero, custodian_, option), !on);
}

// Create's rules, in order: the tape, the banana, the crypt, the tap, the payment.
void Shed::setOffers() {
    if (kTape.isTaken()) offer(kAskTape, false);
    if (kBananaBroken.isSet()) offer(kAskBanana, false);
    if (kCryptSeen.isSet()) offer(kAskCrypt, false);
    // Once the courtyard's tap is taped, he has something to say about it.
    offer(kAskTapMended, kTap.asInt(1) == 2);
    if (kCustodianPaid.isSet()) paidState();
    kShedSeen.set();
    offer(kBuyPainting, kMoney.isTaken() && !kCustodianPaid.isSet());
}

void Shed::openMenu() {
    personaggiConversation::show(custodianOptions([this](int) { paymentPending_ = true; }), hero, custodian_,
                                 [this] { menuClosed(); });
}

// The menu has closed (the answer to 497 is over): a purchase agreed with 493 is settled.
void Shed::menuClosed() {
    if (!paymentPending_) return;
    paymentPending_ = false;
    inventario::removeItemFromInventarioByName(kMoney.name);
    inventario::addItem(kPainting.record());
    offer(kAskPainting, false);
    offer(kBuyPainting, false);
    kCustodianPaid.set();
    paidState();
}

// The money dropped on him: the canvas changes hands over 494 and 495, the pockets shut meanwhile.
void Shed::paidByItem() {
    inventario::disableButton();
    inventario::addItem(kPainting.record(), true);
    kCustodianPaid.set();
    if (hero->x > custodian_->x) personaggi::turn(custodian_);
    if (play::text(hero, "dir") == play::text(custodian_, "dir")) personaggi::turn(hero);
    offer(kAskPainting, false);
    startRun(kPayHere);
}

// Paid: the easel stands bare, and neither it nor he is anything to act on any more.
void Shed::paidState() {
    easel_->setSequence("off");
    if (easelSpot_) removeHotspot(easelSpot_, true);
    if (custodianSpot_) removeHotspot(custodianSpot_, true);
    easelSpot_ = custodianSpot_ = nullptr;
}

// One round of his idle, with a sniff of the paint unless he is talking or the ball is flying.
void Shed::sniff() {
    custodian_->setSequence("stay");
    custodian_->play();
    if (!throwing_ && !play::flag(custodian_, "isTalking")) util::playSoundEffect("snif", 0, 0.05);
}

// The ball at the tape, the tape onto the banana, the banana onto the floor.
void Shed::throwBall() {
    kBananaBroken.set();
    throwing_ = true;
    say(kThrow);
    if (bananaSpot_) removeHotspot(bananaSpot_, true);
    bananaSpot_ = nullptr;
    ball_ = image("img/palla.png", hero->x, hero->y - hero->height() / 2, front());
    ball_->name = "thrownBall";
    util::playSoundEffect("ballBounce", 0);
    tween(ball_, {{"x", tape_->x}, {"y", tape_->y}, {"rotation", 360}}, kFlightMs, [this] {
        util::playSoundEffect("ballBounce", 0);
        tween(ball_, {{"x", tape_->x + 100}, {"y", -100}}, kFlightMs);
        tween(tape_, {{"x", banana_->x}, {"y", banana_->y}}, kFlightMs, [this] {
            if (ball_) ball_->removeSelf();
            ball_ = nullptr;
            util::playSoundEffect("fornitureFall", 0);
            timer(250, [this] {
                util::stopEffect();
                util::playSoundEffect("breakingStatue", 0);
                timer(1000, [this] { throwing_ = false; });
            });
            tween(banana_, {{"x", banana_->x + 20}, {"y", brokenBanana_->y}}, kFlightMs, [this] {
                banana_->removeSelf();
                banana_ = nullptr;
                say(kLunchIsOver);
                bananaDown();
            });
        });
    });
}

// The banana lies broken on the floor and the tape where it was, to be taken.
void Shed::bananaDown() {
    brokenBanana_->isVisible = true;
    if (hero) offer(kAskBanana, false);
    if (ladderTape_) removeHotspot(ladderTape_, true);
    ladderTape_ = nullptr;
    if (!tape_) return;
    tape_->x = boxes_->x + 50;
    tape_->y = engine::centerY() + 5;
    floorTape_ = takeable(tape_, kTape, kTapeInTheMush);
    floorTape_->fields["name"] = "floorTape";
}

void Shed::everyFrame() {
    if (dirtyShoes_) util::createPrints(hero, back());
    if (++idleFrames_ >= kIdleFrames) {
        idleFrames_ = 0;
        sniff();
    }
}

void Shed::teardown() {
    util::stopAmbient();
    util::stopCircles();
    util::destroyPrints();
}

}  // namespace cap3

BRINDLEMOOR_SCENE(cap3::kShed.name, cap3::Shed);
