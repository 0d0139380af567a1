// The camera of a screenshot tour: a tour plays a chapter through the player's steps while the
// camera watches every frame and saves a picture at each moment worth one (a scene settled after
// its entrance, a line once it is typed in full, a hotspot the alert icon lands on, the inventory
// panel, a choice menu, a popup), plus the pictures the tour asks for. Beside them, shots.txt says
// what each one shows (scene, frame, line, speaker, where the characters stand against the floor).
//
// Tours are slow and write files, so they run only on demand:
//     BRINDLEMOOR_SCREENS=/tmp/shots ctest --test-dir build -R Screens --output-on-failure
// BRINDLEMOOR_SCREENS_DEVICE=<width>x<height> (a tablet's 1024x768, a tall phone's 2340x1080)
// chooses the screen, else the harness's 1138 x 640; BRINDLEMOOR_SCREENS_LANG=<preference> (as
// "ru-RU", "ar-SA", "zh-TW") the device language, else British English.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/harness/harness.h"
#include "tests/harness/play_harness.h"

namespace util {
struct Hotspot;
}

namespace harness::tour {

// Where the pictures go: BRINDLEMOOR_SCREENS, or "" when no tour was asked for.
std::string screensDir();

// The options of a tour's game: base with the device screen and language the environment asks for.
Options deviceOptions(Options base = {});

// For a tour's SetUp: skips the test unless a tour was asked for.
#define BRINDLEMOOR_SKIP_UNLESS_TOUR()                                                       \
    do {                                                                                     \
        if (::harness::tour::screensDir().empty())                                           \
            GTEST_SKIP() << "set BRINDLEMOOR_SCREENS=<dir> to take the screenshot tour";     \
    } while (0)

class Camera {
public:
    // Which lines get a picture of their own, once typed in full.
    enum class Lines {
        Each,      // every line, the first time it shows
        Speakers,  // each speaker's first line in a scene, the longest lines, and the wanted ones
        Wanted,    // only the wanted ones
    };

    // dir: BRINDLEMOOR_SCREENS/<name>.
    Camera(Game& g, Player& p, const std::string& name, Lines lines = Lines::Speakers);
    ~Camera();
    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;

    // A picture now, named "<number>-<scene>-<what>.png".
    void shot(const std::string& what);
    // Waits for line id to be typed in full, then a picture of it.
    void line(int id);
    // Lines worth a picture of their own (a moment that no speaker change marks).
    void wantLines(std::set<int> ids);
    // A picture every that many frames while scene is shown.
    void every(const std::string& scene, int frames);
    // A picture the first time showing() turns true (a popup, a close-up).
    void watchFor(std::string what, std::function<bool()> showing);
    // The console as it stands, for people to read beside the pictures (also written at the end).
    void saveConsole();

private:
    std::string describe() const;
    void watch();
    bool alertShown() const;

    Game& g_;
    Player& p_;
    std::filesystem::path dir_;
    Lines lines_;
    std::ofstream log_;
    int listener_ = 0;
    int count_ = 0;
    std::string scene_;
    long long enteredAt_ = 0;
    bool settled_ = false;
    std::set<std::string> speakers_;
    std::set<int> shownLines_;
    size_t longest_ = 0;
    int lastLine_ = 0;
    const util::Hotspot* lastFocus_ = nullptr;
    std::set<std::string> focused_;
    bool inventoryShot_ = false, menuShot_ = false;
    long long inventoryOpenedAt_ = -1, menuSince_ = -1;
    std::set<int> wanted_;
    std::map<std::string, int> periodic_;
    struct Watched {
        std::string what;
        std::function<bool()> showing;
        bool was = false;
    };
    std::vector<Watched> watched_;
};

}  // namespace harness::tour
