// A screenshot tour of chapter 6's first third, for people to look at: it plays the street, the
// villa's grounds, the hall and the room of the busts through the player's steps and saves a
// picture at every milestone (a scene settled after its entrance, each speaker's first line in a
// scene, every hotspot the alert icon lands on, a choice menu, the popups, the pockets).
// Beside the pictures, shots.txt says what each one shows.
//
// It is slow and writes files, so it runs only on demand:
//     BRINDLEMOOR_SCREENS=/tmp/shots_cap6 ctest --test-dir build -R Cap6Screens --output-on-failure
// (tests/harness/tour_camera.h says how to choose the screen and the language.)
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>

#include "chapters/cap6/cap6.h"
#include "chapters/cap6/cap6_fightRound1.h"
#include "chapters/cap6/cap6_piantaGame.h"
#include "chapters/cap6/cap6_boscoFune.h"
#include "chapters/cap6/cap6_boscoLagoGhiacciato.h"
#include "chapters/cap6/cap6_carillonGame.h"
#include "chapters/cap6/cap6_pianoGame.h"
#include "chapters/cap6/cap6_villaStanzaPiano.h"
#include "chapters/cap6/cap6_villaStanzaTorture.h"
#include "chapters/cap6/cap6_sassiGame.h"
#include "chapters/cap6/cap6_villaStanzaCarillon.h"
#include "engine/engine.h"
#include "play/conversation_menu.h"
#include "play/inventario.h"
#include "play/room.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "tests/chapters/cap6/cap6_fight_steps.h"
#include "tests/chapters/cap6/cap6_steps.h"
#include "tests/harness/tour_camera.h"

namespace {

using harness::tour::Camera;

// The tour's camera, with a picture of each time the plant's and the stones' popups show.
struct Photographer : Camera {
    Photographer(harness::Game& g, harness::Player& p, const std::string& name) : Camera(g, p, name) {
        watchFor("plantPopup", [] { return piantaGame::isShowing(); });
        watchFor("stonesPopup", [] { return sassiGame::isShowing(); });
    }
};

class Cap6Screens : public cap6steps::Chapter6Test {
protected:
    Cap6Screens() : RoomTest(harness::tour::deviceOptions()) {}
    void SetUp() override {
        BRINDLEMOOR_SKIP_UNLESS_TOUR();
    }
};

TEST_F(Cap6Screens, TheFirstThirdAsThePlayerSeesIt) {
    Photographer cam(g, p, "cap6");
    ASSERT_TRUE(g.gotoScene("cap6"));
    g.advanceMs(2500);
    cam.shot("titleCard");
    ASSERT_NO_FATAL_FAILURE(cap6steps::playTitleCard(p));
    ASSERT_TRUE(p.dismiss(cap6::lines::kTonyaWaits)) << p.where();
    g.advanceMs(1500);
    cam.shot("carComing");
    ASSERT_TRUE(p.waitForLine(cap6::lines::kCarArrived, 30 * 10)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(cap6::lines::kClubSwings)) << p.where();
    ASSERT_TRUE(p.dismiss(cap6::lines::kClubSwings)) << p.where();
    g.advanceMs(700);
    cam.shot("club");
    ASSERT_TRUE(p.waitForScene(cap6::kTrampStreet, 30 * 8)) << p.where();
    g.advanceMs(3000);
    cam.shot("panning");
    ASSERT_NO_FATAL_FAILURE(cap6steps::playTrampFirstTalk(p, cap6::lines::kOfferACoin));
    ASSERT_NO_FATAL_FAILURE(cap6steps::walkToTheWallet(p));
    ASSERT_NO_FATAL_FAILURE(cap6steps::pickUpTheWallet(p));
    ASSERT_NO_FATAL_FAILURE(cap6steps::playTrampSecondTalk(p, cap6::lines::kAskAboutTheCar));
    ASSERT_NO_FATAL_FAILURE(cap6steps::playGrounds(p));
    ASSERT_NO_FATAL_FAILURE(cap6steps::playHallUpToTheBusts(p));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    const double w = engine::contentWidth(), u = w / 5;
    ASSERT_TRUE(p.look(2 * u)) << p.where();  // the grey bust in his arms
    g.advanceMs(300);
    cam.shot("carryingABust");
    ASSERT_TRUE(p.look(4 * u)) << p.where();
    const std::pair<double, double> moves[] = {{u, 2 * u}, {3 * u, u}, {w - 50, 3 * u}};
    for (const auto& [from, to] : moves) {
        ASSERT_TRUE(p.look(from)) << p.where();
        ASSERT_TRUE(p.look(to)) << p.where();
    }
    ASSERT_TRUE(p.waitForLine(cap6::lines::kBustsOpen, 30 * 6)) << p.where();
    g.advanceMs(1000);
    cam.shot("bustsOpen");
    ASSERT_TRUE(p.dismiss(cap6::lines::kBustsOpen)) << p.where();
    const std::pair<double, int> gifts[] = {{u, cap6::lines::kPenguinFound}, {2 * u, cap6::lines::kDollFound},
                                            {3 * u, cap6::lines::kDollFound}, {4 * u, cap6::lines::kGemFound}};
    for (const auto& [x, line] : gifts) {
        ASSERT_TRUE(p.look(x, line)) << p.where();
        ASSERT_TRUE(p.dismiss(line)) << p.where();
    }
    ASSERT_TRUE(p.look(30)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap6::kHall)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    g.advanceMs(300);
    cam.shot("upperFloor");
    ASSERT_TRUE(p.openInventory());
    g.advance(5);
    cam.shot("pockets");
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
}

// The corridor behind the statue and the hall with all four gems set.
TEST_F(Cap6Screens, TheHallWithItsGemsAndTheCorridor) {
    Photographer cam(g, p, "corridor");
    const double cx = engine::centerX();
    nlohmann::json placed = nlohmann::json::array();
    const char* gems[] = {"gemma1", "gemma2", "gemma3", "gemma4"};
    const double dx[] = {-28, -8, 16, 36};
    for (int i = 0; i < 4; ++i) placed.push_back({{"name", gems[i]}, {"pos", cx + dx[i]}});
    ASSERT_NO_FATAL_FAILURE(enter(cap6::kHall, "", {{"statuaViolinista", 5}, {"placedGems", placed}}));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    g.advanceMs(500);
    cam.shot("fourGems");
    ASSERT_TRUE(p.look(engine::contentWidth() - 30)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap6::kCorridor)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    for (double x : {cx - 100, cx - 190, cx}) {
        ASSERT_TRUE(p.look(x)) << p.where();
        ASSERT_TRUE(p.dismiss()) << p.where();
    }
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
}

// The compass room: the penguin on his table under the wind rose, his walk, the gem he brings.
TEST_F(Cap6Screens, TheCompassRoom) {
    Photographer cam(g, p, "compass");
    ASSERT_NO_FATAL_FAILURE(enter(cap6::kCompassRoom, cap6::kHall, {{"tavoloPinguino", 2}}));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    auto table = p.hotspot("penguinTable");
    ASSERT_TRUE(table);
    ASSERT_TRUE(p.look(table, cap6::lines::kTableLaid)) << p.where();
    ASSERT_TRUE(p.dismiss(cap6::lines::kTableLaid)) << p.where();
    g.advanceMs(1000);
    cam.shot("penguinWalking");
    ASSERT_TRUE(p.waitForLine(cap6::lines::kPenguinBringsAGem, 30 * 10)) << p.where();
    cam.shot("gem");
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
}

// The twins' room: both dolls on their table, the run, the meeting and its gems.
TEST_F(Cap6Screens, TheTwinsRoom) {
    Photographer cam(g, p, "twins");
    ASSERT_NO_FATAL_FAILURE(enter(cap6::kTwinsRoom, cap6::kHall, {{"tavoloGemelle", 3}}));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    for (const char* stepper : {"leftStepper", "leftStepper", "rightStepper"}) {
        ASSERT_TRUE(p.look(p.hotspot(stepper), cap6::lines::kDollStepped)) << p.where();
        ASSERT_TRUE(p.dismiss(cap6::lines::kDollStepped)) << p.where();
        ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    }
    auto table = p.hotspot("twinsTable");
    ASSERT_TRUE(p.look(table, cap6::lines::kTableLaid)) << p.where();
    ASSERT_TRUE(p.dismiss(cap6::lines::kTableLaid)) << p.where();
    g.advanceMs(2000);
    cam.shot("dollsRunning");
    ASSERT_TRUE(p.waitForLine(cap6::lines::kDollsMeet, 30 * 12)) << p.where();
    g.advanceMs(600);
    cam.shot("dollsMet");
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
}

// The music-box room: the box on its table, its popup with the discs at their start and lined up.
TEST_F(Cap6Screens, TheMusicBoxRoom) {
    Photographer cam(g, p, "musicBox");
    ASSERT_NO_FATAL_FAILURE(enter(cap6::kMusicBoxRoom, cap6::kCorridor, {{"carillonGameTryed", true}}));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    cam.shot("room");
    auto* room = play::currentRoomAs<cap6::MusicBoxRoom>();
    ASSERT_TRUE(room);
    ASSERT_TRUE(p.look(room->boxSpot(), cap6::lines::kMusicBoxOpens)) << p.where();
    ASSERT_TRUE(p.dismiss(cap6::lines::kMusicBoxOpens)) << p.where();
    ASSERT_TRUE(g.runUntil([] { return carillonGame::isShowing(); }, 30)) << p.where();
    g.advance(2);
    cam.shot("discsAtTheStart");
    auto& box = carillonGame::get();
    box.disc(cap6::CarillonGame::kOuter)->rotation = 2;
    box.disc(cap6::CarillonGame::kMiddle)->rotation = 358;
    box.disc(cap6::CarillonGame::kInner)->rotation = 1;
    g.advance(2);
    cam.shot("discsLinedUp");
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
}

// The piano room: the bookcase closed, the popup with a key lit, a wrong key, the tune played
// through and the bookcase slid aside.
TEST_F(Cap6Screens, ThePianoRoom) {
    Photographer cam(g, p, "piano");
    cam.watchFor("pianoPopup", [] { return pianoGame::isShowing(); });
    ASSERT_NO_FATAL_FAILURE(enter(cap6::kPianoRoom, cap6::kMusicBoxRoom, {{"carillonGameDone", true}}));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    cam.shot("room");
    ASSERT_TRUE(p.look(engine::centerX() - 100, cap6::lines::kPianoFirst)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(cap6::lines::kPianoSecond)) << p.where();
    ASSERT_TRUE(p.dismiss(cap6::lines::kPianoSecond)) << p.where();
    ASSERT_TRUE(g.runUntil([] { return pianoGame::isShowing(); }, 30)) << p.where();
    g.advanceMs(cap6::PianoGame::kTickMs + 50);
    cam.shot("firstNoteLit");
    // A wrong key, and its line over the piano.
    auto wrong = pianoGame::get().key(cap6::PianoGame::kTune[0] % cap6::PianoGame::kKeys + 1);
    g.touch(engine::TouchPhase::Began, wrong->x, wrong->y, 7);
    g.touch(engine::TouchPhase::Ended, wrong->x, wrong->y, 7);
    g.advanceMs(700);
    cam.shot("wrongKey");
    ASSERT_TRUE(g.runUntil([] { return !pianoGame::get().isIdle(); }, 30 * 3)) << p.where();
    ASSERT_NO_FATAL_FAILURE(cap6steps::playTune(p));
    ASSERT_TRUE(p.waitForLine(cap6::lines::kPianoPlayed, 30 * 6)) << p.where();
    g.advanceMs(2600);
    cam.shot("bookcaseOpen");
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
}

// The dark room: black, then lit, the bookcase's back with its writing in the alcove, the car's lights.
TEST_F(Cap6Screens, TheDarkRoom) {
    Photographer cam(g, p, "darkRoom");
    ASSERT_NO_FATAL_FAILURE(enter(cap6::kDarkRoom, cap6::kPianoRoom));
    ASSERT_TRUE(p.waitForLine(cap6::lines::kDarkRoomArrival, 30 * 4)) << p.where();
    ASSERT_TRUE(p.dismiss(cap6::lines::kDarkRoomArrival)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    cam.shot("dark");
    g.advanceMs(cap6::DarkRoom::kSwitchAfterMs);
    ASSERT_TRUE(p.look(p.hotspot("lightSwitch"), cap6::lines::kLightSwitch)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(cap6::lines::kLightsOn)) << p.where();
    g.advanceMs(1500);
    cam.shot("lit");
    ASSERT_TRUE(p.tapUntilLine(cap6::lines::kBookcaseSlides)) << p.where();
    g.advanceMs(cap6::DarkRoom::kSlideMs + 200);
    cam.shot("writing");
    ASSERT_TRUE(p.tapUntilLine(cap6::lines::kDarkRoomRunEnd)) << p.where();
    ASSERT_TRUE(p.dismiss(cap6::lines::kDarkRoomRunEnd)) << p.where();
    g.advanceMs(250);
    cam.shot("carLights");
    g.advanceMs(400);
    cam.shot("carLightsBack");
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
}

// The chase and the woods: the window, the race, the crash; the forest road; the mayor in the
// dark and shown; the endless forest scrolling, the ghosts behind the hero, the way to the rope.
TEST_F(Cap6Screens, TheChaseAndTheWoods) {
    Photographer cam(g, p, "woods");
    ASSERT_NO_FATAL_FAILURE(enter(cap6::kChase, cap6::kDarkRoom));
    g.advanceMs(300);
    cam.shot("window");
    g.advanceMs(2000);
    cam.shot("race");
    g.advanceMs(2400);
    cam.shot("swerve");
    ASSERT_TRUE(p.waitForLine(cap6::lines::kAfterTheCrash, 30 * 5)) << p.where();
    ASSERT_TRUE(p.dismiss(cap6::lines::kAfterTheCrash)) << p.where();
    ASSERT_TRUE(p.dismiss(cap6::lines::kAfterTheCrashEnd)) << p.where();
    g.advanceMs(1000);
    cam.shot("fading");
    ASSERT_TRUE(p.waitForScene(cap6::kForestRoad, 30 * 3)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(engine::centerX() - 130, cap6::lines::kByTheWreck)) << p.where();
    ASSERT_TRUE(p.dismiss(cap6::lines::kByTheWreck)) << p.where();
    ASSERT_NO_FATAL_FAILURE(cap6steps::walkBehindTheWreck(p));
    g.advanceMs(500);
    cam.shot("mayorInTheDark");
    ASSERT_NO_FATAL_FAILURE(cap6steps::followTheBloodTracks(p));
    g.advanceMs(1200);
    cam.shot("mayorShown");
    ASSERT_TRUE(p.look(p.hotspot("mayorSpot"), cap6::lines::kMayorTalk)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(cap6::lines::kMayorTalkEnd)) << p.where();
    ASSERT_TRUE(p.dismiss(cap6::lines::kMayorTalkEnd)) << p.where();
    g.advanceMs(1000);
    cam.shot("intoTheWoods");
    ASSERT_TRUE(p.waitForScene(cap6::kEndlessForest, 30 * 4)) << p.where();
    ASSERT_TRUE(p.dismiss(cap6::lines::kForestArrival)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    p.holdArrow("r");
    for (int i = 1; i <= 3; ++i) {
        g.advanceMs(5000);
        cam.shot("marching" + std::to_string(i));
    }
    ASSERT_TRUE(g.runUntil([&] { return p.lineReady(cap6::lines::kGhostsCome); }, 30 * 60)) << p.where();
    p.releaseArrow();
    g.advanceMs(700);
    cam.shot("ghostsCome");
    ASSERT_TRUE(p.dismiss(cap6::lines::kGhostsCome)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    p.holdArrow("l");
    g.advanceMs(1500);
    cam.shot("ghostsTurnWithHim");
    p.releaseArrow();
    ASSERT_TRUE(cap6steps::marchUntilLine(p, "r", cap6::lines::kGhostsFarEnough)) << p.where();
    cam.shot("farEnough");
    p.tapMessage();
    g.advanceMs(1200);
    cam.shot("toTheRope");
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
}

// The rope, the frozen lake and the clearing: the cliff's edge, the crossing and a fall, the lake
// with its cracks and a fall through, the mayor behind the tree and the blow.
TEST_F(Cap6Screens, TheRopeTheLakeAndTheAmbush) {
    Photographer cam(g, p, "rope");
    ASSERT_NO_FATAL_FAILURE(enter(cap6::kRope, cap6::kEndlessForest));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    cam.shot("cliffEdge");
    ASSERT_NO_FATAL_FAILURE(cap6steps::walkOntoTheRope(p));
    auto* rope = play::currentRoomAs<cap6::RopeCrossing>();
    ASSERT_TRUE(rope);
    g.advanceMs(300);
    cam.shot("onTheRope");
    // The wind at frame 200 leans him right; leaning on with the arrow throws him off.
    ASSERT_TRUE(g.runUntil([&] { return rope->frame() >= 230; }, 300));
    cam.shot("leaning");
    p.holdArrow("r");
    ASSERT_TRUE(g.runUntil([&] { return rope->hasFallen(); }, 60));
    p.releaseArrow();
    g.advanceMs(400);
    cam.shot("falling");
    ASSERT_TRUE(p.waitForScene(cap6::kRope, 30 * 5)) << p.where();
    g.eng().scenes().removeScene(cap6::kRope);
    ASSERT_NO_FATAL_FAILURE(enter(cap6::kFrozenLake, cap6::kRope));
    ASSERT_TRUE(p.waitForLine(cap6::lines::kLakeArrival)) << p.where();
    cam.shot("lake");
    ASSERT_NO_FATAL_FAILURE(cap6steps::steerOnTheLake(p, 160));
    cam.shot("cracks");
    ASSERT_NO_FATAL_FAILURE(cap6steps::steerOnTheLake(p, 560));
    cam.shot("mammoth");
    // Standing still on the next crack.
    ASSERT_TRUE(g.runUntil([&] { return play::currentRoomAs<cap6::FrozenLake>()->isLost(); }, 200));
    g.advanceMs(200);
    cam.shot("throughTheIce");
    g.advanceMs(3200);
    g.eng().scenes().removeScene(cap6::kFrozenLake);
    ASSERT_NO_FATAL_FAILURE(enter(cap6::kAmbush, cap6::kFrozenLake));
    ASSERT_TRUE(p.waitForLine(cap6::lines::kClearing)) << p.where();
    cam.shot("clearing");
    ASSERT_TRUE(p.dismiss(cap6::lines::kClearing)) << p.where();
    ASSERT_TRUE(p.look(engine::centerX(), cap6::lines::kTracksStop)) << p.where();
    cam.shot("tracksStop");
    p.tapMessage();
    g.advanceMs(300);
    cam.shot("blow");
    g.advanceMs(1200);
    cam.shot("knockedOut");
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
}

// The chapel: the fade from black, the mayor a black shape and then in the light, the spit, the
// phone's flash, the ritual over the cauldron, the crawl; the punch; the fight in the chapel with its
// bars, a lunge, the door, the snow, the knock-down, the tapping phase and the mayor's spin.
TEST_F(Cap6Screens, TheChapelAndTheFight) {
    Photographer cam(g, p, "chapel");
    using namespace cap6::lines;
    ASSERT_NO_FATAL_FAILURE(enter(cap6::kChapel, cap6::kAmbush));
    g.advanceMs(2500);
    cam.shot("fadingIn");
    ASSERT_TRUE(p.waitForLine(kChapelWakes, 30 * 8)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kMayorSteps)) << p.where();
    g.advanceMs(700);
    cam.shot("mayorInTheLight");
    ASSERT_TRUE(p.tapUntilLine(kChapelTalkEnd)) << p.where();
    p.tapMessage();
    ASSERT_TRUE(g.runUntil([&] { return p.chooseOption(kSpit); }, 30 * 3)) << p.where();
    g.advanceMs(250);
    cam.shot("spit");
    ASSERT_TRUE(p.tapUntilLine(kAfterTheSpit)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kPhoneFlashes - 1)) << p.where();
    p.tapMessage();
    g.advanceMs(1500);
    cam.shot("phoneFlash");
    ASSERT_TRUE(p.waitForLine(kPhoneFlashes)) << p.where();
    p.tapMessage();
    g.advanceMs(3500);
    cam.shot("ritual");
    ASSERT_NO_FATAL_FAILURE(cap6steps::chooseAndHear(p, kRitualMenu));
    ASSERT_NO_FATAL_FAILURE(cap6steps::chooseAndHear(p, kReachTheDagger));
    g.advanceMs(7000);
    cam.shot("crawling");
    ASSERT_TRUE(p.waitForScene(cap6::kPunch, 30 * 20)) << p.where();
    g.advanceMs(1000);
    cam.shot("flying");
    g.advanceMs(1100);
    cam.shot("punch");
    ASSERT_NO_FATAL_FAILURE(cap6steps::playPunch(p));
    g.advanceMs(900);
    cam.shot("whiteFadeIn");
    ASSERT_TRUE(g.runUntil([] { return cap6steps::fight() && cap6steps::fight()->started(); }, 30 * 3));
    g.advanceMs(300);
    cam.shot("bars");
    p.pressAction();
    g.advanceMs(250);
    cam.shot("lunge");
    ASSERT_TRUE(g.runUntil([] { return cap6steps::fight()->hits() == 1; }, 30 * 15)) << p.where();
    g.advance(3);
    cam.shot("punched");
    ASSERT_NO_FATAL_FAILURE(cap6steps::fleeIntoTheSnow(p));
    cam.shot("outside");
    ASSERT_TRUE(g.runUntil([] { return cap6steps::fight()->knockedDown(); }, 30 * 12)) << p.where();
    g.advanceMs(400);
    cam.shot("knockedDown");
    ASSERT_NO_FATAL_FAILURE(cap6steps::getKnockedDown(p));
    cam.shot("tapping");
    for (int i = 0; i < 30; ++i) cap6steps::tapTheMayor(g);
    cam.shot("tapped");
    ASSERT_TRUE(g.runUntil([&] {
        if (!cap6steps::fight()->beaten()) cap6steps::tapTheMayor(g);
        return cap6steps::fight()->beaten();
    }, 30 * 120)) << p.where();
    g.advanceMs(1200);
    cam.shot("spinning");
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
}

}  // namespace
