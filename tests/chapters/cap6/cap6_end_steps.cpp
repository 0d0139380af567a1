/*
 * Plays the end of the story by tapping through dialogue, menu rows and fades, up to the scene
 * after the ending. Each step picks up where the one before it stopped, so the order is aftermath,
 * cliff, epilogue, ending. Waits are counted in frames, thirty to the second, and a timeout ends
 * the step with the player's whereabouts in the message. Only the ending's room is asked about its
 * own state, to time the tap that starts the credits.
 */
#include "tests/chapters/cap6/cap6_end_steps.h"

#include "chapters/cap6/cap6.h"
#include "chapters/cap6/fineCap6.h"
#include "engine/engine.h"
#include "play/room.h"

namespace cap6steps {

using namespace cap6::lines;

void playAftermath(harness::Player& p, int choice) {
    ASSERT_TRUE(p.waitForLine(kMayorStunned)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kStunnedTalkEnd)) << p.where();
    p.tapMessage();
    // chooseOption is tried again until the menu is up and takes the row. The two answers have the
    // next ids: 1324 is followed by 1325 and 1326.
    ASSERT_TRUE(p.game().runUntil([&] { return p.chooseOption(choice); }, 30 * 3)) << p.where();
    ASSERT_TRUE(p.dismiss(choice + 1)) << p.where();
    ASSERT_TRUE(p.dismiss(choice + 2)) << p.where();
    ASSERT_TRUE(p.waitForLine(kMayorKnocksHim, 30 * 6)) << p.where();
    p.tapMessage();
    // The wait grows with the screen, by 2 ms per unit of width: at width 600 that adds 1200 ms,
    // or 36 frames, to the 150.
    ASSERT_TRUE(p.waitForScene(cap6::kCliff, 30 * 5 + static_cast<int>(engine::contentWidth() * 2 * 30 / 1000)))
        << p.where();
}

void playCliff(harness::Player& p, int choice) {
    ASSERT_TRUE(p.waitForLine(kOverTheEdge, 30 * 7)) << p.where();
    p.tapMessage();
    ASSERT_TRUE(p.game().runUntil([&] { return p.chooseOption(choice); }, 30 * 3)) << p.where();
    ASSERT_TRUE(p.dismiss(choice + 1)) << p.where();
    ASSERT_TRUE(p.dismiss(choice + 2)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap6::kEpilogue, 30 * 5)) << p.where();
}

void playEpilogue(harness::Player& p) {
    ASSERT_NO_FATAL_FAILURE(reachTheStatistics(p));
    ASSERT_NO_FATAL_FAILURE(leaveTheEpilogue(p));
}

void reachTheStatistics(harness::Player& p) {
    ASSERT_TRUE(p.waitForLine(kEpilogueFirst, 30 * 6)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kEpilogueStatistics)) << p.where();
}

void leaveTheEpilogue(harness::Player& p) {
    ASSERT_TRUE(p.tapUntilLine(kEpilogueLast)) << p.where();
    p.tapMessage();
    ASSERT_TRUE(p.waitForScene(cap6::kEnd, 30 * 4)) << p.where();
}

void playEnding(harness::Player& p) {
    ASSERT_TRUE(p.waitForLine(kEndFirst, 30 * 3)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kFriendsTalkEnd)) << p.where();
    p.tapMessage();
    auto* ending = play::currentRoomAs<cap6::Ending>();
    ASSERT_TRUE(ending);
    ASSERT_TRUE(p.game().runUntil([&] { return ending->titleShown(); }, 30 * 5)) << p.where();
    p.tapMessage();
    ASSERT_TRUE(ending->creditsStarted());
    // Taps until the game lets him go, one a second.
    for (int i = 0; i < 30 && p.game().currentScene() == cap6::kEnd.name; ++i) {
        // Thirty rounds cap this at about thirty seconds; leaving the ending's scene stops it
        // sooner.
        p.game().advanceMs(1000);
        p.tapMessage();
    }
    ASSERT_TRUE(p.waitForScene(cap6::kAfterTheEnd, 30 * 3)) << p.where();
}

}  // namespace cap6steps
