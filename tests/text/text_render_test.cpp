// The shipped tables on screen: every interface text of every language has a glyph for each of its
// characters in the font the game draws it with, a caption of each table really rasterises, Arabic
// runs right to left and none of its ink is lost to the dialogue box.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/text_layout.h"
#include "engine/text_render.h"
#include "tests/render/ink_util.h"
#include "tests/text/text_test_util.h"

using namespace conversation;

namespace {

// The game's font rule: the system font for Vietnamese and Korean, the pixel font for the rest.
std::string fontFor(const std::string& code) { return code == "VIE" || code == "KOR" ? "system" : "Minecraft"; }

std::string hex(const std::vector<char32_t>& cps) {
    std::string out;
    char buf[16];
    for (char32_t c : cps) {
        std::snprintf(buf, sizeof buf, " U+%04X", static_cast<unsigned>(c));
        out += buf;
    }
    return out;
}

class TextOnScreen : public texttest::ShippedTablesTest {
protected:
    static const battuta& record(const std::string& code, int id) {
        for (const auto& r : table(code))
            if (r.index == id) return r;
        ADD_FAILURE() << code << " lacks " << id;
        static const battuta none;
        return none;
    }
};

}  // namespace

TEST_F(TextOnScreen, NoGlyphIsMissingInAnyInterfaceTextOfAnyTable) {
    // The check can fail: a private-use character has no glyph in any font.
    for (const char* font : {"Minecraft", "system"})
        ASSERT_EQ(engine::missingGlyphs(font, "ok \U000F0000"), (std::vector<char32_t>{0xF0000})) << font;
    for (const auto& code : langCodes())
        for (int id : texttest::interfaceIds()) {
            const battuta& r = record(code, id);
            auto missing = engine::missingGlyphs(fontFor(code), r.talkerLabel + r.text);
            EXPECT_TRUE(missing.empty()) << code << " " << id << " \"" << r.text << "\" lacks" << hex(missing);
        }
}

TEST_F(TextOnScreen, ACaptionOfEachTableRasterises) {
    for (const auto& code : langCodes()) {
        engine::TextOptions o;
        o.text = record(code, 20100).text;  // the achievement banner
        o.font = fontFor(code);
        o.fontSize = 16;
        o.width = 300;
        o.height = 30;
        o.align = engine::TextAlign::Center;
        engine::text::Raster raster = engine::text::rasterize(o, 2);
        ASSERT_NE(raster.surface, nullptr) << code;
        EXPECT_GT(raster.surface->w, 0) << code;
        // Something was drawn: some pixel is not transparent.
        bool ink = false;
        SDL_LockSurface(raster.surface);
        for (int y = 0; y < raster.surface->h && !ink; ++y) {
            auto* row = static_cast<const uint8_t*>(raster.surface->pixels) + y * raster.surface->pitch;
            for (int x = 0; x < raster.surface->w && !ink; ++x) ink = row[x * 4 + 3] != 0;
        }
        SDL_UnlockSurface(raster.surface);
        SDL_FreeSurface(raster.surface);
        EXPECT_TRUE(ink) << code;
    }
}

TEST_F(TextOnScreen, ArabicRunsRightToLeft) {
    engine::TextOptions o;
    o.font = fontFor("ARA");
    o.fontSize = 20;

    o.text = record("ARA", 237).text;  // a plain Arabic caption
    engine::text::Layout plain = engine::text::layout(o, 1);
    ASSERT_EQ(plain.lines.size(), 1u);
    ASSERT_FALSE(plain.lines[0].runs.empty());
    for (const auto& run : plain.lines[0].runs) {
        EXPECT_TRUE(run.rtl) << run.utf8;
        EXPECT_EQ(run.script, "Arab") << run.utf8;
    }

    // A chapter title: "chapter 1: the house". Its first word stands at the right, its last at the
    // left, with the number between them.
    o.text = record("ARA", 227).text;
    engine::text::Layout title = engine::text::layout(o, 1);
    ASSERT_EQ(title.lines.size(), 1u);
    const engine::text::Run* first = nullptr;
    const engine::text::Run* last = nullptr;
    const engine::text::Run* number = nullptr;
    for (const auto& run : title.lines[0].runs) {
        if (run.utf8.find("الفصل") != std::string::npos) first = &run;
        if (run.utf8.find("المنزل") != std::string::npos) last = &run;
        if (run.utf8.find('1') != std::string::npos) number = &run;
    }
    ASSERT_TRUE(first && last && number);
    ASSERT_NE(first, last);
    EXPECT_TRUE(first->rtl);
    EXPECT_TRUE(last->rtl);
    EXPECT_GT(first->x, number->x);
    EXPECT_GT(number->x, last->x);
}

TEST_F(TextOnScreen, CaptionsFitTheBoxesTheyAreShownIn) {
    struct Box {
        std::vector<int> ids;
        double size, width, height;  // height 0: one line, never wrapped
    };
    std::vector<int> titles, descriptions;
    for (int n = 0; n < 24; ++n) {
        titles.push_back(20002 + 2 * n);
        descriptions.push_back(20003 + 2 * n);
    }
    const std::vector<Box> boxes = {
        {{230, 231, 725, 1366, 20101, 237}, 16, 200, 0},  // main menu buttons
        {{233, 234, 779, 780, 306, 1449}, 16, 180, 0},    // panel and popup buttons
        {{1449}, 16, 100, 0},                             // the reception's name box
        {{238, 239, 240}, 14, 200, 0},                    // option chooser labels
        {{1701, 1702}, 14, 300, 0},                       // difficulty choices
        {{235, 236}, 10, 250, 0},                         // back and exit toasts
        {{266}, 12, 300, 0},                              // selectable row band
        {{20100}, 16, 300, 0},                            // achievement banner
        {{20503, 20504}, 16, 400, 0},                     // supporters links
        {{227, 267, 374, 576, 809, 1135}, 20, 480, 0},    // chapter title band, narrowest canvas
        {{1700}, 16, 400, 0},                             // difficulty question title
        {titles, 13, 300, 0},                             // achievement card title
        {descriptions, 12, 300, 40},                      // achievement card description
        {{20102}, 10, 250, 65},                           // chapter toast
        {{20502}, 14, 400, 50},                           // supporters panel body
        {{232}, 14, 420, 50},                             // new-game confirmation
        {{726}, 14, 420, 60},                             // chapter selection message
    };
    for (const auto& code : langCodes())
        for (const auto& box : boxes)
            for (int id : box.ids) {
                engine::TextOptions o;
                o.text = record(code, id).text;
                o.font = fontFor(code);
                o.fontSize = box.size;
                o.width = box.height > 0 ? box.width : 0;
                engine::text::Layout l = engine::text::layout(o, 1);
                ASSERT_FALSE(l.lines.empty()) << code << " " << id;
                if (box.height > 0) {
                    int needed = static_cast<int>(l.lines.size()) * l.lineHeight;
                    EXPECT_LE(needed, box.height) << code << " " << id << " takes " << l.lines.size() << " lines in "
                                                  << box.width << " x " << box.height << ": " << o.text;
                } else {
                    EXPECT_EQ(l.lines.size(), 1u) << code << " " << id;
                    EXPECT_LE(l.lines[0].width, box.width) << code << " " << id << " at size " << box.size << ": "
                                                           << o.text;
                }
            }
}

TEST_F(TextOnScreen, NoArabicLineOrLabelLosesInkToTheDialogueBox) {
    // The dialogue box's line (the canvas width less 80, 70 high) and speaker label (20 high), at
    // 15 points, drawn on the screens of 1138 x 640 and 2340 x 1080 pixels. The same text drawn
    // under an empty line in a box four times as high cannot be cut: it must show the same ink.
    struct Box {
        double width, height;
        bool label;
    };
    for (const auto& r : table("ARA")) {
        for (Box box : {Box{489, 70, false}, Box{489, 20, true}}) {
            const std::string text = box.label ? (r.talkerLabel.empty() ? "" : r.talkerLabel + ":") : r.text;
            if (text.empty()) continue;
            for (double scale : {2.0, 3.375}) {
                engine::TextOptions o;
                o.text = text;
                o.font = "Minecraft";
                o.fontSize = 15;
                o.width = box.width;
                o.height = box.height;
                // Texts longer than the box (not dialogue lines) are cut by it, as they should be.
                engine::text::Layout l = engine::text::layout(o, scale);
                if (l.lines.size() > 1 && static_cast<int>(l.lines.size()) * l.lineHeight > l.boxHeight) continue;
                engine::text::Raster shown = engine::text::rasterize(o, scale);
                engine::TextOptions whole = o;
                whole.text = "\n" + text;
                whole.height = 4 * box.height;
                engine::text::Raster all = engine::text::rasterize(whole, scale);
                ASSERT_TRUE(shown.surface && all.surface) << r.index;
                // Any coverage counts.
                auto a = engine::testing::inkOf(shown.surface, 0, -1, 0, -1, 0);
                auto b = engine::testing::inkOf(all.surface, 0, -1, 0, -1, 0);
                SDL_FreeSurface(shown.surface);
                SDL_FreeSurface(all.surface);
                EXPECT_EQ(a.y1 - a.y0, b.y1 - b.y0) << r.index << " at " << scale << ": " << text;
                EXPECT_EQ(a.x1 - a.x0, b.x1 - b.x0) << r.index << " at " << scale << ": " << text;
            }
        }
    }
}
