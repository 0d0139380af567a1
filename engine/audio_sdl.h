// The device backend on SDL2_mixer: 32 mixer channels (the game's 1..32 are mixer channels
// 0..31), every sound loaded whole as a chunk and shared by path. Fades are the shared channel
// logic's per-frame volume steps; the mixer's own wall-clock fades are never used.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio_channels.h"

struct Mix_Chunk;

namespace engine {

class SdlAudio : public ChannelAudio {
public:
    // Opens the audio device; nullptr (the reason in error) when there is none.
    static std::unique_ptr<SdlAudio> open(std::string* error = nullptr);
    ~SdlAudio() override;

    struct ChunkData;

protected:
    SoundHandle backendLoad(const std::string& path, const std::filesystem::path& file) override;
    void backendRelease(const SoundHandle& sound) override;
    void backendReserve(int n) override;
    bool backendPlay(int channel, const SoundHandle& sound, int loops) override;
    void backendHalt(int channel) override;
    void backendPause(int channel) override;
    void backendResume(int channel) override;
    void backendLevel(int channel, double effective) override;
    bool backendSounding(int channel) const override;

private:
    SdlAudio() = default;
    static void onChannelFinished(int mixChannel);
    std::map<std::string, std::weak_ptr<ChunkData>> cache_;
    std::vector<std::weak_ptr<ChunkData>> chunks_;
    std::set<std::string> broken_;  // files the mixer could not read (said once each)
    bool subsystemStarted_ = false;
    bool opened_ = false;
};

}  // namespace engine
