#include "tests/chapters/cap5/cap5_ward_steps.h"

#include "chapters/cap5/cap5.h"
#include "engine/engine.h"
#include "play/conversation_menu.h"
#include "play/locker.h"

namespace cap5steps {

using namespace cap5::lines;

namespace {

bool menuOpen() { return personaggiConversation::showing() && personaggiConversation::phase() == 0; }

}  // namespace

void playMemory(harness::Player& p) {
    ASSERT_TRUE(p.waitForLine(kMemoryFirst)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kMemoryFades)) << p.where();
    ASSERT_TRUE(p.dismiss(kMemoryFades)) << p.where();
    ASSERT_TRUE(headedFor(p.game(), cap5::kCorridor2.name, 30 * 4)) << p.where();
}

void playGrandpa(harness::Player& p, int third, int fourth) {
    harness::Game& g = p.game();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(p.hotspot("oldMansBed"), kGrandpaFirst)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kGrandpaLastBefore)) << p.where();
    p.tapMessage();
    for (int id : {1019, 1022, third, fourth, 1037, 1040}) {
        ASSERT_TRUE(g.runUntil(menuOpen, 30 * 3)) << p.where();
        ASSERT_NO_FATAL_FAILURE(choose(p, id));
    }
    ASSERT_TRUE(p.waitForLine(kGrandpaAfter)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kGrandpaLast)) << p.where();
    ASSERT_TRUE(p.dismiss(kGrandpaLast)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap5::kLockerRoom.name, 30 * 3)) << p.where();
}

void dial(harness::Game& g, const std::vector<int>& code) {
    ASSERT_TRUE(locker::isShowing());
    for (int n = 1; n <= 3; ++n) locker::wheel(n)->scrollToPosition(0, -50.0 * code[static_cast<size_t>(n - 1)]);
    const engine::Point c = harness::Game::centreOf(*locker::wheel(3)->surface());
    g.touch(engine::TouchPhase::Began, c.x, c.y, 4);
    g.touch(engine::TouchPhase::Ended, c.x, c.y, 4);
    g.advanceMs(2100);
}

void playColleagueLocker(harness::Player& p) {
    harness::Game& g = p.game();
    ASSERT_TRUE(p.waitForLine(kLockerReturn)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kLockerReturnLast)) << p.where();
    ASSERT_TRUE(p.dismiss(kLockerReturnLast)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("colleagueLockerLock"), kColleagueLockerTry)) << p.where();
    g.advance(3);
    ASSERT_NO_FATAL_FAILURE(dial(g, {7, 0, 1}));
    ASSERT_TRUE(p.dismiss(kLockerOpened)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("reneeLockerOpen"), kReneeLockerAfter)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap5::kReneeDead.name, 30 * 3)) << p.where();
}

void throwRenee(harness::Game& g, double x, double y, int finger) {
    auto renee = g.find("renee");
    ASSERT_TRUE(renee);
    const engine::Point at = harness::Game::centreOf(*renee);
    g.drag(at, {x, y}, 6, finger);
}

void playReneeDead(harness::Player& p) {
    harness::Game& g = p.game();
    ASSERT_TRUE(p.waitForLine(kReneeComes)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kKill)) << p.where();
    ASSERT_TRUE(p.dismiss(kKill)) << p.where();
    ASSERT_TRUE(p.waitForLine(kCry)) << p.where();
    ASSERT_TRUE(p.dismiss(kCry)) << p.where();
    const double cx = g.eng().centerX();
    // Four about the room, onto the chairs, the wardrobe and the cabinet; the fifth from the left.
    const double xs[] = {140, 50, cx, cx + 180, 100};
    for (int n = 0; n < 5; ++n) {
        const size_t before = g.findAll("bloodPool").size();
        ASSERT_NO_FATAL_FAILURE(throwRenee(g, xs[n], 100));
        ASSERT_TRUE(g.runUntil([&] { return p.lineId() == kFirstThrow + n; }, 30)) << p.where();
        if (n < 4) {
            ASSERT_TRUE(g.runUntil([&] { return g.findAll("bloodPool").size() == before + 3; }, 30 * 2));
        }
        g.advanceMs(250);
    }
    ASSERT_TRUE(p.waitForScene(cap5::kInnerGarden.name, 30 * 3)) << p.where();
}

void playGardenEnd(harness::Player& p) {
    ASSERT_TRUE(p.waitForLine(kGardenEnd)) << p.where();
    ASSERT_TRUE(p.dismiss(kGardenEnd)) << p.where();
    ASSERT_TRUE(p.dismiss(kGardenEndLast)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap5::kEnd.name, 30 * 20)) << p.where();
}

}  // namespace cap5steps
