// The end scene "fineCap1": the crime scene in sepia, the train, the newspaper, the hospital.
#include "chapters/cap1/fineCap1.h"

#include "engine/engine.h"
#include "engine/filter.h"
#include "engine/transition.h"
#include "play/catalogue.h"
#include "play/fields.h"
#include "play/storyboard.h"
#include "shell/scene_registry.h"
#include "shell/util.h"
#include "shell/util_widgets.h"

namespace fineCap1 {

namespace {

constexpr int kCrimeFades = 247, kTrain = 250, kArrival = 257, kNewspaper = 258, kHospital = 261, kHouseAgain = 264;
constexpr double kTrainTilt = 0.5;

void playSequence(const std::shared_ptr<engine::SpriteObject>& s, const std::string& name) {
    if (!s) return;
    s->setSequence(name);
    s->play();
}

}  // namespace

EndScene* live() {
    if (!engine::Engine::exists()) return nullptr;
    return dynamic_cast<EndScene*>(engine::scenes().current());
}

void EndScene::buildSet() {
    house_ = util::createNewImage("img/houseCrime.png", engine::centerX(), engine::centerY(), back());
    house_->name = "fine_house";
    bg = house_;
    cop_ = personaggi::createCop(engine::centerX(), util::bottom() - 30, back());
}

std::string EndScene::theme() const { return util::theme_mainFlute; }

void EndScene::onTap() {
    if (!storyboard::tapEnabled() || !storyboard::narrationOn) return;
    step(cursor);
    if (cursor >= kEndCursor) {
        // The board is cleared before chapter 2's card is built; line 266 is never said.
        finish();
        return;
    }
    if (storyboard::narrationOn) sayNext();
}

void EndScene::step(int at) {
    switch (at) {
        case kCrimeFades: crimeFades(); break;
        case kTrain: boardTrain(); break;
        case kArrival: arrive(); break;
        case kNewspaper: clearTrain(); break;
        case kHospital:
            if (news_) news_->isVisible = false;
            hospital_ = util::createNewImage("img/hospital.png", engine::centerX(), engine::centerY(), back());
            hospital_->name = "fine_hospital";
            break;
        case kHouseAgain:
            if (hospital_) hospital_->isVisible = false;
            house_->isVisible = true;
            house_->alpha = 1;
            break;
        default: break;
    }
}

void EndScene::crimeFades() {
    engine::TweenOptions fade;
    fade.time = 1000;
    engine::transitions().to(cop_, {{"alpha", 0}}, fade);
    auto sepia = engine::makeFilter(engine::FilterKind::Sepia);
    sepia->setParam("intensity", 0);
    house_->setFilter(sepia);
    engine::TweenOptions tone;
    tone.time = 5000;
    engine::transitions().to(sepia, {{"intensity", 1}}, tone);
}

void EndScene::boardTrain() {
    const double W = engine::contentWidth(), cx = engine::centerX(), cy = engine::centerY();
    engine::transitions().to(house_, {{"alpha", 0}});

    bar_ = engine::newRect(back().get(), W, cy, 20, 100);
    bar_->name = "fine_bar";
    bar_->setFillColor(1, 1, 1);
    bar_->alpha = 0.3;

    engine::SheetOptions o;
    o.frameWidth = 998;
    o.frameHeight = 198;
    o.numFrames = 3;
    o.border = 1;
    engine::Sequence open;
    open.name = "open";
    open.frames = {1, 2, 3};
    open.time = 1000;
    open.loopCount = 1;
    train_ = engine::newSprite(back().get(), engine::ImageSheet::load("img/metro.png", o), {open});
    train_->name = "fine_train";
    train_->x = cx;
    train_->y = cy;
    train_->rotation = kTrainTilt;
    train_->setFillColor(0.5);
    running_ = true;

    detective_ = personaggi::createDetective();
    back()->insert(detective_);
    detective_->x = cx;
    detective_->rotation = kTrainTilt;
    util::SetItemYToBottom(detective_.get(), train_.get(), -detective_->height() / 2);
    playSequence(detective_, "stay");
    detective_->xScale = detective_->yScale = 2;
    detective_->setFillColor(0.01);  // a silhouette against the window

    swing();
    util::playSoundEffect("train", -1, 0.25);
}

// The train rocks from side to side while it runs, a streak of light passing on each swing.
void EndScene::swing() {
    if (isDestroyed() || !train_) return;
    if (!running_) {
        train_->rotation = 0;
        return;
    }
    ++swings_;
    bar_->x = engine::contentWidth() + 50;
    const double target = train_->rotation > 0 ? -kTrainTilt : kTrainTilt;
    engine::TweenOptions flip;
    flip.onComplete = [this] { swing(); };
    engine::transitions().to(train_, {{"rotation", target}}, flip);
    engine::transitions().to(detective_, {{"rotation", target}});
    engine::transitions().to(bar_, {{"x", -10}});
}

void EndScene::arrive() {
    const double W = engine::contentWidth(), cx = engine::centerX();
    platform_ = util::createNewImage("img/metroBg.png", 0, engine::centerY(), nullptr);
    back()->insert(0, platform_);  // behind everything
    platform_->name = "fine_platform";
    platform_->x = W + platform_->width();
    engine::transitions().to(platform_, {{"x", cx}});

    running_ = false;
    train_->setSequence("open");
    train_->play();

    playSequence(detective_, "walk");
    engine::TweenOptions walk;
    walk.time = 2000;
    walk.onComplete = [this] { clearTrain(); };
    engine::transitions().to(detective_, {{"x", 50}}, walk);
    util::playSoundEffect("trainDoors", 0);
}

void EndScene::clearTrain() {
    if (trainCleared_) return;
    trainCleared_ = true;
    if (platform_) engine::transitions().cancel(platform_.get());
    if (detective_) engine::transitions().cancel(detective_.get());
    for (const engine::DisplayObjectPtr& o :
         std::initializer_list<engine::DisplayObjectPtr>{platform_, train_, detective_, bar_})
        if (o) o->isVisible = false;
    makeNewspaper();
}

void EndScene::makeNewspaper() {
    if (news_) return;
    ++newsMade_;
    news_ = util::createNewImage("img/news.png", engine::centerX(), engine::centerY(), back());
    news_->name = "fine_news";
    news_->rotation = -50;
    auto sepia = engine::makeFilter(engine::FilterKind::Sepia);
    sepia->setParam("intensity", 0.4);
    news_->setFilter(sepia);
    engine::TweenOptions grow;
    grow.time = 30000;
    engine::transitions().to(news_, {{"xScale", 3}, {"yScale", 3}, {"rotation", 720}, {"y", news_->y + 50}}, grow);
}

}  // namespace fineCap1

BRINDLEMOOR_SCENE(fineCap1::kScene, fineCap1::EndScene);
