// The top room "cap1_topRoom": the four entry states, the bedside table, the firefly and the beam.
#include "chapters/cap1/cap1_topRoom.h"

#include "chapters/cap1/cap1_props.h"
#include "engine/easing.h"
#include "engine/engine.h"
#include "play/fields.h"
#include "play/personaggi.h"
#include "shell/scene_registry.h"
#include "shell/util.h"
#include "shell/util_widgets.h"

namespace cap1 {

namespace {

using namespace lines;

// slideTable and nightSet share the slide distance, so at night the table stands where the slide
// left it.
constexpr double kTableSlide = 50, kTableSlideMs = 200, kRiseMs = 500;

}  // namespace

// The table's place before it is pushed. At night the hole is put here and Junior starts 20 units
// to its left, while the table itself stands 50 further right, at the centre.
double TopRoom::tableHomeX() const { return engine::centerX() - 50; }

std::shared_ptr<engine::ImageObject> TopRoom::onFloor(const std::string& path, const std::string& what, double x,
                                                      double dy) {
    auto img = standing(path, x, dy);
    img->name = "topRoom_" + what;
    return img;
}

void TopRoom::buildSet() {
    const double W = engine::contentWidth(), cx = engine::centerX(), cy = engine::centerY();
    // The looks counted on an earlier visit, as leaveByWindow stored them.
    count_ = kBedsideLooks.value();
    bagnoVisited_ = kBathroomVisited.isSet();
    // The order of the tests matters, since several can be true at once. The return from Tony wins
    // over the bathroom, and the bathroom over the balcony: coming in from the balcony with the
    // bathroom already visited gives AfterBathroom, with the window shut.
    if (kBackFromTony.isSet())
        state_ = EntryState::Night;
    else if (bagnoVisited_)
        state_ = EntryState::AfterBathroom;
    else if (cameFrom(kBalcony))
        state_ = EntryState::BackFromBalcony;
    else
        state_ = EntryState::Arrival;
    windowShut_ = state_ == EntryState::Night || state_ == EntryState::AfterBathroom;

    bg = image("img/holeBg.png", cx, cy);
    shelf_ = onFloor("img/mensola.png", "shelf", cx, -80);

    chandelier_ = util::createLampadario("on", cx, back(), bg);
    chandelier_->name = "topRoom_chandelier";
    chandelier_->play();

    door_ = onFloor("img/niceDoor.png", "door", W - 51, -10);
    window_ = onFloor("img/window.png", "window", 50, -30);
    curtain_ = makeCurtain(back(), window_->x, 0);
    util::SetItemYToBottom(curtain_.get(), bg.get(), -30);

    // Sets the skull 20 units in from the shelf's right end: a shelf at x 240 and 100 wide puts it
    // at 270.
    skull_ = image("img/skull.png", shelf_->x - 20 + shelf_->width() / 2, shelf_->y);
    skull_->name = "topRoom_skull";
    skull_->xScale = skull_->yScale = 1.2;
    bed_ = onFloor("img/bed.png", "bed", cx - 150, -10);
    bedside_ = onFloor("img/comodino.png", "bedside", tableHomeX(), 5);
    bedside_->xScale = bedside_->yScale = 0.5;
    anchor_ = onFloor("img/bucoAncora.png", "anchorHole", door_->x - door_->width(), -30);
}

void TopRoom::addHotspots() {
    doorSpot_ = examine(door_, play::lines::kLocked);
    doorSpot_->makeSound = [] { util::playDoorClosed(); };
    // A shut window gets no action, so in those two states the room can't be left this way.
    if (windowShut_)
        windowSpot_ = examine(window_, kWindowShut);
    else
        windowSpot_ = examine(window_, kOpenWindow, [this](util::Hotspot&) { leaveByWindow(); });
    skullSpot_ = examine(skull_, kSkull);
    bedSpot_ = examine(bed_, kBed);
    bedsideSpot_ = examine(bedside_, kBedside, [this](util::Hotspot& h) { lookAtBedside(h); });
    bedsideSpot_->makeSound = [] { util::playSoundEffect("drawer", 0); };
    anchorSpot_ = examine(anchor_, kAnchorHole);
}

// The older rules: each tap after the action button has acted runs the hotspot in reach again
// (see lookAtBedside), and a line of a run plays its sound.
play::TapRules TopRoom::tapRules() const {
    play::TapRules r = OlderFormRoom::tapRules();
    r.lineSound = true;
    return r;
}

void TopRoom::script() {
    endRunAfter(kBedroomArrival + 1);
    // Back after the bathroom with looks already counted: the draught is found at the next look.
    after(kBackInBedroom, [this] {
        // Does nothing on a plain return from the balcony, because draughtOnceBathed also asks for
        // the bathroom visit.
        endRun();
        draughtOnceBathed();
    });
    after(kSomethingGlows, [this] {
        endRun();
        placeFirefly();
    });
}

// Every tap with the bedside table in reach counts as a look at it; once the bathroom's curtain
// was pulled, a look finds the draught behind it, and the next pushes it aside.
void TopRoom::lookAtBedside(util::Hotspot& spot) {
    // The index is tested before this look can change it, so that finding the draught and pushing
    // the table take two looks. With the bathroom visited and no looks yet, the first look raises
    // the count to 1 and sets kDraught; the second slides the table, and slid_ then keeps the
    // draught from coming back.
    if (spot.index == kDraught) slideTable();
    ++count_;
    draughtOnceBathed();
}

void TopRoom::draughtOnceBathed() {
    // Three conditions must hold: the table hasn't moved, it was looked at at least once, and the
    // bathroom was visited. Calling this again while they hold changes nothing.
    if (slid_ || count_ <= 0 || !bagnoVisited_) return;
    bedsideSpot_->index = kDraught;
    bedsideSpot_->makeSound = nullptr;
}

personaggi::CharacterPtr TopRoom::createHero() {
    auto jr = personaggi::createYoungJr();
    personaggi::turn(jr);  // facing right
    return jr;
}

// Each state places Junior and picks the line to begin with; the shared startRun at the end speaks
// from there. hero must already exist, and the set too, since positions are taken from the window,
// the table and the floor.
void TopRoom::enter() {
    const double W = engine::contentWidth();
    switch (state_) {
        case EntryState::Night:
            hero->x = tableHomeX() - 20;
            util::SetItemYToBottom(hero.get(), bg.get(), -5);
            nightSet();
            cursor = kTonyGone;
            break;
        case EntryState::AfterBathroom:
        case EntryState::BackFromBalcony:
            hero->x = window_->x + 20;
            util::SetItemYToBottom(hero.get(), bg.get(), -5);
            hero->toFront();
            cursor = kBackInBedroom;
            break;
        case EntryState::Arrival: {
            // He climbs up through the floor.
            hero->toFront();
            hero->x = W - 150;
            const double top = util::calcBottom(hero.get(), bg.get()) - 5;
            // outBack carries him a little past the target before he settles. Unlike the other
            // states, this one sets no floor position first, so he rises from the height he was
            // created at.
            tween(hero, {{"y", top}, {"x", hero->x + 5}}, kRiseMs, {}, engine::easing::outBack);
            // The lit chandelier's glow: frames 2 and 1 flickering, twice its size.
            auto glow = makeGlow(back(), chandelier_->x, chandelier_->y, 0.1);
            glow->name = "topRoom_glow";
            glow->xScale = glow->yScale = 2;
            cursor = kBedroomArrival;
            break;
        }
    }
    startRun(cursor);
}

void TopRoom::nightSet() {
    // Marks the table as already pushed, which turns off both slideTable and draughtOnceBathed for
    // this visit.
    slid_ = true;
    chandelier_->setSequence("off");
    chandelier_->pause();
    hole_ = util::createNewImage("img/holeInside.png", tableHomeX(), 0, nullptr);  // slipped in behind the table
    // Taking the table's own index puts the hole directly beneath it in the drawing order.
    // Appended at the end it would cover the table. At night the hole gets no hotspot, so there is
    // no second way in to Tony.
    back()->insert(back()->indexOf(bedside_.get()), hole_);
    hole_->name = "topRoom_hole";
    util::SetItemYToBottom(hole_.get(), bg.get(), -5);
    hole_->xScale = -0.5;
    hole_->yScale = 0.5;
    bedside_->x = tableHomeX() + kTableSlide;

    // Tints what is in both groups at this moment, so anything that must keep its own colour has
    // to be added after the loop. Junior is left out here and gets a slightly lighter tint below,
    // which keeps him visible against the set.
    for (const auto& group : {back(), front()})
        for (const auto& obj : group->children())
            if (obj != alert && obj != hero) obj->setFillColor(0.5, 0.3, 0.6);
    hero->setFillColor(0.55, 0.42, 0.67);
    hero->toFront();

    // The beam that leads to Tommy's room keeps its own yellow.
    beam_ = makeSideBeam(back(), engine::contentWidth() - 20, bg->y + 50);
    beam_->name = "topRoom_beam";
    beam_->yScale = 0.5;
    beamSpot_ = examine(beam_, kSoupBeam, [this](util::Hotspot&) { leaveTo(kTommyRoom); });
    util::setTheme(util::amb_ghostly);
}

// Runs once per visit. The hole is placed at the table's x before the tween starts, so it stays
// behind at the old spot while the table moves 50 units to the right.
void TopRoom::slideTable() {
    if (slid_) return;
    slid_ = true;
    hole_ = util::createNewImage("img/holeInside.png", bedside_->x, 0, nullptr);
    back()->insert(back()->indexOf(bedside_.get()), hole_);
    hole_->name = "topRoom_hole";
    util::SetItemYToBottom(hole_.get(), bg.get(), -5);
    hole_->xScale = -0.5;
    hole_->yScale = 0.5;
    holeSpot_ = examine(hole_, kHoleBehindTable, [this](util::Hotspot&) { leaveTo(kTonyRoom); });
    hero->toFront();
    tween(bedside_, {{"x", bedside_->x + kTableSlide}}, kTableSlideMs);
    // Back to the ordinary line, so that later looks no longer ask for a push.
    bedsideSpot_->index = kBedside;
    util::playSoundEffect("comodino", 0);
}

void TopRoom::placeFirefly() {
    firefly_ = sprite("img/lucciola.png", {engine::seq("walk", engine::concat(engine::hold(1, 15), {2, 3, 4, 5}), 2000)},
                      skull_->x, skull_->y, front());
    firefly_->name = "topRoom_firefly";
    firefly_->xScale = firefly_->yScale = 0.5;
    firefly_->alpha = 0.25;
    firefly_->setSequence("walk");
    firefly_->play();
    firefly_->toFront();
    fireflySpot_ = examine(firefly_, kFirefly);
    // The skull's hotspot goes through three stages: kSkull, then kSkullWithFirefly with an
    // action, then kSkullAlone without one.
    skullSpot_->index = kSkullWithFirefly;
    skullSpot_->action = [this](util::Hotspot&) { fireflyFlies(); };
}

void TopRoom::fireflyFlies() {
    play::setNumber(firefly_, "deltaX", 50);
    util::moveAnimal(firefly_);
    skullSpot_->index = kSkullAlone;
    // Clearing the action makes the flight happen only once.
    skullSpot_->action = nullptr;
}

void TopRoom::leaveByWindow() {
    // Saved before leaving, because count_ lives only as long as this room object and buildSet
    // reads the stored value next time. The way through the hole doesn't save it: after Tony the
    // room opens at night, where the count no longer matters.
    kBedsideLooks.set(count_);
    leaveTo(kBalcony);
}

void TopRoom::teardown() { util::stopAmbient(); }

}  // namespace cap1

BRINDLEMOOR_SCENE(cap1::kTopRoom.name, cap1::TopRoom);
