// The file envelope and the stored files: what is written, what reads back, and what a damaged,
// foreign or hand-made file gives.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/crypto.h"
#include "engine/files.h"
#include "shell/config.h"
#include "shell/lifetime.h"
#include "shell_test_util.h"

using nlohmann::json;
using namespace shelltest;

namespace {

// Exercises how tables are saved and loaded: a json value is pretty-printed, encrypted, turned
// into Base64 and written after the prefix "puppa:", and loadTable undoes this or returns null
// with a console line. The tests go through saveTable and loadTable, and use readRaw and writeRaw
// to look at the file's bytes or plant their own. Further tests cover the unlock lists kept in
// such files, and the configuration that supplies the pass phrase, the addresses and the canvas
// size. The pass phrase can come from a process-wide environment variable, so tests that set it
// remove it again.
json sampleRecord() {
    return json{{"lastScene", "cap3_istitutoCorridoio"},
                {"campaneOn", false},
                {"playedForSec", 123456.5},
                {"ach_books", json::array({2, 5, 1})},
                {"dialogs", {{"Junior-Tommy-12", true}, {"Junior-Nonna-40", false}}},
                {"ReneeShiftStart", {{"year", 2025}, {"month", 3}, {"day", 9}, {"hour", 0}, {"min", 0}}},
                {"empty", json::array()},
                {"nested", {{"a", {{"b", json::array({json::object(), json::array({1, "x", nullptr})})}}}}},
                {"text", "Ünïcödé, «quotes» and \"escapes\"\n☃"}};
}

class StorageTest : public ::testing::Test {
protected:
    harness::Game g;
};

}  // namespace

TEST_F(StorageTest, ValuesComeBackUnchanged) {
    // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold, and -0.25 has an
    // exact binary form, so neither needs a tolerance in the comparison.
    const std::vector<json> values = {sampleRecord(), json::array(), json::object(), json::array({"cap3", "cap2"}),
                                      json{{"n", -0.25}, {"big", 9007199254740993LL}}};
    for (const auto& v : values) {
        SCOPED_TRACE(v.dump());
        ASSERT_TRUE(util::saveTable(v, "value.txt"));
        EXPECT_EQ(util::loadTable("value.txt"), v);
        EXPECT_TRUE(util::canExit);
    }
}

TEST_F(StorageTest, TheFileIsThePrefixAndOneLineOfBase64OfVectorAndCipherText) {
    ASSERT_TRUE(util::saveTable(sampleRecord(), "form.txt"));
    const std::string text = readRaw(g, "form.txt");
    // Searching backwards from position 0 can match only at the very start, so this is a "begins
    // with" test. The prefix is six characters long, hence substr(6).
    ASSERT_EQ(text.rfind("puppa:", 0), 0u);
    const std::string body = text.substr(6);
    // Line breaks are not in the permitted set either, so this also proves that the body is a
    // single line.
    EXPECT_EQ(body.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="), std::string::npos);

    // The key is the hexadecimal MD5 digest of the configured pass phrase; the first 16 bytes are the vector.
    auto bytes = engine::crypto::base64Decode(body);
    ASSERT_TRUE(bytes);
    // 16 bytes of vector and then whole cipher blocks of 16: more than 32 means at least two
    // blocks.
    ASSERT_GT(bytes->size(), 32u);
    const std::string key = engine::crypto::md5Hex(game::config::passPhrase());
    // The digest's 32 hexadecimal characters are used as they stand as the 32 key bytes AES-256
    // needs; they are not turned back into 16 binary bytes.
    auto plain = engine::crypto::aes256CbcDecrypt(bytes->substr(16), key, bytes->substr(0, 16));
    ASSERT_TRUE(plain);
    EXPECT_NE(plain->find("\n    \""), std::string::npos) << "pretty-printed, one member per line";
    EXPECT_EQ(json::parse(*plain), sampleRecord());
}

TEST_F(StorageTest, EveryWriteDrawsAFreshVector) {
    ASSERT_TRUE(util::saveTable(sampleRecord(), "a.txt"));
    ASSERT_TRUE(util::saveTable(sampleRecord(), "b.txt"));
    // The record, key and prefix are the same in both files, so the difference can come only from
    // the vector, which CBC carries into every following block.
    EXPECT_NE(readRaw(g, "a.txt"), readRaw(g, "b.txt"));
    EXPECT_EQ(util::loadTable("a.txt"), util::loadTable("b.txt"));
}

TEST_F(StorageTest, PlainJsonIsReadAndTheNextSaveEnvelopesIt) {
    writeRaw(g, "gameFile.txt", R"({"lastScene": "cap1", "campaneOn": true, "list": [1, 2]})");
    json v = util::loadTable("gameFile.txt");
    // The outer parentheses keep the macro from splitting its argument at the commas inside the
    // braces.
    EXPECT_EQ(v, (json{{"lastScene", "cap1"}, {"campaneOn", true}, {"list", {1, 2}}}));
    ASSERT_TRUE(util::saveTable(v, "gameFile.txt"));
    EXPECT_EQ(readRaw(g, "gameFile.txt").rfind("puppa:", 0), 0u);
    EXPECT_EQ(util::loadTable("gameFile.txt"), v);
}

TEST_F(StorageTest, DamagedFilesReadAsNothingWithAConsoleLine) {
    ASSERT_TRUE(util::saveTable(sampleRecord(), "good.txt"));
    const std::string good = readRaw(g, "good.txt");
    const std::string body = good.substr(6);
    auto bytes = *engine::crypto::base64Decode(body);

    std::string flipped = bytes;
    // Bytes 0-15 are the vector, so byte 40 lies in the second cipher block (32-47). In CBC this
    // scrambles that block's plain text and alters one byte of the next; the length stays valid,
    // unlike in the cases that cut the data.
    flipped[40] = static_cast<char>(flipped[40] ^ 0x5a);
    // The cases fail at successive stages: decoding, length (20 bytes are a vector and 4 bytes of
    // a block), deciphering, and parsing. Each must end the same way for the caller.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"not Base64", "puppa:!!this is not base64!!"},
        {"the prefix alone", "puppa:"},
        {"shorter than one block", "puppa:" + engine::crypto::base64Encode(bytes.substr(0, 20))},
        {"cut in the middle", good.substr(0, good.size() / 2)},
        {"last block missing", "puppa:" + engine::crypto::base64Encode(bytes.substr(0, bytes.size() - 16))},
        {"a byte changed", "puppa:" + engine::crypto::base64Encode(flipped)},
        {"plain text that is not JSON", "hello, world"},
        {"plain JSON cut short", R"({"lastScene": "cap1", "campa)"},
        {"empty", ""},
        {"plain JSON nested too deep", "{\"x\": " + std::string(200000, '[') + std::string(200000, ']') + "}"},
        {"enveloped JSON nested too deep", "puppa:" + puppatore::puppa(std::string(101, '{') + std::string(101, '}'))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeRaw(g, "bad.txt", c.text);
        // The console keeps the lines of earlier cases, so the count is compared with the one just
        // before the load: exactly one new line per failed read.
        const long before = consoleCount(g, "File error: ");
        EXPECT_TRUE(util::loadTable("bad.txt").is_null());
        EXPECT_EQ(consoleCount(g, "File error: "), before + 1);
        EXPECT_TRUE(util::canExit);
    }
}

TEST_F(StorageTest, AFileWrittenUnderAnotherPassPhraseDoesNotRead) {
    ASSERT_EQ(setenv("BRINDLEMOOR_PASSPHRASE", "first phrase, first key!", 1), 0);
    game::config::reload();
    game::resetAll();
    ASSERT_TRUE(util::saveTable(sampleRecord(), "keyed.txt"));
    EXPECT_EQ(util::loadTable("keyed.txt"), sampleRecord());

    ASSERT_EQ(setenv("BRINDLEMOOR_PASSPHRASE", "other phrase, other key", 1), 0);
    // No config::reload here: resetAll alone must be enough for the new phrase to take effect.
    game::resetAll();
    EXPECT_TRUE(util::loadTable("keyed.txt").is_null());
    EXPECT_TRUE(g.consoleHas("does not decipher"));
    // The variable belongs to the whole process and would otherwise reach the tests that run after
    // this one.
    unsetenv("BRINDLEMOOR_PASSPHRASE");
}

TEST_F(StorageTest, AMissingFileReadsAsNothingWithTheSystemsReason) {
    EXPECT_TRUE(util::loadTable("never.txt").is_null());
    EXPECT_TRUE(g.consoleHas("File error: "));
    EXPECT_TRUE(g.consoleHas("No such file or directory"));
    EXPECT_FALSE(util::exists(pathIn(g, "never.txt")));
    ASSERT_TRUE(util::saveTable(json::array(), "never.txt"));
    EXPECT_TRUE(util::exists(pathIn(g, "never.txt")));
    // The data folder does exist, so exists answers true for files and not for folders.
    EXPECT_FALSE(util::exists(g.dataDir()));
}

TEST_F(StorageTest, AFailedWriteKeepsTheOldFileAndSaysWhy) {
    ASSERT_TRUE(util::saveTable(json{{"v", 1}}, "keep.txt"));
    const std::string before = readRaw(g, "keep.txt");
    // Makes the engine report failure for whatever path is written, so no real disk error is
    // needed.
    g.eng().files().failWrite = [](const std::filesystem::path&) { return true; };
    EXPECT_FALSE(util::saveTable(json{{"v", 2}}, "keep.txt"));
    EXPECT_TRUE(g.consoleHas("File error: "));
    // The failure path must leave canExit true as well, not just the successful one.
    EXPECT_TRUE(util::canExit);
    g.eng().files().failWrite = nullptr;
    EXPECT_EQ(readRaw(g, "keep.txt"), before);
    EXPECT_EQ(util::loadTable("keep.txt"), (json{{"v", 1}}));
}

TEST_F(StorageTest, AnotherFolderCanBeNamed) {
    auto dir = g.dataDir() / "elsewhere";
    // The test does not create this folder; saveTable has to.
    ASSERT_TRUE(util::saveTable(json{{"x", 1}}, "f.txt", dir));
    EXPECT_TRUE(std::filesystem::exists(dir / "f.txt"));
    EXPECT_FALSE(fileExists(g, "f.txt"));
    EXPECT_EQ(util::loadTable("f.txt", dir), (json{{"x", 1}}));
}

TEST_F(StorageTest, UnlockListsKeepFirstUnlockOrderAndAreRewrittenEveryTime) {
    EXPECT_EQ(util::getUnlockedChapters(), json::array());
    EXPECT_EQ(consoleCount(g, "unlockedChapters.txt"), 1) << "one console line for the missing file";

    util::unlockedChapter("cap3");
    util::unlockedChapter("cap2");
    // A repeat adds no entry and does not move cap3, but it still writes the file: three calls,
    // three saves.
    util::unlockedChapter("cap3");
    EXPECT_EQ(util::getUnlockedChapters(), json::array({"cap3", "cap2"}));
    EXPECT_EQ(stored(g, "unlockedChapters.txt"), json::array({"cap3", "cap2"}));
    EXPECT_EQ(saves(g, "unlockedChapters.txt"), 3);

    util::unlockedAchievement("ach_books");
    util::unlockedAchievement("ach_books");
    EXPECT_EQ(util::getUnlockedAchievements(), json::array({"ach_books"}));
    EXPECT_EQ(saves(g, "unlockedAchievements.txt"), 2);
    EXPECT_EQ(util::getUnlockedChapters(), json::array({"cap3", "cap2"})) << "the lists are separate files";
}

TEST_F(StorageTest, AnUnlockFileThatHoldsNoListStartsAFreshOne) {
    writeRaw(g, "unlockedChapters.txt", R"({"cap1": true})");
    // An object is not converted: its cap1 member does not count as unlocked, and the next unlock
    // replaces the whole file with a list.
    EXPECT_EQ(util::getUnlockedChapters(), json::array());
    util::unlockedChapter("cap1");
    EXPECT_EQ(stored(g, "unlockedChapters.txt"), json::array({"cap1"}));
}

TEST(StorageWithoutPassPhrase, NothingIsWrittenAndTheReasonIsPrinted) {
    auto resources = harness::makeTempDir();
    std::filesystem::create_directories(resources / "config");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // game below starts.
    std::ofstream(resources / "config/brindlemoor.json") << R"({"privacyUrl": "https://privacy.brindlemoor.example/"})";
    unsetenv("BRINDLEMOOR_PASSPHRASE");
    {
        harness::Options o;
        o.resourceDir = resources;
        // The inner block destroys the game before remove_all deletes the resource folder it was
        // given.
        harness::Game g(o);
        EXPECT_FALSE(puppatore::hasKey());
        EXPECT_FALSE(util::saveTable(json{{"x", 1}}, "settings.txt"));
        EXPECT_FALSE(fileExists(g, "settings.txt"));
        EXPECT_TRUE(g.consoleHas("no pass phrase"));
        // Plain JSON still reads; an enveloped file cannot.
        writeRaw(g, "plain.txt", R"([1, 2])");
        EXPECT_EQ(util::loadTable("plain.txt"), json::array({1, 2}));
        writeRaw(g, "env.txt", "puppa:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=");
        EXPECT_TRUE(util::loadTable("env.txt").is_null());
        // The file's addresses are taken, the others keep their defaults.
        EXPECT_EQ(game::config::privacyUrl(), "https://privacy.brindlemoor.example/");
        EXPECT_FALSE(game::config::storeUrl().empty());
    }
    std::filesystem::remove_all(resources);
}

TEST(StorageConfig, TheEnvironmentOverridesTheShippedPassPhrase) {
    harness::Game g;
    const std::string shipped = game::config::passPhrase();
    EXPECT_EQ(shipped.size(), 24u) << "the shipped pass phrase";
    ASSERT_EQ(setenv("BRINDLEMOOR_PASSPHRASE", "a phrase for the tests only", 1), 0);
    game::config::reload();
    EXPECT_EQ(game::config::passPhrase(), "a phrase for the tests only");
    unsetenv("BRINDLEMOOR_PASSPHRASE");
    game::config::reload();
    EXPECT_EQ(game::config::passPhrase(), shipped);
    // The two parts are joined without a separator, so the server address has to end with a slash.
    EXPECT_EQ(game::config::messageOfTheDayUrl(), game::config::makerServerUrl() + "msn/msg.txt");
}

TEST(StorageConfig, AConfigurationNestedTooDeepKeepsTheDefaults) {
    const auto resources = harness::makeTempDir();
    std::filesystem::create_directories(resources / "config");
    std::ofstream(resources / game::config::kConfigFile)
        << R"({"storeUrl": "https://elsewhere.example/", "x": )" << std::string(100000, '[') << std::string(100000, ']') << "}";
    {
        harness::Options o;
        o.resourceDir = resources;
        harness::Game g(o);
        game::config::reload();
        // storeUrl stands before the deep member and is well formed, yet it is not taken: the file
        // counts as a whole or not at all.
        EXPECT_NE(game::config::storeUrl(), "https://elsewhere.example/");
        EXPECT_TRUE(g.consoleHas("is not a JSON record (nested deeper than 100 levels); using the default addresses"));
    }
    std::filesystem::remove_all(resources);
}

TEST(StorageConfig, CanvasFollowsTheScreensShape) {
    // The canvas never goes below 480 x 320 here; the side with room to spare grows. 1920 x 1080
    // is wider than 3:2, so the height stays 320 and the width is 320 * 1920 / 1080 = 569 rounded.
    // 1024 x 768 is narrower, so the width stays 480 and the height is 480 * 768 / 1024 = 360.
    const struct {
        int w, h, cw, ch;
    } cases[] = {{1138, 640, 569, 320}, {1920, 1080, 569, 320}, {960, 640, 480, 320}, {1024, 768, 480, 360}, {2048, 1536, 480, 360}};
    for (const auto& c : cases) {
        int cw = 0, ch = 0;
        game::config::canvasFor(c.w, c.h, cw, ch);
        EXPECT_EQ(cw, c.cw) << c.w << "x" << c.h;
        EXPECT_EQ(ch, c.ch) << c.w << "x" << c.h;
    }
}
