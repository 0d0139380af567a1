// The room template driven as a player drives it: entrances by the previous scene, exits, the
// dialogue cursor and its cues, game over and restart, title cards, cutscenes and the older form.
#include <cmath>

#include "engine/engine.h"
#include "play/conversation_menu.h"
#include "play/catalogue.h"
#include "play/inventario.h"
#include "play/locker.h"
#include "play/personaggi.h"
#include "play/room.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_saved.h"
#include "shell/util_storage.h"
#include "shell/util_widgets.h"
#include "tests/play/test_room_example.h"

namespace roomtest {
namespace {

// ---- Small scenes of the other forms ----------------------------------------------------------------

// A vertical mini-game: arrows turned, a trap that ends the game at once.
class Runner : public play::Room {
protected:
    void buildSet() override {
        bg = util::createNewImage("img/ufficioBg.png", engine::centerX(), engine::centerY(), back());
        turnArrows();
        makeGameOverCard();
    }
    void addHotspots() override { exitAt(engine::centerX(), [this] { gameOverAndRestart(); }); }
    personaggi::CharacterPtr createHero() override { return personaggi::createYoungJr(); }
};

class Title : public play::TitleCard {
protected:
    int chapter() const override { return 1; }
    int titleId() const override { return 227; }
    std::string theme() const override { return util::theme_mainStrings; }
    play::SceneId firstScene() const override { return kCellar; }
};

// Lines 47, 48, 49, then the cellar.
class Scene47 : public play::Cutscene {
protected:
    void buildSet() override {
        bg = util::createNewImage("img/ufficioBg.png", engine::centerX(), engine::centerY(), back());
    }
    int firstLine() const override { return 47; }
    int lastLine() const override { return 49; }
    play::SceneId nextScene() const override { return kCellar; }
};

// An early room: its own focus search and a tap handler that runs actions on pickit.
int olderActions = 0;
class Older : public play::OlderFormRoom {
public:
    util::HotspotPtr thing;

protected:
    void buildSet() override {
        bg = image("img/ufficioBg.png", engine::centerX(), engine::centerY());
    }
    void script() override { endRunAfter(61); }
    void addHotspots() override {
        thing = examine(util::makeHotspot(engine::centerX() + 60), 63, [](util::Hotspot&) { ++olderActions; });
        thing->disabled = true;  // the older search does not look at it
    }
    personaggi::CharacterPtr createHero() override { return personaggi::createYoungJr(); }
    int firstLine() const override { return 61; }
};

// A room left through a fade to black.
class Fading : public play::Room {
protected:
    void buildSet() override {
        bg = util::createNewImage("img/ufficioBg.png", engine::centerX(), engine::centerY(), back());
    }
    void addHotspots() override { exitAt(engine::centerX(), [this] { fadeOutTo(kCellar, 1000); }); }
    personaggi::CharacterPtr createHero() override { return personaggi::createYoungJr(); }
};

BRINDLEMOOR_SCENE("test_runner", Runner);
BRINDLEMOOR_SCENE("test_fading", Fading);
BRINDLEMOOR_SCENE("test_titleCard", Title);
BRINDLEMOOR_SCENE("test_cutscene", Scene47);
BRINDLEMOOR_SCENE("test_olderRoom", Older);

std::string savedLastScene() { return util::getLastScene().value_or(""); }

// ---- Entering --------------------------------------------------------------------------------------

struct EntranceCase {
    std::string prev;
    std::string side;  // "l" in from the left edge, "r" from the right edge, "" stands at the centre
    std::string readAs;  // the previous scene as the room read it
};

void PrintTo(const EntranceCase& c, std::ostream* os) { *os << "from \"" << c.prev << "\""; }

class EntranceTest : public RoomTest, public ::testing::WithParamInterface<EntranceCase> {};

TEST_P(EntranceTest, TheHeroComesInFromTheSideOfThePreviousScene) {
    const EntranceCase c = GetParam();
    const double W = g.eng().contentWidth();
    enterCellar(c.prev);
    play::Room* room = cellar();
    ASSERT_NE(room, nullptr);
    // The previous scene was read before the room recorded itself.
    EXPECT_EQ(room->previousScene(), c.readAs);
    EXPECT_EQ(savedLastScene(), kCellar);
    EXPECT_EQ(util::currScene, kCellar);

    const double cx = g.eng().centerX();
    const double start = c.side == "l" ? 0 : c.side == "r" ? W : cx;
    const double end = c.side == "l" ? 50 : c.side == "r" ? W - 50 : cx;
    EXPECT_NEAR(p.heroX(), start, 2);  // one frame of the walk has gone by
    if (!c.side.empty()) {
        EXPECT_NE(util::currentFader(), nullptr);  // the room fades in
        EXPECT_FALSE(storyboard::alertEnabled);
        EXPECT_FALSE(walker::joystickOn);
        g.advanceMs(1500);
        EXPECT_NEAR(p.heroX(), end, 0.5);
        EXPECT_FALSE(walker::joystickOn);  // the arrows come back 100 ms after the walk
        g.advanceMs(120);
    } else {
        EXPECT_EQ(util::currentFader(), nullptr);  // no walk in, no fade
    }
    EXPECT_TRUE(walker::joystickOn);
    EXPECT_TRUE(storyboard::alertEnabled);
    EXPECT_TRUE(walker::canWalk);
    EXPECT_FALSE(storyboard::narrationOn);
    EXPECT_TRUE(inventario::inventarioEnabled());
}

INSTANTIATE_TEST_SUITE_P(RoomTemplate, EntranceTest,
                         ::testing::Values(EntranceCase{kLeft, "l", kLeft}, EntranceCase{kRight, "r", kRight},
                                           EntranceCase{"", "", kCellar},
                                           // A resume scene that names no scene reads as none.
                                           EntranceCase{"cap9_nowhere", "", ""}),
                         [](const auto& info) {
                             const std::string& prev = info.param.prev;
                             return prev.empty() ? std::string("Resumed")
                                                 : prev == "cap9_nowhere" ? std::string("Unknown")
                                                                           : std::string(prev.substr(5));
                         });

TEST_F(RoomTest, AnArrowHeldThroughTheEntranceWalksOnAfterIt) {
    enterCellar(kLeft);
    p.holdArrow("r");  // ignored while the hero walks in
    g.advanceMs(1500);
    EXPECT_NEAR(p.heroX(), 50, 0.5);
    g.advanceMs(200);  // at 1650 ms a held arrow counts as a new press
    EXPECT_EQ(walker::isMarching(), 1);
    EXPECT_GT(p.heroX(), 50);
    p.releaseArrow();
}

TEST_F(RoomTest, TheRoomRecordsItselfAndItsFloorSoundAndTheme) {
    enterCellar();
    EXPECT_EQ(util::getVar("theme"), util::amb_windy);
    // The step sound was set before the room recorded itself, so the saved game holds it.
    EXPECT_EQ(util::loadTable(util::kGameFile)["walkingFileName"], util::jr_walk_wood);
    // The hotspots are the inventory's drop targets: the very same list.
    EXPECT_EQ(inventario::sceneItems(), cellar()->hotspotList());
}

// ---- Leaving ---------------------------------------------------------------------------------------

TEST_F(RoomTest, AnExitLeavesAtOnceAndTheNextRoomsCharactersAreTheOnlyOnes) {
    enterCellar();
    ASSERT_TRUE(p.walkTo(30, 2));
    g.advance();
    p.pressAction();  // an exit leaves at once, without a comment
    EXPECT_EQ(g.currentScene(), kLeft);
    EXPECT_EQ(savedLastScene(), kLeft);
    auto* corridor = play::currentRoom();
    ASSERT_NE(corridor, nullptr);
    EXPECT_EQ(corridor->previousScene(), kCellar);

    // The cellar's destroy emptied the registry before the corridor registered its hero.
    const auto& reg = personaggi::personaggiAttivi();
    ASSERT_EQ(reg.size(), 1u);
    EXPECT_EQ(reg.front(), corridor->heroObject());
    storyboard::chat(47);  // a line of "Junior": the corridor's hero talks
    g.advance();
    EXPECT_EQ(corridor->heroObject()->sequence(), "talk");
    storyboard::clean();

    // Back through the corridor's right edge: the cellar sees it came from its left neighbour.
    g.advanceMs(100);
    ASSERT_TRUE(p.walkTo(g.eng().contentWidth() - 30, 2));
    g.advance();
    p.pressAction();
    EXPECT_EQ(g.currentScene(), kCellar);
    EXPECT_EQ(cellar()->previousScene(), kLeft);
    EXPECT_NEAR(p.heroX(), 0, 0.5);
    EXPECT_EQ(cellarVisits(), 2);
}

TEST_F(RoomTest, TheDoorCreaksAsTheRoomIsLeftAndOnlyTheFirstExitCounts) {
    enterCellar();
    play::Room* room = cellar();
    util::HotspotPtr left = hotspot("left"), right = hotspot("right");
    ASSERT_TRUE(left && right);
    // Two exits in one frame (a tap during a fade, a timer): the second changes nothing.
    left->changeScene(*left);
    right->changeScene(*right);
    EXPECT_EQ(g.currentScene(), kLeft);
    EXPECT_TRUE(room->isLeaving());
    EXPECT_TRUE(room->isDestroyed());
}

TEST_F(RoomTest, AFadeOutLeavesWhenTheScreenIsBlackAndOnlyOnce) {
    ASSERT_TRUE(g.gotoScene("test_fading"));
    g.advance();
    g.advance();
    p.pressAction();  // at the exit in the middle
    auto fader = util::currentFader();
    ASSERT_NE(fader, nullptr);
    g.advanceMs(500);
    EXPECT_EQ(g.currentScene(), "test_fading");
    EXPECT_GT(fader->alpha, 0.3);
    p.pressAction();  // a press during the fade does not start it again
    EXPECT_EQ(util::currentFader(), fader);
    g.advanceMs(560);
    EXPECT_EQ(g.currentScene(), kCellar);
    EXPECT_EQ(cellarVisits(), 1);
    EXPECT_EQ(cellar()->previousScene(), "test_fading");
}

// ---- The dialogue cursor ---------------------------------------------------------------------------

TEST_F(RoomTest, ACueRunsOnTheTapThatDismissesTheLineBeforeIt) {
    enterCellar();
    ASSERT_TRUE(look("window"));
    EXPECT_EQ(p.lineId(), 143);
    EXPECT_TRUE(storyboard::narrationOn);
    // The comment's dismissal runs the window's action: a run of lines from 47.
    ASSERT_TRUE(p.nextLine());
    ASSERT_TRUE(p.waitForLine());
    EXPECT_EQ(p.lineId(), 47);
    EXPECT_EQ(cellar()->dialogueCursor(), 48);
    ASSERT_TRUE(p.nextLine());
    ASSERT_TRUE(p.waitForLine());
    EXPECT_EQ(p.lineId(), 48);
    ASSERT_TRUE(p.nextLine());
    ASSERT_TRUE(p.waitForLine());
    EXPECT_EQ(p.lineId(), 49);
    EXPECT_FALSE(personaggiConversation::showing());
    // Cursor 50: the cue opens the window menu instead of saying line 50.
    ASSERT_TRUE(p.nextLine());
    EXPECT_TRUE(personaggiConversation::showing());
    EXPECT_EQ(p.lineId(), 0);
    EXPECT_EQ(cellar()->dialogueCursor(), 0);
}

TEST_F(RoomTest, ACommentsActionRunsOnceOnItsDismissal) {
    enterCellar();
    ASSERT_TRUE(look("drawer"));
    EXPECT_EQ(p.lineId(), 56);
    EXPECT_FALSE(locker::isShowing());
    ASSERT_TRUE(p.nextLine());
    EXPECT_TRUE(locker::isShowing());
    EXPECT_EQ(p.lineId(), 0);
    // With no line up a tap on the dialogue does nothing more.
    p.tapMessage();
    EXPECT_EQ(p.lineId(), 0);
}

// ---- Game over -------------------------------------------------------------------------------------

TEST_F(RoomTest, GameOverShowsTheCardCountsItAndStartsTheRoomAgain) {
    enterCellar();
    util::setVar("phoneTaken", true);  // lasting state comes back from the saved game
    ASSERT_TRUE(p.walkTo(kTrapX, 2));
    g.advance();
    p.pressAction();
    auto card = g.find("gameOver");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->alpha, 1);
    EXPECT_EQ(util::getGameOverCount(), 1);
    EXPECT_TRUE(cellar()->isGameOver());
    // A second hit does not count again.
    auto trap = hotspot("trap");
    trap->changeScene(*trap);
    EXPECT_EQ(util::getGameOverCount(), 1);

    g.advanceMs(2950);
    EXPECT_EQ(cellarVisits(), 1);
    g.advanceMs(100);
    EXPECT_EQ(cellarVisits(), 2);
    EXPECT_EQ(g.currentScene(), kCellar);
    EXPECT_FALSE(cellar()->isGameOver());
    EXPECT_EQ(hotspot("phone"), nullptr);
    EXPECT_EQ(cellar()->previousScene(), kCellar);  // it starts as a resumed room: no walk in
}

TEST_F(RoomTest, ARestartKeepsTheArrowsTurnedAndLeavingTurnsThemBack) {
    ASSERT_TRUE(g.gotoScene("test_runner"));
    g.advance();
    EXPECT_TRUE(walker::isVertical());
    auto trap = play::currentRoom()->hotspotList()->front();
    trap->changeScene(*trap);
    g.advanceMs(3050);
    EXPECT_EQ(g.currentScene(), "test_runner");
    EXPECT_TRUE(walker::isVertical());  // the old one's destroy left them turned
    EXPECT_FALSE(play::currentRoom()->isRestarting());
    // Any other way out turns them back.
    ASSERT_TRUE(g.gotoScene(kCellar));
    g.advance();
    EXPECT_FALSE(walker::isVertical());
}

// ---- Title cards and cutscenes -----------------------------------------------------------------------

TEST_F(RoomTest, ATitleCardUnlocksItsChapterAndLeavesAfterSevenSeconds) {
    ASSERT_TRUE(g.gotoScene("test_titleCard"));
    g.advance();
    EXPECT_EQ(savedLastScene(), "test_titleCard");
    EXPECT_EQ(util::getVar("playedFrom"), 1);
    EXPECT_EQ(util::getVar("theme"), util::theme_mainStrings);
    EXPECT_EQ(util::getUnlockedChapters(), nlohmann::json::array({"test_titleCard"}));
    ASSERT_NE(g.find("chapterTitle"), nullptr);
    g.advanceMs(6900);
    EXPECT_EQ(g.currentScene(), "test_titleCard");
    g.advanceMs(150);
    EXPECT_EQ(g.currentScene(), kCellar);
    EXPECT_EQ(cellar()->previousScene(), "test_titleCard");
}

TEST_F(RoomTest, ACutsceneSaysItsLinesAndItsLastTapLeaves) {
    ASSERT_TRUE(g.gotoScene("test_cutscene"));
    g.advance();
    EXPECT_EQ(savedLastScene(), "test_cutscene");
    std::vector<int> said;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(p.waitForLine());
        said.push_back(p.lineId());
        EXPECT_FALSE(walker::canWalk);
        p.tapMessage();
    }
    EXPECT_EQ(said, (std::vector<int>{47, 48, 49}));
    // The last tap cleared the board before the next scene was built, which then walks at once.
    EXPECT_EQ(g.currentScene(), kCellar);
    EXPECT_EQ(p.lineId(), 0);
    EXPECT_TRUE(walker::canWalk);
    EXPECT_FALSE(storyboard::narrationOn);
}

// ---- The older form ----------------------------------------------------------------------------------

TEST_F(RoomTest, AnOlderRoomRunsTheFocusedActionOnTheTapAfterItsComment) {
    olderActions = 0;
    ASSERT_TRUE(g.gotoScene("test_olderRoom"));
    g.advance();
    ASSERT_TRUE(p.waitForLine());
    EXPECT_EQ(p.lineId(), 61);
    ASSERT_TRUE(p.nextLine());  // cursor 62: the run ends, walking starts
    EXPECT_EQ(p.lineId(), 0);
    EXPECT_TRUE(walker::canWalk);
    EXPECT_FALSE(inventario::inventarioEnabled());  // the older rooms leave the inventory off

    auto* room = dynamic_cast<Older*>(play::currentRoom());
    ASSERT_NE(room, nullptr);
    ASSERT_TRUE(p.walkTo(*room->thing->x(), 2));
    g.advance();
    // Its own search finds even a disabled hotspot; the icon stands 35 units above the hero.
    EXPECT_EQ(storyboard::focusedItem, room->thing);
    auto icon = g.find("alert");
    ASSERT_NE(icon, nullptr);
    EXPECT_NEAR(icon->y, room->heroObject()->y - 35, 0.01);
    EXPECT_EQ(icon->alpha, 1);

    p.pressAction();
    ASSERT_TRUE(p.waitForLine());
    EXPECT_EQ(p.lineId(), 63);
    EXPECT_EQ(olderActions, 0);  // the look itself runs nothing
    p.tapMessage();
    EXPECT_EQ(olderActions, 1);
    EXPECT_EQ(p.lineId(), 0);
    EXPECT_TRUE(walker::canWalk);
}

}  // namespace
}  // namespace roomtest
