// Readable recipe files: "key: value" lines grouped in [sections]; '#' at the start of a line or
// after a space starts a comment (so a sharp as in F#4 is no comment).
// Every key that a section holds must be read by the generator: a key that nothing reads is
// reported as unknown, so a typo in a recipe is an error and not a silently ignored line.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace soundgen {

class RecipeError : public std::runtime_error {
public:
    RecipeError(const std::string& file, int line, const std::string& message);
};

struct Entry {
    std::string key;
    std::string value;
    int line = 0;
    mutable bool used = false;
};

// A [kind name] section; the head of the file (before the first header) has an empty kind.
struct Section {
    std::string kind;
    std::string name;
    int line = 0;
    std::vector<Entry> entries;

    const Entry* find(const std::string& key) const;        // last entry with that key, marks it used
    std::vector<const Entry*> findAll(const std::string& key) const;  // every entry, in order
    bool has(const std::string& key) const;
};

struct Recipe {
    std::string file;  // path, for messages
    std::vector<Section> sections;  // sections[0] is the head

    // Throws RecipeError at the first entry that no reader marked used.
    void checkAllUsed() const;
    [[noreturn]] void fail(int line, const std::string& message) const;
};

Recipe parseRecipe(const std::string& file, const std::string& text);
Recipe loadRecipe(const std::string& path);

// Value helpers: every one throws RecipeError with the entry's line on a malformed value.
std::vector<std::string> words(const std::string& value);
double number(const Recipe& r, const Entry& e, const std::string& text);
std::vector<double> numbers(const Recipe& r, const Entry& e, size_t minCount, size_t maxCount);

// "C4", "F#3", "Eb5" -> MIDI note number (A4 = 69); false when the text is not a note name.
bool parseNoteName(const std::string& text, int& midi);
double midiToHz(double midi);

}  // namespace soundgen
