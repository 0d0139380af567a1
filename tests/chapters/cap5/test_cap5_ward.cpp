// The ward room's three scenes: the memory of the four grandfathers, the old man's six menus, and
// Renee's end, thrown about the room and out of the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "chapters/cap5/cap5.h"
#include "engine/engine.h"
#include "engine/filter.h"
#include "play/conversation_menu.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "tests/chapters/cap5/cap5_steps.h"

namespace {

using namespace cap5steps;
using namespace cap5::lines;
using engine::TouchPhase;

// Every line id that stands on the board, in order, and every scene entered, from its making on.
class Witness {
public:
    // The frame listener holds this object's address, so the Witness must not outlive the game it
    // watches. It looks once a frame, and a line that came and went between two frames would be
    // missed. Made before the first enter, it has the whole scene on record.
    explicit Witness(harness::Game& g) : g_(g) {
        listener_ = g_.eng().addFrameListener([this] {
            const int id = storyboard::currentId();
            // Id 0 is the empty board and is left out. A line that stands for many frames is noted
            // once, and so is one that returns after an empty board with no other line between.
            if (id > 0 && (lines.empty() || lines.back() != id)) lines.push_back(id);
            // scene_ holds the scene of the last frame and begins empty, so the first scene seen
            // counts as an entry too.
            if (g_.currentScene() != scene_) {
                scene_ = g_.currentScene();
                scenes.push_back(scene_);
            }
        });
    }
    // Without this the game would go on calling a listener whose Witness is gone.
    ~Witness() { g_.eng().removeFrameListener(listener_); }
    bool saw(int id) const { return std::find(lines.begin(), lines.end(), id) != lines.end(); }
    int entries(const std::string& scene) const { return static_cast<int>(std::count(scenes.begin(), scenes.end(), scene)); }
    std::vector<int> lines;
    std::vector<std::string> scenes;

private:
    harness::Game& g_;
    std::string scene_;
    int listener_ = 0;
};

// ---- The memory ------------------------------------------------------------------------------------

class Cap5Memory : public Chapter5Test {};

TEST_F(Cap5Memory, TheDoorShutsAtOnceAndTapsWaitForTheHero) {
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kMemory, cap5::kCorridor2));
    EXPECT_EQ(p.savedVar("ricordoNonniDone"), true) << "saved before anything shows";
    EXPECT_EQ(p.savedVar("lastScene"), cap5::kMemory.name);
    // The taps fall while the hero is still walking in. If they were kept or acted on, a line
    // would be up before he reached his place at x 50.
    for (int i = 0; i < 5; ++i) p.tapMessage();
    EXPECT_EQ(p.lineId(), 0) << "nothing is said before he has walked in";
    ASSERT_TRUE(p.waitForLine(kMemoryFirst)) << p.where();
    EXPECT_NEAR(p.heroX(), 50, 1);
}

TEST_F(Cap5Memory, TheBoysAndTheirGrandfathersComeBackInSepiaAndFade) {
    Witness seen(g);
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kMemory, cap5::kCorridor2));
    auto grandpa = g.find("grandpaOfJunior"), boy = g.find("youngTommy"), jacket = g.find("grandpasJacket");
    ASSERT_TRUE(grandpa && boy && jacket);
    EXPECT_DOUBLE_EQ(grandpa->alpha, 0);
    EXPECT_DOUBLE_EQ(boy->alpha, 0);
    ASSERT_TRUE(p.dismiss(kMemoryFirst)) << p.where();
    // The figures take about three seconds to appear, and the extra 100 ms puts the check after
    // the end of the change. The same wait serves for the fading below.
    g.advanceMs(3100);
    EXPECT_DOUBLE_EQ(grandpa->alpha, 1);
    EXPECT_DOUBLE_EQ(boy->alpha, 1);
    EXPECT_DOUBLE_EQ(jacket->alpha, 0) << "the jacket waits for its line";
    ASSERT_TRUE(grandpa->filter());
    EXPECT_NEAR(grandpa->filter()->param("intensity"), 0.7, 1e-6);
    EXPECT_FALSE(p.hero()->filter()) << "the hero stays in colour";
    EXPECT_EQ(p.savedVar("theme"), "sadTheme");

    ASSERT_TRUE(p.tapUntilLine(kJacket)) << p.where();
    EXPECT_DOUBLE_EQ(jacket->alpha, 1);
    ASSERT_TRUE(p.tapUntilLine(kMemoryFades)) << p.where();
    g.advanceMs(3100);
    EXPECT_DOUBLE_EQ(grandpa->alpha, 0);
    EXPECT_DOUBLE_EQ(jacket->alpha, 0);
    EXPECT_NEAR(grandpa->filter()->param("intensity"), 0, 1e-6);
    // The door may have creaked already when the scene opened, so the count is taken here and the
    // test asks for exactly one more.
    const int creaks = timesPlayed("doorCreak");
    ASSERT_TRUE(p.dismiss(kMemoryFades)) << p.where();
    ASSERT_TRUE(headedFor(g, cap5::kCorridor2.name, 30 * 4)) << p.where();
    EXPECT_EQ(timesPlayed("doorCreak"), creaks + 1);
    // The expected list is every id from the first line to the fading one. Compared whole with
    // what the Witness saw, it catches a skipped line, one shown twice or out of order, and any id
    // beyond the last.
    std::vector<int> expected;
    for (int id = kMemoryFirst; id <= kMemoryFades; ++id) expected.push_back(id);
    EXPECT_EQ(seen.lines, expected) << "every line once, in order; the leaving id is never shown";
    EXPECT_EQ(g.missingTextIds(), std::vector<int>{});
}

// ---- The old man -----------------------------------------------------------------------------------

class Cap5Grandpa : public Chapter5Test {
protected:
    // The hero has to be free to walk before he can be sent to the bed. The talk is open when this
    // returns, with its first line on the board.
    void walkUp() {
        ASSERT_NO_FATAL_FAILURE(enter(cap5::kGrandpa, cap5::kCorridor4));
        ASSERT_TRUE(p.waitUntilWalking()) << p.where();
        ASSERT_TRUE(p.look(p.hotspot("oldMansBed"), kGrandpaFirst)) << p.where();
    }
};

TEST_F(Cap5Grandpa, TheHeroStopsShortOfTheBedAndTheButtonFindsNothingElsewhere) {
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kGrandpa, cap5::kCorridor4));
    EXPECT_EQ(p.savedVar("lastScene"), cap5::kGrandpa.name);
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    const double cx = g.eng().centerX();
    // Here the walk is meant to fail, so it gets a limit of its own: after 300 frames the hero
    // must still be short of the goal. The next check puts his bound at 100 right of the centre,
    // with a hair's breadth for rounding.
    EXPECT_FALSE(p.walkTo(cx + 150, 3, 30 * 10)) << "nobody walks past the right window";
    EXPECT_LE(p.heroX(), cx + 100 + 1e-9);
    ASSERT_TRUE(p.walkTo(cx - 60)) << p.where();
    p.pressAction();
    g.advance(20);
    EXPECT_EQ(p.lineId(), 0) << "only the bed starts the talk";
    const int beeps = timesPlayed("bpm");
    // 10100 ms covers two beats of five seconds with 100 ms to spare. The count is taken relative
    // to beeps, since the walk before has already heard some.
    g.advanceMs(10100);
    EXPECT_EQ(timesPlayed("bpm"), beeps + 2) << "a beep every five seconds";
}

// Which row the player picks in the two sets that offer two: the talk runs the same either way.
struct Picks {
    int third, fourth;
};

class Cap5GrandpaMenus : public Cap5Grandpa, public ::testing::WithParamInterface<Picks> {};

TEST_P(Cap5GrandpaMenus, SixSetsInTurnThenHisLastWords) {
    ASSERT_NO_FATAL_FAILURE(walkUp());
    const double x = p.heroX();
    // The arrow is held for 20 frames with the talk open, and x must come out exactly the same,
    // not just nearly.
    p.holdArrow("l");
    g.advance(20);
    p.releaseArrow();
    EXPECT_DOUBLE_EQ(p.heroX(), x) << "the talk holds him still";
    ASSERT_TRUE(p.tapUntilLine(kGrandpaLastBefore)) << p.where();
    p.tapMessage();
    // One id for each set, in the order in which the menus come. The third and fourth are the
    // parameter, as those are the two sets that offer a choice.
    const int chosen[6] = {1019, 1022, GetParam().third, GetParam().fourth, 1037, 1040};
    for (int set = 0; set < 6; ++set) {
        // Showing alone is not enough: the rows are read and picked once the menu is also in phase
        // 0, or a choice could be made on a menu not yet ready.
        ASSERT_TRUE(g.runUntil([] { return personaggiConversation::showing() && personaggiConversation::phase() == 0; },
                               30 * 3))
            << "set " << set + 1 << ": " << p.where();
        std::vector<int> rows;
        for (const auto& r : personaggiConversation::rows()) rows.push_back(r.option.index);
        std::vector<int> offered{kGrandpaSets[set][0]};
        // A second entry that is not positive marks a set with a single row, so it must not be
        // expected on the screen.
        if (kGrandpaSets[set][1] > 0) offered.push_back(kGrandpaSets[set][1]);
        EXPECT_EQ(rows, offered) << "set " << set + 1;
        // Before it is saved the key reads as null, which is not a boolean. This runs ahead of
        // each choice, the sixth included, so an early save in any set is caught.
        EXPECT_FALSE(p.savedVar("nonnoFigoTalked").is_boolean()) << "not before the last set closes";
        ASSERT_NO_FATAL_FAILURE(choose(p, chosen[set]));
    }
    ASSERT_TRUE(g.runUntil([&] { return p.savedVar("nonnoFigoTalked") == true; }, 30 * 2));
    // The order matters to a player who leaves during the closing lines: with the key already
    // saved the talk stays done.
    EXPECT_NE(p.lineId(), kGrandpaAfter) << "saved before his closing lines";
    ASSERT_TRUE(p.waitForLine(kGrandpaAfter)) << p.where();
    EXPECT_EQ(p.hotspot("oldMansBed"), nullptr) << "the button has no hotspot left to act on";
    ASSERT_TRUE(p.tapUntilLine(kGrandpaLast)) << p.where();
    ASSERT_TRUE(p.dismiss(kGrandpaLast)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap5::kLockerRoom.name, 30 * 3)) << p.where();
    EXPECT_EQ(g.missingTextIds(), std::vector<int>{});
}

// Two runs cover both rows of both sets. The name is taken from the third pick alone, which is
// enough because it differs between the two cases.
INSTANTIATE_TEST_SUITE_P(Rows, Cap5GrandpaMenus, ::testing::Values(Picks{1025, 1031}, Picks{1028, 1034}),
                         [](const auto& info) { return info.param.third == 1025 ? "FirstRows" : "SecondRows"; });

TEST_F(Cap5Grandpa, LeavingDuringHisLastWordsKeepsTheTalkAndReplaysTheScene) {
    ASSERT_NO_FATAL_FAILURE(walkUp());
    ASSERT_TRUE(p.tapUntilLine(kGrandpaLastBefore)) << p.where();
    p.tapMessage();
    for (const auto& set : kGrandpaSets) {
        ASSERT_TRUE(g.runUntil([] { return personaggiConversation::showing() && personaggiConversation::phase() == 0; },
                               30 * 3));
        ASSERT_NO_FATAL_FAILURE(choose(p, set[0]));
    }
    ASSERT_TRUE(p.tapUntilLine(kGrandpaAfter + 2)) << p.where();
    // Continue after a return to the menu: the scene from its start, the key kept.
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kGrandpa));
    // The talk is kept as done, yet the scene starts over: the hero is back at x 50 and the bed
    // has its hotspot again. The saved key does not make the room skip its talk.
    EXPECT_EQ(p.savedVar("nonnoFigoTalked"), true);
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    EXPECT_NEAR(p.heroX(), 50, 1);
    EXPECT_TRUE(p.hotspot("oldMansBed"));
}

// ---- Renee's end ----------------------------------------------------------------------------------

class Cap5ReneeDead : public Chapter5Test {
protected:
    engine::DisplayObjectPtr renee() { return g.find("renee"); }
    // Counts all the pools in the room. They stay where they fell, so the tests compare with an
    // earlier count or expect three for each landing.
    int pools() { return static_cast<int>(g.findAll("bloodPool").size()); }

    // From her arrival to the moment she may be thrown.
    void toTheThrows() {
        ASSERT_NO_FATAL_FAILURE(enter(cap5::kReneeDead, cap5::kLockerRoom));
        EXPECT_EQ(p.savedVar("lastScene"), cap5::kReneeDead.name);
        ASSERT_TRUE(p.waitForLine(kReneeComes)) << p.where();
        ASSERT_TRUE(p.tapUntilLine(kKill)) << p.where();
        ASSERT_TRUE(p.dismiss(kKill)) << p.where();
        ASSERT_TRUE(p.waitForLine(kCry)) << p.where();
        ASSERT_TRUE(p.dismiss(kCry)) << p.where();
        // Two frames let the dismissal of the cry take hold before a test lays a finger on her.
        g.advance(2);
    }
    // A finger takes her where she is, carries her to (x, y) and, unless told not to, lets go.
    void carry(double x, double y, int id = 7, bool release = true) {
        const engine::Point at = harness::Game::centreOf(*renee());
        g.touch(TouchPhase::Began, at.x, at.y, id);
        // Four equal moves from where she is to the goal, the last exactly on it. One finger id
        // goes through the whole gesture; with release false she is left hanging on it, and the
        // test has to end the touch itself.
        for (int i = 1; i <= 4; ++i) g.touch(TouchPhase::Moved, at.x + (x - at.x) * i / 4, at.y + (y - at.y) * i / 4, id);
        if (release) g.touch(TouchPhase::Ended, x, y, id);
    }
    // Thrown from (x, y), she falls and lands: her three pools of blood show.
    void throwAndLand(double x, double y = 150) {
        const int before = pools();
        ASSERT_NO_FATAL_FAILURE(carry(x, y));
        ASSERT_TRUE(g.runUntil([&] { return pools() == before + 3; }, 30 * 2)) << "she lands: " << p.where();
        // The pools show at the landing, while the furniture is still turning. Without this wait
        // its rotation would be read halfway.
        g.advanceMs(250);  // the furniture done tipping
    }
    // Four throws at the far right, where nothing stands to tip.
    void fourThrows() {
        // At 60 from the right edge, 509 on the 569-wide canvas, she is clear of all the
        // furniture, which therefore keeps its place. Four throws leave the next one as the fifth,
        // the one that goes to the window.
        for (int i = 0; i < 4; ++i) ASSERT_NO_FATAL_FAILURE(throwAndLand(g.eng().contentWidth() - 60));
    }
};

TEST_F(Cap5ReneeDead, TheKillThenTwoSilentSecondsThenTheCry) {
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kReneeDead, cap5::kLockerRoom));
    EXPECT_EQ(p.savedVar("theme"), "spiders");
    ASSERT_TRUE(p.waitForLine(kReneeComes)) << p.where();
    EXPECT_NEAR(renee()->x, g.eng().centerX() + 100, 1) << "she stops at the right window";
    ASSERT_TRUE(p.tapUntilLine(kKill)) << p.where();
    EXPECT_DOUBLE_EQ(g.find("pillow")->alpha, 1);
    g.advanceMs(300);
    EXPECT_EQ(timesPlayed("fornitureFall"), 1);
    EXPECT_NEAR(g.find("pianta2")->rotation, -90, 1e-6) << "the plant goes over at the kill";
    ASSERT_TRUE(p.dismiss(kKill)) << p.where();
    // Half of the two silent seconds has gone by when the tap comes, so a tap that hurried the cry
    // along would show here.
    g.advanceMs(1000);
    p.tapMessage();
    EXPECT_EQ(p.lineId(), 0) << "the board stays empty and taps do nothing";
    ASSERT_TRUE(p.waitForLine(kCry)) << p.where();
    ASSERT_TRUE(p.dismiss(kCry)) << p.where();
    g.advance(2);
    EXPECT_FALSE(g.find("pillow")->isVisible);
    const int woosh = timesPlayed("singleWoosh");
    ASSERT_NO_FATAL_FAILURE(carry(300, 150, 7, false));
    EXPECT_NEAR(renee()->x, 300, 1e-6) << "she follows the finger";
    EXPECT_NEAR(renee()->y, 150, 1e-6);
    EXPECT_DOUBLE_EQ(renee()->rotation, -15);
    // Four moves have been made and still just one sound: it belongs to the taking up, not to each
    // step of the finger.
    EXPECT_EQ(timesPlayed("singleWoosh"), woosh + 1);
    // The finger goes down to 300 and she stays at 150. The touch then ends at 150 again, so the
    // throw starts from where she hangs.
    g.touch(TouchPhase::Moved, 300, 300, 7);
    EXPECT_NEAR(renee()->y, 150, 1e-6) << "never lower than where she stands";
    g.touch(TouchPhase::Ended, 300, 150, 7);
    ASSERT_TRUE(p.waitForLine(kFirstThrow)) << p.where();
}

TEST_F(Cap5ReneeDead, AFallLastsTwiceItsHeight) {
    ASSERT_NO_FATAL_FAILURE(toTheThrows());
    const double floor = g.eng().centerY() + 100;
    // The floor is at 260, so 160 above it is a release at y 100 and 60 above it one at y 200; at
    // two milliseconds a unit they fall for 320 and 120 ms.
    const struct {
        double above, ms;
    } cases[] = {{160, 320}, {60, 120}};
    for (const auto& c : cases) {
        const int before = pools();
        ASSERT_NO_FATAL_FAILURE(carry(500, floor - c.above));
        // The landing is bracketed by 40 ms on each side: at 280 ms no pool yet, at 360 ms all
        // three. The gap leaves room for the length of a frame.
        g.advanceMs(c.ms - 40);
        EXPECT_EQ(pools(), before) << c.above << " above the floor: still falling";
        g.advanceMs(80);
        EXPECT_EQ(pools(), before + 3) << c.above << " above the floor: landed";
        g.advanceMs(250);
    }
}

// A burst of touches: the same finger's end and cancel, a second finger, taps while she falls or
// flies. Each throw counts once, and the fifth leaves the room once.
TEST_F(Cap5ReneeDead, EveryThrowCountsOnceWhateverTheFingersDo) {
    Witness seen(g);
    ASSERT_NO_FATAL_FAILURE(toTheThrows());
    for (int n = 1; n <= 5; ++n) {
        // High up, so that the taps below all come while she is in the air.
        ASSERT_NO_FATAL_FAILURE(carry(n == 5 ? 20 : 500, 20, 7, false));
        const engine::Point held = harness::Game::centreOf(*renee());
        // The second finger comes down and up while finger 7 holds her. It must neither take her
        // over nor count as a throw when it ends.
        g.touch(TouchPhase::Began, held.x, held.y, 8);  // a second finger on her meanwhile
        g.touch(TouchPhase::Ended, held.x, held.y, 8);
        g.touch(TouchPhase::Ended, held.x, held.y, 7);
        // The same finger is cancelled after its end. If both were taken as letting go, one
        // gesture would count twice and the line below would be one too far.
        g.touch(TouchPhase::Cancelled, held.x, held.y, 7);
        for (int t = 0; t < 3; ++t) {  // taps on her while she falls or flies
            // She is on the move, so her centre is read again before each tap; a point read once
            // would soon miss her.
            const engine::Point at = harness::Game::centreOf(*renee());
            g.tap(at.x, at.y, 9);
            g.touch(TouchPhase::Cancelled, at.x, at.y, 9);
        }
        // The throws have consecutive lines: the first gives 1059 and the fifth 1063.
        ASSERT_TRUE(g.runUntil([&] { return p.lineId() == kFirstThrow - 1 + n; }, 30)) << "throw " << n << ": " << p.where();
        // The fifth throw ends at the window and not on the floor, so no pools are waited for.
        if (n < 5) {
            ASSERT_TRUE(g.runUntil([&] { return pools() == 3 * n; }, 30 * 2)) << "throw " << n;
        }
        g.advanceMs(250);
    }
    ASSERT_TRUE(p.waitForScene(cap5::kInnerGarden.name, 30 * 4)) << p.where();
    // A second departure set off by the extra touches would arrive late. The 1500 ms give it time
    // to show up as a second entry to the garden.
    g.advanceMs(1500);
    EXPECT_EQ(seen.entries(cap5::kInnerGarden.name), 1);
    EXPECT_EQ(g.currentScene(), cap5::kInnerGarden.name);
    EXPECT_FALSE(seen.saw(kLockerDoorLater)) << "no sixth throw";
    std::vector<int> throws;
    for (int id : seen.lines)
        if (id >= kFirstThrow && id <= kLockerDoorLater) throws.push_back(id);
    EXPECT_EQ(throws, (std::vector<int>{1059, 1060, 1061, 1062, 1063}));
}

// Where she lands decides what goes over: within a piece's own width and height of it.
struct Landing {
    const char* name;
    double x;
    // Pieces not named here must keep the rotation they had before the throw. The chairs share one
    // name, so it stands once for each chair that tips.
    std::vector<std::pair<const char*, double>> tipped;  // picture, rotation after the landing
};

class Cap5ReneeLands : public Cap5ReneeDead, public ::testing::WithParamInterface<Landing> {};

TEST_P(Cap5ReneeLands, TheFurnitureSheLandsOnGoesOver) {
    ASSERT_NO_FATAL_FAILURE(toTheThrows());
    const double cx = g.eng().centerX();
    // A negative x becomes the centre plus x plus one: -51 gives 284.5 - 50, which is 234.5, where
    // the tipped plant lies. That is also within 80 of the cabinet, so both go over.
    const double x = GetParam().x < 0 ? cx + GetParam().x + 1 : GetParam().x;
    const int smashes = timesPlayed("doorSmash");
    ASSERT_NO_FATAL_FAILURE(throwAndLand(x));
    EXPECT_EQ(timesPlayed("doorSmash"), smashes + 1);
    std::map<std::string, double> expected = {{"pianta2", -90}};  // tipped at the kill
    // The landing's own entry replaces the starting one: a plant hit again goes from -90 to 90,
    // and with no entry it stays at -90.
    for (const auto& [name, rotation] : GetParam().tipped) expected[name] = rotation;
    for (const char* name : {"mobilioOspizio", "pianta2", "armadio2"})
        EXPECT_NEAR(g.find(name)->rotation, expected.count(name) ? expected[name] : 0, 1e-6) << name;
    auto chairs = g.findAll("sedia2");
    ASSERT_EQ(chairs.size(), 2u);
    double tippedChairs = 0;
    // The chairs cannot be told apart by name, so their turns are added up without sign: 0 for
    // none, 90 for one, 180 for both. At x 160 the second chair is a full width of 40 away and
    // stays up; at 140 each is 20 away and both tip.
    for (const auto& chair : chairs) tippedChairs += std::abs(chair->rotation);
    double expectedChairs = 0;
    for (const auto& [name, rotation] : GetParam().tipped)
        if (std::string(name) == "sedia2") expectedChairs += std::abs(rotation);
    EXPECT_NEAR(tippedChairs, expectedChairs, 1e-6) << "the chairs";
    EXPECT_LT(renee()->yScale, 0) << "she lies flipped";
}

// Canvas 569 x 320: the cabinet at the centre (80 wide), its plant tipped 50 to the left of it, the
// chairs at 160 and 120 (40 wide), the wardrobe at 50 (80 wide). A negative x counts from the centre.
INSTANTIATE_TEST_SUITE_P(
    Where, Cap5ReneeLands,
    ::testing::Values(Landing{"OnTheFarRight", 520, {}}, Landing{"OnTheFirstChairOnly", 160, {{"sedia2", -90}}},
                      Landing{"BetweenTheChairs", 140, {{"sedia2", -90}, {"sedia2", -90}}},
                      Landing{"OnTheWardrobe", 50, {{"armadio2", -90}}},
                      Landing{"OnTheCabinet", 300, {{"mobilioOspizio", -90}}},
                      Landing{"OnTheFallenPlant", -51, {{"pianta2", 90}, {"mobilioOspizio", -90}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Cap5ReneeDead, FurnitureHitTwiceTipsBackTheOtherWay) {
    ASSERT_NO_FATAL_FAILURE(toTheThrows());
    auto wardrobe = g.find("armadio2");
    const double x0 = wardrobe->x;
    ASSERT_NO_FATAL_FAILURE(throwAndLand(50));
    EXPECT_NEAR(wardrobe->rotation, -90, 1e-6);
    EXPECT_NEAR(wardrobe->x, x0 - 50, 1e-6);
    // With the floor at 260 this comes to 260 - 40 + 10 = 230: lying on its side, the piece rests
    // on half of its 80 width.
    EXPECT_NEAR(wardrobe->y, g.eng().centerY() + 100 - 80 / 2.0 + 10, 1e-6) << "on the floor, by its spread";
    // Aimed at the wardrobe's new place, 50 further left than at the start. The second hit turns
    // it right over to the other side and brings its x back to x0.
    ASSERT_NO_FATAL_FAILURE(throwAndLand(wardrobe->x + 1));
    EXPECT_NEAR(wardrobe->rotation, 90, 1e-6);
    EXPECT_NEAR(wardrobe->x, x0, 1e-6);
}

// The fifth throw flies to the right window at one unit a millisecond.
struct Flight {
    const char* name;
    // Negative is to the left of the window. Its size is also the flight time in milliseconds, so
    // -300 needs 300 ms and 0 none.
    double fromWindow;  // where she is let go, from the right window's x
};

class Cap5ReneeFlies : public Cap5ReneeDead, public ::testing::WithParamInterface<Flight> {};

TEST_P(Cap5ReneeFlies, TheFifthThrowGoesThroughTheWindow) {
    ASSERT_NO_FATAL_FAILURE(toTheThrows());
    ASSERT_NO_FATAL_FAILURE(fourThrows());
    // find gives a plain display object; the cast is needed to read which sequence the window
    // plays.
    auto window = std::dynamic_pointer_cast<engine::SpriteObject>(g.find("rightWindow"));
    ASSERT_TRUE(window);
    const double d = GetParam().fromWindow;
    ASSERT_NO_FATAL_FAILURE(carry(window->x + d, 120, 7, false));
    // Holding her at the window is not enough: the key may be saved only after she has been let go
    // and has arrived.
    EXPECT_FALSE(p.savedVar("reinaDied").is_boolean());
    g.touch(TouchPhase::Ended, window->x + d, 120, 7);
    // Let go at the window there is no flight to look into, and the wait would be negative.
    // Otherwise she is checked 60 ms before arrival, at 240 ms for -300, and the six frames below
    // then cover the rest.
    if (d != 0) {
        g.advanceMs(std::abs(d) - 60);
        EXPECT_FALSE(p.savedVar("reinaDied").is_boolean()) << "still flying";
    }
    ASSERT_TRUE(g.runUntil([&] { return p.savedVar("reinaDied") == true; }, 6)) << "at the window";
    EXPECT_EQ(window->sequence(), "crash");
    EXPECT_EQ(timesPlayed("windowCrash"), 1);
    EXPECT_DOUBLE_EQ(renee()->fill.g, 1);
    EXPECT_DOUBLE_EQ(renee()->fill.b, 1) << "the blink is over";
    g.advanceMs(300);
    EXPECT_DOUBLE_EQ(renee()->alpha, 0);
    ASSERT_TRUE(p.waitForScene(cap5::kInnerGarden.name, 30 * 2)) << p.where();
    // The visible hole shows that the garden found reinaDied saved, which is why the key has to be
    // written before the room is left.
    EXPECT_TRUE(g.find("dugHole")->isVisible) << "the garden plays its end";
}

INSTANTIATE_TEST_SUITE_P(From, Cap5ReneeFlies,
                         ::testing::Values(Flight{"AtTheWindow", 0}, Flight{"FarLeft", -300}, Flight{"Right", 120}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
