// The bike race "cap4_bikeRunGame": the turned arrows move young Junior up and down the road.
#include "chapters/cap4/cap4_bikeRunGame.h"

#include <cmath>
#include <cstdio>

#include "engine/engine.h"
#include "play/fields.h"
#include "play/walker.h"
#include "shell/achievements.h"
#include "shell/scene_registry.h"
#include "shell/util.h"
#include "shell/util_props.h"
#include "shell/util_widgets.h"
#include "text/conversation.h"

namespace cap4 {

namespace {

using namespace lines;

// The shadow lies under his wheels, at his feet; its bounds are his moved down by the same, so that
// it never falls out of step with him.
constexpr double kShadowBelowFeet = 0;
constexpr double kShadowHeight = 5, kShadowCorner = 5;

// The oncoming cars: their x, velocity and picture.
struct Oncoming {
    double x, velocity;
    const char* picture;
};
// These velocities are negative and come on top of the road's own scroll, so the first car closes
// in by kRoadStep + 5 units a frame. The picture is the name of a sequence on the shared car
// sheet, not a file.
constexpr Oncoming kOncoming[] = {{10000, -5, "1"}, {15000, -6, "2"}, {20000, -7, "3"}};
constexpr double kSameWayX[] = {500, 1200, 2000};
const char* const kCarPictures[] = {"1", "2", "3"};
constexpr double kSameWayAboveLane9 = 30;

// The friends: who, where and how fast.
struct Friend {
    personaggi::CharacterPtr (*create)();
    const char* name;
    double x, velocity;
    int line;
};

// The absolute value matters for mirrored figures: an oncoming car has xScale -1, and a negative
// half-width would turn the test in hits() inside out, so that it could not match.
double widthOf(const engine::DisplayObject& o) { return o.width() * std::abs(o.xScale); }
double heightOf(const engine::DisplayObject& o) { return o.height() * std::abs(o.yScale); }

// One sheet holds the three cars, four frames apiece. The sequence names must match the pictures
// in kOncoming and kCarPictures, since addCar plays them by name.
std::vector<engine::Sequence> carSequences() {
    return {engine::seq("1", engine::range(1, 4), 1000), engine::seq("2", engine::range(5, 8), 1000),
            engine::seq("3", engine::range(9, 12), 1000)};
}

}  // namespace

// Lanes are counted down the screen from its centre. Lane 0 is the centre line itself, where the
// oncoming cars drive; the rows of obstacles use lanes 1 to 9.
double laneY(int n) { return engine::centerY() + kLaneStep * n; }

const std::vector<RoadRow>& roadRows() {
    // Lane, kind, offset along the road, and whether easy mode keeps the row. layRoad repeats a
    // row five times, 1500 apart: lane 3 with offset 300 gives holes at 1800, 3300, 4800, 6300 and
    // 7800. Easy mode keeps the first five rows, so 25 obstacles instead of 50.
    static const std::vector<RoadRow> rows = {
        {1, "tombino", 0, true},         {3, "bucaStradale", 300, true},  {5, "tombino", 600, true},
        {7, "bucaStradale", 900, true},  {9, "tombino", 1200, true},      {2, "bucaStradale", 150, false},
        {4, "bucaStradale", 450, false}, {6, "bucaStradale", 750, false}, {8, "bucaStradale", 1050, false},
        {5, "bucaStradale", 1350, false},
    };
    return rows;
}

// ---- The town ---------------------------------------------------------------------------------------------

engine::GroupPtr BikeRun::buildTownA() {
    auto g = newLayer();
    g->name = "townA";
    bg = util::createTownStrip(g, false);
    bg->name = "town";
    return g;
}

engine::GroupPtr BikeRun::buildTownB() {
    auto g = newLayer();
    g->name = "townB";
    util::createTownStrip(g, true);
    return g;
}

// ---- The road ---------------------------------------------------------------------------------------------

RoadThingPtr BikeRun::addThing(const std::string& kind, int lane, double x, double y, const engine::GroupPtr& layer) {
    auto t = std::make_shared<RoadThing>();
    t->kind = kind;
    t->lane = lane;
    t->obj = image("img/" + kind + ".png", x, y, layer);
    t->obj->name = kind;
    road_.push_back(t);
    return t;
}

RoadThingPtr BikeRun::addCar(const std::string& kind, const std::string& picture, double x, double y, double velocity,
                             const engine::GroupPtr& layer) {
    auto t = std::make_shared<RoadThing>();
    t->kind = kind;
    t->velocity = velocity;
    auto car = sprite("img/car.png", carSequences(), x, y, layer);
    car->name = kind;
    play::playSequence(car, picture);
    if (kind == "Crazy") car->xScale = -1;
    t->obj = car;
    road_.push_back(t);
    // Listed here as well as in road_ so that crash() can pause its animation.
    animated_.push_back(car);
    return t;
}

void BikeRun::layRoad() {
    const bool easy = util::easyMode();
    for (const RoadRow& row : roadRows()) {
        if (easy && !row.easy) continue;
        for (int i = 1; i <= 5; ++i) addThing(row.kind, row.lane, 1500.0 * i + row.offset, laneY(row.lane), playLayer_);
    }
    if (!easy)
        for (const Oncoming& o : kOncoming) addCar("Crazy", o.picture, o.x, laneY(0), o.velocity, playLayer_);
    addThing("rampa", 5, kRampX, laneY(5), playLayer_);
    // A hole in each lane at the same x, so changing lane is no way round: the ramp in lane 5 gets
    // him past, because everyFrame skips the hit test once jumping_ is set.
    for (int lane = 1; lane <= kLanes; ++lane) addThing("bucaStradale", lane, kWallX, laneY(lane), playLayer_);
    // These go into the top layer, so they are drawn in front of the rider and his friends.
    for (size_t i = 0; i < 3; ++i)
        addCar("car", kCarPictures[i], kSameWayX[i], laneY(kLanes) - kSameWayAboveLane9, kCarVelocity, topLayer_);
}

// ---- The rider, his shadow and his friends ------------------------------------------------------------------

void BikeRun::makeRider() {
    rider_ = personaggi::createYoungJr();
    playLayer_->insert(rider_);
    rider_->x = engine::centerX();
    rider_->y = laneY(2);
    personaggi::turn(rider_);
    play::playSequence(rider_, "bike");
    play::setFlag(rider_, "walking");  // a line he says never switches him to talking
    for (const char* f : {"stay", "verticalController", "noTurn", "fixedSequence"}) play::setFlag(rider_, f);
    // The limits apply to his y, which is the middle of his picture, not his feet. They are taken
    // from the first and last lanes, so a change to kLaneStep or kLanes moves them too.
    play::setNumber(rider_, "customLimitL", laneY(1) - kRiderLimitBelowLane);
    play::setNumber(rider_, "customLimitR", laneY(kLanes) - kRiderLimitBelowLane);

    const double below = heightOf(*rider_) / 2 + kShadowBelowFeet;
    shadow_ = engine::newRect(playLayer_.get(), rider_->x, rider_->y + below, widthOf(*rider_) / 2, kShadowHeight);
    shadow_->cornerRadius = kShadowCorner;
    shadow_->name = "riderShadow";
    shadow_->setFillColor(0, 0, 0);
    // Hidden while he rides, though it already moves with him; jump() shows it at the spot he
    // takes off from.
    shadow_->isVisible = false;
    for (const char* f : {"stay", "verticalController", "noTurn", "fixedSequence"}) play::setFlag(shadow_, f);
    play::setNumber(shadow_, "customLimitL", laneY(1) - kRiderLimitBelowLane + below);
    play::setNumber(shadow_, "customLimitR", laneY(kLanes) - kRiderLimitBelowLane + below);
    // Under the rider in the drawing order.
    playLayer_->insert(playLayer_->indexOf(rider_.get()), shadow_);
}

void BikeRun::makeFriends() {
    const Friend friends[] = {{personaggi::createTommy, "Tommy", 1500, 2, kTommyOvertaken},
                              {personaggi::createYoungTimmy, "Timmy", 2000, 3, kTimmyOvertaken},
                              {personaggi::createTony, "Tony", 2000, 4, kTonyOvertaken}};
    // Timmy and Tony start from the same x, so their different velocities are what separates them:
    // the road gains on Timmy by one unit a frame more than on Tony. Tommy starts nearest and is
    // the slowest.
    for (const Friend& f : friends) {
        auto c = f.create();
        playLayer_->insert(c);
        c->x = f.x;
        c->y = laneY(2);
        personaggi::turn(c);
        play::playSequence(c, "bike");
        play::setFlag(c, "walking");
        auto t = std::make_shared<RoadThing>();
        t->obj = c;
        t->kind = "friend";
        t->velocity = f.velocity;
        t->line = f.line;
        t->lane = 2;
        road_.push_back(t);
        animated_.push_back(c);
    }
}

// ---- Create -----------------------------------------------------------------------------------------------

void BikeRun::buildSet() {
    townA_ = buildTownA();
    townB_ = buildTownB();
    townB_->x = townA_->x + townA_->width();
    // Order sets the drawing here: the play layer must exist before layRoad fills it, the top
    // layer is made after it to lie above, and the obstacles go in before the rider so that he is
    // drawn over them.
    playLayer_ = newLayer();
    playLayer_->name = "bikePlay";
    topLayer_ = newLayer();
    topLayer_->name = "bikeTop";
    layRoad();
    makeRider();
    makeFriends();

    auto card = makeGameOverCard();
    if (card) topLayer_->insert(card);
    // Built once and hidden; crash() only has to move it to the rider and show it.
    bubble_ = util::createFumetto(topLayer_, conversation::getStory(kCrashCaption));
    bubble_->name = "crashCaption";
    bubble_->isVisible = false;
    engine::TextOptions o;
    o.font = util::timerFont;
    o.fontSize = 30;
    o.align = engine::TextAlign::Left;
    counter_ = engine::newText(topLayer_.get(), o, engine::contentWidth() - 100, util::bottom() - 20);
    counter_->name = "distance";
    counter_->setFillColor(1, 204.0 / 255, 0);
}

void BikeRun::enter() {
    narration(false);
    clearBoard();
    // The x at which a strip has scrolled out by its full width. everyFrame also subtracts it to
    // place that strip one width to the right of the other.
    wrap_ = -townA_->width();
    // One walk moves rider and shadow together, each within its own limits. jump() and crash()
    // both end it before they take over his movement.
    walker::createWalk({rider_, shadow_});
    setStepSound(false);
    setBandAlpha(0);  // the band above the play strip lets the top of the town show
    turnArrows();     // the left arrow moves him up, the right one down
}

std::string BikeRun::theme() const { return util::theme_mainSpeedMerged; }

// ---- Every frame ------------------------------------------------------------------------------------------

double BikeRun::riderFeet() const { return rider_->y + heightOf(*rider_) / 2; }

// The rider counts as a point: his middle across the road thing's width, his feet against its
// height. A thing 60 high at y 400 spans 370 to 430, so feet at 430 miss it, and so do feet within
// kHitTopInset of 370.
bool BikeRun::hits(const RoadThing& t, double feet) const {
    if (t.kind == "friend") return false;
    const engine::DisplayObject& o = *t.obj;
    const double halfW = widthOf(o) / 2, halfH = heightOf(o) / 2;
    const double rx = rider_->x;
    if (!(rx > o.x - halfW && rx < o.x + halfW)) return false;
    const double top = o.y - halfH, bottom = o.y + halfH;
    if (!(feet > top + kHitTopInset && feet < bottom)) return false;
    // For a car going his way only the lowest kCarHitBand of the picture counts, so he can ride
    // behind its upper part. Oncoming cars skip this line and hit over their whole height below
    // the inset.
    if (t.kind == "car") return feet > bottom - kCarHitBand;
    return true;
}

void BikeRun::everyFrame() {
    // 1. The two copies of the town take turns.
    townA_->x -= kRoadStep;
    townB_->x -= kRoadStep;
    // With strips 3000 wide, wrap_ is -3000: when A reaches -3000, B stands at 0 and A goes to
    // 3000. Working from the other strip's x keeps them joined even when a step overshoots the
    // mark.
    if (townA_->x <= wrap_) townA_->x = townB_->x - wrap_;
    if (townB_->x <= wrap_) townB_->x = townA_->x - wrap_;
    // 2.
    if (distance_ >= 0) {
        char km[32];
        // The distance runs down, 12500 showing as "km 1.250". Running out only stops the counter;
        // the race itself ends by the ramp or a crash.
        std::snprintf(km, sizeof km, "km %1.3f", distance_ / 10000.0);
        counter_->setText(km);
        distance_ -= kRunDistanceStep;
    }
    // 3. From the last added to the first, so that removing one is safe.
    for (size_t i = road_.size(); i-- > 0;) {
        RoadThingPtr t = road_[i];
        auto& o = *t->obj;
        o.x -= kRoadStep;
        if (t->kind == "friend" && o.x < engine::centerX() + kFriendLineAhead) friendPasses(*t);
        // The test falls between the road's step and the thing's own velocity. After a ramp the
        // loop goes on, but jumping_ is now set, so nothing later in the same pass can hit him.
        if (!jumping_ && hits(*t, riderFeet())) {
            if (t->kind == "rampa") {
                jump();
            } else {
                crash(t);
                // The race is over, so the rest of the road is left where it is and a second thing
                // cannot crash him in the same frame.
                return;
            }
        }
        o.x += t->velocity;
        if (o.x < kRemoveBelowX) {
            o.removeSelf();
            road_.erase(road_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

// A friend dropping behind is drawn in front of the rider when he is lower on the road.
void BikeRun::friendPasses(RoadThing& f) {
    // insert takes him out first: a friend drawn before the rider moves the rider down by one.
    const int at = playLayer_->indexOf(rider_.get());
    // With the rider at index 10 and the friend at 4, removal moves the rider to 9, so the friend
    // goes in at 10 to be in front or 9 to be behind. A friend at 12 shifts nothing, and the
    // places are 11 and 10.
    const int shift = playLayer_->indexOf(f.obj.get()) < at ? 1 : 0;
    playLayer_->insert(f.obj->y >= rider_->y ? at + 1 - shift : at - shift, f.obj);
    // This method runs on each frame once he is near enough, so the drawing order keeps following
    // the rider's lane while the line is said a single time.
    if (!f.said) {
        f.said = true;
        say(f.line);
    }
}

// ---- The ramp ---------------------------------------------------------------------------------------------

void BikeRun::jump() {
    // Landing does not clear this, so he cannot be hit or jump again during the ride off.
    jumping_ = true;
    // The arrows must let go of him before the tweens own his y; otherwise they could pull against
    // the rise and the return to the height stored next.
    walker::destroywalker();
    const double ground = rider_->y;
    shadow_->isVisible = true;
    shadow_->alpha = kShadowAlpha;
    tween(rider_, {{"y", ground - kJumpHeight}}, kJumpRiseMs, [this, ground] {
        util::playAmbient("bikeJump", 0);  // ends the riding loop
        timer(kJumpHoldMs, [this, ground] {
            tween(rider_, {{"y", ground}}, kJumpRiseMs, [this] {
                shadow_->isVisible = false;
                util::playAmbient("bikeJump", 0);
            });
        });
    });
    // Counted from take-off, not from landing, since it is started beside the rise and not inside
    // its callbacks. The next chapter waits for the last tween, when he is 50 units past the right
    // edge.
    timer(kRideOffAfterMs, [this] {
        say(kRampWhoop);
        util::musicFadeOut();
        const double W = engine::contentWidth();
        tween(rider_, {{"x", W + 50}}, kRideOffMsPerUnit * W, [this] { leaveTo(kNextChapter); });
    });
}

// ---- The crash --------------------------------------------------------------------------------------------

void BikeRun::crash(const RoadThingPtr& t) {
    crashed_ = true;
    hitBy_ = t;
    // 1.
    walker::destroywalker();
    // 2. What is still on the screen stands still.
    std::vector<std::shared_ptr<engine::SpriteObject>> still;
    for (const auto& s : animated_) {
        // Things that left the road were erased from road_ but are still listed here, so they are
        // skipped and dropped from the list.
        if (s->isRemoved()) continue;
        s->pause();
        still.push_back(s);
    }
    animated_ = std::move(still);
    if (t->kind == "car" || t->kind == "Crazy") util::playSoundEffect("clacson", 0);
    // 3, 4 and 7: the count, the road stopped, the card, and the race again 3000 ms later.
    gameOverAndRestart();
    // 5.
    bubble_->x = rider_->x;
    bubble_->isVisible = true;
    bubble_->alpha = 1;
    // 6. He flies off spinning.
    tween(rider_, {{"rotation", kCrashSpin}, {"x", engine::contentWidth() + 100}}, kCrashRestartMs);
    // 8, 9.
    say(kCrashScream);
    util::playAmbient("bikerFall", 0);  // ends the riding loop
    // 10.
    if (kBikeCrashes.add() == kBikeCrashesForAchievement) achievements::unlock(achievements::keyAt(kBikeAchievement));
}

// ---- Destroy ----------------------------------------------------------------------------------------------

void BikeRun::endGame() { util::stopAmbient(); }

}  // namespace cap4

BRINDLEMOOR_SCENE(cap4::kBikeRun.name, cap4::BikeRun);
