// The generated pictures for the asset checks: where they are, the manifest, and their pixels (a
// PNG read whole, or one frame of a sheet cut by the manifest's grid).
#pragma once

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tools/imagegen/manifest.h"

namespace assetpixels {

struct Px {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Px&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Px& p);

// A picture (or one frame of a sheet) as RGBA pixels; empty when it could not be read (the test
// has then failed, saying why).
struct Pic {
    int w = 0, h = 0;
    std::vector<Px> px;
    Px at(int x, int y) const { return x < 0 || y < 0 || x >= w || y >= h ? Px{} : px[static_cast<size_t>(y) * w + x]; }
    bool opaque(int x, int y, int threshold = 16) const { return at(x, y).a > threshold; }
    // Bounding box of the opaque pixels; false when there are none.
    bool bounds(int& x0, int& y0, int& x1, int& y1) const;
    int opaqueCount() const;
};

// The generated pictures (img/ beside the binary, or under BRINDLEMOOR_RESOURCES).
std::filesystem::path imageDir();
// The image manifest of the source tree, read once (a fault fails the test and gives an empty one).
const imagegen::Manifest& manifest();

// The whole PNG file.
Pic loadPng(const std::filesystem::path& file);
// Frame n (1-based) of img/<name>.png, cut by the manifest's grid; frame 0 is the whole.
Pic loadFrame(const std::string& name, int frame = 0);

}  // namespace assetpixels
