// The balcony "cap1_balcone": the two windows, the owl, and the start of the chase.
#include "chapters/cap1/cap1_balcone.h"

#include "chapters/cap1/cap1_common.h"
#include "engine/engine.h"
#include "engine/transition.h"
#include "play/catalogue.h"
#include "play/fields.h"
#include "play/personaggi.h"
#include "play/storyboard.h"
#include "shell/scene_registry.h"
#include "shell/util.h"
#include "shell/util_widgets.h"

namespace cap1_balcone {

namespace {

constexpr int kFreshAirLine = 212, kRunTimmyLine = 166;
constexpr double kOwlFlightMs = 2000;
constexpr double kChaseFadeMs = 3000;

}  // namespace

Balcony* live() {
    if (!engine::Engine::exists()) return nullptr;
    return dynamic_cast<Balcony*>(engine::scenes().current());
}

bool Balcony::owlGone() const { return play::flag(owl_, "gone"); }

void Balcony::buildSet() {
    const double W = engine::contentWidth(), cx = engine::centerX(), cy = engine::centerY();
    bg = util::createNewImage("img/esternoCasa.png", cx, cy, back());

    rightWindow_ = util::createNewImage("img/finestraEsterno.png", W - 50, bg->y - 10, back());
    rightWindow_->name = "balcone_rightWindow";
    leftWindow_ = util::createNewImage("img/finestraEsterno.png", 50, bg->y - 10, back());
    leftWindow_->name = "balcone_leftWindow";

    auto ivy = util::createNewImage("img/edera.png", leftWindow_->x + 100, 0, back());
    util::SetItemYToBottom(ivy.get(), bg.get(), -ivy->height() / 2);

    auto roof = util::createNewImage("img/tetto.png", bg->x, 0, back());
    roof->y = bg->y - bg->height() / 2 + roof->height() / 2;

    rail_ = util::createNewImage("img/balcone.png", bg->x, 0, back());
    rail_->name = "balcone_rail";
    util::SetItemYToBottom(rail_.get(), bg.get(), 0);

    owl_ = util::createOwl(back(), cx, rail_->y - rail_->height() - 19);
    owl_->name = "owl";
}

void Balcony::addHotspots() {
    rightSpot_ = examine(rightWindow_, 210, [this](util::Hotspot&) {
        leaveTo("cap1_topRoom");
        util::playSoundEffect("landingIn", 0);
    });
    leftSpot_ = examine(leftWindow_, 209, [this](util::Hotspot&) {
        leaveTo("cap1_bagno");
        util::playSoundEffect("landingIn", 0);
    });
    owlSpot_ = examine(owl_, 208, [this](util::Hotspot&) { owlFliesAway(); });

    // After 212 comes 166, then the fade into the chase (onTap).
    on(kFreshAirLine + 1, [this] {
        cursor = kRunTimmyLine;
        sayNext();
    });
}

personaggi::CharacterPtr Balcony::createHero() { return personaggi::createYoungJr(); }

// The hero stands on the balcony's floor, above the bottom edge of the house.
double Balcony::heroFloorOffset() const { return hero ? -(hero->height() / 2 + 5) : 0; }

double Balcony::heroX() const { return engine::contentWidth() - 50 - 20; }

void Balcony::enter() {
    if (prev == "cap1_bagno") {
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
    if (prev == "cap1_topRoom") {
        util::playSoundEffect("landingIn", 0);
        if (!cap1::savedFlag("timmyRunDone") && !cap1::savedFlag("bagnoVisited")) {
            startRun(kFreshAirLine);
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

void Balcony::onTap() {
    if (!storyboard::tapEnabled()) return;
    // The tap that dismisses 166 fades into the chase and does nothing else; taps during the fade
    // do not start it again.
    if (cursor == kRunTimmyLine + 1) {
        fadingToChase_ = true;
        fadeOutTo("cap1_timmyRun", kChaseFadeMs);
        return;
    }
    OlderFormRoom::onTap();
}

void Balcony::owlFliesAway() {
    if (owlGone()) return;
    play::setFlag(owl_, "gone");
    owl_->setSequence("vola");
    owl_->play();
    engine::TweenOptions opt;
    opt.time = kOwlFlightMs;
    engine::transitions().to(owl_, {{"y", -100}}, opt);
    std::erase(*hotspots, owlSpot_);
    util::playSoundEffect("flapping", 0);
}

}  // namespace cap1_balcone

BRINDLEMOOR_SCENE(cap1_balcone::kScene, cap1_balcone::Balcony);
