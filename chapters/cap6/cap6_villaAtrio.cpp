/*
 * Runs a hall whose two floors are one scene: the hotspots of both floors are made together and
 * setFloor() decides which of them answer. buildSet() restores the gems and the corridor door from
 * the saved values, and enter() picks the floor from the room the hero came from. The stairs tween
 * him between two heights that addCompanions() records, so that step must come before enter().
 * Setting a gem goes through the statue's hotspot to gemPlaced(), which saves it, draws it and may
 * open the corridor.
 */
#include "chapters/cap6/cap6_villaAtrio.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "play/fields.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_hotspots.h"
#include "shell/util_props.h"

namespace cap6 {

using namespace lines;

namespace {

// drawGem() makes an image path out of the name, so a name read from the saved game is checked
// against this list first.
bool isGem(const std::string& name) {
    return std::any_of(std::begin(kGems), std::end(kGems), [&](const play::Item* g) { return g->is(name); });
}

}  // namespace

std::string Hall::walkingSound() const { return util::jr_walk_wood; }

void Hall::buildSet() {
    const double cx = engine::centerX(), cy = engine::centerY();
    // The hall is taller than the play strip (its upper floor shows through the band above it): its
    // pictures stand on the strip's floor line like any background.
    bg = image("img/atrioVillaBg.png", cx, cy - 30, front());
    bg->name = "hall";
    util::creatependolo(cx, cy - 95, front());
    layer2_ = image("img/atrioVillaBg2.png", cx, cy - 30, front());
    layer2_->name = "hallBalustrade";
    util::endark(front(), 0.3);

    statue_ = image("img/statuaViolinista.png", cx, cy, top());
    statue_->name = "violinist";
    util::createLampadario("off", cx - 150, top(), layer2_);
    util::createLampadario("off", cx + 150, top(), layer2_);
    // The state is 2 after the first gem and 5 after the fourth, as gemPlaced() counts it. Reading
    // it here keeps the door open on later visits.
    corridorOpen_ = kStatueState.asInt(1) >= 5;
    drawPlacedGems();
}

void Hall::addHotspots() {
    const double cx = engine::centerX(), w = engine::contentWidth();
    std::vector<util::Reaction> gems;
    for (const play::Item* g : kGems)
        gems.push_back({g->name, true, kGemSet, [] { util::playSoundEffect("click", 0); }});
    // The five lines go with the states 1 to 5: four while a socket is still empty, the last when
    // all are filled.
    statueSpot_ = util::createSmartItem(
        -1,
        [this](int id) {
            // The fourth gem has a line of its own.
            if (id == kGemSet && kStatueState.asInt(1) >= 5) id = kLastGemSet;
            say(id);
        },
        *hotspots, util::makeHotspot(statue_), {kStatueEmpty, kStatueEmpty, kStatueEmpty, kStatueEmpty, kStatueFull},
        {}, {}, [this](int state, const util::InventarioItem& gem) { gemPlaced(state, gem); }, kStatueState.key, {},
        gems);

    corridorDoor_ = exitAt(w - 30, [this] {
        // Tested at each use, so the fourth gem opens the door during the same visit without the
        // hotspot being made again.
        if (corridorOpen_) {
            util::playOldDoor();
            leaveTo(kCorridor);
        } else {
            narration(true);
            say(play::lines::kLocked);
            util::playDoorClosed();
        }
    });
    twinsDoor_ = exitTo(30, kTwinsRoom);
    stairsUpRight_ = exitAt(cx + 100, [this] { climb("l"); });
    stairsUpLeft_ = exitAt(cx - 100, [this] { climb("r"); });
    stairsDown_ = exitAt(cx, [this] { descend(); });
    // These two doors stand at the same x as the corridor's and the twins' room's on the floor
    // below. Only the disabled flags set by setFloor() keep one tap from meaning two doors.
    bustsDoor_ = exitTo(w - 30, kBustsRoom);
    compassDoor_ = exitTo(30, kCompassRoom);
    corridorDoor_->fields["name"] = "corridorDoor";
    stairsDown_->fields["name"] = "stairsDown";
}

void Hall::addCompanions() {
    // Taken while the hero still stands where the room placed him, on the ground floor. setFloor()
    // and descend() use it to bring him back to that height.
    groundY_ = hero->y;
    upperY_ = engine::centerY() - 90;
    util::createLight(top(), "l");
    util::createLight(top(), "r");
    top()->insert(alert);
}

void Hall::enter() {
    struct Way {
        play::SceneId from;
        bool upper;
        const char* side;
        double offset;
    };
    const Way ways[] = {{kCompassRoom, true, "l", 0},  {kBustsRoom, true, "r", 0}, {kTwinsRoom, false, "l", 0},
                        {kVillaDoor, false, "c", -150}, {kCorridor, false, "r", 0}};
    // This value is shared with the other scenes, so tidyUp() has to put it back to 1.
    storyboard::buttonsBgAlpha = 0.01;
    for (const Way& way : ways) {
        if (!cameFrom(way.from)) continue;
        // The floor comes before the walk, so that the hero enters at the right height and only
        // that floor's hotspots are live.
        setFloor(way.upper);
        personaggi::makeComingFrom(way.side, hero, bg, [this] { startWalking(); }, way.offset);
        util::playOldDoor();
        return;
    }
    // A resumed game: on the ground floor, by the statue.
    setFloor(false);
    hero->x = engine::centerX() + 50;
    startWalking();
}

// From the front door the music fades and the clock's ticking takes over.
void Hall::music() {
    // Coming from any other room leaves the current theme as it is.
    if (!cameFrom(kVillaDoor)) return;
    util::musicFadeOut();
    timer(5000, [] { util::setTheme("clockLoop"); });
}

void Hall::tidyUp() { storyboard::buttonsBgAlpha = 1; }

// ---- The gems -----------------------------------------------------------------------------------------

void Hall::drawGem(const std::string& name, double x) {
    auto gem = image("img/" + name + ".png", x, util::bottom() - 12, top());
    gem->name = "placedGem";
    gem->xScale = gem->yScale = 2;
}

// The gems as the saved game lists them; a record that is not one of the four gems is left out.
void Hall::drawPlacedGems() {
    const nlohmann::json placed = kPlacedGems.get();
    // With no list saved there is nothing to draw.
    if (!placed.is_array()) return;
    for (const auto& r : placed) {
        // The order matters: each type is tested before the value is read, because get() throws on
        // a value of the wrong type.
        const bool ok = r.is_object() && r.contains("name") && r["name"].is_string() && isGem(r["name"].get<std::string>()) &&
                        r.contains("pos") && r["pos"].is_number();
        if (!ok) {
            engine::log(kHall.str() + ": a placed gem that is none of the four is ignored: " + r.dump());
            continue;
        }
        drawGem(r["name"].get<std::string>(), r["pos"].get<double>());
    }
}

void Hall::gemPlaced(int state, const util::InventarioItem& gem) {
    // State 2 gives slot 0 and x offset -28; state 5 gives slot 3 and offset 36. The clamp keeps
    // any other state inside the array.
    const int slot = std::clamp(state - 2, 0, static_cast<int>(kSlotDx.size()) - 1);
    const double x = statue_->x + kSlotDx[static_cast<size_t>(slot)];
    nlohmann::json placed = kPlacedGems.get();
    if (!placed.is_array()) placed = nlohmann::json::array();
    // The x itself is saved, not the slot, so drawPlacedGems() can redraw the gem without working
    // out its socket again.
    placed.push_back({{"name", gem.name}, {"pos", x}});
    kPlacedGems.set(placed);
    drawGem(gem.name, x);
    // The fourth gem. The flag changes at once, while the door's sound waits half a second after
    // the gem is set.
    if (state >= 5) {
        corridorOpen_ = true;
        timer(500, [] { util::playSoundEffect("doorOpened", 0); });
    }
}

// ---- Floors and stairs --------------------------------------------------------------------------------

void Hall::setFloor(bool upper) {
    // Needs the hotspots, the balustrade and both heights to exist already, since it uses them
    // unchecked. A hotspot added to the hall must join one of the two lists below, or it stays
    // live on both floors.
    upper_ = upper;
    hero->y = upper ? upperY_ : groundY_;
    if (upper) layer2_->toFront();  // he walks behind the balustrade
    for (const auto& h : {statueSpot_, corridorDoor_, twinsDoor_, stairsUpRight_, stairsUpLeft_}) h->disabled = upper;
    for (const auto& h : {stairsDown_, bustsDoor_, compassDoor_}) h->disabled = !upper;
}

// dir is the way he must face while running: the right-hand flight leads left to the centre, so
// its hotspot passes "l". Both flights end at the centre x.
void Hall::climb(const std::string& dir) {
    if (play::text(hero, "dir") != dir) personaggi::turn(hero);
    stairs(engine::centerX(), upperY_, true);
}

void Hall::descend() {
    hero->toFront();  // in front of the balustrade on his way down
    // He lands 50 units from the centre on the side he is facing, so no turn is needed: facing "l"
    // he ends at centre - 50.
    const double side = play::text(hero, "dir") == "l" ? -50 : 50;
    stairs(engine::centerX() + side, groundY_, false);
}

// The run up or down: 2000 ms with the arrows, the action button and the dialogue's taps off.
void Hall::stairs(double x, double y, bool upper) {
    onStairs_ = true;
    play::setFlag(hero, "onStairs");
    // Any walk under way is ended first, so that it does not move the hero while the tween does.
    walker::stop();
    walker::joystickOn = false;
    actionButton(false);
    holdTaps();
    play::playSequence(hero, "run");
    util::playSoundEffect("stairsRunning", 6);
    // Whatever was switched off above is switched back on in this callback, so the two halves must
    // be kept in step. setFloor() waits until the end, and the y it sets is the one the tween has
    // just reached.
    tween(hero, {{"x", x}, {"y", y}}, 2000, [this, upper] {
        onStairs_ = false;
        play::setFlag(hero, "onStairs", false);
        walker::joystickOn = true;
        actionButton(true);
        holdTaps(false);
        // The resting sequence is built from the hero's current prefix: "stand" gives "standstay".
        play::playSequence(hero, play::text(hero, "prefix") + "stay");
        setFloor(upper);
    });
}

}  // namespace cap6

BRINDLEMOOR_SCENE(cap6::kHall.name, cap6::Hall);
