// Popup puzzles opened over a room: the overlay, a solve, the close button, and the two ways of
// giving walking back.
#include "engine/engine.h"
#include "play/popup_game.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "shell/util_frame.h"
#include "shell/util_widgets.h"
#include "tests/play/test_room_example.h"

namespace roomtest {
namespace {

// A puzzle of one button: tapping it solves the puzzle.
class OneButton : public play::PopupGame {
public:
    explicit OneButton(Restore r) : PopupGame(r) {}
    void show(std::function<void()> onSolved) {
        onSolved_ = std::move(onSolved);
        engine::GroupPtr g = open();
        auto b = engine::newRect(g.get(), engine::centerX(), engine::centerY(), 40, 40);
        b->name = "puzzleButton";
        b->addTapListener([this](const engine::TapEvent&) {
            if (acceptsInput()) solved(onSolved_);
            return true;
        });
        addExitButton();
        ownTimer(200, [this](const engine::TimerEvent&) { ++ticks; }, 0);
    }
    int ticks = 0;

private:
    std::function<void()> onSolved_;
};

struct PopupCase {
    const char* what;
    play::PopupGame::Restore restore;
    bool solve;  // solved, or closed with the close button
};

void PrintTo(const PopupCase& c, std::ostream* os) { *os << c.what; }

class PopupTest : public RoomTest, public ::testing::WithParamInterface<PopupCase> {};

TEST_P(PopupTest, ThePuzzleCoversTheRoomAndGivesWalkingBackAsItsKindSays) {
    const PopupCase c = GetParam();
    enterCellar();
    OneButton puzzle(c.restore);
    int solvedCalls = 0;
    puzzle.show([&] {
        ++solvedCalls;
        EXPECT_TRUE(puzzle.group() != nullptr);  // the callback runs before the overlay goes
    });
    g.advance();
    EXPECT_TRUE(puzzle.isShowing());
    EXPECT_FALSE(util::isInPopupGameMode);
    // Made last, the overlay covers the bar: the bar is no longer raised above it.
    auto layer = g.find("popupLayer");
    ASSERT_NE(layer, nullptr);
    EXPECT_DOUBLE_EQ(layer->width(), g.eng().contentWidth() + 100);
    EXPECT_DOUBLE_EQ(layer->alpha, 0.8);
    auto objs = g.eng().input().objectsAt(storyboard::tastoAlert()->x, storyboard::tastoAlert()->y);
    ASSERT_FALSE(objs.empty());
    EXPECT_EQ(objs.front()->name, "popupLayer");
    const double x = p.heroX();
    p.holdArrow("r");
    g.advance(5);
    p.releaseArrow();
    EXPECT_DOUBLE_EQ(p.heroX(), x);

    ASSERT_TRUE(g.tap(c.solve ? "puzzleButton" : "exitButton"));
    EXPECT_EQ(solvedCalls, c.solve ? 1 : 0) << c.what;
    const int ticksAtHide = puzzle.ticks;
    const bool atOnce = c.restore == play::PopupGame::Restore::AtOnce;
    EXPECT_EQ(puzzle.isShowing(), !atOnce) << c.what;
    EXPECT_EQ(util::isInPopupGameMode, atOnce) << c.what;
    ASSERT_NE(g.find("popupGame"), nullptr);  // the overlay waits 500 ms in both kinds
    g.advanceMs(450);  // (the clock moves in whole frames of 33.3 ms)
    EXPECT_NE(g.find("popupGame"), nullptr);
    EXPECT_EQ(util::isInPopupGameMode, atOnce);
    g.advanceMs(80);
    EXPECT_EQ(g.find("popupGame"), nullptr);
    EXPECT_FALSE(puzzle.isShowing());
    EXPECT_TRUE(util::isInPopupGameMode);
    EXPECT_EQ(puzzle.ticks, ticksAtHide);  // its own timers stopped at hide
    p.holdArrow("r");
    g.advance(5);
    p.releaseArrow();
    EXPECT_GT(p.heroX(), x);
    // Closing again does nothing more.
    puzzle.hide();
    EXPECT_TRUE(util::isInPopupGameMode);
}

INSTANTIATE_TEST_SUITE_P(
    RoomPopup, PopupTest,
    ::testing::Values(PopupCase{"solved, flags at once", play::PopupGame::Restore::AtOnce, true},
                      PopupCase{"closed, flags at once", play::PopupGame::Restore::AtOnce, false},
                      PopupCase{"solved, flags later", play::PopupGame::Restore::Later, true},
                      PopupCase{"closed, flags later", play::PopupGame::Restore::Later, false}),
    [](const auto& info) {
        return std::string(info.param.restore == play::PopupGame::Restore::AtOnce ? "AtOnce" : "Later") +
               (info.param.solve ? "Solved" : "Closed");
    });

TEST_F(RoomTest, APuzzleReopenedAtOnceKeepsItsNewOverlay) {
    enterCellar();
    OneButton puzzle(play::PopupGame::Restore::AtOnce);
    puzzle.show([] {});
    g.advance();
    puzzle.hide();
    puzzle.show([] {});  // reopened before the old overlay went
    g.advanceMs(600);
    EXPECT_TRUE(puzzle.isShowing());
    EXPECT_NE(puzzle.group(), nullptr);
    EXPECT_FALSE(puzzle.group()->isRemoved());
    EXPECT_EQ(g.findAll("popupGame").size(), 1u);
}

TEST_F(RoomTest, APuzzleOpenedTwiceLeavesOneOverlay) {
    enterCellar();
    OneButton puzzle(play::PopupGame::Restore::Later);
    puzzle.show([] {});
    puzzle.show([] {});
    g.advance();
    EXPECT_EQ(g.findAll("popupGame").size(), 1u);
    puzzle.hide();
    g.advanceMs(600);
    EXPECT_TRUE(g.findAll("popupGame").empty());
    EXPECT_TRUE(util::isInPopupGameMode);
}

}  // namespace
}  // namespace roomtest
