// The balcony "cap1_balcone": the two windows, the owl, and the start of the chase.
#include "chapters/cap1/cap1_balcone.h"

#include "engine/engine.h"
#include "play/fields.h"
#include "play/personaggi.h"
#include "shell/scene_registry.h"
#include "shell/util.h"
#include "shell/util_widgets.h"

namespace cap1 {

namespace {

using namespace lines;

constexpr double kOwlFlightMs = 2000;
constexpr double kChaseFadeMs = 3000;

}  // namespace

bool Balcony::owlGone() const { return play::flag(owl_, "gone"); }

void Balcony::buildSet() {
    const double W = engine::contentWidth(), cx = engine::centerX(), cy = engine::centerY();
    bg = image("img/esternoCasa.png", cx, cy);

    rightWindow_ = image("img/finestraEsterno.png", W - 50, bg->y - 10);
    rightWindow_->name = "balcone_rightWindow";
    leftWindow_ = image("img/finestraEsterno.png", 50, bg->y - 10);
    leftWindow_->name = "balcone_leftWindow";

    // The ivy climbs from the floor to half its own height above it.
    auto ivy = image("img/edera.png", leftWindow_->x + 100, 0);
    util::SetItemYToBottom(ivy.get(), bg.get(), -ivy->height() / 2);

    auto roof = image("img/tetto.png", bg->x, 0);
    roof->y = bg->y - bg->height() / 2 + roof->height() / 2;

    rail_ = standing("img/balcone.png", bg->x);
    rail_->name = "balcone_rail";

    owl_ = util::createOwl(back(), cx, rail_->y - rail_->height() - 19);
    owl_->name = "owl";
}

void Balcony::addHotspots() {
    rightSpot_ = examine(rightWindow_, kBackWindow, [this](util::Hotspot&) {
        leaveTo(kTopRoom);
        util::playSoundEffect("landingIn", 0);
    });
    leftSpot_ = examine(leftWindow_, kLeftWindow, [this](util::Hotspot&) {
        leaveTo(kBathroom);
        util::playSoundEffect("landingIn", 0);
    });
    owlSpot_ = examine(owl_, kOwl, [this](util::Hotspot&) { owlFliesAway(); });
}

// Fresh air, then Timmy running past with the witch behind him; the tap after that fades into
// the chase and does nothing else (taps during the fade do not start it again).
void Balcony::script() {
    jumpAfter(kFreshAir, kRunTimmy);
    after(kRunTimmy, [this] {
        holdTaps();
        fadingToChase_ = true;
        fadeOutTo(kChase, kChaseFadeMs);
    });
}

// The hero stands on the balcony's floor, above the bottom edge of the house.
double Balcony::heroFloorOffset() const { return hero ? -(hero->height() / 2 + 5) : 0; }

double Balcony::heroX() const { return engine::contentWidth() - 50 - 20; }

void Balcony::enter() {
    if (cameFrom(kBathroom)) {
        personaggi::turn(hero);  // he comes out of the left window facing right
        personaggi::makeComingFrom("l", hero, bg,
                                   [this] {
                                       if (!isDestroyed() && !isLeaving()) startWalking();
                                   },
                                   100);
        util::playSoundEffect("landingIn", 0);
        return;
    }
    hero->x = heroX();
    if (cameFrom(kTopRoom)) {
        util::playSoundEffect("landingIn", 0);
        if (!kChaseDone.isSet() && !kBathroomVisited.isSet()) {
            startRun(kFreshAir);
            return;
        }
        cursor = 0;
    }
    startWalking();
}

std::string Balcony::theme() const { return util::amb_windy; }

void Balcony::everyFrame() {
    ++frames_;
    if (owlGone()) return;
    if (frames_ > kHootFrames) {
        frames_ = 0;
        ++hoots_;
        util::playSoundEffect("owl", 0);
    }
}

void Balcony::owlFliesAway() {
    if (owlGone()) return;
    play::setFlag(owl_, "gone");
    owl_->setSequence("vola");
    owl_->play();
    tween(owl_, {{"y", -100}}, kOwlFlightMs);
    std::erase(*hotspots, owlSpot_);
    util::playSoundEffect("flapping", 0);
}

}  // namespace cap1

BRINDLEMOOR_SCENE(cap1::kBalcony.name, cap1::Balcony);
