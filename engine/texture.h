// Images loaded once per path and shared by every object that shows them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

struct SDL_Surface;

namespace engine {

class Texture {
public:
    // path relative to the resource folder ("img/cloud.png"), cached. A missing or unreadable file
    // gives a placeholder (a magenta frame with the name) of the asked size, or 64 x 64, and is
    // reported once through Engine::reportMissing.
    static std::shared_ptr<Texture> load(const std::string& path, int placeholderW = 0, int placeholderH = 0);
    // Drops every cached image (tests; a new Engine starts with an empty cache).
    static void clearCache();
    // Images no object holds stay cached (a room visited again shows at once) until together they
    // take more than this many bytes (96 MB); then the longest unused are dropped.
    static void setIdleCacheBytes(size_t bytes);
    // An image made in memory from RGBA bytes (R, G, B, A, rows of w * 4 bytes), not cached.
    // name is what path() reports. nullptr when w or h is not positive.
    static std::shared_ptr<Texture> fromPixels(const std::string& name, int w, int h, const uint8_t* rgba);

    ~Texture();
    const std::string& path() const { return path_; }
    int width() const { return w_; }
    int height() const { return h_; }
    bool isMissing() const { return missing_; }
    // The pixels, RGBA8888 in memory order R, G, B, A (straight alpha).
    SDL_Surface* surface() const { return surface_; }
    // Bumped when the pixels change (the renderer re-uploads).
    unsigned long revision() const { return revision_; }
    // A number no other texture of this run has (the renderer's caches key on it).
    uint64_t id() const { return id_; }
    // Call after writing into surface(): the renderer uploads the pixels again.
    void pixelsChanged() { ++revision_; }

    // Every texture is drawn nearest-neighbour (pixel art); the splash logo alone asks for linear
    // filtering when it is scaled. Read by the renderer each time it draws the texture.
    void setLinearFiltering(bool on) { linear_ = on; }
    bool linearFiltering() const { return linear_; }

private:
    Texture();
    uint64_t id_ = 0;
    std::string path_;
    int w_ = 0, h_ = 0;
    bool missing_ = false;
    SDL_Surface* surface_ = nullptr;
    unsigned long revision_ = 1;
    bool linear_ = false;
};

}  // namespace engine
