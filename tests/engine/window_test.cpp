// The window's own events (on SDL's dummy video driver): the mouse as the finger, fingers
// converted from 0..1 once, touch-made mouse events ignored, keys by game name, focus loss.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>

#include "engine/engine.h"
#include "tests/harness/harness.h"

namespace {

struct Seen {
    std::vector<std::string> lines;
};

// f must take two doubles and an int in that order. %g drops trailing zeros, so 100.0 comes out as
// 100 and 284.5 stays 284.5.
std::string fmt(const char* f, double a, double b, int id) {
    char buf[96];
    std::snprintf(buf, sizeof buf, f, a, b, id);
    return buf;
}

class WindowEvents : public ::testing::Test {
protected:
    void SetUp() override {
        dir = harness::makeTempDir();
        engine::Options o;
        o.headless = false;  // a window, on the dummy driver in tests
        o.silent = true;
        o.frames = 2;
        o.dataDir = dir.string();
        eng = std::make_unique<engine::Engine>(o);
        // Skipping here leaves out the test body, but TearDown still runs, so the directory is
        // removed.
        if (eng->startupExitCode() != 0) GTEST_SKIP() << "no window here: " << eng->startupError();
        // Centred on 284.5,160 and 569 x 320 in size, it covers the whole canvas, so every touch
        // in these tests lands on it.
        auto pad = engine::newRect(nullptr, 284.5, 160, 569, 320);
        pad->addTouchListener([this](const engine::TouchEvent& e) {
            // Indexed by the number of the phase, so the order must match the enum's values, and a
            // phase beyond 3 would read past the end.
            const char* names[] = {"began", "moved", "ended", "cancelled"};
            seen.lines.push_back(std::string(names[static_cast<int>(e.phase)]) + fmt(" %g,%g id %d", e.x, e.y, e.id));
            return true;
        });
        eng->input().addKeyListener([this](const engine::KeyEvent& e) {
            seen.lines.push_back(std::string("key ") + (e.phase == engine::KeyEvent::Phase::Down ? "down " : "up ") + e.keyName);
            return true;
        });
    }
    void TearDown() override {
        eng.reset();
        std::filesystem::remove_all(dir);
    }
    void mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
            // Set for each motion, even one after the button went up, so the state field cannot
            // tell the engine that a move is not a touch; the earlier release has to.
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        }
        SDL_PushEvent(&e);
    }
    void finger(Uint32 type, float x, float y, SDL_FingerID id) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.x = x;
        e.tfinger.y = y;
        e.tfinger.fingerId = id;
        SDL_PushEvent(&e);
    }
    void key(Uint32 type, SDL_Keycode k, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = k;
        e.key.repeat = repeat ? 1 : 0;
        SDL_PushEvent(&e);
    }
    std::filesystem::path dir;
    std::unique_ptr<engine::Engine> eng;
    Seen seen;
};

TEST_F(WindowEvents, TheMouseIsTheFingerInCanvasUnits) {
    // The window is the device size (1138 x 640) showing the 569 x 320 canvas: two pixels a unit.
    mouse(SDL_MOUSEBUTTONDOWN, 200, 100);
    mouse(SDL_MOUSEMOTION, 220, 100);
    mouse(SDL_MOUSEBUTTONUP, 220, 100);
    mouse(SDL_MOUSEMOTION, 300, 100);  // no button held: not a touch
    EXPECT_EQ(eng->run(), 0);
    // Window pixels are halved: 200,100 becomes 100,50 and 220 becomes 110. The mouse has id 0.
    EXPECT_EQ(seen.lines, (std::vector<std::string>{"began 100,50 id 0", "moved 110,50 id 0", "ended 110,50 id 0"}));
}

TEST_F(WindowEvents, FingersAreConvertedOnceAndTheirMouseEchoesIgnored) {
    // Fractions of the canvas: 0.5 * 569 = 284.5 and 0.25 * 320 = 80. SDL's ids 77 and 12 become 1
    // and 2 in order of arrival, apart from the mouse's 0.
    finger(SDL_FINGERDOWN, 0.5f, 0.25f, 77);
    mouse(SDL_MOUSEBUTTONDOWN, 569, 160, SDL_TOUCH_MOUSEID);  // SDL's copy of the same finger
    finger(SDL_FINGERDOWN, 0.25f, 0.5f, 12);
    finger(SDL_FINGERUP, 0.5f, 0.25f, 77);
    mouse(SDL_MOUSEBUTTONUP, 569, 160, SDL_TOUCH_MOUSEID);
    // Still in time, as the events pushed above wait in SDL's queue until run() reads them.
    eng->input().multitouch = true;
    EXPECT_EQ(eng->run(), 0);
    EXPECT_EQ(seen.lines, (std::vector<std::string>{"began 284.5,80 id 1", "began 142.25,160 id 2", "ended 284.5,80 id 1"}));
}

TEST_F(WindowEvents, KeysComeByTheirGameNamesWithoutRepeats) {
    key(SDL_KEYDOWN, SDLK_SPACE);
    // Marked as a repeat, as SDL does while a key is held; it must add no line.
    key(SDL_KEYDOWN, SDLK_SPACE, true);
    key(SDL_KEYUP, SDLK_SPACE);
    key(SDL_KEYDOWN, SDLK_a);
    key(SDL_KEYUP, SDLK_ESCAPE);
    EXPECT_EQ(eng->run(), 0);
    EXPECT_EQ(seen.lines, (std::vector<std::string>{"key down action", "key up action", "key down left", "key up back"}));
}

TEST_F(WindowEvents, LosingTheWindowReleasesWhatIsHeld) {
    key(SDL_KEYDOWN, SDLK_RIGHT);
    mouse(SDL_MOUSEBUTTONDOWN, 200, 100);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
    EXPECT_EQ(eng->run(), 0);
    // The loss lets go of the key first, then ends the touch as cancelled, not ended, at its last
    // position.
    EXPECT_EQ(seen.lines, (std::vector<std::string>{"key down right", "began 100,50 id 0", "key up right", "cancelled 100,50 id 0"}));
}

TEST_F(WindowEvents, ClosingTheWindowQuits) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    // The engine was given two frames to run, so a quit that was read too late would be caught
    // here.
    eng->addFrameListener([] { FAIL() << "no frame runs after the window closed"; });
    EXPECT_EQ(eng->run(), 0);
    EXPECT_EQ(eng->frame(), 0);
}


// Going to the background and back, as a phone says it (often with a minimised window as well):
// the game hears one suspend and one resume.
TEST_F(WindowEvents, ThePhonesBackgroundIsOneSuspendAndOneResume) {
    std::vector<std::string> heard;
    eng->addSystemListener([&heard](const std::string& type) {
        if (type == "applicationSuspend" || type == "applicationResume") heard.push_back(type);
    });
    auto push = [](Uint32 type, Uint8 windowEvent = 0) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union; the app events leave this field at 0 and only SDL_WINDOWEVENT
        // gives it a meaning.
        e.window.event = windowEvent;
        SDL_PushEvent(&e);
    };
    push(SDL_APP_WILLENTERBACKGROUND);
    // The game is already suspended, so this is silent, and so is the restore after the resume.
    // The last minimise comes alone and suspends again.
    push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED);
    push(SDL_APP_DIDENTERFOREGROUND);
    push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED);
    push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED);  // the desktop's own way
    EXPECT_EQ(eng->run(), 0);
    EXPECT_EQ(heard, (std::vector<std::string>{"applicationSuspend", "applicationResume", "applicationSuspend"}));
}

}  // namespace
