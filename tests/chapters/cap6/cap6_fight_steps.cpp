// The player's steps through the chapel, the punch and the fight (see cap6_fight_steps.h).
#include "tests/chapters/cap6/cap6_fight_steps.h"

#include "chapters/cap6/cap6.h"
#include "chapters/cap6/cap6_cappella.h"
#include "engine/engine.h"
#include "play/conversation_menu.h"
#include "play/room.h"
#include "tests/chapters/cap6/cap6_steps.h"

namespace cap6steps {

using namespace cap6::lines;

cap6::Fight* fight() { return play::currentRoomAs<cap6::Fight>(); }

// Relies on the numbering of the lines: a row's answers are the two ids after it, so 1278 is heard
// out with 1279 and 1280. The row is tried again for up to three seconds, because the menu may not
// be up yet.
void chooseAndHear(harness::Player& p, int row) {
    ASSERT_TRUE(p.game().runUntil([&] { return p.chooseOption(row); }, 30 * 3)) << "no row " << row << ": " << p.where();
    ASSERT_TRUE(p.dismiss(row + 1)) << p.where();
    ASSERT_TRUE(p.dismiss(row + 2)) << p.where();
}

void hearTheMayorOut(harness::Player& p) {
    ASSERT_EQ(p.game().currentScene(), cap6::kChapel);
    ASSERT_TRUE(p.waitForLine(kChapelWakes, 30 * 10)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kChapelTalkEnd)) << p.where();
    p.tapMessage();
    // Stops with the menu up and no row chosen, so a test can look at it or go on with
    // chooseAndHear, as playChapel does.
    ASSERT_TRUE(p.game().runUntil([] { return personaggiConversation::showing(); }, 30)) << p.where();
}

void playChapel(harness::Player& p, const ChapelChoices& choices) {
    ASSERT_NO_FATAL_FAILURE(hearTheMayorOut(p));
    ASSERT_NO_FATAL_FAILURE(chooseAndHear(p, choices.first));
    ASSERT_TRUE(p.waitForLine(kAfterTheSpit, 30 * 4)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kPhoneFlashes)) << p.where();
    p.tapMessage();
    ASSERT_NO_FATAL_FAILURE(chooseAndHear(p, choices.ritual));
    // The extra row is optional and comes back to a menu that still offers the dagger, so
    // kReachTheDagger is chosen on both paths.
    if (choices.oneMoreWord) {
        ASSERT_NO_FATAL_FAILURE(chooseAndHear(p, kOneMoreWord));
    }
    ASSERT_NO_FATAL_FAILURE(chooseAndHear(p, kReachTheDagger));
    // Thirty steps of the default transition time, then the fade.
    ASSERT_TRUE(p.waitForScene(cap6::kPunch, 30 * 20)) << p.where();
}

void playPunch(harness::Player& p) {
    ASSERT_EQ(p.game().currentScene(), cap6::kPunch);
    ASSERT_TRUE(p.waitForLine(kAfterThePunch, 30 * 5)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kAfterThePunchEnd)) << p.where();
    p.tapMessage();
    ASSERT_TRUE(p.waitForScene(cap6::kFight, 30 * 3)) << p.where();
}

void fleeIntoTheSnow(harness::Player& p) {
    // fight() is null while another scene is shown, so it is tested before the call.
    ASSERT_TRUE(p.game().runUntil([] { return fight() && fight()->started(); }, 30 * 3)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.walkTo(engine::contentWidth() - 30, 3, 30 * 10)) << p.where();
    ASSERT_FALSE(fight()->over()) << "two punches at most on the way past";
    p.game().advance(1);
    p.pressAction();
    // Checked before another frame runs: at the door the press must not have started a punch.
    ASSERT_FALSE(fight()->lunging()) << "the action button at the door flees";
    ASSERT_TRUE(p.game().runUntil([] { return fight()->outside(); }, 30 * 3)) << p.where();
}

void getKnockedDown(harness::Player& p) {
    ASSERT_TRUE(fight() && fight()->outside());
    // No input is given here; the hero has to be hit for this wait to end.
    ASSERT_TRUE(p.game().runUntil([] { return fight()->knockedDown(); }, 30 * 12)) << p.where();
    ASSERT_TRUE(p.waitForLine(kKnockedDown, 30 * 8)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kKnockedDownEnd)) << p.where();
    p.tapMessage();
    ASSERT_TRUE(p.game().runUntil([] { return fight()->tapping(); }, 30)) << p.where();
    p.game().advanceMs(600);  // he has grown over the fallen hero
}

// The centre is read again at each tap, so the finger follows the mayor as he moves or grows.
void tapTheMayor(harness::Game& g) {
    const auto mayor = fight()->mayor();
    const engine::Point c = harness::Game::centreOf(*mayor);
    g.tap(c.x, c.y, 5);
}

void burstOnTheMayor(harness::Game& g, int n) {
    const auto mayor = fight()->mayor();
    const engine::Point c = harness::Game::centreOf(*mayor);
    for (int i = 0; i < n; ++i) {
        // Queued events run no frame, so one centre serves for the whole burst. With n = 3, six
        // events wait for the single advance below.
        g.eng().queueTouch(engine::TouchPhase::Began, c.x, c.y, 20);
        g.eng().queueTouch(engine::TouchPhase::Ended, c.x, c.y, 20);
    }
    g.advance(1);
}

void beatTheMayor(harness::Player& p) {
    ASSERT_TRUE(fight() && fight()->tapping());
    ASSERT_TRUE(p.game().runUntil([&] {
        // Tested before the tap, so that none is made once he is beaten, and again after it,
        // because the tap itself runs frames.
        if (!fight()->beaten()) tapTheMayor(p.game());
        return fight()->beaten();
    }, 30 * 120)) << p.where();
    EXPECT_EQ(fight()->stage(), cap6::Fight::kLastStage) << "beaten in the last stage";
    // headedFor is also content with the console's word that the aftermath is not in the build, so
    // the fight can be tested without that scene.
    ASSERT_TRUE(headedFor(p.game(), cap6::kAftermath, 30 * 5)) << p.where();
}

}  // namespace cap6steps
