// imagegen: draws every image of the manifest from the readable sources in assets/img.
//
//   imagegen --src assets/img --out build/img           every image, and build/img/sheets.txt,
//                                                       the frame grids (the build runs this)
//   imagegen --src assets/img --out DIR --only a,b      just these (while drawing)
//   imagegen --src assets/img --contact DIR             one review sheet per manifest group
//   imagegen --src assets/img --check                   read the manifest and sources only
//   imagegen --list                                     the generators and backdrop layers
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tools/imagegen/backdrop.h"
#include "tools/imagegen/contact.h"
#include "tools/imagegen/manifest.h"
#include "tools/imagegen/png.h"
#include "tools/imagegen/registry.h"

namespace fs = std::filesystem;
using namespace imagegen;

namespace {

// Returns 2, the exit code for a bad command line, so callers can write return usage(...); faults
// found after parsing exit with 1. A null why prints the help text alone, and --help then drops
// the 2 and exits with 0.
int usage(const char* why) {
    if (why) std::fprintf(stderr, "imagegen: %s\n", why);
    std::fprintf(stderr,
                 "usage: imagegen --src DIR [--out DIR] [--only NAME,...] [--contact DIR] [--check] [--jobs N]\n"
                 "       imagegen --list\n");
    return 2;
}

// Empty pieces are dropped and repeats collapse, so "a,,b,a," gives {a, b}. The loop condition is
// <= because a trailing comma leaves start equal to s.size(), where substr still returns an empty
// string. An empty argument gives an empty set, which main takes as no filter at all.
std::set<std::string> splitComma(const std::string& s) {
    std::set<std::string> out;
    size_t start = 0;
    while (start <= s.size()) {
        size_t c = s.find(',', start);
        std::string w = s.substr(start, c == std::string::npos ? std::string::npos : c - start);
        if (!w.empty()) out.insert(w);
        if (c == std::string::npos) break;
        start = c + 1;
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path src, out, contactDir;
    std::set<std::string> only;
    bool check = false, list = false;
    unsigned jobs = 1;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moves i past the value, so the loop never reads it as an option. Whatever follows is
        // taken, even a word starting with "--"; a missing value throws and ends in usage through
        // the catch below.
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) throw std::runtime_error(a + " needs a value");
            return argv[++i];
        };
        try {
            if (a == "--src") src = next();
            else if (a == "--out") out = next();
            else if (a == "--contact") contactDir = next();
            else if (a == "--only") only = splitComma(next());
            else if (a == "--jobs") jobs = static_cast<unsigned>(std::max(1, std::stoi(next())));
            else if (a == "--check") check = true;
            else if (a == "--list") list = true;
            else if (a == "--help" || a == "-h") return usage(nullptr), 0;
            else return usage(("unknown option " + a).c_str());
        } catch (const std::exception& e) {
            return usage(e.what());
        }
    }
    // Answered before the --src test, since listing needs no sources.
    if (list) {
        std::printf("generators:\n");
        for (auto& n : generatorNames()) std::printf("  %s\n", n.c_str());
        std::printf("backdrop layers (options):\n");
        for (auto& [name, kind] : layerKinds()) std::printf("  %-10s %s\n", name.c_str(), kind.help.c_str());
        return 0;
    }
    if (src.empty()) return usage("--src is required");
    if (out.empty() && contactDir.empty() && !check) return usage("nothing to do: give --out, --contact or --check");

    Manifest manifest;
    try {
        manifest = Manifest::load(src / "manifest.txt");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "imagegen: %s\n", e.what());
        return 1;
    }
    // An unknown name stops the run before anything is drawn, so a misspelling cannot pass as an
    // empty selection.
    for (auto& n : only)
        if (!manifest.has(n)) {
            std::fprintf(stderr, "imagegen: --only %s: not in the manifest\n", n.c_str());
            return 1;
        }

    // Points into the manifest's own entries, so manifest must not be reassigned or changed from
    // here on. The order stays that of the manifest.
    std::vector<const ManifestEntry*> todo;
    for (auto& e : manifest.entries())
        if (only.empty() || only.count(e.name)) todo.push_back(&e);

    // Looks up every generator first, so one run reports all the unknown ones, and it stops before
    // any output is written.
    int failures = 0;
    for (auto* e : todo)
        if (!findGenerator(e->generator)) {
            std::fprintf(stderr, "imagegen: %s: unknown generator '%s' for %s\n", e->where.c_str(), e->generator.c_str(), e->name.c_str());
            ++failures;
        }
    if (failures) return 1;

    if (!out.empty()) {
        fs::create_directories(out);
        // The frame grids of the whole manifest, whatever --only drew: the game cuts its sprites
        // by this index, so the geometry is written once, in the manifest.
        if (!check) {
            std::ofstream idx(out / "sheets.txt", std::ios::binary | std::ios::trunc);
            idx << sheetIndex(manifest);
            if (!idx) {
                std::fprintf(stderr, "imagegen: cannot write %s\n", (out / "sheets.txt").string().c_str());
                return 1;
            }
        }
    }
    auto t0 = std::chrono::steady_clock::now();
    std::vector<Canvas> images(todo.size());
    std::vector<std::string> errors(todo.size());
    // Workers take interleaved indexes: with 7 images and 3 jobs, worker 0 draws 0, 3 and 6,
    // worker 1 draws 1 and 4, worker 2 draws 2 and 5.
    auto work = [&](size_t from, size_t step) {
        for (size_t i = from; i < todo.size(); i += step) {
            // An exception leaving a thread's function would end the whole program, so its text is
            // kept for the report after the join, and the worker goes on with its next image.
            try {
                // Runs under --check too, so whatever the generator throws is still reported; only
                // the saving is skipped.
                images[i] = generate(*todo[i], src);
                if (!out.empty() && !check) savePng(images[i], out / todo[i]->fileName());
                if (contactDir.empty()) images[i] = Canvas();  // keep memory small
            } catch (const std::exception& ex) {
                errors[i] = ex.what();
            }
        }
    };
    // No more threads than images: 8 jobs for 3 images become 3. An empty list gives 1 job, whose
    // loop then does nothing.
    jobs = std::min<unsigned>(jobs, std::max<size_t>(1, todo.size()));
    if (jobs <= 1) {
        work(0, 1);
    } else {
        std::vector<std::thread> pool;
        for (unsigned j = 0; j < jobs; ++j) pool.emplace_back(work, j, jobs);
        // Every thread must be joined before errors and images are read, and before pool is
        // destroyed.
        for (auto& t : pool) t.join();
    }
    // Reported in manifest order, whichever thread finished first; an empty string means the image
    // succeeded.
    for (auto& err : errors)
        if (!err.empty()) {
            std::fprintf(stderr, "imagegen: %s\n", err.c_str());
            ++failures;
        }
    if (failures) return 1;

    if (!contactDir.empty()) {
        fs::create_directories(contactDir);
        // The map puts the groups in name order, while the images within a group keep manifest
        // order. The canvases are borrowed from images, which still holds them because the workers
        // clear them only when no contact folder is given.
        std::map<std::string, std::vector<std::pair<const ManifestEntry*, const Canvas*>>> groups;
        for (size_t i = 0; i < todo.size(); ++i) groups[todo[i]->group].push_back({todo[i], &images[i]});
        for (auto& [group, items] : groups) {
            fs::path file = contactDir / ("contact_" + group + ".png");
            try {
                savePng(contactSheet(group, items), file);
            } catch (const std::exception& ex) {
                std::fprintf(stderr, "imagegen: %s\n", ex.what());
                return 1;
            }
            std::printf("imagegen: %s (%zu images)\n", file.string().c_str(), items.size());
        }
    }
    // Covers drawing, saving and any contact sheets, but not reading the manifest.
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (!out.empty()) std::printf("imagegen: %zu images in %.2f s\n", todo.size(), secs);
    return 0;
}
