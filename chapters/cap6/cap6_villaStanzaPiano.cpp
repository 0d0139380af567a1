/*
 * Takes the piano from its talk through the popup to the opening of the passage. script lets the
 * talk go on to openPiano only if kMusicBoxDone is set, and the popup reports back through played
 * or failed. kPianoDone decides between two layouts: bookcase and piano hotspots before, the
 * passage alone after. played changes the first into the second during the visit, so its end state
 * has to agree with what buildSet and addHotspots make of a finished room.
 */
#include "chapters/cap6/cap6_villaStanzaPiano.h"

#include "chapters/cap6/cap6_pianoGame.h"
#include "engine/engine.h"
#include "play/fields.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"

namespace cap6 {

using namespace lines;

std::string PianoRoom::walkingSound() const { return util::jr_walk_wood; }

void PianoRoom::buildSet() {
    const double cx = engine::centerX(), cy = engine::centerY();
    bg = image("img/villaStanzaPianoBg.png", cx, cy);
    bg->name = "pianoRoom";
    bookcase_ = image("img/libreriaScorrevole.png", cx + kBookcaseDx, cy + kBookcaseDy);
    bookcase_->name = "slidingBookcase";
    // Played through, the bookcase stands aside by its own width.
    if (kPianoDone.isSet()) bookcase_->x -= bookcase_->width();
    image("img/colonnaCervo.png", cx + 100, cy)->name = "stagColumn";
    image("img/villaStanzaPianoBgLayer2.png", cx + 100, cy, top())->name = "pianoRoomFront";
    // Everything but the hero, who comes later, sits in the dark.
    for (const auto& g : {back(), front(), top()}) util::endark(g, 0.3);
}

void PianoRoom::addHotspots() {
    const double cx = engine::centerX();
    exitAt(30, [this] { leaveTo(kMusicBoxRoom); });
    examine(util::makeHotspot(engine::contentWidth() - 30), kPianoRoomEdge);
    // Returning here leaves bookcaseSpot_ and pianoSpot_ null in a finished room.
    if (kPianoDone.isSet()) {
        addPassage();
        return;
    }
    bookcaseSpot_ = examine(util::makeHotspot(cx + kBookcaseDx), kBookcaseClosed);
    bookcaseSpot_->fields["name"] = "bookcase";
    pianoSpot_ = addHotspot(util::makeHotspot(cx + kPianoDx));
    pianoSpot_->fields["name"] = "piano";
    pianoSpot_->changeScene = [this](util::Hotspot&) { talk(); };
}

void PianoRoom::addPassage() {
    passageSpot_ = exitAt(engine::centerX() + kBookcaseDx, [this] { leaveTo(kDarkRoom); });
    passageSpot_->fields["name"] = "passage";
}

// The piano's first line; its second only once the music box has played, and the popup after it.
void PianoRoom::script() {
    after(kPianoFirst, [this] {
        if (kMusicBoxDone.isSet())
            sayNext();
        else
            endRun();
    });
    after(kPianoSecond, [this] { openPiano(); });
}

void PianoRoom::addCompanions() {
    play::setFlag(*hero, "noDark");
    util::createLight(top(), "l");
    util::createLight(top(), "r");
}

std::vector<play::Entrance> PianoRoom::entrances() const { return {{kMusicBoxRoom, "l"}}; }

// From anywhere but the music box he stands at the centre, looking right, towards the piano's keys.
void PianoRoom::enter() {
    // The base class's entry runs first, so the direction is tested on a hero who has already been
    // placed.
    Room::enter();
    if (!cameFrom(kMusicBoxRoom) && play::text(hero, "dir") != "r") personaggi::turn(hero);
}

void PianoRoom::music() { util::setTheme(""); }

// Undoes music(), so that the change of theme does not outlast the visit.
void PianoRoom::tidyUp() { util::setTheme(kVillaTheme); }

void PianoRoom::talk() {
    if (play::text(hero, "dir") == "l") personaggi::turn(hero);
    startRun(kPianoFirst);
}

void PianoRoom::openPiano() {
    if (!pianoGame::isShowing()) pianoGame::show([this] { played(); }, [this](bool missed) { failed(missed); });
    // The run is closed as soon as the popup is up; what comes next is started by the popup's
    // callbacks.
    endRun();
}

void PianoRoom::failed(bool missed) {
    say(missed ? kPianoMissedNote : kPianoWrongKey);
    timer(kFailureLineMs, [this] { clearBoard(); });
}

void PianoRoom::played() {
    timer(kPlayedLineMs, [this] {
        say(kPianoPlayed);
        // The flag is set when the timer fires, a second after the last note, together with the
        // changes to the room that depend on it.
        kPianoDone.set();
        if (pianoSpot_) removeHotspot(pianoSpot_);
        pianoSpot_.reset();
        // The bookcase ends at its start less its own width, the same place buildSet gives it on
        // later visits.
        tween(bookcase_, {{"x", bookcase_->x - bookcase_->width()}}, kSlideMs);
        // The passage takes the same x as this spot, so the closed bookcase's comment has to give
        // way to it. The passage is added at once, while the bookcase is still sliding.
        if (bookcaseSpot_) bookcaseSpot_->disabled = true;
        addPassage();
        util::playSoundEffect("slidingDoor", 0);
    });
}

}  // namespace cap6

BRINDLEMOOR_SCENE(cap6::kPianoRoom.name, cap6::PianoRoom);
