// A screenshot tour of chapter 4's first third, for people to look at: every line of the stretch
// once it is typed in full (so each can be checked against the dialogue box), each room once its
// entrance is over, the choice menus, the pockets on the pier, and the crossing at its moments (the
// boat under way, a figure carried, a sinking, the goat left with the cabbage). Beside the
// pictures, shots.txt says what each one shows.
//
// It is slow and writes files, so it runs only on demand:
//     BRINDLEMOOR_SCREENS=/tmp/shots ctest --test-dir build -R Cap4Screens --output-on-failure
// (tests/harness/tour_camera.h says how to choose the screen and the language.)
#include <gtest/gtest.h>

#include <string>

#include "play/conversation_menu.h"
#include "play/inventario.h"
#include "play/storyboard.h"
#include "shell/util_effects.h"
#include "tests/chapters/cap4/cap4_ride_steps.h"
#include "tests/chapters/cap4/cap4_steps.h"
#include "tests/chapters/cap4/cap4_tunnel_steps.h"
#include "tests/harness/tour_camera.h"

namespace {

using harness::tour::Camera;

class Cap4Screens : public cap4steps::Chapter4Test {
protected:
    Cap4Screens() : RoomTest(harness::tour::deviceOptions()) {}
    void SetUp() override { BRINDLEMOOR_SKIP_UNLESS_TOUR(); }
};

TEST_F(Cap4Screens, TheFirstThirdAsThePlayerSeesIt) {
    Camera tour(g, p, "cap4", Camera::Lines::Each);
    ASSERT_TRUE(g.gotoScene(cap4::kTitleCard));
    g.advance();
    g.advanceMs(3500);
    tour.shot("titleCard");
    ASSERT_NO_FATAL_FAILURE(cap4steps::playTitleCard(p));
    ASSERT_NO_FATAL_FAILURE(cap4steps::walkToIrma(p));
    ASSERT_NO_FATAL_FAILURE(cap4steps::seeIrma(p));
    ASSERT_NO_FATAL_FAILURE(cap4steps::setOnline(true));
    ASSERT_NO_FATAL_FAILURE(cap4steps::knockRefused(p));
    ASSERT_NO_FATAL_FAILURE(cap4steps::setOnline(false));
    ASSERT_NO_FATAL_FAILURE(cap4steps::knockAndEnter(p));
    g.advance(5);
    tour.shot("irmaAtHerDoor");
    // A wrong answer first, to see the game over.
    ASSERT_NO_FATAL_FAILURE(cap4steps::answer(p, 597));
    g.advanceMs(1000);
    tour.shot("irmaGameOver");
    ASSERT_NO_FATAL_FAILURE(cap4steps::waitForRestart(p));
    ASSERT_NO_FATAL_FAILURE(cap4steps::knockAndEnter(p));
    for (int option : {594, 600, 606}) ASSERT_NO_FATAL_FAILURE(cap4steps::answer(p, option));
    ASSERT_TRUE(p.waitForLine(cap4::lines::kIrmaSatisfied)) << p.where();
    p.tapMessage();
    ASSERT_TRUE(p.waitForScene(cap4::kPier, 30 * 3)) << p.where();
    for (int id = 613; id <= 615; ++id) ASSERT_TRUE(p.dismiss(id)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking());
    ASSERT_TRUE(p.openInventory());
    g.advance(5);
    tour.shot("photos");
    p.openInventory();
    g.advance(5);
    // The wrong photo to each fisherman and the fishmonger, then the right one.
    for (const char* who : {"fisherman1", "fisherman3", "fishmonger"}) {
        ASSERT_TRUE(p.dragItemTo(cap4::kStrangersPhoto.name, p.hotspot(who))) << p.where();
        ASSERT_TRUE(p.waitForLine()) << p.where();
        p.tapMessage();
    }
    ASSERT_TRUE(p.dragItemTo(cap4::kEliseoPhoto.name, p.hotspot("fishmonger"))) << p.where();
    ASSERT_TRUE(p.dismiss(cap4::lines::kPhotoKnown)) << p.where();
    ASSERT_TRUE(p.look(p.hotspot("fishmonger"), cap4::lines::kFishmongerQuiz)) << p.where();
    ASSERT_TRUE(p.dismiss(cap4::lines::kFishmongerQuiz)) << p.where();
    ASSERT_NO_FATAL_FAILURE(cap4steps::answer(p, 623));
    ASSERT_NO_FATAL_FAILURE(cap4steps::answer(p, 632));  // the slap
    g.advanceMs(300);
    tour.shot("slap");
    ASSERT_NO_FATAL_FAILURE(cap4steps::waitForRestart(p));
    ASSERT_TRUE(p.waitUntilWalking());
    ASSERT_TRUE(p.look(p.hotspot("fishmonger"), cap4::lines::kFishmongerQuiz)) << p.where();
    ASSERT_TRUE(p.dismiss(cap4::lines::kFishmongerQuiz)) << p.where();
    ASSERT_NO_FATAL_FAILURE(cap4steps::winPierQuiz(p));
    ASSERT_NO_FATAL_FAILURE(cap4steps::leaveBy(p, 30, cap4::kPierEnd));
    ASSERT_NO_FATAL_FAILURE(cap4steps::playPierEnd(p));

    // The crossing: the boat under way, a passenger, a fall into the lake.
    ASSERT_NO_FATAL_FAILURE(cap4steps::startCrossing(p));
    p.holdArrow("r");
    g.advance(10);
    tour.shot("underWay");
    p.releaseArrow();
    ASSERT_NO_FATAL_FAILURE(cap4steps::driveToSide(p, "r"));
    ASSERT_NO_FATAL_FAILURE(cap4steps::dragFigure(p, "goat", cap4steps::boatDropX(), engine::centerY() - 20));
    g.advance(20);
    tour.shot("goatAboard");
    ASSERT_NO_FATAL_FAILURE(cap4steps::dragFigure(p, "wolf", cap4steps::boatDropX(), engine::centerY() - 20));
    g.advanceMs(600);
    tour.shot("wolfInTheLake");
    ASSERT_NO_FATAL_FAILURE(cap4steps::waitForRestart(p));
    ASSERT_NO_FATAL_FAILURE(cap4steps::playCrossing(p));

    // The petrol station's front, shut, then with the shutter rolled up.
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    tour.shot("petrolStation");
    inventario::addItem(cap4::kCrowbar.record(), true);
    ASSERT_TRUE(p.dragItemTo(cap4::kCrowbar.name, p.hotspot("shutter"))) << p.where();
    g.advanceMs(2500);
    tour.shot("shutterOpen");
    p.tapMessage();

    // Eliseo's vision: each line, the black flash with 761, the figures rushing at the player.
    enter(cap4::kVision, cap4::kPlayground);
    for (int id = cap4::lines::kVisionFirst; id < cap4::lines::kVisionFlash; ++id)
        ASSERT_TRUE(p.dismiss(id)) << p.where();
    ASSERT_TRUE(g.runUntil([this] { return g.find("visionBand")->alpha == 1; }, 10));
    tour.shot("visionFlash");
    for (int id = cap4::lines::kVisionFlash; id < cap4::lines::kVisionLast; ++id)
        ASSERT_TRUE(p.dismiss(id)) << p.where();
    ASSERT_TRUE(p.dismiss(cap4::lines::kVisionLast)) << p.where();
    g.advanceMs(600);
    tour.shot("visionRush");

    // The swing wood and the railway wood, at the chapter's end.
    ASSERT_TRUE(p.waitForScene(cap4::kSwingWood.str(), 30 * 3)) << p.where();
    g.advanceMs(2000);
    tour.shot("swing");
    ASSERT_NO_FATAL_FAILURE(cap4steps::leaveBy(p, engine::contentWidth() - 30, cap4::kRailwayWood));
    ASSERT_TRUE(p.dismiss(cap4::lines::kRailsArrival)) << p.where();
    ASSERT_TRUE(p.walkTo(engine::contentWidth() - 100)) << p.where();
    g.advanceMs(1000);
    tour.shot("intoTheTunnel");
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
}

// The motorboat ride (the intro, the boat under way past an obstacle, a crash and its wreck),
// Eliseo's deck, the cabin, the chest's popup at its moments and the pages.
TEST_F(Cap4Screens, TheRideAndEliseosBoatAsThePlayerSeesThem) {
    Camera tour(g, p, "cap4ride", Camera::Lines::Each);
    enter(cap4::kMotorboatRide, cap4::kServiceStation);
    ASSERT_NO_FATAL_FAILURE(cap4steps::playRideIntro(p));
    ASSERT_TRUE(g.runUntil([] { return cap4steps::ride()->obstacle() != nullptr; }, 60)) << p.where();
    p.holdArrow("r");
    g.advance(20);
    tour.shot("underWay");
    p.releaseArrow();
    g.advanceMs(900);
    tour.shot("obstacleNear");
    ASSERT_NO_FATAL_FAILURE(cap4steps::steerTo(p, engine::centerX()));
    ASSERT_TRUE(g.runUntil([] { return cap4steps::ride()->crashed(); }, 30 * 10)) << p.where();
    g.advance(5);
    tour.shot("crash");
    ASSERT_NO_FATAL_FAILURE(cap4steps::waitForRestart(p));
    ASSERT_NO_FATAL_FAILURE(cap4steps::playRideIntro(p));
    ASSERT_NO_FATAL_FAILURE(cap4steps::steerRide(p));
    ASSERT_TRUE(p.waitForScene(cap4::kEliseoBoat.name, 30 * 3)) << p.where();
    g.advanceMs(2000);
    tour.shot("deck");
    ASSERT_NO_FATAL_FAILURE(cap4steps::playDeck(p));
    g.advanceMs(1000);
    tour.shot("cabin");
    ASSERT_NO_FATAL_FAILURE(cap4steps::openChest(p));
    g.advance(5);
    tour.shot("chestShut");
    ASSERT_NO_FATAL_FAILURE(cap4steps::tapMouths(p, {3}));
    tour.shot("chestMouth3");
    ASSERT_NO_FATAL_FAILURE(cap4steps::tapMouths(p, {3}));
    ASSERT_NO_FATAL_FAILURE(cap4steps::solveChest(p));
    ASSERT_NO_FATAL_FAILURE(cap4steps::readPages(p));
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
}

TEST_F(Cap4Screens, ThePlaygroundAndItsMemory) {
    Camera tour(g, p, "cap4playground", Camera::Lines::Each);
    cap4steps::standIn(g, cap4::kEliseoCabin);
    enter(cap4::kPlayground, cap4::kEliseoCabin);
    ASSERT_TRUE(p.waitForLine(cap4::lines::kPlaygroundArrival)) << p.where();
    ASSERT_TRUE(p.dismiss(cap4::lines::kPlaygroundArrival)) << p.where();
    ASSERT_TRUE(p.dismiss(cap4::lines::kPlaygroundArrival + 1)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    tour.shot("walking");
    ASSERT_TRUE(p.look(p.hotspot("newspaper"), cap4::lines::kPlaygroundNewspaper)) << p.where();
    p.tapMessage();
    ASSERT_TRUE(p.look(engine::centerX(), cap4::lines::kRockingToy)) << p.where();
    p.tapMessage();
    g.advanceMs(1500);
    tour.shot("memoryFadingIn");
    ASSERT_TRUE(p.waitForLine(cap4::lines::kMemoryFirst, 30 * 8)) << p.where();
    g.advance(7);
    tour.shot("spinning");
    ASSERT_TRUE(p.tapUntilLine(cap4::lines::kWhirl)) << p.where();
    g.advanceMs(500);
    tour.shot("whirl");
    g.advanceMs(2500);
    tour.shot("sliding");
    g.advanceMs(3000);
    tour.shot("atTheCarousel");
    ASSERT_TRUE(p.tapUntilLine(cap4::lines::kMemoryLast)) << p.where();
    p.tapMessage();
    g.advanceMs(1000);
    tour.shot("walkingOut");
    ASSERT_TRUE(cap4steps::headedFor(g, cap4::kVision)) << p.where();
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
}

// The tunnel: the walk in, the middle in the dark, the rails sliding by, the ghosts behind him,
// the dog running in and at his feet, the black, and Eliseo and the child by the rails.
TEST_F(Cap4Screens, TheTunnelAsThePlayerSeesIt) {
    Camera tour(g, p, "cap4tunnel", Camera::Lines::Each);
    enter(cap4::kTunnel, cap4::kRailwayWood);
    g.advanceMs(1700);
    tour.shot("walkingIn");
    ASSERT_TRUE(p.walkTo(engine::contentWidth() / 2 - 60)) << p.where();
    tour.shot("intoTheDark");
    p.holdArrow("r");
    ASSERT_TRUE(g.runUntil([] { return cap4tunnel::tunnel()->walkStarted(); }, 30 * 5)) << p.where();
    p.releaseArrow();
    ASSERT_TRUE(p.dismiss(cap4::lines::kTunnelDark)) << p.where();
    g.advanceMs(3000);
    tour.shot("railsSliding");
    g.advanceMs(5500);
    ASSERT_NO_FATAL_FAILURE(cap4tunnel::turnBack(p));
    g.advanceMs(3500);
    tour.shot("ghosts");
    for (int id : {cap4::lines::kDripping, cap4::lines::kPaws, cap4::lines::kSomethingComing})
        ASSERT_TRUE(p.dismiss(id, 30 * 12)) << p.where();
    g.advanceMs(2500);
    tour.shot("dogRunning");
    ASSERT_TRUE(p.waitForLine(cap4::lines::kDog, 30 * 4)) << p.where();
    g.advanceMs(600);
    tour.shot("dogArrived");
    p.tapMessage();
    ASSERT_TRUE(g.runUntil([] { return util::currentFader() != nullptr; }, 30 * 6)) << p.where();
    g.advanceMs(1000);
    tour.shot("goingBlack");
    ASSERT_TRUE(g.runUntil([this] { return p.hotspot("tunnelChild") != nullptr; }, 30 * 3)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    tour.shot("eliseoAndTheChild");
    ASSERT_TRUE(p.look(p.hotspot("eliseoBody"), cap4::lines::kEliseoBody)) << p.where();
    p.tapMessage();
    ASSERT_NO_FATAL_FAILURE(cap4tunnel::talkToTheChild(p));
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
}

TEST_F(Cap4Screens, ThePetrolStationAndTheStill) {
    Camera tour(g, p, "cap4_station", Camera::Lines::Each);
    ASSERT_NO_FATAL_FAILURE(enter(cap4::kPetrolStation, cap4::kCrossing.name));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_NO_FATAL_FAILURE(cap4steps::leaveBy(p, engine::contentWidth() - 30, cap4::kPetrolStationBack));
    g.advanceMs(1000);
    tour.shot("stationBack");
    ASSERT_NO_FATAL_FAILURE(cap4steps::intoTheShop(p));
    g.advanceMs(1000);
    tour.shot("shopFloor");
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.openInventory());
    g.advance(5);
    tour.shot("pockets");
    p.openInventory();
    g.advance(5);
    ASSERT_NO_FATAL_FAILURE(cap4steps::searchTheShop(p));
    ASSERT_NO_FATAL_FAILURE(cap4steps::coffeeAndTheBackRoom(p));
    g.advanceMs(1000);
    tour.shot("backRoom");
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.openInventory());
    g.advance(5);
    tour.shot("allThePockets");
    p.openInventory();
    g.advance(5);
    ASSERT_NO_FATAL_FAILURE(cap4steps::dropOn(p, cap4::kLighter.name, "still", cap4::lines::kStillCatches));
    g.advanceMs(700);
    tour.shot("stillLit");
    ASSERT_NO_FATAL_FAILURE(cap4steps::dropOn(p, cap4::kWatermelon.name, "stillLit", cap4::lines::kWatermelonIn));
    ASSERT_NO_FATAL_FAILURE(cap4steps::dropOn(p, cap4::kCoffee.name, "stillLit", cap4::lines::kCoffeeIn));
    ASSERT_NO_FATAL_FAILURE(cap4steps::dropOn(p, cap4::kEnergyDrink.name, "stillLit", cap4::lines::kEnergyDrinkIn));
    ASSERT_NO_FATAL_FAILURE(cap4steps::dropOn(p, cap4::kJerryCan.name, "stillReady", cap4::lines::kCanFilled));
    g.advanceMs(2500);
    tour.shot("fading");
    ASSERT_TRUE(cap4steps::headedFor(g, cap4::kMotorboatRide)) << p.where();

    // The hint of the napkin holder, on a fourth visit with it lying on its key.
    ASSERT_NO_FATAL_FAILURE(enter(cap4::kServiceStation, cap4::kPetrolStation.name,
                                  {{"isInBackRoom", false}, {"hintAutogril", 2}, {"portaTovaglioliTouched", nullptr},
                                   {"chiaveRetrobottegaTaken", nullptr}, {"alambiccoPronto", 1},
                                   {"alambiccoAcceso", 2}, {"anguriaTaken", nullptr}}));
    g.advanceMs(1600);
    tour.shot("holderHint");
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
}

}  // namespace
