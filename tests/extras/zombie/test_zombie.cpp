// The zombie run, started from the extras menu on the episode record and played with taps and the
// up and down keys: the intro with the lanes free to change, the record text, the spawns, the
// lurches, the weapon's rhythm and pickups, the bullets' speed on the narrowest and widest canvases,
// a zombie that gets through and the run afresh, the objects a long run keeps, and the run played
// to its finish.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio_recording.h"
#include "engine/engine.h"
#include "extras/zombie/extra_zombie.h"
#include "play/fields.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "shell/util.h"
#include "tests/extras/episode_steps.h"
#include "tests/extras/zombie/zombie_steps.h"

namespace {

using namespace zombie::lines;
using zombiesteps::run;
using nlohmann::json;

// Shared steps for the run's tests. The accessors dereference what startEpisode sets up, so
// start() has to succeed before g(), p() or a pointer from run() is used.
class ZombieRunTest : public extrasteps::EpisodeTest {
protected:
    harness::Game& g() { return *game; }
    harness::Player& p() { return *player; }
    // An ASSERT in a helper leaves only the helper, so callers wrap this in
    // ASSERT_NO_FATAL_FAILURE; otherwise a failed start would go on to a null run().
    void start(harness::Options o = {}) {
        ASSERT_NO_FATAL_FAILURE(startEpisode(zombie::kRun.name, o));
        ASSERT_TRUE(run());
    }
    std::string text(const std::string& name) {
        auto t = std::dynamic_pointer_cast<engine::TextObject>(g().find(name));
        return t ? t->text() : "<none>";
    }
    // Counts the plays still in the recording, so a test that wants the sounds of one step calls
    // clearRecords() just before it.
    long played(const std::string& sound) {
        const auto& recs = engine::recordingAudio()->records();
        return std::count_if(recs.begin(), recs.end(), [&](const auto& r) { return r.op == "play" && r.sound == sound; });
    }
    // The zombies made so far this run, by their sprites.
    std::set<const engine::SpriteObject*> seen;
    std::vector<zombie::ZombiePtr> newZombies() {
        std::vector<zombie::ZombiePtr> out;
        for (const auto& z : run()->zombies())
            if (seen.insert(z->sprite.get()).second) out.push_back(z);
        return out;
    }
};

// ---- The intro ------------------------------------------------------------------------------------------

TEST_F(ZombieRunTest, TheIntroTalksWhileTheStreetScrollsAndTheHeroMayChangeLanes) {
    ASSERT_NO_FATAL_FAILURE(start());
    auto* r = run();
    ASSERT_TRUE(p().waitForLine(kIntroFirst)) << p().where();
    EXPECT_EQ(util::currScene, zombie::kRun.name);
    EXPECT_FALSE(stored("extra.txt").contains("lastScene"));
    EXPECT_EQ(text("zombieRecord"), "High score: km 1.000");
    EXPECT_EQ(text("zombieDistance"), "km 1.000");
    const double streetX = g().find("zombieStreetA")->x;
    g().holdKey("down");
    g().advance(4);
    g().releaseKey("down");
    EXPECT_GT(r->hero()->y, zombie::laneY(2)) << "walking is on during the intro";
    EXPECT_EQ(r->weapon()->y, r->hero()->y) << "the weapon goes with him";
    EXPECT_LT(g().find("zombieStreetA")->x, streetX) << "the street scrolls before the run";
    EXPECT_EQ(r->distanceLeft(), zombie::kDistance);
    // The ids from kIntroFirst to kHowToPlay are taken as consecutive, one tap each. The loop ends
    // with kHowToPlay still on screen, because the tap on that line is what starts the run.
    for (int id = kIntroFirst + 1; id <= kHowToPlay; ++id) {
        p().tapMessage();
        ASSERT_TRUE(p().waitForLine(id)) << p().where();
        EXPECT_FALSE(r->isRunning());
    }
    // From here the recording holds only what the starting tap plays, so the two counts of 1
    // belong to that tap and not to the intro.
    engine::recordingAudio()->clearRecords();
    p().tapMessage();
    EXPECT_TRUE(r->isRunning());
    EXPECT_EQ(played("sound/newWeapon.wav"), 1);
    EXPECT_EQ(played("sound/zombies.wav"), 1);
    ASSERT_TRUE(p().waitForLine(kRunStarts)) << p().where();
    // The record text is rewritten by a frame of the run, not by the tap, so one frame must pass
    // before it is read.
    g().advance();
    EXPECT_EQ(text("zombieRecord"), "Record: " + zombie::distanceText(r->distanceLeft()))
        << "from the first frame of the run the record follows the distance";
}

// ---- Spawns, lurches and the weapon ------------------------------------------------------------------------

TEST_F(ZombieRunTest, TheFirstZombieComesAHundredFramesIntoTheRunWithLifeByItsKind) {
    ASSERT_NO_FATAL_FAILURE(start());
    auto* r = run();
    ASSERT_TRUE(p().tapUntilLine(kHowToPlay)) << p().where();
    p().tapMessage();
    ASSERT_TRUE(r->isRunning());
    ASSERT_TRUE(g().runUntil([&] { return !r->zombies().empty(); }, 200));
    // The distance left drops by one a frame, so the distance covered also counts the frames since
    // the run began.
    EXPECT_EQ(zombie::kDistance - r->distanceLeft(), 100) << "10000 / 100 / level 1";
    const auto& z = *r->zombies().front();
    // The kind is added once per level: at level 1 a zombie of type 2 starts with 10 + 2 * 1 = 12.
    EXPECT_EQ(z.life, 10 + z.type * 1);
    // The wait ends in the very frame the zombie is made, so it is still at its starting place, 50
    // past the right edge, and has not drifted yet.
    EXPECT_DOUBLE_EQ(z.sprite->x, engine::contentWidth() + 50);
    EXPECT_EQ(z.sprite->sequence(), std::to_string(z.type));
    // A sprite stands 15 above its lane's y. The lane is found through the group the zombie was
    // put in, so this also ties group and height together; a zombie in none of the three groups
    // gives -1 and fails.
    EXPECT_DOUBLE_EQ(z.sprite->y + 15, [&] {
        for (int n = 1; n <= 3; ++n)
            if (r->laneGroup(n) == z.group) return zombie::laneY(n);
        return -1.0;
    }());
}

// Distance left, and whether the zombies lurch 10 in that frame.
struct Lurch {
    int distance;
    bool lurches;
};
// The rows fit a beat that shortens as the distance falls: 7025 and 6975 are both multiples of 25
// and not of 50, yet only the second lurches. Most pairs sit on the two sides of a thousand, where
// a wrong boundary would show.
constexpr Lurch kLurches[] = {{9950, true},  {9975, false}, {7025, false}, {6975, true}, {6015, false},
                              {5985, true},  {5020, false}, {4990, true},  {4008, false}, {3992, true},
                              {3004, false}, {2996, true},  {2002, false}, {1998, true},  {1001, false},
                              {999, true},   {1, true}};

// Checks the rule alone against the table, then that the zombies of a real run move by it.
TEST_F(ZombieRunTest, ZombiesLurchTenOnTheirFramesAndDriftOneOnTheOthers) {
    for (const Lurch& l : kLurches) EXPECT_EQ(zombie::lurches(l.distance), l.lurches) << l.distance;
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(zombiesteps::playIntro(p()));
    auto* r = run();
    ASSERT_TRUE(g().runUntil([&] { return !r->zombies().empty(); }, 200));
    auto z = r->zombies().front();
    // Stand between the lanes: he shoots at nothing, so the zombie walks on.
    g().holdKey("up");
    ASSERT_TRUE(g().runUntil([&] { return r->hero()->y <= engine::centerY() + 10; }, 30));
    g().releaseKey("up");
    for (int frame = 0; frame < 120; ++frame) {
        const double x = z->sprite->x;
        g().advance();
        // A bite freezes the run, so a further frame would show a step of 0, which is neither 10
        // nor 1.
        if (r->isDead()) break;
        // The distance is read after the frame, since the step is judged by the value the frame
        // has already counted down to.
        EXPECT_DOUBLE_EQ(x - z->sprite->x, zombie::lurches(r->distanceLeft()) ? 10 : 1) << r->distanceLeft();
    }
}

TEST_F(ZombieRunTest, TheWeaponFiresOnTheSpawnCountersBeatAtZombiesLevelWithHisFeet) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(zombiesteps::playIntro(p()));
    auto* r = run();
    ASSERT_TRUE(g().runUntil([&] { return !r->zombies().empty(); }, 200));
    auto z = r->zombies().front();
    const int lane = zombiesteps::laneOf(z->sprite->y + 15);
    std::vector<int> firedAt;  // spawn counter at each new bullet
    int shots = r->shotsFired();
    double life = z->life;
    int hits = 0;
    // The loop has no advance of its own: walkTowards runs the frames as well as steering. It ends
    // at the kill, at a bite, or after 200 rounds, and the assertion below tells the kill from the
    // other two.
    for (int frame = 0; frame < 200 && !z->dead && !r->isDead(); ++frame) {
        zombiesteps::walkTowards(p(), lane);
        if (r->shotsFired() > shots) firedAt.push_back(r->spawnCounter());
        shots = r->shotsFired();
        // Life is compared round by round, so two hits landing in the same round would show as a
        // drop of 4 and fail.
        if (z->life < life) {
            EXPECT_DOUBLE_EQ(life - z->life, 2) << "power 2 at level 1";
            ++hits;
            life = z->life;
        }
    }
    ASSERT_TRUE(z->dead);
    // The last hit may take more than is left: type 1 has 11 life, and 11 / 2 = 5.5 makes 6 hits,
    // the same number as type 2 with 12.
    EXPECT_EQ(hits, static_cast<int>(std::ceil((10 + z->type) / 2.0)));
    EXPECT_EQ(z->sprite->sequence(), std::to_string(z->type) + "dead");
    // Without this the loop below would pass with no shots at all, and a single shot would say
    // little about a rhythm.
    ASSERT_GE(firedAt.size(), 2u);
    for (int c : firedAt) EXPECT_EQ(c % 10, 0) << "shots on multiples of freq 10";
}

TEST_F(ZombieRunTest, AWeaponPickupRaisesTheWeaponAndAMissedOneLeavesIt) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(zombiesteps::playIntro(p()));
    auto* r = run();
    // Guard until the first pickup is on its way, then follow it.
    ASSERT_NO_FATAL_FAILURE(zombiesteps::guard(p(), [&] { return r->distanceLeft() <= 9000; }, 2000));
    // The guard must stop on exactly 9000, the frame the pickup appears; one frame later the
    // position checked below would already be off.
    ASSERT_EQ(r->distanceLeft(), 9000);
    zombie::ScrollingPtr pickup;
    for (const auto& s : r->scrolling())
        if (s->isWeapon) pickup = s;
    ASSERT_TRUE(pickup);
    // Unlike a new zombie, the pickup has already moved by 1 in the frame it is first seen: on a
    // canvas 1024 wide it is at 1024 + 100 - 1 = 1123.
    EXPECT_DOUBLE_EQ(pickup->obj->x, engine::contentWidth() + 100 - 1);
    // Drops the weapon sound that started the run, so the count below is the pickup's alone.
    engine::recordingAudio()->clearRecords();
    ASSERT_NO_FATAL_FAILURE(zombiesteps::guard(p(), [&] { return r->level() == 2; }, 1000));
    EXPECT_EQ(r->level(), 2);
    // Level 2 hits harder and more often: power goes from 2 to 3, and the beat from every 10
    // counts to every 9.
    EXPECT_DOUBLE_EQ(r->power(), 3);
    EXPECT_EQ(r->freq(), 9);
    EXPECT_EQ(r->weapon()->sequence(), "2");
    EXPECT_EQ(played("sound/newWeapon.wav"), 1);
    // The level changes in the frame of the pickup, but the weapon's line is looked for one frame
    // later.
    g().advance();
    EXPECT_EQ(storyboard::currentId(), weaponLine(2));
    EXPECT_TRUE(std::find(r->scrolling().begin(), r->scrolling().end(), pickup) == r->scrolling().end())
        << "a taken pickup and its shine go at once";
    // The next one is missed: stay away from its lane until it has gone by.
    ASSERT_NO_FATAL_FAILURE(zombiesteps::guard(p(), [&] { return r->distanceLeft() <= 8000; }, 1200));
    for (const auto& s : r->scrolling())
        if (s->isWeapon) pickup = s;
    const int lane = zombiesteps::laneOf(pickup->obj->y);
    // Guard the lanes, but keep out of the pickup's while it goes by.
    for (int i = 0; i < 700 && !r->isDead(); ++i) {
        int want = zombiesteps::laneToGuard(*r);
        // He may guard the pickup's own lane until it is within 80 of him, then moves to a
        // neighbour: lane 2 gives way to 1, lanes 1 and 3 to 2. Once it is removed, all lanes are
        // free again.
        if (want == lane && !pickup->obj->isRemoved() && pickup->obj->x < r->hero()->x + 80) want = lane == 2 ? 1 : 2;
        zombiesteps::walkTowards(p(), want);
    }
    ASSERT_FALSE(r->isDead());
    EXPECT_TRUE(pickup->obj->isRemoved() && !pickup->taken) << "it went by";
    EXPECT_EQ(r->level(), 2) << "until the next pickup";
}

// ---- The bullets on every canvas ---------------------------------------------------------------------------

struct Canvas {
    // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    int deviceW, deviceH;
};
class Bullets : public ZombieRunTest, public ::testing::WithParamInterface<Canvas> {};

// Measures speed in canvas units per millisecond, so neither the width nor the length of a frame
// enters the result.
TEST_P(Bullets, FlyAtTheSameSpeedOnEveryCanvasWidth) {
    harness::Options o;
    o.deviceWidth = GetParam().deviceW;
    o.deviceHeight = GetParam().deviceH;
    ASSERT_NO_FATAL_FAILURE(start(o));
    // Read only after start(), because the canvas follows from the device size given there.
    const double W = engine::contentWidth();
    RecordProperty("canvasWidth", std::to_string(W));
    ASSERT_NO_FATAL_FAILURE(zombiesteps::playIntro(p()));
    auto* r = run();
    ASSERT_TRUE(g().runUntil([&] { return !r->zombies().empty(); }, 200));
    const int lane = zombiesteps::laneOf(r->zombies().front()->sprite->y + 15);
    ASSERT_TRUE(g().runUntil([&] {
        zombiesteps::walkTowards(p(), lane);
        return !r->bullets().empty();
    }, 200));
    auto b = r->bullets().front();
    // Lets the frame in which the bullet was made pass, so that only full frames of flight are
    // measured.
    g().advance();
    const double x0 = b->sprite->x, t0 = g().nowMs();
    g().advance(3);
    // A bullet that hit something or left the screen within these frames would give a distance
    // that isn't its flight.
    ASSERT_FALSE(b->sprite->isRemoved());
    const double speed = (b->sprite->x - x0) / (g().nowMs() - t0);
    EXPECT_NEAR(speed, zombie::kBulletUnitsPerMs, 0.01) << "canvas " << W;
    EXPECT_GT(zombie::bulletFlightMs(zombie::kHeroX + 50, W), 0);
}

// The shapes run from 1024 / 768, about 1.33 to 1, up to 3400 / 1000, which is 3.4 to 1.
INSTANTIATE_TEST_SUITE_P(Canvases, Bullets,
                         ::testing::Values(Canvas{"tablet", 1024, 768}, Canvas{"phone", 1138, 640},
                                           Canvas{"tallPhone", 2340, 1080}, Canvas{"ultraWide", 3400, 1000}),
                         [](const ::testing::TestParamInfo<Canvas>& info) { return std::string(info.param.name); });

// ---- A zombie gets through ---------------------------------------------------------------------------------

// The lane a zombie comes in, and who it bites when the hero stands between the lanes.
struct Through {
    int lane;
    int line;
    const char* bitten;
};

TEST_F(ZombieRunTest, AZombieThatGetsPastBitesTheFriendOfItsLaneAndTheRunStartsAgain) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(zombiesteps::playIntro(p()));
    auto* r = run();
    // Between lanes 1 and 2, at the centre line + 10: his feet are 20 from both lanes' zombies.
    g().holdKey("up");
    ASSERT_TRUE(g().runUntil([&] { return r->hero()->y <= engine::centerY() + 10; }, 30));
    g().releaseKey("up");
    g().advance();
    // The wait accepts any height at or above the mark, so this checks that he stopped exactly on
    // it; a step too far would bring him closer to lane 1's zombies and he might shoot.
    ASSERT_DOUBLE_EQ(r->hero()->y, engine::centerY() + 10);
    ASSERT_TRUE(g().runUntil([&] { return r->isDead(); }, 30 * 30));
    EXPECT_TRUE(r->bullets().empty()) << "he shot at nothing";
    // The test doesn't choose the zombie's lane, so the expected line is looked up from whoever
    // was bitten. The hero is left out on purpose: if he were bitten here, the lookup would fail.
    const std::map<std::string, int> lines = {{"zombieTommy", kTommyBitten}, {"zombieTimmy", kTimmyBitten},
                                              {"zombieTony", kTonyBitten}};
    ASSERT_TRUE(r->bitten());
    ASSERT_TRUE(lines.count(r->bitten()->name)) << r->bitten()->name;
    const int line = lines.at(r->bitten()->name);
    ASSERT_TRUE(p().waitForLine(line)) << p().where();
    EXPECT_DOUBLE_EQ(g().find("gameOver")->alpha, 1);
    const int record = r->record();
    EXPECT_EQ(stored("extra.txt")["extra_zombie_record"], record);
    // The record is the distance still left, so a lower number is the better one.
    EXPECT_EQ(record, r->distanceLeft());
    const int frozen = r->distanceLeft();
    g().advance(30);
    EXPECT_EQ(r->distanceLeft(), frozen) << "everything stands still";
    EXPECT_FALSE(walker::canWalk);
    // The tap: a fade, and the run again from line 1616, the record kept.
    p().tapMessage();
    // At 1400 ms the fade is still going and the old run must still be in place; a scene changed
    // too early fails on the next line.
    g().advanceMs(1400);
    EXPECT_EQ(run(), r);
    // There may be no run at all while the scene changes, hence the null check. From here r is
    // only the old address to compare with, and the new run is asked for through run().
    ASSERT_TRUE(g().runUntil([&] { return run() && run() != r; }, 30));
    ASSERT_NO_FATAL_FAILURE(zombiesteps::playIntro(p(), kHowToPlay));
    EXPECT_EQ(run()->record(), record);
    EXPECT_TRUE(walker::isVertical()) << "the arrows stay turned across the restart";
}

TEST_F(ZombieRunTest, TheHeroIsBittenWhenHeStepsInFrontOfAZombieTooLate) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(zombiesteps::playIntro(p()));
    auto* r = run();
    ASSERT_TRUE(g().runUntil([&] { return !r->zombies().empty(); }, 200));
    auto z = r->zombies().front();
    const int lane = zombiesteps::laneOf(z->sprite->y + 15);
    // Beside its lane, 20 off: his feet too far from its feet for his weapon to fire.
    const double beside = lane == 1 ? zombie::laneY(1) + 20 : zombie::laneY(lane) - 20;
    const std::string key = beside < r->hero()->y ? "up" : "down";
    g().holdKey(key);
    ASSERT_TRUE(g().runUntil([&] { return std::abs(r->hero()->y - beside) < 1; }, 30));
    g().releaseKey(key);
    // The zombie has to be almost upon him, less than 15 ahead, before he steps in. With more room
    // his weapon could kill it first and nobody would be bitten.
    ASSERT_TRUE(g().runUntil([&] { return z->sprite->x < r->hero()->x + 15; }, 30 * 20));
    ASSERT_FALSE(r->isDead());
    ASSERT_TRUE(g().runUntil([&] {
        zombiesteps::walkTowards(p(), lane);
        return r->isDead();
    }, 200));
    // In its lane and in front of it, he is the one bitten, not the friend behind him.
    EXPECT_EQ(r->bitten(), r->hero());
    ASSERT_TRUE(p().waitForLine(kHeroBitten)) << p().where();
    g().advanceMs(600);
    EXPECT_NEAR(r->weapon()->alpha, 0, 1e-9) << "his weapon fades with him";
}

// ---- A long run, and the whole run ---------------------------------------------------------------------------

TEST_F(ZombieRunTest, TheWalkthroughFromTheExtrasMenuRunsToTheFlatAndBackKeepingItsObjectsBounded) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(zombiesteps::playIntro(p()));
    auto* r = run();
    size_t most = 0, mostBullets = 0;
    engine::recordingAudio()->clearRecords();
    // The condition is used as a probe: it notes the largest counts and returns false, so it never
    // ends the guarding itself. The limit leaves 100 to spare over the run's length.
    ASSERT_NO_FATAL_FAILURE(zombiesteps::guard(p(), [&] {
        size_t live = 0;
        for (int n = 1; n <= 3; ++n) live += static_cast<size_t>(r->laneGroup(n)->numChildren());
        most = std::max(most, live);
        mostBullets = std::max(mostBullets, r->bullets().size());
        return false;
    }, zombie::kDistance + 100));
    ASSERT_TRUE(r->isFinished()) << "left " << r->distanceLeft();
    EXPECT_EQ(r->level(), zombie::kMaxLevel);
    EXPECT_TRUE(r->hasEnergy());
    EXPECT_EQ(played("sound/allowed.wav"), 1) << "the energy drink's chime";
    // Spent bullets go at once and the rest at the edge; pickups, shines and faded splashes go
    // when done with, the puddles as they scroll off: what the lanes hold stays what is on screen.
    EXPECT_LT(mostBullets, 30u);
    EXPECT_LT(most, 2000u) << "the lanes hold what is on screen, not the whole run";
    EXPECT_DOUBLE_EQ(play::number(r->hero(), "customSpeed"), zombie::kEnergySpeed) << "the energy drink";
    EXPECT_TRUE(r->aura()->isVisible);
    ASSERT_TRUE(p().waitForLine(kFinish)) << p().where();
    EXPECT_TRUE(g().find("zombieFlat")->isOnStage());
    // rfind with position 0 matches only at the start, so any sequence whose name begins with
    // "sit" passes, the talking one included.
    EXPECT_EQ(std::dynamic_pointer_cast<engine::SpriteObject>(g().find("zombieDetective"))->sequence().rfind("sit", 0), 0u)
        << "the grown-up Junior is seated (and talks seated)";
    EXPECT_EQ(g().find("zombieStreetA"), nullptr);
    EXPECT_FALSE(unlocked(zombie::kAchievement));
    EXPECT_FALSE(stored("extra.txt").contains("extra_zombie_record")) << "nothing stored before the tap";
    p().tapMessage();
    ASSERT_TRUE(g().runUntil([&] { return backOnTheExtrasMenu(); }, 30)) << g().currentScene();
    EXPECT_TRUE(unlocked(zombie::kAchievement));
    // Nothing is left to run at the finish, so the stored record is 0, the best there can be.
    EXPECT_EQ(stored("extra.txt")["extra_zombie_record"], 0);
    EXPECT_EQ(stored("gameFile.txt"), extrasteps::mainGame());
    // Asked at the very end, so that texts and assets used anywhere from the intro to the flat are
    // covered.
    EXPECT_EQ(g().missingTextIds(), std::vector<int>{});
    EXPECT_EQ(g().missingAssets(), std::vector<std::string>{});
}

}  // namespace
