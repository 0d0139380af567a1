// The chase "cap1_timmyRun": Timmy runs from the witch; the turned arrows jump and slide.
#include "chapters/cap1/cap1_timmyRun.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "chapters/cap1/cap1_props.h"
#include "engine/engine.h"
#include "engine/filter.h"
#include "play/fields.h"
#include "play/walker.h"
#include "shell/hotspot.h"
#include "shell/scene_registry.h"
#include "shell/util.h"
#include "shell/util_widgets.h"

namespace cap1 {

namespace {

using namespace lines;

// How close ahead of the witch an obstacle makes her dodge it.
constexpr double kWitchSlideReach = 80, kWitchJumpReach = 70;
// Her dodge has two clocks: the arc lasts 1200 ms for a slide or 850 ms for a jump, while the
// running pictures and her readiness to dodge again return at 500 ms.
constexpr double kWitchSlideMs = 1200, kWitchJumpMs = 850, kWitchBackToRunMs = 500;
// Timmy is down 200 ms after the tap and stays there until backToRunning(). The sequence times
// only switch his pictures back to running; they don't end the move.
constexpr double kSlideDownMs = 200, kSlideSequenceMs = 850, kJumpSequenceMs = 650;
constexpr double kFallAfterJumpMs = 200, kFallAfterSlideMs = 100, kLeapMs = 400;
constexpr double kRemoveBelowX = -100;
constexpr int kPuddles = 5;
// The shelf picture's plank top lies 6 below its centre (assets/img/cap1/manifest.txt).
constexpr double kShelfPlankBelowCentre = 6;

// The name becomes both the file stem under img/ and the image's name in addObstacle(), so it must
// match the asset exactly. Tables are made from two pictures, which placeObstacles() names itself.
const char* imageName(Kind k) {
    switch (k) {
        case Kind::Table: return "tavolino";
        case Kind::Pothole: return "bucaStradale";
        case Kind::Bucket: return "secchio";
        case Kind::Pouf: return "puff";
    }
    return "";
}

// A picture standing on a copy's own floor (the copies scroll, so not the room's bg).
std::shared_ptr<engine::ImageObject> onFloor(const engine::GroupPtr& g, const std::string& path, double x, double dy,
                                             const engine::DisplayObjectPtr& bg) {
    // Created at y 0 because the final y depends on the picture and on bg. May return null, so
    // callers that read the result test it first.
    auto img = util::createNewImage(path, x, 0, g);
    if (img) util::SetItemYToBottom(img.get(), bg.get(), dy);
    return img;
}

void litChandelier(double x, const engine::GroupPtr& g, const engine::DisplayObjectPtr& bg) {
    auto c = util::createLampadario("on", x, g, bg);
    if (c) c->play();
}

using play::playSequence;

}  // namespace

// Easing that ends where it began: t is the time elapsed, d the duration, b the start value and c
// the change. Half a sine wave makes the value reach b + c at half time and come back to b. With b
// = 200 and c = -60, y is 140 at t = d / 2 and 200 again at t = d. A duration of zero or less
// gives b, which avoids the division.
double outAndBack(double t, double d, double b, double c) {
    if (d <= 0) return b;
    const double u = std::clamp(t / d, 0.0, 1.0);
    return b + c * std::sin(std::numbers::pi * u);
}

// Each row holds the starting x, the kind, the offset from the floor and whether the piece goes in
// the front layer. The order of rows matters: easy mode leaves out every second one, so inserting
// a row changes which obstacles remain after it.
const std::vector<Placement>& placements() {
    static const std::vector<Placement> table = {
        {1000, Kind::Table, -28, true},   {1300, Kind::Pothole, 3, false}, {1600, Kind::Bucket, -20, false},
        {1900, Kind::Pouf, -20, false},   {2200, Kind::Table, -28, true},  {2400, Kind::Bucket, -20, false},
        {2700, Kind::Table, -28, true},   {2900, Kind::Pothole, 3, false}, {3100, Kind::Table, -28, true},
        {3400, Kind::Pouf, -20, false},   {3600, Kind::Table, -28, true},  {3800, Kind::Pouf, -20, true},
        {4000, Kind::Pothole, 3, false},  {4400, Kind::Bucket, -20, false}, {4600, Kind::Table, -28, true},
        {4800, Kind::Table, -28, true},   {5000, Kind::Pouf, -20, false},
    };
    return table;
}

// ---- The set ------------------------------------------------------------------------------------------

engine::GroupPtr Chase::buildCopyA() {
    const double cx = engine::centerX(), cy = engine::centerY();
    auto g = newLayer();
    g->name = "chaseSetA";
    // Stored in the member, not in a local, because makeRunners() later takes the floor for both
    // runners from it.
    bg = image("img/holeBg.png", cx, cy, g);
    onFloor(g, "img/mobileBottiglie.png", cx - 200, -5, bg);
    auto clock = util::creatependolo(cx - 120, 0, g);
    if (clock) util::SetItemYToBottom(clock.get(), bg.get(), -5);
    util::createClosedDoor(bg, cx - 40, nullptr, g);  // decoration only
    auto window = onFloor(g, "img/window.png", cx + 60, -30, bg);
    if (window) makeCurtain(g, window->x, window->y);
    onFloor(g, "img/mobileDispensa.png", cx + 150, -5, bg);
    onFloor(g, "img/sedia2.png", cx + 225, -5, bg);
    litChandelier(cx - 250, g, bg);
    litChandelier(cx + 250, g, bg);
    return g;
}

engine::GroupPtr Chase::buildCopyB() {
    const double cx = engine::centerX(), cy = engine::centerY();
    auto g = newLayer();
    g->name = "chaseSetB";
    // A local on purpose: the member bg must stay on copy A. Both backgrounds are centred at the
    // same height.
    auto bgB = image("img/holeBg.png", cx, cy, g);
    auto shelf = onFloor(g, "img/mensola.png", cx - 190, -80, bgB);
    if (shelf) {
        shelf->setFillColor(0.5);
        const double plank = shelf->y + kShelfPlankBelowCentre;  // where things stand on the shelf
        // The height is known only once the picture exists, so y is set afterwards. y is the
        // centre, hence half the height is taken off: with the plank at 106 and a picture 20 high,
        // y is 96 and its base rests at 106.
        auto candles = image("img/candelabro.png", shelf->x - 25, 0, g);
        candles->y = plank - candles->height() / 2;
        auto box = image("img/carillon.png", shelf->x + 25, 0, g);
        box->y = plank - box->height() / 2;
    }
    image("img/ascia.png", cx - 110, cy - 10, g);
    onFloor(g, "img/mobilioOspizio.png", cx - 40, -5, bgB);
    image("img/fotina.png", cx + 30, cy - 20, g);
    onFloor(g, "img/sedia.png", cx + 80, -5, bgB);
    onFloor(g, "img/divano.png", cx + 150, -5, bgB);
    auto table = util::createTavolino(g, cx + 230, -5, bgB);
    if (table) {
        // Top edge of the table as drawn. The scale may be negative for a flipped picture, so its
        // absolute value is used: y 200, height 40 and scale 0.5 give 190.
        const double top = table->y - table->height() * std::abs(table->yScale) / 2;
        auto lamp = image("img/lampada.png", table->x - 10, 0, g);
        lamp->y = top - lamp->height() / 2;
        auto dagger = image("img/pugnale.png", table->x + 14, 0, g);
        dagger->y = top - dagger->height() / 2 + 2;
        dagger->rotation = -40;
    }
    litChandelier(cx - 250, g, bgB);
    litChandelier(cx + 250, g, bgB);
    return g;
}

// ---- Obstacles ----------------------------------------------------------------------------------------

ObstaclePtr Chase::addObstacle(const std::string& name, double x, double y, const engine::GroupPtr& layer) {
    // Appends to obstacles_, so the order of calls is the order of indices, which everyFrame()
    // walks backwards. The picture must exist, as it is used without a test.
    auto o = std::make_shared<Obstacle>();
    o->name = name;
    o->image = image("img/" + name + ".png", x, y, layer);
    o->image->name = name;
    obstacles_.push_back(o);
    return o;
}

// Turns the table of placements into obstacles. Both layers must exist already, and the runners
// must come later so that they are drawn over what lies in the play layer.
void Chase::placeObstacles() {
    const bool easy = util::easyMode();
    const double floor = util::bottom();
    int n = 0;
    for (const Placement& p : placements()) {
        // Counted before the easy mode skip, so a placement keeps the same number in both modes.
        ++n;
        if (easy) {
            ++easyCount_;
            if (easyCount_ % 2 == 0) continue;
        }
        const double y = floor + p.dy;
        std::vector<ObstaclePtr> made;
        if (p.kind == Kind::Table) {
            ObstaclePtr body = addObstacle("tavolino", p.x, y, playLayer_);
            // A table is two pictures at the same spot. The body never hits anyone; the top does
            // the hitting and points to the body through innerk, so that a collision can move
            // both. The body is added first, which puts it just before its top in obstacles_.
            body->innoquo = true;
            ObstaclePtr top = addObstacle("tavolinoLayer2", p.x, y, p.front ? frontLayer_ : playLayer_);
            top->innerk = body;
            made = {body, top};
        } else {
            made = {addObstacle(imageName(p.kind), p.x, y, p.front ? frontLayer_ : playLayer_)};
        }
        for (const ObstaclePtr& o : made) {
            o->placement = n;
            // Tables have to be slid under and the rest jumped over, so exactly one of the two
            // flags is set. cadi marks what the witch can knock over.
            o->scivola = p.kind == Kind::Table;
            o->jump = !o->scivola;
            o->cadi = p.kind != Kind::Pothole;
            if (easy && p.kind != Kind::Bucket) {
                auto f = engine::makeFilter(engine::FilterKind::Exposure);
                f->setParam("exposure", kExposure);
                o->image->setFilter(f);
            }
        }
    }
}

// ---- The runners --------------------------------------------------------------------------------------

void Chase::makeRunners() {
    timmy_.sprite = personaggi::createYoungTimmy();
    auto& t = timmy_.sprite;
    playLayer_->insert(t);
    t->x = engine::centerX();
    personaggi::turn(t);
    playSequence(t, "run");
    play::setFlag(t, "walking");  // speech never animates him
    // The height must be settled before the next lines, because normal, up and down are all
    // measured from it. y grows downwards, so up is the smaller number.
    util::SetItemYToBottom(t.get(), bg.get(), -2);
    timmy_.normal = t->y;
    timmy_.up = t->y - kJumpHeight;
    timmy_.down = t->y + kTimmySlideDrop;
    t->toFront();
    // Timmy's x stays put during the chase; the set and the obstacles move past him instead.
    setCanWalk(false);

    witch_.sprite = personaggi::createStrega();
    auto& w = witch_.sprite;
    playLayer_->insert(w);  // drawn over Timmy
    personaggi::turn(w);
    playSequence(w, "run");
    play::setFlag(w, "walking");
    util::SetItemYToBottom(w.get(), bg.get(), -2);
    // Same formula as in everyFrame(), so she doesn't jump sideways on the first frame. A
    // distance_ of 10000 puts her 200 behind him.
    w->x = t->x - 100 - distance_ / 100.0;
    witch_.normal = w->y;
    witch_.up = w->y - kJumpHeight;
    witch_.down = w->y + kWitchSlideDrop;
}

// ---- Create -------------------------------------------------------------------------------------------

void Chase::buildSet() {
    // The order counts: copy A sets bg, the layers must exist before the obstacles, and the
    // runners need both bg and the play layer.
    setA_ = buildCopyA();
    setB_ = buildCopyB();
    // Copy B starts one full width to the right, so its edge meets that of copy A.
    setB_->x = setA_->x + setA_->width();
    playLayer_ = newLayer();
    playLayer_->name = "chasePlay";
    frontLayer_ = newLayer();
    frontLayer_->name = "chaseFront";
    placeObstacles();
    makeRunners();
    // The card is kept by the template (which shows it at the game over); it lies in the front layer.
    card_ = makeGameOverCard();
    if (card_) frontLayer_->insert(card_);
}

void Chase::enter() {
    clearBoard();
    say(kChaseStarts);
    // The wrap point is one width to the left, where a copy has fully made way for the other.
    // everyFrame() needs both values, so they are set before running_.
    copyWidth_ = setA_->width();
    wrap_ = -copyWidth_;
    running_ = true;
    setStepSound(false);
    setBandAlpha(0);  // the band above the play strip lets the set show
    turnArrows();
    // The turned arrows: up jumps, down slides (and each still shows that it is pressed).
    listenTouch(walker::tastoLeft(), [this](const engine::TouchEvent& e) {
        // Only the start of a touch counts, so holding the arrow down doesn't repeat the move.
        if (e.phase == engine::TouchPhase::Began) jump();
        return false;
    });
    listenTouch(walker::tastoRight(), [this](const engine::TouchEvent& e) {
        if (e.phase == engine::TouchPhase::Began) slide();
        return false;
    });
}

std::string Chase::theme() const { return util::theme_mainSpeedMerged; }

// ---- Every frame --------------------------------------------------------------------------------------

void Chase::everyFrame() {
    if (!running_) return;
    ++chaseFrames_;
    // 1. The two copies of the set scroll and take turns.
    setA_->x -= kScrollStep;
    setB_->x -= kScrollStep;
    // The new place is taken from the other copy, not from a fixed x, so overshooting the wrap
    // point leaves no gap. With a width of 600 and steps of 7, A wraps at -602 while B is at -2,
    // and lands at 598.
    if (setA_->x <= wrap_) setA_->x = setB_->x + copyWidth_;
    if (setB_->x <= wrap_) setB_->x = setA_->x + copyWidth_;
    // 2.
    distance_ -= kDistanceStep;
    // The exact comparison makes the line be said once, but it needs the countdown to land on this
    // very value. Check that when changing the step or the starting distance.
    if (distance_ == kHalfWayDistance) say(kHalfWay);
    // 3.
    if (distance_ < 0) {
        // The end is tested before the obstacles, so Timmy can't be caught on the frame in which
        // he gets away.
        reachEnd();
        return;
    }
    // 4. From the last to the first, so that removing one is safe.
    for (size_t i = obstacles_.size(); i-- > 0;) {
        ObstaclePtr o = obstacles_[i];
        o->image->x -= kScrollStep;
        if (hits(*o)) {
            // The return leaves obstacles with a lower index unscrolled for this frame. A table's
            // body is one of them, which is why caught() lines it up with its top.
            caught(o);
            return;
        }
        witchDodges(*o);
        if (o->image->x < kRemoveBelowX) {
            o->image->removeSelf();
            obstacles_.erase(obstacles_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // 5. She closes from 200 to 100 units behind him.
    witch_.sprite->x = timmy_.sprite->x - 100 - distance_ / 100.0;
}

// Only Timmy's centre is compared with the obstacle's drawn width, edges excluded. An obstacle at
// 300 that is 60 wide can hit him between 270 and 330.
bool Chase::hits(const Obstacle& o) const {
    if (o.innoquo) return false;
    const double half = o.image->width() * std::abs(o.image->xScale) / 2;
    const double tx = timmy_.sprite->x;
    if (!(tx > o.image->x - half && tx < o.image->x + half)) return false;
    // The slide flag is enough to pass under, but a jump must also have lifted him more than
    // kClearance. Jumping too late, or coming down too early, still gets him caught.
    if (o.scivola && timmy_.isScivolando) return false;
    if (o.jump && timmy_.isJumping && timmy_.sprite->y < timmy_.normal - kClearance) return false;
    return true;
}

// Called for each obstacle on each frame, so isJumping, which covers slides too, keeps one
// obstacle from starting the dodge again and again. She reacts only to what is still ahead: for a
// table at 200, while her x is between 120 and 200. No collision is tested for her.
void Chase::witchDodges(const Obstacle& o) {
    if (witch_.isJumping) return;
    const double wx = witch_.sprite->x;
    const double reach = o.scivola ? kWitchSlideReach : kWitchJumpReach;
    if (!(wx < o.image->x && wx > o.image->x - reach)) return;
    witch_.isJumping = true;
    auto w = witch_.sprite;
    // The arc already ends near the start values; this sets them exactly, so that no rounding
    // remains.
    auto landed = [this, w] {
        w->rotation = 0;
        w->y = witch_.normal;
    };
    if (o.scivola) {
        playSequence(w, "scivola");
        tween(w, {{"y", witch_.down}, {"rotation", -120}}, kWitchSlideMs, landed, outAndBack);
        util::playSoundEffect("slip", 0);
    } else {
        playSequence(w, "jump");
        tween(w, {{"y", witch_.up}}, kWitchJumpMs, landed, outAndBack);
        util::playSoundEffect("singleWoosh", 0);
    }
    // The handle is kept so that caught() can cancel it; otherwise it would switch her back to
    // running in the middle of the leap.
    witchTimer_ = timer(kWitchBackToRunMs, [this] {
        playSequence(witch_.sprite, "run");
        witch_.isJumping = false;
    });
}

// ---- The moves ----------------------------------------------------------------------------------------

void Chase::jump() {
    // One move at a time, and none once caught. A tap during a move is dropped, not queued.
    if (caught_ || timmy_.isJumping || timmy_.isScivolando) return;
    auto t = timmy_.sprite;
    timmy_.isJumping = true;
    playSequence(t, "jump");
    tween(t, {{"y", timmy_.up}}, kMoveMs, [this, t] { t->y = timmy_.normal; }, outAndBack);
    util::playAmbient("singleWoosh", 0);
    timmySeqTimer_ = timer(kJumpSequenceMs, [this] { playSequence(timmy_.sprite, "run"); });
    // The arc has already brought him down by now; backToRunning() is still needed to clear the
    // flag that blocks the next move.
    timmyBackTimer_ = timer(kMoveMs, [this] { backToRunning(); });
}

void Chase::slide() {
    if (caught_ || timmy_.isJumping || timmy_.isScivolando) return;
    auto t = timmy_.sprite;
    timmy_.isScivolando = true;
    playSequence(t, "scivola");
    // Without outAndBack this tween stays at its end values, so he remains down until
    // backToRunning() raises him.
    tween(t, {{"rotation", -80}, {"y", timmy_.down}}, kSlideDownMs);
    util::playAmbient("slip", 0);
    timmySeqTimer_ = timer(kSlideSequenceMs, [this] { playSequence(timmy_.sprite, "run"); });
    timmyBackTimer_ = timer(kMoveMs, [this] { backToRunning(); });
}

// The flags are cleared when this tween ends, not when it starts. Until then hits() still counts
// him as sliding, and new moves are refused.
void Chase::backToRunning() {
    tween(timmy_.sprite, {{"rotation", 0}, {"y", timmy_.normal}}, kBackMs, [this] {
        timmy_.isJumping = false;
        timmy_.isScivolando = false;
    });
}

// ---- Game over ----------------------------------------------------------------------------------------

void Chase::caught(const ObstaclePtr& o) {
    // 1. Nothing of a move may reset Timmy during the fall.
    running_ = false;
    caught_ = true;
    hitBy_ = o;
    // Cancelled before the fall and the leap are started, since the old tweens would fight over
    // the same y and rotation.
    engine::transitions().cancel(timmy_.sprite.get());
    engine::transitions().cancel(witch_.sprite.get());
    // A slide cut short would leave her tilted. Her y needs no reset, because the leap starts from
    // wherever she is.
    witch_.sprite->rotation = 0;
    // Loops over the addresses of the members, so that the handles themselves become null and not
    // copies of them.
    for (engine::TimerHandle* t : {&timmySeqTimer_, &timmyBackTimer_, &witchTimer_}) {
        if (*t) engine::timers().cancel(*t);
        *t = nullptr;
    }
    // 2. and 4.: the count, the card, the restart in 3000 ms.
    gameOverAndRestart();
    // 3. A table top that hit carries its body with it this frame.
    if (o->innerk) o->innerk->image->x = o->image->x;
    say(kCaught);

    // 5. Timmy falls.
    auto t = timmy_.sprite;
    playSequence(t, "stay");
    // After something to be jumped he tumbles forward by 50; under a table he falls on the spot.
    if (o->jump)
        tween(t, {{"rotation", 270}, {"x", t->x + 50}, {"y", timmy_.down}}, kFallAfterJumpMs);
    else
        tween(t, {{"rotation", -90}, {"y", timmy_.down}}, kFallAfterSlideMs);

    // 6. The witch leaps at him.
    auto w = witch_.sprite;
    playSequence(w, "jump");
    // Midpoint between her and a spot 20 past the centre: from 100, with the centre at 240, it is
    // 180. This is the rising half of the leap; witchLands() does the other half.
    const double halfWay = w->x + (engine::centerX() + 20 - w->x) / 2;
    tween(w, {{"y", witch_.up}, {"x", halfWay}}, kLeapMs, [this] { witchLands(); });
    util::playSoundEffect("singleWoosh", 0);
    util::playAmbient("doorSmash", 0);
}

void Chase::witchLands() {
    auto w = witch_.sprite;
    // Timmy's x is read here, after his shorter fall has ended, so a tumble of 50 is included in
    // the landing place.
    tween(w, {{"y", witch_.normal}, {"x", timmy_.sprite->x - 20}}, kLeapMs, [this, w] {
        playSequence(w, "kill");
        auto t = timmy_.sprite;
        // Hidden, not removed, because his position still places the puddles.
        t->alpha = 0;
        for (int i = 1; i <= kPuddles; ++i) {
            // The puddles run along a diagonal, from 10 up and left of him to 30 down and right,
            // each turned 30 degrees more than the last.
            auto p = image("img/pozza.png", t->x - 20 + 10 * i, t->y - 20 + 10 * i, playLayer_);
            p->name = "pozza";
            p->rotation = 30 * i;
            p->alpha = 0.9;
            tween(p, {{"alpha", 0}}, 250);
        }
        util::playAmbient("gameOver", 0);
        // She knocks over what stands near her; potholes stay where they are.
        for (const ObstaclePtr& o : obstacles_) {
            // Table bodies are skipped here because they are moved through their top below.
            if (!o->cadi || o->moved || o->innoquo) continue;
            const double width = o->image->width() * std::abs(o->image->xScale);
            // Near means within two thirds of the drawn width: a picture 60 wide is knocked over
            // if its centre is less than 40 from her.
            if (std::abs(o->image->x - w->x) >= width / 1.5) continue;
            // For a table the top vanishes and the body alone is sent rolling; moved on the body
            // keeps that from starting twice.
            if (o->innerk) {
                const ObstaclePtr& body = o->innerk;
                if (!body->moved) {
                    body->moved = true;
                    tween(body->image, {{"rotation", 180}, {"x", body->image->x + 100}}, 200);
                }
                o->image->alpha = 0;
            } else {
                o->moved = true;
                tween(o->image, {{"rotation", 180}, {"x", o->image->x + 100}}, 200);
            }
        }
    });
}

// ---- The end ------------------------------------------------------------------------------------------

void Chase::reachEnd() {
    running_ = false;
    finished_ = true;
    const double W = engine::contentWidth();
    // Five ms per unit for both runners, so the gap between them stays the same as they leave.
    tween(timmy_.sprite, {{"x", timmy_.sprite->x + W}}, W * 5);
    tween(witch_.sprite, {{"x", witch_.sprite->x + W}}, W * 5);
    util::destroyFader();
    util::fadeOut(frontLayer_, kEndFadeMs, util::Area(engine::centerX(), engine::centerY(), W, engine::contentHeight()),
                  [this] {
                      // The scene may be destroyed before the fade ends, and then it must not
                      // change the music or the scene.
                      if (isDestroyed()) return;
                      util::musicFadeOut();
                      leaveTo(kBalcony);
                  });
    // Set at once and not in the callback, so the chase counts as done even if the fade never
    // finishes.
    kChaseDone.set();
}

// ---- Destroy ------------------------------------------------------------------------------------------

void Chase::endGame() {
    // Stops everyFrame() from touching the set and the sprites from here on.
    running_ = false;
    util::stopAmbient();
}

}  // namespace cap1

// Ties the scene's name to the class, so the scene can be created by name.
BRINDLEMOOR_SCENE(cap1::kChase.name, cap1::Chase);
