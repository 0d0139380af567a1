// The store room and the second room: the skull door, painting 2, and the water chain between the
// drip and the thirsty figure (each item only where it fits, each step once), the mouthful that
// turns every line into a mumble, and the figure that moves aside from the door.
#include <gtest/gtest.h>

#include "chapters/cap2/cap2.h"
#include "play/inventario.h"
#include "play/room.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "shell/util_effects.h"
#include "text/conversation.h"
#include "tests/chapters/cap2/cap2_steps.h"

namespace {

using namespace cap2::lines;
using cap2steps::Chapter2Test;
using Names = std::vector<std::string>;
// Shown in place of the words of any line while his mouth is full. Only the text changes:
// waitForLine still finds the line by its own id, so the tests check currentLine against this one.
constexpr int kMumble = 742;

// The tests here walk one puzzle across two rooms. State that has to outlast a room is checked
// through savedVar and the inventory, then by entering again.
class Cap2StoreSide : public Chapter2Test {
protected:
    // A failed ASSERT in a helper ends only the helper, so the inner call is wrapped here and the
    // tests wrap this one too. On return the hero can walk, which the looks and drags that follow
    // rely on.
    void enterWalking(play::SceneId scene, play::SceneId from, const nlohmann::json& vars = nullptr) {
        ASSERT_NO_FATAL_FAILURE(enter(scene, from, vars));
        ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    }
    // Items go in by list order, and inventoryNames is compared in that same order, so reordering
    // a carry call changes the expected names.
    void carry(std::initializer_list<const play::Item*> items) {
        for (const play::Item* i : items) inventario::addItem(i->record(), true);
    }
    // A running total. Where an earlier step may already have played the sound, take the count
    // first and compare the difference.
    int plays(const std::string& sound) { return cap2steps::timesPlayed(g, sound); }
    // Drags the item onto the hotspot and waits for the reply.
    void drop(const play::Item& item, const std::string& target, int reply) {
        // The previous drop ends with a tap and does not check that its line has gone, so waiting
        // here is what lets drops be chained.
        ASSERT_TRUE(p.waitUntilWalking()) << p.where();
        ASSERT_TRUE(p.dragItemTo(item.name, p.hotspot(target))) << item.name << " on " << target << ": " << p.where();
        ASSERT_TRUE(p.waitForLine(reply)) << item.name << " on " << target << ": " << p.where();
        p.tapMessage();
    }
};

// ---- The store room -----------------------------------------------------------------------------------

TEST_F(Cap2StoreSide, TheSkullDoorOpensOnlyToTheSkullKey) {
    // The bucket is the wrong item for the door: it shows that a refused item stays in the
    // pockets, while the key that fits is used up.
    carry({&cap2::kBucket, &cap2::kSkullKey});
    ASSERT_NO_FATAL_FAILURE(enterWalking(cap2::kStoreRoom, cap2::kGarden));
    EXPECT_NEAR(p.heroX(), engine::contentWidth() - 50, 0.01) << "in from the garden, on the right";
    EXPECT_EQ(p.savedVar("lastScene"), "cap2_villaDeposito");
    EXPECT_EQ(p.savedVar("walkingFileName"), "jr_walk_wood");
    const int closed = plays("doorClosed");
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("skullDoor"), kSkullDoorLocked)) << p.where();
    EXPECT_EQ(plays("doorClosed"), closed + 1);
    EXPECT_EQ(g.currentScene(), cap2::kStoreRoom);
    ASSERT_NO_FATAL_FAILURE(drop(cap2::kBucket, "skullDoor", play::lines::kNoEffect));
    EXPECT_EQ(p.inventoryNames(), (Names{"secchio", "skullKey"}));
    ASSERT_NO_FATAL_FAILURE(drop(cap2::kSkullKey, "skullDoor", kSkullKeyTurned));
    EXPECT_EQ(p.savedVar("skullDoorOpened"), true);
    EXPECT_EQ(plays("doorOpened"), 1);
    EXPECT_EQ(p.inventoryNames(), Names{"secchio"});
    // Open, it leads on, with the creak first.
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    // Counted before the look, because the look itself sets off the creak and the change of room.
    const int creaks = plays("doorCreak");
    ASSERT_TRUE(p.look(p.hotspot("skullDoor"))) << p.where();
    ASSERT_TRUE(p.waitForScene(cap2::kSecondRoom, 10)) << p.where();
    EXPECT_EQ(plays("doorCreak"), creaks + 1);
    // Back through it: beside the door at once, no walk and no fade.
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_NO_FATAL_FAILURE(cap2steps::goThrough(p, 20, cap2::kStoreRoom));
    g.advance();
    // One frame after the change of scene, so there has been no time for a walk in: he must have
    // been placed here, 30 units left of the centre.
    EXPECT_DOUBLE_EQ(p.heroX(), engine::centerX() - 50 + 20);
    EXPECT_TRUE(walker::canWalk);
    // No fader at all and a fully transparent one both count as no fade.
    EXPECT_FALSE(util::currentFader() && util::currentFader()->alpha > 0);
}

TEST_F(Cap2StoreSide, PaintingTwoComesOffItsHookOnce) {
    ASSERT_NO_FATAL_FAILURE(enterWalking(cap2::kStoreRoom, cap2::kGarden));
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("painting2"), kPaintingToTake)) << p.where();
    EXPECT_EQ(p.savedVar("quadro2Taken"), true);
    // The first look both speaks and takes the painting. The second must answer with the other
    // line and add no second copy.
    EXPECT_EQ(p.inventoryNames(), Names{"quadro2"});
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("painting2"), kPaintingGone)) << p.where();
    EXPECT_EQ(p.inventoryNames(), Names{"quadro2"});
    // A second entry with no vars given: the faded mark and the answer have to come from what was
    // stored at the first look.
    ASSERT_NO_FATAL_FAILURE(enterWalking(cap2::kStoreRoom, cap2::kGarden));
    EXPECT_DOUBLE_EQ(g.find("painting2")->alpha, 0.5) << "its mark is left on the wall";
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("painting2"), kPaintingGone)) << p.where();
}

TEST_F(Cap2StoreSide, TheDripFillsTheEmptyVesselsAndNothingElse) {
    carry({&cap2::kBucket, &cap2::kAmphora, &cap2::kSkullKey});
    ASSERT_NO_FATAL_FAILURE(enterWalking(cap2::kStoreRoom, cap2::kGarden));
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("drip"), kDrip)) << p.where();
    // Nothing has set canDrink yet, so the drip only talks and no mouthful lands in the pockets.
    EXPECT_TRUE(p.inventoryNames() == (Names{"secchio", "anfora", "skullKey"})) << "no drink before the bucket went";
    ASSERT_NO_FATAL_FAILURE(drop(cap2::kSkullKey, "drip", play::lines::kNoEffect));
    ASSERT_NO_FATAL_FAILURE(drop(cap2::kBucket, "drip", kBucketFilled));
    EXPECT_EQ(plays("fillingWater"), 1);
    // Filling swaps the item for another one, so the full bucket is dragged under its own name,
    // and its refusal must make no filling sound: the total below is 2, not 3.
    ASSERT_NO_FATAL_FAILURE(drop(cap2::kFullBucket, "drip", kBucketAlreadyFull));
    ASSERT_NO_FATAL_FAILURE(drop(cap2::kAmphora, "drip", kAmphoraFilled));
    EXPECT_EQ(plays("fillingWater"), 2);
    // A filled vessel goes to the end instead of taking the empty one's place: secchio, anfora,
    // skullKey becomes anfora, skullKey, secchioPieno, and then skullKey, secchioPieno,
    // anforaAcqua.
    EXPECT_EQ(p.inventoryNames(), (Names{"skullKey", "secchioPieno", "anforaAcqua"}));
}

TEST_F(Cap2StoreSide, TheDripTicksAtEveryDrop) {
    ASSERT_NO_FATAL_FAILURE(enterWalking(cap2::kStoreRoom, cap2::kGarden));
    const int before = plays("rainDrop");
    // Two whole periods, 7000 ms, hold two drops wherever in its cycle the drip was when the count
    // was taken.
    g.advanceMs(3500 * 2);
    EXPECT_EQ(plays("rainDrop"), before + 2) << "one drop every 3.5 s";
    auto drip = std::dynamic_pointer_cast<engine::SpriteObject>(g.find("drip"));
    // Null if there is no such object or if it is not a sprite; either way the test stops before
    // reading it.
    ASSERT_TRUE(drip);
    EXPECT_DOUBLE_EQ(drip->x, engine::centerX() - 190);
    EXPECT_DOUBLE_EQ(drip->alpha, 0.5);
}

// ---- The water chain ------------------------------------------------------------------------------------

TEST_F(Cap2StoreSide, EachVesselGoesToTheFigureOnlyWhenItIsFull) {
    carry({&cap2::kAmphora, &cap2::kSkullKey, &cap2::kFullBucket});
    ASSERT_NO_FATAL_FAILURE(enterWalking(cap2::kSecondRoom, cap2::kStoreRoom));
    EXPECT_NEAR(p.heroX(), 50, 0.01) << "in from the store room, on the left";
    EXPECT_EQ(p.hotspot("doorToAnacleto"), nullptr) << "the door is no hotspot while the figure stands there";
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("thirstyFigure"), kFigure)) << p.where();
    ASSERT_NO_FATAL_FAILURE(drop(cap2::kAmphora, "thirstyFigure", kEmptyAmphoraOffered));
    ASSERT_NO_FATAL_FAILURE(drop(cap2::kSkullKey, "thirstyFigure", play::lines::kNoEffect));
    // Neither refusal takes anything: the empty amphora and the key are still there, in their old
    // order.
    EXPECT_EQ(p.inventoryNames(), (Names{"anfora", "skullKey", "secchioPieno"}));
    ASSERT_NO_FATAL_FAILURE(drop(cap2::kFullBucket, "thirstyFigure", kBucketGiven));
    // This is the variable that lets the drip give a mouthful; the next test starts from it.
    EXPECT_EQ(p.savedVar("canDrink"), true);
    EXPECT_EQ(plays("emptySecchio"), 1);
    // The bucket goes for good, with no empty one handed back.
    EXPECT_EQ(p.inventoryNames(), (Names{"anfora", "skullKey"}));
    EXPECT_EQ(p.hotspot("doorToAnacleto"), nullptr);
}

TEST_F(Cap2StoreSide, TheMouthfulMumblesEveryLineUntilTheFigureHasIt) {
    ASSERT_NO_FATAL_FAILURE(enterWalking(cap2::kStoreRoom, cap2::kGarden, {{"canDrink", true}}));
    // Not lookAndDismiss: the tap on the drip's line brings up kDrink, so the board does not clear
    // in between.
    ASSERT_TRUE(p.look(p.hotspot("drip"), kDrip)) << p.where();
    p.tapMessage();
    ASSERT_TRUE(p.waitForLine(kDrink)) << p.where();
    EXPECT_EQ(p.currentLine(), conversation::getStory(kDrink)) << "the first sip shows in full";
    EXPECT_EQ(p.savedVar("acquaInBocca"), true);
    EXPECT_EQ(p.inventoryNames(), Names{"sputo"});
    p.tapMessage();
    g.advanceMs(1600);
    EXPECT_EQ(plays("gluglu"), 1);
    // From now on everything he says is a mumble, even the drip and the replies.
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    // The look still succeeds by the id kDrip although the words on the board are the mumble's.
    ASSERT_TRUE(p.look(p.hotspot("drip"), kDrip)) << p.where();
    EXPECT_EQ(p.currentLine(), conversation::getStory(kMumble));
    EXPECT_EQ(p.talkerLabel(), "Junior:");
    p.tapMessage();
    // A second sip: no second mouthful, and a mumble for line 297.
    ASSERT_TRUE(p.waitForLine(kDrink)) << p.where();
    EXPECT_EQ(p.currentLine(), conversation::getStory(kMumble));
    p.tapMessage();
    EXPECT_EQ(p.inventoryNames(), Names{"sputo"});
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    // He leaves by the right with his mouth full and the second room is then entered directly; the
    // mouthful must outlast both changes.
    ASSERT_NO_FATAL_FAILURE(cap2steps::goThrough(p, engine::contentWidth() - 20, cap2::kGarden));
    ASSERT_NO_FATAL_FAILURE(enterWalking(cap2::kSecondRoom, cap2::kStoreRoom));
    // Dragged by hand and not with drop, which would tap the line away before its text could be
    // read.
    ASSERT_TRUE(p.dragItemTo(cap2::kMouthful.name, p.hotspot("thirstyFigure"))) << p.where();
    ASSERT_TRUE(p.waitForLine(kMouthfulGiven)) << p.where();
    EXPECT_EQ(p.currentLine(), conversation::getStory(kMouthfulGiven)) << "the mouth is empty before the line";
    EXPECT_EQ(p.savedVar("acquaInBocca"), false);
    EXPECT_EQ(p.savedVar("sputato"), true);
    EXPECT_EQ(plays("swallow"), 1);
    EXPECT_TRUE(p.inventoryNames().empty());
    p.tapMessage();
    // The drip has had its day.
    ASSERT_NO_FATAL_FAILURE(enterWalking(cap2::kStoreRoom, cap2::kGarden));
    ASSERT_TRUE(p.look(p.hotspot("drip"), kDrip)) << p.where();
    p.tapMessage();
    // The same look now leads on from kDrip to this line instead of kDrink.
    ASSERT_TRUE(p.waitForLine(kDripAfterTheMouthful)) << p.where();
    p.tapMessage();
    EXPECT_TRUE(p.inventoryNames().empty()) << "no more drinking";
}

TEST_F(Cap2StoreSide, TheAmphoraOfWaterMovesTheFigureAsideAndOpensTheDoor) {
    carry({&cap2::kFullAmphora});
    // Seeds the state that the bucket and the mouthful leave behind, so the test starts at the
    // last step of the chain.
    ASSERT_NO_FATAL_FAILURE(enterWalking(cap2::kSecondRoom, cap2::kStoreRoom, {{"canDrink", true}, {"sputato", true}}));
    auto figure = g.find("thirstyFigure");
    const double x0 = figure->x;
    ASSERT_TRUE(p.dragItemTo(cap2::kFullAmphora.name, p.hotspot("thirstyFigure"))) << p.where();
    // Read before any time passes. The amphora leaves the pockets at the same moment, so storing
    // this only after the move would let a player who walks out lose the water for nothing.
    EXPECT_EQ(p.savedVar("dissetato"), true) << "stored before the wait";
    EXPECT_TRUE(p.inventoryNames().empty());
    EXPECT_EQ(plays("fillingWater"), 1);
    // The timeline from the drop: still at 1900 ms, line and rock sound by 2050 ms, and by 5050 ms
    // the figure is 100 units to the right and the door has become a hotspot.
    g.advanceMs(1900);
    EXPECT_DOUBLE_EQ(figure->x, x0) << "it drinks for two seconds first";
    g.advanceMs(150);
    EXPECT_EQ(p.lineId(), kFigureDrinks) << p.where();
    EXPECT_EQ(plays("movingRock"), 1);
    EXPECT_EQ(p.hotspot("doorToAnacleto"), nullptr) << "not before the move ends";
    g.advanceMs(3000);
    EXPECT_DOUBLE_EQ(figure->x, x0 + 100);
    ASSERT_TRUE(p.hotspot("doorToAnacleto"));
    ASSERT_TRUE(p.dismiss(kFigureDrinks)) << p.where();
    ASSERT_NO_FATAL_FAILURE(cap2steps::reach(p, "doorToAnacleto"));
    ASSERT_TRUE(p.waitForScene(cap2::kAnacletoRoom, 10)) << p.where();
}

TEST_F(Cap2StoreSide, LeftDuringTheMoveTheFigureStandsAsideOnTheNextVisit) {
    carry({&cap2::kFullAmphora});
    // No vars are given here: the full amphora by itself is enough to set the move going.
    ASSERT_NO_FATAL_FAILURE(enterWalking(cap2::kSecondRoom, cap2::kStoreRoom));
    const double x0 = g.find("thirstyFigure")->x;
    ASSERT_TRUE(p.dragItemTo(cap2::kFullAmphora.name, p.hotspot("thirstyFigure"))) << p.where();
    g.advanceMs(500);
    ASSERT_NO_FATAL_FAILURE(cap2steps::goThrough(p, 20, cap2::kStoreRoom));
    // Longer than the whole drink and move, about five seconds, so a timer that had survived the
    // room would have sounded by now.
    g.advanceMs(6000);
    EXPECT_EQ(plays("movingRock"), 0) << "the move ended with the room";
    ASSERT_NO_FATAL_FAILURE(enterWalking(cap2::kSecondRoom, cap2::kStoreRoom));
    // The move was never seen to finish, so the new position follows from the stored state and not
    // from the animation.
    EXPECT_DOUBLE_EQ(g.find("thirstyFigure")->x, x0 + 100);
    EXPECT_EQ(p.hotspot("thirstyFigure"), nullptr) << "it no longer answers";
    ASSERT_TRUE(p.hotspot("doorToAnacleto"));
    EXPECT_EQ(play::currentRoom()->hotspotList()->front(), p.hotspot("doorToAnacleto")) << "the open door comes first";
}

}  // namespace
