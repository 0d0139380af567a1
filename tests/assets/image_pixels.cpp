/*
 * Turns PNG files into plain RGBA arrays that the asset tests can index. Both loaders end in one
 * cutting routine: the whole-file loader asks for everything, while the frame loader first looks
 * the name up in the manifest to turn a frame number into a rectangle. A file that won't load, or
 * is too small for its grid, is recorded as a failure of the running test and yields an empty
 * picture.
 */
#include "tests/assets/image_pixels.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace assetpixels {

std::ostream& operator<<(std::ostream& o, const Px& p) { return o << "(" << int(p.r) << "," << int(p.g) << "," << int(p.b) << "," << int(p.a) << ")"; }

bool Pic::bounds(int& x0, int& y0, int& x1, int& y1) const {
    // Starts from an inverted box, so the first opaque pixel sets all four sides; if none is
    // found, x1 stays -1 and the result is false.
    x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (opaque(x, y)) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    return x1 >= 0;
}

int Pic::opaqueCount() const {
    int n = 0;
    for (auto& p : px) n += p.a > 16;
    return n;
}

namespace {
// The rectangle (x0, y0, w, h) of a file, or the whole when w is 0.
Pic cut(const std::filesystem::path& file, int x0, int y0, int w, int h) {
    static bool init = (IMG_Init(IMG_INIT_PNG), true);
    (void)init;
    Pic out;
    SDL_Surface* raw = IMG_Load(file.string().c_str());
    if (!raw) {
        ADD_FAILURE() << "cannot load " << file << ": " << IMG_GetError();
        return out;
    }
    // RGBA32 means the bytes R, G, B, A in that order on any machine, so the copy below can read
    // them one by one whatever the PNG's own format.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (w == 0) w = s->w, h = s->h;
    if (x0 + w > s->w || y0 + h > s->h) {
        ADD_FAILURE() << file << " is smaller than its grid";
        SDL_FreeSurface(s);
        return out;
    }
    out.w = w;
    out.h = h;
    out.px.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        // Rows are reached through pitch, since SDL may pad them beyond four bytes per pixel.
        const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y + y0) * s->pitch;
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = row + (x + x0) * 4;
            out.px[static_cast<size_t>(y) * w + x] = {p[0], p[1], p[2], p[3]};
        }
    }
    SDL_FreeSurface(s);
    return out;
}
}  // namespace

std::filesystem::path imageDir() {
    const char* res = std::getenv("BRINDLEMOOR_RESOURCES");
    return std::filesystem::path(res && *res ? res : BRINDLEMOOR_BUILD_DIR) / "img";
}

const imagegen::Manifest& manifest() {
    static const imagegen::Manifest m = [] {
        try {
            return imagegen::Manifest::load(std::filesystem::path(BRINDLEMOOR_SOURCE_DIR) / "assets/img/manifest.txt");
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
            return imagegen::Manifest();
        }
    }();
    return m;
}

Pic loadPng(const std::filesystem::path& file) { return cut(file, 0, 0, 0, 0); }

Pic loadFrame(const std::string& name, int frame) {
    const imagegen::ManifestEntry* e = manifest().find(name);
    if (!e) {
        ADD_FAILURE() << name << " is not in the manifest";
        return {};
    }
    const std::filesystem::path dir = imageDir();
    if (frame <= 0) return loadPng(dir / e->fileName());
    const auto& g = e->grid;
    int cols = e->width / g.cellW();
    // Frames count from 1, row by row: with 4 columns, frame 6 has index 5, so it lies in column
    // 1, row 1. The border is then skipped inside that cell.
    return cut(dir / e->fileName(), ((frame - 1) % cols) * g.cellW() + g.border, ((frame - 1) / cols) * g.cellH() + g.border, g.frameW, g.frameH);
}

}  // namespace assetpixels
