// The chase: through the dark room's window the hero sees the car's lights, and then we are out on
// the snowy road, his car behind the limousine. Both skid, touch, spin and stop in a heap; he has
// two things to say about it, and the screen goes black on the forest road. No walking here.
#include <memory>

#include "chapters/cap6/cap6.h"
#include "engine/engine.h"
#include "play/fields.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_weather.h"

namespace {

using namespace cap6::lines;
using ImagePtr = std::shared_ptr<engine::ImageObject>;

class Cap6IncidenteAuto : public cap6::Room<> {
protected:
    void buildSet() override {
        const double cx = engine::centerX(), cy = engine::centerY();
        bg = image("img/carFleeBg.png", cx, cy);
        bg->name = "chaseRoad";
        car_ = image("img/carNight.png", cx - 300, cy - 70);
        car_->name = "heroCar";
        car_->xScale = car_->yScale = 0.5;
        play::setFlag(*car_, "noDark");
        limo_ = image("img/limousine.png", cx + 300, cy - 65);
        limo_->name = "limousine";
        limo_->xScale = -0.1;
        limo_->yScale = 0.1;
        play::setFlag(*limo_, "noDark");
        front_ = image("img/carFleeBgLayer2.png", cx, cy);
        front_->name = "chaseFront";
        util::endark(back(), 0.3);
        window_ = image("img/finestraZoomed.png", cx, cy, top());
        window_->name = "windowView";
    }

    personaggi::CharacterPtr createHero() override { return nullptr; }
    // The snow falls on the road, not in the dark room: it shows once the window view has gone.
    void addCompanions() override {
        snowAround(util::Area(front_), nullptr);
        top()->toFront();
        snowShown(false);
    }
    void tidyUp() override { snowShown(true); }
    std::string theme() const override { return util::theme_spiders; }
    // Nothing to read before the crash; afterwards each tap reads on.
    play::TapRules tapRules() const override { return {.quiet = play::TapRules::Quiet::Ignore}; }
    void startWalking() override {}

    void enter() override {
        timer(1000, [this] {
            tween(window_, {{"xScale", 2}, {"yScale", 2}}, 500, [this] { drive(); });
            util::playAmbient("engineAccelerationLower", 0, 0.025);
        });
    }

    void script() override {
        after(kAfterTheCrashEnd, [this] {
            fadeOutOver(top(), util::Area(front_), 1500, cap6::kForestRoad);
            clearBoard();
        });
    }

private:
    // Both cars race for five ms per unit of the canvas's width, the limousine coming from the right.
    void drive() {
        const double cx = engine::centerX();
        window_->alpha = 0;
        snowShown(true);
        const double ms = engine::contentWidth() * 5.0;
        tween(limo_, {{"x", cx + 100}, {"y", limo_->y - 5}}, ms, [this] { limoSwerves(); });
        tween(car_, {{"x", cx - 50}, {"y", car_->y + 5}}, ms, [this] { carSwerves(); });
    }

    void limoSwerves() {
        tween(limo_, {{"rotation", 5}}, 500);
        tween(limo_, {{"x", engine::centerX() + 25}}, 1000);
        util::playSoundEffect("carCrash", 0, 0.2);
    }

    void carSwerves() {
        tween(car_, {{"rotation", -5}}, 500);
        tween(car_, {{"x", engine::centerX() + 25}}, 1000, [this] { skid(); });
    }

    // Straight again, both slide back together, spinning: the limousine on odd ticks, the car on even.
    void skid() {
        const double cx = engine::centerX();
        limo_->rotation = car_->rotation = 0;
        tween(limo_, {{"x", cx - 25}, {"y", limo_->y - 5}}, 1000);
        tween(car_, {{"x", cx - 25}, {"y", car_->y + 5}}, 1000);
        timer(
            200,
            [this] {
                ++spins_;
                const ImagePtr& spun = spins_ % 2 == 1 ? limo_ : car_;
                spun->xScale = -spun->xScale;
                if (spins_ == 5) startRun(kAfterTheCrash);
            },
            5);
    }

    static void snowShown(bool shown) {
        if (auto snow = util::snowGroup()) snow->isVisible = shown;
    }

    ImagePtr car_, limo_, front_, window_;
    int spins_ = 0;
};

}  // namespace

BRINDLEMOOR_SCENE(cap6::kChase.name, Cap6IncidenteAuto);
