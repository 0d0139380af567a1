// The aftermath in the snow: the mayor lies stunned where the fight ended, the hero has words with
// him, and one choice later the mayor kicks the hero's legs away and runs off into the dark towards
// the cliff. Nothing to walk or pick up here: the lines go on by taps.
#include "chapters/cap6/cap6_annibaleDead.h"

#include "engine/engine.h"
#include "play/conversation_menu.h"
#include "play/fields.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"

namespace cap6 {

using namespace lines;

void Aftermath::buildSet() {
    const double cx = engine::centerX(), cy = engine::centerY();
    bg = image("img/bgBoscoNeve1.png", cx, cy);
    bg->name = "aftermathSky";
    bg->setFillColor(0.7, 0.3, 0.3);
    play::setFlag(*bg, "noDark");
    for (const char* layer : {"img/bgBoscoNeve3.png", "img/bgBoscoNeve5.png", "img/bgBoscoNeve4.png"})
        image(layer, cx, cy);
    util::endark(back(), kDark);
    // The mayor flat on his back in the snow, stunned.
    mayor_ = personaggi::createSindaco(std::string(kMayorKey));
    mayor_->name = "mayor";
    front()->insert(mayor_);
    play::setText(mayor_, "prefix", "passout");
    play::playSequence(mayor_, "passoutstay");
    mayor_->x = cx;
    util::SetItemYToBottom(mayor_.get(), bg.get(), kMayorLow);
    mayor_->rotation = 90;
    personaggi::turn(mayor_);
}

void Aftermath::script() {
    // The talk ends in a choice; both rows lead to the same kick.
    after(kStunnedTalkEnd, [this] {
        clearBoard();
        personaggiConversation::show({{kAskTheMayor, true, true}, {kThreatenTheMayor, true, true}}, mayor_, hero, [this] {
            timer(kAfterMenuMs, [this] { startRun(kMayorKnocksHim); });
        });
    });
    after(kMayorKnocksHim, [this] { flight(); });
    after(kMayorFlees, [this] {
        clearBoard();
        cursor = 0;
    });
}

void Aftermath::addCompanions() {
    snowAround(util::Area(bg), hero);
    util::createLight(front(), "l");
    util::createLight(front(), "r");
}

void Aftermath::enter() {
    personaggi::makeComingFrom("c", hero, bg, {}, -50);
    startRun(kMayorStunned);
}

void Aftermath::music() {
    // Straight from the fight the music dies away first; a resume starts the ambience at once.
    if (cameFrom(kAftermath)) {
        util::setTheme(util::amb_annibaleDeath);
        return;
    }
    util::musicFadeOut();
    timer(kAmbienceAfterMs, [] { util::setTheme(util::amb_annibaleDeath); });
}

// The kick: the hero goes down on his back, the mayor is up and running off to the right; the
// scene goes on to the cliff when he is out of sight, read or not.
void Aftermath::flight() {
    fleeing_ = true;
    sayNext();
    play::setFlag(hero, "walking");
    play::playSequence(hero, "jump");
    tween(hero, {{"x", hero->x - 50}, {"y", hero->y + 30}, {"rotation", -90}}, kKnockedDownMs,
          [this] { play::playSequence(hero, "stay"); });
    play::setText(mayor_, "prefix", "bad");
    play::playSequence(mayor_, "badrun");
    tween(mayor_, {{"rotation", 0}, {"x", mayor_->x + 50}, {"y", mayor_->y - 20}}, kGetsUpMs, [this] {
        const double w = engine::contentWidth();
        personaggi::walkTo(mayor_, "r", w + 100, 2 * w, [this] { leaveTo(kCliff); });
    });
    util::playSoundEffect("runningSilently", 0);
}

}  // namespace cap6

BRINDLEMOOR_SCENE(cap6::kAftermath.name, cap6::Aftermath);
