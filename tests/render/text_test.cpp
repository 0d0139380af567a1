// Text: measuring, wrapping, alignment, right-to-left lines, the scripts of the game's languages.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "engine/engine.h"
#include "engine/filter.h"
#include "engine/text_fonts.h"
#include "engine/text_layout.h"
#include "engine/text_render.h"
#include "render_test_util.h"

namespace engine {
namespace {

using namespace engine::testing;

// Checks text from measuring through layout and rasterising to the drawn frame. The opts helper
// builds the request; measureText answers in canvas units, text::layout gives the lines and their
// runs, and text::rasterize gives a surface whose alpha bytes are read back as ink. Most expected
// sizes are themselves measured by the engine, so a case compares two layouts rather than fixing a
// font's numbers. A surface from rasterize belongs to the test, which frees it after its last
// read. The fonts are state shared between tests, so the last test resets them before and after it
// swaps the font files.
TextOptions opts(const std::string& text, double width = 0, double height = 0, TextAlign align = TextAlign::Left,
                 double size = 16, const std::string& font = "Minecraft") {
    TextOptions o;
    o.text = text;
    o.font = font;
    o.fontSize = size;
    o.width = width;
    o.height = height;
    o.align = align;
    return o;
}

// No box is given, because a box would answer with its own width instead of the text's.
double widthOf(const std::string& s, double size = 16) { return measureText(opts(s, 0, 0, TextAlign::Left, size)).width; }
// The height of a single line, the unit in which the tests below count lines.
double lineHeight(double size = 16) { return measureText(opts("A", 0, 0, TextAlign::Left, size)).height; }

// At the default scale of 1 a pixel is a canvas unit, so widths from widthOf can serve directly as
// box widths.
std::vector<std::string> lines(const TextOptions& o, double scale = 1) {
    std::vector<std::string> out;
    for (const auto& l : text::layout(o, scale).lines) out.push_back(l.text);
    return out;
}

// ---- Measuring -----------------------------------------------------------------------------------

TEST(TextMeasure, WidthGrowsWithTheText) {
    double two = widthOf("AA"), four = widthOf("AAAA");
    EXPECT_GT(two, 0);
    EXPECT_NEAR(four, 2 * two, 1);
    // Twice the size is not exactly twice the width, since advances round to whole pixels at each
    // size; 1.8 leaves room for that.
    EXPECT_GT(widthOf("AA", 32), widthOf("AA", 16) * 1.8);
    EXPECT_GT(lineHeight(), 0);
}

TEST(TextMeasure, EmptyTextIsOneEmptyLine) {
    TextExtent e = measureText(opts(""));
    EXPECT_EQ(e.width, 0);
    EXPECT_EQ(e.height, lineHeight());
}

TEST(TextMeasure, EachLineBreakStartsALine) {
    double h = lineHeight();
    EXPECT_EQ(measureText(opts("A\nB\nC")).height, 3 * h);
    // A carriage return with its line feed is one break, so this is two lines and not three.
    EXPECT_EQ(measureText(opts("A\r\nB")).height, 2 * h);
    // A break at the very end opens an empty last line, which counts in the height.
    EXPECT_EQ(measureText(opts("A\n")).height, 2 * h);
    EXPECT_EQ(measureText(opts("A\n\nB")).height, 3 * h);
    // The widest line gives the width.
    EXPECT_NEAR(measureText(opts("AA\nAAAA\nA")).width, widthOf("AAAA"), 0.01);
}

TEST(TextMeasure, ControlCharactersTakeNoRoom) {
    EXPECT_EQ(widthOf("a\tb"), widthOf("a b"));
    // The literal is split because a hex escape takes every hex digit after it: joined, the letter
    // b would become part of the escape.
    EXPECT_EQ(widthOf("a\x01\x1b" "b\x7f"), widthOf("ab"));
    // A carriage return alone is dropped like the other control characters and starts no line.
    EXPECT_EQ(measureText(opts("a\rb")).height, lineHeight());
}

TEST(TextMeasure, ABoxGivesTheSize) {
    TextExtent both = measureText(opts("short", 100, 50));
    EXPECT_EQ(both.width, 100);
    EXPECT_EQ(both.height, 50);
    // With height 0 only the width comes from the box; the height still follows the two lines.
    TextExtent wide = measureText(opts("one\ntwo", 100, 0));
    EXPECT_EQ(wide.width, 100);
    EXPECT_EQ(wide.height, 2 * lineHeight());
}

TEST(TextMeasure, OddSizesAndBadTextDoNotFail) {
    // Sizes of zero and below have no meaningful width, so the only demand is that the result is
    // not negative.
    EXPECT_GE(measureText(opts("abc", 0, 0, TextAlign::Left, 0)).width, 0);
    EXPECT_GE(measureText(opts("abc", 0, 0, TextAlign::Left, -5)).width, 0);
    // 0xFF and 0xFE never occur in UTF-8 and 0xC3 lacks its second byte, yet the letters between
    // them must still be measured. The split keeps "abc" from being read as hex digits of the
    // escape.
    EXPECT_GT(measureText(opts("\xff\xfe" "abc\xc3")).width, 0);  // malformed UTF-8
    EXPECT_GE(measureText(opts("abc", -10, -10)).width, 0);
}

// ---- Wrapping ------------------------------------------------------------------------------------

TEST(TextWrap, BreaksBetweenWordsWithinTheBox) {
    const std::string t = "aaa bbb ccc";
    double pair = widthOf("aaa bbb");
    // The box is exactly as wide as the first two words, so a line that just fits must not wrap.
    // The space at the break belongs to neither line.
    EXPECT_EQ(lines(opts(t, pair)), (std::vector<std::string>{"aaa bbb", "ccc"}));
    // One unit less and no two words fit together, so each takes a line of its own.
    EXPECT_EQ(lines(opts(t, pair - 1)), (std::vector<std::string>{"aaa", "bbb", "ccc"}));
    EXPECT_EQ(lines(opts(t, 1000)), (std::vector<std::string>{"aaa bbb ccc"}));
    EXPECT_EQ(lines(opts(t, 0)), (std::vector<std::string>{"aaa bbb ccc"})) << "no box: no wrapping";
}

TEST(TextWrap, LineBreaksInTheTextStillCount) {
    EXPECT_EQ(lines(opts("aaa\nbbb ccc", 1000)), (std::vector<std::string>{"aaa", "bbb ccc"}));
    // Two breaks in a row keep the empty line between them, also when the text is wrapped to a
    // box.
    EXPECT_EQ(lines(opts("aaa\n\nbbb", 1000)), (std::vector<std::string>{"aaa", "", "bbb"}));
}

TEST(TextWrap, AWordWiderThanTheBoxIsCutBetweenLetters) {
    double box = widthOf("abc");
    auto ls = lines(opts("abcdefghij", box));
    ASSERT_GE(ls.size(), 3u);
    std::string joined;
    for (const auto& l : ls) {
        EXPECT_LE(widthOf(l), box + 0.01) << l;
        EXPECT_FALSE(l.empty());
        joined += l;
    }
    // Joined again, the pieces give the word back: the cuts lose no letter, repeat none and add no
    // hyphen.
    EXPECT_EQ(joined, "abcdefghij");
}

TEST(TextWrap, ChineseBreaksBetweenCharactersButNotBeforeACommaOrStop) {
    // Cutting after every third character would give 這是一, then 個測試, and the comma would open the
    // third line. The layout has to break earlier so that a character goes down with the comma.
    double three = widthOf("這是一");
    auto ls = lines(opts("這是一個測試，好嗎。", three));
    ASSERT_GE(ls.size(), 3u);
    for (const auto& l : ls) {
        EXPECT_LE(widthOf(l), three + 0.01) << l;
        // Searching backwards from position 0 can match only at the start of the line, so a result
        // of 0 means the line begins with the comma.
        EXPECT_NE(l.rfind("，", 0), 0u) << "a line never starts with a comma";
        EXPECT_NE(l.rfind("。", 0), 0u);
    }
    EXPECT_EQ(ls[0], "這是一");
}

TEST(TextWrap, KoreanKeepsItsWordsWhole) {
    double word = widthOf("안녕하세요");
    // The extra unit leaves room for the first word but not for a space and the second one.
    EXPECT_EQ(lines(opts("안녕하세요 세계", word + 1)), (std::vector<std::string>{"안녕하세요", "세계"}));
}

TEST(TextWrap, DevanagariVowelSignsStayWithTheirLetter) {
    // Cut inside a long word: no line may start with a vowel sign or follow a virama.
    auto ls = lines(opts("क्षत्रियनमस्तेदुनिया", widthOf("क्ष")));
    for (const auto& l : ls) {
        ASSERT_FALSE(l.empty());
        // Plain char may be signed, and a negative value would never equal 0xE0 below.
        auto first = static_cast<unsigned char>(l[0]);
        if (first == 0xE0 && l.size() >= 3) {
            // Joins the payload bits of a three-byte UTF-8 character: the bytes E0 A4 BE give 0x24
            // << 6 | 0x3E = 0x93E, the vowel sign aa. The masks also drop the sign bits of a
            // signed char.
            char32_t cp = ((l[0] & 0x0F) << 12) | ((l[1] & 0x3F) << 6) | (l[2] & 0x3F);
            // The first range runs from the vowel signs to the virama at 0x94D, the second holds
            // the nasal and breath signs; all of them attach to the letter before.
            EXPECT_FALSE((cp >= 0x93E && cp <= 0x94D) || (cp >= 0x900 && cp <= 0x903)) << l;
        }
    }
}

// ---- Alignment and clipping ---------------------------------------------------------------------

TEST(TextAlignment, LeftCentreAndRightInTheBox) {
    double w = widthOf("abc");
    struct Case {
        TextAlign align;
        double x;
    } cases[] = {{TextAlign::Left, 0}, {TextAlign::Center, (200 - w) / 2}, {TextAlign::Right, 200 - w}};
    for (const auto& c : cases) {
        auto l = text::layout(opts("abc", 200, 0, c.align), 1);
        ASSERT_EQ(l.lines.size(), 1u);
        // One pixel of tolerance, as a centred line can fall on half a pixel.
        EXPECT_NEAR(l.lines[0].x, c.x, 1) << static_cast<int>(c.align);
        // Spaces where the line ends do not push it.
        auto sp = text::layout(opts("abc   ", 200, 0, c.align), 1);
        // If the three trailing spaces counted, the centred and the right-aligned line would start
        // further left.
        EXPECT_NEAR(sp.lines[0].x, c.x, 1) << static_cast<int>(c.align);
    }
}

TEST(TextAlignment, LinesOfATextWithoutABoxAlignOnTheWidest) {
    auto l = text::layout(opts("a\nabcde", 0, 0, TextAlign::Right), 1);
    ASSERT_EQ(l.lines.size(), 2u);
    // Without a box the widest line stands in for it: it starts at 0 and the shorter line ends
    // where it ends.
    EXPECT_EQ(l.lines[0].x + l.lines[0].width, l.lines[1].x + l.lines[1].width);
    EXPECT_EQ(l.lines[1].x, 0);
}

TEST(TextClip, LinesPastTheBoxAreCut) {
    double h = lineHeight();
    // Room for one and a half of the three lines, so the box cuts through the second and leaves
    // out the third.
    TextOptions o = opts("one\ntwo\nthree", 100, h * 1.5);
    text::Raster r = text::rasterize(o, 1);
    ASSERT_NE(r.surface, nullptr);
    EXPECT_EQ(r.surface->w, 100);
    // The surface has whole rows while the raster's height keeps its fraction: 22.5 units at scale
    // 1 would be 23 rows.
    EXPECT_EQ(r.surface->h, static_cast<int>(std::lround(h * 1.5)));
    EXPECT_EQ(r.height, h * 1.5);
    SDL_FreeSurface(r.surface);
    EXPECT_EQ(measureText(o).height, h * 1.5);
}

// ---- Rasterising ---------------------------------------------------------------------------------

int inkColumns(SDL_Surface* s, int& first, int& last) {
    // Start values that any inked column replaces. Without ink they stay, and the result is not
    // positive: a surface 10 wide returns -1 - 10 + 1 = -10.
    first = s->w, last = -1;
    for (int x = 0; x < s->w; ++x)
        for (int y = 0; y < s->h; ++y)
            if (static_cast<const uint8_t*>(s->pixels)[y * s->pitch + x * 4 + 3] > 0) {
                first = std::min(first, x);
                last = std::max(last, x);
                // One inked pixel settles the column, so the rest of it is skipped.
                break;
            }
    // The span from the first inked column to the last, with the gaps between letters counted in.
    return last - first + 1;
}

TEST(TextRaster, RasterisedAtTheWindowScaleAndSizedInCanvasUnits) {
    TextOptions o = opts("Brindle", 0, 0, TextAlign::Left, 12);
    text::Raster one = text::rasterize(o, 1), three = text::rasterize(o, 3);
    ASSERT_NE(one.surface, nullptr);
    ASSERT_NE(three.surface, nullptr);
    // The pixel size is the font size times the scale: 12 * 3.
    EXPECT_EQ(text::layout(o, 3).pixelSize, 36);
    // Glyph advances round to whole pixels at each size: a few percent apart.
    EXPECT_NEAR(three.surface->w, 3 * one.surface->w, 0.06 * 3 * one.surface->w);
    EXPECT_NEAR(three.surface->h, 3 * one.surface->h, 3);
    EXPECT_NEAR(three.width, one.width, 0.06 * one.width);
    // The raster's width is the surface's divided by the scale, so the text keeps its place on the
    // canvas at whatever scale it was drawn.
    EXPECT_NEAR(three.width * 3, three.surface->w, 0.01);
    // White glyphs on transparent: the fill colour tints them.
    const auto* p = static_cast<const uint8_t*>(three.surface->pixels);
    // A sample of every seventh pixel, transparent ones included: the colour has to be white there
    // too. The index counts straight through the surface and so relies on rows without padding.
    for (int i = 0; i < three.surface->w * three.surface->h; i += 7) {
        EXPECT_EQ(p[i * 4], 255);
        EXPECT_EQ(p[i * 4 + 1], 255);
    }
    SDL_FreeSurface(one.surface);
    SDL_FreeSurface(three.surface);
}

TEST(TextRaster, PixelFontsHaveHardEdgesBetweenTheirExactSizes) {
    // Collects the distinct alpha values of a raster. No surface gives an empty set, which has to
    // be ruled out before the loop below, or that loop would check nothing.
    auto alphas = [](const TextOptions& o, double scale) {
        std::set<int> seen;
        text::Raster r = text::rasterize(o, scale);
        if (!r.surface) return seen;
        const auto* p = static_cast<const uint8_t*>(r.surface->pixels);
        for (int y = 0; y < r.surface->h; ++y)
            for (int x = 0; x < r.surface->w; ++x) seen.insert(p[y * r.surface->pitch + x * 4 + 3]);
        SDL_FreeSurface(r.surface);
        return seen;
    };
    // 16 * 1.37 asks for 21.92 pixels, a size between whole ones, where smoothing would show as
    // alphas between 0 and 255.
    auto pixel = alphas(opts("Hello, HI", 0, 0, TextAlign::Left, 16), 1.37);
    ASSERT_FALSE(pixel.empty());
    for (int a : pixel) EXPECT_TRUE(a == 0 || a == 255) << "alpha " << a;
    // The Devanagari font is smooth: its edges are blended.
    auto deva = alphas(opts("नमस्ते", 0, 0, TextAlign::Left, 16), 1.37);
    EXPECT_TRUE(std::any_of(deva.begin(), deva.end(), [](int a) { return a > 0 && a < 255; }));
}

TEST(TextRaster, NothingToDrawGivesNoSurface) {
    EXPECT_EQ(text::rasterize(opts(""), 1).surface, nullptr);
    // This text has two lines and a height, but spaces leave no ink, so callers have to expect a
    // null surface for it as well.
    EXPECT_EQ(text::rasterize(opts("   \n "), 1).surface, nullptr);
}

// ---- Right to left ---------------------------------------------------------------------------------

TEST(TextBidi, ArabicRunsRightToLeft) {
    auto l = text::layout(opts("مرحبا"), 1);
    ASSERT_EQ(l.lines.size(), 1u);
    ASSERT_EQ(l.lines[0].runs.size(), 1u);
    EXPECT_TRUE(l.lines[0].runs[0].rtl);
    EXPECT_EQ(l.lines[0].runs[0].script, "Arab");
}

TEST(TextBidi, TheFirstArabicLetterIsDrawnAtTheRight) {
    // Alef stands tall; beh sits low. In "ا ببب" the alef comes first, so its ink (the topmost)
    // must lie at the right end of the line.
    text::Raster r = text::rasterize(opts("ا ببب", 0, 0, TextAlign::Left, 32), 1);
    ASSERT_NE(r.surface, nullptr);
    SDL_Surface* s = r.surface;
    int topX = -1;
    // Goes down row by row for the topmost solid pixel. The break leaves only the inner loop; the
    // test on topX ends the outer one.
    for (int y = 0; y < s->h && topX < 0; ++y)
        for (int x = 0; x < s->w; ++x)
            if (static_cast<const uint8_t*>(s->pixels)[y * s->pitch + x * 4 + 3] > 128) {
                topX = x;
                break;
            }
    ASSERT_GE(topX, 0);
    int first, last;
    inkColumns(s, first, last);
    // The alef must lie in the last quarter of the ink: for ink from 10 to 50, right of 10 + 40 *
    // 3 / 4 = 40.
    EXPECT_GT(topX, first + (last - first) * 3 / 4) << "the alef's ink at x " << topX << " of " << first << ".." << last;
    SDL_FreeSurface(s);
}

TEST(TextBidi, MixedLinesKeepEachRunsDirection) {
    // A line that starts in Latin reads left to right; the Arabic word sits between.
    auto ltr = text::layout(opts("abc مرحبا def"), 1).lines.at(0);
    ASSERT_GE(ltr.runs.size(), 3u);
    // Runs are listed as they stand on the line, from left to right. The texts are searched rather
    // than compared, since a run may also hold the space beside its word.
    EXPECT_NE(ltr.runs.front().utf8.find("abc"), std::string::npos);
    EXPECT_NE(ltr.runs.back().utf8.find("def"), std::string::npos);
    bool arabicInside = false;
    // Looks only at the runs between the first and the last, for the Arabic word must have Latin
    // on both sides.
    for (size_t i = 1; i + 1 < ltr.runs.size(); ++i)
        if (ltr.runs[i].rtl && ltr.runs[i].utf8.find("مرحبا") != std::string::npos) arabicInside = true;
    EXPECT_TRUE(arabicInside);

    // A line that starts in Arabic reads right to left: the Latin word it ends with is at the left.
    auto rtl = text::layout(opts("مرحبا abc"), 1).lines.at(0);
    ASSERT_GE(rtl.runs.size(), 2u);
    EXPECT_NE(rtl.runs.front().utf8.find("abc"), std::string::npos);
    EXPECT_FALSE(rtl.runs.front().rtl);
    EXPECT_TRUE(rtl.runs.back().rtl);
    EXPECT_GT(rtl.runs.back().x, rtl.runs.front().x);
    // Runs are laid side by side, left to right.
    int x = 0;
    // Each run must start where the one before ends: widths of 30 and 50 put the runs at 0 and 30.
    for (const auto& run : rtl.runs) {
        EXPECT_EQ(run.x, x);
        x += run.width;
    }
}

TEST(TextBidi, NumbersInArabicReadLeftToRight) {
    // The line is copied, because the layout it comes from is a temporary that ends with this
    // statement.
    auto line = text::layout(opts("العدد 123"), 1).lines.at(0);
    // Proves that a run with the digits was found; without it the loop could pass with nothing
    // checked.
    bool digits = false;
    for (const auto& run : line.runs)
        if (run.utf8.find("123") != std::string::npos) {
            digits = true;
            EXPECT_FALSE(run.rtl);
        }
    EXPECT_TRUE(digits);
}

// ---- The game's scripts --------------------------------------------------------------------------

struct ScriptCase {
    // Also becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* language;
    const char* line;
    const char* script;  // the script tag its runs are shaped with
};

class Scripts : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(Scripts, EveryGlyphIsThereInEveryGameFont) {
    const ScriptCase c = GetParam();
    for (const char* font : {"Minecraft", "MinecraftTimer", "MinecraftCimitero", "system"}) {
        auto missing = missingGlyphs(font, c.line);
        EXPECT_TRUE(missing.empty()) << c.language << " in " << font << ": first missing U+" << std::hex
                                     << (missing.empty() ? 0u : static_cast<unsigned>(missing[0]));
    }
    auto l = text::layout(opts(c.line), 1);
    ASSERT_EQ(l.lines.size(), 1u);
    // One run with the expected tag is enough; other runs of the line may carry another.
    bool tagged = false;
    for (const auto& run : l.lines[0].runs) {
        if (run.script == c.script) tagged = true;
        EXPECT_FALSE(run.fontFile.empty()) << c.language;
    }
    EXPECT_TRUE(tagged) << c.language << " is shaped as " << c.script;
    EXPECT_GT(l.lines[0].width, 0);
}

// The last argument names each case after its language, as in
// Languages/Scripts.EveryGlyphIsThereInEveryGameFont/English. The symbols have no script of their
// own and are expected under the Latin tag.
INSTANTIATE_TEST_SUITE_P(
    Languages, Scripts,
    ::testing::Values(ScriptCase{"English", "The quick brown fox, 12:45!", "Latn"},
                      ScriptCase{"Czech", "Příliš žluťoučký kůň úpěl ďábelské ódy", "Latn"},
                      ScriptCase{"Turkish", "Çığ düştü, şoför ağladı: İstanbul", "Latn"},
                      ScriptCase{"Azerbaijani", "Əlifba ğ ş ç ı ö ü", "Latn"},
                      ScriptCase{"Polish", "Zażółć gęślą jaźń", "Latn"},
                      ScriptCase{"Greek", "Γειά σου κόσμε, ψυχή", "Grek"},
                      ScriptCase{"Russian", "Съешь же ещё этих булок", "Cyrl"},
                      ScriptCase{"Ukrainian", "Їжак ґава єнот і", "Cyrl"},
                      ScriptCase{"Arabic", "مرحبا بالعالم، كيف حالك؟", "Arab"},
                      ScriptCase{"Hindi", "नमस्ते दुनिया, क्षत्रिय।", "Deva"},
                      ScriptCase{"Korean", "안녕하세요 세계", "Hang"},
                      ScriptCase{"Chinese", "繁體中文：這是測試。", "Hani"},
                      ScriptCase{"Vietnamese", "Tiếng Việt có dấu: ắ ặ ễ ộ ừ ỹ đ", "Latn"},
                      ScriptCase{"Symbols", "\u26E7 \u2729 \u2026 \u00AB\u00BB", "Latn"}),
    [](const auto& info) { return std::string(info.param.language); });

TEST(TextFonts, DevanagariIsShapedWithItsOwnFont) {
    auto l = text::layout(opts("नमस्ते abc"), 1);
    ASSERT_FALSE(l.lines.empty());
    bool deva = false;
    // A run that is neither Devanagari nor the Latin word, such as a lone space, may use either
    // font.
    for (const auto& run : l.lines[0].runs) {
        if (run.script == "Deva") {
            deva = true;
            EXPECT_NE(run.fontFile.find("Devanagari"), std::string::npos) << run.fontFile;
        } else if (run.utf8.find("abc") != std::string::npos) {
            EXPECT_EQ(run.fontFile.find("Devanagari"), std::string::npos) << "Latin keeps the pixel fonts";
        }
    }
    EXPECT_TRUE(deva);
}

TEST(TextFonts, ArabicIsShapedWithAFontThatJoinsItsLetters) {
    // Unifont has no joining forms: an Arabic word must go to the Arabic font, Latin must not.
    auto l = text::layout(opts("\u0627\u0644\u0628\u064A\u062A abc"), 1);
    ASSERT_FALSE(l.lines.empty());
    bool arab = false;
    for (const auto& run : l.lines[0].runs) {
        if (run.script == "Arab") {
            arab = true;
            EXPECT_TRUE(run.rtl);
            EXPECT_NE(run.fontFile.find("Arabic"), std::string::npos) << run.fontFile;
        } else if (run.utf8.find("abc") != std::string::npos) {
            EXPECT_EQ(run.fontFile.find("Arabic"), std::string::npos) << "Latin keeps the pixel fonts";
        }
    }
    EXPECT_TRUE(arab);
}

TEST(TextFonts, MissingGlyphsListsEachAbsentCodePointOnce) {
    // U+10FFFD is a private-use code point, put in twice to show that it is listed once. The line
    // break and the zero-width joiner have no glyph to miss and must not be listed. The \U escape
    // takes exactly eight digits, so the b after it stays a letter.
    std::string s = "a\U0010FFFDb\U0010FFFD\n\u200D";
    auto missing = missingGlyphs("Minecraft", s);
    EXPECT_EQ(missing, (std::vector<char32_t>{0x10FFFD}));
}

TEST(TextFonts, EveryStackEndsWithUnifont) {
    for (const char* name : {"Minecraft", "MinecraftTimer", "MinecraftCimitero", "system", "NoSuchFont"}) {
        auto files = fontFilesFor(name);
        auto uni = std::find_if(files.begin(), files.end(),
                                [](const std::string& f) { return f.find("unifont.otf") != std::string::npos; });
        auto upper = std::find_if(files.begin(), files.end(),
                                  [](const std::string& f) { return f.find("unifont_upper.otf") != std::string::npos; });
        ASSERT_NE(uni, files.end()) << name;
        ASSERT_NE(upper, files.end()) << name;
        // Both iterators point into the same list, so this compares places: the basic Unifont is
        // tried before the upper one.
        EXPECT_LT(uni, upper) << name;
        for (auto it = files.begin(); it != uni; ++it)
            EXPECT_NE(it->find("brindle-"), std::string::npos) << name << ": only our own fonts come before Unifont";
    }
    // Together with the loop above this means that the system stack starts with Unifont itself.
    for (const auto& f : fontFilesFor("system")) EXPECT_EQ(f.find("brindle-"), std::string::npos);
    // An unknown name is no error: it gets the stack of the default font.
    EXPECT_EQ(fontFilesFor("NoSuchFont"), fontFilesFor("Minecraft"));
}

// ---- Drawn ---------------------------------------------------------------------------------------

class TextFrame : public FrameTest {
protected:
    // Anchored at its top left corner and placed at (3, 4), so that the drawn box runs from there
    // to (3 + width, 4 + height). The object is returned so that a test can change it before or
    // between draws.
    std::shared_ptr<TextObject> text(const std::string& s) {
        auto t = std::make_shared<TextObject>(opts(s));
        t->anchorX = 0;
        t->anchorY = 0;
        t->x = 3;
        t->y = 4;
        root->insert(t);
        return t;
    }
    // Pixels that are not black, and whether each lies in the box.
    int ink(Rgb& brightest, bool& allInBox, double bx0, double by0, double bx1, double by1) {
        int n = 0;
        int best = -1;
        // Stays true when nothing is drawn, so a caller has to check the returned count as well.
        // The brightest colour is likewise left as it was.
        allInBox = true;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                Rgb c = at(x, y);
                if (c == kBlack) continue;
                ++n;
                // Brightness is the plain sum of the channels; the comma keeps both assignments
                // under the one condition.
                if (c[0] + c[1] + c[2] > best) best = c[0] + c[1] + c[2], brightest = c;
                // The right and bottom edges lie outside the box, as x1 and y1 are one past its
                // last pixel.
                if (x < bx0 || y < by0 || x >= bx1 || y >= by1) allInBox = false;
            }
        return n;
    }
};

TEST_F(TextFrame, DrawsInItsFillColourWithinItsBox) {
    auto t = text("HI");
    t->setFillColor(1, 0, 0);
    draw();
    Rgb brightest{};
    bool inBox = false;
    int n = ink(brightest, inBox, 3, 4, 3 + t->width(), 4 + t->height());
    EXPECT_GT(n, 5);
    EXPECT_TRUE(inBox);
    EXPECT_GT(brightest[0], 200);
    // The white glyphs are multiplied by the fill colour, so pure red leaves no green or blue, not
    // even at blended edges.
    EXPECT_EQ(brightest[1], 0);
    EXPECT_EQ(brightest[2], 0);
}

// 0xC3 opens a two-byte character whose second byte is not there.
TEST_F(TextFrame, TextCutInTheMiddleOfACharacterStillDraws) {
    // A typed name cut to a number of bytes can end inside a multi-byte character.
    auto t = text("Zo\xc3");
    draw();
    Rgb b{};
    bool in = false;
    // The box is the whole frame here, so only the count of pixels matters.
    EXPECT_GT(ink(b, in, 0, 0, kW, kH), 5);
    EXPECT_GT(t->width(), 0);
}

TEST_F(TextFrame, ANewTextIsDrawnAgain) {
    auto t = text("I");
    draw();
    Rgb b{};
    bool in = false;
    int before = ink(b, in, 0, 0, kW, kH);
    t->setText("WWW");
    draw();
    int after = ink(b, in, 0, 0, kW, kH);
    // Three wide letters against one thin one: an image kept from the first draw would leave the
    // count unchanged.
    EXPECT_GT(after, before * 2);
    t->setText("");
    draw();
    // An empty text must also clear what was drawn before it.
    EXPECT_EQ(ink(b, in, 0, 0, kW, kH), 0);
}

TEST_F(TextFrame, FilterAndAlphaApplyToText) {
    auto t = text("HI");
    t->setFillColor(1, 0, 0);
    t->setFilter(makeFilter(FilterKind::Grayscale));
    draw();
    Rgb b{};
    bool in = false;
    ink(b, in, 0, 0, kW, kH);
    // Pure red turned to grey lands near 54, in line with red's usual luminance weight: 0.2126 *
    // 255 = 54.2.
    EXPECT_NEAR(b[0], 54, 2);
    EXPECT_EQ(b[0], b[1]);
    // Filter and colour are put back first, so that the alpha alone dims the white text.
    t->setFilter(nullptr);
    t->setFillColor(1, 1, 1);
    t->alpha = 0.5;
    draw();
    ink(b, in, 0, 0, kW, kH);
    // Half of 255 is 127.5; the rest is room for rounding.
    EXPECT_LE(b[0], 129);
}

TEST_F(TextFrame, TurnedTextStaysInItsTurnedBox) {
    auto t = text("HI");
    // Anchored at the middle, the text turns about (20, 15) and its centre stays there.
    t->anchorX = t->anchorY = 0.5;
    t->x = 20;
    t->y = 15;
    t->rotation = 90;
    draw();
    Rgb b{};
    bool inBox = false;
    double w = t->width(), h = t->height();
    // A quarter turn swaps the sides, so half the height goes across and half the width goes down,
    // with a pixel to spare. A text 20 by 16 would have to stay within x 11 to 29 and y 4 to 26.
    int n = ink(b, inBox, 20 - h / 2 - 1, 15 - w / 2 - 1, 20 + h / 2 + 1, 15 + w / 2 + 1);
    EXPECT_GT(n, 5);
    EXPECT_TRUE(inBox);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Our own font files missing or damaged: the texts fall back on the shared fonts and still show,
// and the console says each once, however often the texts are laid out.
TEST(TextFonts, MissingOrDamagedOwnFontsFallBackWithOneConsoleLineEach) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "fonts");
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the engine starts.
    std::ofstream(dir.path() / "fonts" / "brindle-pixel.ttf") << "not a font at all";
    // Fonts loaded by earlier tests would hide the bad files, so they are dropped before the
    // engine is made.
    text::resetFonts();
    Options o;
    o.headless = true;
    o.silent = true;
    o.resourceDir = dir.path().string();
    o.dataDir = (dir.path() / "data").string();
    Engine e(o);
    // This font asks for both of our files, so a single text meets the damaged one and the absent
    // one.
    TextOptions t = opts("Hello", 0, 0, TextAlign::Left, 16, "MinecraftTimer");
    // Several rounds, because a complaint repeated at each layout would show only from the second
    // one on.
    for (int i = 0; i < 3; ++i) {
        EXPECT_GT(measureText(t).width, 0);
        text::Raster r = text::rasterize(t, 1);
        ASSERT_NE(r.surface, nullptr);
        SDL_FreeSurface(r.surface);
    }
    auto count = [&](const std::string& what) {
        return std::count_if(e.consoleLines().begin(), e.consoleLines().end(),
                             [&](const std::string& l) { return l.find(what) != std::string::npos; });
    };
    EXPECT_EQ(count("brindle-pixel.ttf"), 1);  // there, but no font
    EXPECT_EQ(count("brindle-timer.ttf"), 1);  // not there
    // The absent file is also listed among the missing assets, by its path below the resource
    // folder.
    EXPECT_NE(std::find(e.missingAssets().begin(), e.missingAssets().end(), "fonts/brindle-timer.ttf"),
              e.missingAssets().end());
    // The next test must load its fonts afresh and not go on with the fallbacks found here.
    text::resetFonts();
}

}  // namespace
}  // namespace engine
