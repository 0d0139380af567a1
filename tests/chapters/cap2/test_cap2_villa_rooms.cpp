// The glasshouse, the east corridor and the first room: the horse that takes back its tooth, the
// goat's jaws that the false teeth open, the painting and the bucket to take, and the two empty
// places whose paintings raise the middle one off the mosaic piece.
#include <gtest/gtest.h>

#include "chapters/cap2/cap2.h"
#include "play/inventario.h"
#include "play/storyboard.h"
#include "tests/chapters/cap2/cap2_steps.h"

namespace {

using namespace cap2::lines;
using cap2steps::Chapter2Test;
using Names = std::vector<std::string>;

// Plays the glasshouse, the corridor and the first room through a simulated player, then checks
// saved variables, pocket contents, sprite sequences and sound counts. The puzzles form a chain,
// tooth to false teeth to open jaws to hung paintings to mosaic piece, but every test starts at
// its own link by carrying items or presetting saved variables. Several tests enter the same room
// twice: the first visit changes it live, the second shows that it is rebuilt correctly from what
// was saved.
class Cap2VillaRooms : public Chapter2Test {
protected:
    // An ASSERT leaves only the function it stands in, so callers wrap this in
    // ASSERT_NO_FATAL_FAILURE or the test would run on in the wrong room. Second visits pass no
    // vars and rely on what the first visit saved.
    void enterWalking(play::SceneId scene, play::SceneId from, const nlohmann::json& vars = nullptr) {
        ASSERT_NO_FATAL_FAILURE(enter(scene, from, vars));
        ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    }
    // Items go in by the order of the list, and the pocket checks compare ordered names, so a
    // changed order here changes the expected lists below.
    void carry(std::initializer_list<const play::Item*> items) {
        for (const play::Item* i : items) inventario::addItem(i->record(), true);
    }
    int plays(const std::string& sound) { return cap2steps::timesPlayed(g, sound); }
    // Gives null both for a missing object and for one that is not a sprite; callers dereference
    // the result directly, so the name must be that of a sprite in the current room.
    std::shared_ptr<engine::SpriteObject> sprite(const std::string& name) {
        return std::dynamic_pointer_cast<engine::SpriteObject>(g.find(name));
    }
    // A hotspot that is there and answers (a taken thing has no position any more).
    bool answers(const std::string& name) {
        // The position is tested for being there, not for its value, so a hotspot at 0 would still
        // count.
        auto h = p.hotspot(name);
        return h && h->x() && !h->disabled;
    }
};

// ---- The glasshouse ---------------------------------------------------------------------------------

TEST_F(Cap2VillaRooms, TheHorseTakesBackItsToothAndDropsItsFalseTeeth) {
    // The bucket is the wrong item to try first. It must survive that, so the exact list after the
    // tooth is used shows that only the tooth was spent.
    carry({&cap2::kBucket, &cap2::kTooth});
    ASSERT_NO_FATAL_FAILURE(enterWalking(cap2::kGlasshouse, cap2::kGarden));
    EXPECT_NEAR(p.heroX(), engine::contentWidth() - 50, 0.01) << "in from the garden, on the right";
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("horse"), kClosedHorse)) << p.where();
    EXPECT_EQ(p.savedVar("cavalloVisited"), true);
    // Anything but the tooth does nothing.
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.dragItemTo(cap2::kBucket.name, p.hotspot("horse"))) << p.where();
    ASSERT_TRUE(p.dismiss(play::lines::kNoEffect)) << p.where();
    ASSERT_TRUE(p.dragItemTo(cap2::kTooth.name, p.hotspot("horse"))) << p.where();
    EXPECT_EQ(p.inventoryNames(), Names{"secchio"});
    EXPECT_EQ(p.savedVar("cavalloOpened"), true);
    EXPECT_EQ(sprite("horse")->sequence(), "opened");
    // The false teeth fall from the mouth to the floor, and land with a clack.
    auto teeth = g.find("falseTeeth");
    ASSERT_TRUE(teeth);
    // Straight after the drop the teeth are still within 3 of the horse's y; by the time the line
    // comes they are more than 20 lower (y grows downwards). The pair proves a fall over time, not
    // a jump.
    EXPECT_NEAR(teeth->y, g.find("horse")->y, 3);
    // None yet and one after the line: this ties the sound to the landing and not to the drop of
    // the tooth.
    EXPECT_EQ(plays("stoneFall"), 0);
    ASSERT_TRUE(p.waitForLine(kToothIn)) << p.where();
    EXPECT_GT(teeth->y, g.find("horse")->y + 20);
    EXPECT_EQ(plays("stoneFall"), 1);
    p.tapMessage();
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("falseTeeth"), kFalseTeethOnFloor)) << p.where();
    EXPECT_EQ(p.inventoryNames(), (Names{"secchio", "dentiera"}));
    EXPECT_EQ(p.savedVar("dentieraTaken"), true);
    EXPECT_FALSE(answers("falseTeeth")) << "taken things leave the room";
    // The next visit: the horse open, nothing on the floor; in from the corridor, on the left.
    ASSERT_NO_FATAL_FAILURE(enterWalking(cap2::kGlasshouse, cap2::kEastCorridor));
    // The side he enters by follows from the room he left: 50 from the corridor, the content width
    // less 50 from the garden.
    EXPECT_NEAR(p.heroX(), 50, 0.01);
    EXPECT_FALSE(g.find("falseTeeth"));
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("horse"), kOpenHorse)) << p.where();
}

TEST_F(Cap2VillaRooms, TheOpenHorsesFalseTeethWaitOnTheFloorUntilTaken) {
    // The preset variable stands for the whole tooth puzzle. Nothing says the teeth were taken, so
    // the room has to lay them out on entry.
    ASSERT_NO_FATAL_FAILURE(enterWalking(cap2::kGlasshouse, cap2::kGarden, {{"cavalloOpened", true}}));
    ASSERT_TRUE(answers("falseTeeth"));
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("falseTeeth"), kFalseTeethOnFloor)) << p.where();
    EXPECT_EQ(p.inventoryNames(), Names{"dentiera"});
}

// ---- The east corridor ------------------------------------------------------------------------------

TEST_F(Cap2VillaRooms, ThePaintingLeavesItsMarkAndTheBucketGoes) {
    ASSERT_NO_FATAL_FAILURE(enterWalking(cap2::kEastCorridor, cap2::kGlasshouse));
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("painting1"), kPaintingToTake)) << p.where();
    EXPECT_EQ(p.savedVar("quadro1Taken"), true);
    auto painting = g.find("painting1");
    // The painting's own object turns into the mark, black at half strength, and its hotspot goes
    // on answering with another line. The bucket, by contrast, stops answering once taken.
    EXPECT_EQ(painting->fill, (engine::Color{0, 0, 0, 1}));
    EXPECT_DOUBLE_EQ(painting->alpha, 0.5);
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("painting1"), kPaintingGone)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("bucket"), kBucketOnTable)) << p.where();
    EXPECT_EQ(p.inventoryNames(), (Names{"quadro1", "secchio"}));
    EXPECT_FALSE(answers("bucket"));
    // The next visit: the mark, no bucket; the corridor has no way out on the left.
    ASSERT_NO_FATAL_FAILURE(enterWalking(cap2::kEastCorridor, cap2::kGlasshouse));
    EXPECT_FALSE(g.find("bucket"));
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("painting1"), kPaintingGone)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    // At x 20 the first room has its way out, as the next test uses; here the same spot must give
    // nothing to focus. The frame after the walk lets the focus catch up with where he stands.
    p.walkTo(20, 2);
    g.advance();
    EXPECT_EQ(storyboard::focusedItem, nullptr);
}

TEST_F(Cap2VillaRooms, TheFalseTeethOpenTheGoatsJawsIntoTheFirstRoom) {
    carry({&cap2::kBucket, &cap2::kFalseTeeth});
    ASSERT_NO_FATAL_FAILURE(enterWalking(cap2::kEastCorridor, cap2::kGlasshouse));
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("goatHead"), kGoatHead)) << p.where();
    // While the jaws are shut a look only gives a line. The same look after the teeth are in gives
    // no line and leads into the first room.
    EXPECT_EQ(g.currentScene(), cap2::kEastCorridor) << "shut";
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.dragItemTo(cap2::kBucket.name, p.hotspot("goatHead"))) << p.where();
    ASSERT_TRUE(p.dismiss(play::lines::kNoEffect)) << p.where();
    ASSERT_TRUE(p.dragItemTo(cap2::kFalseTeeth.name, p.hotspot("goatHead"))) << p.where();
    EXPECT_EQ(p.savedVar("dentieraAttached"), true) << "stored before the wait";
    EXPECT_EQ(p.inventoryNames(), Names{"secchio"});
    EXPECT_EQ(plays("hangUp"), 1);
    auto goat = sprite("goatHead");
    // Brackets the pause before the jaws move: still at 400 ms, opening with its sound at 600 ms,
    // so the pause may be anything between. At 1700 ms in all, frame 4 must be showing.
    g.advanceMs(400);
    EXPECT_FALSE(goat->isPlaying());
    g.advanceMs(200);
    EXPECT_EQ(goat->sequence(), "open");
    EXPECT_EQ(plays("movingRock"), 1);
    g.advanceMs(1100);
    EXPECT_EQ(goat->frame(), 4);
    ASSERT_TRUE(p.look(p.hotspot("goatHead"))) << p.where();
    ASSERT_TRUE(p.waitForScene(cap2::kFirstRoom, 10)) << p.where();
    // Back out through the jaws: from the corridor's middle, 50 to the right.
    ASSERT_NO_FATAL_FAILURE(cap2steps::goThrough(p, 20, cap2::kEastCorridor));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    EXPECT_NEAR(p.heroX(), engine::centerX() + 50, 0.01);
    // "open" is the sequence that plays during the visit, "opened" the one a later visit starts
    // with.
    EXPECT_EQ(sprite("goatHead")->sequence(), "opened");
}

TEST_F(Cap2VillaRooms, LeavingBeforeTheJawsMoveFindsThemOpenNextTime) {
    carry({&cap2::kFalseTeeth});
    ASSERT_NO_FATAL_FAILURE(enterWalking(cap2::kEastCorridor, cap2::kGlasshouse));
    ASSERT_TRUE(p.dragItemTo(cap2::kFalseTeeth.name, p.hotspot("goatHead"))) << p.where();
    ASSERT_NO_FATAL_FAILURE(cap2steps::goThrough(p, engine::contentWidth() - 20, cap2::kGlasshouse));
    // Longer than the 400 to 600 ms pause measured above, so a timer that outlived the corridor
    // would fire here, in the glasshouse.
    g.advanceMs(1000);  // the corridor's wait died with it
    ASSERT_NO_FATAL_FAILURE(enterWalking(cap2::kEastCorridor, cap2::kGlasshouse));
    // The drop alone saved dentieraAttached, and that is enough for the next visit to show the
    // jaws open although he never saw them move.
    EXPECT_EQ(sprite("goatHead")->sequence(), "opened");
    ASSERT_TRUE(p.look(p.hotspot("goatHead"))) << p.where();
    ASSERT_TRUE(p.waitForScene(cap2::kFirstRoom, 10)) << p.where();
}

// ---- The first room -----------------------------------------------------------------------------------

TEST_F(Cap2VillaRooms, EachPaintingHangsOnlyInItsOwnPlace) {
    carry({&cap2::kPainting1, &cap2::kPainting2});
    ASSERT_NO_FATAL_FAILURE(enterWalking(cap2::kFirstRoom, cap2::kEastCorridor));
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("place1"), kPlace1)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    // Painting 2 on place 1 is refused and stays in the pockets, which the ordered list a few
    // lines down confirms.
    ASSERT_TRUE(p.dragItemTo(cap2::kPainting2.name, p.hotspot("place1"))) << p.where();
    EXPECT_TRUE(p.hotspot("painting5")->disabled) << "silent for a second after every drop on a place";
    // Pins the silence to about one second with 100 ms to spare either way: still disabled at 900
    // ms, enabled again at 1100 ms.
    g.advanceMs(900);
    EXPECT_TRUE(p.hotspot("painting5")->disabled);
    g.advanceMs(200);
    EXPECT_FALSE(p.hotspot("painting5")->disabled);
    ASSERT_TRUE(p.dismiss(play::lines::kNoEffect)) << p.where();
    EXPECT_EQ(p.inventoryNames(), (Names{"quadro1", "quadro2"}));
    ASSERT_TRUE(p.dragItemTo(cap2::kPainting1.name, p.hotspot("place1"))) << p.where();
    EXPECT_EQ(p.savedVar("quadro1InPosition"), true);
    EXPECT_EQ(p.inventoryNames(), Names{"quadro2"});
    // The place's own object shows the hung painting, so full alpha means it is visible.
    EXPECT_DOUBLE_EQ(g.find("place1")->alpha, 1);
    g.advanceMs(1100);
    EXPECT_FALSE(p.hotspot("painting5")->disabled) << "one painting is not enough";
    // The piece is in the room from the start but transparent, so its alpha has to be checked, not
    // whether it exists.
    EXPECT_LT(g.find("mosaicPiece")->alpha, 0.01);
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("place1"), kPaintingInPlace)) << p.where();
}

TEST_F(Cap2VillaRooms, BothPaintingsHungRaiseTheMiddleOneOffTheMosaicPiece) {
    carry({&cap2::kPainting2});
    // Painting 1 is hung by the saved variable, so the single drop below completes the pair.
    ASSERT_NO_FATAL_FAILURE(enterWalking(cap2::kFirstRoom, cap2::kEastCorridor, {{"quadro1InPosition", true}}));
    auto middle = g.find("painting5");
    // Read before anything moves; the raise and the next visit are both measured against it.
    const double y0 = middle->y;
    ASSERT_TRUE(p.dragItemTo(cap2::kPainting2.name, p.hotspot("place2"))) << p.where();
    EXPECT_EQ(p.savedVar("quadro2InPosition"), true);
    // First past the second of silence, when the ticking starts, then on to 3200 ms in all, when
    // the raise must have ended: the exact comparison with y0 - 40 would fail halfway through.
    g.advanceMs(1100);
    EXPECT_EQ(plays("ticking"), 1);
    g.advanceMs(2100);
    EXPECT_DOUBLE_EQ(middle->y, y0 - 40);
    EXPECT_TRUE(p.hotspot("painting5")->disabled) << "silent for the rest of the visit";
    EXPECT_TRUE(answers("mosaicPiece"));
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("mosaicPiece"), kPiece)) << p.where();
    EXPECT_EQ(p.inventoryNames(), Names{"mosaicoPiece1"});
    EXPECT_EQ(p.savedVar("mosaicoPiece1Taken"), true);
    EXPECT_FALSE(answers("mosaicPiece"));
    // The next visit: the middle painting hangs raised and is no hotspot, nothing lies in the hole.
    ASSERT_NO_FATAL_FAILURE(enterWalking(cap2::kFirstRoom, cap2::kEastCorridor));
    // Looked up again because the room was entered anew; middle belongs to the earlier visit.
    EXPECT_DOUBLE_EQ(g.find("painting5")->y, y0 - 40);
    EXPECT_EQ(p.hotspot("painting5"), nullptr);
    EXPECT_EQ(p.hotspot("mosaicPiece"), nullptr);
    EXPECT_LT(g.find("mosaicPiece")->alpha, 0.01);
}

TEST_F(Cap2VillaRooms, BothPaintingsHungOnEntryShowThePieceAtOnce) {
    ASSERT_NO_FATAL_FAILURE(enterWalking(cap2::kFirstRoom, cap2::kEastCorridor,
                                         {{"quadro1InPosition", true}, {"quadro2InPosition", true}}));
    EXPECT_TRUE(answers("mosaicPiece"));
    // The raised state is set on entry without playing the raise, so its sound must stay silent.
    EXPECT_EQ(plays("ticking"), 0);
    // A drop on a hung place still says 155, and then nothing more happens.
    inventario::addItem(cap2::kBucket.record(), true);
    ASSERT_TRUE(p.dragItemTo(cap2::kBucket.name, p.hotspot("place1"))) << p.where();
    ASSERT_TRUE(p.waitForLine(play::lines::kNoEffect)) << p.where();
    // Well past the 1100 ms after which a completing drop would have started the ticking, so a
    // second raise would show up here.
    g.advanceMs(3000);
    EXPECT_EQ(plays("ticking"), 0);
    EXPECT_EQ(p.hotspot("painting5"), nullptr);
}

TEST_F(Cap2VillaRooms, TheFirstRoomsDoorIsLocked) {
    ASSERT_NO_FATAL_FAILURE(enterWalking(cap2::kFirstRoom, cap2::kEastCorridor));
    EXPECT_NEAR(p.heroX(), 50, 0.01) << "always in from the left";
    // Counted beforehand so that only the sound of this try at the door matters, whatever was
    // played on the way in.
    const int closed = plays("doorClosed");
    ASSERT_TRUE(p.walkTo(engine::contentWidth() - 20, 9)) << p.where();
    g.advance();
    p.pressAction();
    ASSERT_TRUE(p.waitForLine(play::lines::kLocked)) << p.where();
    EXPECT_EQ(plays("doorClosed"), closed + 1);
    EXPECT_EQ(g.currentScene(), cap2::kFirstRoom);
}

}  // namespace
