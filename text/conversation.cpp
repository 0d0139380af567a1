/*
 * Serves texts by id from language tables that are read from disk on first use and cached in one
 * shared state. loadLang picks a code, loads its table and makes it current; getBattuta searches
 * that table first and the English one second, and getStory hands out the text of the result. The
 * translations check goes through the same loader, so it fills the cache with the tables it
 * visits. Records are returned as pointers and references into the cache, which reset invalidates
 * all at once.
 */
#include "text/conversation.h"

#include <algorithm>
#include <charconv>
#include <iostream>
#include <memory>
#include <set>
#include <string_view>
#include <unordered_map>

#include "engine/device.h"
#include "engine/engine.h"
#include "shell/lifetime.h"

namespace conversation {
namespace {

struct Table {
    std::vector<battuta> records;
    std::unordered_map<int, size_t> first;  // id -> position of its first record
};

struct State {
    std::map<std::string, std::unique_ptr<Table>> tables;
    // Points into tables and owns nothing; null until the first loadLang. Each table sits behind
    // its own unique_ptr, so loading more of them leaves this valid.
    const Table* current = nullptr;
    std::string currentCode;
    std::string folder;
    std::function<void(const std::string&)> console;
    bool checkRan = false;
    std::set<int> reportedMissing;  // ids no table has, each reported once
};

// Dropped with the game's other modules (game::resetAll), so a new game reads its tables afresh.
State& state() { return game::untilReset<State>(); }

// The detection keys in the order they are tried.
const std::vector<std::pair<std::string, std::string>>& detectionKeys() {
    // The order matters only when the whole text is searched, where the first key found wins.
    // English has no key here, since detectLang handles it separately.
    static const std::vector<std::pair<std::string, std::string>> keys = {
        {"IT", "IT"},  {"ES", "ESP"}, {"DE", "DEU"}, {"PT", "POR"}, {"PL", "POL"},
        {"FR", "FRA"}, {"TL", "TGL"}, {"TR", "TUR"}, {"EL", "GRE"}, {"HI", "HIN"},
        {"HU", "HUN"}, {"AR", "ARA"}, {"ZH", "ZHO"}, {"ID", "IND"}, {"RU", "RUS"},
        {"CS", "CZE"}, {"VI", "VIE"}, {"KO", "KOR"}, {"AZ", "AZE"}, {"UK", "UKR"},
    };
    return keys;
}

void print(const std::string& line) {
    auto& s = state();
    if (s.console)
        s.console(line);
    else if (engine::Engine::exists())
        engine::Engine::get().log(line);
    else
        std::cerr << line << '\n';
}

bool developmentRun() {
    return engine::Engine::exists() && engine::Engine::get().device().isDevelopment();
}

std::string devicePreference() {
    return engine::Engine::exists() ? engine::Engine::get().device().languagePreference() : std::string();
}

// Only ever called with one of the 21 codes.
std::string tablePath(const std::string& code) {
    const std::string file = code + ".txt";
    const auto& folder = state().folder;
    if (!folder.empty()) return folder.back() == '/' ? folder + file : folder + "/" + file;
    if (engine::Engine::exists()) return engine::Engine::get().resourcePath("text/lang/" + file);
    return "text/lang/" + file;
}

// A failed read is cached as an empty table too, so its message is printed once rather than at
// each lookup. An unknown code also gets an empty table, without a file being tried.
const Table& load(const std::string& code) {
    auto& tables = state().tables;
    if (auto it = tables.find(code); it != tables.end()) return *it->second;
    auto t = std::make_unique<Table>();
    if (isLangCode(code)) {
        const std::string path = tablePath(code);
        ParsedTable parsed;
        if (!readTableFile(path, parsed)) {
            print("cannot read the language table " + path + "; its texts fall back to English");
        } else {
            for (const auto& p : parsed.problems)
                print(path + ":" + std::to_string(p.line) + ": " + p.message + "; the line is skipped");
            t->records = std::move(parsed.records);
            t->first.reserve(t->records.size());
            // emplace leaves an existing key alone: with id 5 at positions 2 and 7, the index
            // keeps 2.
            for (size_t i = 0; i < t->records.size(); ++i) t->first.emplace(t->records[i].index, i);
        }
    }
    return *tables.emplace(code, std::move(t)).first->second;
}

const battuta* find(const Table& t, int id) {
    auto it = t.first.find(id);
    return it == t.first.end() ? nullptr : &t.records[it->second];
}

std::string upperAscii(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// "1-265, 267, 300-306": runs of consecutive ids written as ranges.
std::string idRanges(const std::vector<int>& ids) {
    std::string out;
    // With 1, 2, 3, 5, 7, 8, j stops at the 3 and gives "1-3", then i restarts at the 5, which
    // stands alone, and the last run gives "7-8".
    for (size_t i = 0; i < ids.size();) {
        size_t j = i;
        while (j + 1 < ids.size() && ids[j + 1] == ids[j] + 1) ++j;
        if (!out.empty()) out += ", ";
        out += std::to_string(ids[i]);
        if (j > i) out += "-" + std::to_string(ids[j]);
        i = j + 1;
    }
    return out;
}

std::string replaceAll(std::string text, const std::string& what, const std::string& with) {
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // text is not replaced again. The searched text must not be empty, or the loop would never
    // end.
    for (size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + with.size()))
        text.replace(pos, what.size(), with);
    return text;
}

}  // namespace

const std::vector<std::string>& langCodes() {
    static const std::vector<std::string> codes = {"ARA", "AZE", "CZE", "DEU", "ENG", "ESP", "FRA",
                                                   "GRE", "HIN", "HUN", "IND", "IT",  "KOR", "POL",
                                                   "POR", "RUS", "TGL", "TUR", "UKR", "VIE", "ZHO"};
    return codes;
}

bool isLangCode(const std::string& code) {
    const auto& codes = langCodes();
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

const std::vector<std::string>& allLangs() {
    // The order decides which tables are neighbours, and so which pairs are compared and where the
    // check stops first.
    static const std::vector<std::string> codes = {"AZE", "ARA", "CZE", "DEU", "ENG", "ESP", "FRA",
                                                   "IND", "IT",  "HUN", "POL", "POR", "RUS", "UKR",
                                                   "TGL", "TUR", "GRE", "ZHO", "VIE", "KOR"};
    return codes;
}

std::string detectLang(const std::string& preference) {
    const std::string upper = upperAscii(preference);
    // "pt_BR" becomes "PT_BR" and gives the subtag "PT", hence "POR". Without a separator the
    // whole text is the subtag.
    const std::string subtag = upper.substr(0, upper.find_first_of("-_"));
    for (const auto& [key, code] : detectionKeys())
        if (subtag == key) return code;
    // The language itself is English: a region such as "AR" or "IT" must not pick another table.
    if (subtag == "EN") return "ENG";
    // Reached when the subtag is no key: "ca-ES" has the subtag "CA", but the text contains "ES",
    // so "ESP" is chosen.
    for (const auto& [key, code] : detectionKeys())
        if (upper.find(key) != std::string::npos) return code;
    return "ENG";
}

std::string loadLang(std::optional<std::string> code) {
    auto& s = state();
    std::string chosen;
    if (code && isLangCode(*code)) {
        chosen = *code;
    } else {
        if (code) print("the language code \"" + *code + "\" names no table; choosing from the device language");
        chosen = detectLang(devicePreference());
    }
    s.current = &load(chosen);
    s.currentCode = chosen;
    if (!s.checkRan) {
        // Set before the check and also in runs that skip it, so only the first loadLang after a
        // reset can start it.
        s.checkRan = true;
        if (developmentRun()) translationsCheck();
    }
    return chosen;
}

const std::string& currentLang() { return state().currentCode; }

const battuta* getBattuta(int id) {
    auto& s = state();
    if (s.current)
        if (const battuta* b = find(*s.current, id)) return b;
    // When English is current it has just been searched, so a second lookup is spared. Before the
    // first loadLang there is no current table, and the English one is searched right away.
    const battuta* english = s.current && s.currentCode == "ENG" ? nullptr : find(load("ENG"), id);
    // A line that no table has is a gap in the game's text: said once per id, in every build.
    if (!english && s.reportedMissing.insert(id).second) print(missingTextLine(id));
    return english;
}

std::string missingTextLine(int id) { return std::string(kMissingTextLine) + std::to_string(id) + " in any table"; }

std::optional<int> missingTextId(const std::string& line) {
    const std::string_view prefix = kMissingTextLine, suffix = " in any table";
    std::string_view rest = line;
    if (!rest.starts_with(prefix) || !rest.ends_with(suffix)) return std::nullopt;
    rest = rest.substr(prefix.size(), rest.size() - prefix.size() - suffix.size());
    int id = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), id);
    // The number must fill the whole gap between prefix and suffix: "12x" stops from_chars before
    // the end, and a value too large for int sets the error.
    if (error != std::errc() || end != rest.data() + rest.size() || rest.empty()) return std::nullopt;
    return id;
}

const std::string& getStory(int id) {
    static const std::string none;
    const battuta* b = getBattuta(id);
    return b ? b->text : none;
}

// Tables already loaded stay as they are. A new folder affects only later first reads, so it has
// to be set before the lookups that should use it.
void setTableFolder(const std::string& folder) { state().folder = folder; }

const std::vector<battuta>& table(const std::string& code) { return load(code).records; }

std::vector<int> missingIds(const std::string& code) {
    std::vector<int> out;
    const Table& t = load(code);
    const Table& english = load("ENG");
    for (size_t i = 0; i < english.records.size(); ++i) {
        const int id = english.records[i].index;
        // An English id that occurs twice is listed once, at its first position. A table that
        // could not be read has an empty index and so lacks every English id.
        if (english.first.at(id) == i && !t.first.count(id)) out.push_back(id);
    }
    return out;
}

std::map<std::string, std::vector<int>> missingIdsByLang() {
    std::map<std::string, std::vector<int>> out;
    for (const auto& code : langCodes()) {
        if (code == "ENG") continue;
        auto ids = missingIds(code);
        if (!ids.empty()) out.emplace(code, std::move(ids));
    }
    return out;
}

std::vector<std::string> translationsCheck() {
    std::vector<std::string> lines;
    auto say = [&lines](std::string line) {
        // Printing comes first, because the move below may leave the string empty.
        print(line);
        lines.push_back(std::move(line));
    };
    say("------------------------ TRANSLATIONS CHECK START");
    // What each table still lacks against English, every language included.
    for (const auto& [code, ids] : missingIdsByLang())
        say("missing in " + code + " (" + std::to_string(ids.size()) + "): " + idRanges(ids));

    const auto& langs = allLangs();
    for (size_t i = 0; i + 1 < langs.size(); ++i) {
        const std::string& a = langs[i];
        const std::string& b = langs[i + 1];
        const auto& ta = table(a);
        const auto& tb = table(b);
        if (ta.size() != tb.size())
            say("mancano righe: " + a + ": " + std::to_string(ta.size()) + ", " + b + ": " +
                std::to_string(tb.size()));
        // A different count does not end the check: with 3 and 2 records, the first two positions
        // are still compared.
        const size_t n = std::min(ta.size(), tb.size());
        for (size_t p = 0; p < n; ++p) {
            // Records are matched by position, so one extra or absent id shifts those after it.
            // Stopping here avoids a line for each of them.
            if (ta[p].index != tb[p].index) {
                say("id non trovato: " + std::to_string(ta[p].index) + " di " + a + " in " + b);
                return lines;
            }
            std::string text = tb[p].text;
            for (const char* placeholder : {"{0}", "{1}", "{2}", "{3}"}) text = replaceAll(text, placeholder, "ok");
            if (text.find_first_of("{}") != std::string::npos) {
                say("numeratore trovato: " + std::to_string(tb[p].index) + " in " + b);
                say(text);
                return lines;
            }
        }
    }
    say("------------------------ TRANSLATIONS CHECK DONE");
    return lines;
}

void setConsole(std::function<void(const std::string&)> sink) { state().console = std::move(sink); }

// Destroys the tables, so pointers and references handed out earlier dangle afterwards.
void reset() { state() = State{}; }

}  // namespace conversation
