// Image loading and the texture cache.
//
// PNGs load through SDL2_image and are converted to RGBA straight alpha. A file that is missing or
// cannot be read becomes a placeholder the game can go on with: a magenta frame with the file's
// name written inside, reported once on the console.
#include "engine/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <set>
#include <unordered_map>

#include "engine/engine.h"

namespace engine {
namespace {

struct CacheEntry {
    std::shared_ptr<Texture> texture;
    uint64_t lastUse = 0;
};

std::unordered_map<std::string, CacheEntry>& cache() {
    static std::unordered_map<std::string, CacheEntry> c;
    return c;
}

uint64_t useClock = 0;

// Images nobody shows any more stay cached (a room visited again loads at once) until they
// take more than this; then the longest unused go first.
size_t idleBudgetBytes = 96u << 20;

size_t bytesOf(const Texture& t) { return static_cast<size_t>(t.width()) * static_cast<size_t>(t.height()) * 4; }

void evictIdle() {
    auto& c = cache();
    size_t idle = 0;
    for (const auto& [k, e] : c)
        if (e.texture.use_count() == 1) idle += bytesOf(*e.texture);
    while (idle > idleBudgetBytes) {
        auto oldest = c.end();
        for (auto it = c.begin(); it != c.end(); ++it)
            if (it->second.texture.use_count() == 1 && (oldest == c.end() || it->second.lastUse < oldest->second.lastUse))
                oldest = it;
        if (oldest == c.end()) break;
        idle -= bytesOf(*oldest->second.texture);
        c.erase(oldest);
    }
}

// Paths reported while no engine runs (the engine keeps its own list otherwise).
std::set<std::string>& reportedWithoutEngine() {
    static std::set<std::string> s;
    return s;
}

std::atomic<uint64_t> nextTextureId{1};

// ---- A tiny 3 x 5 bitmap font for placeholder labels ---------------------------------------------

// Five rows of three bits each, top row first, the leftmost pixel the highest bit of a row.
struct Glyph {
    char c;
    uint16_t rows[5];
};

constexpr Glyph kGlyphs[] = {
    {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}}, {'C', {3, 4, 4, 4, 3}}, {'D', {6, 5, 5, 5, 6}},
    {'E', {7, 4, 6, 4, 7}}, {'F', {7, 4, 6, 4, 4}}, {'G', {3, 4, 5, 5, 3}}, {'H', {5, 5, 7, 5, 5}},
    {'I', {7, 2, 2, 2, 7}}, {'J', {1, 1, 1, 5, 2}}, {'K', {5, 5, 6, 5, 5}}, {'L', {4, 4, 4, 4, 7}},
    {'M', {5, 7, 7, 5, 5}}, {'N', {6, 5, 5, 5, 5}}, {'O', {2, 5, 5, 5, 2}}, {'P', {6, 5, 6, 4, 4}},
    {'Q', {2, 5, 5, 6, 3}}, {'R', {6, 5, 6, 5, 5}}, {'S', {3, 4, 2, 1, 6}}, {'T', {7, 2, 2, 2, 2}},
    {'U', {5, 5, 5, 5, 7}}, {'V', {5, 5, 5, 5, 2}}, {'W', {5, 5, 7, 7, 5}}, {'X', {5, 5, 2, 5, 5}},
    {'Y', {5, 5, 2, 2, 2}}, {'Z', {7, 1, 2, 4, 7}}, {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}},
    {'2', {6, 1, 2, 4, 7}}, {'3', {6, 1, 2, 1, 6}}, {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 6, 1, 6}},
    {'6', {3, 4, 7, 5, 7}}, {'7', {7, 1, 2, 2, 2}}, {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 6}},
    {'.', {0, 0, 0, 0, 2}}, {'-', {0, 0, 7, 0, 0}}, {'_', {0, 0, 0, 0, 7}}, {'/', {1, 1, 2, 4, 4}},
    {'?', {6, 1, 2, 0, 2}}, {' ', {0, 0, 0, 0, 0}},
};

const Glyph& glyphFor(char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    for (const auto& g : kGlyphs)
        if (g.c == c) return g;
    for (const auto& g : kGlyphs)
        if (g.c == '?') return g;
    return kGlyphs[0];
}

void putPixel(SDL_Surface* s, int x, int y, const uint8_t c[4]) {
    if (x < 0 || y < 0 || x >= s->w || y >= s->h) return;
    std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4, c, 4);
}

void fillRect(SDL_Surface* s, int x0, int y0, int w, int h, const uint8_t c[4]) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) putPixel(s, x, y, c);
}

// The placeholder: a magenta frame, a faint magenta inside, and the file name in the tiny font,
// broken over as many lines as it needs and cut where the image ends.
SDL_Surface* makePlaceholder(const std::string& path, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    const uint8_t magenta[4] = {255, 0, 255, 255};
    const uint8_t inside[4] = {255, 0, 255, 56};
    const uint8_t ink[4] = {255, 255, 255, 255};
    fillRect(s, 0, 0, w, h, inside);
    int frame = std::min(w, h) >= 16 ? 2 : 1;
    fillRect(s, 0, 0, w, frame, magenta);
    fillRect(s, 0, h - frame, w, frame, magenta);
    fillRect(s, 0, 0, frame, h, magenta);
    fillRect(s, w - frame, 0, frame, h, magenta);

    std::string name = path.empty() ? "(no name)" : path;
    size_t slash = name.find_last_of('/');
    if (slash != std::string::npos && slash + 1 < name.size()) name = name.substr(slash + 1);
    size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) name = name.substr(0, dot);  // "cloud", not "cloud.png"

    int inner = w - 2 * frame - 2;
    if (inner < 3) return s;
    // As large as fits on one line, at most 4 pixels a font pixel.
    int k = std::clamp(inner / std::max<int>(1, static_cast<int>(name.size()) * 4), 1, 4);
    int perLine = std::max(1, (inner + k) / (4 * k));
    int x0 = frame + 1, y = frame + 1;
    for (size_t i = 0; i < name.size() && y + 5 * k <= h - frame; i += perLine, y += 6 * k) {
        for (size_t j = i; j < std::min(name.size(), i + perLine); ++j) {
            const Glyph& g = glyphFor(name[j]);
            int gx = x0 + static_cast<int>(j - i) * 4 * k;
            for (int row = 0; row < 5; ++row)
                for (int col = 0; col < 3; ++col)
                    if (g.rows[row] & (4 >> col)) fillRect(s, gx + col * k, y + row * k, k, k, ink);
        }
    }
    return s;
}

std::string resolve(const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    if (Engine::exists()) return Engine::get().resourcePath(path);
    return path;
}

void reportMissing(const std::string& path) {
    if (Engine::exists()) {
        Engine::get().reportMissing(path);
        return;
    }
    if (reportedWithoutEngine().insert(path).second) SDL_Log("Missing image: %s", path.c_str());
}

SDL_Surface* loadRgba(const std::string& file) {
    if (file.empty()) return nullptr;
    SDL_Surface* raw = IMG_Load(file.c_str());
    if (!raw) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (rgba && (rgba->w <= 0 || rgba->h <= 0)) {
        SDL_FreeSurface(rgba);
        return nullptr;
    }
    return rgba;
}

}  // namespace

Texture::Texture() : id_(nextTextureId++) {}

std::shared_ptr<Texture> Texture::load(const std::string& path, int placeholderW, int placeholderH) {
    auto& c = cache();
    if (auto it = c.find(path); it != c.end()) {
        it->second.lastUse = ++useClock;
        return it->second.texture;
    }

    int pw = placeholderW > 0 ? placeholderW : 64;
    int ph = placeholderH > 0 ? placeholderH : 64;
    // Placeholders of one missing file differ by size: each size is kept apart.
    std::string missingKey = path + "\n" + std::to_string(pw) + "x" + std::to_string(ph);
    if (auto it = c.find(missingKey); it != c.end()) {
        it->second.lastUse = ++useClock;
        return it->second.texture;
    }
    evictIdle();

    auto t = std::shared_ptr<Texture>(new Texture());
    t->path_ = path;
    if (SDL_Surface* s = loadRgba(resolve(path))) {
        t->surface_ = s;
        t->w_ = s->w;
        t->h_ = s->h;
        c[path] = {t, ++useClock};
        return t;
    }
    // Keep the placeholder within reason whatever size was asked.
    pw = std::min(pw, 4096);
    ph = std::min(ph, 4096);
    t->missing_ = true;
    t->w_ = pw;
    t->h_ = ph;
    t->surface_ = makePlaceholder(path, pw, ph);
    c[missingKey] = {t, ++useClock};
    reportMissing(path);
    return t;
}

std::shared_ptr<Texture> Texture::fromPixels(const std::string& name, int w, int h, const uint8_t* rgba) {
    if (w <= 0 || h <= 0) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    if (rgba) {
        for (int y = 0; y < h; ++y)
            std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch, rgba + static_cast<size_t>(y) * w * 4,
                        static_cast<size_t>(w) * 4);
    }
    auto t = std::shared_ptr<Texture>(new Texture());
    t->path_ = name;
    t->w_ = w;
    t->h_ = h;
    t->surface_ = s;
    return t;
}

void Texture::setIdleCacheBytes(size_t bytes) { idleBudgetBytes = bytes; }

void Texture::clearCache() {
    cache().clear();
    reportedWithoutEngine().clear();
}

Texture::~Texture() {
    if (surface_) SDL_FreeSurface(surface_);
}

}  // namespace engine
