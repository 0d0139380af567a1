// The recording audio backend: what tests and headless runs hear. Channels are simulated on the
// game clock: a sound "plays" for its real length (read from its WAV header), so busy channels,
// completions and fades behave as on the device, and every operation is recorded with its time.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/audio_channels.h"

namespace engine {

class RecordingAudio : public ChannelAudio {
public:
    RecordingAudio();

    // Every operation in order, with the frame time it happened at.
    const std::vector<AudioRecord>& records() const { return records_; }
    std::vector<AudioRecord> recordsOf(const std::string& op) const;
    std::vector<AudioRecord> recordsOn(int channel) const;  // operations that named this channel
    void clearRecords() { records_.clear(); }
    // A long silent run keeps the newest records only: past this many the older half goes.
    size_t recordLimit = 200000;

    // What the player hears now on a channel: the path of its sound ("" when free), how far into
    // the present pass it is, and the level it sounds at (effectiveVolume: volume times master).
    std::string playingOn(int channel) const;
    double positionMs(int channel) const;

    // A missing file loads as nothing (as on the device) unless this is set: then it "plays" for
    // defaultDurationMs, for tests that run without the generated sounds.
    bool simulateMissing = false;
    double defaultDurationMs = 1000;  // also for a file whose header cannot be read
    // Fixes the length of a sound (by path) for sounds loaded from now on.
    void setDuration(const std::string& path, double ms) { durations_[path] = ms; }

    // Length of a PCM WAV file from its header; negative when it is not one.
    static double wavDurationMs(const std::filesystem::path& file);

protected:
    SoundHandle backendLoad(const std::string& path, const std::filesystem::path& file) override;
    void backendReserve(int) override {}
    bool backendPlay(int channel, const SoundHandle& sound, int loops) override;
    void backendHalt(int channel) override;
    void backendPause(int channel) override;
    void backendResume(int channel) override;
    void backendLevel(int, double) override {}
    bool backendSounding(int channel) const override;
    void backendUpdate(double nowMs) override;
    void record(const AudioRecord& r) const override;

private:
    struct Sim {
        bool on = false, paused = false;
        double lengthMs = 0;
        int loops = 0;
        double startMs = 0;       // when elapsed time 0 was
        double pausedElapsed = 0;
    };
    double elapsed(const Sim& s) const;
    Sim sim_[kAudioChannels + 1];
    mutable std::vector<AudioRecord> records_;
    std::map<std::string, double> durations_;
};

}  // namespace engine
