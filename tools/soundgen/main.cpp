// soundgen: every sound of the game, synthesised from the readable recipes in assets/sound.
//
//   soundgen --src assets/sound --out build/sound [--only name,name] [--list]
//
// The folder of a recipe gives its kind: effects/ (one-shot), loops/ (seamless ambiences and
// loops), music/ (looping themes). The file name without ".txt" is the sound's name, written as
// <out>/<name>.wav (16-bit PCM, mono, 22050 Hz). Same recipes, same bytes.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/soundgen/recipe.h"
#include "tools/soundgen/render.h"

namespace fs = std::filesystem;
using namespace soundgen;

namespace {

struct Item {
    std::string name;
    Kind kind;
    fs::path path;
};

// The order here sets the order of the listing and the manifest, and decides which of two recipes
// with the same name is kept.
const std::pair<const char*, Kind> kFolders[] = {{"effects", Kind::Effect}, {"loops", Kind::Loop}, {"music", Kind::Music}};

// Low byte first, as WAV requires whatever the host's byte order: 0x1234 is stored as 34 12.
void put16(std::string& s, uint16_t v) { s.push_back(static_cast<char>(v & 0xff)); s.push_back(static_cast<char>(v >> 8)); }
void put32(std::string& s, uint32_t v) { put16(s, static_cast<uint16_t>(v & 0xffff)); put16(s, static_cast<uint16_t>(v >> 16)); }

// Builds the complete file in memory, a 44-byte header and then the samples, so that
// writeIfChanged can compare it with what is on disk.
std::string wavBytes(const std::vector<float>& samples) {
    std::string s;
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    s.reserve(44 + dataBytes);
    s += "RIFF";
    // The RIFF size leaves out its own 8 leading bytes, hence 36 rather than 44. Three samples
    // make 6 data bytes, a size field of 42 and a file of 50 bytes.
    put32(s, 36 + dataBytes);
    s += "WAVEfmt ";
    // Length of the format block: the 16 bytes from the PCM tag to the bits per sample.
    put32(s, 16);
    put16(s, 1);  // PCM
    put16(s, 1);  // mono
    put32(s, kRate);
    // Bytes per second, then bytes per sample frame, then bits per sample. All three follow from
    // 16-bit mono and must change together.
    put32(s, kRate * 2);
    put16(s, 2);
    put16(s, 16);
    s += "data";
    put32(s, dataBytes);
    for (float x : samples) {
        // Clamping comes before scaling so that a peak of 1.2 flattens to 32767 instead of
        // wrapping to a negative value. -1.0 becomes -32767.
        long v = std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f);
        put16(s, static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
    return s;
}

// Returns true when the file already holds these bytes, leaving it and its timestamp untouched.
// The inner block closes the reading stream before the same path is opened for writing.
bool writeIfChanged(const fs::path& path, const std::string& bytes) {
    {
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::stringstream old;
            old << in.rdbuf();
            if (old.str() == bytes) return true;
        }
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Returns 2 for main to pass on as the exit code, distinct from the 1 used for recipe errors.
int usage(const char* msg) {
    std::cerr << "soundgen: " << msg << "\nusage: soundgen --src DIR --out DIR [--only NAME,NAME...] [--list]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string src, out;
    std::set<std::string> only;
    bool list = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option given last without its value fails this test and ends up reported as an
        // unknown argument.
        if ((a == "--src" || a == "--out" || a == "--only") && i + 1 < argc) {
            std::string v = argv[++i];
            if (a == "--src") src = v;
            else if (a == "--out") out = v;
            else {
                // Empty pieces are skipped, so "a,,b" selects just a and b.
                std::stringstream ss(v);
                std::string n;
                while (std::getline(ss, n, ',')) if (!n.empty()) only.insert(n);
            }
        } else if (a == "--list") {
            list = true;
        } else {
            return usage(("unknown argument " + a).c_str());
        }
    }
    if (src.empty() || (out.empty() && !list)) return usage("--src and --out are needed");

    std::vector<Item> items;
    std::map<std::string, fs::path> seen;
    // Errors are counted rather than ending the run, so one run reports as many as it can; a
    // nonzero count makes the exit code 1.
    int errors = 0;
    for (const auto& [folder, kind] : kFolders) {
        fs::path dir = fs::path(src) / folder;
        // A missing folder is skipped without an error.
        if (!fs::is_directory(dir)) continue;
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.is_regular_file() && e.path().extension() == ".txt") files.push_back(e.path());
        // Directory iteration has no fixed order; sorting makes the listing, the manifest and the
        // choice between duplicates repeatable.
        std::sort(files.begin(), files.end());
        for (const fs::path& p : files) {
            std::string name = p.stem().string();
            // Names must be unique across the folders too, because the sounds all land in one
            // output directory. effects/hit.txt and loops/hit.txt would both become hit.wav; the
            // first one found stays and the other is an error.
            if (auto it = seen.find(name); it != seen.end()) {
                std::cerr << p.string() << ":0: the name '" << name << "' is also " << it->second.string() << "\n";
                ++errors;
                continue;
            }
            seen[name] = p;
            items.push_back(Item{name, kind, p});
        }
    }
    if (list) {
        for (const Item& it : items) std::cout << it.name << " " << kindName(it.kind) << "\n";
        return errors ? 1 : 0;
    }
    // An unmatched name counts as an error, but the names that do match are still rendered.
    for (const std::string& n : only)
        if (!seen.count(n)) { std::cerr << "soundgen: no recipe named '" << n << "'\n"; ++errors; }

    // With an error code this call does not throw; an unusable directory shows up below as failed
    // writes.
    std::error_code ec;
    fs::create_directories(out, ec);
    const auto t0 = std::chrono::steady_clock::now();
    std::ostringstream manifest;
    size_t made = 0;
    double seconds = 0;
    for (const Item& it : items) {
        if (!only.empty() && !only.count(it.name)) continue;
        // Caught per recipe, so a broken one is reported and the rest are still made.
        try {
            Recipe r = loadRecipe(it.path.string());
            std::vector<float> samples = renderRecipe(r, it.kind, it.name);
            if (!writeIfChanged(fs::path(out) / (it.name + ".wav"), wavBytes(samples))) {
                std::cerr << "soundgen: cannot write " << (fs::path(out) / (it.name + ".wav")).string() << "\n";
                ++errors;
                continue;
            }
            // Length in seconds: at 22050 Hz, 11025 samples are listed as 0.500.
            double len = static_cast<double>(samples.size()) / kRate;
            seconds += len;
            ++made;
            char line[160];
            std::snprintf(line, sizeof line, "%s %s %.3f\n", it.name.c_str(), kindName(it.kind), len);
            manifest << line;
        } catch (const std::exception& e) {
            std::cerr << e.what() << "\n";
            ++errors;
        }
    }
    // Only a full run without errors may tidy up and write the manifest; after --only or a failure
    // the list would be incomplete, so the previous manifest stays. The clean-up deletes any .wav
    // directly in the output directory whose name matches no recipe, so that directory should hold
    // nothing else of value.
    if (only.empty() && errors == 0) {
        // Sounds whose recipe is gone do not linger.
        for (const auto& e : fs::directory_iterator(out, ec))
            if (e.path().extension() == ".wav" && !seen.count(e.path().stem().string())) fs::remove(e.path(), ec);
        std::ofstream(fs::path(out) / "manifest.txt") << manifest.str();
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    // The summary goes to stderr, as its timing differs from run to run; the manifest holds only
    // repeatable data.
    std::cerr << "soundgen: " << made << " sounds (" << std::lround(seconds) << " s of audio) in " << std::lround(ms) << " ms";
    if (errors) std::cerr << ", " << errors << " error(s)";
    std::cerr << "\n";
    return errors ? 1 : 0;
}
