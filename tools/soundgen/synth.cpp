/*
 * Turns the voice keys of a recipe section into float samples, then runs echo, reverb and a
 * low-pass over whole buffers. readVoice fills and checks a Voice, and renderNote takes it sample
 * by sample through pitch movement, oscillators, noise, resonant filter, high-pass, drive,
 * envelope and tremolo. Oscillator and filter state lasts for one note, while the Rng belongs to
 * the caller and moves on from note to note. applyPostFx keeps the buffer length, so room for the
 * seconds given by postFxTail has to be there before it runs.
 */
#include "tools/soundgen/synth.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDt = 1.0 / kRate;

// Correction that rounds off a jump of the waveform to reduce aliasing. t is the phase since the
// jump and dt the phase step per sample: it returns -1 at t = 0, climbs to 0 at t = dt, and rises
// from 0 to 1 over the last dt before the wrap. A square at phase 0 thus gives 1 - 1 = 0, the
// middle of its jump.
double polyBlep(double t, double dt) {
    if (t < dt) { t /= dt; return t + t - t * t - 1.0; }
    if (t > 1.0 - dt) { t = (t - 1.0) / dt; return t * t + t + t + 1.0; }
    return 0.0;
}

// One oscillator with its own phase and noise state.
struct Osc {
    double phase = 0;
    double held = 0;     // sample-and-hold noise value
    // -1 matches no slot, so the first noise sample draws a value.
    int heldSlot = -1;
    // Must not be 0: the shift register would then stay at 0 for ever.
    uint32_t lfsr = 1;   // short-period noise
    double pink[7] = {0, 0, 0, 0, 0, 0, 0};
    double brown = 0;
    // Partials have free ratios and do not repeat with the main phase, so each needs a phase of
    // its own.
    double partialPhase[8] = {0, 0, 0, 0, 0, 0, 0, 0};

    // Returns the sample at the current phase, then advances it. t is the time since the note
    // began and serves the fading of partials; freq may change from call to call because the phase
    // is accumulated.
    double tick(const Voice& v, double freq, double duty, Rng& rng, double t) {
        // At most half a period per sample, so one subtraction at the end is enough to wrap the
        // phase, and the two ranges in polyBlep do not overlap.
        double dt = std::min(freq * kDt, 0.5);
        double out = 0;
        switch (v.wave) {
        case Wave::Square: {
            out = phase < duty ? 1.0 : -1.0;
            out += polyBlep(phase, dt);
            double t2 = phase - duty;
            if (t2 < 0) t2 += 1.0;
            // The falling edge sits at phase == duty, so the same correction is applied with the
            // phase measured from there and the sign turned.
            out -= polyBlep(t2, dt);
            break;
        }
        case Wave::Saw:
            out = 2.0 * phase - 1.0 - polyBlep(phase, dt);
            break;
        case Wave::Sine:
            if (!v.partials.empty()) {
                double sum = 0, norm = 0;
                for (size_t k = 0; k + 1 < v.partials.size() && k / 2 < 8; k += 2) {
                    const double q = v.partials[k], amp = v.partials[k + 1];
                    // Counted before the pitch check below: a partial that is too high falls
                    // silent without making the others louder.
                    norm += std::fabs(amp);
                    // Partials above 9922.5 Hz are left out, as they would come close to half the
                    // sample rate and alias.
                    if (freq * q > kRate * 0.45) continue;
                    double& ph = partialPhase[k / 2];
                    double a = amp;
                    // Higher ratios fade faster, as in a struck bell: with partialDecay 2, ratio 1
                    // falls by exp(-2) in a second and ratio 3 by exp(-6).
                    if (v.partialDecay > 0) a *= std::exp(-v.partialDecay * q * t);
                    sum += a * std::sin(2 * kPi * ph);
                    ph += freq * q * kDt;
                    if (ph >= 1.0) ph -= std::floor(ph);
                }
                out = norm > 0 ? sum / norm : 0;
            } else if (v.harmonics.empty()) {
                out = std::sin(2 * kPi * phase);
            } else {
                double sum = 0, norm = 0;
                for (size_t k = 0; k < v.harmonics.size(); ++k) {
                    // Unlike the partials, harmonics that are too high do not count in norm, so
                    // the remaining ones are scaled up. At 4000 Hz harmonics 1 and 2 sound and the
                    // third, 12000 Hz, ends the loop.
                    if (freq * static_cast<double>(k + 1) > kRate * 0.45) break;
                    sum += v.harmonics[k] * std::sin(2 * kPi * phase * static_cast<double>(k + 1));
                    norm += std::fabs(v.harmonics[k]);
                }
                out = norm > 0 ? sum / norm : 0;
            }
            break;
        case Wave::Triangle:
            out = phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
            break;
        case Wave::Noise: {
            // sfxr's noise: 32 random values a period, so the pitch colours it.
            int slot = static_cast<int>(phase * 32.0);
            if (slot != heldSlot) { heldSlot = slot; held = rng.bipolar(); }
            out = held;
            break;
        }
        case Wave::Pink: {
            double w = rng.bipolar();
            // White noise through a bank of one-pole filters with staggered corner frequencies;
            // their sum falls off roughly like pink noise.
            pink[0] = 0.99886 * pink[0] + w * 0.0555179;
            pink[1] = 0.99332 * pink[1] + w * 0.0750759;
            pink[2] = 0.96900 * pink[2] + w * 0.1538520;
            pink[3] = 0.86650 * pink[3] + w * 0.3104856;
            pink[4] = 0.55000 * pink[4] + w * 0.5329522;
            pink[5] = -0.7616 * pink[5] - w * 0.0168980;
            out = (pink[0] + pink[1] + pink[2] + pink[3] + pink[4] + pink[5] + pink[6] + w * 0.5362) * 0.2;
            // Set after the sum, so that it adds the white value of the previous sample.
            pink[6] = w * 0.115926;
            break;
        }
        case Wave::Brown:
            // A running sum of white noise; the factor 0.998 pulls it back towards zero and keeps
            // it from wandering off without bound.
            brown = (brown + 0.02 * rng.bipolar()) * 0.998;
            out = brown * 3.0;
            break;
        case Wave::Metal: {
            int slot = static_cast<int>(phase * 32.0);
            if (slot != heldSlot) {
                heldSlot = slot;
                uint32_t bit = ((lfsr >> 0) ^ (lfsr >> 6)) & 1u;  // 93-step loop: a metallic tone
                lfsr = (lfsr >> 1) | (bit << 14);
                held = (lfsr & 1u) ? 1.0 : -1.0;
            }
            out = held;
            break;
        }
        }
        phase += dt;
        if (phase >= 1.0) { phase -= 1.0; heldSlot = -1; }
        return out;
    }
};

// Topology-preserving state-variable filter: stable at any cutoff.
struct Svf {
    double ic1 = 0, ic2 = 0, a1 = 1, a2 = 0, a3 = 0, k = 2;
    // Computes the coefficients that tick uses and leaves ic1 and ic2 alone, so the cutoff can
    // move in the middle of a note. The cutoff stays below half the rate, where tan would go to
    // infinity. res 0 gives k = 2, without a resonant peak, and 0.98 gives k = 0.04, a sharp one.
    void set(double cutoff, double res) {
        cutoff = std::clamp(cutoff, 10.0, kRate * 0.49);
        double g = std::tan(kPi * cutoff / kRate);
        k = 2.0 - 2.0 * std::clamp(res, 0.0, 0.98);
        a1 = 1.0 / (1.0 + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    double tick(double x, FilterMode mode) {
        double v3 = x - ic2;
        double v1 = a1 * ic1 + a2 * v3;
        double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        switch (mode) {
        case FilterMode::Low: return v2;
        case FilterMode::Band: return v1 * k;  // unity gain at the centre
        case FilterMode::High: return x - k * v1 - v2;
        }
        return v2;
    }
};

// Level of a note over time. It keeps a reference to the Voice, which must outlive it.
struct Env {
    const Voice& v;
    double gate;
    double levelAt(double t) const {  // before the gate closes
        // At least 1 ms, which avoids a division by zero and softens the click at the start.
        double a = std::max(v.attack, 0.001);
        if (t < a) return t / a;
        t -= a;
        // Punch lifts the start of the hold above 1 and falls back to 1 by its end: punch 0.5
        // starts at 1.5. With hold 0 the test fails and nothing is divided.
        if (t < v.hold) return 1.0 + v.punch * (1.0 - t / v.hold);
        t -= v.hold;
        // With sustain 0.2 and curve 2, half way through the decay gives 0.2 + 0.8 * 0.25 = 0.4.
        if (v.decay > 0 && t < v.decay) return v.sustain + (1.0 - v.sustain) * std::pow(1.0 - t / v.decay, v.curve);
        return v.sustain;
    }
    double operator()(double t) const {
        if (t < gate) return levelAt(t);
        double r = std::max(v.release, 0.004);
        double u = (t - gate) / r;
        if (u >= 1) return 0;
        // The release starts from the level reached when the gate closed, so a short note does not
        // jump: closed half way through the attack, it fades from 0.5. The exponent is at least 1,
        // since a lower one would drop steeply at the very end.
        return levelAt(gate) * std::pow(1.0 - u, std::max(v.curve, 1.0));
    }
};

Wave parseWave(const Recipe& r, const Entry& e) {
    static const std::pair<const char*, Wave> names[] = {
        {"square", Wave::Square}, {"saw", Wave::Saw}, {"sine", Wave::Sine}, {"triangle", Wave::Triangle},
        {"noise", Wave::Noise}, {"pink", Wave::Pink}, {"brown", Wave::Brown}, {"metal", Wave::Metal}};
    for (const auto& [name, w] : names)
        if (e.value == name) return w;
    // r.fail must not return, as there is no wave to hand back here.
    r.fail(e.line, "unknown wave '" + e.value + "' (square, saw, sine, triangle, noise, pink, brown, metal)");
}

}  // namespace

// Folds the bytes in one by one with xor and multiply, so their order matters; overflow wraps as
// usual for unsigned numbers. Going through unsigned char gives bytes above 127 the same value
// whether or not plain char is signed.
uint64_t hashName(const std::string& s) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) { h ^= c; h *= 1099511628211ull; }
    return h;
}

void readVoice(const Recipe& r, const Section& s, Voice& v) {
    auto one = [&](const char* key, double& out) {
        if (const Entry* e = s.find(key)) out = numbers(r, *e, 1, 1)[0];
    };
    // With a single number the second setting keeps its earlier value.
    auto pair = [&](const char* key, double& a, double& b) {
        if (const Entry* e = s.find(key)) {
            std::vector<double> n = numbers(r, *e, 1, 2);
            a = n[0];
            if (n.size() > 1) b = n[1];
        }
    };
    if (const Entry* e = s.find("wave")) v.wave = parseWave(r, *e);
    pair("duty", v.duty, v.dutySweep);
    if (const Entry* e = s.find("harmonics")) v.harmonics = numbers(r, *e, 1, 16);
    if (const Entry* e = s.find("partials")) {
        v.partials = numbers(r, *e, 2, 16);
        if (v.partials.size() % 2) r.fail(e->line, "'partials' lists pairs: ratio amplitude ratio amplitude...");
    }
    one("partial_decay", v.partialDecay);
    if (const Entry* e = s.find("note")) {
        int midi = 0;
        if (!parseNoteName(e->value, midi)) r.fail(e->line, "'note' expects a note name such as A4 or C#3");
        v.freq = midiToHz(midi);
    }
    // Read after "note", so "freq" wins where a section has both.
    one("freq", v.freq);
    pair("slide", v.slide, v.dslide);
    one("freq_min", v.freqMin);
    one("freq_max", v.freqMax);
    if (const Entry* e = s.find("vibrato")) {
        std::vector<double> n = numbers(r, *e, 1, 3);
        v.vibDepth = n[0];
        if (n.size() > 1) v.vibRate = n[1];
        if (n.size() > 2) v.vibDelay = n[2];
    }
    if (const Entry* e = s.find("arp")) {
        std::vector<double> n = numbers(r, *e, 2, 2);
        v.arpSemis = n[0];
        v.arpTime = n[1];
    }
    one("repeat", v.repeat);
    one("attack", v.attack);
    one("hold", v.hold);
    one("punch", v.punch);
    one("decay", v.decay);
    one("sustain", v.sustain);
    one("sustain_time", v.sustainTime);
    one("release", v.release);
    one("curve", v.curve);
    pair("tremolo", v.tremDepth, v.tremRate);
    pair("lpf", v.cutoff, v.cutoffSweep);
    one("res", v.res);
    pair("lpf_lfo", v.cutoffLfoDepth, v.cutoffLfoRate);
    if (const Entry* e = s.find("filter")) {
        if (e->value == "low") v.filter = FilterMode::Low;
        else if (e->value == "band") v.filter = FilterMode::Band;
        else if (e->value == "high") v.filter = FilterMode::High;
        else r.fail(e->line, "'filter' is low, band or high");
    }
    pair("hpf", v.hpf, v.hpfSweep);
    one("noise_mix", v.noiseMix);
    one("detune", v.detune);
    one("drive", v.drive);
    one("volume", v.volume);

    // The checks run on the finished Voice, values kept from before included. If the section lacks
    // the key, the error points at the line of the section.
    auto check = [&](bool ok, const char* key, const char* what) {
        if (!ok) {
            const Entry* e = s.find(key);
            r.fail(e ? e->line : s.line, std::string("'") + key + "' " + what);
        }
    };
    check(v.freq > 0 && v.freq < kRate / 2.0, "freq", "must lie between 0 and 11025 Hz");
    check(v.duty > 0 && v.duty < 1, "duty", "must lie between 0 and 1");
    check(v.attack >= 0 && v.hold >= 0 && v.decay >= 0 && v.release >= 0, "attack", "and the other envelope times must not be negative");
    check(v.sustain >= 0 && v.sustain <= 1, "sustain", "is a level from 0 to 1");
    check(v.curve >= 0.2 && v.curve <= 8, "curve", "lies between 0.2 and 8");
    check(v.res >= 0 && v.res < 1, "res", "lies from 0 up to (not including) 1");
    check(v.volume >= 0 && v.volume <= 4, "volume", "lies between 0 and 4");
    check(v.tremDepth >= 0 && v.tremDepth <= 1, "tremolo", "depth lies between 0 and 1");
    check(v.repeat >= 0, "repeat", "must not be negative");
    check(v.cutoff >= 0 && v.hpf >= 0, "lpf", "and hpf must not be negative");
}

// Uses the same 1 ms minimum for the attack as Env, so the gate closes just as the last stage
// ends. The release comes on top: the default voice gives 0.002 + 0.2 = 0.202 seconds.
double naturalGate(const Voice& v) { return std::max(v.attack, 0.001) + v.hold + v.decay + v.sustainTime; }

std::vector<float> renderNote(const Voice& v, const NoteOptions& o, Rng& rng) {
    // The same 4 ms minimum as in Env, so the buffer holds the whole fade. Gate 0.2 and release
    // 0.01 give 4630.5 samples, rounded up to 4631.
    const double release = o.envelope ? std::max(v.release, 0.004) : 0.0;
    const size_t n = static_cast<size_t>(std::ceil((o.gate + release) * kRate));
    std::vector<float> out(n);
    Osc osc, osc2;
    Svf svf;
    Env env{v, o.gate};
    double hpfY = 0, hpfX = 0;
    const bool filtered = v.cutoff > 0;
    const double detuneRatio = std::pow(2.0, v.detune / 1200.0);
    // Scales the drive so that an input of 1 still comes out as 1.
    const double driveNorm = v.drive > 0 ? 1.0 / std::tanh(v.drive) : 1.0;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) * kDt;
        // Only slide and arpeggio restart with "repeat"; vibrato, duty, filter sweeps and envelope
        // go on with t.
        const double tp = v.repeat > 0 ? std::fmod(t, v.repeat) : t;
        // The slide integrated over time: slide 12 is an octave up after one second, and so is
        // dslide 24 with slide 0.
        double semis = v.slide * tp + 0.5 * v.dslide * tp * tp;
        if (v.arpTime > 0 && tp >= v.arpTime) semis += v.arpSemis;
        if (v.vibDepth > 0 && t > v.vibDelay) semis += v.vibDepth * std::sin(2 * kPi * v.vibRate * (t - v.vibDelay));
        // arpRate must be above 0. With 0.04 and three offsets, t = 0.13 is step 3, which wraps
        // round to the first offset.
        if (!o.chord.empty()) semis += o.chord[static_cast<size_t>(t / o.arpRate) % o.chord.size()];
        double f = std::clamp(o.freq * std::exp2(semis / 12.0), v.freqMin, v.freqMax);
        double duty = std::clamp(v.duty + v.dutySweep * t, 0.02, 0.98);
        double x = osc.tick(v, f, duty, rng, t);
        // Both oscillators and the added noise draw from the same rng, in this order; changing the
        // order changes the sound for a given seed.
        if (v.detune != 0) x = 0.5 * (x + osc2.tick(v, f * detuneRatio, duty, rng, t));
        if (v.noiseMix > 0) x += v.noiseMix * rng.bipolar();
        if (filtered) {
            // New coefficients every 8 samples save calls to tan and exp2. Sample 0 is included,
            // so the filter is set before its first tick.
            if ((i & 7) == 0) {
                double c = v.cutoff * std::exp2(v.cutoffSweep * t);
                // Depth is in octaves: 1 swings the cutoff between half and double.
                if (v.cutoffLfoDepth > 0) c *= std::exp2(v.cutoffLfoDepth * std::sin(2 * kPi * v.cutoffLfoRate * t));
                svf.set(c, v.res);
            }
            x = svf.tick(x, v.filter);
        }
        if (v.hpf > 0) {
            double c = std::clamp(v.hpf * std::exp2(v.hpfSweep * t), 5.0, kRate * 0.45);
            double rc = 1.0 / (2 * kPi * c);
            double a = rc / (rc + kDt);
            // One-pole high-pass: it passes on changes of the input and lets a constant level die
            // away. hpfX must still hold the previous input here.
            hpfY = a * (hpfY + x - hpfX);
            hpfX = x;
            x = hpfY;
        }
        // Comes before the envelope, so the distortion does not fade with the note.
        if (v.drive > 0) x = std::tanh(v.drive * x) * driveNorm;
        double level = o.envelope ? env(t) : 1.0;
        // Swings between 1 - tremDepth and 1: depth 0.4 gives 0.6 to 1, and never more than the
        // plain level.
        if (v.tremDepth > 0) level *= 1.0 - v.tremDepth * (0.5 + 0.5 * std::sin(2 * kPi * v.tremRate * t));
        out[i] = static_cast<float>(x * level * v.volume * o.velocity);
    }
    return out;
}

void readPostFx(const Recipe& r, const Section& head, PostFx& fx) {
    if (const Entry* e = head.find("echo")) {
        std::vector<double> n = numbers(r, *e, 2, 3);
        fx.echoDelay = n[0];
        fx.echoFeedback = n[1];
        if (n.size() > 2) fx.echoMix = n[2];
        if (fx.echoDelay <= 0.005 || fx.echoDelay > 2) r.fail(e->line, "the echo delay lies between 0.005 and 2 seconds");
        // Must stay below 1, or the echoes would not die out and postFxTail would have no finite
        // answer.
        if (fx.echoFeedback < 0 || fx.echoFeedback >= 0.95) r.fail(e->line, "the echo feedback lies from 0 up to 0.95");
    }
    if (const Entry* e = head.find("reverb")) {
        std::vector<double> n = numbers(r, *e, 1, 2);
        fx.reverbMix = n[0];
        if (n.size() > 1) fx.reverbSize = n[1];
        if (fx.reverbMix < 0 || fx.reverbMix > 1 || fx.reverbSize <= 0 || fx.reverbSize > 1)
            r.fail(e->line, "reverb is 'mix [size]', both from 0 to 1");
    }
    if (const Entry* e = head.find("master_lpf")) fx.lpf = numbers(r, *e, 1, 1)[0];
}

double postFxTail(const PostFx& fx) {
    double tail = 0;
    // Time for the echoes to fall to a thousandth (-60 dB): delay 0.25 with feedback 0.5 takes
    // about 10 repeats, or 2.5 seconds. Feedback 0 has no usable logarithm and gives a single
    // repeat, handled below.
    if (fx.echoDelay > 0 && fx.echoFeedback > 0) tail += fx.echoDelay * std::log(0.001) / std::log(fx.echoFeedback);
    else if (fx.echoDelay > 0) tail += fx.echoDelay;
    if (fx.reverbMix > 0) tail += 0.4 + 2.5 * fx.reverbSize;
    return tail;
}

namespace {

// Feedback delay as long as buf, which must not be empty. store low-passes what is fed back, so
// high tones die away sooner than low ones.
struct Comb {
    std::vector<float> buf;
    size_t pos = 0;
    double fb = 0.8, damp = 0.3, store = 0;
    double tick(double x) {
        double y = buf[pos];
        store = y * (1 - damp) + store * damp;
        buf[pos] = static_cast<float>(x + store * fb);
        if (++pos == buf.size()) pos = 0;
        return y;
    }
};
struct Allpass {
    std::vector<float> buf;
    size_t pos = 0;
    double tick(double x) {
        double b = buf[pos];
        double y = -x + b;
        buf[pos] = static_cast<float>(x + b * 0.5);
        if (++pos == buf.size()) pos = 0;
        return y;
    }
};

// A small Schroeder room: four combs in parallel, two all-passes in series.
struct Reverb {
    Comb combs[4];
    Allpass aps[2];
    explicit Reverb(double size) {
        static const int combLen[4] = {1116, 1188, 1277, 1356};  // at 44.1 kHz
        static const int apLen[2] = {556, 441};
        for (int i = 0; i < 4; ++i) {
            // The lengths are halved because kRate is half of 44.1 kHz: 1116 becomes 558 samples,
            // about 25 ms. They differ so that the repeats of the combs do not pile up.
            combs[i].buf.assign(static_cast<size_t>(combLen[i] / 2), 0.f);
            // Stays between 0.7 and 0.98 for sizes up to 1, so the room rings longer with size but
            // still dies away.
            combs[i].fb = 0.7 + 0.28 * size;
            combs[i].damp = 0.25;
        }
        for (int i = 0; i < 2; ++i) aps[i].buf.assign(static_cast<size_t>(apLen[i] / 2), 0.f);
    }
    double tick(double x) {
        double y = 0;
        for (Comb& c : combs) y += c.tick(x * 0.25);
        for (Allpass& a : aps) y = a.tick(y);
        return y;
    }
};

}  // namespace

void applyPostFx(const PostFx& fx, std::vector<float>& buf, bool circular) {
    const size_t n = buf.size();
    if (n == 0) return;
    // The first pass over a loop just fills the delay lines and filter states with its end; the
    // second overwrites out with the result.
    const int passes = circular ? 2 : 1;
    if (fx.echoDelay > 0) {
        std::vector<float> line(static_cast<size_t>(fx.echoDelay * kRate) + 1, 0.f);
        // A separate output, because the second pass has to read the dry samples again.
        std::vector<float> out(n);
        size_t p = 0;
        for (int pass = 0; pass < passes; ++pass)
            for (size_t i = 0; i < n; ++i) {
                // Read before it is overwritten, so the delay is the full length of the line. p
                // runs on between passes, which carries the tail into the head.
                double delayed = line[p];
                line[p] = static_cast<float>(buf[i] + delayed * fx.echoFeedback);
                if (++p == line.size()) p = 0;
                out[i] = static_cast<float>(buf[i] + delayed * fx.echoMix);
            }
        buf.swap(out);
    }
    // Works on the result of the echo, so the repeats get reverb too.
    if (fx.reverbMix > 0) {
        Reverb rv(fx.reverbSize);
        std::vector<float> out(n);
        for (int pass = 0; pass < passes; ++pass)
            for (size_t i = 0; i < n; ++i) out[i] = static_cast<float>(buf[i] + fx.reverbMix * rv.tick(buf[i]));
        buf.swap(out);
    }
    if (fx.lpf > 0) {
        Svf s;
        // Resonance 0, so that the master low-pass adds no peak at its cutoff.
        s.set(fx.lpf, 0);
        std::vector<float> out(n);
        for (int pass = 0; pass < passes; ++pass)
            for (size_t i = 0; i < n; ++i) out[i] = static_cast<float>(s.tick(buf[i], FilterMode::Low));
        buf.swap(out);
    }
}

}  // namespace soundgen
