// The bar after the report, "cap3_bar": a drink before bed. The barman paces behind the counter,
// two dancers turn on it every eleven frames, four drinkers lean on it; the detective walks in to
// the stools and a woman beside him talks (552, 553), then two choice menus, either row of each
// leading on the same way. With the second menu closed she puts her glasses on and is Tonya from
// then on (566 to 574); 575 shows on the photo from the yard in sepia over black, and the tap after
// it opens chapter 4's title card. Nothing here is kept: a return replays it all.
#include "chapters/cap3/cap3_bar.h"

#include <cmath>

#include "engine/filter.h"
#include "play/catalogue.h"
#include "play/conversation_menu.h"
#include "play/fields.h"
#include "shell/scene_registry.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_weather.h"

namespace cap3 {

using namespace lines;

namespace {
constexpr double kNextMenuMs = 500, kGlassesMs = 500;
constexpr int kDancerTurnFrames = 10;  // they turn when the count goes above this
}  // namespace

void Bar::buildSet() {
    setStepSound(false);
    const double W = engine::contentWidth(), cx = engine::centerX(), cy = engine::centerY();
    const double c = std::ceil(W / 10);
    bg = image("img/mattonciniBg.png", cx, cy);
    bg->name = "barWall";
    bg->alpha = 0.4;

    barman_ = personaggi::createBarman();
    if (barman_) {
        barman_->name = "barman";
        back()->insert(barman_);
        barman_->x = 0;
        barman_->xScale = barman_->yScale = 0.8;
        util::SetItemYToBottom(barman_.get(), bg.get(), -30);
        play::setNumber(barman_, "deltaX", W);
        play::setNumber(barman_, "timeX", 30000);
        play::setNumber(barman_, "deltaY", 0);
        play::setNumber(barman_, "timeY", 0);
        util::moveAnimal(barman_);
    }
    image("img/barBg.png", cx, cy)->name = "barCounter";

    auto first = standing("img/beone1.png", c, -10);
    first->name = "drinker1";
    int n = 2;
    for (auto [path, x] : {std::pair{"img/beone2.png", 3 * c}, {"img/beone3.png", 7 * c}, {"img/beone4.png", 9 * c}}) {
        auto d = image(path, x, first->y);
        d->name = "drinker" + std::to_string(n++);
    }
    dancers_[0] = standing("img/ballerina1.png", 2 * c, -48);
    dancers_[0]->name = "dancer1";
    dancers_[1] = image("img/ballerina2.png", 8 * c, dancers_[0]->y);
    dancers_[1]->name = "dancer2";
    dancers_[1]->xScale = -1;
    stools_[0] = standing("img/sgabello.png", cx - 25, -10);
    stools_[1] = standing("img/sgabello.png", cx + 25, -10);
    stools_[0]->name = "stool1";
    stools_[1]->name = "stool2";

    lights_ = newLayer();
    lights_->name = "barLights";
    util::createCealingLight(50, lights_, util::Rgba{1, 1, 0.5, 0.1});
    util::createCealingLight(cx, lights_, util::Rgba{0.5, 1, 1, 0.1});
    util::createCealingLight(W - 50, lights_, util::Rgba{1, 0.5, 1, 0.1});
}

void Bar::addCompanions() {
    tonya_ = personaggi::createTonya();
    if (!tonya_) return;
    tonya_->name = "barTonya";
    front()->insert(tonya_);
    tonya_->x = stools_[1]->x - 10;
    util::SetItemYToBottom(tonya_.get(), bg.get(), -20);
}

void Bar::script() {
    after(kBarBeforeMenus, [this] {
        clearBoard();
        cursor = 0;
        menus_ = {{kBarDrinkHer, kBarMilk}, {kBarHerName, kBarTheCase}};
        openMenu();
    });
    before(kBarLast, [this] { thePhoto(); });
}

void Bar::enter() {
    Cutscene::enter();
    personaggi::makeComingFrom("c", hero, bg, {}, -20);
}

void Bar::everyFrame() {
    if (++dancerFrames_ > kDancerTurnFrames) {
        for (const auto& d : dancers_)
            if (d) d->xScale = -d->xScale;
        dancerFrames_ = 0;
    }
}

void Bar::openMenu() {
    if (menus_.empty()) return;
    const auto [a, b] = menus_.front();
    menus_.erase(menus_.begin());
    using Option = personaggiConversation::conversationOption;
    personaggiConversation::show({Option(a, true, true), Option(b, true, true)}, hero, tonya_, [this] { menuClosed(); });
}

void Bar::menuClosed() {
    if (!menus_.empty()) {
        timer(kNextMenuMs, [this] { openMenu(); });
        return;
    }
    // The glasses on: from here she speaks as Tonya, in her glasses sequences.
    if (tonya_) {
        play::setText(tonya_, "name", kTonyaKey);
        play::setText(tonya_, "prefix", "glasses");
        personaggi::CleanpersonaggiAttivi(tonya_);
        personaggi::createPersonaggio(tonya_, kTonyaKey);
    }
    cursor = kBarGlasses;
    timer(kGlassesMs, [this] { startRun(kBarGlasses); });
}

// Black over the whole bar, and the photo from the yard on it, in sepia.
void Bar::thePhoto() {
    auto layer = newLayer();
    layer->name = "barPhoto";
    auto cover = engine::newRect(layer.get(), engine::centerX(), engine::centerY(), engine::contentWidth() + 100,
                                 engine::contentHeight());
    cover->setFillColor(0, 0, 0);
    auto photo = image("img/fotoCattivi.png", engine::centerX(), engine::centerY(), layer);
    photo->name = "barPhoto";
    photo->xScale = photo->yScale = 2;
    auto sepia = engine::makeFilter(engine::FilterKind::Sepia);
    sepia->setParam("intensity", 0.9);
    photo->setFilter(sepia);
}

void Bar::teardown() { util::stopAnimals(); }

}  // namespace cap3

BRINDLEMOOR_SCENE(cap3::kBar.name, cap3::Bar);
