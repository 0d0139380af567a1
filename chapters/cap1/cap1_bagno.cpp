// The bathroom "cap1_bagno", reached from the balcony's left window. Pulling the shower curtain
// sets "bagnoVisited": from then on the top room's window stays shut and its bedside table can be
// pushed aside.
#include "chapters/cap1/cap1_bagno.h"

#include "chapters/cap1/cap1_common.h"
#include "engine/engine.h"
#include "engine/transition.h"
#include "play/catalogue.h"
#include "play/fields.h"
#include "play/storyboard.h"
#include "shell/scene_registry.h"
#include "shell/util.h"
#include "shell/util_widgets.h"

namespace cap1_bagno {

namespace {

constexpr int kFirstLine = 213;
constexpr int kTubComment = 214, kTubPulledComment = 226;
constexpr double kCurtainSlide = 80, kCurtainMs = 500;

}  // namespace

Bathroom* live() {
    if (!engine::Engine::exists()) return nullptr;
    return dynamic_cast<Bathroom*>(engine::scenes().current());
}

// A thing of the bathroom standing dy above the floor, greyed to half like the room.
std::shared_ptr<engine::ImageObject> Bathroom::onFloor(const std::string& path, const std::string& what, double x,
                                                       double dy) {
    auto img = util::createNewImage(path, x, 0, back());
    img->name = "bagno_" + what;
    util::SetItemYToBottom(img.get(), bg.get(), dy);
    img->setFillColor(0.5);
    return img;
}

void Bathroom::buildSet() {
    const double W = engine::contentWidth(), cx = engine::centerX(), cy = engine::centerY();
    visitedAtStart_ = cap1::savedFlag("bagnoVisited");

    bg = util::createNewImage("img/bagno.png", cx, cy, back());
    util::createDarkAtmosphere(bg, back());

    window_ = onFloor("img/window.png", "window", W - 100, -30);
    door_ = onFloor("img/niceDoor.png", "door", W - 20, 0);
    tub_ = onFloor("img/vasca.png", "tub", 47, 0);
    bidet_ = onFloor("img/bidet.png", "bidet", tub_->x + 70, 0);
    toilet_ = onFloor("img/water.png", "toilet", bidet_->x + 30, 0);
    sink_ = onFloor("img/lavelloRotto.png", "sink", toilet_->x + 40, 0);
    radiator_ = onFloor("img/calorifero.png", "radiator", window_->x - 100, 0);

    // The shower curtain stands on the tub, in full colour.
    curtain_ = util::createNewImage("img/tendaDoccia.png", tub_->x, 0, back());
    curtain_->name = "bagno_curtain";
    curtain_->y = tub_->y + tub_->height() / 2 - curtain_->height() / 2;
    if (visitedAtStart_) curtain_->x -= kCurtainSlide;

    // A spider walks its rectangle on the wall.
    engine::SheetOptions o;
    o.frameWidth = 64;
    o.frameHeight = 64;
    o.numFrames = 2;
    engine::Sequence walk;
    walk.name = "walk";
    walk.frames = {1, 2};
    walk.time = 300;
    walk.loopDirection = engine::LoopDirection::Bounce;
    spider_ = engine::newSprite(back().get(), engine::ImageSheet::load("img/spider.png", o), {walk});
    spider_->name = "spider";
    spider_->x = cx;
    spider_->y = cy - 20;
    spider_->xScale = spider_->yScale = 0.5;
    play::setFlag(spider_, "doRotate");
    spider_->setSequence("walk");
    spider_->play();
    util::moveAnimal(spider_);
}

void Bathroom::addHotspots() {
    windowSpot_ = examine(window_, 170, [this](util::Hotspot&) { leaveTo("cap1_balcone"); });
    doorSpot_ = examine(door_, 56);
    doorSpot_->makeSound = [] { util::playDoorClosed(); };
    tubSpot_ = examine(tub_, visitedAtStart_ ? kTubPulledComment : kTubComment, [this](util::Hotspot&) { pullCurtain(); });
    examine(bidet_, 215);
    examine(toilet_, 216);
    sinkSpot_ = examine(sink_, 217);
    sinkSpot_->makeSound = [] { util::playSoundEffect("sinkBroken", 0); };
    examine(radiator_, 218);
    endRunAt(kFirstLine + 1);
}

personaggi::CharacterPtr Bathroom::createHero() { return personaggi::createYoungJr(); }

double Bathroom::heroX() const { return engine::contentWidth() - 100 - 20; }

std::string Bathroom::theme() const { return util::amb_ghostly; }

play::Room::Ambience Bathroom::ambience() const { return {"mice", 0.15}; }

void Bathroom::pullCurtain() {
    if (visitedAtStart_ || pulled_) return;
    pulled_ = true;
    util::setVar("bagnoVisited", true);
    engine::TweenOptions opt;
    opt.time = kCurtainMs;
    engine::transitions().to(curtain_, {{"x", curtain_->x - kCurtainSlide}}, opt);
    tubSpot_->index = kTubPulledComment;
    util::playSoundEffect("psycho", 0);
}

}  // namespace cap1_bagno

BRINDLEMOOR_SCENE(cap1_bagno::kScene, cap1_bagno::Bathroom);
