// The hills with the graves "cap3_istitutoHills": the ways in and out, the first visit's sneeze,
// the five graves, the gravedigger's shovel and his menu (its rows follow the crypt, the goodbye
// ends in thunder), the cat's walk and its miaow, and muddy prints.
#include <gtest/gtest.h>

#include "chapters/cap3/cap3.h"
#include "engine/display.h"
#include "engine/sheets.h"
#include "play/conversation_menu.h"
#include "shell/util_weather.h"
#include "tests/chapters/cap3/cap3_steps.h"

namespace {

using nlohmann::json;
using namespace cap3::lines;

// Each test enters the hills with a chosen set of saved variables, moves the game on frame by
// frame through g, acts as the player through p, and then checks positions, saved variables and
// the sounds recorded so far. Tests that are not about arriving start with enterFromCemetery,
// which returns once he may walk; looking or walking before that would come too early. The
// gravedigger tests go on to openGravedigger, which leaves his menu open for the caller. Sound
// counts run from the start of a test, so they are compared with an earlier count or with a total
// for the whole test.
class HillsTest : public cap3steps::Chapter3Test {
protected:
    // Runs before the test body, so the rooms are prepared before the first enter().
    void SetUp() override { cap3steps::standInForTheNextRooms(g); }
    double W() const { return engine::contentWidth(); }
    double cx() const { return engine::centerX(); }
    // In from the cemetery, the cat already met, until he may walk.
    void enterFromCemetery(json vars = json::object()) {
        // Without this flag the first visit's sneeze line comes up and has to be dismissed before
        // he may walk. A value passed by the caller is kept, and vars is a copy, so the caller's
        // object does not change.
        if (!vars.contains("catVisietd")) vars["catVisietd"] = true;
        // A failed ASSERT only leaves this helper, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_NO_FATAL_FAILURE(enter(cap3::kHills, cap3::kCemetery, vars));
        ASSERT_TRUE(p.waitUntilWalking(30 * 5)) << p.where();
    }
    // Looked up afresh on each call. The result is null when there is no such object or it is not
    // a sprite.
    std::shared_ptr<engine::SpriteObject> gravedigger() {
        return std::dynamic_pointer_cast<engine::SpriteObject>(g.find("gravedigger"));
    }
    // His menu through the hotspot 50 left of him (the rows it shows).
    std::vector<int> openGravedigger() {
        // EXPECT rather than ASSERT, because the fatal macros can only be used in functions
        // returning void. After a failure the helper therefore carries on and still returns rows.
        EXPECT_TRUE(p.look(W() - 120, kTalkTo)) << p.where();
        EXPECT_TRUE(p.dismiss(kTalkTo)) << p.where();
        EXPECT_TRUE(g.runUntil([] { return personaggiConversation::showing(); }, 30 * 2));
        // One more frame after the menu reports itself showing, before its rows are read.
        g.advance();
        return cap3steps::menuRows();
    }
};

// An aggregate filled in by the Values list below. The unnamed namespace keeps it apart from the
// fixture of the same name in the arrival's tests.
struct Arrival {
    const char* what;
    const char* from;
    double endX;    // where he stands once he may walk
    int fromEdge;   // -1 from the left edge, 1 back from the right edge, 0 from the centre
};
// GoogleTest finds this by argument type and prints the description in failures instead of raw
// bytes.
void PrintTo(const Arrival& a, std::ostream* os) { *os << a.what; }
class HillsArrivals : public HillsTest, public ::testing::WithParamInterface<Arrival> {};

TEST_P(HillsArrivals, EndWhereTheWayInLeadsHim) {
    const Arrival& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(enter(cap3::kHills, c.from, json{{"catVisietd", true}}));
    ASSERT_TRUE(p.waitUntilWalking(30 * 5)) << p.where();
    // The sign of fromEdge picks the origin. On a canvas 600 wide, endX 50 means x = 50 for -1 and
    // x = 550 for 1; for 0 it is an offset from the centre.
    const double want = c.fromEdge < 0 ? c.endX : c.fromEdge > 0 ? W() - c.endX : cx() + c.endX;
    EXPECT_NEAR(p.heroX(), want, 3.5);
    EXPECT_EQ(p.savedVar("lastScene"), "cap3_istitutoHills");
}

// Test names may hold only letters, digits and underscores, so they are built from the index and
// not from the descriptions, which have spaces and commas.
INSTANTIATE_TEST_SUITE_P(Hills, HillsArrivals,
                         ::testing::Values(Arrival{"from the cemetery, the left edge", "cap3_istitutoCimitero", 50, -1},
                                           Arrival{"back from the crypt, the right edge", "cap3_istitutoCripta", 50, 1},
                                           Arrival{"a resumed game, the middle", "", 0, 0}),
                         [](const ::testing::TestParamInfo<Arrival>& info) { return "case" + std::to_string(info.index); });

TEST_F(HillsTest, TheFirstVisitSneezesAtTheCatOncePerSavedGame) {
    ASSERT_NO_FATAL_FAILURE(enter(cap3::kHills, cap3::kCemetery));
    ASSERT_TRUE(g.runUntil([this] { return p.lineId() == kCatSneeze; }, 30 * 5)) << p.where();
    EXPECT_EQ(cap3steps::channelsOf("etciu").size(), 1u);
    // Already saved while the sneeze line is still up, not when it is dismissed.
    EXPECT_EQ(p.savedVar("catVisietd"), true);
    ASSERT_TRUE(p.dismiss(kCatSneeze)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();

    // Out to the cemetery and back in: no sneeze the second time.
    ASSERT_TRUE(p.look(30)) << p.where();
    ASSERT_TRUE(p.waitForScene("cap3_istitutoCimitero", 30 * 3)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking(30 * 5)) << p.where();
    ASSERT_TRUE(p.look(cx())) << p.where();
    ASSERT_TRUE(p.waitForScene("cap3_istitutoHills", 30 * 3)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking(30 * 5)) << p.where();
    // The records were not cleared in between, so a total of one covers both visits.
    EXPECT_EQ(cap3steps::channelsOf("etciu").size(), 1u);
}

TEST_F(HillsTest, EachGraveHasItsOwnEpitaph) {
    ASSERT_NO_FATAL_FAILURE(enterFromCemetery());
    for (int n = 1; n <= 5; ++n) {
        ASSERT_TRUE(g.find("grave" + std::to_string(n))) << n;
        // The graves stand 50 apart around the centre: n = 1 is at cx - 100, n = 3 at cx and n = 5
        // at cx + 100. Their lines are numbered in the same order, from kGrave + 1 to kGrave + 5.
        ASSERT_TRUE(p.look(cx() + 50 * (n - 3), kGrave + n)) << "grave " << n << ": " << p.where();
        ASSERT_TRUE(p.dismiss(kGrave + n)) << p.where();
        ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    }
}

TEST_F(HillsTest, HisShovelSoundsEachRoundOfDiggingUntilHeIsTalkedTo) {
    ASSERT_NO_FATAL_FAILURE(enterFromCemetery());
    ASSERT_TRUE(gravedigger());
    EXPECT_EQ(gravedigger()->sequence(), "off");
    // The count after entry is the baseline, since only a minimum of one is certain here. The
    // later checks compare against it.
    const size_t first = cap3steps::channelsOf("palate").size();
    EXPECT_GE(first, 1u) << "once on create";
    // This wait must span exactly one new round; a longer one could take in a second and break the
    // first + 1 check.
    g.advanceMs(5000);
    EXPECT_EQ(cap3steps::channelsOf("palate").size(), first + 1) << "and at each round of digging";
    openGravedigger();
    EXPECT_EQ(gravedigger()->sequence(), "stay");
    const size_t talked = cap3steps::channelsOf("palate").size();
    // More than twice the wait that held one round above, so digging that still went on would be
    // heard.
    g.advanceMs(11000);
    EXPECT_EQ(cap3steps::channelsOf("palate").size(), talked) << "silent for the rest of the visit";
}

// One state of the save and the rows it should give. The rows are in display order with the
// question first, and must not be empty because the test asks rows.front().
struct Menu {
    const char* what;
    bool cryptSeen;
    std::vector<int> rows;
};
void PrintTo(const Menu& m, std::ostream* os) { *os << m.what; }
class GravediggerMenus : public HillsTest, public ::testing::WithParamInterface<Menu> {};

TEST_P(GravediggerMenus, FollowTheCryptAndEndInThunder) {
    const Menu& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(enterFromCemetery(json{{"criptaVisited", c.cryptSeen}}));
    EXPECT_EQ(openGravedigger(), c.rows);
    ASSERT_NO_FATAL_FAILURE(cap3steps::ask(p, c.rows.front()));
    // The question alone brings no thunder, so the single clap counted below belongs to the
    // goodbye.
    EXPECT_TRUE(cap3steps::channelsOf("thunder").empty());
    ASSERT_NO_FATAL_FAILURE(cap3steps::ask(p, kByeGravedigger));
    ASSERT_TRUE(g.runUntil([] { return !personaggiConversation::showing(); }, 30));
    EXPECT_EQ(cap3steps::channelsOf("thunder").size(), 1u);
    // Counts the live flash objects in the rain group; each comparison adds 1 or 0.
    auto flashes = [] {
        int n = 0;
        for (const auto& o : util::rainGroup()->children()) n += o->name == "flash";
        return n;
    };
    EXPECT_EQ(flashes(), 1);
    // The samples fall at about 0, 400 and 550 ms after the menu closes. One flash is alive at
    // each, so the first must be gone by the time the second is counted.
    g.advanceMs(400);
    EXPECT_EQ(flashes(), 1) << "the first flash, still fading";
    g.advanceMs(150);
    EXPECT_EQ(flashes(), 1) << "the second flash, the first gone";
    ASSERT_TRUE(p.waitUntilWalking(30 * 3)) << p.where();
    g.advanceMs(600);
    // Asked once, his question is on offer again the next time.
    EXPECT_EQ(openGravedigger(), c.rows);
    // The key is the pair of speakers plus the line number. It is read after the menu has been
    // opened again, so false is the state in which the question is offered once more.
    EXPECT_EQ(p.savedVar("dialogs")["Junior-Becchino-" + std::to_string(c.rows.front())], false);
}

INSTANTIATE_TEST_SUITE_P(Hills, GravediggerMenus,
                         ::testing::Values(Menu{"before the crypt", false, {kAskDigging, kByeGravedigger}},
                                           Menu{"once the crypt was seen", true, {kAskCryptSeen, kByeGravedigger}}),
                         [](const ::testing::TestParamInfo<Menu>& info) { return "case" + std::to_string(info.index); });

TEST_F(HillsTest, TheCatPacesAlongTheGravesAndMiaowsEvery201Frames) {
    ASSERT_NO_FATAL_FAILURE(enterFromCemetery());
    auto cat = std::dynamic_pointer_cast<engine::SpriteObject>(g.find("cat"));
    ASSERT_TRUE(cat);
    // His distance is measured from wherever the cat is once the hero may walk, so the test does
    // not depend on its starting place.
    const double x0 = cat->x;
    g.advanceMs(5000);
    EXPECT_GT(cat->x, x0 + 50) << "walking right";
    EXPECT_LT(cat->x, x0 + 200);
    // A miaow every 201 frames falls at least once in any run of 201, whatever point the cat's
    // cycle has reached.
    g.advance(201);
    const auto cats = cap3steps::channelsOf("cat");
    // The loop below would pass on an empty list, so a miaow must be recorded first.
    ASSERT_FALSE(cats.empty());
    for (int ch : cats) EXPECT_EQ(ch, cap3steps::kAmbienceChannel);
}

struct Way {
    const char* what;
    bool right;
    const char* scene;
};
void PrintTo(const Way& w, std::ostream* os) { *os << w.what; }
class HillsWays : public HillsTest, public ::testing::WithParamInterface<Way> {};

TEST_P(HillsWays, LeadOnAtOnce) {
    const Way& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(enterFromCemetery());
    // Both ways out are looked at 30 inside their edge. No line is named because the look should
    // change the scene without one.
    ASSERT_TRUE(p.look(c.right ? W() - 30 : 30)) << p.where();
    ASSERT_TRUE(p.waitForScene(c.scene, 30 * 3)) << p.where();
}

INSTANTIATE_TEST_SUITE_P(Hills, HillsWays,
                         ::testing::Values(Way{"the right edge to the crypt", true, "cap3_istitutoCripta"},
                                           Way{"the left edge back to the cemetery", false, "cap3_istitutoCimitero"}),
                         [](const ::testing::TestParamInfo<Way>& info) { return "case" + std::to_string(info.index); });

TEST_F(HillsTest, MuddyShoesLeavePrintsAllVisit) {
    ASSERT_NO_FATAL_FAILURE(enterFromCemetery(json{{"hasDirtyShoes", true}}));
    // Coming from the cemetery he stands about 50 from the left edge, so this is a real walk on
    // which prints can be left.
    ASSERT_TRUE(p.walkTo(cx() - 100)) << p.where();
    EXPECT_FALSE(g.findAll("mudPrint").empty());
}

}  // namespace
