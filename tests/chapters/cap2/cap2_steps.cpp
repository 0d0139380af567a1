// The player's steps through chapter 2 (see cap2_steps.h).
#include "tests/chapters/cap2/cap2_steps.h"

#include <cmath>

#include "chapters/cap2/cap2.h"
#include "chapters/cap2/cap2_villaAnacleto.h"
#include "engine/audio_recording.h"
#include "engine/engine.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "shell/startup.h"

namespace cap2steps {

using namespace cap2::lines;

// One reading is injected and the game is then advanced, so the scene has had the chance to handle
// it before the caller checks anything. The z gravity and the 1/30 s interval stay fixed; a longer
// tilt needs repeated calls.
void tilt(harness::Game& g, double xGravity, bool shake) {
    engine::AccelerometerEvent e;
    e.xGravity = xGravity;
    e.zGravity = -0.5;
    e.deltaTime = 1.0 / 30;
    e.isShake = shake;
    g.eng().sensors().inject(e);
    g.advance();
}

// The x gravity of 0.1 is almost level, so it is the flag, not the tilt, that makes this reading a
// shake.
void shake(harness::Game& g) { tilt(g, 0.1, true); }

// Writes the probe's result straight into the global tester, without any reading being injected.
void setAccelerometer(bool present) { game::accelerometerTester.hasAccelerometer = present; }

// Pass the bare name: "drip" is compared with "sound/drip.wav". The count covers all the plays
// recorded so far, so to test a single action compare the values before and after it. Without a
// recording audio backend the result is 0, which looks the same as a sound that never played.
int timesPlayed(harness::Game& g, const std::string& sound) {
    auto* audio = dynamic_cast<engine::RecordingAudio*>(&g.eng().audio());
    if (!audio) return 0;
    int n = 0;
    for (const auto& r : audio->recordsOf("play"))
        if (r.sound == "sound/" + sound + ".wav") ++n;
    return n;
}

// ---- The forest and the entrance -------------------------------------------------------------------

void playTitleCard(harness::Player& p) {
    // The step does not open the title card itself: the caller must already be there.
    ASSERT_EQ(p.game().currentScene(), cap2::kTitleCard);
    // Limits are counted in frames, 30 to the second: 30 * 8 allows 8 s for a card that stays 7 s.
    ASSERT_TRUE(p.waitForScene(cap2::kForest, 30 * 8)) << p.where();
    ASSERT_TRUE(p.waitForLine(kMonologueFirst)) << p.where();
}

// Both ways of starting the quake meet at kAfterTheQuake, and the rest of the scene is played the
// same. Shaking skips the wait for the muttering; the default way has to sit through it, since
// only the tap on its last line sets off the quake.
void playForest(harness::Player& p, bool byShaking) {
    if (byShaking) {
        shake(p.game());
    } else {
        // One line every 5 s: the last one comes 75 s in, and its tap shakes the ground.
        ASSERT_TRUE(p.waitForLine(kMonologueLast, 30 * 90)) << p.where();
        p.tapMessage();
    }
    ASSERT_TRUE(p.waitForLine(kAfterTheQuake, 30 * 8)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kTrapdoor, 30 * 10)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kForestLast)) << p.where();
    ASSERT_TRUE(p.dismiss(kForestLast)) << p.where();  // down the trapdoor
    ASSERT_TRUE(p.waitForScene(cap2::kLabyrinthEntrance, 30 * 4)) << p.where();
}

// The line is a parameter because the entrance greets the detective differently when he comes from
// the tunnel (kTunnelArrival) and when he got lost (kBackAtTheEntrance). Passing the wrong one
// fails the dismissal.
void startAtTheEntrance(harness::Player& p, int line) {
    ASSERT_TRUE(p.dismiss(line)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
}

void enterTheLabyrinth(harness::Player& p) {
    // No line id is given: the arch answers with a change of scene, not with a comment.
    ASSERT_TRUE(p.look(p.hotspot("entranceArch"))) << p.where();
    ASSERT_TRUE(p.waitForScene(cap2::kLabyrinth, 30 * 2)) << p.where();
}

// A fatal gtest assertion returns only from the function it stands in. Without the wrapper around
// each call, a failed step would let the next one run on in the wrong scene and hide the first
// error.
void playOpening(harness::Player& p) {
    ASSERT_NO_FATAL_FAILURE(playTitleCard(p));
    ASSERT_NO_FATAL_FAILURE(playForest(p));
    ASSERT_NO_FATAL_FAILURE(startAtTheEntrance(p, kTunnelArrival));
    ASSERT_NO_FATAL_FAILURE(enterTheLabyrinth(p));
}

// ---- The labyrinth ---------------------------------------------------------------------------------

void chooseArch(harness::Player& p, cap2::Arch a) {
    // Both tables are indexed by the numeric value of Arch, so their order has to stay in step
    // with the enum: left 0, centre 1, right 2.
    static const char* const kNames[] = {"archLeft", "archCentre", "archRight"};
    static const int kComments[] = {kLeftArch, kCentreArch, kRightArch};
    const int i = static_cast<int>(a);
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(p.hotspot(kNames[i]), kComments[i])) << p.where();
    p.tapMessage();
}

void followTheSolution(harness::Player& p, size_t from) {
    for (size_t k = from; k < cap2::kLabyrinthSolution.size(); ++k) {
        // Adds the arch's number, counted from 1, to a failure message: k = 0 is reported as "arch
        // 1". Without it, all the arches would fail at the same place in chooseArch.
        SCOPED_TRACE("arch " + std::to_string(k + 1));
        ASSERT_NO_FATAL_FAILURE(chooseArch(p, cap2::kLabyrinthSolution[k]));
        // Gives the game up to 10 frames to react to the choice, by a line on the board or by
        // stopping the hero. Otherwise the next wait could succeed at once on the walking state
        // left from before the choice. The result is ignored on purpose: no reaction within that
        // time is not an error here.
        ASSERT_TRUE(p.game().runUntil([] { return storyboard::narrationOn || walker::canWalk == false; }, 10));
        ASSERT_TRUE(p.waitUntilWalking(30 * 4)) << p.where();
    }
}

void climbTheLadder(harness::Player& p) {
    ASSERT_TRUE(p.look(p.hotspot("labyrinthLadder"), kLadderUp)) << p.where();
    p.tapMessage();
    ASSERT_TRUE(p.waitForScene(cap2::kGarden, 30 * 2)) << p.where();
}

// The position is read again on every try, so the hero follows a target that moves. The result of
// walkTo is not checked, because the target may have left the spot meanwhile; what counts is that
// the game's focus ends on this hotspot, within 20 tries. With an id, the comment is left on the
// board and the caller has to tap it away.
void reach(harness::Player& p, const std::string& hotspotName, int id) {
    harness::Game& g = p.game();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    util::HotspotPtr spot = p.hotspot(hotspotName);
    ASSERT_TRUE(spot && spot->x()) << "no " << hotspotName;
    for (int tries = 0; tries < 20 && storyboard::focusedItem != spot; ++tries) {
        p.walkTo(*spot->x(), 2);
        g.advance();
    }
    ASSERT_EQ(storyboard::focusedItem, spot) << p.where();
    p.pressAction();
    if (id > 0) {
        ASSERT_TRUE(p.waitForLine(id)) << p.where();
    }
}

// Takes a position, not a hotspot: callers pass 20 for the left edge and the content width less 20
// for the right one. Whatever has the focus there is pressed. If the scene is not registered, the
// step ends after the press without waiting, so success alone does not prove that the scene
// changed.
void goThrough(harness::Player& p, double x, const std::string& scene) {
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    // The edges lie at the walking bounds: the hero stops a step short of them, within reach.
    ASSERT_TRUE(p.walkTo(x, 9)) << p.where();
    // One more advance after the walk, so that the focus is read for the place where the hero
    // stopped.
    p.game().advance();
    ASSERT_TRUE(storyboard::focusedItem) << p.where();
    p.pressAction();
    if (engine::scenes().isRegistered(scene)) {
        ASSERT_TRUE(p.waitForScene(scene, 10)) << p.where();
    }
}

// The mistake at the first arch is part of the route: the snake is picked up on the second visit
// to the entrance. The opening line is dismissed only on the first entry; on the second the step
// just waits for the hero to walk.
void playLabyrinthWithTheSnake(harness::Player& p) {
    harness::Game& g = p.game();
    ASSERT_TRUE(p.dismiss(kLabyrinthOpening)) << p.where();
    // Lost at the first arch: back at the entrance, by its arch.
    ASSERT_NO_FATAL_FAILURE(chooseArch(p, cap2::Arch::Centre));
    ASSERT_TRUE(p.waitForScene(cap2::kLabyrinthEntrance, 30 * 2)) << p.where();
    ASSERT_NO_FATAL_FAILURE(startAtTheEntrance(p, kBackAtTheEntrance));
    ASSERT_NO_FATAL_FAILURE(reach(p, "snake", kSnakeInPocket));
    p.tapMessage();
    ASSERT_NO_FATAL_FAILURE(enterTheLabyrinth(p));
    // The snake on the mouse: the chase shows the way.
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.dragItemTo(cap2::kSnake.name, p.hotspot("mouse"))) << p.where();
    ASSERT_TRUE(p.dismiss(kSnakeOnTheMouse)) << p.where();
    g.advanceMs(1000);
    // Starts from arch 0 again, because the wrong choice threw the detective out and the labyrinth
    // was entered anew.
    ASSERT_NO_FATAL_FAILURE(followTheSolution(p));
    ASSERT_NO_FATAL_FAILURE(climbTheLadder(p));
}

// ---- The villa ---------------------------------------------------------------------------------------

void arriveInTheGarden(harness::Player& p) {
    ASSERT_TRUE(p.dismiss(kOutOfTheStatue)) << p.where();
    ASSERT_TRUE(p.waitForLine(kStatueOpens)) << p.where();
    // Out of the statue and down on the path before the line is put away.
    ASSERT_TRUE(p.game().runUntil([] { return !storyboard::narrationOn; }, 30 * 2)) << p.where();
    ASSERT_TRUE(p.dismiss(kStatueOpens)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
}

void lookAtTheHorse(harness::Player& p) {
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(p.hotspot("horse"), kClosedHorse)) << p.where();
    p.tapMessage();
    // The left edge of the glasshouse leads to the corridor; its right edge leads to the garden.
    ASSERT_NO_FATAL_FAILURE(goThrough(p, 20, cap2::kEastCorridor));
}

void takeThePaintingAndTheBucket(harness::Player& p) {
    const double w = engine::contentWidth();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("painting1"), kPaintingToTake)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    // The painting is taken before the bucket, and the first-half walkthrough checks the pockets
    // in that order.
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("bucket"), kBucketOnTable)) << p.where();
    // The garden and the glasshouse join at the right edge of both, so the hero crosses at w - 20
    // in either direction.
    ASSERT_NO_FATAL_FAILURE(goThrough(p, w - 20, cap2::kGlasshouse));
    ASSERT_NO_FATAL_FAILURE(goThrough(p, w - 20, cap2::kGarden));
}

// Each find opens the next: the tooth goes into the horse, which drops the false teeth, and those
// go into the goat's head, which becomes the way into the first room. The steps cannot change
// places.
void openTheWayToTheFirstRoom(harness::Player& p) {
    harness::Game& g = p.game();
    const double w = engine::contentWidth();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("statue"), kLooseTooth)) << p.where();
    ASSERT_NO_FATAL_FAILURE(goThrough(p, w - 20, cap2::kGlasshouse));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.dragItemTo(cap2::kTooth.name, p.hotspot("horse"))) << p.where();
    ASSERT_TRUE(p.dismiss(kToothIn)) << p.where();
    g.advanceMs(500);  // the false teeth fall
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("falseTeeth"), kFalseTeethOnFloor)) << p.where();
    ASSERT_NO_FATAL_FAILURE(goThrough(p, 20, cap2::kEastCorridor));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.dragItemTo(cap2::kFalseTeeth.name, p.hotspot("goatHead"))) << p.where();
    g.advanceMs(1100);  // the jaws open
    // The open jaws lead straight into the room, so no comment is expected.
    ASSERT_TRUE(p.look(p.hotspot("goatHead"))) << p.where();
    ASSERT_TRUE(p.waitForScene(cap2::kFirstRoom, 10)) << p.where();
}

void hangTheFirstPainting(harness::Player& p) {
    harness::Game& g = p.game();
    const double w = engine::contentWidth();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.dragItemTo(cap2::kPainting1.name, p.hotspot("place1"))) << p.where();
    // The drop brings no line to wait for, so the step lets time pass: 1 s for the check, as in
    // hangTheSecondPainting, and 100 ms to spare.
    g.advanceMs(1100);
    ASSERT_NO_FATAL_FAILURE(goThrough(p, 20, cap2::kEastCorridor));
    ASSERT_NO_FATAL_FAILURE(goThrough(p, w - 20, cap2::kGlasshouse));
    ASSERT_NO_FATAL_FAILURE(goThrough(p, w - 20, cap2::kGarden));
    ASSERT_NO_FATAL_FAILURE(goThrough(p, 20, cap2::kStoreRoom));
}

// ---- The store side ------------------------------------------------------------------------------------

namespace {

// Drags the item onto the hotspot and waits for the reply, then taps it away.
void dropAndDismiss(harness::Player& p, const play::Item& item, const std::string& target, int reply) {
    // Only for drops that are answered with a line. Drops without one, such as the paintings and
    // the mosaic piece, use dragItemTo and a timed wait. The messages name the item and its
    // target, since several steps share this helper.
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.dragItemTo(item.name, p.hotspot(target))) << item.name << " on " << target << ": " << p.where();
    ASSERT_TRUE(p.dismiss(reply)) << item.name << " on " << target << ": " << p.where();
}

// Through the skull door, from the store room into the second room.
void throughTheSkullDoor(harness::Player& p) {
    // The door must already have been opened with the skull key, as openTheSkullDoor does before
    // its own first passage.
    ASSERT_NO_FATAL_FAILURE(reach(p, "skullDoor"));
    ASSERT_TRUE(p.waitForScene(cap2::kSecondRoom, 10)) << p.where();
}

}  // namespace

void takeThePaintingAndFillTheBucket(harness::Player& p) {
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("painting2"), kPaintingToTake)) << p.where();
    // Needs the empty bucket from the corridor. Filling it replaces kBucket with kFullBucket, the
    // item giveTheBucket drags.
    ASSERT_NO_FATAL_FAILURE(dropAndDismiss(p, cap2::kBucket, "drip", kBucketFilled));
}

void hangTheSecondPainting(harness::Player& p) {
    harness::Game& g = p.game();
    const double w = engine::contentWidth();
    ASSERT_NO_FATAL_FAILURE(goThrough(p, w - 20, cap2::kGarden));
    ASSERT_NO_FATAL_FAILURE(goThrough(p, w - 20, cap2::kGlasshouse));
    ASSERT_NO_FATAL_FAILURE(goThrough(p, 20, cap2::kEastCorridor));
    // The jaws were opened in openTheWayToTheFirstRoom, so standing at the goat's head and
    // pressing is enough this time.
    ASSERT_NO_FATAL_FAILURE(reach(p, "goatHead"));
    ASSERT_TRUE(p.waitForScene(cap2::kFirstRoom, 10)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.dragItemTo(cap2::kPainting2.name, p.hotspot("place2"))) << p.where();
    // 3100 ms in all. The mosaic piece is looked at only after the slide has ended.
    g.advanceMs(1000 + 2000 + 100);  // the check, then the middle painting slides up
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("mosaicPiece"), kPiece)) << p.where();
    ASSERT_NO_FATAL_FAILURE(goThrough(p, 20, cap2::kEastCorridor));
    ASSERT_NO_FATAL_FAILURE(goThrough(p, w - 20, cap2::kGlasshouse));
    ASSERT_NO_FATAL_FAILURE(goThrough(p, w - 20, cap2::kGarden));
}

// Starts in the garden, where hangTheSecondPainting ends. The step never tilts the device, so it
// relies on setAccelerometer(false) having been called before.
void openTheSkullDoor(harness::Player& p) {
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.dragItemTo(cap2::kMosaicPiece.name, p.hotspot("mosaic"))) << p.where();
    p.game().advanceMs(600);
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("mosaic"), kMosaicKey)) << p.where();
    ASSERT_NO_FATAL_FAILURE(goThrough(p, 20, cap2::kStoreRoom));
    ASSERT_NO_FATAL_FAILURE(dropAndDismiss(p, cap2::kSkullKey, "skullDoor", kSkullKeyTurned));
    ASSERT_NO_FATAL_FAILURE(throughTheSkullDoor(p));
}

// The first of three drinks. The bucket and the mouthful each get a reply but do not clear the
// way; only the amphora in quenchTheFigure does.
void giveTheBucket(harness::Player& p) {
    ASSERT_NO_FATAL_FAILURE(dropAndDismiss(p, cap2::kFullBucket, "thirstyFigure", kBucketGiven));
    ASSERT_NO_FATAL_FAILURE(goThrough(p, 20, cap2::kStoreRoom));
}

void drinkAndSpit(harness::Player& p) {
    ASSERT_NO_FATAL_FAILURE(reach(p, "drip", kDrip));
    // This tap puts away the remark about the drip and brings up kDrink; dismissing that leaves
    // the mouthful to be dragged in the next room.
    p.tapMessage();
    ASSERT_TRUE(p.dismiss(kDrink)) << p.where();
    ASSERT_NO_FATAL_FAILURE(throughTheSkullDoor(p));
    ASSERT_NO_FATAL_FAILURE(dropAndDismiss(p, cap2::kMouthful, "thirstyFigure", kMouthfulGiven));
    ASSERT_NO_FATAL_FAILURE(goThrough(p, 20, cap2::kStoreRoom));
    ASSERT_NO_FATAL_FAILURE(goThrough(p, engine::contentWidth() - 20, cap2::kGarden));
}

void quenchTheFigure(harness::Player& p) {
    harness::Game& g = p.game();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("fountain"), kFountain)) << p.where();
    ASSERT_NO_FATAL_FAILURE(goThrough(p, 20, cap2::kStoreRoom));
    ASSERT_NO_FATAL_FAILURE(dropAndDismiss(p, cap2::kAmphora, "drip", kAmphoraFilled));
    ASSERT_NO_FATAL_FAILURE(throughTheSkullDoor(p));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.dragItemTo(cap2::kFullAmphora.name, p.hotspot("thirstyFigure"))) << p.where();
    ASSERT_TRUE(p.waitForLine(kFigureDrinks, 30 * 6)) << p.where();
    // The line stays on the board while the figure moves; the door behind it is tried only
    // afterwards.
    g.advanceMs(3000);  // the figure's grinding step aside
    ASSERT_TRUE(p.dismiss(kFigureDrinks)) << p.where();
    ASSERT_NO_FATAL_FAILURE(reach(p, "doorToAnacleto"));
    ASSERT_TRUE(p.waitForScene(cap2::kAnacletoRoom, 10)) << p.where();
}

// ---- Anacleto's room and the end ------------------------------------------------------------------------

void dropTheWardrobeOnAnacleto(harness::Player& p) {
    // The wardrobe is part of the room and not an item in the pockets, so dragItemTo does not
    // serve and the finger is played as raw touches.
    harness::Game& g = p.game();
    auto* room = play::currentRoomAs<cap2::AnacletoRoom>();
    ASSERT_TRUE(room);
    // Checked, not waited for: the caller must first let the opening run until the wardrobe can be
    // moved.
    ASSERT_TRUE(room->wardrobeDraggable()) << p.where();
    auto wardrobe = room->wardrobe();
    // The start is copied before the touch, so the path does not depend on the wardrobe, which
    // moves under the finger.
    const double x0 = wardrobe->x, y0 = wardrobe->y, x1 = room->anacleto()->x + 10;
    g.touch(engine::TouchPhase::Began, x0, y0);
    g.advance();
    // Ten equal moves with an advance after each, so the game sees a drag and not a jump. From x0
    // = 100 to x1 = 300 the finger passes 120, 140 and so on up to 300, held 40 above its start
    // throughout.
    for (int i = 1; i <= 10; ++i) {
        g.touch(engine::TouchPhase::Moved, x0 + (x1 - x0) * i / 10, y0 - 40);
        g.advance();
    }
    g.touch(engine::TouchPhase::Ended, x1, y0 - 40);
    g.advance();
    // The fall may already be registered on release; if not, it gets 2 s.
    ASSERT_TRUE(room->fallen() || g.runUntil([room] { return room->fallen(); }, 30 * 2)) << p.where();
}

void playAnacletoRoom(harness::Player& p) {
    ASSERT_TRUE(p.waitForLine(kAnacletoFirst)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kAnacletoLast)) << p.where();
    p.tapMessage();  // the recipe, the candles going out
    // Time for the recipe and the candles, after which dropTheWardrobeOnAnacleto demands a
    // wardrobe that can be dragged.
    p.game().advanceMs(3000);
    ASSERT_NO_FATAL_FAILURE(dropTheWardrobeOnAnacleto(p));
    ASSERT_TRUE(p.dismiss(kWardrobeFalls)) << p.where();
    // The demon (3 + 2 s), the dark and the light again (3 + 1.5 s).
    ASSERT_TRUE(p.waitForLine(kDetectiveArrives, 30 * 12)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kDetectiveLooksRound)) << p.where();
    p.tapMessage();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("book"), kBook)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(80, kWardrobePlace)) << p.where();
    p.tapMessage();
    ASSERT_TRUE(p.waitForScene(cap2::kEnd, 30 * 4)) << p.where();
}

void playEndScene(harness::Player& p) {
    ASSERT_TRUE(p.waitForLine(kEndFirst)) << p.where();
    // Stops at the last line of the office, the id just before kMetro, so that the next tap is the
    // one that starts the fade. This relies on the two ids being consecutive.
    ASSERT_TRUE(p.tapUntilLine(kMetro - 1)) << p.where();
    p.tapMessage();
    p.game().advanceMs(1500);  // the office fades out
    ASSERT_TRUE(p.tapUntilLine(kEndLast, 30 * 60)) << p.where();
    p.tapMessage();
    ASSERT_TRUE(p.waitForScene(cap2::kNextChapter, 30)) << p.where();
}

}  // namespace cap2steps
