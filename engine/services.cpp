// The makers of the platform services the Engine owns: the device's own in a window, the
// recording and fake ones where nothing may reach the outside (headless runs and tests).
#include "engine/services.h"

#include <cstdio>

#include "engine/audio_recording.h"
#include "engine/audio_sdl.h"
#include "engine/engine.h"

namespace engine {

std::unique_ptr<Audio> makeAudio(const Options& options) {
    if (options.headless || options.silent) return std::make_unique<RecordingAudio>();
    std::string why;
    if (auto a = SdlAudio::open(&why)) return a;
    // No sound card (or none free): the game runs silent, with this one line to say so.
    std::string line = "Audio unavailable, running silent (" + why + ")";
    if (Engine::exists())
        Engine::get().log(line);
    else
        fprintf(stderr, "%s\n", line.c_str());
    return std::make_unique<RecordingAudio>();
}

// makeDevice, makeSensors, makeLocalClock, makeNetwork, makePlatform and makeFiles live beside
// their services (device.cpp, sensors.cpp, local_clock.cpp, network.cpp, platform.cpp, files.cpp).

}  // namespace engine
