#include "chapters/cap6/cap6_villaStanzaGemelli.h"

#include <cmath>

#include "engine/engine.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_hotspots.h"

namespace cap6 {

using namespace lines;

namespace {

constexpr double kOut = 25;        // each doll's first leg takes it this far outwards
constexpr double kMeetWithin = 10;  // the dolls' centres closer than this on both axes: they meet
constexpr double kFallMs = 500;

}  // namespace

std::string TwinsRoom::walkingSound() const { return util::jr_walk_wood; }

void TwinsRoom::buildSet() {
    const double cx = engine::centerX(), cy = engine::centerY();
    bg = image("img/villaStanzaBussolaBg.png", cx, cy);
    bg->name = "twinsRoom";
    util::endark(back(), 0.3);
}

void TwinsRoom::addHotspots() {
    const double cx = engine::centerX(), cy = engine::centerY();
    table_ = image("img/tavoloGemelle.png", cx, cy + 60, top());
    table_->name = "twinsTable";
    const auto placed = [] { util::playSoundEffect("hangUp", 0); };
    tableSpot_ = util::createSmartItem(
        -1, [this](int id) { say(id); }, *hotspots, util::makeHotspot(table_),
        {kTwinsTableEmpty, kTwinsTableOneDoll, kTableLaid}, [this](util::Hotspot&) { run(); }, {},
        [this](int state, const util::InventarioItem&) { build(state); }, kTwinsTable.key, {},
        {util::Reaction{kDoll1.name, true, kDollSetDown, placed}, util::Reaction{kDoll2.name, true, kDollSetDown, placed}});
    build(kTwinsTable.asInt(1));
    exitTo(engine::contentWidth() - 30, kHall);
}

void TwinsRoom::addCompanions() {
    util::createLight(top(), "l");
    util::createLight(top(), "r");
    top()->insert(alert);
}

// What the table holds in its state: one doll, both with their steppers, or, once they met, the
// gems not taken yet.
void TwinsRoom::build(int state) {
    const double t = table_->x;
    if (kDollsMet.isSet()) {
        tableSpot_->disabled = true;
        if (!kGem3.isTaken()) gem(kGem3, t - 10, util::bottom() - 15);
        if (!kGem4.isTaken()) gem(kGem4, t + 10, util::bottom() - 15);
        return;
    }
    if (state >= 2 && !dolls_[kLeft].img) makeDoll(kLeft);
    if (state >= 3 && !dolls_[kRight].img) {
        makeDoll(kRight);
        const double cx = engine::centerX();
        for (int side : {kLeft, kRight}) {
            auto& d = dolls_[static_cast<size_t>(side)];
            d.stepper = exitAt(side == kLeft ? cx - 60 : cx + 60, [this, side] { step(side); });
            d.stepper->fields["name"] = side == kLeft ? "leftStepper" : "rightStepper";
        }
    }
}

// The first doll set down always shows on the left, whichever it was.
void TwinsRoom::makeDoll(int side) {
    auto& d = dolls_[static_cast<size_t>(side)];
    const double sign = side == kLeft ? -1 : 1;
    const char* picture = side == kLeft ? "img/bambola1.png" : "img/bambola2.png";
    d.img = image(picture, table_->x + sign * kStepDistance[0], util::bottom() - 55, top());
    d.img->name = side == kLeft ? "leftDoll" : "rightDoll";
    d.img->xScale = d.img->yScale = 0.7;
    d.pos = 1;
    d.speed = side == kLeft ? kLeftSpeed[0] : kRightSpeed[0];
    d.originX = d.img->x;
    d.originY = d.img->y;
}

// A stepper: one step nearer the middle and slower (after the third, back to the first).
void TwinsRoom::step(int side) {
    auto& d = dolls_[static_cast<size_t>(side)];
    if (!d.img || running_ || met_) return;
    say(kDollStepped);
    util::playSoundEffect("hangUp", 0);
    d.pos = d.pos % 3 + 1;
    const auto i = static_cast<size_t>(d.pos - 1);
    d.speed = side == kLeft ? kLeftSpeed[i] : kRightSpeed[i];
    d.img->x = table_->x + (side == kLeft ? -1 : 1) * kStepDistance[i];
    d.img->y = util::bottom() - 55;
    d.originX = d.img->x;
    d.originY = d.img->y;
}

void TwinsRoom::controls(bool on) {
    tableSpot_->disabled = !on;
    for (auto& d : dolls_)
        if (d.stepper) d.stepper->disabled = !on;
}

// The table's action once its comment is put away: with both dolls on it, they are wound up.
void TwinsRoom::run() {
    if (kTwinsTable.asInt(1) < 3 || running_ || met_ || !dolls_[kRight].img) return;
    running_ = true;
    controls(false);
    util::playSoundEffect("click", 0);
    timer(500, [this] {
        util::playSoundEffect("ticking", -1);
        for (int side : {kLeft, kRight}) walk(side);
    });
}

void TwinsRoom::walk(int side) {
    auto& d = dolls_[static_cast<size_t>(side)];
    d.home = false;
    const double out = d.originX + (side == kLeft ? -kOut : kOut);
    d.leg = tween(d.img, {{"x", out}, {"y", util::bottom() - 25}}, d.speed / 2, [this, side] { legDone(side, 1); });
}

// The four legs: out and down, to the table's middle, back out, back home. Both dolls home again
// ends a run without a meeting (the slower one is waited for, so a stepper never moves a doll
// that is still walking).
void TwinsRoom::legDone(int side, int leg) {
    auto& d = dolls_[static_cast<size_t>(side)];
    if (met_) return;
    const double out = d.originX + (side == kLeft ? -kOut : kOut);
    const auto next = [this, side, leg] { legDone(side, leg + 1); };
    switch (leg) {
        case 1: d.leg = tween(d.img, {{"x", table_->x}}, d.speed, next); break;
        case 2: d.leg = tween(d.img, {{"x", out}}, d.speed, next); break;
        case 3: d.leg = tween(d.img, {{"x", d.originX}, {"y", d.originY}}, d.speed / 2, next); break;
        default:
            d.home = true;
            if (!dolls_[kLeft].home || !dolls_[kRight].home) return;
            running_ = false;
            controls(true);
            say(kDollsMissed);
            util::stopEffect();
            break;
    }
}

void TwinsRoom::everyFrame() {
    if (!running_ || met_) return;
    const auto& a = dolls_[kLeft].img;
    const auto& b = dolls_[kRight].img;
    if (std::abs(a->x - b->x) < kMeetWithin && std::abs(a->y - b->y) < kMeetWithin) meet();
}

// They meet: both fall over, and two gems roll out from between them.
void TwinsRoom::meet() {
    met_ = true;
    auto& left = dolls_[kLeft];
    auto& right = dolls_[kRight];
    for (auto* d : {&left, &right})
        if (d->leg) engine::transitions().cancel(d->leg);
    const double x = left.img->x, y = left.img->y + 10;
    gem(kGem3, x, y);
    gem(kGem4, x, y);
    tween(gems_[0], {{"x", x + 10}, {"rotation", -360}}, kFallMs);
    tween(gems_[1], {{"x", x - 10}, {"rotation", 360}}, kFallMs);
    tween(left.img, {{"x", left.img->x + 20}, {"rotation", 270}}, kFallMs);
    tween(right.img, {{"x", right.img->x - 20}, {"rotation", -270}}, kFallMs);
    say(kDollsMeet);
    controls(false);
    util::playSoundEffect("rockFall", 0);
    kDollsMet.set();
}

void TwinsRoom::gem(const play::Item& item, double x, double y) {
    auto g = image(std::string("img/") + item.name + ".png", x, y, top());
    g->name = item.name;
    g->rotation = 90;
    takeable(g, item, kGemLying);
    gems_[item.is(kGem3.name) ? 0 : 1] = g;
}

}  // namespace cap6

BRINDLEMOOR_SCENE(cap6::kTwinsRoom.name, cap6::TwinsRoom);
