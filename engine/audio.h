// Audio on numbered channels (1..32), as the game addresses them. Fades run on the game clock:
// the volume is stepped once a frame, never by the mixer's own wall-clock fades. Completion
// callbacks run on the main loop.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

inline constexpr int kAudioChannels = 32;

class Sound {
public:
    virtual ~Sound() = default;
    const std::string& path() const { return path_; }
    double durationMs() const { return durationMs_; }

protected:
    std::string path_;
    double durationMs_ = 0;
};
using SoundHandle = std::shared_ptr<Sound>;

struct AudioCompletion {
    int channel = 0;
    SoundHandle sound;
    bool completed = true;  // false when stopped before its end
};

struct PlayOptions {
    int channel = 0;  // 0: the first free channel that is not reserved
    int loops = 0;    // repeats after the first play; -1 without end
    double fadeInMs = 0;  // > 0: starts silent and rises to the channel's volume over this time
    std::function<void(const AudioCompletion&)> onComplete;
};

class Audio {
public:
    virtual ~Audio() = default;

    // Channels 1..n are kept for explicit use: play with channel 0 never picks them.
    virtual void reserveChannels(int n) = 0;
    virtual int reservedChannels() const = 0;

    // Loads "sound/x.wav" (relative to the resources) once; nullptr (and one console line) when missing.
    virtual SoundHandle loadSound(const std::string& path) = 0;
    virtual SoundHandle loadStream(const std::string& path) = 0;
    // Stops it wherever it plays and frees it.
    virtual void dispose(const SoundHandle& sound) = 0;

    // Returns the channel it plays on, 0 when it could not play. A play on a busy channel replaces
    // what plays there; callers that must not restart a sounding channel ask isPlaying first.
    virtual int play(const SoundHandle& sound, PlayOptions options = {}) = 0;
    virtual void stop(int channel = 0) = 0;  // 0: every channel
    virtual void pause(int channel = 0) = 0;
    virtual void resume(int channel = 0) = 0;
    virtual void rewind(int channel) = 0;    // back to the start of what the channel holds
    virtual bool isPlaying(int channel) const = 0;  // sounding, not paused
    virtual bool isPaused(int channel) const = 0;
    virtual bool isActive(int channel) const = 0;   // holds a sound (playing or paused)
    virtual int findFreeChannel(int from = 1) const = 0;

    // Volumes in 0..1; channel 0 is the master volume, which multiplies every channel.
    virtual void setVolume(double volume, int channel = 0) = 0;
    virtual double volume(int channel = 0) const = 0;
    // Moves a channel's volume to a level over ms on the game clock; the sound keeps playing.
    virtual void fadeTo(int channel, double volume, double ms) = 0;
    // Fades to 0 over ms, then stops the channel (and restores its volume setting).
    virtual void fadeOut(int channel, double ms) = 0;

    // Once a frame: fade steps, finished channels, completion callbacks.
    virtual void update(double nowMs) = 0;
};

// What tests hear: every operation with its frame time.
struct AudioRecord {
    double ms = 0;
    std::string op;     // "play", "stop", "pause", "resume", "rewind", "volume", "fadeTo", "fadeOut", "load", "dispose", "end", "reserve"
    int channel = 0;
    std::string sound;  // path
    int loops = 0;
    double volume = 0;  // for "volume", "fadeTo": the level; for "play": the channel's effective level
                        // (with a fade-in: the level it rises to)
    double fadeMs = 0;  // "fadeTo", "fadeOut": the fade's time; "play": the fade-in's time
    // channel 0 in "stop", "pause", "resume", "rewind", "volume", "fadeTo", "fadeOut": every channel
    // (for "volume": the master volume); "load", "dispose", "reserve" (loops: the count) have none.
};

// The test backend: sounds "play" for their real length (read from the WAV header, or a default)
// on the game clock, so completions, busy channels and fades behave as on the device.
class RecordingAudio;
RecordingAudio* recordingAudio();  // the live engine's audio when it is the recording backend, else nullptr

}  // namespace engine
