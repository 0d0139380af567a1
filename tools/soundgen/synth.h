// The sfxr-style voice: one oscillator (or noise source) through an envelope, pitch movement,
// a resonant filter and a high-pass, rendered note by note into float buffers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/soundgen/recipe.h"

namespace soundgen {

inline constexpr int kRate = 22050;  // every file: 16-bit PCM, mono, 22050 Hz

enum class Wave { Square, Saw, Sine, Triangle, Noise, Pink, Brown, Metal };
enum class FilterMode { Low, Band, High };

struct Voice {
    Wave wave = Wave::Square;
    double duty = 0.5, dutySweep = 0;      // square pulse width, change per second
    std::vector<double> harmonics;         // sine only: amplitudes of harmonics 1, 2, 3...
    std::vector<double> partials;          // sine only: pairs of frequency ratio and amplitude (bells)
    double partialDecay = 0;               // a partial of ratio q fades as exp(-partialDecay * q * t)
    double freq = 440;                     // Hz (from "note" or "freq")
    double slide = 0, dslide = 0;          // semitones per second, and per second squared
    double freqMin = 10, freqMax = 10000;  // the pitch is held within these
    double vibDepth = 0, vibRate = 6, vibDelay = 0;  // semitones, Hz, seconds
    double arpSemis = 0, arpTime = 0;      // one jump of the pitch after arpTime
    double repeat = 0;                     // seconds: pitch, slide and arpeggio restart
    double attack = 0.002, hold = 0, punch = 0, decay = 0.2, sustain = 0, sustainTime = 0, release = 0.01;
    double curve = 2;                      // 1 linear fall, higher falls faster at first
    double tremDepth = 0, tremRate = 5;
    double cutoff = 0, cutoffSweep = 0, res = 0, cutoffLfoDepth = 0, cutoffLfoRate = 0;  // 0 = no filter
    FilterMode filter = FilterMode::Low;
    double hpf = 0, hpfSweep = 0;
    double noiseMix = 0;
    double detune = 0;  // cents: a second oscillator
    double drive = 0;
    double volume = 0.5;
};

// Reads the voice keys of a section into v (keys not present keep v's values).
void readVoice(const Recipe& r, const Section& s, Voice& v);

// The length of the natural envelope (attack + hold + decay + sustain_time).
double naturalGate(const Voice& v);

struct Rng {
    uint64_t state;
    explicit Rng(uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E5Full) { next(); }
    uint64_t next() {
        state ^= state >> 12; state ^= state << 25; state ^= state >> 27;
        return state * 2685821657736338717ull;
    }
    double uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }  // [0, 1)
    double bipolar() { return uniform() * 2.0 - 1.0; }
};

uint64_t hashName(const std::string& s);

// One note: pitch in Hz, held for gate seconds, then released; chord offsets (semitones) are
// cycled every arpRate seconds. Returns gate + release seconds of samples.
struct NoteOptions {
    double freq = 440;
    double gate = 0.2;
    double velocity = 1;
    std::vector<int> chord;  // empty: no chord arpeggio
    double arpRate = 0.04;
    bool envelope = true;  // false: a bed, constant level, no attack or release
};
std::vector<float> renderNote(const Voice& v, const NoteOptions& o, Rng& rng);

// Post effects over a whole buffer. circular: the buffer is a loop and is processed as if it
// repeated for ever (two passes, the second kept), so the tail of the echo wraps into the head.
struct PostFx {
    double echoDelay = 0, echoFeedback = 0, echoMix = 0.5;
    double reverbMix = 0, reverbSize = 0.5;
    double lpf = 0;  // master low-pass, Hz
};
void readPostFx(const Recipe& r, const Section& head, PostFx& fx);
void applyPostFx(const PostFx& fx, std::vector<float>& buf, bool circular);
double postFxTail(const PostFx& fx);  // seconds the effects ring on after the dry sound

}  // namespace soundgen
