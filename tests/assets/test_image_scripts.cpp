// The script language of backdrops and props, as imagegen draws it: arithmetic, names and blocks,
// parts placed, mirrored and turned, values per frame, the colour forms, the fill's shading and
// outline, and the faults named with their file and line. Each case draws a small picture from a
// script in a scratch source folder and reads its pixels back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "tests/assets/image_pixels.h"

namespace fs = std::filesystem;

namespace {

fs::path imagegenBinary() { return fs::path(BRINDLEMOOR_BUILD_DIR) / "imagegen"; }

struct Scratch {
    fs::path path;
    Scratch() {
        static int n = 0;
        path = fs::temp_directory_path() / ("image_scripts_" + std::to_string(::getpid()) + "_" + std::to_string(n++));
        fs::remove_all(path);
        fs::create_directories(path / "palettes");
        // A small palette of its own: the pixels the cases expect do not move when the game's
        // palettes are retouched.
        write("palettes/p.txt",
              "red  = #400000 #800000 #c00000 #ff0000\n"
              "blue = #000040 #000080 #0000c0 #0000ff\n"
              "ink  = #010203\n");
    }
    ~Scratch() { fs::remove_all(path); }
    void write(const std::string& rel, const std::string& text) const {
        fs::create_directories((path / rel).parent_path());
        std::ofstream(path / rel, std::ios::binary) << text;
    }
};

using assetpixels::loadPng;
using assetpixels::Pic;
using assetpixels::Px;

constexpr Px kNone{0, 0, 0, 0};
constexpr Px kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kInk{1, 2, 3, 255};

int run(const Scratch& src, const fs::path& out, std::string& log) {
    std::string cmd = "'" + imagegenBinary().string() + "' --src '" + src.path.string() + "' --out '" + out.string() + "' > '" +
                      (out.string() + ".log") + "' 2>&1";
    int rc = std::system(cmd.c_str());
    std::ifstream in(out.string() + ".log");
    std::stringstream ss;
    ss << in.rdbuf();
    log = ss.str();
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// Draws one picture from a script: the manifest line's size and grid, the script's text.
Pic draw(const std::string& sizeAndGrid, const std::string& script, const std::vector<std::pair<std::string, std::string>>& more = {}) {
    Scratch src;
    src.write("manifest.txt", "pic " + sizeAndGrid + " prop s.txt\n");
    src.write("s.txt", "palette p\n" + script);
    for (auto& [rel, text] : more) src.write(rel, text);
    std::string log;
    fs::path out = src.path / "out";
    if (run(src, out, log) != 0) {
        ADD_FAILURE() << "imagegen failed:\n" << script << "\n" << log;
        return {};
    }
    return loadPng(out / "pic.png");
}

// The message of a script that must fail.
std::string fault(const std::string& script) {
    Scratch src;
    src.write("manifest.txt", "pic 16x16 - prop s.txt\n");
    src.write("s.txt", "palette p\n" + script);
    src.write("parts.txt", "part dot\n  rect w=1 h=1 color=red:3\nend\n");
    std::string log;
    EXPECT_EQ(run(src, src.path / "out", log), 1) << script << "\n" << log;
    return log;
}

}  // namespace

// Arithmetic, names given in order, loops over ranges and lists, conditions: what is drawn lands
// where the numbers say.
TEST(ImageScripts, NamesLoopsAndConditionsPlaceShapes) {
    Pic p = draw("20x10 -",
                     "let gap=w/5 top=h-4\n"
                     "repeat i=0..3\n"
                     "  if i%2==0\n"
                     "    rect x=i*gap y=top w=2 h=2 color=red:3\n"
                     "  else\n"
                     "    rect x=i*gap y=top w=2 h=2 color=blue:3\n"
                     "  end\n"
                     "end\n"
                     "repeat x=1,(w-2)\n"
                     "  dot x=x y=0 color=red:3\n"
                     "end\n"
                     "let n=0\n"
                     "repeat k=1..3\n"
                     "  let n=n+k\n"
                     "end\n"
                     "dot x=n y=1 color=blue:3\n");
    ASSERT_EQ(p.w, 20);
    EXPECT_EQ(p.at(0, 6), kRed);
    EXPECT_EQ(p.at(4, 7), kBlue);
    EXPECT_EQ(p.at(8, 6), kRed);
    EXPECT_EQ(p.at(12, 6), kBlue);
    EXPECT_EQ(p.at(16, 6), kNone) << "the loop ran past its end";
    EXPECT_EQ(p.at(2, 6), kNone);
    EXPECT_EQ(p.at(1, 0), kRed);
    EXPECT_EQ(p.at(18, 0), kRed);
    EXPECT_EQ(p.at(6, 1), kBlue) << "a name given before a loop keeps what the loop adds to it";
}

// A part draws in its own coordinates: placed at x, y; mirrored in its own box; turned a quarter
// exactly; scaled; its own outline round it alone; parameters as numbers and as colours.
TEST(ImageScripts, PartsAreMovedMirroredTurnedAndGivenParameters) {
    const std::string part =
        "part flag w=4 h=3\n"
        "  rect x=0 y=0 w=1 h=3 color=c\n"
        "  rect x=1 y=0 w=len h=1 color=red:3\n"
        "end\n";
    Pic p = draw("24x24 -", part +
                                    "use flag x=1 y=1 c=blue:3 len=3\n"
                                    "use flag x=10 y=1 mirror=1 c=blue:3 len=3\n"
                                    "use flag x=20 y=10 rotate=90 c=blue:3 len=2\n"
                                    "use flag x=1 y=12 scale=2 c=blue:3 len=1\n"
                                    "use flag x=10 y=20 c=blue:3 len=1 ink=1\n");
    ASSERT_EQ(p.w, 24);
    // Placed: the pole at x 1, the cloth to its right.
    EXPECT_EQ(p.at(1, 3), kBlue);
    EXPECT_EQ(p.at(3, 1), kRed);
    // Mirrored in its 4-wide box: the pole at the box's right edge, the cloth to its left.
    EXPECT_EQ(p.at(13, 3), kBlue);
    EXPECT_EQ(p.at(11, 1), kRed);
    EXPECT_EQ(p.at(10, 3), kNone);
    // A quarter turn (clockwise) about its origin: the pole runs left along the origin's row, the
    // cloth down the column just left of the origin.
    EXPECT_EQ(p.at(18, 10), kBlue);
    EXPECT_EQ(p.at(19, 11), kRed);
    EXPECT_EQ(p.at(19, 12), kRed);
    EXPECT_EQ(p.at(19, 13), kNone) << "len=2 gave a longer cloth";
    // Twice the size: the pole two pixels wide and six high.
    EXPECT_EQ(p.at(2, 17), kBlue);
    EXPECT_EQ(p.at(1, 18), kNone);
    // ink=1 outlines the part alone, in the palette's ink.
    EXPECT_EQ(p.at(9, 21), kInk);
    EXPECT_EQ(p.at(12, 20), kInk) << "the outline follows the cloth";
    EXPECT_EQ(p.at(0, 3), kNone) << "ink on one part outlined another";
}

// Sheets: a|b values per frame, `frame` in conditions, on= for whole layers; every frame starts
// from the same random numbers, so frames differ only where the script asks.
TEST(ImageScripts, FramesDifferOnlyWhereAsked) {
    Pic p = draw("24x8 8x8*3",
                     "rect x=0..6 y=7 w=1 h=1 color=blue:3\n"
                     "rect x=1|3|5 y=1 w=1 h=1 color=red:3\n"
                     "if frame==2\n"
                     "  dot x=7 y=0 color=blue:3\n"
                     "end\n"
                     "dot x=0 y=4 color=red:3 on=1,3\n");
    ASSERT_EQ(p.w, 24);
    EXPECT_EQ(p.at(1, 1), kRed);
    EXPECT_EQ(p.at(8 + 3, 1), kRed);
    EXPECT_EQ(p.at(16 + 5, 1), kRed);
    EXPECT_EQ(p.at(8 + 7, 0), kBlue);
    EXPECT_EQ(p.at(7, 0), kNone);
    EXPECT_EQ(p.at(0, 4), kRed);
    EXPECT_EQ(p.at(8, 4), kNone);
    EXPECT_EQ(p.at(16, 4), kRed);
    int first = -1;
    for (int f = 0; f < 3; ++f)
        for (int x = 0; x < 8; ++x)
            if (p.at(f * 8 + x, 7) == kBlue) {
                if (f == 0) first = x;
                EXPECT_EQ(x, first) << "frame " << f + 1 << " picked another random x";
            }
    EXPECT_GE(first, 0);
}

// Colours: a ramp's step, a shade, an alpha, a choice, a script's own ramp; none cuts out.
TEST(ImageScripts, ColourFormsAndCuttingOut) {
    Pic p = draw("8x2 -",
                     "ramp mine=#102030,#405060\n"
                     "dot x=0 y=0 color=red:1\n"
                     "dot x=1 y=0 color=red:3*0.5\n"
                     "dot x=2 y=0 color=blue:3@128\n"
                     "dot x=3 y=0 color=w>4?red:3:blue:3\n"
                     "dot x=4 y=0 color=mine:1\n"
                     "dot x=5 y=0 color=#abcdef\n"
                     "rect x=0 y=1 w=8 h=1 color=red:3\n"
                     "rect x=2 y=1 w=3 h=1 color=none\n");
    ASSERT_EQ(p.w, 8);
    EXPECT_EQ(p.at(0, 0), (Px{128, 0, 0, 255}));
    EXPECT_EQ(p.at(1, 0), (Px{128, 0, 0, 255}));
    EXPECT_EQ(p.at(2, 0), (Px{0, 0, 255, 128}));
    EXPECT_EQ(p.at(3, 0), kRed);
    EXPECT_EQ(p.at(4, 0), (Px{0x40, 0x50, 0x60, 255}));
    EXPECT_EQ(p.at(5, 0), (Px{0xab, 0xcd, 0xef, 255}));
    EXPECT_EQ(p.at(1, 1), kRed);
    EXPECT_EQ(p.at(3, 1), kNone) << "color=none left the pixels it covers";
    EXPECT_EQ(p.at(5, 1), kRed);
}

// The fill: a box lit on its top and left edges, dark on its bottom and right; only the rim with
// edge=1; only over what is drawn with over=1; the outline round what is drawn with `ink`.
TEST(ImageScripts, ShadingRimsAndOutlines) {
    Pic p = draw("16x8 -",
                     "rect x=1 y=1 w=5 h=5 ramp=red shade=box tone=0.67 dither=0\n"
                     "rect x=8 y=1 w=5 h=5 color=blue:3 edge=1\n"
                     "rect x=0 y=7 w=16 h=1 color=red:1 over=1\n"
                     "ink\n");
    ASSERT_EQ(p.w, 16);
    EXPECT_EQ(p.at(1, 1), kRed) << "the lit corner";
    EXPECT_EQ(p.at(3, 3), (Px{192, 0, 0, 255})) << "the face";
    EXPECT_EQ(p.at(5, 5), (Px{128, 0, 0, 255})) << "the shaded edge";
    EXPECT_EQ(p.at(8, 3), kBlue);
    EXPECT_EQ(p.at(10, 3), kNone) << "edge=1 filled the inside";
    EXPECT_EQ(p.at(3, 7), kNone) << "over=1 drew on nothing";
    EXPECT_EQ(p.at(0, 3), kInk);
    EXPECT_EQ(p.at(7, 3), kInk);
    EXPECT_EQ(p.at(9, 3), kInk) << "the outline runs round the inside of a rim too";
    EXPECT_EQ(p.at(3, 0), kInk);
}

// Parts and names from another file; parts can use parts defined after them but before the use.
TEST(ImageScripts, IncludedPartsAreUsable) {
    Pic p = draw("8x8 -",
                     "include parts.txt\n"
                     "use pair x=2 y=3\n",
                     {{"parts.txt", "part pair\n  use one\n  use one x=2\nend\npart one\n  dot x=0 y=0 color=blue:3\nend\n"}});
    ASSERT_EQ(p.w, 8);
    EXPECT_EQ(p.at(2, 3), kBlue);
    EXPECT_EQ(p.at(4, 3), kBlue);
    EXPECT_EQ(p.at(3, 3), kNone);
}

// Faults name the file and line and say what is wrong.
TEST(ImageScripts, FaultsNameTheirLine) {
    struct Case {
        std::string script;
        std::vector<std::string> says;
    } cases[] = {
        {"rect x=1 y=q w=2 h=2\n", {"s.txt:2", "unknown name 'q'"}},
        {"rect x=1/0 w=2 h=2\n", {"s.txt:2", "division by zero"}},
        {"rect x=(1 w=2 h=2\n", {"s.txt:2", "')' is missing"}},
        {"rect x=1 y=1 w=2 h=2 colour=red:3\n", {"s.txt:2", "does not know: colour"}},
        {"rect x=1 y=1 w=2 h=2 ramp=green\n", {"s.txt:2", "no ramp 'green'"}},
        {"rect x=1 y=1 w=2 h=2 ramp=red shade=shiny\n", {"s.txt:2", "shade=shiny"}},
        {"part a\n  dot x=1 y=1\n", {"s.txt:2", "'part' is never closed"}},
        {"dot x=1 y=1\nend\n", {"s.txt:3", "'end' closes nothing"}},
        {"else\n", {"s.txt:2", "'else' outside an 'if'"}},
        {"use nothing x=1\n", {"s.txt:2", "no part named 'nothing'"}},
        {"include parts.txt\nuse dot x=1 3d=3\n", {"s.txt:3", "'3d' is not a name for a parameter"}},
        {"include nofile.txt\n", {"s.txt:2", "nofile.txt does not exist"}},
        {"repeat i=0..3 step=-1\nend\n", {"s.txt:2", "never reaches"}},
        {"text x=1 y=1 text=\"open\n", {"s.txt:2", "quote is not closed"}},
        {"rect x=1 x=2\n", {"s.txt:2", "x= is given twice"}},
    };
    for (auto& c : cases) {
        std::string log = fault(c.script);
        for (auto& s : c.says) EXPECT_NE(log.find(s), std::string::npos) << c.script << "expected \"" << s << "\" in: " << log;
    }
}

// Every chapter's folder is ready for its pictures: a README, a manifest the top manifest
// includes, a room palette with the ramps the layers fall back to and a prop palette with the
// shared materials; a room and a prop drawn with them come out.
TEST(ImageScripts, EveryChapterFolderDrawsARoomAndAProp) {
    const fs::path assets = fs::path(BRINDLEMOOR_SOURCE_DIR) / "assets/img";
    std::ifstream top(assets / "manifest.txt");
    std::stringstream topText;
    topText << top.rdbuf();
    Scratch src;
    std::string manifest;
    const std::vector<std::string> folders = {"cap1", "cap2", "cap3", "cap4", "cap5", "cap6", "extras"};
    for (const std::string& k : folders) {
        EXPECT_TRUE(fs::exists(assets / k / "README.md")) << k;
        EXPECT_TRUE(fs::exists(assets / k / "manifest.txt")) << k;
        EXPECT_NE(topText.str().find("\ninclude " + k + "/manifest.txt\n"), std::string::npos) << k << "'s manifest is not included";
        for (const std::string& pal : {k, k + "props"}) {
            ASSERT_TRUE(fs::exists(assets / "palettes" / (pal + ".txt"))) << pal;
            fs::copy_file(assets / "palettes" / (pal + ".txt"), src.path / "palettes" / (pal + ".txt"), fs::copy_options::overwrite_existing);
        }
        manifest += "room_" + k + " 40x20 - backdrop r_" + k + ".txt\nprop_" + k + " 16x16 - prop p_" + k + ".txt\n";
        src.write("r_" + k + ".txt", "palette " + k + "\nsky\nwall y=2 h=14\nwindow x=4 y=3 w=10 h=9\nfloor y=16\n");
        src.write("p_" + k + ".txt", "palette " + k + "props\nrect x=2 y=4 w=12 h=11 ramp=wood shade=box\nellipse x=8 y=4 rx=3 ry=2 ramp=brass\nink\n");
    }
    fs::copy_file(assets / "palettes/materials.txt", src.path / "palettes/materials.txt", fs::copy_options::overwrite_existing);
    src.write("manifest.txt", manifest);
    std::string log;
    ASSERT_EQ(run(src, src.path / "out", log), 0) << log;
    for (const std::string& k : folders) {
        Pic prop = loadPng(src.path / "out" / ("prop_" + k + ".png"));
        EXPECT_EQ(prop.at(8, 9).a, 255) << k;
        EXPECT_EQ(prop.at(1, 9), (Px{10, 6, 8, 255})) << k << ": the outline is not the materials' ink";
        Pic room = loadPng(src.path / "out" / ("room_" + k + ".png"));
        EXPECT_EQ(room.at(20, 18).a, 255) << k;
    }
}
