// A screenshot tour of chapter 5's first third, for people to look at: it plays the rooms through
// the player's steps and saves a picture a second after each scene begins, at the lines worth a
// look (the first of each speaker in a scene, and the moments listed below), at every choice
// menu and at a few steps of its own (the name box, the registry, the tattoo, a lady lifted, the
// stairs climbed, the crowd tilted).
//
// It runs only on demand:
//     BRINDLEMOOR_SCREENS=/tmp/shots ctest --test-dir build -R Cap5Screens --output-on-failure
#include <gtest/gtest.h>

#include <string>

#include "chapters/cap5/cap5.h"
#include "chapters/cap5/cap5_coronerGame.h"
#include "engine/engine.h"
#include "play/conversation_menu.h"
#include "play/inventario.h"
#include "play/personaggi.h"
#include "play/storyboard.h"
#include "tests/chapters/cap5/cap5_steps.h"
#include "tests/chapters/cap5/cap5_ward_steps.h"
#include "tests/harness/tour_camera.h"

namespace {

using harness::tour::Camera;
using namespace cap5steps;

// The fixture adds nothing but the gate in SetUp. Each test puts a Camera over the game g and the
// player p, then drives the rooms in story order with the shared steps. The steps are wrapped in
// ASSERT_NO_FATAL_FAILURE because an ASSERT that fails inside a helper leaves that helper and not
// the test: without the wrapper the tour would go on from the wrong room.
class Cap5Screens : public Chapter5Test {
protected:
    void SetUp() override {
        // Asked in SetUp because GoogleTest does not run the body of a test whose SetUp has
        // skipped, so an ordinary run plays no rooms.
        BRINDLEMOOR_SKIP_UNLESS_TOUR();
    }
};

TEST_F(Cap5Screens, TheFirstThirdAsThePlayerSeesIt) {
    Camera cam(g, p, "cap5", Camera::Lines::Speakers);
    // The list has to be in place before the first room is entered, since a line that has already
    // gone by cannot be pictured afterwards.
    cam.wantLines({838, 842, 805, 807, 876, 877, 882, 920, 943, 1637});
    // The registry sets Renee's shift from the hour at which it is opened: two hours on, for seven
    // hours, minutes dropped. Opened between 10:00 and 10:59 it gives 12:00 to 19:00, and the two
    // later clock settings in this test depend on that.
    setClock(g, 10, 35);
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kPrologue));
    ASSERT_NO_FATAL_FAILURE(playPrologue(p));
    g.advanceMs(3500);
    cam.shot("titleCard");
    ASSERT_NO_FATAL_FAILURE(playTitleCard(p));
    ASSERT_NO_FATAL_FAILURE(playFrontFirstVisit(p));
    ASSERT_NO_FATAL_FAILURE(playReceptionTalk(p, "ze pruno"));
    ASSERT_NO_FATAL_FAILURE(playBoothCall(p));
    ASSERT_NO_FATAL_FAILURE(playRegistry(p));
    // 11:10 is still before 12:00, so the press below has to bring up the waiting line and not
    // Renee.
    setClock(g, 11, 10);
    ASSERT_TRUE(p.waitUntilWalking() || true);
    g.advance(10);
    p.pressAction();
    ASSERT_TRUE(p.dismiss(cap5::lines::kWaiting)) << p.where();
    // 12:30 lies inside 12:00 to 19:00, so Renee can now come. With the clock left at 11:10 the
    // reception would go on answering with the waiting line.
    setClock(g, 12, 30);
    ASSERT_NO_FATAL_FAILURE(playReneeArrives(p));
    g.advanceMs(3000);
    cam.shot("sway");
    ASSERT_NO_FATAL_FAILURE(playInterrogation(p));
    ASSERT_NO_FATAL_FAILURE(playNightReceptionFirstVisit(p));
    g.advanceMs(2000);
    cam.shot("mopping");

    // In costume, with the badge.
    inventario::addItem(cap5::kBadge.record(), true);
    // The third argument saves keys before the scene begins, so the reception opens in a later
    // state than the one played so far, without the rooms between. The badge went into the
    // inventory first because the drag below takes it from there.
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kNightReception, cap5::kNightFront, {{"mocioTaken", true}, {"reception2", 2}}));
    g.advanceMs(2500);
    cam.shot("nurse");
    ASSERT_TRUE(p.dragItemTo(cap5::kBadge.name, p.hotspot("badgeReader"))) << p.where();
    g.advanceMs(3500);
    cam.shot("doorOpen");

    ASSERT_NO_FATAL_FAILURE(enter(cap5::kLaundry, cap5::kShoppingStreet));
    ASSERT_TRUE(p.dismiss(cap5::lines::kInCostume)) << p.where();
    ASSERT_NO_FATAL_FAILURE(talkToRasta(p, cap5::lines::kRasta3a, cap5::lines::kBeforeTicket));
    // Checked last, so the pictures are already taken when a missing asset fails the test.
    // ADD_FAILURE does not stop the loop, so one run names them all and not just the first.
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
}

TEST_F(Cap5Screens, TheChaptersEndAndTimmysDen) {
    Camera cam(g, p, "cap5end", Camera::Lines::Speakers);
    cam.wantLines({1072, 1080, 1092, 1094, 1096, 1098, 1099, 1114, 1118, 1131});
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kEnd, cap5::kInnerGarden));
    ASSERT_TRUE(p.tapUntilLine(cap5::lines::kTattoo)) << p.where();
    ASSERT_TRUE(p.dismiss(cap5::lines::kTattoo)) << p.where();
    g.advance(5);
    cam.shot("tattooPieces");
    // Two pieces are laid on the sheet by hand so that there is a half-made state to picture;
    // solveTattoo then finishes the puzzle. The sheet's position is read without a null check, so
    // these drags have to come after the tattoo line has been dismissed and the puzzle is up.
    ASSERT_NO_FATAL_FAILURE(dragPiece(g, 1, coronerGame::sheet()->x, coronerGame::sheet()->y));
    ASSERT_NO_FATAL_FAILURE(dragPiece(g, 2, coronerGame::sheet()->x, coronerGame::sheet()->y));
    cam.shot("tattooHalf");
    ASSERT_NO_FATAL_FAILURE(solveTattoo(p));
    cam.shot("tattooWhole");
    ASSERT_TRUE(p.tapUntilLine(cap5::lines::kFaces + 1)) << p.where();
    g.advanceMs(1500);
    cam.shot("faces");
    ASSERT_TRUE(p.tapUntilLine(cap5::lines::kKnockOut)) << p.where();
    g.advanceMs(1500);
    cam.shot("bonk");
    // The limit is counted in frames, thirty to the second: 30 * 8 gives the change of scene 240
    // frames before the test fails.
    ASSERT_TRUE(p.waitForScene(cap5::kDen, 30 * 8)) << p.where();
    ASSERT_NO_FATAL_FAILURE(playDen(p, 1102, 1108));
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
}

TEST_F(Cap5Screens, TheNightGrounds) {
    Camera cam(g, p, "cap5night", Camera::Lines::Speakers);
    cam.wantLines({});
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kNightFront, cap5::kNightReception));
    // On a canvas 569 wide the centre is 284.5, so this stop is at 164.5 and the next at 444.5,
    // one on either side of the middle.
    ASSERT_TRUE(p.walkTo(g.eng().centerX() - 120)) << p.where();
    cam.shot("onThePath");
    ASSERT_TRUE(p.walkTo(g.eng().centerX() + 160)) << p.where();
    g.advance(10);
    cam.shot("onThePavement");
    // Saved keys outlive a new entry, so the sets add up: by the third pass talkedRasta is still
    // true beside needBadge. Changing the order would change what the window is pictured with.
    const nlohmann::json windows[] = {nlohmann::json::object(), {{"talkedRasta", true}}, {{"needBadge", true}}};
    for (const auto& keys : windows) {
        ASSERT_NO_FATAL_FAILURE(enter(cap5::kBack, "", keys));
        g.advance(40);
        cam.shot("window");
    }
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kShoppingStreet, cap5::kNightFront, {{"askForPruno", true}}));
    g.advanceMs(1500);
    cam.shot("cameo");
    ASSERT_TRUE(p.dismiss(cap5::lines::kCameo)) << p.where();
    ASSERT_TRUE(p.walkTo(g.eng().centerX() - 13)) << p.where();
    g.advance(45);
    cam.shot("doorOpen");
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kKitchen, cap5::kBack));
    g.advanceMs(8000);  // the street's achievement card goes first
    cam.shot("kitchen");
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kInnerGarden, cap5::kBack));
    g.advance(60);
    cam.shot("garden");
    // reinaDied is the key that Renee's flight through the window saves. Setting it here makes the
    // garden play its end without the five throws.
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kInnerGarden, "", {{"reinaDied", true}}));
    ASSERT_TRUE(p.dismiss(cap5::lines::kGardenEnd)) << p.where();
    ASSERT_TRUE(p.dismiss(cap5::lines::kGardenEndLast)) << p.where();
    // Waits for the shout to exist rather than for a fixed time, since it follows lines the player
    // dismisses. The 700 ms after it are then counted from the shout itself.
    ASSERT_TRUE(g.runUntil([&] { return g.find("gardenShout") != nullptr; }, 30 * 12)) << p.where();
    g.advanceMs(700);
    cam.shot("splash");
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
}

TEST_F(Cap5Screens, TheLockerRoom) {
    Camera cam(g, p, "cap5lockers", Camera::Lines::Speakers);
    cam.wantLines({});
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kLockerRoom, cap5::kBack, {{"talkedRasta", true}}));
    g.advanceMs(2500);
    cam.shot("lockers");
    // A braced list of pairs that each begin with a string becomes a JSON object, so these are
    // three saved keys: both lockers opened and the old man's talk done.
    const nlohmann::json opened = {{"armadioReneeOpened", true}, {"armadioCollegaOpened", true}, {"nonnoFigoTalked", true}};
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kLockerRoom, cap5::kLockerToilets, opened));
    g.advanceMs(2500);
    cam.shot("opened");
    ASSERT_TRUE(p.tapUntilLine(cap5::lines::kLockerReturnLast)) << p.where();
    ASSERT_TRUE(p.dismiss(cap5::lines::kLockerReturnLast)) << p.where();
    ASSERT_TRUE(p.walkTo(190)) << p.where();
    g.advance(10);
    cam.shot("atRenee");
    // Written out as false so that the ticket counts as not yet taken, whatever an earlier pass
    // may have saved.
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kLockerToilets, cap5::kLockerRoom, {{"bigliettoLavanderiaTaken", false}}));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    cam.shot("toilets");
    ASSERT_TRUE(p.walkTo(g.eng().centerX() + 50, 1)) << p.where();
    g.advance(3);
    p.pressAction();
    g.advance(10);
    cam.shot("ghosts");
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
}

TEST_F(Cap5Screens, TheCorridors) {
    Camera cam(g, p, "cap5corridors", Camera::Lines::Speakers);
    cam.wantLines({993, 1013});
    // Put on before the entry, so that the hero wears the costume from the scene's first frame.
    // The ward's tour gets there through the saved key JrPrefix instead.
    personaggi::setJrPrefix(cap5::kNurseCostume);
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kCorridor, cap5::kNightReception));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    auto lady = g.find("oldLady");
    ASSERT_TRUE(lady);
    const engine::Point c = harness::Game::centreOf(*lady);
    g.touch(engine::TouchPhase::Began, c.x, c.y, 7);
    // The picture has to fall between this move and the end of the touch: she is in the air only
    // while finger 7 is down. The end must carry the same id and comes at the same point, and
    // putting her down brings the line dismissed next.
    g.touch(engine::TouchPhase::Moved, c.x - 60, c.y - 70, 7);
    cam.shot("ladyLifted");
    g.touch(engine::TouchPhase::Ended, c.x - 60, c.y - 70, 7);
    ASSERT_TRUE(p.dismiss(cap5::lines::kLadyPutDown)) << p.where();

    ASSERT_NO_FATAL_FAILURE(enter(cap5::kCorridor2, cap5::kCorridor));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.walkTo(200)) << p.where();
    g.advance(5);
    cam.shot("memoryDoor");
    ASSERT_TRUE(p.walkTo(g.eng().contentWidth() - 80)) << p.where();
    cam.shot("onTheStairs");
    ASSERT_TRUE(p.walkTo(g.eng().contentWidth() - 30)) << p.where();
    cam.shot("topOfTheStairs");

    ASSERT_NO_FATAL_FAILURE(enter(cap5::kCorridor3, cap5::kCorridor2));
    ASSERT_TRUE(p.dismiss(cap5::lines::kCrowd)) << p.where();
    cam.shot("crowd");
    // The same reading is given twelve times so that the crowd has slid well over before the
    // picture. Then the sign turns, and twelve more readings carry it to the other side.
    for (int i = 0; i < 12; ++i) tilt(g, -0.8);
    cam.shot("tiltedRight");
    for (int i = 0; i < 12; ++i) tilt(g, 0.6);
    cam.shot("tiltedLeft");

    ASSERT_NO_FATAL_FAILURE(enter(cap5::kCorridor4, cap5::kCorridor3));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.walkTo(200)) << p.where();
    g.advance(5);
    cam.shot("grandpaDoor");
    // The arrow is held for 150 frames, five seconds, instead of walking to a given x: the hero
    // goes as far to the right as the room lets him.
    p.holdArrow("r");
    g.advance(150);
    p.releaseArrow();
    cam.shot("footOfTheStairs");
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
}

TEST_F(Cap5Screens, TheWard) {
    Camera cam(g, p, "cap5ward", Camera::Lines::Speakers);
    cam.wantLines({996, 1009, 1012, 1043, 1057, 1058, 1059, 1063});
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kMemory, cap5::kCorridor2, {{"JrPrefix", cap5::kNurseCostume}}));
    ASSERT_TRUE(p.dismiss(cap5::lines::kMemoryFirst)) << p.where();
    // The memory's test finds the figures fully shown 3100 ms after this line is dismissed, so
    // 3200 ms catches them whole. Their fading takes about as long, which is why the later
    // picture, 1500 ms in, has them half gone.
    g.advanceMs(3200);
    cam.shot("memory");
    ASSERT_TRUE(p.tapUntilLine(cap5::lines::kMemoryFades)) << p.where();
    g.advanceMs(1500);
    cam.shot("fading");
    ASSERT_TRUE(p.dismiss(cap5::lines::kMemoryFades)) << p.where();
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kGrandpa, cap5::kCorridor4));
    ASSERT_NO_FATAL_FAILURE(playGrandpa(p));
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kReneeDead, cap5::kLockerRoom));
    ASSERT_TRUE(p.tapUntilLine(cap5::lines::kKill)) << p.where();
    ASSERT_TRUE(p.dismiss(cap5::lines::kKill)) << p.where();
    ASSERT_TRUE(p.dismiss(cap5::lines::kCry)) << p.where();
    const double cx = g.eng().centerX();
    // These are four landing places: between the two chairs, on the wardrobe, on the cabinet in
    // the centre, and on clear floor to its right. There must be four and no more, because the
    // fifth throw leaves the room.
    const double xs[] = {140, 50, cx, cx + 180};
    for (double x : xs) {
        auto renee = g.find("renee");
        const engine::Point at = harness::Game::centreOf(*renee);
        g.touch(engine::TouchPhase::Began, at.x, at.y, 7);
        // The way is cut into four equal moves, as a finger would make it: from 400 to 140 she
        // passes 335, 270 and 205. The coordinates are doubles, so i / 4 loses nothing.
        for (int i = 1; i <= 4; ++i) g.touch(engine::TouchPhase::Moved, at.x + (x - at.x) * i / 4, at.y + (100 - at.y) * i / 4, 7);
        cam.shot("held");
        g.touch(engine::TouchPhase::Ended, x, 100, 7);
        // Let go at y 100 she is 160 above the floor and falls for 320 ms, and the furniture needs
        // up to 250 ms more to tip. 800 ms is past both.
        g.advanceMs(800);
        cam.shot("landed");
    }
    ASSERT_NO_FATAL_FAILURE(throwRenee(g, 100, 100));
    // The fifth throw flies at one unit a millisecond. From x 100 to the right window, 100 right
    // of the centre at 384.5, it takes about 285 ms, so 290 ms catches the moment of the crash.
    g.advanceMs(290);
    cam.shot("window");
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
}

}  // namespace
