// Small text helpers shared by the readers of manifests, grids, palettes and backdrop scripts.
#pragma once

#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace imagegen {

// The whole of a source file; throws "cannot read <what> <file>" when it cannot be opened.
inline std::string readTextFile(const std::filesystem::path& file, const std::string& what = {}) {
    // Binary mode keeps the bytes as stored, so any '\r' reaches the caller.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + (what.empty() ? "" : what + " ") + file.string());
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline std::string trim(std::string_view s) {
    // a and b close in on the kept range [a, b). Blank input makes them meet and gives an empty
    // string; '\n' is not stripped.
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
    return std::string(s.substr(a, b - a));
}

// Lines without their '\n' (a final line without one counts; "\r\n" ends are trimmed by callers).
inline std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> out;
    size_t start = 0;
    // start may equal the size after a final '\n'; the search then fails and no extra empty line
    // is added. "a\n\nb" gives "a", "", "b", and empty text gives no lines.
    while (start <= text.size()) {
        size_t nl = text.find('\n', start);
        if (nl == std::string_view::npos) {
            if (start < text.size()) out.emplace_back(text.substr(start));
            break;
        }
        out.emplace_back(text.substr(start, nl - start));
        start = nl + 1;
    }
    // Drops one '\r' per line, so CRLF and LF texts split alike.
    for (auto& l : out)
        if (!l.empty() && l.back() == '\r') l.pop_back();
    return out;
}

inline std::vector<std::string> splitWords(std::string_view s) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r')) ++i;
        size_t j = i;
        while (j < s.size() && s[j] != ' ' && s[j] != '\t' && s[j] != '\r') ++j;
        // After trailing blanks i and j are both at the end, and no empty word is added.
        if (j > i) out.emplace_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

inline std::optional<int> toInt(std::string_view s) {
    int v = 0;
    if (s.empty()) return std::nullopt;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be the number: "12px" stops early and is refused, as are a leading blank
    // or '+' and values too big for int.
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

inline std::optional<double> toDouble(std::string_view s) {
    if (s.empty()) return std::nullopt;
    // std::stod throws on text that is no number or is out of range; both become nullopt. It skips
    // leading blanks, so " 1.5" passes here although toInt refuses " 1", while "1.5x" fails the
    // length check.
    try {
        size_t used = 0;
        double v = std::stod(std::string(s), &used);
        if (used != s.size()) return std::nullopt;
        return v;
    } catch (...) {
        return std::nullopt;
    }
}

// "WxH" -> {W, H}; both positive.
inline std::optional<std::pair<int, int>> toSize(std::string_view s) {
    // Splits at the first 'x'. "32x16x2" leaves "16x2" for the height, which toInt refuses.
    auto x = s.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    auto w = toInt(s.substr(0, x)), h = toInt(s.substr(x + 1));
    if (!w || !h || *w <= 0 || *h <= 0) return std::nullopt;
    return std::make_pair(*w, *h);
}

}  // namespace imagegen
