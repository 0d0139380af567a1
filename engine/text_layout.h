// Laying out texts in the game's fonts: runs by script and font coverage, right-to-left
// reordering, shaping, wrapping in a box, alignment.
#pragma once

#include <string>
#include <vector>

#include "engine/display.h"

namespace engine {

struct TextExtent {
    double width = 0, height = 0;  // canvas units
};

// The size a text takes (the box when given; else its lines' extent).
TextExtent measureText(const TextOptions& options);

// The font files behind a game font name, in fallback order. Kept in one table.
std::vector<std::string> fontFilesFor(const std::string& fontName);

// Code points of the text that no font of its stack can draw (the rendering checks use it).
std::vector<char32_t> missingGlyphs(const std::string& fontName, const std::string& text);

}  // namespace engine
