/*
 * Runs the penguin puzzle, in which a compass letter decides how a clockwork walk ends. Heading
 * events pass through dialFor into the clock's text, and run reads that text back when the penguin
 * is wound up. The walk then ends in bringsTheGem or comesBack, and walking_ blocks a second start
 * meanwhile. The table's stored state and the gem's taken mark decide what addHotspots rebuilds on
 * a later visit. The heading listener captures the room, so tidyUp has to remove it.
 */
#include "chapters/cap6/cap6_villaStanzaBussola.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/sensors.h"
#include "shell/scene_registry.h"
#include "shell/startup.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_hotspots.h"
#include "shell/util_props.h"
#include "shell/util_widgets.h"
#include "text/conversation.h"

namespace cap6 {

using namespace lines;

namespace {

constexpr double kWalkMs = 2000;
constexpr double kGemMs = 500;

}  // namespace

// Adding 22 puts each sector's start on a multiple of 45: 22 gives 44 and so N, 23 gives 45 and so
// NE, 337 gives 359 and so NW, while 338 wraps to 0 and is N again.
std::optional<std::string> CompassRoom::letterFor(int degrees) {
    if (degrees < 0 || degrees > 359) return std::nullopt;
    static const char* const kLetters[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
    // 338..359 and 0..22 are north: shift by half a sector, then 45 degrees a letter.
    return std::string(kLetters[((degrees + 22) % 360) / 45 % 8]);
}

std::optional<std::string> CompassRoom::dialFor(double heading, std::optional<bool> compassMoved) {
    // This has to come before the cast below, because converting a NaN or a value too large for
    // int is undefined behaviour.
    if (!std::isfinite(heading) || std::abs(heading) > 1e6) return std::nullopt;
    // Truncation goes towards zero, so 359.9 is read as 359 and -0.5 as 0, while -1 is refused by
    // letterFor.
    const auto letter = letterFor(static_cast<int>(std::trunc(heading)));
    if (!letter) return std::nullopt;
    // An empty optional does not equal false, so the real letter stands until the probe has an
    // answer. The check follows the letter's, so an invalid reading still yields nullopt even with
    // a stuck compass.
    if (compassMoved == false) return std::string("S");
    return letter;
}

std::string CompassRoom::walkingSound() const { return util::jr_walk_wood; }

void CompassRoom::buildSet() {
    const double cx = engine::centerX(), cy = engine::centerY();
    bg = image("img/villaStanzaBussolaBg.png", cx, cy);
    bg->name = "compassRoom";
    util::creatependolo(cx - 100, util::bottom() - 95, back());
    auto rose = image("img/rosaVenti.png", cx + 130, cy - 70);
    rose->name = "windRose";
    auto clock = image("img/orologio.png", rose->x, rose->y + 40);
    clock->name = "compassClock";
    engine::TextOptions o;
    o.font = util::pixelFont;
    o.fontSize = 12;
    o.width = clock->width();
    o.height = 20;
    o.align = engine::TextAlign::Center;
    dial_ = engine::newText(back().get(), o, clock->x, clock->y);
    dial_->name = "compassDial";
    for (double dx : {-150.0, 150.0}) util::createLampadario("off", cx + dx, back(), bg)->y -= 5;
    util::endark(back(), 0.3);
}

void CompassRoom::addHotspots() {
    const double cx = engine::centerX(), cy = engine::centerY();
    table_ = image("img/tavoloPinguino.png", cx, cy + 70, top());
    table_->name = "penguinTable";
    tableSpot_ = util::createSmartItem(
        -1, [this](int id) { say(id); }, *hotspots, util::makeHotspot(table_), {kCompassTableEmpty, kTableLaid},
        [this](util::Hotspot&) { run(); }, {}, [this](int, const util::InventarioItem&) { putThePenguin(); },
        kPenguinTable.key, {},
        {util::Reaction{kPenguin.name, true, kPenguinSetDown, [] { util::playSoundEffect("hangUp", 0); }}});
    // State 2 or more means the penguin was set down earlier. A gem that rolled out but was not
    // taken does not count, so the penguin stands ready to walk again.
    if (kPenguinTable.asInt(1) >= 2) {
        if (kGem2.isTaken())
            tableSpot_->disabled = true;
        else
            putThePenguin();
    }
    exitTo(engine::contentWidth() - 30, kHall);
}

void CompassRoom::addCompanions() {
    util::createLight(top(), "l");
    util::createLight(top(), "r");
    top()->insert(alert);
    dial_->setText("S");
    // Only a device that gives headings is listened to.
    auto& sensors = engine::eng().sensors();
    // Returning here leaves the "S" set above in place for good, so the puzzle can be solved
    // without a compass.
    if (!sensors.hasCompass()) return;
    headingListener_ = sensors.addHeadingListener([this](const engine::HeadingEvent& e) {
        if (auto letter = dialFor(e.magnetic, game::compassTester.compassMoved)) dial_->setText(*letter);
    });
}

void CompassRoom::tidyUp() {
    // The zero handle makes a second call harmless, and the engine is asked for its sensors only
    // if it still exists.
    if (headingListener_ && engine::Engine::exists()) engine::eng().sensors().removeHeadingListener(headingListener_);
    headingListener_ = 0;
}

// Every eleventh frame the walking penguin rocks the other way.
void CompassRoom::everyFrame() {
    // The count also runs while he stands still, so the first rock comes anywhere from 1 to 11
    // frames after he sets off.
    if (++frames_ % 11 == 0 && walking_ && penguin_) penguin_->rotation = -penguin_->rotation;
}

void CompassRoom::putThePenguin() {
    // Reached both from the table's reaction and from the rebuild in addHotspots; the guard keeps
    // it to one penguin.
    if (penguin_) return;
    penguin_ = image("img/pinguino.png", table_->x, table_->y - 10, top());
    penguin_->name = "penguin";
    penguin_->xScale = penguin_->yScale = 0.7;
}

// The table's action once its comment is put away: with the penguin on it, he is wound up and
// walks off; the clock's letter as it stands now decides where to.
void CompassRoom::run() {
    // After a walk south walking_ is not cleared, so this also refuses another run once the gem is
    // out.
    if (kPenguinTable.asInt(1) < 2 || !penguin_ || walking_) return;
    walking_ = true;
    // The rocking only flips the sign of this angle, between 2 and -2; starting from 0 it would
    // never show.
    penguin_->rotation = 2;
    tableSpot_->disabled = true;
    util::playSoundEffect("click", 0);
    timer(500, [] { util::playSoundEffect("ticking", -1); });
    if (!probeStarted_) {
        probeStarted_ = true;
        game::compassTester.startTest();
    }
    // The letter is read once, at the start: turning the device during the walk changes nothing.
    if (dial() == "S")
        tween(penguin_, {{"x", penguin_->x - 30}, {"y", penguin_->y + 5}}, kWalkMs, [this] { bringsTheGem(); });
    else
        tween(penguin_, {{"x", penguin_->x + 50}}, kWalkMs, [this] {
            tween(penguin_, {{"x", table_->x}}, kWalkMs, [this] { comesBack(); });
        });
}

// South: the penguin is gone and a gem rolls out where he stood. The table stays off this visit.
void CompassRoom::bringsTheGem() {
    // He is hidden rather than removed, as his position still places the gem.
    penguin_->alpha = 0;
    gem_ = image(std::string("img/") + kGem2.name + ".png", penguin_->x, penguin_->y, top());
    gem_->name = kGem2.name;
    gem_->rotation = 90;
    takeable(gem_, kGem2, kGemLying);
    tween(gem_, {{"x", gem_->x + 10}, {"rotation", 360}}, kGemMs);
    say(kPenguinBringsAGem);
    util::playSoundEffect("rockFall", 0);
}

// Any other way: back on the table empty-handed, and one more miss counted; the fourth brings a hint.
void CompassRoom::comesBack() {
    tableSpot_->disabled = false;
    walking_ = false;
    say(kPenguinEmptyHanded);
    util::stopEffect();
    const auto was = kPenguinMisses.get();
    // A value that is not yet a number makes the first miss store 0, so the fourth stores 3 and
    // brings the hint. Later misses store 4 and up and do not repeat it.
    const int misses = was.is_number() ? was.get<int>() + 1 : 0;
    kPenguinMisses.set(misses);
    if (misses == 3) util::showHint(conversation::getStory(kPenguinHint));
}

}  // namespace cap6

BRINDLEMOOR_SCENE(cap6::kCompassRoom.name, cap6::CompassRoom);
