// Leaving the chapel, the punch or the fight for the menu in the middle of what they are doing (the
// crawl, the flight, the tapping phase) with the exit button, and coming back with Continue: each
// starts afresh from its own beginning, the fight in the chapel with full bars.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "chapters/cap6/cap6.h"
#include "chapters/cap6/cap6_cappella.h"
#include "chapters/cap6/cap6_fightRound1.h"
#include "engine/engine.h"
#include "play/room.h"
#include "tests/chapters/cap6/cap6_fight_steps.h"
#include "tests/chapters/cap6/cap6_steps.h"
#include "tests/harness/menu_harness.h"

namespace {

using namespace cap6::lines;

// One run of the test: the scene to interrupt, the scene he is said to come from on entry, and a
// label that is used only as the test's name suffix.
struct Moment {
    const char* scene;
    const char* from;
    const char* what;
};

class Cap6FightResume : public cap6steps::Chapter6Test, public ::testing::WithParamInterface<Moment> {
protected:
    // Drives the same game as the player steps do; g belongs to the base class, so it is already
    // built when this member takes it.
    harness::MenuPlayer menu{g};
    // Plays the scene up to its busy moment.
    void playUntilBusy(const std::string& scene) {
        // The last branch takes every scene that is neither chapel nor punch, so a new Moment
        // needs its own branch here or it is played as the fight.
        if (scene == cap6::kChapel.name) {
            ASSERT_NO_FATAL_FAILURE(cap6steps::hearTheMayorOut(p));
            ASSERT_NO_FATAL_FAILURE(cap6steps::chooseAndHear(p, kKeepQuiet));
            ASSERT_TRUE(p.waitForLine(kAfterTheSpit, 30 * 4)) << p.where();
            ASSERT_TRUE(p.tapUntilLine(kPhoneFlashes)) << p.where();
            p.tapMessage();
            ASSERT_NO_FATAL_FAILURE(cap6steps::chooseAndHear(p, kRitualMenu));
            ASSERT_NO_FATAL_FAILURE(cap6steps::chooseAndHear(p, kReachTheDagger));
            g.advanceMs(3000);
            auto* chapel = play::currentRoomAs<cap6::Chapel>();
            ASSERT_TRUE(chapel && chapel->crawling() && chapel->crawlSteps() > 3) << p.where();
        } else if (scene == cap6::kPunch.name) {
            // The flight lasts two seconds, so one second is halfway.
            g.advanceMs(1000);  // in mid-flight
        } else {
            ASSERT_TRUE(g.runUntil([] { return cap6steps::fight() && cap6steps::fight()->started(); }, 30 * 3));
            ASSERT_NO_FATAL_FAILURE(cap6steps::fleeIntoTheSnow(p));
            ASSERT_NO_FATAL_FAILURE(cap6steps::getKnockedDown(p));
            // Ten taps take something off the mayor's bar, which gives the full-bar check after
            // Continue something to prove.
            for (int i = 0; i < 10; ++i) cap6steps::tapTheMayor(g);
        }
    }
};

TEST_P(Cap6FightResume, TheExitButtonMidwayAndContinueStartTheSceneAfresh) {
    const Moment m = GetParam();
    ASSERT_NO_FATAL_FAILURE(enter(m.scene, m.from));
    ASSERT_NO_FATAL_FAILURE(playUntilBusy(m.scene));
    ASSERT_TRUE(g.tap("tastoExit"));
    g.advanceMs(500);
    ASSERT_TRUE(g.tap("tastoExit"));
    ASSERT_TRUE(p.waitForScene("menu")) << p.where();
    // Continue goes by this saved name, so it must already be the interrupted scene and not the
    // one before it.
    EXPECT_EQ(p.savedVar("lastScene"), m.scene);
    // Long enough for a delayed step left running to show itself, such as the three-second wait
    // that restarts a lost fight.
    g.advanceMs(20000);
    EXPECT_EQ(g.currentScene(), "menu") << "nothing of the scene goes on behind the menu";
    ASSERT_TRUE(menu.waitForMenu());
    ASSERT_TRUE(menu.tapContinue());
    ASSERT_TRUE(p.waitForScene(m.scene, 30 * 5)) << p.where();
    // As a std::string the name is compared by its characters, not by pointer.
    const std::string scene = m.scene;
    if (scene == cap6::kChapel.name) {
        auto* chapel = play::currentRoomAs<cap6::Chapel>();
        ASSERT_TRUE(chapel);
        EXPECT_FALSE(chapel->crawling());
        EXPECT_EQ(chapel->ritualText(), nullptr);
        EXPECT_DOUBLE_EQ(p.heroX(), engine::centerX()) << "tied in the middle again";
        ASSERT_TRUE(p.waitForLine(kChapelWakes, 30 * 10)) << p.where();
    } else if (scene == cap6::kPunch.name) {
        ASSERT_TRUE(p.waitForLine(kAfterThePunch, 30 * 5)) << p.where();
    } else {
        // The room is looked up afresh on each poll and tested for null first, because the fight
        // from before the exit is gone.
        ASSERT_TRUE(g.runUntil([] { return cap6steps::fight() && cap6steps::fight()->started(); }, 30 * 3));
        auto* f = cap6steps::fight();
        EXPECT_FALSE(f->outside()) << "back in the chapel";
        EXPECT_FALSE(f->tapping());
        // Being knocked down took three hits, so zero here shows that the count was not carried
        // over.
        EXPECT_EQ(f->hits(), 0);
        EXPECT_DOUBLE_EQ(f->heroWidth(), engine::contentWidth() / 3.0);
        EXPECT_DOUBLE_EQ(f->mayorWidth(), f->mayorFullWidth());
        // Fleeing into the snow had left this null.
        EXPECT_TRUE(f->exitSpot()) << "the door is there again";
    }
}

// The suffix must be unique and made of letters, digits or underscores, or GoogleTest rejects it.
INSTANTIATE_TEST_SUITE_P(Scenes, Cap6FightResume,
                         ::testing::Values(Moment{"cap6_cappella", "cap6_boscoTramortito", "crawling"},
                                           Moment{"cap6_fight", "cap6_cappella", "flying"},
                                           Moment{"cap6_fightRound1", "cap6_fight", "tapping"}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
