// The device backend against SDL's dummy audio driver, which plays in real time without a sound card.
#include "engine/audio_sdl.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "audio_test_util.h"
#include "engine/audio_recording.h"
#include "engine/engine.h"
#include "engine/services.h"

using namespace engine;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// The mixer plays in real time on its own thread, so these tests run on the wall clock and wait,
// where the recording backend just counts frames. Times are therefore checked with wide margins.
class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // This must come before open(), because SDL picks its driver when the audio is opened.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        char tmpl[] = "/tmp/brindlemoor-sdlaudio-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root = tmpl;
        audiotest::writeWav(root / "sound/short.wav", 150, 22050);
        audiotest::writeWav(root / "sound/long.wav", 3000, 22050);
        std::string why;
        audio = SdlAudio::open(&why);
        // A skip here leaves SetUp, but TearDown still runs: resetting the empty pointer does
        // nothing and the folder is removed.
        if (!audio) GTEST_SKIP() << "no dummy audio driver: " << why;
        audio->setResourceDir(root);
        // The start time is set before the clock is installed, since the clock computes its value
        // from it.
        start = std::chrono::steady_clock::now();
        audio->setClock([this] { return ms(); });
    }
    void TearDown() override {
        audio.reset();
        fs::remove_all(root);
    }
    double ms() const { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(); }
    // Frames on the wall clock until done() or the limit.
    bool runUntil(const std::function<bool()>& done, double limitMs = 3000) {
        double end = ms() + limitMs;
        while (!done() && ms() < end) {
            // Fades and completions move only in update(), so waiting for them has to keep calling
            // it.
            audio->update(ms());
            std::this_thread::sleep_for(10ms);
        }
        // Asking once more after the loop lets a condition count that came true in the last round,
        // even if the limit has passed by then.
        return done();
    }

    fs::path root;
    std::unique_ptr<SdlAudio> audio;
    std::chrono::steady_clock::time_point start;
};

PlayOptions opts(int channel, int loops = 0, std::function<void(const AudioCompletion&)> done = nullptr) {
    PlayOptions o;
    o.channel = channel;
    o.loops = loops;
    o.onComplete = std::move(done);
    return o;
}

}  // namespace

TEST_F(SdlAudioTest, APlayEndsByItselfAndCompletesOnTheMainLoop) {
    auto s = audio->loadSound("sound/short.wav");
    ASSERT_TRUE(s);
    // The tolerance leaves room for rounding to whole samples.
    EXPECT_NEAR(s->durationMs(), 150, 2);
    std::optional<AudioCompletion> done;
    ASSERT_EQ(audio->play(s, opts(4, 0, [&](const AudioCompletion& c) { done = c; })), 4);
    EXPECT_TRUE(audio->isPlaying(4));
    // SDL_mixer counts channels from 0 and the engine from 1, so channel 4 is the mixer's 3. The
    // same shift applies to every direct Mix_ call in these tests.
    EXPECT_TRUE(Mix_Playing(3));
    // Four times the length of the sound passes without an update(), so the mixer has long
    // finished and only the delivery of the completion is left.
    std::this_thread::sleep_for(600ms);
    EXPECT_FALSE(done);  // the mixer's thread only queues it
    audio->update(ms());
    ASSERT_TRUE(done);
    EXPECT_TRUE(done->completed);
    EXPECT_EQ(done->channel, 4);
    EXPECT_FALSE(audio->isActive(4));
}

TEST_F(SdlAudioTest, VolumesReachTheMixerMultipliedByTheMaster) {
    auto s = audio->loadSound("sound/long.wav");
    audio->setVolume(0.5, 3);
    audio->setVolume(0.5);
    audio->play(s, opts(3, -1));
    // A volume of -1 makes Mix_Volume() report without changing anything. The mixer's full volume
    // is 128, so 0.5 * 0.5 * 128 gives 32.
    EXPECT_EQ(Mix_Volume(2, -1), 32);
    audio->setVolume(0);
    EXPECT_EQ(Mix_Volume(2, -1), 0);
    audio->setVolume(1);
    audio->fadeTo(3, 1.0, 200);
    // The exact comparison works only if the fade ends on its target value itself and not on a
    // rounded neighbour.
    EXPECT_TRUE(runUntil([&] { return audio->volume(3) == 1.0; }));
    EXPECT_EQ(Mix_Volume(2, -1), 128);
    EXPECT_TRUE(audio->isPlaying(3));
}

TEST_F(SdlAudioTest, StopReplaceAndFadeOutCompleteAsNotFinished) {
    auto s = audio->loadSound("sound/long.wav");
    std::vector<bool> done;
    auto note = [&](const AudioCompletion& c) { done.push_back(c.completed); };
    audio->play(s, opts(1, -1, note));
    audio->play(s, opts(1, -1, note));  // replaces the first
    audio->update(ms());
    // The first play was replaced, so it completes as not finished, while the second has not
    // reported yet.
    EXPECT_EQ(done, std::vector<bool>{false});
    audio->fadeOut(1, 100);
    EXPECT_TRUE(runUntil([&] { return done.size() == 2; }));
    EXPECT_EQ(done, (std::vector<bool>{false, false}));
    EXPECT_FALSE(Mix_Playing(0));
    // The fade-out gives the channel its volume back, as in the recording backend.
    EXPECT_DOUBLE_EQ(audio->volume(1), 1.0);
    // Nothing late from the mixer is taken for a later play on the same channel.
    audio->play(s, opts(1, 0, note));
    // The sound lasts 3000 ms and the loop only about 50, so a third completion could only be a
    // late one from an earlier play.
    for (int i = 0; i < 5; ++i) {
        audio->update(ms());
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(done.size(), 2u);
    EXPECT_TRUE(audio->isPlaying(1));
}

TEST_F(SdlAudioTest, PauseResumeRewindAndReservedChannels) {
    auto s = audio->loadSound("sound/long.wav");
    audio->reserveChannels(12);
    EXPECT_EQ(audio->play(s), 13);
    audio->pause(13);
    EXPECT_TRUE(audio->isPaused(13));
    // The mixer itself is asked too, so the pause is known to have reached the device side and not
    // just the backend's own state.
    EXPECT_TRUE(Mix_Paused(12));
    audio->rewind(13);
    EXPECT_TRUE(audio->isPaused(13));
    audio->resume(13);
    EXPECT_TRUE(audio->isPlaying(13));
    EXPECT_FALSE(Mix_Paused(12));
    audio->dispose(s);
    EXPECT_FALSE(audio->isActive(13));
    // The handle is still a valid pointer after dispose(), but play() refuses it with 0.
    EXPECT_EQ(audio->play(s), 0);  // a disposed sound plays nothing
}

TEST_F(SdlAudioTest, MissingOrBrokenFilesLoadAsNothing) {
    std::ofstream(root / "sound/bad.wav") << "not a wave";
    EXPECT_EQ(audio->loadSound("sound/none.wav"), nullptr);
    // Here a file that cannot be decoded gives null, while the recording backend loads it with a
    // default length.
    EXPECT_EQ(audio->loadSound("sound/bad.wav"), nullptr);
    auto a = audio->loadSound("sound/short.wav");
    auto b = audio->loadSound("sound/short.wav");
    ASSERT_TRUE(a && b);
    audio->play(a, opts(2, -1));
    audio->dispose(b);  // the other handle's play goes on
    EXPECT_TRUE(audio->isPlaying(2));
}

TEST(AudioFactory, HeadlessAndSilentRunsRecord) {
    Options o;
    o.headless = true;
    o.draw = false;
    Engine e(o);
    ASSERT_NE(recordingAudio(), nullptr);
    // The engine's own audio and the one returned by recordingAudio() must be the same object,
    // since other tests reach the engine's sound through that function.
    EXPECT_EQ(recordingAudio(), &e.audio());
    Options w = o;
    w.headless = false;
    // The engine above covers the headless case. This one is not headless, so silent alone has to
    // lead to the recording backend.
    w.silent = true;
    EXPECT_NE(dynamic_cast<RecordingAudio*>(makeAudio(w).get()), nullptr);
}

TEST(AudioFactory, NoAudioDeviceRunsSilentWithOneConsoleLine) {
    Options o;
    o.headless = true;
    o.draw = false;
    Engine e(o);
    // The driver the process was started with comes back for the tests that follow.
    const char* was = std::getenv("SDL_AUDIODRIVER");
    // The value is copied into a string because the pointer from getenv() may no longer be valid
    // after setenv().
    const std::optional<std::string> driver = was ? std::optional<std::string>(was) : std::nullopt;
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Options w = o;
    // Without this the factory would record because of the headless option and never try the
    // driver that does not exist.
    w.headless = false;
    size_t before = e.consoleLines().size();
    auto a = makeAudio(w);
    // The driver is put back right after makeAudio(), before any check, so a failing ASSERT cannot
    // leave the wrong one set for later tests.
    if (driver) setenv("SDL_AUDIODRIVER", driver->c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
    EXPECT_NE(dynamic_cast<RecordingAudio*>(a.get()), nullptr);
    ASSERT_EQ(e.consoleLines().size(), before + 1);
    EXPECT_NE(e.consoleLines().back().find("silent"), std::string::npos);
}

TEST(AudioEngine, CompletionRunsInTheEngineFrameAfterTheSoundEnds) {
    char tmpl[] = "/tmp/brindlemoor-audioeng-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    fs::path root = tmpl;
    audiotest::writeWav(root / "sound/blip.wav", 500);
    Options o;
    o.headless = true;
    o.draw = false;
    o.resourceDir = root.string();
    Engine e(o);
    auto* audio = recordingAudio();
    auto s = audio->loadSound("sound/blip.wav");
    ASSERT_TRUE(s);
    // -1 marks a callback that has not run, as no frame has that number.
    long long doneFrame = -1;
    e.step();
    audio->play(s, opts(3, 0, [&](const AudioCompletion&) { doneFrame = e.frame(); }));
    EXPECT_NEAR(audio->records().back().ms, e.nowMs(), 1e-9);
    for (int i = 0; i < 30; ++i) e.step();
    // One step was made before the play, and 500 ms are 15 frames, so the callback runs in frame
    // 16. The 30 steps leave room for a late one to show up as a wrong number.
    EXPECT_EQ(doneFrame, 1 + 15);
    fs::remove_all(root);
}

// A damaged sound loads as nothing however often it is asked for, and the console says so once.
TEST(AudioEngine, ADamagedSoundIsSaidOnceOnTheConsole) {
    char tmpl[] = "/tmp/brindlemoor-audiobad-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    fs::path root = tmpl;
    // The file is written with a plain stream, which does not create folders.
    fs::create_directories(root / "sound");
    std::ofstream(root / "sound/bad.wav") << "RIFF but not a wave";
    Options o;
    o.headless = true;
    o.draw = false;
    o.resourceDir = root.string();
    // The engine is here for its console, which collects the message from the separately opened
    // backend.
    Engine e(o);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string why;
    auto audio = SdlAudio::open(&why);
    if (!audio) {
        // GTEST_SKIP() returns from the test at once, so the folder has to be removed before it.
        fs::remove_all(root);
        GTEST_SKIP() << "no dummy audio driver: " << why;
    }
    for (int i = 0; i < 4; ++i) EXPECT_EQ(audio->loadSound("sound/bad.wav"), nullptr);
    auto lines = std::count_if(e.consoleLines().begin(), e.consoleLines().end(),
                               [](const std::string& l) { return l.find("sound/bad.wav") != std::string::npos; });
    EXPECT_EQ(lines, 1);
    audio.reset();
    fs::remove_all(root);
}
