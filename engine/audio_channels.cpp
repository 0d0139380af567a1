/*
 * Keeps the state of the numbered channels and turns each public call into changes of that state
 * plus backend hooks. Calls that look at what a channel holds settle it first, so a sound that ran
 * out is freed and logged before anything else is decided; this is why const queries can change
 * the mutable channel table. Ends, halts and failed rewinds put callbacks in one queue, which
 * update() empties last, after reported ends and fade steps. Only the list of reported ends is
 * locked, so all calls but reportEnded belong on the main loop's thread.
 */
#include "engine/audio_channels.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "engine/engine.h"

namespace engine {

namespace {
// std::clamp hands a NaN back unchanged, since both of its comparisons are false. It becomes 0
// here, or it would stay in the level and spoil each product with the master volume.
double clamp01(double v) { return std::isnan(v) ? 0 : std::clamp(v, 0.0, 1.0); }
}  // namespace

ChannelAudio::ChannelAudio() = default;
ChannelAudio::~ChannelAudio() = default;

// A clock given to setClock wins even over a live engine. Fades take their start time from here
// but are stepped with the nowMs passed to update(), so both must count from the same origin.
double ChannelAudio::now() const {
    if (clock_) return clock_();
    if (Engine::exists()) return Engine::get().nowMs();
    return lastUpdateMs_;
}

std::filesystem::path ChannelAudio::resolve(const std::string& path) const {
    if (!resourceDir_.empty()) return resourceDir_ / path;
    if (Engine::exists()) return Engine::get().resourcePath(path);
    return path;
}

void ChannelAudio::logLine(const std::string& line) const {
    if (Engine::exists())
        Engine::get().log(line);
    else
        std::cerr << line << "\n";
}

void ChannelAudio::reportMissing(const std::string& path) const {
    if (Engine::exists())
        Engine::get().reportMissing(path);
    else
        std::cerr << "Missing: " << path << "\n";
}

// Stores the sound's path and not its handle, so a long log keeps no sound data alive.
void ChannelAudio::recordOp(const std::string& op, int channel, const SoundHandle& sound, int loops, double volume,
                            double fadeMs) const {
    AudioRecord r;
    r.ms = now();
    r.op = op;
    r.channel = channel;
    r.sound = sound ? sound->path() : "";
    r.loops = loops;
    r.volume = volume;
    r.fadeMs = fadeMs;
    record(r);
}

// ---- Loading ------------------------------------------------------------------------------------

void ChannelAudio::reserveChannels(int n) {
    // A count of 40 becomes 32; play() with channel 0 then searches from 33 and finds nothing, so
    // it returns 0.
    reserved_ = std::clamp(n, 0, kAudioChannels);
    recordOp("reserve", 0, nullptr, reserved_);
    backendReserve(reserved_);
}

SoundHandle ChannelAudio::loadSound(const std::string& path) {
    if (path.empty()) return nullptr;
    SoundHandle s = backendLoad(path, resolve(path));
    if (s) recordOp("load", 0, s);
    return s;
}

// Every sound is loaded whole: the game's streams are short WAV files.
SoundHandle ChannelAudio::loadStream(const std::string& path) { return loadSound(path); }

void ChannelAudio::dispose(const SoundHandle& sound) {
    if (!sound) return;
    for (int c = 1; c <= kAudioChannels; ++c) {
        // Settled before the comparison, so a sound that has just run out completes with true
        // instead of being halted with false.
        settle(c);
        // Compares handles, not paths: another handle loaded from the same path plays on.
        if (ch_[c].active && ch_[c].sound == sound) halt(c);
    }
    recordOp("dispose", 0, sound);
    backendRelease(sound);
}

// ---- Channels -----------------------------------------------------------------------------------

void ChannelAudio::queueCompletion(Channel& c, int channel, bool completed) const {
    if (!c.onComplete) return;
    AudioCompletion e;
    e.channel = channel;
    // The event takes its own copy of the handle, so callers must queue before they clear c.sound.
    e.sound = c.sound;
    e.completed = completed;
    completions_.emplace_back(std::move(c.onComplete), std::move(e));
    // A moved-from std::function may still hold something; the reset makes sure that one play
    // cannot queue two completions.
    c.onComplete = nullptr;
}

void ChannelAudio::settle(int channel) const {
    Channel& c = ch_[channel];
    if (!c.active || c.paused || backendSounding(channel)) return;
    recordOp("end", channel, c.sound);
    c.active = false;
    queueCompletion(c, channel, true);
    c.sound = nullptr;
    // Only a fade-out is cut short here. A fade-in or a fadeTo runs on in update(), so the volume
    // of the now free channel still reaches its target.
    if (c.fade.on && c.fade.stopAtEnd) {
        // The sound ran out during its fade-out: give the channel its volume back.
        c.level = c.fade.restore;
        c.fade.on = false;
    }
}

void ChannelAudio::settleAll() const {
    for (int c = 1; c <= kAudioChannels; ++c) settle(c);
}

// Leaves level and fade alone; callers deal with those themselves. If the backend reports an end
// because of this halt, update() drops it, as the channel is then inactive or carries a newer
// playId.
void ChannelAudio::halt(int channel) {
    Channel& c = ch_[channel];
    if (!c.active) return;
    c.active = false;
    c.paused = false;
    backendHalt(channel);
    queueCompletion(c, channel, false);
    c.sound = nullptr;
}

void ChannelAudio::endFade(int channel, bool restoreLevel) {
    Fade& f = ch_[channel].fade;
    if (!f.on) return;
    // A fade-out from 0.8 that has reached 0.4 goes back to 0.8 when restoreLevel is set. Other
    // fades leave the level at their present step.
    if (restoreLevel && f.stopAtEnd) ch_[channel].level = f.restore;
    f.on = false;
}

void ChannelAudio::applyLevel(int channel) { backendLevel(channel, effectiveVolume(channel)); }

int ChannelAudio::play(const SoundHandle& sound, PlayOptions options) {
    if (!sound) return 0;
    int channel = options.channel;
    if (channel == 0) {
        channel = findFreeChannel(reserved_ + 1);
        if (channel == 0) return 0;
    } else if (!valid(channel)) {
        return 0;
    }
    // Without this, a sound that had already run out would be halted below and reported as stopped
    // early.
    settle(channel);
    Channel& c = ch_[channel];
    halt(channel);       // a play on a busy channel replaces what plays there
    endFade(channel, true);
    int loops = options.loops < -1 ? -1 : options.loops;
    // Read after endFade, so a play during a fade-out aims at the restored volume and not at the
    // half-faded one.
    double target = c.level;
    if (options.fadeInMs > 0) {
        c.fade = Fade{true, 0, target, now(), options.fadeInMs, false, 0};
        // Set to silence before applyLevel, or the first moments would sound at full level until
        // the next update().
        c.level = 0;
    }
    c.sound = sound;
    c.loops = loops;
    c.onComplete = std::move(options.onComplete);
    c.paused = false;
    // Must be set before backendPlay, because a backend may read playIdOf there to tag its
    // reports.
    c.playId = nextPlayId_++;
    applyLevel(channel);  // the level is set before every play on the channel
    if (!backendPlay(channel, sound, loops)) {
        c.sound = nullptr;
        c.onComplete = nullptr;
        // A failed start takes the fade-in back and queues no completion for the new sound. What
        // played before is already halted, with its own completion queued.
        if (c.fade.on) {
            c.level = target;
            c.fade.on = false;
        }
        return 0;
    }
    c.active = true;
    // Logs the level the fade-in rises to: a channel at 0.5 under a master of 0.8 gives 0.4,
    // though the sound starts at 0.
    recordOp("play", channel, sound, loops, target * master_, options.fadeInMs);
    return channel;
}

void ChannelAudio::stop(int channel) {
    if (channel != 0 && !valid(channel)) return;
    // soundOn settles the channel while the arguments are built, so an "end" record comes before
    // this one. With channel 0 the ends found in the loop follow it.
    recordOp("stop", channel, channel ? soundOn(channel) : nullptr);
    int lo = channel ? channel : 1, hi = channel ? channel : kAudioChannels;
    for (int c = lo; c <= hi; ++c) {
        settle(c);
        endFade(c, true);
        halt(c);
    }
}

void ChannelAudio::pause(int channel) {
    if (channel != 0 && !valid(channel)) return;
    recordOp("pause", channel, channel ? soundOn(channel) : nullptr);
    int lo = channel ? channel : 1, hi = channel ? channel : kAudioChannels;
    for (int c = lo; c <= hi; ++c) {
        settle(c);
        if (ch_[c].active && !ch_[c].paused) {
            backendPause(c);
            ch_[c].paused = true;
        }
    }
}

void ChannelAudio::resume(int channel) {
    if (channel != 0 && !valid(channel)) return;
    recordOp("resume", channel, channel ? soundOn(channel) : nullptr);
    int lo = channel ? channel : 1, hi = channel ? channel : kAudioChannels;
    for (int c = lo; c <= hi; ++c) {
        // No settle() is needed in this loop, since it passes over paused channels anyway.
        if (ch_[c].active && ch_[c].paused) {
            ch_[c].paused = false;
            backendResume(c);
        }
    }
}

void ChannelAudio::rewind(int channel) {
    if (channel != 0 && !valid(channel)) return;
    recordOp("rewind", channel, channel ? soundOn(channel) : nullptr);
    int lo = channel ? channel : 1, hi = channel ? channel : kAudioChannels;
    for (int c = lo; c <= hi; ++c) {
        settle(c);
        Channel& ch = ch_[c];
        if (!ch.active) continue;
        // Back to the start: the same sound again from its beginning with its loop count, paused
        // if it was paused. No completion: the play goes on.
        bool paused = ch.paused;
        ch.active = false;
        backendHalt(c);
        // A new id makes a late report about the cut-off play harmless: it carries the old id and
        // update() ignores it.
        ch.playId = nextPlayId_++;
        applyLevel(c);
        if (!backendPlay(c, ch.sound, ch.loops)) {
            queueCompletion(ch, c, false);
            ch.sound = nullptr;
            ch.paused = false;
            continue;
        }
        ch.active = true;
        ch.paused = false;
        // backendPlay starts the sound running, so a paused channel has to be paused again at
        // once.
        if (paused) {
            backendPause(c);
            ch.paused = true;
        }
    }
}

bool ChannelAudio::isPlaying(int channel) const {
    if (!valid(channel)) return false;
    settle(channel);
    return ch_[channel].active && !ch_[channel].paused;
}

bool ChannelAudio::isPaused(int channel) const {
    if (!valid(channel)) return false;
    settle(channel);
    return ch_[channel].active && ch_[channel].paused;
}

bool ChannelAudio::isActive(int channel) const {
    if (!valid(channel)) return false;
    settle(channel);
    return ch_[channel].active;
}

// Knows nothing of reserved channels; play() skips them through the start value, so with 4
// reserved it passes 5.
int ChannelAudio::findFreeChannel(int from) const {
    for (int c = std::max(from, 1); c <= kAudioChannels; ++c) {
        settle(c);
        if (!ch_[c].active) return c;
    }
    return 0;
}

SoundHandle ChannelAudio::soundOn(int channel) const {
    if (!valid(channel)) return nullptr;
    settle(channel);
    return ch_[channel].active ? ch_[channel].sound : nullptr;
}

// ---- Volumes and fades --------------------------------------------------------------------------

void ChannelAudio::setVolume(double volume, int channel) {
    volume = clamp01(volume);
    if (channel == 0) {
        master_ = volume;
        recordOp("volume", 0, nullptr, 0, volume);
        // The backend is handed only finished products of level and master, so a new master has to
        // be pushed to each channel again.
        for (int c = 1; c <= kAudioChannels; ++c) applyLevel(c);
        return;
    }
    if (!valid(channel)) return;
    endFade(channel, false);  // an explicit level wins over a running fade
    ch_[channel].level = volume;
    recordOp("volume", channel, soundOn(channel), 0, volume);
    applyLevel(channel);
}

// While a fade runs this is its present step, not its target.
double ChannelAudio::volume(int channel) const {
    if (channel == 0) return master_;
    if (!valid(channel)) return 0;
    return ch_[channel].level;
}

double ChannelAudio::effectiveVolume(int channel) const {
    if (!valid(channel)) return 0;
    return ch_[channel].level * master_;
}

void ChannelAudio::fadeTo(int channel, double volume, double ms) {
    if (channel != 0 && !valid(channel)) return;
    volume = clamp01(volume);
    recordOp("fadeTo", channel, channel ? soundOn(channel) : nullptr, 0, volume, ms);
    int lo = channel ? channel : 1, hi = channel ? channel : kAudioChannels;
    for (int c = lo; c <= hi; ++c) {
        settle(c);
        // A fadeTo during a fade-out starts from the volume that the fade-out would have given
        // back.
        endFade(c, true);
        Channel& ch = ch_[c];
        // Written as a negation so that a NaN time also sets the level at once.
        if (!(ms > 0)) {
            ch.level = volume;
            applyLevel(c);
            continue;
        }
        ch.fade = Fade{true, ch.level, volume, now(), ms, false, 0};
    }
}

void ChannelAudio::fadeOut(int channel, double ms) {
    if (channel != 0 && !valid(channel)) return;
    recordOp("fadeOut", channel, channel ? soundOn(channel) : nullptr, 0, 0, ms);
    int lo = channel ? channel : 1, hi = channel ? channel : kAudioChannels;
    for (int c = lo; c <= hi; ++c) {
        settle(c);
        Channel& ch = ch_[c];
        // A free channel is passed over, and a fadeTo that moves its volume goes on.
        if (!ch.active) continue;
        // Needed for repeated fade-outs: when a first one from 0.8 has reached 0.4, this puts the
        // level back to 0.8, so the second starts there and later gives back 0.8, not 0.4.
        endFade(c, true);
        if (!(ms > 0)) {
            halt(c);
            continue;
        }
        ch.fade = Fade{true, ch.level, 0, now(), ms, true, ch.level};
    }
}

// ---- Once a frame -------------------------------------------------------------------------------

void ChannelAudio::reportEnded(int channel, uint64_t playId) {
    std::lock_guard<std::mutex> lock(endedMutex_);
    ended_.emplace_back(channel, playId);
}

void ChannelAudio::update(double nowMs) {
    // Comes before backendUpdate, because now() may fall back on this value while the backend
    // works.
    lastUpdateMs_ = nowMs;
    backendUpdate(nowMs);

    // Ends reported by the backend (the mixer's thread): only the present play of a channel counts.
    std::vector<std::pair<int, uint64_t>> ended;
    {
        std::lock_guard<std::mutex> lock(endedMutex_);
        // Swapped out so that the lock is not held while channels are settled.
        ended.swap(ended_);
    }
    for (auto [c, id] : ended) {
        if (!valid(c)) continue;
        Channel& ch = ch_[c];
        if (ch.active && !ch.paused && ch.playId == id && !backendSounding(c)) settle(c);
    }
    // Runs before the fade steps, so a sound that ran out in the frame its fade-out ends completes
    // with true.
    settleAll();

    // This frame's fade steps.
    for (int c = 1; c <= kAudioChannels; ++c) {
        Channel& ch = ch_[c];
        // Pausing does not hold a fade: it goes on, and a fade-out that finishes on a paused
        // channel still stops it.
        if (!ch.fade.on) continue;
        Fade& f = ch.fade;
        double t = f.ms > 0 ? (nowMs - f.startMs) / f.ms : 1;
        if (nowMs - f.startMs >= f.ms - 1e-6) t = 1;  // the frame clock's rounding
        t = std::clamp(t, 0.0, 1.0);
        // For a fade from 1 to 0.2 over 400 ms, 100 ms in: t is 0.25 and the level 1 - 0.8 * 0.25
        // = 0.8.
        ch.level = f.from + (f.to - f.from) * t;
        if (t >= 1) {
            ch.level = f.to;
            f.on = false;
            if (f.stopAtEnd) {
                // Halted before the level goes back up, since applyLevel below would otherwise let
                // the sound be heard at its old volume.
                halt(c);
                ch.level = f.restore;
            }
        }
        applyLevel(c);
    }

    // Completions run last, on the main loop; what they start completes on a later frame.
    auto done = std::move(completions_);
    completions_.clear();
    // Runs over a local list because a callback may call play() or stop(), which can append to
    // completions_ and would invalidate a loop over it.
    for (auto& [fn, e] : done) fn(e);
}

}  // namespace engine
