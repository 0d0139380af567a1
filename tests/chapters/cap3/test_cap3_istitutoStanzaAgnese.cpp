// Agnese's room "cap3_istitutoStanzaAgnese": the burst through the door, the slow fade from 414
// and the way out to the courtyard with the music fading.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio_recording.h"
#include "play/storyboard.h"
#include "shell/util_effects.h"
#include "tests/chapters/cap3/cap3_steps.h"

namespace {

using namespace cap3::lines;

using AgneseRoom = cap3steps::Chapter3Test;

// Plays the room's lines in order and checks the screen fade and the music fade, each at its own
// moment: the first begins when the line before kAgneseFade is dismissed, the second after the
// last line, on the way to the courtyard.
TEST_F(AgneseRoom, AgnesesRoomFadesFrom414AndLeavesForTheCourtyardFadingTheMusic) {
    ASSERT_NO_FATAL_FAILURE(enter(cap3::kAgneseRoom, cap3::kBellsCorridor));
    ASSERT_TRUE(p.waitForLine(kAgneseFirst)) << p.where();
    EXPECT_EQ(cap3steps::channelsOf("doorSmash"), std::vector<int>{cap3steps::kEffectChannel});
    EXPECT_EQ(cap3steps::soundingOn(cap3steps::kAmbienceChannel), "sound/tvNoise.wav");
    ASSERT_TRUE(p.tapUntilLine(kAgneseFade - 1)) << p.where();
    EXPECT_EQ(util::currentFader(), nullptr) << "no fade before 414";
    ASSERT_TRUE(p.dismiss(kAgneseFade - 1)) << p.where();
    ASSERT_TRUE(util::currentFader());
    // Half of the 10 s fade, so the alpha should be near 0.5; the bounds leave room for its curve.
    g.advanceMs(5000);
    const double half = util::currentFader()->alpha;
    EXPECT_GT(half, 0.3);
    EXPECT_LT(half, 0.7) << "a slow fade, over 10 s";
    ASSERT_TRUE(p.tapUntilLine(kAgneseLast)) << p.where();
    // Cleared here so that an earlier fade cannot pass for the one on leaving.
    engine::recordingAudio()->clearRecords();
    ASSERT_TRUE(p.dismiss(kAgneseLast)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap3::kCourtyard)) << p.where();
    bool faded = false;
    // One matching record is enough, whatever else was played.
    for (const auto& r : engine::recordingAudio()->records())
        if (r.channel == 1 && r.op.find("fade") != std::string::npos) faded = true;
    EXPECT_TRUE(faded) << "the music fades out as the room is left";
    EXPECT_EQ(play::currentRoom()->previousScene(), "cap3_istitutoStanzaAgnese");
}

}  // namespace
