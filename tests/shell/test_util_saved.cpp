// The saved game, the episode record, the settings and the counters, through util as the scenes
// and the menus call it, checked against what the files hold.
#include <gtest/gtest.h>

#include "engine/audio.h"
#include "shell/achievements.h"
#include "shell/scene_registry.h"
#include "shell/lifetime.h"
#include "shell/util.h"
#include "shell_test_util.h"
#include "text/conversation.h"

using nlohmann::json;
using namespace shelltest;

namespace {

// There is no SetUp here: a test starts with neither a saved game nor settings loaded, and calls
// newGame, loadGame or loadSettings itself where it needs them. The files live with g, so writeRaw
// and stored work on the same storage that util reads and writes.
class SavedTest : public ::testing::Test {
protected:
    harness::Game g;
};

// Turns positions in the achievement list into their keys, so the tests need not spell the keys
// out. The result is a JSON array, and comparing it with the unlocked list checks the order and
// the absence of duplicates too.
json keys(std::initializer_list<int> positions) {
    json list = json::array();
    for (int p : positions) list.push_back(achievements::keyAt(p));
    return list;
}

}  // namespace

TEST_F(SavedTest, NewGameDropsEverythingButTheTwoStartingKeys) {
    util::newGame();
    for (int i = 0; i < 50; ++i) util::setVar("key" + std::to_string(i), i);
    util::setLastScene("cap1_basement");
    util::newGame();
    EXPECT_EQ(util::gameData, (json{{"lastScene", "cap1"}, {"campaneOn", true}}));
    EXPECT_EQ(stored(g, "gameFile.txt"), util::gameData);
    // One more write after the reset shows that the 50 old keys do not return from the file: it
    // holds the two starting keys and the new one.
    util::setVar("hasDirtyShoes", true);
    EXPECT_EQ(stored(g, "gameFile.txt"), (json{{"lastScene", "cap1"}, {"campaneOn", true}, {"hasDirtyShoes", true}}));
}

TEST_F(SavedTest, EverySetVarRewritesTheFileAndNullRemovesTheKey) {
    util::newGame();
    const long before = saves(g, "gameFile.txt");
    util::setVar("keyTaken", true);
    // Setting the same value again still writes, which is why three calls add exactly three saves.
    util::setVar("keyTaken", true);
    util::setVar("count", 3);
    EXPECT_EQ(saves(g, "gameFile.txt"), before + 3);
    EXPECT_EQ(util::getVar("count"), 3);
    util::setVar("keyTaken", nullptr);
    // A removed key and one that was never set read the same, as null. Callers cannot tell them
    // apart.
    EXPECT_TRUE(util::getVar("keyTaken").is_null());
    EXPECT_FALSE(stored(g, "gameFile.txt").contains("keyTaken"));
    EXPECT_TRUE(util::getVar("neverSet").is_null());
}

TEST_F(SavedTest, LoadGameReportsWhetherASavedGameExists) {
    EXPECT_FALSE(util::loadGame());
    EXPECT_TRUE(util::gameData.is_null());
    EXPECT_FALSE(util::getLastScene());
    EXPECT_TRUE(util::isCampaneOn());

    util::newGame();
    util::setVar("x", json::array({1, 2}));
    // Dropping the record in memory makes sure that the values checked next were read back from
    // the file.
    util::gameData = nullptr;
    EXPECT_TRUE(util::loadGame());
    EXPECT_EQ(util::getVar("x"), json::array({1, 2}));
    EXPECT_EQ(util::getLastScene(), std::optional<std::string>("cap1"));
}

// Each setter has to cope with a null record. It creates neither a record nor a file, since a
// stray write from the menu would otherwise leave a partial saved game that loadGame accepts.
TEST_F(SavedTest, WithoutASavedGameNothingIsWrittenAndNothingBreaks) {
    util::setVar("x", 1);
    util::setLastScene("cap1");
    util::saveGame();
    util::setPlayedFrom(2);
    util::addGameOver();
    util::bookRidden(1);
    EXPECT_FALSE(fileExists(g, "gameFile.txt"));
    EXPECT_TRUE(util::getVar("x").is_null());
    EXPECT_EQ(util::currScene, "cap1") << "the scene now playing is known all the same";
    EXPECT_TRUE(g.consoleHas("no saved game is loaded"));
}

TEST_F(SavedTest, ADamagedSavedGameIsNotOverwrittenByASave) {
    writeRaw(g, "gameFile.txt", "puppa:garbage");
    EXPECT_FALSE(util::loadGame());
    // The failed load left no record in memory, so there is nothing to save and the damaged text
    // stays on disk.
    util::saveGame();
    EXPECT_EQ(readRaw(g, "gameFile.txt"), "puppa:garbage");
}

TEST_F(SavedTest, TheEpisodeRecordTakesOverWhileABonusEpisodeRuns) {
    util::newGame();
    util::setVar("mainKey", 1);
    const long mainSaves = saves(g, "gameFile.txt");

    // From here the flag sends loadGame, getVar, setVar and addGameOver to extraData and
    // extra.txt. Unlike the main record, a missing episode file is no failure: loadGame gives true
    // and an empty object.
    util::isOnExtra = true;
    EXPECT_TRUE(util::loadGame()) << "no extra.txt: an empty record";
    EXPECT_EQ(util::extraData, json::object());
    util::setVar("x", 1);
    EXPECT_EQ(saves(g, "gameFile.txt"), mainSaves);
    EXPECT_EQ(stored(g, "extra.txt"), (json{{"x", 1}}));
    // Reads do not fall back to the main record when the episode lacks a key.
    EXPECT_TRUE(util::getVar("mainKey").is_null());
    util::addGameOver();
    EXPECT_EQ(stored(g, "extra.txt")["totalGameOver"], 1);

    // The resume scene and the chapter's bells stay with the main record.
    util::setLastScene("cap2_forest");
    EXPECT_EQ(saves(g, "gameFile.txt"), mainSaves + 1);
    EXPECT_EQ(stored(g, "gameFile.txt")["lastScene"], "cap2_forest");
    EXPECT_FALSE(stored(g, "extra.txt").contains("lastScene"));

    // A room of this build stands in for the prequel's.
    util::setLastSceneExtra("extra_cap0_intro", "cap1_basement");
    EXPECT_EQ(util::currScene, "cap1_basement");
    EXPECT_EQ(stored(g, "extra.txt")["lastScene_extra_cap0_intro"], "cap1_basement");
    EXPECT_EQ(stored(g, "extra.txt")["lastScene"], "cap1_basement");
    EXPECT_EQ(util::getLastSceneExtra("extra_cap0_intro"), std::optional<std::string>("cap1_basement"));
    EXPECT_FALSE(util::getLastSceneExtra("extra_summer"));
    // The check on resume scenes is made on reading, not on writing, so the file may hold a name
    // that getLastSceneExtra then refuses.
    util::setLastSceneExtra("extra_cap0_intro", "menu");
    EXPECT_EQ(stored(g, "extra.txt")["lastScene_extra_cap0_intro"], "menu") << "stored as given";
    EXPECT_FALSE(util::getLastSceneExtra("extra_cap0_intro")) << "but never resumed at";

    util::isOnExtra = false;
    EXPECT_EQ(util::getVar("mainKey"), 1);
    EXPECT_TRUE(util::getVar("x").is_null());
    util::isOnExtra = true;
    // The record in memory is emptied first, so x can come back as 1 only from extra.txt.
    util::extraData = json::object();
    EXPECT_TRUE(util::loadGame());
    EXPECT_EQ(util::getVar("x"), 1);
}

TEST_F(SavedTest, ResumeScenesFromFilesMustBeRoomsOrTitleCards) {
    const struct {
        json value;
        // nullopt means that the load still succeeds but no resume scene is offered. One bad value
        // does not cost the player the rest of the record.
        std::optional<std::string> expect;
    } cases[] = {
        {"cap1_basement", "cap1_basement"},
        {"cap1", "cap1"},          // a title card
        {"fineCap1", "fineCap1"},  // a cutscene is a room
        {"menu", std::nullopt},
        {"popup", std::nullopt},
        {"dev_demo", std::nullopt},
        {"../../etc/passwd", std::nullopt},
        {"no_such_scene", std::nullopt},
        {42, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.dump());
        writeRaw(g, "gameFile.txt", json{{"lastScene", c.value}}.dump());
        ASSERT_TRUE(util::loadGame());
        EXPECT_EQ(util::getLastScene(), c.expect);
        writeRaw(g, "extra.txt", json{{"lastScene_extra_cap0_intro", c.value}}.dump());
        // The flag is needed only for the load, to fill extraData. getLastSceneExtra reads the
        // episode record whatever the flag says, so it is called with the flag off again.
        util::isOnExtra = true;
        util::loadGame();
        util::isOnExtra = false;
        EXPECT_EQ(util::getLastSceneExtra("extra_cap0_intro"), c.expect);
    }
    EXPECT_EQ(consoleCount(g, "\"no_such_scene\" is unknown; ignored"), 2) << "once for each record";
    EXPECT_EQ(consoleCount(g, "Saved game: the resume scene \"popup\" (overlay) is not a room or a title card; ignored"), 1);
    EXPECT_EQ(consoleCount(g, "Episode record: the resume scene \"menu\" (menu) is not a room or a title card"), 1);
    // One line comes from getLastScene and one from getLastSceneExtra, hence two for a value tried
    // in both files.
    EXPECT_EQ(consoleCount(g, "\"dev_demo\" (development scene) is not a room"), 2);
}

TEST_F(SavedTest, BooksReadUnlockTheAchievementOnTheFourthDistinctBook) {
    util::newGame();
    util::bookRidden(2);
    // Reading book 2 again adds no entry. Books 2, 5 and 1 make three distinct ones, and book 6 is
    // the fourth that unlocks.
    util::bookRidden(2);
    EXPECT_EQ(util::getVar("ach_books"), json::array({2}));
    util::bookRidden(5);
    util::bookRidden(1);
    EXPECT_TRUE(util::getUnlockedAchievements().empty());
    util::bookRidden(6);
    EXPECT_EQ(util::getUnlockedAchievements(), keys({7}));
    EXPECT_EQ(achievements::shownCards().size(), 1u) << "its card is shown";
    util::bookRidden(3);
    util::bookRidden(3);
    EXPECT_EQ(util::getUnlockedAchievements(), keys({7})) << "unlocked once";
    // The fifth book and its repeat pass the threshold again, but must neither write the
    // achievements file a second time nor put up another card.
    EXPECT_EQ(saves(g, "unlockedAchievements.txt"), 1);
    EXPECT_EQ(achievements::shownCards().size(), 1u);
    // Books stay in the order in which they were first read, and the list keeps growing after the
    // unlock.
    EXPECT_EQ(stored(g, "gameFile.txt")["ach_books"], json::array({2, 5, 1, 6, 3}));
}

TEST_F(SavedTest, TheTwentiethGameOverUnlocksItsAchievementOnce) {
    util::newGame();
    EXPECT_EQ(util::getGameOverCount(), 0);
    for (int i = 0; i < 19; ++i) util::addGameOver();
    EXPECT_TRUE(util::getUnlockedAchievements().empty());
    util::addGameOver();
    EXPECT_EQ(util::getUnlockedAchievements(), keys({18}));
    // Six seconds let the first card go away. A card shown after the next game over could then
    // only be a second one.
    g.advanceMs(6000);
    util::addGameOver();
    EXPECT_EQ(util::getUnlockedAchievements(), keys({18}));
    EXPECT_TRUE(achievements::shownCards().empty()) << "no second card";
    EXPECT_EQ(util::getGameOverCount(), 21);
    EXPECT_EQ(stored(g, "gameFile.txt")["totalGameOver"], 21);
}

TEST_F(SavedTest, AStoredGameOverCountOfTheWrongKindCountsAsWholeGameOversFromZero) {
    const struct {
        json stored;
        // Strings, booleans, lists and negative numbers count as 0, a fraction is cut off (7.9
        // gives 7) and a huge number is capped at 1000000000, so the conversion to int cannot
        // overflow.
        int count;
    } cases[] = {
        {"7", 0}, {true, 0}, {json::array({3}), 0}, {-4, 0}, {7.9, 7}, {1e300, 1000000000}, {19, 19},
    };
    util::newGame();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.dump());
        // The value goes in through setVar and not through a file, so the range check made on
        // loading does not drop it first and getGameOverCount has to deal with it.
        util::setVar("totalGameOver", c.stored);
        EXPECT_EQ(util::getGameOverCount(), c.count);
        util::addGameOver();
        // The next game over stores a clean whole number in place of the odd one: "7" becomes 1,
        // and 7.9 becomes 8.
        EXPECT_EQ(util::getVar("totalGameOver"), c.count + 1);
    }
    EXPECT_EQ(util::getUnlockedAchievements(), keys({18})) << "19 + 1 is the twentieth";
}

TEST_F(SavedTest, AFileOfTheWrongKindIsNoRecordAndSaysSo) {
    // Each text is valid JSON but not an object, so parsing alone would let it through and the
    // kind of the top value has to be checked.
    for (const char* text : {"[1, 2]", "42", R"("cap1")", "true"}) {
        SCOPED_TRACE(text);
        // Settings are read from the file once per run. Without the reset the second text would
        // never be looked at.
        game::resetAll();
        writeRaw(g, "gameFile.txt", text);
        writeRaw(g, "extra.txt", text);
        writeRaw(g, "settings.txt", text);
        // Console lines pile up over the passes of the loop, so the new ones are counted as a
        // difference from this start.
        const long lines = consoleCount(g, "File error: ");

        EXPECT_FALSE(util::loadGame());
        EXPECT_TRUE(util::gameData.is_null());
        util::saveGame();
        // Neither the save nor the write has a record to work on, so what the player has on disk
        // survives the failed load.
        util::setVar("x", 1);
        EXPECT_EQ(readRaw(g, "gameFile.txt"), text) << "left as it is";

        util::isOnExtra = true;
        EXPECT_TRUE(util::loadGame()) << "an episode starts from an empty record";
        EXPECT_EQ(util::extraData, json::object());
        util::isOnExtra = false;

        util::loadSettings();
        EXPECT_EQ(util::settingsTable["generalVolume"], 10);
        EXPECT_EQ(util::settingsTable["effetti"], 10);
        EXPECT_EQ(util::settingsTable["lang"], "ENG");

        EXPECT_EQ(consoleCount(g, "File error: ") - lines, 3) << "one line for each file";
        EXPECT_EQ(consoleCount(g, "gameFile.txt does not hold a saved game"), consoleCount(g, "extra.txt does not hold an episode record"));
    }
}

TEST_F(SavedTest, TheFirstChapterReachedStays) {
    util::newGame();
    util::setPlayedFrom(1);
    // The second call finds a value and leaves it, so a later chapter cannot replace the first one
    // in memory or in the file.
    util::setPlayedFrom(3);
    EXPECT_EQ(util::getVar("playedFrom"), 1);
    EXPECT_EQ(stored(g, "gameFile.txt")["playedFrom"], 1);
}

TEST_F(SavedTest, TheBells) {
    EXPECT_TRUE(util::isCampaneOn()) << "no saved game";
    util::newGame();
    // Taking the key out gives a record that lacks it. A missing key reads as bells on, the same
    // as having no record.
    util::setVar("campaneOn", nullptr);
    EXPECT_TRUE(util::isCampaneOn()) << "unset";
    const long before = saves(g, "gameFile.txt");
    util::setCampane(false);
    EXPECT_FALSE(util::isCampaneOn());
    EXPECT_EQ(stored(g, "gameFile.txt")["campaneOn"], false);
    EXPECT_EQ(saves(g, "gameFile.txt"), before + 1) << "written once";
    util::setCampane(true);
    EXPECT_TRUE(util::isCampaneOn());
    EXPECT_EQ(saves(g, "gameFile.txt"), before + 2);
}

TEST_F(SavedTest, SettingsFromAFileReplaceTheDefaultsAsAWhole) {
    writeRaw(g, "settings.txt", R"({"effetti": 4, "lang": "FRA", "easyMode": true, "lastMsg": 7})");
    EXPECT_TRUE(util::loadSettings());
    // The file's own keys are kept, even lastMsg, which has no default here, and generalVolume is
    // filled in with 10. The missing chatVolume is not added to the table; its default of 2 is
    // supplied by the getter.
    EXPECT_EQ(util::settingsTable,
              (json{{"effetti", 4}, {"lang", "FRA"}, {"easyMode", true}, {"lastMsg", 7}, {"generalVolume", 10}}));
    EXPECT_EQ(util::effetti(), 4);
    EXPECT_EQ(util::chatVolume(), 2) << "missing: the default";
    EXPECT_TRUE(util::easyMode());
    EXPECT_EQ(conversation::currentLang(), "FRA");
    // The return value tells whether settings were read from the file by this call, so the second
    // call gives false although settings are loaded.
    EXPECT_FALSE(util::loadSettings()) << "later calls only apply the language again";
}

TEST_F(SavedTest, WithoutASettingsFileTheDefaultsStandAndTheLanguageComesFromTheDevice) {
    EXPECT_FALSE(util::loadSettings());
    EXPECT_EQ(util::settingsTable["generalVolume"], 10);
    EXPECT_EQ(util::settingsTable["effetti"], 10);
    EXPECT_EQ(util::settingsTable["chatVolume"], 2);
    EXPECT_EQ(util::settingsTable["lang"], "ENG") << "the harness's device speaks en-GB";
    EXPECT_FALSE(util::easyMode());
    util::saveSetting();
    EXPECT_EQ(stored(g, "settings.txt"), util::settingsTable);
}

TEST_F(SavedTest, AnUnknownLanguageCodeInTheSettingsIsIgnored) {
    // The inner quotes are part of the JSON: the first two are strings that name no known
    // language, and 12 is not a string at all.
    for (const char* bad : {R"("../../../etc/passwd")", R"("XX")", "12"}) {
        SCOPED_TRACE(bad);
        // A reset for each code, since loadSettings would otherwise keep the settings of the first
        // pass and not read the new file.
        game::resetAll();
        writeRaw(g, "settings.txt", std::string(R"({"lang": )") + bad + "}");
        util::loadSettings();
        EXPECT_EQ(util::settingsTable["lang"], "ENG");
        EXPECT_TRUE(g.consoleHas("Settings: the language code"));
    }
}

TEST_F(SavedTest, TheMasterVolumeFollowsGeneralVolumeAndIsWrittenAtOnce) {
    util::loadSettings();
    auto& audio = g.eng().audio();
    EXPECT_DOUBLE_EQ(audio.volume(0), 1.0);
    const long before = saves(g, "settings.txt");
    util::setGeneralVolume(11);
    // Values outside 0 to 10 are refused, not clamped. A clamped -1 would have silenced the game
    // and changed the file.
    util::setGeneralVolume(-1);
    EXPECT_EQ(util::settingsTable["generalVolume"], 10);
    EXPECT_DOUBLE_EQ(audio.volume(0), 1.0);
    EXPECT_EQ(saves(g, "settings.txt"), before) << "a refused value writes nothing";
    util::setGeneralVolume(0);
    EXPECT_DOUBLE_EQ(audio.volume(0), 0.0);
    util::setGeneralVolume(7);
    // The setting runs in tenths of the engine's master volume: 7 / 10 = 0.7.
    EXPECT_DOUBLE_EQ(audio.volume(0), 0.7);
    EXPECT_EQ(stored(g, "settings.txt")["generalVolume"], 7) << "written when it is made";

    // The next run starts at that level.
    game::resetAll();
    // The engine is put back to full volume so that the 0.7 below has to come from loadSettings
    // and is not left over from the call above.
    audio.setVolume(1, 0);
    util::loadSettings();
    EXPECT_EQ(util::settingsTable["generalVolume"], 7);
    EXPECT_DOUBLE_EQ(audio.volume(0), 0.7);
}

TEST_F(SavedTest, ASettingsFileWithoutAUsableGeneralVolumeGetsTen) {
    // The values cover a missing key, a wrong type, numbers far beyond an int or even a double
    // (1e400), fractions just outside 0 to 10, and the largest unsigned 64-bit number, which would
    // become -1 if converted to a signed one.
    for (const char* text : {R"({"effetti": 10})", R"({"generalVolume": "loud"})", R"({"generalVolume": 1e308})",
                             R"({"generalVolume": -1e308})", R"({"generalVolume": 1e400})", R"({"generalVolume": 10.5})",
                             R"({"generalVolume": -0.5})", R"({"generalVolume": 18446744073709551615})"}) {
        SCOPED_TRACE(text);
        game::resetAll();
        // Starting from 0.3 shows that the fallback is also sent to the engine: a level set only
        // in the table would leave the volume at 0.3.
        g.eng().audio().setVolume(0.3, 0);
        writeRaw(g, "settings.txt", text);
        util::loadSettings();
        EXPECT_EQ(util::settingsTable["generalVolume"], 10);
        EXPECT_DOUBLE_EQ(g.eng().audio().volume(0), 1.0) << "the volume played is the one stored";
    }
}

// The counters the shell converts: a value no game reaches is dropped when the saved game is read,
// so the counter goes on from its default and the next write no longer holds it.
TEST_F(SavedTest, SavedCountersOutOfRangeAreDroppedWithTheirDefaults) {
    writeRaw(g, "gameFile.txt",
             R"({"lastScene": "cap1", "playedForSec": 1e308, "totalGameOver": 1e19, "playedFrom": 7, "ach_books": [1e308]})");
    ASSERT_TRUE(util::loadGame());
    EXPECT_FALSE(util::gameData.contains("playedForSec"));
    EXPECT_FALSE(util::gameData.contains("totalGameOver"));
    EXPECT_FALSE(util::gameData.contains("playedFrom"));
    EXPECT_EQ(util::getGameOverCount(), 0);
    for (const char* key : {"playedForSec", "totalGameOver", "playedFrom"})
        EXPECT_EQ(consoleCount(g, std::string("Saved game: ") + key + " "), 1) << key;
    // This can take effect only because the 7 was dropped. setPlayedFrom leaves an existing value
    // alone, so the bad one would have stayed for good.
    util::setPlayedFrom(2);
    EXPECT_EQ(util::getVar("playedFrom"), 2);
    util::bookRidden(3);  // a list entry is no counter: compared, never converted
    EXPECT_EQ(util::getVar("ach_books"), json::array({1e308, 3}));
    json saved = stored(g, "gameFile.txt");
    EXPECT_FALSE(saved.contains("playedForSec"));
    EXPECT_EQ(saved["playedFrom"], 2);

    // In range, a counter stays as it was.
    writeRaw(g, "gameFile.txt", R"({"lastScene": "cap1", "playedForSec": 3723500.5, "totalGameOver": 19, "playedFrom": 6})");
    ASSERT_TRUE(util::loadGame());
    EXPECT_EQ(util::gameData["playedForSec"], 3723500.5);
    EXPECT_EQ(util::getGameOverCount(), 19);
    EXPECT_EQ(util::gameData["playedFrom"], 6);
}

TEST_F(SavedTest, AnEpisodeRecordNestedTooDeepIsAnEmptyOne) {
    // The brackets match, so only the depth of 100000 is wrong. The record is given up as a whole:
    // extra_cap0_step, which stands before the deep part, is not rescued.
    writeRaw(g, "extra.txt", R"({"extra_cap0_step": 3, "x": )" + std::string(100000, '[') + std::string(100000, ']') + "}");
    util::isOnExtra = true;
    EXPECT_TRUE(util::loadGame());
    EXPECT_EQ(util::extraData, json::object());
    EXPECT_EQ(consoleCount(g, "extra.txt: not readable as JSON (nested deeper than 100 levels)"), 1);
    // An episode record is usable after a failed read, so the next write replaces the unreadable
    // file. The main saved game behaves the other way round and stays untouched.
    util::setVar("extra_cap0_step", 1);
    EXPECT_EQ(stored(g, "extra.txt"), json({{"extra_cap0_step", 1}}));
    util::isOnExtra = false;
}

TEST_F(SavedTest, ChatVolumeLevel) {
    writeRaw(g, "settings.txt", R"({"chatVolume": 3})");
    // No loadSettings call comes before this, so the getter itself has to see that the file is
    // read. The level is ten times the setting: 3 gives 30.
    EXPECT_EQ(util::getChatVolumeLevel(), 30);
}
