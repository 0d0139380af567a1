// The sound generator as chapter teams use it: recipes in, WAV files out, and a clear
// "file:line: what is wrong" for a recipe it cannot read.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Runs the soundgen program as a separate process and judges it by its exit code, its printed text
// and the files it leaves behind. The tests write small recipes into a temporary source tree,
// start the tool through the fixture, and read its output back with readFile. One test takes real
// recipes from the source tree instead and compares the result with the sounds of the build. The
// fixture's folders are the only state passed between the steps of a test, so recipes must be
// written before the tool is run.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    // A missing file and an empty one both come back as an empty string, so callers must check the
    // size where the difference from real content matters.
    ss << in.rdbuf();
    return ss.str();
}

fs::path resourcesDir() {
    // The variable wins only when it is set and not empty; otherwise the path fixed at compile
    // time is used.
    if (const char* env = std::getenv("BRINDLEMOOR_RESOURCES"); env && *env) return env;
    return BRINDLEMOOR_BUILD_DIR;
}

// A tune of exactly 30 s: 30 steps of one beat at 60 beats a minute.
std::string thirtySecondTune(const std::string& extraPatternLine = "") {
    // The extra line lands inside pattern A, between the lead line and "[song]". It must bring its
    // own newline, or the section header would be glued to its end.
    return "tempo: 60\nsteps: 1\n[instrument lead]\nwave: triangle\ndecay: 0.3\n[pattern A]\n"
           "lead: A4 . C5 . E5 . A4 . C5 . E5 . A4 . C5 . E5 . A4 . C5 . E5 . A4 . C5 . E5 .\n" +
           extraPatternLine + "[song]\norder: A\n";
}

class Soundgen : public ::testing::Test {
protected:
    fs::path root, src, out;
    void SetUp() override {
        // The process id keeps test processes that run at the same time apart. Tests within one
        // process share the path, so it is emptied first in case an earlier run left something
        // there.
        root = fs::temp_directory_path() / ("brindlemoor_soundgen_" + std::to_string(::getpid()));
        fs::remove_all(root);
        src = root / "src";
        out = root / "out";
        // Only the source folder is made here. The output folder is left to the generator, and a
        // test that needs old content in it creates it first.
        fs::create_directories(src);
    }
    void TearDown() override { fs::remove_all(root); }
    void recipe(const std::string& folder, const std::string& name, const std::string& text) {
        fs::create_directories(src / folder);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the generator can read it. A recipe of the same folder and name is
        // overwritten.
        std::ofstream(src / folder / (name + ".txt")) << text;
    }
    // The code is the tool's exit code, or -1 when the process did not exit normally, for instance
    // when a signal ended it.
    struct Run { int code; std::string out, err; };
    Run run(const std::string& args) {
        // The captured text lies beside src and out, not in them, so it is neither read as a
        // recipe nor mixed with the sounds.
        const fs::path o = root / "stdout.txt", e = root / "stderr.txt";
        // The program and redirection paths are quoted here against spaces, but args goes to the
        // shell as it is: callers quote their own paths.
        const std::string cmd = "\"" + (fs::path(BRINDLEMOOR_BUILD_DIR) / "soundgen").string() + "\" " + args + " >\"" + o.string() +
                                "\" 2>\"" + e.string() + "\"";
        // The call blocks until the tool ends, so both text files are complete when they are read.
        // It returns a wait status, not the exit code, hence the macros below.
        int status = std::system(cmd.c_str());
        return Run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(o), readFile(e)};
    }
    Run generate(const std::string& extra = "") { return run("--src \"" + src.string() + "\" --out \"" + out.string() + "\" " + extra); }
};

}  // namespace

TEST_F(Soundgen, MakesOneWavPerRecipeOfEachKind) {
    recipe("effects", "blip", "wave: square\nnote: C5\ndecay: 0.1\n");
    recipe("loops", "hum", "length: 2\n[bed drone]\nwave: sine\nfreq: 110\n[event tick]\nevery: 0.5 0.7\nwave: noise\ndecay: 0.02\n");
    recipe("music", "tune", thirtySecondTune());
    Run r = generate();
    ASSERT_EQ(r.code, 0) << r.err;
    for (const char* name : {"blip", "hum", "tune"}) {
        std::string wav = readFile(out / (std::string(name) + ".wav"));
        // A plain WAV header takes 44 bytes, so more than that means there are samples. Stopping
        // here also keeps substr(8, 8) from throwing on a file that is too short.
        ASSERT_GT(wav.size(), 44u) << name;
        EXPECT_EQ(wav.substr(0, 4), "RIFF");
        EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    }
    // 2 s of 16-bit mono at 22050 Hz: the loop is exactly its length.
    EXPECT_EQ(readFile(out / "hum.wav").size(), 44u + 2u * 2u * 22050u);
    // The tune must have no tail after its last step either: 30 * 2 * 22050 + 44 = 1323044 bytes.
    EXPECT_EQ(readFile(out / "tune.wav").size(), 44u + 30u * 2u * 22050u);
}

TEST_F(Soundgen, SameRecipesGiveTheSameBytes) {
    // Real recipes of each kind, generated afresh, equal what the build wrote.
    const fs::path real = fs::path(BRINDLEMOOR_SOURCE_DIR) / "assets" / "sound";
    Run r = run("--src \"" + real.string() + "\" --out \"" + out.string() + "\" --only button,amb_grilli,menu");
    ASSERT_EQ(r.code, 0) << r.err;
    for (const char* name : {"button", "amb_grilli", "menu"}) {
        const std::string fresh = readFile(out / (std::string(name) + ".wav"));
        // Without this check two missing files would both read as empty strings and count as
        // equal.
        ASSERT_FALSE(fresh.empty()) << name;
        // Compared with == inside EXPECT_TRUE so that a mismatch prints the name and not two whole
        // binary files.
        EXPECT_TRUE(fresh == readFile(resourcesDir() / "sound" / (std::string(name) + ".wav"))) << name << " differs from the build's";
    }
}

TEST_F(Soundgen, ListsTheManifestWithKinds) {
    recipe("effects", "blip", "wave: square\n");
    recipe("loops", "hum", "length: 1\n[bed a]\nwave: sine\n");
    recipe("music", "tune", thirtySecondTune());
    Run r = run("--src \"" + src.string() + "\" --list");
    ASSERT_EQ(r.code, 0) << r.err;
    // The whole of stdout is compared, so any further line printed there breaks the test. Listing
    // also has to work without --out.
    EXPECT_EQ(r.out, "blip effect\nhum loop\ntune music\n");
}

TEST_F(Soundgen, RemovesTheSoundOfARecipeThatIsGone) {
    recipe("effects", "blip", "wave: square\n");
    fs::create_directories(out);
    // No recipe is called "old". The content need not be a WAV, since the test is about a file
    // name without a recipe.
    std::ofstream(out / "old.wav") << "stale";
    ASSERT_EQ(generate().code, 0);
    EXPECT_FALSE(fs::exists(out / "old.wav"));
    EXPECT_TRUE(fs::exists(out / "blip.wav"));
}

TEST_F(Soundgen, ANameInTwoFoldersIsAnError) {
    // The folder does not appear in the output name: both recipes would have to become
    // out/door.wav.
    recipe("effects", "door", "wave: square\n");
    recipe("loops", "door", "length: 1\n[bed a]\nwave: sine\n");
    Run r = generate();
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("'door' is also"), std::string::npos) << r.err;
}

TEST_F(Soundgen, OnlyAskedForAnUnknownNameIsAnError) {
    recipe("effects", "blip", "wave: square\n");
    // One name exists and one does not; the good one must not hide the error.
    Run r = generate("--only blip,nosuch");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("no recipe named 'nosuch'"), std::string::npos) << r.err;
}

// Each faulty recipe fails with its file and line and says what is wrong; good recipes beside it
// are still written.
TEST_F(Soundgen, ReportsAFaultyRecipeWithItsLine) {
    // The field where is the text that must follow "bad.txt" in the message, and says is a part of
    // the explanation.
    struct Case { const char* folder; const char* text; const char* where; const char* says; };
    const std::vector<Case> cases = {
        {"effects", "wave: square\nvolumme: 0.5\n", ":2:", "unknown key 'volumme'"},
        {"effects", "wave: squar\n", ":1:", "unknown wave 'squar'"},
        {"effects", "wave: sine\nnote: H4\n", ":2:", "'note' expects a note name"},
        {"effects", "wave: sine\ndecay: fast\n", ":2:", "expects a number"},
        {"effects", "wave: sine\n[layer a]\nwave: sine\nnotes: C4 Q4\n", ":4:", "bad step 'Q4'"},
        {"effects", "wave: sine\nduty: 1.5\n", ":2:", "'duty' must lie between 0 and 1"},
        {"effects", "just words\n", ":1:", "expected 'key: value'"},
        {"effects", "[layer\nwave: sine\n", ":1:", "must end with ']'"},
        {"effects", "seed: 3\n", ":1:", "needs a 'wave'"},
        {"loops", "[bed a]\nwave: sine\n", ":1:", "needs 'length'"},
        {"loops", "length: 2\n[event a]\nwave: sine\n", ":2:", "needs 'every: min max' or 'at: times'"},
        {"loops", "length: 2\n[bed a]\nlike: b\nwave: sine\n", ":3:", "'like' names no earlier section 'b'"},
        {"music", "steps: 2\n[song]\norder: A\n", ":1:", "needs 'tempo'"},
        {"music", "tempo: 60\n[instrument a]\nwave: sine\n[pattern A]\na: C4 D4\nb: C4\n", ":6:", "'b' is no instrument"},
        {"music", "tempo: 60\n[instrument a]\nwave: sine\n[instrument b]\nwave: sine\n[pattern A]\na: C4 D4 E4\nb: C4 -\n[song]\norder: A*20\n", ":6:", "'b' has 2 steps"},
        {"music", "tempo: 60\n[instrument a]\nwave: sine\n[pattern A]\na: C4 D4 E4\n[song]\norder: A*9\n", ":7:", "at least 30 seconds"},
        {"music", "tempo: 60\n[instrument a]\nwave: sine\n[pattern A]\na: C4 D4 E4\n[song]\norder: A B\n", ":7:", "no pattern 'B'"},
        {"music", "tempo: 60\n[instrument a]\nwave: sine\n[pattern A]\na: C4 D4 E4\n[pattern B]\na: C4\n[song]\norder: A&B*10\n", ":9:", "must be as long"},
        {"music", "tempo: 60\n[instrument a]\nwave: sine\n[pattern A]\na: C4:0z4\n[song]\norder: A*30\n", ":5:", "bad chord digit 'z'"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        // All cases share the checks below, so the recipe text is attached to any failure to tell
        // which one it was.
        SCOPED_TRACE(cases[i].text);
        // Both trees are cleared because "bad" moves between folders: one left in effects would
        // clash by name with the next in loops, and an old good.wav could pass for a new one.
        fs::remove_all(src);
        fs::remove_all(out);
        recipe(cases[i].folder, "bad", cases[i].text);
        recipe("effects", "good", "wave: square\n");
        Run r = generate();
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find(std::string("bad.txt") + cases[i].where), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(cases[i].says), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(out / "bad.wav"));
        EXPECT_TRUE(fs::exists(out / "good.wav"));
    }
}

TEST_F(Soundgen, ASharpIsANoteAndNoComment) {
    // The recipe has "#" both ways: before a comment, at the start of a line and after a value,
    // and inside F#4 and C#5. Cutting the lead line at its first "#" would leave just "F", and the
    // run would fail.
    recipe("music", "tune", "# a comment\ntempo: 60   # and another\nsteps: 1\n[instrument lead]\nwave: sine\n[pattern A]\n"
                            "lead: F#4 . C#5 . F#4 . C#5 . F#4 . C#5 . F#4 . C#5 . F#4 . C#5 . F#4 . C#5 . F#4 . C#5 . F#4 . C#5 . F#4 . C#5 . F#4 . C#5 .\n"
                            "[song]\norder: A\n");
    Run r = generate();
    EXPECT_EQ(r.code, 0) << r.err;
}
