/*
 * Plays the prequel one scene at a time through a harness::Player, with taps, looks, walks and
 * drags. Each helper starts in the scene the previous one led to and returns once waitForScene has
 * seen the next, so they can be chained in story order. Spoken lines go through playRun, which
 * taps a run away and leaves the caller to wait for whatever follows. The gtest ASSERT macros only
 * return from the function they stand in, so nested helper calls are wrapped in
 * ASSERT_NO_FATAL_FAILURE to stop the caller too.
 */
#include "tests/extras/cap0/cap0_steps.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "extras/cap0/cap0.h"
#include "extras/cap0/cap0_cages.h"
#include "shell/util.h"

namespace cap0steps {

using namespace cap0::lines;

void openOnTheEpisodeRecord(harness::Game& g, const std::string& scene, const nlohmann::json& turn,
                            const nlohmann::json& step) {
    // The flag goes up before the load, so that the load and the setVar after it work on the
    // episode record and not on the main saved game.
    util::isOnExtra = true;
    util::loadGame();
    // A null turn erases nothing: a turn already in the record stays there.
    if (!turn.is_null()) util::setVar(cap0::kStep.key, turn);
    // The scene gets either a null parameter or an object with the single key "step", never a bare
    // step value.
    ASSERT_TRUE(g.gotoScene(scene, step.is_null() ? nlohmann::json(nullptr) : nlohmann::json{{"step", step}}));
    g.advance();
}

// Needs line ids that follow one another, since the line after each tap is expected to be line +
// 1. With first 5 and last 7 it waits for 5, taps, waits for 6, taps, waits for 7 and taps once
// more. With first equal to last the loop is skipped and the one line is waited for and tapped.
void playRun(harness::Player& p, int first, int last) {
    ASSERT_TRUE(p.waitForLine(first, 30 * 10)) << p.where();
    for (int line = first; line < last; ++line) {
        // Having appeared is not enough for the tap: a line that is not ready fails here, under
        // its own number, rather than as a timeout on the next one.
        ASSERT_TRUE(p.lineReady(line)) << p.where();
        p.tapMessage();
        ASSERT_TRUE(p.waitForLine(line + 1, 30 * 10)) << p.where();
    }
    // Nothing is checked after this tap, because what it leads to differs: walking, another run or
    // a new scene.
    p.tapMessage();
}

void hubJunior(harness::Player& p) {
    ASSERT_NO_FATAL_FAILURE(playRun(p, kArrival, kArrivalLast));
    ASSERT_TRUE(p.waitForScene(cap0::kGarden.name)) << p.where();
}
void hubTony(harness::Player& p) {
    ASSERT_NO_FATAL_FAILURE(playRun(p, kTonyTurn, kTonyTurnLast));
    ASSERT_TRUE(p.waitForScene(cap0::kGarden.name)) << p.where();
}
void hubTommy(harness::Player& p) {
    ASSERT_NO_FATAL_FAILURE(playRun(p, kTommyTurn, kTommyTurn));
    ASSERT_TRUE(p.waitForScene(cap0::kBasement.name)) << p.where();
}
void hubTimmy(harness::Player& p) {
    ASSERT_NO_FATAL_FAILURE(playRun(p, kTimmyTurn, kTimmyTurn));
    ASSERT_TRUE(p.waitForScene(cap0::kBasement.name)) << p.where();
}
void hubBoss(harness::Player& p) {
    ASSERT_NO_FATAL_FAILURE(playRun(p, kBossArrives, kBossLast));
    // The menu comes only after a fade to black, hence an explicit limit on the wait.
    ASSERT_TRUE(p.waitForScene("menu", 30 * 5)) << p.where();
}

// Down the open trapdoor and along the tunnel to the cellar door.
static void throughTheTunnel(harness::Player& p) {
    // Both garden turns come here with the trapdoor's line just dismissed, so the wait covers the
    // whole way down until the player can walk in the tunnel.
    ASSERT_TRUE(p.waitUntilWalking(30 * 10)) << p.where();
    auto door = p.hotspot("cellarDoor");
    ASSERT_TRUE(door) << p.where();
    ASSERT_TRUE(p.look(door)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap0::kBasement.name)) << p.where();
}

// The order is forced by the scene: the trapdoor has no hotspot until the meeting has been played,
// and it opens only after the boomerang has been used on it.
void gardenJunior(harness::Player& p) {
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("bush"), kBush)) << p.where();
    ASSERT_NO_FATAL_FAILURE(playRun(p, kHidden, kHiddenLast));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(p.hotspot("childSpot"))) << p.where();
    ASSERT_NO_FATAL_FAILURE(playRun(p, kMeeting, kMeetingLast));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.dragItemTo(cap0::kBoomerang.name, p.hotspot("trapdoor"))) << p.where();
    // Leaves time for the throw to play out before the trapdoor is tried; the rooms test finds the
    // broken boomerang on show after the same 1000 ms.
    p.game().advanceMs(1000);
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("trapdoor"), kTrapdoorOpen)) << p.where();
    ASSERT_NO_FATAL_FAILURE(throughTheTunnel(p));
}

void gardenTony(harness::Player& p) {
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    // One look is enough in this turn: no item has to be used on the trapdoor first.
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("trapdoor"), kTonysTrapdoor)) << p.where();
    ASSERT_NO_FATAL_FAILURE(throughTheTunnel(p));
}

void basementJunior(harness::Player& p) {
    // The slam is only waited for, not tapped: playRun's own first wait covers the passage from it
    // to kCellarFirst.
    ASSERT_TRUE(p.waitForLine(kSlam, 30 * 5)) << p.where();
    ASSERT_NO_FATAL_FAILURE(playRun(p, kCellarFirst, kCellarSecond));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(p.hotspot("key"))) << p.where();
    // The look at the key was not dismissed, so the lines it sets off are still there for this run
    // to tap.
    ASSERT_NO_FATAL_FAILURE(playRun(p, kCaughtClang, kCaught));
    ASSERT_TRUE(p.waitForScene(cap0::kHub.name, 30 * 5)) << p.where();
}

void basementTony(harness::Player& p) {
    ASSERT_NO_FATAL_FAILURE(playRun(p, kTonyCellar, kTonyCellarLast));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    const double w = engine::contentWidth();
    // The limit is as near to the fifth cage as a walker gets, and the action button pressed there
    // starts the talk that hands over the key.
    ASSERT_TRUE(p.walkTo(cap0::cages::walkersRightLimit(w))) << p.where();
    p.game().advance(2);
    p.pressAction();
    ASSERT_NO_FATAL_FAILURE(playRun(p, kKeyThroughTheBars, kKeyGiven));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.dragItemTo(cap0::kKey.name, p.hotspot("ironDoor"))) << p.where();
    ASSERT_TRUE(p.dismiss(kDoorOpens)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    // Using the key only opens the door. It takes this second visit to go through to the
    // storeroom.
    ASSERT_TRUE(p.look(p.hotspot("ironDoor"))) << p.where();
    ASSERT_TRUE(p.waitForScene(cap0::kStoreroom.name)) << p.where();
}

void basementTommy(harness::Player& p) {
    ASSERT_NO_FATAL_FAILURE(playRun(p, kTommyCellar, kTommyCellarLast));
    ASSERT_TRUE(p.waitForScene(cap0::kStoreroom.name)) << p.where();
}

void basementTimmy(harness::Player& p) {
    ASSERT_NO_FATAL_FAILURE(playRun(p, kTimmyCellar, kTimmyCellarLast));
    ASSERT_TRUE(p.waitForScene(cap0::kStoreroom.name)) << p.where();
}

void basementTogether(harness::Player& p) {
    ASSERT_NO_FATAL_FAILURE(playRun(p, kTogether, kTogetherLast));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    // Right: Timmy and Tommy are caught on the fourth and fifth sevenths; Tony and the boy walk on
    // to the limit.
    p.holdArrow("r");
    p.game().advance(30 * 6);
    p.releaseArrow();
    // Left: Tony on the second seventh, the boy on the first; the five down end it.
    p.holdArrow("l");
    // The arrow stays held until the line shows. kCagesUp comes only with all five cages down: the
    // fifth from the start, two from the walk right and two from this walk left. Reaching it
    // therefore proves that all four were caught.
    ASSERT_TRUE(p.waitForLine(kCagesUp, 30 * 10)) << p.where();
    p.releaseArrow();
    p.tapMessage();
    ASSERT_TRUE(p.waitForScene(cap0::kHub.name, 30 * 5)) << p.where();
}

void storeroomTony(harness::Player& p) {
    ASSERT_NO_FATAL_FAILURE(playRun(p, kStoreroomFirst, kStoreroomFirst));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("archSpot"), kArch)) << p.where();
    ASSERT_NO_FATAL_FAILURE(playRun(p, kPushed, kPushed));
    // A separate run, with its own wait for kCabinetBack, so the two runs need not have adjoining
    // line ids.
    ASSERT_NO_FATAL_FAILURE(playRun(p, kCabinetBack, kTonyThroughLast));
    ASSERT_TRUE(p.waitForScene(cap0::kHub.name)) << p.where();
}

void storeroomTommy(harness::Player& p) {
    ASSERT_NO_FATAL_FAILURE(playRun(p, kTommyStore, kTommyStore));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(p.hotspot("archSpot"))) << p.where();
    ASSERT_NO_FATAL_FAILURE(playRun(p, kTonyBehind, kTommyPushes));
    // Waited for without a tap, like the slam in the basement; the next run then waits for kStuck
    // to follow.
    ASSERT_TRUE(p.waitForLine(kPushing)) << p.where();
    ASSERT_NO_FATAL_FAILURE(playRun(p, kStuck, kTommyStuckLast));
    ASSERT_TRUE(p.waitForScene(cap0::kHub.name)) << p.where();
}

void storeroomTimmy(harness::Player& p) {
    ASSERT_NO_FATAL_FAILURE(playRun(p, kTimmyStore, kFloorThing));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    // The cutters are hidden at first and slide out after the floor line; the look needs them in
    // place.
    p.game().advanceMs(1100);
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("cutters"), kCuttersFound)) << p.where();
    ASSERT_TRUE(p.dragItemTo(cap0::kCutters.name, p.hotspot("chain"))) << p.where();
    ASSERT_NO_FATAL_FAILURE(playRun(p, kChainCut, kThankYou));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(p.hotspot("archSpot"))) << p.where();
    ASSERT_NO_FATAL_FAILURE(playRun(p, kBoyPushes, kOnThree));
    // Back to the basement and not to the hub: the turn is now "Tutti", which basementTogether
    // plays.
    ASSERT_TRUE(p.waitForScene(cap0::kBasement.name, 30 * 5)) << p.where();
}

}  // namespace cap0steps
