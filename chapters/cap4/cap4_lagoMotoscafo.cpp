// The motorboat ride "cap4_lagoMotoscafo": the intro, the obstacles' schedule, the crash and the end.
#include "chapters/cap4/cap4_lagoMotoscafo.h"

#include <cmath>

#include "engine/easing.h"
#include "engine/engine.h"
#include "play/fields.h"
#include "play/inventario.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "shell/achievements.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_saved.h"
#include "shell/util_weather.h"
#include "shell/util_widgets.h"
#include "text/conversation.h"

namespace cap4 {

using namespace lines;

namespace {

// The scale at which obstacles and rocks both appear, and the scale they both grow towards.
constexpr double kStartScale = 0.2, kEndScale = 1.5;
constexpr double kLaneStart = 50;            // where an obstacle appears, from the centre
// Added to the centre's y, so a larger value is lower on the screen: an obstacle sets out 40 below
// the centre line and is done with at 200 below.
constexpr double kHorizon = 40, kPathEnd = 200;  // below the centre line
constexpr double kRockStart = 150, kRockEnd = 400, kRockEndY = 75;
constexpr double kRockShowMs = 500, kRockRunMs = 1300;
// Used on both axes of rideHits: how far past the bottom edge an obstacle must be, and how much
// the two widths must overlap.
constexpr double kCrashMargin = 30;
constexpr double kWreckMs = 500;
constexpr double kMountainMs = 120000;
constexpr double kFadeMs = 1500;

}  // namespace

// The test for 3 comes first, so multiples of 6 give a barrel and never an alligator. The ride
// opens with n = 20 (alligator), 19 (tronco), 18 (barile).
std::string rideObstacleKind(int n) {
    if (n % 3 == 0) return "barile";
    if (n % 2 == 0) return "alligator";
    return "tronco";
}

// Works out at 500 + 50n, so each obstacle is quicker than the one before: 1500 ms for n = 20, 550
// ms for n = 1.
double rideObstaclePathMs(int n) { return 2000 - (1500 - 50.0 * n); }
// 500 ms longer than the path for the same n, so an obstacle is taken away before it has grown to
// its full scale.
double rideObstacleGrowthMs(int n) { return 2500 - (1500 - 50.0 * n); }

// Both tests are strict. An obstacle counts only once its y is more than 30 beyond the bottom
// edge, so it can hit just in the last stretch of its path. With a width of 100, the sideways
// limit is (100 + 150) / 2 - 30, so the centres must be less than 95 apart.
bool rideHits(double obstacleX, double obstacleY, double obstacleWidth, double boatX) {
    return obstacleY - kCrashMargin > util::bottom() &&
           std::abs(obstacleX - boatX) + kCrashMargin < (obstacleWidth + kBoatWidth) / 2;
}

// ---- The set --------------------------------------------------------------------------------------------

void MotorboatRide::buildSet() {
    const double cx = engine::centerX(), cy = engine::centerY(), W = engine::contentWidth();
    base_ = util::easyMode() ? kRideEasyBase : kRideBase;
    // A working copy: sendObstacle takes lanes off its front, and the number left sets the kind,
    // the speed and the length of the next period.
    lanes_.assign(kRideLanes.begin(), kRideLanes.end());

    // 1. The lake: the sky, the mountain far away, the current under the boat.
    bg = image("img/scafoBg.png", cx, cy);
    bg->name = "rideBg";
    mountain_ = image("img/montagna.png", cx, cy + 20);
    mountain_->name = "mountain";
    mountain_->xScale = mountain_->yScale = 0.3;
    current_ = sprite("img/correnteScafo.png", {engine::seq("walk", {1, 2, 3}, 200)}, cx, 0);
    current_->name = "current";
    util::SetItemYToBottom(current_.get(), bg.get(), 5);
    current_->alpha = 0.7;
    current_->data["deltaX"] = 20;
    current_->data["deltaY"] = 0;
    current_->data["timeX"] = 3000;
    current_->data["timeY"] = 100;
    util::moveAnimal(current_);
    back()->insert(makeGameOverCard());

    // 2 and 3. The rocks on either side, each in its own layer.
    rocksLeft_ = newLayer();
    rocksLeft_->name = "rocksLeft";
    rocksRight_ = newLayer();
    rocksRight_->name = "rocksRight";

    // 4. The boat, the black band over the water's nearest stretch, the wreck and the caption.
    frontLayer_ = newLayer();
    frontLayer_->name = "rideFront";
    boat_ = sprite("img/scafo.png",
                   {engine::seq("dft", {1}, 0, 1), engine::seq("stay", {2, 3}, 500), engine::seq("walk", {4, 5, 6, 5}, 1000)},
                   cx, 0, frontLayer_);
    boat_->name = "boat";
    util::SetItemYToBottom(boat_.get(), bg.get(), 52);
    play::setText(boat_, "dir", "l");
    boat_->xScale = -1;
    play::setNumber(boat_, "customSpeed", util::easyMode() ? kBoatEasySpeed : kBoatSpeed);
    band_ = engine::newRect(frontLayer_.get(), cx, util::bottom() + 50, W + 100, 100);
    band_->name = "rideBand";
    band_->setFillColor(0);
    wreck_ = image("img/barcaDistrutta.png", cx, 0, frontLayer_);
    wreck_->name = "wreck";
    util::SetItemYToBottom(wreck_.get(), bg.get(), 5);
    // Wreck and caption are built hidden, so a crash has only to place them and show them.
    wreck_->isVisible = false;
    caption_ = util::createFumetto(frontLayer_, conversation::getStory(kRideCrashCaption));
    caption_->name = "crashCaption";
    caption_->isVisible = false;

    inventario::buttonsUp();
    setStepSound(false);
    // These limits belong to the walker, not to this scene, so they are set here before
    // startWalking hands it the boat.
    walker::limitL() = cx - kBoatReach;
    walker::limitR() = cx + kBoatReach;
    util::stopAmbient();
    util::fadeIn(back(), kFadeMs, util::Area(bg));
}

// ---- The intro ------------------------------------------------------------------------------------------

void MotorboatRide::enter() { startRun(kRideIntro); }

// The intro's chain: enter starts the run at kRideIntro, the first two steps move it on with
// sayNext, and kRideGo hands over to the ride. Nothing is counted until then.
void MotorboatRide::script() {
    after(kRideIntro, [this] {
        util::playSoundEffect("engineStart");
        sayNext();
    });
    after(kRideIntro + 1, [this] {
        util::playSoundEffect("engineStart");
        timer(500, [] { util::stopEffect(); });
        startEngine();
        sayNext();
    });
    after(kRideGo, [this] { startRide(); });
}

// The engine's hum, on a channel of its own.
void MotorboatRide::startEngine() {
    // A second call leaves the running hum alone. Without an engine, engine_ stays null, and the
    // later code tests for that.
    if (engine_ || !engine::Engine::exists()) return;
    engine::Audio& audio = engine::eng().audio();
    engine_ = audio.loadStream("sound/engineBase" + util::musicExt);
    if (!engine_) return;
    audio.setVolume(util::effetti() / 10.0, kEngineChannel);
    engine::PlayOptions o;
    o.channel = kEngineChannel;
    o.loops = -1;
    audio.play(engine_, o);
}

// Steering only: the ride gives no action button and no pockets.
void MotorboatRide::startWalking() {
    // There is no hero in this scene; the boat itself is what the arrows move.
    walker::createWalk({boat_});
    narration(false);
}

void MotorboatRide::startRide() {
    cursor = 0;
    clearBoard();
    narration(false);
    startWalking();
    util::stopAnimals();
    current_->play();
    play::playSequence(boat_, "stay");
    // Kept through own so that a crash stops the mountain along with the obstacles and rocks.
    own(tween(mountain_, {{"xScale", 2}, {"yScale", 2}, {"y", mountain_->height() / 2}}, kMountainMs));
    util::playAmbient("motoscafo", -1);
    util::musicFadeOut();
    // Half the intro's volume on the same channel: a setting of 8 gives 0.8 in the intro and 0.4
    // here.
    if (engine_ && engine::Engine::exists()) engine::eng().audio().setVolume(util::effetti() / 20.0, kEngineChannel);
    // Set last, because everyFrame does nothing until it is true.
    started_ = true;
}

// ---- Every frame ----------------------------------------------------------------------------------------

void MotorboatRide::everyFrame() {
    if (crashed_ || !started_) return;
    ++frames_;
    ++rideFrames_;
    // The boat leans by a tenth of its distance from the centre: 100 to the right gives -10
    // degrees. The reach of 250 keeps this within 25.
    boat_->rotation = (engine::centerX() - boat_->x) / 10;
    if (obstacle_) {
        // Tested before the arrival below, so an obstacle on its last step can still hit the boat.
        if (rideHits(obstacle_->x, obstacle_->y, obstacle_->width(), boat_->x)) {
            crash();
            return;
        }
        // The end of its path, however its last step rounds.
        if (obstacleArrived_ || obstacle_->y >= engine::centerY() + kPathEnd) {
            obstacle_->removeSelf();
            obstacle_ = nullptr;
        }
    }
    if (ended_) return;
    // frames_ restarts at each check, so the normal ride gets one pair of rocks a period, at frame
    // 30. Easy mode gets three, at 30, 60 and 90, until the period drops below 90 frames, then
    // two.
    if (frames_ > 0 && frames_ % kRocksEvery == 0) rocks();
    const int n = lanesLeft();
    // The first check comes at frame 50 with n = 20, the next at 49, and the closing one, with n =
    // 0, at 30.
    if (frames_ == base_ - (20 - n)) {
        frames_ = 0;
        // The counter is already back at 0, so an obstacle still on its way costs a whole further
        // period of the same length; no lane is used up.
        if (obstacle_) return;
        if (n > 0)
            sendObstacle();
        else
            endRide();
    }
}

// Remembers a movement so that crash and endGame can cancel it. Only weak references are held, so
// a transition that is already gone is simply skipped there.
engine::TransitionHandle MotorboatRide::own(engine::TransitionHandle t) {
    if (t) moves_.push_back(t);
    return t;
}

// Needs at least one lane left, which everyFrame checks. The second call, for example, has n = 19
// and lane -1: a tronco that runs from 50 left of the centre to 200 left.
void MotorboatRide::sendObstacle() {
    const double cx = engine::centerX(), cy = engine::centerY();
    const int n = lanesLeft();
    const int lane = lanes_.front();
    const std::string kind = rideObstacleKind(n);
    obstacle_ = image("img/" + kind + ".png", cx + lane * kLaneStart, cy + kHorizon);
    obstacle_->name = "obstacle";
    obstacle_->xScale = obstacle_->yScale = kStartScale;
    obstacleArrived_ = false;
    band_->toFront();
    own(tween(obstacle_, {{"xScale", kEndScale}, {"yScale", kEndScale}}, rideObstacleGrowthMs(n)));
    // The callback only raises a flag, and everyFrame does the removing. The comparison keeps a
    // late callback from marking a newer obstacle as arrived.
    auto sentNow = obstacle_;
    own(tween(obstacle_, {{"x", cx + lane * kLaneApart}, {"y", cy + kPathEnd}}, rideObstaclePathMs(n),
              [this, sentNow] {
                  if (obstacle_ == sentNow) obstacleArrived_ = true;
              },
              engine::easing::inExpo));
    sent_.push_back({kind, lane, rideFrames_});
    // Comes last, since n and lane above must describe the obstacle being sent. From here on the
    // next period is one frame shorter.
    lanes_.erase(lanes_.begin());
}

void MotorboatRide::rocks() {
    const double cx = engine::centerX(), cy = engine::centerY();
    // One rock on each side, mirrored about the centre; inExpo makes them linger near the horizon
    // and then rush past, as the obstacles do.
    for (const double side : {-1.0, 1.0}) {
        auto rock = image("img/scoglio.png", cx + side * kRockStart, cy + kHorizon, side < 0 ? rocksLeft_ : rocksRight_);
        rock->name = "rock";
        rock->xScale = rock->yScale = kStartScale;
        rock->alpha = 0;
        own(tween(rock, {{"alpha", 1}, {"xScale", kEndScale}, {"yScale", kEndScale}}, kRockShowMs));
        own(tween(rock, {{"xScale", 1}, {"yScale", 1}, {"x", cx + side * kRockEnd}, {"y", cy + kRockEndY}}, kRockRunMs,
                  [rock] { rock->removeSelf(); }, engine::easing::inExpo));
    }
}

// ---- The crash ------------------------------------------------------------------------------------------

void MotorboatRide::crash() {
    // Stops everyFrame from the next frame on, so one crash is handled once and the schedule
    // stands still.
    crashed_ = true;
    current_->pause();
    if (engine::Engine::exists())
        for (auto& w : moves_)
            if (auto t = w.lock()) engine::transitions().cancel(t);
    moves_.clear();
    walker::destroywalker();
    gameOverAndRestart();  // the caption, one more game over, and the ride again 3000 ms later

    boat_->isVisible = false;
    wreck_->x = caption_->x = boat_->x;
    wreck_->isVisible = caption_->isVisible = true;
    caption_->alpha = 1;
    // Started after the cancelling above and not passed to own, so the wreck still sinks while
    // everything else is frozen.
    tween(wreck_, {{"rotation", 5}, {"x", wreck_->x - 25}, {"y", wreck_->y + 20}}, kWreckMs, [this] {
        wreck_->isVisible = false;
        say(kRideCrashed);
    });
    util::playAmbient("doorSmash", 0);
    timer(250, [] { util::playSoundEffect("splash", 0); });
    // The test is for equality, so unlock is called at that one count and not on later crashes.
    if (kRideCrashes.add() == kRideCrashesForAchievement) achievements::unlock(achievements::keyAt(kRideAchievement));
}

// ---- The end --------------------------------------------------------------------------------------------

void MotorboatRide::endRide() {
    if (ended_) return;
    ended_ = true;
    // The scene is left only when the fade is over. It may have been destroyed in the meantime,
    // hence the check inside.
    util::fadeOut(frontLayer_, kFadeMs, util::Area(bg), [this] {
        if (!isDestroyed()) leaveTo(kEliseoBoat);
    });
}

// Undoes what outlives the set: the movements, the hum on its own channel and the music faded out
// by startRide. It also copes with a visit that ends during the intro, when engine_ may still be
// null.
void MotorboatRide::endGame() {
    util::stopBlinkingObj();
    util::stopAmbient();
    if (engine::Engine::exists()) {
        for (auto& w : moves_)
            if (auto t = w.lock()) engine::transitions().cancel(t);
        if (engine_) {
            // The channel is stopped before the sound it plays is disposed of.
            engine::eng().audio().stop(kEngineChannel);
            engine::eng().audio().dispose(engine_);
        }
    }
    moves_.clear();
    engine_ = nullptr;
    util::musicFadeIn();
}

}  // namespace cap4

BRINDLEMOOR_SCENE(cap4::kMotorboatRide.name, cap4::MotorboatRide);
