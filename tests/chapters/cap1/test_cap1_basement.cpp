// The basement: its three ways in, the shelf zone and the pouf, the five things that bring the
// shelf down, and the two holes behind it (whichever is looked into first is the peek).
#include <gtest/gtest.h>

#include <cmath>

#include "chapters/cap1/cap1.h"
#include "engine/audio_recording.h"
#include "engine/engine.h"
#include "play/inventario.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "shell/util_effects.h"
#include "shell/util_saved.h"
#include "tests/chapters/cap1/cap1_steps.h"

namespace {

using Names = std::vector<std::string>;

// Tests that need an earlier state call prepare() first, since it only writes the saved game and
// the pockets, and then enter the room. Tests that need a free hero come in through
// enterFromLivingRoom(); those where the shelf falls call enter() directly, because a line then
// stands between the arrival and the first step.
class Cap1Basement : public cap1steps::Chapter1Test {
protected:
    // The basement as the player finds it with these things taken and the pouf in the pockets.
    void prepare(std::initializer_list<const char*> taken, bool poufInPockets = false, bool poufPlaced = false) {
        // "cassetta" sets "cassettaTaken". Only the flag is written; the thing itself is not put
        // in the pockets.
        for (const char* name : taken) util::setVar(std::string(name) + "Taken", true);
        if (poufInPockets) inventario::addItem(util::InventarioItem{"puff", 1377, 0, 0.75, 0.75}, true);
        // 2 is the value the game saves once the pouf has been set down under the shelf.
        if (poufPlaced) util::setVar("sgabelloVilla", 2);
    }
    // A failed ASSERT leaves only this helper, not the test, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    void enterFromLivingRoom() {
        ASSERT_NO_FATAL_FAILURE(enter(cap1::kBasement, cap1::kLivingRoom));
        ASSERT_TRUE(p.waitUntilWalking(30 * 3));
    }
    bool has(const std::string& item) {
        // One local list, so that begin and end in the search belong to the same vector.
        Names names = p.inventoryNames();
        return std::find(names.begin(), names.end(), item) != names.end();
    }
    // The repeats of the last play of sound/<name>.wav (-2 when it never played): an effect the
    // Part plays "once" has 0, as no count would be heard twice.
    int repeatsOf(const std::string& name) {
        // -2 keeps "never played" apart from 0, a sound played once. Each match overwrites the one
        // before, so the last play wins.
        int loops = -2;
        for (const auto& r : dynamic_cast<engine::RecordingAudio&>(g.eng().audio()).recordsOf("play"))
            if (r.sound == "sound/" + name + ".wav") loops = r.loops;
        return loops;
    }
};

TEST_F(Cap1Basement, AContinueStandsJuniorInTheMiddleAndLetsHimWalk) {
    ASSERT_NO_FATAL_FAILURE(enter(cap1::kBasement));
    g.advance(2);
    EXPECT_DOUBLE_EQ(p.heroX(), engine::centerX());
    EXPECT_TRUE(walker::canWalk);
    EXPECT_FALSE(storyboard::tapEnabled()) << "no lines";
    EXPECT_EQ(util::currentFader(), nullptr) << "no fade";
    EXPECT_EQ(p.inventoryNames(), (Names{"boomerang", "cicche", "jellybeans"}));
}

TEST_F(Cap1Basement, FromTheHoleJuniorComesRoundOnTheFloor) {
    ASSERT_NO_FATAL_FAILURE(enter(cap1::kBasement, cap1::kHole));
    auto junior = p.hero();
    ASSERT_TRUE(junior);
    EXPECT_DOUBLE_EQ(junior->x, engine::contentWidth() - 70);
    EXPECT_DOUBLE_EQ(junior->rotation, 90);
    // Taken while he lies turned by 90 degrees; getting up must raise him by exactly 15.
    const double lyingY = junior->y;
    g.advanceMs(2900);
    EXPECT_FALSE(storyboard::tapEnabled());
    EXPECT_FALSE(walker::canWalk);
    ASSERT_TRUE(p.waitForLine(47, 30 * 5)) << p.where();
    EXPECT_DOUBLE_EQ(junior->rotation, 0);
    EXPECT_DOUBLE_EQ(junior->y, lyingY - 15);
    ASSERT_TRUE(p.tapUntilLine(49)) << p.where();
    ASSERT_TRUE(p.dismiss(49)) << p.where();
    EXPECT_TRUE(p.waitUntilWalking(5));
    // The pockets get their odds and ends once, however often he comes.
    g.eng().scenes().removeScene(cap1::kBasement);
    // The room was just removed, so this entry builds it again; filling the pockets twice would
    // show as repeated names.
    ASSERT_NO_FATAL_FAILURE(enter(cap1::kBasement));
    EXPECT_EQ(p.inventoryNames(), (Names{"boomerang", "cicche", "jellybeans"}));
}

TEST_F(Cap1Basement, TheShelfZoneWantsThePouf) {
    prepare({}, true);
    ASSERT_NO_FATAL_FAILURE(enterFromLivingRoom());
    // Where the toolbox stands, the shelf zone answers first.
    ASSERT_TRUE(p.look(engine::centerX(), 150)) << p.where();
    p.tapMessage();
    EXPECT_FALSE(has("cassetta"));
    // Anything but the pouf: the usual reply, and it stays in the pockets.
    ASSERT_TRUE(p.dragItemTo("boomerang", p.hotspot("shelfZone"))) << p.where();
    ASSERT_TRUE(p.dismiss(155)) << p.where();
    EXPECT_TRUE(has("boomerang"));
    // Still 1: a wrong item does not move the zone on to 2, so the pouf can still be used.
    EXPECT_EQ(p.savedVar("sgabelloVilla"), 1);
    // The pouf: used up, on the floor under the shelf, and the box in reach.
    ASSERT_TRUE(p.dragItemTo("puff", p.hotspot("shelfZone"))) << p.where();
    ASSERT_TRUE(p.dismiss(156)) << p.where();
    EXPECT_FALSE(has("puff"));
    EXPECT_EQ(p.savedVar("sgabelloVilla"), 2);
    // Once the zone is gone it no longer covers the toolbox, which is why the look below now
    // reaches the box and takes it.
    EXPECT_EQ(p.hotspot("shelfZone"), nullptr);
    EXPECT_DOUBLE_EQ(g.find("basementPouf")->alpha, 1);
    EXPECT_EQ(repeatsOf("click"), 0) << "one click as it is set down";
    ASSERT_TRUE(p.look(engine::centerX(), 107)) << p.where();
    p.tapMessage();
    EXPECT_TRUE(has("cassetta"));
    EXPECT_EQ(p.savedVar("cassettaTaken"), true);
}

TEST_F(Cap1Basement, ThePoufLiftsJuniorAndHushesHisSteps) {
    prepare({"cassetta"}, false, true);
    ASSERT_NO_FATAL_FAILURE(enterFromLivingRoom());
    // The floor height is read before he gets near the pouf, as the reference for all three
    // positions.
    const double floorY = p.hero()->y;
    auto pouf = g.find("basementPouf");
    ASSERT_TRUE(pouf);
    EXPECT_DOUBLE_EQ(pouf->alpha, 1) << "placed on an earlier visit";
    // 25 to the right is still floor, while 15 to the right below is on the pouf. With walkTo's
    // tolerance of 2 the edge must lie between about 17 and 23.
    ASSERT_TRUE(p.walkTo(pouf->x + 25, 2));
    g.advance();
    EXPECT_DOUBLE_EQ(p.hero()->y, floorY);
    EXPECT_TRUE(walker::isSoundOn());
    ASSERT_TRUE(p.walkTo(pouf->x + 15, 2));
    // One more frame lets the room react to where he stopped before his height is read.
    g.advance();
    EXPECT_DOUBLE_EQ(p.hero()->y, floorY - 30);
    EXPECT_FALSE(walker::isSoundOn());
    // He leaves over the other side, which must bring back both the floor height and the sound of
    // his steps.
    ASSERT_TRUE(p.walkTo(pouf->x - 30, 2));
    g.advance();
    EXPECT_DOUBLE_EQ(p.hero()->y, floorY);
    EXPECT_TRUE(walker::isSoundOn());
}

TEST_F(Cap1Basement, TheDoorLeadsUpstairsUntilTheFiveThingsAreTaken) {
    ASSERT_NO_FATAL_FAILURE(enterFromLivingRoom());
    ASSERT_TRUE(p.look(engine::contentWidth() - 51)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap1::kLivingRoom, 5)) << p.where();
}

TEST_F(Cap1Basement, TheLightBeamSendsThingsBack) {
    ASSERT_NO_FATAL_FAILURE(enterFromLivingRoom());
    ASSERT_TRUE(p.dragItemTo("jellybeans", p.hotspot("lightBeam"))) << p.where();
    // The beam has its own refusal, 55, where the shelf zone says 155; in both cases the item
    // stays in the pockets.
    ASSERT_TRUE(p.dismiss(55)) << p.where();
    EXPECT_TRUE(has("jellybeans"));
}

TEST_F(Cap1Basement, WithTheFiveThingsTheShelfFallsAndTheDoorStaysShut) {
    prepare({"occhiali", "keys", "bastone", "cassetta", "ancora"}, false, true);
    ASSERT_NO_FATAL_FAILURE(enter(cap1::kBasement, cap1::kLivingRoom));
    ASSERT_TRUE(p.waitForLine(54, 30 * 5)) << p.where();
    EXPECT_EQ(repeatsOf("sinisterPiano"), 0) << "one sinister chord";
    // The fall makes both holes things to look at, besides showing them.
    EXPECT_TRUE(p.hotspot("leftHole") && p.hotspot("rightHole"));
    EXPECT_DOUBLE_EQ(g.find("leftHole")->alpha, 1);
    p.tapMessage();
    ASSERT_TRUE(p.waitUntilWalking(30 * 3));
    ASSERT_TRUE(p.look(engine::contentWidth() - 51, 57)) << p.where();
    p.tapMessage();
    // Half a second gives a change of scene time to happen, so staying in the basement means the
    // door really is shut.
    g.advanceMs(500);
    EXPECT_EQ(g.currentScene(), cap1::kBasement);
}

class Cap1BasementHoles : public Cap1Basement, public ::testing::WithParamInterface<const char*> {};

// Run once for each hole as the first. Whichever side he starts with must stay the peek, and the
// other must be the way out to Timmy's room.
TEST_P(Cap1BasementHoles, TheHoleLookedIntoFirstIsThePeek) {
    const std::string first = GetParam();
    const std::string second = first == "leftHole" ? "rightHole" : "leftHole";
    prepare({"occhiali", "keys", "bastone", "cassetta", "ancora"}, false, true);
    ASSERT_NO_FATAL_FAILURE(enter(cap1::kBasement));
    ASSERT_TRUE(p.dismiss(54)) << p.where();
    // Both positions are read while the two holes are fresh, so the later looks need only
    // coordinates and do not depend on what a visit does to the hotspots.
    const double firstX = *p.hotspot(first)->x(), secondX = *p.hotspot(second)->x();
    for (int visit = 0; visit < 2; ++visit) {
        ASSERT_TRUE(p.look(firstX, 64)) << p.where();
        p.tapMessage();
        ASSERT_TRUE(p.waitForLine(65)) << p.where();
        ASSERT_TRUE(g.find("arredoRoom") && g.find("arredoRoom")->isOnStage());
        EXPECT_NEAR(g.find("basementPouf")->x, firstX, 3) << "he stands on the pouf to look";
        p.tapMessage();
        g.advance();
        // The view may be gone altogether or merely off the stage; either passes.
        EXPECT_FALSE(g.find("arredoRoom") && g.find("arredoRoom")->isOnStage());
        ASSERT_TRUE(p.waitUntilWalking(5));
        EXPECT_EQ(g.currentScene(), cap1::kBasement) << "the peek can be watched again";
    }
    auto& audio = dynamic_cast<engine::RecordingAudio&>(g.eng().audio());
    // Forgets the sounds so far, so that the loop at the end judges only those of the way out.
    audio.clearRecords();
    ASSERT_TRUE(p.look(secondX, 64)) << p.where();
    p.tapMessage();
    ASSERT_TRUE(p.waitForScene(cap1::kTimmyRoom, 5)) << p.where();
    for (const auto& r : audio.recordsOf("play"))
        EXPECT_EQ(r.sound.find("door"), std::string::npos) << "a hole has no door to creak: " << r.sound;
}

// The parameters are already valid gtest names, so they serve as the case names unchanged.
INSTANTIATE_TEST_SUITE_P(EitherSide, Cap1BasementHoles, ::testing::Values("leftHole", "rightHole"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
