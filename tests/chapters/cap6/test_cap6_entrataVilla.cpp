// The villa's front door and its popups: the plant's note under 78 leaves and the key under 39
// stones, where each heap lies and where its thing waits, solving by a drag, the hotspots that
// open them by the saved keys; the door that the key opens for good.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chapters/cap6/cap6.h"
#include "chapters/cap6/cap6_coverPuzzle.h"
#include "chapters/cap6/cap6_piantaGame.h"
#include "chapters/cap6/cap6_sassiGame.h"
#include "engine/engine.h"
#include "play/inventario.h"
#include "play/storyboard.h"
#include "shell/util_frame.h"
#include "tests/chapters/cap6/cap6_steps.h"

namespace {

using namespace cap6::lines;

// ---- The heap's 39 points ----------------------------------------------------------------------------

struct SideCase {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores and must differ between cases.
    const char* what;
    // Either 1 or -1. It multiplies the sideways offsets, so -1 mirrors the columns to the left of
    // the hidden thing.
    double side;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in messages;
// without it the struct would be shown as raw bytes.
void PrintTo(const SideCase& c, std::ostream* os) { *os << c.what; }

class Cap6CoverPoints : public ::testing::TestWithParam<SideCase> {};

// Checks the points by index, so their order counts as well as their places: 4 round the thing, 8
// to one side, then 27 on a grid over the whole width.
TEST_P(Cap6CoverPoints, NearSideAndGrid) {
    const double side = GetParam().side, w = 600, floor = 260, u = w / 10;
    // Puts the thing at x 150 for side 1 and at 300 + 150 = 450 for side -1, with y 160 in both
    // cases.
    const double tx = 300 - 150 * side, ty = floor - 100;
    const auto pts = cap6::CoverPuzzle::points(tx, ty, side, w, floor);
    ASSERT_EQ(pts.size(), 39u);
    // A square of 20 round the thing, which is what covers it. These four do not depend on side.
    const std::vector<engine::Point> near = {{tx - 10, ty - 10}, {tx + 10, ty - 10}, {tx - 10, ty + 10}, {tx + 10, ty + 10}};
    for (size_t i = 0; i < near.size(); ++i) {
        EXPECT_DOUBLE_EQ(pts[i].x, near[i].x) << i;
        EXPECT_DOUBLE_EQ(pts[i].y, near[i].y) << i;
    }
    // Offsets of points 4 to 11, sideways and down. For side 1 the first lies at 150 + 110 = 260,
    // for side -1 at 450 - 110 = 340, both at y 150.
    const double along[] = {110, 100, 110, 100, 210, 200, 210, 200};
    const double dy[] = {-10, -10, 10, 10, -10, -10, 10, 10};
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_DOUBLE_EQ(pts[4 + i].x, tx + side * along[i]) << i;
        EXPECT_DOUBLE_EQ(pts[4 + i].y, ty + dy[i]) << i;
    }
    // One grid row: its height above the floor and its columns in tenths of the width.
    struct Row {
        double above;
        std::vector<int> tenths;
    };
    // The rows stand in the order the points are expected, which is not from top to bottom: 120
    // comes before 140. The first gives x 120, 240, 360 and 480 at y 100. Side plays no part here.
    const Row rows[] = {{160, {2, 4, 6, 8}}, {120, {2, 4, 6, 8}}, {140, {1, 3, 5, 7, 9}},
                        {100, {1, 3, 5, 7, 9}}, {80, {1, 3, 5, 7, 9}}, {60, {2, 4, 6, 8}}};
    // The grid starts after the 4 + 8 points already checked.
    size_t i = 12;
    for (const Row& r : rows)
        for (int t : r.tenths) {
            ASSERT_LT(i, pts.size());
            EXPECT_DOUBLE_EQ(pts[i].x, t * u) << i;
            EXPECT_DOUBLE_EQ(pts[i].y, floor - r.above) << i;
            ++i;
        }
    // The rows hold 4 + 4 + 5 + 5 + 5 + 4 = 27 points, and 12 + 27 = 39, so no point is left
    // unchecked.
    EXPECT_EQ(i, 39u);
}

INSTANTIATE_TEST_SUITE_P(BothHeaps, Cap6CoverPoints,
                         ::testing::Values(SideCase{"PlantColumnsToTheRight", 1}, SideCase{"StonesColumnsToTheLeft", -1}),
                         [](const ::testing::TestParamInfo<SideCase>& info) { return std::string(info.param.what); });

// ---- The popups at the door ----------------------------------------------------------------------------

class Cap6VillaDoor : public cap6steps::Chapter6Test {
protected:
    // Can be called again within a test to enter the door anew with other saved values. A failed
    // ASSERT in here leaves only this helper, which is why callers wrap it in
    // ASSERT_NO_FATAL_FAILURE; the same goes for openPlant and openStones.
    void atTheDoor(const nlohmann::json& vars = nlohmann::json::object()) {
        ASSERT_NO_FATAL_FAILURE(enter(cap6::kVillaDoor, "", vars));
        ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    }
    // The popup opens only after the plant's line is dismissed. The hero must be free to walk
    // first, which atTheDoor waits for.
    void openPlant() {
        ASSERT_TRUE(p.look(engine::centerX() - 120, kPlant)) << p.where();
        ASSERT_TRUE(p.dismiss(kPlant)) << p.where();
        ASSERT_TRUE(g.runUntil([] { return piantaGame::isShowing(); }, 30)) << "the plant's popup did not open";
    }
    // Works only with garageVisited and piantaDone both saved: without the first there is no
    // stones hotspot, without the second it is disabled.
    void openStones() {
        ASSERT_TRUE(p.look(engine::centerX() + 90, kStones)) << p.where();
        ASSERT_TRUE(p.dismiss(kStones)) << p.where();
        ASSERT_TRUE(g.runUntil([] { return sassiGame::isShowing(); }, 30)) << "the stones' popup did not open";
    }
    // Counts by object name. Compared with the size of pieces(), it shows whether anything else
    // lies in the heap.
    static size_t count(const cap6::CoverPuzzle& puzzle, const std::string& name) {
        const auto& ps = puzzle.pieces();
        return static_cast<size_t>(std::count_if(ps.begin(), ps.end(), [&](const auto& o) { return o->name == name; }));
    }
};

TEST_F(Cap6VillaDoor, ThePlantHidesTheNoteUnder78LeavesAndGivesItUp) {
    ASSERT_NO_FATAL_FAILURE(atTheDoor());
    ASSERT_NO_FATAL_FAILURE(openPlant());
    const auto& puzzle = piantaGame::puzzle();
    ASSERT_TRUE(puzzle.target());
    // The same offsets as in the points test with side 1: 150 left of the centre and 100 above the
    // floor.
    EXPECT_DOUBLE_EQ(puzzle.target()->x, engine::centerX() - 150);
    EXPECT_DOUBLE_EQ(puzzle.target()->y, util::bottom() - 100);
    // Twice the 39 points of a heap. The size check below adds that the heap holds nothing but
    // leaves.
    EXPECT_EQ(count(puzzle, "leaf"), 78u);
    EXPECT_EQ(puzzle.pieces().size(), 78u);
    const auto& ps = puzzle.pieces();
    EXPECT_TRUE(std::any_of(ps.begin(), ps.end(), [](const auto& o) { return o->xScale < 0; })) << "some leaves mirrored";
    EXPECT_TRUE(std::any_of(ps.begin(), ps.end(), [](const auto& o) { return o->xScale > 0; }));
    ASSERT_NO_FATAL_FAILURE(cap6steps::solveCover(p, puzzle));
    ASSERT_TRUE(p.waitForLine(kPlantSolved)) << p.where();
    EXPECT_EQ(p.savedVar("piantaDone"), true);
    // A closing popup stays on screen for 500 ms, so 600 is just past that.
    g.advanceMs(600);
    EXPECT_FALSE(piantaGame::isShowing());
    EXPECT_FALSE(p.hotspot("plant")) << "the plant's hotspot is gone";
}

TEST_F(Cap6VillaDoor, TheStonesHideTheKeyUnder39StonesOnTheOtherSide) {
    // Both values are needed to make the stones usable from the moment he enters.
    ASSERT_NO_FATAL_FAILURE(atTheDoor({{"garageVisited", true}, {"piantaDone", true}}));
    ASSERT_NO_FATAL_FAILURE(openStones());
    const auto& puzzle = sassiGame::puzzle();
    ASSERT_TRUE(puzzle.target());
    // Mirrors the plant's popup: 150 to the right of the centre, at the same height.
    EXPECT_DOUBLE_EQ(puzzle.target()->x, engine::centerX() + 150);
    EXPECT_DOUBLE_EQ(puzzle.target()->y, util::bottom() - 100);
    EXPECT_EQ(count(puzzle, "stone"), 39u);
    for (const auto& s : puzzle.pieces()) {
        EXPECT_GE(s->rotation, 0);
        EXPECT_LE(s->rotation, 360);
    }
    ASSERT_NO_FATAL_FAILURE(cap6steps::solveCover(p, puzzle));
    ASSERT_TRUE(p.waitForLine(kStonesSolved)) << p.where();
    EXPECT_EQ(p.savedVar("chiaveSassiTaken"), true);
    const auto names = p.inventoryNames();
    EXPECT_NE(std::find(names.begin(), names.end(), cap6::kModernKey.name), names.end());
}

// Goes through the hotspot's three states in turn: absent, present but disabled, and enabled.
TEST_F(Cap6VillaDoor, NoStonesBeforeTheGarageAndNoneToTouchBeforeThePlant) {
    ASSERT_NO_FATAL_FAILURE(atTheDoor());
    EXPECT_FALSE(p.hotspot("stones")) << "absent until the garage is seen";
    ASSERT_NO_FATAL_FAILURE(atTheDoor({{"garageVisited", true}}));
    // This hotspot is kept and asked again after the plant is solved, so the last check sees it
    // enabled in place, without the room being entered again.
    auto stones = p.hotspot("stones");
    ASSERT_TRUE(stones);
    EXPECT_TRUE(stones->disabled) << "there, but not before the plant";
    ASSERT_NO_FATAL_FAILURE(openPlant());
    ASSERT_NO_FATAL_FAILURE(cap6steps::solveCover(p, piantaGame::puzzle()));
    ASSERT_TRUE(p.waitForLine(kPlantSolved)) << p.where();
    EXPECT_FALSE(stones->disabled) << "usable at once";
}

TEST_F(Cap6VillaDoor, ClosingLeavesAllAsItWasAndTheNextShowingStartsAfresh) {
    ASSERT_NO_FATAL_FAILURE(atTheDoor());
    ASSERT_NO_FATAL_FAILURE(openPlant());
    const auto first = piantaGame::puzzle().target();
    // The close button may go by either name; the second is tried only if the first tap finds
    // nothing.
    ASSERT_TRUE(g.tap("exitButton") || g.tap("closeButton")) << "no close button";
    g.advanceMs(300);
    EXPECT_TRUE(piantaGame::isShowing()) << "still on screen for 500 ms";
    // Now 300 + 400 = 700 ms since the tap, past the 500 ms the popup lingers.
    g.advanceMs(400);
    EXPECT_FALSE(piantaGame::isShowing());
    // Compared with true rather than expected to be false, because a value never saved is null and
    // must pass too.
    EXPECT_FALSE(p.savedVar("piantaDone") == true);
    // The plant can be looked at again only once the hero is free to walk.
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_NO_FATAL_FAILURE(openPlant());
    EXPECT_FALSE(piantaGame::puzzle().isSolved());
    // Compares the objects themselves, since the note's place is the same in each showing and
    // would prove nothing.
    EXPECT_NE(piantaGame::puzzle().target(), first) << "a fresh heap";
    EXPECT_EQ(piantaGame::puzzle().pieces().size(), 78u);
}

TEST_F(Cap6VillaDoor, TheDoorIsLockedUntilTheKeyThenLeadsToTheHallForGood) {
    // Starts from true so that the false below can only come from entering the room.
    ASSERT_NO_FATAL_FAILURE(atTheDoor({{"intoVillaGate", true}}));
    EXPECT_EQ(p.savedVar("intoVillaGate"), false) << "every entry";
    // A count taken beforehand, so that only the sound of this one try is measured.
    const int locked = cap6steps::timesPlayed(g, "doorClosed");
    ASSERT_TRUE(p.look(engine::centerX(), kDoorLocked)) << p.where();
    EXPECT_EQ(cap6steps::timesPlayed(g, "doorClosed"), locked + 1);
    ASSERT_TRUE(p.dismiss(kDoorLocked)) << p.where();
    // Hands him the key directly, so this test does not depend on the stones' popup.
    inventario::addItem(cap6::kModernKey.record(), true);
    ASSERT_TRUE(p.dragItemTo(cap6::kModernKey.name, p.hotspot("frontDoor"))) << p.where();
    ASSERT_TRUE(p.waitForLine(kKeyTurns)) << p.where();
    EXPECT_EQ(cap6steps::timesPlayed(g, "doorOpened"), 1);
    EXPECT_EQ(p.savedVar("portaVilla"), 2);
    EXPECT_FALSE(cap6steps::carries(p, cap6::kModernKey.name)) << "used up";
    ASSERT_TRUE(p.dismiss(kKeyTurns)) << p.where();
    // No line is expected this time: with the door open, the same tap walks him through.
    ASSERT_TRUE(p.look(engine::centerX())) << p.where();
    ASSERT_TRUE(p.waitForScene(cap6::kHall)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    // A later visit: straight through.
    ASSERT_NO_FATAL_FAILURE(atTheDoor());
    // He was given no key and no saved values for this visit, so the way in rests on what turning
    // the key left behind.
    ASSERT_TRUE(p.look(engine::centerX())) << p.where();
    EXPECT_TRUE(p.waitForScene(cap6::kHall)) << p.where();
}

// The yard's scene is also the villa gate's, and intoVillaGate saved as true marks this way in;
// entering the door's room sets it back to false.
TEST_F(Cap6VillaDoor, TheRightEdgeLeadsIntoTheYard) {
    ASSERT_NO_FATAL_FAILURE(atTheDoor());
    ASSERT_TRUE(p.look(engine::contentWidth() - 30)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap6::kVillaGate)) << p.where();
    EXPECT_EQ(p.savedVar("intoVillaGate"), true);
}

}  // namespace
