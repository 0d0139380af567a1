// Every image the game can ask for: the manifest (assets/img/manifest.txt and what it includes),
// the generated PNG files beside the binary (img/<name>.png), and the image names written in the
// game's code.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/assets/image_pixels.h"
#include "tools/imagegen/manifest.h"

namespace fs = std::filesystem;
using imagegen::Manifest;
using imagegen::ManifestEntry;
using assetpixels::imageDir;
using assetpixels::manifest;

namespace {

fs::path sourceDir() { return BRINDLEMOOR_SOURCE_DIR; }
// Width and height from a PNG's header (IHDR follows the 8-byte signature); false when the file
// is missing or is not a PNG.
bool pngSize(const fs::path& file, uint32_t& w, uint32_t& h) {
    std::ifstream in(file, std::ios::binary);
    unsigned char b[24] = {};
    if (!in.read(reinterpret_cast<char*>(b), sizeof b)) return false;
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(sig, sig + 8, b) || std::string(reinterpret_cast<char*>(b + 12), 4) != "IHDR") return false;
    w = (uint32_t(b[16]) << 24) | (uint32_t(b[17]) << 16) | (uint32_t(b[18]) << 8) | b[19];
    h = (uint32_t(b[20]) << 24) | (uint32_t(b[21]) << 16) | (uint32_t(b[22]) << 8) | b[23];
    return true;
}

// ---- how image names are found in the game's code ----------------------------------------------
// The game loads pictures by path, "img/<name>.png" (createNewImage, sheets, doors, windows...),
// and names inventory items by their bare name (util::InventarioItem{"key", ...}: the inventory
// shows "img/" + name + ".png"). Each pattern's first group is the image name. Comments are
// skipped. Names built at run time ("quadro" + n, "tomba-" + n + ".png.png", an item name in a
// variable) are not found: list every value they can take in the manifest by hand.
// A new way of naming an image in the code gets a row here and a line in the fixture test below.
const std::vector<std::pair<std::string, std::regex>>& imageNamePatterns() {
    static const std::vector<std::pair<std::string, std::regex>> patterns = [] {
        std::vector<std::pair<std::string, std::string>> rows = {
            {"path literal", R"re("img/([A-Za-z0-9_.\-]+)\.png")re"},
            {"inventory item", R"re(\bInventarioItem\s*\{\s*"([A-Za-z0-9_.\-]+)")re"},
            {"inventory item (designated)", R"re(\bInventarioItem\s*\{\s*\.name\s*=\s*"([A-Za-z0-9_.\-]+)")re"},
        };
        std::vector<std::pair<std::string, std::regex>> out;
        for (auto& [what, re] : rows) out.emplace_back(what, std::regex(re));
        return out;
    }();
    return patterns;
}

// Blanks out // and /* */ comments (keeping line breaks) so that a name quoted in a comment is
// not taken for a use; string literals are left alone, "//" inside them included.
std::string withoutComments(const std::string& src) {
    std::string out = src;
    enum { Code, Str, Chr, Line, Block } st = Code;
    for (size_t i = 0; i < out.size(); ++i) {
        char c = out[i], n = i + 1 < out.size() ? out[i + 1] : '\0';
        switch (st) {
            case Code:
                if (c == '"') st = Str;
                else if (c == '\'') st = Chr;
                else if (c == '/' && n == '/') st = Line, out[i] = ' ';
                else if (c == '/' && n == '*') st = Block, out[i] = ' ';
                break;
            case Str:
                if (c == '\\') ++i;
                else if (c == '"') st = Code;
                break;
            case Chr:
                if (c == '\\') ++i;
                else if (c == '\'') st = Code;
                break;
            case Line:
                if (c == '\n') st = Code;
                else out[i] = ' ';
                break;
            case Block:
                if (c == '*' && n == '/') {
                    out[i] = out[i + 1] = ' ';
                    ++i;
                    st = Code;
                } else if (c != '\n') {
                    out[i] = ' ';
                }
                break;
        }
    }
    return out;
}

struct Found {
    std::string name, where;
};

std::vector<Found> scanText(const std::string& text, const std::string& file) {
    std::vector<Found> out;
    std::istringstream lines(withoutComments(text));
    std::string line;
    int lineNo = 0;
    while (std::getline(lines, line)) {
        ++lineNo;
        for (const auto& [what, re] : imageNamePatterns())
            for (auto it = std::sregex_iterator(line.begin(), line.end(), re); it != std::sregex_iterator(); ++it)
                out.push_back({(*it)[1].str(), file + ":" + std::to_string(lineNo)});
    }
    return out;
}

const char* const kGameFolders[] = {"text", "shell", "play", "menus", "chapters", "extras"};

std::vector<Found> scanGameCode() {
    std::vector<Found> out;
    for (const char* folder : kGameFolders) {
        fs::path dir = sourceDir() / folder;
        if (!fs::is_directory(dir)) continue;
        std::vector<fs::path> files;
        for (const auto& e : fs::recursive_directory_iterator(dir))
            if (e.is_regular_file() && (e.path().extension() == ".cpp" || e.path().extension() == ".h")) files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (const fs::path& f : files) {
            std::ifstream in(f, std::ios::binary);
            std::stringstream ss;
            ss << in.rdbuf();
            for (auto& found : scanText(ss.str(), fs::relative(f, sourceDir()).string())) out.push_back(found);
        }
    }
    return out;
}

struct SdlImage {
    SdlImage() { IMG_Init(IMG_INIT_PNG); }
    ~SdlImage() { IMG_Quit(); }
};

}  // namespace

TEST(Images, ManifestReadsAndListsTheShellsImages) {
    const Manifest& m = manifest();
    ASSERT_FALSE(m.entries().empty());
    // A few names every part of the game leans on, with the sizes the game cuts them by.
    struct Want {
        const char* name;
        int w, h, fw, fh, n;
    } wants[] = {
        {"pruno", 320, 256, 160, 128, 4},        {"red_exit", 64, 128, 64, 64, 2},      {"red_arrow", 100, 200, 100, 100, 2},
        {"red_alertButton", 64, 128, 64, 64, 2}, {"obbiettivi", 1000, 1000, 200, 200, 25}, {"door", 140, 220, 70, 110, 3},
        {"love", 64, 64, 32, 32, 4},             {"crashingIce", 1000, 1070, 500, 535, 4}, {"candela", 64, 64, 32, 32, 3},
        {"anacletoStupid", 750, 1200, 250, 400, 7}, {"light", 128, 256, 128, 128, 2},   {"splash", 100, 128, 100, 32, 4},
    };
    for (auto& w : wants) {
        const ManifestEntry* e = m.find(w.name);
        ASSERT_NE(e, nullptr) << w.name;
        EXPECT_EQ(e->width, w.w) << w.name;
        EXPECT_EQ(e->height, w.h) << w.name;
        EXPECT_EQ(e->grid.frameW, w.fw) << w.name;
        EXPECT_EQ(e->grid.frameH, w.fh) << w.name;
        EXPECT_EQ(e->grid.count, w.n) << w.name;
    }
    // Files the game builds from a number: each value it uses has its own entry.
    for (int n = 1; n <= 5; ++n) {
        EXPECT_TRUE(m.has("tomba-" + std::to_string(n) + ".png")) << n;
        EXPECT_TRUE(m.has("quadro" + std::to_string(n))) << n;
    }
}

TEST(Images, EveryManifestImageExistsAtItsSize) {
    const Manifest& m = manifest();
    ASSERT_FALSE(m.entries().empty());
    for (const ManifestEntry& e : m.entries()) {
        uint32_t w = 0, h = 0;
        fs::path file = imageDir() / e.fileName();
        if (!pngSize(file, w, h)) {
            ADD_FAILURE() << e.where << ": " << file << " is missing or not a PNG";
            continue;
        }
        EXPECT_EQ(w, static_cast<uint32_t>(e.width)) << e.name << " (" << e.where << ")";
        EXPECT_EQ(h, static_cast<uint32_t>(e.height)) << e.name << " (" << e.where << ")";
    }
}

// A sheet whose frame is empty would show nothing when a sequence reaches it: every frame of
// every sheet, and every single picture, must hold at least a few visible pixels.
TEST(Images, EveryFrameIsDrawn) {
    SdlImage sdl;
    const Manifest& m = manifest();
    ASSERT_FALSE(m.entries().empty());
    for (const ManifestEntry& e : m.entries()) {
        fs::path file = imageDir() / e.fileName();
        SDL_Surface* raw = IMG_Load(file.string().c_str());
        if (!raw) {
            ADD_FAILURE() << e.name << ": cannot load " << file << ": " << IMG_GetError();
            continue;
        }
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        ASSERT_NE(s, nullptr);
        int count = e.grid.isSheet() ? e.grid.count : 1;
        int cw = e.grid.isSheet() ? e.grid.cellW() : s->w, ch = e.grid.isSheet() ? e.grid.cellH() : s->h;
        int cols = std::max(1, s->w / cw);
        for (int n = 0; n < count; ++n) {
            int x0 = (n % cols) * cw, y0 = (n / cols) * ch, visible = 0;
            for (int y = y0; y < y0 + ch && y < s->h; ++y) {
                const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
                for (int x = x0; x < x0 + cw && x < s->w; ++x) visible += row[x * 4 + 3] > 16;
            }
            EXPECT_GE(visible, 4) << e.name << " frame " << (n + 1) << " is blank (" << e.where << ")";
        }
        SDL_FreeSurface(s);
    }
}

TEST(Images, TheNameScannerFindsUsesAndSkipsTheRest) {
    struct Case {
        const char* code;
        std::vector<std::string> names;
    } cases[] = {
        {R"(auto bg = util::createNewImage("img/house.png", cx, cy, group);)", {"house"}},
        {R"(load("img/tomba-3.png.png");)", {"tomba-3.png"}},
        {R"(ImageSheet::load("img/red_exit.png", {32, 32, 2}); other("img/alert.png");)", {"red_exit", "alert"}},
        {R"(util::InventarioItem{"ancora", 1380, 1})", {"ancora"}},
        {R"(InventarioItem{.name = "keysZoom", .description = 1385})", {"keysZoom"}},
        {R"(// the old picture "img/unused.png" is gone)", {}},
        {R"(/* "img/alsoUnused.png" */ int x = 0;)", {}},
        {R"(std::string p = "img/tomba-" + std::to_string(n) + ".png.png";)", {}},
        {R"(std::string p = "img/quadro" + n + ".png";)", {}},
        {R"(std::string url = "http://example/img/x.png"; // "img/y.png")", {}},
        {R"(playSoundEffect("spit"); auto s = "img/circles.png"; // "img/no.png")", {"circles"}},
    };
    for (auto& c : cases) {
        std::vector<std::string> got;
        for (auto& f : scanText(c.code, "case")) got.push_back(f.name);
        EXPECT_EQ(got, c.names) << c.code;
    }
}

TEST(Images, EveryImageNamedInTheGameCodeIsInTheManifest) {
    const Manifest& m = manifest();
    ASSERT_FALSE(m.entries().empty());
    std::set<std::string> reported;
    for (const Found& f : scanGameCode())
        if (!m.has(f.name) && reported.insert(f.name + f.where).second)
            ADD_FAILURE() << f.where << ": image \"" << f.name << "\" is not in assets/img/manifest.txt";
}

// img/sheets.txt, the index the game cuts its sprites by: a '#' header, then every manifest entry
// with frames, once, as the manifest writes its grid, sorted by name; nothing else.
TEST(Images, TheSheetIndexListsEveryManifestGrid) {
    const Manifest& m = manifest();
    ASSERT_FALSE(m.entries().empty());
    std::ifstream in(imageDir() / "sheets.txt");
    ASSERT_TRUE(in) << imageDir() / "sheets.txt" << " is missing";
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line.rfind("#", 0), 0u) << "the first line is the header: " << line;
    std::vector<std::string> names;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string name, size, grid, extra;
        ASSERT_TRUE(words >> name >> size >> grid) << "not 'name WxH FWxFH*N[+B]': " << line;
        EXPECT_FALSE(words >> extra) << "more than three words: " << line;
        const ManifestEntry* e = m.find(name);
        ASSERT_NE(e, nullptr) << name << " is in the index but not in the manifest";
        EXPECT_EQ(size, std::to_string(e->width) + "x" + std::to_string(e->height)) << name;
        ASSERT_TRUE(e->grid.isSheet()) << name << " has no frames in the manifest";
        imagegen::FrameGrid g;
        ASSERT_NO_THROW(g = imagegen::parseFrameGrid(grid)) << line;
        EXPECT_EQ(g.frameW, e->grid.frameW) << name;
        EXPECT_EQ(g.frameH, e->grid.frameH) << name;
        EXPECT_EQ(g.count, e->grid.count) << name;
        EXPECT_EQ(g.border, e->grid.border) << name;
        EXPECT_EQ(grid.find('+') != std::string::npos, e->grid.border != 0) << name << ": a border of 0 is left out";
        names.push_back(name);
    }
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end())) << "the index is not sorted by name";
    std::set<std::string> listed(names.begin(), names.end());
    EXPECT_EQ(listed.size(), names.size()) << "a name is listed twice";
    for (const auto& e : m.entries()) {
        if (e.grid.isSheet()) {
            EXPECT_TRUE(listed.count(e.name)) << e.name << " (" << e.where << ") is missing from sheets.txt";
        }
    }
}
