// The river crossing "cap4_lagoGiocoContadino": the boat, its passengers and the rules of the drop.
#include "chapters/cap4/cap4_lagoGiocoContadino.h"

#include <algorithm>
#include <stdexcept>

#include "engine/engine.h"
#include "play/fields.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "shell/achievements.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_saved.h"
#include "shell/util_widgets.h"

namespace cap4 {

namespace {

using namespace lines;

// Runs a drag-and-drop puzzle in which wolf, goat and cabbage must all reach the left pier in a
// boat that holds one passenger. buildSet and addCompanions create the figures and the boat's
// parts, and the opening lines pass before startPlay attaches the touch listeners. A release then
// goes through drop to refuse or accept: a refusal ends in sink and a restart, while an accepted
// drop either wins or arms the timer that leads to runCheck. A figure's where letter carries the
// state between these steps, and stopped_ locks out touches once a round is decided.
constexpr double kHalf = 0.5;
constexpr double kTurnMs = 100, kFallMs = 500, kFallDepth = 40, kSinkDepth = 20;
constexpr double kFigureFadeMs = 500, kFarmerOffMs = 1000, kWinLineMs = 3000;
constexpr double kWakeBehind = 40;

// Multiplies instead of assigning, so a mirrored image stays mirrored: an xScale of -1 becomes
// -0.5.
void halve(const engine::DisplayObjectPtr& o) {
    o->xScale *= kHalf;
    o->yScale *= kHalf;
}

void tintWater(const engine::DisplayObjectPtr& o, double alpha) {
    o->setFillColor(0.3, 0.7, 1);
    o->alpha = alpha;
}

}  // namespace

// Looks a figure up by exact name and throws if there is none, so the names given in buildSet must
// match those used in accept and runCheck.
const Figure& Crossing::figure(const std::string& name) const {
    for (const Figure& f : figures_)
        if (f.name == name) return f;
    throw std::out_of_range("no figure " + name);
}

// ---- The set --------------------------------------------------------------------------------------------

Figure& Crossing::makeFigure(const std::string& name, engine::DisplayObjectPtr obj, double x, double moloY,
                             double motoscafoY, const std::string& sound) {
    back()->insert(obj);
    obj->name = name;
    obj->x = x;
    obj->y = moloY;
    halve(obj);
    play::setText(obj, "dir", "l");
    // Ashore, a figure must not travel with the boat although walkers() lists it; accept lifts
    // this flag on boarding and sets it again on landing.
    play::setFlag(obj, "walkingDisabled", true);
    Figure f;
    f.name = name;
    f.obj = obj;
    // Null for a figure that is not a sprite, such as a plain image, which is why sequences are
    // played only after a test of f.sprite.
    f.sprite = std::dynamic_pointer_cast<engine::SpriteObject>(obj);
    if (f.sprite) play::playSequence(f.sprite, "stay");
    f.moloY = moloY;
    f.motoscafoY = motoscafoY;
    f.where = "r";
    f.pickUpSound = sound;
    // buildSet reserves room for four, so this push_back does not move the earlier figures. The
    // touch listeners and the fall tween hold references into the vector; a fifth figure needs a
    // larger reserve.
    figures_.push_back(std::move(f));
    return figures_.back();
}

void Crossing::buildSet() {
    const double cx = engine::centerX(), cy = engine::centerY(), W = engine::contentWidth();
    setStepSound(false);  // no footsteps in a boat (until the win)
    bg = image("img/giocoContadinoBg.png", cx, cy);
    bg->name = "crossingBg";
    clouds_ = util::createColuds(back(), 0);
    for (const auto& c : clouds_) halve(c);
    for (double x : {50.0, W - 50}) {
        auto post = image("img/paloMolo.png", x, cy + 35);
        post->name = "pierPost";
        post->setFillColor(0.5);
        halve(post);
    }
    auto rightEnd = image("img/moloFine.png", W - 50, cy);
    auto leftEnd = image("img/moloFine.png", 50, cy);
    leftEnd->xScale = -1;
    for (const auto& end : {leftEnd, rightEnd}) {
        end->name = "pierEnd";
        end->setFillColor(0.5);
        halve(end);
    }
    auto leftRipple = image("img/circles.png", 50, cy + 40);
    halve(leftRipple);
    ripples.push_back(leftRipple);
    ripples.push_back(image("img/circles.png", W - 50, cy + 40));

    boatGroup_ = newLayer();
    boatGroup_->name = "boatGroup";
    boat_ = image("img/motoscafo.png", W - 200, cy + 25, boatGroup_);
    boat_->name = "motorboat";
    boatRipple_ = image("img/circlesx2.png", boat_->x, cy + 45);
    boatRipple_->name = "boatRipple";
    // The boat's ripple is in this list as well as in walkers(), so it animates with the others
    // and also follows the boat.
    ripples.push_back(std::static_pointer_cast<engine::ImageObject>(boatRipple_));
    for (const auto& r : ripples) r->name = r == boatRipple_ ? "boatRipple" : "ripple";
    for (const auto& o : {boat_, boatRipple_}) {
        halve(o);
        play::setText(o, "dir", "l");
    }

    // The figures stand on the right pier, their heights worked out at full size.
    figures_.reserve(4);
    // Called while the arguments of makeFigure are evaluated, that is before makeFigure halves the
    // figure.
    auto standingY = [this](const engine::DisplayObjectPtr& o, double dy) {
        util::SetItemYToBottom(o.get(), bg.get(), dy);
        return o->y;
    };
    auto wolf = personaggi::createLupo();
    makeFigure("wolf", wolf, W - 70, standingY(wolf, -63), boat_->y - 5, "yelp");
    auto goat = personaggi::createCapretta();
    makeFigure("goat", goat, W - 30, standingY(goat, -63), boat_->y - 5, "goat");
    makeFigure("cabbage", util::createNewImage("img/cavolo.png", 0, 0, back()), W - 50, cy + 18, boat_->y - 8, "");
    auto farmer = personaggi::createContadino();
    personaggi::turn(farmer);
    // The farmer has to be made last: win and both of his walks find him as figures_.back(). His
    // where is not read by the rules, so he counts for neither winning nor eating.
    Figure& f = makeFigure("farmer", farmer, W - 10, standingY(farmer, -55), boat_->y - 10, "oldman");
    f.where.clear();
    f.farmer = true;

    splash_ = util::createSplash(back());
    splash_->name = "sinkSplash";
    splash_->xScale = kHalf;
    tintWater(splash_, 0.7);
    splash_->isVisible = false;

    gameOverCaption();
    // Set before addCompanions runs, since the wake's own limits are derived from these two.
    walker::limitL() = kBoatLimit;
    walker::limitR() = W - kBoatLimit;
    startRipples(0.25, 0.5, 0.5);
    // The whole group is rocked, not just the boat's image, so the hero and a passenger inserted
    // into it sway along.
    boatGroup_->data["swingValue"] = 0.5;
    boatGroup_->data["yDelta"] = 0.5;
    util::swingAnimal(boatGroup_, true);
}

// The hero sits in the boat, the front of the boat over him, the waves and the wake trailing.
void Crossing::addCompanions() {
    boatGroup_->insert(hero);
    hero->x = boat_->x;
    hero->y = boat_->y - 5;
    halve(hero);
    play::setText(hero, "prefix", "boat");
    play::playSequence(hero, "boatstay");

    // Added after the hero, so it is drawn over him; accept restores this order whenever a
    // passenger boards.
    frontLayer_ = image("img/motoscafoLayer.png", boat_->x, boat_->y, boatGroup_);
    frontLayer_->name = "motorboatFront";
    auto waves = sprite("img/ondeScafo.png", {engine::seq("stay", {1, 2}, 500)}, boat_->x - 5, boat_->y + 16, boatGroup_);
    waves->name = "boatWaves";
    waves->play();
    waves_ = waves;
    tintWater(waves_, 0);
    auto wake = util::createSplash(boatGroup_);
    wake->name = "boatWake";
    // The boat starts facing left, so behind it means to the right. The limits below are shifted
    // by the same 40, which lets wake and boat reach their bounds together.
    wake->x = boat_->x + kWakeBehind;
    wake->y = boat_->y + 13;
    wake->xScale = -1;
    tintWater(wake, 0);
    wake->play();
    wake_ = wake;
    for (const auto& o : {frontLayer_, waves_, wake_}) {
        halve(o);
        play::setText(o, "dir", "l");
    }
    for (const auto& o : {waves_, wake_}) play::setFlag(o, "hideWhenSteady", true);
    play::setNumber(wake_, "customLimitL", walker::limitL() + kWakeBehind);
    play::setNumber(wake_, "customLimitR", walker::limitR() + kWakeBehind);
    walker::setOnTurned(wake_, [this] { wakeTurned(); });
}

// Lists what moves with the boat. The three passengers are in it even while ashore, held back by
// walkingDisabled; the farmer is left out because he never boards.
std::vector<engine::DisplayObjectPtr> Crossing::walkers() const {
    std::vector<engine::DisplayObjectPtr> list = {hero, boat_, waves_, boatRipple_, frontLayer_, wake_};
    for (const Figure& f : figures_)
        if (!f.farmer) list.push_back(f.obj);
    return list;
}

// The wake trails 40 behind the boat: it jumps to the other side at a turn, and its bounds follow.
void Crossing::wakeTurned() {
    const double side = play::text(wake_, "dir") == "r" ? -1 : 1;
    // With the boat at 300 and heading left, the wake is at 340; on turning right, side is -1 and
    // 340 - 80 gives 260. The shift is relative, so this must run exactly once per change of
    // direction.
    wake_->x += side * 2 * kWakeBehind;
    play::setNumber(wake_, "customLimitL", walker::limitL() + side * kWakeBehind);
    play::setNumber(wake_, "customLimitR", walker::limitR() + side * kWakeBehind);
}

// ---- The lines ------------------------------------------------------------------------------------------

void Crossing::enter() {
    clearBoard();
    startRun(kCrossingOpening);
}

// The handlers call sayNext themselves where the talk goes on; startPlay and the last handler set
// the cursor to 0 instead.
void Crossing::script() {
    after(kCrossingOpening + 2, [this] { startPlay(); });
    // Right after 686 the farmer goes back the other way.
    after(kCrossed + 1, [this] {
        sayNext();
        farmerWalksBack();
    });
    after(kCrossed + 4, [this] {
        // The loop takes in the farmer too, so all four figures fade together.
        for (const Figure& f : figures_) tween(f.obj, {{"alpha", 0}}, kFigureFadeMs);
        sayNext();
    });
    after(kCrossed + 5, [this] {
        util::stopAmbient();
        util::playSoundEffect("kapow", 0);
        sayNext();
    });
    after(kCrossed + 7, [this] {
        clearBoard();
        narration(false);
        cursor = 0;
        leaveTo(kPetrolStation);
    });
}

// The tap after 678: the boat, the figures and the motor come alive.
void Crossing::startPlay() {
    cursor = 0;
    clearBoard();
    startWalking();
    for (Figure& f : figures_)
        listenTouch(f.obj, [this, &f](const engine::TouchEvent& e) { return onFigureTouch(f, e); });
    // Listeners are stored left first, then right; removeMotor pairs them with the arrows by that
    // order.
    for (const auto& arrow : {walker::tastoLeft(), walker::tastoRight()})
        arrowListeners_.push_back(listenTouch(arrow, [this](const engine::TouchEvent& e) { return onArrowTouch(e); }));
}

void Crossing::everyFrame() { util::moveCloud(clouds_); }

// ---- The motor ------------------------------------------------------------------------------------------

bool Crossing::onArrowTouch(const engine::TouchEvent& e) {
    if (motorGone_ || !engine::Engine::exists()) return false;
    engine::Audio& audio = engine::eng().audio();
    // Loaded on the first touch, started once and paused at once, so that the phases below only
    // resume or pause it. A failed load leaves motor_ null and the next touch tries again.
    if (!motor_) {
        motor_ = audio.loadStream("sound/motoscafo" + util::musicExt);
        engine::PlayOptions o;
        o.channel = kMotorChannel;
        o.loops = -1;
        if (motor_) audio.play(motor_, o);
        audio.pause(kMotorChannel);
    }
    // Set at every touch, so a changed effects setting is picked up; a setting of 7 gives 0.7.
    audio.setVolume(util::effetti() / 10.0, kMotorChannel);
    // A finger that slides onto an arrow may bring Moved without Began, hence the second
    // condition.
    if (e.phase == engine::TouchPhase::Began ||
        (e.phase == engine::TouchPhase::Moved && audio.isPaused(kMotorChannel)))
        audio.resume(kMotorChannel);
    else if (e.phase == engine::TouchPhase::Ended || e.phase == engine::TouchPhase::Cancelled)
        audio.pause(kMotorChannel);
    return false;  // the arrows still drive the boat
}

// Both win and endGame call this; motorGone_ makes the second call do nothing and keeps a later
// touch from loading the stream again.
void Crossing::removeMotor() {
    if (motorGone_) return;
    motorGone_ = true;
    auto arrows = {walker::tastoLeft(), walker::tastoRight()};
    size_t i = 0;
    for (const auto& arrow : arrows) {
        // The index advances even for a null arrow, so the other one still gets its own listener.
        if (arrow && i < arrowListeners_.size()) arrow->removeTouchListener(arrowListeners_[i]);
        ++i;
    }
    arrowListeners_.clear();
    if (motor_ && engine::Engine::exists()) {
        // Stopped before it is disposed of, so the channel is not playing a released stream.
        engine::eng().audio().stop(kMotorChannel);
        engine::eng().audio().dispose(motor_);
    }
    motor_ = nullptr;
}

// ---- Dragging -------------------------------------------------------------------------------------------

bool Crossing::onFigureTouch(Figure& f, const engine::TouchEvent& e) {
    if (stopped_) return false;
    // Touching a figure suspends the pending check, so nobody is eaten in mid-drag; an accepted
    // drop that does not win arms it afresh.
    cancelCheck();
    switch (e.phase) {
        case engine::TouchPhase::Began: {
            dragging_ = true;
            engine::input().setFocus(f.obj, e.id);
            f.obj->rotation = 45;
            // The reach is measured from where the figure was picked up, which limits how far one
            // drag can carry it.
            dragMin_ = f.obj->x - kDragReach;
            dragMax_ = f.obj->x + kDragReach;
            if (f.sprite) play::playSequence(f.sprite, "walk");
            if (!f.pickUpSound.empty()) util::playSoundEffect(f.pickUpSound, 0);
            break;
        }
        case engine::TouchPhase::Moved: {
            if (!dragging_) break;
            const double cy = engine::centerY();
            // The figure cannot be pulled below mid-screen: with the centre at 160, a finger at
            // 200 leaves it at 160. Outside the horizontal window x stays put while y still
            // follows.
            f.obj->y = e.y < cy ? e.y : cy;
            if (e.x > dragMin_ && e.x < dragMax_ && e.x > 0 && e.x < engine::contentWidth()) f.obj->x = e.x;
            break;
        }
        case engine::TouchPhase::Ended:
        case engine::TouchPhase::Cancelled:
            if (dragging_) drop(f);
            engine::input().setFocus(nullptr, e.id);
            break;
    }
    return true;
}

void Crossing::drop(Figure& f) {
    dragging_ = false;
    cursor = -1;
    const double x = f.obj->x, W = engine::contentWidth();
    const bool left = x < kPierZone, right = x > W - kPierZone;
    const bool onBoat = x > boat_->x - kBoatZone && x < boat_->x + kBoatZone;
    int refusal = 0;
    // The order decides which line is heard. A pier always accepts, and the farmer is refused
    // anywhere else. With the goat aboard, a wolf let go off the piers gets the taken-boat line,
    // even over open water; the goat itself may be dropped on the boat again.
    if (left || right) {
        refusal = 0;
    } else if (f.farmer) {
        refusal = kFarmerStaysAshore;
    } else if (!f.onBarca && !boatFree_) {
        refusal = kBoatTaken;
    } else if (!onBoat) {
        refusal = kIntoTheLake;
    }
    if (onBoat)
        f.where = "c";
    else if (left)
        f.where = "l";
    else if (right)
        f.where = "r";
    if (refusal)
        refuse(f, refusal);
    else
        accept(f, left || right);
}

void Crossing::refuse(Figure& f, int line) {
    stopped_ = true;
    sinking_ = &f;
    // Turn and fall start together, but only the end of the longer fall calls sink. For the wolf
    // the fall ends at cy + 25 - 5 + 40, that is cy + 60.
    tween(f.obj, {{"rotation", 180}}, kTurnMs);
    tween(f.obj, {{"y", f.motoscafoY + kFallDepth}}, kFallMs, [this, &f] { sink(f); });
    say(line);
}

void Crossing::accept(Figure& f, bool onAPier) {
    if (f.sprite) play::playSequence(f.sprite, "stay");
    tween(f.obj, {{"rotation", 0}}, kTurnMs);
    double target = 0;
    if (onAPier) {
        target = f.moloY;
        play::setFlag(f.obj, "walkingDisabled", true);
        back()->insert(f.obj);
        // Only the passenger frees the boat by landing; a figure lifted and put back on a pier
        // must not free it while another is aboard.
        if (f.onBarca) {
            f.onBarca = false;
            boatFree_ = true;
        }
    } else {
        f.onBarca = true;
        boatFree_ = false;
        play::setFlag(f.obj, "walkingDisabled", false);
        target = f.motoscafoY;
        f.obj->x = boat_->x;
        boatGroup_->insert(f.obj);
        // The passenger was just inserted on top, so the boat's front, the waves and the wake are
        // raised over it again.
        for (const auto& o : {frontLayer_, waves_, wake_}) o->toFront();
    }
    // The time grows with the height of the drop, for a steady speed; a figure already lower than
    // its target would give a negative time, so 0 is the floor.
    const double fallMs = std::max(0.0, (target - f.obj->y) * kDropMsPerUnit);
    tween(f.obj, {{"y", target}}, fallMs, [] { util::playSoundEffect("fornitureFall", 0); });
    if (figure("wolf").where == "l" && figure("goat").where == "l" && figure("cabbage").where == "l")
        win();
    else
        armCheck();
}

// ---- The timed check ------------------------------------------------------------------------------------

void Crossing::armCheck() {
    // Restarts the delay, so there is one pending check at most and it counts from the latest
    // drop.
    cancelCheck();
    check_ = timer(kCheckMs, [this] {
        // Cleared first, so that cancelCheck does not later cancel a timer that has already fired.
        check_ = nullptr;
        runCheck();
    });
}

void Crossing::cancelCheck() {
    if (check_ && engine::Engine::exists()) engine::timers().cancel(check_);
    check_ = nullptr;
}

// The boat counts as a side of its own.
void Crossing::runCheck() {
    if (stopped_) return;
    // Taking the wolf first leaves goat and cabbage both on "r" with the wolf on "c", and the
    // cabbage is eaten. Taking the goat first leaves wolf and cabbage together, which matches
    // neither case, and three on one side match neither. Where the boat or the hero is plays no
    // part, so a bad pair must be split within kCheckMs.
    const std::string& wolf = figure("wolf").where;
    const std::string& goat = figure("goat").where;
    const std::string& cabbage = figure("cabbage").where;
    if (goat == cabbage && wolf != goat)
        eaten(kGoatAteCabbage);
    else if (wolf == goat && cabbage != goat)
        eaten(kWolfAteGoat);
}

void Crossing::eaten(int line) {
    gameOverCaption()->alpha = 1;
    stopped_ = true;
    say(line);
    util::addGameOver();
    timer(kLostRestartMs, [this] { restart(); });
}

// ---- Into the lake --------------------------------------------------------------------------------------

void Crossing::sink(Figure& f) {
    gameOverCaption()->alpha = 1;
    util::playSoundEffect("splash", 0);
    // A passenger dragged out of the boat still belongs to the boat's group and would go on
    // rocking with it while sinking.
    back()->insert(f.obj);
    splash_->x = f.obj->x;
    splash_->y = f.obj->y - 10;
    splash_->isVisible = true;
    splash_->alpha = 0.7;
    splash_->play();
    splash_->toFront();
    tween(splash_, {{"alpha", 0}}, 300);
    f.obj->setFillColor(0.5, 0.8, 1);
    util::addGameOver();
    tween(f.obj, {{"rotation", 270}, {"y", f.obj->y + kSinkDepth}}, kSinkMs, [this] { restart(); });
    // Tested for equality, so later sinkings beyond that count do not ask for the unlock again.
    if (kSinkings.add() == kSinkingsForAchievement) achievements::unlock(achievements::keyAt(kSinkingsAchievement));
}

// ---- The win --------------------------------------------------------------------------------------------

void Crossing::win() {
    won_ = true;
    stopped_ = true;
    cancelCheck();
    walker::destroywalker();
    removeMotor();
    // Footsteps were muted in buildSet and are needed again for the farmer's walk.
    setStepSound(true);
    util::playWalkSound(3);
    Figure& farmer = figures_.back();
    // Runs alongside the timer below: he is off the right edge after one second and comes in from
    // the left, and the first closing line follows at three seconds.
    tween(farmer.obj, {{"x", engine::contentWidth() + 20}}, kFarmerOffMs, [this] { farmerWalksIn(); });
    timer(kWinLineMs, [this] {
        cursor = kCrossed;
        sayNext();
    });
}

// Round the back of the screen and in from the left, as if he had walked across the lake.
void Crossing::farmerWalksIn() {
    personaggi::makeComingFrom("l", figures_.back().obj, bg, {}, -30, false);
    util::playWalkSound(2);
}

void Crossing::farmerWalksBack() {
    const auto& farmer = figures_.back().obj;
    // A quick tap can come while he is still moving; without the cancel, an older tween could pull
    // his x against the new one.
    engine::transitions().cancel(farmer.get());
    tween(farmer, {{"x", -30}}, kFarmerOffMs, [this] {
        personaggi::makeComingFrom("r", figures_.back().obj, bg, {}, 30, false);
        util::playWalkSound(2);
    });
}

// ---- Destroy --------------------------------------------------------------------------------------------

void Crossing::endGame() {
    // The timer's callback uses this object, so it must not outlive the scene. After a win these
    // calls find their work done and change nothing.
    cancelCheck();
    removeMotor();
    ripples.clear();
    sinking_ = nullptr;
}

}  // namespace cap4

BRINDLEMOOR_SCENE(cap4::kCrossing.name, cap4::Crossing);
