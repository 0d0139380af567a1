// Images loaded once per path and shared by every object that shows them.
#pragma once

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

    ~Texture();
    const std::string& path() const { return path_; }
    int width() const { return w_; }
    int height() const { return h_; }
    bool isMissing() const { return missing_; }
    // The pixels, RGBA8888 in memory order R, G, B, A (straight alpha).
    SDL_Surface* surface() const { return surface_; }
    // Bumped when the pixels change (the renderer re-uploads).
    unsigned long revision() const { return revision_; }

private:
    Texture() = default;
    std::string path_;
    int w_ = 0, h_ = 0;
    bool missing_ = false;
    SDL_Surface* surface_ = nullptr;
    unsigned long revision_ = 1;
};

}  // namespace engine
