// Chapter 5's lines in the shipped tables: every text the first third's scenes show is in every
// table, said by someone on stage in its scene (option rows, item captions, headings and names by
// nobody), and fits the dialogue box, a menu row or an item's caption in every language.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/text_layout.h"
#include "engine/text_render.h"
#include "tests/text/text_test_util.h"

namespace {

using namespace conversation;

std::vector<int> ids(int first, int last) {
    std::vector<int> v;
    for (int i = first; i <= last; ++i) v.push_back(i);
    return v;
}

// A scene's texts by role: lines in the dialogue box (with the speakers on stage), option rows,
// and nobody's captions (registry headings and names, items).
struct SceneTexts {
    const char* scene;
    std::vector<int> lines, options;
    std::set<std::string> cast;
};

const std::vector<SceneTexts>& chapter5() {
    static const std::vector<SceneTexts> s = [] {
        std::vector<SceneTexts> v = {
            {"prologue", ids(823, 842), {}, {"", "Junior", "Timmy", "Tony", "Tommy", "Nonno di Junior", "Nonno di Timmy",
                                              "Nonno di Tony", "Nonno di Tommy", "Infermiera"}},
            {"prologue, in the black", ids(805, 808), {}, {""}},
            {"front", {843, 844, 845}, {}, {"Junior"}},
            {"reception", {846, 859, 860, 861, 862, 863, 864, 883, 876, 1447, 1448, 1657}, {847, 850, 853, 856},
             {"Junior", "Receptionist"}},
            {"reception, Renee", ids(877, 882), {}, {"Junior", "Infermiera"}},
            {"registry", ids(868, 876), {}, {"Junior"}},
            {"interrogation", {893, 918, 919}, {894, 897, 900, 903, 906, 909, 912, 915},
             {"Junior", "Renée", "Interfono"}},
            {"office", ids(920, 929), {}, {"Junior", "Boss"}},
            {"night reception", {930, 931, 940, 941, 942, 943, 944, 983, 984, 985, 989, 1637, 1448, 861},
             {}, {"Junior", "Receptionist"}},
            {"night desk", ids(932, 938), {}, {"Junior", "Receptionist"}},
            {"laundry", {956, 976, 977, 979, 980, 981, 990}, {957, 960, 963, 966, 969, 972, 975, 978}, {"Junior", "Rasta"}},
            {"shopping street", {939, 1658}, {}, {"Junior"}},
            {"kitchen", {450, 986, 987, 988}, {}, {"Junior"}},
            {"locker room", {947, 948, 949, 950, 951, 954, 955, 991, 992, 1052, 1053, 1064, 1169}, {}, {"Junior"}},
            {"locker room's toilets", {460, 952, 953}, {}, {"Junior"}},
            {"inner garden", {1647, 1065, 1066}, {}, {"Junior"}},
            {"corridors", {993, 1013}, {}, {"Junior"}},
            {"end, office", ids(1068, 1071), {}, {"Junior", "Boss"}},
            {"end, morgue", ids(1072, 1091), {}, {"Junior", "Boss", "Coroner"}},
            {"end, vision", ids(1092, 1096), {}, {"", "Junior", "Anacleto"}},
            {"end, street", {1098, 1099}, {}, {"Junior"}},
            {"den", {1101, 1114, 1115, 1116, 1117, 1118, 1119, 1120, 1121, 1122, 1123, 1124, 1131, 1132, 1133, 1134},
             {1102, 1105, 1108, 1111, 1125, 1128}, {"", "Junior", "Timmy"}},
        };
        return v;
    }();
    return s;
}

// Captions in boxes of their own: the registry's headings and names (80 wide, size 12, one line),
// the items (an eleventh of the canvas, size 9, two lines), the shouts of the fall and the knock-out.
const std::vector<int> kRegistryTexts = ids(885, 892);
const std::vector<int> kItems = {1408, 1411, 1412, 1413, 1414, 1415};

std::string fontOf(const std::string& code) { return code == "VIE" || code == "KOR" ? "system" : "Minecraft"; }

double height(const std::string& text, const std::string& font, double size, double width) {
    engine::TextOptions o;
    o.text = text;
    o.font = font;
    o.fontSize = size;
    o.width = width;
    return engine::measureText(o).height;
}

double lineWidth(const std::string& text, const std::string& font, double size) {
    engine::TextOptions o;
    o.text = text;
    o.font = font;
    o.fontSize = size;
    return engine::measureText(o).width;
}

class Cap5Lines : public texttest::ShippedTablesTest {};

TEST_F(Cap5Lines, EnglishSaysEveryLineBySomeoneOnStage) {
    auto english = byId("ENG");
    for (const auto& s : chapter5()) {
        std::vector<int> said = s.lines;
        for (int o : s.options) said.insert(said.end(), {o + 1, o + 2});
        for (int id : said) {
            SCOPED_TRACE(std::string(s.scene) + " " + std::to_string(id));
            ASSERT_TRUE(english.count(id)) << "English lacks the line";
            EXPECT_FALSE(english.at(id)->text.empty());
            EXPECT_TRUE(s.cast.count(english.at(id)->talkerId)) << "\"" << english.at(id)->talkerId << "\" is not here";
        }
        for (int o : s.options) {
            ASSERT_TRUE(english.count(o)) << o;
            EXPECT_EQ(english.at(o)->talkerId, "") << "a row is nobody's line: " << o;
        }
    }
    for (const auto& list : {kRegistryTexts, kItems, std::vector<int>{866, 867, 946, 1067, 1100}})
        for (int id : list) {
            ASSERT_TRUE(english.count(id)) << id;
            EXPECT_EQ(english.at(id)->talkerId, "") << id;
        }
}

TEST_F(Cap5Lines, EveryTableHoldsThemAndTheyFitTheirBoxes) {
    std::set<int> lines;
    std::set<int> rows;
    for (const auto& s : chapter5()) {
        lines.insert(s.lines.begin(), s.lines.end());
        for (int o : s.options) lines.insert({o + 1, o + 2});
        rows.insert(s.options.begin(), s.options.end());
    }
    for (const auto& code : langCodes()) {
        SCOPED_TRACE(code);
        auto m = byId(code);
        const std::string font = fontOf(code);
        for (int id : lines) {
            ASSERT_TRUE(m.count(id)) << "lacks " << id;
            // The dialogue box on a 16:9 phone and on the narrowest canvas.
            EXPECT_LE(height(m.at(id)->text, font, 15, 489), 70) << id << ": " << m.at(id)->text;
            EXPECT_LE(height(m.at(id)->text, font, 14, 400), 70) << id << ": " << m.at(id)->text;
        }
        for (int id : rows) {
            ASSERT_TRUE(m.count(id)) << "lacks " << id;
            EXPECT_LE(lineWidth(m.at(id)->text, font, 12), 380) << id << ": " << m.at(id)->text;
        }
        for (int id : kRegistryTexts) {
            ASSERT_TRUE(m.count(id)) << "lacks " << id;
            EXPECT_LE(lineWidth(m.at(id)->text, font, 12), 80) << id << ": " << m.at(id)->text;
        }
        for (int id : {866, 867}) EXPECT_LE(lineWidth(m.at(id)->text, font, 12), 80) << id << ": " << m.at(id)->text;
        for (int id : kItems) {
            ASSERT_TRUE(m.count(id)) << "lacks " << id;
            EXPECT_LE(height(m.at(id)->text, font, 9, 51), 50) << id << ": " << m.at(id)->text;
        }
        EXPECT_LE(lineWidth(m.at(1449)->text, font, 16), 100) << "the name box's button";
    }
}

TEST_F(Cap5Lines, TheTypedNameAndTheShiftAreTheOnlyPlaceholders) {
    for (const auto& code : langCodes()) {
        auto m = byId(code);
        ASSERT_TRUE(m.count(876) && m.count(1447)) << code;
        for (const char* ph : {"{1}", "{2}", "{3}"}) EXPECT_NE(m.at(876)->text.find(ph), std::string::npos) << code;
        EXPECT_NE(m.at(1447)->text.find("{1}"), std::string::npos) << code;
    }
}

}  // namespace
