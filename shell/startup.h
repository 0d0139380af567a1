// The application's start: the splash logo, the settings read and written back, the audio
// channels, the globals other modules reach by name, the back key and the exit button with their
// press-twice windows, the status bar, and the two sensor probes.
//
// Timeline (t0 = the first screen-metrics report, the engine's first resize): at t0 + 10 ms the
// splash is built and started, util is loaded, the settings read and written back, the channels
// reserved and the neon buzz played; at + 1100 ms the logo sound; at + 3000 ms the splash goes and
// the scene "menu" opens. These are plain timers, not registry timers.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/input.h"
#include "engine/timer.h"

namespace engine {
class Engine;
}

namespace game {

// The close hook of whatever panel is open: the next back-key release runs it once (and the
// hook is cleared before it runs, so a hook that the call stores stays for the next release).
inline std::function<void()> actionOnBack;

// The exit button of the button bar: a first press shows the exit toast (text 236) for 3000 ms;
// a second press within that window returns to the menu (exiter's exitPlease).
void goToMainMenu();

// The key listener: the release of "back" runs actionOnBack, else shows the leave toast (text 235)
// and a second release within 3000 ms is left unconsumed (the application goes away). Returns
// whether the event was consumed. In development runs "deleteBack" counts as "back".
bool onBackKey(const engine::KeyEvent& e);

// The accelerometer probe: started by start-up; hasAccelerometer turns true at the first reading
// whose time step is not 0 within ten one-second checks.
struct AccelerometerTester {
    bool hasAccelerometer = false;
    double previousDeltaTime = 0;
    engine::TimerHandle timeoutTimer;
    int timesToCheck = 10;
};
inline AccelerometerTester accelerometerTester;
// Binds the global accelerometerTester: its test starts now.
void bindAccelerometerTester();

// The compass probe of the chapter-6 compass room: compassMoved is unset during its test, true
// once two heading readings differ in whole degrees, false when ten one-second checks (registry
// timer) pass without a change. A later test can turn false into true, never back.
struct CompassTester {
    std::optional<bool> compassMoved;
    engine::TimerHandle timeoutTimer;
    int timesToCheck = 10;
    void startTest();
};
inline CompassTester compassTester;

// Nothing in the game sets it; kept as the globals of start-up.
inline nlohmann::json userLocation = nullptr;
inline void locateUser() {}

// The real start-up with the splash (boot without --scene): registers the screen-metrics callback
// whose first report starts the timeline above.
void startUp(engine::Engine& eng);
// The start-up without the splash (boot with --scene, tests of later screens): util loaded, the
// accelerometer probe, the settings read and written back, achievements bound, the channels
// reserved, the globals and the listeners; the caller then goes to its scene.
void startServices(engine::Engine& eng);
// The end of the splash: removes it and goes to the scene "menu".
void openMenu();

}  // namespace game
