// UTF-8 by character. A byte that does not start a well-formed sequence (a stray continuation
// byte, a cut sequence, an overlong form, a surrogate, a value past U+10FFFF) is one character of
// its own and is kept as it is, so typing and scrolling never split or lose bytes.
#include "engine/utf8.h"

namespace engine::utf8 {

namespace {

// Length in bytes of the well-formed character at s[i], or 0 when the byte there starts none.
// cp gets the code point of a well-formed character.
size_t wellFormed(const std::string& s, size_t i, char32_t& cp) {
    auto at = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b = at(i);
    if (b < 0x80) {
        cp = b;
        return 1;
    }
    size_t n;
    char32_t min;
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2, min = 0x80, cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3, min = 0x800, cp = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4, min = 0x10000, cp = b & 0x07;
    } else {
        return 0;
    }
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        unsigned char c = at(i + k);
        if ((c & 0xC0) != 0x80) return 0;
        cp = cp << 6 | (c & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

// Bytes taken by the character at s[i]: a bad byte is a character of one byte.
size_t charBytes(const std::string& s, size_t i) {
    char32_t cp;
    size_t n = wellFormed(s, i, cp);
    return n ? n : 1;
}

char32_t upperOf(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    if (c < 0x80) return c;
    // Latin-1: à..þ except ÷; ÿ has its capital in Latin Extended-A.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    if (c == 0xFF) return 0x178;
    if (c == 0x131) return 'I';  // dotless i
    // Latin Extended-A: capital and small letters in pairs.
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return (c & 1) ? c - 1 : c;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c : c - 1;
    // Latin Extended-B letters of the Vietnamese and Romanian alphabets.
    if (c == 0x1A1 || c == 0x1B0) return c - 1;  // ơ ư
    if (c >= 0x218 && c <= 0x21B) return (c & 1) ? c - 1 : c;  // ș ț
    // Latin Extended Additional (Vietnamese vowels with tone marks among them).
    if ((c >= 0x1E00 && c <= 0x1E95) || (c >= 0x1EA0 && c <= 0x1EFF)) return (c & 1) ? c - 1 : c;
    // Greek.
    if (c >= 0x3B1 && c <= 0x3C1) return c - 32;
    if (c == 0x3C2) return 0x3A3;  // final sigma
    if (c >= 0x3C3 && c <= 0x3CB) return c - 32;
    switch (c) {
        case 0x3AC: return 0x386;
        case 0x3AD: return 0x388;
        case 0x3AE: return 0x389;
        case 0x3AF: return 0x38A;
        case 0x3CC: return 0x38C;
        case 0x3CD: return 0x38E;
        case 0x3CE: return 0x38F;
        default: break;
    }
    // Cyrillic.
    if (c >= 0x430 && c <= 0x44F) return c - 32;
    if (c >= 0x450 && c <= 0x45F) return c - 80;
    // Extended Cyrillic letters come in capital/small pairs (Ukrainian ґ among them).
    if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x4FF))
        return (c & 1) ? c - 1 : c;
    if (c >= 0x4C1 && c <= 0x4CE) return (c & 1) ? c : c - 1;
    return c;
}

}  // namespace

size_t length(const std::string& s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); i += charBytes(s, i)) ++n;
    return n;
}

std::string sub(const std::string& s, size_t first, size_t count) {
    size_t i = 0, k = 0;
    while (i < s.size() && k < first) {
        i += charBytes(s, i);
        ++k;
    }
    size_t start = i;
    k = 0;
    while (i < s.size() && k < count) {
        i += charBytes(s, i);
        ++k;
    }
    return s.substr(start, i - start);
}

std::vector<char32_t> decode(const std::string& s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        char32_t cp;
        size_t n = wellFormed(s, i, cp);
        if (n) {
            out.push_back(cp);
            i += n;
        } else {
            out.push_back(0xFFFD);
            ++i;
        }
    }
    return out;
}

void append(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | cp >> 6));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | cp >> 12));
        out.push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | cp >> 18));
        out.push_back(static_cast<char>(0x80 | (cp >> 12 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string encode(char32_t cp) {
    std::string out;
    append(out, cp);
    return out;
}

std::string upper(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        char32_t cp;
        size_t n = wellFormed(s, i, cp);
        if (!n) {
            out.push_back(s[i++]);  // kept as it is
            continue;
        }
        char32_t u = upperOf(cp);
        if (u == cp)
            out.append(s, i, n);
        else
            out += encode(u);
        i += n;
    }
    return out;
}

size_t byteOffset(const std::string& s, size_t chars) {
    size_t i = 0, k = 0;
    while (i < s.size() && k < chars) {
        i += charBytes(s, i);
        ++k;
    }
    return i;
}

std::string truncateBytes(const std::string& s, size_t maxBytes) {
    size_t i = 0;
    while (i < s.size()) {
        size_t n = charBytes(s, i);
        if (i + n > maxBytes) break;
        i += n;
    }
    return s.substr(0, i);
}

bool isValid(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        char32_t cp;
        size_t n = wellFormed(s, i, cp);
        if (!n) return false;
        i += n;
    }
    return true;
}

}  // namespace engine::utf8
