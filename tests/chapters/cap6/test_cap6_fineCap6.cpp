// The game's ending: the settings remember that the story was seen through and the resume point
// stays the epilogue's; a thousand stars twinkle on their own steps; the friends' talk skips line
// 1347, the title fades in over 100 frames, and the taps that start the credits and leave work on
// an empty board; the credits come every 3.5 s, leaving is allowed only after 20 s, and the ghosts
// come after a minute.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "chapters/cap6/cap6.h"
#include "chapters/cap6/fineCap6.h"
#include "engine/engine.h"
#include "play/fields.h"
#include "play/room.h"
#include "play/storyboard.h"
#include "shell/util_frame.h"
#include "shell/util_saved.h"
#include "shell/util_storage.h"
#include "tests/chapters/cap6/cap6_end_steps.h"
#include "tests/chapters/cap6/cap6_steps.h"
#include "text/conversation.h"

namespace {

using namespace cap6::lines;
using Ending = cap6::Ending;

class Cap6Ending : public cap6steps::Chapter6Test {
protected:
    Ending* room() { return play::currentRoomAs<Ending>(); }
    void arrive() {
        ASSERT_NO_FATAL_FAILURE(
            enter(cap6::kEnd, "cap6_villaStanzaTortureFinale", {{"lastScene", "cap6_villaStanzaTortureFinale"}}));
        ASSERT_TRUE(room());
    }
    // From the first line to the title shown, then the tap that starts the credits.
    void toTheCredits() {
        ASSERT_TRUE(p.waitForLine(kEndFirst, 30 * 2)) << p.where();
        ASSERT_TRUE(p.tapUntilLine(kFriendsTalkEnd)) << p.where();
        p.tapMessage();
        ASSERT_TRUE(g.runUntil([&] { return room()->titleShown(); }, 30 * 5)) << p.where();
        p.tapMessage();
        ASSERT_TRUE(room()->creditsStarted());
    }
};

TEST_F(Cap6Ending, TheSettingsRememberTheEndAndNoResumePointIsRecorded) {
    nlohmann::json before = util::loadTable(util::kSettingsFile);
    EXPECT_FALSE(before.is_object() && before.contains("gameFinished"));
    ASSERT_NO_FATAL_FAILURE(arrive());
    EXPECT_EQ(util::currScene, "fineCap6");
    const nlohmann::json settings = util::loadTable(util::kSettingsFile);
    ASSERT_TRUE(settings.is_object());
    EXPECT_EQ(settings.value("gameFinished", false), true);
    EXPECT_EQ(settings.value("generalVolume", 0), 10) << "the other settings are kept";
    EXPECT_EQ(p.savedVar("lastScene"), "cap6_villaStanzaTortureFinale");
    EXPECT_EQ(util::loadTable(util::kGameFile)["lastScene"], "cap6_villaStanzaTortureFinale");
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
}

TEST_F(Cap6Ending, AThousandStarsTwinkleEachOnItsOwnStep) {
    ASSERT_NO_FATAL_FAILURE(arrive());
    const auto& stars = room()->stars();
    ASSERT_EQ(stars.size(), static_cast<size_t>(Ending::kStars));
    const double w = engine::contentWidth(), h = engine::contentHeight();
    std::vector<int> was;
    for (const auto& s : stars) {
        EXPECT_GE(s.dot->x, 1);
        EXPECT_LE(s.dot->x, w);
        EXPECT_GE(s.dot->y, 1);
        EXPECT_LE(s.dot->y, h);
        EXPECT_DOUBLE_EQ(s.dot->width(), 1);
        was.push_back(s.alpha);
    }
    g.advance(1);
    for (size_t i = 0; i < stars.size(); ++i) {
        EXPECT_EQ(std::abs(stars[i].alpha - was[i]), 1) << i;
        EXPECT_DOUBLE_EQ(stars[i].dot->alpha, stars[i].alpha / 100.0);
    }
    // A star goes from full to nothing in 100 frames and back in 100 more.
    size_t bright = 0;
    ASSERT_TRUE(g.runUntil(
        [&] {
            for (bright = 0; bright < stars.size(); ++bright)
                if (stars[bright].alpha == 100) return true;
            return false;
        },
        100));
    g.advance(100);
    EXPECT_EQ(stars[bright].alpha, 0);
    g.advance(100);
    EXPECT_EQ(stars[bright].alpha, 100);
}

TEST_F(Cap6Ending, TheFriendsTalkSkipsALineAndTheTitleFadesInOverAHundredFrames) {
    ASSERT_NO_FATAL_FAILURE(arrive());
    ASSERT_TRUE(p.waitForLine(kEndFirst)) << p.where();
    EXPECT_EQ(p.talkerLabel(), "Tonya:");
    std::vector<int> said;
    while (p.lineId() != kFriendsTalkEnd) {
        ASSERT_TRUE(p.nextLine()) << p.where();
        ASSERT_TRUE(g.runUntil([&] { return p.lineReady(); }, 30 * 3)) << p.where();
        said.push_back(p.lineId());
        ASSERT_LE(said.size(), 20u);
    }
    EXPECT_EQ(said, (std::vector<int>{1340, 1341, 1342, 1343, 1344, 1345, 1346, 1348, 1349, 1350, 1351}));
    const auto title = room()->title();
    EXPECT_DOUBLE_EQ(title->alpha, 0);
    EXPECT_EQ(title->text(), "Brindlemoor");
    p.tapMessage();
    EXPECT_EQ(p.lineId(), 0) << "the board is cleared";
    EXPECT_TRUE(room()->titleFading());
    g.advance(50);
    EXPECT_NEAR(title->alpha, 0.5, 0.03);
    // Taps during the fade change nothing.
    p.tapMessage();
    EXPECT_FALSE(room()->creditsStarted());
    ASSERT_TRUE(g.runUntil([&] { return room()->titleShown(); }, 60)) << p.where();
    EXPECT_DOUBLE_EQ(title->alpha, 1);
    EXPECT_EQ(p.lineId(), 0);
    p.tapMessage();
    EXPECT_TRUE(room()->creditsStarted()) << "a tap on the empty board starts the credits";
}

TEST_F(Cap6Ending, TheCreditsRiseEveryThreeAndAHalfSecondsWhileTheSetFades) {
    ASSERT_NO_FATAL_FAILURE(arrive());
    ASSERT_NO_FATAL_FAILURE(toTheCredits());
    auto* r = room();
    const double start = g.nowMs();
    const auto picture = g.find("endingPicture");
    // Credit n comes at n x 3.5 s, rising from below the floor to the top as it fades.
    for (int n = 1; n <= kLastCredit - kFirstCredit + 1; ++n) {
        SCOPED_TRACE(n);
        g.advanceMs(start + n * Ending::kCreditEveryMs - 100 - g.nowMs());
        EXPECT_EQ(r->credits().size(), static_cast<size_t>(n - 1));
        if (n == 1) {
            EXPECT_DOUBLE_EQ(picture->alpha, 0) << "the set has gone in three seconds";
            EXPECT_DOUBLE_EQ(g.find("endingJunior")->alpha, 0);
            EXPECT_GT(r->title()->alpha, 0) << "the title lingers";
        }
        g.advanceMs(200);
        ASSERT_EQ(r->credits().size(), static_cast<size_t>(n));
        const auto& line = r->credits().back();
        EXPECT_EQ(line->text(), conversation::getStory(kFirstCredit + n - 1));
        EXPECT_NEAR(line->y, util::bottom() + 20, 2);
        EXPECT_NEAR(line->alpha, 1, 0.02);
    }
    EXPECT_DOUBLE_EQ(r->title()->alpha, 0) << "the title has gone in eight";
    g.advanceMs(Ending::kCreditRiseMs);
    EXPECT_EQ(r->credits().size(), 9u) << "nine lines only";
    EXPECT_NEAR(r->credits().back()->y, 0, 0.5);
    EXPECT_DOUBLE_EQ(r->credits().back()->alpha, 0);
}

TEST_F(Cap6Ending, ATapLeavesOnlyOnceTheCreditsHaveRunTwentySeconds) {
    struct Case {
        double afterMs;
        bool leaves;
    };
    for (const Case c : {Case{1000, false}, Case{19800, false}, Case{20200, true}}) {
        SCOPED_TRACE(c.afterMs);
        if (g.currentScene() != "") g.eng().scenes().removeScene(g.currentScene());
        ASSERT_NO_FATAL_FAILURE(arrive());
        ASSERT_NO_FATAL_FAILURE(toTheCredits());
        g.advanceMs(c.afterMs);
        EXPECT_EQ(room()->mayLeave(), c.leaves);
        p.tapMessage();
        g.advance(2);
        EXPECT_EQ(g.currentScene(), c.leaves ? "menu" : "fineCap6");
    }
}

TEST_F(Cap6Ending, WhoeverStaysAMinuteMeetsTheGhosts) {
    ASSERT_NO_FATAL_FAILURE(arrive());
    ASSERT_NO_FATAL_FAILURE(toTheCredits());
    g.advanceMs(Ending::kGhostsAfterMs - 200);
    EXPECT_TRUE(room()->ghosts().empty());
    g.advanceMs(400);
    const auto& ghosts = room()->ghosts();
    ASSERT_EQ(ghosts.size(), 4u);
    const double cx = engine::centerX();
    const double dx[] = {-150, -50, 50, 150};
    for (size_t i = 0; i < ghosts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(ghosts[i]->x, cx + dx[i]);
        EXPECT_DOUBLE_EQ(ghosts[i]->fill.g, 1);
        EXPECT_DOUBLE_EQ(ghosts[i]->fill.b, 0.5);
    }
    EXPECT_EQ(play::text(ghosts[1], "name"), "Agata");
    EXPECT_EQ(play::text(ghosts[3], "name"), "Reina");
    g.advanceMs(600);
    for (const auto& gh : ghosts) EXPECT_DOUBLE_EQ(gh->alpha, Ending::kGhostAlpha);
    // They sway, and go on swaying long after the first swing.
    g.advanceMs(12000);
    double most = 0;
    for (int i = 0; i < 120; ++i) {
        g.advance(1);
        most = std::max(most, std::abs(ghosts[1]->rotation));
    }
    EXPECT_GT(most, 1);
    EXPECT_TRUE(ghosts[1]->isOnStage());
    // And the exit still works.
    p.tapMessage();
    g.advance(2);
    EXPECT_EQ(g.currentScene(), "menu");
}

}  // namespace

namespace {

// The bar's exit leaves each scene of the end for the menu; the ending's credits and ghosts do not
// outlive it.
class Cap6EndExit : public cap6steps::Chapter6Test, public ::testing::WithParamInterface<const char*> {};

TEST_P(Cap6EndExit, TheBarsExitGoesBackToTheMenu) {
    const std::string scene = GetParam();
    ASSERT_NO_FATAL_FAILURE(enter(scene, "cap6_dirupo"));
    if (scene == cap6::kEnd.name) {
        ASSERT_TRUE(p.waitForLine(kEndFirst, 30 * 2)) << p.where();
        ASSERT_TRUE(p.tapUntilLine(kFriendsTalkEnd)) << p.where();
        p.tapMessage();
        g.advanceMs(4000);
        p.tapMessage();
        ASSERT_TRUE(play::currentRoomAs<Ending>()->creditsStarted());
    }
    // (after the epilogue's achievement card has gone: its shield takes every tap for five seconds)
    g.advanceMs(6000);
    ASSERT_TRUE(g.tap("tastoExit"));
    g.advanceMs(500);
    ASSERT_TRUE(g.tap("tastoExit"));
    g.advance(2);
    ASSERT_EQ(g.currentScene(), "menu");
    g.advanceMs(Ending::kGhostsAfterMs + 5000);
    EXPECT_EQ(g.currentScene(), "menu");
    EXPECT_TRUE(g.findAll("credit9").empty());
    EXPECT_FALSE(g.find("gameTitle"));
}

INSTANTIATE_TEST_SUITE_P(Scenes, Cap6EndExit,
                         ::testing::Values("cap6_annibaleDead", "cap6_dirupo", "cap6_villaStanzaTortureFinale",
                                           "fineCap6"));

// The title is the game font at size 100; a screen too narrow for it gets it smaller, never cut.
struct Screen {
    int w, h;
};
class Cap6EndingTitle : public harness::RoomTest, public ::testing::WithParamInterface<Screen> {
protected:
    static harness::Options on(Screen s) {
        harness::Options o;
        o.deviceWidth = s.w;
        o.deviceHeight = s.h;
        return o;
    }
    Cap6EndingTitle() : RoomTest(on(GetParam())) {}
};

TEST_P(Cap6EndingTitle, FitsTheScreenWhole) {
    ASSERT_NO_FATAL_FAILURE(enter(cap6::kEnd, "cap6_villaStanzaTortureFinale"));
    auto* ending = play::currentRoomAs<Ending>();
    ASSERT_TRUE(ending);
    const auto& title = ending->title();
    EXPECT_DOUBLE_EQ(title->options().fontSize, Ending::kTitleSize);
    EXPECT_LE(title->xScale, 1);
    EXPECT_LE(title->width() * title->xScale, engine::contentWidth() - 20 + 1e-9);
    EXPECT_DOUBLE_EQ(title->x, engine::centerX());
}

INSTANTIATE_TEST_SUITE_P(Screens, Cap6EndingTitle,
                         ::testing::Values(Screen{1138, 640}, Screen{1024, 768}, Screen{2340, 1080}),
                         [](const ::testing::TestParamInfo<Screen>& i) {
                             return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

}  // namespace
