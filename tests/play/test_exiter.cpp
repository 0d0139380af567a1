// The orderly return to the menu, as the player reaches it with the exit button of the bar.
#include <algorithm>

#include "engine/engine.h"
#include "play/conversation_menu.h"
#include "play/exiter.h"
#include "play/inventario.h"
#include "play/locker.h"
#include "play/personaggi.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_saved.h"
#include "shell/util_storage.h"
#include "tests/play/test_room_example.h"
#include "tests/shell/shell_test_util.h"

namespace roomtest {
namespace {

class ExiterTest : public RoomTest {
protected:
    void pressExit() {
        auto button = storyboard::tastoExit();
        ASSERT_NE(button, nullptr);
        const engine::Point c = harness::Game::centreOf(*button);
        g.tap(c.x, c.y, 3);
    }
    long menuEntries() { return std::count(g.events().begin(), g.events().end(), "scene menu"); }
    // Names of what lies on the stage now, outside the scene layer and the shared bar.
    bool onStage(const std::string& name) {
        auto obj = g.find(name);
        return obj && !obj->isRemoved() && obj->isOnStage();
    }
};

TEST_F(ExiterTest, TheSecondPressReturnsToTheMenuWithEverythingStopped) {
    enterCellar(kLeft);  // the hero still walks in
    bool fired = false;
    util::makeTimer(5000, [&] { fired = true; });
    storyboard::chat(47);
    inventario::addItem(util::InventarioItem{"phone"}, true);
    g.advance();

    pressExit();
    EXPECT_EQ(g.currentScene(), kCellar);  // the first press only warns
    EXPECT_TRUE(onStage("toast"));
    pressExit();
    EXPECT_EQ(g.currentScene(), "menu");
    EXPECT_EQ(menuEntries(), 1);

    // Timers and moves are cancelled; nothing of the room is left.
    EXPECT_EQ(util::registeredTimerCount(), 0u);
    // The room's moves are cancelled; the menu's own two run (its blood drip and its title's blink).
    EXPECT_EQ(g.eng().transitions().activeCount(), 2u);
    g.advanceMs(6000);
    EXPECT_FALSE(fired);
    EXPECT_FALSE(onStage("roomBack"));
    EXPECT_FALSE(onStage("roomFront"));
    EXPECT_FALSE(onStage("choiceMenu"));
    EXPECT_FALSE(onStage("popupGame"));
    EXPECT_EQ(util::currentFader(), nullptr);
    EXPECT_EQ(inventario::panel()->alpha, 0);
    EXPECT_FALSE(storyboard::tastoMsg()->hasTapListener());
    EXPECT_TRUE(personaggi::personaggiAttivi().empty());
    EXPECT_TRUE(walker::walkers()->empty());
    EXPECT_FALSE(walker::canWalk);
    EXPECT_TRUE(inventario::sceneItems()->empty());
    // The dialogue box is clean and open for the next room.
    EXPECT_EQ(storyboard::msgtext()->text(), "");
    EXPECT_TRUE(storyboard::alertEnabled);
    EXPECT_FALSE(storyboard::focusOff);
    EXPECT_EQ(storyboard::focusedItem, nullptr);
    EXPECT_TRUE(walker::joystickOn);
    EXPECT_FALSE(util::exiting);
    // Nothing was lost: Continue resumes in the room, with the items.
    EXPECT_EQ(util::getLastScene().value_or(""), kCellar);
    EXPECT_EQ(p.inventoryNames(), std::vector<std::string>{"phone"});
}

TEST_F(ExiterTest, TheReturnWaitsForASaveToEndAndThenRunsOnce) {
    enterCellar();
    util::flushSaves();     // the room's own saves are on the disk
    util::canExit = false;  // a file is being written
    pressExit();
    pressExit();
    g.advanceMs(500);
    EXPECT_EQ(g.currentScene(), kCellar);
    util::canExit = true;
    g.advanceMs(110);
    EXPECT_EQ(g.currentScene(), "menu");
    g.advanceMs(1000);
    EXPECT_EQ(menuEntries(), 1);
}

TEST_F(ExiterTest, TheReturnWaitsForTheRoomsLastSaveToReachTheDiskThenGoesOnAtOnce) {
    enterCellar();
    util::flushSaves();
    util::setVar("candleLit", true);  // on its way to the disk
    ASSERT_FALSE(util::canExit);
    exiter::exitPlease();
    EXPECT_EQ(g.currentScene(), "menu") << "the save was waited for, not retried in 100 ms steps";
    EXPECT_TRUE(util::canExit);
    EXPECT_EQ(shelltest::stored(g, util::kGameFile)["candleLit"], true);
}

TEST_F(ExiterTest, WithNoSceneRecordedNothingHappens) {
    enterCellar();
    util::currScene = "";
    exiter::exitPlease();
    EXPECT_EQ(g.currentScene(), kCellar);
    EXPECT_FALSE(util::exiting);
}

TEST_F(ExiterTest, APuzzleClosedJustBeforeLeavesNoOverlayOverTheMenu) {
    enterCellar();
    locker::show({1, 2, 3}, [] {});
    g.advance();
    locker::hide();  // its overlay would go 500 ms later
    g.advance();
    ASSERT_TRUE(onStage("popupGame"));
    exiter::exitPlease();
    EXPECT_EQ(g.currentScene(), "menu");
    g.advanceMs(1000);
    EXPECT_FALSE(onStage("popupGame"));
    EXPECT_TRUE(util::isInPopupGameMode);
    EXPECT_FALSE(locker::isShowing());
}

TEST_F(ExiterTest, LeavingDuringAnAnswerClearsTheBoardAndTheMenu) {
    enterCellar();
    auto hero = cellar()->heroObject();
    personaggiConversation::show({{86}, {89}}, hero, hero);
    ASSERT_TRUE(p.chooseOption(86));
    ASSERT_TRUE(personaggiConversation::isPerformingNow());
    exiter::exitPlease();
    EXPECT_EQ(g.currentScene(), "menu");
    EXPECT_FALSE(personaggiConversation::showing());
    EXPECT_FALSE(personaggiConversation::isPerformingNow());
    EXPECT_EQ(personaggiConversation::phase(), 0);
    EXPECT_EQ(storyboard::msgtext()->text(), "");
    EXPECT_FALSE(onStage("choiceMenu"));
    // The 510 ms give-back was refused while the return ran.
    g.advanceMs(600);
    EXPECT_FALSE(inventario::inventarioEnabled());
}

TEST_F(ExiterTest, TheCostumeIsReadAgainFromTheSavedGameAfterwards) {
    enterCellar();
    personaggi::setJrPrefix("infermiera");
    exiter::exitPlease();
    EXPECT_EQ(personaggi::getJrPrefix(), "infermiera");  // read again from the saved game
    util::newGame();                                     // the menu starts another game
    EXPECT_EQ(personaggi::getJrPrefix(), "");
}

}  // namespace
}  // namespace roomtest
