// The park "cap3_istitutoParco": the entrances, the ball and the willow, the muddy shoes' prints
// as far as the pond that washes them, the ripples, and the well that the scarves make a way down
// (and that leads nowhere once the money is out).
#include <gtest/gtest.h>

#include <vector>

#include "chapters/cap3/cap3.h"
#include "play/fields.h"
#include "play/inventario.h"
#include "play/storyboard.h"
#include "shell/util_saved.h"
#include "shell/util_weather.h"
#include "tests/chapters/cap3/cap3_steps.h"

namespace {

using nlohmann::json;
using namespace cap3::lines;

// Puts the hero in the park with chosen saved flags and pocket items, moves him with the player p,
// and checks where he stands, what is stored and what sounds. Two chains of state run through the
// tests: hasDirtyShoes, which turns the prints on until the pond clears it, and sciarpeUsed with
// soldiTaken, which decide whether the well is a thing to look at, a way down or finished.
// Distances near the pond are measured from the right edge, so they hold for whatever width the
// canvas has.
class ParkTest : public cap3steps::Chapter3Test {
protected:
    void SetUp() override { cap3steps::standInForTheNextRooms(g); }
    double W() const { return engine::contentWidth(); }
    double cx() const { return engine::centerX(); }
    // The items go into the pockets before the room is entered, so the room starts with them
    // there. It returns once he can walk.
    void enterPark(const std::string& from, const json& vars = json::object(), const std::vector<play::Item>& items = {}) {
        for (const auto& item : items) inventario::addItem(item.record(), true);
        ASSERT_NO_FATAL_FAILURE(enter(cap3::kPark, from, vars));
        ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    }
    size_t prints() { return g.findAll("mudPrint").size(); }
};

// ---- Entrances ----------------------------------------------------------------------------------

struct ParkEntry {
    const char* label;
    const char* from;
    double startX, endX;
    bool facesRight;
};
// GoogleTest finds this by argument-dependent lookup and prints the label in failure messages
// instead of the struct's bytes.
void PrintTo(const ParkEntry& e, std::ostream* os) { *os << e.label; }

class ParkEntrances : public ParkTest, public ::testing::WithParamInterface<ParkEntry> {};

TEST_P(ParkEntrances, WalkInByTheSceneLeft) {
    const ParkEntry& e = GetParam();
    ASSERT_NO_FATAL_FAILURE(enter(cap3::kPark, e.from));
    const double cxW = cx(), w = W();
    // Turns a table value into a canvas position: 220 stays 220, -30 would be W - 30, and -10050
    // becomes the centre minus 50. The test against -9000 has to come first, because those values
    // are negative too and would otherwise be taken from the right edge.
    auto at = [&](double v) { return v < -9000 ? cxW + (v + 10000) : v < 0 ? w + v : v; };
    // The start has a margin of 3.5 units; the end, read after 1700 ms, has to be exact.
    EXPECT_NEAR(p.heroX(), at(e.startX), 3.5);
    g.advanceMs(1700);
    EXPECT_DOUBLE_EQ(p.heroX(), at(e.endX));
    EXPECT_EQ(play::text(p.hero(), "dir"), e.facesRight ? "r" : "l");
    EXPECT_EQ(p.savedVar("theme"), "amb_grilli");
    EXPECT_EQ(cap3steps::soundingOn(cap3steps::kAmbienceChannel), "sound/mice.wav");
}

// x values: plain, negative = from the right edge, below -9000 = from the centre (v + 10000).
INSTANTIATE_TEST_SUITE_P(Park, ParkEntrances,
                         ::testing::Values(ParkEntry{"fromTheCourtyard", "cap3_istitutoGiardino", 0, 50, true},
                                           ParkEntry{"fromTheShed", "cap3_istitutoCasa", -10000, -10050, false},
                                           ParkEntry{"upFromTheWell", "cap3_istitutoPozzo", 220, 220, true},
                                           ParkEntry{"resumed", "", 220, 220, true}),
                         [](const ::testing::TestParamInfo<ParkEntry>& info) { return std::string(info.param.label); });

TEST_F(ParkTest, UpFromTheWellTheDetectiveLandsOnTheGrass) {
    ASSERT_NO_FATAL_FAILURE(enterPark(cap3::kWell, json{{"sciarpeUsed", true}, {"soldiTaken", true}}));
    // Comparing the whole list checks two things at once: the sound was played a single time, and
    // on the effect channel.
    EXPECT_EQ(cap3steps::channelsOf("landingOut"), std::vector<int>{cap3steps::kEffectChannel});
}

// ---- The ball, the willow ------------------------------------------------------------------------

TEST_F(ParkTest, TheBallIsTakenOnceAndTheWillowGetsADrum) {
    ASSERT_NO_FATAL_FAILURE(enterPark(cap3::kCourtyard));
    ASSERT_TRUE(p.look(100, kBall)) << p.where();
    ASSERT_TRUE(p.dismiss(kBall)) << p.where();
    EXPECT_EQ(p.inventoryNames(), std::vector<std::string>{"palla"});
    EXPECT_EQ(p.savedVar("pallaTaken"), true);
    EXPECT_EQ(g.find("ball"), nullptr);
    ASSERT_TRUE(p.look(50, kWillow)) << p.where();
    ASSERT_TRUE(p.dismiss(kWillow)) << p.where();
    EXPECT_EQ(cap3steps::channelsOf("badumtish"), std::vector<int>{cap3steps::kEffectChannel});
    // The room is removed and entered again with no flags passed, so the ball stays away only
    // through what the first visit stored.
    g.eng().scenes().removeScene(cap3::kPark);
    ASSERT_NO_FATAL_FAILURE(enterPark(cap3::kCourtyard));
    EXPECT_EQ(g.find("ball"), nullptr) << "gone on the next visit too";
}

// ---- Shoes, prints, the pond ------------------------------------------------------------------

TEST_F(ParkTest, MuddyShoesLeavePrintsAsFarAsThePondWhichWashesThem) {
    ASSERT_NO_FATAL_FAILURE(enterPark(cap3::kCourtyard, json{{"hasDirtyShoes", true}}));
    EXPECT_TRUE(util::isPerformingPrints());
    // Stops 20 short of W - 180, where the pond washes the shoes, so the prints are counted while
    // the shoes are still muddy.
    ASSERT_TRUE(p.walkTo(W() - 200));
    const size_t laid = prints();
    EXPECT_GE(laid, 5u);
    EXPECT_EQ(p.savedVar("hasDirtyShoes"), true);
    ASSERT_TRUE(p.walkUntilLine("r", kCleanShoes, 30 * 5)) << p.where();
    EXPECT_EQ(p.savedVar("hasDirtyShoes"), false);
    EXPECT_EQ(cap3steps::channelsOf("mudClean"), std::vector<int>{cap3steps::kEffectChannel});
    // At least as many, not equal: he may lay more between W - 200 and the water. The count is
    // taken afresh below for the walk back.
    EXPECT_GE(prints(), laid) << "the prints laid stay";
    const size_t after = prints();
    ASSERT_TRUE(p.dismiss(kCleanShoes)) << p.where();
    ASSERT_TRUE(p.walkTo(60));
    EXPECT_EQ(prints(), after) << "clean shoes lay no more";
}

TEST_F(ParkTest, TheShoesAreCleanAtThePondsEdgeAndTheLineComesASecondLater) {
    ASSERT_NO_FATAL_FAILURE(enterPark(cap3::kCourtyard, json{{"hasDirtyShoes", true}}));
    p.holdArrow("r");
    // Checked frame by frame, so the run ends on the first frame with clean shoes. His position
    // then has to lie within the 5 units from W - 180, which leaves room for one step past the
    // edge.
    ASSERT_TRUE(g.runUntil([&] { return p.savedVar("hasDirtyShoes") == false; }, 30 * 10));
    p.releaseArrow();
    EXPECT_GE(p.heroX(), W() - 180);
    EXPECT_LT(p.heroX(), W() - 175);
    EXPECT_TRUE(play::flag(p.hero(), "walking"));
    EXPECT_FALSE(storyboard::tapEnabled());
    g.advanceMs(900);
    EXPECT_FALSE(storyboard::tapEnabled());
    // Nothing is up after 900 ms, and 6 more frames at 30 a second add 200 ms. The line therefore
    // has to come between about 900 and 1100 ms after the washing.
    ASSERT_TRUE(g.runUntil([] { return storyboard::tapEnabled() && storyboard::currentId() == kCleanShoes; }, 6))
        << p.where();
    EXPECT_FALSE(play::flag(p.hero(), "walking"));
    ASSERT_TRUE(p.dismiss(kCleanShoes)) << p.where();
}

TEST_F(ParkTest, CleanShoesLeaveNoPrints) {
    ASSERT_NO_FATAL_FAILURE(enterPark(cap3::kCourtyard));
    // Well past W - 180, where muddy shoes would be washed, so the missing line is due to the
    // clean shoes and not to the distance.
    ASSERT_TRUE(p.walkTo(W() - 140, 4));
    g.advanceMs(1000);
    EXPECT_EQ(prints(), 0u);
    EXPECT_FALSE(util::isPerformingPrints());
    EXPECT_FALSE(storyboard::tapEnabled()) << "nothing to wash";
}

TEST_F(ParkTest, RipplesRingHisFeetAtThePondsEdgeAndTheWaterStopsHim) {
    ASSERT_NO_FATAL_FAILURE(enterPark(cap3::kCourtyard));
    ASSERT_TRUE(p.walkTo(W() - 160, 2));
    EXPECT_EQ(g.find("circles"), nullptr);
    ASSERT_TRUE(p.walkTo(W() - 137, 2));
    g.advance();
    EXPECT_TRUE(g.find("circles"));
    // The result is not checked because the goal cannot be reached: the water holds him short of W
    // - 135.
    p.walkTo(W() - 100);
    EXPECT_LT(p.heroX(), W() - 135) << "no further into the pond";
    p.walkTo(W() - 170, 2);
    g.advance();
    EXPECT_EQ(g.find("circles"), nullptr);
}

// ---- The well ---------------------------------------------------------------------------------

TEST_F(ParkTest, OneScarfIsTooShortAndStaysInThePockets) {
    ASSERT_NO_FATAL_FAILURE(enterPark(cap3::kCourtyard, json::object(), {cap3::kScarf}));
    ASSERT_TRUE(p.dragItemTo("sciarpa", p.hotspot("well"))) << p.where();
    ASSERT_TRUE(p.dismiss(kOneScarfIsShort)) << p.where();
    EXPECT_EQ(p.inventoryNames(), std::vector<std::string>{"sciarpa"});
    // The try is stored as 1 although the scarf stays; the tied pair stores 2 in the next test.
    EXPECT_EQ(p.savedVar("pozzo"), 1);
    EXPECT_EQ(p.savedVar("sciarpeUsed"), nullptr);
    ASSERT_TRUE(p.look(200, kWell)) << p.where() << ": still a well, not a way down";
}

TEST_F(ParkTest, ThePairTiedToTheWellMakesItAWayDownAtOnce) {
    ASSERT_NO_FATAL_FAILURE(enterPark(cap3::kCourtyard, json::object(), {cap3::kScarves, cap3::kBall}));
    // The ball goes first, while the well still refuses things, and it has to be the one item left
    // once the scarves are used up.
    ASSERT_TRUE(p.dragItemTo("palla", p.hotspot("well"))) << p.where();
    ASSERT_TRUE(p.dismiss(kWellNoUse)) << p.where();
    ASSERT_TRUE(p.dragItemTo("sciarpe", p.hotspot("well"))) << p.where();
    ASSERT_TRUE(p.dismiss(kScarvesTied)) << p.where();
    EXPECT_EQ(p.savedVar("sciarpeUsed"), true);
    EXPECT_EQ(p.savedVar("pozzo"), 2);
    EXPECT_EQ(p.inventoryNames(), std::vector<std::string>{"palla"});
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.look(200)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap3::kWell)) << p.where();
}

TEST_F(ParkTest, OnceTheMoneyIsOutTheWellLeadsNowhere) {
    ASSERT_NO_FATAL_FAILURE(
        enterPark(cap3::kCourtyard, json{{"sciarpeUsed", true}, {"pozzo", 2}, {"soldiTaken", true}}));
    ASSERT_TRUE(p.look(200, kWellDone)) << p.where();
    ASSERT_TRUE(p.dismiss(kWellDone)) << p.where();
    // Gives a change of scene time to happen before the check that he is still in the park.
    g.advanceMs(1000);
    EXPECT_EQ(g.currentScene(), cap3::kPark);
}

}  // namespace
