// The labyrinth and its entrance: a right arch leads on (the tunnel mirrored and tinted), a wrong
// one counts an error and sends the detective back to the entrance, and from the thirtieth error on
// a wrong arch opens the way (line 452, achievement 5); the snake picked up at the entrance and set
// on the mouse chases it to the right arch at every step.
#include <gtest/gtest.h>

#include <cmath>

#include "chapters/cap2/cap2.h"
#include "chapters/cap2/cap2_labirinto.h"
#include "play/inventario.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "shell/achievements.h"
#include "shell/util_storage.h"
#include "tests/chapters/cap2/cap2_steps.h"
#include "tests/harness/menu_harness.h"
#include "text/conversation.h"

namespace {

using namespace cap2::lines;
using cap2::Arch;
using cap2steps::Chapter2Test;

class Cap2Labyrinth : public Chapter2Test {
protected:
    // Into the labyrinth from its entrance, walking (its first line put away on the first visit).
    void enterLabyrinth(const nlohmann::json& vars = nullptr) {
        ASSERT_NO_FATAL_FAILURE(enter(cap2::kLabyrinth, cap2::kLabyrinthEntrance, vars));
        if (vars.is_object() && vars.contains("labirintoVisited")) return;
        ASSERT_TRUE(p.dismiss(kLabyrinthOpening)) << p.where();
    }
    cap2::Labyrinth* labyrinth() { return play::currentRoomAs<cap2::Labyrinth>(); }
    bool achievement5() { return achievements::isUnlocked(achievements::keyAt(5), util::getUnlockedAchievements()); }
    // Chooses the arch and waits out the fade and the judgement.
    void take(Arch a) {
        ASSERT_NO_FATAL_FAILURE(cap2steps::chooseArch(p, a));
        g.advanceMs(600);
    }
};

TEST_F(Cap2Labyrinth, TheEntranceGreetsOnceAndItsArchLeadsIn) {
    ASSERT_NO_FATAL_FAILURE(enter(cap2::kLabyrinthEntrance, cap2::kForest));
    ASSERT_TRUE(p.waitForLine(kTunnelArrival)) << p.where();
    EXPECT_EQ(p.heroX(), 50) << "below the ladder";
    EXPECT_EQ(p.savedVar("theme"), "amb_underground");
    p.tapMessage();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    // The ladder answers and leads nowhere; the tap gives the walk back.
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("entranceLadder"), kLadderNowhere)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    EXPECT_EQ(g.currentScene(), cap2::kLabyrinthEntrance);
    ASSERT_NO_FATAL_FAILURE(cap2steps::enterTheLabyrinth(p));
    EXPECT_EQ(p.savedVar("lastScene"), "cap2_ingressoLabirinto") << "Continue resumes at the entrance";
    EXPECT_EQ(p.savedVar("inLabirinto"), true);
    ASSERT_TRUE(p.waitForLine(kLabyrinthOpening)) << p.where();
    EXPECT_TRUE(walker::canWalk) << "he walks while the first line shows";
    // A later visit says nothing.
    ASSERT_NO_FATAL_FAILURE(enter(cap2::kLabyrinth, cap2::kLabyrinthEntrance));
    g.advanceMs(1500);
    EXPECT_EQ(p.lineId(), 0);
}

TEST_F(Cap2Labyrinth, ARightArchLeadsIntoTheNextStretchMirroredAndTinted) {
    ASSERT_NO_FATAL_FAILURE(enterLabyrinth());
    auto bg = play::currentRoom()->background();
    ASSERT_NO_FATAL_FAILURE(take(Arch::Left));
    EXPECT_EQ(g.currentScene(), cap2::kLabyrinth);
    EXPECT_EQ(labyrinth()->path(), (std::vector<Arch>{Arch::Left}));
    EXPECT_EQ(bg->xScale, -1);
    EXPECT_EQ(bg->fill, (engine::Color{1, 0, 0, 1})) << "red after the first";
    ASSERT_TRUE(p.waitUntilWalking(30 * 3)) << p.where();
    EXPECT_NEAR(p.heroX(), 50, 3) << "walked in again from the left";
    ASSERT_NO_FATAL_FAILURE(take(Arch::Left));
    EXPECT_EQ(bg->xScale, 1);
    EXPECT_EQ(bg->fill, (engine::Color{1, 1, 0, 1})) << "yellow after the second";
    EXPECT_TRUE(p.savedVar("labirintoErrorCount").is_null());
}

// A wrong arch at every count of errors made before it.
struct WrongArch {
    int errorsBefore;
    bool opensTheWay;
};
class Cap2LabyrinthWrongArch : public Cap2Labyrinth, public ::testing::WithParamInterface<WrongArch> {};

TEST_P(Cap2LabyrinthWrongArch, CountsAnErrorAndSendsHimBackUntilTheThirtieth) {
    const WrongArch c = GetParam();
    nlohmann::json vars = {{"labirintoVisited", true}};
    if (c.errorsBefore > 0) vars["labirintoErrorCount"] = c.errorsBefore;
    ASSERT_NO_FATAL_FAILURE(enterLabyrinth(vars));
    ASSERT_NO_FATAL_FAILURE(take(Arch::Left));  // right
    ASSERT_TRUE(p.waitUntilWalking(30 * 3)) << p.where();
    ASSERT_NO_FATAL_FAILURE(take(Arch::Right));  // wrong at the second step
    EXPECT_EQ(p.savedVar("labirintoErrorCount"), c.errorsBefore + 1);
    if (!c.opensTheWay) {
        ASSERT_TRUE(p.waitForScene(cap2::kLabyrinthEntrance, 10)) << p.where();
        ASSERT_TRUE(p.waitForLine(kBackAtTheEntrance)) << p.where();
        EXPECT_NEAR(p.heroX(), engine::contentWidth() - 100, 0.01) << "by the arch";
        EXPECT_EQ(p.savedVar("inLabirinto"), false);
        EXPECT_FALSE(achievement5());
        // The labyrinth starts from its first arch again.
        ASSERT_NO_FATAL_FAILURE(cap2steps::startAtTheEntrance(p, kBackAtTheEntrance));
        ASSERT_NO_FATAL_FAILURE(cap2steps::enterTheLabyrinth(p));
        EXPECT_TRUE(labyrinth()->path().empty());
        return;
    }
    ASSERT_TRUE(g.runUntil([] { return storyboard::currentId() == kWayOutAtLast; }, 10)) << p.where();
    EXPECT_EQ(g.currentScene(), cap2::kLabyrinth);
    EXPECT_TRUE(achievement5());
    EXPECT_TRUE(labyrinth()->isSolved());
    EXPECT_EQ(play::currentRoom()->background()->fill, (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(p.hotspot("archLeft"), nullptr) << "the arches are gone";
    EXPECT_FALSE(g.find("archLeft"));
    // The walk-in clears line 452; the ladder leads up into the garden.
    ASSERT_TRUE(p.waitUntilWalking(30 * 3)) << p.where();
    EXPECT_EQ(p.lineId(), 0);
    g.advanceMs(5000);  // the achievement's card keeps the screen for itself meanwhile
    ASSERT_NO_FATAL_FAILURE(cap2steps::climbTheLadder(p));
}

INSTANTIATE_TEST_SUITE_P(Errors, Cap2LabyrinthWrongArch,
                         ::testing::Values(WrongArch{0, false}, WrongArch{28, false}, WrongArch{29, true},
                                           WrongArch{45, true}),
                         [](const auto& info) { return "after" + std::to_string(info.param.errorsBefore); });

TEST_F(Cap2Labyrinth, TenRightArchesSolveItWithoutAFurtherTint) {
    ASSERT_NO_FATAL_FAILURE(enterLabyrinth());
    auto bg = play::currentRoom()->background();
    ASSERT_NO_FATAL_FAILURE(cap2steps::followTheSolution(p, 0));
    EXPECT_TRUE(labyrinth()->isSolved());
    EXPECT_EQ(labyrinth()->path().size(), 10u);
    EXPECT_EQ(bg->fill, (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(bg->xScale, -1) << "mirrored at each of the nine steps before the last";
    EXPECT_TRUE(p.savedVar("labirintoErrorCount").is_null());
    EXPECT_FALSE(achievement5());
    ASSERT_NO_FATAL_FAILURE(cap2steps::climbTheLadder(p));
    EXPECT_EQ(p.lineId(), kOutOfTheStatue) << "out of the statue";
}

TEST_F(Cap2Labyrinth, TheSnakeCanBeTakenOnlyAfterAnErrorAndTheHintComesOnce) {
    ASSERT_NO_FATAL_FAILURE(enter(cap2::kLabyrinthEntrance, cap2::kForest));
    ASSERT_TRUE(g.find("snake")) << "it patrols and hisses";
    EXPECT_EQ(p.hotspot("snake"), nullptr) << "but cannot be taken yet";
    // After six errors, back from the labyrinth: the snake can be taken, and the hint shows.
    ASSERT_NO_FATAL_FAILURE(enter(cap2::kLabyrinthEntrance, cap2::kLabyrinth,
                                  {{"labirintoErrorCount", 6}, {"inLabirinto", true}}));
    EXPECT_EQ(p.savedVar("hintLabirint"), true);
    bool hint = false;
    for (const auto& t : g.findAll("toastText"))
        if (auto text = std::dynamic_pointer_cast<engine::TextObject>(t))
            hint = hint || text->text() == conversation::getStory(kHintForTheLabyrinth);
    EXPECT_TRUE(hint);
    ASSERT_NO_FATAL_FAILURE(cap2steps::startAtTheEntrance(p, kBackAtTheEntrance));
    ASSERT_NO_FATAL_FAILURE(cap2steps::reach(p, "snake", kSnakeInPocket));
    EXPECT_EQ(p.savedVar("snakeTaken"), true);
    EXPECT_EQ(p.savedVar("snake2Taken"), true);
    EXPECT_EQ(p.inventoryNames(), std::vector<std::string>{"snake2"});
    EXPECT_FALSE(g.find("snake")) << "it left the scene";
    EXPECT_FALSE(storyboard::narrationOn) << "taken at once; its line only clears";
    p.tapMessage();
    EXPECT_EQ(p.lineId(), 0);
    // The next visit: no snake and no hint.
    ASSERT_NO_FATAL_FAILURE(enter(cap2::kLabyrinthEntrance, cap2::kForest, {{"labirintoErrorCount", 7}}));
    EXPECT_FALSE(g.find("snake"));
}

TEST_F(Cap2Labyrinth, TheSnakeOnTheMouseChasesItToTheNextRightArch) {
    inventario::addItem(cap2::kSnake.record(), true);
    ASSERT_NO_FATAL_FAILURE(enterLabyrinth());
    ASSERT_NO_FATAL_FAILURE(take(Arch::Left));  // one right arch already
    ASSERT_TRUE(p.waitUntilWalking(30 * 3)) << p.where();
    ASSERT_TRUE(p.dragItemTo(cap2::kSnake.name, p.hotspot("mouse"))) << p.where();
    ASSERT_TRUE(p.waitForLine(kSnakeOnTheMouse)) << p.where();
    EXPECT_EQ(p.savedVar("snakePlaced"), true);
    EXPECT_EQ(p.savedVar("mouse"), 2);
    EXPECT_TRUE(p.inventoryNames().empty());
    EXPECT_TRUE(labyrinth()->guideActive());
    EXPECT_TRUE(labyrinth()->mouseSpot()->disabled);
    // The second step is the left arch again: both run there, rise and fade.
    const double left = cap2::archX(Arch::Left, engine::contentWidth());
    g.advanceMs(6000);
    EXPECT_DOUBLE_EQ(labyrinth()->mouse()->x, left);
    EXPECT_DOUBLE_EQ(labyrinth()->snake()->x, left);
    EXPECT_EQ(labyrinth()->mouse()->alpha, 0);
    p.tapMessage();
    ASSERT_NO_FATAL_FAILURE(take(Arch::Left));
    ASSERT_TRUE(p.waitUntilWalking(30 * 3)) << p.where();
    // After every right step they come in again from the left edge and run to the next arch (the right one).
    const double right = cap2::archX(Arch::Right, engine::contentWidth());
    g.advanceMs(8000);
    EXPECT_DOUBLE_EQ(labyrinth()->mouse()->x, right);
}

TEST_F(Cap2Labyrinth, WithTheSnakePlacedTheChaseShowsTheFirstArchAtOnce) {
    ASSERT_NO_FATAL_FAILURE(enterLabyrinth({{"snakePlaced", true}, {"mouse", 2}, {"labirintoVisited", true}}));
    EXPECT_TRUE(labyrinth()->guideActive());
    EXPECT_EQ(p.hotspot("mouse"), nullptr) << "no hotspot, no drop target";
    ASSERT_TRUE(labyrinth()->snake());
    g.advanceMs(2000);
    const double left = cap2::archX(Arch::Left, engine::contentWidth());
    EXPECT_DOUBLE_EQ(labyrinth()->mouse()->x, left);
    // The whole way, then off to the right: the mice fall silent.
    ASSERT_NO_FATAL_FAILURE(cap2steps::followTheSolution(p, 0));
    g.advanceMs(8000);
    EXPECT_DOUBLE_EQ(labyrinth()->mouse()->x, engine::contentWidth() + 50);
}

TEST_F(Cap2Labyrinth, LeftForTheMenuInsideItResumesAtTheEntranceByTheArch) {
    ASSERT_NO_FATAL_FAILURE(enterLabyrinth({{"labirintoVisited", true}, {"labirintoErrorCount", 29}}));
    ASSERT_NO_FATAL_FAILURE(take(Arch::Centre));  // the thirtieth: solved
    ASSERT_TRUE(labyrinth()->isSolved());
    g.advanceMs(5000);
    // The ladder not yet climbed: the exit button twice, then Continue.
    ASSERT_TRUE(g.tap("tastoExit"));
    ASSERT_TRUE(g.tap("tastoExit"));
    ASSERT_TRUE(p.waitForScene("menu", 30 * 3)) << p.where();
    g.advanceMs(1500);
    harness::MenuPlayer menu(g);
    ASSERT_TRUE(menu.tapContinue());
    ASSERT_TRUE(p.waitForScene(cap2::kLabyrinthEntrance, 30 * 3)) << p.where();
    ASSERT_TRUE(p.waitForLine(kBackAtTheEntrance)) << p.where();
    EXPECT_NEAR(p.heroX(), engine::contentWidth() - 100, 0.01);
    // The labyrinth has to be solved again; with thirty errors behind him a wrong arch does it.
    ASSERT_NO_FATAL_FAILURE(cap2steps::startAtTheEntrance(p, kBackAtTheEntrance));
    ASSERT_NO_FATAL_FAILURE(cap2steps::enterTheLabyrinth(p));
    EXPECT_FALSE(labyrinth()->isSolved());
    ASSERT_NO_FATAL_FAILURE(take(Arch::Right));
    EXPECT_TRUE(labyrinth()->isSolved());
    EXPECT_EQ(p.savedVar("labirintoErrorCount"), 31);
}

}  // namespace
