// The epilogue: the dark room lit and full of people, the achievement of the epilogue on every
// visit (once is enough), the run 1452 to 1460, and the player's statistics over the room with line
// 1458: the time played from milliseconds as hours, minutes and seconds, the chapters played, the
// game overs and the mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chapters/cap6/cap6.h"
#include "chapters/cap6/cap6_villaStanzaTortureFinale.h"
#include "engine/engine.h"
#include "play/room.h"
#include "play/storyboard.h"
#include "shell/achievements.h"
#include "shell/util_saved.h"
#include "shell/util_storage.h"
#include "tests/chapters/cap6/cap6_end_steps.h"
#include "tests/chapters/cap6/cap6_steps.h"
#include "text/conversation.h"

namespace {

using namespace cap6::lines;
using Epilogue = cap6::Epilogue;

// The saved value goes through playTime and then formatPlayTime, so odd input is tested along with
// the arithmetic: a missing, negative or non-numeric value counts as no time, and fractions of a
// second are dropped.
TEST(Cap6Statistics, PlayTimeIsMillisecondsShownAsHoursMinutesAndSeconds) {
    struct Case {
        nlohmann::json ms;
        const char* shown;
    };
    // 5025000 ms is 5025 s: one hour leaves 1425 s, which is 23 minutes and 45 seconds. The
    // largest value is 10000000000 s, more than 32 bits can hold, so the sums must be done in a
    // wider type.
    const std::vector<Case> cases = {
        {0, "0:0:0"},
        {nullptr, "0:0:0"},                 // never counted
        {999, "0:0:0"},                     // under a second
        {59999, "0:0:59"},                  // under a minute
        {60000, "0:1:0"},
        {5025000, "1:23:45"},
        {7505000, "2:5:5"},                 // no leading zeros
        {90000000, "25:0:0"},               // past a day, still hours
        {1e13, "2777777:46:40"},            // the largest a saved game keeps
        {5025000.7, "1:23:45"},             // the counter adds fractions of a millisecond
        {-5000, "0:0:0"},
        {"5025000", "0:0:0"},               // not a number
    };
    for (const Case& c : cases) {
        // The checks in the loop do not stop the test, so this names the input of each row that
        // fails.
        SCOPED_TRACE(c.ms.dump());
        EXPECT_EQ(cap6::formatPlayTime(cap6::playTime(c.ms)), c.shown);
    }
}

TEST(Cap6Statistics, TheChaptersPlayedCountFromTheChapterTheGameWasFirstPlayedFrom) {
    struct Case {
        nlohmann::json from;
        int played;
    };
    // The first chapter counts too: from 3 means chapters 3, 4, 5 and 6, which is four. A missing
    // value, text or a fraction gives 0 and is not rounded or converted.
    for (const Case& c : {Case{1, 6}, Case{3, 4}, Case{6, 1}, Case{nullptr, 0}, Case{"1", 0}, Case{1.5, 0}}) {
        SCOPED_TRACE(c.from.dump());
        EXPECT_EQ(cap6::chaptersPlayed(c.from), c.played);
    }
}

class Cap6Epilogue : public cap6steps::Chapter6Test {
protected:
    Epilogue* room() { return play::currentRoomAs<Epilogue>(); }
    // Asks the stored list, so it tells what has been saved and needs no room to be open.
    static bool epilogueAchieved() {
        return achievements::isUnlocked(achievements::keyAt(cap6::kEpilogueAchievement), util::getUnlockedAchievements());
    }
    // From the arrival to line 1457 on the board, the one before the statistics.
    void toTheStatistics(const nlohmann::json& vars) {
        ASSERT_NO_FATAL_FAILURE(enter(cap6::kEpilogue, "cap6_dirupo", vars));
        ASSERT_TRUE(p.waitForLine(kEpilogueFirst, 30 * 6)) << p.where();
        ASSERT_TRUE(p.tapUntilLine(kEpilogueStatistics - 1)) << p.where();
    }
};

TEST_F(Cap6Epilogue, TheRoomIsLitTheAchievementUnlockedAndTheHeroWalksInThroughTheMiddle) {
    // Makes sure the achievement is not there beforehand, or the check after entering would prove
    // nothing.
    EXPECT_FALSE(epilogueAchieved());
    ASSERT_NO_FATAL_FAILURE(enter(cap6::kEpilogue, "cap6_dirupo"));
    EXPECT_TRUE(epilogueAchieved());
    EXPECT_EQ(p.savedVar("lastScene"), "cap6_villaStanzaTortureFinale");
    EXPECT_EQ(p.savedVar("theme"), "finale");
    EXPECT_EQ(p.savedVar("walkingFileName"), "jr_walk_wood");
    const double cx = engine::centerX(), cy = engine::centerY();
    // He may have begun to walk by now, hence the tolerance. He goes from 100 left of the centre
    // to 50 left of it by the first line.
    EXPECT_NEAR(p.heroX(), cx - 100, 2);
    EXPECT_DOUBLE_EQ(p.hero()->y, cy);
    for (const char* who : {"boss", "coroner", "policeman"}) EXPECT_TRUE(g.find(who)) << who;
    EXPECT_DOUBLE_EQ(g.find("boss")->fill.r, 1) << "the people are not darkened";
    EXPECT_DOUBLE_EQ(g.find("epilogueRoom")->fill.r, Epilogue::kDark);
    EXPECT_DOUBLE_EQ(g.find("policeman")->fill.r, Epilogue::kDark);
    ASSERT_TRUE(p.waitForLine(kEpilogueFirst, 30 * 6)) << p.where();
    EXPECT_NEAR(p.heroX(), cx - 50, 1);
    EXPECT_EQ(p.talkerLabel(), "Boss:");
    // Adds one failure for each missing asset, so a single run lists them all.
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
}

TEST_F(Cap6Epilogue, TheStatisticsComeUpOverTheRoomWithTheLineThatReadsThem) {
    struct Case {
        const char* what;
        nlohmann::json vars;
        bool easy;
        std::string panel, line;
    };
    // The label is taken from the story's own text, so the expected panel changes with it. The
    // spoken lines below are written out in full.
    const std::string played = conversation::getStory(kTimePlayed);
    // Missing counters must read as zeros, both in the panel and in the line. The last case gives
    // only the beginning of its line, which is enough because the check looks for a part of the
    // text.
    const std::vector<Case> cases = {
        {"a whole game",
         {{"playedForSec", 5025000}, {"playedFrom", 1}, {"totalGameOver", 7}},
         false,
         played + " 1:23:45 (6/6)\n\nNormal mode",
         "1 hours and 23 minutes on this case, and you nearly got yourself killed 7 times!"},
        {"chapter six alone, easy",
         {{"playedForSec", 7505000}, {"playedFrom", 6}, {"totalGameOver", nullptr}},
         true,
         played + " 2:5:5 (1/6)\n\nEasy mode",
         "2 hours and 5 minutes on this case, and you nearly got yourself killed 0 times!"},
        {"nothing counted",
         {{"playedForSec", nullptr}, {"playedFrom", nullptr}, {"totalGameOver", nullptr}},
         false, played + " 0:0:0 (0/6)\n\nNormal mode",
         "0 hours and 0 minutes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a newly built room. One kept from the case before would already have its
        // panel, and the check for no statistics would fail.
        g.eng().scenes().removeScene(g.currentScene());
        // Set before the room is entered; the last row of the panel shows the mode.
        util::settingsTable["easyMode"] = c.easy;
        ASSERT_NO_FATAL_FAILURE(toTheStatistics(nullptr));
        EXPECT_EQ(room()->statistics(), nullptr) << "not before its line";
        // The counters as they stand when the statistics are asked for (the time played grows
        // every frame of play).
        for (const auto& [key, value] : c.vars.items()) util::setVar(key, value);
        // This tap asks for the next line, so the counters must be in place before it.
        p.tapMessage();
        ASSERT_TRUE(p.waitForLine(kEpilogueStatistics)) << p.where();
        EXPECT_NE(p.currentLine().find(c.line), std::string::npos) << p.currentLine();
        // Held until the end of the case, so the last check is made on this same panel and not on
        // a new one.
        const auto stats = room()->statistics();
        ASSERT_TRUE(stats);
        EXPECT_EQ(stats->text(), c.panel);
        EXPECT_EQ(stats->options().font, "MinecraftTimer");
        EXPECT_DOUBLE_EQ(stats->options().fontSize, 16);
        const auto shade = room()->shade();
        ASSERT_TRUE(shade);
        EXPECT_DOUBLE_EQ(shade->width(), g.find("epilogueRoom")->width());
        EXPECT_DOUBLE_EQ(shade->fill.a, 0.5);
        // Drawn over the people too: the panel's group comes after theirs in the room.
        const auto& layers = stats->parentShared()->parentShared()->children();
        // Gives a group's place among the room's layers. A group that is not there gets the number
        // of layers, so if the boss's group were elsewhere the comparison below would fail and not
        // pass by chance.
        const auto at = [&](const engine::DisplayObject* group) {
            return std::find_if(layers.begin(), layers.end(), [&](const auto& c) { return c.get() == group; }) -
                   layers.begin();
        };
        EXPECT_GT(at(stats->parentShared().get()), at(g.find("boss")->parentShared().get()));
        // The panel and its shade must both be fully opaque after 1100 ms.
        g.advanceMs(1100);
        EXPECT_DOUBLE_EQ(stats->alpha, 1);
        EXPECT_DOUBLE_EQ(shade->alpha, 1);
        // The lines after it fill nothing in, and the panel stays.
        ASSERT_TRUE(p.nextLine()) << p.where();
        ASSERT_TRUE(p.waitForLine(kEpilogueStatistics + 1)) << p.where();
        // A brace left in the text would be a placeholder that nobody filled in.
        EXPECT_EQ(p.currentLine().find('{'), std::string::npos);
        EXPECT_TRUE(stats->isOnStage());
    }
}

TEST_F(Cap6Epilogue, TheLastLineFadesTheRoomToBlackAndTheEndingFollows) {
    ASSERT_NO_FATAL_FAILURE(toTheStatistics(nullptr));
    ASSERT_TRUE(p.tapUntilLine(kEpilogueLast)) << p.where();
    p.tapMessage();
    // The line goes within two frames, while the room itself stays for the fade.
    g.advance(2);
    EXPECT_EQ(p.lineId(), 0);
    g.advanceMs(1500);
    EXPECT_EQ(g.currentScene(), cap6::kEpilogue.name) << "the fade takes two seconds";
    // With the 1.5 seconds already run, these 30 frames reach about 2.5, enough for the two
    // seconds of the fade and the change of scene.
    ASSERT_TRUE(p.waitForScene(cap6::kEnd, 30)) << p.where();
}

TEST_F(Cap6Epilogue, EveryVisitUnlocksTheAchievementButOnlyTheFirstCounts) {
    for (int visit = 1; visit <= 2; ++visit) {
        SCOPED_TRACE(visit);
        // The second visit must build the room again, since the unlocking is tied to entering it.
        if (visit > 1) g.eng().scenes().removeScene(cap6::kEpilogue);
        ASSERT_NO_FATAL_FAILURE(enter(cap6::kEpilogue, visit == 1 ? "cap6_dirupo" : ""));
        const auto stored = util::getUnlockedAchievements();
        ASSERT_TRUE(stored.is_array());
        // Counted by hand so that a duplicate shows: a plain search would pass with two entries.
        int times = 0;
        for (const auto& k : stored)
            if (k == achievements::keyAt(cap6::kEpilogueAchievement)) ++times;
        EXPECT_EQ(times, 1);
    }
}

}  // namespace
