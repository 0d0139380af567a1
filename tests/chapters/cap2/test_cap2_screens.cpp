// A screenshot tour of chapter 2, for people to look at: the walkthrough's steps with a picture of
// every room once it has settled, of every line the first time it is whole, of the pockets, and of
// the moments between (the quake, the chase, the jump out of the statue, the turned mosaic, the
// raised painting; the drip, the figure stepping aside, the candles, the recipe, the wardrobe in
// the air, the demon, the metro, the newspapers). shots.txt beside the pictures names each one's
// line.
//
// It is slow and writes files, so it runs only on demand:
//     BRINDLEMOOR_SCREENS=/tmp/shots ctest --test-dir build -R Cap2Screens --output-on-failure
// (tests/harness/tour_camera.h says how to choose the screen and the language.)
#include <gtest/gtest.h>

#include <string>

#include "chapters/cap2/cap2.h"
#include "chapters/cap2/cap2_villaAnacleto.h"
#include "engine/engine.h"
#include "play/inventario.h"
#include "play/storyboard.h"
#include "tests/chapters/cap2/cap2_steps.h"
#include "tests/harness/tour_camera.h"

namespace {

using harness::tour::Camera;

// Plays chapter 2 through in two long runs and photographs it on the way. Both tests share the
// helper that pictures the pockets, and both drive the game with the chapter's step helpers, so
// each step depends on what the one before it left in the pockets and the saved variables. The
// halves do not depend on each other: the second sets up its own starting state. Fixed waits
// between steps choose the moment of a picture; waits for a line, a scene or the walk keep the
// route in step with the game.
class Cap2Screens : public cap2steps::Chapter2Test {
protected:
    // The screen options go in through the constructor because the base is built before SetUp
    // runs.
    Cap2Screens() : RoomTest(harness::tour::deviceOptions()) {}
    void SetUp() override {
        // A skip raised in SetUp keeps gtest from running the test body, so no step is played and
        // no camera is made.
        BRINDLEMOOR_SKIP_UNLESS_TOUR();
    }
    // Needs the hero free to walk, so a line still on the board must be put away first. Callers
    // wrap it in ASSERT_NO_FATAL_FAILURE because a failed ASSERT in here leaves only this helper,
    // not the test.
    void pockets(Camera& cam) {
        ASSERT_TRUE(p.waitUntilWalking()) << p.where();
        ASSERT_TRUE(p.openInventory());
        g.advance(5);
        cam.shot("pockets");
        p.openInventory();
        g.advance(5);
    }
};

// Runs from the title card to the mosaic key in one unbroken game, then enters the garden afresh
// for the broken fountain.
TEST_F(Cap2Screens, TheFirstHalfAsThePlayerSeesIt) {
    using namespace cap2::lines;
    Camera cam(g, p, "cap2", Camera::Lines::Each);
    // The mosaic further down is turned by tilting, so the accelerometer has to be on. It is
    // switched off again at the end of the test.
    cap2steps::setAccelerometer(true);
    ASSERT_TRUE(g.gotoScene("cap2"));
    g.advance();
    // The colour is fully in after about 3.1 s and the forest opens at 7 s, so 3.5 s falls between
    // the two.
    g.advanceMs(3500);
    cam.shot("titleCardColoured");
    ASSERT_NO_FATAL_FAILURE(cap2steps::playTitleCard(p));
    // Waits are counted in frames, thirty to the second: 30 * 90 allows 90 s, and the last line
    // comes about 75 s in.
    ASSERT_TRUE(p.waitForLine(kMonologueLast, 30 * 90)) << p.where();
    p.tapMessage();
    g.advanceMs(3000);
    cam.shot("quake");
    g.advanceMs(3200);
    cam.shot("anacletoDrags");
    ASSERT_TRUE(p.tapUntilLine(kForestLast, 30 * 20)) << p.where();
    p.tapMessage();
    ASSERT_TRUE(p.waitForScene(cap2::kLabyrinthEntrance, 30 * 4)) << p.where();
    ASSERT_NO_FATAL_FAILURE(cap2steps::startAtTheEntrance(p, kTunnelArrival));
    ASSERT_NO_FATAL_FAILURE(cap2steps::enterTheLabyrinth(p));
    ASSERT_TRUE(p.dismiss(kLabyrinthOpening)) << p.where();
    // The error is deliberate: the snake cannot be taken until at least one has been made.
    ASSERT_NO_FATAL_FAILURE(cap2steps::chooseArch(p, cap2::Arch::Right));  // wrong
    ASSERT_TRUE(p.waitForScene(cap2::kLabyrinthEntrance, 30 * 2)) << p.where();
    ASSERT_NO_FATAL_FAILURE(cap2steps::startAtTheEntrance(p, kBackAtTheEntrance));
    ASSERT_NO_FATAL_FAILURE(cap2steps::reach(p, "snake", kSnakeInPocket));
    p.tapMessage();
    ASSERT_NO_FATAL_FAILURE(pockets(cam));
    ASSERT_NO_FATAL_FAILURE(cap2steps::enterTheLabyrinth(p));
    // The opening line shows only on the first visit, so this time there is nothing to dismiss.
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.dragItemTo(cap2::kSnake.name, p.hotspot("mouse"))) << p.where();
    // Early enough to catch the two still running.
    g.advanceMs(1200);
    cam.shot("chase");
    ASSERT_TRUE(p.dismiss(kSnakeOnTheMouse)) << p.where();
    for (size_t k = 0; k < cap2::kLabyrinthSolution.size(); ++k) {
        ASSERT_NO_FATAL_FAILURE(cap2steps::chooseArch(p, cap2::kLabyrinthSolution[k]));
        ASSERT_TRUE(p.waitUntilWalking(30 * 4)) << p.where();
        // The background flips at every right arch, so stretch1 shows it mirrored, while stretch4
        // and stretch6, after an even number of flips, show it the usual way round.
        if (k == 0 || k == 3 || k == 5) cam.shot("stretch" + std::to_string(k + 1));
    }
    ASSERT_NO_FATAL_FAILURE(cap2steps::climbTheLadder(p));
    ASSERT_TRUE(p.dismiss(kOutOfTheStatue)) << p.where();
    // Putting the line away starts the jump, and 650 ms lands in the middle of it. Narration stays
    // on until it is over, hence the wait before the next line is dismissed.
    g.advanceMs(650);
    cam.shot("jump");
    ASSERT_TRUE(p.game().runUntil([] { return !storyboard::narrationOn; }, 30 * 2));
    ASSERT_TRUE(p.dismiss(kStatueOpens)) << p.where();
    ASSERT_NO_FATAL_FAILURE(cap2steps::goThrough(p, engine::contentWidth() - 20, cap2::kGlasshouse));
    ASSERT_NO_FATAL_FAILURE(cap2steps::lookAtTheHorse(p));
    ASSERT_NO_FATAL_FAILURE(cap2steps::takeThePaintingAndTheBucket(p));
    ASSERT_NO_FATAL_FAILURE(cap2steps::openTheWayToTheFirstRoom(p));
    // Both paintings up (the second from the store room): the middle one slides off the piece.
    inventario::addItem(cap2::kPainting2.record(), true);
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.dragItemTo(cap2::kPainting1.name, p.hotspot("place1"))) << p.where();
    g.advanceMs(1100);
    ASSERT_TRUE(p.dragItemTo(cap2::kPainting2.name, p.hotspot("place2"))) << p.where();
    g.advanceMs(3200);
    cam.shot("pieceUncovered");
    // This look also puts the piece in the pockets, and the mosaic in the garden needs it there.
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("mosaicPiece"), kPiece)) << p.where();
    ASSERT_NO_FATAL_FAILURE(pockets(cam));
    ASSERT_NO_FATAL_FAILURE(cap2steps::goThrough(p, 20, cap2::kEastCorridor));
    ASSERT_NO_FATAL_FAILURE(cap2steps::goThrough(p, engine::contentWidth() - 20, cap2::kGlasshouse));
    ASSERT_NO_FATAL_FAILURE(cap2steps::goThrough(p, engine::contentWidth() - 20, cap2::kGarden));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.dragItemTo(cap2::kMosaicPiece.name, p.hotspot("mosaic"))) << p.where();
    ASSERT_TRUE(p.dismiss(kMosaicUpsideDown)) << p.where();
    // A swing from one side to the other, -0.6 to 0.6, turns the piece that was set in upside
    // down.
    cap2steps::tilt(g, -0.6);
    cap2steps::tilt(g, 0.6);
    ASSERT_TRUE(p.dismiss(kMosaicTurned)) << p.where();
    cam.shot("mosaicTurned");
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("mosaic"), kMosaicKey)) << p.where();
    ASSERT_NO_FATAL_FAILURE(pockets(cam));
    // The fountain, as it is once the second room's figure has had its mouthful.
    ASSERT_NO_FATAL_FAILURE(enter(cap2::kGarden, cap2::kStoreRoom, {{"sputato", true}}));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("fountain"), kFountain)) << p.where();
    g.advanceMs(1500);
    cam.shot("fountainBroken");
    cap2steps::setAccelerometer(false);
    // ADD_FAILURE does not stop the test, so one run names every missing asset.
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
}

// Follows a chain of exchanges to Anacleto's room: the filled bucket earns the right to drink, the
// mouthful breaks the fountain, the fountain gives the amphora, and the full amphora moves the
// figure from the door.
TEST_F(Cap2Screens, TheSecondHalfAsThePlayerSeesIt) {
    using namespace cap2::lines;
    Camera cam(g, p, "cap2b", Camera::Lines::Each);
    // Set here as well, so that this half does not rely on the first having reached its end.
    cap2steps::setAccelerometer(false);
    // As the first half leaves the garden: painting 1 hung, the goat open, the bucket in the pockets.
    inventario::addItem(cap2::kBucket.record(), true);
    // The variables only record what has happened. An item still to be used must be in the pockets
    // too, which is why the bucket is added separately.
    ASSERT_NO_FATAL_FAILURE(enter(cap2::kStoreRoom, cap2::kGarden,
                                  {{"cavalloVisited", true}, {"denteTaken", true}, {"cavalloOpened", true},
                                   {"dentieraTaken", true}, {"dentieraAttached", true}, {"quadro1Taken", true},
                                   {"secchioTaken", true}, {"quadro1InPosition", true}}));
    ASSERT_NO_FATAL_FAILURE(cap2steps::takeThePaintingAndFillTheBucket(p));
    ASSERT_NO_FATAL_FAILURE(pockets(cam));
    g.advanceMs(500);
    cam.shot("dripFalling");
    ASSERT_NO_FATAL_FAILURE(cap2steps::hangTheSecondPainting(p));
    ASSERT_NO_FATAL_FAILURE(cap2steps::openTheSkullDoor(p));
    ASSERT_NO_FATAL_FAILURE(cap2steps::giveTheBucket(p));
    // Checked first because without this flag the drip would not lead on to the drink, and there
    // would be no mouthful to carry.
    ASSERT_TRUE(cap2::kCanDrink.isSet());
    ASSERT_NO_FATAL_FAILURE(cap2steps::reach(p, "drip", kDrip));
    p.tapMessage();
    ASSERT_TRUE(p.dismiss(kDrink)) << p.where();
    ASSERT_NO_FATAL_FAILURE(pockets(cam));
    ASSERT_TRUE(p.look(p.hotspot("painting2"))) << p.where();
    g.advanceMs(1500);
    cam.shot("mumble");
    p.tapMessage();
    ASSERT_NO_FATAL_FAILURE(cap2steps::reach(p, "skullDoor"));
    ASSERT_TRUE(p.waitForScene(cap2::kSecondRoom, 10)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.dragItemTo(cap2::kMouthful.name, p.hotspot("thirstyFigure"))) << p.where();
    ASSERT_TRUE(p.dismiss(kMouthfulGiven)) << p.where();
    ASSERT_NO_FATAL_FAILURE(cap2steps::goThrough(p, 20, cap2::kStoreRoom));
    ASSERT_NO_FATAL_FAILURE(cap2steps::goThrough(p, engine::contentWidth() - 20, cap2::kGarden));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    // The amphora comes from the fountain, and only after the mouthful has been given; hence the
    // walk out to the garden and back.
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("fountain"), kFountain)) << p.where();
    ASSERT_NO_FATAL_FAILURE(cap2steps::goThrough(p, 20, cap2::kStoreRoom));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.dragItemTo(cap2::kAmphora.name, p.hotspot("drip"))) << p.where();
    ASSERT_TRUE(p.dismiss(kAmphoraFilled)) << p.where();
    ASSERT_NO_FATAL_FAILURE(pockets(cam));
    ASSERT_NO_FATAL_FAILURE(cap2steps::reach(p, "skullDoor"));
    ASSERT_TRUE(p.waitForScene(cap2::kSecondRoom, 10)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.dragItemTo(cap2::kFullAmphora.name, p.hotspot("thirstyFigure"))) << p.where();
    // The figure is caught moving at 3.5 s and the door open at 5.5 s, both before the line is
    // dismissed.
    g.advanceMs(3500);
    cam.shot("figureSteppingAside");
    g.advanceMs(2000);
    cam.shot("doorOpen");
    ASSERT_TRUE(p.dismiss(kFigureDrinks)) << p.where();
    ASSERT_NO_FATAL_FAILURE(cap2steps::reach(p, "doorToAnacleto"));
    ASSERT_TRUE(p.waitForScene(cap2::kAnacletoRoom, 10)) << p.where();
    // Anacleto's room, a picture at each turn.
    ASSERT_TRUE(p.waitForLine(kAnacletoFirst)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kAnacletoLast)) << p.where();
    p.tapMessage();
    g.advanceMs(300);
    cam.shot("candlesGoingOut");
    g.advanceMs(5000);
    cam.shot("recipe");
    auto* room = play::currentRoomAs<cap2::AnacletoRoom>();
    ASSERT_TRUE(room);
    auto wardrobe = room->wardrobe();
    // The start is copied because the wardrobe moves with the finger. Each target is reckoned from
    // it: the third step is x0 + 30, the tenth x0 + 100, all 40 above y0.
    const double x0 = wardrobe->x, y0 = wardrobe->y;
    g.touch(engine::TouchPhase::Began, x0, y0);
    g.advance();
    for (int i = 1; i <= 10; ++i) {
        g.touch(engine::TouchPhase::Moved, x0 + 100.0 * i / 10, y0 - 40);
        // One frame per step, so the game sees a drag and not a single leap.
        g.advance();
    }
    cam.shot("wardrobeOverAnacleto");
    // Let go at the last point of the drag, over Anacleto, which brings the wardrobe down.
    g.touch(engine::TouchPhase::Ended, x0 + 100, y0 - 40);
    g.advance();
    ASSERT_TRUE(p.waitForLine(kWardrobeFalls, 30 * 2)) << p.where();
    g.advanceMs(1000);
    cam.shot("demonRising");
    g.advanceMs(3000);
    cam.shot("demonShrinking");
    // The demon's pictures come first, since this tap moves the scene on into the dark.
    p.tapMessage();
    g.advanceMs(2500);
    cam.shot("dark");
    ASSERT_TRUE(p.waitForLine(kDetectiveArrives, 30 * 12)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kDetectiveLooksRound)) << p.where();
    p.tapMessage();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("starPicture"), kStarPicture)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("anacleto"), kAnacletoLies)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("book"), kBook)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    // The wardrobe's place is looked at by its x. It is left till last because the tap on its line
    // ends the room.
    ASSERT_TRUE(p.look(80, kWardrobePlace)) << p.where();
    p.tapMessage();
    ASSERT_TRUE(p.waitForScene(cap2::kEnd, 30 * 4)) << p.where();
    // The end: every line gets its picture; a few more on the way.
    ASSERT_TRUE(p.waitForLine(kEndFirst)) << p.where();
    // Line ids run in sequence, so kMetro - 1 is the last line in the office. Stopping there
    // leaves the change of place to be caught at 1 s and again at 2.2 s.
    ASSERT_TRUE(p.tapUntilLine(kMetro - 1)) << p.where();
    p.tapMessage();
    g.advanceMs(1000);
    cam.shot("officeFading");
    g.advanceMs(1200);
    cam.shot("metroWalk");
    ASSERT_TRUE(p.tapUntilLine(kNewspapers)) << p.where();
    g.advanceMs(1000);
    cam.shot("newspaper");
    ASSERT_TRUE(p.tapUntilLine(kEndLast, 30 * 60)) << p.where();
    g.advanceMs(2000);
    cam.shot("institute");
    p.tapMessage();
    ASSERT_TRUE(p.waitForScene(cap2::kNextChapter, 30)) << p.where();
    g.advanceMs(2000);
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
}

}  // namespace
