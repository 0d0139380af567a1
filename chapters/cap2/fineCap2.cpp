// The end scene "fineCap2": the boss's office, the metro with Timmy, the newspapers, the institute.
#include "chapters/cap2/fineCap2.h"

#include "engine/engine.h"
#include "engine/filter.h"
#include "play/fields.h"
#include "play/ufficio_boss.h"
#include "shell/scene_registry.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_widgets.h"

namespace cap2 {

namespace {

using namespace lines;

constexpr double kOfficeFadeMs = 1500, kTakeMs = 1000, kMetroFadeMs = 5000, kNewsMs = 2000, kCrossFadeMs = 5000;

}  // namespace

void EndScene::buildSet() {
    ufficioBoss::createUfficioBoss();
    bg = ufficioBoss::bg();
}

void EndScene::script() {
    // The boss puts the phone down as he starts, and loses his temper at 359.
    before(kBossSettles, [this] {
        timer(0, [] {
            if (auto b = ufficioBoss::boss()) play::playSequence(b, "stay");
        });
    });
    before(kBossScreams, [this] {
        timer(0, [] {
            if (auto b = ufficioBoss::boss()) play::playSequence(b, "scream");
        });
    });
    before(kMetro, [this] {
        auto office = ufficioBoss::bg();
        util::fadeOut(ufficioBoss::group(), kOfficeFadeMs, util::Area(office), [this] {
            if (!isDestroyed()) intoTheMetro();
        });
    });
    before(kNewspapers, [this] {
        if (metro_) tween(metro_, {{"alpha", 0}}, kMetroFadeMs);
        if (timmy_) tween(timmy_, {{"alpha", 0}}, kMetroFadeMs);
        flyNewspaper();
    });
    before(kInstitute, [this] {
        const double cx = engine::centerX(), cy = engine::centerY();
        auto layer = newLayer();
        layer->name = "institute";
        institute_ = image("img/istituto.png", cx, cy, layer);
        institute_->name = "institute";
        crucifix_ = image("img/crocifisso.png", cx, cy, layer);
        crucifix_->name = "crucifix";
        crucifix_->xScale = crucifix_->yScale = 1.8;
        crucifix_->alpha = 0;
        tween(crucifix_, {{"alpha", 1}}, kCrossFadeMs);
    });
}

// The office gone at once, the metro without a fade: Timmy waits, the detective walks up to him.
void EndScene::intoTheMetro() {
    const double W = engine::contentWidth(), cx = engine::centerX(), cy = engine::centerY();
    ufficioBoss::destroyUfficioBoss();
    util::destroyFader();
    auto layer = newLayer();
    layer->name = "metro";
    metro_ = image("img/metroBg.png", cx, cy, layer);
    metro_->name = "metroBg";
    bg = metro_;
    timmy_ = personaggi::createTimmy();
    layer->insert(timmy_);
    timmy_->x = W / 2 - 25;
    timmy_->xScale = timmy_->yScale = 1.2;
    util::SetItemYToBottom(timmy_.get(), metro_.get(), -60);
    detective_ = personaggi::createDetective();
    layer->insert(detective_);
    detective_->xScale = detective_->yScale = 1.2;
    util::SetItemYToBottom(detective_.get(), metro_.get(), -60);
    personaggi::makeComingFrom("c", detective_, metro_, [this] { detectiveArrived(); }, -80, false);
}

// He takes what Timmy hands him, and a second later stands again (unless the papers already fly).
void EndScene::detectiveArrived() {
    if (cursor >= kNewspapers) return;
    play::setFlag(detective_, "walking");
    play::playSequence(detective_, "take");
    timer(kTakeMs, [this] {
        if (cursor >= kNewspapers) return;
        play::playSequence(detective_, "stay");
    });
}

// One newspaper at a time crosses the screen, until the institute shows.
void EndScene::flyNewspaper() {
    if (cursor >= kInstitute + 1) return;
    const double W = engine::contentWidth(), cy = engine::centerY();
    ++newsMade_;
    if (!newsLayer_) {
        newsLayer_ = newLayer();
        newsLayer_->name = "newspapers";
    }
    news_ = image("img/news.png", W + 50, cy + engine::eng().randomInt(-50, 50), newsLayer_);
    news_->name = "newspaper";
    news_->rotation = engine::eng().randomInt(0, 90);
    auto sepia = engine::makeFilter(engine::FilterKind::Sepia);
    sepia->setParam("intensity", 0.4);
    news_->setFilter(sepia);
    tween(news_, {{"x", -100}}, kNewsMs, [this] { flyNewspaper(); });
}

void EndScene::teardown() { ufficioBoss::destroyUfficioBoss(); }

}  // namespace cap2

BRINDLEMOOR_SCENE(cap2::kEnd.name, cap2::EndScene);
