// Right-to-left paragraphs: their alignment, what is measured against what is drawn, the height of
// their lines, also in boxes made for the pixel fonts; and the other scripts' layouts as they were.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/text_layout.h"
#include "engine/text_render.h"
#include "tests/render/ink_util.h"

namespace engine {
namespace {

TextOptions opts(const std::string& text, double width, double height, TextAlign align, double size = 15) {
    TextOptions o;
    o.text = text;
    o.font = "Minecraft";
    o.fontSize = size;
    o.width = width;
    o.height = height;
    o.align = align;
    return o;
}

// Lines of the game's Arabic table.
const char* const kWhereIsThis = "آسف! انفلتت سلسلة دراجتي. مرتين. إذن هذا هو المكان؟";
const char* const kInThisOrder = "حسنًا يا جونيور. نفس عميق. جد الآخرين، ثم جد طريق الخروج. بهذا الترتيب.";

using testing::Ink;
using testing::inkOf;

// ---- Alignment -----------------------------------------------------------------------------------

TEST(TextRtlAlign, ArabicParagraphsStartAtTheRightEdge) {
    // Left names the start edge: for a right-to-left paragraph, the right one (and Right the left).
    struct Case {
        TextAlign align;
        bool endsAtRight;  // every line's end at the box's right edge
        bool startsAtLeft;
    } cases[] = {{TextAlign::Left, true, false}, {TextAlign::Right, false, true}, {TextAlign::Center, false, false}};
    const double box = 200;
    for (double scale : {1.0, 2.0}) {
        for (const auto& c : cases) {
            text::Layout l = text::layout(opts(kInThisOrder, box, 0, c.align), scale);
            ASSERT_GE(l.lines.size(), 2u) << "the paragraph wraps";
            for (const auto& line : l.lines) {
                SCOPED_TRACE(line.text);
                EXPECT_TRUE(line.rtl);
                EXPECT_LE(line.width, l.boxWidth);
                if (c.endsAtRight) {
                    EXPECT_EQ(line.x + line.width, l.boxWidth);
                }
                if (c.startsAtLeft) {
                    EXPECT_EQ(line.x, 0);
                }
                if (c.align == TextAlign::Center) {
                    EXPECT_NEAR(line.x, (l.boxWidth - line.width) / 2.0, 1);
                }
            }
        }
    }
    // A Latin paragraph keeps Left at the left.
    text::Layout latin = text::layout(opts("one two three four five six seven", 60, 0, TextAlign::Left), 1);
    ASSERT_GE(latin.lines.size(), 2u);
    for (const auto& line : latin.lines) {
        EXPECT_FALSE(line.rtl);
        EXPECT_EQ(line.x, 0);
    }
}

TEST(TextRtlAlign, TheWrappedLinesInkEndsAtTheRightOfTheBox) {
    const int scale = 2;
    TextOptions o = opts(kInThisOrder, 200, 0, TextAlign::Left);
    text::Raster r = text::rasterize(o, scale);
    ASSERT_NE(r.surface, nullptr);
    text::Layout l = text::layout(o, scale);
    ASSERT_GE(l.lines.size(), 2u);
    for (const auto& line : l.lines) {
        Ink k = inkOf(r.surface, line.y, line.y + l.lineHeight);
        ASSERT_FALSE(k.empty()) << line.text;
        // The ink hugs the right edge (a glyph's side bearing away) and leaves the rest at the left.
        EXPECT_GE(k.x1, r.surface->w - 1 - 3 * scale) << line.text;
        EXPECT_GE(k.x0, line.x - 2 * scale) << line.text;
    }
    SDL_FreeSurface(r.surface);
}

// ---- Measured as drawn ----------------------------------------------------------------------------

struct Measured {
    const char* text;
    double scale;
};

void PrintTo(const Measured& m, std::ostream* os) { *os << m.text << " at " << m.scale; }

class TextRtlMeasure : public ::testing::TestWithParam<Measured> {};

// A line measured at some width fits a box of that width on one line, and its ink stays within
// the measured stretch of the box.
TEST_P(TextRtlMeasure, ALineThatFitsIsNotWrappedAndDrawsWithinItsWidth) {
    const Measured& m = GetParam();
    text::Layout free = text::layout(opts(m.text, 0, 0, TextAlign::Left), m.scale);
    ASSERT_EQ(free.lines.size(), 1u);
    const int measured = free.lines[0].width;
    ASSERT_GT(measured, 0);

    TextOptions boxed = opts(m.text, measured / m.scale, 0, TextAlign::Left);
    text::Layout l = text::layout(boxed, m.scale);
    ASSERT_EQ(l.boxWidth, measured);
    ASSERT_EQ(l.lines.size(), 1u) << "wrapped in a box as wide as the line: " << l.lines.back().text;
    EXPECT_EQ(l.lines[0].width, measured);

    text::Raster r = text::rasterize(boxed, m.scale);
    ASSERT_NE(r.surface, nullptr);
    Ink k = inkOf(r.surface);
    ASSERT_FALSE(k.empty());
    // Nothing cut at either edge: the ink reaches (nearly) both ends and does not touch past them.
    EXPECT_GE(k.x0, 0);
    EXPECT_LE(k.x0, static_cast<int>(2 * m.scale) + 1) << "the line's last letter is not at the left edge";
    EXPECT_GE(k.x1, measured - 1 - static_cast<int>(3 * m.scale));
    // A wider box shows the same ink, so none was clipped by the measured box.
    TextOptions wide = opts(m.text, (measured + 40 * m.scale) / m.scale, 0, TextAlign::Right);
    text::Raster rw = text::rasterize(wide, m.scale);
    ASSERT_NE(rw.surface, nullptr);
    Ink kw = inkOf(rw.surface);
    EXPECT_EQ(kw.x1 - kw.x0, k.x1 - k.x0) << "ink outside the measured box";
    SDL_FreeSurface(r.surface);
    SDL_FreeSurface(rw.surface);
}

INSTANTIATE_TEST_SUITE_P(Lines, TextRtlMeasure,
                         ::testing::Values(Measured{kWhereIsThis, 1}, Measured{kWhereIsThis, 2},
                                           Measured{kInThisOrder, 3.375},
                                           Measured{"مغرفة كبيرة جدًا. هذا لا يبشر بخير.", 1},
                                           Measured{"يجب أن أفعل شيئًا. لكن ماذا؟ إنها", 2},
                                           Measured{"هل هي خطة جيدة؟ أرجوك قل إنها", 2}));

TEST(TextRtlMeasure, WrappedArabicLinesStayWithinTheBox) {
    // Lines whose words, added up one by one, came out narrower than the drawn line.
    struct Case {
        const char* text;
        double box, size, scale;
    } cases[] = {
        {"كانت مجرد ملاءة. ملاءة طائرة تئنّ. أمر طبيعي تمامًا.", 180, 15, 1},
        {"المفاتيح! اليد تركتها أخيرًا. من وجدها فهي له.", 100, 15, 1},
        {"ها هو! قلت لكم إنه سيأتي. أنا لا أخطئ أبدًا. تقريبًا أبدًا.", 100, 15, 1},
        {"آآآه! أوه. إنه أنت. لا توجّه الضوء إلى وجهي، ظننتك شبحًا.", 80, 15, 2},
        {kInThisOrder, 120, 15, 2},
    };
    for (const auto& c : cases) {
        text::Layout l = text::layout(opts(c.text, c.box, 0, TextAlign::Left, c.size), c.scale);
        ASSERT_GE(l.lines.size(), 2u) << c.text;
        for (size_t i = 0; i < l.lines.size(); ++i) {
            const auto& line = l.lines[i];
            EXPECT_LE(line.width, l.boxWidth) << line.text;
            EXPECT_GE(line.x, 0) << line.text;
            // The line measured on its own, as drawn, is as wide as laid out.
            text::Layout alone = text::layout(opts(line.text, 0, 0, TextAlign::Left, c.size), c.scale);
            EXPECT_EQ(alone.lines.at(0).width, line.width) << line.text;
            if (i + 1 < l.lines.size()) {
                // The next line's first word would not have fitted.
                std::string next = l.lines[i + 1].text;
                std::string joined = line.text + " " + next.substr(0, next.find(' '));
                EXPECT_GT(text::layout(opts(joined, 0, 0, TextAlign::Left, c.size), c.scale).lines.at(0).width,
                          l.boxWidth)
                    << joined;
            }
        }
    }
}

// ---- Line height -----------------------------------------------------------------------------------

// One-line Arabic labels in boxes as high as the pixel font's line (the speaker label, the
// difficulty popup's choices, the options panel's values), at the size of Latin: their whole ink
// shows, the descenders of yeh and meem below the box and the marks above a first line's hamza too.
TEST(TextRtlHeight, AOneLineArabicLabelShowsAllItsInkInABoxOfThePixelFontsLine) {
    struct Case {
        const char* text;
        double size, boxW, boxH;
    } cases[] = {
        {"الوضع العادي", 14, 300, 20}, {"الوضع السهل", 14, 300, 20}, {"العربية", 15, 120, 20},
        {"جونيور:", 15, 489, 20},      {"تيمي:", 15, 489, 20},       {"توني:", 15, 489, 20},
        {"العب فصلًا", 16, 200, 20},    {"أُغلقت القضية", 13, 300, 20},
    };
    for (const auto& c : cases)
        for (double scale : {1.0, 2.0, 3.375}) {
            SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(scale));
            TextOptions boxed = opts(c.text, c.boxW, c.boxH, TextAlign::Left, c.size);
            text::Layout l = text::layout(boxed, scale);
            ASSERT_EQ(l.lines.size(), 1u);
            // The line keeps the pixel font's ascent or more, so it stands where a Latin label does.
            text::Layout latin = text::layout(opts("Normal", c.boxW, c.boxH, TextAlign::Left, c.size), scale);
            EXPECT_GE(l.ascent, latin.ascent);
            EXPECT_EQ(l.pixelSize, latin.pixelSize);

            text::Raster r = text::rasterize(boxed, scale);
            ASSERT_NE(r.surface, nullptr);
            EXPECT_EQ(r.height, c.boxH) << "the box stays the box";
            EXPECT_GE(r.surface->h, l.boxHeight);
            EXPECT_FALSE(inkOf(r.surface, l.ascent + 1).empty()) << "no ink below the baseline";
            // Drawn as the second line of a tall box, under an empty one, nothing can be cut: the
            // label shows the same ink.
            text::Raster free =
                text::rasterize(opts(std::string("\n") + c.text, c.boxW, 4 * c.boxH, TextAlign::Left, c.size), scale);
            ASSERT_NE(free.surface, nullptr);
            Ink all = inkOf(free.surface), kept = inkOf(r.surface);
            ASSERT_FALSE(all.empty() || kept.empty());
            EXPECT_EQ(kept.y1 - kept.y0, all.y1 - all.y0) << "ink cut at the top or the bottom";
            EXPECT_EQ(kept.x1 - kept.x0, all.x1 - all.x0);
            SDL_FreeSurface(r.surface);
            SDL_FreeSurface(free.surface);
        }
}

// ---- Other scripts -------------------------------------------------------------------------------

// The layouts of the other scripts, as they were: line breaks, widths and line spacing at 15
// units, scale 2, in a box 120 units wide.
struct Kept {
    const char* script;
    const char* text;
    std::vector<std::pair<const char*, int>> lines;  // text, width in pixels
    int lineHeight, ascent;
};

void PrintTo(const Kept& k, std::ostream* os) { *os << k.script; }

class TextOtherScripts : public ::testing::TestWithParam<Kept> {};

TEST_P(TextOtherScripts, KeepTheirLayout) {
    const Kept& k = GetParam();
    text::Layout l = text::layout(opts(k.text, 120, 0, TextAlign::Left), 2);
    EXPECT_EQ(l.pixelSize, 30);
    EXPECT_EQ(l.lineHeight, k.lineHeight);
    EXPECT_EQ(l.ascent, k.ascent);
    ASSERT_EQ(l.lines.size(), k.lines.size());
    for (size_t i = 0; i < l.lines.size(); ++i) {
        EXPECT_EQ(l.lines[i].text, k.lines[i].first);
        EXPECT_EQ(l.lines[i].width, k.lines[i].second) << k.lines[i].first;
        EXPECT_EQ(l.lines[i].x, 0);
        EXPECT_EQ(l.lines[i].y, static_cast<int>(i) * k.lineHeight);
        EXPECT_FALSE(l.lines[i].rtl);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, TextOtherScripts,
    ::testing::Values(
        Kept{"Latin",
             "The lantern flickers twice, and the old gate creaks open.",
             {{"The lantern", 177}, {"flickers twice,", 210}, {"and the old", 174}, {"gate creaks", 183}, {"open.", 78}},
             39, 30},
        Kept{"Cyrillic",
             "Фонарь мигает дважды, и старые ворота со скрипом открываются.",
             {{"Фонарь мигает", 225}, {"дважды, и", 147}, {"старые ворота", 228}, {"со скрипом", 171},
              {"открываются.", 204}},
             39, 30},
        Kept{"Greek",
             "Το φανάρι τρεμοπαίζει δύο φορές και η πύλη ανοίγει.",
             {{"Το φανάρι", 147}, {"τρεμοπαίζει", 183}, {"δύο φορές και η", 240}, {"πύλη ανοίγει.", 201}},
             39, 30},
        Kept{"Chinese",
             "燈籠閃了兩下，舊門吱呀一聲打開了。",
             {{"燈籠閃了兩下，舊", 240}, {"門吱呀一聲打開", 210}, {"了。", 60}},
             39, 30},
        Kept{"Korean",
             "등불이 두 번 깜박이고 낡은 문이 삐걱 열린다.",
             {{"등불이 두 번", 180}, {"깜박이고 낡은", 195}, {"문이 삐걱", 135}, {"열린다.", 105}},
             39, 30},
        Kept{"Devanagari",
             "लालटेन दो बार टिमटिमाती है और पुराना फाटक खुल जाता है।",
             {{"लालटेन दो बार", 158}, {"टिमटिमाती है और", 191}, {"पुराना फाटक खुल", 193}, {"जाता है।", 90}},
             42, 30}),
    [](const auto& info) { return std::string(info.param.script); });

}  // namespace
}  // namespace engine
