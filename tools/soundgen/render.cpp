/*
 * Renders a parsed recipe to a buffer of samples as an effect, a loop or a piece of music. Each
 * renderer reads the head, builds voices from the sections, turns step text into notes through
 * parseSteps and notesOf, mixes the results of renderNote into one buffer, then applies the post
 * effects and scales the peak. Effects grow to fit their sound, while loops and music have a fixed
 * cycle and wrap what runs past the end back to the start. Reading a key also marks it used, and
 * renderRecipe checks those marks last, so a new key must be looked up on the path that supports
 * it.
 */
#include "tools/soundgen/render.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <tuple>

namespace soundgen {

const char* kindName(Kind k) {
    switch (k) {
    case Kind::Effect: return "effect";
    case Kind::Loop: return "loop";
    case Kind::Music: return "music";
    }
    return "?";
}

namespace {

constexpr double kPi = 3.14159265358979323846;

// Negative times count as 0; without the clamp they would turn into huge sizes in the cast to
// size_t.
size_t toSamples(double seconds) { return static_cast<size_t>(std::llround(std::max(seconds, 0.0) * kRate)); }

// Adds src onto dst. With wrap, 4 samples placed at 8 in a buffer of 10 land on 8, 9, 0 and 1, and
// a source longer than the buffer goes round several times. Without wrap, whatever passes the end
// is dropped.
void mixAt(std::vector<float>& dst, const std::vector<float>& src, size_t at, bool wrap) {
    const size_t n = dst.size();
    if (n == 0) return;
    if (wrap) {
        size_t p = at % n;
        for (float s : src) {
            dst[p] += s;
            if (++p == n) p = 0;
        }
    } else {
        for (size_t i = 0; i < src.size() && at + i < n; ++i) dst[at + i] += src[i];
    }
}

double oneNumber(const Recipe& r, const Section& s, const char* key, double fallback) {
    if (const Entry* e = s.find(key)) return numbers(r, *e, 1, 1)[0];
    return fallback;
}

// Without a 'seed' key the seed comes from the name, so renaming a recipe changes its random
// parts; an explicit seed keeps them.
uint64_t seedOf(const Recipe& r, const Section& head, const std::string& name) {
    if (const Entry* e = head.find("seed")) return static_cast<uint64_t>(numbers(r, *e, 1, 1)[0]);
    return hashName(name);
}

void normalise(const Recipe& r, const Section& head, std::vector<float>& buf) {
    double level = oneNumber(r, head, "level", 0.9);
    // The default 0.9 passes this test, so a failure means that the entry exists and find cannot
    // return null.
    if (level <= 0 || level > 1) r.fail(head.find("level")->line, "'level' is the peak, above 0 and at most 1");
    float peak = 0;
    for (float s : buf) peak = std::max(peak, std::fabs(s));
    // Also keeps the division below away from a peak of zero.
    if (peak < 1e-6f) r.fail(1, "the recipe renders silence");
    // A peak of 0.45 with level 0.9 gives a gain of 2; louder buffers are scaled down the same
    // way.
    float g = static_cast<float>(level / peak);
    for (float& s : buf) s *= g;
}

// A voice section may start from another one of the same file: "like: name".
template <class Map>
Voice baseVoice(const Recipe& r, const Section& s, const Map& named) {
    if (const Entry* e = s.find("like")) {
        // The map holds only the sections read so far, so 'like' cannot form a cycle. The voice is
        // returned by value, and the keys of the new section do not change the base.
        auto it = named.find(e->value);
        if (it == named.end()) r.fail(e->line, "'like' names no earlier section '" + e->value + "'");
        return it->second;
    }
    return Voice{};
}

struct NoteEvent {
    size_t step = 0, length = 0;  // in steps
    // When set, the note has no written pitch: midi is ignored and the voice's own frequency is
    // used.
    bool ownPitch = false;
    int midi = 0;
    std::vector<int> chord;
    double velocity = 1;
};

// Folds holds into the note before them: "C4 - - . E4" gives a note at step 0 with length 3 and
// one at step 4 with length 1.
std::vector<NoteEvent> notesOf(const std::vector<StepToken>& tokens) {
    std::vector<NoteEvent> out;
    bool open = false;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const StepToken& t = tokens[i];
        if (t.type == StepToken::Note) {
            out.push_back(NoteEvent{i, 1, t.ownPitch, t.midi, t.chord, t.velocity});
            open = true;
        } else if (t.type == StepToken::Hold) {
            // A hold at the start or after a rest has no open note and lengthens nothing. An open
            // note also means that out is not empty, so back() is valid.
            if (open) ++out.back().length;
        } else {
            open = false;
        }
    }
    return out;
}

// ---- Effects ------------------------------------------------------------------------------------

bool isLayer(const Section& s) { return s.kind == "layer"; }

std::vector<float> renderEffect(const Recipe& r, const std::string& name) {
    const Section& head = r.sections[0];
    const uint64_t seed = seedOf(r, head, name);
    PostFx fx;
    readPostFx(r, head, fx);
    const Entry* lengthEntry = head.find("length");
    std::vector<const Section*> layers;
    // The head is a layer of its own only when it names a wave, and then it comes first. The has()
    // call does not mark the key; reading the voice has to do that.
    if (head.has("wave")) layers.push_back(&head);
    for (const Section& s : r.sections)
        if (&s != &head) {
            if (!isLayer(s)) r.fail(s.line, "an effect has only [layer] sections, not [" + s.kind + "]");
            layers.push_back(&s);
        }
    if (layers.empty()) r.fail(1, "an effect needs a 'wave' in its head or at least one [layer]");

    struct Piece { std::vector<float> samples; size_t at; };
    std::vector<Piece> pieces;
    std::map<std::string, Voice> named;
    size_t end = 0;
    for (size_t li = 0; li < layers.size(); ++li) {
        const Section& s = *layers[li];
        Voice v = baseVoice(r, s, named);
        readVoice(r, s, v);
        // Stored after readVoice, so a later 'like' gets the inherited and the changed values
        // together. A repeated name replaces the earlier voice for the layers that follow.
        if (!s.name.empty()) named[s.name] = v;
        // Each layer gets its own generator, seeded by its position. Adding a layer at the end
        // leaves the random numbers of the others alone, but reordering layers changes them.
        Rng rng(seed + 7919 * li);
        const double delay = oneNumber(r, s, "delay", 0);
        if (const Entry* ne = s.find("notes")) {
            const double step = oneNumber(r, s, "step", 0.1);
            if (step <= 0) r.fail(ne->line, "'step' must be above 0");
            const double arpRate = oneNumber(r, s, "arp_rate", 0.04);
            for (const NoteEvent& n : notesOf(parseSteps(r, *ne))) {
                NoteOptions o;
                o.freq = n.ownPitch ? v.freq : midiToHz(n.midi);
                // Holds matter only for a voice with sustain: with a step of 0.1, "C4 - -" is held
                // for 0.3 seconds. Other voices take their natural gate however many holds follow.
                o.gate = v.sustain > 0 ? step * static_cast<double>(n.length) : naturalGate(v);
                o.chord = n.chord;
                o.arpRate = arpRate;
                o.velocity = n.velocity;
                Piece p{renderNote(v, o, rng), toSamples(delay + step * static_cast<double>(n.step))};
                end = std::max(end, p.at + p.samples.size());
                pieces.push_back(std::move(p));
            }
        } else {
            NoteOptions o;
            o.freq = v.freq;
            o.gate = naturalGate(v);
            Piece p{renderNote(v, o, rng), toSamples(delay)};
            end = std::max(end, p.at + p.samples.size());
            pieces.push_back(std::move(p));
        }
    }
    // The size is known only after all pieces are rendered, which is why they are collected first.
    // The extra tail gives the post effects room to ring out.
    std::vector<float> buf(end + toSamples(postFxTail(fx)));
    for (const Piece& p : pieces) mixAt(buf, p.samples, p.at, false);
    applyPostFx(fx, buf, false);
    // Comes before the trim, so that the fixed threshold below is measured against a known peak
    // and not against the raw mix.
    normalise(r, head, buf);
    if (lengthEntry) {
        double len = numbers(r, *lengthEntry, 1, 1)[0];
        if (len <= 0.01 || len > 30) r.fail(lengthEntry->line, "'length' lies between 0.01 and 30 seconds");
        // Cuts a longer sound or pads a shorter one with silence; with 'length' given, no tail is
        // trimmed.
        buf.resize(toSamples(len), 0.f);
    } else {
        // Trim the inaudible tail of the echo and the reverb.
        size_t last = buf.size();
        while (last > 0 && std::fabs(buf[last - 1]) < 0.0008f) --last;
        buf.resize(std::max<size_t>(last, toSamples(0.02)));
    }
    // The ends meet silence: a short fade in and out against clicks.
    const size_t fadeIn = std::min<size_t>(toSamples(0.001), buf.size() / 4);
    for (size_t i = 0; i < fadeIn; ++i) buf[i] *= static_cast<float>(i) / static_cast<float>(fadeIn);
    const size_t fade = std::min<size_t>(toSamples(0.008), buf.size() / 4);
    for (size_t i = 0; i < fade; ++i) buf[buf.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    return buf;
}

// ---- Loops --------------------------------------------------------------------------------------

// A loop may start anywhere in its cycle: it is turned so that it begins at a zero crossing in
// its quietest moment, so that starting it from silence does not click either.
void startQuietly(std::vector<float>& buf) {
    // Finds the quietest stretch of 20 ms with a sliding window, then picks the sample nearest to
    // zero in it. Buffers under 4 samples stay as they are.
    const size_t n = buf.size(), w = std::min<size_t>(toSamples(0.02), n);
    if (n < 4 || w == 0) return;
    double energy = 0;
    for (size_t i = 0; i < w; ++i) energy += static_cast<double>(buf[i]) * buf[i];
    double best = energy;
    size_t bestAt = 0;
    for (size_t i = 1; i < n; ++i) {  // energy of the window that starts at i, wrapping
        // Adds the sample that enters and takes off the one that leaves, so the cost does not grow
        // with the window size.
        energy += static_cast<double>(buf[(i + w - 1) % n]) * buf[(i + w - 1) % n] - static_cast<double>(buf[i - 1]) * buf[i - 1];
        // The small margin keeps rounding errors in the running sum from moving the choice; equal
        // windows keep the earliest start.
        if (energy < best - 1e-12) { best = energy; bestAt = i; }
    }
    size_t at = bestAt + w / 2, pick = at;
    // Above any sample after normalise, whose peak is at most 1, so the first sample looked at
    // always replaces it.
    float smallest = 2;
    for (size_t k = 0; k < w; ++k) {  // the smallest sample near the window's middle
        size_t i = (at + n - w / 2 + k) % n;
        if (std::fabs(buf[i]) < smallest) { smallest = std::fabs(buf[i]); pick = i; }
    }
    // A rotation loses nothing: the old end now runs into the old start inside the buffer, and the
    // new seam lies between two neighbouring samples.
    std::rotate(buf.begin(), buf.begin() + static_cast<std::ptrdiff_t>(pick % n), buf.end());
}

// Rounds a rate so that a whole number of cycles, at least one, fits the length: 0.3 Hz over 8
// seconds is 2.4 cycles, which becomes 2, or 0.25 Hz. A rate of 0 or below passes through, so an
// unused modulation is not switched on.
double snapRate(double rate, double length) {
    if (rate <= 0) return rate;
    return std::max(1.0, std::round(rate * length)) / length;
}

// Decides two things for a bed: whether its frequency is snapped to the loop length, and which
// crossfade curve it gets.
bool isNoise(Wave w) { return w == Wave::Noise || w == Wave::Pink || w == Wave::Brown || w == Wave::Metal; }

std::vector<float> renderLoop(const Recipe& r, const std::string& name) {
    const Section& head = r.sections[0];
    const Entry* lengthEntry = head.find("length");
    if (!lengthEntry) r.fail(1, "a loop needs 'length' (seconds) in its head");
    const double length = numbers(r, *lengthEntry, 1, 1)[0];
    if (length < 0.2 || length > 120) r.fail(lengthEntry->line, "a loop lasts between 0.2 and 120 seconds");
    const uint64_t seed = seedOf(r, head, name);
    // By default a quarter of the loop but at most 1 second; a written value is capped at half the
    // loop. A loop of 2 seconds gets 0.5 by default and 1 at most.
    const double crossfade = std::min(oneNumber(r, head, "crossfade", std::min(1.0, length / 4)), length / 2);
    PostFx fx;
    readPostFx(r, head, fx);
    const size_t n = toSamples(length);
    const size_t xf = std::max<size_t>(1, toSamples(crossfade));
    std::vector<float> buf(n, 0.f);
    std::map<std::string, Voice> named;
    size_t index = 0;
    for (const Section& s : r.sections) {
        if (&s == &head) continue;
        ++index;
        Voice v = baseVoice(r, s, named);
        readVoice(r, s, v);
        if (!s.name.empty()) named[s.name] = v;
        Rng rng(seed + 104729 * index);
        if (s.kind == "bed") {
            // Periodic modulations, so that both sides of the seam move alike.
            Voice b = v;
            b.vibRate = snapRate(b.vibRate, length);
            b.tremRate = snapRate(b.tremRate, length);
            b.cutoffLfoRate = snapRate(b.cutoffLfoRate, length);
            if (!isNoise(b.wave)) b.freq = snapRate(b.freq, length);
            NoteOptions o;
            o.freq = b.freq;
            // Renders past the end of the loop; the surplus becomes the fade-out that is laid over
            // the start.
            o.gate = length + crossfade;
            o.envelope = false;
            std::vector<float> tmp = renderNote(b, o, rng);
            // Fixes the size whatever renderNote returned, so that tmp[n + i] below is always in
            // range.
            tmp.resize(n + xf, 0.f);
            // Noise on the two sides of the seam is unrelated, so the sine and cosine weights keep
            // the power even (0.707 each halfway). A tone snapped to the loop is in phase with
            // itself, and weights that add up to 1 keep its amplitude (0.5 each).
            const bool power = isNoise(b.wave);
            for (size_t i = 0; i < n; ++i) {
                double x = tmp[i];
                if (i < xf) {
                    double u = static_cast<double>(i) / static_cast<double>(xf);
                    double wIn = power ? std::sin(0.5 * kPi * u) : u;
                    double wOut = power ? std::cos(0.5 * kPi * u) : 1.0 - u;
                    // At i = 0 only tmp[n] is heard, the sample that follows the loop's last one,
                    // tmp[n - 1]; that makes the jump back seamless. By i = xf the start has taken
                    // over fully.
                    x = tmp[i] * wIn + tmp[n + i] * wOut;
                }
                buf[i] += static_cast<float>(x);
            }
        } else if (s.kind == "event") {
            std::vector<double> times;
            // 'at' wins over 'every': when both are given, 'every' is not read here.
            if (const Entry* e = s.find("at")) {
                times = numbers(r, *e, 1, 256);
            } else if (const Entry* e = s.find("every")) {
                std::vector<double> mm = numbers(r, *e, 1, 2);
                double lo = mm[0], hi = mm.size() > 1 ? mm[1] : mm[0];
                if (lo <= 0 || hi < lo) r.fail(e->line, "'every' is 'min max' seconds, above 0");
                // A jittered grid: the gaps keep near min..max, across the seam too.
                size_t count = std::max<size_t>(1, static_cast<size_t>(std::llround(length / (0.5 * (lo + hi)))));
                double slot = length / static_cast<double>(count);
                // For 'every: 2 4' in 10 seconds the mean gap is 3, so there are 3 slots of 3.33
                // seconds and a spread of 0.5. The cap of 0.45 slots keeps each event inside its
                // own slot, hence in order, as long as bipolar() stays within -1 to 1. A single
                // number gives an even grid.
                double spread = std::min(0.25 * (hi - lo), 0.45 * slot);
                for (size_t k = 0; k < count; ++k) times.push_back((static_cast<double>(k) + 0.5) * slot + spread * rng.bipolar());
            } else {
                r.fail(s.line, "an [event] needs 'every: min max' or 'at: times'");
            }
            std::vector<int> pick;
            if (const Entry* e = s.find("pick"))
                for (const StepToken& t : parseSteps(r, *e)) {
                    // Rests, holds and 'x' have no pitch to choose from, so they are refused.
                    if (t.type != StepToken::Note || t.ownPitch) r.fail(e->line, "'pick' lists note names");
                    pick.push_back(t.midi);
                }
            const double jitter = oneNumber(r, s, "jitter", 0);
            const double volJitter = oneNumber(r, s, "vol_jitter", 0);
            const Entry* notesEntry = s.find("notes");
            const double step = oneNumber(r, s, "step", 0.1);
            const double arpRate = oneNumber(r, s, "arp_rate", 0.04);
            std::vector<NoteEvent> seq;
            // Without 'notes' an event is one 'x' of one step, played at the base pitch chosen
            // below.
            if (notesEntry) seq = notesOf(parseSteps(r, *notesEntry));
            else seq.push_back(NoteEvent{0, 1, true, 0, {}, 1});
            for (double t : times) {
                // Pitch, detune and volume are drawn once per event, so the notes of a sequence
                // move together. The order of these draws is part of the result: changing it
                // changes the sound for the same seed.
                double base = pick.empty() ? v.freq : midiToHz(pick[static_cast<size_t>(rng.uniform() * static_cast<double>(pick.size()))]);
                // 'jitter' is in semitones: a value of 12 reaches one octave each way. The ratio
                // also applies to written notes, so the intervals of a sequence are kept.
                double ratio = std::exp2(jitter * rng.bipolar() / 12.0);
                double vel = 1.0 - volJitter * rng.uniform();
                for (const NoteEvent& ne : seq) {
                    NoteOptions o;
                    o.freq = (ne.ownPitch ? base : midiToHz(ne.midi)) * ratio;
                    o.gate = v.sustain > 0 ? step * static_cast<double>(ne.length) : naturalGate(v);
                    o.chord = ne.chord;
                    o.arpRate = arpRate;
                    o.velocity = vel * ne.velocity;
                    // fmod keeps the sign, so a time of -0.5 in an 8 second loop first stays -0.5
                    // and is then moved to 7.5.
                    double at = std::fmod(t + step * static_cast<double>(ne.step), length);
                    if (at < 0) at += length;
                    mixAt(buf, renderNote(v, o, rng), toSamples(at), true);
                }
            }
        } else {
            r.fail(s.line, "a loop has [bed] and [event] sections, not [" + s.kind + "]");
        }
    }
    // No room is added for a tail as in renderEffect, because the buffer length is the cycle
    // itself.
    applyPostFx(fx, buf, true);
    normalise(r, head, buf);
    // Must come last: it relies on the normalised range and on the finished sound to find the
    // quiet spot.
    startQuietly(buf);
    return buf;
}

// ---- Music --------------------------------------------------------------------------------------

struct Instrument {
    Voice voice;
    double gateFraction = 1;
    double arpRate = 0.04;
    int transpose = 0;
};

std::vector<float> renderMusic(const Recipe& r, const std::string& name) {
    const Section& head = r.sections[0];
    const Entry* tempoEntry = head.find("tempo");
    if (!tempoEntry) r.fail(1, "music needs 'tempo' (beats per minute) in its head");
    const double tempo = numbers(r, *tempoEntry, 1, 1)[0];
    if (tempo < 20 || tempo > 400) r.fail(tempoEntry->line, "'tempo' lies between 20 and 400 beats per minute");
    const double stepsPerBeat = oneNumber(r, head, "steps", 4);
    if (stepsPerBeat < 1 || stepsPerBeat > 16) r.fail(head.find("steps")->line, "'steps' (a beat) lies between 1 and 16");
    const double swing = oneNumber(r, head, "swing", 0);
    // The defaults of 'steps' and 'swing' pass their tests, so a failed test implies a written
    // entry to take the line from.
    if (swing < 0 || swing >= 0.5) r.fail(head.find("swing")->line, "'swing' lies from 0 up to 0.5");
    const uint64_t seed = seedOf(r, head, name);
    PostFx fx;
    readPostFx(r, head, fx);

    std::map<std::string, Instrument> instruments;
    std::map<std::string, Voice> voices;
    std::vector<std::string> instrumentOrder;
    struct Pattern { std::map<std::string, std::vector<StepToken>> lines; size_t steps = 0; int line = 0; };
    // The parts of the order point into this map, so no pattern may be erased or replaced while
    // the order is in use.
    std::map<std::string, Pattern> patterns;
    const Section* song = nullptr;
    // Sections are read in file order, so an instrument must stand above the patterns that use it.
    // The [song] may stand anywhere, since it is only remembered here and resolved after the loop.
    for (const Section& s : r.sections) {
        if (&s == &head) continue;
        if (s.kind == "instrument") {
            if (s.name.empty()) r.fail(s.line, "an [instrument] needs a name");
            if (instruments.count(s.name)) r.fail(s.line, "instrument '" + s.name + "' is defined twice");
            Instrument ins;
            if (const Entry* e = s.find("like")) {
                auto it = instruments.find(e->value);
                if (it == instruments.end()) r.fail(e->line, "'like' names no earlier instrument '" + e->value + "'");
                ins = it->second;
            }
            readVoice(r, s, ins.voice);
            ins.gateFraction = oneNumber(r, s, "gate", ins.gateFraction);
            ins.arpRate = oneNumber(r, s, "arp_rate", ins.arpRate);
            // A written 'transpose' replaces the inherited one, while 'octave' adds to it: from a
            // base with 5, 'octave: -1' alone gives 5 - 12 = -7. The sum is cut to whole
            // semitones.
            ins.transpose = static_cast<int>(oneNumber(r, s, "transpose", ins.transpose) + 12 * oneNumber(r, s, "octave", 0));
            // The fallback is the default or an inherited value that already passed, so a failure
            // here means that this section holds the key.
            if (ins.gateFraction <= 0 || ins.gateFraction > 1) r.fail(s.find("gate")->line, "'gate' is the held part of a note, above 0 and at most 1");
            if (ins.arpRate <= 0.005) r.fail(s.find("arp_rate")->line, "'arp_rate' is above 0.005 seconds");
            instruments[s.name] = ins;
            instrumentOrder.push_back(s.name);
        } else if (s.kind == "pattern") {
            if (s.name.empty()) r.fail(s.line, "a [pattern] needs a name");
            if (patterns.count(s.name)) r.fail(s.line, "pattern '" + s.name + "' is defined twice");
            Pattern p;
            p.line = s.line;
            for (const Entry& e : s.entries) {
                // Pattern keys are instrument names and are walked directly, not through find, so
                // they are marked used by hand.
                e.used = true;
                if (!instruments.count(e.key)) r.fail(e.line, "'" + e.key + "' is no instrument defined above");
                std::vector<StepToken> t = parseSteps(r, e);
                auto& line = p.lines[e.key];
                line.insert(line.end(), t.begin(), t.end());  // a voice may continue on more lines
            }
            for (const auto& [voice, line] : p.lines) p.steps = std::max(p.steps, line.size());
            // Short voices are not padded: each line must spell out all steps, with rests where it
            // is silent.
            for (const auto& [voice, line] : p.lines)
                if (line.size() != p.steps)
                    r.fail(s.line, "in pattern '" + s.name + "', '" + voice + "' has " + std::to_string(line.size()) + " steps and another voice " + std::to_string(p.steps));
            if (p.steps == 0) r.fail(s.line, "pattern '" + s.name + "' is empty");
            patterns[s.name] = std::move(p);
        } else if (s.kind == "song") {
            if (song) r.fail(s.line, "only one [song]");
            song = &s;
        } else {
            r.fail(s.line, "music has [instrument], [pattern] and [song] sections, not [" + s.kind + "]");
        }
    }
    if (!song) r.fail(1, "music needs a [song] with 'order'");
    const Entry* orderEntry = song->find("order");
    if (!orderEntry) r.fail(song->line, "the [song] needs 'order'");
    // Order items: NAME, NAME+3 / NAME-2 (transposed), several patterns at once joined by '&'
    // (A&drums), and a repeat of the whole item at its end (A&drums*2).
    struct Part { const Pattern* pattern; int transpose; };
    struct Play { std::vector<Part> parts; size_t steps; };
    std::vector<Play> order;
    for (const std::string& w : words(orderEntry->value)) {
        std::string item = w;
        int times = 1;
        try {
            if (size_t star = item.find('*'); star != std::string::npos) {
                size_t used = 0;
                times = std::stoi(item.substr(star + 1), &used);
                // Refuses trailing text such as "A*2x", which stoi would accept as 2.
                if (used != item.size() - star - 1) throw std::invalid_argument(item);
                item = item.substr(0, star);
            }
        } catch (const std::exception&) {
            r.fail(orderEntry->line, "bad order item '" + w + "' (NAME, NAME+3, NAME-2, A&B, NAME*2)");
        }
        // Stands outside the try block, whose catch would swallow this error and report the
        // general message instead.
        if (times < 1 || times > 64) r.fail(orderEntry->line, "a repeat lies between 1 and 64");
        Play play{{}, 0};
        size_t from = 0;
        // The bound includes the size itself, so "A&" yields an empty last part, which then fails
        // as an unknown pattern.
        while (from <= item.size()) {
            size_t amp = item.find('&', from);
            std::string part = item.substr(from, amp == std::string::npos ? std::string::npos : amp - from);
            from = amp == std::string::npos ? item.size() + 1 : amp + 1;
            // The first '+' or '-' ends the name, so a pattern with such a sign in its own name
            // cannot be ordered.
            size_t cut = part.find_first_of("+-");
            std::string pname = part.substr(0, cut);
            int transpose = 0;
            if (cut != std::string::npos) {
                try {
                    size_t used = 0;
                    transpose = std::stoi(part.substr(cut + 1), &used);
                    if (used != part.size() - cut - 1) throw std::invalid_argument(part);
                    if (part[cut] == '-') transpose = -transpose;
                } catch (const std::exception&) {
                    r.fail(orderEntry->line, "bad order item '" + w + "' (NAME, NAME+3, NAME-2, A&B, NAME*2)");
                }
            }
            auto it = patterns.find(pname);
            if (it == patterns.end()) r.fail(orderEntry->line, "order names no pattern '" + pname + "'");
            if (!play.parts.empty() && it->second.steps != play.steps)
                r.fail(orderEntry->line, "patterns played together must be as long: '" + w + "'");
            play.steps = it->second.steps;
            play.parts.push_back(Part{&it->second, transpose});
        }
        for (int k = 0; k < times; ++k) order.push_back(play);
    }
    if (order.empty()) r.fail(orderEntry->line, "'order' is empty");

    size_t totalSteps = 0;
    for (const Play& p : order) totalSteps += p.steps;
    // At tempo 120 with 4 steps a beat, a step lasts 60 / 480 = 0.125 seconds.
    const double stepDur = 60.0 / (tempo * stepsPerBeat);
    auto stepTime = [&](size_t k) {
        double t = static_cast<double>(k) * stepDur;
        // Delays odd steps only: with swing 0.2, step 1 falls at 0.15 instead of 0.125 while step
        // 2 stays at 0.25. Steps count from the start of the song, so after a pattern with an odd
        // number of steps the swing falls on its other steps.
        if (k % 2 == 1) t += swing * stepDur;
        return t;
    };
    const double length = static_cast<double>(totalSteps) * stepDur;
    // At 0.125 seconds a step, the order must add up to at least 240 steps.
    if (length < 30.0)
        r.fail(orderEntry->line, "a theme must last at least 30 seconds before it repeats; this one lasts " + std::to_string(length));
    if (length > 300.0) r.fail(orderEntry->line, "a theme lasts at most 300 seconds");
    std::vector<float> buf(toSamples(length), 0.f);

    // Identical notes are rendered once.
    using Key = std::tuple<std::string, int, size_t, std::vector<int>, int>;
    std::map<Key, std::vector<float>> cache;
    size_t base = 0;
    for (const Play& play : order) {
        for (const Part& part : play.parts)
            for (const auto& [voiceName, line] : part.pattern->lines) {
                const Instrument& ins = instruments.at(voiceName);
                for (const NoteEvent& ne : notesOf(line)) {
                    const size_t a = base + ne.step;
                    const double start = stepTime(a);
                    // Measured between swung times, so with the values above a one-step note lasts
                    // 0.15 seconds on an even step and 0.1 on an odd one.
                    const double dur = stepTime(a + ne.length) - start;
                    // Notes with their own pitch ignore both transpositions; the fixed number
                    // gives them one shared key.
                    const int midi = ne.ownPitch ? -1000 : ne.midi + part.transpose + ins.transpose;
                    const size_t gateSamples = toSamples(dur * ins.gateFraction);
                    // The key must cover all that shapes the sound, with the voice name standing
                    // for the instrument's settings. Another option that varies from note to note
                    // has to be added here, or notes would share the wrong samples. Velocity
                    // counts in hundredths, so 0.3025 is stored as 30.
                    Key key{voiceName, midi, gateSamples, ne.chord, static_cast<int>(std::lround(ne.velocity * 100))};
                    auto it = cache.find(key);
                    if (it == cache.end()) {
                        NoteOptions o;
                        o.freq = ne.ownPitch ? ins.voice.freq : midiToHz(midi);
                        // Taken from the rounded sample count, so that notes with the same key ask
                        // for the same gate.
                        o.gate = static_cast<double>(gateSamples) / kRate;
                        o.chord = ne.chord;
                        o.arpRate = ins.arpRate;
                        o.velocity = ne.velocity;
                        // Seeded from the instrument and pitch and not drawn from one running
                        // generator, so a note sounds the same wherever the order first needs it.
                        Rng rng(seed ^ hashName(voiceName + "/" + std::to_string(midi)));
                        it = cache.emplace(key, renderNote(ins.voice, o, rng)).first;
                    }
                    // Wrapping lets the last notes ring on over the beginning, as they will when
                    // the theme repeats.
                    mixAt(buf, it->second, toSamples(start), true);
                }
            }
        // Advances once for the whole item, so patterns joined by '&' start together.
        base += play.steps;
    }
    applyPostFx(fx, buf, true);
    normalise(r, head, buf);
    return buf;
}

}  // namespace

std::vector<StepToken> parseSteps(const Recipe& r, const Entry& e) {
    std::vector<StepToken> out;
    for (std::string w : words(e.value)) {
        // Bar lines are for the reader only and take up no step.
        if (w == "|") continue;
        StepToken t;
        if (w == ".") { t.type = StepToken::Rest; out.push_back(t); continue; }
        if (w == "-") { t.type = StepToken::Hold; out.push_back(t); continue; }
        t.type = StepToken::Note;
        // Marks stand at the very end, after a chord, and multiply: two quotes give 0.55 * 0.55 =
        // 0.3025. Quotes are stripped first, so C4!' is valid while C4'! leaves a quote behind and
        // fails as a bad step.
        while (!w.empty() && w.back() == '\'') { t.velocity *= 0.55; w.pop_back(); }
        while (!w.empty() && w.back() == '!') { t.velocity *= 1.35; w.pop_back(); }
        std::string chord;
        if (size_t colon = w.find(':'); colon != std::string::npos) {
            chord = w.substr(colon + 1);
            w = w.substr(0, colon);
            if (chord.empty()) r.fail(e.line, "a chord after ':' lists semitone digits, as C4:047");
            for (char c : chord) {
                // Hex digits reach offsets up to 15: C4:047 stores 0, 4 and 7, and 'a' stands for
                // 10. Capital letters are refused.
                int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
                if (d < 0) r.fail(e.line, "bad chord digit '" + std::string(1, c) + "' in '" + e.value.substr(0, 40) + "' (0-9, a-f)");
                t.chord.push_back(d);
            }
        }
        if (w == "x") {
            t.ownPitch = true;
        } else if (!parseNoteName(w, t.midi)) {
            r.fail(e.line, "bad step '" + w + "' (a note such as C4, F#3, Eb5; x; '.' rest; '-' hold)");
        }
        out.push_back(t);
    }
    return out;
}

std::vector<float> renderRecipe(const Recipe& r, Kind kind, const std::string& name) {
    std::vector<float> out;
    switch (kind) {
    case Kind::Effect: out = renderEffect(r, name); break;
    case Kind::Loop: out = renderLoop(r, name); break;
    case Kind::Music: out = renderMusic(r, name); break;
    }
    // Has to follow the rendering, since the renderers mark the keys as they read them. A misspelt
    // key therefore shows up only after the sound is complete, and no samples are returned.
    r.checkAllUsed();
    return out;
}

}  // namespace soundgen
