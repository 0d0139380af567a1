// The image generator itself: the manifest reader's refusals, and imagegen's behaviour as the
// build runs it (same sources, same bytes; faults named with their file and line).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "tools/imagegen/manifest.h"

namespace fs = std::filesystem;
using imagegen::Manifest;

namespace {

// Tests image generation at two levels. The ImageManifest cases write manifest text to disk and
// call Manifest::load in process, checking the parsed entries or the text of the exception. The
// ImageGenerator cases start the built imagegen program through the shell and judge it by exit
// code, captured output and the files it leaves. Both work in scratch directories that vanish with
// their TempDir, so cases share no files. The program must be built before the second group runs,
// and one case also compares against the images the build drew.
fs::path buildDir() { return BRINDLEMOOR_BUILD_DIR; }
fs::path sourceDir() { return BRINDLEMOOR_SOURCE_DIR; }
fs::path imagegenBinary() { return buildDir() / "imagegen"; }

// Owns its directory for exactly as long as the object lives. The process id keeps parallel test
// processes apart, and the counter keeps apart the several objects one test holds at once, such as
// src, out and the log inside runImagegen. Don't copy one: both copies would hold the same path,
// and the first destroyed would delete the directory under the other.
struct TempDir {
    fs::path path;
    TempDir() {
        path = fs::temp_directory_path() / ("imagegen_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter()++));
        // An earlier process with the same id may have died before its destructors ran; its
        // leftovers must not mix with this test's files.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
    static int& counter() {
        static int c = 0;
        return c;
    }
    // Parent folders are made as needed, so rel may be nested, as in "palettes/p.txt". Writing the
    // same rel again replaces the content. The stream is a temporary that closes at the end of the
    // statement, so the text is on disk before anything reads it.
    void write(const std::string& rel, const std::string& text) const {
        fs::create_directories((path / rel).parent_path());
        std::ofstream(path / rel, std::ios::binary) << text;
    }
};

// A file that can't be opened gives an empty string, not an error, so callers that need the file
// must check for that themselves.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Runs imagegen with args; returns its exit code and fills output with stdout and stderr.
int runImagegen(const std::string& args, std::string& output) {
    TempDir log;
    // The shell splits args, so callers put single quotes around their paths. The order of the
    // redirections matters: 2>&1 has to come after the file, or stderr would not follow stdout
    // into it.
    std::string cmd = "'" + imagegenBinary().string() + "' " + args + " > '" + (log.path / "out.txt").string() + "' 2>&1";
    int rc = std::system(cmd.c_str());
    output = readFile(log.path / "out.txt");
    // std::system returns a wait status, not the exit code, so it has to be unpacked. An abnormal
    // end gives -1, which matches none of the codes the tests expect (0, 1 or 2).
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// Gives the message of the exception Manifest::load throws, or an empty string when the manifest
// is accepted. A wrongly accepted manifest therefore fails the callers' searches for expected
// text. The extra files are written before loading so that includes can reach them.
std::string loadError(const std::string& manifestText, const std::vector<std::pair<std::string, std::string>>& extra = {}) {
    TempDir d;
    d.write("manifest.txt", manifestText);
    for (auto& [rel, text] : extra) d.write(rel, text);
    try {
        Manifest::load(d.path / "manifest.txt");
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(ImageManifest, ReadsGroupsGridsBordersOptionsAndIncludes) {
    TempDir d;
    d.write("manifest.txt",
            "# a comment\n"
            "[ui]\n"
            "red_exit   64x128   64x64*2    grid ui/red_exit.txt scale=4\n"
            "\n"
            "[rooms]\n"
            "forrest    1000x400 998x198*2+1 backdrop backdrops/forrest.txt\n"
            "tomba-1.png 32x44   -          tomba shape=1\n"
            "include team/manifest.txt\n");
    // None of the grid or backdrop files named here are created: loading the manifest has to
    // succeed without them.
    d.write("team/manifest.txt", "[team]\nkey 16x16 - grid team/key.txt\n");
    Manifest m = Manifest::load(d.path / "manifest.txt");
    // Three entries come from the main manifest and one through the include.
    ASSERT_EQ(m.entries().size(), 4u);
    const auto* exit = m.find("red_exit");
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->group, "ui");
    // The 64x128 sheet holds 64x64 frames, so 64/64 = 1 column and 128/64 = 2 rows.
    EXPECT_EQ(exit->columns(), 1);
    EXPECT_EQ(exit->rows(), 2);
    EXPECT_EQ(exit->positional(), std::vector<std::string>{"ui/red_exit.txt"});
    EXPECT_EQ(exit->options().at("scale"), "4");
    const auto* forrest = m.find("forrest");
    ASSERT_NE(forrest, nullptr);
    EXPECT_EQ(forrest->grid.border, 1);
    // The border counts on both sides of a frame: 998 + 2*1 = 1000 wide and 198 + 2*1 = 200 high,
    // so the 400 high sheet has two rows.
    EXPECT_EQ(forrest->grid.cellW(), 1000);
    EXPECT_EQ(forrest->rows(), 2);
    const auto* tomb = m.find("tomba-1.png");
    ASSERT_NE(tomb, nullptr);
    // The extension is appended even when the name already ends in .png.
    EXPECT_EQ(tomb->fileName(), "tomba-1.png.png");
    EXPECT_FALSE(tomb->grid.isSheet());
    ASSERT_NE(m.find("key"), nullptr);
    EXPECT_EQ(m.find("key")->group, "team");
}

// The tiling cases by number: 60 is no multiple of 32; 64x64 holds only four 32x32 frames, not
// five; and 48 with a border of 2 makes cells of 52, which don't divide 100.
TEST(ImageManifest, RefusesWhatWouldDrawWrongSizes) {
    struct Case {
        const char* text;
        const char* says;
    } cases[] = {
        {"a 32x32\n", "expected 'name WxH grid generator"},
        {"a 32by32 - grid x\n", "is not WxH"},
        {"a 0x32 - grid x\n", "is not WxH"},
        {"a 64x64 32x32 grid x\n", "is not FWxFH*N"},
        {"a 64x64 32x32*0 grid x\n", "is not FWxFH*N"},
        {"a 64x60 32x32*2 grid x\n", "does not tile"},
        {"a 64x64 32x32*5 grid x\n", "fewer than 5 frames"},
        {"a 100x100 48x48*4+2 grid x\n", "does not tile"},
        {"a 32x32 - grid x\nb 16x16 - grid y\na 8x8 - grid z\n", "already listed at"},
        {"bad/name 32x32 - grid x\n", "not a valid image name"},
        {"[oops\n", "a group is written [name]"},
        {"include nothere/manifest.txt\n", "cannot read manifest"},
        {"include\n", "include takes one path"},
    };
    for (auto& c : cases) {
        std::string err = loadError(c.text);
        EXPECT_NE(err.find(c.says), std::string::npos) << c.text << " gave: " << err;
        EXPECT_NE(err.find("manifest.txt"), std::string::npos) << "no file named in: " << err;
    }
    // The line number points at the faulty line.
    EXPECT_NE(loadError("# ok\n\nfine 8x8 - grid x\nbroken 8x8\n").find("manifest.txt:4:"), std::string::npos);
    // A manifest that includes itself is refused rather than read forever.
    EXPECT_NE(loadError("include manifest.txt\n").find("includes itself"), std::string::npos);
}

TEST(ImageGenerator, SameSourcesGiveTheSameBytes) {
    ASSERT_TRUE(fs::exists(imagegenBinary())) << imagegenBinary();
    TempDir out;
    std::string log;
    const std::vector<std::string> names = {"pruno", "house", "obbiettivi", "red_exit", "crashingIce", "owl"};
    std::string list;
    for (auto& n : names) list += (list.empty() ? "" : ",") + n;
    ASSERT_EQ(runImagegen("--src '" + (sourceDir() / "assets/img").string() + "' --out '" + out.path.string() + "' --only " + list, log), 0) << log;
    for (auto& n : names) {
        // The reference is what the build drew earlier, so the build must be current with
        // assets/img for the bytes to agree.
        std::string fresh = readFile(out.path / (n + ".png")), built = readFile(buildDir() / "img" / (n + ".png"));
        // Without this check, two missing files would both read as empty and compare equal.
        EXPECT_FALSE(fresh.empty()) << n;
        EXPECT_EQ(fresh, built) << n << ": a second run drew different bytes";
    }
}

// Positions count from 1. In the palette case the row "..q." is the seventh line of g.txt and q
// its third character, hence g.txt:7:3.
TEST(ImageGenerator, NamesTheFileAndLineOfAFault) {
    ASSERT_TRUE(fs::exists(imagegenBinary()));
    struct Case {
        const char* what;
        std::string manifest;
        std::vector<std::pair<std::string, std::string>> files;
        std::vector<std::string> says;
    } cases[] = {
        {"unknown generator", "x 8x8 - noSuchGenerator\n", {}, {"manifest.txt:1", "unknown generator 'noSuchGenerator'"}},
        {"missing grid file", "x 8x8 - grid ui/none.txt\n", {}, {"manifest.txt:1", "ui/none.txt", "does not exist"}},
        {"grid colour not in its palette",
         "x 4x2 - grid g.txt\n",
         {{"g.txt", "size 4x2\npalette\n  . transparent\n  k #000000\nframe\n....\n..q.\n"}},
         {"g.txt:7:3", "'q' is not in the palette"}},
        {"grid row too short", "x 4x2 - grid g.txt\n", {{"g.txt", "size 4x2\npalette\n  . transparent\nframe\n....\n...\n"}}, {"g.txt:6", "has 3 characters, not 4"}},
        {"grid of the wrong size",
         "x 8x8 - grid g.txt\n",
         {{"g.txt", "size 4x2\npalette\n  . transparent\n  k #000\nframe\nkkkk\nkkkk\n"}},
         {"manifest.txt:1", "is 4x2 after scale=1, the frame is 8x8", "align=center"}},
        {"grid frames do not match the sheet",
         "x 8x4 4x4*2 grid g.txt\n",
         {{"g.txt", "size 4x4\npalette\n  k #000\nframe\nkkkk\nkkkk\nkkkk\nkkkk\n"}},
         {"the grid has 1 frames, the manifest 2"}},
        {"backdrop layer option misspelt",
         "x 40x20 - backdrop b.txt\n",
         {{"b.txt", "palette p\nsky ramp=#000,#111 strs=10\n"}, {"palettes/p.txt", "sky = #000 #111\n"}},
         {"b.txt:2", "does not know: strs"}},
        {"backdrop without a palette", "x 40x20 - backdrop b.txt\n", {{"b.txt", "sky ramp=#000,#111\n"}}, {"needs a 'palette NAME' line"}},
    };
    for (auto& c : cases) {
        // New directories for each case keep one case's g.txt or b.txt from being found by the
        // next.
        TempDir src, out;
        src.write("manifest.txt", c.manifest);
        for (auto& [rel, text] : c.files) src.write(rel, text);
        std::string log;
        int rc = runImagegen("--src '" + src.path.string() + "' --out '" + out.path.string() + "'", log);
        EXPECT_EQ(rc, 1) << c.what << ": " << log;
        for (auto& s : c.says) EXPECT_NE(log.find(s), std::string::npos) << c.what << ": expected \"" << s << "\" in: " << log;
    }
}

TEST(ImageGenerator, DrawsAGridWithScaleAndOutline) {
    TempDir src, out;
    // The 4x4 grid doubled by scale=2 fills the 8x8 frame exactly.
    src.write("manifest.txt", "dot 8x8 - grid g.txt scale=2 outline=#ff0000\n");
    src.write("g.txt", "size 4x4\npalette\n  . transparent\n  w #ffffff\nframe\n....\n.ww.\n.ww.\n....\n");
    std::string log;
    ASSERT_EQ(runImagegen("--src '" + src.path.string() + "' --out '" + out.path.string() + "'", log), 0) << log;
    std::string png = readFile(out.path / "dot.png");
    // Guards the reads below. A PNG header stores width in bytes 16 to 19 and height in bytes 20
    // to 23, high byte first, so bytes 19 and 23 hold the low bytes.
    ASSERT_GE(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // 8 x 8 in the header.
    EXPECT_EQ(static_cast<unsigned char>(png[19]), 8);
    EXPECT_EQ(static_cast<unsigned char>(png[23]), 8);
}

// A run that draws only some images still writes the index of every sheet of the manifest, and
// rewrites it whole (a sheet gone from the manifest leaves the index).
TEST(ImageGenerator, OnlyRunsWriteTheWholeSheetIndex) {
    TempDir src, out;
    src.write("g.txt", "size 4x4\npalette\n  k #000000\nframe\nkkkk\nkkkk\nkkkk\nkkkk\nframe\nkkkk\nkkkk\nkkkk\nkkkk\n");
    src.write("s.txt", "size 4x4\npalette\n  k #000000\nframe\nkkkk\nkkkk\nkkkk\nkkkk\n");
    // The border makes alpha's cells 4 + 2*1 = 6 wide, so two of them need 12x6. zeta is listed
    // before alpha on purpose: the index is expected in name order.
    src.write("manifest.txt", "zeta 8x4 4x4*2 grid g.txt\nalpha 12x6 4x4*2+1 grid g.txt\nsingle 4x4 - grid s.txt\n");
    std::string log;
    ASSERT_EQ(runImagegen("--src '" + src.path.string() + "' --out '" + out.path.string() + "' --only single", log), 0) << log;
    EXPECT_FALSE(fs::exists(out.path / "zeta.png")) << "--only drew more than asked";
    std::string index = readFile(out.path / "sheets.txt");
    EXPECT_EQ(index.substr(0, 1), "#") << index;
    EXPECT_NE(index.find("\nalpha 12x6 4x4*2+1\nzeta 8x4 4x4*2\n"), std::string::npos) << index;
    EXPECT_EQ(index.find("single"), std::string::npos) << "a single picture in the index: " << index;
    src.write("manifest.txt", "single 4x4 - grid s.txt\nalpha 12x6 4x4*2+1 grid g.txt\n");
    // Runs into the same out directory, so the old sheets.txt is still there and a merge instead
    // of a rewrite would keep zeta.
    ASSERT_EQ(runImagegen("--src '" + src.path.string() + "' --out '" + out.path.string() + "' --only single", log), 0) << log;
    index = readFile(out.path / "sheets.txt");
    EXPECT_EQ(index.find("zeta"), std::string::npos) << "a sheet gone from the manifest stays in the index: " << index;
    EXPECT_NE(index.find("alpha 12x6 4x4*2+1"), std::string::npos) << index;
}

TEST(ImageGenerator, ContactSheetsOnePerGroup) {
    TempDir src, review;
    src.write("manifest.txt", "[a]\none 4x4 - grid g.txt\n[b]\ntwo 4x4 - grid g.txt\nthree 4x4 - grid g.txt\n");
    src.write("g.txt", "size 4x4\npalette\n  k #000000\nframe\nkkkk\nkkkk\nkkkk\nkkkk\n");
    std::string log;
    ASSERT_EQ(runImagegen("--src '" + src.path.string() + "' --contact '" + review.path.string() + "'", log), 0) << log;
    EXPECT_TRUE(fs::exists(review.path / "contact_a.png"));
    EXPECT_TRUE(fs::exists(review.path / "contact_b.png"));
    // Only group b has two images, so this count belongs to its sheet.
    EXPECT_NE(log.find("(2 images)"), std::string::npos) << log;
}

// Exit code 2 stands for a command line that can't be used, 1 for a usable one whose work fails.
// "--src /nowhere" alone must report nothing to do, not an unreadable manifest. The last case uses
// the real assets because the manifest has to load before a name can be missing from it.
TEST(ImageGenerator, RefusesBadCommandLines) {
    struct Case {
        std::string args;
        int rc;
        const char* says;
    } cases[] = {
        {"", 2, "--src is required"},
        {"--src /nowhere", 2, "nothing to do"},
        {"--bogus", 2, "unknown option --bogus"},
        {"--src /nowhere --out /tmp/x", 1, "cannot read manifest"},
        {"--src '" + (sourceDir() / "assets/img").string() + "' --check --only noSuchImage", 1, "not in the manifest"},
    };
    for (auto& c : cases) {
        std::string log;
        EXPECT_EQ(runImagegen(c.args, log), c.rc) << c.args << ": " << log;
        EXPECT_NE(log.find(c.says), std::string::npos) << c.args << ": " << log;
    }
}
