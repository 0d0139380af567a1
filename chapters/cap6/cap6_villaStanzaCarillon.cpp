/*
 * Leads from a tap on the music box through its talk to the popup, and from the solved popup to a
 * delayed line. talk starts the run, script hooks openBox to its last line, and openBox hands
 * played to the popup as its callback. Two saved flags steer this: one shortens the talk after the
 * first try, the other leaves the box without a hotspot once it is solved.
 */
#include "chapters/cap6/cap6_villaStanzaCarillon.h"

#include "chapters/cap6/cap6_carillonGame.h"
#include "engine/engine.h"
#include "play/walker.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"

namespace cap6 {

using namespace lines;

std::string MusicBoxRoom::walkingSound() const { return util::jr_walk_wood; }

void MusicBoxRoom::buildSet() {
    const double cx = engine::centerX(), cy = engine::centerY();
    bg = image("img/villaStanzaCarrilonBg.png", cx, cy);
    bg->name = "musicBoxRoom";
    util::endark(back(), 0.3);
    // After the darkening: the box keeps its own colours.
    box_ = image("img/carillon.png", cx + 200, cy + 6);
    box_->name = "musicBox";
}

void MusicBoxRoom::addHotspots() {
    const double cx = engine::centerX();
    exitAt(30, [this] { leaveTo(kCorridor); });
    exitAt(cx + 40, [this] { leaveTo(kPianoRoom); });
    // In a solved room boxSpot_ stays null, so users of it have to check.
    if (!kMusicBoxDone.isSet()) boxSpot_ = actAt(box_, [this] { talk(); });
}

// The talk runs 1222 to 1225 the first time, only 1225 afterwards; the tap after 1225 opens the box.
void MusicBoxRoom::script() {
    after(kMusicBoxOpens, [this] { openBox(); });
}

void MusicBoxRoom::addCompanions() {
    util::createLight(top(), "l");
    util::createLight(top(), "r");
}

std::vector<play::Entrance> MusicBoxRoom::entrances() const {
    return {{kCorridor, "l"}, {kPianoRoom, "r", -engine::centerX()}};
}

void MusicBoxRoom::talk() {
    startRun(kMusicBoxTried.isSet() ? kMusicBoxOpens : kMusicBoxTalk);
    shake();
}

void MusicBoxRoom::openBox() {
    // Set on opening, not on solving, so giving up in the popup still shortens the next talk.
    kMusicBoxTried.set();
    if (!carillonGame::isShowing()) carillonGame::show([this] { played(); });
    endRun();
}

void MusicBoxRoom::played() {
    // The joystick stays off until the timer below has spoken the line, 10 seconds later.
    walker::joystickOn = false;
    kMusicBoxDone.set();
    if (boxSpot_) removeHotspot(boxSpot_, true);
    boxSpot_.reset();
    shake();
    util::playAmbient("carillonOK", 0);
    timer(kPlayedLineMs, [this] {
        say(kMusicBoxPlayed);
        walker::joystickOn = true;
    });
}

void MusicBoxRoom::shake() {
    shaking_ = true;
    // Calling this during a shake starts the full time and the frame count again.
    shakeFrame_ = 0;
    shakeEndsMs_ = engine::eng().nowMs() + kShakeMs;
}

// Every eleventh frame the box turns the other way; it stops as it stands when the time is up.
void MusicBoxRoom::everyFrame() {
    if (!shaking_) return;
    if (engine::eng().nowMs() >= shakeEndsMs_) {
        shaking_ = false;
        return;
    }
    if (++shakeFrame_ % kShakeFrames == 0) box_->xScale = -box_->xScale;
}

}  // namespace cap6

BRINDLEMOOR_SCENE(cap6::kMusicBoxRoom.name, cap6::MusicBoxRoom);
