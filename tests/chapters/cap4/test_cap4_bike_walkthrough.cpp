// The end of chapter 4 as a player plays it: from the chapter's end as the tunnel leaves it (the
// office, the apartment, the street by the bar, Timmy walking into the boss), to the playground
// twenty years ago, through the boys' lines to the bike race, ridden with the up and down keys
// past everything on the road and over the ramp, to chapter 5's prologue at the hospice, and on
// through it to chapter 5's title card, which unlocks the chapter. Played in normal mode, in easy
// mode, and once with a crash and the race ridden again. At each milestone the scene, the saved
// game and the unlocked chapters are checked.
#include <gtest/gtest.h>

#include "play/storyboard.h"
#include "play/walker.h"
#include "shell/util.h"
#include "shell/util_storage.h"
#include "tests/chapters/cap4/cap4_bike_steps.h"
#include "tests/chapters/cap4/cap4_end_steps.h"
#include "tests/chapters/cap4/cap4_steps.h"

namespace {

struct Ride {
    const char* name;
    bool easy;
    bool crashFirst;
};
void PrintTo(const Ride& r, std::ostream* os) { *os << r.name; }

class Chapter4BikeRun : public cap4steps::Chapter4Test, public ::testing::WithParamInterface<Ride> {};

TEST_P(Chapter4BikeRun, FromTheChaptersEndToTheHospice) {
    const Ride& ride = GetParam();
    util::settingsTable["easyMode"] = ride.easy;
    // The saved game as the tunnel leaves it: chapters 1 to 4 unlocked, played from chapter 4.
    for (const char* c : {"cap1", "cap2", "cap3", "cap4"}) util::unlockedChapter(c);
    util::setPlayedFrom(4);
    const nlohmann::json chapters = {"cap1", "cap2", "cap3", "cap4"};
    const int gameOvers = util::getGameOverCount();
    ASSERT_NO_FATAL_FAILURE(enter(cap4::kEnd, cap4::kTunnel));

    // ---- The chapter's end: the office, the apartment, the street. ----
    EXPECT_EQ(p.savedVar("lastScene"), "fineCap4");
    EXPECT_EQ(p.savedVar("theme"), "mainStrings");
    EXPECT_EQ(util::getUnlockedChapters(), chapters);
    ASSERT_NO_FATAL_FAILURE(cap4end::toTheStreet(p));
    EXPECT_EQ(p.savedVar("lastScene"), "fineCap4") << "one scene, three sets";
    ASSERT_NO_FATAL_FAILURE(cap4end::toTheCatch(p));
    ASSERT_NO_FATAL_FAILURE(cap4end::afterTheCatch(p));
    EXPECT_EQ(p.savedVar("lastScene"), "cap4_bikeRunIntro");
    EXPECT_EQ(util::getUnlockedChapters(), chapters);

    // ---- The playground: the race agreed. ----
    ASSERT_NO_FATAL_FAILURE(cap4bike::playIntro(p));
    EXPECT_EQ(p.savedVar("lastScene"), "cap4_bikeRunGame");
    EXPECT_EQ(p.savedVar("theme"), "mainSpeedMerged");
    EXPECT_TRUE(walker::isVertical());

    // ---- A crash first, riding straight on, and the race again. ----
    if (ride.crashFirst) {
        ASSERT_TRUE(g.runUntil([] { return cap4bike::bikeRun() && cap4bike::bikeRun()->hasCrashed(); }, 30 * 70))
            << p.where();
        ASSERT_NO_FATAL_FAILURE(cap4steps::waitForRestart(p));
        ASSERT_TRUE(cap4bike::bikeRun()) << p.where();
        EXPECT_EQ(p.savedVar("ach_bike"), 1);
        EXPECT_EQ(p.savedVar("lastScene"), "cap4_bikeRunGame");
        EXPECT_TRUE(walker::isVertical()) << "still upright after the restart";
    }

    // ---- The race, over the ramp, to the hospice. ----
    ASSERT_NO_FATAL_FAILURE(cap4bike::ride(p));
    EXPECT_EQ(p.savedVar("lastScene"), "cap5_ospizioNonni");
    EXPECT_EQ(p.savedVar("ach_bike"), ride.crashFirst ? nlohmann::json(1) : nlohmann::json());
    EXPECT_EQ(util::getGameOverCount(), gameOvers + (ride.crashFirst ? 1 : 0));
    EXPECT_FALSE(walker::isVertical()) << "chapter 5 walks left and right";
    EXPECT_EQ(util::getUnlockedChapters(), chapters) << "chapter 5 opens with its title card";

    // ---- The prologue, tapped through, to chapter 5's title card. ----
    ASSERT_TRUE(p.waitForLine(823, 30 * 5)) << p.where();
    ASSERT_TRUE(g.runUntil(
        [&] {
            if (p.lineReady()) p.tapMessage();
            return g.currentScene() == "cap5";
        },
        30 * 120))
        << p.where();
    g.advance();
    EXPECT_EQ(p.savedVar("lastScene"), "cap5");
    EXPECT_EQ(util::getUnlockedChapters(), nlohmann::json({"cap1", "cap2", "cap3", "cap4", "cap5"}));
}

INSTANTIATE_TEST_SUITE_P(BikeRun, Chapter4BikeRun,
                         ::testing::Values(Ride{"normal", false, false}, Ride{"easy", true, false},
                                           Ride{"crashThenRide", false, true}));

}  // namespace
