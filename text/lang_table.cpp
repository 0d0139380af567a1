/*
 * Turns the text of a table file into records and a list of problems, so that one bad line never
 * costs the others. readTableFile loads the bytes and hands them to parseTable, which cuts them
 * into lines and passes those that are neither blank nor comments to parseRecord. That splits at
 * tabs, checks the id and the encoding, and only then undoes the escapes. No state is kept between
 * calls.
 */
#include "text/lang_table.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace conversation {
namespace {

// Well-formed UTF-8: no stray continuation bytes, no overlong forms, no surrogates, nothing past
// U+10FFFF.
bool validUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra;
        char32_t cp;
        // 0xC0 and 0xC1 could only begin overlong forms and 0xF5 upwards only values past
        // U+10FFFF, so they fall through to the failure below, as does a continuation byte in lead
        // position.
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The last byte needed sits at i + extra. A lone 0xC3 at the end gives 0 + 1 >= 1 and
        // fails here, before the loop could read past the view.
        if (i + extra >= s.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if ((extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

// Undoes the escapes of one field. False with a message on a backslash that starts no escape.
bool unescape(std::string_view field, std::string& out, std::string& error) {
    out.clear();
    out.reserve(field.size());
    for (size_t i = 0; i < field.size(); ++i) {
        char c = field[i];
        if (c != '\\') {
            out += c;
            continue;
        }
        if (i + 1 == field.size()) {
            error = "a field ends with a lone backslash (write \\\\ for a backslash)";
            return false;
        }
        char e = field[++i];
        switch (e) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case '\\': out += '\\'; break;
            default:
                error = std::string("unknown escape \\") + e + " (use \\n, \\t or \\\\)";
                return false;
        }
    }
    return true;
}

bool blank(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

// Parses one record line; false with a message when the line is malformed.
bool parseRecord(std::string_view line, battuta& rec, std::string& error) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    while (true) {
        // Empty fields are kept, so "7\t\t\tHi" gives "7", "", "" and "Hi", which is a valid
        // record without a speaker.
        size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) {
            fields.push_back(line.substr(start));
            break;
        }
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    if (fields.size() != 4) {
        error = "expected 4 fields separated by tabs (id, speaker key, speaker label, text), found " +
                std::to_string(fields.size()) + " (write a tab inside a text as \\t)";
        return false;
    }
    std::string_view id = fields[0];
    int value = 0;
    // from_chars stops at the first character that is no digit, so "12x" yields 12 with end short
    // of the field's end and is refused. A number too large for int shows in ec.
    auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), value);
    if (id.empty() || id[0] == '+' || id[0] == '-' || ec != std::errc() || end != id.data() + id.size() ||
        value <= 0) {
        error = "the id \"" + std::string(id) + "\" is not a whole number above 0";
        return false;
    }
    if (!validUtf8(line)) {
        error = "the line is not valid UTF-8 (save the file as UTF-8)";
        return false;
    }
    rec.index = value;
    return unescape(fields[1], rec.talkerId, error) && unescape(fields[2], rec.talkerLabel, error) &&
           unescape(fields[3], rec.text, error);
}

}  // namespace

ParsedTable parseTable(std::string_view content) {
    ParsedTable out;
    if (content.substr(0, 3) == "\xEF\xBB\xBF") content.remove_prefix(3);
    int number = 0;
    size_t pos = 0;
    // The <= lets an empty last line through; after the last line pos becomes size + 1, which ends
    // the loop.
    while (pos <= content.size()) {
        size_t nl = content.find('\n', pos);
        std::string_view line =
            content.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        // Counted before any line is skipped, so the number matches the line in the file.
        ++number;
        pos = nl == std::string_view::npos ? content.size() + 1 : nl + 1;
        // Must come before blank(), which knows only spaces and tabs and would take a lone "\r"
        // for content.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (blank(line)) continue;
        if (line[line.find_first_not_of(" \t")] == '#') continue;
        battuta rec;
        std::string error;
        if (parseRecord(line, rec, error))
            out.records.push_back(std::move(rec));
        else
            out.problems.push_back({number, std::move(error)});
    }
    return out;
}

bool readTableFile(const std::string& path, ParsedTable& out) {
    // Cleared first, so that each early return leaves out empty.
    out = ParsedTable{};
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) return false;
    out = parseTable(buffer.str());
    return true;
}

}  // namespace conversation
