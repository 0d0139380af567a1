/*
 * Drives the hero from the laundry to the chapter's end scene by simulated input, checking lines,
 * scenes and saved variables on the way. The basic move is leaveBy, one exit taken on foot; the
 * longer steps chain such exits and clear the dialogue and puzzles between them. No state is kept
 * here: the running game holds the scene, the pockets and the saved flags, so a step called out of
 * order fails at its first wait. A fatal gtest assertion only returns from the function it stands
 * in, which is why nested steps are wrapped in ASSERT_NO_FATAL_FAILURE.
 */
#include "tests/chapters/cap5/cap5_ward_steps.h"

#include "chapters/cap5/cap5.h"
#include "engine/engine.h"
#include "play/conversation_menu.h"
#include "play/inventario.h"
#include "play/locker.h"
#include "play/personaggi.h"
#include "shell/util_frame.h"

namespace cap5steps {

using namespace cap5::lines;

namespace {

// Showing alone is not enough, the phase must also be 0. playGrandpa polls this before it chooses
// a row.
bool menuOpen() { return personaggiConversation::showing() && personaggiConversation::phase() == 0; }

}  // namespace

// The wait for walking comes first because the step before may have returned as soon as the scene
// changed, with the hero not yet free to move. It allows 180 frames. The target scene is checked
// by name, so an x that leads to another door fails here and not some steps later.
void leaveBy(harness::Player& p, double x, const play::SceneId& to) {
    ASSERT_TRUE(p.waitUntilWalking(30 * 6)) << p.where();
    ASSERT_TRUE(p.walkTo(x)) << p.where();
    p.pressAction();
    ASSERT_TRUE(p.waitForScene(to.name)) << p.where();
}

namespace {

// From the laundry out to the hospice's back, by the street and the grounds.
void laundryToBack(harness::Player& p) {
    // These three scenes are left at the same x, 30 units from the left edge; only the awaited
    // scene tells one leg from the next.
    ASSERT_NO_FATAL_FAILURE(leaveBy(p, 30, cap5::kShoppingStreet));
    ASSERT_NO_FATAL_FAILURE(leaveBy(p, 30, cap5::kNightFront));
    ASSERT_NO_FATAL_FAILURE(leaveBy(p, 30, cap5::kBack));
}

}  // namespace

void playToTheTicket(harness::Player& p) {
    harness::Game& g = p.game();
    const double W = g.eng().contentWidth(), cx = g.eng().centerX();
    // The locker room by the back window; the ticket in the first stall of its toilets.
    ASSERT_NO_FATAL_FAILURE(laundryToBack(p));
    // The back has two ways in: cx - 75 leads to the locker room, cx + 170 to the kitchen.
    ASSERT_NO_FATAL_FAILURE(leaveBy(p, cx - 75, cap5::kLockerRoom));
    EXPECT_EQ(p.savedVar("lastScene"), cap5::kLockerRoom.name);
    ASSERT_NO_FATAL_FAILURE(leaveBy(p, W - 30, cap5::kLockerToilets));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.walkTo(cx + 50, 1)) << p.where();
    g.advance(3);
    p.pressAction();
    // The ghosts' line has to be cleared and the hero walking again before he can be sent to the
    // ticket.
    ASSERT_TRUE(p.dismiss(kAfterGhosts)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("laundryTicket"), kTicketInStall)) << p.where();
    EXPECT_EQ(p.savedVar("bigliettoLavanderiaTaken"), true);
}

void playToTheUniform(harness::Player& p) {
    harness::Game& g = p.game();
    const double W = g.eng().contentWidth(), cx = g.eng().centerX();
    // The ticket to Rasta for the uniform and Renee's locker number.
    ASSERT_NO_FATAL_FAILURE(leaveBy(p, 30, cap5::kLockerRoom));
    // In the locker room x = 100 leads out to the back, while W - 30 leads to the toilets.
    ASSERT_NO_FATAL_FAILURE(leaveBy(p, 100, cap5::kBack));
    ASSERT_NO_FATAL_FAILURE(leaveBy(p, W - 30, cap5::kNightFront));
    ASSERT_NO_FATAL_FAILURE(leaveBy(p, W - 30, cap5::kShoppingStreet));
    ASSERT_NO_FATAL_FAILURE(leaveBy(p, cx - 13, cap5::kLaundry));
    ASSERT_TRUE(p.waitUntilWalking(30 * 3)) << p.where();
    // Needs the ticket that playToTheTicket put in the pockets; the drag finds it by its item
    // name.
    ASSERT_TRUE(p.dragItemTo(cap5::kLaundryTicket.name, p.hotspot("rasta"))) << p.where();
    ASSERT_TRUE(p.dismiss(kTicketLine)) << p.where();
    ASSERT_TRUE(p.dismiss(kTicketLine2)) << p.where();
    ASSERT_TRUE(p.dismiss(kUniformLine)) << p.where();
    ASSERT_TRUE(p.dismiss(kUniformLineLast)) << p.where();
    EXPECT_EQ(p.savedVar("divisaTaken"), true);
}

void playToReneesKit(harness::Player& p) {
    harness::Game& g = p.game();
    const double cx = g.eng().centerX();
    // Renee's locker, 8-7-8, and her kit.
    ASSERT_NO_FATAL_FAILURE(laundryToBack(p));
    ASSERT_NO_FATAL_FAILURE(leaveBy(p, cx - 75, cap5::kLockerRoom));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("reneeLockerLock"), kReneeLockerTry)) << p.where();
    // dial asserts at once that the lock is showing and does not wait for it, so these frames let
    // it appear first.
    g.advance(3);
    ASSERT_NO_FATAL_FAILURE(dial(g, {8, 7, 8}));
    ASSERT_TRUE(p.dismiss(kLockerOpened)) << p.where();
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("makeUpKit"), kMakeUpKitInLocker)) << p.where();
    EXPECT_EQ(p.savedVar("needParrucca"), true);
}

void playToTheCorridors(harness::Player& p) {
    harness::Game& g = p.game();
    const double W = g.eng().contentWidth(), cx = g.eng().centerX();
    // The mop completes the disguise; the reader wants a badge.
    ASSERT_NO_FATAL_FAILURE(leaveBy(p, 100, cap5::kBack));
    ASSERT_NO_FATAL_FAILURE(leaveBy(p, W - 30, cap5::kNightFront));
    ASSERT_NO_FATAL_FAILURE(leaveBy(p, cx, cap5::kNightReception));
    ASSERT_TRUE(p.dismiss(kWigNeeded)) << p.where();
    g.advanceMs(3200);
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(50, kCart)) << p.where();
    ASSERT_TRUE(p.dismiss(kCart)) << p.where();
    // The costume changes some time after the cart's line is closed, so it is polled for up to 300
    // frames. Going on at once could bring the hero to the reader before the disguise is on.
    ASSERT_TRUE(g.runUntil([] { return personaggi::getJrPrefix() == cap5::kNurseCostume; }, 30 * 10)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking(30 * 5)) << p.where();
    ASSERT_TRUE(p.look(p.hotspot("badgeReader"), kReaderRefuses)) << p.where();
    // tapUntilLine stops with the named line still on screen, so that line needs its own dismiss
    // afterwards.
    ASSERT_TRUE(p.tapUntilLine(kReaderRefusesLast)) << p.where();
    ASSERT_TRUE(p.dismiss(kReaderRefusesLast)) << p.where();
    EXPECT_EQ(p.savedVar("needBadge"), true);
    // The badge from the kitchen's table, through the back's other window.
    ASSERT_NO_FATAL_FAILURE(leaveBy(p, 30, cap5::kNightFront));
    ASSERT_NO_FATAL_FAILURE(leaveBy(p, 30, cap5::kBack));
    ASSERT_NO_FATAL_FAILURE(leaveBy(p, cx + 170, cap5::kKitchen));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("badgeOnTable"), kBadgeOnTable)) << p.where();
    ASSERT_NO_FATAL_FAILURE(leaveBy(p, 50, cap5::kBack));
    ASSERT_NO_FATAL_FAILURE(leaveBy(p, W - 30, cap5::kNightFront));
    ASSERT_NO_FATAL_FAILURE(leaveBy(p, cx, cap5::kNightReception));
    // The badge on the reader opens the door to the corridors.
    ASSERT_TRUE(p.waitUntilWalking(30 * 5)) << p.where();
    ASSERT_TRUE(p.dragItemTo(cap5::kBadge.name, p.hotspot("badgeReader"))) << p.where();
    ASSERT_TRUE(p.dismiss(kBadgeAccepted)) << p.where();
    // Leaves the door time to open before the hero is sent to the right edge.
    g.advanceMs(3100);
    ASSERT_NO_FATAL_FAILURE(leaveBy(p, W - 30, cap5::kCorridor));
}


// The order follows what the hero carries: the ticket from the first step is what Rasta is given
// in the second, and the last step needs the disguise gathered before it.
void playSecondThird(harness::Player& p) {
    ASSERT_NO_FATAL_FAILURE(playToTheTicket(p));
    ASSERT_NO_FATAL_FAILURE(playToTheUniform(p));
    ASSERT_NO_FATAL_FAILURE(playToReneesKit(p));
    ASSERT_NO_FATAL_FAILURE(playToTheCorridors(p));
}

void playCorridorsFromTheSecond(harness::Player& p, bool withMemory);

void playCorridors(harness::Player& p, bool withMemory) {
    harness::Game& g = p.game();
    const double W = g.eng().contentWidth();
    // The old lady, lifted over the hero's head and put down behind him.
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    auto lady = g.find("oldLady");
    ASSERT_TRUE(lady);
    // The finger holds her by the centre, so this y leaves her lower edge 2 units above the
    // bottom: a lady 100 high is dropped with her centre 52 above it. x = 20 lies behind the hero,
    // who is heading right.
    liftAndDrop(g, lady, 20, util::bottom() - lady->height() / 2 - 2);
    ASSERT_TRUE(p.dismiss(kLadyPutDown)) << p.where();
    ASSERT_NO_FATAL_FAILURE(leaveBy(p, W - 30, cap5::kCorridor2));
    ASSERT_NO_FATAL_FAILURE(playCorridorsFromTheSecond(p, withMemory));
}

void playCorridorsFromTheSecond(harness::Player& p, bool withMemory) {
    harness::Game& g = p.game();
    const double W = g.eng().contentWidth();
    // With or without the memory the hero is in the second corridor afterwards, so the way on is
    // shared.
    if (withMemory) {
        ASSERT_NO_FATAL_FAILURE(leaveBy(p, 200, cap5::kMemory));
        ASSERT_NO_FATAL_FAILURE(playMemory(p));
        ASSERT_TRUE(p.waitForScene(cap5::kCorridor2.name)) << p.where();
    }
    ASSERT_NO_FATAL_FAILURE(leaveBy(p, W - 30, cap5::kCorridor3));
    // The crowd: his line, then the device tilted until every lady has slid off to the right.
    ASSERT_TRUE(p.dismiss(kCrowd)) << p.where();
    // The crowd stands from beyond the left edge to beyond the right one: far enough for all.
    for (int i = 0; i < 250; ++i) tilt(g, -0.8);
    // Without a level reading the last tilt of -0.8 would still be in force while the hero walks
    // on.
    tilt(g, 0);
    for (const auto& lady : g.findAll("crowdLady")) ASSERT_GT(lady->x, W) << "a lady still in the corridor";
    ASSERT_NO_FATAL_FAILURE(leaveBy(p, W - 30, cap5::kCorridor4));
    ASSERT_NO_FATAL_FAILURE(leaveBy(p, 200, cap5::kGrandpa));
}

void playMemory(harness::Player& p) {
    ASSERT_TRUE(p.waitForLine(kMemoryFirst)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kMemoryFades)) << p.where();
    ASSERT_TRUE(p.dismiss(kMemoryFades)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap5::kCorridor2.name, 30 * 4)) << p.where();
}

void playGrandpa(harness::Player& p, int third, int fourth) {
    harness::Game& g = p.game();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(p.hotspot("oldMansBed"), kGrandpaFirst)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kGrandpaLastBefore)) << p.where();
    p.tapMessage();
    // With the defaults the rows are 1019, 1022, 1025, 1031, 1037 and 1040. A menu opens only
    // after the answers to the one before, hence the wait ahead of each choice.
    for (int id : {1019, 1022, third, fourth, 1037, 1040}) {
        ASSERT_TRUE(g.runUntil(menuOpen, 30 * 3)) << p.where();
        ASSERT_NO_FATAL_FAILURE(choose(p, id));
    }
    ASSERT_TRUE(p.waitForLine(kGrandpaAfter)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kGrandpaLast)) << p.where();
    ASSERT_TRUE(p.dismiss(kGrandpaLast)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap5::kLockerRoom.name, 30 * 3)) << p.where();
}

// The lock must already be showing and code must hold at least three digits, since entries 0 to 2
// are read unchecked. A digit is 50 units of scroll upwards: 7-0-1 puts the wheels at -350, 0 and
// -50.
void dial(harness::Game& g, const std::vector<int>& code) {
    ASSERT_TRUE(locker::isShowing());
    for (int n = 1; n <= 3; ++n) locker::wheel(n)->scrollToPosition(0, -50.0 * code[static_cast<size_t>(n - 1)]);
    const engine::Point c = harness::Game::centreOf(*locker::wheel(3)->surface());
    // Setting the positions is not a player's touch, so the last wheel is pressed and released.
    // Both touches are at the same point, which leaves the wheel on its digit.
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
    // Looking into Renee's open locker is itself what leads to the next scene; no exit is walked
    // to.
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("reneeLockerOpen"), kReneeLockerAfter)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap5::kReneeDead.name, 30 * 3)) << p.where();
}

void throwRenee(harness::Game& g, double x, double y, int finger) {
    auto renee = g.find("renee");
    ASSERT_TRUE(renee);
    // Her centre is read anew on each call, because the throw before has moved her.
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
        // Pools from earlier throws stay in the count, so it is taken before the throw and only
        // the increase is checked.
        const size_t before = g.findAll("bloodPool").size();
        ASSERT_NO_FATAL_FAILURE(throwRenee(g, xs[n], 100));
        // The throws' lines have consecutive ids: the third throw, n = 2, must bring kFirstThrow +
        // 2 within 30 frames.
        ASSERT_TRUE(g.runUntil([&] { return p.lineId() == kFirstThrow + n; }, 30)) << p.where();
        // The first four throws must add three pools each. The fifth sends her out of the window,
        // so no pools are awaited and the change to the garden is checked instead.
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
    // Up to 600 frames are allowed here, far more than for the other scene changes, as the end
    // scene may follow the last line only after a while.
    ASSERT_TRUE(p.waitForScene(cap5::kEnd.name, 30 * 20)) << p.where();
}

}  // namespace cap5steps
