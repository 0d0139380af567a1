// Agnese's office "cap3_istitutoUfficioAgnese": the first arrival's line (only the first), the
// portrait's eyes that follow him by quarters of the screen, the safe that only comments without a
// code and opens in the combination lock with the code saved when he came in (not with a wrong or
// an older one), and what the opened safe starts: the portrait swallows him and the game goes on in
// Agnese's room.
#include <gtest/gtest.h>

#include "engine/audio_recording.h"
#include "play/fields.h"
#include "play/locker.h"
#include "play/walker.h"
#include "shell/util_saved.h"
#include "tests/chapters/cap3/cap3_steps.h"

namespace {

using nlohmann::json;
using namespace cap3::lines;

// The tests share one way in and one way to the lock, fromLibrary3 and openTheLock. A fatal
// assertion leaves just the helper it stands in, so callers wrap these in ASSERT_NO_FATAL_FAILURE;
// without it a test would go on in a room that never settled.
class OfficeTest : public cap3steps::Chapter3Test {
protected:
    double W() const { return engine::contentWidth(); }
    double cx() const { return engine::centerX(); }
    // It waits for walking at once and dismisses nothing, so callers pass ufficioAgneseVisited as
    // true to keep the arrival line out of the way.
    void fromLibrary3(const json& vars = json::object()) {
        ASSERT_NO_FATAL_FAILURE(enter(cap3::kAgneseOffice, cap3::kLibrary3, vars));
        ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    }
    // The safe examined and its comment put away: the lock shows.
    void openTheLock() {
        ASSERT_TRUE(p.lookAndDismiss(p.hotspot("safe"), kSafe)) << p.where();
        g.advance(3);
        ASSERT_TRUE(locker::isShowing()) << p.where();
    }
    // An object that is missing or is not a sprite gives an empty name, so the comparison fails
    // with a message instead of reading through a null pointer.
    std::string portraitShows() const {
        auto s = std::dynamic_pointer_cast<engine::SpriteObject>(g.find("agnesePortrait"));
        return s ? s->currentSequence().name : "";
    }
};

TEST_F(OfficeTest, TheFirstArrivalHasItsLineAndIsRemembered) {
    ASSERT_NO_FATAL_FAILURE(enter(cap3::kAgneseOffice, cap3::kLibrary3));
    ASSERT_TRUE(p.waitForLine(kOfficeArrival)) << p.where();
    EXPECT_EQ(p.savedVar("ufficioAgneseVisited"), true);
    EXPECT_EQ(p.savedVar("lastScene"), cap3::kAgneseOffice.name);
    EXPECT_EQ(p.savedVar("theme"), "amb_church");
    ASSERT_TRUE(p.dismiss(kOfficeArrival)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    EXPECT_TRUE(g.missingAssets().empty()) << g.missingAssets().front();
    // With the scene removed, the second arrival cannot lean on what the first left in the room;
    // the saved variables are what must hold the line back.
    g.eng().scenes().removeScene(cap3::kAgneseOffice);
    ASSERT_NO_FATAL_FAILURE(enter(cap3::kAgneseOffice, cap3::kLibrary3));
    ASSERT_TRUE(p.waitUntilWalking()) << "no line the second time; " << p.where();
    EXPECT_EQ(p.lineId(), 0);
}

TEST_F(OfficeTest, ThePortraitsEyesFollowHimByQuartersOfTheScreen) {
    ASSERT_NO_FATAL_FAILURE(fromLibrary3(json{{"ufficioAgneseVisited", true}}));
    struct Stop {
        double x;
        const char* shows;
    };
    // Each stop lies at least a tenth of the width from a quarter's border, so a small error in
    // stopping does not change the answer. On a width of 1000, x 600 is in the third quarter (500
    // to 750) and shows "3", x 100 is in the first and shows "1".
    for (const Stop& s : {Stop{W() * 0.6, "3"}, Stop{W() * 0.4, "2"}, Stop{W() * 0.1, "1"}, Stop{W() * 0.9, "4"}}) {
        ASSERT_TRUE(p.walkTo(s.x, 4)) << p.where();
        g.advance();
        EXPECT_EQ(portraitShows(), s.shows) << "at x " << p.heroX();
        // The hero's own "pos" field must agree with the portrait's sequence at the same step.
        EXPECT_EQ(play::text(p.hero(), "pos"), s.shows);
    }
    ASSERT_TRUE(p.look(g.find("agnesePortrait")->x, kPortrait)) << p.where();
}

TEST_F(OfficeTest, WithoutACodeTheSafeOnlyComments) {
    ASSERT_NO_FATAL_FAILURE(fromLibrary3(json{{"ufficioAgneseVisited", true}}));
    ASSERT_TRUE(p.lookAndDismiss(p.hotspot("safe"), kSafe)) << p.where();
    // The same three steps that openTheLock allows the lock to appear in, so finding none here is
    // a real answer and not an early look.
    g.advance(3);
    EXPECT_FALSE(locker::isShowing());
}

struct Try {
    const char* what;
    std::vector<int> dialled;
    bool opens;
};
// GoogleTest finds this by argument-dependent lookup and prints the description for a failing case
// instead of the struct's raw bytes.
void PrintTo(const Try& t, std::ostream* os) { *os << t.what; }
class SafeCodes : public OfficeTest, public ::testing::WithParamInterface<Try> {};

TEST_P(SafeCodes, TheLockOpensOnlyOnTheSavedCode) {
    const Try& t = GetParam();
    // The code is in the saved game before he enters, because the room takes the one saved when he
    // came in.
    ASSERT_NO_FATAL_FAILURE(fromLibrary3(json{{"ufficioAgneseVisited", true}, {"combinzazioneAgnese", json::array({4, 8, 1})}}));
    ASSERT_NO_FATAL_FAILURE(openTheLock());
    ASSERT_NO_FATAL_FAILURE(cap3steps::dialLock(g, t.dialled));
    if (t.opens) {
        EXPECT_FALSE(locker::isShowing());
        EXPECT_TRUE(p.waitForLine(kSafeOpen)) << p.where();
    } else {
        EXPECT_TRUE(locker::isShowing()) << "still shut";
        EXPECT_NE(p.lineId(), kSafeOpen);
        // A wrong code must do no lasting harm: he leaves the lock, can walk again, and the same
        // safe opens with 4, 8, 1 on the second try.
        ASSERT_TRUE(g.tap("exitButton"));
        g.advanceMs(1500);
        ASSERT_TRUE(p.waitUntilWalking()) << "closed, everything as it was; " << p.where();
        ASSERT_NO_FATAL_FAILURE(openTheLock());
        ASSERT_NO_FATAL_FAILURE(cap3steps::dialLock(g, {4, 8, 1}));
        EXPECT_TRUE(p.waitForLine(kSafeOpen)) << "tried again with the right code; " << p.where();
    }
}

// The wrong codes each miss in one way: order, last digit, or a zero in the middle. Test names may
// hold only letters, digits and underscores, so the cases are named case0 to case3 and not by
// their descriptions.
INSTANTIATE_TEST_SUITE_P(Office, SafeCodes,
                         ::testing::Values(Try{"the saved code", {4, 8, 1}, true},
                                           Try{"its digits in another order", {1, 8, 4}, false},
                                           Try{"one wheel out", {4, 8, 2}, false},
                                           Try{"a wheel at zero", {4, 0, 1}, false}),
                         [](const ::testing::TestParamInfo<Try>& info) { return "case" + std::to_string(info.index); });

TEST_F(OfficeTest, TheOpenedSafeSendsHimIntoThePortraitAndOnToAgnesesRoom) {
    cap3steps::standInForTheNextRooms(g);
    ASSERT_NO_FATAL_FAILURE(fromLibrary3(json{{"ufficioAgneseVisited", true}, {"combinzazioneAgnese", json::array({2, 2, 9})}}));
    ASSERT_NO_FATAL_FAILURE(openTheLock());
    // Cleared after the lock is up, so the channel counts below cover just what the opened safe
    // plays.
    engine::recordingAudio()->clearRecords();
    ASSERT_NO_FATAL_FAILURE(cap3steps::dialLock(g, {2, 2, 9}));
    ASSERT_TRUE(p.waitForLine(kSafeOpen)) << p.where();
    EXPECT_FALSE(walker::canWalk);
    EXPECT_FALSE(p.hotspot("safe")) << "no hotspot left once the safe has opened";
    g.advanceMs(600);
    EXPECT_EQ(cap3steps::channelsOf("drawer").size(), 1u);
    // The lines have consecutive numbers, and dismissing one must bring the next. The loop ends
    // with kSafeLast still on screen, because dismissing that one starts the zoom.
    for (int line = kSafeOpen; line < kSafeLast; ++line) {
        ASSERT_TRUE(p.dismiss(line)) << p.where();
        ASSERT_TRUE(p.waitForLine(line + 1)) << p.where();
    }
    EXPECT_EQ(cap3steps::channelsOf("page").size(), 3u);
    // Taken before the last line goes, as the reference for his being drawn to the right during
    // the zoom.
    const double x0 = p.heroX();
    ASSERT_TRUE(p.dismiss(kSafeLast)) << p.where();
    g.advanceMs(1700);
    EXPECT_NEAR(g.find("agneseOffice")->xScale, 5, 0.01) << "the zoom on the portrait";
    EXPECT_GT(p.heroX(), x0);
    // By now 3700 ms have passed since the last line: the zoom was complete at 1700, and he is
    // hidden by the end of this wait.
    g.advanceMs(2000);
    EXPECT_FALSE(p.hero()->isVisible) << "the portrait has taken him";
    EXPECT_EQ(cap3steps::channelsOf("sinisterPiano").size(), 1u);
    ASSERT_TRUE(p.waitForScene(cap3::kAgneseKey.name, 30 * 3)) << p.where();
}

// Through the portrait the resume point moves on with him: Continue no longer brings him back
// to the office.
TEST_F(OfficeTest, ThePortraitTakesHimIntoAgnesesRoomWhichBecomesWhereContinueResumes) {
    ASSERT_NO_FATAL_FAILURE(fromLibrary3(json{{"ufficioAgneseVisited", true}, {"combinzazioneAgnese", json::array({7, 7, 7})}}));
    ASSERT_NO_FATAL_FAILURE(openTheLock());
    ASSERT_NO_FATAL_FAILURE(cap3steps::dialLock(g, {7, 7, 7}));
    ASSERT_TRUE(p.tapUntilLine(kSafeLast)) << p.where();
    ASSERT_TRUE(p.dismiss(kSafeLast)) << p.where();
    // The limit is longer than in the test above, since this wait covers the whole zoom, which
    // that test steps through by hand before it starts waiting.
    ASSERT_TRUE(p.waitForScene(cap3::kAgneseKey.name, 30 * 10)) << p.where();
    g.advance(2);
    EXPECT_EQ(p.savedVar("lastScene"), cap3::kAgneseKey.name);
}

}  // namespace
