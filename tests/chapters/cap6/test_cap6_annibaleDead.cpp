// The aftermath in the snow: the hero walks up to the stunned mayor, the talk goes on by taps, a
// choice (either row leads to the same kick), the mayor knocks the hero down and runs off to the
// right, and his run ends in the cliff. The music dies away first when the fight has just ended;
// a resume starts the ambience at once.
#include <gtest/gtest.h>

#include <string>

#include "chapters/cap6/cap6.h"
#include "chapters/cap6/cap6_annibaleDead.h"
#include "engine/engine.h"
#include "play/conversation_menu.h"
#include "play/fields.h"
#include "play/room.h"
#include "play/storyboard.h"
#include "tests/chapters/cap6/cap6_end_steps.h"
#include "tests/chapters/cap6/cap6_steps.h"

namespace {

using namespace cap6::lines;

// Plays the scene by taps and timed waits on the harness's room fixture, then reads the result
// from the saved variables, the storyboard and the mayor's sprite. Each test enters the scene by
// naming the scene it comes from, and that name alone separates a fresh arrival from a resume.
// Tests that run the scene twice remove the old scene before entering again. Waits counted in
// frames take 30 frames to the second, while advanceMs takes milliseconds.
class Cap6Aftermath : public cap6steps::Chapter6Test {
protected:
    // Looks up the room showing at the moment of the call, so a pointer got from it belongs to one
    // visit and must be fetched again after each enter.
    cap6::Aftermath* room() { return play::currentRoomAs<cap6::Aftermath>(); }
};

TEST_F(Cap6Aftermath, TheHeroWalksUpToTheStunnedMayorAndSpeaksAtOnce) {
    ASSERT_NO_FATAL_FAILURE(enter(cap6::kAftermath, "cap6_fightRound1"));
    const double cx = engine::centerX();
    EXPECT_EQ(p.savedVar("lastScene"), "cap6_annibaleDead");
    EXPECT_NEAR(p.heroX(), cx - 100, 2);
    // The line is already current here but may not be ready for a tap; waitForLine further down
    // covers that.
    EXPECT_EQ(storyboard::currentId(), kMayorStunned) << "no need to wait for the walk";
    auto* r = room();
    ASSERT_TRUE(r);
    const auto& mayor = r->mayor();
    EXPECT_DOUBLE_EQ(mayor->x, cx);
    EXPECT_DOUBLE_EQ(mayor->rotation, 90) << "flat in the snow";
    EXPECT_EQ(play::text(mayor, "name"), "Annibale");
    EXPECT_EQ(play::text(mayor, "dir"), "r");
    // The walk covers 50 units, from cx - 100 to cx - 50, and must be over within these 1600 ms.
    g.advanceMs(1600);
    EXPECT_NEAR(p.heroX(), cx - 50, 1);
    EXPECT_TRUE(storyboard::narrationOn) << "nothing to walk to here";
    ASSERT_TRUE(p.waitForLine(kMayorStunned)) << p.where();
    EXPECT_EQ(p.talkerLabel(), "Junior:");
    ASSERT_TRUE(p.nextLine()) << p.where();
    ASSERT_TRUE(p.waitForLine(kStunnedTalk)) << p.where();
    EXPECT_EQ(p.talkerLabel(), "Annibale:");
    EXPECT_EQ(mayor->sequence(), "passouttalk") << "he talks lying down";
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
}

TEST_F(Cap6Aftermath, StraightFromTheFightTheMusicDiesAwayFirstAResumeStartsItAtOnce) {
    struct Case {
        const char* from;
        bool atOnce;
    };
    // A resume is recognised by the scene's own name as the origin, the same name that entering it
    // writes to lastScene.
    for (const Case c : {Case{"cap6_fightRound1", false}, Case{"cap6_annibaleDead", true}}) {
        SCOPED_TRACE(c.from);
        g.eng().scenes().removeScene(cap6::kAftermath);
        // The theme is seeded with another value so that the checks can tell "not changed yet"
        // from "changed at once".
        ASSERT_NO_FATAL_FAILURE(enter(cap6::kAftermath, c.from, {{"theme", "horror"}}));
        if (c.atOnce) {
            EXPECT_EQ(p.savedVar("theme"), "annibaleDeath");
            continue;
        }
        EXPECT_EQ(p.savedVar("theme"), "horror");
        // The two waits bracket the five-second fade: at 4900 ms the old theme must still stand,
        // at 5100 ms the new one must be in.
        g.advanceMs(4900);
        EXPECT_EQ(p.savedVar("theme"), "horror") << "the fight's music fades for five seconds";
        g.advanceMs(200);
        EXPECT_EQ(p.savedVar("theme"), "annibaleDeath");
    }
}

TEST_F(Cap6Aftermath, EitherAnswerLeadsToTheKickAndTheMayorRunsOffToTheCliff) {
    for (const int row : {kAskTheMayor, kThreatenTheMayor}) {
        SCOPED_TRACE(row);
        // Removes whichever scene is showing, since the first pass ends at the cliff and not in
        // the aftermath.
        g.eng().scenes().removeScene(g.currentScene());
        ASSERT_NO_FATAL_FAILURE(enter(cap6::kAftermath, "cap6_fightRound1"));
        ASSERT_TRUE(p.waitForLine(kMayorStunned)) << p.where();
        ASSERT_TRUE(p.tapUntilLine(kStunnedTalkEnd)) << p.where();
        p.tapMessage();
        // Tries the row again on every frame, for up to 60 frames, because the menu need not be up
        // right after the tap.
        ASSERT_TRUE(g.runUntil([&] { return p.chooseOption(row); }, 30 * 2)) << p.where();
        // Both answers rely on consecutive ids: the chosen row's two follow-up lines are row + 1
        // and row + 2. Renumbering the lines breaks this loop.
        ASSERT_TRUE(p.dismiss(row + 1)) << p.where();
        ASSERT_TRUE(p.dismiss(row + 2)) << p.where();
        ASSERT_TRUE(p.waitForLine(kMayorKnocksHim, 30 * 6)) << p.where();
        auto* r = room();
        ASSERT_TRUE(r);
        EXPECT_FALSE(r->fleeing());
        const double heroX = p.heroX(), heroY = p.hero()->y;
        const auto mayor = r->mayor();
        const double mayorX = mayor->x;
        // The count runs on across both passes, so only the increase of one is checked, not a
        // total.
        const int runs = cap6steps::timesPlayed(g, "runningSilently");
        p.tapMessage();
        // Checked before more time is advanced: the tap itself starts the flight, and the 300 ms
        // below only let the movements play out.
        EXPECT_TRUE(r->fleeing());
        EXPECT_EQ(cap6steps::timesPlayed(g, "runningSilently"), runs + 1);
        g.advanceMs(300);
        EXPECT_NEAR(p.heroX(), heroX - 50, 0.5);
        EXPECT_NEAR(p.hero()->y, heroY + 30, 0.5);
        EXPECT_NEAR(p.hero()->rotation, -90, 0.5) << "knocked flat";
        EXPECT_DOUBLE_EQ(mayor->rotation, 0) << "up on his feet";
        EXPECT_GT(mayor->x, mayorX + 50);
        EXPECT_EQ(mayor->sequence(), "badwalk");
        EXPECT_EQ(storyboard::currentId(), kMayorFlees);
        EXPECT_EQ(g.currentScene(), cap6::kAftermath.name) << "while he is still in sight";
        // Whether or not the line is read, he runs out of the picture and on to the cliff.
        ASSERT_TRUE(p.waitForScene(cap6::kCliff, static_cast<int>(engine::contentWidth() * 2 * 30 / 1000) + 30))
            << p.where();
        EXPECT_EQ(p.savedVar("lastScene"), "cap6_dirupo");
    }
}

TEST_F(Cap6Aftermath, TapsWhileTheMenuShowsDoNotRushTheTalk) {
    ASSERT_NO_FATAL_FAILURE(enter(cap6::kAftermath, "cap6_fightRound1"));
    ASSERT_TRUE(p.waitForLine(kMayorStunned)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kStunnedTalkEnd)) << p.where();
    p.tapMessage();
    ASSERT_TRUE(g.runUntil([] { return personaggiConversation::showing(); }, 30)) << p.where();
    // Three taps spread over 1.8 s give a wrongly accepted tap time to show its effect before the
    // checks.
    for (int i = 0; i < 3; ++i) {
        p.tapMessage();
        g.advanceMs(600);
    }
    EXPECT_TRUE(personaggiConversation::showing());
    EXPECT_FALSE(room()->fleeing());
    EXPECT_EQ(g.currentScene(), cap6::kAftermath.name);
}

}  // namespace
