// The rope over the gorge "cap6_boscoFune": the walk to the cliff's edge, then the crossing.
#include "chapters/cap6/cap6_boscoFune.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/engine.h"
#include "play/fields.h"
#include "play/inventario.h"
#include "play/walker.h"
#include "shell/achievements.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_props.h"
#include "shell/util_saved.h"
#include "shell/util_weather.h"
#include "shell/util_widgets.h"

namespace cap6 {

using namespace lines;

namespace {
// The rows of treetops far below that drift past while he crosses: ten rows 25 apart, each two
// halves of the chase's pine slope, one mirrored.
constexpr int kTreeRows = 10;
constexpr double kTreeRowsFrom = 75, kTreeRowStep = 25;
constexpr double kTreeDrift = 0.05, kTreeFadeOut = 0.001, kTreeFadeIn = 0.01;
constexpr double kTreeFadeBand = 50;
// The puffs of his breath: every 80 frames once the first 100 have gone.
constexpr int kBreathAfter = 100, kBreathEvery = 80;
constexpr double kPurple[] = {0.5, 0.1, 0.5};
}  // namespace

const std::vector<RopeCrossing::Gust>& RopeCrossing::gusts() {
    // Easy mode keeps every step within -1 and +1.
    static const std::vector<Gust> table = {
        {200, true, 0.5}, {250, false, 0},  {400, true, -1},   {450, false, 0},  {500, true, -1.5},
        {600, true, 1.5}, {650, false, 0},  {700, true, 0.25}, {800, true, -1.5}, {950, true, 2.25},
    };
    return table;
}

RopeCrossing::RopeCrossing() : easy_(util::easyMode()), threshold_(easy_ ? kEasyThreshold : kThreshold) {}

// ---- The cliff's edge -----------------------------------------------------------------------------------

void RopeCrossing::buildSet() {
    const double cx = engine::centerX(), cy = engine::centerY(), floor = util::bottom();
    bg = image("img/bgBoscoNeve1.png", cx, cy);
    bg->name = "gorgeSky";
    bg->setFillColor(kPurple[0], kPurple[1], kPurple[2]);
    play::setFlag(*bg, "noDark");
    cliff_ = image("img/dirupo.png", 100, floor - 32);
    cliff_->name = "cliff";
    vines_ = image("img/liane.png", 0, cy);
    vines_->name = "vines";
    vines_->alpha = 0.8;
    dropsBack_ = image("img/gocceSangue.png", 100, floor - 55);
    dropsBack_->name = "bloodDrops";
    util::endark(back(), 0.5);
    bridge_ = image("img/ponte.png", 600, cy, front());
    bridge_->name = "bridge";
    dropsFront_ = image("img/gocceSangue.png", 240, floor - 55, front());
    dropsFront_->name = "bloodDrops";
}

void RopeCrossing::addHotspots() {
    ropeEnd_ = util::makeHotspot(kRopeEndX);
    ropeEnd_->fields["name"] = "ropeEnd";
    ropeEnd_->changeScene = [this](util::Hotspot&) { startRun(kRopeEnd); };
    addHotspot(ropeEnd_);
}

void RopeCrossing::script() {
    // The tap that puts the line away: to black and back, and on the rope at the black moment.
    after(kRopeEnd, [this] {
        ropeEnd_->disabled = true;
        clearBoard();
        cursor = 0;
        walker::disableWalk();
        util::fadeOutAndIn(front(), 1000, util::Area(bg));
        timer(1000, [this] {
            setUpCrossing();
            startWalking();
        });
    });
}

void RopeCrossing::addCompanions() {
    snowAround(util::Area(bg), hero);
    play::setNumber(hero, "customLimitR", kWalkLimit);
    gameOver_ = makeGameOverCard();
}

void RopeCrossing::enter() {
    if (cameFrom(kEndlessForest)) {
        util::musicFadeOut();
        personaggi::makeComingFrom("l", hero, bg, [this] { startWalking(); });
        return;
    }
    // After a fall, or on a resume: straight onto the rope.
    hero->x = heroX();
    startWalking();
    setUpCrossing();
}

// ---- On the rope ----------------------------------------------------------------------------------------

void RopeCrossing::setUpCrossing() {
    if (setUp_ || isDestroyed()) return;
    setUp_ = true;
    const double cx = engine::centerX(), cy = engine::centerY(), floor = util::bottom();
    setStepSound(false);
    for (auto& o : {cliff_, vines_, bridge_, dropsBack_, dropsFront_}) o->isVisible = false;
    hero->anchorY = 1;
    hero->x = cx - 5;
    hero->y = floor - 45;
    hero->rotation = 0;
    play::setText(hero, "prefix", "fune");
    play::playSequence(hero, "funewalk");
    play::setFlag(hero, "stay");
    play::setFlag(hero, "circolarController");
    running_ = true;
    frame_ = 0;
    for (int i = 1; i <= kTreeRows; ++i) {
        const double y = floor - kTreeRowsFrom + kTreeRowStep * i;
        for (const double x : {cx / 2, cx * 1.5}) {
            auto t = image("img/carFleeBgLayer2.png", x, y);
            t->name = "treeRow";
            t->setFillColor(kPurple[0], kPurple[1], kPurple[2]);
            t->xScale = t->yScale = 0.5;
            if (x > cx) t->xScale = -0.5;
            if (y > floor) t->alpha = 0;
            trees_.push_back(t);
        }
    }
    rope_ = util::createFune(cx, cy + 1, front());
    rope_->name = "rope";
    hero->toFront();
    if (gameOver_) gameOver_->toFront();
    util::stopSnowPrinting();
    util::destroySnow(false, true, true);
    engine::TextOptions o;
    o.font = util::timerFont;
    o.fontSize = 30;
    distance_ = engine::newText(front().get(), o, engine::contentWidth() - 100, floor - 20);
    distance_->name = "distance";
    distance_->setFillColor(1, 0.8, 0);
    util::setTheme(util::theme_mainSpeedMerged);
}

void RopeCrossing::everyFrame() {
    if (!running_) return;
    const double floor = util::bottom();
    // 1. The distance left and the treetops passing below.
    if (!fallen_) {
        char km[32];
        std::snprintf(km, sizeof km, "km %1.2f", 1 - frame_ / double(kFrames));
        distance_->setText(km);
        for (auto& t : trees_) {
            t->y -= kTreeDrift;
            if (t->y < floor - kTreeFadeBand)
                t->alpha = std::max(0.0, t->alpha - kTreeFadeOut);
            else if (t->y < floor)
                t->alpha = std::min(1.0, t->alpha + kTreeFadeIn);
        }
    }
    // 2. His breath in the cold.
    if (frame_ > kBreathAfter && ++breath_ >= kBreathEvery) {
        breath_ = 0;
        for (int i = 0; i < 3; ++i) util::staticBreath(hero);
    }
    // 3. The wind by the table.
    ++frame_;
    for (const Gust& g : gusts()) {
        if (g.frame != frame_) continue;
        windOn_ = g.on;
        windStep_ = easy_ ? std::clamp(g.step, -1.0, 1.0) : g.step;
    }
    if (frame_ == kFrames && !fallen_) windOn_ = false;
    // 4. The gust leans him further (the arrows have turned him already this frame).
    if (windOn_) hero->rotation += windStep_;
    if (fallen_) {
        hero->rotation += kFallTurn * fallDir_;
        hero->y += kFallDrop;
        return;
    }
    if (frame_ == kFrames) {
        crossed();
        return;
    }
    // 5.
    if (std::abs(hero->rotation) > threshold_) fall();
}

void RopeCrossing::crossed() {
    running_ = false;
    done_ = true;
    say(kRopeCrossed);
    tween(hero, {{"rotation", 0}}, 500);
    walker::destroywalker();
    inventario::destroy();
    fadeOutOver(front(), util::Area(bg), 2000, kFrozenLake);
}

void RopeCrossing::fall() {
    fallen_ = true;
    fallDir_ = hero->rotation > 0 ? 1 : -1;
    say(kRopeFall);
    rope_->pause();
    if (gameOver_) {
        gameOver_->alpha = 1;
        gameOver_->toFront();
    }
    walker::destroywalker();
    inventario::destroy();
    util::addGameOver();
    timer(kRestartMs, [this] { restart(); });
    play::playSequence(hero, "funefall");
    if (kRopeFalls.add() == kRopeFallsForAchievement) achievements::unlock(achievements::keyAt(kRopeAchievement));
    // Falling to the right he drops behind the rope.
    if (fallDir_ > 0) rope_->toFront();
    // This frame too.
    hero->rotation += kFallTurn * fallDir_;
    hero->y += kFallDrop;
}

}  // namespace cap6

BRINDLEMOOR_SCENE(cap6::kRope.name, cap6::RopeCrossing);
