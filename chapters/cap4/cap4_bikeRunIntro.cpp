// The playground twenty years ago "cap4_bikeRunIntro": the four friends as boys on the carousel,
// in a picture that comes into colour from sepia, agree to race each other to their grandfathers'
// hospice. Lines 810 to 818, one a tap; the tap after the last one walks them off to the left while
// the scene fades to black, and the race begins.
#include "chapters/cap4/cap4.h"
#include "engine/engine.h"
#include "engine/filter.h"
#include "play/fields.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"

namespace {

using namespace cap4::lines;
using personaggi::CharacterPtr;

constexpr double kSepiaMs = 10000;
constexpr double kFirstLineMs = 500, kCricketsMs = 5000;
constexpr double kSeatHeight = 22, kStandHeight = 5;  // above the floor line
constexpr double kWalkOff = 50, kWalkOffMs = 2000, kFadeMs = 2000;

class Cap4BikeRunIntro : public cap4::Room<play::Cutscene> {
protected:
    personaggi::CharacterPtr createHero() override { return nullptr; }
    int lastLine() const override { return kRaceLast; }
    play::SceneId nextScene() const override { return cap4::kBikeRun; }

    void buildSet() override {
        const double W = engine::contentWidth(), cx = engine::centerX(), cy = engine::centerY();
        bg = image("img/parcoGiochiBg.png", cx, cy);
        bg->name = "playground";
        auto mirrored = image("img/parcoGiochiBg.png", cx + bg->width(), cy);
        mirrored->xScale = -1;
        auto bench = standing("img/panchina.png", 100);
        bench->xScale = bench->yScale = 0.8;
        util::SetItemYToBottom(bench.get(), bg.get());
        auto fence = standing("img/staccionata.png", W + 200);
        fence->xScale = fence->yScale = 0.5;
        util::SetItemYToBottom(fence.get(), bg.get());
        standing("img/scivolo.png", cx - 50)->name = "slide";
        carousel_ = standing("img/giostra.png", W - 100);
        carousel_->name = "carousel";

        // Junior, Timmy and Tony sit on the carousel; Tommy stands at its right edge.
        const double left = carousel_->x - carousel_->width() / 2;
        junior_ = boy(personaggi::createYoungJr(), left + 50, kSeatHeight);
        personaggi::turn(junior_);
        timmy_ = boy(personaggi::createYoungTimmy(), junior_->x + 30, kSeatHeight);
        tony_ = boy(personaggi::createTony(), timmy_->x + 30, kSeatHeight);
        tommy_ = boy(personaggi::createTommy(), carousel_->x + carousel_->width() / 2, kStandHeight);

        auto grass = standing("img/frontGrass.png", W + 20, 0, front());
        grass->name = "frontGrass";
        standing("img/dondolo.png", cx, 0, front())->name = "rockingToy";

        // Everything starts in sepia and comes into colour.
        for (const auto& group : {back(), front()})
            for (const auto& obj : group->children()) colourIn(obj);
    }

    void enter() override {
        clearBoard();
        util::musicFadeOut();
        timer(kFirstLineMs, [this] { startRun(kRaceFirst); });
        timer(kCricketsMs, [] { util::setTheme(util::amb_grilli); });
    }

    void script() override {
        after(kRaceLast, [this] { walkOff(); });
    }

private:
    CharacterPtr boy(CharacterPtr c, double x, double above) {
        back()->insert(c);
        c->x = x;
        util::SetItemYToBottom(c.get(), bg.get(), -above);
        return c;
    }

    void colourIn(const engine::DisplayObjectPtr& obj) {
        if (!obj || std::dynamic_pointer_cast<engine::Group>(obj)) return;
        auto f = engine::makeFilter(engine::FilterKind::Sepia);
        f->setParam("intensity", 1);
        obj->setFilter(f);
        tween(f, {{"intensity", 0}}, kSepiaMs);
    }

    // The tap after 818: down from the carousel, Junior turns round, all four walk off to the left
    // and the picture goes black; then the race.
    void walkOff() {
        cursor = 0;
        clearBoard();
        narration(false);
        holdTaps();
        for (const auto& c : {junior_, timmy_, tony_}) util::SetItemYToBottom(c.get(), bg.get(), -kStandHeight);
        personaggi::turn(junior_);
        for (const auto& c : {junior_, timmy_, tony_, tommy_}) {
            play::playSequence(c, "walk");
            tween(c, {{"x", c->x - kWalkOff}}, kWalkOffMs);
        }
        fadeToBlackThen(kFadeMs, [this] { leaveTo(nextScene()); });
    }

    std::shared_ptr<engine::ImageObject> carousel_;
    CharacterPtr junior_, timmy_, tony_, tommy_;
};

}  // namespace

BRINDLEMOOR_SCENE(cap4::kBikeRunIntro.name, Cap4BikeRunIntro);
