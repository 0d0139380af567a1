// The action button in a room: it comments the hotspot in reach and runs its action when the
// comment is dismissed, leaves at once through a hotspot that changes scene, and stays out of
// the way while a line is up or while the room blocks it.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "shell/util.h"
#include "tests/play/test_storyboard_room.h"

using namespace playtest;

namespace {

class ActionButtonTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        setup().paintingAction = [this](util::Hotspot& h) {
            ++actions;
            actedOn = &h;
        };
        setup().doorAction = [this](util::Hotspot&) { ++doorOpened; };
        setup().paintingSound = [this] { ++sounds; };
    }

    // Walks the hero to the painting and lets the focus search find it.
    void standAtPainting() {
        ASSERT_TRUE(p.walkTo(setup().paintingX));
        g.advance();
        ASSERT_TRUE(storyboard::focusedItem);
        ASSERT_EQ(storyboard::focusedItem->index, kPainting);
    }

    int actions = 0, doorOpened = 0, sounds = 0;
    util::Hotspot* actedOn = nullptr;
};

}  // namespace

TEST_F(ActionButtonTest, PressingAtAHotspotCommentsItAndTheDismissingTapRunsItsActionOnce) {
    enterRoom();
    standAtPainting();
    EXPECT_FALSE(storyboard::pickit);

    p.pressAction();
    EXPECT_EQ(storyboard::currentId(), kPainting);
    EXPECT_TRUE(storyboard::narrationOn);
    EXPECT_FALSE(walker::canWalk);  // the comment stops walking
    EXPECT_TRUE(storyboard::hasPendingAction());
    EXPECT_TRUE(storyboard::pickit);
    EXPECT_EQ(sounds, 1);
    EXPECT_EQ(room()->taps, 0);  // the press's own tap fell inside the guard
    EXPECT_EQ(actions, 0);

    ASSERT_TRUE(p.waitForLine());
    EXPECT_EQ(p.currentLine(), lineText(kPainting));
    EXPECT_EQ(p.talkerLabel(), "Junior:");
    p.tapMessage();
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(actedOn, storyboard::focusedItem.get());
    EXPECT_EQ(p.currentLine(), "");
    EXPECT_TRUE(walker::canWalk);
    EXPECT_FALSE(storyboard::narrationOn);

    storyboard::executeAction();  // a second call after one comment
    p.tapMessage();               // and a tap with no line
    EXPECT_EQ(actions, 1);
}

TEST_F(ActionButtonTest, AHotspotThatChangesSceneActsAtOnceWithoutALine) {
    enterRoom();
    ASSERT_TRUE(p.walkTo(setup().doorX));
    g.advance();
    p.pressAction();
    EXPECT_EQ(doorOpened, 1);
    EXPECT_FALSE(storyboard::tapEnabled());
    g.advance(5);
    EXPECT_EQ(p.currentLine(), "");
    EXPECT_TRUE(walker::canWalk);  // walking untouched
    EXPECT_FALSE(storyboard::pickit);
    EXPECT_FALSE(storyboard::hasPendingAction());
}

TEST_F(ActionButtonTest, PressingWithNothingInReachShowsNothing) {
    enterRoom();
    g.advance();
    ASSERT_FALSE(storyboard::focusedItem);
    p.pressAction();
    g.advance(20);
    EXPECT_EQ(p.currentLine(), "");
    EXPECT_TRUE(storyboard::pickit);
    EXPECT_TRUE(walker::canWalk);
}

TEST_F(ActionButtonTest, WhileALineIsUpThePressOnlyChangesTheButtonsLook) {
    enterRoom();
    standAtPainting();
    storyboard::chat(kLong);
    g.advance(3);
    auto button = storyboard::tastoAlert();
    g.touch(engine::TouchPhase::Began, button->x, button->y);
    EXPECT_EQ(button->sequence(), "on");
    g.touch(engine::TouchPhase::Ended, button->x, button->y);
    EXPECT_EQ(button->sequence(), "off");
    EXPECT_EQ(storyboard::currentId(), kLong);
    EXPECT_FALSE(storyboard::hasPendingAction());
    EXPECT_EQ(sounds, 0);
    EXPECT_FALSE(storyboard::pickit);
}

TEST_F(ActionButtonTest, TheRoomsGatesKeepTheButtonQuiet) {
    struct Gate {
        const char* what;
        bool enabled, blocked;
    };
    enterRoom();
    standAtPainting();
    for (const Gate gate : {Gate{"disabled", false, false}, Gate{"blocked", true, true}}) {
        SCOPED_TRACE(gate.what);
        storyboard::alertEnabled = gate.enabled;
        storyboard::alertBlocked = gate.blocked;
        p.pressAction();
        g.advance(20);
        EXPECT_EQ(p.currentLine(), "");
        EXPECT_FALSE(storyboard::pickit);
        EXPECT_EQ(sounds, 0);
        EXPECT_EQ(storyboard::tastoAlert()->sequence(), "off");  // it still looks pressed and released
    }
    storyboard::alertEnabled = true;
    storyboard::alertBlocked = false;
    g.advance();
    p.pressAction();
    EXPECT_EQ(storyboard::currentId(), kPainting);
}

TEST_F(ActionButtonTest, APressWhileMarchingStopsTheHeroAndComments) {
    enterRoom();
    p.holdArrow("r");
    ASSERT_TRUE(g.runUntil([&] { return storyboard::focusedItem != nullptr; }, 60));
    p.pressAction();
    EXPECT_EQ(walker::isMarching(), 0);
    EXPECT_EQ(room()->hero->sequence(), "talk");  // the comment is the hero's: his mouth moves
    const double x = p.heroX();
    g.advance(10);
    EXPECT_EQ(p.heroX(), x);  // the finger still rests on the arrow, but he stands
    p.releaseArrow();
}

TEST_F(ActionButtonTest, TheSpaceKeyPressesTheActionButton) {
    enterRoom();
    standAtPainting();
    g.pressKey("action");
    EXPECT_EQ(storyboard::currentId(), kPainting);
    ASSERT_TRUE(p.waitForLine());
    g.pressKey("action");  // and it advances the dialogue like a finger on the button
    EXPECT_EQ(actions, 1);
}

TEST_F(ActionButtonTest, ACommentClearedWithoutItsDismissalLosesItsActionAtTheNextPress) {
    enterRoom();
    standAtPainting();
    p.pressAction();
    ASSERT_TRUE(storyboard::hasPendingAction());
    storyboard::clean();  // a room that clears the board itself
    storyboard::setNarration(false);
    ASSERT_TRUE(p.walkTo(setup().paintingX - 60));
    g.advance();
    p.pressAction();  // nothing in reach: the press forgets the old comment
    EXPECT_FALSE(storyboard::hasPendingAction());
    storyboard::executeAction();
    EXPECT_EQ(actions, 0);
}
