// The test harness: boots the game headless on the virtual clock in a fresh documents folder and
// drives it as a player would (touches, taps, drags, keys), then reads what happened.
//
// Every input helper queues its events and runs the frame that dispatches them, so one call is
// one frame (tap: the frame of the touch going down, then the frame of it coming up). Later
// helpers (the action button, inventory drags) build on these in their own harness files; Game is
// a plain class with public accessors so that they can.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/display.h"
#include "engine/engine.h"
#include "engine/local_clock.h"
#include "shell/util_hooks.h"

namespace harness {

struct Options {
    std::string lang = "en-GB";        // the device language preference
    std::string platform = "android";
    int deviceWidth = 1138, deviceHeight = 640;  // canvas 569 x 320
    uint64_t seed = 1;
    bool draw = false;          // draw every frame (screenshot() draws anyway)
    bool boot = false;          // run the real start-up (game::boot) instead of only registering scenes
    std::string scene;          // the first scene (with boot: as --scene; without: gone to at once)
    bool development = false;
    std::string record, replay, log;  // as --record, --replay and --log
    std::filesystem::path dataDir;    // empty: a fresh temporary folder, removed afterwards
    std::filesystem::path resourceDir;  // empty: BRINDLEMOOR_RESOURCES, else the build folder
};

class Game {
public:
    explicit Game(Options options = {});
    virtual ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    engine::Engine& eng() { return *engine_; }
    const engine::Engine& eng() const { return *engine_; }
    const Options& options() const { return options_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }

    // Time.
    void advance(int frames = 1);
    void advanceMs(double ms);  // as many frames as it takes for the clock to move ms further
    // Steps until done() holds (checked before each frame); false when maxFrames ran out first.
    bool runUntil(const std::function<bool()>& done, int maxFrames = 30 * 60);
    long long frame() const { return engine_->frame(); }
    double nowMs() const { return engine_->nowMs(); }

    // A finger (canvas units). Each call runs one frame.
    void touch(engine::TouchPhase phase, double x, double y, int id = 0);
    void tap(double x, double y, int id = 0);
    // Taps the centre of the topmost visible on-stage object of that name; false when none.
    bool tap(const std::string& objectName);
    // Down at from, steps moves to to, up at to (steps + 2 frames).
    void drag(engine::Point from, engine::Point to, int steps = 10, int id = 0);
    // Keys by game name ("left", "action", "back"...).
    void holdKey(const std::string& name);
    void releaseKey(const std::string& name);
    void pressKey(const std::string& name);  // down, one frame, up
    void type(const std::string& utf8);

    // The display tree.
    // The topmost visible on-stage object of that name, else the first of that name anywhere.
    engine::DisplayObjectPtr find(const std::string& name) const;
    std::vector<engine::DisplayObjectPtr> findAll(const std::string& name) const;  // in drawing order
    static engine::Point centreOf(const engine::DisplayObject& obj);
    // One line per object, indented by depth: kind, "name", position, size, state.
    std::string dumpTree() const;
    static std::string describe(const engine::DisplayObject& obj);

    // Scenes.
    std::string currentScene() const { return engine_->scenes().currentName(); }
    bool gotoScene(const std::string& name, nlohmann::json data = nullptr);

    // Output.
    bool screenshot(const std::string& path);
    const std::vector<std::string>& console() const { return engine_->consoleLines(); }
    bool consoleHas(const std::string& fragment) const;
    // The text ids that no language table has and that the game asked for so far (each said once
    // on the console, conversation::missingTextLine), in order. A walkthrough ends with
    //     EXPECT_EQ(g.missingTextIds(), std::vector<int>{});
    std::vector<int> missingTextIds() const;
    const std::vector<std::string>& missingAssets() const { return engine_->missingAssets(); }
    const std::vector<std::string>& events() const { return engine_->loggedEvents(); }

    // The device's date and time (when the local clock service is there).
    void setDate(const engine::DateTime& t);

private:
    Options options_;
    std::filesystem::path dataDir_;
    bool ownDataDir_ = false;
    std::unique_ptr<engine::Engine> engine_;
};

// The drawing order of obj's stage-level ancestor: its index among the stage's children (higher
// is drawn later, above); -1 when obj is on no stage.
int stageIndexOf(const engine::DisplayObject& obj);

// Puts the shell's hooks (util::hooks::table(), set once at load) back as they were when it was
// made, so that a test that stands in for one leaves the real one to the tests that follow.
class KeepHooks {
public:
    KeepHooks();
    ~KeepHooks();
    KeepHooks(const KeepHooks&) = delete;
    KeepHooks& operator=(const KeepHooks&) = delete;

private:
    util::hooks::Table kept_;
};

// A fresh empty folder under the system's temporary folder.
std::filesystem::path makeTempDir(const std::string& prefix = "brindlemoor-test-");

}  // namespace harness
