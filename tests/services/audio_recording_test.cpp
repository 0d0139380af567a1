/*
 * Runs the recording audio backend without a device, on a clock that moves only when a test calls
 * frame(). Sounds are small WAV files written to a temporary folder, and their lengths decide on
 * which frame a play ends. Calls such as play, stop and fadeTo act on a channel and leave a
 * record, while completions and volume steps happen in update(), which frame() calls after moving
 * the time. Thirty frames make one second, so the expected values follow from frame counts: 500 ms
 * is 15 frames and 300 ms is 9. A check for a completion therefore needs a frame() after the call
 * that caused it.
 */
#include "engine/audio_recording.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>

#include "audio_test_util.h"
#include "engine/types.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

PlayOptions opts(int channel, int loops = 0, std::function<void(const AudioCompletion&)> done = nullptr,
                 double fadeInMs = 0) {
    PlayOptions o;
    o.channel = channel;
    o.loops = loops;
    o.onComplete = std::move(done);
    o.fadeInMs = fadeInMs;
    return o;
}

// The recording backend on its own frame clock, with a few sounds of known length.
class RecordingAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/brindlemoor-audio-XXXXXX";
        // mkdtemp() writes the final name over the X characters, so tmpl has to be a writable
        // array and not a pointer to a literal.
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root = tmpl;
        audiotest::writeWav(root / "sound/step.wav", 300);
        audiotest::writeWav(root / "sound/blip.wav", 500);
        audiotest::writeWav(root / "sound/menu.wav", 2000);
        std::ofstream(root / "sound/broken.wav") << "not a wave file";
        // The backend reads t through this lambda whenever it needs the time, so calls made
        // between two frames are stamped with the time of the last frame.
        audio.setClock([this] { return t; });
        audio.setResourceDir(root);
    }
    void TearDown() override { fs::remove_all(root); }

    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            // The time is set before update() so that the clock and the argument agree. It is
            // computed from the frame count, not summed up, which keeps rounding errors from
            // growing: frame 30 comes out at 1000 ms.
            t = ++frames * kFrameMs;  // as the engine's clock counts
            audio.update(t);
        }
    }

    fs::path root;
    long long frames = 0;
    double t = 0;
    RecordingAudio audio;
};

}  // namespace

TEST_F(RecordingAudioTest, LengthComesFromTheWavHeader) {
    auto step = audio.loadSound("sound/step.wav");
    ASSERT_TRUE(step);
    EXPECT_NEAR(step->durationMs(), 300, 1e-9);
    EXPECT_EQ(step->path(), "sound/step.wav");
    auto broken = audio.loadSound("sound/broken.wav");
    ASSERT_TRUE(broken);
    // A file that exists but has no readable header still loads here and takes the default length,
    // so its play can end on a known frame. Only a file that is not there gives null.
    EXPECT_EQ(broken->durationMs(), audio.defaultDurationMs);
    EXPECT_EQ(RecordingAudio::wavDurationMs(root / "sound/menu.wav"), 2000);
}

TEST_F(RecordingAudioTest, MissingSoundLoadsAsNothingUnlessSimulated) {
    EXPECT_EQ(audio.loadSound("sound/nothere.wav"), nullptr);
    // The result of a failed load can be passed straight to play(): null plays nothing and returns
    // 0, the value for no channel. Neither call leaves a record.
    EXPECT_EQ(audio.play(nullptr, {}), 0);
    EXPECT_TRUE(audio.records().empty());
    audio.simulateMissing = true;
    auto s = audio.loadSound("sound/nothere.wav");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->durationMs(), 1000);
}

TEST_F(RecordingAudioTest, FadeToStepsTheVolumeEveryFrameAndKeepsPlaying) {
    auto menu = audio.loadSound("sound/menu.wav");
    audio.setVolume(0.5, 1);
    // The endless loop matters, because the 2000 ms sound would otherwise end during the fades and
    // isPlaying() would say nothing about them.
    ASSERT_EQ(audio.play(menu, opts(1, -1)), 1);
    audio.fadeTo(1, 1.0, 1000);
    EXPECT_DOUBLE_EQ(audio.volume(1), 0.5);  // nothing moves before the next frame
    for (int k = 1; k <= 30; ++k) {
        frame();
        // 1000 ms is 30 frames, so each one adds a thirtieth of the way from 0.5 to 1.0. Frame 15,
        // for example, gives 0.75.
        EXPECT_NEAR(audio.volume(1), 0.5 + 0.5 * k / 30.0, 1e-9) << "frame " << k;
    }
    // Ten frames past the end, the volume must rest at the target and not run beyond it.
    frame(10);
    EXPECT_DOUBLE_EQ(audio.volume(1), 1.0);
    EXPECT_TRUE(audio.isPlaying(1));
    // Down to silence: the track keeps running, muted.
    audio.fadeTo(1, 0, 4000);
    // 4000 ms is 120 frames, so 60 frames are half the way down from 1 to 0. Unlike fadeOut(),
    // fadeTo() leaves the sound running at the end.
    frame(60);
    EXPECT_NEAR(audio.volume(1), 0.5, 1e-9);
    frame(60);
    EXPECT_DOUBLE_EQ(audio.volume(1), 0);
    EXPECT_TRUE(audio.isPlaying(1));
    EXPECT_EQ(audio.playingOn(1), "sound/menu.wav");
}

TEST_F(RecordingAudioTest, FadeOutStopsAtTheEndAndGivesTheVolumeBack) {
    auto menu = audio.loadSound("sound/menu.wav");
    audio.setVolume(0.8, 5);
    std::vector<AudioCompletion> done;
    audio.play(menu, opts(5, -1, [&](const AudioCompletion& c) { done.push_back(c); }));
    audio.fadeOut(5, 500);
    frame(7);
    EXPECT_TRUE(audio.isPlaying(5));
    // 500 ms is 15 frames. After 7 of them 8/15 of the volume is left, about 0.427, and the eighth
    // further frame reaches the end.
    EXPECT_NEAR(audio.volume(5), 0.8 * (1 - 7 / 15.0), 1e-9);
    frame(8);
    EXPECT_FALSE(audio.isActive(5));
    // The channel gets its 0.8 back once the sound has stopped, so the next play on it is not
    // silent. The completion counts as not finished because the fade cut the loop short.
    EXPECT_DOUBLE_EQ(audio.volume(5), 0.8);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_FALSE(done[0].completed);
    EXPECT_EQ(done[0].channel, 5);
}

TEST_F(RecordingAudioTest, FadeInOptionRisesFromSilenceToTheChannelVolume) {
    auto menu = audio.loadSound("sound/menu.wav");
    audio.setVolume(0.5, 1);
    audio.play(menu, opts(1, -1, nullptr, 1000));
    // The fade-in must already hold before the first update(), or the sound would start with a
    // moment at full volume.
    EXPECT_DOUBLE_EQ(audio.effectiveVolume(1), 0);
    frame(15);
    // 15 of the 30 fade frames give half of the channel's 0.5. The fade rises to the channel
    // volume, not to 1.
    EXPECT_NEAR(audio.volume(1), 0.25, 1e-9);
    frame(15);
    EXPECT_DOUBLE_EQ(audio.volume(1), 0.5);
    auto plays = audio.recordsOf("play");
    ASSERT_EQ(plays.size(), 1u);
    // The record holds the volume the fade is heading for, not the 0 at which the sound starts.
    EXPECT_EQ(plays[0].volume, 0.5);
    EXPECT_EQ(plays[0].fadeMs, 1000);
    EXPECT_EQ(plays[0].loops, -1);
}

TEST_F(RecordingAudioTest, CompletionRunsOnTheFrameLoopAfterTheRealLength) {
    auto blip = audio.loadSound("sound/blip.wav");
    std::vector<std::pair<double, AudioCompletion>> done;
    // A loops value of 1 means one repeat, so the 500 ms sound plays twice. The callback stores t
    // to show on which frame it ran.
    audio.play(blip, opts(7, 1, [&](const AudioCompletion& c) { done.emplace_back(t, c); }));
    // Twice 500 ms: still sounding at frame 29 (966 ms), done at frame 30 (1000 ms).
    frame(29);
    EXPECT_TRUE(audio.isPlaying(7));
    EXPECT_TRUE(done.empty());
    frame();
    ASSERT_EQ(done.size(), 1u);
    EXPECT_NEAR(done[0].first, 1000, 1e-6);
    EXPECT_TRUE(done[0].second.completed);
    EXPECT_EQ(done[0].second.channel, 7);
    EXPECT_EQ(done[0].second.sound, blip);
    EXPECT_FALSE(audio.isActive(7));
    ASSERT_EQ(audio.recordsOf("end").size(), 1u);
    EXPECT_EQ(audio.recordsOf("end")[0].channel, 7);
}

TEST_F(RecordingAudioTest, AStoppedSoundCompletesOnTheNextUpdateNotInsideStop) {
    auto blip = audio.loadSound("sound/blip.wav");
    int calls = 0;
    bool completed = true;
    audio.play(blip, opts(3, 0, [&](const AudioCompletion& c) { ++calls, completed = c.completed; }));
    audio.stop(3);
    // The callback is held back until the next update(), so code that calls stop() is never
    // re-entered by its own completion.
    EXPECT_EQ(calls, 0);
    frame();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(completed);
    // Thirty more frames go well past the 500 ms at which the sound would have ended, and must not
    // bring a second completion.
    frame(30);
    EXPECT_EQ(calls, 1);
}

TEST_F(RecordingAudioTest, ChannelZeroTakesTheFirstFreeUnreservedChannel) {
    auto blip = audio.loadSound("sound/blip.wav");
    audio.reserveChannels(12);
    EXPECT_EQ(audio.play(blip), 13);
    EXPECT_EQ(audio.play(blip), 14);
    // Without a start channel the search begins at 1 and takes no notice of the reservation. Only
    // play() with channel 0 skips the reserved twelve.
    EXPECT_EQ(audio.findFreeChannel(), 1);
    EXPECT_EQ(audio.findFreeChannel(13), 15);
    // 15 frames are exactly the 500 ms of both sounds.
    frame(15);  // both ended: 13 is free again
    EXPECT_EQ(audio.play(blip), 13);
    // The 2000 ms sound keeps channels 14 and up busy while no frame passes, and 13 is taken by
    // the play just before.
    for (int c = 14; c <= kAudioChannels; ++c) audio.play(audio.loadSound("sound/menu.wav"), opts(c, 0));
    EXPECT_EQ(audio.play(blip), 0);  // everything unreserved is busy
    EXPECT_EQ(audio.play(blip, opts(2, 0)), 2);  // a reserved channel named on purpose
    // A channel number that is refused gives the same 0 as having no free channel, so callers need
    // to test for one value only.
    EXPECT_EQ(audio.play(blip, opts(33, 0)), 0);
}

TEST_F(RecordingAudioTest, ABusyChannelIsReplacedAndIsPlayingTellsWhenItIsFree) {
    auto step = audio.loadSound("sound/step.wav");
    auto blip = audio.loadSound("sound/blip.wav");
    std::vector<bool> firstDone;
    audio.play(step, opts(6, 0, [&](const AudioCompletion& c) { firstDone.push_back(c.completed); }));
    audio.play(blip, opts(6, 0));
    frame();
    // The comparison covers both count and value: the replaced step completed once, as not
    // finished.
    EXPECT_EQ(firstDone, std::vector<bool>{false});
    EXPECT_EQ(audio.playingOn(6), "sound/blip.wav");

    // Footsteps asked for on every frame start only when the last step has ended: over 3 s a
    // 300 ms step plays ten times, not ninety.
    audio.stop(6);
    // The frame delivers the completion of the stopped sound, and the records are cleared after
    // that, so the counts below belong to the loop alone.
    frame();
    audio.clearRecords();
    for (int i = 0; i < 90; ++i) {
        // A step lasts 9 frames, so a new one starts at i = 0, 9, 18 and so on up to 81. No stop
        // record at the end shows that none of them was cut off.
        if (!audio.isPlaying(6)) audio.play(step, opts(6, 0));
        frame();
    }
    EXPECT_EQ(audio.recordsOf("play").size(), 10u);
    EXPECT_EQ(audio.recordsOf("stop").size(), 0u);
}

TEST_F(RecordingAudioTest, MasterVolumeMultipliesEveryChannel) {
    auto blip = audio.loadSound("sound/blip.wav");
    audio.setVolume(0.5, 3);
    audio.setVolume(0.04, 7);
    audio.setVolume(0.5);
    EXPECT_DOUBLE_EQ(audio.volume(), 0.5);
    EXPECT_DOUBLE_EQ(audio.volume(3), 0.5);
    // volume() keeps the channel's own value and effectiveVolume() multiplies it by the master:
    // 0.5 * 0.5 = 0.25 here and 0.04 * 0.5 = 0.02 below. The play record further down stores the
    // multiplied value.
    EXPECT_DOUBLE_EQ(audio.effectiveVolume(3), 0.25);
    EXPECT_DOUBLE_EQ(audio.effectiveVolume(7), 0.02);
    audio.play(blip, opts(3, 0));
    EXPECT_DOUBLE_EQ(audio.recordsOf("play").back().volume, 0.25);
    audio.setVolume(0);
    EXPECT_DOUBLE_EQ(audio.effectiveVolume(3), 0);
    audio.setVolume(1.7);  // clamped
    EXPECT_DOUBLE_EQ(audio.volume(), 1);
    audio.setVolume(-1, 3);
    EXPECT_DOUBLE_EQ(audio.volume(3), 0);
}

TEST_F(RecordingAudioTest, PauseResumeAndRewindMoveThePlayPosition) {
    auto blip = audio.loadSound("sound/blip.wav");
    int ends = 0;
    audio.play(blip, opts(2, -1, [&](const AudioCompletion&) { ++ends; }));
    frame(6);  // 200 ms
    audio.pause(2);
    EXPECT_TRUE(audio.isPaused(2));
    EXPECT_FALSE(audio.isPlaying(2));
    EXPECT_TRUE(audio.isActive(2));
    frame(30);
    // The position stays at 200 ms through 30 paused frames.
    EXPECT_NEAR(audio.positionMs(2), 200, 1e-6);
    // Rewinding moves the position but keeps the pause, so the 100 ms found after resume() are
    // counted from zero.
    audio.rewind(2);
    EXPECT_TRUE(audio.isPaused(2));
    EXPECT_NEAR(audio.positionMs(2), 0, 1e-6);
    audio.resume(2);
    frame(3);
    EXPECT_NEAR(audio.positionMs(2), 100, 1e-6);
    frame(300);  // an endless loop never ends by itself
    EXPECT_TRUE(audio.isPlaying(2));
    EXPECT_EQ(ends, 0);
}

TEST_F(RecordingAudioTest, PausedSoundDoesNotRunOutAndResumesWhereItWas) {
    auto blip = audio.loadSound("sound/blip.wav");
    audio.play(blip, opts(4, 0));
    frame(9);  // 300 ms of 500
    // Channel 0 stands for all channels in pause() and resume().
    audio.pause(0);
    frame(100);
    EXPECT_TRUE(audio.isActive(4));
    audio.resume(0);
    // 200 ms are left, which is 6 frames. Five frames are still inside, and two more go one past
    // the end, so rounding at the exact boundary does not matter.
    frame(5);
    EXPECT_TRUE(audio.isPlaying(4));
    frame(2);  // 233 ms after the resume
    EXPECT_FALSE(audio.isActive(4));
}

TEST_F(RecordingAudioTest, DisposeStopsTheSoundWhereverItPlays) {
    auto blip = audio.loadSound("sound/blip.wav");
    auto other = audio.loadSound("sound/blip.wav");
    audio.play(blip, opts(3, -1));
    audio.play(blip, opts(8, -1));
    audio.play(other, opts(9, -1));
    // Disposing goes by the handle, not by the path: it stops both channels that play blip, but
    // not the one playing the second load of the same file.
    audio.dispose(blip);
    EXPECT_FALSE(audio.isActive(3));
    EXPECT_FALSE(audio.isActive(8));
    EXPECT_TRUE(audio.isActive(9));  // another handle of the same file plays on
}

TEST_F(RecordingAudioTest, RecordsEveryOperationWithItsFrameTime) {
    auto blip = audio.loadSound("sound/blip.wav");
    frame(3);
    audio.setVolume(0.5, 3);
    audio.play(blip, opts(3, 2));
    frame(3);
    audio.pause(3);
    audio.resume(3);
    audio.fadeTo(3, 0.2, 300);
    audio.stop(3);
    struct Want { std::string op; int channel; double ms; };
    const Want want[] = {{"load", 0, 0},    {"volume", 3, 100},  {"play", 3, 100},   {"pause", 3, 200},
                         {"resume", 3, 200}, {"fadeTo", 3, 200}, {"stop", 3, 200}};
    const auto& r = audio.records();
    // This has to be an ASSERT, since the loop below indexes want by the number of records.
    ASSERT_EQ(r.size(), std::size(want));
    for (size_t i = 0; i < r.size(); ++i) {
        EXPECT_EQ(r[i].op, want[i].op) << i;
        EXPECT_EQ(r[i].channel, want[i].channel) << i;
        EXPECT_NEAR(r[i].ms, want[i].ms, 1e-6) << i;
    }
    EXPECT_EQ(r[2].sound, "sound/blip.wav");
    EXPECT_EQ(r[2].loops, 2);
    EXPECT_DOUBLE_EQ(r[2].volume, 0.5);
    // A fade is recorded once, with its target and length, when it is asked for.
    EXPECT_DOUBLE_EQ(r[5].volume, 0.2);
    EXPECT_DOUBLE_EQ(r[5].fadeMs, 300);
    EXPECT_EQ(audio.recordsOn(3).size(), 6u);
}

TEST_F(RecordingAudioTest, ACompletionMayStartTheNextSound) {
    auto step = audio.loadSound("sound/step.wav");
    int plays = 0;
    // The callback hands itself on to the next play, so it needs a named std::function that it can
    // capture by reference, and again must outlive the frames below. The third completion raises
    // plays to 3 and ends the chain after 27 frames, well within 60.
    std::function<void(const AudioCompletion&)> again = [&](const AudioCompletion& c) {
        if (c.completed && ++plays < 3) audio.play(step, opts(6, 0, again));
    };
    audio.play(step, opts(6, 0, again));
    frame(60);
    EXPECT_EQ(plays, 3);
    EXPECT_EQ(audio.recordsOf("play").size(), 3u);
}

TEST_F(RecordingAudioTest, ALongRunKeepsOnlyTheNewestRecords) {
    audio.recordLimit = 10;
    for (int i = 0; i < 25; ++i) audio.setVolume(i / 100.0, 2);
    // The limit is an upper bound, so fewer records may remain after old ones are dropped. The
    // last call had i = 24, hence 0.24 at the back.
    EXPECT_LE(audio.records().size(), 10u);
    EXPECT_DOUBLE_EQ(audio.records().back().volume, 0.24);
}
