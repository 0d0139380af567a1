// The hall: the violinist takes the four gems in any order, left to right, and the fourth opens
// the corridor; the gems stay where they were set; a saved gem that is none of the four is left
// out; the stairs and what each floor lets the hero reach.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chapters/cap6/cap6.h"
#include "chapters/cap6/cap6_villaAtrio.h"
#include "engine/engine.h"
#include "play/inventario.h"
#include "play/room.h"
#include "play/storyboard.h"
#include "shell/util_audio.h"
#include "shell/util_frame.h"
#include "tests/chapters/cap6/cap6_steps.h"

namespace {

using namespace cap6::lines;

// Plays the hall through simulated gestures: the fixture enters the scene with chosen saved
// variables and waits until the hero may walk, then looks, drags and dismissals are checked
// against the room object, the drawn gems and the saved variables. The gem test runs the same
// steps for three orders and then enters the hall again, so that what the drags saved is compared
// with what is drawn. The other tests start from gems already saved, from the stairs or from a
// chosen previous scene. Timed behaviour is checked by advancing the clock to just before and just
// after the moment.
class Cap6Hall : public cap6steps::Chapter6Test {
protected:
    cap6::Hall* hall() { return play::currentRoomAs<cap6::Hall>(); }
    // The empty previous scene stands for a resumed game, so the hero begins by the statue. A
    // fatal assertion only leaves this helper, which is why its callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    void inTheHall(const nlohmann::json& vars = nlohmann::json::object()) {
        ASSERT_NO_FATAL_FAILURE(enter(cap6::kHall, "", vars));
        ASSERT_TRUE(p.waitUntilWalking()) << p.where();
        ASSERT_TRUE(hall());
    }
    // Keeps the order in which findAll returns the gems; the tests compare whole lists, so that
    // order counts as well as the positions.
    std::vector<double> drawnGemsX() const {
        std::vector<double> xs;
        for (const auto& o : g.findAll("placedGem")) xs.push_back(o->x);
        return xs;
    }
};

// `what` becomes the end of the test's name, so it has to be unique and made of letters and
// digits.
struct GemOrder {
    const char* what;
    std::vector<const char*> gems;
};

// GoogleTest finds this by the argument's type and prints the case's name in place of its raw
// bytes.
void PrintTo(const GemOrder& c, std::ostream* os) { *os << c.what; }

class Cap6HallGems : public Cap6Hall, public ::testing::WithParamInterface<GemOrder> {};

TEST_P(Cap6HallGems, FillTheSocketsLeftToRightAndTheFourthOpensTheCorridor) {
    const auto& order = GetParam().gems;
    for (const char* name : order) inventario::addItem(util::InventarioItem{name, 1428, 0, 2, 2}, true);
    ASSERT_NO_FATAL_FAILURE(inTheHall());
    // Kept as a number because the hall is entered again further down, and both the saved and the
    // drawn positions are measured from it.
    const double statueX = hall()->statue()->x;
    ASSERT_TRUE(p.look(engine::contentWidth() - 30, play::lines::kLocked)) << "locked before the gems";
    ASSERT_TRUE(p.dismiss(play::lines::kLocked)) << p.where();
    for (size_t i = 0; i < order.size(); ++i) {
        const bool last = i + 1 == order.size();
        ASSERT_TRUE(p.dragItemTo(order[i], hall()->statueSpot())) << order[i] << ": " << p.where();
        ASSERT_TRUE(p.waitForLine(last ? kLastGemSet : kGemSet)) << order[i] << ": " << p.where();
        ASSERT_TRUE(p.dismiss()) << p.where();
        // The saved counter runs one ahead of the gems set: 2 after the first, 5 after the fourth.
        EXPECT_EQ(p.savedVar("statuaViolinista"), static_cast<int>(i) + 2);
        const auto placed = p.savedVar("placedGems");
        ASSERT_TRUE(placed.is_array());
        ASSERT_EQ(placed.size(), i + 1);
        EXPECT_EQ(placed[i]["name"], order[i]);
        // The socket follows from the order of setting, not from which gem it is: the first one
        // dropped gets kSlotDx[0] even if it is gemma3.
        EXPECT_DOUBLE_EQ(placed[i]["pos"].get<double>(), statueX + cap6::Hall::kSlotDx[i]);
        EXPECT_EQ(hall()->corridorOpen(), last);
    }
    // The next visit draws them in the same places, and the statue is content.
    ASSERT_NO_FATAL_FAILURE(inTheHall());
    // The second entry passes no variables of its own, so these positions can only come from what
    // the drags saved.
    std::vector<double> expected;
    for (double dx : cap6::Hall::kSlotDx) expected.push_back(statueX + dx);
    EXPECT_EQ(drawnGemsX(), expected);
    EXPECT_TRUE(hall()->corridorOpen());
    ASSERT_TRUE(p.look(hall()->statueSpot(), kStatueFull)) << p.where();
    ASSERT_TRUE(p.dismiss(kStatueFull)) << p.where();
    // The same spot by the right edge that answered with the locked line now leads out.
    ASSERT_TRUE(p.look(engine::contentWidth() - 30)) << p.where();
    EXPECT_TRUE(p.waitForScene(cap6::kCorridor)) << p.where();
}

INSTANTIATE_TEST_SUITE_P(
    AnyOrder, Cap6HallGems,
    ::testing::Values(GemOrder{"OneToFour", {"gemma1", "gemma2", "gemma3", "gemma4"}},
                      GemOrder{"ThreeOneFourTwo", {"gemma3", "gemma1", "gemma4", "gemma2"}},
                      GemOrder{"FourToOne", {"gemma4", "gemma3", "gemma2", "gemma1"}}),
    [](const ::testing::TestParamInfo<GemOrder>& info) { return std::string(info.param.what); });

TEST_F(Cap6Hall, ASavedGemThatIsNoneOfTheFourIsLeftOutWithOneConsoleLine) {
    const double cx = engine::centerX();
    const nlohmann::json placed = nlohmann::json::array(
        {{{"name", "gemma2"}, {"pos", cx - 28}}, {{"name", "../gemma9"}, {"pos", cx - 8}}, {{"name", "gemma1"}, {"pos", cx + 16}}});
    // The counter of 4 agrees with three saved gems; the list is what decides which are drawn.
    ASSERT_NO_FATAL_FAILURE(inTheHall({{"statuaViolinista", 4}, {"placedGems", placed}}));
    // The gap stays open: each gem keeps its own saved position, and gemma1 doesn't move up into
    // the place of the one left out.
    EXPECT_EQ(drawnGemsX(), (std::vector<double>{cx - 28, cx + 16}));
    int lines = 0;
    for (const auto& l : g.console())
        if (l.find("gemma9") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(g.missingAssets().empty());
}

TEST_F(Cap6Hall, EachFloorReachesOnlyItsOwnDoorsAndTheStairsTakeTwoSeconds) {
    ASSERT_NO_FATAL_FAILURE(inTheHall());
    EXPECT_FALSE(hall()->onUpperFloor());
    EXPECT_DOUBLE_EQ(p.heroX(), engine::centerX() + 50) << "a resumed game stands by the statue";
    // This pointer is held through the climb, so the checks below also show that the same hotspot
    // is switched on and off, not replaced.
    auto down = p.hotspot("stairsDown");
    ASSERT_TRUE(down);
    EXPECT_TRUE(down->disabled);
    EXPECT_FALSE(hall()->statueSpot()->disabled);
    ASSERT_TRUE(p.look(engine::centerX() + 100)) << p.where();  // the right foot
    EXPECT_TRUE(hall()->onStairs());
    // 1900 ms and then 200 more bracket the two seconds: still climbing at 1.9 s, upstairs by 2.1
    // s.
    g.advanceMs(1900);
    EXPECT_TRUE(hall()->onStairs());
    g.advanceMs(200);
    EXPECT_FALSE(hall()->onStairs());
    EXPECT_TRUE(hall()->onUpperFloor());
    EXPECT_NEAR(p.hero()->y, hall()->upperY(), 1e-6);
    EXPECT_TRUE(hall()->statueSpot()->disabled) << "the statue is out of reach upstairs";
    EXPECT_FALSE(down->disabled);
    ASSERT_TRUE(p.look(down)) << p.where();
    g.advanceMs(2100);
    EXPECT_FALSE(hall()->onUpperFloor());
    EXPECT_NEAR(p.hero()->y, hall()->groundY(), 1e-6);
}

TEST_F(Cap6Hall, FromTheFrontDoorTheClockTakesOverFiveSecondsLater) {
    // Set before the entry, so that both a change and the lack of one can be seen in the saved
    // theme.
    util::setTheme("amb_silentNight");
    ASSERT_NO_FATAL_FAILURE(enter(cap6::kHall, cap6::kVillaDoor));
    // 4.8 s and then 5.2 s after the entry stand on either side of the five-second mark.
    g.advanceMs(4800);
    EXPECT_EQ(p.savedVar("theme"), "amb_silentNight");
    g.advanceMs(400);
    EXPECT_EQ(p.savedVar("theme"), "clockLoop");
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    EXPECT_NEAR(p.heroX(), engine::centerX() - 150, 1) << "in by the door, 150 left of the centre";
    // From another room the music goes on.
    util::setTheme("amb_silentNight");
    ASSERT_NO_FATAL_FAILURE(enter(cap6::kHall, cap6::kCorridor));
    g.advanceMs(6000);
    EXPECT_EQ(p.savedVar("theme"), "amb_silentNight");
}

}  // namespace
