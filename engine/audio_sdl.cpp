/*
 * Plays the channels through SDL_mixer, which counts from 0, so the hooks that take a channel
 * subtract one. Handles loaded from one path share a chunk while it is alive; it is freed with its
 * last user or by the destructor while the device is still open. The mixer's end callback gets
 * only a channel number, so global state supplies the live backend and the play's id, and the
 * report waits in the base class until update(). open() builds subsystem, device and callback in
 * that order, and the destructor takes them down in reverse.
 */
#include "engine/audio_sdl.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <cmath>
#include <mutex>

namespace engine {

struct SdlAudio::ChunkData {
    Mix_Chunk* chunk = nullptr;
    ~ChunkData() {
        // Null once ~SdlAudio has freed the chunk, so a handle that outlives the device frees
        // nothing.
        if (chunk) Mix_FreeChunk(chunk);
    }
};

namespace {

class SdlSound : public Sound {
public:
    SdlSound(std::string path, std::shared_ptr<SdlAudio::ChunkData> data, double ms) : data(std::move(data)) {
        path_ = std::move(path);
        durationMs_ = ms;
    }
    std::shared_ptr<SdlAudio::ChunkData> data;  // empty once disposed
};

// The mixer reports finished channels on its own thread; they are handed to the main loop through
// the live backend's queue, tagged with the play they belong to.
std::mutex gInstanceMutex;
// Read and written under gInstanceMutex, so the destructor cannot clear it in the middle of a
// report.
SdlAudio* gInstance = nullptr;
// Atomic because the main loop stores while the mixer's thread loads. Entry 0 is unused, as
// channels start at 1.
std::atomic<uint64_t> gPlayIds[kAudioChannels + 1];

// Uses the device's format, not the file's, because Mix_LoadWAV converts on loading. At 48000 Hz,
// stereo and 16 bits, 96000 bytes are 500 ms.
double chunkMs(const Mix_Chunk* c) {
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (!c || !Mix_QuerySpec(&freq, &format, &channels) || freq <= 0 || channels <= 0) return 0;
    int bytesPerSample = SDL_AUDIO_BITSIZE(format) / 8;
    if (bytesPerSample <= 0) return 0;
    return static_cast<double>(c->alen) * 1000.0 / (static_cast<double>(freq) * channels * bytesPerSample);
}

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::open(std::string* error) {
    auto fail = [&](const std::string& what) -> std::unique_ptr<SdlAudio> {
        if (error) *error = what + ": " + SDL_GetError();
        return nullptr;
    };
    std::unique_ptr<SdlAudio> a(new SdlAudio());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail("no audio");
    a->subsystemStarted_ = true;
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        // Keeps the destructor from quitting the subsystem a second time when fail() drops the
        // object.
        a->subsystemStarted_ = false;
        return fail("no audio device");
    }
    a->opened_ = true;
    Mix_AllocateChannels(kAudioChannels);
    Mix_ReserveChannels(0);
    for (int c = 0; c < kAudioChannels; ++c) Mix_Volume(c, MIX_MAX_VOLUME);
    {
        std::lock_guard<std::mutex> lock(gInstanceMutex);
        // Set before the callback is registered, so the first report already finds its backend.
        gInstance = a.get();
    }
    Mix_ChannelFinished(&SdlAudio::onChannelFinished);
    return a;
}

SdlAudio::~SdlAudio() {
    if (!opened_) {
        if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_ChannelFinished(nullptr);  // no report after this returns
    {
        std::lock_guard<std::mutex> lock(gInstanceMutex);
        if (gInstance == this) gInstance = nullptr;
    }
    // Comes after the callback is removed, so these stops are not reported as ends.
    Mix_HaltChannel(-1);
    // Handles the game still holds outlive the device: free their chunks now, while it is open.
    for (auto& w : chunks_) {
        if (auto d = w.lock()) {
            Mix_FreeChunk(d->chunk);
            // Both ~ChunkData and backendPlay test for null, so a surviving handle neither frees
            // nor plays the chunk again.
            d->chunk = nullptr;
        }
    }
    Mix_CloseAudio();
    if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Mix_HaltChannel also calls this on the caller's own thread, so a halt must not happen while
// gInstanceMutex or endedMutex_ is held.
void SdlAudio::onChannelFinished(int mixChannel) {
    int channel = mixChannel + 1;
    if (!valid(channel)) return;
    std::lock_guard<std::mutex> lock(gInstanceMutex);
    if (gInstance) gInstance->reportEnded(channel, gPlayIds[channel].load());
}

SoundHandle SdlAudio::backendLoad(const std::string& path, const std::filesystem::path& file) {
    std::shared_ptr<ChunkData> data;
    auto it = cache_.find(path);
    // The cache holds weak pointers: once the last user is gone, lock() gives nothing and the file
    // is read again.
    if (it != cache_.end()) data = it->second.lock();
    if (!data) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) {
            reportMissing(path);
            return nullptr;
        }
        Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
        if (!chunk) {
            // insert tells whether the path is new, so a broken file is logged once until a load
            // of it succeeds.
            if (broken_.insert(path).second) logLine("Sound error: " + path + ": " + Mix_GetError());
            return nullptr;
        }
        broken_.erase(path);
        data = std::make_shared<ChunkData>();
        data->chunk = chunk;
        cache_[path] = data;
        // Drops entries of freed chunks, or the list would grow with each reload.
        std::erase_if(chunks_, [](const std::weak_ptr<ChunkData>& w) { return w.expired(); });
        chunks_.push_back(data);
    }
    // Worked out first, because data is moved away in the next statement.
    double ms = chunkMs(data->chunk);
    return std::make_shared<SdlSound>(path, std::move(data), ms);
}

void SdlAudio::backendRelease(const SoundHandle& sound) {
    // The handle lets go of its chunk; the chunk is freed with its last handle.
    if (auto s = std::dynamic_pointer_cast<SdlSound>(sound)) s->data.reset();
}

// Affects only channels the mixer picks by itself. backendPlay names its channel, so the base
// class's reserved_ is what guides play().
void SdlAudio::backendReserve(int n) { Mix_ReserveChannels(n); }

bool SdlAudio::backendPlay(int channel, const SoundHandle& sound, int loops) {
    auto s = std::dynamic_pointer_cast<SdlSound>(sound);
    // A disposed handle has no data, so playing it fails here and play() returns 0.
    if (!s || !s->data || !s->data->chunk) return false;
    int mix = channel - 1;
    Mix_HaltChannel(mix);  // nothing may report an end under the new play's id
    // Stored before the start, since a very short sound could end before a later store and be
    // reported under the old id.
    gPlayIds[channel].store(playIdOf(channel));
    return Mix_PlayChannel(mix, s->data->chunk, loops) == mix;
}

void SdlAudio::backendHalt(int channel) { Mix_HaltChannel(channel - 1); }
void SdlAudio::backendPause(int channel) { Mix_Pause(channel - 1); }
void SdlAudio::backendResume(int channel) { Mix_Resume(channel - 1); }

void SdlAudio::backendLevel(int channel, double effective) {
    // Scales to the mixer's whole steps: with a maximum of 128, a level of 0.4 is 51.2 and becomes
    // 51.
    int v = static_cast<int>(std::lround(effective * MIX_MAX_VOLUME));
    // Mix_Volume takes a negative value as a query and changes nothing, so the lower bound matters
    // as well.
    Mix_Volume(channel - 1, v < 0 ? 0 : (v > MIX_MAX_VOLUME ? MIX_MAX_VOLUME : v));
}

// Mix_Playing counts a paused channel as playing, which matches the rule that a paused sound still
// holds its channel.
bool SdlAudio::backendSounding(int channel) const { return Mix_Playing(channel - 1) != 0; }

}  // namespace engine
