#include "tests/chapters/cap4/cap4_end_steps.h"

#include "play/room.h"

namespace cap4end {

using namespace cap4::lines;

cap4::EndScene* endScene() { return play::currentRoomAs<cap4::EndScene>(); }

void toTheStreet(harness::Player& p) {
    ASSERT_EQ(p.game().currentScene(), cap4::kEnd);
    for (int id = kEndFirst; id <= kApartmentLast; ++id) ASSERT_TRUE(p.dismiss(id)) << p.where();
    // The street comes up out of black before its first line.
    ASSERT_TRUE(p.waitForLine(kStreet, 30 * 12)) << p.where();
}

void toTheCatch(harness::Player& p) {
    for (int id = kStreet; id <= kStreetLast; ++id) ASSERT_TRUE(p.dismiss(id)) << p.where();
    ASSERT_TRUE(p.game().runUntil([] { return endScene() && endScene()->isCatchArmed(); }, 30 * 2)) << p.where();
}

void afterTheCatch(harness::Player& p) {
    // Timmy paces from the right edge to the middle and back, 20 ms a unit: one leg at most.
    ASSERT_TRUE(p.waitForLine(kTimmyMeetsBoss, 30 * 30)) << p.where();
    for (int id = kTimmyMeetsBoss; id <= kEndLast; ++id) ASSERT_TRUE(p.dismiss(id)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap4::kBikeRunIntro, 30 * 2)) << p.where();
}

void playEnd(harness::Player& p) {
    ASSERT_NO_FATAL_FAILURE(toTheStreet(p));
    ASSERT_NO_FATAL_FAILURE(toTheCatch(p));
    ASSERT_NO_FATAL_FAILURE(afterTheCatch(p));
}

}  // namespace cap4end
