// Chapter 4's lines in the shipped tables (the lake's rooms, Irma's house, the pier, the farmer,
// the crossing, the petrol station's front, Eliseo and the tunnel), with the photos' and the
// crowbar's captions and the offline hint; the checks are the chapters' own (chapter_lines_test.cpp).
#include <gtest/gtest.h>

#include "tests/text/chapter_lines.h"

namespace {

using namespace chapterlines;

// The stretches of the chapter: the lines each says, its options and the speakers on stage.
const std::vector<SceneTexts>& stretches() {
    static const std::vector<SceneTexts> stretches = {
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

ChapterTexts chapter4() {
    return {"Chapter4",
            stretches(),
            {{"an item's caption", {1409, 1410, 1406}, 9, 51, 50},           // the two photos, the crowbar
             {"a hint toast", {1665}, 10, 300, 30}},                           // on the way back from Irma's
            {},
            0};
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Chapter4, ChapterLines, ::testing::Values(chapter4()), chapterName);
