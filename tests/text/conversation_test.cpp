// The text lookup: language detection, loadLang, getBattuta/getStory with the English fallback,
// the cache of loaded tables, and the list of missing ids.
#include "text/conversation.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "tests/text/text_test_util.h"

using namespace conversation;
using texttest::rec;

// Runs detectLang on plain strings, with no engine or tables. The rows are grouped by the rule
// that decides: English first, then the language subtag, then a search of the whole text. So
// "fr-IT" is French, while "ca-IT", whose own language has no table, becomes Italian through its
// region.
TEST(DetectLang, PreferenceToCode) {
    struct Case {
        const char* preference;
        const char* code;
    };
    const std::vector<Case> cases = {
        // No preference, and English anywhere.
        {"", "ENG"},
        {"en", "ENG"},
        {"en-GB", "ENG"},
        {"en-US", "ENG"},
        {"EN-us", "ENG"},
        // English with a region whose letters are another language's key stays English.
        {"en-AR", "ENG"},
        {"en-IT", "ENG"},
        {"en_IT.UTF-8", "ENG"},
        {"en-DE", "ENG"},
        {"en-Hant-TW", "ENG"},
        // The language subtag decides.
        {"it", "IT"},
        {"it-IT", "IT"},
        {"es-MX", "ESP"},
        {"es_ES.UTF-8", "ESP"},
        {"de-CH", "DEU"},
        {"pt-BR", "POR"},
        {"PT_br", "POR"},
        {"pl-PL", "POL"},
        {"fr-CA", "FRA"},
        {"fr-IT", "FRA"},
        {"tl-PH", "TGL"},
        {"tr-TR", "TUR"},
        {"el-GR", "GRE"},
        {"hi-IN", "HIN"},
        {"hu-HU", "HUN"},
        {"ar-EG", "ARA"},
        {"zh-Hant-TW", "ZHO"},
        {"zh_TW", "ZHO"},
        {"id-ID", "IND"},
        {"ru-RU", "RUS"},
        {"cs-CZ", "CZE"},
        {"vi-VN", "VIE"},
        {"ko-KR", "KOR"},
        {"az-Latn-AZ", "AZE"},
        {"uk", "UKR"},
        {"uk-UA", "UKR"},
        // Another language: the keys are searched in the whole text, in their order.
        {"ca-ES", "ESP"},
        {"eu-ES", "ESP"},
        {"ca-IT", "IT"},
        {"gsw-CH", "ENG"},
        {"ja-JP", "ENG"},
        {"nl-BE", "ENG"},
    };
    for (const auto& c : cases) EXPECT_EQ(detectLang(c.preference), c.code) << "preference \"" << c.preference << "\"";
}

// The first 21 preferences lead to the 21 different codes, and "xx-YY" stands for an unknown
// language. A code that isLangCode refuses would be useless to loadLang, which takes only codes
// that name a table.
TEST(DetectLang, EveryDetectedCodeNamesATable) {
    for (const char* p : {"", "it", "es", "de", "pt", "pl", "fr", "tl", "tr", "el", "hi", "hu", "ar", "zh", "id",
                          "ru", "cs", "vi", "ko", "az", "uk", "xx-YY"})
        EXPECT_TRUE(isLangCode(detectLang(p))) << p;
}

// Three small tables with known gaps: ids 3 and 5 are only in English, 4 is in none, and the Hindi
// table holds 306 alone. English has id 5 twice. Many expectations below depend on these gaps, so
// a record added here can change several tests.
class LookupTest : public texttest::TablesTest {
protected:
    // The base set-up comes first because table() writes into the folder it prepares.
    void SetUp() override {
        TablesTest::SetUp();
        table("ENG", "# English\n" + rec(1, "One") + rec(2, "Two", "Junior") + rec(3, "Three", "Timmy") +
                         rec(5, "Five, first") + rec(5, "Five, second") + rec(306, "OK"));
        table("DEU", rec(1, "Eins") + rec(2, "Zwei", "Junior") + rec(306, "OK, auf Deutsch"));
        table("HIN", rec(306, "ठीक है"));
    }
};

TEST_F(LookupTest, LoadLangWithACodeReturnsItAndMakesItCurrent) {
    EXPECT_EQ(currentLang(), "");
    EXPECT_EQ(loadLang("DEU"), "DEU");
    EXPECT_EQ(currentLang(), "DEU");
    EXPECT_EQ(getStory(1), "Eins");
    EXPECT_EQ(loadLang("HIN"), "HIN");
    EXPECT_EQ(getStory(306), "ठीक है");
}

// Only three of the codes have a file here. The other 18 are still accepted and become current,
// and their lookups are served from English.
TEST_F(LookupTest, EveryOneOfTheTwentyOneCodesIsTakenAsItIs) {
    ASSERT_EQ(langCodes().size(), 21u);
    for (const auto& code : langCodes()) {
        EXPECT_EQ(loadLang(code), code);
        EXPECT_EQ(currentLang(), code);
        EXPECT_FALSE(getStory(1).empty()) << code;  // a table without the id still shows words
    }
}

TEST_F(LookupTest, TheFirstRecordOfAnIdWins) {
    loadLang("ENG");
    ASSERT_NE(getBattuta(5), nullptr);
    EXPECT_EQ(getBattuta(5)->text, "Five, first");
}

TEST_F(LookupTest, ARecordCarriesItsSpeaker) {
    loadLang("DEU");
    const battuta* b = getBattuta(2);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->index, 2);
    EXPECT_EQ(b->talkerId, "Junior");
    EXPECT_EQ(b->talkerLabel, "Junior");
    EXPECT_EQ(b->text, "Zwei");
}

// The fallback hands over the whole English record, speaker included, not just its text. For id 5
// it also keeps to the first of the two English records.
TEST_F(LookupTest, AnIdTheCurrentTableLacksComesFromEnglish) {
    loadLang("DEU");
    const battuta* b = getBattuta(3);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->talkerId, "Timmy");
    EXPECT_EQ(b->text, "Three");
    EXPECT_EQ(getStory(5), "Five, first");
}

TEST_F(LookupTest, AnIdNoTableHasGivesNoRecordAndAnEmptyText) {
    // With English current there is nothing further to fall back on; with German both tables are
    // searched in vain. Zero and negative ids are treated like any other unknown id.
    for (const char* code : {"ENG", "DEU"}) {
        loadLang(code);
        for (int id : {4, 999, 0, -1}) {
            EXPECT_EQ(getBattuta(id), nullptr) << code << " " << id;
            EXPECT_EQ(getStory(id), "") << code << " " << id;
        }
    }
}

// A gap in the text is loud: one console line per id and run, whatever the build and the
// language; a line that only English has is no gap.
TEST_F(LookupTest, AnIdNoTableHasIsSaidOnceOnTheConsole) {
    loadLang("DEU");
    getStory(3);  // English has it
    EXPECT_TRUE(console.empty());
    getStory(999);
    getBattuta(999);
    loadLang("ENG");
    getStory(999);
    getStory(4);
    // Three lookups of 999, through both functions and under two languages, give a single line; id
    // 4 gives the second.
    EXPECT_EQ(console, (std::vector<std::string>{"text: no line 999 in any table", "text: no line 4 in any table"}));
    // The reset forgets which ids were reported, and the folder and the console are set again
    // after it. The collected lines are not cleared, so the total goes from two to three.
    conversation::reset();
    conversation::setTableFolder(dir.str());
    conversation::setConsole([this](const std::string& line) { console.push_back(line); });
    getStory(999);
    EXPECT_EQ(console.size(), 3u) << "a new run says it again";
}

TEST(MissingTextLine, NamesTheIdAndReadsBack) {
    EXPECT_EQ(missingTextLine(1234), "text: no line 1234 in any table");
    // Zero and a negative id must survive the round trip too. The reader below accepts only the
    // exact sentence: a missing number, a stray letter, a final full stop or a prefix makes it
    // refuse.
    for (int id : {0, 7, 1234, 20101, -3}) EXPECT_EQ(missingTextId(missingTextLine(id)), id);
    for (const char* other : {"", "text: no line  in any table", "text: no line 12x in any table",
                              "text: no line 12 in any table.", "storyboard: no text record 12",
                              "File error: text: no line 12 in any table"})
        EXPECT_FALSE(missingTextId(other)) << other;
}

TEST_F(LookupTest, BeforeAnyLoadLangLookupsServeEnglish) {
    EXPECT_EQ(getStory(2), "Two");
    EXPECT_EQ(getBattuta(77), nullptr);
}

// The caption is a copied string, while the record is a pointer into the English table. Both must
// still read "OK" after the switch, so loading a language may not discard or move the records of
// another.
TEST_F(LookupTest, ASwitchChangesLaterLookupsOnly) {
    loadLang("ENG");
    const std::string caption = getStory(306);
    const battuta* english = getBattuta(306);
    loadLang("DEU");
    EXPECT_EQ(caption, "OK");
    EXPECT_EQ(getStory(306), "OK, auf Deutsch");
    EXPECT_EQ(english->text, "OK");  // a record fetched earlier stays valid
}

TEST_F(LookupTest, ALoadedTableIsKeptAndReused) {
    loadLang("DEU");
    const battuta* first = getBattuta(1);
    table("DEU", rec(1, "changed on disk"));
    loadLang("ENG");
    loadLang("DEU");
    // Comparing pointers shows that the same record is served again; equal text alone would not
    // rule out a second load.
    EXPECT_EQ(getBattuta(1), first);
    EXPECT_EQ(getStory(1), "Eins");
}

TEST_F(LookupTest, ACodeThatNamesNoTableIsNeverUsedAsAPath) {
    // Files that a careless path join would reach.
    table("deu", rec(1, "lower-case file"));
    texttest::writeFile(dir.path() / "sub" / "ENG.txt", rec(1, "below the folder"));
    texttest::writeFile(dir.path().parent_path() / (dir.path().filename().string() + "-evil.txt"), rec(1, "outside"));
    // The names must match exactly: case counts, and a leading space or trailing newline is not
    // trimmed.
    const std::vector<std::string> codes = {"deu",     "XX",         "",    "ENG.txt",
                                            "../ENG",  "sub/ENG",    "DEU/../ENG",
                                            "../" + dir.path().filename().string() + "-evil", " DEU", "DEU\n"};
    for (const auto& code : codes) {
        SCOPED_TRACE(code);
        // Cleared for each code, so that the message found below was caused by this one.
        console.clear();
        EXPECT_EQ(loadLang(code), "ENG");  // no engine: the preference is empty
        EXPECT_EQ(currentLang(), "ENG");
        EXPECT_EQ(getStory(1), "One");
        EXPECT_TRUE(consoleHas("names no table"));
    }
    // This file lies beside the temporary folder, not inside it, so it is removed separately.
    std::filesystem::remove(dir.path().parent_path() / (dir.path().filename().string() + "-evil.txt"));
}

// A valid code without a file stays the current language with an empty table; the full path is
// reported and lookups go to English.
TEST_F(LookupTest, AMissingTableIsReportedAndFallsBackToEnglish) {
    EXPECT_EQ(loadLang("KOR"), "KOR");
    EXPECT_TRUE(consoleHas("cannot read the language table " + (dir.path() / "KOR.txt").string()));
    EXPECT_EQ(getStory(2), "Two");
    // Qualified to reach the loaded records; the fixture's own table() writes files.
    EXPECT_TRUE(conversation::table("KOR").empty());
}

TEST_F(LookupTest, ABadLineIsReportedWithFileAndLineAndTheRestLoads) {
    // The third line has three fields instead of four. The comment line counts in the reported
    // number, and id 2, lost with the bad line, is then served from English.
    table("FRA", "# French\n" + rec(1, "Un") + "2\tJunior\tDeux\n" + rec(3, "Trois"));
    loadLang("FRA");
    EXPECT_TRUE(consoleHas((dir.path() / "FRA.txt").string() + ":3: expected 4 fields"));
    EXPECT_EQ(getStory(1), "Un");
    EXPECT_EQ(getStory(2), "Two");
    EXPECT_EQ(getStory(3), "Trois");
}

TEST_F(LookupTest, WithoutAFolderTheTablesComeFromTheEngineResources) {
    texttest::TempDir resources;
    texttest::writeFile(resources.path() / "text" / "lang" / "ITA.txt", rec(1, "wrong file"));
    texttest::writeFile(resources.path() / "text" / "lang" / "IT.txt", rec(1, "Uno"));
    texttest::writeFile(resources.path() / "text" / "lang" / "ENG.txt", rec(1, "One") + rec(2, "Two"));
    // Drops the folder set by the fixture, so the tables are looked for under text/lang in the
    // engine's resources. The file name is the code itself, IT, which is why ITA.txt must stay
    // unread.
    reset();
    setConsole([this](const std::string& line) { console.push_back(line); });
    engine::Options o;
    o.headless = true;
    o.draw = false;
    o.silent = true;
    o.resourceDir = resources.str();
    o.lang = "it-IT";
    engine::Engine e(o);
    EXPECT_EQ(loadLang(), "IT");
    EXPECT_EQ(getStory(1), "Uno");
    EXPECT_EQ(getStory(2), "Two");
}

TEST_F(LookupTest, WithoutACodeTheDevicePreferenceDecides) {
    struct Case {
        std::optional<std::string> saved;
        const char* preference;
        const char* code;
    };
    // A saved code wins over the device preference only if it names a table: "HIN" beats "de-DE",
    // but "xx" and "../DEU" are passed over and the preference decides.
    const std::vector<Case> cases = {
        {std::nullopt, "de-CH", "DEU"}, {std::nullopt, "en-AR", "ENG"}, {std::nullopt, "", "ENG"},
        {std::nullopt, "hi-IN", "HIN"}, {"xx", "de-AT", "DEU"},          {"../DEU", "uk-UA", "UKR"},
        {"HIN", "de-DE", "HIN"},        {"ENG", "it-IT", "ENG"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.preference) + " / " + c.saved.value_or("(none)"));
        engine::Options o;
        o.headless = true;
        o.draw = false;
        o.silent = true;
        o.lang = c.preference;
        // Built anew for each case, because loadLang reads the preference from the running engine.
        engine::Engine e(o);
        EXPECT_EQ(loadLang(c.saved), c.code);
        EXPECT_EQ(currentLang(), c.code);
    }
}

TEST_F(LookupTest, MissingIdsAreListedPerLanguageInEnglishOrder) {
    // A complete table, with an id of its own besides.
    table("TUR", rec(1, "Bir") + rec(2, "İki") + rec(3, "Üç") + rec(5, "Beş") + rec(306, "TAMAM") + rec(400, "fazla"));
    // The English ids are 1, 2, 3, 5 and 306; German has 1, 2 and 306. Id 5 is listed once
    // although English holds it twice.
    EXPECT_EQ(missingIds("DEU"), (std::vector<int>{3, 5}));
    EXPECT_TRUE(missingIds("ENG").empty());
    auto all = missingIdsByLang();
    EXPECT_EQ(all.count("ENG"), 0u);
    EXPECT_EQ(all.at("DEU"), (std::vector<int>{3, 5}));
    EXPECT_EQ(all.at("HIN"), (std::vector<int>{1, 2, 3, 5}));
    EXPECT_EQ(all.at("ZHO"), (std::vector<int>{1, 2, 3, 5, 306}));  // no file: everything is missing
    EXPECT_EQ(all.count("TUR"), 0u);
    // Of the 21 codes, English is the reference and Turkish is complete, its extra id 400 being
    // ignored, which leaves 19.
    EXPECT_EQ(all.size(), 19u);
}
