// The clearing "cap6_boscoTramortito": the tracks in the snow lead to its middle and stop there.
// Behind the big tree the mayor waits, a black shape whose breath shows, with a log in his hands;
// when the hero stands where the tracks end, the log comes down and the night goes black. The
// hero comes round in the chapel.
#include <memory>

#include "chapters/cap6/cap6.h"
#include "engine/easing.h"
#include "engine/engine.h"
#include "play/catalogue.h"
#include "play/fields.h"
#include "play/inventario.h"
#include "play/walker.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"

namespace {

using namespace cap6::lines;
using ImagePtr = std::shared_ptr<engine::ImageObject>;

constexpr int kBreathEvery = 80;
constexpr double kFadeMs = 5000;

class Cap6BoscoTramortito : public cap6::Room<> {
protected:
    void buildSet() override {
        const double cx = engine::centerX(), cy = engine::centerY(), floor = util::bottom();
        util::createLight(top(), "l");
        util::createLight(top(), "r");
        bg = image("img/bgBoscoNeve1.png", cx, cy);
        bg->name = "clearingSky";
        bg->setFillColor(0.7, 0.3, 0.3);
        play::setFlag(*bg, "noDark");
        for (const char* layer : {"img/bgBoscoNeve3.png", "img/bgBoscoNeve5.png", "img/bgBoscoNeve4.png"})
            image(layer, cx, cy);
        tree_ = image("img/alberoParco.png", cx, cy - 10);
        tree_->name = "bigTree";
        util::endark(back(), 0.3);
        for (int i = 1; i <= 3; ++i) image("img/gocceSangue.png", i * cx / 3, floor - 10)->name = "bloodDrops";
    }

    void addHotspots() override {
        spot_ = util::makeHotspot(engine::centerX());
        spot_->fields["name"] = "tracksEnd";
        spot_->changeScene = [this](util::Hotspot&) { trigger(); };
        addHotspot(spot_);
    }

    void script() override {
        after(kTracksStop, [this] { blow(); });
    }

    // Every tap on a line only puts it away (the blow's tap aside, which is a cue).
    play::TapRules tapRules() const override {
        play::TapRules r;
        r.quiet = play::TapRules::Quiet::Clear;
        r.comment = play::TapRules::Comment::Clear;
        return r;
    }

    double heroFloorOffset() const override { return -10; }

    // The mayor behind the tree, in the dark: only his outline and his breath, and the log.
    void addCompanions() override {
        snowAround(util::Area(bg), hero);
        mayor_ = personaggi::createSindaco();
        mayor_->name = "mayor";
        back()->insert(back()->indexOf(tree_.get()), mayor_);
        util::SetItemYToBottom(mayor_.get(), bg.get(), -30);
        mayor_->x = tree_->x + 80;
        mayor_->setFillColor(0, 0, 0);
        mayor_->setSequence("badhandsup");
        mayor_->pause();
        log_ = image("img/tronco.png", mayor_->x, mayor_->y - 50);
        log_->name = "log";
        log_->xScale = log_->yScale = 0.5;
        log_->setFillColor(0, 0, 0);
        back()->insert(back()->indexOf(tree_.get()), log_);
        top()->toFront();
    }

    void enter() override {
        personaggi::makeComingFrom("l", hero, bg, [this] {
            startWalking();
            say(kClearing);
        });
    }

    std::string theme() const override { return util::amb_snowForrest; }

    void everyFrame() override {
        if (++breathFrames_ < kBreathEvery) return;
        breathFrames_ = 0;
        for (int i = 0; i < 3; ++i) util::staticBreath(mayor_);
    }

private:
    // Where the tracks stop: the controls go, and he says what he sees (once: the spot goes too).
    void trigger() {
        hotspots->clear();
        spot_ = nullptr;
        walker::destroywalker();
        inventario::destroy();
        startRun(kTracksStop);
    }

    void blow() {
        holdTaps();
        clearBoard();
        cursor = 0;
        play::playSequence(mayor_, "badhandsup");
        front()->insert(log_);
        tween(log_, {{"x", hero->x}, {"y", hero->y - 20}}, 500, [this] { struck(); });
        tween(log_, {{"fillR", 0.7}, {"fillG", 0.7}, {"fillB", 0.7}}, 500, {}, engine::easing::inCubic);
        util::playSoundEffect("singleWoosh", 0);
    }

    void struck() {
        play::playSequence(hero, "passout");
        tween(hero, {{"rotation", 90}, {"y", hero->y + 35}}, 300);
        tween(log_, {{"x", hero->x + 100}, {"y", util::bottom() - 20}}, 500);
        util::playSoundEffect("bastoneHit", 0);
        util::musicFadeOut();
        fadeOutOver(front(), util::Area(bg), kFadeMs, cap6::kChapel);
    }

    ImagePtr tree_, log_;
    personaggi::CharacterPtr mayor_;
    util::HotspotPtr spot_;
    int breathFrames_ = 0;
};

}  // namespace

BRINDLEMOOR_SCENE(cap6::kAmbush.name, Cap6BoscoTramortito);
