// The program's start: the scene table, then the start-up with its splash, or with --scene the
// start-up without the splash and that scene at once (development).
#include "shell/boot.h"

#include <cstdio>
#include <string>

#include "engine/engine.h"
#include "shell/scene_registry.h"
#include "shell/startup.h"

namespace game {

void boot(engine::Engine& eng) {
    registerAllScenes(eng.scenes());
    const std::string& first = eng.options().scene;
    if (first.empty()) {
        startUp(eng);
        return;
    }
    startServices(eng);
    eng.scenes().gotoScene(first);
}

int run(int argc, char** argv) {
    engine::Options options;
    std::string error;
    int parsed = engine::parseOptions(argc, argv, options, error);
    if (parsed == 1) {
        std::fputs(error.c_str(), stdout);
        return 0;
    }
    if (parsed != 0) {
        std::fprintf(stderr, "brindlemoor: %s\n", error.c_str());
        return 2;
    }
    engine::Engine eng(options);
    if (eng.startupExitCode() != 0) {
        std::fprintf(stderr, "brindlemoor: %s\n", eng.startupError().c_str());
        return eng.startupExitCode();
    }
    boot(eng);
    return eng.run();
}

}  // namespace game
