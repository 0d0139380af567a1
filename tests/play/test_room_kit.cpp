// The room template's kit: taps read by the room's rules, cues between the lines of a run (also
// lines a choice menu says), the next tap taken by a reply, held taps, tweens that die with the
// room, a mini-game that gives back every shared switch it changed, sprites cut by the image
// manifest's grid, and the typed saved keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/sheets.h"
#include "play/catalogue.h"
#include "play/conversation_menu.h"
#include "play/inventario.h"
#include "play/kit.h"
#include "play/room.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "shell/scene_registry.h"
#include "shell/util_saved.h"
#include "shell/util_widgets.h"
#include "tests/harness/room_test.h"

namespace {

inline constexpr play::SceneId kRules{"kit_rules"};
inline constexpr play::SceneId kScript{"kit_script"};
inline constexpr play::SceneId kGame{"kit_minigame"};
inline constexpr play::SceneId kElsewhere{"kit_elsewhere"};

// Shared by RulesRoom, which places the thing, and by the tests, which walk to it and wait for its
// comment. Changing one value here moves both sides together.
constexpr int kComment = 61, kThingX = 300;

// What the rooms below did, reset by each test.
struct Seen {
    int actions = 0;
    // Line numbers in the order their cues ran. An after cue is written as the negative number, so
    // {48, -48} means before 48, then after 48.
    std::vector<int> before;
    bool tweenDone = false;
    int gameTouches = 0;
    // RulesRoom returns this from tapRules(). The tests fill it in before entering the room.
    play::TapRules rules;
    // Called from RulesRoom::script(), so it has to be set before enter(). Left empty, the room
    // gets no cues.
    std::function<void(play::Room&)> onBuild;
};
// Lives outside the rooms so that a test can still read it when the room that wrote to it is gone,
// as the tween and mini-game tests do.
Seen seen;

// A room with one thing to examine, its tap rules set by the test.
class RulesRoom : public play::Room {
public:
    using Room::after;
    using Room::before;
    using Room::holdTaps;
    using Room::leaveTo;
    using Room::narration;
    using Room::onNextTap;
    using Room::say;
    using Room::startRun;
    using Room::tween;

protected:
    void buildSet() override {
        bg = image("img/ufficioBg.png", engine::centerX(), engine::centerY());
        thing_ = standing("img/schedario.png", kThingX, -5);
    }
    void addHotspots() override {
        // Counts runs of the action that belongs to the comment. The tap tests tell by this number
        // whether a tap ran the action or just cleared the line.
        examine(thing_, kComment, [](util::Hotspot&) { ++seen.actions; });
    }
    void script() override {
        if (seen.onBuild) seen.onBuild(*this);
    }
    play::TapRules tapRules() const override { return seen.rules; }
    personaggi::CharacterPtr createHero() override { return personaggi::createYoungJr(); }

private:
    std::shared_ptr<engine::ImageObject> thing_;
};

// A mini-game that changes every shared switch a game may change, and listens to the left arrow.
class Minigame : public play::MiniGame {
protected:
    void buildSet() override { bg = image("img/ufficioBg.png", engine::centerX(), engine::centerY()); }
    // The game starts at once, with its own controls.
    void enter() override {
        // This call and the three after it change state that outlives the scene. Nothing here puts
        // it back: the test checks that leaving the game does.
        setCanWalk(false);
        blockAction();
        setBandAlpha(0);
        turnArrows();
        listenTouch(walker::tastoLeft(), [](const engine::TouchEvent& e) {
            // Counts the start of a touch alone, so one press and release of the arrow adds 1, not
            // 2.
            if (e.phase == engine::TouchPhase::Began) ++seen.gameTouches;
            return false;
        });
    }
};

// A plain room with the default tap rules. It is the place to leave for, and the ordinary room
// whose switches are compared before and after the mini-game.
class Elsewhere : public play::Room {
protected:
    void buildSet() override { bg = image("img/ufficioBg.png", engine::centerX(), engine::centerY()); }
    personaggi::CharacterPtr createHero() override { return personaggi::createYoungJr(); }
};

BRINDLEMOOR_SCENE(kRules.name, RulesRoom);
// The same class under a second name. Its tests set onBuild first, and the casts to RulesRoom in
// those callbacks rely on this registration.
BRINDLEMOOR_SCENE(kScript.name, RulesRoom);
BRINDLEMOOR_SCENE(kGame.name, Minigame);
BRINDLEMOOR_SCENE(kElsewhere.name, Elsewhere);

class RoomKit : public harness::RoomTest {
protected:
    // The fixture is built anew for each test, so counts, rules and the onBuild callback of one
    // test do not reach the next.
    RoomKit() { seen = Seen{}; }
    // Gives nullptr when the scene shown is not a RulesRoom. The tests use the result unchecked,
    // so they call it after a successful enter() and before the room is left.
    RulesRoom* room() { return play::currentRoomAs<RulesRoom>(); }
};

// ---- Tap rules -------------------------------------------------------------------------------------

struct CommentCase {
    // Becomes the last part of the test's name, so it must be unique in its suite and hold just
    // letters, digits or underscores.
    const char* name;
    play::TapRules rules;
    // Whether the action passed to examine() runs when the comment is tapped away.
    bool actionRuns;
    bool walksAfter;   // the hero may walk once the comment is gone
};

// GoogleTest finds this by its name and argument type, and prints the case's name in place of the
// raw bytes of the struct.
void PrintTo(const CommentCase& c, std::ostream* os) { *os << c.name; }

class CommentRules : public RoomKit, public ::testing::WithParamInterface<CommentCase> {};

// Walks to the thing, lets its comment come up and taps once. The case then says whether the
// action ran and whether the hero may walk again. The board must be empty under each of the rules.
TEST_P(CommentRules, TheTapThatDismissesACommentDoesWhatTheRoomsRulesSay) {
    const CommentCase c = GetParam();
    seen.rules = c.rules;
    // A fatal failure inside a helper returns from the helper alone. This macro ends the test as
    // well, so the lines below do not run in the wrong scene.
    ASSERT_NO_FATAL_FAILURE(enter(kRules));
    ASSERT_TRUE(p.look(kThingX, kComment)) << p.where();
    p.tapMessage();
    g.advance();
    EXPECT_EQ(seen.actions, c.actionRuns ? 1 : 0);
    EXPECT_FALSE(storyboard::tapEnabled()) << "every rule clears the board";
    // Where walksAfter is false, the hero has to stay unable to walk for all 5 frames, not just
    // for the first.
    EXPECT_EQ(p.waitUntilWalking(5), c.walksAfter);
    // A second tap with no line on the board does nothing more.
    p.tapMessage();
    EXPECT_EQ(seen.actions, c.actionRuns ? 1 : 0);
}

using R = play::TapRules;
// Fields not named in an initializer keep their defaults, so R{} is the template's own behaviour.
// Compare "walk" with "walkThenAct": both free the hero, but the action count stays 0 in the first
// and reaches 1 in the second, through .then alone.
INSTANTIATE_TEST_SUITE_P(
    Rules, CommentRules,
    ::testing::Values(CommentCase{"act", R{}, true, true},
                      CommentCase{"clear", R{.comment = R::Comment::Clear}, false, false},
                      CommentCase{"walk", R{.comment = R::Comment::Walk}, false, true},
                      CommentCase{"walkThenAct", R{.comment = R::Comment::Walk, .then = R::Then::PendingAction}, true, true},
                      CommentCase{"olderForm", R{.quiet = R::Quiet::Clear, .comment = R::Comment::Walk, .then = R::Then::FocusedAction},
                                  true, true}),
    [](const ::testing::TestParamInfo<CommentCase>& info) { return info.param.name; });

struct QuietCase {
    const char* name;
    R::Quiet quiet;
    // Whether the line is still on the board after the tap. Proceed and Clear both end with it
    // gone, and Ignore keeps it.
    bool lineStays;
};

void PrintTo(const QuietCase& c, std::ostream* os) { *os << c.name; }

class QuietRules : public RoomKit, public ::testing::WithParamInterface<QuietCase> {};

TEST_P(QuietRules, ALineSaidWhileNarrationIsOffIsReadByTheRoomsRule) {
    seen.rules.quiet = GetParam().quiet;
    ASSERT_NO_FATAL_FAILURE(enter(kRules));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    // Said without narration(true), unlike in the reply test below, so the tap falls under the
    // quiet rule and not the comment rule.
    room()->say(kComment);  // a remark while the hero walks
    ASSERT_TRUE(p.waitForLine(kComment)) << p.where();
    p.tapMessage();
    g.advance();
    EXPECT_EQ(storyboard::tapEnabled(), GetParam().lineStays);
}

INSTANTIATE_TEST_SUITE_P(Rules, QuietRules,
                         ::testing::Values(QuietCase{"proceed", R::Quiet::Proceed, false},
                                           QuietCase{"ignore", R::Quiet::Ignore, true},
                                           QuietCase{"clear", R::Quiet::Clear, false}),
                         [](const ::testing::TestParamInfo<QuietCase>& info) { return info.param.name; });

// ---- Cues --------------------------------------------------------------------------------------------

TEST_F(RoomKit, CuesRunBetweenTheLinesOfARun) {
    // The cues outlive this callback. Capturing room by reference is still valid, because it is
    // itself a reference and the capture refers to the room object, not to the local name.
    seen.onBuild = [](play::Room& r) {
        auto& room = static_cast<RulesRoom&>(r);
        room.before(48, [] { seen.before.push_back(48); });
        room.after(48, [&room] {
            seen.before.push_back(-48);
            room.startRun(61);  // a jump to another run
        });
        room.after(61, [&room] { room.leaveTo(kElsewhere); });
    };
    ASSERT_NO_FATAL_FAILURE(enter(kScript));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    // Dismissing 47 brings up 48 and pushes 48. Dismissing 48 pushes -48 and starts 61. Dismissing
    // 61 leaves the room.
    room()->startRun(47);
    ASSERT_TRUE(p.dismiss(47)) << p.where();
    ASSERT_TRUE(p.waitForLine(48)) << p.where();
    EXPECT_EQ(seen.before, (std::vector<int>{48})) << "before 48 ran as 48 came up";
    ASSERT_TRUE(p.dismiss(48)) << p.where();
    ASSERT_TRUE(p.waitForLine(61)) << p.where();
    EXPECT_EQ(seen.before, (std::vector<int>{48, -48}));
    ASSERT_TRUE(p.dismiss(61)) << p.where();
    EXPECT_TRUE(p.waitForScene(kElsewhere)) << p.where();
}

TEST_F(RoomKit, ABeforeCueRunsForALineAChoiceMenuSays) {
    seen.onBuild = [](play::Room& r) {
        auto& room = static_cast<RulesRoom&>(r);
        room.before(145, [] { seen.before.push_back(145); });
    };
    ASSERT_NO_FATAL_FAILURE(enter(kScript));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    auto hero = p.hero();
    ASSERT_TRUE(hero);
    // The menu takes sprites, so the hero is cast, and he is passed for both speakers. The end
    // callback is empty because this test checks the line and not the closing.
    personaggiConversation::show({{144, true, true}}, std::static_pointer_cast<engine::SpriteObject>(hero),
                                 std::static_pointer_cast<engine::SpriteObject>(hero), [] {});
    g.advance();
    ASSERT_TRUE(p.chooseOption(144));
    ASSERT_TRUE(p.waitForLine(145)) << p.where();
    EXPECT_EQ(seen.before, (std::vector<int>{145}));
}

TEST_F(RoomKit, TheNextTapGoesToAReplyFirstAndOnToTheRulesWhenItLetsItThrough) {
    ASSERT_NO_FATAL_FAILURE(enter(kRules));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    int taken = 0;
    // With narration on, the tap is read by the comment rule once the reply lets it through. With
    // it off, the quiet rule would apply.
    room()->narration(true);
    room()->say(kComment);
    room()->onNextTap([&] {
        ++taken;
        return true;  // takes the tap: the line stays
    });
    // Here dismiss() reports that the line was up and tapped, not that it went away: the reply
    // takes this tap and the board keeps the line.
    ASSERT_TRUE(p.dismiss(kComment)) << p.where();
    EXPECT_EQ(taken, 1);
    EXPECT_TRUE(storyboard::tapEnabled());
    // A reply serves one tap, so a new one is set for the second. Were the first still waiting, it
    // would take this tap too and the line would stay on the board.
    room()->onNextTap([&] {
        ++taken;
        return false;  // lets it through: the comment's rule clears the board
    });
    ASSERT_TRUE(p.dismiss(kComment)) << p.where();
    g.advance();
    EXPECT_EQ(taken, 2);
    EXPECT_FALSE(storyboard::tapEnabled());
}

TEST_F(RoomKit, HeldTapsDoNothingUntilReleased) {
    ASSERT_NO_FATAL_FAILURE(enter(kRules));
    ASSERT_TRUE(p.look(kThingX, kComment)) << p.where();
    // Held after the comment is up, so its action is already pending. The tap made meanwhile is
    // dropped, not stored: after the release it takes a new tap to run the action, and the count
    // is then 1.
    room()->holdTaps();
    p.tapMessage();
    g.advance();
    EXPECT_TRUE(storyboard::tapEnabled());
    EXPECT_EQ(seen.actions, 0);
    room()->holdTaps(false);
    p.tapMessage();
    EXPECT_EQ(seen.actions, 1);
}

// ---- Lifetime ----------------------------------------------------------------------------------------

TEST_F(RoomKit, ATweenOfTheRoomNeverEndsAfterTheRoomIsGone) {
    ASSERT_NO_FATAL_FAILURE(enter(kRules));
    auto hero = p.hero();
    // Lasts 1000 ms and the room is left at 500 ms. The further 1500 ms run well past the moment
    // the tween would have ended, so a callback that survived the room would show. The test holds
    // the hero itself, so the end of the hero object is not what stops it.
    room()->tween(hero, {{"x", 10}}, 1000, [] { seen.tweenDone = true; });
    g.advanceMs(500);
    room()->leaveTo(kElsewhere);
    g.advanceMs(1500);
    EXPECT_EQ(g.currentScene(), kElsewhere.name);
    EXPECT_FALSE(seen.tweenDone);
}

// A way out into a scene this build does not have (a chapter built only in part) never leaves the
// player on no scene: back to the menu with one console line, the room still the resume point.
TEST_F(RoomKit, AWayOutIntoASceneThatIsNotBuiltGoesBackToTheMenu) {
    ASSERT_NO_FATAL_FAILURE(enter(kRules));
    // Checked before leaving as well, so the same check at the end shows that the failed way out
    // did not change the resume point.
    ASSERT_EQ(util::getLastScene(), kRules.name);
    room()->leaveTo(play::SceneId{"kit_not_built_yet"});
    g.advanceMs(3000);
    EXPECT_EQ(g.currentScene(), "menu");
    // Counted, not just searched for: the message must appear exactly once, even though 3000 ms of
    // frames have run since.
    const auto& lines = g.console();
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "Room: the scene \"kit_not_built_yet\" is not in this build; back to the menu"),
              1);
    EXPECT_FALSE(g.consoleHas("there is no scene named"));
    EXPECT_EQ(util::getLastScene(), kRules.name);
}

TEST_F(RoomKit, AMiniGameGivesBackEverySharedSwitchItChanged) {
    ASSERT_NO_FATAL_FAILURE(enter(kElsewhere));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    // Read from a live room and not written as fixed values, so the test keeps working if the
    // defaults change. Walking is not recorded here: it is tested at the end by waiting until the
    // hero walks.
    const bool blockedBefore = storyboard::alertBlocked;
    const double bandBefore = storyboard::buttonsBgAlpha;
    ASSERT_NO_FATAL_FAILURE(enter(kGame, kElsewhere.name));
    EXPECT_FALSE(walker::canWalk);
    EXPECT_TRUE(storyboard::alertBlocked);
    EXPECT_DOUBLE_EQ(storyboard::buttonsBgAlpha, 0);
    // One press of the left arrow gives one Began touch, so the count of 1 shows that the listener
    // works. The same press in the next room must leave it at 1.
    p.holdArrow("l");
    p.releaseArrow();
    EXPECT_EQ(seen.gameTouches, 1);

    ASSERT_NO_FATAL_FAILURE(enter(kElsewhere, kGame.name));
    EXPECT_EQ(storyboard::alertBlocked, blockedBefore);
    EXPECT_DOUBLE_EQ(storyboard::buttonsBgAlpha, bandBefore);
    ASSERT_TRUE(p.waitUntilWalking()) << "the next room walks";
    p.holdArrow("l");
    p.releaseArrow();
    EXPECT_EQ(seen.gameTouches, 1) << "the game's listener went with it";
}

// ---- Sheets ------------------------------------------------------------------------------------------

struct SheetLine {
    const char* line;
    // False for a line the parser must refuse. The numbers below then stay 0 and are not compared.
    bool reads;
    int frameW = 0, frameH = 0, frames = 0, border = 0;
};

class SheetIndexLines : public ::testing::TestWithParam<SheetLine> {};

TEST_P(SheetIndexLines, ReadAsTheManifestWritesThem) {
    const SheetLine c = GetParam();
    const auto entry = engine::parseSheetLine(c.line);
    ASSERT_EQ(entry.has_value(), c.reads) << c.line;
    // A refused line ends here, after its refusal was checked, because there is no entry to read.
    if (!entry) return;
    EXPECT_EQ(entry->second.frameWidth, c.frameW);
    EXPECT_EQ(entry->second.frameHeight, c.frameH);
    EXPECT_EQ(entry->second.numFrames, c.frames);
    EXPECT_EQ(entry->second.border, c.border);
}

// A line holds name, picture size, frame size, frame count and, after a plus, the border. "geco"
// is 64 / 32 = 2 columns by 64 / 64 = 1 row, which fits its 2 frames. "forrest" has a border of 1
// on each side: 998 + 2 = 1000 wide and 198 + 2 = 200 high, so 2 frames fill the height of 400.
INSTANTIATE_TEST_SUITE_P(Index, SheetIndexLines,
                         ::testing::Values(SheetLine{"geco 64x64 32x64*2", true, 32, 64, 2, 0},
                                           SheetLine{"forrest 1000x400 998x198*2+1", true, 998, 198, 2, 1},
                                           SheetLine{"cage   140x210   70x70*6", true, 70, 70, 6, 0},
                                           SheetLine{"# name size frames", false},
                                           SheetLine{"", false},
                                           SheetLine{"odd 100x100 30x30*2", false},      // does not tile
                                           SheetLine{"many 64x64 32x32*5", false},       // more frames than cells
                                           SheetLine{"neg 64x64 -32x64*2", false},
                                           SheetLine{"word 64x64 32x64*two", false},
                                           SheetLine{"extra 64x64 32x64*2 more", false}));

TEST_F(RoomKit, ASpriteIsCutByItsGridInTheImageIndex) {
    // Frames are numbered from 1, so the range runs from 1 to 6. No frame size is given here: it
    // has to come from the index, where 140x210 cut by 70x70 gives 2 x 3 = 6 cells.
    auto cage = engine::newSprite(nullptr, "img/cage.png", {engine::seq("all", engine::range(1, 6), 600)});
    ASSERT_TRUE(cage->sheet());
    EXPECT_EQ(cage->sheet()->frameCount(), 6);
    // The sprite is as large as one frame, not as the whole picture, which is 140 wide.
    EXPECT_DOUBLE_EQ(cage->width(), 70);
    EXPECT_DOUBLE_EQ(cage->height(), 70);
    EXPECT_FALSE(g.consoleHas("no frame grid"));
}

TEST_F(RoomKit, APictureWithoutAGridIsOneFrameAndOneConsoleLine) {
    // The missing grid is no failure: a sprite is still made with the whole picture as frame 1,
    // and the console line names the image.
    auto s = engine::newSprite(nullptr, "img/ufficioBg.png", {engine::seq("one", {1}, 0)});
    EXPECT_EQ(s->sheet()->frameCount(), 1);
    EXPECT_TRUE(g.consoleHas("no frame grid for img/ufficioBg.png"));
}

// ---- Saved keys --------------------------------------------------------------------------------------

TEST_F(RoomKit, TypedSavedKeysReadWhatOlderAndHandEditedSavesHold) {
    // These hold just the key. The values live in the saved game, so a setVar() with the same name
    // is seen by the next read.
    constexpr play::Flag flag{"kitFlag"};
    constexpr play::Counter count{"kitCount"};
    constexpr play::Item item{"kitThing", 1384};
    EXPECT_FALSE(flag.isSet());
    util::setVar("kitFlag", 1);  // an older save's 1
    EXPECT_TRUE(flag.isSet());
    flag.unset();
    // Unsetting leaves no value under the key, rather than a stored false.
    EXPECT_EQ(util::getVar("kitFlag"), nullptr);
    EXPECT_EQ(count.value(), 0);
    // add() returns the new total and adds 1 when given no number: 0 + 1 = 1, then 1 + 2 = 3.
    EXPECT_EQ(count.add(), 1);
    EXPECT_EQ(count.add(2), 3);
    // Far beyond the range of an int, so converting it directly would be undefined behaviour in
    // C++. The counter reads it as 0, just as it does the text stored next.
    util::setVar("kitCount", 1e308);  // hand-edited: no count at all
    EXPECT_EQ(count.value(), 0);
    util::setVar("kitCount", "three");
    EXPECT_EQ(count.value(), 0);
    EXPECT_FALSE(item.isTaken());
    // The key is the item's name with "Taken" after it, so a renamed item no longer finds what
    // older saves stored.
    util::setVar("kitThingTaken", true);
    EXPECT_TRUE(item.isTaken());
    EXPECT_EQ(item.record().name, "kitThing");
    EXPECT_EQ(item.record().description, 1384);
}

}  // namespace
