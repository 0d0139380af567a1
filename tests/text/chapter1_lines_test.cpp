// Chapter 1's lines in the shipped tables: every line its scenes say is there and is spoken by a
// character on stage in that scene, option rows and item captions are nobody's lines, and every
// text fits the box it is shown in, in every table that holds the chapter.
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

// One scene of the chapter: the lines it says (comments of what the hero examines, replies to
// items, scripted lines), the choice-menu options it offers (each row's label is the option's id,
// its two answer lines the next two ids) and the speakers on stage ("" stands for narration).
struct Scene {
    const char* name;
    std::vector<int> lines;
    std::vector<int> options;
    std::vector<std::string> cast;
};

// The chapter's texts, scene by scene, as the rooms ask for them.
const std::vector<Scene>& chapter1() {
    static const std::vector<Scene> scenes = {
        {"cap1_intro", span(1, 23), {}, {"", "Junior", "Timmy", "Tommy", "Tony"}},
        {"cap1_hole", span(24, 46), {}, {"Junior", "Timmy", "Tommy", "Tony", "Vecchia"}},
        {"cap1_basement", {47, 48, 49, 50, 51, 54, 55, 57, 60, 61, 64, 65, 107, 150, 154, 155, 156}, {}, {"Junior"}},
        {"cap1_soggiornoVilla", {62, 63, 137, 143, 151, 152, 153, 164, 1207}, {144, 147}, {"Junior"}},
        {"cap1_stanzaRagni", {56, 198, 1200}, {1201, 1204}, {"Junior"}},
        {"cap1_timmy",
         join({span(66, 78), span(104, 106), span(130, 136), span(140, 142),
               {154, 155, 157, 158, 159, 160, 163, 165, 167, 179, 197, 199, 1636, 1650}}),
         {},
         {"Junior", "Timmy", "Vecchia"}},
        {"cap1_topRoom", join({span(168, 173), {56, 175, 176, 177, 180, 181}, span(200, 204), {206, 207, 211}}), {},
         {"Junior"}},
        {"cap1_balcone", {166, 208, 209, 210, 212}, {}, {"Junior"}},
        {"cap1_bagno", join({{56, 170}, span(213, 218), {226}}), {}, {"Junior"}},
        {"cap1_timmyRun", span(20105, 20107), {}, {"Timmy", "Vecchia"}},
        {"cap1_tony", span(79, 85), {86, 89, 92, 95, 98, 185, 188, 191, 101, 194}, {"Junior", "Tony"}},
        {"cap1_tommy", span(108, 128), {220, 223}, {"Junior", "Tommy", "Vecchia"}},
        {"fineCap1", span(244, 265), {}, {"", "Junior"}},
    };
    return scenes;
}

// Captions under the chapter's inventory items, and the hint toasts of Timmy's room.
const std::vector<int> kItemCaptions = span(1374, 1386);
const std::vector<int> kHints = span(1659, 1661);

// Every text the chapter shows in the dialogue box: lines and answers of options.
std::vector<int> spokenIds() {
    std::set<int> ids;
    for (const auto& s : chapter1()) {
        ids.insert(s.lines.begin(), s.lines.end());
        for (int o : s.options) ids.insert({o + 1, o + 2});
    }
    return {ids.begin(), ids.end()};
}

std::vector<int> optionIds() {
    std::vector<int> ids;
    for (const auto& s : chapter1()) ids.insert(ids.end(), s.options.begin(), s.options.end());
    return ids;
}

std::vector<int> allIds() {
    std::set<int> ids;
    for (const auto& v : {spokenIds(), optionIds(), kItemCaptions, kHints}) ids.insert(v.begin(), v.end());
    return {ids.begin(), ids.end()};
}

// The shared replies are other texts' business; chapter 1 only uses them.
bool isShared(int id) { return id == 56 || id == 155; }

using chapterlines::fontFor;
using chapterlines::words;

class Chapter1Lines : public texttest::ShippedTablesTest {
protected:
    // The tables that hold chapter 1 (English always; a translation once it has the chapter).
    static std::vector<std::string> tablesWithTheChapter() {
        std::vector<std::string> codes;
        for (const auto& code : langCodes())
            if (byId(code).count(1)) codes.push_back(code);
        return codes;
    }
};

}  // namespace

TEST_F(Chapter1Lines, EnglishHoldsEveryLineSpokenBySomeoneOnStage) {
    auto english = byId("ENG");
    for (const auto& scene : chapter1()) {
        std::vector<int> ids = scene.lines;
        for (int o : scene.options) ids.insert(ids.end(), {o + 1, o + 2});
        for (int id : ids) {
            SCOPED_TRACE(std::string(scene.name) + " " + std::to_string(id));
            if (!english.count(id)) {
                ADD_FAILURE() << "English lacks the line";
                continue;
            }
            const battuta& r = *english.at(id);
            EXPECT_FALSE(r.text.empty());
            EXPECT_NE(std::find(scene.cast.begin(), scene.cast.end(), r.talkerId), scene.cast.end())
                << "\"" << r.talkerId << "\" is not on stage" << (r.talkerId.empty() ? " (no narration here)" : "");
        }
    }
}

TEST_F(Chapter1Lines, OptionRowsItemCaptionsAndHintsAreNobodysLines) {
    auto english = byId("ENG");
    for (const auto& ids : {optionIds(), kItemCaptions, kHints})
        for (int id : ids) {
            if (!english.count(id)) {
                ADD_FAILURE() << "English lacks " << id;
                continue;
            }
            EXPECT_FALSE(english.at(id)->text.empty()) << id;
            EXPECT_EQ(english.at(id)->talkerId, "") << id;
        }
}

TEST_F(Chapter1Lines, ATableHoldsTheWholeChapterOrNoneOfIt) {
    for (const auto& code : langCodes()) {
        auto m = byId(code);
        std::vector<int> missing;
        size_t held = 0;
        for (int id : allIds()) {
            if (isShared(id)) continue;
            if (m.count(id))
                ++held;
            else
                missing.push_back(id);
        }
        if (held == 0 && code != "ENG") continue;
        EXPECT_TRUE(missing.empty()) << code << " holds " << held << " chapter-1 texts but lacks " << missing.size()
                                     << ", the first " << missing.front();
    }
}

TEST_F(Chapter1Lines, EachSpeakerHasOneLabelInATable) {
    for (const auto& code : tablesWithTheChapter()) {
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

TEST_F(Chapter1Lines, NoLineIsACopyOfAnother) {
    // Two scenes saying the very same words is a slip of the pen, as is a translation that keeps
    // the English wording (a few exclamations aside).
    auto english = byId("ENG");
    for (const auto& code : tablesWithTheChapter()) {
        auto m = byId(code);
        std::map<std::string, int> seen;
        std::vector<int> keptEnglish;
        for (int id : spokenIds()) {
            if (isShared(id) || !m.count(id)) continue;
            auto [it, fresh] = seen.emplace(m.at(id)->text, id);
            EXPECT_TRUE(fresh) << code << " " << id << " repeats " << it->second << ": " << m.at(id)->text;
            if (code != "ENG" && m.at(id)->text == english.at(id)->text) keptEnglish.push_back(id);
        }
        EXPECT_LE(keptEnglish.size(), 3u) << code << " keeps the English text of " << keptEnglish.size()
                                          << " lines, the first " << keptEnglish.front();
    }
}

TEST_F(Chapter1Lines, EveryLineFitsTheDialogueBox) {
    // The line box of the dialogue board is the canvas width less 80 and 70 high, in the game's font
    // at 15 points, or 14 on a canvas narrower than 500: 489 wide on a 16:9 phone, 400 on the
    // narrowest canvas (480 wide, a 3:2 or 4:3 screen).
    struct Box {
        double width, size;
    };
    for (const auto& code : tablesWithTheChapter()) {
        auto m = byId(code);
        for (int id : spokenIds()) {
            if (!m.count(id)) continue;
            for (Box box : {Box{489, 15}, Box{400, 14}}) {
                engine::TextOptions o;
                o.text = m.at(id)->text;
                o.font = fontFor(code);
                o.fontSize = box.size;
                o.width = box.width;
                EXPECT_LE(engine::measureText(o).height, 70)
                    << code << " " << id << " in " << box.width << " at " << box.size << ": " << o.text;
            }
        }
    }
}

TEST_F(Chapter1Lines, OptionRowsItemCaptionsAndHintsFitTheirBoxes) {
    struct Box {
        std::vector<int> ids;
        double size, width, height;  // height 0: one line, never wrapped
    };
    // Boxes that follow the canvas width are given for a 16:9 phone (569 wide) and, for the rows, for
    // the narrowest canvas (480).
    const std::vector<Box> boxes = {
        {optionIds(), 12, 469, 0},   // a choice-menu row: the canvas width less 100
        {optionIds(), 12, 380, 0},
        {kItemCaptions, 9, 51, 50},  // the caption under an item: an eleventh of the canvas width
        {kHints, 10, 300, 30},       // the hint toast
    };
    for (const auto& code : tablesWithTheChapter()) {
        auto m = byId(code);
        for (const auto& box : boxes)
            for (int id : box.ids) {
                if (!m.count(id)) continue;
                engine::TextOptions o;
                o.text = m.at(id)->text;
                o.font = fontFor(code);
                o.fontSize = box.size;
                o.width = box.height > 0 ? box.width : 0;
                engine::text::Layout l = engine::text::layout(o, 1);
                ASSERT_FALSE(l.lines.empty()) << code << " " << id;
                if (box.height == 0) {
                    EXPECT_EQ(l.lines.size(), 1u) << code << " " << id << ": " << o.text;
                    EXPECT_LE(l.lines[0].width, box.width)
                        << code << " " << id << " at size " << box.size << ": " << o.text;
                    continue;
                }
                EXPECT_LE(engine::measureText(o).height, box.height)
                    << code << " " << id << " takes " << l.lines.size() << " lines: " << o.text;
                // A word wider than the box would be cut in two.
                for (const auto& word : words(o.text)) {
                    engine::TextOptions w = o;
                    w.text = word;
                    w.width = 0;
                    EXPECT_LE(engine::measureText(w).width, box.width)
                        << code << " " << id << ": \"" << word << "\" is cut at size " << box.size;
                }
            }
    }
}

TEST_F(Chapter1Lines, EveryGlyphOfTheChapterIsInTheFont) {
    for (const auto& code : tablesWithTheChapter()) {
        auto m = byId(code);
        for (int id : allIds()) {
            if (!m.count(id)) continue;
            auto missing = engine::missingGlyphs(fontFor(code), m.at(id)->talkerLabel + m.at(id)->text);
            EXPECT_TRUE(missing.empty()) << code << " " << id << ": " << m.at(id)->text << " lacks U+" << std::hex
                                         << static_cast<unsigned>(missing.empty() ? 0 : missing[0]);
        }
    }
}
