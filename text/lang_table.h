// The language tables' file format: one text record per line.
//
//   id<TAB>talkerId<TAB>talkerLabel<TAB>text
//
// The id is a whole number above 0. The three other fields may hold the escapes \n (line break),
// \t (tab) and \\ (backslash); any other backslash is an error. Lines that are empty or hold only
// spaces and tabs are ignored, and so is every line whose first non-blank character is '#'.
// A Windows line end ("\r\n") and a UTF-8 byte order mark at the start are accepted.
//
// A line that breaks these rules is reported with its line number and skipped; the records
// around it still load. text/lang/README.md explains the format to translators.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace conversation {

// One text record: the same index in every language; talkerId is the speaker key (a character's
// name, "" for narration and labels); talkerLabel is the shown speaker name ("" for none).
struct battuta {
    int index = 0;
    std::string talkerId;
    std::string talkerLabel;
    std::string text;
};

// A line of a table file that could not be read as a record.
struct TableProblem {
    int line = 0;         // from 1
    std::string message;  // what is wrong, for the console
};

struct ParsedTable {
    std::vector<battuta> records;        // in file order, duplicates kept
    std::vector<TableProblem> problems;  // in line order
};

ParsedTable parseTable(std::string_view content);

// Reads and parses a file. False (and out empty) when the file cannot be read.
bool readTableFile(const std::string& path, ParsedTable& out);

}  // namespace conversation
