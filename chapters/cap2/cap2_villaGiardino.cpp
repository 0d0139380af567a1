#include "chapters/cap2/cap2_villaGiardino.h"

#include <algorithm>

#include "engine/device.h"
#include "engine/easing.h"
#include "engine/engine.h"
#include "engine/sensors.h"
#include "play/fields.h"
#include "play/inventario.h"
#include "shell/scene_registry.h"
#include "shell/startup.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_weather.h"
#include "shell/util_widgets.h"
#include "text/conversation.h"

namespace cap2 {

namespace {

using namespace lines;

constexpr double kEdgeMargin = 20;
constexpr double kMosaicFromRight = 80, kFountainX = 80;
constexpr int kRippleRows = 25, kRipplesARow = 10;
constexpr double kRippleGrowth = 0.2, kRippleWidest = 3;
constexpr int kFrogAtFrame = 300, kThunderAfterFrame = 400;
constexpr double kJumpFrom = 120, kJumpDx = 20, kJumpMs = 500;
constexpr int kEntriesBeforeTheHint = 3;

// Counts an entry while a find waits: unset becomes 0, then 1, 2, ...; the hint shows when the
// count becomes 3 (the fourth such entry).
void countTowardsTheHint(const play::Value& key, int hintId) {
    if (key.get().is_null()) {
        key.set(0);
        return;
    }
    const int n = key.asInt() + 1;
    key.set(n);
    if (n == kEntriesBeforeTheHint) util::showHint(conversation::getStory(hintId));
}

bool hasAccelerometer() { return game::accelerometerTester.hasAccelerometer; }

}  // namespace

void Garden::buildSet() {
    const double cx = engine::centerX(), cy = engine::centerY(), w = engine::contentWidth();
    fromLabyrinth_ = kInLabyrinth.isSet();
    kInLabyrinth.set(false);

    bg = image("img/giardinoVilla.png", cx, cy);
    bg->name = "gardenBg";
    util::createDarkAtmosphere(bg, back());

    // The rain rings on the puddles of the path.
    auto& rng = engine::eng();
    for (int i = 0; i < kRippleRows * kRipplesARow; ++i) {
        auto c = engine::newCircle(back().get(), rng.randomInt(10, w), rng.randomInt(int(cy + 15), engine::contentHeight()), 3);
        c->name = "rainRipple";
        c->setFillColor(0, 0, 0, 0);
        c->strokeWidth = 1;
        c->setStrokeColor(0.3, 0.3, 0.9);
        c->alpha = 0.15;
        c->yScale = 0.3;
        c->xScale = rng.randomInt(1, 3);
        cerchi_.push_back(c);
    }

    statue_ = sprite("img/statua.png",
                     {engine::seq("open", {1, 2}, 700, 1), engine::seq("opened", {2}, 100), engine::seq("dente", {3}, 100)},
                     cx, cy);
    statue_->name = "statue";
    statue_->xScale = statue_->yScale = 0.8;
    if (kToothTaken.isSet())
        statue_->setSequence("dente");
    else if (!fromLabyrinth_)
        statue_->setSequence("opened");

    mosaic_ = sprite("img/mosaico.png",
                     {engine::seq("empty", {1}, 100), engine::seq("upsidedown", {2}, 100), engine::seq("doing", {4}, 100),
                      engine::seq("done", {3}, 100)},
                     w - kMosaicFromRight, cy);
    mosaic_->name = "mosaic";
    mosaic_->xScale = mosaic_->yScale = 0.4;
    static const char* const kMosaicLooks[] = {"empty", "upsidedown", "doing", "done"};
    mosaic_->setSequence(kMosaicLooks[std::clamp(kMosaicStep.asInt(), 0, 3)]);
}

void Garden::addHotspots() {
    const double w = engine::contentWidth();
    statueSpot_ = examine(statue_, kStatue);
    statueSpot_->detectableSurfaceIncreasedOf = -50;
    statueSpot_->useWith = [this](const util::InventarioItem&, util::Hotspot&) {
        reply(play::lines::kNoEffect);
        return false;
    };
    if (kHorseVisited.isSet() && !kToothTaken.isSet()) {
        statueSpot_->index = kLooseTooth;
        statueSpot_->action = [this](util::Hotspot&) { takeTheTooth(); };
        countTowardsTheHint(kToothHint, kHintForTheTooth);
    }

    mosaicSpot_ = examine(mosaic_, kMosaic);
    mosaicSpot_->detectableSurfaceIncreasedOf = -100;
    switch (kMosaicStep.asInt()) {
        case 1:
            countTowardsTheHint(kMosaicHint, kHintForTheMosaic);
            if (hasAccelerometer()) {
                mosaicSpot_->index = kMosaicUpsideDown;
                watchTheTurn();
            } else {
                mosaicSpot_->index = kMosaicTurned;
                mosaicSpot_->action = [this](util::Hotspot&) {
                    turned_ = true;
                    turnTheMosaic();
                };
            }
            break;
        case 2: mosaicSpot_->action = [this](util::Hotspot&) { takeTheKey(); }; break;
        default: break;
    }
    mosaicSpot_->useWith = [this](const util::InventarioItem& item, util::Hotspot&) {
        if (!kMosaicPiece.is(item.name)) {
            reply(play::lines::kNoEffect);
            return false;
        }
        setPieceIn();
        return true;
    };

    edge(w - kEdgeMargin, kGlasshouse, kRightEdgeGarden);
    edge(kEdgeMargin, kStoreRoom, kLeftEdgeGarden);
}

void Garden::script() {
    after(kOutOfTheStatue, [this] { climbOut(); });
    after(kStatueOpens, [this] { cursor = 0; });  // the line stays up
    // A drop's reply, or the line of the piece set in: the next tap clears it and ends narration.
    for (int id : {play::lines::kNoEffect, kMosaicUpsideDown}) after(id, [this] { pauseRun(); });
}

// With narration on a tap reads the counter (the cues above; a comment is put away); with it off
// it only clears the line. Either way the action the comment waits for runs then.
play::TapRules Garden::tapRules() const {
    return {.quiet = play::TapRules::Quiet::Clear, .then = play::TapRules::Then::PendingAction};
}

void Garden::addCompanions() {
    const double cx = engine::centerX(), cy = engine::centerY();
    grassLayer_ = newLayer();
    grassLayer_->name = "gardenGrass";
    grass_ = image("img/grass.png", cx, cy, grassLayer_);
    grass_->name = "grass";
    grass_->setFillColor(0.6);
    frog_ = sprite("img/rana.png", {engine::seq("walk", {1, 1, 1, 2, 2}, 500)}, cx, 0, grassLayer_);
    frog_->name = "frog";
    util::SetItemYToBottom(frog_.get(), bg.get(), 0);
    frog_->play();
    play::setNumber(frog_, "deltaY", 0);
    play::setNumber(frog_, "timeY", 0);
    play::setFlag(frog_, "doReverse");
    util::moveAnimal(frog_);
    util::makeRaining(util::Area(bg), 5, true);

    // The top layer: the alert icon and the fountain, in front of everything.
    topLayer_ = newLayer();
    topLayer_->name = "gardenTop";
    topLayer_->insert(alert);
    fountain_ = image(kFountainBroken.isSet() ? "img/fontanaVandalizzata.png" : "img/fontana.png", kFountainX, cy, topLayer_);
    fountain_->name = "fountain";
    fountain_->xScale = fountain_->yScale = 2;
    if (kSpat.isSet()) fountainSpot_ = examine(fountain_, kFountain, [this](util::Hotspot&) { breakTheFountain(); });
}

void Garden::enter() {
    if (fromLabyrinth_) {
        hero->alpha = 0;
        startRun(kOutOfTheStatue);
        return;
    }
    clearBoard();
    startWalking();
    personaggi::makeComingFrom(cameFrom(kGlasshouse) ? "r" : "l", hero, bg);
}

void Garden::music() {
    Room::music();
    topLayer_->toFront();
}

// Out of the statue: it opens, and 400 ms later the detective jumps down beside it.
void Garden::climbOut() {
    play::playSequence(statue_, statue_->sequence());
    util::playSoundEffect("rockDrag", 0);
    sayNext();
    timer(400, [this] {
        personaggi::turn(hero);
        const double floorY = util::calcBottom(hero.get(), bg.get());
        hero->x = statue_->x;
        hero->y = floorY - kJumpFrom;
        hero->alpha = 1;
        play::playSequence(hero, "jump");
        tween(hero, {{"x", hero->x + kJumpDx}, {"y", floorY + heroFloorOffset()}}, kJumpMs, [this] {
            play::playSequence(hero, "stay");
            startWalking();
        }, engine::easing::outSine);
    });
}

// The tooth goes into the pockets the moment it is loose, before the flag that says so is stored:
// a return to the menu straight after can no longer lose it. Its sound comes a second later.
void Garden::takeTheTooth() {
    if (kToothTaken.isSet()) return;
    statue_->setSequence("dente");
    inventario::addItem(recordWithIndex(kTooth, kToothInPocket), true);
    kToothTaken.set();
    statueSpot_->index = kStatue;
    util::playSoundEffect("rockFall", 0);
    util::makeTimer(1000, [] { util::playCommonSound(util::se_inventarioHandle); });
}

void Garden::reply(int id) {
    cursor = id;
    sayNext();
}

void Garden::setPieceIn() {
    kMosaicStep.set(1);
    mosaic_->setSequence("upsidedown");
    mosaicSpot_->action = nullptr;
    util::playSoundEffect("click", 0);
    if (hasAccelerometer()) {
        reply(kMosaicUpsideDown);
        watchTheTurn();
    } else {
        turned_ = true;
        turnTheMosaic();
    }
}

// While the piece sits upside down: the device's tilt is watched, and a tap on the mosaic itself
// gets a nudge.
void Garden::watchTheTurn() {
    if (accelListener_) return;
    accelListener_ = engine::eng().sensors().addAccelerometerListener([this](const engine::AccelerometerEvent& e) {
        onReading(e);
    });
    mosaicTapListener_ = mosaic_->addTapListener([this](const engine::TapEvent&) {
        if (!lineOnBoard()) say(kMosaicTapped);
        return true;
    });
}

void Garden::stopWatching() {
    if (accelListener_ && engine::Engine::exists()) engine::eng().sensors().removeAccelerometerListener(accelListener_);
    accelListener_ = 0;
    if (mosaicTapListener_ && mosaic_) mosaic_->removeTapListener(mosaicTapListener_);
    mosaicTapListener_ = 0;
}

void Garden::onReading(const engine::AccelerometerEvent& e) {
    if (lineOnBoard()) return;  // not even recorded
    const bool simulator = util::isDebug();
    const std::optional<double> last = lastGravityX_;
    lastGravityX_ = e.xGravity;
    if (simulator && e.isShake && firstSimulatorShake_) {
        firstSimulatorShake_ = false;
        shakeResponse();
        return;
    }
    const bool signChanged = last && ((*last < 0 && e.xGravity > 0) || (*last > 0 && e.xGravity < 0));
    if ((simulator && e.isShake) || signChanged) {
        turned_ = true;
        stopWatching();
        say(kMosaicTurned);
        turnTheMosaic();
        return;
    }
    if (!simulator && e.isShake) shakeResponse();
}

// Shaken, not turned: the piece rattles and stays as it is.
void Garden::shakeResponse() {
    say(kShakeNoTurn);
    timer(100, [] { engine::eng().device().vibrate(); }, 3);
    util::playSoundEffect("quake", 0);
}

void Garden::turnTheMosaic() {
    if (!turned_) return;
    kMosaicStep.set(2);
    mosaic_->setSequence("doing");
    mosaicSpot_->action = [this](util::Hotspot&) { takeTheKey(); };
    util::playSoundEffect("click", 0);
    util::makeTimer(500, [] { util::playSoundEffect("keys", 0); });
    mosaicSpot_->index = kMosaicKey;
    stopWatching();
}

void Garden::takeTheKey() {
    if (kMosaicStep.asInt() == 3) return;
    kMosaicStep.set(3);
    mosaic_->setSequence("done");
    mosaicSpot_->action = nullptr;
    mosaicSpot_->index = kMosaic;
    inventario::addItem(kSkullKey.record());
}

// The amphora comes out of the broken fountain silently; its sound follows a second later. The
// broken fountain is a new picture, so the old hotspot answers no more in this visit.
void Garden::breakTheFountain() {
    if (kFountainBroken.isSet()) return;
    inventario::addItem(kAmphora.record(), true);
    kFountainBroken.set();
    const double x = fountain_->x, y = fountain_->y;
    fountain_->removeSelf();
    fountain_ = image("img/fontanaVandalizzata.png", x, y, topLayer_);
    fountain_->name = "fountain";
    fountain_->xScale = fountain_->yScale = 2;
    util::playSoundEffect("breakingStatue", 0);
    util::makeTimer(1000, [] { util::playCommonSound(util::se_inventarioHandle); });
}

void Garden::everyFrame() {
    for (const auto& c : cerchi_) {
        c->xScale += kRippleGrowth;
        if (c->xScale >= kRippleWidest) c->xScale = kRippleGrowth;
    }
    ++soundFrames_;
    if (soundFrames_ == kFrogAtFrame) util::playAmbient("frog", 0);
    if (soundFrames_ > kThunderAfterFrame) {
        soundFrames_ = 0;
        util::playAmbient("thunder", 0);
    }
}

void Garden::teardown() {
    util::stopAmbient();
    stopWatching();
    util::stopRain();
    cerchi_.clear();
}

}  // namespace cap2

BRINDLEMOOR_SCENE(cap2::kGarden.name, cap2::Garden);
