// The winter shooter "extra_xmas": its rules at their breakpoints (the spawn interval, the
// monsters' speed, the kill goal, the box threshold, the labels), the intro with the year, the
// run's start, firing with and without ammunition, a box taken, the shield, the game over that
// stores the record (and the achievement at a thousand), the restart from line 1655, a long run
// whose objects stay bounded, and the whole thing played from the extras menu.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/audio_recording.h"
#include "engine/engine.h"
#include "extras/xmas/extra_xmas.h"
#include "play/fields.h"
#include "play/room.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "shell/achievements.h"
#include "shell/util.h"
#include "shell/util_saved.h"
#include "shell/util_storage.h"
#include "tests/harness/room_test.h"
#include "text/conversation.h"

namespace {

using namespace xmas::lines;

// Checks the winter shooter's rule functions with values around their breakpoints, then plays the
// scene itself through the room harness. A scene test enters with start() and goes through the
// intro with toRun(), after which the frame count has a value until the game over empties it. Most
// tests then call setChance, before the first monster at frame 40, to put the monsters in front of
// the gun or behind the hero's back. Kills and frames can also be set directly, to reach a late
// stage without playing up to it.
xmas::Winter* winter() { return play::currentRoomAs<xmas::Winter>(); }

// ---- The rules ----------------------------------------------------------------------------------------------

TEST(WinterRules, TheSpawnIntervalShrinksWithTheKills) {
    // The interval falls by one with the first kill of each group of five: 1 to 5 kills give 39,
    // and 146 gives 40 - 30 = 10. It rests at 10 up to 300 kills, then falls by one per group of
    // ten, so 301 gives 9 and 341 gives 5, the lowest.
    const std::map<int, int> intervals = {{0, 40},   {1, 39},   {145, 11}, {146, 10}, {300, 10},
                                          {301, 9},  {310, 9},  {311, 8},  {340, 6},  {341, 5}, {5000, 5}};
    for (const auto& [kills, interval] : intervals) EXPECT_EQ(xmas::spawnInterval(kills), interval) << kills;
}

TEST(WinterRules, MonstersQuickenPastSevenHundredAndFiftyKillsUpToTen) {
    // The first step comes after its number, with 750 kills still at 5 and 751 at 6. The later
    // ones come on it: 1000 is already 7, 1500 is 8, and 2500 reaches the limit of 10.
    const std::map<int, int> speeds = {{0, 5},    {750, 5},  {751, 6},  {999, 6},  {1000, 7},
                                       {1500, 8}, {2000, 9}, {2500, 10}, {9000, 10}};
    for (const auto& [kills, speed] : speeds) EXPECT_EQ(xmas::monsterSpeed(kills), speed) << kills;
}

TEST(WinterRules, TheGoalAndTheBoxThreshold) {
    // The goal is the next thousand strictly above the record, so a record of exactly 1000 asks
    // for 2000.
    const std::map<int, int> goals = {{0, 1000}, {999, 1000}, {1000, 2000}, {2500, 3000}};
    for (const auto& [record, goal] : goals) EXPECT_EQ(xmas::killGoal(record), goal) << record;
    struct Step {
        int threshold, kills, next;
    };
    // The threshold grows by 2 up to 300 kills and by 3 from 301 on, but only while it is below
    // 75. It can therefore step over that mark, as 74 + 3 = 77 does, and then stays where it is.
    for (const Step s : {Step{5, 0, 7}, Step{7, 300, 9}, Step{9, 301, 12}, Step{74, 0, 76}, Step{74, 400, 77},
                         Step{75, 0, 75}, Step{77, 500, 77}})
        EXPECT_EQ(xmas::nextThreshold(s.threshold, s.kills), s.next) << s.threshold << " at " << s.kills;
}

TEST(WinterRules, LabelsAreUpperCasedInEveryScript) {
    // The value takes the place of {1}. A text without a place for it gets the value after a
    // space, as "Ammo" does. Accents are kept on the capitals, and a script without capitals comes
    // through unchanged.
    const std::map<std::string, std::string> labels = {
        {"Kills: {1}", "KILLS: 3/1000"}, {"Убито: {1}", "УБИТО: 3/1000"},        {"Νεκροί: {1}", "ΝΕΚΡΟΊ: 3/1000"},
        {"Tués : {1}", "TUÉS : 3/1000"}, {"Hạ gục: {1}", "HẠ GỤC: 3/1000"},      {"擊殺：{1}", "擊殺：3/1000"},
        {"Ammo", "AMMO 3/1000"},
    };
    for (const auto& [text, shown] : labels) EXPECT_EQ(xmas::label(text, "3/1000"), shown) << text;
}

// ---- The scene ------------------------------------------------------------------------------------------------

class WinterTest : public harness::RoomTest {
protected:
    // The date is fixed because the intro names the year, and a test looks for 2031 in it. The
    // extras flag and the empty data give each test a start without a record.
    void SetUp() override {
        util::isOnExtra = true;
        util::extraData = nlohmann::json::object();
        engine::DateTime t;
        t.year = 2031;
        t.month = 12;
        t.day = 24;
        g.setDate(t);
    }
    void TearDown() override { util::isOnExtra = false; }
    xmas::Winter& w() { return *winter(); }
    void start(const nlohmann::json& record = nullptr) {
        // A null record is not set at all, so the scene starts as on a first game.
        if (!record.is_null()) util::setVar(xmas::kRecord.key, record);
        ASSERT_NO_FATAL_FAILURE(enter(xmas::kShooter));
        ASSERT_TRUE(winter());
    }
    // Through the intro to the run.
    void toRun() {
        ASSERT_TRUE(p.waitForLine(kIntroYear)) << p.where();
        // The last line is kept out of this loop because the tap on it starts the run. One frame
        // later the frame count must have a value, and the tests read it without asking from then
        // on.
        for (int id = kIntroYear; id < kIntroLast; ++id) ASSERT_TRUE(p.dismiss(id)) << p.where();
        ASSERT_TRUE(p.waitForLine(kIntroLast)) << p.where();
        p.tapMessage();
        g.advance();
        ASSERT_TRUE(w().frameCount().has_value()) << "the run has started";
    }
    // Counts the plays since the records were last cleared, on whatever channel.
    int played(const std::string& sound) {
        int n = 0;
        for (const auto& r : engine::recordingAudio()->records())
            if (r.op == "play" && r.sound == sound) ++n;
        return n;
    }
    std::string text(const std::string& name) {
        // The cast is not checked, so the name must be that of a text object which is in the scene
        // now.
        return std::static_pointer_cast<engine::TextObject>(g.find(name))->text();
    }
};

TEST_F(WinterTest, TheIntroSaysTheYearAndTheTapOnItsLastLineStartsTheRun) {
    start(999);
    EXPECT_EQ(util::currScene, "extra_xmas");
    EXPECT_FALSE(w().frameCount()) << "nothing moves during the intro";
    ASSERT_TRUE(p.waitForLine(kIntroYear)) << p.where();
    EXPECT_NE(p.currentLine().find("2031"), std::string::npos) << p.currentLine();
    EXPECT_EQ(util::getVar("theme"), util::theme_aliens);
    // Cleared before the last line is tapped, so that the one weapon sound counted below is the
    // one that opens the run.
    engine::recordingAudio()->clearRecords();
    ASSERT_NO_FATAL_FAILURE(toRun());
    EXPECT_EQ(played("sound/newWeapon.wav"), 1);
    EXPECT_EQ(text("winterKills"), "KILLS: 0/1000");
    EXPECT_EQ(text("winterRecord"), "High score: 999");
    // The ammunition label is read a frame later than the kills and the record.
    g.advance();
    EXPECT_EQ(text("winterAmmo"), "AMMO 20");
    EXPECT_TRUE(walker::canWalk);
    EXPECT_EQ(walker::walkers()->size(), 6u) << "the hero and his five companions";
}

TEST_F(WinterTest, TheFirstMonsterComesAtFrameFortyAndIsShotOnTheSideHeFaces) {
    start();
    ASSERT_NO_FATAL_FAILURE(toRun());
    // Monsters from the right, plain ones.
    w().setChance([](int from, int to) { return to == 1 ? 1 : from; });
    // A range that ends at 1 picks the side, and 1 is the right, where he faces at the start. The
    // other ranges get their lowest value, which gives plain monsters.
    ASSERT_TRUE(g.runUntil([&] { return !w().monsters().empty(); }, 60));
    // With no kills the spawn interval is 40 frames, so the first monster comes at frame 40.
    EXPECT_EQ(*w().frameCount(), 40);
    auto m = w().monsters().front();
    // It has already moved once when it is first seen: 5 to the left, the speed below 751 kills.
    EXPECT_DOUBLE_EQ(m->obj->x, engine::contentWidth() - 5) << "made at the right edge, then one step";
    EXPECT_EQ(m->dir, "l");
    ASSERT_TRUE(g.runUntil([&] { return !w().bullets().empty(); }, 20)) << "fired at on the next fire frame";
    EXPECT_EQ(*w().frameCount() % xmas::kFireEvery, 0);
    // The mark is set when the bullet is fired, well before it arrives, and the shot has cost one
    // of the 20 bullets.
    EXPECT_TRUE(m->shoted);
    EXPECT_EQ(w().ammo(), 19);
    ASSERT_TRUE(g.runUntil([&] { return w().kills() == 1; }, 60));
    EXPECT_EQ(text("winterKills"), "KILLS: 1/1000");
    EXPECT_TRUE(w().monsters().empty());
    EXPECT_FALSE(w().stains().empty());
}

TEST_F(WinterTest, BelowTheThresholdAnAmmunitionBoxFallsFromADropper) {
    start();
    ASSERT_NO_FATAL_FAILURE(toRun());
    w().setChance([](int from, int to) { return to == 1 ? 1 : from; });
    // Facing right, every monster from the right costs him a bullet.
    ASSERT_TRUE(g.runUntil([&] { return !w().boxes().empty(); }, 30 * 60));
    EXPECT_FALSE(w().boxes().empty()) << "below the threshold a box falls";
    // The fall of a box raises the threshold for the next: 5 + 2 = 7 with 300 kills or fewer.
    EXPECT_EQ(w().threshold(), 7);
    auto box = w().boxes().front();
    EXPECT_EQ(box->ammoType, "2");
    EXPECT_DOUBLE_EQ(box->obj->x, w().dropperX(1));
    // He walks right until it lies at his feet: the box is taken, 20 more bullets.
    const int before = w().ammo();
    engine::recordingAudio()->clearRecords();
    g.holdKey("right");
    g.runUntil([&] { return w().boxes().empty() || w().isOver(); }, 30 * 5);
    g.releaseKey("right");
    // Being caught on the way says nothing about the box, so the test is skipped then and does not
    // fail.
    if (w().isOver()) GTEST_SKIP() << "caught on the way";
    // He goes on firing while he walks, so up to five bullets may be gone from the twenty the box
    // gives.
    EXPECT_GE(w().ammo(), before + xmas::kAmmoPerBox - 5);
    EXPECT_EQ(played("sound/newWeapon.wav"), 1);
}

TEST_F(WinterTest, AMonsterThatReachesHimEndsTheRunStoresTheRecordAndTheTapRestartsFromTheLastLine) {
    start(4);
    ASSERT_NO_FATAL_FAILURE(toRun());
    // From the left while he faces right: nothing is fired at it.
    w().setChance([](int from, int) { return from; });
    // He stands still and faces right, so the monsters from the left are not fired at and the
    // first of them ends the run with no kills.
    ASSERT_TRUE(g.runUntil([&] { return w().isOver(); }, 30 * 30));
    EXPECT_EQ(w().kills(), 0);
    EXPECT_FALSE(w().frameCount());
    EXPECT_DOUBLE_EQ(g.find("gameOver")->alpha, 1);
    ASSERT_TRUE(p.waitForLine(kCaught)) << p.where();
    EXPECT_EQ(util::extraData[xmas::kRecord.key], 4) << "stored at every game over";
    // Kept only for comparison with the scene that follows. The restart makes a new one, and
    // winter() may be null in between.
    auto* first = winter();
    p.tapMessage();
    ASSERT_TRUE(g.runUntil([&] { return winter() && winter() != first; }, 30 * 3));
    // The restart leaves out the earlier lines of the intro but still waits for a tap on its last
    // one before the frames count.
    ASSERT_TRUE(p.waitForLine(kIntroLast)) << p.where();
    EXPECT_FALSE(w().frameCount());
    p.tapMessage();
    g.advance();
    EXPECT_TRUE(w().frameCount().has_value()) << "the run again";
}

TEST_F(WinterTest, AThousandKillsInOneRunUnlockTheAchievement) {
    struct Case {
        int kills;
        bool unlocked;
    };
    // The order matters: unlocked achievements are read from a saved table, so the case that must
    // find it still locked comes first.
    for (const Case c : {Case{999, false}, Case{1000, true}}) {
        SCOPED_TRACE(c.kills);
        start();
        ASSERT_NO_FATAL_FAILURE(toRun());
        w().setKillsForTest(c.kills);
        // Monsters from behind are not fired at, so the kill count set above is still the same
        // when the run ends.
        w().setChance([](int from, int) { return from; });
        ASSERT_TRUE(g.runUntil([&] { return w().isOver(); }, 30 * 30));
        EXPECT_EQ(achievements::isUnlocked(achievements::keyAt(xmas::kThousandKillsAchievement),
                                          util::loadTable("unlockedAchievements.txt")),
                  c.unlocked);
        EXPECT_EQ(util::extraData[xmas::kRecord.key], c.kills);
    }
}

TEST_F(WinterTest, WhenHeTurnsTheMonstersBehindHimAreFiredAtOnTheNextFireFrame) {
    start();
    ASSERT_NO_FATAL_FAILURE(toRun());
    // A plain monster from the left, behind him as he faces right.
    w().setChance([](int from, int) { return from; });
    ASSERT_TRUE(g.runUntil([&] { return !w().monsters().empty(); }, 60));
    // So many frames are sure to include a fire frame, which shows that the gun had its chance and
    // let the monster be.
    g.advance(xmas::kFireEvery);
    auto m = w().monsters().front();
    EXPECT_FALSE(m->shoted) << "not on the side he faces";
    EXPECT_TRUE(w().bullets().empty());
    g.pressKey("left");
    // After the turn the next fire frame is at most kFireEvery frames away, and one more is
    // allowed for the key press.
    ASSERT_TRUE(g.runUntil([&] { return !w().bullets().empty(); }, xmas::kFireEvery + 1));
    EXPECT_EQ(*w().frameCount() % xmas::kFireEvery, 0);
    EXPECT_TRUE(m->shoted);
    EXPECT_EQ(w().bullets().front()->dir, "l");
    // The bullet starts on his left, the side he has just turned to.
    EXPECT_LT(w().bullets().front()->obj->x, winter()->heroObject()->x);
    ASSERT_TRUE(g.runUntil([&] { return w().kills() == 1 || w().isOver(); }, 30 * 3));
    EXPECT_EQ(w().kills(), 1);
}

TEST_F(WinterTest, WithNoAmmunitionTheGunOnlyClicksAndMarksNothing) {
    start();
    ASSERT_NO_FATAL_FAILURE(toRun());
    // Plain monsters from the right, where he faces; he never walks to the box that falls.
    w().setChance([](int from, int to) { return to == 1 ? 1 : from; });
    // Each monster from the right costs him a bullet. The box falls on the way down to zero, but
    // far enough off that he does not take it by standing still.
    ASSERT_TRUE(g.runUntil([&] { return w().ammo() == 0 || w().isOver(); }, 30 * 60));
    ASSERT_EQ(w().ammo(), 0);
    EXPECT_EQ(w().boxes().size(), 1u) << "one box lies untaken, and no other falls";
    engine::recordingAudio()->clearRecords();
    const size_t bullets = w().bullets().size();
    ASSERT_TRUE(g.runUntil([&] { return played("sound/cutter.wav") > 0 || w().isOver(); }, 30 * 10));
    ASSERT_FALSE(w().isOver());
    EXPECT_EQ(*w().frameCount() % xmas::kFireEvery, 0) << "at a fire frame";
    // Bullets fired earlier may still leave the screen while he waits for the click, so the count
    // may fall but must not rise.
    EXPECT_LE(w().bullets().size(), bullets) << "no bullet fired";
    bool unmarked = false;
    // A monster right of the centre is in front of him. If the click had marked it, it would count
    // as dealt with and the gun would pass it over later.
    for (const auto& m : w().monsters()) unmarked = unmarked || (!m->shoted && m->obj->x > engine::centerX());
    EXPECT_TRUE(unmarked) << "the monster it clicked at stays unmarked";
    EXPECT_EQ(w().ammo(), 0);
    EXPECT_EQ(w().boxes().size(), 1u);
}

TEST_F(WinterTest, TheShieldBoxStopsOneMonster) {
    start();
    ASSERT_NO_FATAL_FAILURE(toRun());
    // The shield box every 5000 frames, from the right dropper; plain monsters from the right,
    // which his gun meets, while he walks to it.
    w().setChance([](int from, int to) { return to == 1 ? 1 : from; });
    // Puts the run one frame before 5000, so that the next frame drops the shield box without the
    // long wait.
    w().setFrameForTest(4999);
    g.advance();
    ASSERT_EQ(w().boxes().size(), 1u);
    auto box = w().boxes().front();
    EXPECT_TRUE(box->isScudo);
    EXPECT_EQ(box->obj->sequence(), "1");
    EXPECT_DOUBLE_EQ(box->obj->x, w().dropperX(1));
    engine::recordingAudio()->clearRecords();
    // He walks right until it lies at his feet.
    g.holdKey("right");
    // The monsters keep coming from the right while he walks that way, so his gun clears the path
    // for him.
    ASSERT_TRUE(g.runUntil([&] { return w().boxes().empty(); }, 30 * 4));
    g.releaseKey("right");
    EXPECT_TRUE(w().shieldOn());
    EXPECT_DOUBLE_EQ(g.find("shield")->alpha, 0.2);
    EXPECT_EQ(played("sound/allowed.wav"), 1);
    // Then monsters from the left, where he does not face: the first to reach him meets the shield.
    w().setChance([](int from, int) { return from; });
    engine::recordingAudio()->clearRecords();
    const int before = w().kills();
    // Facing right, he does not fire at the monsters from the left, so what ends this wait is the
    // first of them reaching him.
    ASSERT_TRUE(g.runUntil([&] { return !w().shieldOn() || w().isOver(); }, 30 * 10));
    EXPECT_FALSE(w().isOver()) << "the shield took it";
    EXPECT_GT(w().kills(), before) << "the monster it stopped counts as a kill";
    EXPECT_DOUBLE_EQ(g.find("shield")->alpha, 0);
    EXPECT_EQ(played("sound/cancelButton.wav"), 1);
    EXPECT_EQ(played("sound/5.wav"), 1);
    // The shield is used up by one monster, and with it gone the same attack ends the run.
    ASSERT_TRUE(g.runUntil([&] { return w().isOver(); }, 30 * 10)) << "the next one gets through";
}

TEST_F(WinterTest, PastSevenHundredKillsTheBoxesAreSuperAmmunition) {
    start();
    ASSERT_NO_FATAL_FAILURE(toRun());
    w().setKillsForTest(700);
    w().setChance([](int from, int to) { return to == 1 ? 1 : from; });
    // The change comes past 700, not on it, so one more kill is needed after setting the count.
    ASSERT_TRUE(g.runUntil([&] { return w().kills() == 701 || w().isOver(); }, 30 * 10));
    ASSERT_EQ(w().kills(), 701);
    EXPECT_EQ(w().boxKind(), "3");
    // The kind of box is settled by the kills, but a box still falls only when the ammunition runs
    // low, so he first has to fire most of his bullets.
    ASSERT_TRUE(g.runUntil([&] { return !w().boxes().empty() || w().isOver(); }, 30 * 20));
    ASSERT_FALSE(w().boxes().empty());
    EXPECT_EQ(w().boxes().front()->ammoType, "3");
    EXPECT_EQ(w().boxes().front()->obj->sequence(), "3");
}

TEST_F(WinterTest, ALongRunStaysBounded) {
    start();
    ASSERT_NO_FATAL_FAILURE(toRun());
    // He faces the nearest monster, and with the ammunition low walks to a box that has landed
    // while nothing is near; spent bullets, stains and the dead must go as the run goes on.
    int most = 0;
    // Noted in each frame, because the frame count is empty once the run is over and could not be
    // read after the loop.
    long frames = 0;
    g.runUntil(
        [&] {
            most = std::max(most, w().liveObjects());
            // This has to come before the frame count is read on the next line, since a game over
            // leaves it without a value.
            if (w().isOver()) return true;
            frames = *w().frameCount();
            const double hx = winter()->heroObject()->x;
            // With no monster about, this stays huge, so nothing counts as near and no side is
            // chosen.
            double nearest = 1e9;
            int side = 0;
            for (const auto& m : w().monsters())
                if (!m->killed && std::abs(m->obj->x - hx) < nearest) {
                    nearest = std::abs(m->obj->x - hx);
                    side = m->obj->x < hx ? -1 : 1;
                }
            std::string key;
            // He goes for a box only with fewer than five bullets and no monster within 150, and
            // only for one that has come down to the ground.
            if (w().ammo() < 5 && nearest > 150)
                for (const auto& b : w().boxes())
                    if (b->obj->y >= util::bottom() - 20) key = b->obj->x < hx ? "left" : "right";
            const bool facingLeft = play::text(winter()->heroObject(), "dir") == "l";
            // Walking to a box comes before turning. A key for turning is pressed only if he faces
            // away from the nearest monster, so he is left alone when he already faces it.
            if (key.empty() && side < 0 && !facingLeft) key = "left";
            if (key.empty() && side > 0 && facingLeft) key = "right";
            if (!key.empty()) g.pressKey(key);
            return frames > 6000;
        },
        30 * 400);
    // The run may end early by a game over, so this asks for at least 1500 frames, as a short run
    // would say little about what piles up.
    EXPECT_GT(frames, 1500) << "a run long enough to tell";
    EXPECT_LT(most, 300) << "spent bullets, stains and the dead go";
}

TEST_F(WinterTest, TheExitLeavesWithoutStoring) {
    start(6);
    ASSERT_NO_FATAL_FAILURE(toRun());
    ASSERT_TRUE(g.tap("tastoExit"));
    // The two presses are one second apart, close enough for the second to leave the run.
    g.advanceMs(1000);
    ASSERT_TRUE(g.tap("tastoExit"));
    ASSERT_TRUE(p.waitForScene("menu")) << p.where();
    EXPECT_EQ(util::extraData[xmas::kRecord.key], 6);
}

}  // namespace
