// Chapter 5's lines in the shipped tables, scene by scene, with the registry's headings and names,
// the items' captions and the shouts; the checks are the chapters' own
// (tests/text/chapter_lines_test.cpp), and the placeholders of the typed name and the shift.
#include <gtest/gtest.h>

#include <string>

#include "engine/text_render.h"
#include "tests/text/chapter_lines.h"

namespace {

using namespace chapterlines;

// Each row gives a scene's name, the ids of its lines, the ids of its menu options and the names
// that may speak. Options go up in steps of three, since two lines follow each: the
// interrogation's last option is 915, 916 and 917 are its lines, and the plain lines resume at
// 918.
const std::vector<SceneTexts>& scenes() {
    // The lambda runs on the first call and the static keeps its result, so the reference returned
    // stays valid for the whole run.
    static const std::vector<SceneTexts> s = [] {
        std::vector<SceneTexts> v = {
            {"prologue", span(823, 842), {}, {"", "Junior", "Timmy", "Tony", "Tommy", "Nonno di Junior", "Nonno di Timmy",
                                              "Nonno di Tony", "Nonno di Tommy", "Infermiera"}},
            {"prologue, in the black", span(805, 808), {}, {""}},
            {"front", {843, 844, 845}, {}, {"Junior"}},
            {"reception", {846, 859, 860, 861, 862, 863, 864, 883, 876, 1447, 1448, 1657}, {847, 850, 853, 856},
             {"Junior", "Receptionist"}},
            {"reception, Renee", span(877, 882), {}, {"Junior", "Infermiera"}},
            {"registry", span(868, 876), {}, {"Junior"}},
            {"interrogation", {893, 918, 919}, {894, 897, 900, 903, 906, 909, 912, 915},
             {"Junior", "Renée", "Interfono"}},
            {"office", span(920, 929), {}, {"Junior", "Boss"}},
            {"night reception", {930, 931, 940, 941, 942, 943, 944, 983, 984, 985, 989, 1637, 1448, 861},
             {}, {"Junior", "Receptionist"}},
            {"night desk", span(932, 938), {}, {"Junior", "Receptionist"}},
            {"laundry", {956, 976, 977, 979, 980, 981, 990}, {957, 960, 963, 966, 969, 972, 975, 978}, {"Junior", "Rasta"}},
            {"shopping street", {939, 1658}, {}, {"Junior"}},
            {"kitchen", {450, 986, 987, 988}, {}, {"Junior"}},
            {"locker room", {947, 948, 949, 950, 951, 954, 955, 991, 992, 1052, 1053, 1064, 1169}, {}, {"Junior"}},
            {"locker room's toilets", {460, 952, 953}, {}, {"Junior"}},
            {"inner garden", {1647, 1065, 1066}, {}, {"Junior"}},
            {"corridors", {993, 1013}, {}, {"Junior"}},
            {"end, office", span(1068, 1071), {}, {"Junior", "Boss"}},
            {"end, morgue", span(1072, 1091), {}, {"Junior", "Boss", "Coroner"}},
            {"end, vision", span(1092, 1096), {}, {"", "Junior", "Anacleto"}},
            {"end, street", {1098, 1099}, {}, {"Junior"}},
            {"den", {1101, 1114, 1115, 1116, 1117, 1118, 1119, 1120, 1121, 1122, 1123, 1124, 1131, 1132, 1133, 1134},
             {1102, 1105, 1108, 1111, 1125, 1128}, {"", "Junior", "Timmy"}},
        };
        return v;
    }();
    return s;
}

// Adds to the scenes the texts that stand outside their talk, in named groups with numbers of
// their own, and then the ids that rooms share. Of those, 861, 876 and 1448 do stand in two scenes
// of the table above.
ChapterTexts chapter5() {
    return {"Chapter5",
            scenes(),
            {{"a registry heading or name", span(885, 892), 12, 80, 0},
             {"a registry box", {866, 867}, 12, 80, 0},
             {"an item's caption", {1408, 1411, 1412, 1413, 1414, 1415}, 9, 51, 50},
             {"the name box's button", {1449}, 16, 100, 0},
             {"a shout of the fall or the knock-out", {946, 1067, 1100}, 0, 0, 0}},
            {450, 460, 861, 876, 883, 989, 1448},  // replies and desk lines more rooms say
            0};
}

class Cap5Lines : public texttest::ShippedTablesTest {};

// Runs over every language code, and the code is streamed into each check so that a failure names
// the table at fault.
TEST_F(Cap5Lines, TheTypedNameAndTheShiftAreTheOnlyPlaceholders) {
    for (const auto& code : conversation::langCodes()) {
        auto m = byId(code);
        // A missing id stops the test here, since at() below would throw for it.
        ASSERT_TRUE(m.count(876) && m.count(1447)) << code;
        // find looks for each mark by itself, so a translation may put the three in another order
        // but may not drop one.
        for (const char* ph : {"{1}", "{2}", "{3}"}) EXPECT_NE(m.at(876)->text.find(ph), std::string::npos) << code;
        EXPECT_NE(m.at(1447)->text.find("{1}"), std::string::npos) << code;
    }
}

}  // namespace

// The fixture's tests live elsewhere; this line runs them on chapter 5's data. The using directive
// inside the unnamed namespace still reaches here, so ChapterLines and chapterName need no prefix.
INSTANTIATE_TEST_SUITE_P(Chapter5, ChapterLines, ::testing::Values(chapter5()), chapterName);
