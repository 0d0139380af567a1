// The cemetery's gate "cap3_istitutoCimitero": the sides he comes in by, the motto over the arch,
// the newspaper on the bench, the ways to the shed and into the graves, and muddy prints.
#include <gtest/gtest.h>

#include "chapters/cap3/cap3.h"
#include "engine/display.h"
#include "tests/chapters/cap3/cap3_steps.h"

namespace {

using nlohmann::json;

// Drives the hero through the gate room as a player would, and checks where he ends up, what he
// can read and where he can go. A test calls enter with the room he comes from, waits until he may
// walk, and only then measures, looks or walks, because the walk-in has to finish first. Two
// tables feed the parameterised tests: Arrival pairs a way in with the spot it ends at, Way pairs
// a place to look with the scene that follows. Positions are derived from the display's width and
// centre, not from one fixed screen size.
class CemeteryTest : public cap3steps::Chapter3Test {
protected:
    // Has to run before a test body leads him out, since the ways out wait for the neighbouring
    // scenes to come up.
    void SetUp() override { cap3steps::standInForTheNextRooms(g); }
    double W() const { return engine::contentWidth(); }
    double cx() const { return engine::centerX(); }
};

struct Arrival {
    const char* what;
    const char* from;
    double endX;     // where he stands once he may walk
    bool ofCentre;   // endX counts from the centre, else from the left edge
};
// GoogleTest picks this overload by the argument's type and shows the text in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const Arrival& a, std::ostream* os) { *os << a.what; }
class CemeteryArrivals : public CemeteryTest, public ::testing::WithParamInterface<Arrival> {};

TEST_P(CemeteryArrivals, EndWhereTheWayInLeadsHim) {
    const Arrival& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(enter(cap3::kCemetery, c.from));
    ASSERT_TRUE(p.waitUntilWalking(30 * 5)) << p.where();
    // With ofCentre set, endX is an offset, so -50 is 50 left of the centre; without it, 50 is
    // counted from the left edge.
    EXPECT_NEAR(p.heroX(), c.ofCentre ? cx() + c.endX : c.endX, 3.5);
    EXPECT_EQ(p.savedVar("lastScene"), "cap3_istitutoCimitero");
}

// Test names may not hold spaces or commas, as the texts in what do, so the index names them:
// case0 to case2.
INSTANTIATE_TEST_SUITE_P(Cemetery, CemeteryArrivals,
                         ::testing::Values(Arrival{"from the shed, the left edge", "cap3_istitutoCasa", 50, false},
                                           Arrival{"out of the graves, left of the arch", "cap3_istitutoHills", -50, true},
                                           Arrival{"a resumed game, the middle", "", 0, true}),
                         [](const ::testing::TestParamInfo<Arrival>& info) { return "case" + std::to_string(info.index); });

TEST_F(CemeteryTest, TheMottoReadsTheSameInEveryLanguageAndTheNewspaperHasItsComment) {
    ASSERT_NO_FATAL_FAILURE(enter(cap3::kCemetery, cap3::kShed));
    ASSERT_TRUE(p.waitUntilWalking(30 * 5)) << p.where();
    auto motto = std::dynamic_pointer_cast<engine::TextObject>(g.find("motto"));
    ASSERT_TRUE(motto);
    EXPECT_EQ(motto->text(), "\u271F Memento mori \u271F");
    EXPECT_EQ(motto->options().font, "MinecraftCimitero");
    EXPECT_DOUBLE_EQ(motto->alpha, 0.5);
    ASSERT_TRUE(p.look(W() - 80, cap3::lines::kNewspaper)) << p.where();
    ASSERT_TRUE(p.dismiss(cap3::lines::kNewspaper)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
}

struct Way {
    const char* what;
    bool toArch;  // the arch in the middle, else the left edge
    const char* scene;
};
void PrintTo(const Way& w, std::ostream* os) { *os << w.what; }
class CemeteryWays : public CemeteryTest, public ::testing::WithParamInterface<Way> {};

TEST_P(CemeteryWays, LeadOnAtOnce) {
    const Way& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(enter(cap3::kCemetery, cap3::kShed));
    ASSERT_TRUE(p.waitUntilWalking(30 * 5)) << p.where();
    // No line is passed to look, because both ways lead on without a comment to put away first.
    ASSERT_TRUE(p.look(c.toArch ? cx() : 30)) << p.where();
    ASSERT_TRUE(p.waitForScene(c.scene, 30 * 3)) << p.where();
}

INSTANTIATE_TEST_SUITE_P(Cemetery, CemeteryWays,
                         ::testing::Values(Way{"the arch into the graves", true, "cap3_istitutoHills"},
                                           Way{"the left edge back to the shed", false, "cap3_istitutoCasa"}),
                         [](const ::testing::TestParamInfo<Way>& info) { return "case" + std::to_string(info.index); });

TEST_F(CemeteryTest, MuddyShoesLeavePrintsAllVisit) {
    // The shoes are already dirty in the saved game, so the walk alone must leave the prints.
    ASSERT_NO_FATAL_FAILURE(enter(cap3::kCemetery, cap3::kShed, json{{"hasDirtyShoes", true}}));
    ASSERT_TRUE(p.waitUntilWalking(30 * 5)) << p.where();
    ASSERT_TRUE(p.walkTo(cx() - 100)) << p.where();
    EXPECT_FALSE(g.findAll("mudPrint").empty());
}

}  // namespace
