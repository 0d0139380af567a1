// The shopping street: the LED sign padded and scrolling by the language, the laundry's sliding
// door and its sound, the cameo shown once with its achievement, the booth and the ways out.
#include <gtest/gtest.h>

#include "chapters/cap5/cap5.h"
#include "engine/audio_recording.h"
#include "engine/engine.h"
#include "engine/utf8.h"
#include "shell/achievements.h"
#include "shell/util_storage.h"
#include "text/conversation.h"
#include "tests/chapters/cap5/cap5_steps.h"

namespace {

using namespace cap5steps;
using namespace cap5::lines;
namespace utf8 = engine::utf8;

struct SignCase {
    const char* text;
    const char* lang;
    // Counted in characters, not bytes, so Greek, Arabic and Chinese rows are measured like the
    // English one.
    size_t length;  // after padding
};

class Cap5SignPadding : public ::testing::TestWithParam<SignCase> {};

// Padding may only add after the text: the start of the result, as many bytes as the original has,
// must still be the original.
TEST_P(Cap5SignPadding, PadsToItsWidthInCharactersAndLeavesALongTextWhole) {
    const std::string padded = cap5::padSign(GetParam().text, GetParam().lang);
    EXPECT_EQ(utf8::length(padded), GetParam().length);
    EXPECT_EQ(padded.substr(0, std::string(GetParam().text).size()), GetParam().text);
    // Rotating it whole brings it back, one character at a time.
    std::string r = padded;
    // A text of n characters is back at its start after n rotations. Moving single bytes instead
    // would split a multi-byte letter, which the validity check catches at the step where it
    // happens.
    for (size_t i = 0; i < utf8::length(padded); ++i) {
        r = cap5::rotateSign(r);
        EXPECT_TRUE(utf8::isValid(r));
    }
    EXPECT_EQ(r, padded);
}

// The width is 25 for Greek and 32 for the other languages here. "WASH 24H *" has 10 characters
// and gains 22, the Greek text has 11 and gains 14, and the 45 characters of the last row are
// already over the width and stay 45.
INSTANTIATE_TEST_SUITE_P(
    Scripts, Cap5SignPadding,
    ::testing::Values(SignCase{"WASH 24H *", "ENG", 32}, SignCase{"ΠΛΥΣΗ 24Ω *", "GRE", 25},
                      SignCase{"غسيل ٢٤ ساعة *", "ARA", 32}, SignCase{"洗衣24小時＊", "ZHO", 32},
                      SignCase{"THIS SIGN IS FAR TOO LONG TO BE PADDED AT ALL", "ENG", 45}));

// Covers the multi-byte case, the plain one and a single character, which rotates onto itself.
// Whether a language scrolls at all is a separate question, asked of signScrolls.
TEST(Cap5SignRotation, MovesTheFirstCharacterToTheEnd) {
    EXPECT_EQ(cap5::rotateSign("ΑΒΓ"), "ΒΓΑ");
    EXPECT_EQ(cap5::rotateSign("ab"), "ba");
    EXPECT_EQ(cap5::rotateSign("x"), "x");
    EXPECT_TRUE(cap5::signScrolls("GRE"));
    EXPECT_FALSE(cap5::signScrolls("ARA"));
}

class Cap5Street : public Chapter5Test {
protected:
    // Call it only once the street is on stage: the cast is unchecked and the result is used at
    // once, so the sign must exist and be a text object.
    std::string sign() { return static_cast<engine::TextObject*>(g.find("ledSign").get())->text(); }
};

class Cap5StreetSign : public Cap5Street, public ::testing::WithParamInterface<const char*> {};

TEST_P(Cap5StreetSign, StepsOnTheEleventhFrameUnlessArabic) {
    // The language is loaded before the scene is entered, so that the sign is built from that
    // language's text.
    conversation::loadLang(GetParam());
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kShoppingStreet, cap5::kNightFront));
    const std::string lang = GetParam();
    const std::string start = cap5::padSign(conversation::getStory(kLedSign), lang);
    // The frame of create has run once already.
    std::string seen = sign();
    // Counting starts at 1 for the frame already run, so a change seen after ten more advances
    // reads as 11. The limit of 40 ends the loop for a sign that never moves.
    int frames = 1;
    while (seen == start && frames < 40) {
        g.advance(1);
        ++frames;
        seen = sign();
    }
    if (lang == "ARA") {
        EXPECT_EQ(seen, start) << "the Arabic sign stands still";
    } else {
        EXPECT_EQ(frames, 11);
        EXPECT_EQ(seen, cap5::rotateSign(start));
        // Another eleven frames must bring exactly one more step, which shows that the count
        // starts over after each rotation.
        g.advance(11);
        EXPECT_EQ(sign(), cap5::rotateSign(cap5::rotateSign(start)));
    }
    // The loaded language outlives the scene, so English is put back for the tests that run after
    // this one.
    conversation::loadLang("ENG");
}

INSTANTIATE_TEST_SUITE_P(Langs, Cap5StreetSign, ::testing::Values("ENG", "GRE", "ARA"));

// The sound count is compared at each stage, so a sound repeated on every frame of the movement,
// or while the door rests open, would show up.
TEST_F(Cap5Street, TheDoorOpensNearTheHeroWithOneSoundAndClosesBehindHimWithAnother) {
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kShoppingStreet, cap5::kNightFront));
    auto door = g.find("laundryDoor");
    ASSERT_TRUE(door);
    // The door slides to the right by its own width. Its closed place is read here, before the
    // hero comes near and sets it moving.
    const double closed = door->x, open = closed + door->width();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    EXPECT_EQ(timesPlayed("slidingDoor"), 0);
    ASSERT_TRUE(p.walkTo(g.eng().centerX() - 13)) << p.where();
    ASSERT_TRUE(g.runUntil([&] { return door->x >= open; }, 30 * 5));
    g.advance(30);
    EXPECT_DOUBLE_EQ(door->x, open) << "it stays open while he stands in the doorway";
    EXPECT_EQ(timesPlayed("slidingDoor"), 1) << "one sound for the opening, none while it stays open";
    ASSERT_TRUE(p.walkTo(g.eng().centerX() - 100)) << p.where();
    const double x = door->x;
    g.advance(5);
    // Five frames move it by 5 at most. The maximum covers a door that was nearly shut already
    // when he finished walking: it stops at its closed place and goes no farther.
    EXPECT_DOUBLE_EQ(door->x, std::max(closed, x - 5)) << "one unit a frame";
    ASSERT_TRUE(g.runUntil([&] { return door->x <= closed; }, 30 * 5));
    g.advance(10);
    EXPECT_EQ(timesPlayed("slidingDoor"), 2) << "one sound for the closing";
}

// The arrows are held and released by hand, because he has to turn round while the door is still
// moving; the walk to a fixed place could end after it has shut.
TEST_F(Cap5Street, ComingBackWhileItClosesOpensItAgainFromWhereItIs) {
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kShoppingStreet, cap5::kNightFront));
    auto door = g.find("laundryDoor");
    const double closed = door->x;
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.walkTo(g.eng().centerX() - 13)) << p.where();
    ASSERT_TRUE(g.runUntil([&] { return door->x >= closed + door->width(); }, 30 * 5));
    p.holdArrow("l");
    // Waits until the door has closed by more than 5, so that it is clearly on its way and not
    // resting at the open end.
    ASSERT_TRUE(g.runUntil([&] { return door->x < closed + door->width() - 5; }, 30 * 5));
    p.releaseArrow();
    p.holdArrow("r");
    const double from = door->x;
    ASSERT_TRUE(g.runUntil([&] { return door->x > from; }, 30 * 3)) << "it opens again from where it was";
    p.releaseArrow();
    // One for the first opening, one for the closing he interrupts and one for the opening again.
    EXPECT_EQ(timesPlayed("slidingDoor"), 3);
}

TEST_F(Cap5Street, OutOfTheLaundryTheDoorStartsHalfOpenAndTheHeroWalksOutOfIt) {
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kShoppingStreet, cap5::kLaundry));
    auto door = g.find("laundryDoor");
    const double cx = g.eng().centerX();
    // The closed place is worked out from the centre, since on this entry the door is never seen
    // shut.
    const double closed = cx - 13, open = closed + door->width();
    // The start at 50 plus one frame of opening gives 51. A door only 40 wide would already be at
    // its limit, and the minimum then expects 40.
    EXPECT_DOUBLE_EQ(door->x, std::min(closed + 50 + 1, open)) << "50 open (no farther than it opens), one frame on";
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    EXPECT_NEAR(p.hero()->x, cx - 50, 2) << "out of the doorway, 50 to the left";
}

// Entering the street a second time also leaves the first visit, so that one call both brings the
// achievement and shows that the stored key keeps the cameo away.
TEST_F(Cap5Street, TheCameoPassesOnceAndItsAchievementComesWithTheName) {
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kShoppingStreet, cap5::kNightFront, {{"askForPruno", true}}));
    EXPECT_EQ(p.savedVar("prunoShowed"), true) << "stored as the cameo starts";
    ASSERT_TRUE(g.find("cameo"));
    ASSERT_TRUE(p.dismiss(kCameo)) << p.where();
    EXPECT_FALSE(achievements::isUnlocked(achievements::keyAt(24), util::getUnlockedAchievements())) << "it comes as the street is left";
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kShoppingStreet, cap5::kNightFront));
    EXPECT_TRUE(achievements::isUnlocked(achievements::keyAt(24), util::getUnlockedAchievements()));
    EXPECT_FALSE(g.find("cameo")) << "once only";
}

TEST_F(Cap5Street, WithoutTheNameNoCameoAndNoAchievement) {
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kShoppingStreet, cap5::kNightFront));
    EXPECT_FALSE(g.find("cameo"));
    // The street has to be left before looking, since that is the moment the achievement would be
    // given.
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kNightFront, cap5::kShoppingStreet));
    EXPECT_FALSE(achievements::isUnlocked(achievements::keyAt(24), util::getUnlockedAchievements()));
}

TEST_F(Cap5Street, TheBoothRingsAndTheWaysOutLeadToTheHubAndTheLaundry) {
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kShoppingStreet, cap5::kNightFront));
    EXPECT_EQ(p.savedVar("lastScene"), cap5::kShoppingStreet.name);
    ASSERT_TRUE(p.look(p.hotspot("streetBooth"), kStreetBooth)) << p.where();
    EXPECT_EQ(timesPlayed("phone"), 1);
    ASSERT_TRUE(p.dismiss(kStreetBooth)) << p.where();
    ASSERT_TRUE(p.look(p.hotspot("laundryEntrance"))) << p.where();
    ASSERT_TRUE(p.waitForScene(cap5::kLaundry.name, 30 * 2)) << p.where();
    // The laundry took him out of the street, so the left edge needs a new visit, this time coming
    // out of the laundry.
    ASSERT_NO_FATAL_FAILURE(enter(cap5::kShoppingStreet, cap5::kLaundry));
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.walkTo(30)) << p.where();
    p.pressAction();
    ASSERT_TRUE(p.waitForScene(cap5::kNightFront.name, 30 * 2)) << p.where();
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
}

}  // namespace
