// The finished glyph set of a font: drawn glyphs, letters composed from a base and marks, and what
// the font takes over from the font it inherits from.
#pragma once

#include <map>
#include <string>

#include "tools/fontgen/font_source.h"

namespace fontgen {

struct ResolvedFont {
    FontSettings settings;
    PixelGlyph notdef;
    std::map<char32_t, PixelGlyph> glyphs;  // by code point
};

// Throws SourceError when a composition cannot be made, a glyph reaches outside the ascent or
// descent, or the tabular characters differ in advance.
ResolvedFont resolveFont(const FontLibrary& lib, const std::string& folder);

// Places marks on a base glyph as the rule says (exposed for the tools that preview compositions).
PixelGlyph composeGlyph(const PixelGlyph& base, const std::vector<const Mark*>& marks, int dx, int dy, int tracking);

}  // namespace fontgen
