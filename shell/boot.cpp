// A plain start: register the scenes and open the first one.
#include "shell/boot.h"

#include <cstdio>
#include <string>

#include "engine/engine.h"
#include "shell/scene_registry.h"

namespace game {

void boot(engine::Engine& eng) {
    registerAllScenes(eng.scenes());
    const std::string& first = eng.options().scene;
    eng.scenes().gotoScene(first.empty() ? "menu" : first);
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
