// The bathroom "cap1_bagno", reached from the balcony's left window. Pulling the shower curtain
// sets "bagnoVisited": from then on the top room's window stays shut and its bedside table can be
// pushed aside.
#include "chapters/cap1/cap1_bagno.h"

#include "engine/engine.h"
#include "play/fields.h"
#include "shell/scene_registry.h"
#include "shell/util.h"
#include "shell/util_widgets.h"

namespace cap1 {

namespace {

using namespace lines;

constexpr double kCurtainSlide = 80, kCurtainMs = 500;

}  // namespace

// A thing of the bathroom standing dy above the floor, greyed to half like the room.
std::shared_ptr<engine::ImageObject> Bathroom::onFloor(const std::string& path, const std::string& what, double x,
                                                       double dy) {
    auto img = standing(path, x, dy);
    img->name = "bagno_" + what;
    img->setFillColor(0.5);
    return img;
}

void Bathroom::buildSet() {
    const double W = engine::contentWidth(), cx = engine::centerX(), cy = engine::centerY();
    visitedAtStart_ = kBathroomVisited.isSet();

    bg = image("img/bagno.png", cx, cy);
    util::createDarkAtmosphere(bg, back());

    window_ = onFloor("img/window.png", "window", W - 100, -30);
    door_ = onFloor("img/niceDoor.png", "door", W - 20, 0);
    tub_ = onFloor("img/vasca.png", "tub", 47, 0);
    bidet_ = onFloor("img/bidet.png", "bidet", tub_->x + 70, 0);
    toilet_ = onFloor("img/water.png", "toilet", bidet_->x + 30, 0);
    sink_ = onFloor("img/lavelloRotto.png", "sink", toilet_->x + 40, 0);
    radiator_ = onFloor("img/calorifero.png", "radiator", window_->x - 100, 0);

    // The shower curtain stands on the tub, in full colour.
    curtain_ = image("img/tendaDoccia.png", tub_->x, 0);
    curtain_->name = "bagno_curtain";
    curtain_->y = tub_->y + tub_->height() / 2 - curtain_->height() / 2;
    if (visitedAtStart_) curtain_->x -= kCurtainSlide;

    // A spider walks its rectangle on the wall.
    spider_ = sprite("img/spider.png", {engine::bounce("walk", {1, 2}, 300)}, cx, cy - 20);
    spider_->name = "spider";
    spider_->xScale = spider_->yScale = 0.5;
    play::setFlag(spider_, "doRotate");
    spider_->setSequence("walk");
    spider_->play();
    util::moveAnimal(spider_);
}

void Bathroom::addHotspots() {
    windowSpot_ = examine(window_, kOpenWindow, [this](util::Hotspot&) { leaveTo(kBalcony); });
    doorSpot_ = examine(door_, play::lines::kLocked);
    doorSpot_->makeSound = [] { util::playDoorClosed(); };
    tubSpot_ = examine(tub_, visitedAtStart_ ? kTubPulled : kTub, [this](util::Hotspot&) { pullCurtain(); });
    examine(bidet_, kBidet);
    examine(toilet_, kToilet);
    sinkSpot_ = examine(sink_, kSink);
    sinkSpot_->makeSound = [] { util::playSoundEffect("sinkBroken", 0); };
    examine(radiator_, kRadiator);
}

double Bathroom::heroX() const { return engine::contentWidth() - 100 - 20; }

std::string Bathroom::theme() const { return util::amb_ghostly; }

play::Room::Ambience Bathroom::ambience() const { return {"mice", 0.15}; }

void Bathroom::pullCurtain() {
    if (visitedAtStart_ || pulled_) return;
    pulled_ = true;
    kBathroomVisited.set();
    tween(curtain_, {{"x", curtain_->x - kCurtainSlide}}, kCurtainMs);
    tubSpot_->index = kTubPulled;
    util::playSoundEffect("psycho", 0);
}

}  // namespace cap1

BRINDLEMOOR_SCENE(cap1::kBathroom.name, cap1::Bathroom);
