// The bathroom "cap1_bagno": the opening line before any walking, the shower curtain that sets
// "bagnoVisited" once, the sounds of its things, and the window back to the balcony.
#include <gtest/gtest.h>

#include "chapters/cap1/cap1_bagno.h"
#include "engine/audio_recording.h"
#include "engine/engine.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "shell/util.h"
#include "tests/chapters/cap1/cap1_steps_second_half.h"

namespace {

using cap1::Bathroom;

class BathroomTest : public cap1second::SecondHalfTest {
protected:
    Bathroom* bathroom() { return play::currentRoomAs<cap1::Bathroom>(); }
};

TEST_F(BathroomTest, TheHeroStandsByTheWindowUntilTheFirstLineIsDismissed) {
    ASSERT_NO_FATAL_FAILURE(enter(cap1::kBathroom, "cap1_balcone", {{"timmyRunDone", true}}));
    EXPECT_EQ(storyboard::currentId(), 213);
    EXPECT_DOUBLE_EQ(p.heroX(), g.eng().contentWidth() - 120);
    EXPECT_FALSE(util::currentFader()) << "no fade-in";
    EXPECT_EQ(p.savedVar("theme"), util::amb_ghostly);
    EXPECT_EQ(engine::recordingAudio()->playingOn(5), "sound/mice.wav") << "the mice on the ambience channel";
    EXPECT_DOUBLE_EQ(cap1second::lastVolume("mice"), 0.15);
    // Three seconds without a tap show that the line itself holds him, not a short timer.
    g.advanceMs(3000);
    EXPECT_FALSE(walker::canWalk);
    p.holdArrow("l");
    g.advance(10);
    p.releaseArrow();
    EXPECT_DOUBLE_EQ(p.heroX(), g.eng().contentWidth() - 120) << "no walking while 213 is up";
    ASSERT_TRUE(p.dismiss(213)) << p.where();
    EXPECT_TRUE(p.waitUntilWalking(2));
    EXPECT_EQ(bathroom()->dialogueCursor(), 0);
}

TEST_F(BathroomTest, ASpiderScuttlesOnTheWallItsTwoFramesEvery300ms) {
    ASSERT_NO_FATAL_FAILURE(enter(cap1::kBathroom, "cap1_balcone"));
    const auto spider = std::dynamic_pointer_cast<engine::SpriteObject>(g.find("spider"));
    ASSERT_TRUE(spider);
    EXPECT_DOUBLE_EQ(spider->xScale, 0.5);
    EXPECT_TRUE(spider->isPlaying());
    // Two frames in 300 ms make one change every 150 ms. In 1500 ms that is about 10 changes, plus
    // the entry for the frame shown at the start, so asking for 6 leaves slack while the mean is
    // held to 130-170 ms.
    const auto seen = cap1second::watchFrames(g, spider, 1500);
    ASSERT_GE(seen.size(), 6u);
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_NE(seen[i].frame, seen[i - 1].frame);
    EXPECT_NEAR(cap1second::meanChangeMs(seen), 150, 20);
}

TEST_F(BathroomTest, PullingTheCurtainSetsTheFlagOnceWithItsScream) {
    ASSERT_NO_FATAL_FAILURE(enter(cap1::kBathroom, "cap1_balcone"));
    ASSERT_TRUE(p.dismiss(213)) << p.where();
    // Read before the pull, so that the slide is checked against where the curtain hung.
    const double curtainX = bathroom()->curtain()->x;

    ASSERT_TRUE(p.look(bathroom()->tubSpot(), 214)) << p.where();
    EXPECT_EQ(p.savedVar("bagnoVisited"), nullptr) << "the look alone pulls nothing";
    p.tapMessage();
    EXPECT_EQ(p.savedVar("bagnoVisited"), true);
    EXPECT_EQ(cap1second::timesPlayed("psycho", 3), 1);
    EXPECT_EQ(bathroom()->tubSpot()->index, 226);
    g.advanceMs(550);
    EXPECT_DOUBLE_EQ(bathroom()->curtain()->x, curtainX - 80);

    // Looking again shows what is in the tub; nothing more happens.
    ASSERT_TRUE(p.lookAndDismiss(bathroom()->tubSpot(), 226)) << p.where();
    // The same wait as for the first slide: a second pull would leave the curtain at curtainX -
    // 160. The count above channel 3 is now taken over all channels, so a scream played elsewhere
    // would show too.
    g.advanceMs(550);
    EXPECT_EQ(cap1second::timesPlayed("psycho"), 1);
    EXPECT_DOUBLE_EQ(bathroom()->curtain()->x, curtainX - 80);
}

TEST_F(BathroomTest, OnALaterVisitTheCurtainIsAlreadyDrawnAndSilent) {
    ASSERT_NO_FATAL_FAILURE(enter(cap1::kBathroom, "cap1_balcone"));
    // The first entry, without the flag, only measures where the closed curtain hangs. The second
    // entry is the visit under test.
    const double closedX = bathroom()->curtain()->x;
    ASSERT_NO_FATAL_FAILURE(enter(cap1::kBathroom, "cap1_balcone", {{"bagnoVisited", true}}));
    // Checked with no wait after entering: the curtain is placed open, not slid there.
    EXPECT_DOUBLE_EQ(bathroom()->curtain()->x, closedX - 80);
    EXPECT_EQ(bathroom()->tubSpot()->index, 226);
    ASSERT_TRUE(p.dismiss(213)) << p.where();
    ASSERT_TRUE(p.lookAndDismiss(bathroom()->tubSpot(), 226)) << p.where();
    g.advanceMs(550);
    EXPECT_EQ(cap1second::timesPlayed("psycho"), 0);
    EXPECT_DOUBLE_EQ(bathroom()->curtain()->x, closedX - 80);
}

struct ThingCase {
    const char* what;
    // Serves twice: it picks the hotspot by its index and is the line the look must bring up.
    int comment;
    const char* sound;  // the file heard with the look
    int channel;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of ThingCase.
// Without it a failure would print the struct's raw bytes.
void PrintTo(const ThingCase& c, std::ostream* os) { *os << c.what; }

class BathroomThingTest : public BathroomTest, public ::testing::WithParamInterface<ThingCase> {};

TEST_P(BathroomThingTest, SaysItsCommentWithItsSound) {
    const ThingCase c = GetParam();
    ASSERT_NO_FATAL_FAILURE(enter(cap1::kBathroom, "cap1_balcone"));
    ASSERT_TRUE(p.dismiss(213)) << p.where();
    util::HotspotPtr spot;
    // No match leaves spot null, and the assertion below stops the test before it is used.
    for (const auto& h : *bathroom()->hotspotList())
        if (h->index == c.comment) spot = h;
    ASSERT_TRUE(spot) << c.what;
    // Only the difference counts, so a start of the same sound before the look cannot upset the
    // check.
    const long before = cap1second::timesPlayed(c.sound, c.channel);
    ASSERT_TRUE(p.lookAndDismiss(spot, c.comment)) << p.where();
    EXPECT_EQ(cap1second::timesPlayed(c.sound, c.channel), before + 1) << c.what;
    g.advance(10);
    EXPECT_EQ(g.currentScene(), cap1::kBathroom) << "only the window leads out";
}

INSTANTIATE_TEST_SUITE_P(Bathroom, BathroomThingTest,
                         ::testing::Values(ThingCase{"the locked door", 56, "doorClosed", 4},
                                           ThingCase{"the broken sink", 217, "sinkBroken", 3}),
                         [](const ::testing::TestParamInfo<ThingCase>& info) {
                             // gtest allows only letters, digits and underscores in these names,
                             // so the index is used instead of "the locked door" with its spaces.
                             return "case" + std::to_string(info.index);
                         });

TEST_F(BathroomTest, TheWindowLeadsBackToTheBalconyAndTheMiceGoQuiet) {
    ASSERT_NO_FATAL_FAILURE(enter(cap1::kBathroom, "cap1_balcone"));
    ASSERT_TRUE(p.dismiss(213)) << p.where();
    ASSERT_TRUE(p.lookAndDismiss(bathroom()->windowSpot(), 170)) << p.where();
    ASSERT_TRUE(p.waitForScene("cap1_balcone", 5)) << p.where();
    EXPECT_EQ(engine::recordingAudio()->playingOn(5), "");
    // Compared as an optional, so having no last scene fails the check instead of being
    // dereferenced.
    EXPECT_EQ(util::getLastScene(), std::optional<std::string>("cap1_balcone"));
}

}  // namespace
