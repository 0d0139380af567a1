// Every sound the game can ask for: the manifest (the recipe files under assets/sound), the
// generated WAV files beside the binary, and the sound names written in the game's code.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// How sound names are found in the game's code. The game passes bare names ("spit", never
// "sound/spit.wav") to util's sound functions, and builds "sound/" + name + ".wav" itself; a few
// places write the path as a literal. Each pattern's first group is the name. A name built at run
// time (a variable, a concatenation) is not found: keep such names in the manifest by hand.
// A new way of naming a sound in the code gets a row here (and a line in the fixture test below).
const std::vector<std::pair<std::string, std::regex>>& soundNamePatterns() {
    static const std::vector<std::pair<std::string, std::regex>> patterns = [] {
        std::vector<std::pair<std::string, std::string>> rows = {
            {"effect", R"(\bplaySoundEffect\s*\(\s*"([^"]+)\")"},
            {"ambience", R"(\bplayAmbient\s*\(\s*"([^"]+)\")"},
            {"interface", R"(\bplayCommonSound\s*\(\s*"([^"]+)\")"},
            {"theme", R"(\bsetTheme\s*\(\s*"([^"]+)\")"},
            {"walking sound", R"(\bsetWalkingSound\s*\(\s*"([^"]+)\")"},
            {"path literal", R"re("sound/([A-Za-z0-9_]+)(?:\.wav)?")re"},
            {"name constant", R"(\b(?:theme|amb|jr_walk)_[A-Za-z0-9_]*\s*(?:=|\{|\()\s*"([A-Za-z0-9_]+)\")"},
        };
        std::vector<std::pair<std::string, std::regex>> out;
        for (auto& [what, re] : rows) out.emplace_back(what, std::regex(re));
        return out;
    }();
    return patterns;
}

// The game's code lives in these folders of the source tree.
const char* const kGameFolders[] = {"text", "shell", "play", "menus", "chapters", "extras"};

struct Found {
    std::string name;
    std::string where;  // file:line
};

std::vector<Found> scanForSoundNames(const fs::path& root) {
    std::vector<Found> out;
    for (const char* folder : kGameFolders) {
        fs::path dir = root / folder;
        if (!fs::is_directory(dir)) continue;
        std::vector<fs::path> files;
        for (const auto& e : fs::recursive_directory_iterator(dir))
            if (e.is_regular_file() && (e.path().extension() == ".cpp" || e.path().extension() == ".h")) files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            std::ifstream in(file);
            std::string line;
            int lineNo = 0;
            while (std::getline(in, line)) {
                ++lineNo;
                for (const auto& [what, re] : soundNamePatterns())
                    for (auto it = std::sregex_iterator(line.begin(), line.end(), re); it != std::sregex_iterator(); ++it)
                        out.push_back(Found{(*it)[1].str(), fs::relative(file, root).string() + ":" + std::to_string(lineNo)});
            }
        }
    }
    return out;
}

fs::path sourceDir() { return BRINDLEMOOR_SOURCE_DIR; }

fs::path resourcesDir() {
    if (const char* env = std::getenv("BRINDLEMOOR_RESOURCES"); env && *env) return env;
    return BRINDLEMOOR_BUILD_DIR;
}

// The manifest: one recipe file per sound; its folder is its kind.
std::map<std::string, std::string> manifest() {
    std::map<std::string, std::string> out;
    for (const char* kind : {"effects", "loops", "music"}) {
        fs::path dir = sourceDir() / "assets" / "sound" / kind;
        if (!fs::is_directory(dir)) continue;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().extension() == ".txt") out[e.path().stem().string()] = kind;
    }
    return out;
}

struct Wav {
    std::string error;  // empty when the file is a valid 16-bit PCM WAV
    int rate = 0, channels = 0, bits = 0;
    std::vector<double> samples;  // first channel, -1..1
    double seconds() const { return rate ? static_cast<double>(samples.size()) / rate : 0; }
};

uint32_t le32(const std::string& s, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(s[at])) | static_cast<uint32_t>(static_cast<unsigned char>(s[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(s[at + 2])) << 16 | static_cast<uint32_t>(static_cast<unsigned char>(s[at + 3])) << 24;
}
uint16_t le16(const std::string& s, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(s[at]) | static_cast<unsigned char>(s[at + 1]) << 8);
}

Wav readWav(const fs::path& path) {
    Wav w;
    std::ifstream in(path, std::ios::binary);
    if (!in) { w.error = "missing"; return w; }
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string b = ss.str();
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) { w.error = "not a RIFF WAVE file"; return w; }
    if (le32(b, 4) + 8 != b.size()) { w.error = "the RIFF size does not match the file size"; return w; }
    bool fmt = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string id = b.substr(at, 4);
        const size_t size = le32(b, at + 4), body = at + 8;
        if (body + size > b.size()) { w.error = "chunk '" + id + "' runs past the end"; return w; }
        if (id == "fmt ") {
            if (size < 16 || le16(b, body) != 1) { w.error = "not PCM"; return w; }
            w.channels = le16(b, body + 2);
            w.rate = static_cast<int>(le32(b, body + 4));
            w.bits = le16(b, body + 14);
            fmt = true;
        } else if (id == "data") {
            if (!fmt) { w.error = "data before fmt"; return w; }
            if (w.bits != 16 || w.channels < 1) { w.error = "not 16-bit"; return w; }
            const size_t frame = 2 * static_cast<size_t>(w.channels);
            for (size_t p = body; p + frame <= body + size; p += frame)
                w.samples.push_back(static_cast<int16_t>(le16(b, p)) / 32768.0);
            return w;
        }
        at = body + size + (size & 1);
    }
    w.error = "no data chunk";
    return w;
}

const std::map<std::string, Wav>& generated() {
    static const std::map<std::string, Wav> all = [] {
        std::map<std::string, Wav> out;
        for (const auto& [name, kind] : manifest()) out[name] = readWav(resourcesDir() / "sound" / (name + ".wav"));
        return out;
    }();
    return all;
}

// How far the step from the last sample to the first exceeds what the samples around the seam
// do themselves (twice their largest step, plus a hair): above 0 is a click.
double seamExcess(const std::vector<double>& x) {
    const size_t n = x.size();
    double local = 0;
    for (size_t k = 1; k < 16; ++k) local = std::max({local, std::fabs(x[k] - x[k - 1]), std::fabs(x[n - k] - x[n - k - 1])});
    return std::fabs(x[n - 1] - x[0]) - (2 * local + 0.002);
}

double peakOf(const std::vector<double>& x) {
    double p = 0;
    for (double v : x) p = std::max(p, std::fabs(v));
    return p;
}

}  // namespace

// The names the shell, the menus, scene play and the music switch name themselves, with the
// folder each must be in. The themes and ambiences loop on the music channel, so they are music
// or loops; the typing sound and the neon buzz loop on their channels.
TEST(Sounds, TheManifestHasEverySoundTheGameShellNames) {
    const std::map<std::string, std::vector<std::string>> required = {
        {"effects", {"pruno", "button", "cancelButton", "inventarioIn", "doorClosed", "doorCreak", "newWeapon", "allowed",
                     "chatEnd", "spit", "doorFridge", "punch", "gameOver", "engineStart", "jr_walk_outside", "jr_walk_wood"}},
        {"loops", {"chat", "lightBuzz", "ticking", "mice", "bells", "clockLoop", "iceCrack", "amb_wood", "amb_grilli",
                   "amb_ghostly", "amb_windy", "amb_underground", "amb_raining", "amb_church", "amb_lake", "amb_nightyWood",
                   "amb_laundry", "amb_bonfire", "amb_silentNight", "amb_snowForrest", "annibaleDeath"}},
        {"music", {"menu", "mainStrings", "mainFlute", "mainPiano", "mainXilo", "mainSpeedMerged", "spiders", "horror",
                   "sadTheme", "finale", "theme_capo", "theme_summer", "theme_aliens", "theme_ipzia", "curioso", "metal"}},
    };
    const auto m = manifest();
    for (const auto& [kind, names] : required)
        for (const std::string& name : names) {
            auto it = m.find(name);
            if (it == m.end()) ADD_FAILURE() << "no recipe for '" << name << "' (expected in assets/sound/" << kind << ")";
            else EXPECT_EQ(it->second, kind) << name;
        }
}

TEST(Sounds, EverySoundIsA16BitMonoWavThatTheMixerLoads) {
    ASSERT_FALSE(generated().empty()) << "the manifest is empty";
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
    for (const auto& [name, wav] : generated()) {
        SCOPED_TRACE(name);
        ASSERT_EQ(wav.error, "") << (resourcesDir() / "sound" / (name + ".wav")).string();
        EXPECT_EQ(wav.rate, 22050);
        EXPECT_EQ(wav.channels, 1);
        const std::string path = (resourcesDir() / "sound" / (name + ".wav")).string();
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
        EXPECT_NE(chunk, nullptr) << Mix_GetError();
        if (chunk) {
            EXPECT_GT(chunk->alen, 0u);
            Mix_FreeChunk(chunk);
        }
    }
    Mix_CloseAudio();
    SDL_Quit();
}

TEST(Sounds, EverySoundIsAudibleAndOfASaneLength) {
    struct Range { double minSeconds, maxSeconds; };
    const std::map<std::string, Range> ranges = {{"effects", {0.02, 10}}, {"loops", {0.2, 120}}, {"music", {30, 300}}};
    const auto m = manifest();
    for (const auto& [name, wav] : generated()) {
        SCOPED_TRACE(name);
        if (!wav.error.empty()) { ADD_FAILURE() << wav.error; continue; }
        const Range r = ranges.at(m.at(name));
        EXPECT_GE(wav.seconds(), r.minSeconds);
        EXPECT_LE(wav.seconds(), r.maxSeconds);
        double sum = 0;
        for (double v : wav.samples) sum += v * v;
        const double rms = wav.samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(wav.samples.size()));
        EXPECT_GE(peakOf(wav.samples), 0.25) << "too quiet";
        EXPECT_GE(rms, 0.01) << "nearly silent";
    }
}

// A one-shot starts and ends at rest, or it clicks when it starts and when it is cut.
TEST(Sounds, EffectsStartAndEndAtRest) {
    const auto m = manifest();
    for (const auto& [name, wav] : generated()) {
        if (m.at(name) != "effects" || wav.samples.empty()) continue;
        SCOPED_TRACE(name);
        EXPECT_LE(std::fabs(wav.samples.front()), 0.01);
        EXPECT_LE(std::fabs(wav.samples.back()), 0.01);
    }
}

// The game repeats loops and themes end to end: the last sample must run into the first as
// smoothly as the samples around the seam run into each other, and loops (which a room starts
// from silence) begin quietly.
TEST(Sounds, LoopsAndThemesJoinWithoutAClick) {
    const auto m = manifest();
    for (const auto& [name, wav] : generated()) {
        const std::string& kind = m.at(name);
        if (kind == "effects" || wav.samples.size() < 64) continue;
        SCOPED_TRACE(name);
        EXPECT_LE(seamExcess(wav.samples), 0) << "a step at the loop point";
        if (kind == "loops") {
            EXPECT_LE(std::fabs(wav.samples[0]), 0.05) << "starts loud";
        }
    }
}

// The seam check itself: a tone cut mid-cycle is caught, a whole number of cycles passes.
TEST(Sounds, TheSeamCheckCatchesAToneCutMidCycle) {
    const double pi = std::acos(-1.0);
    std::vector<double> whole, cut;
    for (int i = 0; i < 2205; ++i) whole.push_back(0.8 * std::sin(2 * pi * 100.0 * i / 22050.0));  // 10 cycles
    for (int i = 0; i < 2260; ++i) cut.push_back(0.8 * std::sin(2 * pi * 100.0 * i / 22050.0));
    EXPECT_LE(seamExcess(whole), 0);
    EXPECT_GT(seamExcess(cut), 0);
    std::vector<double> noise;  // white noise joins anywhere: its own steps are as large
    uint32_t s = 1;
    for (int i = 0; i < 4000; ++i) { s = s * 1664525u + 1013904223u; noise.push_back((s >> 8) / 8388608.0 - 1.0); }
    EXPECT_LE(seamExcess(noise), 0);
}

TEST(SoundNames, EveryNameInTheGameCodeHasARecipe) {
    const auto m = manifest();
    for (const Found& f : scanForSoundNames(sourceDir()))
        if (!m.count(f.name)) ADD_FAILURE() << f.where << ": the sound '" << f.name << "' has no recipe in assets/sound";
}

class SoundNameScan : public ::testing::Test {
protected:
    fs::path root;
    void SetUp() override {
        root = fs::temp_directory_path() / ("brindlemoor_scan_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }
    void write(const std::string& rel, const std::string& text) {
        fs::create_directories((root / rel).parent_path());
        std::ofstream(root / rel) << text;
    }
    std::multiset<std::string> names() {
        std::multiset<std::string> out;
        for (const Found& f : scanForSoundNames(root)) out.insert(f.name);
        return out;
    }
};

TEST_F(SoundNameScan, AnEmptyTreeNamesNothing) {
    EXPECT_TRUE(names().empty());
    fs::create_directories(root / "shell");
    fs::create_directories(root / "chapters" / "cap1");
    EXPECT_TRUE(names().empty());
}

TEST_F(SoundNameScan, FindsEveryWayTheCodeNamesASound) {
    write("shell/util_audio.cpp",
          "const std::string theme_mainStrings = \"mainStrings\";\n"
          "const std::string amb_grilli{\"amb_grilli\"};\n"
          "void f() { playSoundEffect(\"pruno\", 1, 0.03); playSoundEffect ( \"spit\" , 0 ); }\n"
          "auto okHandle = load(\"sound/button\" + musicExt); auto s = Mix(\"sound/chatEnd.wav\");\n");
    write("chapters/cap1/hole.cpp",
          "void g() {\n  util::playAmbient(\"mice\", -1, 0.05);\n  setTheme(\"spiders\", true);\n"
          "  setWalkingSound(\"jr_walk_wood\");\n  playCommonSound(\"doorCreak\");\n}\n");
    write("menus/menu.h", "// setTheme(\"menu\") in a comment counts too: better too many than too few\n");
    EXPECT_EQ(names(), (std::multiset<std::string>{"mainStrings", "amb_grilli", "pruno", "spit", "button", "chatEnd", "mice",
                                                    "spiders", "jr_walk_wood", "doorCreak", "menu"}));
}

TEST_F(SoundNameScan, IgnoresWhatIsNoSoundName) {
    write("play/walker.cpp",
          "void h(const std::string& name) {\n"
          "  setTheme(\"\");                      // silence\n"
          "  playSoundEffect(name, 0);           // a variable: not found\n"
          "  playSoundEffectLater(\"nope\");       // another function\n"
          "  load(\"img/sound/x.png\"); load(\"sounds/other.wav\");\n"
          "  std::string themeName = \"spiders\"; // not one of util's constants\n"
          "}\n");
    write("tools/elsewhere.cpp", "playSoundEffect(\"outside\");\n");  // not a game folder
    write("shell/notes.txt", "playSoundEffect(\"text\");\n");         // not a source file
    EXPECT_TRUE(names().empty()) << *names().begin();
}
