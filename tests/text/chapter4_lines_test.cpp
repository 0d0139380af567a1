// The lines of chapter 4 built so far (the lake's rooms, Irma's house, the pier, the farmer, the
// crossing and the petrol station's front) in the shipped tables: every line is in every table and
// spoken by someone on stage,
// option rows, item captions and the hint are nobody's lines, each speaker has one label in a table,
// and every text fits the box it is shown in and is in the table's font.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "engine/text_layout.h"
#include "engine/text_render.h"
#include "tests/text/chapter_lines.h"
#include "tests/text/text_test_util.h"

using namespace conversation;

namespace {

std::vector<int> span(int first, int last) {
    std::vector<int> v;
    for (int id = first; id <= last; ++id) v.push_back(id);
    return v;
}

std::vector<int> join(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> v;
    for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
    return v;
}

// A stretch of the third: the lines it says, its choice-menu options (each row's label is the
// option's id, its two answer lines the next two ids) and the speakers on stage.
struct Stretch {
    const char* name;
    std::vector<int> lines;
    std::vector<int> options;
    std::vector<std::string> cast;
};

const std::vector<Stretch>& firstThird() {
    static const std::vector<Stretch> stretches = {
        {"the walking rooms", {577, 578, 579, 580, 581, 582, 583, 585, 768, 781, 1365, 1372}, {}, {"Junior"}},
        {"cap4_lagoCasaIrma", {584, 586, 587, 588, 589, 590, 591, 592, 593, 612}, {594, 597, 600, 603, 606, 609},
         {"Junior", "Irma"}},
        {"cap4_lagoMolo", {613, 614, 615, 616, 617, 618, 619, 620, 621, 622, 647, 648, 649, 650},
         {623, 626, 629, 632, 635, 638, 641, 644},
         {"Junior", "Pescatore", "Omone"}},
        {"cap4_lagoFineMolo", join({{651, 652}, span(665, 675)}), {653, 656, 659, 662}, {"Junior", "Contadino"}},
        {"cap4_lagoGiocoContadino", span(676, 691), {}, {"Junior", "Contadino"}},
        {"cap4_lagoBenzinaio", {692, 693, 694, 700, 701, 702, 703, 727, 728, 731}, {}, {"Junior"}},
        {"cap4_lagoEliseo", span(758, 767), {}, {"Junior", "Eliseo", "Bambino"}},
        {"cap4_lagoTunnel", join({span(769, 778), {782, 783}}), {}, {"Junior", "Bambino"}},
    };
    return stretches;
}

const std::vector<int> kItemCaptions = {1409, 1410, 1406};  // the two photos, the crowbar
const std::vector<int> kHints = {1665};              // the offline hint on the way back from Irma's

std::vector<int> spokenIds() {
    std::set<int> ids;
    for (const auto& s : firstThird()) {
        ids.insert(s.lines.begin(), s.lines.end());
        for (int o : s.options) ids.insert({o + 1, o + 2});
    }
    return {ids.begin(), ids.end()};
}

std::vector<int> optionIds() {
    std::vector<int> ids;
    for (const auto& s : firstThird()) ids.insert(ids.end(), s.options.begin(), s.options.end());
    return ids;
}

std::vector<int> allIds() {
    std::set<int> ids;
    for (const auto& v : {spokenIds(), optionIds(), kItemCaptions, kHints}) ids.insert(v.begin(), v.end());
    return {ids.begin(), ids.end()};
}

using Chapter4Lines = texttest::ShippedTablesTest;

}  // namespace

TEST_F(Chapter4Lines, EveryTableHoldsEveryTextSpokenBySomeoneOnStage) {
    for (const auto& code : langCodes()) {
        auto m = byId(code);
        for (const auto& s : firstThird()) {
            std::vector<int> ids = s.lines;
            for (int o : s.options) ids.insert(ids.end(), {o + 1, o + 2});
            for (int id : ids) {
                SCOPED_TRACE(code + " " + s.name + " " + std::to_string(id));
                ASSERT_TRUE(m.count(id)) << "the table lacks the line";
                EXPECT_FALSE(m.at(id)->text.empty());
                EXPECT_NE(std::find(s.cast.begin(), s.cast.end(), m.at(id)->talkerId), s.cast.end())
                    << "\"" << m.at(id)->talkerId << "\" is not on stage";
            }
        }
        for (const auto& ids : {optionIds(), kItemCaptions, kHints})
            for (int id : ids) {
                ASSERT_TRUE(m.count(id)) << code << " lacks " << id;
                EXPECT_FALSE(m.at(id)->text.empty()) << code << " " << id;
                EXPECT_EQ(m.at(id)->talkerId, "") << code << " " << id;
            }
    }
}

TEST_F(Chapter4Lines, EachSpeakerHasOneLabelInATable) {
    for (const auto& code : langCodes()) {
        auto m = byId(code);
        std::map<std::string, std::string> labelOf;
        for (int id : spokenIds()) {
            if (!m.count(id) || m.at(id)->talkerId.empty()) continue;
            auto [it, fresh] = labelOf.emplace(m.at(id)->talkerId, m.at(id)->talkerLabel);
            EXPECT_EQ(m.at(id)->talkerLabel, it->second)
                << code << " " << id << ": " << m.at(id)->talkerId << " is labelled two ways";
        }
    }
}

TEST_F(Chapter4Lines, ATranslationKeepsNoEnglishLine) {
    auto english = byId("ENG");
    for (const auto& code : langCodes()) {
        if (code == "ENG") continue;
        auto m = byId(code);
        std::vector<int> kept;
        for (int id : spokenIds())
            if (m.count(id) && m.at(id)->text == english.at(id)->text) kept.push_back(id);
        EXPECT_TRUE(kept.empty()) << code << " keeps the English text of " << kept.size() << " lines, the first "
                                  << kept.front();
    }
}

TEST_F(Chapter4Lines, EveryLineFitsTheDialogueBox) {
    // The dialogue board's line box: 489 wide at 15 points on a 16:9 phone, 400 at 14 on the
    // narrowest canvas; 70 high.
    struct Box {
        double width, size;
    };
    for (const auto& code : langCodes()) {
        auto m = byId(code);
        for (int id : spokenIds()) {
            if (!m.count(id)) continue;
            for (Box box : {Box{489, 15}, Box{400, 14}}) {
                engine::TextOptions o;
                o.text = m.at(id)->text;
                o.font = chapterlines::fontFor(code);
                o.fontSize = box.size;
                o.width = box.width;
                EXPECT_LE(engine::measureText(o).height, 70)
                    << code << " " << id << " in " << box.width << " at " << box.size << ": " << o.text;
            }
        }
    }
}

TEST_F(Chapter4Lines, OptionRowsPhotoCaptionsAndTheHintFitTheirBoxes) {
    struct Box {
        std::vector<int> ids;
        double size, width, height;  // height 0: one line, never wrapped
    };
    const std::vector<Box> boxes = {
        {optionIds(), 12, 469, 0},   // a choice-menu row on a 16:9 phone
        {optionIds(), 12, 380, 0},   // and on the narrowest canvas
        {kItemCaptions, 9, 51, 50},  // the caption under an item
        {kHints, 10, 300, 30},       // the hint toast
    };
    for (const auto& code : langCodes()) {
        auto m = byId(code);
        for (const auto& box : boxes)
            for (int id : box.ids) {
                if (!m.count(id)) continue;
                engine::TextOptions o;
                o.text = m.at(id)->text;
                o.font = chapterlines::fontFor(code);
                o.fontSize = box.size;
                o.width = box.height > 0 ? box.width : 0;
                engine::text::Layout l = engine::text::layout(o, 1);
                ASSERT_FALSE(l.lines.empty()) << code << " " << id;
                if (box.height == 0) {
                    EXPECT_EQ(l.lines.size(), 1u) << code << " " << id << ": " << o.text;
                    EXPECT_LE(l.lines[0].width, box.width) << code << " " << id << ": " << o.text;
                    continue;
                }
                EXPECT_LE(engine::measureText(o).height, box.height)
                    << code << " " << id << " takes " << l.lines.size() << " lines: " << o.text;
                for (const auto& word : chapterlines::words(o.text)) {
                    engine::TextOptions w = o;
                    w.text = word;
                    w.width = 0;
                    EXPECT_LE(engine::measureText(w).width, box.width)
                        << code << " " << id << ": \"" << word << "\" is cut at size " << box.size;
                }
            }
    }
}

TEST_F(Chapter4Lines, EveryGlyphIsInTheFont) {
    for (const auto& code : langCodes()) {
        auto m = byId(code);
        for (int id : allIds()) {
            if (!m.count(id)) continue;
            auto missing = engine::missingGlyphs(chapterlines::fontFor(code), m.at(id)->talkerLabel + m.at(id)->text);
            EXPECT_TRUE(missing.empty()) << code << " " << id << ": " << m.at(id)->text << " lacks U+" << std::hex
                                         << static_cast<unsigned>(missing.empty() ? 0 : missing[0]);
        }
    }
}
