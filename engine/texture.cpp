// Temporary: replaced by the real image loader.
#include "engine/texture.h"

#include <SDL.h>

namespace engine {
std::shared_ptr<Texture> Texture::load(const std::string& path, int w, int h) {
    auto t = std::shared_ptr<Texture>(new Texture());
    t->path_ = path;
    t->w_ = w > 0 ? w : 64;
    t->h_ = h > 0 ? h : 64;
    t->missing_ = true;
    return t;
}
void Texture::clearCache() {}
Texture::~Texture() {
    if (surface_) SDL_FreeSurface(surface_);
}
}  // namespace engine
