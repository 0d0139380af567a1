// Chapter 6's second third as a player plays it: chosen on the chapter
// selection, through the street, the villa's grounds and the room of the busts to the hall's upper
// floor, then into the compass room, where the penguin (the desktop gives no compass headings,
// so the clock shows "S") brings the second gem, and down to the twins' room, where the dolls
// meet and leave the last two; back in the hall, the four gems into the statue, through the
// corridor to the music box, whose discs are lined up, the piano, whose tune is played through, and
// the dark room behind the bookcase, out of which the hero runs after the car; the chase, the
// woods by the wreck, the mayor, and the endless forest to the rope, where the last third begins.
// Only player actions; the scene and the saved game are checked at each milestone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chapters/cap6/cap6.h"
#include "chapters/cap6/cap6_villaAtrio.h"
#include "play/room.h"
#include "shell/util_storage.h"
#include "tests/chapters/cap6/cap6_steps.h"
#include "tests/harness/menu_harness.h"
#include "tests/harness/walkthrough.h"

namespace {

using namespace cap6::lines;

class Chapter6SecondThird : public ::testing::Test, protected harness::BootedGame {};

TEST_F(Chapter6SecondThird, FromTheTitleCardThroughTheVillaAndTheWoodsToTheRope) {
    ASSERT_TRUE(util::saveTable(nlohmann::json::array({"cap1", "cap6"}), "unlockedChapters.txt"));
    ASSERT_TRUE(menu.playChapter("cap6", false));
    ASSERT_TRUE(p.waitForScene(cap6::kTitleCard, 30 * 3)) << p.where();
    ASSERT_NO_FATAL_FAILURE(cap6steps::playTitleCard(p));
    ASSERT_NO_FATAL_FAILURE(cap6steps::playAbduction(p));
    ASSERT_NO_FATAL_FAILURE(cap6steps::playTrampFirstTalk(p, kSendHimOff));
    ASSERT_NO_FATAL_FAILURE(cap6steps::walkToTheWallet(p));
    ASSERT_NO_FATAL_FAILURE(cap6steps::pickUpTheWallet(p));
    ASSERT_NO_FATAL_FAILURE(cap6steps::playGrounds(p));
    ASSERT_NO_FATAL_FAILURE(cap6steps::playHallUpToTheBusts(p));
    ASSERT_NO_FATAL_FAILURE(cap6steps::playBustsRoom(p));

    // ---- The compass room. ----
    ASSERT_NO_FATAL_FAILURE(cap6steps::playCompassRoom(p));
    EXPECT_EQ(p.savedVar("tavoloPinguino"), 2);
    EXPECT_EQ(p.savedVar("gemma2Taken"), true);
    EXPECT_TRUE(p.savedVar("hintPinguino").is_null()) << "the first run found the way";
    EXPECT_FALSE(cap6steps::carries(p, cap6::kPenguin.name));
    EXPECT_TRUE(cap6steps::carries(p, cap6::kGem2.name));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    auto* hall = play::currentRoomAs<cap6::Hall>();
    ASSERT_TRUE(hall);
    EXPECT_TRUE(hall->onUpperFloor());
    EXPECT_EQ(p.savedVar("lastScene"), "cap6_villaAtrio");

    // ---- The twins' room. ----
    ASSERT_NO_FATAL_FAILURE(cap6steps::playTwinsRoom(p));
    EXPECT_EQ(p.savedVar("tavoloGemelle"), 3);
    EXPECT_EQ(p.savedVar("tavoloGemelleDone"), true);
    for (const play::Item* gem : cap6::kGems) EXPECT_TRUE(cap6steps::carries(p, gem->name)) << gem->name;
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    hall = play::currentRoomAs<cap6::Hall>();
    ASSERT_TRUE(hall);
    EXPECT_FALSE(hall->onUpperFloor());

    // ---- The statue, the corridor and the music box. ----
    ASSERT_NO_FATAL_FAILURE(cap6steps::playStatueAndCorridor(p));
    EXPECT_EQ(p.savedVar("statuaViolinista"), 5);
    for (const play::Item* gem : cap6::kGems) EXPECT_FALSE(cap6steps::carries(p, gem->name)) << gem->name;
    ASSERT_NO_FATAL_FAILURE(cap6steps::playMusicBox(p));
    EXPECT_EQ(p.savedVar("carillonGameTryed"), true);
    EXPECT_EQ(p.savedVar("carillonGameDone"), true);

    // ---- The piano. ----
    EXPECT_EQ(p.savedVar("lastScene"), "cap6_villaStanzaPiano");
    EXPECT_EQ(p.savedVar("theme"), "") << "the piano room is silent";
    ASSERT_NO_FATAL_FAILURE(cap6steps::playPianoRoom(p));
    EXPECT_EQ(p.savedVar("pianoGameDone"), true);
    EXPECT_TRUE(p.savedVar("ach_piano").is_null()) << "played through at the first attempt";

    // ---- The dark room, and after the car. ----
    EXPECT_EQ(p.savedVar("lastScene"), "cap6_villaStanzaTorture");
    EXPECT_EQ(p.savedVar("theme"), "clockLoop") << "the villa's clock again";
    ASSERT_NO_FATAL_FAILURE(cap6steps::playDarkRoom(p));
    ASSERT_TRUE(p.waitForScene(cap6::kChase.name, 30 * 3)) << p.where();

    // ---- The chase, the woods by the wreck and the mayor. ----
    ASSERT_NO_FATAL_FAILURE(cap6steps::playChase(p));
    ASSERT_NO_FATAL_FAILURE(cap6steps::walkBehindTheWreck(p));
    ASSERT_NO_FATAL_FAILURE(cap6steps::followTheBloodTracks(p));
    EXPECT_EQ(p.savedVar("sindacoShowed"), true);
    ASSERT_NO_FATAL_FAILURE(cap6steps::talkToTheMayor(p));

    // ---- The endless forest, to where the last third begins: the rope. ----
    EXPECT_EQ(p.savedVar("lastScene"), "cap6_boscoLoop");
    ASSERT_NO_FATAL_FAILURE(cap6steps::marchThroughTheForest(p));
    ASSERT_TRUE(cap6steps::headedFor(g, cap6::kRope, 30 * 3)) << p.where();
    EXPECT_EQ(p.savedVar("carillonGameDone"), true);
    EXPECT_EQ(p.savedVar("pianoGameDone"), true);
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
    EXPECT_EQ(g.missingTextIds(), std::vector<int>{}) << "every line the chapter asked for has a text";
}

}  // namespace
