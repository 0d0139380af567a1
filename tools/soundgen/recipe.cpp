/*
 * Reads recipe text into sections of key and value entries, and turns values into words, numbers
 * and MIDI notes. loadRecipe hands the whole file to parseRecipe, which keeps the line number of
 * each entry for later messages. Lookups through find and findAll mark entries as used, so
 * checkAllUsed makes sense only after a reader has asked for all the keys it knows. Errors leave
 * as RecipeError, and the first one ends the work.
 */
#include "tools/soundgen/recipe.h"

#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>

namespace soundgen {

RecipeError::RecipeError(const std::string& file, int line, const std::string& message)
    : std::runtime_error(file + ":" + std::to_string(line) + ": " + message) {}

namespace {

std::string trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

}  // namespace

// The search goes on after a match, so the last duplicate wins and the earlier ones are marked
// used as well; checkAllUsed does not report an overridden line. Returns null when the key is
// absent.
const Entry* Section::find(const std::string& key) const {
    const Entry* found = nullptr;
    for (const Entry& e : entries) {
        if (e.key == key) {
            e.used = true;
            found = &e;
        }
    }
    return found;
}

std::vector<const Entry*> Section::findAll(const std::string& key) const {
    std::vector<const Entry*> out;
    for (const Entry& e : entries) {
        if (e.key == key) {
            e.used = true;
            out.push_back(&e);
        }
    }
    return out;
}

// Only a test: it leaves the used mark alone, so a key that is checked here must still be read
// through find or findAll.
bool Section::has(const std::string& key) const {
    for (const Entry& e : entries)
        if (e.key == key) return true;
    return false;
}

void Recipe::checkAllUsed() const {
    for (const Section& s : sections)
        for (const Entry& e : s.entries)
            if (!e.used) {
                std::string where = s.kind.empty() ? "the head of the file" : "[" + s.kind + (s.name.empty() ? "" : " " + s.name) + "]";
                fail(e.line, "unknown key '" + e.key + "' in " + where);
            }
}

void Recipe::fail(int line, const std::string& message) const { throw RecipeError(file, line, message); }

Recipe parseRecipe(const std::string& file, const std::string& text) {
    Recipe r;
    r.file = file;
    // The head section exists even for empty text, so sections[0] and sections.back() are valid
    // from here on.
    r.sections.push_back(Section{});
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        // '#' starts a comment at the start of a line or after a space, so F#4 stays a note.
        size_t hash = std::string::npos;
        for (size_t i = 0; i < raw.size(); ++i)
            if (raw[i] == '#' && (i == 0 || raw[i - 1] == ' ' || raw[i - 1] == '\t')) { hash = i; break; }
        // The file is read in binary mode, so trimming also removes the '\r' of Windows line ends.
        std::string line = trim(hash == std::string::npos ? raw : raw.substr(0, hash));
        if (line.empty()) continue;
        if (line.front() == '[') {
            // A lone "[" fails here too, which guarantees at least two characters for the substr
            // below.
            if (line.back() != ']') r.fail(lineNo, "a section header must end with ']'");
            std::vector<std::string> w = words(line.substr(1, line.size() - 2));
            if (w.empty() || w.size() > 2) r.fail(lineNo, "a section header is [kind] or [kind name]");
            Section s;
            s.kind = w[0];
            s.name = w.size() > 1 ? w[1] : "";
            s.line = lineNo;
            r.sections.push_back(std::move(s));
            continue;
        }
        // Only the first colon splits the line: "notes: C4:047" gives the key "notes" and the
        // value "C4:047".
        size_t colon = line.find(':');
        if (colon == std::string::npos || colon == 0) r.fail(lineNo, "expected 'key: value'");
        Entry e;
        e.key = trim(line.substr(0, colon));
        e.value = trim(line.substr(colon + 1));
        e.line = lineNo;
        for (char c : e.key)
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_'))
                r.fail(lineNo, "a key is made of letters, digits and '_': '" + e.key + "'");
        r.sections.back().entries.push_back(std::move(e));
    }
    return r;
}

Recipe loadRecipe(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) throw RecipeError(path, 0, "cannot read the file");
    std::stringstream ss;
    ss << f.rdbuf();
    return parseRecipe(path, ss.str());
}

std::vector<std::string> words(const std::string& value) {
    std::vector<std::string> out;
    std::istringstream in(value);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

double number(const Recipe& r, const Entry& e, const std::string& text) {
    try {
        size_t used = 0;
        double v = std::stod(text, &used);
        // stod stops quietly at the first character it cannot use, so "3x" is caught by comparing
        // lengths; "inf" and "nan" parse but are refused. The throw lands in the catch below,
        // which adds the recipe line.
        if (used != text.size() || !std::isfinite(v)) throw std::invalid_argument(text);
        return v;
    } catch (const std::exception&) {
        r.fail(e.line, "'" + e.key + "' expects a number, not '" + text + "'");
    }
}

// Both bounds are inclusive, so a caller that asks for at least one number may index [0] without a
// check.
std::vector<double> numbers(const Recipe& r, const Entry& e, size_t minCount, size_t maxCount) {
    std::vector<double> out;
    for (const std::string& w : words(e.value)) out.push_back(number(r, e, w));
    if (out.size() < minCount || out.size() > maxCount) {
        std::string want = minCount == maxCount ? std::to_string(minCount) : std::to_string(minCount) + " to " + std::to_string(maxCount);
        r.fail(e.line, "'" + e.key + "' expects " + want + " number(s)");
    }
    return out;
}

bool parseNoteName(const std::string& text, int& midi) {
    if (text.size() < 2) return false;
    static const int base[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    if (letter < 'A' || letter > 'G') return false;
    int semis = base[letter - 'A'];
    size_t i = 1;
    if (text[i] == '#') { ++semis; ++i; }
    else if (text[i] == 'b') { --semis; ++i; }
    if (i >= text.size()) return false;
    bool negative = false;
    if (text[i] == '-') { negative = true; ++i; }
    if (i + 1 != text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    int octave = text[i] - '0';
    if (negative) octave = -octave;
    // Eb5 is 4 - 1 = 3 semitones above C, so (5 + 1) * 12 + 3 = 75. The octave is one digit, and
    // midi is written only on success.
    midi = (octave + 1) * 12 + semis;
    return true;
}

double midiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

}  // namespace soundgen
