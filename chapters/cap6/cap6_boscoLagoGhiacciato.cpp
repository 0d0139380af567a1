// The frozen lake "cap6_boscoLagoGhiacciato": the ice slides, the cracks open, the hero steers.
#include "chapters/cap6/cap6_boscoLagoGhiacciato.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "play/fields.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_saved.h"
#include "shell/util_weather.h"
#include "shell/util_widgets.h"

namespace cap6 {

using namespace lines;

namespace {
constexpr int kFrozenFish = 20;
constexpr double kFishStep = 100, kFishFromEdge = 50;
constexpr double kFrozenAlpha = 0.3;
// Things drift out of the game well below the screen.
constexpr double kGoneBelow = 300;
// The lines he says as the lake goes on.
struct Remark {
    int frame, line;
};
// Each remark after the first comes when its wonder has slid to y 500: the mammoth starts at -500
// and is there at frame 1000, the mermaid starts at -1000 and is there at frame 1500. Moving a
// start in buildSet or changing kIceStep shifts that timing.
constexpr Remark kRemarks[] = {{500, kLakeFish}, {1000, kLakeMammoth}, {1500, kLakeMermaid}};
}  // namespace

FrozenLake::FrozenLake() : crackEvery_(util::easyMode() ? kEasyCrackEvery : kCrackEvery) {}

std::string FrozenLake::theme() const { return "iceCrack"; }

// Puts a picture under the ice's motion: everyFrame slides only what is listed in frozen_. Both
// scales are overwritten here, so a mirrored picture has to be flipped after this call.
void FrozenLake::freeze(const std::shared_ptr<engine::ImageObject>& o, double alpha, double scale, double rotation) {
    o->alpha = alpha;
    o->xScale = o->yScale = scale;
    o->rotation = rotation;
    frozen_.push_back(o);
}

void FrozenLake::buildSet() {
    const double cx = engine::centerX(), cy = engine::centerY(), w = engine::contentWidth();
    auto& rng = engine::eng();
    iceLayer_ = back();
    // Exactly two pictures, the upper one first; the wrap in everyFrame finds the partner as 1 -
    // i.
    for (const double y : {-kIceHeight, 0.0}) {
        auto ice = engine::newImageRect(iceLayer_.get(), "img/icyLake.png", w + 100, kIceHeight);
        ice->name = "ice";
        ice->x = cx;
        ice->y = y;
        ice_.push_back(ice);
    }
    // Frozen in: a fish and a drop of blood every 100 px, then the lake's three wonders.
    for (int i = 1; i <= kFrozenFish; ++i) {
        const char* fish = rng.randomInt(0, 1) == 0 ? "img/pesceBrutto.png" : "img/pesceBello.png";
        const double x = rng.randomInt(0, 1) == 0 ? kFishFromEdge : w - kFishFromEdge;
        const double turns[] = {0, 45, 90, 270};
        // Rows run from y -100 to -2000, so at 1 px a frame the last fish only reaches y 0 on
        // frame 2000, when the crossing ends.
        auto f = image(fish, x, -kFishStep * i);
        f->name = "frozenFish";
        freeze(f, kFrozenAlpha, 0.75, turns[rng.randomInt(0, 3)]);
        if (rng.randomInt(0, 1) == 0) f->xScale = -f->xScale;
        auto drop = image("img/gocceSangue.png", cx, 100 - kFishStep * i);
        drop->name = "frozenBlood";
        freeze(drop, 1, 1, 90);
    }
    auto mammoth = image("img/mammooth.png", cx, -500);
    mammoth->name = "frozenMammoth";
    freeze(mammoth, kFrozenAlpha, 2, 45);
    auto mermaid = image("img/sirena.png", cx, -1000);
    mermaid->name = "frozenMermaid";
    freeze(mermaid, kFrozenAlpha, 0.65, 0);
    auto saucer = image("img/ufo.png", cx, -1500);
    saucer->name = "frozenSaucer";
    freeze(saucer, kFrozenAlpha, 0.75, 0);
    crackLayer_ = newLayer();
    crackLayer_->name = "cracks";
    // The play area: where the snow falls and what the last fade covers.
    playArea_ = engine::newRect(back().get(), cx, cy, 2000, 200);
    playArea_->name = "weatherArea";
    playArea_->isVisible = false;
    bg = playArea_;
}

void FrozenLake::addCompanions() {
    // Above the ice and the cracks.
    front()->toFront();
    hero->x = engine::centerX();
    hero->y = util::bottom() - 50;
    play::setText(hero, "prefix", "ice");
    play::playSequence(hero, "icewalk");
    play::setFlag(hero, "walking");
    play::setFlag(hero, "verticalPrints");
    snowAround(util::Area(playArea_), hero);
    gameOver_ = makeGameOverCard();
    storyboard::buttonsUp();
}

void FrozenLake::enter() {
    hero->x = engine::centerX();
    startWalking();
    say(kLakeArrival);
}

void FrozenLake::everyFrame() {
    // A loss stops the ice, the cracks and the frame count at once; the tweens begun in
    // fallThrough carry on by themselves.
    if (lost_) return;
    const double h = engine::contentHeight();
    // 1.
    ++frame_;
    for (const Remark& r : kRemarks)
        if (r.frame == frame_) say(r.line);
    // won_ is set before the cracks are tested, so a crack touching him on frame 2000 no longer
    // counts. The ice keeps sliding under the fade.
    if (frame_ == kFrames && !won_) {
        won_ = true;
        fadeOutOver(front(), util::Area(playArea_), kWinFadeMs, kAmbush);
    }
    // 2. The two pictures of the ice take turns.
    for (size_t i = 0; i < ice_.size(); ++i) {
        auto& ice = *ice_[i];
        ice.y += kIceStep;
        // The extra 1 allows for the update order. When picture 0 wraps, picture 1 has yet to move
        // this frame, so they end 600 apart; when picture 1 wraps, picture 0 has already moved, so
        // they overlap by 1 px. Neither case leaves a gap.
        if (ice.y >= h + kGoneBelow) ice.y = ice_[1 - i]->y - kIceHeight + 1;
    }
    // 3.
    for (auto& f : frozen_) f->y += kIceStep;
    // 4.
    for (auto& c : cracks_) c.obj->y += kIceStep;
    if (!won_) {
        for (const auto& c : cracks_) {
            if (!c.deadly) continue;
            if (std::abs(hero->x - c.obj->x) < kCrackReach && std::abs(hero->y - c.obj->y) < kCrackReach) {
                fallThrough();
                // Leave at once: fallThrough has pushed the hole into cracks_, which can
                // invalidate the iterator of this loop.
                return;
            }
        }
    }
    // 5.
    if (won_) return;
    // 6.
    std::erase_if(cracks_, [h](const Crack& c) {
        // The limit lies 300 below the screen's height, and the object leaves the display before
        // its entry is dropped.
        if (c.obj->y <= h + kGoneBelow) return false;
        c.obj->removeSelf();
        return true;
    });
    // 7.
    if (frame_ % crackEvery_ == 0) openCracks();
    // 8.
    hero->toFront();
}

void FrozenLake::openCracks() {
    const double side = engine::eng().randomInt(0, 1) == 0 ? -kSideCrackAside : kSideCrackAside;
    // If he stands still, the crack ahead starts 75 above him and is within reach from the 51st to
    // the 99th frame of sliding. The side one passes his height from the 126th to the 174th, and
    // touches him only if he has moved over to it.
    const std::pair<double, double> places[] = {{hero->x, hero->y - kCrackAhead},
                                                {hero->x + side, hero->y - kSideCrackAhead}};
    for (const auto& [x, y] : places) {
        // Any crack's end marks the crack that ended (the breaking ice keeps one end function).
        auto crack = util::createCrashingIce(x, y, crackLayer_, [this](const engine::SpriteEvent& e) {
            // Matched by object, not by index, because erasing old cracks shifts the positions in
            // the vector. If the crack is already gone from the list, nothing is marked.
            for (auto& c : cracks_)
                if (c.obj.get() == e.target) c.deadly = true;
        });
        crack->name = "crack";
        cracks_.push_back({crack, false, false});
    }
    util::playAmbient("iceThunder", 0);
}

void FrozenLake::fallThrough() {
    // 1.
    walker::destroywalker();
    auto hole = image("img/iceHole.png", hero->x, hero->y, crackLayer_);
    hole->name = "iceHole";
    hole->xScale = hole->yScale = 0.5;
    hole->rotation = 180;
    // Listed as not deadly, so the reach test would skip it.
    cracks_.push_back({hole, false, true});
    auto splash = util::createSplash(crackLayer_);
    splash->x = hole->x;
    splash->y = hole->y - 20;
    splash->setFillColor(0.2, 0.1, 0.5);
    splash->play();
    tween(splash, {{"alpha", 0}}, 300);
    // Halving the current scales keeps their sign, so a mirrored hero shrinks without turning
    // round: -1 goes to -0.5.
    tween(hero, {{"xScale", hero->xScale / 2}, {"yScale", hero->yScale / 2}, {"alpha", 0}}, 500);
    util::stopSnowPrinting();
    // 2.
    lost_ = true;
    // 3. The count, the card and the lake again 3000 ms later.
    gameOverAndRestart();
    util::playSoundEffect("splash", 0);
}

// Ends the ice thunder that openCracks plays as ambient sound, so it doesn't outlast the scene.
void FrozenLake::tidyUp() { util::stopAmbient(); }

}  // namespace cap6

BRINDLEMOOR_SCENE(cap6::kFrozenLake.name, cap6::FrozenLake);
