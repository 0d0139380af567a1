/*
 * Runs a sorting puzzle in which four coloured busts are carried, one at a time, to the buttons of
 * their own colour. pickUp and setDown move a bust between holds and carried_, rebuild the walk so
 * that it includes or drops the bust, and switch the scraping sound on or off. Each setDown that
 * succeeds ends in check, which opens the busts when all four match. solvedRoom then shows the
 * rewards, and it also builds the room on visits after the solution. Buttons, busts and rewards
 * share one colour index, so their tables have to keep the same order.
 */
#include "chapters/cap6/cap6_villaStanzaStatue.h"

#include "engine/engine.h"
#include "play/walker.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_saved.h"

namespace cap6 {

using namespace lines;

namespace {

constexpr int kDragChannel = 31;  // the busts' scraping has a channel of its own

// The colours of the buttons and the busts (grey keeps the picture's own).
void tint(const engine::DisplayObjectPtr& obj, int colour) {
    switch (colour) {
        case BustsRoom::kRed: obj->setFillColor(0.8, 0.3, 0.3); break;
        case BustsRoom::kGreen: obj->setFillColor(0.3, 0.8, 0.3); break;
        case BustsRoom::kYellow: obj->setFillColor(0.8, 0.8, 0.3); break;
        default: break;
    }
}

// What each bust hides, on the bust of that colour once they open.
struct Reward {
    const play::Item* item;
    int comment;
};
// Indexed by colour, in the order of the buttons: the penguin is on red, the dolls on green and
// yellow, the gem on grey.
constexpr Reward kRewards[] = {{&kPenguin, kPenguinFound}, {&kDoll1, kDollFound}, {&kDoll2, kDollFound}, {&kGem1, kGemFound}};

}  // namespace

void BustsRoom::buildSet() {
    const double cx = engine::centerX(), cy = engine::centerY(), w = engine::contentWidth(), u = w / 5;
    bg = image("img/sfondoStanzeVillaNaked.png", cx, cy);
    bg->name = "bustsRoom";
    util::endark(back(), 0.3);
    if (kBustsSolved.isSet()) {
        // Returning below skips the buttons and closed busts, whose pictures stay null, so later
        // steps have to ask solved_ before using them.
        solved_ = true;
        handsFree_ = false;
        return;
    }
    // Where the busts start: green on the red button, grey on the green one, red on the yellow
    // one; the grey button is free and the yellow bust stands by the wall.
    const double buttonX[] = {u, 2 * u, 3 * u, 4 * u};
    // Indexed by the bust's own colour: red stands at 3u, which is the yellow button's place.
    // These positions have to agree with the holds entries set below.
    const double bustX[] = {3 * u, u, w - 50, 2 * u};
    for (int c = 0; c < 4; ++c) {
        auto& b = buttons_[static_cast<size_t>(c)];
        b.img = image("img/bottoneStatue.png", buttonX[c], util::bottom() - 45, front());
        b.img->name = std::string(kColourNames[c]) + "Button";
        tint(b.img, c);
    }
    for (int c = 0; c < 4; ++c) {
        auto& b = busts_[static_cast<size_t>(c)];
        b.img = image("img/busto.png", bustX[c], util::bottom() - 110, front());
        b.img->name = std::string(kColourNames[c]) + "Bust";
        tint(b.img, c);
    }
    buttons_[kRed].holds = kGreen;
    buttons_[kGreen].holds = kGrey;
    buttons_[kYellow].holds = kRed;
}

void BustsRoom::addHotspots() {
    if (solved_) {
        solvedRoom();
    } else {
        for (int c = 0; c < 4; ++c) {
            auto& b = buttons_[static_cast<size_t>(c)];
            b.spot = actAt(b.img, [this, c] { setDown(c); });
            // Either the busts or the buttons answer a tap, not both. Nobody carries anything at
            // first, so the buttons start disabled; pickUp and setDown swap the two groups.
            b.spot->disabled = true;
        }
        for (int c = 0; c < 4; ++c) busts_[static_cast<size_t>(c)].spot = actAt(busts_[static_cast<size_t>(c)].img, [this, c] { pickUp(c); });
    }
    exitTo(30, kHall);
}

void BustsRoom::addCompanions() {
    util::createLight(top(), "l");
    util::createLight(top(), "r");
    // Turning round with a bust in his arms tilts it the other way.
    walker::setOnTurned(hero, [this] {
        // A carried bust leans at 70, so a turn makes it -70 and the next one 70 again.
        if (carried_ != kNone) busts_[static_cast<size_t>(carried_)].img->rotation *= -1;
    });
}

std::vector<play::Entrance> BustsRoom::entrances() const { return {{kHall, "l"}}; }

std::vector<engine::DisplayObjectPtr> BustsRoom::walkers() const {
    // A carried bust has to move along with the hero. This list changes with carried_, which is
    // why pickUp and setDown rebuild the walk after changing it.
    if (carried_ == kNone) return Room::walkers();
    return {hero, busts_[static_cast<size_t>(carried_)].img};
}

void BustsRoom::tidyUp() {
    // The order matters: the arrows' listeners go first, as they capture the room, then the
    // channel is stopped, and only then is its stream disposed of.
    dragSound(false);
    if (dragging_ && engine::Engine::exists()) {
        auto& a = engine::eng().audio();
        a.stop(kDragChannel);
        a.dispose(dragging_);
    }
    dragging_.reset();
}

// ---- Carrying the busts -------------------------------------------------------------------------------

void BustsRoom::pickUp(int bust) {
    if (!handsFree_ || carried_ != kNone) return;
    auto& b = busts_[static_cast<size_t>(bust)];
    b.img->toFront();
    b.img->rotation = 70;
    b.img->y = util::bottom() - 60;
    carried_ = bust;
    rebuildWalk();
    for (auto& x : busts_) x.spot->disabled = true;
    for (auto& x : buttons_) {
        x.spot->disabled = false;
        // The button the bust stood on becomes free at once, so the bust may also be put back
        // there.
        if (x.holds == bust) x.holds = kNone;
    }
    util::playSoundEffect("rockDrag", 0);
    dragSound(true);
}

void BustsRoom::setDown(int button) {
    if (carried_ == kNone) return;
    auto& target = buttons_[static_cast<size_t>(button)];
    // Paused before the button is tested, so the scraping also stops when the bust is refused.
    if (dragging_) engine::eng().audio().pause(kDragChannel);
    // On a refusal nothing else changes: the bust stays in his arms and the buttons stay active.
    if (target.holds != kNone) {
        say(kButtonTaken);
        return;
    }
    // Blocks pickUp until check has judged the board. If all four are right it stays false, so no
    // bust can be lifted in the half second before they open.
    handsFree_ = false;
    auto& b = busts_[static_cast<size_t>(carried_)];
    b.img->rotation = 0;
    b.img->x = target.img->x;
    b.img->y = util::bottom() - 110;
    target.holds = carried_;
    target.spot->disabled = true;
    carried_ = kNone;
    rebuildWalk();
    for (auto& x : busts_) x.spot->disabled = false;
    for (auto& x : buttons_) x.spot->disabled = true;
    hero->toFront();
    util::playSoundEffect("rockDrag", 0);
    dragSound(false);
    check();
}

void BustsRoom::check() {
    // From the starting layout the shortest way is grey to its free button, then green, red and
    // yellow, each to the button just emptied. The count after each step is 1, 2, 3 and 4.
    int right = 0;
    for (int c = 0; c < 4; ++c)
        if (buttons_[static_cast<size_t>(c)].holds == c) ++right;
    if (right < 4) {
        handsFree_ = true;
        return;
    }
    timer(500, [this] {
        kBustsSolved.set();
        solved_ = true;
        // setDown has just enabled the busts again, so they are switched off here before the
        // rewards get their hotspots.
        for (auto& x : busts_) x.spot->disabled = true;
        solvedRoom();
        say(kBustsOpen);
        util::playSoundEffect("hangUp", 0);
        hero->toFront();
    });
}

// The opened busts, and on them what is not taken yet (their hotspots go at the end of the list:
// before the exit when the room is built solved, after it in the visit of the solution).
void BustsRoom::solvedRoom() {
    const double u = engine::contentWidth() / 5;
    for (int c = 0; c < 4; ++c) {
        // With u a fifth of the width, colour c lands at (c + 1)u, exactly on its button, so the
        // open busts appear where the closed ones were set down.
        auto opened = image("img/busto2.png", (c + 1) * u, util::bottom() - 110, front());
        opened->name = std::string(kColourNames[c]) + "OpenBust";
        tint(opened, c);
    }
    for (int c = 0; c < 4; ++c) {
        const Reward& r = kRewards[c];
        // Taken rewards are skipped one by one, so a later visit shows just those left behind.
        if (r.item->isTaken()) continue;
        auto thing = image(std::string("img/") + r.item->name + ".png", (c + 1) * u, util::bottom() - 160, front());
        thing->name = r.item->name;
        thing->rotation = 90;
        takeable(thing, *r.item, r.comment);
    }
    // When the room is built already solved, this runs from addHotspots, where there may be no
    // hero yet.
    if (hero) hero->toFront();
}

void BustsRoom::rebuildWalk() {
    walker::destroywalker();
    startWalking();
}

// The scraping of the carried bust follows the arrows (see arrowTouched).
void BustsRoom::dragSound(bool on) {
    auto left = walker::tastoLeft(), right = walker::tastoRight();
    const std::shared_ptr<engine::SpriteObject> arrows[] = {left, right};
    for (int i = 0; i < 2; ++i) {
        // Old listeners are removed before new ones are added, so switching on twice does not make
        // an arrow report twice. The arrows are fetched on each call, and pickUp calls this after
        // rebuilding the walk.
        if (arrowListeners_[i] && arrows[i]) arrows[i]->removeTouchListener(arrowListeners_[i]);
        arrowListeners_[i] = 0;
        if (on && arrows[i])
            arrowListeners_[i] = arrows[i]->addTouchListener([this](const engine::TouchEvent& e) { return arrowTouched(e); });
    }
}

bool BustsRoom::arrowTouched(const engine::TouchEvent& e) {
    if (carried_ == kNone || !engine::Engine::exists()) return false;
    auto& a = engine::eng().audio();
    // The stream is loaded on the first arrow touch with a bust in hand, then started and paused
    // at once, so that later touches only resume or pause it. If loading fails, the next touch
    // tries again.
    if (!dragging_) {
        dragging_ = a.loadStream("sound/movingStatue" + util::musicExt);
        if (!dragging_) return false;
        engine::PlayOptions o;
        o.channel = kDragChannel;
        o.loops = -1;
        a.play(dragging_, o);
        a.pause(kDragChannel);
        a.setVolume(util::effetti() / 10, kDragChannel);
    }
    // A moving finger resumes the sound only if it is paused, for instance after setDown has
    // paused it.
    if (e.phase == engine::TouchPhase::Began || (e.phase == engine::TouchPhase::Moved && a.isPaused(kDragChannel)))
        a.resume(kDragChannel);
    else if (e.phase == engine::TouchPhase::Ended || e.phase == engine::TouchPhase::Cancelled)
        a.pause(kDragChannel);
    return false;  // the arrow still walks
}

}  // namespace cap6

BRINDLEMOOR_SCENE(cap6::kBustsRoom.name, cap6::BustsRoom);
