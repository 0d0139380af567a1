// The prequel's rooms where a player may try things out of order: the trapdoor before and after the
// boomerang, the items tried on Junior's cage and the iron door, and the storeroom replayed after
// the wire cutters were taken once.
#include "tests/menus/menu_test_util.h"

#include "extras/cap0/cap0.h"
#include "extras/cap0/cap0_cages.h"
#include "play/inventario.h"
#include "tests/extras/cap0/cap0_steps.h"

using nlohmann::json;
using namespace menutest;
using namespace cap0::lines;

namespace {

// Fixture for tests that start inside one room. The player p stays null until open has run, or
// until a test that needs its own preparation makes it, as the cutters test does.
class PrequelRooms : public MenuTest {
protected:
    void open(const char* scene, const json& turn) {
        boot();
        for (const char* s : {"extra_cap0_intro", "extra_cap0_retro", "extra_cap0_room", "extra_cap0_scantinato"}) standIn(s);
        enterMenu();
        p = std::make_unique<harness::Player>(*game);
        // A failure here ends only open, so callers wrap it in ASSERT_NO_FATAL_FAILURE before they
        // use p.
        ASSERT_NO_FATAL_FAILURE(cap0steps::openOnTheEpisodeRecord(*game, scene, turn));
    }
    std::unique_ptr<harness::Player> p;
};

// Follows the trapdoor's saved state from 1, locked, to 2, broken open, and checks that a look
// gives a different line and result in each.
TEST_F(PrequelRooms, TheTrapdoorStaysShutUntilTheBoomerangBreaksItsLock) {
    ASSERT_NO_FATAL_FAILURE(open(cap0::kGarden.name, "Junior"));
    ASSERT_TRUE(p->waitUntilWalking()) << p->where();
    EXPECT_EQ(p->hotspot("trapdoor"), nullptr) << "nothing to do at the trapdoor before the boy has spoken";
    ASSERT_TRUE(p->lookAndDismiss(p->hotspot("bush"), kBush)) << p->where();
    ASSERT_NO_FATAL_FAILURE(cap0steps::playRun(*p, kHidden, kHiddenLast));
    ASSERT_TRUE(p->waitUntilWalking()) << p->where();
    ASSERT_TRUE(p->look(p->hotspot("childSpot"))) << p->where();
    ASSERT_NO_FATAL_FAILURE(cap0steps::playRun(*p, kMeeting, kMeetingLast));
    ASSERT_TRUE(p->waitUntilWalking()) << p->where();
    ASSERT_TRUE(p->lookAndDismiss(p->hotspot("trapdoor"), kTrapdoorLocked)) << p->where();
    // Longer than the 1700 ms allowed below for the open trapdoor, so a missing tunnel here means
    // that it stayed shut, not that it was slow.
    game->advanceMs(2000);
    EXPECT_EQ(game->find("tunnelBack"), nullptr) << "state 1: nothing opens";
    EXPECT_EQ(util::getVar(cap0::kTrapdoor.key), 1);
    ASSERT_TRUE(p->dragItemTo(cap0::kBoomerang.name, p->hotspot("trapdoor"))) << p->where();
    // The state changes and the item goes with the drag itself, while the broken boomerang is
    // looked for only after a further second.
    EXPECT_EQ(util::getVar(cap0::kTrapdoor.key), 2);
    EXPECT_TRUE(p->inventoryNames().empty()) << "the boomerang is used up";
    game->advanceMs(1000);
    EXPECT_TRUE(game->find("brokenBoomerang")->isVisible);
    ASSERT_TRUE(p->lookAndDismiss(p->hotspot("trapdoor"), kTrapdoorOpen)) << p->where();
    game->advanceMs(1700);
    EXPECT_TRUE(game->find("tunnelBack")) << "state 2: down into the tunnel";
}

// One item dragged onto one target, with the line it must bring up.
struct Try {
    const char* item;
    const char* target;
    int line;
    // Whether the item is still in the inventory once the reply is showing.
    bool kept;
};
// gtest finds this by argument lookup and prints its text for the parameter in place of raw bytes,
// so it has to stay in the namespace of Try.
void PrintTo(const Try& t, std::ostream* os) { *os << t.item << " on " << t.target; }

class ItemsInTonysBasement : public PrequelRooms, public ::testing::WithParamInterface<Try> {};

// Gets the key from Junior first, so that both nelsa and the key are in the inventory for every
// row. The opening steps are those of basementTony, which can't be called here because it goes on
// to use the key and leave the room.
TEST_P(ItemsInTonysBasement, EachItemGetsItsReply) {
    const Try& t = GetParam();
    ASSERT_NO_FATAL_FAILURE(open(cap0::kBasement.name, "Tony"));
    ASSERT_NO_FATAL_FAILURE(cap0steps::playRun(*p, kTonyCellar, kTonyCellarLast));
    ASSERT_TRUE(p->waitUntilWalking()) << p->where();
    ASSERT_TRUE(p->walkTo(cap0::cages::walkersRightLimit(engine::contentWidth()))) << p->where();
    game->advance(2);
    p->pressAction();
    ASSERT_NO_FATAL_FAILURE(cap0steps::playRun(*p, kKeyThroughTheBars, kKeyGiven));
    ASSERT_TRUE(p->waitUntilWalking()) << p->where();
    ASSERT_TRUE(p->dragItemTo(t.item, p->hotspot(t.target))) << p->where();
    ASSERT_TRUE(p->waitForLine(t.line)) << p->where();
    const auto names = p->inventoryNames();
    // Compares presence with kept in both directions: for the key on the iron door the search must
    // reach the end, giving false, which equals kept.
    EXPECT_EQ(std::find(names.begin(), names.end(), t.item) != names.end(), t.kept);
}

// Of the four pairs only the key on the iron door uses its item up. The two kNoEffect rows expect
// a line from play::lines, not one of the prequel's own.
INSTANTIATE_TEST_SUITE_P(Basement, ItemsInTonysBasement,
                         ::testing::Values(Try{"nelsa", "juniorsCage", kNelsaOnTheCage, true},
                                           Try{"key", "juniorsCage", play::lines::kNoEffect, true},
                                           Try{"nelsa", "ironDoor", play::lines::kNoEffect, true},
                                           Try{"key", "ironDoor", kDoorOpens, false}));

// Enters the storeroom with the cutters already marked as taken and checks that the turn still
// starts with them hidden and not in the inventory, so that it can be played to its end again.
TEST_F(PrequelRooms, TheCuttersSlideOutAgainWhenTimmysTurnIsReplayed) {
    boot();
    for (const char* s : {"extra_cap0_intro", "extra_cap0_scantinato"}) standIn(s);
    enterMenu();
    p = std::make_unique<harness::Player>(*game);
    util::isOnExtra = true;
    util::loadGame();
    // Set after the episode record is switched on and loaded, so that the mark lands in that
    // record and not in the main saved game.
    util::setVar("tronchesiTaken", true);
    ASSERT_NO_FATAL_FAILURE(cap0steps::openOnTheEpisodeRecord(*game, cap0::kStoreroom.name, "Timmy"));
    auto cutters = game->find("cutters");
    ASSERT_TRUE(cutters);
    EXPECT_FALSE(cutters->isVisible);
    EXPECT_DOUBLE_EQ(cutters->x, engine::centerX());
    EXPECT_EQ(p->inventoryNames(), std::vector<std::string>{"figurina"});
    ASSERT_NO_FATAL_FAILURE(cap0steps::playRun(*p, kTimmyStore, kFloorThing));
    game->advanceMs(1100);
    EXPECT_TRUE(cutters->isVisible);
    // The slide ends 50 to the left of Timmy: with him at x 400 the cutters rest at 350.
    EXPECT_DOUBLE_EQ(cutters->x, game->find("timmy")->x - 50);
    ASSERT_TRUE(p->lookAndDismiss(p->hotspot("cutters"), kCuttersFound)) << p->where();
    // The extra parentheses keep the preprocessor from taking the comma inside the braces as a
    // separator of macro arguments.
    EXPECT_EQ(p->inventoryNames(), (std::vector<std::string>{"figurina", "tronchesi"}));
    EXPECT_EQ(util::getVar("tronchesiTaken"), true);
}

}  // namespace
