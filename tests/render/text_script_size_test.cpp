// Every script at the size of Latin on every element the game writes on (the dialogue box, item
// captions, choice rows, toasts, menu buttons), measured on the drawn glyphs; and the numbers and
// Latin words of an Arabic line drawn in its letters' design and size.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/text_fonts.h"
#include "engine/text_layout.h"
#include "engine/text_render.h"
#include "tests/render/ink_util.h"

namespace engine {
namespace {

// The screens the game is made for, as pixels a canvas unit: wide ones (800 x 480, 1138 x 640,
// 2340 x 1080) give a canvas 569 wide, narrow ones (960 x 640, 1024 x 768, 2048 x 1536) one 480
// wide.
const std::vector<double> kWide = {1.5, 2.0, 3.375}, kNarrow = {2.0, 2.134, 4.267}, kAll = {1.5, 2.0, 2.134, 3.375, 4.267};

// An element as the game builds it: its font size and box (height 0: one line without a box),
// and the screens it is shown on.
struct Element {
    const char* name;
    double size, width, height;
    const std::vector<double>* scales;
};

const Element kElements[] = {
    {"dialogue line", 15, 489, 70, &kWide},
    {"dialogue line on a narrow canvas", 14, 400, 70, &kNarrow},
    {"speaker label", 15, 489, 20, &kWide},
    {"choice row", 12, 469, 20, &kWide},
    {"choice row on a narrow canvas", 12, 380, 20, &kNarrow},
    {"item caption", 9, 51, 50, &kWide},
    {"item caption on a narrow canvas", 8, 43, 50, &kNarrow},
    {"toast", 10, 250, 20, &kAll},
    {"menu button", 16, 200, 0, &kAll},
};

TextOptions on(const Element& e, const std::string& text) {
    TextOptions o;
    o.text = text;
    o.font = "Minecraft";
    o.fontSize = e.size;
    o.width = e.width;
    o.height = e.height;
    o.align = TextAlign::Left;
    return o;
}

// The ink of the columns [x0, x1) of a raster: how far it reaches above the baseline, and how high
// it is from its top to its bottom, in pixels (faint edges left out).
struct Ink {
    int above = 0, span = 0;
    bool any = false;
};

Ink inkIn(const SDL_Surface* s, int baseline, int x0 = 0, int x1 = -1) {
    const testing::Ink k = testing::inkOf(s, 0, -1, x0, x1, 63);
    if (k.empty()) return {};
    return {baseline - k.y0, k.y1 - k.y0 + 1, true};
}

// The ink of a one-line text drawn on an element.
Ink drawn(const Element& e, const std::string& text, double scale) {
    TextOptions o = on(e, text);
    text::Layout l = text::layout(o, scale);
    text::Raster r = text::rasterize(o, scale);
    if (!r.surface || l.lines.size() != 1) return {};
    Ink k = inkIn(r.surface, l.ascent);
    SDL_FreeSurface(r.surface);
    return k;
}

// Within a small tolerance: an eighth, and a pixel for the rounding of small sizes (the Devanagari
// headline stands an eighth below the capital by its design, Chinese characters a tenth above).
void expectSameHeight(int got, int reference, const std::string& what) {
    const double slack = 1 + 0.125 * reference;
    EXPECT_NEAR(got, reference, slack) << what << ": " << got << " pixels high against " << reference;
}

// Each script's tall letters against the Latin capital: Greek and Cyrillic capitals, the Arabic
// alef and lam, the Devanagari headline. Chinese and Korean characters fill the line's body, so
// they stand against Latin from the capital's top to the descender's foot.
struct Sample {
    const char* script;
    const char* text;
    bool wholeBody;
};

const Sample kSamples[] = {
    {"Greek", "Η", false},       {"Cyrillic", "Н", false}, {"Arabic", "ا", false},  {"Arabic", "لا", false},
    {"Devanagari", "क", false}, {"Chinese", "中", true},  {"Korean", "한", true},
};

TEST(TextScriptSize, EachScriptStandsAsTallAsLatinOnEveryElement) {
    for (const Element& e : kElements)
        for (double scale : *e.scales) {
            const Ink capital = drawn(e, "H", scale), body = drawn(e, "Hg", scale);
            ASSERT_TRUE(capital.any && body.any) << e.name;
            for (const Sample& s : kSamples) {
                const std::string what = std::string(s.script) + " \"" + s.text + "\" against Latin in the " + e.name +
                                         " at scale " + std::to_string(scale);
                const Ink k = drawn(e, s.text, scale);
                ASSERT_TRUE(k.any) << what;
                if (s.wholeBody)
                    expectSameHeight(k.span, body.span, what);
                else
                    expectSameHeight(k.above, capital.above, what);
            }
        }
}

// An Arabic line with a year, as line 5 of the Arabic table has, and a name typed in Latin letters,
// as the reception's line fills in what the player typed.
TEST(TextScriptSize, NumbersAndLatinWordsInAnArabicLineMatchItsLetters) {
    const std::string line = "لم يدخله أحد منذ 1962. اسمي Tom، أهلًا";
    for (const Element& e : kElements) {
        for (double scale : *e.scales) {
            SCOPED_TRACE(std::string(e.name) + " at scale " + std::to_string(scale));
            TextOptions o = on(e, line);
            o.width = 0;  // on one line, at the element's size
            o.height = 0;
            text::Layout l = text::layout(o, scale);
            ASSERT_EQ(l.lines.size(), 1u);
            const text::Run *arabic = nullptr, *year = nullptr, *name = nullptr;
            for (const auto& run : l.lines[0].runs) {
                if (run.utf8.find("1962") != std::string::npos) year = &run;
                if (run.utf8.find("Tom") != std::string::npos) name = &run;
                if (run.utf8.find("لم") != std::string::npos) arabic = &run;
            }
            ASSERT_TRUE(arabic && year && name);
            // The year in the Arabic font, the name in its Latin partner, both at the letters' size.
            EXPECT_EQ(year->fontFile, arabic->fontFile);
            EXPECT_EQ(year->utf8.find_first_not_of("0123456789. "), std::string::npos) << year->utf8;
            EXPECT_FALSE(name->fontFile.empty());
            EXPECT_EQ(name->fontFile, text::latinPartner(arabic->fontFile));
            EXPECT_EQ(year->pixelSize, arabic->pixelSize);
            EXPECT_EQ(name->pixelSize, arabic->pixelSize);
            EXPECT_EQ(arabic->pixelSize, l.pixelSize);

            // Drawn: the digits and the name's capital stand as tall as an alef of the same size.
            const Ink alef = drawn(Element{e.name, e.size, 0, 0, e.scales}, "ا", scale);
            ASSERT_TRUE(alef.any);
            text::Raster r = text::rasterize(o, scale);
            ASSERT_NE(r.surface, nullptr);
            for (const text::Run* run : {year, name}) {
                const int x = l.lines[0].x + run->x;
                const Ink k = inkIn(r.surface, l.ascent, x, x + run->width);
                expectSameHeight(k.above, alef.above, "\"" + run->utf8 + "\" against the alef");
            }
            SDL_FreeSurface(r.surface);
        }
    }
}

TEST(TextScriptSize, ALatinLineKeepsItsNumbersInThePixelFont) {
    text::Layout l = text::layout(on(kElements[0], "Nobody has gone in since 1962."), 2);
    ASSERT_FALSE(l.lines.empty());
    for (const auto& run : l.lines[0].runs) EXPECT_NE(run.fontFile.find("brindle-pixel"), std::string::npos) << run.utf8;
}

}  // namespace
}  // namespace engine
