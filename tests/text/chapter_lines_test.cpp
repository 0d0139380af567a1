// The checks every chapter's texts pass in every shipped table: each line is there and said by
// someone on stage in its scene, option rows and captions are nobody's lines, a speaker has one
// label in a table, no line repeats another or keeps the English in a translation, and every text
// fits the box it is shown in and is in the table's font. Each chapter's lines test instantiates
// them with what its scenes show.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "engine/text_layout.h"
#include "engine/text_render.h"
#include "tests/text/chapter_lines.h"

namespace chapterlines {

using conversation::langCodes;

std::vector<int> ChapterTexts::spokenIds() const {
    std::set<int> ids;
    for (const auto& s : scenes) {
        ids.insert(s.lines.begin(), s.lines.end());
        for (int o : s.options) ids.insert({o + 1, o + 2});
    }
    return {ids.begin(), ids.end()};
}

std::vector<int> ChapterTexts::optionIds() const {
    std::set<int> ids;
    for (const auto& s : scenes) ids.insert(s.options.begin(), s.options.end());
    return {ids.begin(), ids.end()};
}

std::vector<int> ChapterTexts::allIds() const {
    std::set<int> ids;
    for (const auto& v : {spokenIds(), optionIds()}) ids.insert(v.begin(), v.end());
    for (const auto& box : captions) ids.insert(box.ids.begin(), box.ids.end());
    return {ids.begin(), ids.end()};
}

namespace {

engine::TextOptions textIn(const std::string& code, const std::string& text, double size, double width) {
    engine::TextOptions o;
    o.text = text;
    o.font = fontFor(code);
    o.fontSize = size;
    o.width = width;
    return o;
}

}  // namespace

TEST_P(ChapterLines, EveryTableHoldsEveryLineSaidBySomeoneOnStage) {
    const ChapterTexts& c = GetParam();
    for (const auto& code : langCodes()) {
        auto m = byId(code);
        for (const auto& s : c.scenes) {
            std::vector<int> ids = s.lines;
            for (int o : s.options) ids.insert(ids.end(), {o + 1, o + 2});
            for (int id : ids) {
                SCOPED_TRACE(code + " " + s.name + " " + std::to_string(id));
                ASSERT_TRUE(m.count(id)) << "the table lacks the line";
                EXPECT_FALSE(m.at(id)->text.empty());
                EXPECT_NE(std::find(s.cast.begin(), s.cast.end(), m.at(id)->talkerId), s.cast.end())
                    << "\"" << m.at(id)->talkerId << "\" is not on stage"
                    << (m.at(id)->talkerId.empty() ? " (no narration here)" : "");
            }
        }
    }
}

TEST_P(ChapterLines, OptionRowsAndCaptionsAreNobodysLines) {
    const ChapterTexts& c = GetParam();
    std::vector<int> ids = c.optionIds();
    for (const auto& box : c.captions) ids.insert(ids.end(), box.ids.begin(), box.ids.end());
    for (const auto& code : langCodes()) {
        auto m = byId(code);
        for (int id : ids) {
            ASSERT_TRUE(m.count(id)) << code << " lacks " << id;
            EXPECT_FALSE(m.at(id)->text.empty()) << code << " " << id;
            EXPECT_EQ(m.at(id)->talkerId, "") << code << " " << id;
        }
    }
}

TEST_P(ChapterLines, EachSpeakerHasOneLabelInATable) {
    for (const auto& code : langCodes()) {
        auto m = byId(code);
        std::map<std::string, std::string> labelOf;
        for (int id : GetParam().spokenIds()) {
            if (!m.count(id) || m.at(id)->talkerId.empty()) continue;
            auto [it, fresh] = labelOf.emplace(m.at(id)->talkerId, m.at(id)->talkerLabel);
            EXPECT_EQ(m.at(id)->talkerLabel, it->second)
                << code << " " << id << ": " << m.at(id)->talkerId << " is labelled two ways";
        }
    }
}

TEST_P(ChapterLines, NoLineIsACopyOfAnother) {
    // Two scenes saying the very same words is a slip of the pen, as is a translation that keeps
    // the English wording.
    const ChapterTexts& c = GetParam();
    auto english = byId("ENG");
    const auto isShared = [&](int id) { return std::find(c.shared.begin(), c.shared.end(), id) != c.shared.end(); };
    for (const auto& code : langCodes()) {
        auto m = byId(code);
        std::map<std::string, int> seen;
        std::vector<int> keptEnglish;
        for (int id : c.spokenIds()) {
            if (isShared(id) || !m.count(id)) continue;
            auto [it, fresh] = seen.emplace(m.at(id)->text, id);
            EXPECT_TRUE(fresh) << code << " " << id << " repeats " << it->second << ": " << m.at(id)->text;
            if (code != "ENG" && english.count(id) && m.at(id)->text == english.at(id)->text) keptEnglish.push_back(id);
        }
        EXPECT_LE(keptEnglish.size(), c.keptEnglish)
            << code << " keeps the English text of " << keptEnglish.size() << " lines, the first " << keptEnglish.front();
    }
}

TEST_P(ChapterLines, EveryLineFitsTheDialogueBox) {
    // The line box of the dialogue board is the canvas width less 80 and 70 high, at 15 points, or
    // 14 on a canvas narrower than 500: 489 wide on a 16:9 phone, 400 on the narrowest canvas (480).
    struct Box {
        double width, size;
    };
    for (const auto& code : langCodes()) {
        auto m = byId(code);
        for (int id : GetParam().spokenIds()) {
            if (!m.count(id)) continue;
            for (Box box : {Box{489, 15}, Box{400, 14}})
                EXPECT_LE(engine::measureText(textIn(code, m.at(id)->text, box.size, box.width)).height, 70)
                    << code << " " << id << " in " << box.width << " at " << box.size << ": " << m.at(id)->text;
        }
    }
}

TEST_P(ChapterLines, OptionRowsAndCaptionsFitTheirBoxes) {
    const ChapterTexts& c = GetParam();
    // A choice-menu row is one line in the canvas width less 100: on a 16:9 phone and on the
    // narrowest canvas.
    std::vector<CaptionBox> boxes = {{"a menu row", c.optionIds(), 12, 469, 0}, {"a menu row", c.optionIds(), 12, 380, 0}};
    boxes.insert(boxes.end(), c.captions.begin(), c.captions.end());
    for (const auto& code : langCodes()) {
        auto m = byId(code);
        for (const auto& box : boxes)
            for (int id : box.ids) {
                if (!m.count(id) || box.width == 0) continue;
                SCOPED_TRACE(code + " " + box.what + " " + std::to_string(id) + ": " + m.at(id)->text);
                engine::TextOptions o = textIn(code, m.at(id)->text, box.size, box.height > 0 ? box.width : 0);
                engine::text::Layout l = engine::text::layout(o, 1);
                ASSERT_FALSE(l.lines.empty());
                if (box.height == 0) {
                    EXPECT_EQ(l.lines.size(), 1u);
                    EXPECT_LE(l.lines[0].width, box.width) << "at size " << box.size;
                    continue;
                }
                EXPECT_LE(engine::measureText(o).height, box.height) << "takes " << l.lines.size() << " lines";
                // A word wider than the box would be cut in two.
                for (const auto& word : words(o.text))
                    EXPECT_LE(engine::measureText(textIn(code, word, box.size, 0)).width, box.width)
                        << "\"" << word << "\" is cut at size " << box.size;
            }
    }
}

TEST_P(ChapterLines, EveryGlyphIsInTheFont) {
    for (const auto& code : langCodes()) {
        auto m = byId(code);
        for (int id : GetParam().allIds()) {
            if (!m.count(id)) continue;
            auto missing = engine::missingGlyphs(fontFor(code), m.at(id)->talkerLabel + m.at(id)->text);
            EXPECT_TRUE(missing.empty()) << code << " " << id << ": " << m.at(id)->text << " lacks U+" << std::hex
                                         << static_cast<unsigned>(missing.empty() ? 0 : missing[0]);
        }
    }
}

}  // namespace chapterlines

namespace chapterlines {
namespace {

using ShippedLines = texttest::ShippedTablesTest;

// Every line a character says, in any chapter or episode, in every table: it fits the dialogue
// box and every letter of it and of its speaker's label is in the table's font.
TEST_F(ShippedLines, EverySpokenLineFitsTheDialogueBoxInItsFont) {
    for (const auto& code : conversation::langCodes()) {
        for (const auto& r : conversation::table(code)) {
            if (r.talkerId.empty()) continue;
            for (auto [width, size] : {std::pair{489.0, 15.0}, std::pair{400.0, 14.0}})
                EXPECT_LE(engine::measureText(textIn(code, r.text, size, width)).height, 70)
                    << code << " " << r.index << " in " << width << " at " << size << ": " << r.text;
            auto missing = engine::missingGlyphs(fontFor(code), r.talkerLabel + r.text);
            EXPECT_TRUE(missing.empty()) << code << " " << r.index << ": " << r.text << " lacks U+" << std::hex
                                         << static_cast<unsigned>(missing.empty() ? 0 : missing[0]);
        }
    }
}

}  // namespace
}  // namespace chapterlines
