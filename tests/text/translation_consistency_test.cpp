// What every translation keeps of its English record, in each of the 21 shipped tables: the line
// breaks and tabs it carries, the four boys it names, written as the table's labels write them, and
// its capitals when the English text is written all in capitals.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/utf8.h"
#include "tests/text/text_test_util.h"

using namespace conversation;

namespace {

using TranslationConsistency = texttest::ShippedTablesTest;

const std::vector<std::string>& boys() {
    static const std::vector<std::string> b = {"Junior", "Timmy", "Tommy", "Tony"};
    return b;
}

// The number of code points of a UTF-8 string, and the string less its last code point.
size_t codePoints(const std::string& s) {
    return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}
std::string lessLastCodePoint(const std::string& s) {
    size_t end = s.size();
    while (end > 0 && (s[end - 1] & 0xC0) == 0x80) --end;
    return end > 0 ? s.substr(0, end - 1) : s;
}

// Whether the English text names the boy as a word of its own ("Tony's" counts, "Tonya" would not).
bool names(const std::string& text, const std::string& boy) {
    auto isLetter = [](char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; };
    for (size_t pos = text.find(boy); pos != std::string::npos; pos = text.find(boy, pos + 1)) {
        bool before = pos == 0 || !isLetter(text[pos - 1]);
        bool after = pos + boy.size() == text.size() || !isLetter(text[pos + boy.size()]);
        if (before && after) return true;
    }
    return false;
}

}  // namespace

TEST_F(TranslationConsistency, EveryTextKeepsTheLineBreaksAndTabsOfItsEnglishRecord) {
    auto english = byId("ENG");
    for (const auto& code : langCodes())
        for (const auto& r : table(code)) {
            if (!english.count(r.index)) continue;
            const std::string& source = english.at(r.index)->text;
            for (char c : {'\n', '\t'})
                EXPECT_EQ(std::count(r.text.begin(), r.text.end(), c), std::count(source.begin(), source.end(), c))
                    << code << " " << r.index << " has another number of " << (c == '\n' ? "line breaks" : "tabs")
                    << " than English: " << r.text;
        }
}

TEST_F(TranslationConsistency, EveryTextNamingOneOfTheBoysNamesHimTheWayTheTableDoes) {
    // A boy's name may take an ending ("Tony'ego", "Tonyho", "Toninin"), so the name less its last
    // letter is looked for; a name of two characters or less is looked for whole.
    auto english = byId("ENG");
    for (const auto& code : langCodes()) {
        SCOPED_TRACE(code);
        auto m = byId(code);
        std::map<std::string, std::string> label;
        for (const auto& r : table(code))
            if (std::find(boys().begin(), boys().end(), r.talkerId) != boys().end())
                label.emplace(r.talkerId, r.talkerLabel);
        for (const auto& boy : boys()) {
            ASSERT_TRUE(label.count(boy)) << boy << " never speaks";
            const std::string& name = label.at(boy);
            std::string stem = codePoints(name) > 2 ? lessLastCodePoint(name) : name;
            for (const auto& [id, source] : english) {
                if (!names(source->text, boy) || !m.count(id)) continue;
                const std::string& text = m.at(id)->text;
                bool found = text.find(stem) != std::string::npos ||
                             text.find(engine::utf8::upper(stem)) != std::string::npos;
                EXPECT_TRUE(found) << id << " names " << boy << " in English, but not as \"" << name << "\": " << text;
            }
        }
    }
}

TEST_F(TranslationConsistency, TextsInCapitalsInEnglishStayInCapitals) {
    // CONFIRM, CANCEL, CLOSE, ENTER, a shout: in a script with capitals the translation has no small
    // letter either.
    auto english = byId("ENG");
    for (const auto& [id, source] : english) {
        const std::string& e = source->text;
        auto capitals = std::count_if(e.begin(), e.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
        if (engine::utf8::upper(e) != e || capitals < 2) continue;
        for (const auto& code : langCodes()) {
            auto m = byId(code);
            if (!m.count(id)) continue;
            const std::string& text = m.at(id)->text;
            EXPECT_EQ(engine::utf8::upper(text), text) << code << " " << id << " is in capitals in English: " << text;
        }
    }
}
