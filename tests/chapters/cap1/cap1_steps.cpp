// The player's steps through the first half of chapter 1 (see cap1_steps.h).
#include "tests/chapters/cap1/cap1_steps.h"

#include <memory>

#include "chapters/cap1/cap1.h"
#include "chapters/cap1/cap1_manoStatua.h"
#include "engine/engine.h"
#include "play/conversation_menu.h"
#include "play/inventario.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "shell/startup.h"
#include "shell/util_frame.h"
#include "shell/util_saved.h"

namespace cap1steps {

// ---- The opening -----------------------------------------------------------------------------------

void playTitleCard(harness::Player& p) {
    harness::Game& g = p.game();
    ASSERT_EQ(g.currentScene(), cap1::kTitleCard);
    // Limits here are written as 30 times a number of seconds: 8 in this case, one more than the
    // card's 7.
    ASSERT_TRUE(p.waitForScene(cap1::kIntro, 30 * 8)) << p.where();
    ASSERT_TRUE(p.waitForLine(1)) << p.where();
}

void playIntro(harness::Player& p) {
    ASSERT_TRUE(p.tapUntilLine(23)) << p.where();
    ASSERT_TRUE(p.dismiss(23)) << p.where();  // all four walk into the hole
    ASSERT_TRUE(p.waitForScene(cap1::kHole)) << p.where();
}

void playHole(harness::Player& p) {
    ASSERT_TRUE(p.tapUntilLine(32)) << p.where();
    ASSERT_TRUE(p.dismiss(32)) << p.where();  // the torch is on: walking
    // No position is given, only a direction: the walk goes on until the expected line comes up.
    ASSERT_TRUE(p.walkUntilLine("r", 33)) << p.where();  // Tony
    ASSERT_TRUE(p.tapUntilLine(36)) << p.where();
    ASSERT_TRUE(p.dismiss(36)) << p.where();  // Timmy and the door are somewhere to the right
    ASSERT_TRUE(p.walkUntilLine("r", 37)) << p.where();  // Timmy
    ASSERT_TRUE(p.tapUntilLine(39)) << p.where();
    ASSERT_TRUE(p.dismiss(39)) << p.where();
    // The search is no single sweep. It goes right for Tony and Timmy, back left for Tommy, then
    // right again for the witch, and the line numbers pin that order.
    ASSERT_TRUE(p.walkUntilLine("l", 40)) << p.where();  // Tommy
    ASSERT_TRUE(p.tapUntilLine(45)) << p.where();
    ASSERT_TRUE(p.dismiss(45)) << p.where();
    ASSERT_TRUE(p.walkUntilLine("r", 46)) << p.where();  // the witch
    ASSERT_TRUE(p.dismiss(46)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap1::kBasement)) << p.where();
}

void playOpening(harness::Player& p) {
    // A failed ASSERT returns only from the function it stands in. Without the wrapper the next
    // step would play on from the wrong scene and bury the first failure under others.
    ASSERT_NO_FATAL_FAILURE(playTitleCard(p));
    ASSERT_NO_FATAL_FAILURE(playIntro(p));
    ASSERT_NO_FATAL_FAILURE(playHole(p));
}

// ---- The ground floor ------------------------------------------------------------------------------

void playBasementFirstVisit(harness::Player& p) {
    ASSERT_TRUE(p.waitForLine(47, 30 * 12)) << p.where();  // longer in some languages
    ASSERT_TRUE(p.tapUntilLine(49)) << p.where();
    ASSERT_TRUE(p.dismiss(49)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking());
    // look takes a position and the line expected there, so 90 is a place in the room and 51 the
    // text that must come up.
    ASSERT_TRUE(p.look(90, 51)) << p.where();
    ASSERT_TRUE(p.dismiss(51)) << p.where();  // the glasses
    ASSERT_TRUE(p.look(150, 60)) << p.where();
    ASSERT_TRUE(p.dismiss(60)) << p.where();  // the anchor
    // Counted from the right edge, so the step follows the content width. No line number is passed
    // because the door leads on without speaking.
    ASSERT_TRUE(p.look(engine::contentWidth() - 51)) << p.where();  // the door opens at once
    ASSERT_TRUE(p.waitForScene(cap1::kLivingRoom)) << p.where();
}

void solveStatueHand(harness::Player& p) {
    harness::Game& g = p.game();
    // The popup is opened by the line closed before this call, so it gets a moment to appear.
    ASSERT_TRUE(g.runUntil([] { return manoStatua::isShowing(); }, 30 * 2)) << "the statue hand is not open";
    for (const char* finger : {"finger1", "finger3", "finger4", "thumb"})
        ASSERT_TRUE(g.tap(finger)) << "no " << finger << " on screen";
    ASSERT_TRUE(p.waitForLine(164)) << p.where();
}

void playLivingRoom(harness::Player& p) {
    harness::Game& g = p.game();
    // The objects of this room are found by their distance from the centre; only the way down,
    // near the left edge, is a fixed position.
    const double cx = engine::centerX();
    ASSERT_TRUE(p.waitUntilWalking());
    ASSERT_TRUE(p.look(cx - 180, 153)) << p.where();
    ASSERT_TRUE(p.dismiss(153)) << p.where();  // the pouf
    ASSERT_TRUE(p.look(cx - 50, 151)) << p.where();  // the stone hand
    // Line numbers name texts and are no running order: the talk that begins with 151 ends with
    // the lower 137.
    ASSERT_TRUE(p.tapUntilLine(137)) << p.where();
    ASSERT_TRUE(p.dismiss(137)) << p.where();
    ASSERT_NO_FATAL_FAILURE(solveStatueHand(p));
    ASSERT_TRUE(p.dismiss(164)) << p.where();
    ASSERT_TRUE(p.look(cx - 90, 62)) << p.where();
    ASSERT_TRUE(p.dismiss(62)) << p.where();  // the keys, on the floor now
    ASSERT_TRUE(p.look(cx + 113, 63)) << p.where();
    ASSERT_TRUE(p.dismiss(63)) << p.where();  // the stick
    ASSERT_TRUE(p.look(cx, 143)) << p.where();  // the window
    ASSERT_TRUE(p.dismiss(143)) << p.where();
    // The condition does the work itself: chooseOption is tried again until the menu accepts it,
    // and the first success ends the wait, so the option is chosen once.
    ASSERT_TRUE(g.runUntil([&] { return p.chooseOption(144); }, 30 * 2)) << "the window's menu did not open";
    ASSERT_TRUE(p.dismiss(145)) << p.where();
    ASSERT_TRUE(p.dismiss(146)) << p.where();
    ASSERT_TRUE(g.runUntil([&] { return p.savedVar("windowQuest") == true; }, 30 * 2));
    ASSERT_TRUE(p.waitUntilWalking(30 * 2));
    ASSERT_TRUE(p.look(30)) << p.where();  // down to the basement
    ASSERT_TRUE(p.waitForScene(cap1::kBasement)) << p.where();
}

void playBasementSecondVisit(harness::Player& p) {
    ASSERT_TRUE(p.waitUntilWalking());
    // Needs the pouf taken in the living room, which is why that step has to come first.
    ASSERT_TRUE(p.dragItemTo("puff", p.hotspot("shelfZone"))) << p.where();
    ASSERT_TRUE(p.dismiss(156)) << p.where();
    ASSERT_TRUE(p.look(engine::centerX(), 107)) << p.where();  // up on the pouf: the toolbox
    ASSERT_TRUE(p.dismiss(107)) << p.where();
    ASSERT_TRUE(p.dismiss(54)) << p.where();  // the shelf comes down
    // The holes can be asked for only now that the shelf is down; the check comes before either
    // pointer is used.
    util::HotspotPtr left = p.hotspot("leftHole"), right = p.hotspot("rightHole");
    ASSERT_TRUE(left && right) << "the holes behind the shelf are not there";
    // Copied before the peek through the left hole, so the second look does not depend on the
    // hotspot afterwards.
    const double rightX = *right->x();
    ASSERT_TRUE(p.look(*left->x(), 64)) << p.where();
    ASSERT_TRUE(p.dismiss(64)) << p.where();
    ASSERT_TRUE(p.dismiss(65)) << p.where();  // the peek into an empty room
    ASSERT_TRUE(p.waitUntilWalking());
    ASSERT_TRUE(p.look(rightX, 64)) << p.where();
    ASSERT_TRUE(p.dismiss(64)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap1::kTimmyRoom)) << p.where();
}

void playGroundFloor(harness::Player& p) {
    ASSERT_NO_FATAL_FAILURE(playBasementFirstVisit(p));
    ASSERT_NO_FATAL_FAILURE(playLivingRoom(p));
    ASSERT_NO_FATAL_FAILURE(playBasementSecondVisit(p));
}

// ---- Timmy's room ----------------------------------------------------------------------------------

void playTimmyOpening(harness::Player& p) {
    ASSERT_TRUE(p.waitForLine(66)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(75)) << p.where();
    ASSERT_TRUE(p.dismiss(75)) << p.where();  // the pockets are open now; line 75 stays up
    ASSERT_TRUE(p.dismiss(75)) << p.where();
}

void playTimmyFirstPhase(harness::Player& p) {
    harness::Game& g = p.game();
    // Each drag yields the item for the next: cicche gives ciccaMasticata, that gives
    // bastoneColloso, and that gives bastoneOcchiali, which goes to the beam. Closing the lines in
    // between is part of the chain, so none can be left out.
    ASSERT_TRUE(p.dragItemTo("cicche", p.hotspot("holeFigure"))) << p.where();
    ASSERT_TRUE(p.dismiss(179)) << p.where();
    ASSERT_TRUE(p.dragItemTo("ciccaMasticata", p.hotspot("cage"))) << p.where();
    ASSERT_TRUE(p.dismiss(199)) << p.where();
    ASSERT_TRUE(p.dismiss(140)) << p.where();  // the sticky stick
    ASSERT_TRUE(p.dragItemTo("bastoneColloso", p.hotspot("cage"))) << p.where();
    ASSERT_TRUE(p.dismiss(132)) << p.where();
    ASSERT_TRUE(p.dismiss(157)) << p.where();  // the glasses stick
    ASSERT_TRUE(p.dragItemTo("bastoneOcchiali", p.hotspot("beam"))) << p.where();
    ASSERT_TRUE(p.waitForLine(160)) << p.where();
    ASSERT_TRUE(p.waitForLine(76, 30 * 6)) << p.where();  // the cage is gone
    ASSERT_TRUE(p.tapUntilLine(78)) << p.where();
    ASSERT_TRUE(p.dismiss(78)) << p.where();  // the set changes
    // The second beam's hotspot appearing is the sign that the set has changed. It is there before
    // Junior has arrived, hence the fixed time after it.
    ASSERT_TRUE(g.runUntil([&p] { return p.hotspot("secondBeam") != nullptr; }, 30));
    g.advanceMs(1700);  // Junior walks in under the beam
}

void dropLowOnTheBeam(harness::Player& p, const std::string& item) {
    // Looked up again on each drop, so nothing is kept from one drag to the next.
    util::HotspotPtr beam = p.hotspot("secondBeam");
    ASSERT_TRUE(beam && beam->x()) << "no second beam";
    // Low in the beam, below the gecko's round on the wall.
    ASSERT_TRUE(p.dragItemTo(item, engine::Point{*beam->x(), util::bottom() - 20})) << item << " is not on the panel";
}

void playTimmySecondPhase(harness::Player& p) {
    ASSERT_NO_FATAL_FAILURE(dropLowOnTheBeam(p, "corda"));
    ASSERT_TRUE(p.dismiss(141)) << p.where();
    ASSERT_TRUE(p.dismiss(165)) << p.where();  // the ninja rope
    ASSERT_NO_FATAL_FAILURE(dropLowOnTheBeam(p, "cordaNinja"));
    ASSERT_TRUE(p.waitForLine(167)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap1::kTopRoom, 30 * 5)) << p.where();
}

void playTimmyRoom(harness::Player& p) {
    ASSERT_NO_FATAL_FAILURE(playTimmyOpening(p));
    ASSERT_NO_FATAL_FAILURE(playTimmyFirstPhase(p));
    ASSERT_NO_FATAL_FAILURE(playTimmySecondPhase(p));
}

void standInForTopRoom(harness::Game& g) {
    auto& scenes = g.eng().scenes();
    // A scene already registered under the name is left alone, so a test can call this whether or
    // not the room exists, and more than once.
    if (!scenes.isRegistered(cap1::kTopRoom))
        scenes.registerScene(cap1::kTopRoom, [] { return std::make_unique<engine::Scene>(); });
}


}  // namespace cap1steps
