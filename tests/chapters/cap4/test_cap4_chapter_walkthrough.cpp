// Chapter 4 as a player who has reached it plays it: the real start-up with chapter 4 unlocked, the
// main menu's Play chapter, the difficulty question, and every scene from the title card to chapter
// 5's first scene, only through what a player does (taps on the dialogue, the arrows, the action
// button, photos dragged out of the pockets, choice-menu rows, the device's connection switched
// off, the crossing's figures and the napkin holder moved with a finger, the chest's mouths, the
// up and down keys of the bike race). At each milestone the scene and the saved game are checked.
// The run is made in the normal game and in easy mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play/walker.h"
#include "shell/util.h"
#include "shell/util_storage.h"
#include "tests/chapters/cap4/cap4_bike_steps.h"
#include "tests/chapters/cap4/cap4_end_steps.h"
#include "tests/chapters/cap4/cap4_ride_steps.h"
#include "tests/chapters/cap4/cap4_steps.h"
#include "tests/chapters/cap4/cap4_tunnel_steps.h"
#include "tests/harness/harness.h"
#include "tests/harness/menu_harness.h"
#include "tests/harness/play_harness.h"

namespace {

struct Difficulty {
    const char* name;
    bool easy;
};

void PrintTo(const Difficulty& d, std::ostream* os) { *os << d.name; }

class Chapter4Walkthrough : public ::testing::TestWithParam<Difficulty> {
protected:
    static harness::Options booting() {
        harness::Options o;
        o.boot = true;  // the splash, the settings, then the main menu
        return o;
    }
    harness::Game g{booting()};
    harness::Player p{g};
    harness::MenuPlayer menu{g};
};

TEST_P(Chapter4Walkthrough, FromPlayChapterToChapterFive) {
    const Difficulty d = GetParam();
    const nlohmann::json unlocked = nlohmann::json::array({"cap1", "cap2", "cap3", "cap4"});
    // A documents folder whose player has reached chapter 4 before.
    ASSERT_TRUE(util::saveTable(unlocked, "unlockedChapters.txt"));
    const double W = engine::contentWidth();

    // ---- Play chapter, chapter 4, the difficulty. ----
    ASSERT_TRUE(menu.waitForMenu());
    ASSERT_TRUE(menu.openChapters());
    ASSERT_TRUE(menu.selectChapter("cap4"));
    ASSERT_TRUE(menu.confirmChapter());
    ASSERT_TRUE(menu.chooseDifficulty(d.easy));
    ASSERT_TRUE(p.waitForScene(cap4::kTitleCard.name, 30 * 2)) << p.where();
    EXPECT_EQ(util::easyMode(), d.easy);
    EXPECT_EQ(p.savedVar("lastScene"), "cap4");
    EXPECT_EQ(p.savedVar("playedFrom"), 4);
    EXPECT_TRUE(p.inventoryNames().empty());

    // ---- Along the lake to Irma's, her door and her quiz, the pier and the farmer. ----
    ASSERT_NO_FATAL_FAILURE(cap4steps::playTitleCard(p));
    EXPECT_EQ(p.savedVar("lastScene"), "cap4_lagoPanoramica");
    ASSERT_NO_FATAL_FAILURE(cap4steps::walkToIrma(p));
    EXPECT_EQ(p.savedVar("lastScene"), "cap4_lagoCasaIrma");
    ASSERT_NO_FATAL_FAILURE(cap4steps::playIrmaHouse(p));
    EXPECT_EQ(p.savedVar("sawIrma"), true);
    EXPECT_EQ(p.savedVar("lastScene"), "cap4_lagoMolo");
    EXPECT_EQ(p.inventoryNames(), (std::vector<std::string>{"fotoDrag1", "fotoDrag2"}));
    ASSERT_NO_FATAL_FAILURE(cap4steps::playPier(p));
    EXPECT_EQ(p.savedVar("contadinoOn"), true);
    EXPECT_TRUE(p.inventoryNames().empty());
    ASSERT_NO_FATAL_FAILURE(cap4steps::playPierEnd(p));
    EXPECT_EQ(p.savedVar("lastScene"), "cap4_lagoGiocoContadino");
    ASSERT_NO_FATAL_FAILURE(cap4steps::playCrossing(p));
    EXPECT_EQ(p.savedVar("lastScene"), "cap4_lagoBenzinaio");
    EXPECT_EQ(p.savedVar("ach_sinkedCount"), nullptr);

    // ---- The petrol station, the service station and the still. ----
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_NO_FATAL_FAILURE(cap4steps::leaveBy(p, W - 30, cap4::kPetrolStationBack));
    ASSERT_NO_FATAL_FAILURE(cap4steps::intoTheShop(p));
    EXPECT_EQ(p.savedVar("clearAutogrill"), 2);
    ASSERT_NO_FATAL_FAILURE(cap4steps::searchTheShop(p));
    ASSERT_NO_FATAL_FAILURE(cap4steps::coffeeAndTheBackRoom(p));
    EXPECT_EQ(p.savedVar("isInBackRoom"), true);
    ASSERT_NO_FATAL_FAILURE(cap4steps::fuelTheBoat(p));
    EXPECT_EQ(p.savedVar("alambiccoPronto"), 2);
    EXPECT_TRUE(p.inventoryNames().empty()) << "the still takes everything";
    ASSERT_TRUE(p.waitForScene(cap4::kMotorboatRide.name, 30 * 10)) << p.where();
    EXPECT_EQ(p.savedVar("lastScene"), "cap4_lagoMotoscafo");

    // ---- The motorboat, Eliseo's boat and his chest. ----
    ASSERT_NO_FATAL_FAILURE(cap4steps::playRideIntro(p));
    ASSERT_NO_FATAL_FAILURE(cap4steps::steerRide(p));
    ASSERT_TRUE(p.waitForScene(cap4::kEliseoBoat.name, 30 * 3)) << p.where();
    EXPECT_EQ(p.savedVar("lastScene"), "cap4_lagoBarcaEliseo");
    EXPECT_EQ(p.savedVar("ach_motoscafo"), nullptr);
    ASSERT_NO_FATAL_FAILURE(cap4steps::playDeck(p));
    ASSERT_NO_FATAL_FAILURE(cap4steps::openChest(p));
    ASSERT_NO_FATAL_FAILURE(cap4steps::solveChest(p));
    EXPECT_EQ(p.savedVar("forziereOpened"), true);
    ASSERT_NO_FATAL_FAILURE(cap4steps::readPages(p));

    // ---- The playground's memory, the vision, the two woods. ----
    ASSERT_TRUE(p.waitForScene(cap4::kPlayground.name, 30 * 4)) << p.where();
    EXPECT_EQ(p.savedVar("lastScene"), "cap4_lagoParcogiochi");
    ASSERT_NO_FATAL_FAILURE(cap4steps::playPlayground(p));
    ASSERT_TRUE(p.waitForScene(cap4::kVision.name, 30 * 4)) << p.where();
    EXPECT_EQ(p.savedVar("lastScene"), "cap4_lagoEliseo");
    ASSERT_NO_FATAL_FAILURE(cap4tunnel::playVision(p));
    EXPECT_EQ(p.savedVar("lastScene"), "cap4_lagoAltalena");
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_NO_FATAL_FAILURE(cap4tunnel::walkToTheTunnel(p));

    // ---- The tunnel: the dark, the ghosts, the dog, the child. ----
    EXPECT_EQ(p.savedVar("lastScene"), "cap4_lagoTunnel");
    ASSERT_NO_FATAL_FAILURE(cap4tunnel::walkIntoTheDark(p));
    ASSERT_NO_FATAL_FAILURE(cap4tunnel::turnBack(p));
    EXPECT_EQ(p.savedVar("theme"), "amb_ghostly");
    ASSERT_NO_FATAL_FAILURE(cap4tunnel::waitForTheDog(p));
    ASSERT_NO_FATAL_FAILURE(cap4tunnel::talkToTheChild(p));

    // ---- The chapter's end, the playground twenty years ago, the bike race. ----
    EXPECT_EQ(p.savedVar("lastScene"), "fineCap4");
    ASSERT_NO_FATAL_FAILURE(cap4end::playEnd(p));
    EXPECT_EQ(p.savedVar("lastScene"), "cap4_bikeRunIntro");
    ASSERT_NO_FATAL_FAILURE(cap4bike::playIntro(p));
    EXPECT_EQ(p.savedVar("lastScene"), "cap4_bikeRunGame");
    EXPECT_TRUE(walker::isVertical());
    ASSERT_NO_FATAL_FAILURE(cap4bike::ride(p));

    // ---- Chapter 5's prologue, with chapter 5 still to open at its title card. ----
    EXPECT_EQ(g.currentScene(), "cap5_ospizioNonni");
    EXPECT_EQ(p.savedVar("lastScene"), "cap5_ospizioNonni");
    EXPECT_FALSE(walker::isVertical());
    EXPECT_EQ(util::getUnlockedChapters(), unlocked);
    EXPECT_EQ(util::easyMode(), d.easy);
    EXPECT_EQ(p.savedVar("ach_bike"), nullptr) << "not one crash";
    EXPECT_EQ(p.savedVar("totalGameOver"), nullptr) << "played without a single game over";
    EXPECT_TRUE(p.inventoryNames().empty());
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
    EXPECT_EQ(g.missingTextIds(), std::vector<int>{}) << "every line the chapter asked for has a text";
}

INSTANTIATE_TEST_SUITE_P(Chapter4, Chapter4Walkthrough,
                         ::testing::Values(Difficulty{"normal", false}, Difficulty{"easy", true}));

}  // namespace
