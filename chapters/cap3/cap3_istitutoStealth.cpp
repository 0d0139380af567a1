// The stealth corridor "cap3_istitutoStealth": see cap3_istitutoStealth.h.
#include "chapters/cap3/cap3_istitutoStealth.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/engine.h"
#include "play/fields.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "shell/achievements.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_props.h"
#include "shell/util_saved.h"
#include "shell/util_widgets.h"

namespace cap3 {

using namespace lines;

namespace {

constexpr double kWindowNunScale = 0.8;
constexpr double kOnTheWall = -60;  // the window and the window nun, above the floor line

// Tags a nun or a light with the noDark flag; buildSet sets it on each of them before it calls
// endark.
void noDark(const engine::DisplayObjectPtr& o) { play::setFlag(o, "noDark", true); }

}  // namespace

// Skips empty entries, so before buildSet has filled columns_ the list is empty and hidden() finds
// no cover anywhere.
std::vector<double> Stealth::columnsStanding() const {
    std::vector<double> xs;
    for (const auto& c : columns_)
        if (c) xs.push_back(c->x);
    return xs;
}

// ---- The set --------------------------------------------------------------------------------------------

void Stealth::buildSet() {
    const double W = engine::contentWidth(), cx = engine::centerX(), cy = engine::centerY();
    setStepSound(false);
    // With three stages, a rise of stage_ to 4 already ends the game in checkStage, so the third
    // nun and the faster patrols never come in easy mode.
    stages_ = util::easyMode() ? kStealthEasyStages : kStealthStages;

    bg = image("img/istitutoBg.png", cx, cy);
    bg->name = "stealthCorridor";
    // The wall pieces are made at x 0 and get their real places from placeWall below; only their
    // heights are settled here.
    crucifix_ = image("img/crocifisso.png", 0, cy - 10);
    crucifix_->name = "stealthCrucifix";
    crucifix_->setFillColor(0.5);
    for (int i = 0; i < 3; ++i) {
        ivy_.push_back(standing("img/edera.png", 0, i == 0 ? 0 : i == 1 ? -50 : -25));
        ivy_.back()->name = "stealthIvy";
    }
    window_ = standing("img/istitutoFinestra.png", 0, kOnTheWall);
    window_->name = "stealthWindow";
    windowNun_ = sprite("img/suoraFinestra.png",
                        {engine::seq("off", {1}, 300), engine::seq("coming", {2}, 300), engine::seq("on", {3}, 300),
                         engine::seq("talk", {3, 4}, 500, 0)},
                        0, 0);
    windowNun_->name = "windowNun";
    windowNun_->xScale = windowNun_->yScale = kWindowNunScale;
    windowNun_->setSequence("off");
    util::SetItemYToBottom(windowNun_.get(), bg.get(), kOnTheWall);
    // The first crossing has a fixed layout with the window nun in slot 4, at cx + 200. reshuffle
    // later keeps her to slots 2 and 3.
    placeWall({cx + kWallSlots[0], cx + kWallSlots[3], cx + kWallSlots[2], cx + kWallSlots[1]});

    for (double dx : {-100.0, 100.0}) {
        auto chandelier = util::createLampadario("on", cx + dx, back(), bg);
        chandelier->name = "stealthChandelier";
        chandelier->play();
        noDark(chandelier);
        auto glow = util::createLightTonda(chandelier->x, chandelier->y, back());
        glow->name = "stealthGlow";
        noDark(glow);
    }

    // The patrolling nuns: the second behind the first.
    patrols_[1] = {personaggi::createSuora2(), 2, -1};
    patrols_[0] = {personaggi::createSuora1(), 1, 1};
    // Both pairs must have the same type for the braced list to compile, hence 100.0 and not 100.
    // Both starting points should lie between the turning points of walk().
    for (const auto& [n, x] : {std::pair{1, cx + 90}, std::pair{0, 100.0}}) {
        const auto& nun = patrols_[n].nun;
        back()->insert(nun);
        nun->x = x;
        util::SetItemYToBottom(nun.get(), bg.get(), -10);
        nun->name = n == 0 ? "patrolNun1" : "patrolNun2";
        play::setFlag(nun, "walking");  // held: the lines leave her steps alone
        play::playSequence(nun, "walk");
        noDark(nun);
    }

    for (int i = 0; i < 3; ++i) {
        const double x = i == 0 ? kColumnEdge : i == 1 ? cx : W - kColumnEdge;
        columns_[i] = image("img/colonnaIstituto.png", x, cy - 5);
        columns_[i]->name = "stealthColumn";
    }
    thirdNun_ = personaggi::createSuora3();
    back()->insert(thirdNun_);
    thirdNun_->name = "thirdNun";
    thirdNun_->x = cx;
    // Her height is taken from the first patrolling nun, so the patrols must be placed before
    // this.
    thirdNun_->y = patrols_[0].nun->y + 5;
    thirdNun_->isVisible = false;
    play::setFlag(thirdNun_, "walking");
    play::playSequence(thirdNun_, "off");
    noDark(thirdNun_);

    util::endark(back());
    makeGameOverCard();
}

// The wall's four things at their slots: the crucifix, the window nun, the window and the ivy (its
// first sprig 20 left of the slot, the others 20 and 40 right of that one).
void Stealth::placeWall(const std::array<double, 4>& x) {
    crucifix_->x = x[0];
    windowNun_->x = x[1];
    window_->x = x[2];
    // For a slot at cx + 75 the sprigs stand at cx + 55, cx + 75 and cx + 95.
    for (size_t i = 0; i < ivy_.size(); ++i) ivy_[i]->x = x[3] - 20 + 20.0 * static_cast<double>(i);
}

void Stealth::addCompanions() {
    play::setText(hero, "prefix", "soppiatto");
    play::playSequence(hero, "soppiattostay");
    const double W = engine::contentWidth();
    engine::TextOptions o;
    o.font = util::timerFont;
    o.fontSize = 30;
    o.align = engine::TextAlign::Left;
    // showStage writes through this pointer without a check, so the text must exist before the
    // first call.
    stageText_ = engine::newText(front().get(), o, W - 150, util::bottom() - 20);
    stageText_->name = "stageDisplay";
    stageText_->setFillColor(1, 204.0 / 255, 0);
    showStage();
}

void Stealth::showStage() {
    char text[32];
    std::snprintf(text, sizeof text, "stage: %1d/", stage_);
    stageText_->setText(std::string(text) + std::to_string(stages_));
}

// ---- The way in -----------------------------------------------------------------------------------------

void Stealth::enter() {
    personaggi::makeComingFrom("l", hero, bg, [this] { startWalking(); }, kSneakInOffset);
    say(kSneakIn);
}

void Stealth::music() { util::setTheme(util::theme_mainSpeedMerged, true); }

// Only the hero walks; there is nothing to examine and nothing to take out of the pockets.
void Stealth::startWalking() {
    // This also runs as the callback of the hero's entrance, which may end after he has been seen
    // or has finished; he must not get control back then.
    if (isDestroyed() || caught_ || finished_) return;
    // The first call builds the walker list, later calls hand the same one back to createWalk.
    if (!walking_) walking_ = walker::createWalk({hero});
    else walker::createWalk(walking_);
    narration(false);
}

// ---- Every frame ----------------------------------------------------------------------------------------

void Stealth::everyFrame() {
    // The step functions test caught_ themselves, because any of them can set it partway through a
    // frame. checkStage comes last, so being seen on the very frame he reaches the right end
    // counts as caught, not as a crossing.
    if (finished_) return;
    walk(patrols_[0]);
    walk(patrols_[1]);
    windowNunLooks();
    thirdNunLooks();
    checkStage();
}

bool Stealth::hidden(double x) const {
    // The limit is inclusive: the left column at 30 hides him from 15 to 45.
    for (double c : columnsStanding())
        if (std::abs(x - c) <= kColumnCover) return true;
    return false;
}

void Stealth::walk(Patrol& p) {
    if (caught_) return;
    const double W = engine::contentWidth();
    // The turn is decided before the step. At step 2 a nun moving left from 50 goes to 48, then
    // turns on the next frame and is back at 50. The picture is turned just when the direction
    // changes.
    if (p.nun->x < kPatrolTurn) {
        if (p.direction != 1) personaggi::turn(p.nun);
        p.direction = 1;
    } else if (p.nun->x > W - kPatrolTurn) {
        if (p.direction != -1) personaggi::turn(p.nun);
        p.direction = -1;
    }
    p.nun->x += p.step * p.direction;
    // She sees equally well in front and behind, and a distance of exactly 20 is not seen.
    if (std::abs(p.nun->x - hero->x) < kPatrolSight && !hidden(hero->x)) caught();
}

void Stealth::windowNunLooks() {
    if (caught_) return;
    // The count runs on through new crossings, so reshuffle can move her in the middle of a look.
    ++windowFrames_;
    if (windowFrames_ > kWindowLast) {
        windowFrames_ = 0;  // the picture stays as it was
        return;
    }
    if (windowFrames_ <= kWindowComing) {
        windowNun_->setSequence("off");
    } else if (windowFrames_ <= kWindowOn || windowFrames_ > kWindowOff) {
        windowNun_->setSequence("coming");
    } else {
        windowNun_->setSequence("on");
        if (std::abs(windowNun_->x - hero->x) < kWindowSight) caught();
    }
}

void Stealth::thirdNunLooks() {
    // Her count stands at 0 until her stage begins, so her first look comes 300 frames into that
    // crossing.
    if (caught_ || stage_ < kStealthThirdNunStage) return;
    ++thirdFrames_;
    if (thirdFrames_ == 1) {
        play::playSequence(thirdNun_, "off");
    } else if (thirdFrames_ == kThirdNunLooks) {
        // The "on" picture stays until the count starts again at 1, but the distance is tested on
        // this frame alone, so he can pass her while it still shows.
        play::playSequence(thirdNun_, "on");
        if (std::abs(thirdNun_->x - hero->x) < kThirdNunSight) caught();
    } else if (thirdFrames_ > kThirdNunLast) {
        thirdFrames_ = 0;
    }
}

// ---- The crossings --------------------------------------------------------------------------------------

void Stealth::checkStage() {
    // The crossing ends at the right column's centre, 30 from the edge.
    if (caught_ || hero->x < engine::contentWidth() - kColumnEdge) return;
    ++stage_;
    showStage();
    if (stage_ > stages_) {
        // Set before leaving, so that later frames neither move the nuns nor count another
        // crossing.
        finished_ = true;
        leaveTo(kLibrary);
        return;
    }
    // Only the walking is held for two seconds; everyFrame goes on moving the nuns and testing
    // their sight.
    walker::disableWalk();
    timer(kStagePauseMs, [] { walker::enableWalk(); });
    personaggi::makeComingFrom("l", hero, bg, {}, kSneakInOffset);
    if (stage_ == kStealthThirdNunStage) {
        // The middle column stays: he may wait there for the patrols, but must be gone before the
        // third nun beside it looks.
        thirdNun_->isVisible = true;
        // Reached once, as stage_ only grows: the steps go from 1 and 2 to 2 and 3.
        for (Patrol& p : patrols_) p.step += 1;
    }
    reshuffle();
}

// The window nun moves to slot 2 or 3; the crucifix, the window and the ivy share the rest.
void Stealth::reshuffle() {
    const double cx = engine::centerX();
    std::vector<double> slots(std::begin(kWallSlots), std::end(kWallSlots));
    // Taking a slot removes it, so no two things can share one and each later draw needs a smaller
    // range.
    auto take = [&slots](size_t i) {
        const double x = slots[i];
        slots.erase(slots.begin() + static_cast<std::ptrdiff_t>(i));
        return x;
    };
    auto& rng = engine::eng();
    // The draws must stay in this order, since their bounds follow the shrinking list. If the nun
    // draws index 1 (-75), then -200, 75 and 200 remain; a crucifix index of 1 takes 75, a window
    // index of 0 takes -200, and the ivy gets 200.
    const double nun = take(static_cast<size_t>(rng.randomInt(1, 2)));
    const double crucifix = take(static_cast<size_t>(rng.randomInt(0, 2)));
    const double window = take(static_cast<size_t>(rng.randomInt(0, 1)));
    const double ivy = take(0);
    placeWall({cx + crucifix, cx + nun, cx + window, cx + ivy});
}

// ---- Seen -----------------------------------------------------------------------------------------------

void Stealth::caught() {
    // One attempt counts as one catch, however many nuns see him.
    if (caught_) return;
    caught_ = true;
    for (const auto& nun : {patrols_[0].nun, patrols_[1].nun, thirdNun_}) play::playSequence(nun, "talk");
    windowNun_->setSequence("talk");
    // Unlike her other sequences, "talk" has two frames and has to be played to move.
    windowNun_->play();
    say(kCaught);
    walker::destroywalker();
    gameOverAndRestart();
    // The card blinks behind him and the stage display, as the corridor draws them.
    hero->toFront();
    stageText_->toFront();
    util::playSoundEffect("metalgear", 0);
    // Testing for equality unlocks the achievement when the count reaches 5, not again on later
    // catches.
    if (kCatches.add() == kCatchesForAchievement) achievements::unlock(achievements::keyAt(kStealthAchievement));
}

void Stealth::endGame() {
    util::stopBlinkingObj();
    // With the pointer cleared, a later startWalking builds a new walker list and does not reuse
    // the old one.
    walking_ = nullptr;
}

}  // namespace cap3

BRINDLEMOOR_SCENE(cap3::kStealth.name, cap3::Stealth);
