// The basement's cage game: which walker a button catches, when a cage drops and holds him, the
// fifth button out of the walkers' reach, and the end when all five are down. And the key on the
// fifth button in Junior's turn.
#include "tests/menus/menu_test_util.h"

#include <vector>

#include "extras/cap0/cap0.h"
#include "extras/cap0/cap0_cages.h"
#include "play/fields.h"
#include "tests/extras/cap0/cap0_steps.h"

using nlohmann::json;
using namespace menutest;
using namespace cap0::lines;
namespace cages = cap0::cages;

namespace {

// The order carries meaning: CageCase refers to walkers by their index here, and when two stand on
// one button the one earlier in this order is caught.
const char* const kWalkers[] = {"tony", "tommy", "timmy", "child"};

// One arrangement of the walkers and the state expected after it. Buttons and cages count from 0
// here, while the scene's objects are named cage1 to cage5.
struct CageCase {
    const char* what;
    // Where each walker (Tony, Tommy, Timmy, the boy) is put, as an offset from a button (index, dx);
    // index -1 leaves him where he landed.
    std::vector<std::pair<int, double>> at;
    std::vector<int> down;      // the cages down afterwards (Junior's, the fifth, always is)
    std::vector<int> heldWho;   // the walkers held, by index
    // Whether the line kCagesUp must be showing, which is so only when all five cages are down.
    bool ends;
};

void PrintTo(const CageCase& c, std::ostream* os) { *os << c.what; }

// The first two rows fix the edge of the catch: an offset of 19 catches and 20 does not. Rows with
// index -1 rely on the walkers' landing places being clear of every button, or more cages would
// fall than are listed.
const CageCase kCases[] = {
    {"a walker within 19 of a button is caught", {{2, 19}, {-1, 0}, {-1, 0}, {-1, 0}}, {2, 4}, {0}, false},
    {"20 away is not close enough", {{2, 20}, {-1, 0}, {-1, 0}, {-1, 0}}, {4}, {}, false},
    {"of two on one button only the first in the list", {{1, 5}, {1, -5}, {-1, 0}, {-1, 0}}, {1, 4}, {0}, false},
    {"the boy is last in the list", {{-1, 0}, {-1, 0}, {0, 3}, {0, -3}}, {0, 4}, {2}, false},
    {"four on four buttons end it", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, {0, 1, 2, 3, 4}, {0, 1, 2, 3}, true},
};

// Brings the basement to the moment the cage game becomes playable. The record holds "Timmy" while
// the step parameter says "Tutti", just as when the scene is reached from his storeroom. If this
// SetUp fails fatally, gtest skips the test body, so the tests can use p without checking it.
class TheFourTogether : public MenuTest {
protected:
    void SetUp() override {
        boot();
        for (const char* s : {"extra_cap0_intro"}) standIn(s);
        enterMenu();
        p = std::make_unique<harness::Player>(*game);
        ASSERT_NO_FATAL_FAILURE(cap0steps::openOnTheEpisodeRecord(*game, cap0::kBasement.name, "Timmy", "Tutti"));
        ASSERT_NO_FATAL_FAILURE(cap0steps::playRun(*p, kTogether, kTogetherLast));
        ASSERT_TRUE(p->waitUntilWalking()) << p->where();
    }
    // A raised cage has y 0 and anything greater counts as down, so a cage still falling does too.
    // Index 4 reads cage5.
    bool isDown(int i) { return game->find("cage" + std::to_string(i + 1))->y > 0; }
    std::unique_ptr<harness::Player> p;
};

class CageGame : public TheFourTogether, public ::testing::WithParamInterface<CageCase> {};

TEST_P(CageGame, TheButtonsCatchByTheRule) {
    const CageCase& c = GetParam();
    const double w = engine::contentWidth();
    // Walkers are put in place by setting x directly, so nobody crosses another button on the way
    // and sets off a cage the case does not list.
    for (int i = 0; i < 4; ++i)
        if (c.at[i].first >= 0) game->find(kWalkers[i])->x = cages::buttonX(c.at[i].first, w) + c.at[i].second;
    // Time for the catch and the slide. A walker put at buttonX(2) + 19 must by then stand exactly
    // on buttonX(2).
    game->advanceMs(400);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const bool expected = std::find(c.down.begin(), c.down.end(), i) != c.down.end();
        EXPECT_EQ(isDown(i), expected);
    }
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(kWalkers[i]);
        auto who = game->find(kWalkers[i]);
        const bool held = std::find(c.heldWho.begin(), c.heldWho.end(), i) != c.heldWho.end();
        // Checked for all four, so a walker who shares a button with the caught one must still be
        // free to walk.
        EXPECT_EQ(play::flag(who, "walkingDisabled"), held);
        if (held) {
            EXPECT_DOUBLE_EQ(who->x, cages::buttonX(c.at[i].first, w)) << "slid under the cage";
        }
    }
    // An equality, so the line must also be absent in the cases that do not end the game.
    EXPECT_EQ(p->lineId() == kCagesUp, c.ends);
    if (c.ends) {
        // The cages go back up by themselves, with no tap on the line.
        game->advanceMs(3100);
        for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(game->find("cage" + std::to_string(i + 1))->y, 0) << "all five rise";
    }
}

INSTANTIATE_TEST_SUITE_P(Rule, CageGame, ::testing::ValuesIn(kCases));

// Walks all four right with one held arrow. Two are caught on the way, and the other two must pass
// those fallen cages without being held and stop at the limit.
TEST_F(TheFourTogether, TheWalkersStopShortOfTheFifthButtonAndAFallenCageHoldsNobodyMore) {
    const double w = engine::contentWidth();
    p->holdArrow("r");
    game->advance(30 * 6);
    p->releaseArrow();
    EXPECT_TRUE(isDown(2));
    EXPECT_TRUE(isDown(3));
    EXPECT_FALSE(isDown(0));
    EXPECT_FALSE(isDown(1));
    // Tony and the boy walked over the two fallen cages' buttons and on to the limit.
    for (const char* who : {"tony", "child"}) {
        SCOPED_TRACE(who);
        // The pair of checks allows a stop up to 3 short of the limit, but beyond it only a
        // rounding margin of 0.001.
        EXPECT_NEAR(game->find(who)->x, cages::walkersRightLimit(w), 3);
        EXPECT_LT(game->find(who)->x, cages::walkersRightLimit(w) + 0.001);
        EXPECT_FALSE(play::flag(game->find(who), "walkingDisabled"));
    }
    // Holds the geometry to the rule: even at the limit a walker is at least kPressDistance from
    // the fifth button, too far to press it.
    EXPECT_GE(cages::buttonX(4, w) - cages::walkersRightLimit(w), cages::kPressDistance);
    EXPECT_NE(p->lineId(), kCagesUp);
}

class JuniorsTurn : public MenuTest {};

TEST_F(JuniorsTurn, TheKeyLiesOnTheFifthButtonAndItsCageTakesHim) {
    boot();
    standIn("extra_cap0_intro");
    enterMenu();
    harness::Player p(*game);
    ASSERT_NO_FATAL_FAILURE(cap0steps::openOnTheEpisodeRecord(*game, cap0::kBasement.name, "Junior"));
    ASSERT_TRUE(p.waitForLine(kSlam, 30 * 5)) << p.where();
    // Unlike in the four's game, where the fifth cage is down from the start, here it has yet to
    // fall.
    EXPECT_FALSE(game->find("cage5")->y > 0) << "every cage is up when Junior comes in";
    ASSERT_NO_FATAL_FAILURE(cap0steps::playRun(p, kCellarFirst, kCellarSecond));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    const double w = engine::contentWidth();
    // Empties the record of sounds, so that a rockDrag found below can only come from the walk
    // onto the button.
    clearSounds();
    ASSERT_TRUE(p.walkTo(cages::buttonX(4, w))) << p.where();
    bool dragged = false;
    for (const auto& r : engine::recordingAudio()->records())
        if (r.op == "play" && r.sound == "sound/rockDrag.wav" && r.channel == 15) dragged = true;
    EXPECT_TRUE(dragged) << "the fifth button grinds down under him";
    // Standing on the button grinds it down but drops nothing; the cage falls only after the
    // action button is pressed on the key.
    EXPECT_FALSE(game->find("cage5")->y > 0) << "no cage game in his turn: only the key's trap";
    p.pressAction();
    ASSERT_TRUE(p.waitForLine(kCaughtClang)) << p.where();
    game->advanceMs(400);
    // The fallen cage comes to rest at the centre height, a stricter check than y above 0.
    EXPECT_DOUBLE_EQ(game->find("cage5")->y, engine::centerY());
    EXPECT_FALSE(game->find("key")) << "the key is gone into his hand";
}

}  // namespace
