/*
 * Simulates playing by arithmetic on the clock: a channel keeps its start time, and whether it
 * still sounds follows from the time passed, the length and the loop count. Loading picks the
 * length and playing copies it to the channel. backendUpdate reports channels that ran out, and
 * the base class's update() then frees them. The rest keeps and filters the log that the base
 * class writes through record().
 */
#include "engine/audio_recording.h"

#include <cstdint>
#include <fstream>

#include "engine/engine.h"

namespace engine {

namespace {

class RecordedSound : public Sound {
public:
    RecordedSound(std::string path, double ms) {
        path_ = std::move(path);
        durationMs_ = ms;
    }
};

// The top byte is cast before its shift, because a value of 128 or more shifted by 24 would not
// fit a signed int.
uint32_t le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

}  // namespace

RecordingAudio::RecordingAudio() = default;

// Walks the RIFF chunks until it meets the data chunk; the byte rate from the fmt chunk must have
// come before it, or the result is -1.
double RecordingAudio::wavDurationMs(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return -1;
    unsigned char head[12];
    if (!in.read(reinterpret_cast<char*>(head), 12)) return -1;
    if (std::string(reinterpret_cast<char*>(head), 4) != "RIFF" ||
        std::string(reinterpret_cast<char*>(head) + 8, 4) != "WAVE")
        return -1;
    uint32_t byteRate = 0;
    // The cap ends the walk on a file that is nothing but small chunks.
    for (int guard = 0; guard < 64; ++guard) {
        unsigned char ch[8];
        if (!in.read(reinterpret_cast<char*>(ch), 8)) return -1;
        std::string id(reinterpret_cast<char*>(ch), 4);
        uint32_t size = le32(ch + 4);
        if (id == "fmt ") {
            if (size < 16) return -1;
            unsigned char fmt[16];
            if (!in.read(reinterpret_cast<char*>(fmt), 16)) return -1;
            uint16_t channels = le16(fmt + 2);
            uint32_t rate = le32(fmt + 4);
            uint16_t bits = le16(fmt + 14);
            byteRate = le32(fmt + 8);
            // Works the rate out when the header leaves it 0: 44100 Hz, 2 channels and 16 bits
            // give 176400 bytes a second. Adding 7 rounds 12 bits up to 2 bytes.
            if (byteRate == 0) byteRate = rate * channels * ((bits + 7) / 8);
            if (byteRate == 0) return -1;
            // Skips what a longer fmt chunk holds beyond 16 bytes. RIFF pads odd-sized chunks with
            // one byte, hence size & 1.
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (id == "data") {
            if (byteRate == 0) return -1;
            uint64_t bytes = size;
            if (size == 0xFFFFFFFFu) {  // written while streaming: the data runs to the end of the file
                auto here = in.tellg();
                in.seekg(0, std::ios::end);
                bytes = static_cast<uint64_t>(in.tellg() - here);
            }
            // 88200 bytes at 176400 a second give 500 ms.
            return static_cast<double>(bytes) * 1000.0 / byteRate;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
        if (!in) return -1;
    }
    return -1;
}

SoundHandle RecordingAudio::backendLoad(const std::string& path, const std::filesystem::path& file) {
    double ms;
    auto fixed = durations_.find(path);
    std::error_code ec;
    // A length set by setDuration comes first, so such a sound loads even when no file exists.
    if (fixed != durations_.end()) {
        ms = fixed->second;
    } else if (std::filesystem::is_regular_file(file, ec)) {
        ms = wavDurationMs(file);
        if (ms < 0) ms = defaultDurationMs;
    } else if (simulateMissing) {
        ms = defaultDurationMs;
    } else {
        reportMissing(path);
        return nullptr;
    }
    return std::make_shared<RecordedSound>(path, ms);
}

// Time since the start over all passes together, not within the present one.
double RecordingAudio::elapsed(const Sim& s) const { return s.paused ? s.pausedElapsed : now() - s.startMs; }

bool RecordingAudio::backendPlay(int channel, const SoundHandle& sound, int loops) {
    Sim& s = sim_[channel];
    s.on = true;
    s.paused = false;
    s.lengthMs = sound->durationMs();
    s.loops = loops;
    s.startMs = now();
    s.pausedElapsed = 0;
    return true;
}

void RecordingAudio::backendHalt(int channel) { sim_[channel] = Sim{}; }

void RecordingAudio::backendPause(int channel) {
    Sim& s = sim_[channel];
    if (!s.on || s.paused) return;
    s.pausedElapsed = now() - s.startMs;
    s.paused = true;
}

void RecordingAudio::backendResume(int channel) {
    Sim& s = sim_[channel];
    if (!s.on || !s.paused) return;
    // Moves the start so that the pause does not count: started at 1000 and paused at 1300 gives
    // 300 elapsed; resumed at 5000, the start becomes 4700 and elapsed is 300 again.
    s.startMs = now() - s.pausedElapsed;
    s.paused = false;
}

// loops counts repeats after the first pass, so a 500 ms sound with 2 loops lasts 1500 ms. A
// paused or endless sound does not run out.
bool RecordingAudio::backendSounding(int channel) const {
    const Sim& s = sim_[channel];
    if (!s.on) return false;
    if (s.paused || s.loops < 0) return true;
    // A hair of slack for the frame clock's rounding: a 500 ms sound is over at 15 frames.
    return elapsed(s) < s.lengthMs * (s.loops + 1) - 1e-6;
}

void RecordingAudio::backendUpdate(double) {
    for (int c = 1; c <= kAudioChannels; ++c) {
        if (sim_[c].on && !backendSounding(c)) {
            reportEnded(c, playIdOf(c));
            // From here backendSounding is false for the channel, which lets the base class settle
            // it later in the same update().
            sim_[c] = Sim{};
        }
    }
}

void RecordingAudio::record(const AudioRecord& r) const {
    // Drops half at once, so the costly erase at the front is rare: at 200000 records the oldest
    // 100000 go. A limit of 0 or 1 turns trimming off.
    if (recordLimit > 1 && records_.size() >= recordLimit)
        records_.erase(records_.begin(), records_.begin() + static_cast<std::ptrdiff_t>(recordLimit / 2));
    records_.push_back(r);
}

std::vector<AudioRecord> RecordingAudio::recordsOf(const std::string& op) const {
    std::vector<AudioRecord> out;
    for (const auto& r : records_)
        if (r.op == op) out.push_back(r);
    return out;
}

// Channel 0 finds the operations on every channel, and also "load", "dispose" and "reserve".
std::vector<AudioRecord> RecordingAudio::recordsOn(int channel) const {
    std::vector<AudioRecord> out;
    for (const auto& r : records_)
        if (r.channel == channel) out.push_back(r);
    return out;
}

std::string RecordingAudio::playingOn(int channel) const {
    auto s = soundOn(channel);
    return s ? s->path() : "";
}

double RecordingAudio::positionMs(int channel) const {
    // soundOn settles the channel first, so a sound that has run out gives 0 and not a stale
    // position.
    if (!soundOn(channel)) return 0;
    const Sim& s = sim_[channel];
    double e = elapsed(s);
    // An endless sound of length 0 stays active, and the division below must not meet it.
    if (s.lengthMs <= 0) return 0;
    // Takes off the whole passes: 1200 ms into a looping 500 ms sound, 2 passes are done and the
    // position is 200.
    return e - s.lengthMs * static_cast<double>(static_cast<long long>(e / s.lengthMs));
}

RecordingAudio* recordingAudio() {
    if (!Engine::exists()) return nullptr;
    return dynamic_cast<RecordingAudio*>(&Engine::get().audio());
}

}  // namespace engine
