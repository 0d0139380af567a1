// The room of the busts: where the busts start, what a placement leaves on the buttons (a table of
// moves), a bust refused by a taken button, the solution 500 ms after the fourth bust, and a room
// that forgets a spoiled puzzle once left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chapters/cap6/cap6.h"
#include "chapters/cap6/cap6_villaStanzaStatue.h"
#include "engine/audio.h"
#include "engine/audio_recording.h"
#include "engine/engine.h"
#include "play/room.h"
#include "tests/chapters/cap6/cap6_steps.h"

namespace {

using namespace cap6::lines;
using Room = cap6::BustsRoom;

// Each value serves both as a bust and as the button of the same colour, so a bust is at home
// where the two are equal. N means no bust.
constexpr int R = Room::kRed, G = Room::kGreen, Y = Room::kYellow, S = Room::kGrey, N = Room::kNone;

class Cap6Busts : public cap6steps::Chapter6Test {
protected:
    Room* room() { return play::currentRoomAs<Room>(); }
    void inTheRoom() {
        ASSERT_NO_FATAL_FAILURE(enter(cap6::kBustsRoom, cap6::kHall));
        ASSERT_TRUE(p.waitUntilWalking()) << p.where();
        ASSERT_TRUE(room());
    }
    // The buttons stand at fifths of the width: index 0 is one fifth in and index 3 is four fifths
    // in.
    double buttonX(int colour) const { return (colour + 1) * engine::contentWidth() / 5; }
    // Picks the bust of that colour up where it stands, and walks it to the button.
    void move(int bust, int button) {
        ASSERT_TRUE(p.look(room()->bust(bust)->x)) << "picking up " << Room::kColourNames[bust] << ": " << p.where();
        ASSERT_EQ(room()->carried(), bust);
        ASSERT_TRUE(p.look(buttonX(button))) << "to the " << Room::kColourNames[button] << " button: " << p.where();
    }
    // The order is red, green, yellow, grey, the same as in the tables below.
    std::vector<int> placement() {
        return {room()->bustOn(R), room()->bustOn(G), room()->bustOn(Y), room()->bustOn(S)};
    }
};

TEST_F(Cap6Busts, TheyStartOnTheWrongButtons) {
    ASSERT_NO_FATAL_FAILURE(inTheRoom());
    // Green stands on red's button, grey on green's and red on yellow's, while grey's is empty.
    // That one gap is what the first move of a solution must use.
    EXPECT_EQ(placement(), (std::vector<int>{G, S, R, N}));
    EXPECT_DOUBLE_EQ(room()->bust(Y)->x, engine::contentWidth() - 50) << "the yellow one stands by the wall";
    EXPECT_TRUE(room()->handsFree());
    for (int c : {R, G, Y, S}) EXPECT_TRUE(room()->buttonSpot(c)->disabled) << "buttons wait for a bust";
}

struct Moves {
    const char* what;
    std::vector<std::pair<int, int>> moves;  // bust, button
    std::vector<int> after;                  // the bust on the red, green, yellow, grey buttons
    bool solved;
};

void PrintTo(const Moves& c, std::ostream* os) { *os << c.what; }

class Cap6BustsPlaced : public Cap6Busts, public ::testing::WithParamInterface<Moves> {};

TEST_P(Cap6BustsPlaced, LeaveTheButtonsAsTheTableSays) {
    const Moves& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(inTheRoom());
    for (const auto& [bust, button] : c.moves) ASSERT_NO_FATAL_FAILURE(move(bust, button));
    EXPECT_EQ(placement(), c.after);
    // The two waits fall on either side of the 500 ms: nothing may be solved at 400, and a solved
    // puzzle must show by 600.
    g.advanceMs(400);
    EXPECT_FALSE(room()->solved()) << "not before 500 ms";
    g.advanceMs(200);
    EXPECT_EQ(room()->solved(), c.solved);
    // A variable never saved is null, which does not equal true, so unsolved cases need no check
    // of their own.
    EXPECT_EQ(p.savedVar("coloredStatues") == true, c.solved);
    if (c.solved) {
        ASSERT_TRUE(p.waitForLine(kBustsOpen)) << p.where();
    } else {
        EXPECT_TRUE(room()->handsFree());
    }
}

// The descriptions become test names, so they may hold only letters and digits. In the fewest
// moves each bust frees the next one's button: grey leaves green's, green leaves red's, red leaves
// yellow's, and yellow comes last. The longer way puts red on grey's button first, and it too ends
// with yellow.
INSTANTIATE_TEST_SUITE_P(
    Placements, Cap6BustsPlaced,
    ::testing::Values(
        Moves{"GreyOntoItsOwn", {{S, S}}, {G, N, R, S}, false},
        Moves{"YellowFirstOntoGreySpoilsIt", {{Y, S}}, {G, S, R, Y}, false},
        Moves{"BackWhereItWas", {{G, S}, {G, R}}, {G, S, R, N}, false},
        Moves{"TheFewestMoves", {{S, S}, {G, G}, {R, R}, {Y, Y}}, {R, G, Y, S}, true},
        Moves{"ALongerWay", {{R, S}, {G, Y}, {S, R}, {G, G}, {R, Y}, {S, S}, {R, R}, {Y, Y}}, {R, G, Y, S}, true}),
    [](const ::testing::TestParamInfo<Moves>& info) { return std::string(info.param.what); });

TEST_F(Cap6Busts, ATakenButtonRefusesTheBustAndItStaysInHisArms) {
    ASSERT_NO_FATAL_FAILURE(inTheRoom());
    ASSERT_TRUE(p.look(room()->bust(Y)->x)) << p.where();
    // Red's button has held the green bust from the start, so it is taken.
    ASSERT_TRUE(p.look(buttonX(R), kButtonTaken)) << p.where();
    ASSERT_TRUE(p.dismiss(kButtonTaken)) << p.where();
    EXPECT_EQ(room()->carried(), Y);
    EXPECT_EQ(room()->bustOn(R), G);
    EXPECT_NE(room()->bust(Y)->rotation, 0) << "still tilted in his arms";
}

TEST_F(Cap6Busts, LeavingTheRoomPutsASpoiledPuzzleBack) {
    ASSERT_NO_FATAL_FAILURE(inTheRoom());
    // All four buttons are now taken, yet no bust is on its own, so the puzzle is full but not
    // solved.
    ASSERT_NO_FATAL_FAILURE(move(Y, S));
    EXPECT_EQ(placement(), (std::vector<int>{G, S, R, Y}));
    ASSERT_TRUE(p.look(30)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap6::kHall)) << p.where();
    ASSERT_NO_FATAL_FAILURE(inTheRoom());
    EXPECT_EQ(placement(), (std::vector<int>{G, S, R, N}));
}

TEST_F(Cap6Busts, TheSolvedRoomKeepsWhatIsNotTakenYet) {
    // One of the things in the room is marked as taken, and the doll is not, so the doll must
    // still be found.
    ASSERT_NO_FATAL_FAILURE(enter(cap6::kBustsRoom, cap6::kHall, {{"coloredStatues", true}, {"pinguinoTaken", true}}));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    EXPECT_EQ(g.findAll("redBust").size(), 0u) << "no puzzle any more";
    const double u = engine::contentWidth() / 5;
    ASSERT_TRUE(p.look(2 * u, kDollFound)) << p.where();
    ASSERT_TRUE(p.dismiss(kDollFound)) << p.where();
    EXPECT_EQ(p.savedVar("bambola1Taken"), true);
}

}  // namespace

namespace {

// The scraping follows the arrows while a bust is in his arms, and only then.
TEST_F(Cap6Busts, TheScrapingSoundsOnlyWhileAnArrowIsHeldWithABust) {
    auto& audio = g.eng().audio();
    // The audio channel that the checks below listen to.
    constexpr int kScrape = 31;
    // The walk with empty hands comes first, before a bust has been lifted and could have started
    // the sound.
    ASSERT_NO_FATAL_FAILURE(inTheRoom());
    p.holdArrow("r");
    g.advance(5);
    p.releaseArrow();
    EXPECT_EQ(engine::recordingAudio()->playingOn(kScrape), "") << "empty hands, no scraping";
    ASSERT_TRUE(p.look(room()->bust(S)->x)) << p.where();
    p.holdArrow("l");
    g.advance(5);
    EXPECT_EQ(engine::recordingAudio()->playingOn(kScrape), "sound/movingStatue.wav");
    EXPECT_FALSE(audio.isPaused(kScrape));
    p.releaseArrow();
    // The sound follows the arrow from frame to frame, so one frame must pass before the pause
    // shows.
    g.advance();
    EXPECT_TRUE(audio.isPaused(kScrape)) << "silent once the arrow is let go";
    // Grey's own button is empty at the start, so the bust is set down and his hands are free for
    // the last walk.
    ASSERT_TRUE(p.look(buttonX(S))) << p.where();
    EXPECT_TRUE(audio.isPaused(kScrape));
    p.holdArrow("l");
    g.advance(5);
    p.releaseArrow();
    EXPECT_TRUE(audio.isPaused(kScrape)) << "set down: no scraping";
}

}  // namespace
