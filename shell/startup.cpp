// The start-up, the back key and the exit button, the system events and the sensor probes.
#include "shell/startup.h"

#include <cmath>

#include "engine/sheets.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/sensors.h"
#include "engine/texture.h"
#include "shell/achievements.h"
#include "shell/lifetime.h"
#include "shell/util.h"
#include "shell/util_hooks.h"
#include "shell/util_widgets.h"
#include "text/conversation.h"

namespace util::hooks {
Table& table() {
    static Table t;
    return t;
}
}  // namespace util::hooks

namespace game {

namespace {

constexpr double kWindowMs = 3000;
constexpr int kBackText = 235, kExitText = 236;

// One press-twice window: the press count, the toast it showed and the timer that closes it.
struct PressWindow {
    int count = 0;
    engine::GroupPtr toast;
    engine::TimerHandle timer;
};

struct StartupState {
    engine::Engine* eng = nullptr;  // the engine the listeners below belong to
    bool started = false;           // the first screen-metrics report came
    bool servicesUp = false;
    int metricsListener = 0, resizeListener = 0, systemListener = 0, keyListener = 0;
    int accelListener = 0, headingListener = 0;
    std::optional<int> lastHeading;  // the compass probe's last whole-degree heading
    engine::DisplayObjectPtr splashHold;
    PressWindow back, exit;

    bool onLiveEngine() const { return eng && engine::Engine::exists() && &engine::Engine::get() == eng; }
    // The listeners leave the engine (when it still runs); the globals of start-up go back.
    void release() {
        if (onLiveEngine()) {
            auto& e = *eng;
            if (metricsListener) e.removeResizeListener(metricsListener);
            if (resizeListener) e.removeResizeListener(resizeListener);
            if (systemListener) e.removeSystemListener(systemListener);
            if (keyListener) e.input().removeKeyListener(keyListener);
            if (accelListener) e.sensors().removeAccelerometerListener(accelListener);
            if (headingListener) e.sensors().removeHeadingListener(headingListener);
        }
        actionOnBack = nullptr;
        accelerometerTester = AccelerometerTester();
        compassTester = CompassTester();
        userLocation = nullptr;
    }
};
StartupState& st() { return untilReset<StartupState>(); }

bool sameEngine() { return st().onLiveEngine(); }

// ---- The press-twice windows ---------------------------------------------------------------------

void closeWindow(PressWindow& w) {
    w.count = 0;
    if (w.toast) w.toast->removeSelf();
    w.toast = nullptr;
    if (w.timer && engine::Engine::exists()) engine::timers().cancel(w.timer);
    w.timer = nullptr;
}

// Shows the window's toast and closes the window after 3000 ms. The window keeps a timer of its
// own rather than the toast's completion, which a later toast with a completion would cancel.
void openWindow(PressWindow& w, int textId) {
    w.toast = util::newToast(conversation::getStory(textId), engine::centerX(), engine::centerY(), 250, 20, {}, true,
                             kWindowMs);
    PressWindow* target = &w;
    w.timer = engine::timers().performWithDelay(kWindowMs, [target](const engine::TimerEvent&) { closeWindow(*target); });
}

// ---- System events -------------------------------------------------------------------------------

void hideSystemBars() {
    auto& device = engine::Engine::get().device();
    device.setStatusBarHidden(true);
    device.setImmersiveSticky();
}

// ---- The accelerometer probe ---------------------------------------------------------------------

void stopAccelerometerListening() {
    auto& s = st();
    if (s.accelListener && sameEngine()) s.eng->sensors().removeAccelerometerListener(s.accelListener);
    s.accelListener = 0;
}

void stopCompassListening() {
    auto& s = st();
    if (s.headingListener && sameEngine()) s.eng->sensors().removeHeadingListener(s.headingListener);
    s.headingListener = 0;
}

void adopt(engine::Engine& eng) { st().eng = &eng; }

// Temporary files of writes that a kill cut short are removed before any file is read or written.
void removeLeftoverTemporaries() {
    auto& eng = engine::Engine::get();
    if (int n = eng.files().removeLeftoverTemporaries(); n > 0)
        eng.log("Removed " + std::to_string(n) + " temporary file" + (n == 1 ? "" : "s") + " left by an interrupted save");
}

// Steps 2 to 4 of start-up: util, the accelerometer probe, the settings, achievements.
void loadShell() {
    removeLeftoverTemporaries();
    util::init();
    bindAccelerometerTester();
    util::loadSettings();
    util::saveSetting();
    achievements::bind();
}

// Steps 6 and 7: the globals and the application-wide listeners.
void installListeners(engine::Engine& eng) {
    auto& s = st();
    userLocation = nullptr;
    actionOnBack = nullptr;
    if (!s.keyListener) s.keyListener = eng.input().addKeyListener(onBackKey);
    if (!s.systemListener)
        s.systemListener = eng.addSystemListener([](const std::string& type) {
            // The saved game is on the disk before the application goes to the background (where
            // the system may end it) or ends.
            if (type == "applicationSuspend" || type == "applicationExit") util::flushSaves();
            if (type == "applicationStart" || type == "applicationSuspend" || type == "applicationResume") hideSystemBars();
        });
    if (!s.resizeListener) s.resizeListener = eng.addResizeListener(hideSystemBars);
    eng.input().multitouch = eng.device().hasMultitouch();
    s.servicesUp = true;
}

// The start-up proper, 10 ms after the first screen-metrics report.
void runStartUp() {
    engine::Engine& eng = engine::Engine::get();
    // 1. The splash logo, the only image drawn with linear filtering.
    eng.setBackgroundColor({0, 0, 0, 1});
    auto sheet = engine::loadSheet("img/pruno.png");
    if (sheet && sheet->texture()) sheet->texture()->setLinearFiltering(true);
    engine::Sequence gray{"gray", {2, 1, 2, 2, 2, 2, 2, 1, 2, 2, 1, 2, 2, 2, 2, 2, 2,
                                   2, 2, 2, 2, 2, 2, 3, 2, 3, 4, 3, 4, 2, 3, 2, 3, 2},
                          1, 1, 2000, 1, engine::LoopDirection::Forward};
    auto splash = engine::newSprite(nullptr, sheet, {gray});
    splash->name = "splash";
    splash->x = eng.centerX();
    splash->y = eng.centerY();
    splash->xScale = splash->yScale = 2;
    st().splashHold = splash;

    // 2 to 4.
    loadShell();

    // 5. The splash runs; the logo sound at 1100 ms, the menu at 3000 ms; the channels; the buzz.
    splash->play();
    eng.timers().performWithDelay(1100, [](const engine::TimerEvent&) { util::playSoundEffect("pruno", 1, 0.03); });
    eng.timers().performWithDelay(3000, [](const engine::TimerEvent&) { openMenu(); });
    util::initCommonSound();
    util::playSoundEffect("lightBuzz", 1, 0.03);

    // 6 and 7.
    installListeners(eng);
}

}  // namespace

// ---- Public ----------------------------------------------------------------------------------------

void goToMainMenu() {
    auto& s = st();
    if (++s.exit.count < 2) {
        openWindow(s.exit, kExitText);
        if (s.back.count > 0) closeWindow(s.back);
        return;
    }
    closeWindow(s.exit);
    if (auto& exitPlease = util::hooks::table().exitPlease) exitPlease();
}

bool onBackKey(const engine::KeyEvent& e) {
    const bool isBack = e.keyName == "back" || (e.keyName == "deleteBack" && util::isDebug());
    if (!isBack || e.phase != engine::KeyEvent::Phase::Up) return false;
    if (actionOnBack) {
        // Taken before it runs: a hook that the call stores is kept for the next release.
        auto hook = std::move(actionOnBack);
        actionOnBack = nullptr;
        hook();
        return true;
    }
    auto& s = st();
    if (++s.back.count < 2) {
        openWindow(s.back, kBackText);
        if (s.exit.count > 0) closeWindow(s.exit);
        return true;
    }
    util::flushSaves();  // the saved game is on the disk before the application goes away
    return false;        // the system's back action
}

void bindAccelerometerTester() {
    auto& eng = engine::Engine::get();
    adopt(eng);
    stopAccelerometerListening();
    if (accelerometerTester.timeoutTimer) eng.timers().cancel(accelerometerTester.timeoutTimer);
    accelerometerTester.hasAccelerometer = false;
    accelerometerTester.timeoutTimer = eng.timers().performWithDelay(
        1000,
        [](const engine::TimerEvent& ev) {
            if (accelerometerTester.hasAccelerometer) {
                engine::timers().cancel(accelerometerTester.timeoutTimer);
                stopAccelerometerListening();
            } else if (ev.count >= accelerometerTester.timesToCheck) {
                stopAccelerometerListening();
            }
        },
        accelerometerTester.timesToCheck);
    st().accelListener = eng.sensors().addAccelerometerListener([](const engine::AccelerometerEvent& ev) {
        if (ev.deltaTime != accelerometerTester.previousDeltaTime) accelerometerTester.hasAccelerometer = true;
    });
}

void CompassTester::startTest() {
    auto& eng = engine::Engine::get();
    adopt(eng);
    // A probe cut short by the return to the menu may still listen: one listener at a time.
    stopCompassListening();
    timeoutTimer = util::makeTimer(
        1000,
        [this](const engine::TimerEvent& ev) {
            if (ev.count >= timesToCheck || compassMoved.value_or(false)) {
                if (!compassMoved) compassMoved = false;
                stopCompassListening();
            }
        },
        timesToCheck);
    if (!timeoutTimer) return;  // the return to the menu runs: no probe
    st().headingListener = eng.sensors().addHeadingListener([this](const engine::HeadingEvent& ev) {
        // The checks were cancelled (the return to the menu): stop listening too.
        if (!timeoutTimer || timeoutTimer->isCancelled()) {
            stopCompassListening();
            return;
        }
        const int degrees = static_cast<int>(std::floor(ev.magnetic));
        auto& last = st().lastHeading;
        if (last && *last != degrees) compassMoved = true;
        last = degrees;
    });
}

void startUp(engine::Engine& eng) {
    adopt(eng);
    eng.device().setIdleTimer(false);  // the screen stays on for the whole run
    auto& s = st();
    if (s.metricsListener) return;
    s.metricsListener = eng.addResizeListener([] {
        auto& s = st();
        if (s.started) return;  // only the first report starts the game
        s.started = true;
        engine::timers().performWithDelay(10, [](const engine::TimerEvent&) { runStartUp(); });
    });
}

void startServices(engine::Engine& eng) {
    adopt(eng);
    eng.device().setIdleTimer(false);
    if (st().servicesUp) return;
    loadShell();
    util::initCommonSound();
    installListeners(eng);
}

void openMenu() {
    auto& s = st();
    if (s.splashHold) s.splashHold->removeSelf();
    s.splashHold = nullptr;
    auto& eng = engine::Engine::get();
    eng.setBackgroundColor({0, 0, 0, 1});
    eng.scenes().gotoScene("menu");
}

}  // namespace game
