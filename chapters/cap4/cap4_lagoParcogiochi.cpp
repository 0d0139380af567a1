// The playground by the lake at night, where Eliseo's pages lead: benches, a slide, the carousel,
// two ladies chatting by a tree while a boy paces. The rocking toy in the middle brings back a
// Sunday long ago: the four friends as boys on the carousel, in sepia, spinning faster and faster
// until it flings them away. Then the detective follows the ladies out of the picture, into the
// vision.
#include "chapters/cap4/cap4.h"
#include "engine/engine.h"
#include "engine/filter.h"
#include "engine/transition.h"
#include "play/fields.h"
#include "play/walker.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_hotspots.h"
#include "shell/util_weather.h"

namespace {

using namespace cap4::lines;
using personaggi::CharacterPtr;

constexpr double kSpinSpeed = 5, kFastSpin = 10;
constexpr double kSeatHeight = 22, kStandHeight = 5;  // above the floor line
constexpr double kMemoryFadeMs = 3000, kSepia = 0.7;
constexpr double kWhirlMs = 1000, kWhirlTurn = 700, kWhirlGrow = 10, kWhirlAlpha = 0.5;
constexpr double kChildrenOutMs = 500, kSlide = -300, kSlideMs = 3000, kWalkToCarouselMs = 5000;
constexpr double kWalkOut = 100, kWalkOutMs = 3000, kFadeMs = 1500;

class Cap4LagoParcogiochi : public cap4::Room<>, public cap4::PlaygroundView {
public:
    bool spinning() const override { return spinning_; }
    double spinSpeed() const override { return speed_; }

protected:
    std::string walkingSound() const override { return util::jr_walk_outside; }
    std::string theme() const override { return util::amb_wood; }

    void buildSet() override {
        const double W = engine::contentWidth(), cx = engine::centerX(), cy = engine::centerY();
        bg = image("img/parcoGiochiBg.png", cx, cy);
        bg->name = "playground";
        // The playground goes on past the right edge: its mirror image.
        auto mirrored = image("img/parcoGiochiBg.png", cx + bg->width(), cy);
        mirrored->xScale = -1;
        auto bench = standing("img/panchina.png", 100, -5);
        bench->name = "bench";
        bench->xScale = bench->yScale = 0.8;
        util::SetItemYToBottom(bench.get(), bg.get(), -5);
        newspaper_ = image("img/newspaper.png", bench->x, bench->y - bench->height() / 4);
        newspaper_->name = "newspaper";
        auto fence = image("img/staccionata.png", W + 200, cy + 60);
        fence->name = "fence";
        fence->xScale = fence->yScale = 0.5;
        standing("img/scivolo.png", cx, -10)->name = "slide";
        carousel_ = standing("img/giostra.png", W - 100, -10);
        carousel_->name = "carousel";
        // The rocking toy stands before the hero and the grass (moved up there once they are in).
        toy_ = standing("img/dondolo.png", cx, 0, front());
        toy_->name = "rockingToy";
    }

    double heroFloorOffset() const override { return -kStandHeight; }

    void addCompanions() override {
        const double W = engine::contentWidth();
        // The boys of the memory, hidden until it comes: three on the carousel, Tommy at its edge.
        const double left = carousel_->x - carousel_->width() / 2, right = carousel_->x + carousel_->width() / 2;
        tony_ = boy(personaggi::createTony(), left + 50, kSeatHeight);
        junior_ = boy(personaggi::createYoungJr(), tony_->x + 25, kSeatHeight);
        timmy_ = boy(personaggi::createYoungTimmy(), junior_->x + 30, kSeatHeight);
        personaggi::turn(tony_);
        personaggi::turn(junior_);
        tommy_ = boy(personaggi::createTommy(), right, kStandHeight);
        tony_->name = "youngTony";
        junior_->name = "youngJunior";
        timmy_->name = "youngTimmy";
        tommy_->name = "youngTommy";
        wrapLeft_ = left + 25;
        wrapRight_ = right - 30;

        standing("img/frontGrass.png", W + 20, 0, front())->name = "frontGrass";
        toy_->toFront();
        auto tree = standing("img/alberoParco.png", W + 70, 0, front());
        tree->name = "tree";
        tree->xScale = tree->yScale = 1.04;
        util::SetItemYToBottom(tree.get(), bg.get(), 4);
        auto bench = standing("img/panchina.png", tree->x + 70, 0, front());
        bench->name = "bench2";
        bench->xScale = bench->yScale = 0.8;
        util::SetItemYToBottom(bench.get(), bg.get());
        mama_ = person(personaggi::createMama(), tree->x + 50, 0);
        signora_ = person(personaggi::createSignora2(), mama_->x - 50, 0);
        personaggi::turn(signora_);
        tonino_ = person(personaggi::createTonino(), signora_->x + 100, kStandHeight);
        personaggi::turn(tonino_);
        mama_->name = "mama";
        signora_->name = "signora2";
        tonino_->name = "tonino";
        play::playSequence(tonino_, "walk");
        tonino_->data["deltaX"] = 100;
        tonino_->data["timeX"] = 5000;
        tonino_->data["deltaY"] = 0;
        tonino_->data["timeY"] = 0;
        tonino_->data["doReverse"] = true;
        util::moveAnimal(tonino_);
        standing("img/cespuglio1.png", W + 300, 0, front())->name = "bush";
    }

    void addHotspots() override {
        examine(newspaper_, kPlaygroundNewspaper);
        toySpot_ = examine(toy_, kRockingToy, [this](util::Hotspot&) { memory(); });
    }

    void script() override {
        endRunAfter(kPlaygroundArrival + 1);
        before(kTonyPushes, [this] {
            play::setFlag(tony_, "walking");
            tony_->setSequence("push2");
        });
        before(kTonyLetsGo, [this] { tony_->setSequence("stay"); });
        before(kCarouselScream, [this] {
            speed_ = kFastSpin;
            pushing(tommy_, "push3");
        });
        before(kWhirl, [this] { whirl(); });
        before(kWhirl + 1, [] { util::playSoundEffect("sinisterPiano", 0); });
        after(kMemoryLast, [this] { walkOut(); });
    }

    // He walks in from the left talking to himself, whichever way he came.
    void enter() override {
        personaggi::makeComingFrom("l", hero, bg);
        startRun(kPlaygroundArrival);
    }

    void everyFrame() override {
        if (!spinning_) return;
        for (const auto& c : {junior_, tony_, timmy_}) {
            c->x -= speed_;
            if (c->x <= wrapLeft_) c->x = wrapRight_;
        }
        carousel_->xScale = -carousel_->xScale;
    }

private:
    CharacterPtr boy(CharacterPtr c, double x, double above) {
        c = person(std::move(c), x, above);
        c->alpha = 0;
        c->isVisible = false;
        return c;
    }
    CharacterPtr person(CharacterPtr c, double x, double above) {
        front()->insert(c);
        c->x = x;
        util::SetItemYToBottom(c.get(), bg.get(), -above);
        return c;
    }
    static void pushing(const CharacterPtr& c, const std::string& prefix) {
        play::setText(c, "prefix", prefix);
        play::playSequence(c, prefix + "stay");
    }

    // Every object of the room but the hero, towards the given sepia over ms.
    void sepiaTo(double intensity, double ms) {
        for (const auto& group : {back(), front()})
            for (const auto& obj : group->children()) {
                if (obj == hero || std::dynamic_pointer_cast<engine::Group>(obj)) continue;
                auto f = obj->filter();
                if (!f) {
                    f = engine::makeFilter(engine::FilterKind::Sepia);
                    f->setParam("intensity", 0);
                    obj->setFilter(f);
                }
                tween(f, {{"intensity", intensity}}, ms);
            }
    }

    // The rocking toy: the boys fade in on the carousel, the playground turns to sepia, and the
    // carousel starts spinning.
    void memory() {
        if (play::text(hero, "dir") == "l") personaggi::turn(hero);
        play::setFlag(hero, "walking");
        if (toySpot_) removeHotspot(toySpot_, true);
        toySpot_ = nullptr;
        walker::destroywalker();
        actionButton(false);
        for (const auto& c : {junior_, tony_, timmy_, tommy_}) {
            c->isVisible = true;
            tween(c, {{"alpha", 1}}, kMemoryFadeMs);
        }
        sepiaTo(kSepia, kMemoryFadeMs);
        timer(kMemoryFadeMs, [this] {
            spinning_ = true;
            startRun(kMemoryFirst);
            playAmbient("bikeRiding");
            pushing(tommy_, "push2");
        });
    }

    // Line 754: the carousel flings the boys away; the memory fades and the playground slides on
    // to its right-hand part, where he walks to the carousel.
    void whirl() {
        spinning_ = false;
        const double W = engine::contentWidth();
        tween(junior_, {{"rotation", kWhirlTurn}, {"xScale", -kWhirlGrow}, {"yScale", kWhirlGrow}, {"alpha", kWhirlAlpha}},
              kWhirlMs);
        tween(tony_, {{"rotation", kWhirlTurn}, {"x", 0}, {"alpha", kWhirlAlpha}}, kWhirlMs);
        tween(timmy_, {{"rotation", kWhirlTurn}, {"x", W + 100}, {"alpha", kWhirlAlpha}}, kWhirlMs,
              [] { util::stopEffect(); });
        tween(tommy_, {{"alpha", kWhirlAlpha}}, kWhirlMs);
        util::stopAmbient();
        util::playSoundEffect("whoosh", 0);
        timer(kWhirlMs, [this] {
            for (const auto& c : {junior_, tony_, timmy_, tommy_}) tween(c, {{"alpha", 0}}, kChildrenOutMs);
            for (const auto& group : {back(), front()}) tween(group, {{"x", kSlide}}, kSlideMs);
            play::setFlag(hero, "walking");
            play::setText(hero, "prefix", "walk");
            play::playSequence(hero, "walk");
            heroMove_ = tween(hero, {{"x", carousel_->x + 50}}, kWalkToCarouselMs, [this] {
                play::setText(hero, "prefix", personaggi::getJrPrefix());
                play::playSequence(hero, "stay");
                play::setFlag(hero, "walking", false);
            });
            util::playWalkSound(4);
            sepiaTo(0, kSlideMs);
        });
    }

    // The tap after 757: he follows the two ladies out to the right as the picture goes black.
    void walkOut() {
        cursor = 0;
        clearBoard();
        narration(false);
        holdTaps();
        if (heroMove_) engine::transitions().cancel(heroMove_);
        play::setFlag(hero, "walking");
        play::setText(hero, "prefix", "walk");
        play::playSequence(hero, "walk");
        if (play::text(mama_, "dir") == "l") personaggi::turn(mama_);
        for (const auto& c : {mama_, signora_}) {
            play::setFlag(c, "walking");
            play::playSequence(c, "walk");
        }
        for (const auto& c : {hero, mama_, signora_}) tween(c, {{"x", c->x + kWalkOut}}, kWalkOutMs);
        const double W = engine::contentWidth();
        util::fadeOut(front(), kFadeMs, util::Area(engine::centerX() - kSlide, engine::centerY(), 3 * W, 200),
                      [this] { leaveTo(cap4::kVision); });
        util::playWalkSound(1);
    }

    std::shared_ptr<engine::ImageObject> newspaper_, carousel_, toy_;
    CharacterPtr junior_, tony_, timmy_, tommy_, mama_, signora_, tonino_;
    util::HotspotPtr toySpot_;
    engine::TransitionHandle heroMove_;
    bool spinning_ = false;
    double speed_ = kSpinSpeed;
    double wrapLeft_ = 0, wrapRight_ = 0;
};

}  // namespace

BRINDLEMOOR_SCENE(cap4::kPlayground.name, Cap4LagoParcogiochi);
