/*
 * Drives the ride, the deck, the chest and the playground through the player harness, with an
 * assertion on what the game shows after nearly every action. The room is looked up afresh through
 * ride(), which is null once another room is shown, so the steering loops test it on every pass.
 * Both loops keep the arrow now held in a local variable that steerStep updates, and let it go
 * after the loop. Consecutive dialogue ids let a run of lines be tapped away by counting.
 */
#include "tests/chapters/cap4/cap4_ride_steps.h"

#include <cmath>

#include "chapters/cap4/cap4_forziere.h"
#include "engine/engine.h"
#include "play/room.h"

namespace cap4steps {

using namespace cap4::lines;

cap4::MotorboatRide* ride() { return play::currentRoomAs<cap4::MotorboatRide>(); }

void playRideIntro(harness::Player& p) {
    ASSERT_TRUE(p.game().currentScene() == cap4::kMotorboatRide.name) << p.where();
    for (int id = kRideIntro; id <= kRideGo; ++id) ASSERT_TRUE(p.dismiss(id)) << p.where();
    p.game().advance();
    ASSERT_TRUE(ride() && ride()->started()) << p.where();
}

namespace {

// One frame of steering towards x: the arrow held that way, or let go once there.
void steerStep(harness::Player& p, double x, int& held) {
    const auto* r = ride();
    const double bx = r->boat()->x;
    // A band of 3 either side of x counts as arrived, so the boat does not swing around the
    // target: for x = 400, a boat at 396 steers right, one from 397 to 403 lets go, one at 404
    // steers left.
    const int want = bx < x - 3 ? 1 : bx > x + 3 ? -1 : 0;
    if (want == held) {
        p.game().advance();
        return;
    }
    // The old arrow goes up before the other goes down, so a reversal never has both held.
    if (held) p.releaseArrow();
    if (want) p.holdArrow(want > 0 ? "r" : "l");
    held = want;
}

}  // namespace

void steerTo(harness::Player& p, double x, int maxFrames) {
    int held = 0;
    // NAN equals nothing, so the first pass cannot mistake the boat for one that has stopped
    // moving.
    double last = NAN;
    for (int i = 0; i < maxFrames && ride(); ++i) {
        const double bx = ride()->boat()->x;
        // An arrow held with no change in position since the last pass means the boat can go no
        // further.
        if (std::abs(bx - x) <= 3 || (held && bx == last)) break;
        last = bx;
        steerStep(p, x, held);
    }
    if (held) p.releaseArrow();
}

void steerRide(harness::Player& p, int maxFrames) {
    const double cx = engine::centerX();
    int held = 0;
    for (int i = 0; i < maxFrames; ++i) {
        auto* r = ride();
        ASSERT_TRUE(r) << p.where();
        if (r->ended() || r->crashed()) break;
        const auto& o = r->obstacle();
        // An obstacle within 1 of the centre sends the boat to 140 right of it; with no obstacle,
        // or one elsewhere, the target is the centre.
        const bool middle = o && std::abs(o->x - cx) < 1;
        steerStep(p, middle ? cx + 140 : cx, held);
    }
    if (held) p.releaseArrow();
    ASSERT_TRUE(ride()) << p.where();
    // The crash is checked first, so that a failed assertion on ended() means the frames ran out.
    ASSERT_FALSE(ride()->crashed()) << "crashed with " << ride()->lanesLeft() << " lanes left";
    ASSERT_TRUE(ride()->ended()) << p.where();
}

void playDeck(harness::Player& p) {
    ASSERT_TRUE(p.game().currentScene() == cap4::kEliseoBoat.name) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(engine::centerX() + 80, kEliseoHull)) << p.where();
    p.tapMessage();
    ASSERT_TRUE(p.waitForScene(cap4::kEliseoCabin.name)) << p.where();
}

void openChest(harness::Player& p) {
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(350, kChest)) << p.where();
    p.tapMessage();
    p.game().advance();
    ASSERT_TRUE(forziereGame::isShowing()) << p.where();
}

void tapMouths(harness::Player& p, const std::vector<int>& mouths) {
    for (int m : mouths) {
        ASSERT_TRUE(p.game().tap("mouth" + std::to_string(m))) << "mouth " << m << ": " << p.where();
        p.game().advance();
    }
}

void solveChest(harness::Player& p) {
    ASSERT_NO_FATAL_FAILURE(tapMouths(p, {2, 3, 5}));
    ASSERT_TRUE(p.waitForLine(kChestOpens)) << p.where();
}

void readPages(harness::Player& p) {
    ASSERT_TRUE(p.dismiss(kChestOpens)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    // The same spot as in openChest: once the chest is open it answers with the first page.
    ASSERT_TRUE(p.look(350, kFirstPage)) << p.where();
    for (int id = kFirstPage; id <= kLastPage; ++id) ASSERT_TRUE(p.dismiss(id)) << p.where();
}

void playPlayground(harness::Player& p) {
    ASSERT_TRUE(p.game().currentScene() == cap4::kPlayground.name) << p.where();
    ASSERT_TRUE(p.waitForLine(kPlaygroundArrival)) << p.where();
    ASSERT_TRUE(p.dismiss(kPlaygroundArrival)) << p.where();
    ASSERT_TRUE(p.dismiss(kPlaygroundArrival + 1)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(engine::centerX(), kRockingToy)) << p.where();
    p.tapMessage();
    ASSERT_TRUE(p.waitForLine(kMemoryFirst, 30 * 8)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kMemoryLast)) << p.where();
    ASSERT_TRUE(p.dismiss(kMemoryLast)) << p.where();
}

}  // namespace cap4steps
