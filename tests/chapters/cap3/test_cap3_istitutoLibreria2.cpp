// The second library "cap3_istitutoLibreria2": the ways in from both libraries, the reading
// table, the way back, and the grey figure's crossing the first time he makes for the far door
// (once only; later that door is a plain way on).
#include <gtest/gtest.h>

#include "engine/audio_recording.h"
#include "play/walker.h"
#include "shell/util_saved.h"
#include "tests/chapters/cap3/cap3_steps.h"

namespace {

using nlohmann::json;
using namespace cap3::lines;

class Library2Test : public cap3steps::Chapter3Test {
protected:
    void SetUp() override { cap3steps::standInForTheNextRooms(g); }
    double W() const { return engine::contentWidth(); }
};

TEST_F(Library2Test, InFromTheFirstLibraryOnTheRightAndFromTheThirdOnTheLeft) {
    ASSERT_NO_FATAL_FAILURE(enter(cap3::kLibrary2, cap3::kLibrary));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    EXPECT_NEAR(p.heroX(), W() - 50, 0.5);
    EXPECT_EQ(p.savedVar("lastScene"), cap3::kLibrary2.name);
    EXPECT_EQ(p.savedVar("theme"), "amb_church");
    EXPECT_TRUE(g.missingAssets().empty()) << g.missingAssets().front();
    g.eng().scenes().removeScene(cap3::kLibrary2);
    ASSERT_NO_FATAL_FAILURE(enter(cap3::kLibrary2, cap3::kLibrary3));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    EXPECT_NEAR(p.heroX(), 50, 0.5);
}

TEST_F(Library2Test, TheReadingTableAndTheWayBack) {
    ASSERT_NO_FATAL_FAILURE(enter(cap3::kLibrary2, cap3::kLibrary));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(engine::centerX(), kReadingTable)) << p.where();
    ASSERT_TRUE(p.dismiss(kReadingTable)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    engine::recordingAudio()->clearRecords();
    ASSERT_TRUE(p.look(W() - 30)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap3::kLibrary.name, 30)) << p.where();
    EXPECT_EQ(cap3steps::channelsOf("doorCreak").size(), 1u);
}

TEST_F(Library2Test, TheFirstTimeAtTheFarDoorAgneseCrossesAndHeFollowsHerThrough) {
    ASSERT_NO_FATAL_FAILURE(enter(cap3::kLibrary2, cap3::kLibrary));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    engine::recordingAudio()->clearRecords();
    ASSERT_TRUE(p.look(30)) << p.where();
    g.advance();
    EXPECT_EQ(p.savedVar("agnesePassed"), true);
    EXPECT_FALSE(walker::canWalk) << "the walking controls stop for the chase";
    EXPECT_EQ(cap3steps::channelsOf("runningSilently").size(), 1u);
    auto agnese = g.find("agnese");
    ASSERT_TRUE(agnese);
    // She crosses the whole room, W x 5 ms, and only then does the door take him on.
    g.advanceMs(W() * 5 - 500);
    EXPECT_EQ(g.currentScene(), cap3::kLibrary2) << "still crossing, x " << agnese->x;
    EXPECT_LT(p.heroX(), 0) << "he ran out after her";
    ASSERT_TRUE(p.waitForScene(cap3::kLibrary3.name, 30 * 2)) << p.where();
    EXPECT_EQ(cap3steps::channelsOf("doorCreak").size(), 1u);
}

TEST_F(Library2Test, AfterHerCrossingTheFarDoorIsAPlainWayOn) {
    ASSERT_NO_FATAL_FAILURE(enter(cap3::kLibrary2, cap3::kLibrary3, json{{"agnesePassed", true}}));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(30)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap3::kLibrary3.name, 30)) << "at once, no crossing; " << p.where();
}

}  // namespace
