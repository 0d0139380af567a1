// The table file format: records, escapes, comments, and what happens to a bad line.
#include "text/lang_table.h"

#include <gtest/gtest.h>

#include "tests/text/text_test_util.h"

using conversation::parseTable;
using conversation::ParsedTable;
using conversation::readTableFile;

// Feeds small tables, written inline, to parseTable and checks the records and problems that come
// back. Each line holds an id, a speaker key, a speaker label and a text, split by tabs. Good
// lines become records in file order, while bad ones become problems carrying a line number and a
// message. The size checks use ASSERT because the indexing after them would run past the end of a
// short vector. The last test goes through readTableFile and a real file instead.
TEST(LangTable, ReadsTheFourFieldsAndUndoesTheEscapes) {
    ParsedTable t = parseTable(
        "# a comment\n"
        "\n"
        "1\t\t\tThe night was dark.\n"
        "2\tNonno di Junior\tNonno di Junior\tTwo lines:\\nthe second\n"
        "3\tTommy\tTommy\tA\\ttab, a backslash \\\\ and \\\\n kept\n"
        "4\t\t\t\n"
        "5\tJunior\tجونيور\tمقفل\n");
    ASSERT_TRUE(t.problems.empty());
    ASSERT_EQ(t.records.size(), 5u);
    EXPECT_EQ(t.records[0].index, 1);
    EXPECT_EQ(t.records[0].talkerId, "");
    EXPECT_EQ(t.records[0].talkerLabel, "");
    EXPECT_EQ(t.records[0].text, "The night was dark.");
    EXPECT_EQ(t.records[1].talkerId, "Nonno di Junior");
    EXPECT_EQ(t.records[1].text, "Two lines:\nthe second");
    EXPECT_EQ(t.records[2].text, "A\ttab, a backslash \\ and \\n kept");
    // Three tabs with nothing after them still make four fields, so an empty text is a record and
    // not a problem.
    EXPECT_EQ(t.records[3].index, 4);
    EXPECT_EQ(t.records[3].text, "");
    EXPECT_EQ(t.records[4].talkerLabel, "جونيور");
    EXPECT_EQ(t.records[4].text, "مقفل");
}

TEST(LangTable, CommentsAndBlankLinesAreIgnoredButAHashInsideATextIsKept) {
    ParsedTable t = parseTable("  # indented comment\n\t \t\n#\n7\t\t\t#1 fan of ghosts\n   \n");
    ASSERT_TRUE(t.problems.empty());
    ASSERT_EQ(t.records.size(), 1u);
    EXPECT_EQ(t.records[0].text, "#1 fan of ghosts");
}

TEST(LangTable, WindowsLineEndsAByteOrderMarkAndNoFinalNewline) {
    // The literal is split after \xBF because a hex escape takes in every hex digit that follows,
    // and the 1 would become part of it.
    ParsedTable t = parseTable("\xEF\xBB\xBF" "1\t\t\tFirst\r\n2\t\t\tSecond\r\n3\t\t\tLast");
    ASSERT_TRUE(t.problems.empty());
    ASSERT_EQ(t.records.size(), 3u);
    EXPECT_EQ(t.records[0].index, 1);
    EXPECT_EQ(t.records[0].text, "First");
    EXPECT_EQ(t.records[1].text, "Second");
    EXPECT_EQ(t.records[2].text, "Last");
}

TEST(LangTable, DuplicateIdsAreKeptInFileOrder) {
    ParsedTable t = parseTable("9\t\t\tfirst\n9\t\t\tsecond\n");
    ASSERT_EQ(t.records.size(), 2u);
    EXPECT_EQ(t.records[0].text, "first");
    EXPECT_EQ(t.records[1].text, "second");
}

TEST(LangTable, AMalformedLineIsReportedWithItsNumberAndSkipped) {
    struct Case {
        std::string line;
        std::string message;  // a part of the report
    };
    // The last five cases break UTF-8 in different ways: a lead byte without its continuation, a
    // two-byte form of "/", the surrogate U+D800, a three-byte sequence missing its end, and
    // U+110000, one past the highest code point.
    const std::vector<Case> cases = {
        {"12\tJunior\tJunior", "expected 4 fields"},
        {"12", "expected 4 fields"},
        {"12\ta\tb\tc\td", "found 5"},
        {"x1\t\t\tText", "\"x1\" is not a whole number"},
        {"12a\t\t\tText", "not a whole number"},
        {" 12\t\t\tText", "not a whole number"},
        {"\t\t\tText", "not a whole number"},
        {"0\t\t\tzero", "above 0"},
        {"-3\t\t\tnegative", "above 0"},
        {"+3\t\t\tsigned", "above 0"},
        {"99999999999\t\t\ttoo big", "not a whole number"},
        {"12\t\t\tan unknown \\q escape", "unknown escape \\q"},
        {"12\tJun\\ior\tJunior\tthe key", "unknown escape \\i"},
        {"12\t\t\tends with \\", "lone backslash"},
        {"12\t\t\tbroken \xC3(", "not valid UTF-8"},
        {"12\t\t\toverlong \xC0\xAF", "not valid UTF-8"},
        {"12\t\t\tsurrogate \xED\xA0\x80", "not valid UTF-8"},
        {"12\t\t\tcut short \xE2\x9B", "not valid UTF-8"},
        {"12\t\t\tbeyond \xF4\x90\x80\x80", "not valid UTF-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The bad line sits between two good ones, so its number is 2 and the record after it
        // shows that parsing carries on.
        ParsedTable t = parseTable("1\t\t\tbefore\n" + c.line + "\n3\t\t\tafter\n");
        ASSERT_EQ(t.records.size(), 2u);
        EXPECT_EQ(t.records[0].text, "before");
        EXPECT_EQ(t.records[1].text, "after");
        ASSERT_EQ(t.problems.size(), 1u);
        EXPECT_EQ(t.problems[0].line, 2);
        EXPECT_NE(t.problems[0].message.find(c.message), std::string::npos) << t.problems[0].message;
    }
}

TEST(LangTable, LineNumbersCountCommentsAndBlankLines) {
    ParsedTable t = parseTable("# head\n\n1\t\t\tok\n# note\nbad line\n\n2\tonly three\tfields\n");
    ASSERT_EQ(t.records.size(), 1u);
    ASSERT_EQ(t.problems.size(), 2u);
    EXPECT_EQ(t.problems[0].line, 5);
    EXPECT_EQ(t.problems[1].line, 7);
}

TEST(LangTable, ReadingAFile) {
    texttest::TempDir dir;
    texttest::writeFile(dir.path() / "DEU.txt", "1\t\t\tHallo\n");
    ParsedTable t;
    ASSERT_TRUE(readTableFile((dir.path() / "DEU.txt").string(), t));
    ASSERT_EQ(t.records.size(), 1u);
    EXPECT_EQ(t.records[0].text, "Hallo");

    // Makes sure t holds old records, so the check below proves that a failed read empties its
    // output.
    t.records.push_back({});
    EXPECT_FALSE(readTableFile((dir.path() / "missing.txt").string(), t));
    EXPECT_TRUE(t.records.empty());
    EXPECT_FALSE(readTableFile(dir.str(), t));  // a folder is no table
}
