// Image filters: the per-pixel formulas, their parameters and the cache key.
//
// The renderer filters an object's pixels in software when cacheKey() changes and keeps the
// result; shapes and texts filter their colour with applyToColor(). Parameters are quantised to
// 1/256 in both the key and the pixel pass, so two parameter sets with one key give the same pixels.
#include "engine/filter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace engine {
namespace {

struct ParamDefault {
    const char* name;
    double value;
};

// The parameters each filter takes, with their defaults.
std::vector<ParamDefault> defaultsFor(FilterKind kind) {
    switch (kind) {
        case FilterKind::Sepia: return {{"intensity", 1}};
        case FilterKind::Monotone: return {{"r", 0}, {"g", 0}, {"b", 0}, {"a", 1}};
        case FilterKind::Pixelate: return {{"numPixels", 4}};
        case FilterKind::Brightness: return {{"intensity", 0}};
        case FilterKind::Desaturate: return {{"intensity", 0.5}};
        case FilterKind::Exposure: return {{"exposure", 0}};
        case FilterKind::Grayscale: return {};
    }
    return {};
}

double quantise(double v) { return std::round(v * 256.0) / 256.0; }
double clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
double mix(double a, double b, double t) { return a + (b - a) * t; }

// Luminance of monotone, desaturate and grayscale.
double luma(double r, double g, double b) { return 0.2125 * r + 0.7154 * g + 0.0721 * b; }

// The parameters of one colour pass, read once.
struct ColorPass {
    FilterKind kind;
    double p0 = 0, p1 = 0, p2 = 0, p3 = 0;

    void run(double& r, double& g, double& b) const {
        switch (kind) {
            case FilterKind::Sepia: {
                double l = 0.22 * r + 0.707 * g + 0.071 * b;
                double sr = 1.0 * l + 0.2 * (1 - l);
                double sg = 0.9 * l + 0.05 * (1 - l);
                double sb = 0.5 * l;
                r = mix(r, sr, p0);
                g = mix(g, sg, p0);
                b = mix(b, sb, p0);
                break;
            }
            case FilterKind::Monotone: {
                double l = luma(r, g, b);
                auto tone = [l](double c) { return l < 0.5 ? 2 * l * c : 1 - 2 * (1 - l) * (1 - c); };
                r = mix(r, tone(p0), p3);
                g = mix(g, tone(p1), p3);
                b = mix(b, tone(p2), p3);
                break;
            }
            case FilterKind::Brightness:
                r += p0;
                g += p0;
                b += p0;
                break;
            case FilterKind::Desaturate: {
                double l = luma(r, g, b);
                r = mix(r, l, p0);
                g = mix(g, l, p0);
                b = mix(b, l, p0);
                break;
            }
            case FilterKind::Exposure: {
                double k = std::exp2(p0);
                r *= k;
                g *= k;
                b *= k;
                break;
            }
            case FilterKind::Grayscale: r = g = b = luma(r, g, b); break;
            case FilterKind::Pixelate: break;
        }
        r = clamp01(r);
        g = clamp01(g);
        b = clamp01(b);
    }
};

ColorPass passFor(const Filter& f, bool quantised) {
    auto p = [&](const char* name) { return quantised ? quantise(f.param(name)) : f.param(name); };
    ColorPass pass{f.kind()};
    switch (f.kind()) {
        case FilterKind::Sepia:
        case FilterKind::Brightness:
        case FilterKind::Desaturate: pass.p0 = p("intensity"); break;
        case FilterKind::Monotone:
            pass.p0 = p("r");
            pass.p1 = p("g");
            pass.p2 = p("b");
            pass.p3 = p("a");
            break;
        case FilterKind::Exposure: pass.p0 = p("exposure"); break;
        default: break;
    }
    return pass;
}

int blockSize(const Filter& f) {
    double n = f.param("numPixels");
    if (!std::isfinite(n) || n < 1) return 1;
    return static_cast<int>(std::min(4096.0, std::round(n)));
}

void pixelate(uint8_t* rgba, int w, int h, int pitch, int n) {
    if (n <= 1) return;
    for (int by = 0; by < h; by += n) {
        int bh = std::min(n, h - by);
        for (int bx = 0; bx < w; bx += n) {
            int bw = std::min(n, w - bx);
            // The centre of the block (of what of it lies inside the image at the edges).
            uint8_t px[4];
            std::memcpy(px, rgba + (by + bh / 2) * pitch + (bx + bw / 2) * 4, 4);
            for (int y = by; y < by + bh; ++y) {
                uint8_t* row = rgba + y * pitch + bx * 4;
                for (int x = 0; x < bw; ++x) std::memcpy(row + x * 4, px, 4);
            }
        }
    }
}

}  // namespace

Filter::Filter(FilterKind kind) : kind_(kind) {
    for (const auto& d : defaultsFor(kind)) params_[d.name] = d.value;
}

double Filter::param(const std::string& name) const {
    auto it = params_.find(name);
    return it == params_.end() ? 0 : it->second;
}

void Filter::setParam(const std::string& name, double value) {
    auto it = params_.find(name);
    // Only the filter's own parameters; a non-finite value would poison every pixel.
    if (it != params_.end() && std::isfinite(value)) it->second = value;
}

bool Filter::getNumber(std::string_view key, double& out) const {
    auto it = params_.find(std::string(key));
    if (it == params_.end()) return false;
    out = it->second;
    return true;
}

bool Filter::setNumber(std::string_view key, double value) {
    auto it = params_.find(std::string(key));
    if (it == params_.end()) return false;
    if (std::isfinite(value)) it->second = value;
    return true;
}

bool Filter::tweenAlive() const {
    if (!attached_) return true;
    auto o = owner_.lock();
    return o && !o->isRemoved();
}

bool Filter::isIdentity() const {
    switch (kind_) {
        case FilterKind::Sepia:
        case FilterKind::Brightness:
        case FilterKind::Desaturate: return quantise(param("intensity")) == 0;
        case FilterKind::Monotone: return quantise(param("a")) == 0;
        case FilterKind::Pixelate: return blockSize(*this) <= 1;
        case FilterKind::Exposure: return quantise(param("exposure")) == 0;
        case FilterKind::Grayscale: return false;
    }
    return false;
}

void Filter::apply(uint8_t* px, int w, int h, int pitch, PixelBytes order) const {
    if (!px || w <= 0 || h <= 0) return;
    if (kind_ == FilterKind::Pixelate) {
        pixelate(px, w, h, pitch, blockSize(*this));
        return;
    }
    if (isIdentity()) return;
    ColorPass pass = passFor(*this, true);
    // Pixel art has few colours: each is worked out once and kept in a small table by colour
    // (the slot a colour hashes to keeps the last one that came there). A pixel is read and
    // written as one 32-bit word: its colour bytes are the key, its alpha byte stays.
    const bool little = [] {
        const uint32_t one = 1;
        uint8_t first;
        std::memcpy(&first, &one, 1);
        return first == 1;
    }();
    auto shiftOf = [little](int byte) { return little ? 8 * byte : 24 - 8 * byte; };
    const uint32_t alphaMask = 0xffu << shiftOf(order.a);
    const int rs = shiftOf(order.r), gs = shiftOf(order.g), bs = shiftOf(order.b);
    // A slot holds a colour (its alpha bits set while empty, which no colour key has) and its result.
    constexpr int kSlotBits = 11;
    struct Slot {
        uint32_t key, result;
    };
    std::vector<Slot> slots(1u << kSlotBits, Slot{alphaMask, 0});
    constexpr double k = 1.0 / 255.0;
    for (int y = 0; y < h; ++y) {
        uint8_t* row = px + static_cast<ptrdiff_t>(y) * pitch;
        for (int x = 0; x < w; ++x) {
            uint32_t word;
            std::memcpy(&word, row + x * 4, 4);
            const uint32_t key = word & ~alphaMask;
            Slot& slot = slots[(key * 2654435761u) >> (32 - kSlotBits)];
            if (slot.key != key) {
                double r = ((key >> rs) & 255) * k, g = ((key >> gs) & 255) * k, b = ((key >> bs) & 255) * k;
                pass.run(r, g, b);
                slot.key = key;
                slot.result = uint32_t(std::lround(r * 255)) << rs | uint32_t(std::lround(g * 255)) << gs |
                              uint32_t(std::lround(b * 255)) << bs;
            }
            // A pixel nothing shows of keeps its bytes as they are.
            const uint32_t alpha = word & alphaMask;
            word = alpha ? alpha | slot.result : word;
            std::memcpy(row + x * 4, &word, 4);
        }
    }
}

Color Filter::applyToColor(Color c) const {
    if (kind_ == FilterKind::Pixelate) return c;
    ColorPass pass = passFor(*this, false);
    pass.run(c.r, c.g, c.b);
    return c;
}

std::string Filter::cacheKey() const {
    std::string key = kindName(kind_);
    if (kind_ == FilterKind::Pixelate) {
        key += ":" + std::to_string(blockSize(*this));
        return key;
    }
    for (const auto& [name, value] : params_) {
        // Held within a range a 64-bit whole number takes (a huge parameter would overflow it).
        double q = std::isfinite(value) ? std::clamp(std::round(value * 256.0), -1e15, 1e15) : 0;
        key += ":" + name + "=" + std::to_string(static_cast<long long>(q));
    }
    return key;
}

const char* Filter::kindName(FilterKind kind) {
    switch (kind) {
        case FilterKind::Sepia: return "sepia";
        case FilterKind::Monotone: return "monotone";
        case FilterKind::Pixelate: return "pixelate";
        case FilterKind::Brightness: return "brightness";
        case FilterKind::Desaturate: return "desaturate";
        case FilterKind::Exposure: return "exposure";
        case FilterKind::Grayscale: return "grayscale";
    }
    return "";
}

std::shared_ptr<Filter> makeFilter(FilterKind kind) { return std::make_shared<Filter>(kind); }

std::shared_ptr<Filter> makeFilter(const std::string& name) {
    static const FilterKind kinds[] = {FilterKind::Sepia,      FilterKind::Monotone,   FilterKind::Pixelate,
                                       FilterKind::Brightness, FilterKind::Desaturate, FilterKind::Exposure,
                                       FilterKind::Grayscale};
    for (FilterKind k : kinds)
        if (name == Filter::kindName(k)) return makeFilter(k);
    return nullptr;
}

}  // namespace engine
