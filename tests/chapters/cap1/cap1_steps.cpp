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

// ---- Small actions ---------------------------------------------------------------------------------

void tapUntilLine(harness::Player& p, int id, int maxFrames) {
    harness::Game& g = p.game();
    const long long end = g.frame() + maxFrames;
    while (g.frame() < end) {
        if (p.lineId() == id) return;
        if (!p.waitForLine(static_cast<int>(end - g.frame()))) break;
        if (p.lineId() == id) return;
        p.tapMessage();
    }
    FAIL() << "line " << id << " never came; the board shows " << p.lineId() << " \"" << p.currentLine()
           << "\" in " << g.currentScene();
}

void waitForLine(harness::Player& p, int id, int maxFrames) {
    const bool ok = p.game().runUntil(
        [&] { return p.lineId() == id && p.isLineComplete() && !storyboard::isGuarded(); }, maxFrames);
    ASSERT_TRUE(ok) << "line " << id << " never came; the board shows " << p.lineId() << " \"" << p.currentLine()
                    << "\" in " << p.game().currentScene();
}

void dismiss(harness::Player& p, int id) {
    if (id > 0) {
        ASSERT_NO_FATAL_FAILURE(waitForLine(p, id));
    } else {
        ASSERT_TRUE(p.waitForLine()) << "no line to dismiss in " << p.game().currentScene();
    }
    p.tapMessage();
}

bool waitUntilWalking(harness::Game& g, int maxFrames) {
    return g.runUntil(
        [] { return walker::canWalk && walker::joystickOn && !storyboard::narrationOn && !storyboard::tapEnabled(); },
        maxFrames);
}

void walkUntilLine(harness::Player& p, const std::string& side, int id, int maxFrames) {
    p.holdArrow(side);
    const bool ok = p.game().runUntil([&] { return p.lineId() == id; }, maxFrames);
    p.releaseArrow();
    ASSERT_TRUE(ok) << "walking " << side << " never brought line " << id << "; the hero stands at " << p.heroX();
}

void look(harness::Player& p, double x, int id) {
    ASSERT_TRUE(p.walkTo(x, 2)) << "the hero did not get to " << x << " (he stands at " << p.heroX() << ")";
    p.game().advance();  // the focus search runs with the hero in place
    p.pressAction();
    if (id > 0) {
        ASSERT_NO_FATAL_FAILURE(waitForLine(p, id));
    }
}

play::Room* room() { return play::currentRoom(); }

util::HotspotPtr hotspotNamed(const std::string& name) {
    play::Room* r = room();
    if (!r) return nullptr;
    for (const auto& h : *r->hotspotList()) {
        if (!h) continue;
        if (h->obj && h->obj->name == name) return h;
        if (h->fields.value("name", std::string()) == name) return h;
    }
    return nullptr;
}

void drop(harness::Player& p, const std::string& item, const std::string& target) {
    util::HotspotPtr h = hotspotNamed(target);
    ASSERT_TRUE(h) << "no hotspot " << target << " in " << p.game().currentScene();
    ASSERT_TRUE(p.dragItemTo(item, h)) << "the item " << item << " is not on the panel";
}

void waitForScene(harness::Game& g, const std::string& name, int maxFrames) {
    ASSERT_TRUE(g.runUntil([&] { return g.currentScene() == name; }, maxFrames))
        << "still in " << g.currentScene() << " instead of " << name;
}

// ---- The opening -----------------------------------------------------------------------------------

void playTitleCard(harness::Game& g, harness::Player& p) {
    ASSERT_EQ(g.currentScene(), cap1::kTitleCard);
    ASSERT_NO_FATAL_FAILURE(waitForScene(g, cap1::kIntro, 30 * 8));
    ASSERT_NO_FATAL_FAILURE(waitForLine(p, 1));
}

void playIntro(harness::Game& g, harness::Player& p) {
    ASSERT_NO_FATAL_FAILURE(tapUntilLine(p, 23));
    ASSERT_NO_FATAL_FAILURE(dismiss(p, 23));  // all four walk into the hole
    ASSERT_NO_FATAL_FAILURE(waitForScene(g, cap1::kHole));
}

void playHole(harness::Game& g, harness::Player& p) {
    ASSERT_NO_FATAL_FAILURE(tapUntilLine(p, 32));
    ASSERT_NO_FATAL_FAILURE(dismiss(p, 32));  // the torch is on: walking
    ASSERT_NO_FATAL_FAILURE(walkUntilLine(p, "r", 33));  // Tony
    ASSERT_NO_FATAL_FAILURE(tapUntilLine(p, 36));
    ASSERT_NO_FATAL_FAILURE(dismiss(p, 36));  // Timmy and the door are somewhere to the right
    ASSERT_NO_FATAL_FAILURE(walkUntilLine(p, "r", 37));  // Timmy
    ASSERT_NO_FATAL_FAILURE(tapUntilLine(p, 39));
    ASSERT_NO_FATAL_FAILURE(dismiss(p, 39));
    ASSERT_NO_FATAL_FAILURE(walkUntilLine(p, "l", 40));  // Tommy
    ASSERT_NO_FATAL_FAILURE(tapUntilLine(p, 45));
    ASSERT_NO_FATAL_FAILURE(dismiss(p, 45));
    ASSERT_NO_FATAL_FAILURE(walkUntilLine(p, "r", 46));  // the witch
    ASSERT_NO_FATAL_FAILURE(dismiss(p, 46));
    ASSERT_NO_FATAL_FAILURE(waitForScene(g, cap1::kBasement));
}

void playOpening(harness::Game& g, harness::Player& p) {
    ASSERT_NO_FATAL_FAILURE(playTitleCard(g, p));
    ASSERT_NO_FATAL_FAILURE(playIntro(g, p));
    ASSERT_NO_FATAL_FAILURE(playHole(g, p));
}

// ---- The ground floor ------------------------------------------------------------------------------

void playBasementFirstVisit(harness::Game& g, harness::Player& p) {
    ASSERT_NO_FATAL_FAILURE(waitForLine(p, 47, 30 * 12));  // longer in some languages
    ASSERT_NO_FATAL_FAILURE(tapUntilLine(p, 49));
    ASSERT_NO_FATAL_FAILURE(dismiss(p, 49));
    ASSERT_TRUE(waitUntilWalking(g));
    ASSERT_NO_FATAL_FAILURE(look(p, 90, 51));
    ASSERT_NO_FATAL_FAILURE(dismiss(p, 51));  // the glasses
    ASSERT_NO_FATAL_FAILURE(look(p, 150, 60));
    ASSERT_NO_FATAL_FAILURE(dismiss(p, 60));  // the anchor
    ASSERT_NO_FATAL_FAILURE(look(p, engine::contentWidth() - 51));  // the door opens at once
    ASSERT_NO_FATAL_FAILURE(waitForScene(g, cap1::kLivingRoom));
}

void solveStatueHand(harness::Game& g, harness::Player& p) {
    ASSERT_TRUE(g.runUntil([] { return manoStatua::isShowing(); }, 30 * 2)) << "the statue hand is not open";
    for (const char* finger : {"finger1", "finger3", "finger4", "thumb"})
        ASSERT_TRUE(g.tap(finger)) << "no " << finger << " on screen";
    ASSERT_NO_FATAL_FAILURE(waitForLine(p, 164));
}

void playLivingRoom(harness::Game& g, harness::Player& p) {
    const double cx = engine::centerX();
    ASSERT_TRUE(waitUntilWalking(g));
    ASSERT_NO_FATAL_FAILURE(look(p, cx - 180, 153));
    ASSERT_NO_FATAL_FAILURE(dismiss(p, 153));  // the pouf
    ASSERT_NO_FATAL_FAILURE(look(p, cx - 50, 151));  // the stone hand
    ASSERT_NO_FATAL_FAILURE(tapUntilLine(p, 137));
    ASSERT_NO_FATAL_FAILURE(dismiss(p, 137));
    ASSERT_NO_FATAL_FAILURE(solveStatueHand(g, p));
    ASSERT_NO_FATAL_FAILURE(dismiss(p, 164));
    ASSERT_NO_FATAL_FAILURE(look(p, cx - 90, 62));
    ASSERT_NO_FATAL_FAILURE(dismiss(p, 62));  // the keys, on the floor now
    ASSERT_NO_FATAL_FAILURE(look(p, cx + 113, 63));
    ASSERT_NO_FATAL_FAILURE(dismiss(p, 63));  // the stick
    ASSERT_NO_FATAL_FAILURE(look(p, cx, 143));  // the window
    ASSERT_NO_FATAL_FAILURE(dismiss(p, 143));
    ASSERT_TRUE(g.runUntil([&] { return p.chooseOption(144); }, 30 * 2)) << "the window's menu did not open";
    ASSERT_NO_FATAL_FAILURE(dismiss(p, 145));
    ASSERT_NO_FATAL_FAILURE(dismiss(p, 146));
    ASSERT_TRUE(g.runUntil([&] { return p.savedVar("windowQuest") == true; }, 30 * 2));
    ASSERT_TRUE(waitUntilWalking(g, 30 * 2));
    ASSERT_NO_FATAL_FAILURE(look(p, 30));  // down to the basement
    ASSERT_NO_FATAL_FAILURE(waitForScene(g, cap1::kBasement));
}

void playBasementSecondVisit(harness::Game& g, harness::Player& p) {
    ASSERT_TRUE(waitUntilWalking(g));
    ASSERT_NO_FATAL_FAILURE(drop(p, "puff", "shelfZone"));
    ASSERT_NO_FATAL_FAILURE(dismiss(p, 156));
    ASSERT_NO_FATAL_FAILURE(look(p, engine::centerX(), 107));  // up on the pouf: the toolbox
    ASSERT_NO_FATAL_FAILURE(dismiss(p, 107));
    ASSERT_NO_FATAL_FAILURE(dismiss(p, 54));  // the shelf comes down
    util::HotspotPtr left = hotspotNamed("leftHole"), right = hotspotNamed("rightHole");
    ASSERT_TRUE(left && right) << "the holes behind the shelf are not there";
    const double rightX = *right->x();
    ASSERT_NO_FATAL_FAILURE(look(p, *left->x(), 64));
    ASSERT_NO_FATAL_FAILURE(dismiss(p, 64));
    ASSERT_NO_FATAL_FAILURE(dismiss(p, 65));  // the peek into an empty room
    ASSERT_TRUE(waitUntilWalking(g));
    ASSERT_NO_FATAL_FAILURE(look(p, rightX, 64));
    ASSERT_NO_FATAL_FAILURE(dismiss(p, 64));
    ASSERT_NO_FATAL_FAILURE(waitForScene(g, cap1::kTimmyRoom));
}

void playGroundFloor(harness::Game& g, harness::Player& p) {
    ASSERT_NO_FATAL_FAILURE(playBasementFirstVisit(g, p));
    ASSERT_NO_FATAL_FAILURE(playLivingRoom(g, p));
    ASSERT_NO_FATAL_FAILURE(playBasementSecondVisit(g, p));
}

// ---- Timmy's room ----------------------------------------------------------------------------------

void playTimmyOpening(harness::Game&, harness::Player& p) {
    ASSERT_NO_FATAL_FAILURE(waitForLine(p, 66));
    ASSERT_NO_FATAL_FAILURE(tapUntilLine(p, 75));
    ASSERT_NO_FATAL_FAILURE(dismiss(p, 75));  // the pockets are open now; line 75 stays up
    ASSERT_NO_FATAL_FAILURE(dismiss(p, 75));
}

void playTimmyFirstPhase(harness::Game& g, harness::Player& p) {
    ASSERT_NO_FATAL_FAILURE(drop(p, "cicche", "holeFigure"));
    ASSERT_NO_FATAL_FAILURE(dismiss(p, 179));
    ASSERT_NO_FATAL_FAILURE(drop(p, "ciccaMasticata", "cage"));
    ASSERT_NO_FATAL_FAILURE(dismiss(p, 199));
    ASSERT_NO_FATAL_FAILURE(dismiss(p, 140));  // the sticky stick
    ASSERT_NO_FATAL_FAILURE(drop(p, "bastoneColloso", "cage"));
    ASSERT_NO_FATAL_FAILURE(dismiss(p, 132));
    ASSERT_NO_FATAL_FAILURE(dismiss(p, 157));  // the glasses stick
    ASSERT_NO_FATAL_FAILURE(drop(p, "bastoneOcchiali", "beam"));
    ASSERT_NO_FATAL_FAILURE(waitForLine(p, 160));
    ASSERT_NO_FATAL_FAILURE(waitForLine(p, 76, 30 * 6));  // the cage is gone
    ASSERT_NO_FATAL_FAILURE(tapUntilLine(p, 78));
    ASSERT_NO_FATAL_FAILURE(dismiss(p, 78));  // the set changes
    ASSERT_TRUE(g.runUntil([] { return cap1steps::hotspotNamed("secondBeam") != nullptr; }, 30));
    g.advanceMs(1700);  // Junior walks in under the beam
}

void dropLowOnTheBeam(harness::Player& p, const std::string& item) {
    util::HotspotPtr beam = hotspotNamed("secondBeam");
    ASSERT_TRUE(beam && beam->x()) << "no second beam";
    // Low in the beam, below the gecko's round on the wall.
    ASSERT_TRUE(p.dragItemTo(item, engine::Point{*beam->x(), util::bottom() - 20})) << item << " is not on the panel";
}

void playTimmySecondPhase(harness::Game& g, harness::Player& p) {
    ASSERT_NO_FATAL_FAILURE(dropLowOnTheBeam(p, "corda"));
    ASSERT_NO_FATAL_FAILURE(dismiss(p, 141));
    ASSERT_NO_FATAL_FAILURE(dismiss(p, 165));  // the ninja rope
    ASSERT_NO_FATAL_FAILURE(dropLowOnTheBeam(p, "cordaNinja"));
    ASSERT_NO_FATAL_FAILURE(waitForLine(p, 167));
    ASSERT_NO_FATAL_FAILURE(waitForScene(g, cap1::kTopRoom, 30 * 5));
}

void playTimmyRoom(harness::Game& g, harness::Player& p) {
    ASSERT_NO_FATAL_FAILURE(playTimmyOpening(g, p));
    ASSERT_NO_FATAL_FAILURE(playTimmyFirstPhase(g, p));
    ASSERT_NO_FATAL_FAILURE(playTimmySecondPhase(g, p));
}

void standInForTopRoom(harness::Game& g) {
    auto& scenes = g.eng().scenes();
    if (!scenes.isRegistered(cap1::kTopRoom))
        scenes.registerScene(cap1::kTopRoom, [] { return std::make_unique<engine::Scene>(); });
}

// ---- The fixture -----------------------------------------------------------------------------------

Chapter1Test::Chapter1Test(harness::Options o) : g(o), p(g) {
    game::startServices(g.eng());
    util::newGame();
}

void Chapter1Test::enter(const std::string& scene, const std::string& prev) {
    util::setLastScene(prev.empty() ? scene : prev);
    ASSERT_TRUE(g.gotoScene(scene));
    g.advance();
}

}  // namespace cap1steps
