// Chapter 1's lines in the shipped tables, scene by scene as the rooms ask for them, with the
// captions under its items and the hint toasts of Timmy's room; the checks are the chapters' own
// (chapter_lines_test.cpp).
#include <gtest/gtest.h>

#include "tests/text/chapter_lines.h"

namespace {

using namespace chapterlines;

// The chapter's texts, scene by scene, as the rooms ask for them.
const std::vector<SceneTexts>& scenes() {
    static const std::vector<SceneTexts> scenes = {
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

ChapterTexts chapter1() {
    return {"Chapter1",
            scenes(),
            {{"an item's caption", span(1374, 1386), 9, 51, 50}, {"a hint toast", span(1659, 1661), 10, 300, 30}},
            {56, 155},  // the shared replies are other texts' business; chapter 1 only uses them
            3};         // a few exclamations read the same in English
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Chapter1, ChapterLines, ::testing::Values(chapter1()), chapterName);
