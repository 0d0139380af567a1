// A specimen sheet: every glyph of each font, drawn through SDL2_ttf from the generated font files
// at a whole multiple of the design size, with its advance box and baseline, and sample lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/fontgen/glyph_set.h"

namespace fontgen {

struct SpecimenFont {
    const ResolvedFont* font = nullptr;
    std::vector<uint8_t> file;  // the TrueType bytes
};

struct SpecimenOptions {
    int scale = 2;                        // screen pixels per design pixel
    char32_t first = 0, last = 0x10FFFF;  // the glyphs shown
    bool samples = true;                  // the sample lines under the glyphs
    std::vector<std::string> lines;       // sample lines instead of the built-in ones
};

// Writes a PNG; returns an empty string on success, else what went wrong.
std::string writeSpecimen(const std::vector<SpecimenFont>& fonts, const SpecimenOptions& options,
                          const std::string& pngPath);

}  // namespace fontgen
