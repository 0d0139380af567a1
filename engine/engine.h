// The runtime: one Engine per run owns the clock, the display, timers, transitions, scenes,
// input and the platform services, and steps them once a frame.
//
// Order of one frame (step()):
//   1. the clock advances (frame n, time n * 1000/30 ms on the virtual clock); on frame 1 the
//      system event "applicationStart" and the first resize are sent;
//   2. input that arrived since the last frame is dispatched (window events, a replay, a test),
//      then the sensors are polled;
//   3. work posted from other threads runs (audio completions, HTTP answers);
//   4. due timers fire, in the order they were made;
//   5. per-frame listeners run, in the order they were added;
//   6. transitions advance, then sprites;
//   7. audio fades take this frame's step;
//   8. removed scenes are freed; the frame is drawn (unless drawing is off).
//
// The game clock is the frame count in every mode: the window runs frames at 30 a second of real
// time, headless runs them as fast as it can; either way frame n is at n * 1000/30 ms.
// A "back" key release that nothing consumed leaves the application (quit(0)).
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "engine/display.h"
#include "engine/input.h"
#include "engine/scene.h"
#include "engine/timer.h"
#include "engine/transition.h"
#include "engine/types.h"

namespace engine {

class Renderer;
class Audio;
class Device;
class Sensors;
class LocalClock;
class Network;
class Platform;
class Files;
class Recorder;
class Replay;
struct InputEvent;

struct Options {
    bool headless = false;     // no window; software rendering on a surface; virtual clock
    bool draw = true;          // headless only: false skips drawing (a screenshot still draws)
    long long frames = -1;     // run this many frames, then quit (-1: until the player quits)
    std::string screenshot;    // PNG of the last frame
    std::string dataDir;       // documents folder (default: SDL's preference path)
    std::string lang;          // device language preference ("en-GB"); default: the system's
    std::string scene;         // first scene instead of the start-up sequence
    uint64_t seed = 1;         // the one random source
    bool seedGiven = false;
    std::string record;        // write every input event with its frame number
    std::string replay;        // feed input events from a recording
    std::string log;           // console lines, scene changes and saved-game writes, one a line
    std::string resourceDir;   // where img/, sound/, text/ and fonts/ are (default: beside the binary)
    int deviceWidth = 1138, deviceHeight = 640;  // the screen the canvas is fitted to (landscape)
    std::string platform;      // "android", "ios" or the desktop's ("linux"); default: the build's
    bool development = false;  // runs as a development build
    bool silent = false;       // no audio device (tests use the recording backend)
};

// Parses the command line. Returns 0 on success, 2 (with a message in error) on a bad option,
// 1 when --help was asked (usage in error).
int parseOptions(int argc, char** argv, Options& out, std::string& error);
std::string usage();

// One console line through the live engine; to stderr when there is none.
void consoleLine(const std::string& line);

// The logical canvas for a screen of this size: short side 320 when long/short > 1.5, else
// ceil(480 / a); long side 480 when a < 1.5, else ceil(320 * a). Landscape: width is the long side.
void canvasSizeFor(int deviceW, int deviceH, int& canvasW, int& canvasH);

class Engine {
public:
    explicit Engine(Options options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The one live engine (set by the constructor).
    static Engine& get();
    static bool exists();

    const Options& options() const { return options_; }
    // Non-zero when the engine could not start (no window, a bad replay file): run() returns it
    // at once and startupError() says why.
    int startupExitCode() const { return startupCode_; }
    const std::string& startupError() const { return startupError_; }

    // Canvas.
    int contentWidth() const { return canvasW_; }
    int contentHeight() const { return canvasH_; }
    double centerX() const { return canvasW_ / 2.0; }
    double centerY() const { return canvasH_ / 2.0; }
    void setBackgroundColor(Color c) { background_ = c; }
    Color backgroundColor() const { return background_; }

    // Clock.
    long long frame() const { return frame_; }
    double nowMs() const { return frame_ * kFrameMs; }

    // Parts.
    const GroupPtr& stage() const { return stage_; }
    TimerManager& timers() { return timers_; }
    TransitionManager& transitions() { return transitions_; }
    SceneManager& scenes() { return *scenes_; }
    Input& input() { return *input_; }
    Renderer& renderer() { return *renderer_; }
    Audio& audio() { return *audio_; }
    Device& device() { return *device_; }
    Sensors& sensors() { return *sensors_; }
    LocalClock& localClock() { return *localClock_; }
    Network& network() { return *network_; }
    Platform& platform() { return *platform_; }
    Files& files() { return *files_; }
    // Whether the local clock service is there (tests set the date through it).
    bool hasLocalClock() const { return localClock_ != nullptr; }
    // Tests and tools swap a service for a fake.
    void setAudio(std::unique_ptr<Audio> a);
    void setNetwork(std::unique_ptr<Network> n);
    void setPlatform(std::unique_ptr<Platform> p);

    // Per-frame listeners, run in the order added. Removing one during a frame is safe.
    int addFrameListener(std::function<void()> fn);
    void removeFrameListener(int id);
    // "applicationStart", "applicationSuspend", "applicationResume", "applicationExit".
    int addSystemListener(std::function<void(const std::string& type)> fn);
    void removeSystemListener(int id);
    void dispatchSystemEvent(const std::string& type);
    // Called after the window (screen) changes size, and once at start.
    int addResizeListener(std::function<void()> fn);
    void removeResizeListener(int id);
    void dispatchResize();

    // Other threads hand work to the main loop here; it runs in step 3 of the next frame.
    void post(std::function<void()> fn);

    // Input for the next frame's step 2 (the window, tests). Each dispatched event is recorded
    // with --record; while a replay runs, only the replay's events are dispatched.
    void queueTouch(TouchPhase phase, double x, double y, int id = 0);
    void queueKey(const std::string& keyName, KeyEvent::Phase phase);
    void queueText(const std::string& utf8);
    void queueInput(const InputEvent& e);

    // One frame (see the order above).
    void step();
    // The loop: window events, frames at 30 a second (headless: as fast as possible), until
    // quit() or the --frames count. Returns the process exit code.
    int run();
    void quit(int exitCode = 0);
    bool quitting() const { return quit_; }

    // The one random source.
    std::mt19937_64& rng() { return rng_; }
    double random();                  // [0, 1)
    int randomInt(int lo, int hi);    // lo..hi inclusive
    int randomInt(int hi) { return randomInt(1, hi); }

    // Console: one line to stdout and to the --log file with the frame number.
    void log(const std::string& line);
    // Other logged events: "scene <name>", "save <file>".
    void logEvent(const std::string& kind, const std::string& text);
    const std::vector<std::string>& consoleLines() const { return console_; }
    // Every logEvent as "<kind> <text>", in order (tests read the scene changes and saves here).
    const std::vector<std::string>& loggedEvents() const { return events_; }
    // Where img/, sound/, text/ and fonts/ are read from.
    const std::string& resourceDir() const { return resourceDir_; }

    // Assets.
    std::string resourcePath(const std::string& relative) const;
    void reportMissing(const std::string& path);  // one console line per path
    const std::vector<std::string>& missingAssets() const { return missing_; }

    // Draws the current frame into a PNG at canvas size. False on failure.
    bool saveScreenshot(const std::string& path);

private:
    void suspend(bool on);  // one applicationSuspend / applicationResume for each change
    void dispatchWindowEvents();
    void dispatchInput(const InputEvent& e);
    Point windowToCanvas(double x, double y, bool normalised) const;
    void writeLog(const std::string& kind, const std::string& text);
    Options options_;
    int canvasW_ = 569, canvasH_ = 320;
    Color background_{0, 0, 0, 1};
    long long frame_ = 0;
    bool quit_ = false;
    int exitCode_ = 0;

    GroupPtr stage_;
    GroupPtr sceneLayer_;
    TimerManager timers_;
    TransitionManager transitions_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<Device> device_;
    std::unique_ptr<Sensors> sensors_;
    std::unique_ptr<LocalClock> localClock_;
    std::unique_ptr<Network> network_;
    std::unique_ptr<Platform> platform_;
    std::unique_ptr<Files> files_;
    std::unique_ptr<Recorder> recorder_;
    std::unique_ptr<Replay> replay_;
    std::vector<InputEvent> pendingInput_;
    int startupCode_ = 0;
    std::string startupError_;
    std::string resourceDir_;
    bool sdlVideo_ = false;
    bool mouseDown_ = false;
    bool suspended_ = false;  // the game is in the background (minimised, or the phone sent it there)
    std::vector<std::pair<int64_t, int>> fingers_;  // SDL finger id -> our touch id
    std::vector<std::pair<int, Point>> touchesDown_;  // window touches in progress, last point
    std::vector<std::string> keysDown_;               // window keys held

    // Shared so that a listener may add or remove listeners while it runs.
    struct Listener { int id; std::shared_ptr<std::function<void()>> fn; };
    std::vector<Listener> frameListeners_;
    std::vector<std::pair<int, std::function<void(const std::string&)>>> systemListeners_;
    std::vector<std::pair<int, std::function<void()>>> resizeListeners_;
    int nextListenerId_ = 1;

    std::mutex postMutex_;
    std::vector<std::function<void()>> posted_;

    std::mt19937_64 rng_;
    std::vector<std::string> console_;
    std::vector<std::string> events_;
    std::vector<std::string> missing_;
    struct LogFile;
    std::unique_ptr<LogFile> logFile_;
};

// Short hands for game code: the live engine's parts.
inline Engine& eng() { return Engine::get(); }
inline TimerManager& timers() { return Engine::get().timers(); }
inline TransitionManager& transitions() { return Engine::get().transitions(); }
inline SceneManager& scenes() { return Engine::get().scenes(); }
inline Input& input() { return Engine::get().input(); }
inline void log(const std::string& line) { Engine::get().log(line); }
inline double nowMs() { return Engine::get().nowMs(); }
inline int contentWidth() { return Engine::get().contentWidth(); }
inline int contentHeight() { return Engine::get().contentHeight(); }
inline double centerX() { return Engine::get().centerX(); }
inline double centerY() { return Engine::get().centerY(); }

}  // namespace engine
