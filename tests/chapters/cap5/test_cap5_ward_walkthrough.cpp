// Chapter 5's ward played as a player would: from the second corridor's memory door, with the
// saved game as the first corridor leaves it, through the memory, the old man's talk, the colleague's
// locker, Renee's end and the garden, to the chapter's end, Timmy's den and chapter 6's card.
#include <gtest/gtest.h>

#include "chapters/cap5/cap5.h"
#include "engine/engine.h"
#include "play/personaggi.h"
#include "tests/chapters/cap5/cap5_ward_steps.h"

namespace {

using namespace cap5steps;

class Cap5WardWalkthrough : public Chapter5Test {};

TEST_F(Cap5WardWalkthrough, FromTheMemoryDoorToChapterSix) {
    // What the second third and the first corridor leave: the nurse's costume, the lockers and the door.
    const nlohmann::json corridors = {
        {"JrPrefix", cap5::kNurseCostume}, {"mocioTaken", true},          {"needBadge", true},
        {"badgeTaken", true},              {"lettoreBedge", 2},           {"cap5_ospizioRoomDoorOpened", true},
        {"talkedRasta", true},             {"divisaTaken", true},         {"bigliettoLavanderiaTaken", true},
        {"armadioReneeOpened", true},      {"trousseTaken", true},        {"needParrucca", true},
        {"reception2", 2}};
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kCorridor2, cap5::kCorridor, corridors));
    ASSERT_NO_FATAL_FAILURE(leaveBy(p, 200, cap5::kMemory));
    EXPECT_EQ(personaggi::getJrPrefix(), cap5::kNurseCostume);
    ASSERT_NO_FATAL_FAILURE(playMemory(p));
    EXPECT_EQ(p.savedVar("ricordoNonniDone"), true);
    EXPECT_NEAR(p.heroX(), 200, 1) << "back at the memory's door";

    // Up the stairs, through the crowd, in at the fourth corridor's door.
    ASSERT_NO_FATAL_FAILURE(playCorridorsFromTheSecond(p, false));
    EXPECT_EQ(p.savedVar("lastScene"), cap5::kGrandpa.name);
    ASSERT_NO_FATAL_FAILURE(playGrandpa(p, 1028, 1034));
    EXPECT_EQ(p.savedVar("nonnoFigoTalked"), true);
    EXPECT_EQ(p.savedVar("lastScene"), cap5::kLockerRoom.name);

    ASSERT_NO_FATAL_FAILURE(playColleagueLocker(p));
    EXPECT_EQ(p.savedVar("armadioCollegaOpened"), true);
    EXPECT_EQ(p.savedVar("lastScene"), cap5::kReneeDead.name);

    ASSERT_NO_FATAL_FAILURE(playReneeDead(p));
    EXPECT_EQ(p.savedVar("reinaDied"), true);
    EXPECT_EQ(p.savedVar("lastScene"), cap5::kInnerGarden.name);

    ASSERT_NO_FATAL_FAILURE(playGardenEnd(p));
    ASSERT_NO_FATAL_FAILURE(playEnd(p));
    ASSERT_NO_FATAL_FAILURE(playDen(p));
    EXPECT_EQ(g.currentScene(), cap5::kNextChapter.name);
    EXPECT_EQ(g.missingTextIds(), std::vector<int>{});
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
}

}  // namespace
