// The back of the petrol station "cap4_lagoBenzinaioRetro": where the detective stands coming from
// each side, what the poster, the bin and the cellar door say, the three things to take, the
// cellar door's keys and the way it opens into the back room, and the coffee machine with its token,
// its cup and its word for everything else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play/fields.h"
#include "play/inventario.h"
#include "shell/achievements.h"
#include "shell/util.h"
#include "shell/util_storage.h"
#include "tests/chapters/cap4/cap4_steps.h"

namespace {

using namespace cap4::lines;
using cap4steps::plays;

// Each test enters the scene through walkingIn, acts as the player would through p, and then
// compares saved variables, inventory, hotspots and logged sounds. Saved variables carry over when
// a test enters a second time, which is how the next-visit checks work. Variables passed on entry
// jump straight to a later stage, such as a cellar door already unlocked.
class StationBack : public cap4steps::Chapter4Test {
protected:
    double W() const { return engine::contentWidth(); }
    double cx() const { return engine::centerX(); }
    // An empty from stands for Continue, and null vars seed nothing. The asserts here only leave
    // this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the test as well.
    void walkingIn(const std::string& from, const nlohmann::json& vars = nullptr) {
        ASSERT_NO_FATAL_FAILURE(enter(cap4::kPetrolStationBack, from, vars));
        ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    }
    // Puts the item straight into the inventory, so a test can use it without playing the scene
    // where it is found.
    void carry(const char* name) { inventario::addItem({name, 1406}, true); }
    // Reads the table from its file on every call, so it sees what was really stored and not just
    // what the running game remembers.
    static bool unlocked(int achievement) {
        return achievements::isUnlocked(achievements::keyAt(achievement), util::loadTable("unlockedAchievements.txt"));
    }
    // Drops the item on the hotspot, waits for the reply and taps it away.
    void drop(const std::string& item, const std::string& on, int reply) {
        // The hotspot is looked up again for each drop, since the list can change after a reply.
        // Waiting for walking at the end lets drops follow each other directly.
        ASSERT_TRUE(p.dragItemTo(item, p.hotspot(on))) << item << " on " << on << ": " << p.where();
        ASSERT_TRUE(p.waitForLine(reply)) << item << " on " << on << ": " << p.where();
        p.tapMessage();
        ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    }
};

TEST_F(StationBack, EachWayInPutsTheDetectiveWhereHeBelongs) {
    // Seeded true so that the false expected below can only come from the scene writing it on
    // entry.
    ASSERT_NO_FATAL_FAILURE(walkingIn(cap4::kPetrolStation.name, {{"isInBackRoom", true}}));
    EXPECT_LT(p.heroX(), cx()) << "walked in from the left";
    EXPECT_EQ(p.savedVar("lastScene"), "cap4_lagoBenzinaioRetro");
    EXPECT_EQ(p.savedVar("walkingFileName"), "jr_walk_outside");
    EXPECT_EQ(p.savedVar("isInBackRoom"), false) << "stored false on every visit";
    EXPECT_EQ(p.savedVar("autogrillDoor"), 1);
    EXPECT_EQ(p.savedVar("coffyMachine"), 1);

    // Value 2 is the unlocked door, the state in which he can come out of the cellar.
    ASSERT_NO_FATAL_FAILURE(walkingIn(cap4::kServiceStation.name, {{"autogrillDoor", 2}}));
    EXPECT_NEAR(p.heroX(), 70, 1) << "at the cellar door";
    EXPECT_EQ(play::text(p.hero(), "dir"), "l") << "as he came out, not turned";

    ASSERT_NO_FATAL_FAILURE(walkingIn(""));
    EXPECT_NEAR(p.heroX(), cx(), 1) << "Continue: the centre";
    EXPECT_EQ(play::text(p.hero(), "dir"), "r") << "turned to face right";
    // The exit at x 30, on the left, leads back to the front of the station.
    ASSERT_NO_FATAL_FAILURE(cap4steps::leaveBy(p, 30, cap4::kPetrolStation));
}

TEST_F(StationBack, ThePosterTheBinTheMachineAndTheDoorEachHaveTheirComment) {
    ASSERT_NO_FATAL_FAILURE(walkingIn(cap4::kPetrolStation.name));
    // The first three lines belong to this chapter, while the locked door uses the line shared by
    // all of play.
    for (auto [name, line] : std::vector<std::pair<std::string, int>>{
             {"poster", kPoster}, {"bin", kBin}, {"coffeeMachine", kCoffeeMachine}, {"cellarDoor", play::lines::kLocked}}) {
        ASSERT_TRUE(p.lookAndDismiss(p.hotspot(name), line)) << name << ": " << p.where();
        ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    }
    EXPECT_EQ(g.currentScene(), "cap4_lagoBenzinaioRetro");
    // Looking at these four must not hand anything over.
    EXPECT_TRUE(p.inventoryNames().empty());
}

TEST_F(StationBack, TheIronDoorClangsWhenLookedAt) {
    ASSERT_NO_FATAL_FAILURE(walkingIn(cap4::kPetrolStation.name));
    // Counted beforehand so that a clang from entering the scene is not mistaken for the one
    // caused by the look. The other sound checks work the same way.
    const size_t clangs = plays("doorIron").size();
    ASSERT_TRUE(p.look(p.hotspot("cellarDoor"), play::lines::kLocked)) << p.where();
    ASSERT_EQ(plays("doorIron").size(), clangs + 1);
    EXPECT_DOUBLE_EQ(plays("doorIron").back().volume, 1.0);
    EXPECT_EQ(plays("doorIron").back().loops, 0) << "once";
}

// One thing lying on the ground: looking at spot says line, puts item in the inventory and sets
// flag.
struct Find {
    const char* spot;
    const char* item;
    const char* flag;
    int line;
    double reachFrom = 0;  // how far left of it the detective stands to reach it
};
// GoogleTest finds this overload by argument type and uses it to name the item in failure messages
// instead of dumping bytes.
void PrintTo(const Find& f, std::ostream* os) { *os << f.item; }

class StationBackFinds : public StationBack, public ::testing::WithParamInterface<Find> {};

TEST_P(StationBackFinds, EachIsTakenOnceWithItsOwnFlag) {
    const Find& f = GetParam();
    ASSERT_NO_FATAL_FAILURE(walkingIn(cap4::kPetrolStation.name));
    // The jerry can lies 5 from the coffee machine, which comes first in the list: it is reached
    // from its left.
    auto spot = p.hotspot(f.spot);
    // Checked first because the next line dereferences it.
    ASSERT_TRUE(spot);
    // With a reachFrom of 6 he stands 6 from the jerry can and 11 from the coffee machine, so the
    // can is the nearer one. With the default 0 he stands right on the item.
    ASSERT_TRUE(p.look(*spot->x() - f.reachFrom, f.line)) << p.where();
    p.tapMessage();
    // Comparing the whole list also proves that nothing else was picked up.
    EXPECT_EQ(p.inventoryNames(), std::vector<std::string>{f.item});
    EXPECT_EQ(p.savedVar(f.flag), true);
    EXPECT_EQ(p.hotspot(f.spot), nullptr);
    EXPECT_EQ(g.find(f.spot), nullptr) << "gone from the ground";
    // No variables are passed, so only the flag saved by the first visit can keep the item away.
    ASSERT_NO_FATAL_FAILURE(walkingIn(cap4::kPetrolStation.name));
    EXPECT_EQ(g.find(f.spot), nullptr) << "and on the next visit";
}

INSTANTIATE_TEST_SUITE_P(StationBack, StationBackFinds,
                         ::testing::Values(Find{"lighter", "zippoAperto", "zippoTaken", kLighterFound},
                                           Find{"jerryCan", "tanica", "tanicaTaken", kJerryCanFound, 6},
                                           Find{"crowbar", "piedePorco", "piedePorcoTaken", kCrowbarFound}));

TEST_F(StationBack, OnlyTheBackRoomKeyOpensTheCellarDoor) {
    ASSERT_NO_FATAL_FAILURE(walkingIn(cap4::kPetrolStation.name));
    // The two keys differ only by the final 2 in their names; the wrong one is tried first, while
    // the door is still locked.
    for (const char* name : {"chiaveModerna", "anguria", "piedePorco", "fotoDrag2", "chiaveModerna2"}) carry(name);
    ASSERT_NO_FATAL_FAILURE(drop("chiaveModerna", "cellarDoor", kPumpKeyOnCellarDoor));
    ASSERT_NO_FATAL_FAILURE(drop("anguria", "cellarDoor", kNotOnTheDoor));
    ASSERT_NO_FATAL_FAILURE(drop("piedePorco", "cellarDoor", kCrowbarOnTheDoor));
    ASSERT_NO_FATAL_FAILURE(drop("fotoDrag2", "cellarDoor", play::lines::kNoEffect));
    EXPECT_EQ(p.savedVar("autogrillDoor"), 1) << "still locked";
    EXPECT_EQ(p.inventoryNames().size(), 5u) << "nothing used up";

    const size_t opened = plays("doorOpened").size();
    // Not done with drop, which would tap the line away: the state has to be checked while the
    // line is still showing.
    ASSERT_TRUE(p.dragItemTo("chiaveModerna2", p.hotspot("cellarDoor"))) << p.where();
    ASSERT_TRUE(p.waitForLine(kCellarDoorOpens)) << p.where();
    ASSERT_EQ(plays("doorOpened").size(), opened + 1);
    EXPECT_EQ(plays("doorOpened").back().loops, 0) << "once";
    EXPECT_EQ(p.savedVar("autogrillDoor"), 2);
    EXPECT_EQ(p.hotspot("cellarDoor"), nullptr) << "the open door is no hotspot";
    // Opening removes the hotspot but not the picture, so the two are looked up separately.
    EXPECT_TRUE(g.find("cellarDoor")->isOnStage()) << "though it stays on the wall";
    // Five were carried and one key is spent, which leaves four.
    EXPECT_EQ(p.inventoryNames().size(), 4u) << "the key stays in the lock";
    p.tapMessage();
    const size_t creaks = plays("doorCreak").size();
    // The way through is at x 70, the same place where he appears when coming out.
    ASSERT_NO_FATAL_FAILURE(cap4steps::leaveBy(p, 70, cap4::kServiceStation));
    EXPECT_GT(plays("doorCreak").size(), creaks);
    // Entering this scene stored false, so true shows that leaving by the door wrote it.
    EXPECT_EQ(p.savedVar("isInBackRoom"), true) << "through the cellar door, into the back room";
}

TEST_F(StationBack, OnceOpenTheCellarDoorIsAWayInFromTheStart) {
    // Seeding 2 skips the key, so the exit must be set up on entry and not only by the unlocking.
    ASSERT_NO_FATAL_FAILURE(walkingIn(cap4::kPetrolStation.name, {{"autogrillDoor", 2}}));
    EXPECT_EQ(p.hotspot("cellarDoor"), nullptr);
    ASSERT_NO_FATAL_FAILURE(cap4steps::leaveBy(p, 70, cap4::kServiceStation));
    EXPECT_EQ(p.savedVar("isInBackRoom"), true);
}

TEST_F(StationBack, TheTokenMakesACoffeeAndTheMachineWaitsForTheCupToBeTaken) {
    ASSERT_NO_FATAL_FAILURE(walkingIn(cap4::kPetrolStation.name));
    // This pointer is kept for the whole visit, so the cup can still be asked whether it was
    // removed after it has left the stage.
    auto cup = g.find("cup");
    ASSERT_TRUE(cup);
    EXPECT_FALSE(cup->isVisible) << "no cup before the token";
    EXPECT_EQ(p.hotspot("cup"), nullptr);
    carry("gettone");
    const size_t brews = plays("coffyMachine").size();
    ASSERT_TRUE(p.dragItemTo("gettone", p.hotspot("coffeeMachine"))) << p.where();
    ASSERT_TRUE(p.waitForLine(kCoffeeMade)) << p.where();
    ASSERT_EQ(plays("coffyMachine").size(), brews + 1);
    EXPECT_EQ(plays("coffyMachine").back().loops, 0) << "once";
    EXPECT_EQ(p.savedVar("coffyMachine"), 2);
    EXPECT_TRUE(p.inventoryNames().empty()) << "the token is used up";
    EXPECT_TRUE(cup->isVisible);
    // On this visit the machine stays in the list but disabled, so that it can answer again later;
    // on the next visit it is not listed at all.
    EXPECT_TRUE(p.hotspot("coffeeMachine")->disabled) << "the machine falls silent";
    p.tapMessage();
    // The machine and the cup stand at one x, and the jerry can 5 to their left: the silent machine
    // lets the cup be found from its right.
    ASSERT_TRUE(p.look(cx() + 50 + 7, kCupFound)) << p.where();
    p.tapMessage();
    EXPECT_EQ(p.inventoryNames(), std::vector<std::string>{"coffy"});
    EXPECT_EQ(p.savedVar("coffyTaken"), true);
    EXPECT_TRUE(cup->isRemoved());
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    // Taking the cup enables the machine again for the rest of this visit.
    ASSERT_TRUE(p.look(p.hotspot("coffeeMachine"), kCoffeeMachine)) << "it answers again: " << p.where();
    p.tapMessage();
    ASSERT_NO_FATAL_FAILURE(drop("coffy", "coffeeMachine", kCoffeeOnMachine));

    // Next visit the machine, its coffee made, is decor.
    ASSERT_NO_FATAL_FAILURE(walkingIn(cap4::kPetrolStation.name));
    EXPECT_EQ(p.hotspot("coffeeMachine"), nullptr);
    EXPECT_EQ(p.hotspot("cup"), nullptr);
}

TEST_F(StationBack, ACoffeeLeftInTheMachineWaitsOnTheNextVisit) {
    // Only the brewed state is seeded, not coffyTaken, so the cup must be ready as soon as he
    // enters.
    ASSERT_NO_FATAL_FAILURE(walkingIn(cap4::kPetrolStation.name, {{"coffyMachine", 2}}));
    EXPECT_EQ(p.hotspot("coffeeMachine"), nullptr) << "the machine is silent";
    ASSERT_TRUE(p.look(cx() + 50 + 7, kCupFound)) << p.where();
    p.tapMessage();
    EXPECT_EQ(p.inventoryNames(), std::vector<std::string>{"coffy"});
}

// One item dropped on the machine, with the line it draws and the achievement it should unlock.
struct OnTheMachine {
    const char* item;
    int reply;
    int achievement;  // 0: none
};
void PrintTo(const OnTheMachine& u, std::ostream* os) { *os << u.item; }

class MachineReplies : public StationBack, public ::testing::WithParamInterface<OnTheMachine> {};

TEST_P(MachineReplies, TheMachineHasAWordForEachThingAndKeepsIt) {
    const OnTheMachine& u = GetParam();
    ASSERT_NO_FATAL_FAILURE(walkingIn(cap4::kPetrolStation.name));
    carry(u.item);
    ASSERT_TRUE(p.dragItemTo(u.item, p.hotspot("coffeeMachine"))) << p.where();
    ASSERT_TRUE(p.waitForLine(u.reply)) << p.where();
    EXPECT_EQ(p.inventoryNames(), std::vector<std::string>{u.item}) << "nothing but the token is used up";
    // Still 1, so a wrong item does not count as making the coffee.
    EXPECT_EQ(p.savedVar("coffyMachine"), 1);
    // Both achievements are checked for every row. A row with 0 matches neither, so both must stay
    // locked, while the crowbar must unlock its own and leave the lighter's alone. This needs a
    // stored table holding neither when the test starts.
    for (int a : {cap4::kCrowbarAchievement, cap4::kLighterAchievement})
        EXPECT_EQ(unlocked(a), a == u.achievement) << "achievement " << a;
}

INSTANTIATE_TEST_SUITE_P(
    StationBack, MachineReplies,
    ::testing::Values(OnTheMachine{"piedePorco", kCrowbarWhack, 11}, OnTheMachine{"zippoAperto", kNakedFlame, 12},
                      OnTheMachine{"anguria", kNotOnTheDoor, 0}, OnTheMachine{"coffy", kCoffeeOnMachine, 0},
                      OnTheMachine{"energyDrink2", kWontWork, 0}, OnTheMachine{"tanica", kJerryCanOnMachine, 0},
                      OnTheMachine{"chiaveModerna", play::lines::kNoEffect, 0}));

}  // namespace
