// The game's one source of translatable text: the current language table, the lookup of a text
// record by its id, and the choice of the language (the saved code, else the device preference).
//
// The tables are the data files text/lang/<code>.txt (format in text/lang_table.h), read from the
// installed data when first needed and kept for the rest of the run. The module does not remember
// the chosen code for the next run: the caller stores what loadLang returns in the settings.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "text/lang_table.h"

namespace conversation {

// The 21 table codes: "ARA", "AZE", "CZE", "DEU", "ENG", "ESP", "FRA", "GRE", "HIN", "HUN", "IND",
// "IT", "KOR", "POL", "POR", "RUS", "TGL", "TUR", "UKR", "VIE", "ZHO".
const std::vector<std::string>& langCodes();
bool isLangCode(const std::string& code);

// The 20 codes the translations check compares pair by neighbouring pair ("HIN" is not among them).
const std::vector<std::string>& allLangs();

// The code for a device language preference ("en-GB", "pt_BR", "zh-Hant-TW", "" when unknown).
// The language subtag (the text before the first "-" or "_") decides first; a preference in
// English ("en-...") is always "ENG"; otherwise the two-letter keys are searched in the whole text.
std::string detectLang(const std::string& preference);

// With a code of one of the 21 tables: makes that table current and returns the code unchanged.
// Without a code, or with a code that names no table (a hand-edited settings file): detects the
// language from the device preference, makes that table current and returns the detected code.
// The first call of a development run also runs the translations check (console only).
std::string loadLang(std::optional<std::string> code = std::nullopt);

// The code made current last ("" before the first loadLang).
const std::string& currentLang();

// The first record with this id in the current table. When the current table lacks the id (a table
// still being translated), the English record; nullptr when English lacks it too, and then, once
// per id in a run and in every build, the console line missingTextLine(id). Loaded tables stay for
// the run, so a record (and a text of getStory) stays valid until reset().
const battuta* getBattuta(int id);

// The console line of an id no table has: "text: no line 1234 in any table".
inline constexpr const char* kMissingTextLine = "text: no line ";
std::string missingTextLine(int id);
// The id such a line names; nullopt for any other line (tests collect them from the console).
std::optional<int> missingTextId(const std::string& line);
// The text of getBattuta(id), placeholders unfilled; "" when no record is found.
const std::string& getStory(int id);

// Where the tables are read from. "" (the default): the engine's resource folder, "text/lang/"
// in it; without an engine, "text/lang/" below the working folder.
void setTableFolder(const std::string& folder);

// The records of one table, loaded on first use; empty for a missing file or an unknown code.
const std::vector<battuta>& table(const std::string& code);

// The ids that the English table has and the table of this code lacks, in English order.
std::vector<int> missingIds(const std::string& code);
// The same for every code but "ENG", listing only codes that lack something.
std::map<std::string, std::vector<int>> missingIdsByLang();

// Runs the translations check over the tables and returns its console lines, which it also prints.
// (loadLang runs it by itself, once, in development runs.)
std::vector<std::string> translationsCheck();

// Where the module's console lines go: by default the engine's console, else standard error.
void setConsole(std::function<void(const std::string&)> sink);

// Forgets every loaded table, the current code, the folder, the console and whether the check ran.
void reset();

}  // namespace conversation
