// What the chapters' lines tests share: how a text breaks into the pieces a line break cannot
// split, and which font each table is drawn in.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/text/text_test_util.h"

namespace chapterlines {

// The pieces of a text that a line break cannot split: words between spaces, and each Chinese,
// Japanese or full-width character on its own (lines break between any two of those).
inline std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::string w;
    auto flush = [&] {
        if (!w.empty()) out.push_back(w);
        w.clear();
    };
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
        for (size_t k = 1; k < n && i + k < text.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        std::string piece = text.substr(i, n);
        i += n;
        if (cp == ' ') {
            flush();
        } else if ((cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF)) {
            flush();
            out.push_back(piece);
        } else {
            w += piece;
        }
    }
    flush();
    return out;
}

// The game's font rule: the system font for Vietnamese and Korean, the pixel font for the rest.
inline std::string fontFor(const std::string& code) { return code == "VIE" || code == "KOR" ? "system" : "Minecraft"; }

// Ids first to last.
inline std::vector<int> span(int first, int last) {
    std::vector<int> v;
    for (int id = first; id <= last; ++id) v.push_back(id);
    return v;
}

inline std::vector<int> join(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> v;
    for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
    return v;
}

// One scene of a chapter: the lines it says in the dialogue box (comments of what the hero
// examines, replies to items, scripted lines), the choice-menu options it offers (each row's label
// is the option's id, its two answer lines the next two ids) and the speakers on stage ("" stands
// for narration).
struct SceneTexts {
    const char* name;
    std::vector<int> lines;
    std::vector<int> options;
    std::vector<std::string> cast;
};

// Nobody's texts shown in a box of their own (item captions, hint toasts, headings): the text size
// and the box; height 0 is one line never wrapped, width 0 a text with no box to fit.
struct CaptionBox {
    const char* what;
    std::vector<int> ids;
    double size, width, height;
};

// What a chapter's scenes show, for the checks every chapter's texts pass in every shipped table.
struct ChapterTexts {
    const char* name;
    std::vector<SceneTexts> scenes;
    std::vector<CaptionBox> captions;
    std::vector<int> shared;  // replies other chapters say too: they may repeat another line
    size_t keptEnglish = 0;   // lines a translation may keep in English (a few exclamations)

    // Every text shown in the dialogue box: lines and the answers of options.
    std::vector<int> spokenIds() const;
    std::vector<int> optionIds() const;
    std::vector<int> allIds() const;
};

inline void PrintTo(const ChapterTexts& c, std::ostream* os) { *os << c.name; }

// The checks, instantiated by each chapter's lines test with its ChapterTexts.
class ChapterLines : public texttest::ShippedTablesTest, public ::testing::WithParamInterface<ChapterTexts> {};

inline std::string chapterName(const ::testing::TestParamInfo<ChapterTexts>& info) { return info.param.name; }

}  // namespace chapterlines
