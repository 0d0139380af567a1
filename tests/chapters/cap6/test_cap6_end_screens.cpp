// A screenshot tour of the end of the story, for people to look at: the aftermath and the mayor's
// flight, his fall from the cliff, the epilogue with the statistics over the room, and the ending
// with its stars, title, credits and ghosts. Beside the pictures, shots.txt says what each shows.
//
// It is slow and writes files, so it runs only on demand:
//     BRINDLEMOOR_SCREENS=/tmp/shots_cap6 ctest --test-dir build -R Cap6Screens --output-on-failure
#include <gtest/gtest.h>

#include "chapters/cap6/cap6.h"
#include "chapters/cap6/fineCap6.h"
#include "engine/engine.h"
#include "play/room.h"
#include "tests/chapters/cap6/cap6_end_steps.h"
#include "tests/chapters/cap6/cap6_steps.h"
#include "tests/harness/tour_camera.h"

namespace {

using harness::tour::Camera;
using namespace cap6::lines;

class Cap6ScreensEnd : public cap6steps::Chapter6Test {
protected:
    Cap6ScreensEnd() : RoomTest(harness::tour::deviceOptions()) {}
    void SetUp() override { BRINDLEMOOR_SKIP_UNLESS_TOUR(); }
};

TEST_F(Cap6ScreensEnd, TheEndOfTheStory) {
    Camera cam(g, p, "end");
    ASSERT_NO_FATAL_FAILURE(enter(cap6::kAftermath, "cap6_fightRound1",
                                  {{"playedFrom", 1}, {"playedForSec", 15000000}, {"totalGameOver", 12}}));
    g.advanceMs(1600);
    cam.shot("stunned");
    ASSERT_TRUE(p.waitForLine(kMayorStunned)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kStunnedTalkEnd)) << p.where();
    p.tapMessage();
    ASSERT_TRUE(g.runUntil([&] { return p.chooseOption(kAskTheMayor); }, 30 * 3)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kMayorKnocksHim)) << p.where();
    p.tapMessage();
    g.advanceMs(400);
    cam.shot("kicked");
    ASSERT_TRUE(p.waitForScene(cap6::kCliff, 30 * 5)) << p.where();
    g.advanceMs(500);
    cam.shot("toTheEdge");
    g.advanceMs(600);
    cam.shot("handsUp");
    g.advanceMs(1000);
    cam.shot("falling");
    ASSERT_NO_FATAL_FAILURE(cap6steps::playCliff(p, kLookDown));
    g.advanceMs(1600);
    cam.shot("epilogue");
    ASSERT_TRUE(p.waitForLine(kEpilogueFirst, 30 * 6)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kEpilogueStatistics)) << p.where();
    g.advanceMs(1200);
    cam.shot("statistics");
    ASSERT_TRUE(p.tapUntilLine(kEpilogueLast)) << p.where();
    p.tapMessage();
    ASSERT_TRUE(p.waitForScene(cap6::kEnd, 30 * 4)) << p.where();
    g.advanceMs(600);
    cam.shot("friends");
    ASSERT_TRUE(p.tapUntilLine(kFriendsTalkEnd)) << p.where();
    p.tapMessage();
    g.advanceMs(4000);
    cam.shot("title");
    p.tapMessage();
    g.advanceMs(3200);
    cam.shot("setFaded");
    g.advanceMs(10000);
    cam.shot("credits");
    g.advanceMs(50000);
    cam.shot("ghosts");
    g.advanceMs(3000);
    cam.shot("ghostsSway");
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
}

}  // namespace
