// The readable sources of our fonts: per-font settings, hand-drawn glyph grids, accent marks and
// the table that composes accented letters (and script look-alikes) from them.
// The format is described in assets/fonts/README.md.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tools/fontgen/pixel_glyph.h"

namespace fontgen {

struct CodeRange {
    char32_t first = 0, last = 0;
    bool contains(char32_t c) const { return c >= first && c <= last; }
};

struct FontSettings {
    std::string folder;       // the font's folder name under the source root ("pixel")
    std::string family;       // "Brindle Pixel"
    std::string style = "Regular";
    std::string file;         // output file name ("brindle-pixel.ttf")
    std::string version = "1.000";
    int em = 10;              // design pixels per em
    int unitsPerPixel = 100;  // font units per design pixel
    int ascent = 8, descent = 2, lineGap = 0;  // design pixels (descent counted downwards)
    int capHeight = 7, xHeight = 5;
    int tracking = 1;         // empty columns after each drawn glyph
    int weight = 400;
    std::string inherit;      // folder of the font that supplies what this one does not draw
    std::vector<CodeRange> borrow;  // ranges taken from the inherited font as they are there
    std::u32string tabular;   // characters that must all have the same advance
    std::string where;        // file name, for messages
};

enum class MarkPlace { Above, Below, After, Before, Over };
enum class MarkAlign { Center, Left, Right };

struct Mark {
    std::string name;  // "acute", "acute.cap"
    Ink ink;           // pixels relative to the grid's lower-left corner
    int width = 0, height = 0;
    MarkPlace place = MarkPlace::Above;
    MarkAlign align = MarkAlign::Center;
    int gap = 1;       // empty rows (or columns, beside) between the base and the mark
    int dx = 0, dy = 0;
    std::string where;
};

struct DrawnGlyph {
    PixelGlyph glyph;
    std::string where;
};

struct ComposeRule {
    char32_t result = 0;
    char32_t base = 0;
    std::vector<std::string> marks;  // empty: the result is drawn like the base (a look-alike)
    int dx = 0, dy = 0;              // added to every mark's position
    std::string where;
};

struct FontSource {
    FontSettings settings;
    std::map<char32_t, DrawnGlyph> glyphs;
    std::map<std::string, Mark> marks;          // the font's own marks (override shared ones)
    std::map<char32_t, ComposeRule> compose;    // the font's own rules (override shared ones)
    bool hasNotdef = false;
    DrawnGlyph notdef;
};

struct FontLibrary {
    std::map<std::string, FontSource> fonts;    // by folder name
    std::map<std::string, Mark> marks;          // shared marks (root *.glyphs)
    std::map<char32_t, ComposeRule> compose;    // shared rules (root compose.txt)
};

// Reads the whole source tree; throws SourceError naming the file and line of the first fault.
FontLibrary loadLibrary(const std::filesystem::path& root);

// Parsing pieces, exposed for the loader and for reuse.
void parseGlyphFile(const std::string& text, const std::string& fileName, int tracking,
                    std::map<char32_t, DrawnGlyph>* glyphs, std::map<std::string, Mark>* marks,
                    DrawnGlyph* notdef, bool* hasNotdef);
void parseComposeFile(const std::string& text, const std::string& fileName,
                      std::map<char32_t, ComposeRule>* rules);
FontSettings parseSettings(const std::string& text, const std::string& fileName);

// UTF-8 helpers.
std::u32string decodeUtf8(const std::string& s);
std::string encodeUtf8(char32_t c);
std::string codeName(char32_t c);  // "U+00C1"

}  // namespace fontgen
