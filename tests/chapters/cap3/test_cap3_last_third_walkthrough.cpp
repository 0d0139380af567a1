// Chapter 3's last third played as a player would, from where Agnese's office leaves the game (the
// safe opened through the portrait: the saved game resumes in her room, the pockets as the office
// left them): her room, the false teeth, the bed, the crypt's inside and the coffin, Agata's end
// and the chapter's end in the boss's office, as far as the chapter is built (the way into the
// bar). At each milestone the scene, the saved game and the pockets on file are checked. A second
// run plays it in easy mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chapters/cap3/cap3.h"
#include "play/inventario.h"
#include "shell/scene_registry.h"
#include "shell/util_saved.h"
#include "shell/util_storage.h"
#include "tests/chapters/cap3/cap3_steps.h"
#include "tests/harness/walkthrough.h"

namespace {

using nlohmann::json;
using namespace cap3::lines;
using Names = std::vector<std::string>;

class Cap3LastThird : public ::testing::TestWithParam<bool>, protected harness::BootedGame {};

TEST_P(Cap3LastThird, FromAgnesesRoomOnward) {
    const bool easy = GetParam();
    // The scenes past the crypt, while they are not built: an empty room under each name.
    auto& scenes = g.eng().scenes();
    if (!scenes.isRegistered(cap3::kBar))
        game::registerRunScene(scenes, cap3::kBar, game::SceneKind::Room, [] { return std::make_unique<engine::Scene>(); });
    // The saved game as the office's safe leaves it: the books read, the code drawn, the office
    // visited, and Agnese's room the resume point; the ball still in his pockets.
    ASSERT_TRUE(util::saveTable(json{{"lastScene", "cap3_istitutoChiaveAgnese"},
                                     {"ufficioAgneseVisited", true},
                                     {"libroDropped", true},
                                     {"libroTaken", true},
                                     {"agnesePassed", true},
                                     {"combinzazioneAgnese", json::array({4, 7, 1})},
                                     {"pallaTaken", true}},
                                "gameFile.txt"));
    ASSERT_TRUE(menu.waitForMenu());
    util::settingsTable["easyMode"] = easy;
    inventario::addItem(cap3::kBall.record(), true);
    ASSERT_TRUE(menu.tapContinue());

    // ---- Agnese's room: the dark lifts, his three lines, the teeth, the bed. ----
    ASSERT_TRUE(p.waitForScene(cap3::kAgneseKey.name)) << p.where();
    ASSERT_TRUE(p.waitForLine(kKeyRoomFirst)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kKeyRoomLast)) << p.where();
    ASSERT_TRUE(p.dismiss(kKeyRoomLast)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(engine::centerX() + 70, kFalseTeethOnChair)) << p.where();
    ASSERT_TRUE(p.dismiss(kFalseTeethOnChair)) << p.where();
    EXPECT_EQ(p.inventoryNames(), (Names{"palla", "dentieraAgnese"}));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(engine::contentWidth() - 100, kKeyRoomBed)) << p.where();
    ASSERT_TRUE(p.dismiss(kKeyRoomBed)) << p.where();

    // ---- Inside the crypt: the teeth in the lock, the lid aside, into the coffin. ----
    ASSERT_TRUE(p.waitForScene(cap3::kCryptInside.name, 30 * 3)) << p.where();
    EXPECT_EQ(p.savedVar("lastScene"), "cap3_istitutoCriptaInside");
    g.advanceMs(1600);
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    const double base = engine::contentWidth() - 150;
    p.walkTo(base, 3);
    auto spot = p.hotspot("coffinBase");
    ASSERT_TRUE(spot);
    ASSERT_TRUE(p.dragItemTo("dentieraAgnese", spot)) << p.where();
    EXPECT_EQ(p.savedVar("baraAgata"), 2);
    EXPECT_EQ(p.inventoryNames(), Names{"palla"});
    g.advanceMs(500 + 2000 + 100);
    // He still stands at the coffin, where he put the teeth in.
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    g.advance();
    p.pressAction();
    ASSERT_TRUE(p.waitForLine(kCoffinOpen)) << p.where();
    ASSERT_TRUE(p.dismiss(kCoffinOpen)) << p.where();

    // ---- Agata's end: her lines, her rise, taken and let go, then the two things on the floor. ----
    ASSERT_TRUE(p.waitForScene(cap3::kAgataDies.name, 30 * 2)) << p.where();
    EXPECT_EQ(p.savedVar("lastScene"), "cap3_istitutoAgataDie");
    ASSERT_TRUE(p.waitForLine(kAgataFirst)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kAgataRises)) << p.where();
    ASSERT_TRUE(p.dismiss(kAgataRises)) << p.where();
    g.advanceMs(5200);
    auto agata = g.find("agata");
    ASSERT_TRUE(agata);
    const engine::Point at = harness::Game::centreOf(*agata);
    g.drag(at, {at.x + 60, at.y - 30}, 8, 3);
    ASSERT_TRUE(p.waitForLine(kAgataThrown)) << p.where();
    ASSERT_TRUE(p.dismiss(kAgataThrown)) << p.where();
    ASSERT_TRUE(p.waitForLine(kAgataAfter, 30 * 9)) << p.where();
    ASSERT_TRUE(p.dismiss(kAgataAfter)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(agata->x, kAgataOnTheFloor)) << p.where();
    ASSERT_TRUE(p.dismiss(kAgataOnTheFloor)) << p.where();
    ASSERT_TRUE(p.look(agata->x + 100, kAgataPhoto)) << p.where();
    ASSERT_TRUE(p.dismiss(kAgataPhoto)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap3::kEnd.name, 30 * 4)) << p.where();
    EXPECT_EQ(p.inventoryNames(), Names{"palla"}) << "the photo is only looked at";

    // ---- The chapter's end: the report, the photo, then the bar. ----
    EXPECT_EQ(p.savedVar("lastScene"), "fineCap3");
    ASSERT_TRUE(p.waitForLine(kEndFirst)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kEndLast)) << p.where();
    ASSERT_TRUE(p.dismiss(kEndLast)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap3::kBar.name, 30 * 3)) << p.where();
    EXPECT_EQ(util::easyMode(), easy);
}

INSTANTIATE_TEST_SUITE_P(Cap3, Cap3LastThird, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "easy" : "normal"; });

}  // namespace
