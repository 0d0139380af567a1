// What the chapters' lines tests share: how a text breaks into the pieces a line break cannot
// split, and which font each table is drawn in.
#pragma once

#include <string>
#include <vector>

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

}  // namespace chapterlines
