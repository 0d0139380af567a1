/*
 * Carries pictures between Canvas and PNG files through SDL surfaces whose bytes lie in the order
 * red, green, blue, alpha. Saving reports a failure by throwing and loading by returning nullopt.
 */
#include "tools/imagegen/png.h"

#include <SDL.h>
#include <SDL_image.h>

#include <stdexcept>
#include <vector>

namespace imagegen {

void savePng(const Canvas& c, const std::filesystem::path& file) {
    std::vector<uint8_t> bytes(static_cast<size_t>(c.width()) * c.height() * 4);
    size_t i = 0;
    for (const Rgba& p : c.pixels()) {
        // Fully clear pixels are written as 0,0,0,0 so that hidden colour never changes the bytes.
        Rgba q = p.a == 0 ? kClear : p;
        bytes[i++] = q.r;
        bytes[i++] = q.g;
        bytes[i++] = q.b;
        bytes[i++] = q.a;
    }
    // The surface borrows these bytes instead of copying them, so the vector has to live until the
    // surface is freed.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(bytes.data(), c.width(), c.height(), 32, c.width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) throw std::runtime_error(std::string("cannot make a surface: ") + SDL_GetError());
    int rc = IMG_SavePNG(s, file.string().c_str());
    // Freed before rc is tested, so that the throw below leaks nothing.
    SDL_FreeSurface(s);
    if (rc != 0) throw std::runtime_error("cannot write " + file.string() + ": " + IMG_GetError());
}

std::optional<Canvas> loadPng(const std::filesystem::path& file) {
    SDL_Surface* raw = IMG_Load(file.string().c_str());
    if (!raw) return std::nullopt;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) return std::nullopt;
    Canvas c(s->w, s->h);
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        // SDL may pad the rows of a surface, so each row is found by the pitch in bytes and not by
        // width * 4.
        const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
        for (int x = 0; x < s->w; ++x) c.set(x, y, Rgba(row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]));
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return c;
}

}  // namespace imagegen
