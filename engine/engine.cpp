// The runtime: the frame loop, the window and its events, the log, the random source, assets.
#include "engine/engine.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "engine/audio.h"
#include "engine/device.h"
#include "engine/files.h"
#include "engine/listeners.h"
#include "engine/local_clock.h"
#include "engine/network.h"
#include "engine/platform.h"
#include "engine/recorder.h"
#include "engine/renderer.h"
#include "engine/sensors.h"
#include "engine/services.h"
#include "engine/texture.h"

namespace engine {

namespace {
// The one live engine, not owned here. The constructor sets it before any service exists and the
// destructor clears it last, so game code run during start or teardown can still reach
// Engine::get().
Engine* g_engine = nullptr;

// Picks the first source that gives a directory: the option, the environment variable, the
// directory SDL reports for the application, then the working directory. An environment variable
// set to nothing counts as unset.
std::string baseResourceDir(const Options& o) {
    if (!o.resourceDir.empty()) return o.resourceDir;
    if (const char* env = std::getenv("BRINDLEMOOR_RESOURCES"); env && *env) return env;
    if (char* base = SDL_GetBasePath()) {
        std::string dir = base;
        // SDL hands over ownership of this string, so it is copied first and then released with
        // SDL's own allocator.
        SDL_free(base);
        return dir;
    }
    return ".";
}
}  // namespace

// Closes the file when the engine lets go of it. A failed open leaves f null, and fclose must not
// be given null, hence the test in the destructor.
struct Engine::LogFile {
    std::FILE* f = nullptr;
    ~LogFile() {
        if (f) std::fclose(f);
    }
};

void consoleLine(const std::string& line) {
    // With a live engine the line also reaches the kept console lines and the log file; without
    // one, stderr is the fallback.
    if (Engine::exists()) Engine::get().log(line);
    else std::fprintf(stderr, "%s\n", line.c_str());
}

GroupPtr stage() {
    if (Engine::exists()) return Engine::get().stage();
    // Display objects made with no engine (unit tests of the object model) share one root.
    static GroupPtr fallback = [] {
        auto g = std::make_shared<Group>();
        g->name = "stage";
        return g;
    }();
    // The static holds its own reference, so this root lives until the program ends and whatever
    // is inserted stays there for the next caller.
    return fallback;
}

// Fits a canvas of at least 480 x 320 to the shape of the device. The longer device side becomes
// the width whichever way the device is held. For 1024x768, 2048 < 2304 makes it narrow, so the
// width is 480 and the height 480 * 768 / 1024 = 360. At exactly 3:2 neither flag is set and both
// formulas agree on 480 x 320.
void canvasSizeFor(int deviceW, int deviceH, int& canvasW, int& canvasH) {
    // The floor of 1 keeps the divisions below defined for a zero or negative size, and the wide
    // type keeps the products from overflowing.
    long long lng = std::max(1, std::max(deviceW, deviceH));
    long long shrt = std::max(1, std::min(deviceW, deviceH));
    // a = long / short, worked in whole numbers so that 1138x640 gives exactly 569 x 320.
    bool wide = 2 * lng > 3 * shrt;    // a > 1.5
    bool narrow = 2 * lng < 3 * shrt;  // a < 1.5
    // Adding the divisor less one rounds up, so the canvas is not smaller than the exact shape
    // asks: 1366x768 gives 320 * 1366 / 768 = 569.17, hence a width of 570.
    long long shortSide = wide ? 320 : (480 * shrt + lng - 1) / lng;
    long long longSide = narrow ? 480 : (320 * lng + shrt - 1) / shrt;
    canvasW = static_cast<int>(longSide);
    canvasH = static_cast<int>(shortSide);
}

Engine& Engine::get() {
    // Throws instead of returning null, so code that may run without an engine must ask exists()
    // first.
    if (!g_engine) throw std::logic_error("engine::Engine::get() with no live engine");
    return *g_engine;
}

bool Engine::exists() { return g_engine != nullptr; }

// Failures of the replay, the recording, the video system or the window do not throw. They are
// kept in startupCode_ and startupError_, and run() prints and returns them.
Engine::Engine(Options options) : options_(std::move(options)), rng_(options_.seed) {
    // This check comes before g_engine is touched. A constructor that throws does not run ~Engine,
    // so the engine already alive keeps its pointer.
    if (g_engine) throw std::logic_error("only one engine::Engine may live at a time");
    g_engine = this;
    // Textures and sprites are kept outside the engine object, so leftovers of an earlier engine
    // are dropped before anything new is made.
    Texture::clearCache();
    resetSprites();
    // Must come before the recording header and the renderer, which both use the canvas size.
    canvasSizeFor(options_.deviceWidth, options_.deviceHeight, canvasW_, canvasH_);
    resourceDir_ = baseResourceDir(options_);

    // Opening with "w" empties an earlier log. Failing here is not a startup error: f stays null,
    // writeLog() returns early, and the game runs on.
    if (!options_.log.empty()) {
        logFile_ = std::make_unique<LogFile>();
        logFile_->f = std::fopen(options_.log.c_str(), "w");
        if (!logFile_->f) std::fprintf(stderr, "cannot write the log file \"%s\"; logging to the console only\n", options_.log.c_str());
    }

    stage_ = std::make_shared<Group>();
    stage_->name = "stage";
    sceneLayer_ = std::make_shared<Group>();
    sceneLayer_->name = "sceneLayer";
    stage_->insert(sceneLayer_);  // at the bottom: toasts and weather on the stage lie above every scene
    // The scene manager gets a bare pointer to the layer, so the destructor drops the manager
    // before the layer.
    scenes_ = std::make_unique<SceneManager>(sceneLayer_.get());
    scenes_->onSceneShown = [this](const std::string& name) {
        logEvent("scene", name);
        // The renderer is created further down in this constructor, so the callback has to cope
        // with its absence.
        if (renderer_) renderer_->schedulePurge();  // what the old scene drew goes with it
    };
    input_ = std::make_unique<Input>(stage_.get());
    // This callback reads scenes_, so input_ must be destroyed before scenes_, as the destructor
    // does.
    input_->blockedByModal = [this](DisplayObject* o) { return scenes_->blocksInput(o); };

    if (!options_.replay.empty()) {
        std::string error;
        replay_ = Replay::load(options_.replay, error);
        if (!replay_) {
            startupCode_ = 2;
            startupError_ = error;
        }
    }
    // Skipped after a failed replay, so a run that cannot start does not open a recording as well.
    if (!options_.record.empty() && startupCode_ == 0) {
        std::string error;
        // The seed and sizes are noted because the same input leads to the same game only with the
        // same random sequence and the same canvas coordinates.
        std::string header = "Brindlemoor input recording (" BRINDLEMOOR_VERSION ")\nseed " + std::to_string(options_.seed) +
                             ", device " + std::to_string(options_.deviceWidth) + "x" + std::to_string(options_.deviceHeight) +
                             ", canvas " + std::to_string(canvasW_) + "x" + std::to_string(canvasH_) +
                             "\nformat: <frame> touch <began|moved|ended|cancelled> <x> <y> <id> | <frame> key <down|up> <name> | <frame> text <typed>";
        recorder_ = Recorder::open(options_.record, header, error);
        if (!recorder_) {
            startupCode_ = 2;
            startupError_ = error;
        }
    }

    if (options_.headless) {
        renderer_ = Renderer::createHeadless(canvasW_, canvasH_);
    } else {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
            startupCode_ = startupCode_ ? startupCode_ : 1;
            startupError_ = std::string("cannot start the video system: ") + SDL_GetError();
        } else {
            sdlVideo_ = true;
            SDL_StopTextInput();  // on until a text field asks for the keyboard (else every key also types)
            renderer_ = Renderer::createWindow("Brindlemoor", options_.deviceWidth, options_.deviceHeight, canvasW_, canvasH_);
            // Reports the window failure only if nothing failed earlier, so the first cause is the
            // one shown.
            if (!renderer_ && startupCode_ == 0) {
                startupCode_ = 1;
                startupError_ = std::string("cannot open a window: ") + SDL_GetError();
            }
        }
    }
    // Without a window the engine still gets a renderer, so later code has something to draw to.
    // After a failed start run() returns before the first frame.
    if (!renderer_) renderer_ = Renderer::createHeadless(canvasW_, canvasH_);

    files_ = makeFiles(options_);
    device_ = makeDevice(options_);
    localClock_ = makeLocalClock(options_);
    sensors_ = makeSensors(options_);
    audio_ = makeAudio(options_);
    network_ = makeNetwork(options_);
    platform_ = makePlatform(options_);
}

Engine::~Engine() {
    // Game code in scenes, listeners and callbacks goes first, while every service still stands.
    frameListeners_.clear();
    systemListeners_.clear();
    resizeListeners_.clear();
    if (scenes_) scenes_->clear();
    // Assigning an empty manager destroys the old timers together with the callbacks they hold,
    // and the same goes for the transitions below.
    timers_ = TimerManager();
    transitions_ = TransitionManager();
    {
        // Other threads may still be posting at this point, so the list is cleared under its lock.
        std::lock_guard<std::mutex> lock(postMutex_);
        posted_.clear();
    }
    input_.reset();
    scenes_.reset();
    resetSprites();
    sceneLayer_.reset();
    stage_.reset();
    network_.reset();  // its worker thread may still post
    {
        // A second pass catches what was posted between the first clearing and the end of the
        // network, while the remaining services still exist.
        std::lock_guard<std::mutex> lock(postMutex_);
        posted_.clear();
    }
    audio_.reset();
    sensors_.reset();
    localClock_.reset();
    device_.reset();
    platform_.reset();
    files_.reset();
    renderer_.reset();
    Texture::clearCache();
    recorder_.reset();
    replay_.reset();
    // Balances the SDL_InitSubSystem call, which SDL counts, and so runs only if that call
    // succeeded.
    if (sdlVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    logFile_.reset();
    g_engine = nullptr;
}

// The previous service is destroyed by the assignment, so pointers to it go stale. A null audio is
// accepted: step() then skips its update.
void Engine::setAudio(std::unique_ptr<Audio> a) { audio_ = std::move(a); }
void Engine::setNetwork(std::unique_ptr<Network> n) { network_ = std::move(n); }
void Engine::setPlatform(std::unique_ptr<Platform> p) { platform_ = std::move(p); }

// ---- Listeners -------------------------------------------------------------------------------------

int Engine::addFrameListener(std::function<void()> fn) {
    // One counter numbers all three kinds of listener. The value 0 is kept as the mark of a
    // removed frame listener.
    int id = nextListenerId_++;
    // The function sits behind a shared pointer so that step() can hold on to it while the vector
    // grows.
    frameListeners_.push_back({id, std::make_shared<std::function<void()>>(std::move(fn))});
    return id;
}

void Engine::removeFrameListener(int id) {
    // Entries are marked and not erased because this may be called from inside the loop in step(),
    // which walks the list by index. A listener removed before its turn is skipped in that same
    // frame.
    for (auto& l : frameListeners_)
        if (l.id == id) l.id = 0;  // dropped after the frame's listeners ran
}

int Engine::addSystemListener(std::function<void(const std::string&)> fn) {
    int id = nextListenerId_++;
    systemListeners_.emplace_back(id, std::move(fn));
    return id;
}

void Engine::removeSystemListener(int id) {
    std::erase_if(systemListeners_, [id](const auto& p) { return p.first == id; });
}

void Engine::dispatchSystemEvent(const std::string& type) {
    dispatchListeners(systemListeners_, ListenerOrder::OldestFirst, [&type](const auto& fn) {
        fn(type);
        return false;
    });
}

int Engine::addResizeListener(std::function<void()> fn) {
    int id = nextListenerId_++;
    resizeListeners_.emplace_back(id, std::move(fn));
    return id;
}

void Engine::removeResizeListener(int id) {
    std::erase_if(resizeListeners_, [id](const auto& p) { return p.first == id; });
}

// Called for a changed window size and also once in the first frame, so a listener can do its
// initial layout in the same function.
void Engine::dispatchResize() {
    dispatchListeners(resizeListeners_, ListenerOrder::OldestFirst, [](const auto& fn) {
        fn();
        return false;
    });
}

void Engine::post(std::function<void()> fn) {
    // May be called from any thread. The function runs later on the thread that calls step(),
    // after that frame's input and before its timers.
    std::lock_guard<std::mutex> lock(postMutex_);
    posted_.push_back(std::move(fn));
}

// ---- Input -----------------------------------------------------------------------------------------

void Engine::queueInput(const InputEvent& e) { pendingInput_.push_back(e); }
// Queued input waits for the next step(). During a replay it is thrown away there.
void Engine::queueTouch(TouchPhase phase, double x, double y, int id) { queueInput(InputEvent::touch(phase, x, y, id)); }
void Engine::queueKey(const std::string& keyName, KeyEvent::Phase phase) { queueInput(InputEvent::keyEvent(keyName, phase)); }
void Engine::queueText(const std::string& utf8) { queueInput(InputEvent::textEvent(utf8)); }

void Engine::dispatchInput(const InputEvent& e) {
    // Live and replayed events both pass through here. Recording comes before the handlers and
    // uses the frame in which the event takes effect, not the one in which it was queued.
    if (recorder_) recorder_->record(frame_, e);
    switch (e.type) {
        case InputEvent::Type::Touch: input_->touch(e.phase, e.x, e.y, e.id); break;
        case InputEvent::Type::Text: input_->text(e.key); break;
        case InputEvent::Type::Key: {
            // Every phase goes to the game first; the release of the back key leaves the
            // application only if nothing consumed it.
            bool consumed = input_->key(e.key, e.keyPhase);
            // An unconsumed back release is the system's back action: the application goes away.
            if (!consumed && e.key == "back" && e.keyPhase == KeyEvent::Phase::Up) {
                log("back key not taken by the game: leaving");
                quit(0);
            }
            break;
        }
    }
}

// Normalised points run from 0 to 1, others are in SDL's mouse units. The result is in canvas
// units, as the rest of the input code expects.
Point Engine::windowToCanvas(double x, double y, bool normalised) const {
    SDL_Window* w = renderer_ ? renderer_->window() : nullptr;
    SDL_Renderer* r = w ? SDL_GetRenderer(w) : nullptr;
    int lw = 0, lh = 0;
    if (r) SDL_RenderGetLogicalSize(r, &lw, &lh);
    // A size of 0 x 0 means that no logical size is set. Otherwise scaling is enough: with a
    // logical width of 1138 and a canvas width of 569, x = 400 becomes 200.
    if (lw > 0 && lh > 0) {
        // SDL has already mapped mouse events to logical units, and fingers to 0..1 of the
        // letterboxed area.
        if (normalised) return {x * canvasW_, y * canvasH_};
        return {x * canvasW_ / lw, y * canvasH_ / lh};
    }
    if (normalised && w) {
        // Without a logical size the fraction is first turned into window units, for example 0.5
        // of an 800 wide window into 400, which the renderer can then map like a mouse position.
        int ww = 0, wh = 0;
        SDL_GetWindowSize(w, &ww, &wh);
        x *= ww;
        y *= wh;
    }
    return renderer_ ? renderer_->windowToCanvas(x, y) : Point{x, y};
}

// Empties SDL's event queue. Touches, keys and text are queued for the coming step(), while
// quitting, suspending and resizing act at once.
void Engine::dispatchWindowEvents() {
    // Keeps the last point of every touch in progress, so that losing the window can end it.
    auto track = [this](TouchPhase phase, Point p, int id) {
        auto it = std::find_if(touchesDown_.begin(), touchesDown_.end(), [id](const auto& t) { return t.first == id; });
        if (phase == TouchPhase::Began) {
            // A second Began for an id already down replaces its point, so there is one entry per
            // touch and one Cancelled for it later.
            if (it == touchesDown_.end()) touchesDown_.emplace_back(id, p);
            else it->second = p;
        } else if (it != touchesDown_.end()) {
            if (phase == TouchPhase::Moved) it->second = p;
            else touchesDown_.erase(it);
        }
        queueTouch(phase, p.x, p.y, id);
    };
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_QUIT: quit(0); break;
            case SDL_MOUSEBUTTONDOWN:
                // SDL also makes mouse events out of touches. They are ignored because the finger
                // events below report the same touch.
                if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
                mouseDown_ = true;
                track(TouchPhase::Began, windowToCanvas(ev.button.x, ev.button.y, false), 0);
                break;
            case SDL_MOUSEMOTION:
                // Motion counts as a touch only while the left button is held; plain hovering is
                // not input.
                if (ev.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
                track(TouchPhase::Moved, windowToCanvas(ev.motion.x, ev.motion.y, false), 0);
                break;
            case SDL_MOUSEBUTTONUP:
                // A release without a known press is dropped, for instance when losing the focus
                // has already cancelled that touch.
                if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
                mouseDown_ = false;
                track(TouchPhase::Ended, windowToCanvas(ev.button.x, ev.button.y, false), 0);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // SDL's finger ids can be arbitrary 64-bit values, so fingers_ maps each one to a
                // small id for the game. With ids 1 and 2 down, lifting the first frees 1 for the
                // next finger.
                int64_t fid = static_cast<int64_t>(ev.tfinger.fingerId);
                auto it = std::find_if(fingers_.begin(), fingers_.end(), [fid](const auto& f) { return f.first == fid; });
                int id = 0;
                if (ev.type == SDL_FINGERDOWN) {
                    // A finger already listed when it goes down has missed its release, so the old
                    // entry makes way for the new one.
                    if (it != fingers_.end()) fingers_.erase(it);
                    // The lowest free id from 1 (0 is the mouse).
                    for (id = 1;; ++id)
                        if (std::none_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second == id; })) break;
                    fingers_.emplace_back(fid, id);
                } else {
                    // An unknown finger has no game id. This happens when the focus was lost while
                    // it was down and the list was cleared.
                    if (it == fingers_.end()) break;
                    id = it->second;
                    // The id was copied out beforehand because erasing invalidates the iterator.
                    if (ev.type == SDL_FINGERUP) fingers_.erase(it);
                }
                Point p = windowToCanvas(ev.tfinger.x, ev.tfinger.y, true);
                TouchPhase phase = ev.type == SDL_FINGERDOWN ? TouchPhase::Began
                                   : ev.type == SDL_FINGERUP ? TouchPhase::Ended
                                                             : TouchPhase::Moved;
                track(phase, p, id);
                break;
            }
            case SDL_KEYDOWN: {
                // The system's auto-repeat is ignored: a held key gives one Down.
                if (ev.key.repeat) break;
                std::string name = keyNameForSdlKey(ev.key.keysym.sym);
                if (std::find(keysDown_.begin(), keysDown_.end(), name) == keysDown_.end()) keysDown_.push_back(name);
                queueKey(name, KeyEvent::Phase::Down);
                break;
            }
            case SDL_KEYUP: {
                std::string name = keyNameForSdlKey(ev.key.keysym.sym);
                std::erase(keysDown_, name);
                queueKey(name, KeyEvent::Phase::Up);
                break;
            }
            case SDL_TEXTINPUT: queueText(ev.text.text); break;
            // A phone sends its app to the background with these (and often a minimised window as
            // well): the game hears one suspend and one resume, and saves before it is frozen.
            case SDL_APP_WILLENTERBACKGROUND: suspend(true); break;
            case SDL_APP_DIDENTERFOREGROUND: suspend(false); break;
            case SDL_WINDOWEVENT:
                switch (ev.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        if (renderer_) renderer_->onResize();
                        dispatchResize();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        // Releases that happen elsewhere never reach us: end what is held, so a
                        // walk does not go on by itself and no drag stays stuck.
                        for (const auto& name : keysDown_) queueKey(name, KeyEvent::Phase::Up);
                        // Cleared only after the releases are queued, since the list says which
                        // keys to release.
                        keysDown_.clear();
                        for (const auto& [id, p] : touchesDown_) queueTouch(TouchPhase::Cancelled, p.x, p.y, id);
                        touchesDown_.clear();
                        fingers_.clear();
                        mouseDown_ = false;
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED: suspend(true); break;
                    case SDL_WINDOWEVENT_RESTORED: suspend(false); break;
                    default: break;
                }
                break;
            default: break;
        }
    }
}

void Engine::suspend(bool on) {
    // Several window events can report the same change. The second one finds the flag already set
    // and stops here, so listeners hear it once.
    if (suspended_ == on) return;
    // Set before the dispatch, so a listener that causes the same request again does not start a
    // second round.
    suspended_ = on;
    dispatchSystemEvent(on ? "applicationSuspend" : "applicationResume");
}

// ---- The frame -------------------------------------------------------------------------------------

void Engine::step() {
    // 1. The clock.
    ++frame_;
    // One reading serves the whole frame, so timers, transitions, sprites, sensors and audio agree
    // on the time.
    const double now = nowMs();
    // The clocks move before any game code runs, so what an input handler starts is based on this
    // frame's time and not the last one's.
    timers_.setNow(now);
    transitions_.setNow(now, frame_);
    setSpriteClock(now);
    // Sent here and not from the constructor, so listeners added between construction and the
    // first frame hear it.
    if (frame_ == 1) {
        dispatchSystemEvent("applicationStart");
        dispatchResize();
    }

    // 2. Input.
    if (replay_) {
        pendingInput_.clear();  // the replay alone drives the game
        for (const auto& e : replay_->take(frame_)) dispatchInput(e);
    } else if (!pendingInput_.empty()) {
        std::vector<InputEvent> batch;
        // The batch is taken out first because handlers may queue more input. That waits for the
        // next frame, and the loop is not disturbed.
        batch.swap(pendingInput_);
        for (const auto& e : batch) dispatchInput(e);
    }
    if (sensors_) sensors_->update(now);

    // 3. Work handed over by other threads.
    std::vector<std::function<void()>> posted;
    {
        // The lock covers just the swap. The functions run without it, so one of them can call
        // post() without deadlock; what it posts runs in the next frame.
        std::lock_guard<std::mutex> lock(postMutex_);
        posted.swap(posted_);
    }
    for (auto& fn : posted)
        if (fn) fn();

    // 4. Timers.
    timers_.update(now);

    // 5. Per-frame listeners; those added meanwhile start next frame.
    const size_t n = frameListeners_.size();
    // The list can grow during this loop but not shrink, since removal only marks entries, so
    // every index below n stays valid.
    for (size_t i = 0; i < n; ++i) {
        if (frameListeners_[i].id == 0) continue;
        // This copy keeps the function alive if a listener adds another and the vector moves its
        // elements.
        auto fn = frameListeners_[i].fn;
        if (fn && *fn) (*fn)();
    }
    std::erase_if(frameListeners_, [](const Listener& l) { return l.id == 0; });

    // 6. Transitions, then sprites.
    transitions_.update(now, frame_);
    advanceSprites(now);

    // 7. Audio.
    if (audio_) audio_->update(now);

    // 8. Free removed scenes; draw.
    scenes_->collect();
    // A headless run skips drawing unless asked for it.
    if (renderer_ && (!options_.headless || options_.draw)) renderer_->draw(*stage_, background_);
}

int Engine::run() {
    if (startupCode_ != 0) {
        std::fprintf(stderr, "%s\n", startupError_.c_str());
        return startupCode_;
    }
    const bool window = !options_.headless;
    const Uint64 freq = SDL_GetPerformanceFrequency();
    // Kept as a fraction: rounding to whole ticks would let the frame rate drift.
    const double ticksPerFrame = static_cast<double>(freq) / kFramesPerSecond;
    double nextFrame = static_cast<double>(SDL_GetPerformanceCounter());
    while (!quit_) {
        // A negative limit means no limit, and 0 ends the loop before the first frame.
        if (options_.frames >= 0 && frame_ >= options_.frames) break;
        if (window) {
            dispatchWindowEvents();
            if (quit_) break;
        }
        step();
        if (window) {
            if (renderer_) renderer_->present();
            // The target advances by exactly one frame from the previous target, not from the
            // present moment, so small oversleeping is made up by a shorter wait next time. Up to
            // three frames late, the loop just runs without waiting until it is back on schedule.
            nextFrame += ticksPerFrame;
            double nowTicks = static_cast<double>(SDL_GetPerformanceCounter());
            if (nextFrame > nowTicks) {
                SDL_Delay(static_cast<Uint32>((nextFrame - nowTicks) * 1000.0 / static_cast<double>(freq)));
            } else if (nowTicks - nextFrame > 3 * ticksPerFrame) {
                nextFrame = nowTicks;  // far behind (a stall): no catch-up, start counting afresh
            }
        }
    }
    // A screenshot that fails turns success into 1 but leaves an exit code set by the game as it
    // is.
    if (!options_.screenshot.empty() && !saveScreenshot(options_.screenshot) && exitCode_ == 0) exitCode_ = 1;
    // Listeners hear of the exit while all services still exist, since the destructor has yet to
    // run.
    dispatchSystemEvent("applicationExit");
    return exitCode_;
}

void Engine::quit(int exitCode) {
    // The first call decides the exit code; later ones change nothing. The frame in progress is
    // finished before run() sees the flag.
    if (!quit_) exitCode_ = exitCode;
    quit_ = true;
}

// ---- Random ----------------------------------------------------------------------------------------

double Engine::random() { return static_cast<double>(rng_() >> 11) * (1.0 / 9007199254740992.0); }

int Engine::randomInt(int lo, int hi) {
    // Both ends are included. An empty or reversed range gives lo and draws no number, so the
    // random sequence does not advance.
    if (hi <= lo) return lo;
    // Worked in 64 bits because the full int range has 4294967296 values, too many for an int.
    // From 1 to 6 the range is 6.
    const uint64_t range = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
    // For a range of 6 the remainder is 3, so the limit is UINT64_MAX - 3, a multiple of 6. Below
    // it each result is equally likely, and r % 6 = 4 gives 1 + 4 = 5.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % range;  // no bias: redraw above the last whole range
    uint64_t r;
    do r = rng_();
    while (r >= limit);
    return static_cast<int>(lo + static_cast<int64_t>(r % range));
}

// ---- Log -------------------------------------------------------------------------------------------

void Engine::writeLog(const std::string& kind, const std::string& text) {
    if (!logFile_ || !logFile_->f) return;
    std::fprintf(logFile_->f, "%lld %s %s\n", frame_, kind.c_str(), text.c_str());
    // Flushed line by line, so the file is complete up to the last event even if the program then
    // crashes.
    std::fflush(logFile_->f);
}

void Engine::log(const std::string& line) {
    // Kept in memory as well as printed, unlike logEvent(), whose entries go to events_ and the
    // file but not to stdout.
    console_.push_back(line);
    std::fprintf(stdout, "%s\n", line.c_str());
    std::fflush(stdout);
    writeLog("log", line);
}

void Engine::logEvent(const std::string& kind, const std::string& text) {
    events_.push_back(kind + " " + text);
    writeLog(kind, text);
}

// ---- Assets ----------------------------------------------------------------------------------------

std::string Engine::resourcePath(const std::string& relative) const {
    // Joining with an absolute path yields that path alone, so the resource directory applies only
    // to relative ones.
    return (std::filesystem::path(resourceDir_) / relative).string();
}

void Engine::reportMissing(const std::string& path) {
    // Each path is reported once, so an asset asked for in every frame does not flood the log.
    if (std::find(missing_.begin(), missing_.end(), path) != missing_.end()) return;
    missing_.push_back(path);
    log("missing asset: " + path);
}

bool Engine::saveScreenshot(const std::string& path) {
    if (!renderer_) return false;
    // Draws afresh before saving, so the picture shows the current stage even in a headless run
    // that skipped drawing.
    renderer_->draw(*stage_, background_);
    if (!renderer_->savePng(path)) {
        log("cannot write the screenshot \"" + path + "\"");
        return false;
    }
    return true;
}

}  // namespace engine
