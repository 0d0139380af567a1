// The end scene "fineCap1": the crime scene in sepia, the train, the newspaper, the hospital.
#include "chapters/cap1/fineCap1.h"

#include "engine/engine.h"
#include "engine/filter.h"
#include "play/fields.h"
#include "shell/scene_registry.h"
#include "shell/util.h"
#include "shell/util_widgets.h"

namespace cap1 {

namespace {

using namespace lines;

// In degrees. The swing flips between this value and its negative, so a full swing covers 1
// degree.
constexpr double kTrainTilt = 0.5;

}  // namespace

// The house stays for the whole scene: boardTrain() only fades it to alpha 0, and the closing line
// brings the same object back.
void EndScene::buildSet() {
    house_ = image("img/houseCrime.png", engine::centerX(), engine::centerY());
    house_->name = "fine_house";
    bg = house_;
    cop_ = personaggi::createCop(engine::centerX(), util::bottom() - 30, back());
}

std::string EndScene::theme() const { return util::theme_mainFlute; }

// Each picture changes as the line that tells of it comes up; the tap after 265 opens chapter 2.
void EndScene::script() {
    before(kNeverForgot, [this] { crimeFades(); });
    before(kTwentyYears, [this] { boardTrain(); });
    before(kStation, [this] { arrive(); });
    // The detective's walk in arrive() also ends in clearTrain(), so this matters when the line
    // comes up before he has finished walking.
    before(kGazette, [this] { clearTrain(); });
    before(kPageNine, [this] {
        if (news_) news_->isVisible = false;
        hospital_ = image("img/hospital.png", engine::centerX(), engine::centerY());
        hospital_->name = "fine_hospital";
    });
    // Alpha has to be set back to 1 as well, because boardTrain() took it to 0. The sepia filter
    // from crimeFades() is still on the picture.
    before(kHouseStillStanding, [this] {
        if (hospital_) hospital_->isVisible = false;
        house_->isVisible = true;
        house_->alpha = 1;
    });
}

void EndScene::crimeFades() {
    tween(cop_, {{"alpha", 0}}, 1000);
    auto sepia = engine::makeFilter(engine::FilterKind::Sepia);
    // Starts at 0 so that the colours drain gradually instead of jumping to sepia.
    sepia->setParam("intensity", 0);
    house_->setFilter(sepia);
    tween(sepia, {{"intensity", 1}}, 5000);
}

void EndScene::boardTrain() {
    const double W = engine::contentWidth(), cx = engine::centerX(), cy = engine::centerY();
    tween(house_, {{"alpha", 0}}, 500);

    bar_ = engine::newRect(back().get(), W, cy, 20, 100);
    bar_->name = "fine_bar";
    bar_->setFillColor(1, 1, 1);
    bar_->alpha = 0.3;

    train_ = sprite("img/metro.png", {engine::seq("open", {1, 2, 3}, 1000, 1)}, cx, cy);
    train_->name = "fine_train";
    train_->rotation = kTrainTilt;
    train_->setFillColor(0.5);
    // Must be set before swing() is called, since swing() levels the train and stops when it is
    // false.
    running_ = true;

    detective_ = personaggi::createDetective();
    back()->insert(detective_);
    detective_->x = cx;
    detective_->rotation = kTrainTilt;
    util::SetItemYToBottom(detective_.get(), train_.get(), -detective_->height() / 2);
    play::playSequence(detective_, "stay");
    detective_->xScale = detective_->yScale = 2;
    detective_->setFillColor(0.01);  // a silhouette against the window

    swing();
    util::playSoundEffect("train", -1, 0.25);
}

// The train rocks from side to side while it runs, a streak of light passing on each swing.
void EndScene::swing() {
    // Each call starts one 500 ms swing, and the end of the train's tween calls swing() again, so
    // the loop lasts until this check or the next one ends it.
    if (isDestroyed() || !train_) return;
    if (!running_) {
        train_->rotation = 0;
        return;
    }
    ++swings_;
    bar_->x = engine::contentWidth() + 50;
    // Boarding leaves the train at 0.5, so the first target is -0.5, the next 0.5, and so on.
    const double target = train_->rotation > 0 ? -kTrainTilt : kTrainTilt;
    tween(train_, {{"rotation", target}}, 500, [this] { swing(); });
    tween(detective_, {{"rotation", target}}, 500);
    tween(bar_, {{"x", -10}}, 500);
}

void EndScene::arrive() {
    const double W = engine::contentWidth(), cx = engine::centerX();
    platform_ = util::createNewImage("img/metroBg.png", 0, engine::centerY(), nullptr);
    back()->insert(0, platform_);  // behind everything
    platform_->name = "fine_platform";
    platform_->x = W + platform_->width();
    tween(platform_, {{"x", cx}}, 500);

    // The swing under way still finishes, up to 500 ms; the call after it sets the train level and
    // starts no other.
    running_ = false;
    train_->setSequence("open");
    train_->play();

    play::playSequence(detective_, "walk");
    tween(detective_, {{"x", 50}}, 2000, [this] { clearTrain(); });
    util::playSoundEffect("trainDoors", 0);
}

// Reached from the end of the detective's walk or from the newspaper line, whichever comes first;
// the flag makes the later call do nothing. Cancelling his tweens also keeps the walk from running
// on once he is hidden.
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
    news_ = image("img/news.png", engine::centerX(), engine::centerY());
    news_->name = "fine_news";
    news_->rotation = -50;
    auto sepia = engine::makeFilter(engine::FilterKind::Sepia);
    sepia->setParam("intensity", 0.4);
    news_->setFilter(sepia);
    // From -50 to 720 is 770 degrees, a little over two turns in 30 s, and 720 leaves the page
    // upright.
    tween(news_, {{"xScale", 3}, {"yScale", 3}, {"rotation", 720}, {"y", news_->y + 50}}, 30000);
}

}  // namespace cap1

BRINDLEMOOR_SCENE(cap1::kEnd.name, cap1::EndScene);
