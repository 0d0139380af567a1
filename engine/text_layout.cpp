// Text layout in the game's fonts.
//
// A text is split into paragraphs at "\n". Each paragraph gets bidi levels (FriBidi), a script per
// character and a font per word (the first font of the stack that draws the whole word, else one
// per character), and is cut into runs where any of these change. Lines are wrapped greedily at
// word boundaries (between any two CJK characters too), then each line's runs are put in visual
// order and shaped by SDL2_ttf (HarfBuzz) with their direction and script.
#include "engine/text_layout.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fribidi.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "engine/text_fonts.h"
#include "engine/text_render.h"
#include "engine/utf8.h"

namespace engine {
namespace text {
namespace {

// ---- Characters -----------------------------------------------------------------------------------

enum class Script : uint8_t {
    Common,
    Inherited,
    Latin,
    Greek,
    Cyrillic,
    Arabic,
    Hebrew,
    Devanagari,
    Thai,
    Hangul,
    Han,
    Hiragana,
    Katakana,
};

const char* scriptTag(Script s) {
    switch (s) {
        case Script::Latin: return "Latn";
        case Script::Greek: return "Grek";
        case Script::Cyrillic: return "Cyrl";
        case Script::Arabic: return "Arab";
        case Script::Hebrew: return "Hebr";
        case Script::Devanagari: return "Deva";
        case Script::Thai: return "Thai";
        case Script::Hangul: return "Hang";
        case Script::Han: return "Hani";
        case Script::Hiragana: return "Hira";
        case Script::Katakana: return "Kana";
        case Script::Common: return "Zyyy";
        case Script::Inherited: return "Zinh";
    }
    return "Zyyy";
}

bool in(char32_t c, char32_t lo, char32_t hi) { return c >= lo && c <= hi; }

Script classify(char32_t c) {
    if (c < 0x80) return ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') ? Script::Latin : Script::Common;
    if (in(c, 0xC0, 0x24F)) return (c == 0xD7 || c == 0xF7) ? Script::Common : Script::Latin;
    if (c == 0xAA || c == 0xBA || in(c, 0x250, 0x2AF) || in(c, 0x1D00, 0x1D7F) || in(c, 0x1E00, 0x1EFF) ||
        in(c, 0x2C60, 0x2C7F) || in(c, 0xA720, 0xA7FF) || in(c, 0xFF21, 0xFF3A) || in(c, 0xFF41, 0xFF5A))
        return Script::Latin;
    if (in(c, 0x300, 0x36F) || in(c, 0x1AB0, 0x1AFF) || in(c, 0x1DC0, 0x1DFF) || in(c, 0x200C, 0x200D) ||
        in(c, 0x20D0, 0x20FF) || in(c, 0xFE00, 0xFE0F) || in(c, 0xFE20, 0xFE2F))
        return Script::Inherited;
    if (in(c, 0x370, 0x3FF) || in(c, 0x1F00, 0x1FFF)) return (c == 0x37E || c == 0x387) ? Script::Common : Script::Greek;
    if (in(c, 0x400, 0x52F) || in(c, 0x1C80, 0x1C8F) || in(c, 0x2DE0, 0x2DFF) || in(c, 0xA640, 0xA69F))
        return Script::Cyrillic;
    if (in(c, 0x591, 0x5FF) || in(c, 0xFB1D, 0xFB4F)) return Script::Hebrew;
    if (in(c, 0x600, 0x6FF) || in(c, 0x750, 0x77F) || in(c, 0x8A0, 0x8FF) || in(c, 0xFB50, 0xFDFF) ||
        in(c, 0xFE70, 0xFEFF))
        return (c == 0xFEFF) ? Script::Common : Script::Arabic;
    if (in(c, 0x900, 0x97F) || in(c, 0xA8E0, 0xA8FF)) return Script::Devanagari;
    if (in(c, 0xE00, 0xE7F)) return Script::Thai;
    if (in(c, 0x1100, 0x11FF) || in(c, 0x3130, 0x318F) || in(c, 0xA960, 0xA97F) || in(c, 0xAC00, 0xD7FF))
        return Script::Hangul;
    if (in(c, 0x3041, 0x309F)) return Script::Hiragana;
    if (in(c, 0x30A1, 0x30FA) || in(c, 0x30FD, 0x30FF) || in(c, 0x31F0, 0x31FF) || in(c, 0xFF66, 0xFF9D))
        return Script::Katakana;
    if (in(c, 0x2E80, 0x2FDF) || c == 0x3005 || c == 0x3007 || in(c, 0x3021, 0x3029) || in(c, 0x3038, 0x303B) ||
        in(c, 0x3400, 0x4DBF) || in(c, 0x4E00, 0x9FFF) || in(c, 0xF900, 0xFAFF) || in(c, 0x20000, 0x3FFFF))
        return Script::Han;
    return Script::Common;
}

// Spaces where a line may break (the no-break space is not one).
bool isBreakSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x1680 || (in(c, 0x2000, 0x200A) && c != 0x2007) || c == 0x205F ||
           c == 0x3000;
}

// Characters between which CJK text may break.
bool isIdeographic(char32_t c) {
    Script s = classify(c);
    return s == Script::Han || s == Script::Hiragana || s == Script::Katakana || in(c, 0x3000, 0x303F) ||
           in(c, 0xFF00, 0xFFEF) || c == 0x30FC;
}

bool noBreakBefore(char32_t c) {
    static const char32_t closers[] = {U',',    U'.',    U'!',    U'?',    U':',    U';',    U')',    U']',
                                       U'}',    0x3001,  0x3002,  0xFF0C,  0xFF0E,  0xFF01,  0xFF1F,  0xFF1A,
                                       0xFF1B,  0xFF09,  0xFF3D,  0xFF5D,  0x300D,  0x300F,  0x3011,  0x3009,
                                       0x300B,  0x3015,  0x3017,  0x3019,  0x301B,  0x30FC,  0x30FB,  0x2026,
                                       0x2025,  0x3005,  0x309D,  0x309E,  0x30FD,  0x30FE,  0x201D,  0x2019};
    for (char32_t k : closers)
        if (c == k) return true;
    return false;
}

bool noBreakAfter(char32_t c) {
    static const char32_t openers[] = {U'(',   U'[',   U'{',   0xFF08, 0xFF3B, 0xFF5B, 0x300C, 0x300E,
                                       0x3010, 0x3008, 0x300A, 0x3014, 0x3016, 0x3018, 0x301A, 0x201C, 0x2018};
    for (char32_t k : openers)
        if (c == k) return true;
    return false;
}

// Marks that belong to the character before them (a line never breaks before one).
bool isMark(char32_t c) {
    return classify(c) == Script::Inherited || in(c, 0x483, 0x489) || in(c, 0x591, 0x5BD) || in(c, 0x64B, 0x65F) ||
           c == 0x670 || in(c, 0x6D6, 0x6ED) || in(c, 0x900, 0x903) || in(c, 0x93A, 0x94F) || in(c, 0x951, 0x957) ||
           in(c, 0x962, 0x963) || c == 0xE31 || in(c, 0xE34, 0xE3A) || in(c, 0xE47, 0xE4E) || in(c, 0x1160, 0x11FF);
}

// After these the next character belongs to the same cluster (virama, zero-width joiner).
bool joinsNext(char32_t c) { return c == 0x94D || c == 0x200D; }

std::string encode(const char32_t* b, const char32_t* e) {
    std::string s;
    s.reserve(static_cast<size_t>(e - b) * 2);
    for (; b != e; ++b) utf8::append(s, *b);
    return s;
}

// ---- Fonts of one layout --------------------------------------------------------------------------

struct Fonts {
    std::vector<std::string> files;
    std::vector<std::string> only;  // per file: the one script it serves, or ""
    std::vector<TTF_Font*> sized;  // at its size in sizes; nullptr when a file does not open
    std::vector<int> sizes;        // per file: the pixel size it is opened at (the layout's)
    std::vector<bool> roomy;       // per file: its line is its letters' ink room, not its declared line
    std::vector<int> partner;      // per file: the index of its Latin partner, or -1
    std::vector<bool> partnerOnly; // per file: a Latin partner, drawn only inside its script's paragraphs
    int pixelSize = 1;
    std::unordered_map<char32_t, uint32_t> coverage;  // bit i: files[i] has the glyph

    uint32_t cover(char32_t c) {
        auto it = coverage.find(c);
        if (it != coverage.end()) return it->second;
        uint32_t mask = 0;
        for (size_t i = 0; i < files.size() && i < 32; ++i)
            if (sized[i] && TTF_GlyphIsProvided32(sized[i], c)) mask |= 1u << i;
        coverage[c] = mask;
        return mask;
    }

    // Pixel width of the characters shaped with one font, direction and script.
    int measure(int font, bool rtl, Script script, const char32_t* b, const char32_t* e) {
        if (b == e) return 0;
        TTF_Font* f = (font >= 0 && static_cast<size_t>(font) < sized.size()) ? sized[static_cast<size_t>(font)] : nullptr;
        if (!f) return static_cast<int>(e - b) * std::max(1, pixelSize / 2);
        return shapedWidth(files[static_cast<size_t>(font)], sizes[static_cast<size_t>(font)], rtl, scriptTag(script),
                           encode(b, e));
    }
};

// The first font in the order for a word of this script whose bit is in the mask: the script's
// own fonts first, then the general fonts, then fonts of other scripts; -1 when none.
int pick(const Fonts& f, uint32_t mask, Script script) {
    const char* tag = scriptTag(script);
    int n = static_cast<int>(f.files.size());
    for (int pass = 0; pass < 3; ++pass)
        for (int i = 0; i < n; ++i) {
            if (f.partnerOnly[static_cast<size_t>(i)]) continue;
            const std::string& o = f.only[static_cast<size_t>(i)];
            bool inPass = pass == 0 ? (!o.empty() && o == tag) : pass == 1 ? o.empty() : (!o.empty() && o != tag);
            if (inPass && (mask & (1u << i))) return i;
        }
    return -1;
}

// ---- Paragraphs -----------------------------------------------------------------------------------

struct LogicalRun {
    int start, end;  // characters [start, end)
    int level;
    Script script;
    int font;
};

struct Paragraph {
    std::vector<char32_t> cps;
    std::vector<int> levels;
    std::vector<Script> scripts;
    std::vector<int> fonts;
    std::vector<LogicalRun> runs;
    int baseLevel = 0;

    void analyse(Fonts& fonts_) {
        size_t n = cps.size();
        levels.assign(n, 0);
        scripts.assign(n, Script::Common);
        fonts.assign(n, 0);
        if (n == 0) return;

        // Bidi levels: the paragraph's direction follows its first strong character.
        std::vector<FriBidiCharType> types(n);
        std::vector<FriBidiBracketType> brackets(n);
        std::vector<FriBidiLevel> lv(n);
        std::vector<FriBidiChar> chars(cps.begin(), cps.end());
        auto len = static_cast<FriBidiStrIndex>(n);
        fribidi_get_bidi_types(chars.data(), len, types.data());
        fribidi_get_bracket_types(chars.data(), len, types.data(), brackets.data());
        FriBidiParType base = FRIBIDI_PAR_ON;
        if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), len, &base, lv.data()) != 0) {
            for (size_t i = 0; i < n; ++i) levels[i] = lv[i];
            baseLevel = FRIBIDI_IS_RTL(base) ? 1 : 0;
        }

        // Scripts: common characters take the script before them (or the first one after).
        for (size_t i = 0; i < n; ++i) scripts[i] = classify(cps[i]);
        Script last = Script::Common;
        for (size_t i = 0; i < n; ++i) {
            if (scripts[i] == Script::Common || scripts[i] == Script::Inherited) {
                if (last != Script::Common) scripts[i] = last;
            } else {
                last = scripts[i];
            }
        }
        Script next = Script::Latin;
        for (size_t i = n; i-- > 0;) {
            if (scripts[i] == Script::Common || scripts[i] == Script::Inherited)
                scripts[i] = next;
            else
                next = scripts[i];
        }

        // Fonts: a word keeps one font where a font draws all of it.
        size_t i = 0;
        while (i < n) {
            if (isBreakSpace(cps[i])) {
                ++i;
                continue;
            }
            size_t j = i;
            uint32_t all = ~0u;
            Script wordScript = Script::Common;
            while (j < n && !isBreakSpace(cps[j])) {
                if (!isIgnorable(cps[j])) all &= fonts_.cover(cps[j]);
                Script sc = classify(cps[j]);
                if (wordScript == Script::Common && sc != Script::Common && sc != Script::Inherited) wordScript = sc;
                ++j;
            }
            int f = pick(fonts_, all, wordScript);
            for (size_t k = i; k < j; ++k) {
                if (f >= 0) {
                    fonts[k] = f;
                } else if ((isIgnorable(cps[k]) || isMark(cps[k])) && k > i) {
                    fonts[k] = fonts[k - 1];
                } else {
                    int own = pick(fonts_, fonts_.cover(cps[k]), classify(cps[k]));
                    fonts[k] = own >= 0 ? own : 0;
                }
            }
            i = j;
        }
        family(fonts_);

        // Spaces: the font of their neighbour when it has a space glyph.
        for (size_t k = 0; k < n; ++k) {
            if (!isBreakSpace(cps[k])) continue;
            uint32_t m = fonts_.cover(cps[k]);
            int prev = k > 0 ? fonts[k - 1] : -1;
            int nextF = -1;
            for (size_t q = k + 1; q < n; ++q)
                if (!isBreakSpace(cps[q])) {
                    nextF = fonts[q];
                    break;
                }
            if (prev >= 0 && (m & (1u << prev)))
                fonts[k] = prev;
            else if (nextF >= 0 && (m & (1u << nextF)))
                fonts[k] = nextF;
            else
                fonts[k] = std::max(0, pick(fonts_, m, Script::Common));
        }

        // Runs.
        runs.clear();
        for (size_t k = 0; k < n; ++k) {
            if (!runs.empty() && runs.back().level == levels[k] && runs.back().script == scripts[k] &&
                runs.back().font == fonts[k]) {
                runs.back().end = static_cast<int>(k) + 1;
            } else {
                runs.push_back({static_cast<int>(k), static_cast<int>(k) + 1, levels[k], scripts[k], fonts[k]});
            }
        }
    }

    // A paragraph in a script whose font has a Latin partner (Arabic) draws its numbers and
    // punctuation with that font, and its Latin words with the partner, at the size of its letters:
    // the pixel font's glyphs would stand out among them.
    void family(Fonts& fonts_) {
        Script own = Script::Common;
        for (Script sc : scripts)
            if (sc != Script::Common && sc != Script::Inherited) {
                own = sc;
                break;
            }
        const char* tag = scriptTag(own);
        int scriptFont = -1;
        for (size_t k = 0; k < fonts_.files.size(); ++k)
            if (fonts_.only[k] == tag && fonts_.partner[k] >= 0 && fonts_.sized[k]) scriptFont = static_cast<int>(k);
        if (scriptFont < 0) return;
        const int partner = fonts_.partner[static_cast<size_t>(scriptFont)];
        // Stretches of Latin letters, numbers and punctuation between spaces and the letters of
        // other scripts ("Renée" in "Renée،", whose comma is Arabic): with a Latin letter they take
        // the partner; numbers and punctuation alone take the script's font where it has them.
        auto other = [&](size_t k) {
            Script sc = classify(cps[k]);
            return sc != Script::Latin && sc != Script::Common && sc != Script::Inherited && !isIgnorable(cps[k]);
        };
        const size_t n = cps.size();
        for (size_t i = 0; i < n;) {
            if (isBreakSpace(cps[i]) || other(i)) {
                // A letter of the script itself that a word shared with Latin gave another font.
                if (!isBreakSpace(cps[i]) && classify(cps[i]) == own && (fonts_.cover(cps[i]) & (1u << scriptFont)))
                    fonts[i] = scriptFont;
                ++i;
                continue;
            }
            size_t j = i;
            uint32_t all = ~0u;
            bool latin = false;
            for (; j < n && !isBreakSpace(cps[j]) && !other(j); ++j) {
                if (!isIgnorable(cps[j])) all &= fonts_.cover(cps[j]);
                if (classify(cps[j]) == Script::Latin) latin = true;
            }
            int to = -1;
            if (!latin && (all & (1u << scriptFont))) to = scriptFont;
            else if (partner >= 0 && (all & (1u << partner))) to = partner;
            if (to >= 0)
                for (size_t k = i; k < j; ++k) fonts[k] = to;
            i = j;
        }
    }

    // Pixel width of the characters [a, b), run by run.
    int width(Fonts& f, int a, int b) const {
        int w = 0;
        for (const auto& r : runs) {
            int s = std::max(a, r.start), e = std::min(b, r.end);
            if (s < e) w += f.measure(r.font, r.level & 1, r.script, cps.data() + s, cps.data() + e);
        }
        return w;
    }

    bool canBreakBefore(size_t i) const {
        if (i == 0 || i >= cps.size()) return false;
        char32_t a = cps[i - 1], b = cps[i];
        if (isMark(b) || joinsNext(a) || isIgnorable(b)) return false;
        if (isBreakSpace(a) && !isBreakSpace(b)) return true;
        if ((isIdeographic(a) || isIdeographic(b)) && !isBreakSpace(a) && !isBreakSpace(b))
            return !noBreakBefore(b) && !noBreakAfter(a);
        return false;
    }

    bool clusterBoundary(size_t i) const {
        if (i == 0 || i >= cps.size()) return true;
        return !isMark(cps[i]) && !joinsNext(cps[i - 1]) && !isIgnorable(cps[i]);
    }

    // Line ranges [start, end) in characters, wrapped within maxWidth pixels (0: no wrapping).
    std::vector<std::pair<int, int>> wrap(Fonts& f, int maxWidth) const {
        int n = static_cast<int>(cps.size());
        std::vector<std::pair<int, int>> lines;
        if (maxWidth <= 0 || n == 0) {
            lines.emplace_back(0, n);
            return lines;
        }
        std::vector<int> starts{0};
        for (int i = 1; i < n; ++i)
            if (canBreakBefore(static_cast<size_t>(i))) starts.push_back(i);
        starts.push_back(n);

        // A paragraph with right-to-left runs measures each candidate line whole, as it is drawn
        // (its runs shaped in one piece each): joined letters, their marks and the rounding of the
        // shaped advances make the sum of separately shaped words differ from the drawn line.
        // Left-to-right paragraphs keep adding up their words, as their tables were fitted.
        bool whole = std::any_of(runs.begin(), runs.end(), [](const LogicalRun& r) { return r.level & 1; });
        int lineStart = 0;
        int acc = 0;  // width of the line so far, its trailing spaces included (words added up)
        for (size_t si = 0; si + 1 < starts.size(); ++si) {
            int s = starts[si], e = starts[si + 1];
            int contentEnd = e;
            while (contentEnd > s && isBreakSpace(cps[static_cast<size_t>(contentEnd - 1)])) --contentEnd;
            int contentW = width(f, s, contentEnd);
            int lineW = whole ? width(f, lineStart, contentEnd) : acc + contentW;
            if (s > lineStart && lineW > maxWidth) {
                lines.emplace_back(lineStart, s);
                lineStart = s;
                acc = 0;
            }
            if (s == lineStart && contentW > maxWidth) {
                // A word wider than the box: break it between clusters.
                int pieceStart = s;
                for (int k = s + 1; k <= contentEnd; ++k) {
                    if (k < contentEnd && !clusterBoundary(static_cast<size_t>(k))) continue;
                    if (k - pieceStart > 0 && width(f, pieceStart, k) > maxWidth) {
                        int cut = k - 1;
                        while (cut > pieceStart && !clusterBoundary(static_cast<size_t>(cut))) --cut;
                        if (cut <= pieceStart) cut = k;  // one cluster wider than the box
                        lines.emplace_back(pieceStart, cut);
                        pieceStart = cut;
                        lineStart = cut;
                    }
                }
                acc = width(f, lineStart, e);
            } else {
                acc += width(f, s, e);
            }
        }
        lines.emplace_back(lineStart, n);
        return lines;
    }
};

std::vector<Paragraph> paragraphs(const std::string& text) {
    std::vector<Paragraph> out(1);
    for (char32_t c : utf8::decode(text)) {
        if (c == '\n') {
            out.emplace_back();
        } else if (c == '\t') {
            out.back().cps.push_back(' ');
        } else if (c >= 0x20 && (c < 0x7F || c >= 0xA0)) {
            out.back().cps.push_back(c);  // other control characters have no glyph: dropped
        }
    }
    return out;
}

Fonts openFonts(const std::string& fontName, int pixelSize) {
    trimFontCache();
    Fonts f;
    f.files = existingFonts(fontName);
    if (f.files.size() > 31) f.files.resize(31);
    f.pixelSize = pixelSize;
    // The Latin partners of the stack's script fonts go after the stack, each once.
    const size_t stack = f.files.size();
    f.partner.assign(stack, -1);
    for (size_t i = 0; i < stack && f.files.size() < 32; ++i) {
        std::string p = latinPartner(f.files[i]);
        if (p.empty()) continue;
        auto at = std::find(f.files.begin() + static_cast<long>(stack), f.files.end(), p);
        f.partner[i] = static_cast<int>(at - f.files.begin());
        if (at == f.files.end()) f.files.push_back(p);
    }
    f.partner.resize(f.files.size(), -1);
    for (size_t i = 0; i < f.files.size(); ++i) {
        f.sized.push_back(fontAt(f.files[i], pixelSize));
        f.sizes.push_back(pixelSize);
        f.roomy.push_back(i >= stack);
        f.partnerOnly.push_back(i >= stack);
        f.only.push_back(i >= stack ? std::string() : fontScript(f.files[i]));
    }
    // Every font is drawn at the layout's size, so a script's letters stand as tall as the pixel
    // font's (the Arabic alef as a capital). A fallback font whose declared line is much taller
    // than the pixel font's (the Arabic one, for marks stacked higher than our texts have) takes
    // the room its letters' ink needs instead; fonts within a tenth of the pixel font's line
    // (Devanagari) or shorter (Unifont) keep their own metrics.
    size_t first = 0;
    while (first < f.sized.size() && !f.sized[first]) ++first;
    if (first < stack && isOwnFont(f.files[first])) {
        int line = TTF_FontLineSkip(f.sized[first]);
        for (size_t i = first + 1; i < stack; ++i)
            if (f.sized[i] && line > 0 && TTF_FontLineSkip(f.sized[i]) * 10 > line * 11) f.roomy[i] = true;
    }
    return f;
}

int pixelSizeFor(double fontSize, double scale) {
    double px = fontSize * scale;
    if (!std::isfinite(px) || px < 1) return 1;
    return static_cast<int>(std::min(2048.0, std::round(px)));
}

int toPixels(double units, double scale) {
    double v = units * scale;
    if (!std::isfinite(v) || v <= 0) return 0;
    return static_cast<int>(std::min(16384.0, std::round(v)));
}

double gMeasureScale = 1;

}  // namespace

Layout layout(const TextOptions& options, double scale) {
    if (!std::isfinite(scale) || scale <= 0) scale = 1;
    Layout out;
    out.scale = scale;
    out.pixelSize = pixelSizeFor(options.fontSize, scale);
    Fonts fonts = openFonts(options.font, out.pixelSize);

    int wrapWidth = toPixels(options.width, scale);
    std::vector<Paragraph> paras = paragraphs(options.text);

    // Metrics: the first font that opens sets the line spacing; every font used fits in a line.
    TTF_Font* primary = nullptr;
    for (auto* f : fonts.sized)
        if (f) {
            primary = f;
            break;
        }
    int ascent = primary ? TTF_FontAscent(primary) : out.pixelSize * 7 / 8;
    int descent = primary ? -TTF_FontDescent(primary) : out.pixelSize / 8;
    int skip = primary ? TTF_FontLineSkip(primary) : out.pixelSize;

    std::vector<bool> used(fonts.files.size(), false);
    for (auto& p : paras) {
        p.analyse(fonts);
        for (const auto& r : p.runs)
            if (r.font >= 0 && r.font < static_cast<int>(used.size())) used[static_cast<size_t>(r.font)] = true;
    }
    for (size_t i = 0; i < used.size(); ++i) {
        // The line grows where a script needs the room: by the font's ascent and descent, or, for a
        // roomy font, by how far its letters reach.
        if (!used[i] || !fonts.sized[i]) continue;
        if (fonts.roomy[i]) {
            InkRoom room = inkRoom(fonts.files[i], fonts.sizes[i]);
            ascent = std::max(ascent, room.above);
            descent = std::max(descent, room.below);
        } else {
            ascent = std::max(ascent, TTF_FontAscent(fonts.sized[i]));
            descent = std::max(descent, -TTF_FontDescent(fonts.sized[i]));
        }
    }
    out.ascent = ascent;
    out.descent = descent;
    out.lineHeight = std::max({skip, ascent + descent, 1});

    int widest = 0;
    for (auto& p : paras) {
        for (auto [ls, le] : p.wrap(fonts, wrapWidth)) {
            while (le > ls && isBreakSpace(p.cps[static_cast<size_t>(le - 1)])) --le;
            Line line;
            line.text = encode(p.cps.data() + ls, p.cps.data() + le);
            line.rtl = p.baseLevel & 1;
            // The line's pieces of the paragraph's runs, then in visual order (rule L2: reverse
            // each stretch at or above a level, from the highest level down to the lowest odd one).
            std::vector<LogicalRun> pieces;
            for (const auto& r : p.runs) {
                int s = std::max(ls, r.start), e = std::min(le, r.end);
                if (s < e) pieces.push_back({s, e, r.level, r.script, r.font});
            }
            int maxLevel = 0, minOdd = 255;
            for (const auto& r : pieces) {
                maxLevel = std::max(maxLevel, r.level);
                if (r.level & 1) minOdd = std::min(minOdd, r.level);
            }
            for (int lvl = maxLevel; lvl >= minOdd && lvl >= 1; --lvl) {
                size_t k = 0;
                while (k < pieces.size()) {
                    if (pieces[k].level < lvl) {
                        ++k;
                        continue;
                    }
                    size_t j = k;
                    while (j < pieces.size() && pieces[j].level >= lvl) ++j;
                    std::reverse(pieces.begin() + static_cast<long>(k), pieces.begin() + static_cast<long>(j));
                    k = j;
                }
            }
            int x = 0;
            for (const auto& r : pieces) {
                Run run;
                run.utf8 = encode(p.cps.data() + r.start, p.cps.data() + r.end);
                run.fontFile = (r.font >= 0 && r.font < static_cast<int>(fonts.files.size()) &&
                                fonts.sized[static_cast<size_t>(r.font)])
                                   ? fonts.files[static_cast<size_t>(r.font)]
                                   : std::string();
                run.pixelSize = (r.font >= 0 && r.font < static_cast<int>(fonts.sizes.size()))
                                    ? fonts.sizes[static_cast<size_t>(r.font)]
                                    : out.pixelSize;
                run.rtl = r.level & 1;
                run.script = scriptTag(r.script);
                run.x = x;
                run.width = fonts.measure(r.font, run.rtl, r.script, p.cps.data() + r.start, p.cps.data() + r.end);
                x += run.width;
                line.runs.push_back(std::move(run));
            }
            line.width = x;
            widest = std::max(widest, x);
            out.lines.push_back(std::move(line));
        }
    }

    // Marks stacked higher than the room of a roomy font (a vowel sign on a hamza) would be cut at
    // the top of the first line: its baseline moves down to show them; the spacing stays. Letters
    // without marks stay within the room.
    if (!out.lines.empty()) {
        for (const auto& run : out.lines[0].runs) {
            auto at = std::find(fonts.files.begin(), fonts.files.end(), run.fontFile);
            if (run.fontFile.empty() || at == fonts.files.end() || !fonts.roomy[static_cast<size_t>(at - fonts.files.begin())])
                continue;
            const auto cps = utf8::decode(run.utf8);
            if (std::none_of(cps.begin(), cps.end(), isMark)) continue;
            out.ascent = std::max(out.ascent, inkOf(run.fontFile, run.pixelSize, run.utf8, run.rtl, run.script).above);
        }
    }

    out.boxWidth = wrapWidth > 0 ? wrapWidth : widest;
    int contentHeight = static_cast<int>(out.lines.size()) * out.lineHeight;
    int boxH = toPixels(options.height, scale);
    out.boxHeight = boxH > 0 ? boxH : contentHeight;
    for (size_t i = 0; i < out.lines.size(); ++i) {
        Line& l = out.lines[i];
        l.y = static_cast<int>(i) * out.lineHeight;
        // Left and Right name the start and end edges: a right-to-left paragraph starts at the right.
        TextAlign align = options.align;
        if (l.rtl && align == TextAlign::Left)
            align = TextAlign::Right;
        else if (l.rtl && align == TextAlign::Right)
            align = TextAlign::Left;
        switch (align) {
            case TextAlign::Left: l.x = 0; break;
            case TextAlign::Center: l.x = (out.boxWidth - l.width) / 2; break;
            case TextAlign::Right: l.x = out.boxWidth - l.width; break;
        }
    }
    out.width = options.width > 0 ? options.width : widest / scale;
    out.height = options.height > 0 ? options.height : contentHeight / scale;
    return out;
}

Raster rasterize(const TextOptions& options, double scale) {
    Layout lay = layout(options, scale);
    Raster out;
    out.width = lay.width;
    out.height = lay.height;
    // A box lower than the text's first line (a one-line label in a box made for the pixel font,
    // in a script whose line is taller) still shows that line whole, reaching below the box.
    int h = lay.boxHeight;
    if (!lay.lines.empty()) h = std::max(h, lay.ascent + lay.descent);
    int w = std::clamp(lay.boxWidth, 0, 8192);
    h = std::clamp(h, 0, 8192);
    if (w <= 0 || h <= 0) return out;
    bool anyInk = false;
    for (const auto& l : lay.lines)
        if (!l.runs.empty()) anyInk = true;
    if (!anyInk) return out;

    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!dst) return out;
    SDL_memset(dst->pixels, 0, static_cast<size_t>(dst->pitch) * static_cast<size_t>(h));
    // Glyphs are white; only the coverage (alpha) is combined, so the caller's tint is exact.
    auto* dp = static_cast<uint8_t*>(dst->pixels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = dp + y * dst->pitch + x * 4;
            p[0] = p[1] = p[2] = 255;
        }

    for (const auto& line : lay.lines) {
        if (line.y >= h) break;  // past the box: clipped
        for (const auto& run : line.runs) {
            if (run.fontFile.empty()) continue;
            // The font at the size the run was measured with.
            TTF_Font* f = fontAt(run.fontFile, run.pixelSize > 0 ? run.pixelSize : lay.pixelSize);
            if (!f) continue;
            TTF_SetFontDirection(f, run.rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
            TTF_SetFontScriptName(f, run.script.c_str());
            SDL_Surface* glyphs = TTF_RenderUTF8_Blended(f, run.utf8.c_str(), SDL_Color{255, 255, 255, 255});
            if (!glyphs) continue;
            SDL_Surface* src = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(glyphs);
            if (!src) continue;
            int ox = line.x + run.x;
            int oy = line.y + lay.ascent - TTF_FontAscent(f);
            int grid = pixelGrid(run.fontFile);
            // Smaller than its grid, a hard edge could lose a stroke.
            bool hard = grid > 0 && (run.pixelSize > 0 ? run.pixelSize : lay.pixelSize) >= grid;
            const auto* sp = static_cast<const uint8_t*>(src->pixels);
            for (int y = 0; y < src->h; ++y) {
                int ty = oy + y;
                if (ty < 0 || ty >= h) continue;
                for (int x = 0; x < src->w; ++x) {
                    int tx = ox + x;
                    if (tx < 0 || tx >= w) continue;
                    unsigned a = sp[y * src->pitch + x * 4 + 3];
                    if (hard) a = a >= 128 ? 255 : 0;
                    if (!a) continue;
                    uint8_t* p = dp + ty * dst->pitch + tx * 4 + 3;
                    *p = static_cast<uint8_t>(a + (*p * (255 - a) + 127) / 255);
                }
            }
            SDL_FreeSurface(src);
        }
    }
    out.surface = dst;
    return out;
}

void setMeasureScale(double scale) { gMeasureScale = (std::isfinite(scale) && scale > 0) ? scale : 1; }
double measureScale() { return gMeasureScale; }

}  // namespace text

TextExtent measureText(const TextOptions& options) {
    text::Layout l = text::layout(options, text::measureScale());
    return {l.width, l.height};
}

std::vector<std::string> fontFilesFor(const std::string& fontName) { return text::existingFonts(fontName); }

std::vector<char32_t> missingGlyphs(const std::string& fontName, const std::string& str) {
    std::vector<std::string> files = text::existingFonts(fontName);
    std::vector<char32_t> missing;
    for (char32_t c : utf8::decode(str)) {
        if (text::isIgnorable(c)) continue;
        if (std::find(missing.begin(), missing.end(), c) != missing.end()) continue;
        bool found = false;
        for (const auto& f : files)
            if (text::fontProvides(f, c)) {
                found = true;
                break;
            }
        if (!found) missing.push_back(c);
    }
    return missing;
}

}  // namespace engine
