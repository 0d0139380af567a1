// The channel logic both audio backends share: which channel holds what, volumes, fades on the
// game clock, completion callbacks on the main loop. A backend only makes the sound (or pretends
// to) through the hooks below, so the device and the recording backend behave alike.
#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio.h"

namespace engine {

class ChannelAudio : public Audio {
public:
    ChannelAudio();
    ~ChannelAudio() override;

    void reserveChannels(int n) override;
    int reservedChannels() const override { return reserved_; }
    SoundHandle loadSound(const std::string& path) override;
    SoundHandle loadStream(const std::string& path) override;
    void dispose(const SoundHandle& sound) override;
    int play(const SoundHandle& sound, PlayOptions options = {}) override;
    void stop(int channel = 0) override;
    void pause(int channel = 0) override;
    void resume(int channel = 0) override;
    void rewind(int channel) override;
    bool isPlaying(int channel) const override;
    bool isPaused(int channel) const override;
    bool isActive(int channel) const override;
    int findFreeChannel(int from = 1) const override;
    void setVolume(double volume, int channel = 0) override;
    double volume(int channel = 0) const override;
    void fadeTo(int channel, double volume, double ms) override;
    void fadeOut(int channel, double ms) override;
    void update(double nowMs) override;

    // The level a channel sounds at now: its volume (or the fade's present step) times the master.
    double effectiveVolume(int channel) const;
    // The sound a channel holds (playing or paused), nullptr when it is free.
    SoundHandle soundOn(int channel) const;

    // Where the time comes from: the live engine's frame clock by default (the time of the last
    // update() when there is no engine). Tests without an engine set their own.
    void setClock(std::function<double()> clock) { clock_ = std::move(clock); }
    double now() const;
    // Sound paths are relative to the resources: the live engine's resource folder by default.
    void setResourceDir(std::filesystem::path dir) { resourceDir_ = std::move(dir); }
    std::filesystem::path resolve(const std::string& path) const;

protected:
    // ---- Backend hooks; channels are the game's numbers, 1..kAudioChannels ----
    virtual SoundHandle backendLoad(const std::string& path, const std::filesystem::path& file) = 0;
    virtual void backendRelease(const SoundHandle&) {}
    virtual void backendReserve(int n) = 0;
    // Starts sound on a free channel (halted just before); its level is already set.
    virtual bool backendPlay(int channel, const SoundHandle& sound, int loops) = 0;
    virtual void backendHalt(int channel) = 0;
    virtual void backendPause(int channel) = 0;
    virtual void backendResume(int channel) = 0;
    virtual void backendLevel(int channel, double effective) = 0;
    // False once what the channel held ended by itself (a paused sound still holds the channel).
    virtual bool backendSounding(int channel) const = 0;
    // Once a frame before anything else (the recording backend advances its simulation here).
    virtual void backendUpdate(double) {}

    // What happened, for the recording backend.
    virtual void record(const AudioRecord&) const {}

    // A backend reports a sound that ended by itself; safe from any thread. playId tells a late
    // report about an earlier play on the same channel from one about the present one.
    void reportEnded(int channel, uint64_t playId);
    uint64_t playIdOf(int channel) const { return valid(channel) ? ch_[channel].playId : 0; }

    void logLine(const std::string& line) const;
    void reportMissing(const std::string& path) const;

    static bool valid(int channel) { return channel >= 1 && channel <= kAudioChannels; }

private:
    struct Fade {
        bool on = false;
        double from = 0, to = 0, startMs = 0, ms = 0;
        bool stopAtEnd = false;
        double restore = 0;  // the volume a fade-out gives back once it has stopped the channel
    };
    struct Channel {
        SoundHandle sound;
        int loops = 0;
        std::function<void(const AudioCompletion&)> onComplete;
        bool active = false, paused = false;
        double level = 1;  // the channel's volume setting (a fade moves it)
        Fade fade;
        uint64_t playId = 0;
    };

    // A channel whose sound ended by itself is freed (completion with completed = true).
    void settle(int channel) const;
    void settleAll() const;
    // Frees a channel that holds a sound (completion with completed = false).
    void halt(int channel);
    void endFade(int channel, bool restoreLevel);
    void applyLevel(int channel);
    void queueCompletion(Channel& c, int channel, bool completed) const;
    void recordOp(const std::string& op, int channel, const SoundHandle& sound = nullptr, int loops = 0,
                  double volume = 0, double fadeMs = 0) const;

    mutable Channel ch_[kAudioChannels + 1];
    int reserved_ = 0;
    double master_ = 1;
    uint64_t nextPlayId_ = 1;
    double lastUpdateMs_ = 0;
    std::function<double()> clock_;
    std::filesystem::path resourceDir_;

    mutable std::vector<std::pair<std::function<void(const AudioCompletion&)>, AudioCompletion>> completions_;

    std::mutex endedMutex_;
    std::vector<std::pair<int, uint64_t>> ended_;
};

}  // namespace engine
