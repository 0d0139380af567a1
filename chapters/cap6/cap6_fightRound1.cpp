// The fight with the mayor, in the chapel and, if the hero flees, in the snow (cap6_fightRound1.h).
#include "chapters/cap6/cap6_fightRound1.h"

#include <algorithm>
#include <cmath>

#include "engine/easing.h"
#include "engine/engine.h"
#include "play/fields.h"
#include "play/inventario.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_props.h"
#include "shell/util_saved.h"
#include "shell/util_weather.h"
#include "shell/util_widgets.h"
#include "text/conversation.h"

namespace cap6 {

using namespace lines;

// A negative width is drawn as 0 and the bar hidden. It never shows the bar again; a caller that
// refills it must do so, as setMayorFill() does.
void Fight::drawFill(engine::RectObject& fill, double width) {
    fill.setWidth(std::max(0.0, width));
    if (width <= 0) fill.isVisible = false;
}

void Fight::buildSet() {
    const double cx = engine::centerX(), cy = engine::centerY();
    // Sets how many counts lie between two check frames, and so how fast the mayor's bar recovers
    // in the tapping phase.
    checkEvery_ = util::easyMode() ? kEasyCheckEvery : kCheckEvery;
    setStepSound(false);
    chapel_ = image("img/cappella2.png", cx, cy);
    chapel_->name = "chapel";
    chapel_->xScale = -1;
    // bg stays the chapel even after the flight into the woods, so later placing and fading still
    // measure by this picture.
    bg = chapel_;
    util::createDarkAtmosphere(bg, back());
    // The woods outside the door, hidden until he runs out into them.
    const char* woods[] = {"img/bgBoscoNeve1.png", "img/bgBoscoNeve3.png", "img/bgBoscoNeve5.png",
                           "img/bgBoscoNeve4.png"};
    for (int i = 0; i < 4; ++i) {
        woods_[i] = image(woods[i], cx, cy);
        woods_[i]->name = std::string("woods") + std::to_string(i + 1);
        woods_[i]->isVisible = false;
    }
    woods_[0]->setFillColor(0.7, 0.3, 0.3);
    play::setFlag(woods_[0], "noDark");
}

void Fight::addHotspots() {
    exit_ = exitAt(engine::contentWidth() - 30, [this] { flee(); });
    exit_->fields["name"] = "fightExit";
}

void Fight::addCompanions() {
    const double w = engine::contentWidth();
    mayor_ = personaggi::createSindaco(std::string(kMayorKey));
    mayor_->name = "mayor";
    back()->insert(mayor_);
    play::setText(mayor_, "prefix", "bad");
    play::playSequence(mayor_, "badwalk");
    mayor_->x = w - 100;
    util::SetItemYToBottom(mayor_.get(), bg.get(), -15);
    personaggi::turn(hero);
    // Added after the mayor in the same group, so that he passes behind it.
    chapelFront_ = image("img/cappella2Layer2.png", engine::centerX(), engine::centerY(), back());
    chapelFront_->name = "chapelFront";
    chapelFront_->xScale = -1;
    flash_ = util::createFumetto(back(), conversation::getStory(kShout));
    flash_->name = "hitFlash";
    flash_->isVisible = false;
    for (int i = 0; i < 2; ++i) {
        lights_[i] = util::createLight(nullptr, i == 0 ? "l" : "r");
        back()->insert(lights_[i]);
    }
    makeGameOverCard();
}

std::string Fight::theme() const { return util::theme_annibale; }

void Fight::enter() {
    hero->x = heroX();
    // The bars and the lunge button are set up by startFight(), once the white has gone.
    auto fader = util::fadeIn(front(), kWhiteMs, util::Area(bg), [this] { startFight(); });
    if (fader) fader->setFillColor(1, 1, 1);
}

void Fight::startFight() {
    const double w = engine::contentWidth(), third = w / 3, barY = engine::centerY() + kBarDy;
    auto bar = [&](double x, bool frame) {
        auto r = engine::newRoundedRect(front().get(), x, barY, third, kBarHeight, kBarRadius);
        // Anchored at the left edge, so a narrower bar loses its right end. The mayor's bar is
        // also moved along to lose its left end instead.
        r->anchorX = 0;
        if (frame) {
            r->setFillColor(1, 0, 0);
            r->strokeWidth = kStroke;
            r->setStrokeColor(0.8, 0.5, 0);
        } else {
            r->setFillColor(0, 1, 0);
        }
        return r;
    };
    heroFrame_ = bar(kBarMargin, true);
    heroFrame_->name = "heroBarFrame";
    heroFill_ = bar(kBarMargin + 1, false);
    heroFill_->name = "heroBar";
    mayorFrame_ = bar(w - third - kBarMargin, true);
    mayorFrame_->name = "mayorBarFrame";
    mayorFill_ = bar(w - third - kBarMargin + 1, false);
    mayorFill_->name = "mayorBar";
    heroWidth_ = mayorWidth_ = mayorFull_ = third;
    mayorLeft_ = mayorFullLeft_ = mayorFill_->x;
    // Each punch takes a third of the bar. On a canvas 480 wide the bar is 160 and a punch takes
    // about 53.3.
    damage_ = heroWidth_ / 3;
    auto label = [&](const char* text, double x) {
        auto t = util::createFumetto(front(), text);
        t->x = x;
        t->y = barY - 30;
        t->rotation = 0;
        t->alpha = 1;
        return t;
    };
    label(kHeroName, heroFill_->x + 50)->name = "heroLabel";
    label(kMayorKey, w - 105)->name = "mayorLabel";
    startWalking();
    lungeListener_ = storyboard::tastoAlert()->addTouchListener([this](const engine::TouchEvent& e) {
        // A lunge starts on release, and not while another is running, something is focused or a
        // tap is awaited by the storyboard.
        if (e.phase == engine::TouchPhase::Ended && lungeListener_ && !over_ && !lunging_ && !focused() &&
            !storyboard::tapEnabled())
            lunge();
        return false;  // the button's own listener still shows its sequences and runs the exit
    });
}

void Fight::script() {
    after(kKnockedDown, [this] {
        // The crow exists only if the hero fled.
        if (crow_) play::playSequence(crow_, "on");
        util::playSoundEffect("crow");
        sayNext();
    });
    after(kKnockedDownEnd, [this] {
        startTapping();
        clearBoard();
        cursor = 0;
    });
}

// ---- Every frame ----------------------------------------------------------------------------------

void Fight::everyFrame() {
    // Counts round from 0 to kCounterSteps - 1; the mayor's turns and the bar checks are both
    // timed by it.
    counter_ = (counter_ + 1) % kCounterSteps;
    // Holds the hero on the ground once his fall has finished, whatever else moves him.
    if (heldDown_) hero->y = fallenY_;
    // After the defeat the mayor no longer follows or punches, and the frames serve his bar
    // instead.
    if (over_) {
        checkFrame();
        return;
    }
    // Positive when the hero is to the right. The mayor goes one unit a frame towards him and
    // stands still within kFollowBeyond, so he doesn't tremble back and forth around the hero.
    const double dx = hero->x - mayor_->x;
    const int step = dx < -kFollowBeyond ? -1 : dx > kFollowBeyond ? 1 : 0;
    const std::string dir = play::text(mayor_, "dir");
    const bool shouldTurn = (dx < -kTurnBeyond && dir == "r") || (dx > kTurnBeyond && dir != "r");
    if (!punching_ && std::abs(dx) < kReach) mayorPunches();
    mayor_->x += step;
    // The turn waits for one count in the cycle, so the hero can slip behind him for a moment
    // before he reacts.
    if (counter_ == kTurnOnCount && shouldTurn) personaggi::turn(mayor_);
}

void Fight::mayorPunches() {
    // Without this block the mayor would land a punch on each frame the hero is within reach.
    punching_ = true;
    timer(kPunchingMs, [this] { punching_ = false; });
    play::playSequence(mayor_, "punch");
    play::playSequence(hero, "hit");
    util::playSoundEffect("punch");
    ++hits_;
    if (heroFill_) {
        heroFill_->setFillColor(1, 1, 0);
        heroWidth_ -= damage_;
        drawFill(*heroFill_, heroWidth_);
    }
    // The number of hits ends the fight, not the width of the bar, so the damage and kHitsToEnd
    // have to be kept in step.
    if (hits_ < kHitsToEnd) {
        timer(kSequenceMs, [this] {
            // A later punch may have ended the fight before this timer fires; the walk must not
            // start again then.
            if (!over_) play::playSequence(mayor_, "badwalk");
        });
        return;
    }
    timer(kSequenceMs, [this] { play::playSequence(mayor_, "badstay"); });
    fightOver();
}

// Takes away the player's controls first, then parts two endings. In the chapel the game is over;
// outside, the hero falls, and the lines that follow lead to the tapping phase.
void Fight::fightOver() {
    over_ = true;
    if (heroFill_) heroFill_->isVisible = false;
    walker::destroywalker();
    inventario::destroy();
    play::playSequence(storyboard::tastoAlert(), "off");
    storyboard::tastoAlert()->removeTouchListener(lungeListener_);
    // Zeroed so that tidyUp() doesn't remove the listener a second time.
    lungeListener_ = 0;
    util::playAmbient("gameOver", 1);
    // outside_ turns true only when the walk out has finished, so a defeat during that walk still
    // counts as one in the chapel.
    if (!outside_) {
        gameOverAndRestart();
        return;
    }
    knockedDown_ = true;
    // A lunge may still be moving the hero's x and y and would pull against the fall. lunging_ is
    // then cleared by hand, since that lunge is not left to finish.
    engine::transitions().cancel(hero.get());
    lunging_ = false;
    fallenY_ = util::bottom() + kFallenDy;
    // The hold begins when the fall ends; set earlier, it would put him on the ground at once.
    tween(hero, {{"rotation", 90}, {"y", fallenY_}}, kFallMs, [this] { heldDown_ = true; });
    util::musicFadeOut();
    timer(kKnockDownLineMs, [this] { startRun(kKnockedDown); });
}

// ---- The hero's moves -------------------------------------------------------------------------------

void Fight::lunge() {
    // Moves the hero but takes nothing from the mayor's bar, which only loses width to taps after
    // the knockdown. lunging_ stays set until the jump is over, so lunges can't pile up.
    lunging_ = true;
    play::playSequence(hero, "punch");
    const double to = hero->x + (play::text(hero, "dir") == "r" ? kLunge : -kLunge);
    // A step that would pass the walker's limits is left out altogether, not shortened: he then
    // jumps on the spot.
    if (to >= walker::limitL() && to <= walker::limitR()) lungeMove_ = tween(hero, {{"x", to}}, engine::TweenOptions{}.time);
    // The continuousLoop easing goes to the target and back, so the hero lands at the height he
    // started from.
    lungeJump_ = tween(hero, {{"y", hero->y - kLungeJump}}, engine::TweenOptions{}.time, [this] {
        lunging_ = false;
        // While a punch is being played, his hit pose is left alone.
        if (!punching_) play::playSequence(hero, "stay");
    }, engine::easing::continuousLoop);
    util::playAmbient("singleWoosh", 1);
}

// Changes the set within the same scene, so the bars and the hits taken carry over. It works once,
// and not after a defeat.
void Fight::flee() {
    if (fled_ || over_) return;
    fled_ = true;
    for (auto& layer : woods_) layer->isVisible = true;
    chapelFront_->isVisible = false;
    for (auto& light : lights_) {
        if (light) light->removeSelf();
        light = nullptr;
    }
    crow_ = util::createCorvo(engine::centerX(), engine::centerY() - 75, back());
    crow_->name = "crow";
    // The player's own walk is stopped first, so that it doesn't compete with the scripted one.
    walker::stop();
    personaggi::makeComingFrom("l", hero, bg, [this] { outside_ = true; }, kFleeOffset, true, kFleeWalkMs);
    mayor_->x = 50;
    removeHotspot(exit_, true);
    exit_ = nullptr;
    snowAround(util::Area(bg), nullptr);
    util::playOldDoor();
}

// ---- The tapping phase ------------------------------------------------------------------------------

void Fight::startTapping() {
    // Keeps just the first woods picture, now without its tint, and brings the mayor up to the
    // front at double size as the thing to tap.
    tapping_ = true;
    woods_[0]->setFillColor(1, 1, 1);
    for (int i = 1; i < 4; ++i) woods_[i]->isVisible = false;
    if (crow_) crow_->isVisible = false;
    front()->insert(mayor_);
    play::setText(mayor_, "dir", "l");
    tween(mayor_, {{"x", engine::centerX()}, {"y", mayor_->y - 20}, {"xScale", 2}, {"yScale", 2}},
          engine::TweenOptions{}.time);
    mayorTapListener_ = mayor_->addTapListener([this](const engine::TapEvent& e) { return tapMayor(e.x, e.y); });
    util::setTheme(util::theme_spiders);
}

bool Fight::tapMayor(double x, double y) {
    // Taps are still taken but do nothing once he is beaten.
    if (!tapping_ || beaten_) return true;
    play::playSequence(mayor_, "hit");
    flash_->x = x;
    flash_->y = y;
    // The mayor was moved to the front group, so the flash has to follow to lie above him.
    front()->insert(flash_);
    flash_->isVisible = true;
    flash_->alpha = 1;
    // Otherwise the timer of an earlier tap would hide the flash of this one too soon.
    if (flashTimer_) engine::timers().cancel(flashTimer_);
    flashTimer_ = timer(kFlashMs, [this] {
        play::playSequence(mayor_, "badstay");
        flash_->isVisible = false;
    });
    setMayorFill(mayorWidth_ - kTapDamage, mayorLeft_ + kTapDamage);
    // Only in the last stage does an emptied bar beat him; before it the next check frame fills
    // it again, however many taps came in between.
    if (stage_ == kLastStage && mayorWidth_ <= kBeatenAt) beatHim();
    util::playSoundEffect("punch");
    util::playAmbient("annibale", 1);
    return true;
}

void Fight::beatHim() {
    beaten_ = true;
    // A pending flash timer would put him back in his standing pose in the middle of the spin.
    if (flashTimer_) engine::timers().cancel(flashTimer_);
    flashTimer_ = nullptr;
    play::playSequence(mayor_, "hit");
    tween(mayor_, {{"rotation", kSpin}}, kSpinMs);
    util::destroyFader();
    fadeOutOver(front(), util::Area(bg), kEndFadeMs, kAftermath);
}

// Reached only after the hero's defeat. On a check frame the bar regains a little, then is tested
// for a refill. With checkEvery_ at 10 these would be the counts 0, 10, 20 and so on; a larger
// value gives the player more time between gains.
void Fight::checkFrame() {
    if (beaten_ || counter_ % checkEvery_ != 0 || !mayorFill_) return;
    if (tapping_ && mayorWidth_ < mayorFull_) {
        setMayorFill(mayorWidth_ + kRegain, mayorLeft_ - kRegain);
        mayorFill_->setFillColor(1, 1, 0);
    } else {
        mayorFill_->setFillColor(0, 1, 0);
    }
    // Tested after the regain, so the bar must be low enough even with that added. The last stage
    // has no refill, which leaves the end to tapMayor().
    if (stage_ >= kLastStage || mayorWidth_ > kRefillAt) return;
    setMayorFill(mayorFull_, mayorFullLeft_);
    ++stage_;
    const double w = engine::contentWidth();
    // Each refill sends the mayor elsewhere: to the right, to the left, then back to the centre
    // for the last stage.
    if (stage_ == 2) tween(mayor_, {{"x", w - 100}}, 100);
    if (stage_ == 3) tween(mayor_, {{"x", 100}}, 200);
    if (stage_ == 4) tween(mayor_, {{"x", engine::centerX()}}, 100);
}

// Width and left edge must change by opposite amounts to keep the right end still: a bar 160 wide
// at 300 that loses 5 becomes 155 at 305, and both end at 460.
void Fight::setMayorFill(double width, double left) {
    mayorWidth_ = width;
    mayorLeft_ = left;
    mayorFill_->x = left;
    // Shown before drawing, because drawFill() hides an empty bar and a refilled one has to come
    // back.
    mayorFill_->isVisible = true;
    drawFill(*mayorFill_, width);
}

void Fight::tidyUp() {
    // The button is not the room's own, and its listener holds a pointer to this scene, so it must
    // not stay behind when the scene goes.
    if (lungeListener_) storyboard::tastoAlert()->removeTouchListener(lungeListener_);
    lungeListener_ = 0;
    if (mayorTapListener_ && mayor_) mayor_->removeTapListener(mayorTapListener_);
    for (auto& light : lights_)
        if (light) light->removeSelf();
}

}  // namespace cap6

BRINDLEMOOR_SCENE(cap6::kFight.name, cap6::Fight);
