// The living room: the way down stays shut until its four things are done, the statue hand can be
// left and tried again, the solved hand drops the keys, and the spider room once fled is shut.
#include <gtest/gtest.h>

#include "chapters/cap1/cap1.h"
#include "chapters/cap1/cap1_manoStatua.h"
#include "engine/engine.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "shell/util_frame.h"
#include "shell/util_saved.h"
#include "tests/chapters/cap1/cap1_steps.h"

namespace {

// The index into this list is the test parameter and the entry names the test case, so entries
// must be unique and alphanumeric. The bound 4 is repeated in the loop and in Range(0, 4) below.
constexpr const char* kFour[] = {"puffTaken", "keysTaken", "bastoneTaken", "windowQuest"};

class Cap1SoggiornoVilla : public cap1steps::Chapter1Test {
protected:
    // An ASSERT in here only leaves this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop as well.
    void enterFrom(const std::string& prev) {
        ASSERT_NO_FATAL_FAILURE(enter(cap1::kLivingRoom, prev));
        ASSERT_TRUE(p.waitUntilWalking(30 * 3));
    }
    double cx() const { return engine::centerX(); }
};

class Cap1SoggiornoVillaWayDown : public Cap1SoggiornoVilla, public ::testing::WithParamInterface<int> {};

TEST_P(Cap1SoggiornoVillaWayDown, NotYetWhileOneOfTheFourIsMissing) {
    // Parameter 1, for example, sets puffTaken, bastoneTaken and windowQuest and leaves keysTaken
    // unset, so each of the four is shown to block the way alone.
    for (int i = 0; i < 4; ++i)
        if (i != GetParam()) util::setVar(kFour[i], true);
    ASSERT_NO_FATAL_FAILURE(enterFrom(cap1::kBasement));
    ASSERT_TRUE(p.look(30, 152)) << p.where();
    p.tapMessage();
    // Time for a scene change to show itself, or the check that he is still here would prove
    // little.
    g.advanceMs(500);
    EXPECT_EQ(g.currentScene(), cap1::kLivingRoom);
    EXPECT_TRUE(p.waitUntilWalking(5)) << "the refusal is only a line";
}

INSTANTIATE_TEST_SUITE_P(Missing, Cap1SoggiornoVillaWayDown, ::testing::Range(0, 4),
                         [](const ::testing::TestParamInfo<int>& info) { return std::string(kFour[info.param]); });

TEST_F(Cap1SoggiornoVilla, WithTheFourDoneTheLeftEdgeLeadsDownWithoutTheSpiders) {
    // Set before entering, because the room decides on entry which things to put out.
    for (const char* key : kFour) util::setVar(key, true);
    ASSERT_NO_FATAL_FAILURE(enterFrom(cap1::kBasement));
    EXPECT_EQ(g.find("pouf"), nullptr) << "taken things are not put back";
    EXPECT_EQ(g.find("stick"), nullptr);
    ASSERT_TRUE(p.look(30)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap1::kBasement, 5)) << p.where();
}

TEST_F(Cap1SoggiornoVilla, TheHandClosedByItsButtonCanBeTriedAgain) {
    ASSERT_NO_FATAL_FAILURE(enterFrom(cap1::kBasement));
    ASSERT_TRUE(p.look(cx() - 50, 151)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(137)) << p.where();
    p.tapMessage();
    ASSERT_TRUE(g.runUntil([] { return manoStatua::isShowing(); }, 5));
    // One finger is opened before leaving so that the all-closed check at the end can catch a
    // state carried over from the first try.
    ASSERT_TRUE(g.tap("finger2"));
    EXPECT_TRUE(manoStatua::isOpen(2));
    ASSERT_TRUE(g.tap("exitButton"));
    g.advance();
    EXPECT_FALSE(manoStatua::isShowing());
    // The flag is expected to be true with the popup gone, so do not read true as "a popup is
    // open".
    EXPECT_TRUE(util::isInPopupGameMode) << "walking works again at once";
    EXPECT_TRUE(p.savedVar("manoEnigmaDone").is_null());
    const double x = p.heroX();
    p.holdArrow("r");
    g.advance(5);
    p.releaseArrow();
    EXPECT_GT(p.heroX(), x);
    // Again: the popup starts with every finger closed.
    g.advanceMs(600);
    ASSERT_TRUE(p.look(cx() - 50, 151)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(137)) << p.where();
    p.tapMessage();
    ASSERT_TRUE(g.runUntil([] { return manoStatua::isShowing(); }, 5));
    for (int f = 1; f <= 5; ++f) EXPECT_FALSE(manoStatua::isOpen(f)) << f;
}

TEST_F(Cap1SoggiornoVilla, TheOpenedHandDropsTheKeysOnTheFloor) {
    ASSERT_NO_FATAL_FAILURE(enterFrom(cap1::kBasement));
    auto keys = g.find("keys");
    ASSERT_TRUE(keys);
    // Copied as a number now, because the same keys object is moved later and its x changes with
    // it.
    const double handX = keys->x;
    ASSERT_TRUE(p.look(cx() - 50, 151)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(137)) << p.where();
    p.tapMessage();
    ASSERT_NO_FATAL_FAILURE(cap1steps::solveStatueHand(p));
    EXPECT_EQ(p.savedVar("manoEnigmaDone"), true);
    g.advanceMs(300);
    // The keys land 40 to the left of the hand: with the hand at 190 they end at 150.
    EXPECT_DOUBLE_EQ(keys->x, handX - 40);
    EXPECT_EQ(p.hotspot("statueHand"), nullptr) << "the hand has nothing more to give";
    EXPECT_TRUE(g.find("statueHand")->isOnStage()) << "though it stays on the wall";
    p.tapMessage();
    ASSERT_TRUE(p.look(handX - 40, 62)) << p.where();
    p.tapMessage();
    EXPECT_EQ(p.savedVar("keysTaken"), true);
    // On the next visit the hand is open and the keys gone.
    g.eng().scenes().removeScene(cap1::kLivingRoom);
    // The room was removed just above, so this entry has to build it from the saved variables.
    ASSERT_NO_FATAL_FAILURE(enterFrom(cap1::kBasement));
    EXPECT_EQ(g.find("keys"), nullptr);
    EXPECT_EQ(p.hotspot("statueHand"), nullptr);
}

TEST_F(Cap1SoggiornoVilla, ASolvedHandLeftWithItsKeysShowsThemOnTheFloor) {
    // Only the hand is marked as solved, not keysTaken: the state between opening the hand and
    // picking up the keys.
    util::setVar("manoEnigmaDone", true);
    ASSERT_NO_FATAL_FAILURE(enterFrom(cap1::kBasement));
    auto keys = g.find("keys");
    ASSERT_TRUE(keys);
    EXPECT_DOUBLE_EQ(keys->x, cx() - 50 - 40);
    ASSERT_TRUE(p.look(cx() - 90, 62)) << p.where();
}

TEST_F(Cap1SoggiornoVilla, BackFromTheSpidersJuniorRunsInAndTheDoorStaysShut) {
    util::setVar("stanzaRagniDone", true);
    ASSERT_NO_FATAL_FAILURE(enter(cap1::kLivingRoom, cap1::kSpiderRoom));
    // Checked before any time passes, while he is still to the right of his stopping place.
    EXPECT_GT(p.heroX(), engine::contentWidth() - 50);
    EXPECT_FALSE(walker::isSoundOn()) << "the fast run in makes no step sounds";
    // The run takes 300 ms; the extra 100 lets it finish, so the position can be compared exactly.
    g.advanceMs(300 + 100);
    EXPECT_DOUBLE_EQ(p.heroX(), engine::contentWidth() - 50);
    EXPECT_TRUE(walker::isSoundOn());
    ASSERT_TRUE(p.waitUntilWalking(10));
    ASSERT_TRUE(p.look(engine::contentWidth() - 30, 1207)) << p.where();
    p.tapMessage();
    g.advanceMs(500);
    EXPECT_EQ(g.currentScene(), cap1::kLivingRoom);
}

TEST_F(Cap1SoggiornoVilla, TheSpiderRoomIsOpenUntilItsHoleIsStirred) {
    ASSERT_NO_FATAL_FAILURE(enter(cap1::kLivingRoom, cap1::kSpiderRoom));
    // Two thirds of the way through the slower walk, so only a loose bound on his position is
    // checked.
    g.advanceMs(1000);
    EXPECT_LT(p.heroX(), engine::contentWidth() - 5) << "the usual 1500 ms walk in";
    ASSERT_TRUE(p.waitUntilWalking(30 * 2));
    ASSERT_TRUE(p.look(engine::contentWidth() - 30)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap1::kSpiderRoom, 5)) << p.where();
}

TEST_F(Cap1SoggiornoVilla, LeavesFallOneAtATime) {
    ASSERT_NO_FATAL_FAILURE(enterFrom(cap1::kBasement));
    size_t most = 0;
    int seen = 0;
    engine::DisplayObjectPtr last;
    // At one leaf every 101 frames, 350 frames have room for three (101, 202, 303).
    for (int i = 0; i < 350; ++i) {
        g.advance();
        size_t onStage = 0;
        for (const auto& l : g.findAll("leaf"))
            if (l->isOnStage()) {
                ++onStage;
                // A leaf stays up for many frames and counts once, when it differs from the last
                // one seen. Two leaves up together would alternate and inflate the count, which
                // the check on most rules out.
                if (l != last) {
                    last = l;
                    ++seen;
                }
            }
        most = std::max(most, onStage);
    }
    EXPECT_EQ(most, 1u);
    EXPECT_GE(seen, 3) << "one every 101 frames";
}

}  // namespace
