// The translations check of development runs: what it prints, where it stops, and that it runs
// once, only in development runs.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "tests/text/text_test_util.h"

using namespace conversation;
using texttest::rec;

namespace {

// The tests compare whole lists of lines, so both strings must match character for character what
// translationsCheck writes.
const std::string kStart = "------------------------ TRANSLATIONS CHECK START";
const std::string kDone = "------------------------ TRANSLATIONS CHECK DONE";

// A test that needs a deviating table overwrites its file before calling the check. The order
// matters, because a table is read from disk once, on first use, and a later change would go
// unnoticed until the next reset.
class CheckTest : public texttest::TablesTest {
protected:
    // Every one of the 21 tables with the same three records.
    void SetUp() override {
        TablesTest::SetUp();
        for (const auto& code : langCodes()) table(code, same());
    }
    static std::string same() { return rec(1, "one") + rec(2, "two {1}", "Junior") + rec(3, "three"); }
};

}  // namespace

TEST_F(CheckTest, ConsistentTablesGiveTheStartAndTheDoneLineOnly) {
    EXPECT_EQ(translationsCheck(), (std::vector<std::string>{kStart, kDone}));
    EXPECT_EQ(console, (std::vector<std::string>{kStart, kDone}));  // printed as well
}

TEST_F(CheckTest, ADifferentCountIsReportedForBothPairsAndTheCheckGoesOn) {
    // DEU sits between CZE and ENG in the comparison order, so its 2 records against 3 show up in
    // two pairs. The first two positions agree, which is why the done line still follows.
    table("DEU", rec(1, "eins") + rec(2, "zwei {1}", "Junior"));
    EXPECT_EQ(translationsCheck(), (std::vector<std::string>{kStart, "missing in DEU (1): 3",
                                                             "mancano righe: CZE: 3, DEU: 2",
                                                             "mancano righe: DEU: 2, ENG: 3", kDone}));
}

TEST_F(CheckTest, ADifferentIdAtAPositionEndsTheCheck) {
    // At the third position ENG has id 3 and ESP has id 4, so the check returns there without a
    // done line. TUR still appears as missing an id, since that list is written before the first
    // pair is compared.
    table("ESP", rec(1, "uno") + rec(2, "dos {1}", "Junior") + rec(4, "cuatro"));
    table("TUR", rec(1, "bir") + rec(2, "iki {1}", "Junior"));  // after ESP: never compared
    EXPECT_EQ(translationsCheck(), (std::vector<std::string>{kStart, "missing in ESP (1): 3", "missing in TUR (1): 3",
                                                             "id non trovato: 3 di ENG in ESP"}));
}

TEST_F(CheckTest, ABraceOtherThanAPlaceholderEndsTheCheckWithTheText) {
    // The four placeholders become "ok" before the search for braces, so {name} alone stops the
    // check, and the text is reported as substituted.
    table("FRA", rec(1, "un") + rec(2, "{0} {1} {2} {3} and {name}", "Junior") + rec(3, "trois"));
    EXPECT_EQ(translationsCheck(),
              (std::vector<std::string>{kStart, "numeratore trovato: 2 in FRA", "ok ok ok ok and {name}"}));
}

TEST_F(CheckTest, ALoneBraceIsFoundToo) {
    // KOR closes the comparison order, so the earlier pairs have all passed. "{1" has no closing
    // brace, is therefore not replaced, and its brace is found.
    table("KOR", rec(1, "하나") + rec(2, "둘 {1", "Junior") + rec(3, "셋"));
    auto lines = translationsCheck();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "numeratore trovato: 2 in KOR");
    EXPECT_EQ(lines[2], "둘 {1");
}

TEST_F(CheckTest, HindiIsListedAsMissingButNeverCompared) {
    // Id 7 goes unreported, since the missing list is taken from the English ids alone.
    table("HIN", rec(1, "एक {x}") + rec(7, "सात"));
    EXPECT_EQ(translationsCheck(), (std::vector<std::string>{kStart, "missing in HIN (2): 2-3", kDone}));
}

TEST_F(CheckTest, MissingIdsAreWrittenAsRanges) {
    std::string english, german;
    for (int id : {1, 2, 3, 4, 5, 7, 8, 9, 11}) english += rec(id, "t");
    for (int id : {4, 9}) german += rec(id, "t");
    table("ENG", english);
    table("DEU", german);
    auto lines = translationsCheck();
    ASSERT_GE(lines.size(), 2u);
    // The tables left as SetUp wrote them hold ids 1 to 3 and so lack six of the nine English ids.
    // ARA comes first because the list is sorted by code.
    EXPECT_EQ(lines[1], "missing in ARA (6): 4-5, 7-9, 11");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "missing in DEU (7): 1-3, 5, 7-8, 11"), lines.end());
}

TEST_F(CheckTest, ADevelopmentRunPrintsTheCheckOnceOnTheEngineConsole) {
    setConsole(nullptr);  // the engine's console
    engine::Options o;
    o.headless = true;
    o.draw = false;
    o.silent = true;
    o.development = true;
    o.lang = "de-DE";
    engine::Engine e(o);
    // Written before loadLang, which runs the check within the call. GRE differs in count from TUR
    // but agrees on id 1, so the done line is reached.
    table("GRE", rec(1, "ένα"));
    EXPECT_EQ(loadLang(), "DEU");
    const auto& lines = e.consoleLines();
    auto has = [&lines](const std::string& text) {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    EXPECT_EQ(has(kStart), 1);
    EXPECT_EQ(has("missing in GRE (2): 2-3"), 1);
    EXPECT_EQ(has("mancano righe: IT: 3, HUN: 3"), 0);
    EXPECT_EQ(has("mancano righe: TUR: 3, GRE: 1"), 1);
    EXPECT_EQ(has(kDone), 1);
    loadLang("ENG");
    loadLang("GRE");
    EXPECT_EQ(has(kStart), 1);
}

TEST_F(CheckTest, AGameRunOnADevicePrintsNothingOfIt) {
    setConsole(nullptr);
    engine::Options o;
    o.headless = true;
    o.draw = false;
    o.silent = true;
    o.development = false;
    engine::Engine e(o);
    // The short table gives the check something to report, so the silence comes from the kind of
    // run.
    table("GRE", rec(1, "ένα"));
    loadLang("GRE");
    for (const auto& l : e.consoleLines()) {
        EXPECT_EQ(l.find("TRANSLATIONS CHECK"), std::string::npos) << l;
        EXPECT_EQ(l.find("missing in"), std::string::npos) << l;
    }
}
