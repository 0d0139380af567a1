// The 21 shipped tables, as the build installs them beside the program: they load cleanly and keep
// the rules every table shares, the speaker labels and the characters' names in the lines written in
// each table's own script among them.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "engine/utf8.h"
#include "tests/text/text_test_util.h"
#include "text/lang_table.h"

using namespace conversation;

namespace {

using ShippedTables = texttest::ShippedTablesTest;

// The script of a letter, by the blocks of the tables' scripts; "" for digits, spaces,
// punctuation and symbols, "Other" for letters of any other script.
std::string scriptOf(char32_t c) {
    auto in = [c](char32_t lo, char32_t hi) { return c >= lo && c <= hi; };
    if (in('A', 'Z') || in('a', 'z') || (in(0xC0, 0x24F) && c != 0xD7 && c != 0xF7) || in(0x1E00, 0x1EFF))
        return "Latin";
    if (in(0x370, 0x3FF) || in(0x1F00, 0x1FFF)) return "Greek";
    if (in(0x400, 0x52F)) return "Cyrillic";
    if (in(0x600, 0x6FF) || in(0x750, 0x77F) || in(0xFB50, 0xFDFF) || in(0xFE70, 0xFEFC)) return "Arabic";
    if (in(0x900, 0x97F)) return "Devanagari";
    if (in(0xAC00, 0xD7AF) || in(0x1100, 0x11FF) || in(0x3130, 0x318F)) return "Hangul";
    if (in(0x3400, 0x4DBF) || in(0x4E00, 0x9FFF) || in(0xF900, 0xFAFF)) return "Han";
    if (c < 0x370 || in(0x2000, 0x2BFF) || in(0x3000, 0x303F) || in(0xFE00, 0xFE6F) || in(0xFF00, 0xFF20) ||
        in(0xFF3B, 0xFF40) || in(0xFF5B, 0xFF65))
        return "";
    return "Other";
}

// The script most letters of a table's lines are written in.
std::string tableScript(const std::vector<battuta>& t) {
    std::map<std::string, size_t> letters;
    for (const auto& r : t)
        for (char32_t c : engine::utf8::decode(r.text))
            if (auto s = scriptOf(c); !s.empty()) ++letters[s];
    std::string best = "Latin";
    for (const auto& [s, n] : letters)
        if (n > letters[best]) best = s;
    return best;
}

// The records of a table written in a script other than Latin whose speaker label has a letter of
// another script (a Latin "Junior" over Greek lines).
std::vector<const battuta*> labelsOutsideTheScript(const std::vector<battuta>& t) {
    std::vector<const battuta*> out;
    const std::string script = tableScript(t);
    if (script == "Latin") return out;
    for (const auto& r : t) {
        auto cps = engine::utf8::decode(r.talkerLabel);
        if (std::any_of(cps.begin(), cps.end(), [&](char32_t c) {
                auto s = scriptOf(c);
                return !s.empty() && s != script;
            }))
            out.push_back(&r);
    }
    return out;
}

// The characters' names as the English table writes them: every speaker key and every label.
std::set<std::string> characterNames(const std::vector<battuta>& english) {
    std::set<std::string> names;
    for (const auto& r : english)
        for (const std::string* n : {&r.talkerId, &r.talkerLabel})
            if (!n->empty()) names.insert(*n);
    return names;
}

// The names a text writes in Latin letters as words of their own, in any case ("TIMMY", "Tony's";
// "Tonya" is not "Tony").
std::vector<std::string> latinNamesIn(const std::string& text, const std::set<std::string>& names) {
    const auto t = engine::utf8::decode(engine::utf8::upper(text));
    auto latin = [&](size_t i) { return scriptOf(t[i]) == "Latin"; };
    std::vector<std::string> found;
    for (const auto& name : names) {
        const auto n = engine::utf8::decode(engine::utf8::upper(name));
        for (auto it = std::search(t.begin(), t.end(), n.begin(), n.end()); it != t.end();
             it = std::search(it + 1, t.end(), n.begin(), n.end())) {
            size_t at = static_cast<size_t>(it - t.begin()), end = at + n.size();
            if ((at == 0 || !latin(at - 1)) && (end == t.size() || !latin(end))) {
                found.push_back(name);
                break;
            }
        }
    }
    return found;
}

// The placeholders a text may carry, by id; every other text carries none.
const std::map<int, std::set<std::string>>& placeholderIds() {
    static const std::map<int, std::set<std::string>> m = {
        {876, {"{1}", "{2}", "{3}"}}, {1183, {"{1}", "{2}", "{3}"}}, {1447, {"{1}"}},
        {1458, {"{1}", "{2}", "{3}"}}, {1651, {"{1}"}},                {1656, {"{1}"}},
    };
    return m;
}

}  // namespace

TEST_F(ShippedTables, AllTwentyOneLoadWithoutAProblem) {
    for (const auto& code : langCodes()) {
        ParsedTable parsed;
        ASSERT_TRUE(readTableFile(texttest::shippedTables() + "/" + code + ".txt", parsed)) << code;
        EXPECT_TRUE(parsed.problems.empty()) << code << " line " << parsed.problems[0].line << ": "
                                             << parsed.problems[0].message;
        EXPECT_FALSE(parsed.records.empty()) << code;
    }
    for (const auto& code : langCodes()) loadLang(code);
    EXPECT_TRUE(console.empty()) << console[0];
}

TEST_F(ShippedTables, EveryTableHoldsEveryInterfaceText) {
    for (const auto& code : langCodes()) {
        auto m = byId(table(code));
        for (int id : texttest::interfaceIds()) {
            ASSERT_TRUE(m.count(id)) << code << " lacks " << id;
            EXPECT_FALSE(m.at(id)->text.empty()) << code << " " << id;
        }
    }
}

TEST_F(ShippedTables, IdsAscendInEveryTableAndAreEnglishIds) {
    // With these two rules, a table that has every English id has them in English order.
    std::set<int> english;
    for (const auto& r : table("ENG")) english.insert(r.index);
    for (const auto& code : langCodes()) {
        const auto& t = table(code);
        for (size_t i = 0; i < t.size(); ++i) {
            if (i > 0) {
                EXPECT_LT(t[i - 1].index, t[i].index) << code << ": " << t[i].index << " after " << t[i - 1].index;
            }
            EXPECT_TRUE(english.count(t[i].index)) << code << " has " << t[i].index << ", which English lacks";
        }
        if (t.size() == table("ENG").size()) {
            for (size_t i = 0; i < t.size(); ++i) EXPECT_EQ(t[i].index, table("ENG")[i].index) << code;
        }
    }
}

TEST_F(ShippedTables, SpeakerKeysAreTheCharactersNamesAndTheSameEverywhere) {
    const auto& known = texttest::speakerKeys();
    auto english = byId(table("ENG"));
    for (const auto& code : langCodes())
        for (const auto& r : table(code)) {
            SCOPED_TRACE(code + " " + std::to_string(r.index));
            EXPECT_TRUE(r.talkerId.empty() || std::find(known.begin(), known.end(), r.talkerId) != known.end())
                << "unknown speaker key \"" << r.talkerId << "\"";
            if (english.count(r.index)) {
                EXPECT_EQ(r.talkerId, english.at(r.index)->talkerId);
            }
            EXPECT_EQ(r.talkerId.empty(), r.talkerLabel.empty()) << "label \"" << r.talkerLabel << "\"";
        }
}

TEST(LabelScript, ATableInAnotherScriptIsCaughtKeepingALatinLabel) {
    // Greek lines under a Latin label, one in Greek, and English lines under Latin labels.
    const auto greek = parseTable("4\tJunior\tJunior\tΣυγγνώμη! Μου βγήκε η αλυσίδα.\n"
                                  "5\tTimmy\tΤίμι\tΤο σπίτι της μάγισσας.\n"
                                  "6\tTommy\tTommy K.\tΜε κέτσαπ.\n")
                           .records;
    EXPECT_EQ(tableScript(greek), "Greek");
    std::vector<int> caught;
    for (const auto* r : labelsOutsideTheScript(greek)) caught.push_back(r->index);
    EXPECT_EQ(caught, (std::vector<int>{4, 6}));
    const auto english = parseTable("4\tJunior\tJunior\tSorry! My chain came off.\n").records;
    EXPECT_EQ(tableScript(english), "Latin");
    EXPECT_TRUE(labelsOutsideTheScript(english).empty());
}

TEST_F(ShippedTables, TablesInScriptsWithoutLatinLettersWriteTheirLabelsInTheirScript) {
    // The Arabic, Greek, Hindi, Korean, Russian, Ukrainian and Chinese tables, found by their
    // lines' letters; the speaker keys stay Latin in every one.
    std::set<std::string> others;
    for (const auto& code : langCodes()) {
        const auto& t = table(code);
        const std::string script = tableScript(t);
        if (script == "Latin") continue;
        others.insert(code);
        for (const auto* r : labelsOutsideTheScript(t))
            ADD_FAILURE() << code << " (" << script << ") " << r->index << ": the label \"" << r->talkerLabel << "\" of "
                          << r->talkerId;
    }
    EXPECT_EQ(others, (std::set<std::string>{"ARA", "GRE", "HIN", "KOR", "RUS", "UKR", "ZHO"}));
}

TEST(LatinNames, ALineNamingACharacterInLatinLettersIsCaught) {
    const std::set<std::string> names = characterNames(parseTable("3\tJunior\tJunior\tHi.\n"
                                                                  "4\tTony\tTony\tHi.\n"
                                                                  "5\tVecchia\tWitch\tHi.\n"
                                                                  "6\t\t\tGAME OVER\n")
                                                           .records);
    EXPECT_EQ(names, (std::set<std::string>{"Junior", "Tony", "Vecchia", "Witch"}));
    struct Case {
        std::string text;
        std::vector<std::string> found;
    };
    const std::vector<Case> cases = {
        {"Ο Junior είχε αργήσει.", {"Junior"}},
        {"Τίμι;! JUNIOR!", {"Junior"}},               // in capitals
        {"Τα γυαλιά του Tony's!", {"Tony"}},          // with an English ending
        {"Πρώτα τον Tony,\nμετά τη Witch.", {"Tony", "Witch"}},
        {"Ο Τζούνιορ είχε αργήσει.", {}},             // in the table's own letters
        {"Η Tonya και ο Juniors.", {}},               // other words that begin with a name
        {"GAME OVER: η Vecchiaia", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(latinNamesIn(c.text, names), c.found) << c.text;
}

TEST_F(ShippedTables, TablesInScriptsWithoutLatinLettersNameTheCharactersInTheirScript) {
    // Every character the English table lets speak, by key or by label, and the tables whose lines
    // are in another script: their lines write the names in that script, as their labels do.
    const auto names = characterNames(table("ENG"));
    ASSERT_TRUE(names.count("Junior"));
    for (const auto& code : langCodes()) {
        const auto& t = table(code);
        if (tableScript(t) == "Latin") continue;
        for (const auto& r : t)
            for (const auto& name : latinNamesIn(r.text, names))
                ADD_FAILURE() << code << " " << r.index << " names " << name << " in Latin letters: " << r.text;
    }
}

TEST_F(ShippedTables, PlaceholdersOnlyWhereTheGameFillsThem) {
    for (const auto& code : langCodes())
        for (const auto& r : table(code)) {
            SCOPED_TRACE(code + " " + std::to_string(r.index) + ": " + r.text);
            std::set<std::string> found;
            std::string rest = r.text;
            for (const char* p : {"{1}", "{2}", "{3}"})
                for (size_t pos; (pos = rest.find(p)) != std::string::npos;) {
                    found.insert(p);
                    rest.replace(pos, 3, "");
                }
            EXPECT_EQ(rest.find_first_of("{}"), std::string::npos);
            auto it = placeholderIds().find(r.index);
            EXPECT_EQ(found, it == placeholderIds().end() ? std::set<std::string>{} : it->second);
        }
}

TEST_F(ShippedTables, TheInvertedPentagramLinesKeepTheSign) {
    for (const auto& code : langCodes()) {
        auto m = byId(table(code));
        for (int id : {1175, 1192}) EXPECT_NE(m.at(id)->text.find("⛧"), std::string::npos) << code << " " << id;
    }
}

TEST_F(ShippedTables, TablesOfOtherScriptsAreWrittenInThem) {
    struct Range {
        char32_t lo, hi;
    };
    const std::map<std::string, std::vector<Range>> scripts = {
        {"ARA", {{0x0600, 0x06FF}}},
        {"GRE", {{0x0370, 0x03FF}, {0x1F00, 0x1FFF}}},
        {"HIN", {{0x0900, 0x097F}}},
        {"KOR", {{0xAC00, 0xD7AF}, {0x1100, 0x11FF}, {0x3130, 0x318F}}},
        {"RUS", {{0x0400, 0x04FF}}},
        {"UKR", {{0x0400, 0x04FF}}},
        {"ZHO", {{0x4E00, 0x9FFF}, {0x3400, 0x4DBF}}},
    };
    for (const auto& [code, ranges] : scripts) {
        auto m = byId(table(code));
        for (int id : texttest::interfaceIds()) {
            auto cps = engine::utf8::decode(m.at(id)->text);
            bool inScript = std::any_of(cps.begin(), cps.end(), [&](char32_t c) {
                return std::any_of(ranges.begin(), ranges.end(), [c](Range r) { return c >= r.lo && c <= r.hi; });
            });
            EXPECT_TRUE(inScript) << code << " " << id << " is not in its script: " << m.at(id)->text;
        }
    }
}

TEST_F(ShippedTables, TablesInLatinLettersAreTranslatedNotCopied) {
    auto english = byId(table("ENG"));
    for (const char* code : {"AZE", "CZE", "DEU", "ESP", "FRA", "HUN", "IND", "IT", "POL", "POR", "TGL", "TUR", "VIE"}) {
        auto m = byId(table(code));
        std::vector<int> same;
        for (int id : texttest::interfaceIds())
            if (m.at(id)->text == english.at(id)->text) same.push_back(id);
        // Exclamations, "OK" and a few words that are the same in both languages.
        EXPECT_LE(same.size(), 8u) << code << " repeats " << same.size() << " English texts";
    }
}

TEST_F(ShippedTables, TheChineseTableUsesTraditionalCharacters) {
    const std::string simplifiedOnly = "这们个来时说会门开关戏书记选项语钟声续没让给现问题对发为东车长风鸟马择确难点图";
    auto simplified = engine::utf8::decode(simplifiedOnly);
    for (const auto& r : table("ZHO"))
        for (char32_t c : engine::utf8::decode(r.text + r.talkerLabel))
            EXPECT_EQ(std::count(simplified.begin(), simplified.end(), c), 0)
                << r.index << ": " << r.text << " has a simplified character";
}

TEST_F(ShippedTables, AllTwentyOneHoldTheSameIdsInTheSameOrder) {
    const auto& english = table("ENG");
    ASSERT_FALSE(english.empty());
    for (const auto& code : langCodes()) {
        SCOPED_TRACE(code);
        const auto& t = table(code);
        ASSERT_EQ(t.size(), english.size()) << "every table has as many records as the English one";
        for (size_t i = 0; i < t.size(); ++i)
            ASSERT_EQ(t[i].index, english[i].index) << "position " << i;
    }
}

TEST_F(ShippedTables, TheDevelopmentCheckFindsNothingToReport) {
    // The check that development runs print: no table lacks an id, no pair differs in count or
    // order, no stray brace.
    EXPECT_EQ(translationsCheck(), (std::vector<std::string>{"------------------------ TRANSLATIONS CHECK START",
                                                             "------------------------ TRANSLATIONS CHECK DONE"}));
}

TEST_F(ShippedTables, EveryTableOpensWithTheNarrationAndTheFourBoys) {
    // Ids 1 and 2 are narration, 3 to 6 the exchange of the four boys, in every language.
    for (const auto& code : langCodes()) {
        SCOPED_TRACE(code);
        const auto& t = table(code);
        ASSERT_GE(t.size(), 6u);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(t[i].index, i + 1);
        EXPECT_EQ(t[0].talkerId, "");
        EXPECT_EQ(t[1].talkerId, "");
        std::set<std::string> boys;
        for (int i = 2; i < 6; ++i) boys.insert(t[i].talkerId);
        EXPECT_EQ(boys, (std::set<std::string>{"Junior", "Timmy", "Tommy", "Tony"}));
    }
}
