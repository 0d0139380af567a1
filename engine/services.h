// Makers of the platform services the Engine owns. Each service is an interface with a real
// implementation for the window build and a fake that tests drive.
#pragma once

#include <memory>

namespace engine {

struct Options;
class Audio;
class Device;
class Sensors;
class LocalClock;
class Network;
class Platform;
class Files;

std::unique_ptr<Audio> makeAudio(const Options& options);         // SDL_mixer; recording backend when headless or silent
std::unique_ptr<Device> makeDevice(const Options& options);       // platform, version, language preference...
std::unique_ptr<Sensors> makeSensors(const Options& options);     // SDL sensors or the desktop stand-in
std::unique_ptr<LocalClock> makeLocalClock(const Options& options);
std::unique_ptr<Network> makeNetwork(const Options& options);     // libcurl on a worker thread
std::unique_ptr<Platform> makePlatform(const Options& options);   // open URL, share sheet
std::unique_ptr<Files> makeFiles(const Options& options);         // documents folder

}  // namespace engine
