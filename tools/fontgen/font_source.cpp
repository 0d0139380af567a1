/*
 * Reads a folder tree of text files into a FontLibrary of drawn glyphs, marks, composition rules
 * and font settings. loadLibrary walks the folders in sorted order and gives each file's text to
 * parseGlyphFile, parseComposeFile or parseSettings; the first two add to maps owned by the
 * caller, so several files can fill one font. A font's settings must be parsed before its glyph
 * files, because the tracking goes into the default advances. A broken rule is thrown as a
 * SourceError that names the place, which ends the load. Checks between fonts run once all folders
 * are read.
 */
#include "tools/fontgen/font_source.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace fontgen {
namespace fs = std::filesystem;

// ---- UTF-8 ----------------------------------------------------------------------------------------

std::u32string decodeUtf8(const std::string& s) {
    std::u32string out;
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The high bits of the lead byte tell how many bytes follow: 0xC3 >> 5 is 6, so one more.
        // A continuation byte in lead position matches no pattern and gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // For a single byte the bound is size + 1, which i never reaches; for longer forms the
        // last byte, at i + extra, must lie inside the string.
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0))
            throw std::runtime_error("bad UTF-8");
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) throw std::runtime_error("bad UTF-8");
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(cp);
        i += 1 + extra;
    }
    return out;
}

// Writes the shortest form for c. U+00C1 takes the second branch: 0xC0 | 3 is 0xC3 and 0x80 | 1 is
// 0x81. There is no range check here, so c must already be a valid code point.
std::string encodeUtf8(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

// Pads to at least four hex digits and grows beyond that: U+0041, U+1F600. The buffer has room for
// "U+", the eight digits of a 32-bit value and the terminator.
std::string codeName(char32_t c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
    return buf;
}

namespace {

// Also strips "\r": lines() splits at "\n" only, so a Windows line end would otherwise stay on the
// last word.
std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

std::vector<std::string> splitWords(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// Element i is line i + 1 of the file, which the error places rely on. A final "\n" adds no empty
// element, so a parser cannot count on a blank line at the end.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) out.push_back(line);
    return out;
}

// Drops a trailing comment that starts with a "#" word.
std::string stripComment(const std::string& s) {
    // At the start of a line any "#" begins a comment, even with text right behind it. Further on
    // it must stand as a word of its own.
    std::string t = trim(s);
    if (!t.empty() && t[0] == '#') return "";
    size_t p = 0;
    while ((p = t.find(" #", p)) != std::string::npos) {
        // "em 16 # pixels" is cut to "em 16", while "a #b" stays whole because a letter follows
        // the sign. The character # itself therefore has to be written as U+0023.
        if (p + 2 >= t.size() || t[p + 2] == ' ' || t[p + 2] == '\t') return trim(t.substr(0, p));
        ++p;
    }
    return t;
}

std::string at(const std::string& file, size_t line) { return file + ":" + std::to_string(line); }

int parseInt(const std::string& v, const std::string& where, const std::string& key) {
    try {
        size_t used = 0;
        int n = std::stoi(v, &used);
        // stoi stops quietly at the first character that does not fit, so "12px" would pass as 12.
        // This throw lands in the catch below, together with stoi's own errors for text and
        // overflow, and all of them become one SourceError.
        if (used != v.size()) throw std::invalid_argument(v);
        return n;
    } catch (const std::exception&) {
        throw SourceError(where, "\"" + key + "\" wants a whole number, not \"" + v + "\"");
    }
}

// "U+00C1" or one UTF-8 character.
bool parseCodePoint(const std::string& tok, char32_t* out) {
    // A plain "U" or "u" is too short for this branch and is read as a character below.
    if (tok.size() > 2 && (tok[0] == 'U' || tok[0] == 'u') && tok[1] == '+') {
        std::string hex = tok.substr(2);
        // Six digits at most keep stoul far from overflow; a value such as 110000 still gets
        // through and is refused by the limit below.
        if (hex.empty() || hex.size() > 6 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            return false;
        *out = static_cast<char32_t>(std::stoul(hex, nullptr, 16));
        return *out <= 0x10FFFF;
    }
    std::u32string u;
    try {
        u = decodeUtf8(tok);
    } catch (const std::exception&) {
        return false;
    }
    // Exactly one code point is wanted, so a letter followed by a separate combining accent counts
    // as two and is refused.
    if (u.size() != 1) return false;
    *out = u[0];
    return true;
}

CodeRange parseRange(const std::string& tok, const std::string& where) {
    CodeRange r;
    // In "U+0370-U+03FF" the dash is found at index 6, giving both ends. Without a dash the token
    // serves as both, a range of one character. The search starts at index 2, so a lone "-" is
    // read as a character and not as a separator.
    size_t dash = tok.find('-', 2);
    std::string a = dash == std::string::npos ? tok : tok.substr(0, dash);
    std::string b = dash == std::string::npos ? tok : tok.substr(dash + 1);
    if (!parseCodePoint(a, &r.first) || !parseCodePoint(b, &r.last) || r.last < r.first)
        throw SourceError(where, "\"" + tok + "\" is not a range like U+0370-U+03FF");
    return r;
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) throw SourceError(p.string(), "cannot be read");
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A lone "#" is a pixel row by this test, which is why comments in glyph files start with "//".
// ".notdef" contains letters and so is not mistaken for a row.
bool isGridLine(const std::string& t) {
    return !t.empty() && t.find_first_not_of(".#") == std::string::npos;
}

// What has been read of one drawing since its header. The options stay text until finishBlock,
// because which keys are allowed depends on the kind. firstRowLine means something only once rows
// is not empty.
struct Block {
    enum Kind { None, Glyph, MarkBlock, Notdef } kind = None;
    char32_t cp = 0;
    std::string markName;
    std::map<std::string, std::string> options;
    std::vector<std::string> rows;
    std::string where;
    size_t firstRowLine = 0;
};

// Checks a collected block, turns its rows into ink, stores the result where its kind belongs and
// empties b. It runs at each blank line, each header and the end of the text; with no block open
// it returns at once, so repeated blank lines do nothing.
void finishBlock(Block& b, const std::string& file, int tracking, std::map<char32_t, DrawnGlyph>* glyphs,
                 std::map<std::string, Mark>* marks, DrawnGlyph* notdef, bool* hasNotdef) {
    if (b.kind == Block::None) return;
    size_t width = b.rows.empty() ? 0 : b.rows[0].size();
    for (size_t i = 0; i < b.rows.size(); ++i)
        if (b.rows[i].size() != width)
            throw SourceError(at(file, b.firstRowLine + i),
                              "row is " + std::to_string(b.rows[i].size()) + " pixels wide, the rows above are " +
                                  std::to_string(width));
    // Numbers are converted only when asked for, and an error points to the header line, where the
    // options stand.
    auto opt = [&](const std::string& key, int dflt) {
        auto it = b.options.find(key);
        return it == b.options.end() ? dflt : parseInt(it->second, b.where, key);
    };
    const int h = static_cast<int>(b.rows.size());
    if (b.kind == Block::MarkBlock) {
        // Unknown keys are refused, so a misspelt option cannot silently leave its default in
        // force.
        static const std::vector<std::string> allowed = {"place", "align", "gap", "dx", "dy"};
        for (const auto& [k, v] : b.options)
            if (std::find(allowed.begin(), allowed.end(), k) == allowed.end())
                throw SourceError(b.where, "a mark has no option \"" + k + "\"");
        Mark m;
        m.name = b.markName;
        m.where = b.where;
        m.width = static_cast<int>(width);
        m.height = h;
        // Rows are read from the top down but y grows upwards, hence h - 1 - r. In a mark of three
        // rows the top one gets y = 2 and the bottom one y = 0.
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < m.width; ++c)
                if (b.rows[r][c] == '#') m.ink.insert({c, h - 1 - r});
        if (m.ink.empty()) throw SourceError(b.where, "mark @" + m.name + " has no ink");
        std::string place = b.options.count("place") ? b.options["place"] : "above";
        static const std::map<std::string, MarkPlace> places = {{"above", MarkPlace::Above},
                                                                {"below", MarkPlace::Below},
                                                                {"after", MarkPlace::After},
                                                                {"before", MarkPlace::Before},
                                                                {"over", MarkPlace::Over}};
        if (!places.count(place))
            throw SourceError(b.where, "place=" + place + " is not above, below, after, before or over");
        m.place = places.at(place);
        std::string align = b.options.count("align") ? b.options["align"] : "center";
        static const std::map<std::string, MarkAlign> aligns = {
            {"center", MarkAlign::Center}, {"left", MarkAlign::Left}, {"right", MarkAlign::Right}};
        if (!aligns.count(align)) throw SourceError(b.where, "align=" + align + " is not center, left or right");
        m.align = aligns.at(align);
        // The default gap depends on the placement, so m.place has to be set before this line.
        m.gap = opt("gap", m.place == MarkPlace::Below ? 0 : 1);
        m.dx = opt("dx", 0);
        m.dy = opt("dy", 0);
        // Only the map passed in is searched. Shared marks and a font's own marks live in separate
        // maps, so a font may draw a mark under a name that a shared file also uses.
        if (marks->count(m.name)) throw SourceError(b.where, "mark @" + m.name + " is drawn twice in this folder");
        (*marks)[m.name] = m;
    } else {
        static const std::vector<std::string> allowed = {"rise", "shift", "adv", "width"};
        for (const auto& [k, v] : b.options)
            if (std::find(allowed.begin(), allowed.end(), k) == allowed.end())
                throw SourceError(b.where, "a glyph has no option \"" + k + "\"");
        // A glyph without rows, such as a space, has no drawing to take its width from, so the
        // header must give a number.
        if (b.rows.empty() && !b.options.count("width") && !b.options.count("adv"))
            throw SourceError(b.where, "an empty glyph needs width=N or adv=N");
        if (!b.rows.empty() && b.options.count("width"))
            throw SourceError(b.where, "width= is only for glyphs without rows (the rows give the width)");
        const int rise = opt("rise", 0), shift = opt("shift", 0);
        DrawnGlyph g;
        g.where = b.where;
        // The same flip as for marks, then moved by shift and rise. With two rows and rise=-1 the
        // bottom row lies at y = -1 and the top one at y = 0.
        for (int r = 0; r < h; ++r)
            for (size_t c = 0; c < width; ++c)
                if (b.rows[r][c] == '#') g.glyph.ink.insert({shift + static_cast<int>(c), rise + h - 1 - r});
        int w = b.rows.empty() ? opt("width", 0) : static_cast<int>(width);
        // Five columns with shift=1 and a tracking of 1 advance by 7. An explicit adv= replaces
        // the whole sum, tracking included.
        g.glyph.advance = opt("adv", w + shift + tracking);
        // A negative adv, or a shift further left than the width and tracking make up for, would
        // end up here.
        if (g.glyph.advance < 0) throw SourceError(b.where, "the advance comes out negative");
        if (b.kind == Block::Notdef) {
            // The flag belongs to the caller and outlives this file, so a second .notdef in
            // another file of the same font is caught too.
            if (*hasNotdef) throw SourceError(b.where, ".notdef is drawn twice");
            *notdef = g;
            *hasNotdef = true;
        } else {
            if (glyphs->count(b.cp))
                throw SourceError(b.where, codeName(b.cp) + " is drawn twice (also at " + (*glyphs)[b.cp].where + ")");
            (*glyphs)[b.cp] = g;
        }
    }
    // Back to kind None, so the next call does not store the same block again and no option leaks
    // into the next drawing.
    b = Block();
}

}  // namespace

// Sorts each line into one of four cases: comment, blank, pixel row or header. Headers open a
// block, rows extend it, and finishBlock stores it. Nothing passed in is cleared, so calls for
// several files add up and a character drawn in two of them is reported.
void parseGlyphFile(const std::string& text, const std::string& file, int tracking,
                    std::map<char32_t, DrawnGlyph>* glyphs, std::map<std::string, Mark>* marks,
                    DrawnGlyph* notdef, bool* hasNotdef) {
    Block b;
    std::vector<std::string> ls = lines(text);
    for (size_t i = 0; i < ls.size(); ++i) {
        const size_t lineNo = i + 1;
        std::string t = trim(ls[i]);
        // Tested before the blank line, so a comment between a header and its rows does not close
        // the block.
        if (t.rfind("//", 0) == 0) continue;
        if (t.empty()) {
            finishBlock(b, file, tracking, glyphs, marks, notdef, hasNotdef);
            continue;
        }
        if (isGridLine(t)) {
            if (b.kind == Block::None)
                throw SourceError(at(file, lineNo), "pixel row without a header (U+XXXX, @mark or .notdef) above it");
            if (b.rows.empty()) b.firstRowLine = lineNo;
            b.rows.push_back(t);
            continue;
        }
        // A header starts a new block (the previous one may end without a blank line).
        finishBlock(b, file, tracking, glyphs, marks, notdef, hasNotdef);
        std::vector<std::string> words = splitWords(t);
        b.where = at(file, lineNo);
        size_t first = 1;
        if (words[0] == ".notdef") {
            b.kind = Block::Notdef;
        } else if (words[0][0] == '@') {
            b.kind = Block::MarkBlock;
            b.markName = words[0].substr(1);
            if (b.markName.empty() ||
                b.markName.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789.") != std::string::npos)
                throw SourceError(b.where, "mark names are lower-case letters, digits and dots: \"" + words[0] + "\"");
        } else if (words[0].rfind("U+", 0) == 0) {
            b.kind = Block::Glyph;
            if (!parseCodePoint(words[0], &b.cp)) throw SourceError(b.where, "\"" + words[0] + "\" is not a code point");
            // An optional second word shows the character itself, as in "U+00C1 Á", and must agree
            // with the code. A word that is not a single character, such as "rise=2", is left for
            // the option loop.
            char32_t shown = 0;
            if (words.size() > 1 && parseCodePoint(words[1], &shown) && words[1].rfind("U+", 0) != 0) {
                if (shown != b.cp)
                    throw SourceError(b.where, "the character \"" + words[1] + "\" is " + codeName(shown) +
                                                   ", not " + words[0]);
                first = 2;
            }
        } else {
            throw SourceError(b.where, "expected a header (U+XXXX, @mark or .notdef) or a pixel row of '.' and '#', not \"" +
                                           t + "\"");
        }
        // Split at the first "=", with text needed on both sides. When a key is repeated, the last
        // value wins.
        for (size_t k = first; k < words.size(); ++k) {
            size_t eq = words[k].find('=');
            if (eq == std::string::npos || eq == 0 || eq + 1 == words[k].size())
                throw SourceError(b.where, "expected key=value, not \"" + words[k] + "\"");
            b.options[words[k].substr(0, eq)] = words[k].substr(eq + 1);
        }
    }
    finishBlock(b, file, tracking, glyphs, marks, notdef, hasNotdef);
}

// A line "Á A acute dx=1" gives result U+00C1, base A, the one mark "acute" and dx 1. Words are
// checked for form only; whether the base and the marks are drawn anywhere is not looked up here.
void parseComposeFile(const std::string& text, const std::string& file, std::map<char32_t, ComposeRule>* rules) {
    std::vector<std::string> ls = lines(text);
    for (size_t i = 0; i < ls.size(); ++i) {
        std::string t = stripComment(ls[i]);
        if (t.empty()) continue;
        const std::string where = at(file, i + 1);
        std::vector<std::string> words = splitWords(t);
        // Two words are enough: a rule without marks simply builds the result from its base.
        if (words.size() < 2) throw SourceError(where, "expected \"result base [mark...] [dx=N] [dy=N]\"");
        ComposeRule r;
        r.where = where;
        if (!parseCodePoint(words[0], &r.result)) throw SourceError(where, "\"" + words[0] + "\" is not one character");
        if (!parseCodePoint(words[1], &r.base)) throw SourceError(where, "\"" + words[1] + "\" is not one character");
        if (r.result == r.base) throw SourceError(where, "a character cannot be made from itself");
        for (size_t k = 2; k < words.size(); ++k) {
            const std::string& w = words[k];
            size_t eq = w.find('=');
            // A word with "=" counts as an option wherever it stands after the base; the others
            // are marks, kept in the order written.
            if (eq != std::string::npos) {
                std::string key = w.substr(0, eq), val = w.substr(eq + 1);
                if (key == "dx") r.dx = parseInt(val, where, key);
                else if (key == "dy") r.dy = parseInt(val, where, key);
                else throw SourceError(where, "a composition has no option \"" + key + "\"");
            } else {
                if (w.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789.") != std::string::npos)
                    throw SourceError(where, "\"" + w + "\" is not a mark name");
                r.marks.push_back(w);
            }
        }
        if (rules->count(r.result))
            throw SourceError(where, codeName(r.result) + " is composed twice (also at " + (*rules)[r.result].where + ")");
        (*rules)[r.result] = r;
    }
}

// Each line is a key and the rest of the line as its value, so a family name may contain spaces.
// Repeating a plain key overwrites it, while borrow and tabular lines add up.
FontSettings parseSettings(const std::string& text, const std::string& file) {
    FontSettings s;
    s.where = file;
    bool haveFamily = false, haveFile = false;
    std::vector<std::string> ls = lines(text);
    for (size_t i = 0; i < ls.size(); ++i) {
        std::string t = stripComment(ls[i]);
        if (t.empty()) continue;
        const std::string where = at(file, i + 1);
        size_t sp = t.find_first_of(" \t");
        // The line is already trimmed, so once a blank is found there is also a value behind it.
        if (sp == std::string::npos) throw SourceError(where, "expected \"key value\"");
        std::string key = t.substr(0, sp), val = trim(t.substr(sp));
        auto num = [&](int lo, int hi) {
            int n = parseInt(val, where, key);
            if (n < lo || n > hi)
                throw SourceError(where, key + " must be between " + std::to_string(lo) + " and " + std::to_string(hi));
            return n;
        };
        if (key == "family") { s.family = val; haveFamily = true; }
        else if (key == "style") s.style = val;
        else if (key == "file") { s.file = val; haveFile = true; }
        else if (key == "version") s.version = val;
        else if (key == "em") s.em = num(4, 64);
        else if (key == "units") s.unitsPerPixel = num(1, 1024);
        else if (key == "ascent") s.ascent = num(1, 64);
        else if (key == "descent") s.descent = num(0, 64);
        else if (key == "linegap") s.lineGap = num(0, 64);
        else if (key == "capheight") s.capHeight = num(1, 64);
        else if (key == "xheight") s.xHeight = num(1, 64);
        else if (key == "tracking") s.tracking = num(0, 8);
        else if (key == "weight") s.weight = num(100, 900);
        else if (key == "inherit") s.inherit = val;
        else if (key == "borrow") {
            for (const auto& w : splitWords(val)) s.borrow.push_back(parseRange(w, where));
        } else if (key == "tabular") {
            // Each word is either one code point, "U+0030", or a run of characters, so
            // "0123456789" adds ten entries.
            for (const auto& w : splitWords(val)) {
                char32_t cp = 0;
                if (w.rfind("U+", 0) == 0) {
                    if (!parseCodePoint(w, &cp)) throw SourceError(where, "\"" + w + "\" is not a code point");
                    s.tabular.push_back(cp);
                    continue;
                }
                try {
                    s.tabular += decodeUtf8(w);
                } catch (const std::exception&) {
                    throw SourceError(where, "tabular wants characters in UTF-8");
                }
            }
        } else {
            throw SourceError(where, "unknown setting \"" + key + "\"");
        }
    }
    if (!haveFamily) throw SourceError(file, "no \"family\" line");
    if (!haveFile) throw SourceError(file, "no \"file\" line");
    if (s.family.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 -") != std::string::npos)
        throw SourceError(file, "family names are plain ASCII letters, digits, spaces and hyphens");
    // The length test must precede substr: with fewer than four characters, size() - 4 would wrap
    // round and substr would throw an error without a place. It also asks for at least one
    // character before ".ttf".
    if (s.file.find('/') != std::string::npos || s.file.size() < 5 || s.file.substr(s.file.size() - 4) != ".ttf")
        throw SourceError(file, "file must be a plain name ending in .ttf");
    // Checked after the last line because the keys may come in any order, and a value given in the
    // file may have to be compared with a default.
    if (s.xHeight > s.capHeight || s.capHeight > s.ascent)
        throw SourceError(file, "expected xheight <= capheight <= ascent");
    return s;
}

namespace {

// A directory iterator promises no order. Sorting makes the load, and which error is met first,
// the same on each run.
std::vector<fs::path> sortedEntries(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

FontLibrary loadLibrary(const fs::path& root) {
    if (!fs::is_directory(root)) throw SourceError(root.string(), "is not a folder");
    FontLibrary lib;
    for (const auto& p : sortedEntries(root)) {
        const std::string name = p.filename().string();
        if (name.empty() || name[0] == '.') continue;
        if (fs::is_regular_file(p) && p.extension() == ".glyphs") {
            std::map<char32_t, DrawnGlyph> glyphs;
            DrawnGlyph nd;
            bool hasNd = false;
            // The glyph map and nd exist only to notice drawings that do not belong here; the
            // marks go straight into the library. Tracking is 0 because no glyph from this file is
            // kept.
            parseGlyphFile(readFile(p), p.string(), 0, &glyphs, &lib.marks, &nd, &hasNd);
            if (!glyphs.empty() || hasNd)
                throw SourceError(p.string(), "shared files hold marks only; glyphs belong in a font's folder");
        } else if (fs::is_regular_file(p) && name == "compose.txt") {
            parseComposeFile(readFile(p), p.string(), &lib.compose);
        } else if (fs::is_directory(p)) {
            // Each folder whose name does not start with a dot must be a font, so a stray one
            // stops the load instead of being passed over.
            fs::path settings = p / "font.txt";
            if (!fs::is_regular_file(settings)) throw SourceError(p.string(), "a font folder needs a font.txt");
            FontSource f;
            f.settings = parseSettings(readFile(settings), settings.string());
            f.settings.folder = name;
            for (const auto& q : sortedEntries(p)) {
                if (q.extension() == ".glyphs")
                    parseGlyphFile(readFile(q), q.string(), f.settings.tracking, &f.glyphs, &f.marks, &f.notdef,
                                   &f.hasNotdef);
                else if (q.filename() == "compose.txt")
                    parseComposeFile(readFile(q), q.string(), &f.compose);
            }
            // Stored under the folder's name, and it is this name, not the family, that an inherit
            // line refers to.
            lib.fonts[name] = std::move(f);
        }
    }
    if (lib.fonts.empty()) throw SourceError(root.string(), "holds no font folder (a folder with a font.txt)");
    // These checks wait until all fonts are loaded, since a font may inherit from a folder that
    // sorts after it.
    std::set<std::string> files;
    for (const auto& [name, f] : lib.fonts) {
        if (!files.insert(f.settings.file).second)
            throw SourceError(f.settings.where, "another font already writes " + f.settings.file);
        // The inheritance chain must end.
        std::set<std::string> seen = {name};
        // The font's own name is already in seen, so inheriting from itself fails at the first
        // step. With A from B and B from A, the walk adds B, comes back to A and throws. Each step
        // adds a new folder name, so the walk ends.
        std::string next = f.settings.inherit;
        while (!next.empty()) {
            auto it = lib.fonts.find(next);
            if (it == lib.fonts.end()) throw SourceError(f.settings.where, "inherits from \"" + next + "\", which is no font folder");
            if (!seen.insert(next).second) throw SourceError(f.settings.where, "inheritance goes round in a circle");
            next = it->second.settings.inherit;
        }
        if (!f.settings.borrow.empty() && f.settings.inherit.empty())
            throw SourceError(f.settings.where, "borrow needs an inherit line");
    }
    return lib;
}

}  // namespace fontgen
