// The cliff above the ravine. The mayor runs to the edge and over it with his hands up, falling far
// into the dark; the hero slithers after him to the brink, looks down, has his say and walks away
// as the night closes in. Then the villa again, for the last time.
#include "chapters/cap6/cap6_dirupo.h"

#include "engine/engine.h"
#include "play/conversation_menu.h"
#include "play/fields.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"

namespace cap6 {

using namespace lines;

void Cliff::buildSet() {
    const double cx = engine::centerX(), cy = engine::centerY();
    bg = image("img/bgBoscoNeve1.png", cx, cy);
    bg->name = "cliffSky";
    bg->setFillColor(0.7, 0.3, 0.3);
    play::setFlag(*bg, "noDark");
    cliff_ = standing("img/dirupo.png", 0);
    cliff_->name = "cliff";
    util::endark(back(), kDark);
    // The group in front of everything, for the closing fade.
    top();
    mayor_ = personaggi::createSindaco(std::string(kMayorKey));
    mayor_->name = "mayor";
    front()->insert(mayor_);
    play::setText(mayor_, "prefix", "bad");
    play::setFlag(mayor_, "walking");
    play::playSequence(mayor_, "badwalk");
    personaggi::turn(mayor_);
    mayor_->x = 0;
    util::SetItemYToBottom(mayor_.get(), bg.get(), -kFloorHigh);
}

void Cliff::script() {
    // A tap only puts a line away; after the last one it opens the hero's choice.
    after(kToTheEdge, [this] {
        clearBoard();
        cursor = 0;
    });
    after(kOverTheEdge, [this] {
        clearBoard();
        cursor = 0;
        personaggiConversation::show({{kLookDown, true, true}, {kTurnAway, true, true}}, mayor_, hero,
                                     [this] { walkAway(); });
    });
}

void Cliff::addCompanions() {
    if (play::text(hero, "dir") != "r") personaggi::turn(hero);
    snowAround(util::Area(bg), hero);
}

// No one waits for a tap here: the mayor runs, the hero follows.
void Cliff::enter() {
    startRun(kToTheEdge);
    mayorRunsOff();
    heroFollows();
}

void Cliff::mayorRunsOff() {
    personaggi::walkTo(mayor_, "r", kMayorRunToX, kMayorRunMs, [this] {
        play::playSequence(mayor_, "badhandsup");
        tween(mayor_, {{"x", mayor_->x + 100}, {"y", mayor_->y - 50}}, kHandsUpMs, [this] {
            tween(mayor_,
                  {{"rotation", 180},
                   {"x", mayor_->x + 300},
                   {"y", mayor_->y + 500},
                   {"xScale", mayor_->xScale / 4},
                   {"yScale", mayor_->yScale / 4}},
                  kFallMs);
            util::playAmbient("wind", 0, kSoundVolume);
        });
    });
}

void Cliff::heroFollows() {
    util::playSoundEffect("slip", 0, kSoundVolume);
    personaggi::walkTo(hero, "r", kHeroFirstX, kHeroFirstMs, [this] {
        personaggi::walkTo(hero, "r", hero->x + kHeroSecondBy, kHeroSecondMs, [this] {
            timer(kLooksDownMs, [this] {
                play::setFlag(hero, "walking", false);
                play::playSequence(hero, play::text(hero, "prefix") + "stay");
                startRun(kOverTheEdge);
            });
        });
    });
}

void Cliff::walkAway() {
    walkingAway_ = true;
    narration(true);
    personaggi::walkTo(hero, "l", kWalkAwayToX, kWalkAwayMs);
    util::playWalkSound(3);
    fadeOutOver(top(), util::Area(bg), kFadeMs, kEpilogue);
}

}  // namespace cap6

BRINDLEMOOR_SCENE(cap6::kCliff.name, cap6::Cliff);
