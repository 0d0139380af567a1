// A small seeded random source for the asset generators (images, sounds, fonts).
// Same seed, same numbers, on every machine: no time, no std::random_device, and no
// std::uniform_*_distribution (their output differs between standard libraries).
#pragma once

#include <cstdint>
#include <string_view>

namespace gen {

// FNV-1a of a text: a stable seed from a name ("pruno", "cap1/house").
constexpr uint64_t hashName(std::string_view s) {
    uint64_t h = 1469598103934665603ull;
    for (char c : s) {
        h ^= static_cast<uint8_t>(c);
        h *= 1099511628211ull;
    }
    return h;
}

// SplitMix64: fast, good enough for texture and sprinkles, and trivially reproducible.
class Rng {
public:
    explicit constexpr Rng(uint64_t seed = 0x9E3779B97F4A7C15ull) : state_(seed) {}
    explicit constexpr Rng(std::string_view name) : state_(hashName(name)) {}

    constexpr uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A whole number from lo to hi, both included (hi < lo gives lo).
    constexpr int range(int lo, int hi) {
        if (hi <= lo) return lo;
        uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
        return lo + static_cast<int>(next() % span);
    }
    // A number in [0, 1).
    constexpr double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    constexpr double uniform(double lo, double hi) { return lo + (hi - lo) * unit(); }
    // true with probability p.
    constexpr bool chance(double p) { return unit() < p; }
    // A new, independent source (for a sub-part that must not shift the numbers of the rest).
    constexpr Rng fork(uint64_t salt) { return Rng(next() ^ (salt * 0xD1B54A32D192ED03ull)); }

private:
    uint64_t state_;
};

// Stateless hash noise: the same (x, y, seed) always gives the same value in [0, 1).
constexpr double hashNoise(int x, int y, uint64_t seed) {
    uint64_t h = seed ^ (static_cast<uint64_t>(static_cast<uint32_t>(x)) * 0x9E3779B97F4A7C15ull) ^
                 (static_cast<uint64_t>(static_cast<uint32_t>(y)) * 0xC2B2AE3D27D4EB4Full);
    h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ull;
    h = (h ^ (h >> 27)) * 0x94D049BB133111EBull;
    h ^= h >> 31;
    return static_cast<double>(h >> 11) * (1.0 / 9007199254740992.0);
}

}  // namespace gen
