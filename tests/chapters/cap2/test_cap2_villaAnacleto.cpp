// Anacleto's room: the opening lines, the recipe over his head and the candles going out, the
// wardrobe dragged with a finger (over him only strictly within 50 units, tilted while held, back
// on its feet when let go elsewhere), the fall, the demon, and the detective's look round that ends
// the room.
#include <gtest/gtest.h>

#include "chapters/cap2/cap2_villaAnacleto.h"
#include "engine/engine.h"
#include "play/storyboard.h"
#include "shell/util_frame.h"
#include "tests/chapters/cap2/cap2_steps.h"

namespace {

using namespace cap2::lines;
using cap2steps::Chapter2Test;

// The tests share one path: enterTheRoom, playTheOpening, then holdWardrobeAt and letGo. Each step
// relies on the one before, since the wardrobe cannot be dragged until the recipe has started.
class Cap2VillaAnacleto : public Chapter2Test {
protected:
    // Looked up afresh at each call, so it stays right after the room is entered a second time.
    // The helpers use it unchecked; enterTheRoom is where it is tested for null.
    cap2::AnacletoRoom* room() { return play::currentRoomAs<cap2::AnacletoRoom>(); }
    int plays(const std::string& sound) { return cap2steps::timesPlayed(g, sound); }
    void enterTheRoom() {
        ASSERT_NO_FATAL_FAILURE(enter(cap2::kAnacletoRoom, cap2::kSecondRoom));
        ASSERT_TRUE(room());
    }
    // Lines 289 to 295, and the tap that starts the recipe.
    void playTheOpening() {
        ASSERT_TRUE(p.waitForLine(kAnacletoFirst)) << p.where();
        ASSERT_TRUE(p.tapUntilLine(kAnacletoLast)) << p.where();
        p.tapMessage();
        // Stops as soon as the wardrobe can be dragged, which leaves the clock at the start of the
        // recipe. The test that counts its steps in whole seconds depends on this.
        ASSERT_TRUE(g.runUntil([this] { return room()->wardrobeDraggable(); }, 10)) << p.where();
    }
    engine::Point wardrobeAt() const {
        // Asks the storyboard directly because room() is not const.
        auto w = play::currentRoomAs<cap2::AnacletoRoom>()->wardrobe();
        return {w->x, w->y};
    }
    // A finger on the wardrobe, moved to x (at the wardrobe's height less 20), and held there.
    void holdWardrobeAt(double x) {
        // The starting point is read once, since the wardrobe moves with the finger. From x 50 to
        // 250, for instance, the ten moves go to 70, 90 and so on up to 250, one per frame. The
        // finger stays down until letGo.
        const engine::Point at = wardrobeAt();
        g.touch(engine::TouchPhase::Began, at.x, at.y);
        g.advance();
        const double y = at.y - 20;
        for (int i = 1; i <= 10; ++i) {
            g.touch(engine::TouchPhase::Moved, at.x + (x - at.x) * i / 10, y);
            g.advance();
        }
    }
    void letGo() {
        // Lifted where the wardrobe now hangs, so the release itself does not shift it.
        const engine::Point at = wardrobeAt();
        g.touch(engine::TouchPhase::Ended, at.x, at.y);
        g.advance();
    }
};

TEST_F(Cap2VillaAnacleto, TheCandlesGoOutOneByOneOnceTheRecipeStarts) {
    ASSERT_NO_FATAL_FAILURE(enterTheRoom());
    EXPECT_EQ(p.savedVar("lastScene"), "cap2_villaAnacleto");
    EXPECT_EQ(p.savedVar("theme"), "amb_ghostly");
    const auto& candles = room()->candles();
    // Every 50 units from the right edge leftwards, all lit.
    const double W = engine::contentWidth();
    // Rounded up, so a last candle fills the remainder on the left: a width of 568 gives 11.36,
    // hence 12 candles, from x 568 down to 18.
    ASSERT_EQ(candles.size(), static_cast<size_t>(std::ceil(W / 50)));
    for (size_t i = 0; i < candles.size(); ++i) {
        EXPECT_DOUBLE_EQ(candles[i]->x, W - 50.0 * static_cast<double>(i));
        EXPECT_EQ(candles[i]->sequence(), "on");
    }
    EXPECT_EQ(room()->halosLit(), candles.size());
    EXPECT_EQ(p.talkerLabel(), "Anacleto:");
    EXPECT_LT(room()->heroObject()->x, W + 51) << "the detective waits outside";
    EXPECT_GT(room()->heroObject()->x, W);

    ASSERT_TRUE(p.waitForLine(kAnacletoFirst)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kAnacletoLast)) << p.where();
    EXPECT_FALSE(room()->wardrobeDraggable()) << "not before the recipe";
    EXPECT_EQ(plays("wind"), 0);
    p.tapMessage();
    g.advance();
    EXPECT_EQ(p.lineId(), 0) << "the board is cleared for the recipe";
    // The leftmost goes first, then the next to its right.
    const size_t n = candles.size();
    g.advanceMs(50);
    EXPECT_EQ(plays("wind"), 1);
    EXPECT_EQ(p.savedVar("theme"), "spiders");
    // The index grows leftwards, so n - 1 is the leftmost candle. After 50 ms it alone is out,
    // which shows that they do not all go together.
    EXPECT_EQ(candles[n - 1]->sequence(), "off");
    EXPECT_EQ(candles[n - 2]->sequence(), "on");
    EXPECT_EQ(room()->halosLit(), n - 1);
    // A tenth of a second for each candle is enough for the whole row.
    g.advanceMs(100 * static_cast<double>(n));
    for (const auto& c : candles) EXPECT_EQ(c->sequence(), "off");
    EXPECT_EQ(room()->halosLit(), 0u);
    EXPECT_EQ(plays("wind"), 1) << "the wind blows once";
}

TEST_F(Cap2VillaAnacleto, TheRecipeRunsAStepASecondAndStartsOverAfterFourteen) {
    ASSERT_NO_FATAL_FAILURE(enterTheRoom());
    ASSERT_NO_FATAL_FAILURE(playTheOpening());
    auto recipe = room()->recipe();
    ASSERT_TRUE(recipe);
    // Empty at first: the first step of the recipe appears only after a full second.
    EXPECT_EQ(recipe->text(), "");
    EXPECT_DOUBLE_EQ(recipe->x, room()->anacleto()->x + 10);
    EXPECT_DOUBLE_EQ(recipe->y, 150);
    for (int tick = 1; tick <= 15; ++tick) {
        g.advanceMs(1000);
        SCOPED_TRACE(tick);
        // Tick 1 shows entry 0, tick 14 entry 13, and tick 15 wraps round to entry 0 again.
        EXPECT_EQ(recipe->text(), cap2::kAnacletoRecipe[static_cast<size_t>((tick - 1) % 14)]);
    }
    EXPECT_TRUE(room()->blood()->isVisible);
    EXPECT_LT(room()->blood()->y, 100) << "the blood is still on its way down";
}

TEST_F(Cap2VillaAnacleto, TheWardrobeIsOverAnacletoOnlyStrictlyWithinFiftyOfHim) {
    ASSERT_NO_FATAL_FAILURE(enterTheRoom());
    ASSERT_NO_FATAL_FAILURE(playTheOpening());
    auto wardrobe = room()->wardrobe();
    auto anacleto = room()->anacleto();
    // His place and the wardrobe's resting height are taken before anything moves; the later
    // positions are measured from them.
    const double ax = anacleto->x;
    const double restY = wardrobe->y;
    // Picked up: tilted, its blink stopped in dark grey.
    g.touch(engine::TouchPhase::Began, wardrobe->x, wardrobe->y);
    g.advance();
    EXPECT_TRUE(room()->dragging());
    EXPECT_DOUBLE_EQ(wardrobe->rotation, 15);
    EXPECT_DOUBLE_EQ(wardrobe->fill.r, 0.2);
    struct Case {
        double x;
        bool over;
    };
    // The limit itself is outside: 49 units away is over him, 50 is not, on both sides. The last
    // case leaves the wardrobe 120 units to his right, and the checks after the loop start from
    // there.
    for (const Case c : {Case{ax - 50, false}, Case{ax - 49, true}, Case{ax, true}, Case{ax + 49, true},
                         Case{ax + 50, false}, Case{ax + 120, false}}) {
        SCOPED_TRACE(c.x);
        g.touch(engine::TouchPhase::Moved, c.x, restY - 30);
        g.advance();
        EXPECT_DOUBLE_EQ(wardrobe->x, c.x);
        EXPECT_EQ(room()->overAnacleto(), c.over);
        EXPECT_EQ(anacleto->sequence(), c.over ? "die" : "stay") << "he cowers only while it is above him";
    }
    // It never goes through the floor, nor off the edges.
    g.touch(engine::TouchPhase::Moved, 20, restY + 60);
    g.advance();
    // This move asks for x 20 and a height below the floor, and neither is taken. The wardrobe
    // keeps both its old coordinates: the move is dropped whole, not cut back to the nearest
    // allowed point.
    EXPECT_DOUBLE_EQ(wardrobe->y, restY - 30);
    EXPECT_DOUBLE_EQ(wardrobe->x, ax + 120);
    // Let go beside him: back on its feet with a crash, ready to be picked up again.
    const int smashes = plays("doorSmash");
    g.touch(engine::TouchPhase::Ended, wardrobe->x, wardrobe->y);
    g.advance();
    EXPECT_FALSE(room()->dragging());
    EXPECT_DOUBLE_EQ(wardrobe->rotation, 0);
    // The wait follows the height of the screen, one millisecond for each unit between the resting
    // height and the bottom, with 100 more to spare.
    g.advanceMs(engine::contentHeight() - restY + 100);
    EXPECT_NEAR(wardrobe->y, restY, 0.01);
    EXPECT_EQ(plays("doorSmash"), smashes + 1);
    EXPECT_FALSE(room()->fallen());
    EXPECT_TRUE(room()->wardrobeDraggable());
    // The recipe steps once a second, so this is long enough for a step to show whatever the drop
    // did to its timing.
    g.advanceMs(1000);
    EXPECT_FALSE(room()->recipe()->text().empty()) << "the recipe goes on";
    // And again, onto him this time.
    ASSERT_NO_FATAL_FAILURE(holdWardrobeAt(ax + 30));
    ASSERT_TRUE(room()->overAnacleto());
    ASSERT_NO_FATAL_FAILURE(letGo());
    EXPECT_DOUBLE_EQ(wardrobe->rotation, 85);
    EXPECT_DOUBLE_EQ(wardrobe->x, ax);
    // Already locked while it is still coming down, before the line that marks the fall, so it
    // cannot be caught on the way.
    EXPECT_FALSE(room()->wardrobeDraggable()) << "it is down for good";
    ASSERT_TRUE(p.waitForLine(kWardrobeFalls, 30 * 2)) << p.where();
    EXPECT_TRUE(room()->fallen());
    EXPECT_DOUBLE_EQ(anacleto->rotation, 90);
    EXPECT_EQ(room()->recipe()->text(), "");
    // One crash from the drop beside him and one from this fall.
    EXPECT_EQ(plays("doorSmash"), smashes + 2);
    EXPECT_EQ(plays("pianoHit"), 1);
}

TEST_F(Cap2VillaAnacleto, AfterTheDemonTheDetectiveLooksRoundAndTheRoomEnds) {
    ASSERT_NO_FATAL_FAILURE(enterTheRoom());
    ASSERT_NO_FATAL_FAILURE(playTheOpening());
    ASSERT_NO_FATAL_FAILURE(holdWardrobeAt(room()->anacleto()->x));
    ASSERT_NO_FATAL_FAILURE(letGo());
    ASSERT_TRUE(p.waitForLine(kWardrobeFalls, 30 * 2)) << p.where();
    p.tapMessage();
    // Fetched straight after the tap, with no time passed: the demon exists at once, at twenty
    // times its size.
    auto demon = room()->demon();
    ASSERT_TRUE(demon);
    EXPECT_DOUBLE_EQ(demon->xScale, 20);
    // The timeline from the tap: nearly at 0.8 alpha after 3 s, gone by 5.1 s with the cauldron
    // lit, and the cauldron out by 7.7 s.
    g.advanceMs(3000);
    EXPECT_NEAR(demon->alpha, 0.8, 0.01);
    g.advanceMs(2100);
    EXPECT_FALSE(demon->isVisible) << "gone into the window";
    EXPECT_FALSE(g.find("bat")) << "the bat goes with the dark";
    EXPECT_EQ(room()->cauldron()->sequence(), "on");
    g.advanceMs(2600);
    EXPECT_EQ(room()->cauldron()->sequence(), "off");
    // The room comes back, and the detective with it.
    ASSERT_TRUE(p.waitForLine(kDetectiveArrives, 30 * 5)) << p.where();
    EXPECT_EQ(p.talkerLabel(), "Junior:");
    ASSERT_TRUE(p.tapUntilLine(kDetectiveLooksRound)) << p.where();
    p.tapMessage();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    // The window, the star picture and Anacleto only talk.
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("starPicture"), kStarPicture)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("book"), kBook)) << p.where();
    EXPECT_TRUE(room()->bookSeen());
    EXPECT_FALSE(p.hotspot("book")) << "the book is taken away";
    // Longer than the pause that ends the room, which is tested below, so an ending set off by the
    // book alone would show here.
    g.advanceMs(4000);
    EXPECT_EQ(g.currentScene(), cap2::kAnacletoRoom) << "one of the two is not enough";
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    // Looked at by position and not through a hotspot; the wardrobe stood close by, at x 50, when
    // the room began. With the book already seen, this is the second of the two looks needed.
    ASSERT_TRUE(p.look(80, kWardrobePlace)) << p.where();
    p.tapMessage();
    // The ending does not come with the tap: after 2.9 s the room is still there, and only then
    // may the scene change.
    g.advanceMs(2900);
    EXPECT_EQ(g.currentScene(), cap2::kAnacletoRoom);
    ASSERT_TRUE(p.waitForScene(cap2::kEnd, 30)) << p.where();
}

TEST_F(Cap2VillaAnacleto, ContinueReplaysTheRoomFromItsStart) {
    ASSERT_NO_FATAL_FAILURE(enterTheRoom());
    ASSERT_NO_FATAL_FAILURE(playTheOpening());
    // Time for the candles to start going out, so finding them all lit after the return proves a
    // fresh start.
    g.advanceMs(2000);
    ASSERT_NO_FATAL_FAILURE(enter(cap2::kAnacletoRoom, "menu"));
    ASSERT_TRUE(p.waitForLine(kAnacletoFirst)) << p.where();
    for (const auto& c : room()->candles()) EXPECT_EQ(c->sequence(), "on");
    // Its place at the start of the room. Like the candles it is reset, and it stays locked until
    // the opening lines have been played again.
    EXPECT_DOUBLE_EQ(room()->wardrobe()->x, 50);
    EXPECT_FALSE(room()->wardrobeDraggable());
}

}  // namespace
