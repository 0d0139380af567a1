// What the benchmarks share (see bench_util.h).
#include "bench/bench_util.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <stdexcept>

#include "shell/startup.h"
#include "shell/util.h"

namespace bench {

namespace {

// One pixel of frame f at (x, y), RGBA.
void creaturePixel(int f, int frames, int x, int y, int w, int h, uint8_t* out) {
    // The radius is 0.42 of the shorter side, which keeps the body clear of the frame's edge: 6.72
    // in a 16 x 16 frame, whose centre is 8 from each side.
    const double cx = w / 2.0, cy = h / 2.0, r = std::min(w, h) * 0.42;
    // Half a pixel is added to measure from pixel centres, so columns 7 and 8 of a 16-pixel frame
    // lie evenly at -0.5 and 0.5.
    const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
    const double d = std::hypot(dx, dy);
    // A soft rim: 1.5 pixels from opaque to clear.
    double a = std::clamp((r - d) / 1.5 + 0.5, 0.0, 1.0);
    // One full turn is shared among the frames, 45 degrees each for 8. The last frame stops a step
    // short of the first, so the loop closes without a repeat.
    const double hue = 6.2831853 * f / frames;
    double red = 0.55 + 0.4 * std::cos(hue), green = 0.55 + 0.4 * std::cos(hue - 2.1), blue = 0.55 + 0.4 * std::cos(hue + 2.1);
    // Shading from the top left.
    const double shade = 0.75 + 0.25 * std::clamp(-(dx + dy) / (2 * r), -1.0, 1.0);
    // Shade goes from 1.0 at the top left to 0.5 at the bottom right. The eyes are painted after
    // this and so keep their full brightness.
    red *= shade, green *= shade, blue *= shade;
    // Two eyes that look round the frame's turn.
    const double look = hue;
    for (int side : {-1, 1}) {
        const double ex = cx + side * r * 0.38 + std::cos(look) * r * 0.08, ey = cy - r * 0.2 + std::sin(look) * r * 0.08;
        const double e = std::hypot(x + 0.5 - ex, y + 0.5 - ey);
        // Within 0.08 r of the eye's centre the pixel is dark, from there to 0.18 r nearly white;
        // further out the body colour stays.
        if (e < r * 0.18) red = green = blue = e < r * 0.08 ? 0.05 : 0.97;
    }
    // A half-clear belly patch, so that not every inner pixel is opaque.
    if (std::hypot(dx, dy - r * 0.45) < r * 0.25) a *= 0.6;
    out[0] = static_cast<uint8_t>(std::lround(std::clamp(red, 0.0, 1.0) * 255));
    out[1] = static_cast<uint8_t>(std::lround(std::clamp(green, 0.0, 1.0) * 255));
    out[2] = static_cast<uint8_t>(std::lround(std::clamp(blue, 0.0, 1.0) * 255));
    out[3] = static_cast<uint8_t>(std::lround(a * 255));
}

// The run's temporary folder, made on first use and removed at the end of the run.
struct Folder {
    std::filesystem::path path;
    ~Folder() {
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};
const std::filesystem::path& folder() {
    static Folder f;
    if (f.path.empty()) f.path = harness::makeTempDir("brindlemoor-bench-");
    return f.path;
}

// The field is given with its colon. From "VmRSS:", a tab and "51200 kB", the number is read just
// past the tab and gives 51200. A missing file or field gives 0.
long long statusKiB(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const size_t n = std::strlen(field);
    while (std::getline(in, line))
        if (line.compare(0, n, field) == 0) return std::atoll(line.c_str() + n + 1);
    return 0;
}

}  // namespace

std::string sheetPath(int frameW, int frameH, int cols, int rows) {
    static std::map<std::string, std::string> made;
    // The name holds all four sizes and serves as both file name and cache key, for example
    // sheet-16x16-8x1.png.
    const std::string name = "sheet-" + std::to_string(frameW) + "x" + std::to_string(frameH) + "-" +
                             std::to_string(cols) + "x" + std::to_string(rows) + ".png";
    if (auto it = made.find(name); it != made.end()) return it->second;
    const int w = frameW * cols, h = frameH * rows;
    // RGBA32 puts the bytes in memory as R, G, B, A on any byte order, which is how creaturePixel
    // writes them.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) throw std::runtime_error("no surface for the benchmark's sheet");
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col)
            for (int y = 0; y < frameH; ++y)
                for (int x = 0; x < frameW; ++x) {
                    // Rows are stepped by pitch, in bytes, because SDL may pad a row beyond w * 4.
                    auto* px = static_cast<uint8_t*>(s->pixels) + (row * frameH + y) * s->pitch + (col * frameW + x) * 4;
                    creaturePixel(row * cols + col, rows * cols, x, y, frameW, frameH, px);
                }
    const std::string path = (folder() / name).string();
    if (IMG_SavePNG(s, path.c_str()) != 0) throw std::runtime_error("cannot write " + path);
    SDL_FreeSurface(s);
    // The path is remembered only once the file is written, so a failed sheet is never handed out
    // later.
    return made[name] = path;
}

std::shared_ptr<engine::ImageSheet> sheet(int frameW, int frameH, int cols, int rows) {
    return engine::ImageSheet::load(sheetPath(frameW, frameH, cols, rows),
                                    engine::SheetOptions{frameW, frameH, cols * rows, 0, frameW * cols, frameH * rows});
}

std::unique_ptr<harness::Game> playingGame(bool draw) {
    harness::Options o;
    o.draw = draw;
    auto g = std::make_unique<harness::Game>(o);
    game::startServices(g->eng());
    util::newGame();
    return g;
}

void enter(harness::Game& g, const std::string& scene, const std::string& prev, const nlohmann::json& vars) {
    // The default null is not an object and sets nothing. The variables go in before the scene is
    // entered, so it can already read them as it starts.
    if (vars.is_object())
        for (auto it = vars.begin(); it != vars.end(); ++it) util::setVar(it.key(), it.value());
    // Without a prev the scene counts as its own predecessor.
    util::setLastScene(prev.empty() ? scene : prev);
    if (const std::string shown = g.currentScene(); !shown.empty()) g.eng().scenes().removeScene(shown);
    if (!g.gotoScene(scene)) throw std::runtime_error("no scene " + scene);
    g.advance();
}

void timeFrames(benchmark::State& state, harness::Game& g) {
    g.advance(2);
    for (auto _ : state) g.advance(1);
    // One item is one frame, so the items per second reported are frames per second.
    state.SetItemsProcessed(state.iterations());
}

double residentMiB() { return static_cast<double>(statusKiB("VmRSS:")) / 1024.0; }
double peakMiB() { return static_cast<double>(statusKiB("VmHWM:")) / 1024.0; }

void resetPeak() {
    // Writing 5 sets the peak back to what is resident now (Linux 4.0 and later).
    if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        // The text may sit in the stream's buffer until fclose sends it to the kernel. If the file
        // can't be opened, the peak is left as it was.
        std::fputs("5", f);
        std::fclose(f);
    }
}

}  // namespace bench
