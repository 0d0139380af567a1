// Leaving the game for the system. The window build opens pages with SDL_OpenURL (on Linux it
// starts the desktop's opener); a desktop has no share sheet, so the game shows its own notice.
#include "engine/platform.h"

#include <SDL.h>

#include "engine/engine.h"
#include "engine/network.h"
#include "engine/services.h"

namespace engine {

namespace {

class SdlPlatform : public Platform {
public:
    bool openURL(const std::string& url) override {
        if (url.empty()) return false;
        // The addresses come from a configuration file and SDL hands them to the desktop's opener
        // program: only web pages go there, never a file, a program or an option word.
        if (!isWebAddress(url)) {
            if (Engine::exists()) Engine::get().log("Not a web page, not opened: " + url);
            return false;
        }
        if (SDL_OpenURL(url.c_str()) != 0) {
            if (Engine::exists()) Engine::get().log("Cannot open " + url + ": " + SDL_GetError());
            return false;
        }
        return true;
    }
    bool canShare() const override { return false; }
    bool share(const std::string&, const std::string&, const std::string&) override { return false; }
};

}  // namespace

std::unique_ptr<Platform> makePlatform(const Options& options) {
    if (options.headless) return std::make_unique<RecordingPlatform>();
    return std::make_unique<SdlPlatform>();
}

}  // namespace engine
