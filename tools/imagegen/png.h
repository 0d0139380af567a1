// Writing and reading PNG files through SDL2_image.
#pragma once

#include <filesystem>
#include <optional>

#include "tools/imagegen/canvas.h"

namespace imagegen {

// Writes c as a 32-bit RGBA PNG; throws std::runtime_error on failure. The bytes depend only on
// the pixels, so the same drawing always gives the same file.
void savePng(const Canvas& c, const std::filesystem::path& file);
// Reads a PNG (any format SDL2_image reads) into a canvas; nullopt when it cannot.
std::optional<Canvas> loadPng(const std::filesystem::path& file);

}  // namespace imagegen
