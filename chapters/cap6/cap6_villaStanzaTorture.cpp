#include "chapters/cap6/cap6_villaStanzaTorture.h"

#include "engine/engine.h"
#include "play/fields.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_widgets.h"
#include "text/conversation.h"

namespace cap6 {

using namespace lines;

std::string DarkRoom::walkingSound() const { return util::jr_walk_wood; }

void DarkRoom::buildSet() {
    const double cx = engine::centerX(), cy = engine::centerY();
    backWall_ = image("img/villaStanzaTortureBg0.png", cx, cy);
    backWall_->name = "darkRoomBackWall";
    // The bookcase's back waits behind the room's right wall; it slides into the alcove.
    bookcaseBack_ = image("img/libreriaScorrevoleBack.png", cx + kBookcaseDx, cy + kBookcaseDy);
    bookcaseBack_->name = "bookcaseBack";
    writing_ = util::newGameText(back().get(), conversation::getStory(kBookcaseWriting), 12, bookcaseBack_->width(),
                                 bookcaseBack_->height(), engine::TextAlign::Center, bookcaseBack_->x - 10,
                                 bookcaseBack_->y + 20, {0.8, 0.1, 0.2, 1});
    writing_->name = "bookcaseWriting";
    writing_->alpha = 0.4;
    play::setFlag(*writing_, "noDark");
    bg = room_ = image("img/villaStanzaTortureBg.png", cx, cy);
    room_->name = "darkRoom";
    // Above the hero: the wall light, the car's beam, the front layer, the switch.
    util::createLight(top(), "l", {}, true);
    beam_ = util::fascioDiLuce(top(), "l");
    beam_->name = "carBeam";
    beam_->y = util::bottom() - 100;
    beam_->alpha = 0;
    beamX_ = beam_->x;
    front_ = image("img/villaStanzaTortureBgLayer2.png", cx, cy, top());
    front_->name = "darkRoomFront";
    switch_ = image("img/interruttoreLuce.png", cx + kSwitchDx, cy, top());
    switch_->name = "lightSwitch";
    switch_->xScale = switch_->yScale = 0.5;
    // Near black, all but the back wall, which keeps a faint shape.
    for (const auto& g : {back(), front(), top()}) util::endark(g, kBlack);
    backWall_->setFillColor(kBackWallGrey);
}

// Nothing to find at first; after twenty seconds the switch can be felt for.
void DarkRoom::addHotspots() { timer(kSwitchAfterMs, [this] { switchAppears(); }); }

void DarkRoom::switchAppears() {
    switchSpot_ = actAt(switch_, [this] {
        if (switchSpot_) removeHotspot(switchSpot_, true);
        switchSpot_.reset();
        startRun(kLightSwitch);
    });
}

// The arrival line gives him the room; after the switch the room lights, the bookcase slides in,
// three lines, and the car's lights pass.
void DarkRoom::script() {
    after(kDarkRoomArrival, [this] { endRun(); });
    after(kLightSwitch, [this] { lightUp(); });
    after(kLightsOn, [this] { slideBookcase(); });
    after(kDarkRoomRunEnd, [this] { carPasses(); });
}

void DarkRoom::addCompanions() {
    hero->setFillColor(kHeroGrey);
    play::setFlag(*hero, "noDark");
}

// Whoever he came from, he steps in through the middle.
std::vector<play::Entrance> DarkRoom::entrances() const { return {{previousScene(), "c"}}; }

void DarkRoom::lightUp() {
    if (play::text(hero, "dir") == "r" && hero->x > engine::centerX()) personaggi::turn(hero);
    for (const auto& g : {back(), front(), top()}) util::endark(g, kLitGrey);
    lit_ = true;
    util::playSoundEffect("pianoHit", 0);
    sayNext();
}

void DarkRoom::slideBookcase() {
    tween(bookcaseBack_, {{"x", bookcaseBack_->x - kSlideBy}}, kSlideMs);
    tween(writing_, {{"x", writing_->x - kSlideBy}}, kSlideMs);
    util::playSoundEffect("slidingDoor", 0);
    sayNext();
}

// The lights sweep in from the left, back to the wall and out again; then the way out is there.
void DarkRoom::carPasses() {
    beam_->alpha = kBeamAlpha;
    beam_->x = beamX_ - kBeamSweep;
    tween(beam_, {{"x", beamX_}}, kBeamLegMs,
          [this] { tween(beam_, {{"x", beamX_ - kBeamSweep}}, kBeamLegMs); });
    util::playSoundEffect("carLeave", 0, kCarVolume);
    if (!exitSpot_) {
        exitSpot_ = examine(util::makeHotspot(30), kDarkRoomExit, [this](util::Hotspot&) { leaveTo(kChase); });
        exitSpot_->fields["name"] = "darkRoomExit";
    }
    endRun();
}

}  // namespace cap6

BRINDLEMOOR_SCENE(cap6::kDarkRoom.name, cap6::DarkRoom);
