// Agnese's office "cap3_istitutoUfficioAgnese": a desk, a safe in the wall and Agnese's portrait,
// whose eyes follow him across the room. The safe opens in the combination lock with the code last
// read in the third library; what lies in it sends him to the portrait, which swallows him whole.
#include <cmath>
#include <string>
#include <vector>

#include "chapters/cap3/cap3.h"
#include "play/fields.h"
#include "play/inventario.h"
#include "play/locker.h"
#include "play/personaggi.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_hotspots.h"
#include "shell/util_props.h"
#include "shell/util_saved.h"

namespace {

using namespace cap3::lines;

class Cap3IstitutoUfficioAgnese : public cap3::Room<> {
protected:
    std::string walkingSound() const override { return ""; }
    std::string theme() const override { return util::amb_church; }
    double heroFloorOffset() const override { return -5; }
    double heroX() const override { return engine::centerX() + 20; }

    void buildSet() override {
        const double cx = engine::centerX(), cy = engine::centerY();
        bg = image("img/ufficioAgnese.png", cx, cy);
        bg->name = "agneseOffice";
        portrait_ = util::createQuadroAgnese(cx, cy - 30, "4", back());
        portrait_->name = "agnesePortrait";
        util::createDarkAtmosphere(bg, back());
        portrait_->toFront();
        // The code the safe answers to is the one saved when he walks in.
        const auto saved = util::getVar(cap3::kCombinationKey);
        if (saved.is_array())
            for (const auto& d : saved)
                if (d.is_number_integer()) goodCombination_.push_back(d.get<int>());
    }

    void addCompanions() override {
        play::setText(hero, "pos", "0");
        util::createLight(front(), "l");
        util::createLight(front(), "r");
        layer_ = newLayer();
        layer_->name = "officeFront";
        near_ = image("img/ufficioAgneseLayer2.png", engine::centerX(), engine::centerY(), layer_);
    }

    void addHotspots() override {
        const double W = engine::contentWidth(), cx = engine::centerX();
        exitTo(W - 30, cap3::kLibrary3)->fields["name"] = "toLibrary3";
        if (goodCombination_.size() == 3)
            safe_ = examine(util::makeHotspot(cx - 30), kSafe, [this](util::Hotspot&) { tryTheSafe(); });
        else
            safe_ = examine(util::makeHotspot(cx - 30), kSafe);
        safe_->fields["name"] = "safe";
        examine(util::makeHotspot(portrait_->x), kPortrait)->fields["name"] = "portrait";
    }

    std::vector<play::Entrance> entrances() const override { return {{cap3::kLibrary3, "r"}}; }
    int firstLine() const override { return firstVisit_ && cameFrom(cap3::kLibrary3) ? kOfficeArrival : 0; }

    void enter() override {
        firstVisit_ = !cap3::kOfficeVisited.isSet();
        Room::enter();
        cap3::kOfficeVisited.set();
    }

    void script() override {
        endRunAfter(kOfficeArrival);
        for (int line = kSafeOpen + 1; line <= kSafeLast; ++line) before(line, [] { util::playSoundEffect("page", 0); });
        after(kSafeLast, [this] { intoThePortrait(); });
    }

    // The eyes follow him by quarters of the screen, until the portrait takes him.
    void everyFrame() override {
        if (zooming_ || hero->x <= 0) return;
        const double q = engine::contentWidth() / 4;
        const int quarter = std::clamp(static_cast<int>(std::ceil(hero->x / q)), 1, 4);
        const std::string name = std::to_string(quarter);
        if (play::text(hero, "pos") == name) return;
        play::setText(hero, "pos", name);
        play::playSequence(portrait_, name);
    }

private:
    void tryTheSafe() {
        if (!locker::isShowing()) locker::show(goodCombination_, [this] { safeOpens(); });
    }

    void safeOpens() {
        startRun(kSafeOpen);
        inventario::destroy();
        safe_->action = nullptr;
        timer(500, [] { util::playSoundEffect("drawer", 0); });
    }

    // What the safe held tells him where to look: he steps up to the portrait, and it swallows him.
    void intoThePortrait() {
        personaggi::walkTo(hero, "r", hero->x + 200, 4000);
        clearBoard();
        narration(false);
        cursor = 0;
        timer(1000, [this] {
            zooming_ = true;
            portrait_->toFront();
            for (const engine::DisplayObjectPtr& o : {engine::DisplayObjectPtr(bg), engine::DisplayObjectPtr(near_),
                                                      engine::DisplayObjectPtr(hero), engine::DisplayObjectPtr(portrait_)})
                tween(o, {{"xScale", 5 * (o->xScale < 0 ? -1 : 1)}, {"yScale", 5}}, 500);
            timer(2000, [this] {
                play::playSequence(portrait_, "off");
                hero->isVisible = false;
                util::playSoundEffect("sinisterPiano", 0);
                timer(2000, [this] { leaveTo(cap3::kAgneseKey); });
            });
        });
    }

    std::shared_ptr<engine::SpriteObject> portrait_;
    engine::GroupPtr layer_;
    std::shared_ptr<engine::ImageObject> near_;
    util::HotspotPtr safe_;
    std::vector<int> goodCombination_;
    bool firstVisit_ = false;
    bool zooming_ = false;
};

}  // namespace

BRINDLEMOOR_SCENE(cap3::kAgneseOffice.name, Cap3IstitutoUfficioAgnese);
