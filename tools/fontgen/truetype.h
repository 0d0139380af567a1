// A TrueType (glyf) font file from a resolved pixel font: outlines from the pixel squares, every
// table a renderer needs (head, hhea, maxp, OS/2, hmtx, cmap, loca, glyf, name, post, prep) and
// correct checksums. The output depends on nothing but the font, so builds are repeatable.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/fontgen/glyph_set.h"

namespace fontgen {

std::vector<uint8_t> writeTrueType(const ResolvedFont& font);

}  // namespace fontgen
