// The game's fonts: the one table that maps a game font name to font files, and the open fonts.
#pragma once

#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine::text {

// The files a font name asks for, in fallback order, whether or not they exist: our own pixel
// fonts from the resource folder ("fonts/..."), then GNU Unifont (and a Devanagari font).
// Unknown names take the stack of "Minecraft".
std::vector<std::string> fontCandidates(const std::string& fontName);

// The candidates that exist, resolved against the resource folder (what fontFilesFor returns).
std::vector<std::string> existingFonts(const std::string& fontName);

// An open font of the file at this pixel size (em size), kept open for later calls; nullptr when
// the file cannot be opened. Only valid until trimFontCache() runs.
TTF_Font* fontAt(const std::string& file, int pixelSize);

// The script a font of the table serves alone ("Deva" for the Devanagari font), or "" for a
// general font. A script's own font goes first for words of that script and last for the others.
std::string fontScript(const std::string& file);

// The em of a font drawn on a pixel grid, in design pixels (our own fonts 10, Unifont 16), or 0
// for a smooth font. At sizes of at least one screen pixel a design pixel its glyphs are drawn
// with hard edges, every pixel in or out, even between the exact multiples.
int pixelGrid(const std::string& file);

// Whether the file is one of our own pixel fonts.
bool isOwnFont(const std::string& file);

// The Latin font drawn beside a script's font in that script's paragraphs, of the same design and
// size (Noto Sans beside the Arabic font), or "" when the script's paragraphs keep the stack's fonts
// for their Latin words. It is in no stack of its own.
std::string latinPartner(const std::string& file);

// The advance in pixels of a text shaped with a font in one direction and script, remembered for
// the texts measured last (wrapping and drawing measure the same stretches again and again, and a
// line typed one character a frame is laid out anew every frame).
int shapedWidth(const std::string& file, int pixelSize, bool rtl, const std::string& script, const std::string& utf8);

// How far the ink of a text shaped with a font reaches above and below the baseline, in pixels
// (remembered for the texts asked for last).
struct InkRoom {
    int above = 0, below = 0;
};
InkRoom inkOf(const std::string& file, int pixelSize, const std::string& utf8, bool rtl, const std::string& script);

// The room a font's letters take: the ink of a sample of its script's tallest and deepest letters
// (for a general font: accented capitals and descenders). Fonts whose declared line is much taller
// than their letters (the Arabic font leaves room for marks stacked higher than our texts have)
// are given lines of this room instead.
InkRoom inkRoom(const std::string& file, int pixelSize);

// Whether the file has a glyph for the code point.
bool fontProvides(const std::string& file, char32_t cp);

// Closes fonts when too many sizes are open (called between layouts, never during one).
void trimFontCache();

// Closes every open font and forgets which files exist (tests; a new resource folder).
void resetFonts();

// Characters that need no glyph of their own (controls, joiners, variation selectors...).
bool isIgnorable(char32_t cp);

}  // namespace engine::text
