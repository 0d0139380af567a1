// A screenshot tour of chapter 1 and the menus, for people to look at: it plays the chapter through
// the player's steps and saves a picture at every milestone (a scene settled after its entrance,
// each speaker's first line in a scene and the longest line of each scene, every hotspot the alert
// icon lands on, the inventory panel, a choice menu, the statue hand), then the main menu, the
// options panel, the new-game confirmation with the difficulty question, the chapter selection, the
// extras, the achievements and the supporters.
// It runs only on demand (tests/harness/tour_camera.h says how):
//     BRINDLEMOOR_SCREENS=/tmp/shots ctest --test-dir build -R Cap1Screens --output-on-failure
#include <gtest/gtest.h>

#include <string>

#include "chapters/cap1/cap1.h"
#include "chapters/cap1/cap1_manoStatua.h"
#include "chapters/cap1/cap1_timmyRun.h"
#include "engine/engine.h"
#include "menus/new_game_confirmation.h"
#include "menus/play_chapter.h"
#include "play/conversation_menu.h"
#include "play/inventario.h"
#include "play/room.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "shell/options_panel.h"
#include "shell/util_saved.h"
#include "shell/util_storage.h"
#include "tests/chapters/cap1/cap1_steps.h"
#include "tests/chapters/cap1/cap1_steps_second_half.h"
#include "tests/harness/menu_harness.h"
#include "tests/harness/tour_camera.h"
#include "tests/harness/walkthrough.h"

namespace {

using harness::tour::Camera;
using harness::tour::deviceOptions;

// The tour's camera, with a picture of each time the statue hand shows.
struct Photographer : Camera {
    Photographer(harness::Game& g, harness::Player& p, const std::string& name) : Camera(g, p, name) {
        watchFor("statueHand", [] { return manoStatua::isShowing(); });
    }
};

class Cap1Screens : public cap1steps::Chapter1Test {
protected:
    Cap1Screens() : RoomTest(deviceOptions()) {}
    void SetUp() override {
        BRINDLEMOOR_SKIP_UNLESS_TOUR();
    }
};

TEST_F(Cap1Screens, TheChapterAsThePlayerSeesIt) {
    Photographer cam(g, p, "cap1");
    // The torch finding each friend and the witch, the peek, the laser, the cage gone, the climb.
    cam.wantLines({33, 37, 40, 46, 65, 160, 76, 141, 167});
    ASSERT_TRUE(g.gotoScene("cap1"));
    g.advance();
    g.advanceMs(3500);
    cam.shot("titleCardColoured");
    ASSERT_NO_FATAL_FAILURE(cap1steps::playTitleCard(p));
    ASSERT_TRUE(p.tapUntilLine(10)) << p.where();
    cam.shot("atTheHouse");
    ASSERT_TRUE(p.tapUntilLine(18)) << p.where();
    cam.shot("backyard");
    ASSERT_TRUE(p.tapUntilLine(21)) << p.where();
    g.advanceMs(1200);
    cam.shot("ghost");
    ASSERT_NO_FATAL_FAILURE(cap1steps::playIntro(p));
    ASSERT_TRUE(p.tapUntilLine(32)) << p.where();
    cam.shot("torchLit");
    ASSERT_NO_FATAL_FAILURE(cap1steps::playHole(p));
    ASSERT_NO_FATAL_FAILURE(cap1steps::playBasementFirstVisit(p));
    ASSERT_NO_FATAL_FAILURE(cap1steps::playLivingRoom(p));
    ASSERT_TRUE(p.waitUntilWalking());
    ASSERT_TRUE(p.openInventory());
    g.advance(5);
    cam.shot("pocketsAfterTheLivingRoom");
    ASSERT_TRUE(p.openInventory() || !inventario::opened());
    g.advance(5);
    ASSERT_NO_FATAL_FAILURE(cap1steps::playBasementSecondVisit(p));
    ASSERT_NO_FATAL_FAILURE(cap1steps::playTimmyOpening(p));
    ASSERT_NO_FATAL_FAILURE(cap1steps::playTimmyFirstPhase(p));
    cam.shot("secondPhase");
    ASSERT_NO_FATAL_FAILURE(cap1steps::playTimmySecondPhase(p));

    // Upstairs and the finale.
    cam.every(cap1::kChase, 90);  // the chase, every three seconds
    cam.wantLines({208, 212, 166, 213, 226, 175, 176, 200, 204, 110, 224, 128, 247, 250, 257, 258, 261, 264});
    ASSERT_NO_FATAL_FAILURE(cap1second::playUpstairs(p));
    ASSERT_NO_FATAL_FAILURE(cap1second::playFinale(p));
    g.advance(10);

    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
}

// The spider room is off the main road: the living room's right edge, the black hole's menu, the
// flood.
TEST_F(Cap1Screens, TheSpiderRoom) {
    Photographer cam(g, p, "spiders");
    enter(cap1::kSpiderRoom, cap1::kLivingRoom);
    ASSERT_TRUE(p.waitUntilWalking());
    ASSERT_TRUE(p.look(engine::centerX(), 1200)) << p.where();
    ASSERT_TRUE(p.dismiss(1200)) << p.where();
    ASSERT_TRUE(g.runUntil([&] { return personaggiConversation::showing(); }, 30 * 2));
    g.advance(5);
    ASSERT_TRUE(p.chooseOption(1201));
    ASSERT_TRUE(p.dismiss(1202)) << p.where();
    ASSERT_TRUE(p.dismiss(1203)) << p.where();
    g.advanceMs(1500);
    cam.shot("flood");
    g.runUntil([&] { return g.currentScene() == cap1::kLivingRoom; }, 30 * 20);
    g.advanceMs(1000);
    cam.shot("backInTheLivingRoom");
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
}

// The first half's rooms one by one, each entered as the walkthrough enters it and its opening
// lines tapped through: in a language whose lines run long the walkthrough's waits may run out
// before the rooms are reached, and these pictures still come.
TEST_F(Cap1Screens, TheFirstHalfRoomByRoom) {
    Photographer cam(g, p, "rooms");
    const std::pair<play::SceneId, play::SceneId> rooms[] = {
        {cap1::kBasement, cap1::kHole}, {cap1::kLivingRoom, cap1::kBasement}, {cap1::kTimmyRoom, cap1::kBasement}};
    for (const auto& [scene, from] : rooms) {
        SCOPED_TRACE(scene);
        enter(scene, from);
        // Every line of the opening, tapped once it is whole, until the hero may walk.
        const long long end = g.frame() + 30 * 60;
        while (g.frame() < end && g.currentScene() == scene) {
            if (p.lineId() > 0 && p.isLineComplete() && !storyboard::isGuarded())
                p.tapMessage();
            else if (p.lineId() == 0 && walker::canWalk && g.frame() > end - 30 * 58)
                break;
            g.advance();
        }
        if (p.openInventory()) {
            g.advance(5);
            cam.shot("pockets");
            p.openInventory();
            g.advance(5);
        }
    }
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
}

// The chase in easy mode (its obstacles brightened), and caught: the witch's leap, the kill and the
// "GAME OVER" card.
TEST_F(Cap1Screens, TheChaseInEasyModeAndCaught) {
    Photographer cam(g, p, "chase");
    util::settingsTable["easyMode"] = true;
    ASSERT_NO_FATAL_FAILURE(enter(cap1::kChase, cap1::kBalcony));
    cam.every(cap1::kChase, 60);
    cap1second::ChasePolicy policy;
    policy.ignore = [](int placement) { return placement == 3; };  // runs into the bucket
    ASSERT_FALSE(cap1second::playChaseRun(p, policy, 30 * 20)) << "the chase did not catch Timmy";
    cam.shot("hit");
    g.advanceMs(500);
    cam.shot("leap");
    g.advanceMs(700);
    cam.shot("caught");
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
}

// The menus, from the real start-up.
TEST(Cap1ScreensMenus, TheMenusAsThePlayerSeesThem) {
    BRINDLEMOOR_SKIP_UNLESS_TOUR();
    harness::Options o = deviceOptions();
    o.boot = true;
    harness::Game g(o);
    harness::Player p(g);
    harness::MenuPlayer menu(g);
    Photographer cam(g, p, "menus");
    g.advanceMs(1500);
    cam.shot("splash");
    // A game played before: Continue is live, New game asks first, two chapters can be chosen.
    ASSERT_TRUE(util::saveTable(nlohmann::json{{"lastScene", "cap1_basement"}, {"campaneOn", true}}, "gameFile.txt"));
    ASSERT_TRUE(harness::reachedChapter(2));
    ASSERT_TRUE(menu.waitForMenu());
    g.advanceMs(2500);
    cam.shot("mainMenu");
    ASSERT_TRUE(menu.openOptions());
    g.advanceMs(500);
    cam.shot("options");
    menu.pressBack();
    g.advanceMs(500);
    ASSERT_TRUE(menu.tapNewGame());
    g.advanceMs(300);
    cam.shot("newGameConfirmation");
    ASSERT_TRUE(menu.confirmNewGame());
    g.advanceMs(500);
    cam.shot("difficulty");
    menu.pressBack();
    g.advanceMs(500);
    ASSERT_TRUE(menu.openChapters());
    g.advanceMs(500);
    cam.shot("chapterSelection");
    ASSERT_TRUE(menu.selectChapter("cap1"));
    g.advance(3);
    cam.shot("chapterChosen");
    ASSERT_TRUE(menu.cancelChapters());
    g.advanceMs(500);
    ASSERT_TRUE(menu.openExtras());
    g.advanceMs(500);
    cam.shot("extras");
    ASSERT_TRUE(menu.cancelExtras());
    ASSERT_TRUE(menu.openAchievements());
    g.advanceMs(500);
    cam.shot("achievements");
    ASSERT_TRUE(menu.closeAchievements());
    g.advanceMs(500);
    ASSERT_TRUE(menu.openSupporters());
    g.advanceMs(500);
    cam.shot("supporters");
    ASSERT_TRUE(menu.closeSupporters());
    g.advanceMs(60000);
    cam.shot("peek");
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
}

}  // namespace
