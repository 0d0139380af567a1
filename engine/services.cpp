// Temporary: replaced by the real services.
#include "engine/services.h"

#include "engine/audio.h"
#include "engine/device.h"
#include "engine/files.h"
#include "engine/local_clock.h"
#include "engine/network.h"
#include "engine/platform.h"
#include "engine/sensors.h"

namespace engine {
std::unique_ptr<Audio> makeAudio(const Options&) { return nullptr; }
std::unique_ptr<Device> makeDevice(const Options&) { return nullptr; }
std::unique_ptr<Sensors> makeSensors(const Options&) { return nullptr; }
std::unique_ptr<LocalClock> makeLocalClock(const Options&) { return nullptr; }
std::unique_ptr<Network> makeNetwork(const Options&) { return nullptr; }
std::unique_ptr<Platform> makePlatform(const Options&) { return std::make_unique<RecordingPlatform>(); }
std::unique_ptr<Files> makeFiles(const Options&) { return nullptr; }
RecordingAudio* recordingAudio() { return nullptr; }
}  // namespace engine
