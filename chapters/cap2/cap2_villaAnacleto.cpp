// Anacleto's room: the candles, the recipe, the wardrobe dragged onto the cook, the demon and the
// detective's arrival.
#include "chapters/cap2/cap2_villaAnacleto.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/input.h"
#include "play/fields.h"
#include "play/inventario.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_props.h"
#include "shell/util_weather.h"

namespace cap2 {

namespace {

using namespace lines;

// The width is used as a reach to either side of him, so the target is 100 units across.
constexpr double kAnacletoX = 150, kAnacletoWidth = 50;
constexpr double kWardrobeX = 50, kDragMargin = 50;
constexpr double kCandleGapX = 50, kCandleMs = 50;
constexpr int kMostCandles = 20;
constexpr double kRecipeTickMs = 1000, kBloodMs = 30000, kBloodFadeMs = 3000;
constexpr double kDemonInMs = 3000, kDemonOutMs = 2000, kDarkMs = 3000, kLightMs = 1500, kCauldronOutMs = 2500;
constexpr double kEndFadeMs = 3000;

}  // namespace

// With Anacleto at 150 this holds between 100 and 200, both ends excluded, so the wardrobe at its
// resting x of 50 is clear of him. Dragging and letting go use the same test, so his pose while
// the wardrobe hovers foretells what a release will do.
bool AnacletoRoom::isOver(double wardrobeX, double anacletoX) {
    return wardrobeX > anacletoX - kAnacletoWidth && wardrobeX < anacletoX + kAnacletoWidth;
}

void AnacletoRoom::buildSet() {
    const double W = engine::contentWidth(), cx = engine::centerX(), cy = engine::centerY();
    bg = image("img/holeBg.png", cx, cy);
    bg->name = "anacletoRoomBg";
    book_ = image("img/libro.png", 40, util::bottom() - 10);
    book_->name = "book";
    book_->xScale = book_->yScale = 0.5;
    book_->rotation = 10;
    blood_ = image("img/blood.png", cx, cy - 100);
    blood_->name = "bloodStreak";
    blood_->yScale = 2;
    // Hidden until startRecipe(); the puddle below likewise waits for fall().
    blood_->isVisible = false;
    window_ = standing("img/window.png", W - 100, -30);
    window_->name = "window";
    window_->setFillColor(0.5, 0, 0.7);
    auto curtains = sprite("img/tende.png", {engine::seq("wind", {1, 1, 1, 2}, 10000)}, window_->x, window_->y);
    curtains->name = "curtains";
    curtains->alpha = 0.5;
    curtains->play();
    star_ = image("img/tommystar2.png", cx, cy);
    star_->name = "starPicture";
    star_->xScale = star_->yScale = 0.6;
    util::SetItemYToBottom(star_.get(), bg.get(), 10);
    puddle_ = standing("img/pozza.png", kAnacletoX);
    puddle_->name = "puddle";
    puddle_->isVisible = false;
    anacleto_ = personaggi::createAnacleto();
    anacleto_->name = "anacleto";
    back()->insert(anacleto_);
    anacleto_->x = kAnacletoX;
    util::SetItemYToBottom(anacleto_.get(), bg.get());
    play::playSequence(anacleto_, "stay");
    personaggi::turn(anacleto_);
    wardrobe_ = standing("img/armadio2.png", kWardrobeX, -5);
    wardrobe_->name = "wardrobe";
    // The same 0.2 grey is stored below as the blink's second colour; change both together, or a
    // stopped blink leaves the wardrobe in another shade.
    wardrobe_->setFillColor(0.2, 0.2, 0.2);
    restY_ = wardrobe_->y;
    // Its blink: between a sickly green and its own dark grey, where a stopped blink leaves it.
    play::setNumber(wardrobe_, "r1", 0.7);
    play::setNumber(wardrobe_, "g1", 1);
    play::setNumber(wardrobe_, "b1", 0);
    for (const char* k : {"r2", "g2", "b2"}) play::setNumber(wardrobe_, k, 0.2);
}

void AnacletoRoom::addHotspots() {
    examine(window_, kWindow);
    examine(star_, kStarPicture);
    examine(anacleto_, kAnacletoLies);
}

// Beyond the right edge, so the room plays without him until detectiveArrives() brings him in from
// that side.
double AnacletoRoom::heroX() const { return engine::contentWidth() + 50; }

// In front of them all (and of the detective, still outside), on the floor every 50 units from the right edge leftwards: the candles
// and their halos; then the chandelier, the bat and the cauldron.
void AnacletoRoom::addCompanions() {
    const double W = engine::contentWidth();
    const engine::GroupPtr& layer = front();
    // At width 480 the tenth candle stands at 30 and an eleventh would be at -20, so ten are made;
    // a wide canvas stops at twenty. The first stands at the right edge itself, so there is at
    // least one.
    for (int i = 1; i <= kMostCandles && W - kCandleGapX * (i - 1) > 0; ++i) {
        auto candle = util::createCandela();
        layer->insert(candle);
        candle->name = "candle";
        candle->x = W - kCandleGapX * (i - 1);
        util::SetItemYToBottom(candle.get(), bg.get());
        play::playSequence(candle, "on");
        candles_.push_back(candle);
        auto halo = sprite("img/light.png", {engine::seq("flicker", {2, 1}, 300)}, candle->x, candle->y, layer);
        halo->name = "halo";
        halo->setFillColor(1, 1, 0);
        halo->alpha = 0.1;
        halo->data["noDark"] = true;
        halo->play();
        // Candles and halos are added in pairs, so one index means the same candle in both lists;
        // candleGoesOut() depends on it.
        halos_.push_back(halo);
    }
    util::createLampadario("off", W / 2 + 100, front(), bg)->name = "chandelier";
    bat_ = util::createBat();
    front()->insert(bat_);
    bat_->name = "bat";
    bat_->x = 100;
    bat_->y = 100;
    bat_->play();
    play::setNumber(bat_, "deltaX", 400);
    play::setNumber(bat_, "deltaY", 0);
    play::setNumber(bat_, "timeX", 1500);
    play::setNumber(bat_, "timeY", 0);
    util::moveAnimal(bat_);
    cauldron_ = util::createcalderone(kAnacletoX + 50, 0, front());
    cauldron_->name = "cauldron";
    util::SetItemYToBottom(cauldron_.get(), bg.get(), 5);
}

void AnacletoRoom::enter() { startRun(kAnacletoFirst); }

// Ties the stages to spoken lines. Anacleto's last line hands over to the recipe and the wardrobe,
// and the talk stays halted until fall() moves the cursor to kWardrobeFalls. That line turns
// narration off, and detectiveArrives() later starts the final run, which ends at
// kDetectiveLooksRound.
void AnacletoRoom::script() {
    after(kAnacletoLast, [this] {
        clearBoard();
        cursor = 0;
        startRecipe();
    });
    after(kWardrobeFalls, [this] {
        clearBoard();
        cursor = 0;
        narration(false);
    });
    endRunAfter(kDetectiveLooksRound);
}

// Starts all that goes on while the player is free to act: the recipe, the candles, the blood and
// the blinking wardrobe. The text is empty at first; its first line comes with the first tick, a
// second later.
void AnacletoRoom::startRecipe() {
    engine::TextOptions o;
    o.text = "";
    o.font = util::pixelFont;
    o.fontSize = 12;
    o.align = engine::TextAlign::Center;
    recipe_ = engine::newText(back().get(), o, anacleto_->x + 10, 150);
    recipe_->name = "recipe";
    recipe_->setFillColor(1, 34.0 / 255, 34.0 / 255);
    recipeNext_ = 0;
    recipeTimer_ = timer(kRecipeTickMs, [this] { recipeTick(); }, 0);

    // The candles go out one by one, the last lit (the leftmost) first.
    timer(kCandleMs, [this] { candleGoesOut(); }, static_cast<int>(halos_.size()));

    blood_->isVisible = true;
    blood_->alpha = 0.5;
    // A slow run of thirty seconds that the player may well cut short; fall() cancels it.
    tween(blood_, {{"y", 100}}, kBloodMs);

    util::startBlinkingObj(wardrobe_);
    // The id is kept to remove the listener later, and a value other than 0 also tells
    // wardrobeDraggable() that the wardrobe can be moved.
    wardrobeTouch_ = wardrobe_->addTouchListener([this](const engine::TouchEvent& e) { return onWardrobeTouch(e); });
}

void AnacletoRoom::recipeTick() {
    if (!recipe_) return;
    recipe_->setText(kAnacletoRecipe[recipeNext_]);
    // Wraps round: after entry 13, the last, comes entry 0 again.
    recipeNext_ = (recipeNext_ + 1) % kAnacletoRecipe.size();
}

void AnacletoRoom::candleGoesOut() {
    // Wind and change of music belong to the first candle only.
    if (!candlesGoing_) {
        candlesGoing_ = true;
        util::playSoundEffect("wind", 0);
        util::setTheme(util::theme_spiders);
    }
    if (halos_.empty()) return;
    // Taken before the halo is removed, so it is the index of the candle that loses its light: 9
    // when ten are lit.
    const size_t i = halos_.size() - 1;
    halos_.back()->removeSelf();
    halos_.pop_back();
    if (i < candles_.size()) {
        candles_[i]->setSequence("off");
        candles_[i]->setFillColor(0.5, 0.5, 0.5);
    }
}

// Follows one drag from press to release. dragging_ is set only by a press that was accepted, so
// moves and releases belonging to a refused press change nothing on the wardrobe.
bool AnacletoRoom::onWardrobeTouch(const engine::TouchEvent& e) {
    if (fallen_) return false;
    const double W = engine::contentWidth();
    switch (e.phase) {
        case engine::TouchPhase::Began:
            // While it drops back to the floor the wardrobe can't be seized, as the drag would
            // fight the running tween.
            if (settling_) return true;
            // Sends the rest of this touch to the wardrobe even when the finger slides off it; the
            // end of the touch gives the focus back.
            engine::input().setFocus(wardrobe_, e.id);
            wardrobe_->rotation = 15;
            util::stopBlinkingObj();
            dragging_ = true;
            return true;
        case engine::TouchPhase::Moved: {
            if (!dragging_) return true;
            // Lifted, never pushed through the floor, and kept off the edges.
            if (e.y < util::calcBottom(wardrobe_.get(), bg.get())) wardrobe_->y = e.y;
            // Height and x are checked apart, so a finger past one limit still moves the wardrobe
            // along the other axis. At width 480 x stays between 50 and 430.
            if (e.x > kDragMargin && e.x < W - kDragMargin) wardrobe_->x = e.x;
            const bool over = isOver(wardrobe_->x, anacleto_->x);
            // His sequence changes only on crossing the border, not at every move, which would
            // keep starting it afresh.
            if (over != over_) {
                over_ = over;
                play::playSequence(anacleto_, over ? "die" : "stay");
            }
            return true;
        }
        case engine::TouchPhase::Ended:
        case engine::TouchPhase::Cancelled:
            if (dragging_) release();
            engine::input().setFocus(nullptr, e.id);
            return true;
    }
    return true;
}

void AnacletoRoom::release() {
    dragging_ = false;
    const double H = engine::contentHeight();
    // One millisecond per unit above the canvas bottom: let go at y = 120 on a canvas 320 high, it
    // drops in 200 ms. The floor at zero keeps the duration from going negative.
    const double ms = std::max(0.0, H - wardrobe_->y);
    if (isOver(wardrobe_->x, anacleto_->x)) {
        // Down on him, for good.
        fallen_ = true;
        // No more touches from here on. Setting the id to 0 keeps teardown() from removing the
        // listener a second time.
        wardrobe_->removeTouchListener(wardrobeTouch_);
        wardrobeTouch_ = 0;
        wardrobe_->rotation = 85;
        wardrobe_->x = anacleto_->x;
        // Lying on its side, its lowest edge ends 15 below the floor line: on top of him.
        const double a = 85 * M_PI / 180;
        // Half the height of the tilted picture's bounding box. For one 100 wide and 200 tall it
        // is (99.6 + 17.4) / 2 = 58.5, so the centre comes to rest 43.5 above the floor line.
        const double halfTall =
            (wardrobe_->width() * std::abs(std::sin(a)) + wardrobe_->height() * std::abs(std::cos(a))) / 2;
        const double floorLine = bg->y + bg->height() / 2;
        tween(wardrobe_, {{"y", floorLine + 15 - halfTall}}, ms, [this] { fall(); });
        return;
    }
    // Back on its feet where it was let go, with a crash.
    settling_ = true;
    wardrobe_->rotation = 0;
    // It stays at the x where it was dropped and can be dragged again once settling_ is cleared on
    // landing.
    tween(wardrobe_, {{"y", util::calcBottom(wardrobe_.get(), bg.get()) - 5}}, ms, [this] {
        settling_ = false;
        util::playSoundEffect("doorSmash", 0);
    });
}

// Runs when the wardrobe lands on him. The recipe is stopped and blanked first, so no tick writes
// over his head again; then come the body, the puddle, the spoken line and the demon.
void AnacletoRoom::fall() {
    if (recipeTimer_) engine::timers().cancel(recipeTimer_);
    recipeTimer_ = nullptr;
    if (recipe_) recipe_->setText("");
    anacleto_->rotation = 90;
    anacleto_->y += 20;
    play::setFlag(anacleto_, "walking");
    puddle_->isVisible = true;
    puddle_->alpha = 0.6;
    // The blood may still be running down. Cancelling comes before the fade, since it would
    // otherwise take the new tween away too.
    engine::transitions().cancel(blood_.get());
    tween(blood_, {{"alpha", 0}}, kBloodFadeMs);
    // Jumps the script to this line, whatever the cursor held; script() clears the board after it.
    cursor = kWardrobeFalls;
    sayNext();
    util::playSoundEffect("doorSmash", 0);
    util::playAmbient("pianoHit", 0);
    util::musicFadeOut();
    // Doesn't wait for the line to be tapped away: the demon gathers while it is still on the
    // board.
    demonRises();
}

// Out of the window a shadow the size of the room gathers, then shrinks back into it and is gone.
void AnacletoRoom::demonRises() {
    demon_ = sprite("img/demon.png", {engine::seq("fluttua", {1, 2}, 1000)}, window_->x, engine::centerY(), front());
    demon_->name = "demon";
    demon_->xScale = demon_->yScale = 20;
    demon_->alpha = 0;
    demon_->play();
    // Three seconds to appear, then two to shrink from scale 20 to 0.2, a hundredth of its size.
    // Each stage starts from the end of the one before, and the last leads to darkness().
    tween(demon_, {{"alpha", 0.8}}, kDemonInMs, [this] {
        tween(demon_, {{"xScale", 0.2}, {"yScale", 0.2}}, kDemonOutMs, [this] {
            demon_->isVisible = false;
            darkness();
        });
    });
}

void AnacletoRoom::darkness() {
    // The bat's flight is stopped before the bat is removed, so that no movement goes on for a
    // sprite that has left the scene.
    util::stopAnimals();
    if (bat_) bat_->removeSelf();
    bat_ = nullptr;
    util::playAmbient(util::amb_grilli, -1);
    // Half a second before the three-second fade ends, when the change hardly shows.
    timer(kCauldronOutMs, [this] { cauldron_->setSequence("off"); });
    util::fadeOut(front(), kDarkMs, util::Area(bg), [this] {
        // Either fade can end after the player has left the scene, so both callbacks check before
        // going on.
        if (isDestroyed()) return;
        util::fadeIn(front(), kLightMs, util::Area(bg), [this] {
            if (!isDestroyed()) detectiveArrives();
        });
    });
}

// Only now do the book and the wardrobe's old place become hotspots, so the closing fade can't be
// reached before the detective is in the room.
void AnacletoRoom::detectiveArrives() {
    personaggi::makeComingFrom("r", hero, bg, nullptr, 0, false);
    startRun(kDetectiveArrives);
    bookSpot_ = examine(book_, kBook, [this](util::Hotspot&) {
        bookSeen_ = true;
        // The book is looked at once: its hotspot goes before lookedAround() decides whether the
        // chapter ends.
        removeHotspot(bookSpot_);
        bookSpot_ = nullptr;
        lookedAround();
    });
    examine(util::makeHotspot(80), kWardrobePlace, [this](util::Hotspot&) {
        placeSeen_ = true;
        lookedAround();
    });
    util::musicFadeOut();
}

void AnacletoRoom::lookedAround() {
    // Called after either look, so the order doesn't matter; the one that completes the pair
    // starts the fade to the end.
    if (!bookSeen_ || !placeSeen_) return;
    fadeOutTo(kEnd, kEndFadeMs);
    inventario::destroy();
}

// Covers leaving at any stage. The recipe timer and the touch listener may still be active if the
// wardrobe never fell; if it did, fall() and release() have already cleared them and these steps
// are skipped.
void AnacletoRoom::teardown() {
    if (recipeTimer_) engine::timers().cancel(recipeTimer_);
    recipeTimer_ = nullptr;
    if (wardrobeTouch_ && wardrobe_) wardrobe_->removeTouchListener(wardrobeTouch_);
    wardrobeTouch_ = 0;
    util::stopBlinkingObj();
    util::stopAmbient();
}

}  // namespace cap2

BRINDLEMOOR_SCENE(cap2::kAnacletoRoom.name, cap2::AnacletoRoom);
