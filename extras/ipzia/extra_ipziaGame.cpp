// The dodge game "extra_ipziaGame": a minute on the broom under the fifth-year's fire.
#include "extras/ipzia/extra_ipziaGame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/engine.h"
#include "engine/filter.h"
#include "extras/arcade.h"
#include "play/fields.h"
#include "play/walker.h"
#include "shell/achievements.h"
#include "shell/scene_registry.h"
#include "shell/util.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_props.h"
#include "shell/util_widgets.h"

namespace ipzia {

// Plays a countdown in which the rider dodges shots that come faster as time runs out. tick lowers
// timeLeft_ and moves the shooter, while everyFrame reads that time to decide when to fire and
// checks each shot against owl and rider. A run ends through riderStruck, which leads to a
// restart, or timeUp, which leads to the epilogue; both set ended_, so neither can follow the
// other. Small functions at the top hold the timing and path formulas.
std::string timeText(int ms) {
    // A negative time shows as 00:00. The last part is hundredths, so 5070 ms gives 05:07.
    if (ms < 0) ms = 0;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", ms / 1000, (ms % 1000) / 10);
    return buf;
}

// The seconds left serve as a number of frames: 60000 ms gives 60, 30000 gives 30, and the minimum
// stops the rate from rising further near the end.
double shotInterval(int msLeft) { return std::max(static_cast<double>(kMinShotFrames), msLeft / 1000.0); }

// Flight time shrinks from 1100 ms with a minute left to 800 at zero, so later shots are quicker
// as well as more frequent.
double straightShotMs(int msLeft) { return 800 + msLeft / 200.0; }

// The swing is a tenth of the shooter's x, so 400 gives 40 up and down, and it narrows as he
// creeps left. One full wave is about 314 units long.
double waveY(double x, double shooterX, double shooterY) { return std::sin(x / 50) * (shooterX / 10) + shooterY; }

std::vector<double> targetHeights() {
    std::vector<double> out;
    // Nine heights, 25 apart, from 100 above the centre to 100 below it.
    for (int i = -4; i <= 4; ++i) out.push_back(engine::centerY() + 25.0 * i);
    return out;
}

namespace {

using namespace lines;

const engine::Color kGhostGreen{0, 1, 0.5, 1};
constexpr double kShotVolume = 0.25;
constexpr double kMoveMs = 500;  // a move with no time of its own takes the default 500 ms
// Wave shots take time in proportion to the shooter's x: from 400 the flight lasts 1200 ms, which
// keeps their speed roughly even as he advances.
constexpr double kWaveMsPerUnit = 3;
constexpr double kRestartFadeMs = 1500;
// Both start at the same moment, so the picture stands fully grey for two seconds before the
// epilogue.
constexpr double kGreyMs = 3000, kEpilogueAfterMs = 5000;
constexpr double kGhostFadeMs = 3000, kEndAfterMs = 6000;
constexpr double kRiderTilt = -20;

void tintGreen(const engine::DisplayObjectPtr& o) { o->setFillColor(kGhostGreen.r, kGhostGreen.g, kGhostGreen.b); }

}  // namespace

// ---- Create -----------------------------------------------------------------------------------------------

void DodgeGame::buildSet() {
    const double W = engine::contentWidth(), cx = engine::centerX(), cy = engine::centerY();
    setStepSound(false);
    // Set on entering, not on winning; the intro reads it to offer its skip button.
    kPlayed.set();

    // The stormy sky: the snowy wood upside down, blue, under rain and lightning.
    game_ = newLayer();
    game_->name = "ipziaGame";
    bg = image("img/bgBoscoNeve1.png", cx, cy, game_);
    bg->name = "ipziaSky";
    bg->yScale = -1;
    bg->setFillColor(0.1, 0.3, 0.9);
    play::setFlag(bg, "noDark");
    util::makeRaining(util::Area(bg), 10, true);
    clouds_ = util::createColuds(game_);
    image("img/sfondoIpzia.png", cx, cy + 60, game_)->name = "ipziaFar";
    auto skyline = image("img/ipziaSkyline.png", cx, 0, game_);
    skyline->name = "ipziaSkyline";
    util::SetItemYToBottom(skyline.get(), bg.get(), 0);
    play::setFlag(skyline, "noDark");
    util::endark(game_, 0.3);

    // The head-up texts: the countdown, the record and the blinking card, in the timer's font in
    // every language.
    hud_ = newLayer();
    hud_->name = "ipziaHud";
    engine::TextOptions o;
    o.font = util::timerFont;
    o.fontSize = 30;
    o.align = engine::TextAlign::Center;
    countdown_ = engine::newText(hud_.get(), o, W - 100, util::bottom() - 20);
    countdown_->name = "ipziaCountdown";
    countdown_->setFillColor(1, 0.8, 0);
    o.fontSize = 12;
    recordLabel_ = engine::newText(hud_.get(), o, W - 100, util::bottom() - 45);
    recordLabel_->name = "ipziaRecord";
    recordLabel_->setFillColor(1, 0.2, 0);
    gameOver_ = util::createGameOver(hud_);
    if (gameOver_) gameOver_->alpha = 0;
    const nlohmann::json saved = kRecord.get();
    // The record is the least time that was left, so lower is better. Without a saved number it
    // starts at the full minute, which any tick improves on.
    record_ = saved.is_number() ? saved.get<int>() : kMinuteMs;

    makeFigures();
}

void DodgeGame::float2000(const engine::DisplayObjectPtr& who, double swing) {
    play::setNumber(who, "time", 2000);
    play::setNumber(who, "swingValue", swing);
    play::setNumber(who, "yDelta", 10);
    util::swingAnimal(who, true);
}

void DodgeGame::makeFigures() {
    const double W = engine::contentWidth(), cx = engine::centerX(), cy = engine::centerY();
    // The rider: only his height changes, 10 a frame, strictly inside cy +- 75.
    rider_ = personaggi::createYoungJr();
    game_->insert(rider_);
    rider_->x = kRiderX;
    rider_->y = cy;
    play::playSequence(rider_, "scopa");
    // He is turned before the noTurn flag goes on.
    personaggi::turn(rider_);
    for (const char* f : {"stay", "verticalController", "noTurn", "fixedSequence"}) play::setFlag(rider_, f);
    play::setNumber(rider_, "customSpeed", kRiderSpeed);
    // With verticalController set, the left and right limits hold heights: the centre minus and
    // plus kRiderBand.
    play::setNumber(rider_, "customLimitL", cy - kRiderBand);
    play::setNumber(rider_, "customLimitR", cy + kRiderBand);

    shooter_ = personaggi::createTizioIpzia();
    game_->insert(shooter_);
    shooter_->x = W - kShooterFromRight;
    shooter_->y = cy;
    float2000(shooter_, 5);

    ghost_ = personaggi::createFantasmaIpzia();
    game_->insert(ghost_);
    ghost_->x = cx;
    ghost_->y = cy;
    tintGreen(ghost_);
    personaggi::turn(ghost_);
    float2000(ghost_, 5);
}

void DodgeGame::enter() {
    walker::createWalk({rider_});
    turnArrows();  // the left arrow moves him up, the right one down
    // The first line owns the screen: no flying until the tap on it.
    startRun(kGameStart);
}

void DodgeGame::script() {
    after(kGameStart, [this] { start(); });
    after(kRiderHit, [this] {
        clearBoard();
        narration(false);
        cursor = 0;
        // Taps stay held during the fade, so the finished run cannot be advanced again before
        // restart.
        holdTaps();
        util::fadeOut(hud_, kRestartFadeMs, util::Area(bg), [this] { restart(); });
    });
    after(kEpilogue, [this] {
        clearBoard();
        narration(false);
        cursor = 0;
        holdTaps();
        ghost_->isVisible = true;
        ghost_->alpha = 0;
        tween(ghost_, {{"alpha", 0.5}}, kGhostFadeMs);
        timer(kEndAfterMs, [this] {
            // The flag makes leaving for the menu and the unlock happen once.
            if (leftForMenu_) return;
            leftForMenu_ = true;
            arcade::backToExtras(sceneName());
            achievements::unlock(achievements::keyAt(kAchievement));
        });
    });
}

// ---- The minute -------------------------------------------------------------------------------------------

void DodgeGame::start() {
    clearBoard();
    narration(false);
    cursor = 0;
    // Until now everyFrame has counted frames without firing. Shots begin only here, after the
    // first line is tapped away.
    shooting_ = true;
    countdownTimer_ = timer(kTickMs, [this] { tick(); }, kTicks);
    // The ghost leaves the sky to the two of them.
    util::stopAnimals();
    engine::transitions().cancel(ghost_.get());
    tween(ghost_, {{"y", -100}}, kMoveMs);
    util::playSoundEffect("ghost", 0);
    float2000(shooter_, 5);
}

void DodgeGame::tick() {
    timeLeft_ -= kTickMs;
    countdown_->setText(timeText(timeLeft_));
    // The record follows the clock live but is saved only when the run ends.
    record_ = std::min(record_, timeLeft_);
    recordLabel_->setText("High score: " + timeText(record_));
    // After the end the clock text may still be updated, but the shooter stays put and no owl
    // starts.
    if (ended_) return;
    shooter_->x -= kShooterCreep;
    // The test needs the time to land exactly on a multiple of kOwlEveryMs, so kTickMs has to
    // divide it evenly.
    if (timeLeft_ % kOwlEveryMs == 0) launchOwl();
}

void DodgeGame::everyFrame() {
    util::moveCloud(clouds_, 1);
    frames_ += 1;
    // The comparison is strict: with an interval of 60 the shot leaves on frame 61. The count
    // restarts even when shooting is off.
    if (frames_ > shotInterval(timeLeft_)) {
        frames_ = 0;
        if (shooting_) fire();
    }
    if (timeLeft_ <= 0 && !ended_) timeUp();
    // Newest first, so that removing one is safe.
    for (size_t i = shots_.size(); i-- > 0;) {
        // The copy keeps the shot alive for the rest of the pass, even once it is erased from the
        // list.
        ShotPtr s = shots_[i];
        auto& img = *s->img;
        // The tween moves only x for a wave shot; y is worked out from it each frame, so the path
        // also follows the shooter's current height.
        if (s->wave) img.y = waveY(img.x, shooter_->x, shooter_->y);
        if (owl_ && !owlHit_ && !owl_->isRemoved() && std::abs(img.x - owl_->x) < kOwlHitDx &&
            std::abs(img.y - (owl_->y + kOwlBodyDy)) < kOwlHitDy) {
            // A spent shot stays in the list, unseen, until it passes the left edge. The flag
            // keeps it from striking the rider on its way.
            s->spent = true;
            img.isVisible = false;
            owlStruck();
        }
        if (!s->spent && std::abs(img.x - rider_->x) < kHitDx && std::abs(img.y - rider_->y) < kHitDy) {
            if (!ended_) riderStruck(s);
        } else if (img.x <= 0) {
            // The tween is cancelled before its image is removed, so it does not go on moving a
            // discarded object.
            engine::transitions().cancel(s->img.get());
            img.removeSelf();
            shots_.erase(shots_.begin() + static_cast<std::ptrdiff_t>(i));
        }
        // Something in this pass may have torn the scene down, so the loop leaves before touching
        // its members again.
        if (isDestroyed()) return;
    }
}

void DodgeGame::fire() {
    auto s = std::make_shared<Shot>();
    s->img = image("img/ipziaBullet.png", shooter_->x - 40, shooter_->y - 10, game_);
    s->img->name = "ipziaShot";
    ++fired_;
    ++firedTotal_;
    // The draw is made only late in the minute and picks one shot in five as a wave.
    if (timeLeft_ < kWaveBelowMs && engine::eng().randomInt(1, 5) == 5) {
        s->wave = true;
        flash(shooter_->x, shooter_->y);
        tween(s->img, {{"x", kShotEndX}}, shooter_->x * kWaveMsPerUnit);
    } else {
        // fired_ also counts wave shots. If kAimEvery were 3, the fourth shot would be aimed, or
        // the next straight one if the fourth is a wave.
        if (fired_ > kAimEvery) {
            fired_ = 0;
            s->aimed = true;
            // The rider's height is taken at the moment of firing; the shot does not follow him
            // afterwards.
            s->target = rider_->y;
        } else {
            const auto heights = targetHeights();
            // The draw runs from 1 to the number of heights, so one is subtracted to get an index
            // from 0 to 8.
            s->target = heights[static_cast<size_t>(engine::eng().randomInt(1, static_cast<int>(heights.size())) - 1)];
        }
        tween(s->img, {{"x", kShotEndX}, {"y", s->target}}, straightShotMs(timeLeft_));
    }
    shots_.push_back(s);
    util::playSoundEffect("7", 0, kShotVolume);
}

void DodgeGame::flash(double x, double y) {
    auto f = image("img/ipziaBullet.png", x, y, game_);
    f->name = "ipziaFlash";
    // The callback holds its own pointer to the image and removes it once it has grown fourfold
    // and faded.
    tween(f, {{"xScale", 4}, {"yScale", 4}, {"alpha", 0}}, kMoveMs, [f] { f->removeSelf(); });
}

// Spinning down to 100 below the bottom edge of the canvas, whatever its width.
void DodgeGame::fall(const engine::DisplayObjectPtr& who) {
    tween(who, {{"rotation", kFallSpin}, {"y", engine::contentHeight() + 100}}, kFallMs);
}

// ---- Owls -------------------------------------------------------------------------------------------------

void DodgeGame::launchOwl() {
    owl_ = util::createOwl(game_, engine::centerX(), engine::contentHeight() + 100);
    owl_->name = "ipziaOwl";
    owlHit_ = false;
    play::playSequence(owl_, "vola");
    owl_->play();
    // The handle is kept so owlStruck can end this flight alone. An owl that gets through stops
    // the flapping when it arrives above the screen.
    owlFlight_ = tween(owl_, {{"y", -100}}, kOwlFlightMs, [] { util::stopAmbient(); });
    util::playAmbient("flapping", -1);
}

void DodgeGame::owlStruck() {
    // Set at once, so a second shot cannot strike the same owl while it waits to fall.
    owlHit_ = true;
    engine::transitions().cancel(owlFlight_);
    tintGreen(owl_);
    play::playSequence(owl_, "dead");
    flash(owl_->x, owl_->y + kOwlBodyDy);
    util::stopAmbient();
    util::playSoundEffect("gameOver", 0);
    // The timer keeps this owl, because owl_ may point to a newer one by the time the fall starts.
    auto owl = owl_;
    timer(kFallAfterMs, [this, owl] { fall(owl); });
}

// ---- The end: a hit, or the minute survived ---------------------------------------------------------------

void DodgeGame::riderStruck(const ShotPtr& shot) {
    // Set first: it ends further hits, keeps timeUp from running and stops the shooter's advance.
    ended_ = true;
    hit_ = true;
    if (gameOver_) {
        gameOver_->alpha = 1;
        gameOver_->toFront();
    }
    shooting_ = false;
    walker::destroywalker();
    shot->img->isVisible = false;
    flash(rider_->x, rider_->y);
    // The clock stops at the moment of the hit, so the record saved below is not lowered during
    // the fall.
    engine::timers().cancel(countdownTimer_);
    startRun(kRiderHit);
    tintGreen(rider_);
    rider_->rotation = kRiderTilt;
    util::playSoundEffect("gameOver", 0);
    kRecord.set(record_);
    timer(kFallAfterMs, [this] { fall(rider_); });
}

void DodgeGame::timeUp() {
    ended_ = true;
    shooting_ = false;
    walker::destroywalker();
    util::stopAnimals();
    // The bobbing is ended so that it does not work against the fall on the same y.
    engine::transitions().cancel(shooter_.get());
    // Shown with the cursor at 0: taps do nothing while it stands.
    holdTaps();
    cursor = 0;
    say(kTimeUp);
    tintGreen(shooter_);
    util::playSoundEffect("gameOver", 0);
    timer(kFallAfterMs, [this] {
        fall(shooter_);
        for (const auto& obj : game_->children()) {
            // Groups are passed over, and so is the ghost, which the epilogue brings back in
            // colour.
            if (obj == ghost_ || std::dynamic_pointer_cast<engine::Group>(obj)) continue;
            auto f = engine::makeFilter(engine::FilterKind::Desaturate);
            // The filter starts without effect and is then animated, so the colour drains away
            // gradually.
            f->setParam("intensity", 0);
            obj->setFilter(f);
            tween(f, {{"intensity", 1}}, kGreyMs);
        }
        // Surviving leaves no time, so zero is the best record there can be.
        kRecord.set(0);
        timer(kEpilogueAfterMs, [this] { epilogue(); });
    });
}

void DodgeGame::epilogue() {
    const double cx = engine::centerX(), cy = engine::centerY();
    epilogue_ = true;
    // This hides the ghost as well; it is moved to the new layer below and shown again only after
    // the last epilogue line.
    for (const auto& obj : game_->children()) obj->isVisible = false;
    util::stopRain();
    util::stopBlinkingObj();
    hud_->isVisible = false;
    hud_->removeSelf();
    end_ = newLayer();
    end_->name = "ipziaEpilogue";
    auto flat = image("img/appartamentoJr.png", cx, cy, end_);
    flat->name = "ipziaFlat";
    // Twenty years on: the grown-up Junior asleep on the floor of his flat.
    hero_ = personaggi::createDetective();
    end_->insert(hero_);
    hero_->x = cx - 40;
    hero_->rotation = 85;
    play::playSequence(hero_, personaggi::getJrPrefix() + "stay");
    hero_->play();
    util::SetItemYToBottom(hero_.get(), flat.get(), 0);
    end_->insert(ghost_);
    // The float is started after this cancel, which would otherwise end it too.
    engine::transitions().cancel(ghost_.get());
    ghost_->isVisible = false;
    ghost_->x = hero_->x + 100;
    ghost_->y = cy - 50;
    ghost_->setFilter(nullptr);
    float2000(ghost_, 5);
    // Added after the hero and the ghost, so it is drawn in front of them.
    image("img/appartamentoJrLayer2.png", cx, cy, end_)->name = "ipziaFlatFront";
    // Releases the taps held since timeUp; without this the epilogue's lines could not be tapped
    // through.
    holdTaps(false);
    startRun(kEpilogue);
}

void DodgeGame::endGame() {
    util::stopBlinkingObj();
    util::stopRain();
    util::stopAmbient();
    // The handle is empty if the scene closes before the first line is tapped, since start creates
    // the timer.
    if (countdownTimer_) engine::timers().cancel(countdownTimer_);
}

}  // namespace ipzia

BRINDLEMOOR_SCENE(ipzia::kGame.name, ipzia::DodgeGame);
