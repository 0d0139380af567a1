/*
 * Draws the finished fonts onto one PNG, using SDL_ttf to render the generated TrueType bytes so
 * that the sheet shows the real output files. writeSpecimen works in two passes: the first
 * measures each font's block and adds up the canvas size, the second draws the heading, glyph grid
 * and sample lines at the planned positions. Both passes must advance by the same amounts.
 * Surfaces and fonts are held by small owning structs, which lets the error paths return early.
 */
#include "tools/fontgen/sample_sheet.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <memory>

#include "tools/fontgen/font_source.h"

namespace fontgen {
namespace {

// Drawn in this order, one line each; the canvas height follows from the number of entries, so
// adding one needs no other change. The text must reach drawText as UTF-8.
const char* const kSamples[] = {
    "The quick brown fox jumps over the lazy dog. 0123456789",
    "THE GHOST ATE MY LANTERN! \"Who?\" - (Me.) [50%] {a+b=c} #1 @ 3:45 & 7/8",
    "\u271F Memento mori \u271F  \u26E7 \u2729 \u2026 \u00AB\u00BB \u201E\u201C \u201C\u201D \u2018\u2019 \u2013 \u2014",
    "Az\u0259rbaycan: \u015E\u0259hr\u0259 g\u0259l\u0259n \u0131\u015F\u0131q \u00E7\u0259k\u0131r \u011F\u00F6z\u00FCm\u00FCz\u0259.",
    "\u010Ce\u0161tina: P\u0159\u00EDli\u0161 \u017Elu\u0165ou\u010Dk\u00FD k\u016F\u0148 \u00FAp\u011Bl \u010F\u00E1belsk\u00E9 \u00F3dy.",
    "Deutsch: Zw\u00F6lf gro\u00DFe Boxk\u00E4mpfer jagen Viktor quer \u00FCber den Sylter Deich.",
    "Espa\u00F1ol: \u00BFQui\u00E9n es? \u00A1El ping\u00FCino Wenceslao hizo kil\u00F3metros bajo exhaustiva lluvia!",
    "Fran\u00E7ais: \u00AB L\u2019\u0153uvre \u00E9trange d\u2019un c\u0153ur na\u00EFf \u00E0 No\u00EBl \u00BB, d\u00E9j\u00E0 \u00E0 l\u2019h\u00F4tel.",
    "\u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC: \u039E\u03B5\u03C3\u03BA\u03B5\u03C0\u03AC\u03B6\u03C9 \u03C4\u03B7\u03BD \u03C8\u03C5\u03C7\u03BF\u03C6\u03B8\u03CC\u03C1\u03B1 \u03B2\u03B4\u03B5\u03BB\u03C5\u03B3\u03BC\u03AF\u03B1. \u0386\u0388\u0389\u038A\u038C\u038E\u038F \u03CA\u03CB\u0390\u03B0",
    "Magyar: \u00C1rv\u00EDzt\u0171r\u0151 t\u00FCk\u00F6rf\u00FAr\u00F3g\u00E9p. \u0150\u0170",
    "Polski: Za\u017C\u00F3\u0142\u0107 g\u0119\u015Bl\u0105 ja\u017A\u0144. \u0104\u0106\u0118\u0141\u0143\u00D3\u015A\u0179\u017B",
    "Portugu\u00EAs: Ma\u00E7\u00E3 \u00E0 m\u00E3o, cora\u00E7\u00F5es p\u00F5em a\u00E7\u00FAcar no ch\u00E1.",
    "\u0420\u0443\u0441\u0441\u043A\u0438\u0439: \u0421\u044A\u0435\u0448\u044C \u0436\u0435 \u0435\u0449\u0451 \u044D\u0442\u0438\u0445 \u043C\u044F\u0433\u043A\u0438\u0445 \u0444\u0440\u0430\u043D\u0446\u0443\u0437\u0441\u043A\u0438\u0445 \u0431\u0443\u043B\u043E\u043A.",
    "T\u00FCrk\u00E7e: Pijamal\u0131 hasta ya\u011F\u0131z \u015Fof\u00F6re \u00E7abucak g\u00FCvendi. \u0130I\u0131i",
    "\u0423\u043A\u0440\u0430\u0457\u043D\u0441\u044C\u043A\u0430: \u0427\u0443\u0454\u0448 \u0457\u0445, \u0434\u0436\u0438\u0433\u0443\u043D\u0456-\u0444\u0430\u0432\u043E\u0440\u0438\u0442\u0438? \u0490\u0491 \u0404\u0454 \u0406\u0456 \u0407\u0457",
};

// Owns its surface and frees it once, so it must not be copied.
struct Canvas {
    SDL_Surface* s = nullptr;
    ~Canvas() {
        if (s) SDL_FreeSurface(s);
    }
    // Takes the colour as 0xRRGGBB and maps it to the surface's own pixel format.
    void fill(int x, int y, int w, int h, Uint32 rgb) {
        SDL_Rect r{x, y, w, h};
        SDL_FillRect(s, &r, SDL_MapRGB(s->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
    }
};

struct FontHandle {
    TTF_Font* f = nullptr;
    ~FontHandle() {
        if (f) TTF_CloseFont(f);
    }
};

// Draws UTF-8 text with its pen origin at x and its top (the ascent line) at y.
void drawText(Canvas& c, TTF_Font* font, const std::string& text, int x, int y, SDL_Color colour) {
    if (text.empty()) return;
    SDL_Surface* t = TTF_RenderUTF8_Blended(font, text.c_str(), colour);
    // Text that cannot be rendered is left out and the sheet goes on without it.
    if (!t) return;
    int minx = 0;
    std::u32string u = decodeUtf8(text);
    if (!u.empty()) {
        int mx, Mx, my, My, adv;
        // Only a negative left edge counts. If the first glyph starts 1 pixel left of the pen, the
        // image is placed at x - 1 and the pen stays at x; a glyph starting 2 pixels to the right
        // gives 0.
        if (TTF_GlyphMetrics32(font, u[0], &mx, &Mx, &my, &My, &adv) == 0) minx = std::min(0, mx);
    }
    SDL_Rect dst{x + minx, y, t->w, t->h};
    SDL_SetSurfaceBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(t, nullptr, c.s, &dst);
    SDL_FreeSurface(t);
}

}  // namespace

// Returns an empty string on success and otherwise the message to show.
std::string writeSpecimen(const std::vector<SpecimenFont>& fonts, const SpecimenOptions& options,
                          const std::string& pngPath) {
    const int scale = options.scale;
    auto shown = [&](const SpecimenFont& sf) {
        std::vector<std::pair<char32_t, const PixelGlyph*>> out;
        for (const auto& [cp, g] : sf.font->glyphs)
            if (cp >= options.first && cp <= options.last) out.push_back({cp, &g});
        return out;
    };
    // The caller's lines replace the built-in ones; with neither, sampleCount is 0 and the block
    // ends after the grid.
    std::vector<std::string> samples;
    if (!options.lines.empty()) samples = options.lines;
    else if (options.samples) samples.assign(std::begin(kSamples), std::end(kSamples));
    const size_t sampleCount = samples.size();
    if (fonts.empty()) return "no font to show";
    if (TTF_Init() != 0) return std::string("cannot start SDL_ttf: ") + TTF_GetError();
    // Fewer columns at larger scales keep the width in check: 64 at scale 1, 32 at scale 2, and
    // never below 8, which scale 16 would otherwise undercut with 4.
    const int kColumns = std::max(8, 64 / scale), kMargin = 16;
    // The row labels use the first font at its design size.
    const SpecimenFont& labelFont = fonts.front();
    const int labelWidth = 8 * labelFont.font->settings.em;

    // Keeps the opened fonts alive while drawing uses their raw pointers.
    struct Laid {
        std::vector<std::unique_ptr<FontHandle>> handles;
    } keep;
    int width = 0, height = kMargin;
    struct Plan {
        const SpecimenFont* sf;
        int cellW, cellH, rows, top;
    };
    std::vector<Plan> plans;
    for (const auto& sf : fonts) {
        const FontSettings& s = sf.font->settings;
        int widest = 0;
        // Looks at the whole font, not just the chosen range, so the cell size does not change
        // with --range.
        for (const auto& [cp, g] : sf.font->glyphs) widest = std::max(widest, g.advance);
        // The extra 2 design pixels leave a border of one on each side of the cell. The row count
        // rounds up: 65 glyphs in 64 columns give (65 + 63) / 64 = 2 rows.
        Plan p{&sf, (std::max(widest, s.em) + 2) * scale, (s.ascent + s.descent + 2) * scale,
               static_cast<int>((shown(sf).size() + kColumns - 1) / kColumns), height};
        const int lineH = (s.ascent + s.descent + s.lineGap) * scale;
        // Must agree with the steps y takes in the drawing loop: two lines for the heading, the
        // grid and a margin, then the samples. The last two margins separate this block from the
        // next.
        height += lineH * 2 + p.rows * p.cellH + kMargin + lineH * static_cast<int>(sampleCount) + 2 * kMargin;
        width = std::max(width, kMargin + labelWidth + kColumns * p.cellW + kMargin);
        plans.push_back(p);
    }
    // The built-in sentences can be wider than the grid, so they get a minimum width; the caller's
    // lines do not widen the sheet.
    if (options.samples && options.lines.empty()) width = std::max(width, 1800);
    Canvas c;
    c.s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!c.s) return std::string("cannot make the canvas: ") + SDL_GetError();
    c.fill(0, 0, width, height, 0xF4F1E8);

    auto open = [&](const SpecimenFont& sf, int px) -> TTF_Font* {
        auto h = std::make_unique<FontHandle>();
        // The font reads straight from sf.file, so those bytes must outlive it. The 1 hands the
        // stream to SDL_ttf to close.
        h->f = TTF_OpenFontRW(SDL_RWFromConstMem(sf.file.data(), static_cast<int>(sf.file.size())), 1, px);
        TTF_Font* f = h->f;
        keep.handles.push_back(std::move(h));
        return f;
    };
    TTF_Font* label = open(labelFont, labelFont.font->settings.em);
    if (!label) return std::string("cannot open the label font: ") + TTF_GetError();
    const SDL_Color ink{24, 20, 28, 255}, grey{120, 110, 120, 255}, red{150, 30, 40, 255};

    for (const auto& p : plans) {
        const FontSettings& s = p.sf->font->settings;
        // At em * scale pixels per em, one design pixel becomes a square of scale by scale screen
        // pixels.
        TTF_Font* big = open(*p.sf, s.em * scale);
        if (!big) return s.file + ": " + TTF_GetError();
        const int lineH = (s.ascent + s.descent + s.lineGap) * scale;
        int y = p.top;
        drawText(c, big, s.family + "  (" + s.file + ", " + std::to_string(p.sf->font->glyphs.size()) +
                             " characters, shown at " + std::to_string(s.em * scale) + " px)",
                 kMargin, y, red);
        y += lineH * 2;
        int i = 0;
        for (const auto& [cp, gp] : shown(*p.sf)) {
            const PixelGlyph& g = *gp;
            const int col = i % kColumns, row = i / kColumns;
            // Only the first cell of a row is labelled, with the code point it holds.
            if (col == 0) drawText(c, label, codeName(cp), kMargin, y + row * p.cellH + (s.ascent - s.capHeight) * scale, grey);
            const int cx = kMargin + labelWidth + col * p.cellW + scale, cy = y + row * p.cellH + scale;
            // The advance box and the baseline.
            c.fill(cx, cy, g.advance * scale, (s.ascent + s.descent) * scale, (row + col) % 2 ? 0xE4DED0 : 0xDDE3E8);
            // The minimum of 1 keeps the line visible for a glyph with no advance, and at scale 1,
            // where scale / 2 is 0.
            c.fill(cx, cy + s.ascent * scale, std::max(1, g.advance * scale), std::max(1, scale / 2), 0xC0A0A0);
            drawText(c, big, encodeUtf8(cp), cx, cy, ink);
            ++i;
        }
        y += p.rows * p.cellH + kMargin;
        for (size_t k = 0; k < sampleCount; ++k) {
            drawText(c, big, samples[k], kMargin, y, ink);
            y += lineH;
        }
    }
    std::string err;
    // The message is copied into err before the clean-up calls, which might replace SDL's stored
    // error.
    if (IMG_SavePNG(c.s, pngPath.c_str()) != 0) err = std::string("cannot write ") + pngPath + ": " + IMG_GetError();
    // Fonts must be closed before TTF_Quit; left to the end of the function, their destructors
    // would run after it.
    keep.handles.clear();
    TTF_Quit();
    return err;
}

}  // namespace fontgen
