// A screenshot tour of the first third of chapter 3, for people to look at: every room settled
// after its entrance, a line of each speaker, the choice menus, the pockets, the bells' caption,
// the options panel's bells switch, the footprints, the pond's ripples and the well's bottom; the
// custodian's shed and the graves beyond it; the night entrance, the stealth corridor, the three
// libraries (the grey figure's crossing, the fallen book's ghost, the combination book) and Agnese's
// office (the portrait's eyes, the combination lock, the portrait's zoom); Agnese's room, the
// crypt's inside and Agata's end; the chapter's end and the bar.
// Beside the pictures, shots.txt says what each shows (scene, line, where the characters stand
// against the floor).
//
// It is slow and writes files, so it runs only on demand:
//     BRINDLEMOOR_SCREENS=/tmp/shots ctest --test-dir build -R Cap3Screens --output-on-failure
// (tests/harness/tour_camera.h says how to choose the screen and the language.)
#include <gtest/gtest.h>

#include <string>

#include "chapters/cap3/cap3.h"
#include "chapters/cap3/cap3_istitutoStealth.h"
#include "engine/engine.h"
#include "play/conversation_menu.h"
#include "play/inventario.h"
#include "play/personaggi.h"
#include "play/room.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "shell/scene_registry.h"
#include "shell/util_saved.h"
#include "shell/util_storage.h"
#include "tests/chapters/cap3/cap3_steps.h"
#include "tests/harness/menu_harness.h"
#include "tests/harness/tour_camera.h"
#include "tests/harness/walkthrough.h"

namespace {

using harness::tour::Camera;

// From the real start-up, on the screen and in the language the tour asks for.
harness::Options tourOptions() {
    harness::Options o;
    o.boot = true;
    return harness::tour::deviceOptions(o);
}

// Each test makes a Camera with its own name, brings the game to a starting point, and then
// alternates the player's moves with shots. The moves are asserted, so a tour that loses its way
// stops there instead of photographing the wrong room. The game is declared first because the two
// players are built from it.
class Cap3Screens : public ::testing::Test {
protected:
    void SetUp() override {
        // The check sits in SetUp because a skip there keeps the test body from running at all.
        BRINDLEMOOR_SKIP_UNLESS_TOUR();
    }
    harness::Game g{tourOptions()};
    harness::Player p{g};
    harness::MenuPlayer menu{g};
};

// Played straight through from the title card to the park; after that the well's bottom and the
// mended courtyard are reached by setting the saved variables that later play would leave.
TEST_F(Cap3Screens, TheFirstThirdAsThePlayerSeesIt) {
    Camera cam(g, p, "cap3", Camera::Lines::Wanted);
    cap3steps::standInForTheNextRooms(g);
    ASSERT_TRUE(harness::reachedChapter(3));
    ASSERT_TRUE(menu.playChapter("cap3", false));
    ASSERT_TRUE(p.waitForScene("cap3", 30 * 2));
    g.advanceMs(3500);
    cam.shot("titleCard");

    ASSERT_NO_FATAL_FAILURE(cap3steps::playTitleCard(p));
    cam.line(375);
    ASSERT_TRUE(p.dismiss(375));
    cam.line(376);
    ASSERT_TRUE(p.dismiss(376));
    cam.line(377);
    ASSERT_TRUE(p.tapUntilLine(380));
    ASSERT_TRUE(p.dismiss(380));
    g.advanceMs(700);
    cam.shot("walkingOut");
    ASSERT_TRUE(p.waitForScene(cap3::kWalkingCorridor));
    g.advanceMs(1600);
    cam.shot("choiceMenu");
    ASSERT_NO_FATAL_FAILURE(cap3steps::ask(p, 381));
    // The row for 384 does not exist as soon as the previous answer ends, so the tour waits for it
    // and gives the menu one more step before choosing.
    ASSERT_TRUE(g.runUntil([] { return personaggiConversation::rowOf(384) != nullptr; }, 30 * 2));
    g.advance();
    ASSERT_TRUE(p.chooseOption(384));
    cam.line(385);
    g.advanceMs(3000);
    cam.shot("scrolled");
    ASSERT_TRUE(p.dismiss(385));
    ASSERT_TRUE(p.dismiss(386));
    // Each topic is followed by the one three numbers on, so the questions asked are 387, 390, 393
    // and 396.
    for (int topic : {387, 393}) {
        ASSERT_NO_FATAL_FAILURE(cap3steps::ask(p, topic));
        ASSERT_NO_FATAL_FAILURE(cap3steps::ask(p, topic + 3));
    }
    ASSERT_TRUE(p.waitForScene(cap3::kBellsCorridor));
    cam.line(399);
    ASSERT_TRUE(p.dismiss(399));
    cam.line(400);
    ASSERT_TRUE(p.dismiss(400));
    cam.line(401);
    ASSERT_TRUE(p.tapUntilLine(403));
    ASSERT_TRUE(p.dismiss(403));
    g.advanceMs(1500);
    cam.shot("nunAndBoyLeave");
    cam.line(404);
    ASSERT_TRUE(p.dismiss(404));
    ASSERT_TRUE(p.waitUntilWalking());
    ASSERT_TRUE(p.look(engine::contentWidth() - 150, 405));
    cam.shot("knocking");
    ASSERT_TRUE(p.dismiss(405));
    // Out to the menu in the middle of the bells scene, so that the options panel is photographed
    // with the switch in use. Continue must then bring him back to the same corridor, where the
    // scene is played with the bells off.
    ASSERT_NO_FATAL_FAILURE(cap3steps::leaveForTheMenu(p));
    ASSERT_TRUE(menu.openOptions());
    g.advanceMs(500);
    cam.shot("bellsSwitchLive");
    ASSERT_TRUE(g.tap("bellsLeft"));
    cam.shot("bellsOff");
    ASSERT_TRUE(g.tap("optionsClose"));
    ASSERT_TRUE(menu.tapContinue());
    ASSERT_TRUE(p.waitForScene(cap3::kBellsCorridor));
    cam.line(406);
    ASSERT_NO_FATAL_FAILURE(cap3steps::playBellsSilent(p));
    g.advanceMs(400);
    cam.shot("burstIn");
    cam.line(409);
    ASSERT_TRUE(p.dismiss(409));
    cam.line(410);
    ASSERT_TRUE(p.tapUntilLine(414));
    ASSERT_TRUE(p.dismiss(414));
    g.advanceMs(4000);
    cam.line(415);
    ASSERT_TRUE(p.tapUntilLine(416));
    ASSERT_TRUE(p.dismiss(416));

    ASSERT_TRUE(p.waitForScene(cap3::kCourtyard));
    g.advanceMs(1700);
    cam.shot("courtyard");
    ASSERT_TRUE(p.look(engine::centerX(), 453));
    ASSERT_TRUE(p.dismiss(453));
    ASSERT_TRUE(p.look(150, 443));
    ASSERT_TRUE(p.dismiss(443));
    // The menu follows the dismissed line after a moment; the three extra steps let it settle
    // before the picture.
    ASSERT_TRUE(g.runUntil([] { return personaggiConversation::showing(); }, 30 * 2));
    g.advance(3);
    cam.shot("janitorMenu");
    ASSERT_NO_FATAL_FAILURE(cap3steps::ask(p, 430));
    cam.line(432);
    // This question ends the talk, so the next wait is for walking and not for the menu.
    ASSERT_NO_FATAL_FAILURE(cap3steps::ask(p, 439));
    ASSERT_TRUE(p.waitUntilWalking(30 * 3));
    ASSERT_TRUE(p.walkUntilLine("r", 1416));
    cam.line(1416);
    ASSERT_TRUE(p.dismiss(1416));
    ASSERT_TRUE(p.walkTo(engine::contentWidth() - 150));
    cam.shot("footprints");
    ASSERT_TRUE(p.look(engine::contentWidth() - 90, 418));
    cam.shot("tap");
    ASSERT_TRUE(p.dismiss(418));
    ASSERT_NO_FATAL_FAILURE(cap3steps::walkOutRight(p));

    ASSERT_TRUE(p.waitForScene(cap3::kPark));
    g.advanceMs(1700);
    cam.shot("park");
    ASSERT_TRUE(p.look(100, 449));
    ASSERT_TRUE(p.dismiss(449));
    ASSERT_TRUE(p.openInventory());
    g.advance(5);
    cam.shot("pockets");
    // The second call puts the pockets away again before the next look; unlike the call that opens
    // them, its result is not asserted.
    p.openInventory();
    g.advance(5);
    ASSERT_TRUE(p.look(200, 445));
    cam.shot("well");
    ASSERT_TRUE(p.dismiss(445));
    ASSERT_TRUE(p.walkUntilLine("r", 1417));
    g.advance(20);
    cam.shot("cleanShoes");
    ASSERT_TRUE(p.dismiss(1417));
    ASSERT_TRUE(p.walkTo(engine::contentWidth() - 138, 4));
    g.advance(10);
    cam.shot("ripples");

    // The well's bottom, with the scarves down (as the janitor's gifts and the pond leave it).
    g.eng().scenes().removeScene(cap3::kPark);
    // Set after the old park is removed and before the new one is entered, so the room is built
    // with the scarves already down.
    util::setVar("sciarpeUsed", true);
    util::setVar("pozzo", 2);
    ASSERT_TRUE(g.gotoScene(cap3::kPark));
    ASSERT_TRUE(p.waitUntilWalking());
    ASSERT_TRUE(p.look(200));
    ASSERT_TRUE(p.waitForScene(cap3::kWell));
    g.advanceMs(800);
    cam.shot("wellBottom");
    ASSERT_TRUE(p.look(100, 945));
    cam.shot("mummy");
    ASSERT_TRUE(p.dismiss(945));
    ASSERT_TRUE(p.look(p.hotspot("money"), 501));
    ASSERT_TRUE(p.dismiss(501));

    // The courtyard as the next third leaves it: the tap taped, the mud under the custodian's
    // canvas, and every item of the grounds in the pockets.
    g.eng().scenes().removeScene(cap3::kWell);
    util::setVar("rubinetto", 2);
    util::setVar("fango", 2);
    // Added to what he already carries, so that the later picture shows the pockets as full as the
    // grounds can make them.
    for (const play::Item& item : {cap3::kScarf, cap3::kTape, cap3::kPainting}) inventario::addItem(item.record(), true);
    // The last scene tells the courtyard where he comes from; here he returns from the park.
    util::setLastScene(cap3::kPark.str());
    ASSERT_TRUE(g.gotoScene(cap3::kCourtyard));
    ASSERT_TRUE(p.waitUntilWalking());
    cam.shot("courtyardMended");
    ASSERT_TRUE(p.openInventory());
    g.advance(5);
    cam.shot("pocketsFull");
    p.openInventory();
    g.advance(5);
    // A non-fatal failure for each name, so one run lists them all. An assertion that fails
    // earlier in the test leaves before this loop and reports none.
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
}

TEST_F(Cap3Screens, TheCustodiansShed) {
    Camera cam(g, p, "cap3shed", Camera::Lines::Wanted);
    cap3steps::standInForTheNextRooms(g);
    ASSERT_TRUE(menu.waitForMenu());
    // Kept in step with the money put in his pockets on the next line: the saved game has to say
    // it was taken.
    util::setVar("soldiTaken", true);
    for (const play::Item& item : {cap3::kBall, cap3::kMoney}) inventario::addItem(item.record(), true);
    util::setLastScene(cap3::kPark.str());
    ASSERT_TRUE(g.gotoScene(cap3::kShed));
    ASSERT_TRUE(p.waitUntilWalking());
    cam.shot("shed");
    ASSERT_TRUE(p.dragItemTo("palla", p.hotspot("tape")));
    g.advanceMs(200);
    cam.shot("ballFlying");
    ASSERT_TRUE(p.waitForLine(496, 30 * 3));
    cam.shot("bananaBroken");
    ASSERT_TRUE(p.dismiss(496));
    ASSERT_TRUE(p.look(60, 443));
    ASSERT_TRUE(p.dismiss(443));
    g.advanceMs(800);
    cam.shot("custodianMenu");
    ASSERT_NO_FATAL_FAILURE(cap3steps::ask(p, 469));
    cam.shot("afterAnswer");
    // The last question closes the menu; the tour waits first for the menu to go and then for him
    // to be free, since a look before that would not be taken.
    ASSERT_NO_FATAL_FAILURE(cap3steps::ask(p, 497));
    ASSERT_TRUE(g.runUntil([] { return !personaggiConversation::showing(); }, 30));
    ASSERT_TRUE(p.waitUntilWalking(30 * 3));
    g.advanceMs(600);
    // No line is named because this look is the way out: the right edge leads to the cemetery, and
    // from there the middle of the screen leads to the hills.
    ASSERT_TRUE(p.look(engine::contentWidth() - 20));
    ASSERT_TRUE(p.waitForScene(cap3::kCemetery, 30 * 3));
    ASSERT_TRUE(p.waitUntilWalking(30 * 5));
    cam.shot("cemetery");
    ASSERT_TRUE(p.look(engine::contentWidth() - 80, 205));
    cam.shot("newspaper");
    ASSERT_TRUE(p.dismiss(205));
    ASSERT_TRUE(p.waitUntilWalking());
    ASSERT_TRUE(p.look(engine::centerX()));
    ASSERT_TRUE(p.waitForScene(cap3::kHills, 30 * 3));
    ASSERT_TRUE(p.waitForLine(162, 30 * 5));
    cam.shot("hillsSneeze");
    ASSERT_TRUE(p.dismiss(162));
    ASSERT_TRUE(p.waitUntilWalking());
    ASSERT_TRUE(p.look(engine::centerX() + 50, 514));
    cam.shot("hillsGrave");
    ASSERT_TRUE(p.dismiss(514));
    ASSERT_TRUE(p.look(engine::contentWidth() - 120, 443));
    ASSERT_TRUE(p.dismiss(443));
    g.advanceMs(800);
    cam.shot("gravediggerMenu");
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
}

TEST_F(Cap3Screens, TheNightEntranceAndTheStealthCorridor) {
    Camera cam(g, p, "cap3night", Camera::Lines::Wanted);
    cap3steps::standInForTheNextRooms(g);
    ASSERT_TRUE(menu.waitForMenu());
    // The new game comes first, so that the variables set after it belong to the new saved game.
    util::newGame();
    util::setVar("criptaVisited", true);
    util::setVar("fango", 2);
    util::setLastScene(cap3::kPark.str());
    ASSERT_TRUE(g.gotoScene(cap3::kCourtyard));
    ASSERT_TRUE(p.waitUntilWalking(30 * 3));
    ASSERT_TRUE(p.look(engine::centerX(), 442));
    ASSERT_TRUE(p.dismiss(442));
    ASSERT_TRUE(p.waitForScene(cap3::kNightEntrance, 30 * 3));
    cam.line(517);
    ASSERT_TRUE(p.dismiss(517));
    g.advanceMs(2500);
    cam.shot("nunsWalkOff");
    cam.line(518);
    g.advanceMs(1500);
    cam.shot("followingThem");
    ASSERT_TRUE(p.waitForScene(cap3::kStealth, 30 * 5));
    g.advanceMs(1700);
    cam.shot("corridor");
    // The shots below are timed by the room's own counters and not by the clock, which needs the
    // room itself. The pointer is null if another room is current, hence the assertion.
    auto* stealth = play::currentRoomAs<cap3::Stealth>();
    ASSERT_TRUE(stealth);
    // An exact frame of the window nun's round, so the picture is the same on each run. The next
    // shot is 30 frames later, at 140; 400 steps is the limit for each wait.
    ASSERT_TRUE(g.runUntil([&] { return stealth->windowFrames() == 110; }, 400));
    cam.shot("windowNunComing");
    ASSERT_TRUE(g.runUntil([&] { return stealth->windowFrames() == 140; }, 400));
    cam.shot("windowNunLooking");
    // Over the line three times, then the fourth crossing: the third nun by the middle column.
    for (int stage = 2; stage <= 4; ++stage) {
        // He is put 31 units from the right edge instead of walking the corridor each time, so
        // holding the arrow takes him over the line within the ten steps allowed.
        p.hero()->x = engine::contentWidth() - 31;
        p.holdArrow("r");
        ASSERT_TRUE(g.runUntil([&] { return stealth->stage() == stage; }, 10));
        // Released as soon as the stage changes, so that he does not walk on into the next
        // crossing.
        p.releaseArrow();
        if (stage == 2) {
            g.advanceMs(300);
            cam.shot("crossed");
        }
        // Both must be back before he is moved again. The loop passes through stages 2, 3 and 4,
        // so it ends with the fourth crossing ready.
        ASSERT_TRUE(g.runUntil([] { return walker::canWalk && walker::joystickOn; }, 30 * 4));
    }
    cam.shot("fourthCrossing");
    ASSERT_TRUE(g.runUntil([&] { return stealth->thirdNunFrames() == 300; }, 400));
    g.advance();
    cam.shot("thirdNunLooks");
    // Caught in the open.
    p.hero()->x = engine::centerX() - 130;
    // The nun is placed from his position, so he has to be moved first. Ten units away and with no
    // cover, one step is enough to be caught.
    stealth->patrol(1).nun->x = p.heroX() - 10;
    g.advance();
    ASSERT_TRUE(stealth->isCaught());
    cam.line(520);
    g.advanceMs(500);
    cam.shot("caught");
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
}

TEST_F(Cap3Screens, TheFirstLibrary) {
    Camera cam(g, p, "cap3library", Camera::Lines::Wanted);
    cap3steps::standInForTheNextRooms(g);
    ASSERT_TRUE(menu.waitForMenu());
    util::newGame();
    // Coming from the stealth corridor decides where he enters the library.
    util::setLastScene(cap3::kStealth.str());
    ASSERT_TRUE(g.gotoScene(cap3::kLibrary));
    ASSERT_TRUE(p.waitUntilWalking(30 * 3));
    cam.shot("library");
    ASSERT_TRUE(p.look(engine::centerX() + 200, 1172));
    cam.line(1172);
    ASSERT_TRUE(p.dismiss(1172));
    ASSERT_TRUE(p.waitUntilWalking());
    // Close to the left edge, where the shelves stand in front of him.
    ASSERT_TRUE(p.walkTo(60, 4));
    cam.shot("behindTheShelves");
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
}

TEST_F(Cap3Screens, TheLibrariesAndTheOffice) {
    Camera cam(g, p, "cap3libraries", Camera::Lines::Wanted);
    cap3steps::standInForTheNextRooms(g);
    ASSERT_TRUE(menu.waitForMenu());
    util::newGame();
    util::setLastScene(cap3::kLibrary.str());
    ASSERT_TRUE(g.gotoScene(cap3::kLibrary2));
    ASSERT_TRUE(p.waitUntilWalking(30 * 3));
    cam.shot("library2");
    ASSERT_TRUE(p.look(engine::centerX(), cap3::lines::kReadingTable));
    cam.line(cap3::lines::kReadingTable);
    ASSERT_TRUE(p.dismiss(cap3::lines::kReadingTable));
    ASSERT_TRUE(p.waitUntilWalking());
    ASSERT_TRUE(p.look(30));
    // The wait grows with the screen's width, 2.5 ms for each unit, so the figure is caught on its
    // way across on narrow and wide screens alike. A width of 480 gives 1200 ms.
    g.advanceMs(engine::contentWidth() * 2.5);
    cam.shot("agneseCrosses");
    ASSERT_TRUE(p.waitForScene(cap3::kLibrary3.name, 30 * 6));
    g.advanceMs(400);
    cam.shot("bookFalling");
    ASSERT_TRUE(p.waitUntilWalking(30 * 3));
    g.advanceMs(500);
    cam.shot("library3");
    // He is walked to the book and the action button pressed, in place of a look. The ghost's
    // first line is then left 2100 ms before its picture.
    ASSERT_TRUE(p.walkTo(engine::centerX() + 15, 4));
    p.pressAction();
    ASSERT_TRUE(p.waitForLine(cap3::lines::kGhostFirst));
    g.advanceMs(2100);
    cam.line(cap3::lines::kGhostFirst);
    ASSERT_TRUE(p.dismiss(cap3::lines::kGhostFirst));
    cam.line(cap3::lines::kGhostFirst + 1);
    ASSERT_TRUE(p.tapUntilLine(cap3::lines::kGhostLast));
    ASSERT_TRUE(p.dismiss(cap3::lines::kGhostLast));
    ASSERT_TRUE(p.waitUntilWalking());
    ASSERT_TRUE(p.walkTo(30, 4));
    p.pressAction();
    ASSERT_TRUE(p.waitForScene(cap3::kAgneseOffice.name, 30 * 3));
    g.advanceMs(1700);  // settled on his arrival line, shot by the camera
    // Dismissed just when it is showing, so the tour goes on whether or not the line is still up.
    if (p.lineId() == cap3::lines::kOfficeArrival) {
        ASSERT_TRUE(p.dismiss(cap3::lines::kOfficeArrival));
    }
    ASSERT_TRUE(p.waitUntilWalking());
    // A tenth of the width is in the first quarter, where the portrait looks furthest left.
    ASSERT_TRUE(p.walkTo(engine::contentWidth() * 0.1, 4));
    g.advance(3);
    cam.shot("officeEyesLeft");
    // Back out by the right edge, because the books for reading are in the third library once the
    // office has been seen.
    ASSERT_TRUE(p.walkTo(engine::contentWidth() - 30, 4));
    p.pressAction();
    ASSERT_TRUE(p.waitForScene(cap3::kLibrary3.name, 30 * 3));
    ASSERT_TRUE(p.waitUntilWalking(30 * 3));
    cam.shot("readingBooks");
    ASSERT_TRUE(p.look(engine::centerX() + 100, cap3::lines::kCodeBook));
    ASSERT_TRUE(p.dismiss(cap3::lines::kCodeBook));
    ASSERT_TRUE(p.waitForLine(cap3::lines::kCodeDigits));
    cam.line(cap3::lines::kCodeDigits);
    ASSERT_TRUE(p.dismiss(cap3::lines::kCodeDigits));
    // Each reading draws a new code, so the digits cannot be written here; they are taken from the
    // saved game after the book has been read.
    std::vector<int> code;
    for (const auto& d : util::getVar("combinzazioneAgnese")) code.push_back(d.get<int>());
    ASSERT_TRUE(p.waitUntilWalking());
    ASSERT_TRUE(p.walkTo(30, 4));
    p.pressAction();
    ASSERT_TRUE(p.waitForScene(cap3::kAgneseOffice.name, 30 * 3));
    ASSERT_TRUE(p.waitUntilWalking(30 * 3));
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("safe"), cap3::lines::kSafe));
    g.advanceMs(600);
    cam.shot("combinationLock");
    ASSERT_NO_FATAL_FAILURE(cap3steps::dialLock(g, code));
    ASSERT_TRUE(p.waitForLine(cap3::lines::kSafeOpen));
    ASSERT_TRUE(p.tapUntilLine(cap3::lines::kSafeLast));
    cam.line(cap3::lines::kSafeLast);
    ASSERT_TRUE(p.dismiss(cap3::lines::kSafeLast));
    // Just before the zoom is complete. The next shot comes at 3700 ms in all, when the portrait
    // has already taken him.
    g.advanceMs(1600);
    cam.shot("intoThePortrait");
    g.advanceMs(2100);
    cam.shot("portraitOff");
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
}

TEST_F(Cap3Screens, AgnesesRoomTheCryptInsideAndAgatasEnd) {
    Camera cam(g, p, "cap3crypt", Camera::Lines::Wanted);
    auto& scenes = g.eng().scenes();
    // The tour needs a scene for the chapter's end to exist, and an empty one will do. Asking
    // first avoids registering the same scene twice.
    if (!scenes.isRegistered(cap3::kEnd))
        game::registerRunScene(scenes, cap3::kEnd, game::SceneKind::Room, [] { return std::make_unique<engine::Scene>(); });
    ASSERT_TRUE(menu.waitForMenu());
    util::newGame();
    inventario::addItem(cap3::kMoney.record(), true);
    util::setLastScene(cap3::kAgneseOffice.str());
    ASSERT_TRUE(g.gotoScene(cap3::kAgneseKey));
    g.advanceMs(700);
    cam.shot("keyRoomFadingIn");
    cam.line(521);
    ASSERT_TRUE(p.tapUntilLine(523));
    ASSERT_TRUE(p.dismiss(523));
    ASSERT_TRUE(p.waitUntilWalking());
    cam.shot("keyRoom");
    ASSERT_TRUE(p.look(p.hotspot("falseTeeth"), 526));
    cam.shot("falseTeeth");
    ASSERT_TRUE(p.dismiss(526));
    ASSERT_TRUE(p.openInventory());
    g.advanceMs(500);
    cam.shot("teethInThePockets");
    // Put away and given 300 ms before the bed is looked at, so the open pockets do not take the
    // tap.
    ASSERT_TRUE(inventario::hide());
    g.advanceMs(300);
    ASSERT_TRUE(p.look(p.hotspot("bed"), 527));
    ASSERT_TRUE(p.dismiss(527));
    ASSERT_TRUE(p.waitForScene(cap3::kCryptInside, 30 * 3));
    g.advanceMs(1700);
    cam.shot("cryptInside");
    auto base = p.hotspot("coffinBase");
    ASSERT_TRUE(base);
    // Standing at the coffin's base, the action button looks at it (a walk to where he stands is none).
    p.walkTo(*base->x(), 3);
    g.advance();
    p.pressAction();
    // The same press at the same place is made twice: with the lid shut it gives 531, and after
    // the teeth are used on the base it gives 532 and leads on to Agata.
    ASSERT_TRUE(p.waitForLine(531)) << p.where();
    cam.shot("coffinShut");
    ASSERT_TRUE(p.dismiss(531));
    ASSERT_TRUE(p.dragItemTo("dentieraAgnese", base));
    g.advanceMs(1500);
    cam.shot("lidSliding");
    // With the 1500 ms before the picture this makes 2700 ms for the lid; he must be walking again
    // before the button is pressed.
    g.advanceMs(1200);
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    p.pressAction();
    ASSERT_TRUE(p.waitForLine(532)) << p.where();
    cam.shot("coffinOpen");
    ASSERT_TRUE(p.dismiss(532));
    ASSERT_TRUE(p.waitForScene(cap3::kAgataDies, 30 * 2));
    cam.line(533);
    ASSERT_TRUE(p.dismiss(533));
    cam.line(534);
    ASSERT_TRUE(p.tapUntilLine(536));
    cam.shot("agataFlash");
    ASSERT_TRUE(p.dismiss(536));
    g.advanceMs(2500);
    cam.shot("agataRising");
    ASSERT_TRUE(p.dismiss(537));
    g.advanceMs(3500);
    cam.shot("agataFloating");
    auto agata = g.find("agata");
    ASSERT_TRUE(agata);
    // Read after she has floated for a while, because she moves: the touch has to begin on her
    // present centre. The three phases use the same touch number, 3, so they count as one finger.
    // From a centre of 300, 200 she is dragged to 240, 180.
    const engine::Point at = harness::Game::centreOf(*agata);
    g.touch(engine::TouchPhase::Began, at.x, at.y, 3);
    g.touch(engine::TouchPhase::Moved, at.x - 60, at.y - 20, 3);
    // Between the move and the release, while she is still held; letting go starts the spin.
    cam.shot("agataHeld");
    g.touch(engine::TouchPhase::Ended, at.x - 60, at.y - 20, 3);
    g.advanceMs(1500);
    cam.shot("agataSpinning");
    g.advanceMs(3000);
    cam.shot("agataLanded");
    ASSERT_TRUE(p.dismiss(538));
    cam.line(539);
    ASSERT_TRUE(p.dismiss(539));
    ASSERT_TRUE(p.waitUntilWalking());
    // Measured from where she landed, not from the screen, since the drag has moved her.
    ASSERT_TRUE(p.look(agata->x + 100, 541));
    cam.shot("agataPhoto");
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
}

// The chapter's end in the boss's office, then the bar: the walk in to the stools, the barman and
// the woman, both menus, her glasses, the photo over black, and chapter 4's card.
TEST_F(Cap3Screens, TheChapterEndAndTheBar) {
    Camera cam(g, p, "cap3bar", Camera::Lines::Speakers);
    ASSERT_TRUE(menu.waitForMenu());
    util::newGame();
    util::setLastScene(cap3::kAgataDies.str());
    ASSERT_TRUE(g.gotoScene(cap3::kEnd));
    cam.line(cap3::lines::kEndFirst);
    ASSERT_TRUE(p.tapUntilLine(cap3::lines::kBossScreams));
    cam.shot("bossScreams");
    ASSERT_TRUE(p.tapUntilLine(cap3::lines::kEndLast));
    // The photo grows while the last line is still up, so the line is dismissed after the picture
    // and not before.
    g.advanceMs(2500);
    cam.shot("photoGrowing");
    ASSERT_TRUE(p.dismiss(cap3::lines::kEndLast));
    ASSERT_TRUE(p.waitForScene(cap3::kBar, 30 * 3));
    g.advanceMs(700);
    cam.shot("walkingIn");
    cam.line(cap3::lines::kBarFirst);
    ASSERT_TRUE(p.tapUntilLine(cap3::lines::kBarBeforeMenus));
    cam.line(cap3::lines::kBarBeforeMenus);
    // The message is just tapped; the check that it worked is the menu showing within 30 steps.
    p.tapMessage();
    ASSERT_TRUE(g.runUntil([] { return personaggiConversation::showing(); }, 30));
    g.advanceMs(300);
    cam.shot("firstMenu");
    // The choice is answered by the two lines numbered right after it, and the second menu opens
    // when both are gone.
    ASSERT_TRUE(p.chooseOption(cap3::lines::kBarMilk));
    cam.line(cap3::lines::kBarMilk + 1);
    ASSERT_TRUE(p.dismiss(cap3::lines::kBarMilk + 1));
    cam.line(cap3::lines::kBarMilk + 2);
    ASSERT_TRUE(p.dismiss(cap3::lines::kBarMilk + 2));
    ASSERT_TRUE(g.runUntil([] { return personaggiConversation::showing(); }, 30));
    g.advanceMs(300);
    cam.shot("secondMenu");
    ASSERT_NO_FATAL_FAILURE(cap3steps::ask(p, cap3::lines::kBarTheCase));
    cam.line(cap3::lines::kBarGlasses);
    ASSERT_TRUE(p.tapUntilLine(cap3::lines::kBarGlasses + 6));
    cam.line(cap3::lines::kBarGlasses + 6);
    ASSERT_TRUE(p.tapUntilLine(cap3::lines::kBarLast));
    cam.line(cap3::lines::kBarLast);
    ASSERT_TRUE(p.dismiss(cap3::lines::kBarLast));
    // Ten steps are all that is allowed: once the last line goes, the change to the next chapter
    // has to come almost at once.
    ASSERT_TRUE(p.waitForScene(cap3::kNextChapter, 10));
    g.advanceMs(1500);
    cam.shot("chapterFour");
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
}

}  // namespace
