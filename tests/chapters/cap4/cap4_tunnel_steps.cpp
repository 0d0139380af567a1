// The player's steps from the vision to the chapter's end (see cap4_tunnel_steps.h).
#include "tests/chapters/cap4/cap4_tunnel_steps.h"

#include "play/fields.h"
#include "play/room.h"
#include "tests/chapters/cap4/cap4_steps.h"

namespace cap4tunnel {

using namespace cap4::lines;

// Drives a test player through the chapter's last scenes, from the vision to its end. Each step
// sends input, then lets frames run until a scene, line, flag or object turns up, within a limit
// counted at 30 frames a second. The steps share no state but the player and its game, so they
// must run in story order; playTunnel chains the four that belong to the tunnel and stops at the
// first that fails.
cap4::TunnelView* tunnel() { return play::currentRoomAs<cap4::TunnelView>(); }

void playVision(harness::Player& p) {
    ASSERT_EQ(p.game().currentScene(), cap4::kVision) << p.where();
    for (int id = kVisionFirst; id <= kVisionLast; ++id) ASSERT_TRUE(p.dismiss(id)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap4::kSwingWood.str(), 30 * 3)) << p.where();
}

void walkToTheTunnel(harness::Player& p) {
    harness::Game& g = p.game();
    ASSERT_EQ(g.currentScene(), cap4::kSwingWood) << p.where();
    ASSERT_NO_FATAL_FAILURE(cap4steps::leaveBy(p, engine::contentWidth() - 30, cap4::kRailwayWood));
    ASSERT_TRUE(p.dismiss(kRailsArrival)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    auto mouth = g.find("tunnelMouth");
    ASSERT_TRUE(mouth);
    // The target lies 110 inside the mouth's left edge, which is half its width left of x.
    ASSERT_TRUE(p.walkTo(mouth->x - mouth->width() / 2 + 110)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap4::kTunnel.str(), 30 * 3)) << p.where();
}

void walkIntoTheDark(harness::Player& p) {
    harness::Game& g = p.game();
    ASSERT_TRUE(tunnel()) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    p.holdArrow("r");
    // The tunnel is looked up again on each frame, because the lookup gives null while another
    // room is current.
    const bool started = g.runUntil([] { return tunnel() && tunnel()->walkStarted(); }, 30 * 20);
    // The arrow is let go before the assertion, which on failure would return with it still held.
    p.releaseArrow();
    ASSERT_TRUE(started) << p.where();
    ASSERT_TRUE(p.dismiss(kTunnelDark)) << p.where();
    // The rails slide by for 8 s; then he stands, free to turn.
    auto hero = p.hero();
    // 270 frames give the 8 s slide one second to spare.
    ASSERT_TRUE(g.runUntil([&] { return hero && play::flag(hero, "stay"); }, 30 * 9)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
}

void turnBack(harness::Player& p) {
    p.holdArrow("l");
    p.releaseArrow();
    ASSERT_TRUE(p.dismiss(kNotBack)) << p.where();
    ASSERT_TRUE(p.game().runUntil([&] { return p.game().find("ghostAgnese") != nullptr; }, 30 * 2)) << p.where();
}

void waitForTheDog(harness::Player& p) {
    harness::Game& g = p.game();
    for (int id : {kDripping, kPaws, kSomethingComing, kDog}) ASSERT_TRUE(p.dismiss(id, 30 * 12)) << p.where();
    // 5 s with the dog, 2 s of black, and the walk in.
    ASSERT_TRUE(g.runUntil([&] { return p.hotspot("tunnelChild") != nullptr; }, 30 * 8)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
}

void talkToTheChild(harness::Player& p) {
    // The look itself must bring up kChildFirst, so the loop below starts by dismissing that same
    // line.
    ASSERT_TRUE(p.look(p.hotspot("tunnelChild"), kChildFirst)) << p.where();
    for (int id = kChildFirst; id <= kChildLast; ++id) ASSERT_TRUE(p.dismiss(id)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap4::kEnd.str(), 30 * 3)) << p.where();
}

void playTunnel(harness::Player& p) {
    ASSERT_NO_FATAL_FAILURE(walkIntoTheDark(p));
    ASSERT_NO_FATAL_FAILURE(turnBack(p));
    ASSERT_NO_FATAL_FAILURE(waitForTheDog(p));
    ASSERT_NO_FATAL_FAILURE(talkToTheChild(p));
}

}  // namespace cap4tunnel
