// Helpers of the text tests: a temporary table folder, the lookup reset around each test, and the
// ids and speaker keys that the shipped tables are checked against.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "text/conversation.h"

namespace texttest {

// A fresh folder, removed afterwards.
class TempDir {
public:
    TempDir() {
        auto base = std::filesystem::temp_directory_path();
        for (int i = 0;; ++i) {
            path_ = base / ("brindle-text-" + std::to_string(::getpid()) + "-" + std::to_string(i));
            if (std::filesystem::create_directories(path_)) break;
        }
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

inline void writeFile(const std::filesystem::path& path, const std::string& content) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << content;
}

// One record line (fields are written as given: escape them yourself).
inline std::string rec(int id, const std::string& text, const std::string& key = "", const std::string& label = "") {
    return std::to_string(id) + "\t" + key + "\t" + (label.empty() ? key : label) + "\t" + text + "\n";
}

// A test with its own table folder and a captured console; the lookup starts and ends empty.
class TablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        conversation::reset();
        conversation::setTableFolder(dir.str());
        conversation::setConsole([this](const std::string& line) { console.push_back(line); });
    }
    void TearDown() override { conversation::reset(); }

    void table(const std::string& code, const std::string& content) { writeFile(dir.path() / (code + ".txt"), content); }

    bool consoleHas(const std::string& fragment) const {
        for (const auto& l : console)
            if (l.find(fragment) != std::string::npos) return true;
        return false;
    }

    TempDir dir;
    std::vector<std::string> console;
};

// The folder the build copies the shipped tables to.
inline std::string shippedTables() { return std::string(BRINDLEMOOR_BUILD_DIR) + "/text/lang"; }

// A test over the tables the game ships: the lookup starts and ends empty, console lines are kept.
class ShippedTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        conversation::reset();
        conversation::setTableFolder(shippedTables());
        conversation::setConsole([this](const std::string& line) { console.push_back(line); });
    }
    void TearDown() override { conversation::reset(); }

    // The records of a table by id (the first record of an id wins, as in the lookup).
    static std::map<int, const conversation::battuta*> byId(const std::vector<conversation::battuta>& t) {
        std::map<int, const conversation::battuta*> m;
        for (const auto& r : t) m.emplace(r.index, &r);
        return m;
    }
    static std::map<int, const conversation::battuta*> byId(const std::string& code) {
        return byId(conversation::table(code));
    }

    std::vector<std::string> console;
};

// The interface captions, shared replies, chapter titles, achievements and panel texts that every
// shipped table holds in full.
inline const std::vector<int>& interfaceIds() {
    static const std::vector<int> ids = [] {
        std::vector<int> v = {56,   139,  155,  227,  230,  231,  232,  233,  234,  235,  236,  237,  238,
                              239,  240,  266,  267,  300,  306,  315,  374,  576,  725,  726,  742,  753,
                              779,  780,  809,  1135, 1175, 1192, 1366, 1368, 1369, 1370, 1371, 1449, 1632,
                              1633, 1634, 1635, 1700, 1701, 1702, 1800};
        for (int id = 20002; id <= 20049; ++id) v.push_back(id);
        for (int id : {20100, 20101, 20102, 20501, 20502, 20503, 20504}) v.push_back(id);
        return v;
    }();
    return ids;
}

// Every speaker key the characters and the story use. A new key goes here together with its
// character.
inline const std::vector<std::string>& speakerKeys() {
    static const std::vector<std::string> keys = {
        "Junior",        "Nonno di Junior", "Timmy",      "Nonno di Timmy",
        "Nonnetto",      "Eliseo",          "Tommy",      "Nonno di Tommy",
        "Tony",          "Nonno di Tony",   "Tonya",      "Donna",
        "Infermiera",    "Renée",           "Reina",      "Vecchia",
        "Anacleto",      "Agnese",          "Receptionist", "Agata",
        "Signora",       "Rasta",           "Tizio del quinto anno", "Bidella",
        "Custode",       "Becchino",        "Suora 1",    "Suore",
        "Irma",          "Coroner",         "Omone",      "Bambino",
        "Sindaco",       "Fantasma",        "Boss",       "Interfono",
        "Barbone",       "Gesù",            "Programmatore", "Contadino",
        "Tizio pazzo",   "Signora 2",       "Tutti",      "Voce",
        "Annibale",      "Autista",         "Suora 2",    "Tonino",
        "Pescatore",     "Vecchietta",      "barman",
    };
    return keys;
}

}  // namespace texttest
