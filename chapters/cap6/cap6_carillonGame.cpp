/*
 * Builds a popup in which each disc is a picture with a faint circle over it that takes the
 * touches. show() resets the state and lays out both sets, touched() follows one finger at a time
 * through dragged_ and lastAngle_, and released() tests the result. A disc and its circle share
 * one rotation, so a change to either must go to both. The free functions at the end pass calls on
 * to the one popup instance.
 */
#include "chapters/cap6/cap6_carillonGame.h"

#include <cmath>
#include <numbers>

#include "engine/engine.h"
#include "engine/input.h"
#include "play/popup_game.h"
#include "shell/util_audio.h"
#include "shell/util_frame.h"
#include "shell/util_widgets.h"

namespace cap6 {

namespace {

const char* const kPictures[] = {"img/carillonDisco1.png", "img/carillonDisco2.png", "img/carillonDisco3.png"};
const char* const kNames[] = {"outerDisc", "middleDisc", "innerDisc"};

// The finger's angle round the canvas centre, in degrees from the x axis (y downwards), -180 to 180.
double angleAt(double x, double y) {
    // As y grows downwards, the angle grows clockwise: a finger right of the centre gives 0, one
    // straight below it 90, one straight above it -90.
    return std::atan2(y - engine::centerY(), x - engine::centerX()) * 180 / std::numbers::pi;
}

}  // namespace

CarillonGame::CarillonGame() : PopupGame(Restore::Later) {}

double CarillonGame::apart(double a, double b) {
    // For 358 and 2 the plain difference is 356, more than half a turn, so the result is 360 - 356
    // = 4.
    const double d = std::fmod(std::abs(a - b), 360.0);
    return d > 180 ? 360 - d : d;
}

// Pointers at 358, 2 and 1 stand together though their numbers lie at both ends of the turn.
bool CarillonGame::linedUp(double outer, double middle, double inner) {
    // Only neighbours are compared, and 5 itself fails. Discs at 0, 4 and 8 pass although the
    // outer and inner ones stand 8 apart.
    return apart(outer, middle) < kTolerance && apart(middle, inner) < kTolerance;
}

// Falls back to the start rotation while the popup is closed and holds no disc.
double CarillonGame::rotation(Disc d) const { return discs_[d] ? discs_[d]->rotation : kStartRotation[d]; }

void CarillonGame::show(std::function<void()> onSolved) {
    onSolved_ = std::move(onSolved);
    // Cleared here and not in onRemoved(), so isSolved() still answers for the last showing after
    // the box has closed.
    solved_ = false;
    dragged_ = -1;
    clickBlocked_ = false;
    engine::GroupPtr g = open();
    const double cx = engine::centerX(), cy = engine::centerY();
    for (int d = kOuter; d <= kInner; ++d) {
        discs_[d] = util::createNewImage(kPictures[d], cx, cy, g);
        discs_[d]->name = kNames[d];
        discs_[d]->rotation = kStartRotation[d];
    }
    // The circles after the discs, the smaller above the larger.
    for (int d = kOuter; d <= kInner; ++d) {
        auto c = engine::newCircle(g.get(), cx, cy, kRadius[d]);
        c->setFillColor(1, 1, 1, 0.01);
        c->rotation = kStartRotation[d];
        c->name = std::string(kNames[d]) + "Area";
        const auto disc = static_cast<Disc>(d);
        c->addTouchListener([this, disc](const engine::TouchEvent& e) { return touched(disc, e); });
        c->addTapListener([](const engine::TapEvent&) { return true; });
        areas_[d] = c;
    }
    addExitButton();
}

void CarillonGame::turn(Disc d, double degrees) {
    discs_[d]->rotation += degrees;
    areas_[d]->rotation = discs_[d]->rotation;
}

bool CarillonGame::touched(Disc d, const engine::TouchEvent& e) {
    if (solved_ || !acceptsInput() || !discs_[d]) return true;
    switch (e.phase) {
        case engine::TouchPhase::Began:
            dragged_ = d;
            // The focus keeps the moves coming to this circle when the finger slides off it.
            engine::input().setFocus(areas_[d], e.id);
            lastAngle_ = angleAt(e.x, e.y);
            break;
        case engine::TouchPhase::Moved: {
            if (dragged_ < 0) break;
            const double a = angleAt(e.x, e.y);
            // Just the direction counts, not the distance: a move from 10 to 50 degrees turns the
            // disc by one degree, as a move from 10 to 11 does.
            turn(static_cast<Disc>(dragged_), a > lastAngle_ ? 1 : -1);
            if (a != lastAngle_ && !clickBlocked_) {
                util::playSoundEffect("click", 0);
                clickBlocked_ = true;
                ownTimer(kClickGapMs, [this](const engine::TimerEvent&) { clickBlocked_ = false; });
            }
            lastAngle_ = a;
            break;
        }
        case engine::TouchPhase::Ended:
        case engine::TouchPhase::Cancelled:
            if (dragged_ >= 0) released(e);
            break;
    }
    return true;
}

void CarillonGame::released(const engine::TouchEvent& e) {
    const auto d = static_cast<Disc>(dragged_);
    // Many turns may have added up, so the angle is brought back to 0 to 360: 725 becomes 5, and
    // -10 becomes 350.
    double r = discs_[d]->rotation;
    while (r > 360) r -= 360;
    while (r < 0) r += 360;
    discs_[d]->rotation = areas_[d]->rotation = r;
    dragged_ = -1;
    // The focus is given back before the test, so that a solved box doesn't close while it still
    // holds the finger.
    engine::input().setFocus(nullptr, e.id);
    if (!linedUp(rotation(kOuter), rotation(kMiddle), rotation(kInner))) return;
    util::playSoundEffect("hangUp", 0);
    // Set before solved() so that touches arriving from here on are ignored.
    solved_ = true;
    solved(onSolved_);
}

// With the pointers empty, touched() returns early and rotation() gives the start values.
void CarillonGame::onRemoved() {
    for (auto& d : discs_) d.reset();
    for (auto& a : areas_) a.reset();
    dragged_ = -1;
}

}  // namespace cap6

namespace carillonGame {

cap6::CarillonGame& get() { return play::popupInstance<cap6::CarillonGame>(); }
bool isShowing() { return get().isShowing(); }
void show(std::function<void()> onSolved) { get().show(std::move(onSolved)); }
void hide() { get().hide(); }

}  // namespace carillonGame
