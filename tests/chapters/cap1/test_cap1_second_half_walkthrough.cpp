// The second half of chapter 1 played through on its own, from the climb out of Timmy's room to
// chapter 2's title card, with the saved game checked at each milestone.
#include <gtest/gtest.h>

#include "shell/util.h"
#include "tests/chapters/cap1/cap1_steps_second_half.h"

namespace {

class Cap1SecondHalfWalkthrough : public cap1second::SecondHalfTest {};

// The steps share one game and each starts in the scene where the one before it ended, so their
// order is fixed. ASSERT_NO_FATAL_FAILURE stops the run at the first step that fails, since those
// after it would only fail in turn.
TEST_F(Cap1SecondHalfWalkthrough, FromTheTopRoomToChapterTwo) {
    ASSERT_NO_FATAL_FAILURE(enter("cap1_topRoom", "cap1_timmy"));

    ASSERT_NO_FATAL_FAILURE(cap1second::playTopRoomArrival(p));
    EXPECT_EQ(p.savedVar("comodinoCount"), 0);
    EXPECT_EQ(p.savedVar("lastScene"), "cap1_balcone");

    ASSERT_NO_FATAL_FAILURE(cap1second::playFirstBalconyAndChase(p));
    EXPECT_EQ(p.savedVar("timmyRunDone"), true);
    // Comparing with nullptr asks for a JSON null, so the variable must not have been saved at all
    // yet; a saved false would fail here.
    EXPECT_EQ(p.savedVar("bagnoVisited"), nullptr);

    ASSERT_NO_FATAL_FAILURE(cap1second::playBathroomTrip(p));
    EXPECT_EQ(p.savedVar("bagnoVisited"), true);
    EXPECT_EQ(p.savedVar("lastScene"), "cap1_topRoom");

    ASSERT_NO_FATAL_FAILURE(cap1second::playTopRoomAfterBathroom(p));
    EXPECT_EQ(p.savedVar("lastScene"), "cap1_tony");

    ASSERT_NO_FATAL_FAILURE(cap1second::playTonyRoom(p));
    EXPECT_EQ(p.savedVar("backFromTony"), true);
    const nlohmann::json asked = p.savedVar("dialogs");
    EXPECT_TRUE(asked.is_null() || asked.empty()) << "every question of the talk is persistent: " << asked;

    ASSERT_NO_FATAL_FAILURE(cap1second::playTopRoomNight(p));
    EXPECT_EQ(p.savedVar("lastScene"), "cap1_tommy");

    ASSERT_NO_FATAL_FAILURE(cap1second::playTommyRoom(p));
    EXPECT_EQ(p.savedVar("lastScene"), "fineCap1");

    ASSERT_NO_FATAL_FAILURE(cap1second::playEndScene(p));
    EXPECT_EQ(g.currentScene(), "cap2");
    EXPECT_EQ(p.savedVar("lastScene"), "cap2");
    // Still null after the whole run, so even a saved zero would fail.
    EXPECT_EQ(p.savedVar("totalGameOver"), nullptr);
    EXPECT_EQ(g.missingTextIds(), std::vector<int>{}) << "every line the chapter asked for has a text";
}

}  // namespace
