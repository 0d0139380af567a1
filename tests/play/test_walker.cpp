// The walking controls: the march within its bounds, the entries' flags, the two arrows held at
// once, the gates that stop or ignore a press, the step sound, the vertical arrows and the keys.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/engine.h"
#include "play/catalogue.h"
#include "play/fields.h"
#include "play/walker.h"
#include "shell/util.h"
#include "tests/play/test_storyboard_room.h"

using namespace playtest;

namespace {

// Drives the walking controls with keys, touches and arrows, and reads back positions, sequences
// and fields. Most tests put characters into a group of their own, hand them to createWalk(), hold
// an arrow for some frames and compare the distance covered; the last one does this with the hero
// of a real room. The walker keeps its flags, limits and arrows outside the fixture, so tests that
// switch the sound, the popup flag or the arrow orientation set them back before they end.
class WalkerTest : public PlayTest {
protected:
    // A character of the young hero's sheet at x, facing "l", in a group of the stage.
    personaggi::CharacterPtr walkerAt(double x) {
        auto c = personaggi::createYoungJr();
        scene->insert(c);
        c->x = x;
        c->y = 200;
        return c;
    }
    void SetUp() override {
        // The base comes first: it loads the test lines and starts a new game before this fixture
        // adds its group.
        PlayTest::SetUp();
        scene = engine::newGroup(nullptr);
    }
    void TearDown() override { scene->removeSelf(); }

    // Holds a key for frames frames, then lets it go.
    void holdKeyFor(const std::string& key, int frames) {
        // The press marches one frame by itself, so n frames held give n + 1 steps: 5 frames at
        // the default speed of 3 cover 18.
        g.holdKey(key);
        g.advance(frames);
        g.releaseKey(key);
    }

    engine::GroupPtr scene;
};

}  // namespace

// A step is taken only if it ends strictly inside the bound. With the left bound at 20 and a speed
// of 3, 24 goes to 21, but 23 stays because 20 is not above 20. From 100, 26 steps lead to 22, and
// the next would give 19.
TEST_F(WalkerTest, TheHeroStopsShortOfEachBoundRatherThanReachingIt) {
    struct Case {
        double from;
        const char* key;
        double to;
    };
    // The default right bound, the same value destroywalker() restores.
    const double r = engine::contentWidth() - 20;
    for (const Case c : {Case{24, "left", 21}, Case{23, "left", 23}, Case{r - 4, "right", r - 1}, Case{r - 3, "right", r - 3},
                         Case{100, "left", 22}}) {
        SCOPED_TRACE(std::string(c.key) + " from " + std::to_string(c.from));
        auto hero = walkerAt(c.from);
        walker::createWalk({hero});
        holdKeyFor(c.key, 40);
        EXPECT_DOUBLE_EQ(hero->x, c.to);
        // Ends this case's walk, so the next createWalk() starts from an empty list and default
        // limits.
        walker::destroywalker();
        hero->removeSelf();
    }
}

TEST_F(WalkerTest, ACompanionWithItsOwnSpeedAndBoundsStopsAtItsOwnBound) {
    auto hero = walkerAt(100);
    auto dog = walkerAt(100);
    play::setNumber(dog, "customSpeed", 5);
    play::setNumber(dog, "customLimitR", 160);
    walker::createWalk({hero, dog});
    g.holdKey("right");
    g.advance(4);  // five marching frames with the one of the press
    EXPECT_DOUBLE_EQ(hero->x, 100 + 3 * 5);
    EXPECT_DOUBLE_EQ(dog->x, 100 + 5 * 5);
    g.advance(30);
    g.releaseKey("right");
    // From 100 in steps of 5 the eleventh step reaches 155, and the twelfth would land on 160
    // itself.
    EXPECT_DOUBLE_EQ(dog->x, 155);  // 160 is not below its bound
    EXPECT_GT(hero->x, 180);        // the hero went on
    EXPECT_EQ(play::number(hero, "customSpeed"), 3);  // defaults are written into the entry
    EXPECT_EQ(play::number(hero, "customLimitL"), 20);
}

TEST_F(WalkerTest, BoundsAreCopiedOnTheFirstMarchingFrameSoLaterChangesReachOnlyNewEntries) {
    auto hero = walkerAt(100);
    auto list = walker::createWalk({hero});
    // Three steps take the hero to 109 and fix the old right bound in his entry, before the limit
    // changes below.
    holdKeyFor("right", 2);
    walker::limitR() = 120;
    auto late = walkerAt(100);
    list->push_back(late);  // the room's own list: the march sees the new member
    holdKeyFor("right", 20);
    // The hero keeps the bound he copied and covers 21 more steps, to 172, well past the new limit
    // of 120.
    EXPECT_GT(hero->x, 150);
    // The late entry copies 120: six steps give 118, and a seventh would give 121.
    EXPECT_DOUBLE_EQ(late->x, 118);
    walker::destroywalker();
    EXPECT_DOUBLE_EQ(walker::limitR(), engine::contentWidth() - 20);
}

// Each flag switches off a different part of the march: "stay" only the movement, "noTurn" only
// the turn, "fixedSequence" only the change of sequence. "walkingDisabled" switches off all three,
// yet the entry is still set to "stay" when the arrow is let go.
TEST_F(WalkerTest, TheEntriesFlagsDecideWhatTheMarchDoesToThem) {
    struct Case {
        const char* flag;
        bool moves, turns, walks, staysAtStop;
    };
    for (const Case c : {Case{"", true, true, true, true}, Case{"stay", false, true, true, true},
                         Case{"noTurn", true, false, true, true}, Case{"walkingDisabled", false, false, false, true},
                         Case{"fixedSequence", true, true, false, false}}) {
        SCOPED_TRACE(c.flag);
        auto e = walkerAt(200);
        // The empty name is the plain entry, which gets no flag at all.
        if (*c.flag) play::setFlag(e, c.flag);
        e->setSequence("bike");  // a sequence of its own, to see whether the march switches it
        int turned = 0;
        walker::setOnTurned(e, [&] { ++turned; });
        walker::createWalk({e});
        g.holdKey("right");
        g.advance(5);
        EXPECT_EQ(e->x != 200, c.moves);
        EXPECT_EQ(play::text(e, "dir") == "r", c.turns);
        // The sheet faces left at a positive xScale, so facing right shows as a negative one.
        EXPECT_EQ(e->xScale < 0, c.turns);
        // The callback runs once for the turn, not on each of the six marching frames.
        EXPECT_EQ(turned, c.turns ? 1 : 0);
        EXPECT_EQ(e->sequence(), c.walks ? "walk" : "bike");
        g.releaseKey("right");
        EXPECT_EQ(e->sequence(), c.staysAtStop ? "stay" : "bike");
        walker::destroywalker();
        e->removeSelf();
    }
}

TEST_F(WalkerTest, APrefixOrALightChoosesTheWalkAndStaySequences) {
    auto torch = walkerAt(200);
    play::setFlag(torch, "light");
    auto shooter = walkerAt(250);
    play::setText(shooter, "prefix", "shooter");
    walker::createWalk({torch, shooter});
    g.holdKey("left");
    // Read without advancing a frame, because the press itself already switches the sequence. The
    // light adds an ending, "walkLight", while a prefix goes in front, "shooterwalk".
    EXPECT_EQ(torch->sequence(), "walkLight");
    EXPECT_EQ(shooter->sequence(), "shooterwalk");
    g.releaseKey("left");
    EXPECT_EQ(torch->sequence(), "stayLight");
    EXPECT_EQ(shooter->sequence(), "shooterstay");
}

TEST_F(WalkerTest, ASplashShowsOnlyWhileMarchingAndAWheelTurns) {
    auto splash = std::make_shared<engine::RectObject>(10, 10);
    scene->insert(splash);
    splash->x = 200;
    play::setFlag(splash, "hideWhenSteady");
    // Keeps the splash at x 200 while it is shown and hidden; the alpha follows the march even for
    // an entry that does not move.
    play::setFlag(splash, "stay");
    auto wheel = std::make_shared<engine::RectObject>(10, 10);
    scene->insert(wheel);
    wheel->x = 200;
    play::setFlag(wheel, "circolarController");
    // For a wheel the speed is degrees per frame instead of distance.
    play::setNumber(wheel, "customSpeed", 4);
    walker::createWalk({splash, wheel});
    g.holdKey("left");
    g.advance(2);
    EXPECT_EQ(splash->alpha, 1);
    EXPECT_DOUBLE_EQ(wheel->rotation, -12);  // three marching frames, 4 degrees each, to the left
    g.releaseKey("left");
    EXPECT_EQ(splash->alpha, 0);
    EXPECT_DOUBLE_EQ(splash->x, 200);
}

TEST_F(WalkerTest, PressingTheRightArrowWhileTheLeftMarchesTurnsTheMarch) {
    auto hero = walkerAt(200);
    walker::createWalk({hero});
    g.holdKey("left");
    g.advance(2);
    // isMarching() gives the direction: -1 for left, 1 for right and 0 for standing.
    EXPECT_EQ(walker::isMarching(), -1);
    g.holdKey("right");
    EXPECT_EQ(walker::isMarching(), 1);
    EXPECT_EQ(play::text(hero, "dir"), "r");
    g.releaseKey("left");  // not the arrow that marches: the march goes on
    EXPECT_EQ(walker::isMarching(), 1);
    const double x = hero->x;
    g.advance(2);
    // Two frames at 3 each, counted from a position read after both presses, so the steps made by
    // the presses stay out of it.
    EXPECT_DOUBLE_EQ(hero->x, x + 6);
    g.releaseKey("right");
    EXPECT_EQ(walker::isMarching(), 0);
}

TEST_F(WalkerTest, AFingerThatSlidesOntoAnArrowStartsTheMarch) {
    auto hero = walkerAt(200);
    walker::createWalk({hero});
    auto arrow = walker::tastoRight();
    g.touch(engine::TouchPhase::Began, arrow->x + 60, arrow->y, 3);  // beside it, on the band
    EXPECT_EQ(walker::isMarching(), 0);
    // The touch keeps its id of 3 from phase to phase, so this is the same finger moving and not a
    // second press.
    g.touch(engine::TouchPhase::Moved, arrow->x, arrow->y, 3);
    EXPECT_EQ(walker::isMarching(), 1);
    EXPECT_EQ(arrow->sequence(), "on");
    g.touch(engine::TouchPhase::Moved, arrow->x + 2, arrow->y, 3);  // still on it: nothing new
    EXPECT_EQ(walker::isMarching(), 1);
    g.touch(engine::TouchPhase::Ended, arrow->x, arrow->y, 3);
    EXPECT_EQ(walker::isMarching(), 0);
    EXPECT_EQ(arrow->sequence(), "off");
}

TEST_F(WalkerTest, WithTheJoystickOffAPressIsLostAndAReleaseDoesNotStop) {
    auto hero = walkerAt(200);
    walker::createWalk({hero});
    walker::joystickOn = false;
    g.holdKey("left");
    g.advance(3);
    EXPECT_EQ(walker::isMarching(), 0);
    EXPECT_DOUBLE_EQ(hero->x, 200);
    EXPECT_EQ(walker::heldArrow(), "l");  // the arrow still knows it is held
    walker::joystickOn = true;
    g.advance(3);
    EXPECT_EQ(walker::isMarching(), 0);  // lost: the player must press again
    // Starts the march from the arrow still held, which is why the ignored press had to be
    // remembered in heldArrow().
    walker::simulateGoThere();          // (what an entrance does when it ends)
    EXPECT_EQ(walker::isMarching(), -1);
    walker::joystickOn = false;
    g.releaseKey("left");
    EXPECT_EQ(walker::isMarching(), -1);
    walker::joystickOn = true;
    // The release was used up while the joystick was off, so the march has to be ended directly.
    walker::stop();
}

TEST_F(WalkerTest, WhileWalkingIsForbiddenAPressOnlyStopsAndAnOpenPopupFreezesTheMarch) {
    auto hero = walkerAt(200);
    walker::createWalk({hero});
    walker::disableWalk();
    g.holdKey("right");
    g.advance(3);
    EXPECT_EQ(walker::isMarching(), 0);
    EXPECT_DOUBLE_EQ(hero->x, 200);
    EXPECT_EQ(hero->sequence(), "stay");
    g.releaseKey("right");

    walker::enableWalk();
    g.holdKey("right");
    // The flag reads the other way round from its name: false while a popup is open, true in
    // normal play.
    util::isInPopupGameMode = false;  // a popup puzzle opens
    const double x = hero->x;
    const int steps = stepPlays();
    g.advance(10);
    EXPECT_DOUBLE_EQ(hero->x, x);
    EXPECT_EQ(stepPlays(), steps);
    util::isInPopupGameMode = true;
    // The arrow was held all along and the march was only frozen, so it goes on without a new
    // press, unlike a press lost to the joystick flag.
    g.advance(2);
    EXPECT_DOUBLE_EQ(hero->x, x + 6);
    g.releaseKey("right");
}

TEST_F(WalkerTest, TheStepSoundPlaysWhileMarchingUnlessItIsSwitchedOff) {
    auto hero = walkerAt(200);
    walker::createWalk({hero});
    const int before = stepPlays();
    holdKeyFor("right", 60);
    const int marching = stepPlays() - before;
    EXPECT_GE(marching, 1);
    walker::setSoundOn(false);
    // Taken after the switch, so steps already played do not count; from here on the number must
    // not change.
    const int silent = stepPlays();
    g.advance(60);  // the last step plays out
    holdKeyFor("left", 60);
    EXPECT_EQ(stepPlays(), silent);
    walker::destroywalker();
    EXPECT_FALSE(walker::isSoundOn());  // the flag outlives the walkers
    // Set back by hand because destroywalker() leaves the flag alone, and later tests count step
    // sounds.
    walker::setSoundOn(true);
}

TEST_F(WalkerTest, DestroyingTheWalkersLeavesTheControlsAsAtTheStart) {
    auto hero = walkerAt(200);
    walker::createWalk({hero});
    walker::limitL() = 50;
    walker::joystickOn = false;
    walker::destroywalker();
    // canWalk goes back to false but joystickOn to true, so a new walk needs walking allowed
    // again, not the joystick.
    EXPECT_FALSE(walker::canWalk);
    EXPECT_TRUE(walker::joystickOn);
    EXPECT_DOUBLE_EQ(walker::limitL(), 20);
    EXPECT_TRUE(walker::walkers()->empty());
    walker::enableWalk();  // even with walking allowed, the arrows are no longer hooked
    holdKeyFor("left", 5);
    EXPECT_DOUBLE_EQ(hero->x, 200);
    EXPECT_EQ(walker::tastoLeft()->sequence(), "off");  // but they still light up under the finger
}

TEST_F(WalkerTest, WithoutTheLeftArrowThereIsNoWalkingBack) {
    auto hero = walkerAt(200);
    walker::createWalk({hero});
    walker::destroyLeft();
    holdKeyFor("left", 5);
    EXPECT_DOUBLE_EQ(hero->x, 200);
    EXPECT_EQ(play::text(hero, "dir"), "l");
    holdKeyFor("right", 5);
    EXPECT_GT(hero->x, 200);
    // The new arrow works with the walk already running, without another createWalk().
    walker::createLeft();
    const double x = hero->x;
    holdKeyFor("left", 5);
    EXPECT_LT(hero->x, x);
}

TEST_F(WalkerTest, TurnedArrowsMoveVerticalWalkersWithTheUpAndDownKeys) {
    auto boat = walkerAt(200);
    boat->y = 150;
    play::setFlag(boat, "verticalController");
    // "stay" holds back only the sideways movement; a vertical walker with this flag still changes
    // its y.
    play::setFlag(boat, "stay");
    // For a vertical walker the two limits bound y, here 100 at the top and 250 at the bottom.
    play::setNumber(boat, "customLimitL", 100);
    play::setNumber(boat, "customLimitR", 250);
    walker::setArrowOrientation(true);
    EXPECT_DOUBLE_EQ(walker::tastoLeft()->rotation, 180);
    EXPECT_DOUBLE_EQ(walker::tastoRight()->rotation, 0);
    walker::createWalk({boat});
    holdKeyFor("up", 5);
    EXPECT_DOUBLE_EQ(boat->y, 150 - 3 * 6);
    EXPECT_DOUBLE_EQ(boat->x, 200);
    holdKeyFor("left", 5);  // the left key presses nothing while the arrows point up and down
    EXPECT_DOUBLE_EQ(boat->y, 150 - 3 * 6);
    holdKeyFor("down", 40);
    // From 132 downwards 39 steps of 3 give 249, and another would give 252, beyond the limit of
    // 250.
    EXPECT_DOUBLE_EQ(boat->y, 249);
    // Gives the arrows back their sideways position, and with it the left and right keys.
    walker::setArrowOrientation(false);
    EXPECT_DOUBLE_EQ(walker::tastoLeft()->rotation, 90);
    EXPECT_DOUBLE_EQ(walker::tastoRight()->rotation, 270);
}

TEST_F(WalkerTest, InTheRoomTheHeroWalksToEachBoundTurningWithTheStepSound) {
    enterRoom();
    auto hero = room()->hero;
    // He must face left here, or the turn to "r" after the press would prove nothing.
    ASSERT_EQ(play::text(hero, "dir"), "l");
    const int before = stepPlays();
    p.holdArrow("r");
    EXPECT_EQ(play::text(hero, "dir"), "r");
    EXPECT_LT(hero->xScale, 0);
    EXPECT_EQ(hero->sequence(), "walk");
    g.advance(150);
    // The hero starts at half the content width and moves in steps of 3, so he stops half a unit
    // short of the bound at contentWidth - 20; one more step would pass it.
    EXPECT_DOUBLE_EQ(hero->x, engine::contentWidth() - 20.5);
    p.releaseArrow();
    EXPECT_EQ(hero->sequence(), "stay");
    p.holdArrow("l");
    EXPECT_EQ(play::text(hero, "dir"), "l");
    EXPECT_GT(hero->xScale, 0);
    g.advance(200);
    // The left bound is 20, so 20.5 is still allowed, while the next step would give 17.5.
    EXPECT_DOUBLE_EQ(hero->x, 20.5);
    p.releaseArrow();
    EXPECT_GE(stepPlays() - before, 2);
}
