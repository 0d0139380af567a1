// The top room "cap1_topRoom": the four entry states, the bedside table, the firefly and the beam.
#include "chapters/cap1/cap1_topRoom.h"

#include "chapters/cap1/cap1_common.h"
#include "engine/easing.h"
#include "engine/engine.h"
#include "engine/transition.h"
#include "play/catalogue.h"
#include "play/fields.h"
#include "play/personaggi.h"
#include "play/storyboard.h"
#include "shell/scene_registry.h"
#include "shell/util.h"
#include "shell/util_widgets.h"

namespace cap1_topRoom {

namespace {

constexpr int kArrivalLine = 168, kBackLine = 211, kNightLine = 200;
constexpr int kWindowComment = 170, kWindowShutComment = 207;
constexpr int kBedsideComment = 172, kDraughtComment = 175, kHoleComment = 176;
constexpr int kSkullComment = 177, kSkullFireflyComment = 204, kSkullAloneComment = 206;
constexpr int kFireflyComment = 180, kBeamComment = 181;
constexpr double kTableSlide = 50, kTableSlideMs = 200, kRiseMs = 500;

}  // namespace

TopRoom* live() {
    if (!engine::Engine::exists()) return nullptr;
    return dynamic_cast<TopRoom*>(engine::scenes().current());
}

double TopRoom::tableHomeX() const { return engine::centerX() - 50; }

std::shared_ptr<engine::ImageObject> TopRoom::onFloor(const std::string& path, const std::string& what, double x,
                                                      double dy) {
    auto img = util::createNewImage(path, x, 0, back());
    img->name = "topRoom_" + what;
    util::SetItemYToBottom(img.get(), bg.get(), dy);
    return img;
}

void TopRoom::buildSet() {
    const double W = engine::contentWidth(), cx = engine::centerX(), cy = engine::centerY();
    count_ = cap1::savedCount("comodinoCount");
    bagnoVisited_ = cap1::savedFlag("bagnoVisited");
    if (cap1::savedFlag("backFromTony"))
        state_ = EntryState::Night;
    else if (bagnoVisited_)
        state_ = EntryState::AfterBathroom;
    else if (prev == "cap1_balcone")
        state_ = EntryState::BackFromBalcony;
    else
        state_ = EntryState::Arrival;
    windowShut_ = state_ == EntryState::Night || state_ == EntryState::AfterBathroom;

    bg = util::createNewImage("img/holeBg.png", cx, cy, back());
    shelf_ = onFloor("img/mensola.png", "shelf", cx, -80);

    chandelier_ = util::createLampadario("on", cx, back(), bg);
    chandelier_->name = "topRoom_chandelier";
    chandelier_->play();

    door_ = onFloor("img/niceDoor.png", "door", W - 51, -10);
    window_ = onFloor("img/window.png", "window", 50, -30);
    curtain_ = cap1::makeCurtain(back(), window_->x, 0);
    util::SetItemYToBottom(curtain_.get(), bg.get(), -30);

    skull_ = util::createNewImage("img/skull.png", shelf_->x - 20 + shelf_->width() / 2, shelf_->y, back());
    skull_->name = "topRoom_skull";
    skull_->xScale = skull_->yScale = 1.2;
    bed_ = onFloor("img/bed.png", "bed", cx - 150, -10);
    bedside_ = onFloor("img/comodino.png", "bedside", tableHomeX(), 5);
    bedside_->xScale = bedside_->yScale = 0.5;
    anchor_ = onFloor("img/bucoAncora.png", "anchorHole", door_->x - door_->width(), -30);
}

void TopRoom::addHotspots() {
    doorSpot_ = examine(door_, 56);
    doorSpot_->makeSound = [] { util::playDoorClosed(); };
    if (windowShut_)
        windowSpot_ = examine(window_, kWindowShutComment);
    else
        windowSpot_ = examine(window_, kWindowComment, [this](util::Hotspot&) { leaveByWindow(); });
    skullSpot_ = examine(skull_, kSkullComment);
    bedSpot_ = examine(bed_, 171);
    bedsideSpot_ = examine(bedside_, kBedsideComment);
    bedsideSpot_->makeSound = [] { util::playSoundEffect("drawer", 0); };
    anchorSpot_ = examine(anchor_, 173);
}

personaggi::CharacterPtr TopRoom::createHero() {
    auto jr = personaggi::createYoungJr();
    personaggi::turn(jr);  // facing right
    return jr;
}

void TopRoom::enter() {
    const double W = engine::contentWidth();
    switch (state_) {
        case EntryState::Night:
            hero->x = tableHomeX() - 20;
            util::SetItemYToBottom(hero.get(), bg.get(), -5);
            nightSet();
            cursor = kNightLine;
            break;
        case EntryState::AfterBathroom:
        case EntryState::BackFromBalcony:
            hero->x = window_->x + 20;
            util::SetItemYToBottom(hero.get(), bg.get(), -5);
            hero->toFront();
            cursor = kBackLine;
            break;
        case EntryState::Arrival: {
            // He climbs up through the floor.
            hero->toFront();
            hero->x = W - 150;
            const double top = util::calcBottom(hero.get(), bg.get()) - 5;
            engine::TweenOptions rise;
            rise.time = kRiseMs;
            rise.easing = engine::easing::outBack;
            engine::transitions().to(hero, {{"y", top}, {"x", hero->x + 5}}, rise);
            // The lit chandelier's glow: frames 2 and 1 flickering, twice its size.
            auto glow = cap1::makeGlow(back(), chandelier_->x, chandelier_->y, 0.1);
            glow->name = "topRoom_glow";
            glow->xScale = glow->yScale = 2;
            cursor = kArrivalLine;
            break;
        }
    }
    startRun(cursor);
}

void TopRoom::nightSet() {
    slid_ = true;
    chandelier_->setSequence("off");
    chandelier_->pause();
    hole_ = util::createNewImage("img/holeInside.png", tableHomeX(), 0, nullptr);
    back()->insert(back()->indexOf(bedside_.get()), hole_);
    hole_->name = "topRoom_hole";
    util::SetItemYToBottom(hole_.get(), bg.get(), -5);
    hole_->xScale = -0.5;
    hole_->yScale = 0.5;
    bedside_->x = tableHomeX() + kTableSlide;

    for (const auto& group : {back(), front()})
        for (const auto& obj : group->children())
            if (obj != alert && obj != hero) obj->setFillColor(0.5, 0.3, 0.6);
    hero->setFillColor(0.55, 0.42, 0.67);
    hero->toFront();

    // The beam that leads to Tommy's room keeps its own yellow.
    beam_ = cap1::makeSideBeam(back(), engine::contentWidth() - 20, bg->y + 50);
    beam_->name = "topRoom_beam";
    beam_->yScale = 0.5;
    beamSpot_ = examine(beam_, kBeamComment, [this](util::Hotspot&) { leaveTo("cap1_tommy"); });
    util::setTheme(util::amb_ghostly);
}

void TopRoom::onTap() {
    if (!storyboard::tapEnabled()) return;
    if (!storyboard::narrationOn) {
        storyboard::clean();
        return;
    }
    cursorRules();
    if (isDestroyed() || isLeaving()) return;
    util::HotspotPtr focused = storyboard::focusedItem;
    if (storyboard::pickit && focused) {
        if (focused->index == kDraughtComment) slideTable();
        if (focused->action) {
            auto action = focused->action;  // the action may replace itself (the skull's)
            action(*focused);
            if (isDestroyed() || isLeaving()) return;
        }
        if (focused == bedsideSpot_) ++count_;
    }
    // Once the curtain was pulled, a look at the table (now or on an earlier visit) finds the draught.
    if (!slid_ && count_ > 0 && bagnoVisited_) {
        bedsideSpot_->index = kDraughtComment;
        bedsideSpot_->makeSound = nullptr;
    }
}

void TopRoom::cursorRules() {
    if (cursor <= 0 || cursor == kArrivalLine + 2 || cursor == kBackLine + 1) {
        endRun();
        return;
    }
    if (cursor == kNightLine + 4) {
        endRun();
        placeFirefly();
        return;
    }
    sayNext();
    util::HotspotPtr focused = storyboard::focusedItem;
    if (storyboard::pickit && focused && focused->makeSound) focused->makeSound();
}

void TopRoom::slideTable() {
    if (slid_) return;
    slid_ = true;
    hole_ = util::createNewImage("img/holeInside.png", bedside_->x, 0, nullptr);
    back()->insert(back()->indexOf(bedside_.get()), hole_);
    hole_->name = "topRoom_hole";
    util::SetItemYToBottom(hole_.get(), bg.get(), -5);
    hole_->xScale = -0.5;
    hole_->yScale = 0.5;
    holeSpot_ = examine(hole_, kHoleComment, [this](util::Hotspot&) { leaveTo("cap1_tony"); });
    hero->toFront();
    engine::TweenOptions opt;
    opt.time = kTableSlideMs;
    engine::transitions().to(bedside_, {{"x", bedside_->x + kTableSlide}}, opt);
    bedsideSpot_->index = kBedsideComment;
    util::playSoundEffect("comodino", 0);
}

void TopRoom::placeFirefly() {
    firefly_ = cap1::sheetSprite(front(), "img/lucciola.png", {128, 128, 5},
                                 {cap1::seq("walk", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 3, 4, 5}, 2000)});
    firefly_->name = "topRoom_firefly";
    firefly_->x = skull_->x;
    firefly_->y = skull_->y;
    firefly_->xScale = firefly_->yScale = 0.5;
    firefly_->alpha = 0.25;
    firefly_->setSequence("walk");
    firefly_->play();
    firefly_->toFront();
    fireflySpot_ = examine(firefly_, kFireflyComment);
    skullSpot_->index = kSkullFireflyComment;
    skullSpot_->action = [this](util::Hotspot&) { fireflyFlies(); };
}

void TopRoom::fireflyFlies() {
    play::setNumber(firefly_, "deltaX", 50);
    util::moveAnimal(firefly_);
    skullSpot_->index = kSkullAloneComment;
    skullSpot_->action = nullptr;
}

void TopRoom::leaveByWindow() {
    util::setVar("comodinoCount", count_);
    leaveTo("cap1_balcone");
}

void TopRoom::teardown() { util::stopAmbient(); }

}  // namespace cap1_topRoom

BRINDLEMOOR_SCENE(cap1_topRoom::kScene, cap1_topRoom::TopRoom);
