// The bells corridor: see cap3_istitutoCorridoio.h.
#include "chapters/cap3/cap3_istitutoCorridoio.h"

#include "play/fields.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_hotspots.h"
#include "shell/util_props.h"
#include "shell/util_saved.h"
#include "shell/util_widgets.h"
#include "text/conversation.h"

namespace cap3 {

using namespace lines;

// Reads the bells setting once into ringing_, and the later steps branch on that copy instead of
// asking again. This has to run first, because a mismatch between steps would leave, for example,
// a script that expects a nun who was never created.
void BellsCorridor::buildSet() {
    const double W = engine::contentWidth(), cx = engine::centerX(), cy = engine::centerY();
    ringing_ = util::isCampaneOn();
    bg = image("img/istitutoInternoBg.png", cx, cy);
    bg->name = "bellsCorridorWall";
    util::endark(back());
    auto cross = image("img/crocifisso.png", cx, cy - 30);
    cross->setFillColor(0.5);
    standing("img/pianta1.png", 35);
    standing("img/pianta4.png", 90);
    standing("img/pianta3.png", 145);
    standing("img/sedia2.png", 200);
    for (double dx : {-100.0, 100.0}) util::createLampadario("off", cx + dx, back(), bg);
    image("img/istitutoFinestra.png", W - 50, cy - 20);
    util::createCealingLight(W - 50, back());

    if (ringing_) {
        // The racket, written on the air: it jumps between two places every 1500 ms.
        noise_ = util::newGameText(back().get(), conversation::getStory(kBellsNoise), 20, 100, 80,
                                   engine::TextAlign::Left, cx + 20, cy + 10,
                                   engine::Color{200 / 255.0, 200 / 255.0, 0, 1});
        noise_->name = "bellsNoise";
        // The count lives in the mutable lambda's own copy, so it survives from one firing to the
        // next. Odd firings move the caption by -20 on both axes and even ones by +20: x goes cx +
        // 20, cx, cx + 20, without drifting.
        int firings = 0;
        timer(1500, [this, firings]() mutable {
            const double step = ++firings % 2 == 1 ? -20 : 20;
            noise_->x += step;
            noise_->y += step;
        }, 0);
    }
}

void BellsCorridor::addHotspots() {
    door_ = util::createClosedDoor(bg, engine::contentWidth() - 150, hotspots.get(), back());
    door_->obj->name = "bellsCorridorDoor";
    if (ringing_) {
        door_->index = kDoorUnderBells;
        door_->makeSound = [] { util::playSoundEffect("knocking", 0); };
    } else {
        door_->index = kDoorInSilence;
    }
}

// Hooks the room's events to its spoken lines. With the bells on, the nun turns to him before
// kNunTurns and leaves with the boy after it. In silence the only hook is the one that takes him
// to Agnese's room.
void BellsCorridor::script() {
    if (ringing_) {
        before(kNunTurns, [this] { personaggi::faceHim(nun_, hero); });
        after(kNunTurns, [this] { nunAndBoyLeave(); });
        endRunAfter(kSwitchThemOff);
    } else {
        after(kBurstIn, [this] { leaveTo(kAgneseRoom); });
    }
}

// In silence nun_ and boy_ stay null, so code that uses them must stay behind a ringing_ check.
void BellsCorridor::addCompanions() {
    if (!ringing_) return;
    nun_ = personaggi::createSuora1();
    boy_ = personaggi::createBambino();
    for (const auto& c : {nun_, boy_}) {
        front()->insert(c);
        util::SetItemYToBottom(c.get(), bg.get(), -5);
    }
    // The two were inserted after him, so he is raised again to be drawn in front of them.
    hero->toFront();
}

void BellsCorridor::enter() {
    if (ringing_) {
        const double W = engine::contentWidth();
        personaggi::makeComingFrom("c", nun_, bg, {}, 50, false);
        personaggi::makeComingFrom("r", boy_, bg, {}, -W / 5, false);
        personaggi::makeComingFrom("c", hero, bg);
        startRun(kBellsArrival);
    } else {
        // Silence: no entrance, he stands at the door, facing it.
        kShowBellsSwitch.set(false);
        // Uses the door made in addHotspots, which must have run by now and given door_ a
        // position.
        hero->x = *door_->x();
        personaggi::turn(hero);
        startRun(kSilence);
    }
}

void BellsCorridor::music() {
    if (ringing_) playAmbient("bells");
}

// The nun takes the boy away down the corridor; 3000 ms later Junior, alone, thinks of the switch.
void BellsCorridor::nunAndBoyLeave() {
    // Both walk the same distance W with the same 10000, so they keep their spacing and end beyond
    // the right edge. Narration stays off until the timer fires, and the switch flag is set before
    // the line that speaks of it.
    const double W = engine::contentWidth();
    for (const auto& c : {nun_, boy_}) personaggi::walkTo(c, "r", c->x + W, 10000);
    walker::playWalkSound(5);
    clearBoard();
    narration(false);
    timer(3000, [this] {
        narration(true);
        kShowBellsSwitch.set();
        sayNext();
    });
}

}  // namespace cap3

BRINDLEMOOR_SCENE(cap3::kBellsCorridor.name, cap3::BellsCorridor);
