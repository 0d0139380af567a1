/*
 * Gives each fuzz input a reset game and a folder for its stored files. freshGame has to run
 * first: it sets the folder that writeFile fills and that the engine takes as its data directory.
 * Folder and engine are static, so they carry over between inputs.
 */
#include "tests/fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/engine.h"
#include "shell/lifetime.h"
#include "shell/scene_registry.h"

namespace fuzz {

namespace {

std::filesystem::path documents;

std::filesystem::path freshFolder() {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                                               : std::filesystem::temp_directory_path();
    // mkdtemp overwrites the X's in place, so tmpl then holds the real path.
    std::string tmpl = (base / "brindlemoor-fuzz-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("cannot make " + tmpl);
    return tmpl;
}

}  // namespace

void freshGame() {
    static engine::Engine* eng = nullptr;  // reachable for the whole run: no leak
    static int inputs = 0;
    if (eng) game::resetAll();
    // The first call is not counted, so calls 4097, 8193 and so on replace the engine; the folder
    // stays.
    if (eng && ++inputs % 4096 == 0) {
        delete eng;
        eng = nullptr;
    }
    if (eng) return;
    if (documents.empty()) {
        // Files are read under the shipped pass phrase, like the seed files were written.
        ::unsetenv("BRINDLEMOOR_PASSPHRASE");
        documents = freshFolder();
        // Registered after documents was constructed, so it runs before that path is destroyed.
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(documents, ec);
        });
    }
    engine::Options o;
    o.headless = true;
    o.silent = true;
    o.dataDir = documents.string();
    o.resourceDir = BRINDLEMOOR_BUILD_DIR;
    o.seedGiven = true;
    eng = new engine::Engine(o);
    if (eng->startupExitCode() != 0) fail("the engine did not start: " + eng->startupError());
    game::registerAllScenes(eng->scenes());
}

void writeFile(const std::string& name, const std::string& bytes) {
    std::ofstream out(documents / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void fail(const std::string& what) {
    std::fprintf(stderr, "fuzz: %s\n", what.c_str());
    // abort skips the atexit handler, so the folder is left as the failing input had it.
    std::abort();
}

}  // namespace fuzz
