// The service station "cap4_lagoAutogrill": its two depths (the shop floor through the shutter,
// the back room through the cellar door) and what each lets the detective reach, the napkin holder
// knocked upright by a finger and its hint, the pump control panel, and the still: lit by the
// lighter, fed coffee, watermelon and energy drink in any order, filled into the jerry can, the
// pockets emptied and the fade to the motorboat (and the way straight on after a run left in it).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio_recording.h"
#include "play/fields.h"
#include "play/inventario.h"
#include "play/room.h"
#include "play/walker.h"
#include "shell/util.h"
#include "text/conversation.h"
#include "tests/chapters/cap4/cap4_steps.h"
#include "tests/harness/menu_harness.h"

namespace {

using namespace cap4::lines;
using cap4steps::plays;

// Tests pick the depth through shopFloor() or backRoom(), which set the saved flag and the scene
// he comes from together. The two have to agree, since the room places the detective and hands out
// its hotspots by depth.
class ServiceStation : public cap4steps::Chapter4Test {
protected:
    void SetUp() override { cap4steps::standIn(g, cap4::kMotorboatRide); }
    double W() const { return engine::contentWidth(); }
    double cx() const { return engine::centerX(); }
    // As the game comes in by the shutter: the back of the station was the last to store the depth.
    void shopFloor(nlohmann::json vars = nlohmann::json::object()) {
        // vars is a copy, so the depth written here overrides one passed by the caller without
        // touching the caller's object. Other saved values, such as a holder already touched, go
        // in through the same argument.
        vars["isInBackRoom"] = false;
        ASSERT_NO_FATAL_FAILURE(enter(cap4::kServiceStation, cap4::kPetrolStation.name, vars));
        ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    }
    void backRoom(nlohmann::json vars = nlohmann::json::object()) {
        vars["isInBackRoom"] = true;
        ASSERT_NO_FATAL_FAILURE(enter(cap4::kServiceStation, cap4::kPetrolStationBack.name, vars));
        ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    }
    // Puts the things straight into the pockets, skipping the finding of them, so that a test can
    // begin at the drop it is about.
    void carry(const std::vector<std::string>& names) {
        for (const auto& n : names) inventario::addItem({n, 1406}, true);
    }
    // An object found by name is not enough: the toast must also be on stage and carry the napkin
    // hint's own text, so some other toast does not count. With no toast at all the first test
    // ends the expression before the cast.
    bool hintShown() const {
        auto t = g.find("toastText");
        return t && t->isOnStage() &&
               std::static_pointer_cast<engine::TextObject>(t)->text() == conversation::getStory(kNapkinHint);
    }
    // The stage of the still in the hotspot list (its name), or "" when none is.
    std::string stillSpot() const {
        // Asks for hotspots, not sprites. From the shop floor a still can be seen and found by
        // name while this returns "", which is how the tests tell a still in view from one within
        // reach.
        for (const char* n : {"still", "stillLit", "stillReady"})
            if (p.hotspot(n)) return n;
        return "";
    }
};

TEST_F(ServiceStation, ThroughTheShutterTheShopFloor) {
    ASSERT_NO_FATAL_FAILURE(shopFloor());
    EXPECT_LT(p.heroX(), cx()) << "walked in from the left";
    EXPECT_EQ(p.savedVar("lastScene"), "cap4_lagoAutogrill");
    EXPECT_EQ(p.savedVar("walkingFileName"), "jr_walk_wood");
    auto* room = play::currentRoom();
    ASSERT_TRUE(room);
    // The depth shows in the parent group: the room's front layer here, its back layer when he
    // comes through the cellar door.
    EXPECT_EQ(p.hero()->parent(), room->front().get()) << "in front of the shop front";
    // On the shop floor he stands 2 above the background's bottom line, in the back room 35 above
    // it, so the two depths differ by 33. The 0.5 leaves room for rounding.
    EXPECT_NEAR(p.hero()->y, util::calcBottom(p.hero().get(), room->background().get()) - 2, 0.5);
    // The back room's things are out of reach from here; the panel only has a word.
    EXPECT_EQ(p.hotspot("tokenBox"), nullptr);
    EXPECT_EQ(stillSpot(), "");
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("pumpPanel"), kPanelOutOfReach)) << p.where();
    ASSERT_NO_FATAL_FAILURE(cap4steps::leaveBy(p, 30, cap4::kPetrolStation));
}

TEST_F(ServiceStation, ThroughTheCellarDoorTheBackRoomDimAndHigher) {
    ASSERT_NO_FATAL_FAILURE(backRoom());
    EXPECT_GT(p.heroX(), cx()) << "walked in from the right";
    auto* room = play::currentRoom();
    ASSERT_TRUE(room);
    auto hero = p.hero();
    EXPECT_EQ(hero->parent(), room->back().get()) << "behind the shop front";
    // Sharing the back layer does not put him behind the shop front by itself; within that group
    // his index must also be lower than the front's, or he would be drawn over it.
    EXPECT_LT(hero->parent()->indexOf(hero.get()), hero->parent()->indexOf(g.find("shopFront").get()));
    EXPECT_NEAR(hero->y, util::calcBottom(hero.get(), room->background().get()) - 35, 0.5);
    // The mirror of the shop floor's checks: what can be taken out there has no hotspot from in
    // here, while the still now has one.
    EXPECT_EQ(p.hotspot("watermelon"), nullptr);
    EXPECT_EQ(p.hotspot("energyDrink"), nullptr);
    EXPECT_EQ(stillSpot(), "still");
    // Continue comes back at the same depth.
    ASSERT_NO_FATAL_FAILURE(enter(cap4::kServiceStation));
    // That entry passed no depth and no previous scene, so the back layer can come only from the
    // flag saved by the first visit.
    EXPECT_EQ(p.hero()->parent(), play::currentRoom()->back().get());
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_NO_FATAL_FAILURE(cap4steps::leaveBy(p, W() - 30, cap4::kPetrolStationBack));
    // Going out on the cellar side puts the flag back to false. Were it left true, a later entry
    // by the shutter would start him in the back room.
    EXPECT_EQ(p.savedVar("isInBackRoom"), false);
}

// One thing to pick up: the depth it is taken from, its hotspot, and what the taking leaves
// behind. The hotspot and the item in the pockets go by different names in most rows, as with
// "watermelon" and "anguria", so both are kept.
struct Find {
    bool backRoom;
    const char* spot;
    const char* item;
    const char* flag;
    int line;
};
// GoogleTest finds this by argument type and uses it when it prints the parameter; without it a
// failure would show the struct as raw bytes.
void PrintTo(const Find& f, std::ostream* os) { *os << f.item << (f.backRoom ? " (back room)" : " (shop floor)"); }

class ServiceStationFinds : public ServiceStation, public ::testing::WithParamInterface<Find> {};

TEST_P(ServiceStationFinds, EachIsTakenOnceWithItsOwnFlag) {
    const Find& f = GetParam();
    if (f.backRoom)
        ASSERT_NO_FATAL_FAILURE(backRoom());
    else
        ASSERT_NO_FATAL_FAILURE(shopFloor());
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot(f.spot), f.line)) << p.where();
    // Comparing the whole list, not just looking for the item, also catches a second copy or
    // something extra given along with it.
    EXPECT_EQ(p.inventoryNames(), std::vector<std::string>{f.item});
    EXPECT_EQ(p.savedVar(f.flag), true);
    EXPECT_EQ(p.hotspot(f.spot), nullptr);
    // The second visit is to the shop floor for all the rows, whichever depth the thing came from.
    // The token box's return to the back room has its own test below.
    ASSERT_NO_FATAL_FAILURE(shopFloor());
    EXPECT_EQ(p.hotspot(f.spot), nullptr) << "and on the next visit";
}

// The pump key has two rows because it can be reached from both depths. They share one item and
// one flag, so taking it on either side takes it for both.
INSTANTIATE_TEST_SUITE_P(
    ServiceStation, ServiceStationFinds,
    ::testing::Values(Find{false, "watermelon", "anguria", "anguriaTaken", kWatermelonFound},
                      Find{false, "energyDrink", "energyDrink2", "energyDrinkTaken", kEnergyDrinkFound},
                      Find{false, "pumpKey", "chiaveModerna", "chiavePompaTaken", kPumpKeyFound},
                      Find{true, "pumpKey", "chiaveModerna", "chiavePompaTaken", kPumpKeyFound},
                      Find{true, "tokenBox", "gettone", "gettoneTaken", kTokenFound}));

TEST_F(ServiceStation, TheTokenBoxStaysOnItsShelf) {
    ASSERT_NO_FATAL_FAILURE(backRoom());
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("tokenBox"), kTokenFound)) << p.where();
    // Taking the token removes the hotspot but not the picture: the box must still be on stage now
    // and be built again on the next visit, when the saved flag keeps it from being a hotspot.
    EXPECT_TRUE(g.find("tokenBox")->isOnStage());
    ASSERT_NO_FATAL_FAILURE(backRoom());
    EXPECT_TRUE(g.find("tokenBox")) << "decor on the next visit";
    EXPECT_EQ(p.hotspot("tokenBox"), nullptr);
}

TEST_F(ServiceStation, AFingerOnTheNapkinHolderStandsItUpAndItGivesTheKey) {
    ASSERT_NO_FATAL_FAILURE(shopFloor());
    auto holder = g.find("napkinHolder");
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->rotation, 90);
    // The lying position is read before the touch, so the shift is measured from wherever the room
    // put the holder and the test does not depend on layout numbers.
    const double x = holder->x, y = holder->y;
    // Looking at the holder does not stand it up. While it lies there the look gives a line and no
    // key; the rotation changes through the tap below.
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("napkinHolder"), kHolderLying)) << p.where();
    EXPECT_TRUE(p.inventoryNames().empty()) << "lying on the key, it gives nothing";
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();

    // Tapped on the screen, from wherever the detective stands.
    ASSERT_TRUE(p.walkTo(60)) << p.where();
    // Sounds are compared with a count taken just before the act, because the recording also holds
    // what was played earlier in the test.
    const size_t clicks = plays("click").size();
    ASSERT_TRUE(g.tap("napkinHolder"));
    g.advance(2);
    EXPECT_EQ(holder->rotation, 0);
    // Standing up turns the holder from 90 to 0 and moves it 5 left and 5 up.
    EXPECT_DOUBLE_EQ(holder->x, x - 5);
    EXPECT_DOUBLE_EQ(holder->y, y - 5);
    EXPECT_EQ(p.savedVar("portaTovaglioliTouched"), true);
    ASSERT_EQ(plays("click").size(), clicks + 1);
    EXPECT_EQ(plays("click").back().loops, 0) << "once";
    // A second tap must do nothing. If the handler ran again the holder would be at x - 10 and the
    // click count would be two above the start.
    ASSERT_TRUE(g.tap("napkinHolder"));
    g.advance(2);
    EXPECT_DOUBLE_EQ(holder->x, x - 5) << "once a visit";
    EXPECT_EQ(plays("click").size(), clicks + 1);

    // The same hotspot that gave nothing before now gives the key, so the answer depends on the
    // touched state and not on a hotspot of its own for the key.
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("napkinHolder"), kBackRoomKeyFound)) << p.where();
    EXPECT_EQ(p.inventoryNames(), std::vector<std::string>{"chiaveModerna2"});
    EXPECT_EQ(p.savedVar("chiaveRetrobottegaTaken"), true);
    EXPECT_EQ(p.hotspot("napkinHolder"), nullptr);
    EXPECT_TRUE(holder->isOnStage()) << "the holder stays on the ledge";
    // On this visit the key's sprite is hidden but still exists. On the next one it is not built
    // at all, which is why the check further down expects a null result from find().
    EXPECT_FALSE(g.find("backRoomKey")->isVisible);

    ASSERT_NO_FATAL_FAILURE(backRoom());
    EXPECT_EQ(p.hotspot("napkinHolder"), nullptr);
    EXPECT_EQ(g.find("backRoomKey"), nullptr);
}

TEST_F(ServiceStation, AHolderStoodUpOnAnEarlierVisitGivesTheKeyAtOnce) {
    // The touch is put in as a saved value and no tap follows, so the upright holder and its key
    // must come from the save alone. It is entered from the back room to show that the holder is
    // within reach there too.
    ASSERT_NO_FATAL_FAILURE(backRoom({{"portaTovaglioliTouched", true}}));
    EXPECT_EQ(g.find("napkinHolder")->rotation, 0);
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("napkinHolder"), kBackRoomKeyFound)) << p.where();
    EXPECT_EQ(p.inventoryNames(), std::vector<std::string>{"chiaveModerna2"});
}

TEST_F(ServiceStation, TheHintComesOnTheFourthVisitWithTheHolderLyingAndNeverAgain) {
    // Indexed by visit, the saved count equals the number of earlier visits that left the holder
    // lying: 0 on the first, 3 on the fourth. They are json values so that they compare as
    // numbers, and a count never written, which reads as null, does not pass for 0.
    const nlohmann::json counts[] = {0, 1, 2, 3, 4};
    for (int visit = 0; visit < 5; ++visit) {
        SCOPED_TRACE(visit);
        // The depths alternate, so the count has to be shared between them: visits 0, 2 and 4 are
        // on the shop floor, 1 and 3 in the back room.
        if (visit % 2)
            ASSERT_NO_FATAL_FAILURE(backRoom());
        else
            ASSERT_NO_FATAL_FAILURE(shopFloor());
        EXPECT_EQ(p.savedVar("hintAutogril"), counts[visit]);
        // The hint belongs to a count of exactly 3. At 4 the holder still lies there, yet the hint
        // must stay away, so a test for "3 or more" in the room would fail here.
        EXPECT_EQ(hintShown(), visit == 3);
        g.advanceMs(5100);
    }
}

TEST_F(ServiceStation, TouchingTheHolderOnTheFirstVisitMeansNoHint) {
    ASSERT_NO_FATAL_FAILURE(shopFloor());
    ASSERT_TRUE(g.tap("napkinHolder"));
    g.advance(2);
    // Four more visits would bring the count to the hint's 3 and beyond if they still counted.
    // With the holder touched on the first visit it has to stay at 0 throughout.
    for (int visit = 0; visit < 4; ++visit) {
        ASSERT_NO_FATAL_FAILURE(shopFloor());
        EXPECT_FALSE(hintShown());
    }
    EXPECT_EQ(p.savedVar("hintAutogril"), 0) << "counted only on the visit it still lay";
}

TEST_F(ServiceStation, ThePumpKeyGoesIntoThePanelAndNothingElseDoes) {
    ASSERT_NO_FATAL_FAILURE(backRoom());
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("pumpPanel"), kPanel)) << p.where();
    carry({"anguria", "zippoAperto", "energyDrink2", "fotoDrag2", "chiaveModerna"});
    // These four are refused with a reply of their own and stay in the pockets. The size check
    // after the loop covers them all at once: five things carried, five left.
    for (auto [item, reply] : std::vector<std::pair<std::string, int>>{{"anguria", kNotOnTheDoor},
                                                                      {"zippoAperto", kNakedFlame},
                                                                      {"energyDrink2", kPanelDrinkDrenched},
                                                                      {"fotoDrag2", play::lines::kNoEffect}}) {
        ASSERT_TRUE(p.dragItemTo(item, p.hotspot("pumpPanel"))) << item << ": " << p.where();
        ASSERT_TRUE(p.waitForLine(reply)) << item << ": " << p.where();
        // The reply is dismissed and walking awaited before the next drag, so that one item's line
        // cannot be taken for the next one's.
        p.tapMessage();
        ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    }
    EXPECT_EQ(p.inventoryNames().size(), 5u);
    const size_t pings = plays("swordPing").size();
    ASSERT_TRUE(p.dragItemTo("chiaveModerna", p.hotspot("pumpPanel"))) << p.where();
    ASSERT_TRUE(p.waitForLine(kPanelHasItsKey)) << p.where();
    ASSERT_EQ(plays("swordPing").size(), pings + 1);
    EXPECT_EQ(plays("swordPing").back().loops, 0) << "once";
    EXPECT_EQ(p.savedVar("controlloPompe"), 2);
    // Of the five things carried just the key is gone, so the four refused ones have survived this
    // drop as well.
    EXPECT_EQ(p.inventoryNames().size(), 4u) << "the key stays in the panel";
    p.tapMessage();
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("pumpPanel"), kPanelHasItsKey)) << p.where();
    // The second look tests the saved state: a freshly built room must give the same line from
    // controlloPompe being 2, not from anything remembered on the earlier visit.
    ASSERT_NO_FATAL_FAILURE(backRoom());
    ASSERT_TRUE(p.look(p.hotspot("pumpPanel"), kPanelHasItsKey)) << "and on the next visit: " << p.where();
}

// ---- The still ----------------------------------------------------------------------------------

struct Drop {
    const char* item;
    int reply;
    // Whether the thing leaves the pockets. A refused one must stay, since some rows drop it again
    // later.
    bool usedUp;
    const char* stageAfter;  // the still's hotspot afterwards
};
// One run at the still, as a list of drops made in order. The name doubles as the test's name, so
// it has to be unique and made of letters and digits.
struct StillOrder {
    const char* name;
    std::vector<Drop> drops;
    // True when the run ends by filling the can. The last drop is then the fill, and the test goes
    // on to check the emptied pockets and the fade.
    bool fuelMade;
};
void PrintTo(const StillOrder& o, std::ostream* os) { *os << o.name; }

class TheStill : public ServiceStation, public ::testing::WithParamInterface<StillOrder> {};

TEST_P(TheStill, TakesItsThingsOnlyInItsOrder) {
    const StillOrder& o = GetParam();
    ASSERT_NO_FATAL_FAILURE(backRoom());
    // All seven things are carried from the start, so a row can drop them in any order. The token
    // and the key are never used up by the still, which makes them the proof that the ending
    // empties the pockets.
    carry({"zippoAperto", "coffy", "anguria", "energyDrink2", "tanica", "gettone", "chiaveModerna"});
    long long droppedAt = 0;
    for (size_t i = 0; i < o.drops.size(); ++i) {
        const Drop& d = o.drops[i];
        SCOPED_TRACE(std::to_string(i) + ": " + d.item);
        // The name is read afresh before each drop because the hotspot is replaced as the still
        // moves on: "still", then "stillLit", then "stillReady".
        const std::string stage = stillSpot();
        ASSERT_FALSE(stage.empty());
        ASSERT_TRUE(p.dragItemTo(d.item, p.hotspot(stage))) << p.where();
        // Taken as soon as the drop is made, before waiting for the line, because the fade is
        // measured from the drop. Each pass overwrites it, so after the loop it holds the last
        // drop's frame.
        droppedAt = g.frame();
        ASSERT_TRUE(p.waitForLine(d.reply)) << p.where();
        const auto after = p.inventoryNames();
        const bool kept = std::find(after.begin(), after.end(), d.item) != after.end();
        // The drop that fills the can is left out, since it empties the pockets as a whole and
        // that is checked after the loop. In "RightOrder", with five drops, this skips i = 4.
        if (!(o.fuelMade && i + 1 == o.drops.size())) {
            EXPECT_EQ(kept, !d.usedUp);
        }
        EXPECT_EQ(stillSpot(), d.stageAfter);
        p.tapMessage();
        // After the last drop there is nothing to wait for: when the fuel is made the walkers are
        // gone, and waiting for them would fail the test.
        if (i + 1 < o.drops.size()) {
            ASSERT_TRUE(p.waitUntilWalking()) << p.where();
        }
    }
    if (!o.fuelMade) {
        EXPECT_NE(p.savedVar("alambiccoPronto"), 2);
        return;
    }
    EXPECT_EQ(p.savedVar("alambiccoPronto"), 2);
    ASSERT_FALSE(plays("fillingWater").empty());
    EXPECT_EQ(plays("fillingWater").back().loops, 0) << "once";
    EXPECT_TRUE(p.inventoryNames().empty()) << "the pockets are emptied, token and key too";
    EXPECT_TRUE(walker::walkers() == nullptr || walker::walkers()->empty()) << "no more walking";
    ASSERT_TRUE(p.waitForScene(cap4::kMotorboatRide, 30 * 6)) << p.where();
    // Frames become milliseconds at 30 a second, so 5000 is 150 frames and the tolerance of 100 is
    // 3. The wait above allows 180 frames, enough for a late change to show up here as a wrong
    // time.
    EXPECT_NEAR((g.frame() - droppedAt) * 1000.0 / 30, 5000, 100) << "after a fade of 5 s";
}

const std::vector<Drop> kLightIt{{"zippoAperto", kStillCatches, true, "stillLit"}};
// Joins two lists of drops. The first is taken by value, so kLightIt stays as it is for the other
// rows; then(kLightIt, {kCoffee, kMelon}) gives three drops, the lighter first.
std::vector<Drop> then(std::vector<Drop> a, const std::vector<Drop>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// The three foods are written as leaving the still merely lit, which holds for the first and
// second to go in. The row wraps whichever comes third in last().
const Drop kCoffee{"coffy", kCoffeeIn, true, "stillLit"}, kMelon{"anguria", kWatermelonIn, true, "stillLit"},
    kDrink{"energyDrink2", kEnergyDrinkIn, true, "stillLit"}, kFill{"tanica", kCanFilled, true, "stillReady"};
// Returns a changed copy for the food that completes the three, after which the hotspot must be
// "stillReady". The shared constant keeps its "stillLit" for rows where that food comes earlier.
Drop last(Drop d) {
    d.stageAfter = "stillReady";
    return d;
}

// The rows cover three orders of feeding, drops on a cold still, the can offered too early, a
// still fed two of its three, and a stray item on a ready one. Refused drops inside a full run
// show that a refusal neither uses up the thing nor sets the still back.
INSTANTIATE_TEST_SUITE_P(
    ServiceStation, TheStill,
    ::testing::Values(
        StillOrder{"RightOrder", then(kLightIt, {kCoffee, kMelon, last(kDrink), kFill}), true},
        StillOrder{"DrinkMelonCoffee", then(kLightIt, {kDrink, kMelon, last(kCoffee), kFill}), true},
        StillOrder{"MelonCoffeeDrink", then(kLightIt, {kMelon, kCoffee, last(kDrink), kFill}), true},
        StillOrder{"CoffeeBeforeTheFlame",
                   {{"coffy", kStillCold, false, "still"}, {"tanica", kCanNotYet, false, "still"},
                    {"gettone", kStillCold, false, "still"}},
                   false},
        StillOrder{"MelonAndDrinkBeforeTheFlame",
                   {{"anguria", kStillCold, false, "still"}, {"energyDrink2", kStillCold, false, "still"},
                    {"chiaveModerna", kStillCold, false, "still"}},
                   false},
        StillOrder{"TheCanBeforeTheFuelThenFilled",
                   then(kLightIt, {kCoffee, {"tanica", kCanNotYet, false, "stillLit"}, kMelon,
                                   {"gettone", kStillRefuses, false, "stillLit"},
                                   {"chiaveModerna", kStillRefuses, false, "stillLit"}, last(kDrink), kFill}),
                   true},
        StillOrder{"LitButHalfFed",
                   then(kLightIt, {kDrink, kMelon, {"tanica", kCanNotYet, false, "stillLit"}}),
                   false},
        StillOrder{"TheCoffeeDroppedTwice",
                   then({{"coffy", kStillCold, false, "still"}}, then(kLightIt, {kCoffee, kMelon, last(kDrink), kFill})),
                   true},
        StillOrder{"SomethingElseOnTheReadyStill",
                   then(kLightIt, {kCoffee, kMelon, last(kDrink), {"gettone", play::lines::kNoEffect, false, "stillReady"},
                                   kFill}),
                   true}),
    [](const auto& info) { return info.param.name; });

TEST_F(ServiceStation, TheLitStillCooksAndTheReadyOneHisses) {
    ASSERT_NO_FATAL_FAILURE(backRoom());
    carry({"zippoAperto", "coffy", "anguria", "energyDrink2"});
    const size_t zips = plays("zippo").size(), cookers = plays("cooker").size();
    ASSERT_TRUE(p.dragItemTo("zippoAperto", p.hotspot("still"))) << p.where();
    ASSERT_TRUE(p.waitForLine(kStillCatches)) << p.where();
    ASSERT_EQ(plays("zippo").size(), zips + 1);
    EXPECT_EQ(plays("zippo").back().loops, 0) << "once";
    ASSERT_EQ(plays("cooker").size(), cookers + 1);
    EXPECT_EQ(plays("cooker").back().loops, -1) << "the cooker hums without end";
    EXPECT_EQ(p.savedVar("alambiccoSpento"), 2);
    // This value counts the progress: 1 when lit and one more for each food, so 3 after coffee and
    // watermelon and 4, the ready state, after the drink.
    EXPECT_EQ(p.savedVar("alambiccoAcceso"), 1);
    EXPECT_EQ(g.find("still"), nullptr) << "the unlit still is gone";
    EXPECT_TRUE(g.find("stillLit")->isVisible);
    p.tapMessage();
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("stillLit"), kStill)) << p.where();
    const size_t slimes = plays("slime").size();
    for (const char* item : {"coffy", "anguria"}) {
        ASSERT_TRUE(p.dragItemTo(item, p.hotspot("stillLit"))) << p.where();
        // Any line will do here, as the exact replies are checked by TheStill; this test is after
        // the sounds and the saved counts.
        ASSERT_TRUE(p.waitForLine()) << p.where();
        p.tapMessage();
        ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    }
    ASSERT_EQ(plays("slime").size(), slimes + 2);
    EXPECT_EQ(plays("slime").back().loops, 0) << "once";
    EXPECT_EQ(p.savedVar("alambiccoAcceso"), 3);
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("stillLit"), kStillHungry)) << p.where();

    // Left half-fed: the next visit finds it lit and cooking, and the shop floor sees it lit.
    ASSERT_NO_FATAL_FAILURE(backRoom());
    EXPECT_EQ(stillSpot(), "stillLit");
    // One start for the lighting and one for this entry: the hum has to be started again when a
    // lit still is found on coming in.
    EXPECT_EQ(plays("cooker").size(), cookers + 2);
    ASSERT_NO_FATAL_FAILURE(shopFloor());
    EXPECT_TRUE(g.find("stillLit")->isVisible);
    // In the shop both sprites exist and visibility chooses between them, whereas in the back room
    // the unlit one was removed when the still caught.
    EXPECT_FALSE(g.find("still")->isVisible);
    EXPECT_EQ(stillSpot(), "");

    ASSERT_NO_FATAL_FAILURE(backRoom());
    const size_t hisses = plays("gasReady").size();
    ASSERT_TRUE(p.dragItemTo("energyDrink2", p.hotspot("stillLit"))) << p.where();
    ASSERT_TRUE(p.waitForLine(kEnergyDrinkIn)) << p.where();
    EXPECT_EQ(p.savedVar("alambiccoAcceso"), 4);
    EXPECT_EQ(stillSpot(), "stillReady");
    // Long enough to pass the half second's delay of the hiss. The gap is then taken from the
    // recorded times, with the last "slime" being the energy drink going in.
    g.advanceMs(600);
    ASSERT_EQ(plays("gasReady").size(), hisses + 1);
    EXPECT_GE(plays("gasReady").back().ms - plays("slime").back().ms, 500) << "half a second after the last feed";
    EXPECT_DOUBLE_EQ(plays("gasReady").back().volume, 1.0);
    EXPECT_EQ(plays("gasReady").back().loops, 0) << "once";
    const size_t stops = engine::recordingAudio()->recordsOf("stop").size();
    ASSERT_NO_FATAL_FAILURE(shopFloor());
    // Asks for more stops than before, not for one exactly, because leaving a room may stop other
    // sounds as well.
    EXPECT_GT(engine::recordingAudio()->recordsOf("stop").size(), stops) << "the room's ambience stops with it";
    EXPECT_TRUE(g.find("still")->isVisible) << "the ready still looks cold from the shop";
}

TEST_F(ServiceStation, ARunLeftDuringTheFinalFadeGoesStraightOnToTheMotorboat) {
    ASSERT_NO_FATAL_FAILURE(backRoom());
    carry({"zippoAperto", "coffy", "anguria", "energyDrink2", "tanica"});
    for (const char* item : {"zippoAperto", "coffy", "anguria", "energyDrink2"}) {
        // stillSpot() gives "still" for the lighter and "stillLit" for the three foods, so one
        // loop serves all four drops.
        ASSERT_TRUE(p.dragItemTo(item, p.hotspot(stillSpot()))) << p.where();
        ASSERT_TRUE(p.waitForLine()) << p.where();
        p.tapMessage();
        ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    }
    ASSERT_TRUE(p.dragItemTo("tanica", p.hotspot("stillReady"))) << p.where();
    ASSERT_TRUE(p.waitForLine(kCanFilled)) << p.where();
    // Out to the menu by the exit button in the middle of the fade, then Continue.
    ASSERT_EQ(g.currentScene(), "cap4_lagoAutogrill") << "still fading";
    // The save still names the station, so the way on to the motorboat after Continue cannot come
    // from lastScene; it has to follow from the finished still.
    EXPECT_EQ(p.savedVar("lastScene"), "cap4_lagoAutogrill");
    ASSERT_TRUE(g.tap("tastoExit"));
    g.advanceMs(500);
    ASSERT_TRUE(g.tap("tastoExit"));
    ASSERT_TRUE(p.waitForScene("menu", 30 * 3)) << p.where();
    harness::MenuPlayer menu(g);
    ASSERT_TRUE(menu.tapContinue());
    ASSERT_TRUE(cap4steps::headedFor(g, cap4::kMotorboatRide)) << "straight on: " << p.where();
    // The pockets were emptied at the drop, not at the end of the fade, so leaving halfway must
    // not bring the things back.
    EXPECT_TRUE(p.inventoryNames().empty());
}

}  // namespace
