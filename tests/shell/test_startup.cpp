// The start-up as a player sees it: the splash, its two sounds and the menu, to the frame; the
// settings read and written back; the development start with --scene.
#include <gtest/gtest.h>

#include "engine/device.h"
#include "engine/texture.h"
#include "shell/startup.h"
#include "shell/util.h"
#include "shell_test_util.h"

using nlohmann::json;
using namespace shelltest;

namespace {

// Both start-up sounds share this one channel, which is why the logo sound cuts the buzz instead
// of playing over it.
constexpr int kEffect = 3;

// With boot set, the game runs through the splash to the menu as frames advance. Tests that need a
// data folder or a scene set it on the returned copy before they build the Game.
harness::Options booted() {
    harness::Options o;
    o.boot = true;
    return o;
}

// Built from the recorded plays, not from what is sounding now, so a sound that has ended or been
// cut still counts.
std::vector<std::string> effectPlays() {
    std::vector<std::string> out;
    for (const auto& r : ops("play", kEffect)) out.push_back(r.sound);
    return out;
}

}  // namespace

// A frame lasts 1000/30 ms. With the splash in frame 2, the logo sound falls 33 frames later (1100
// ms) and the menu 90 frames later (3000 ms), in frame 92.
TEST(Startup, SplashSoundsAndMenuToTheFrame) {
    harness::Game g(booted());
    // Frame 1 brings the first screen-metrics report; the start-up runs 10 ms later, in frame 2.
    g.advance(1);
    EXPECT_FALSE(g.find("splash"));
    EXPECT_TRUE(effectPlays().empty());
    g.advance(1);
    const double t0 = g.nowMs();
    auto splash = std::dynamic_pointer_cast<engine::SpriteObject>(g.find("splash"));
    ASSERT_TRUE(splash);
    EXPECT_TRUE(splash->isOnStage());
    EXPECT_EQ(splash->sequence(), "gray");
    EXPECT_EQ(splash->numFrames(), 34);
    EXPECT_TRUE(splash->isPlaying());
    EXPECT_DOUBLE_EQ(splash->x, g.eng().centerX());
    EXPECT_DOUBLE_EQ(splash->y, g.eng().centerY());
    EXPECT_DOUBLE_EQ(splash->xScale, 2);
    EXPECT_DOUBLE_EQ(splash->yScale, 2);
    EXPECT_TRUE(splash->sheet()->texture()->linearFiltering()) << "the splash alone is drawn smooth";
    EXPECT_EQ(g.eng().backgroundColor(), (engine::Color{0, 0, 0, 1}));

    auto buzz = ops("play", kEffect);
    ASSERT_EQ(buzz.size(), 1u);
    EXPECT_EQ(buzz[0].sound, "sound/lightBuzz.wav");
    EXPECT_EQ(buzz[0].loops, 1);
    EXPECT_NEAR(buzz[0].volume, 0.03, 1e-9);
    EXPECT_EQ(g.eng().audio().reservedChannels(), 12);

    // The logo sound 1100 ms after the splash, cutting the buzz.
    g.advance(32);
    // 32 frames are about 1067 ms, one frame short of the logo sound, so this catches an early
    // start and the next frame a late one.
    EXPECT_EQ(effectPlays().size(), 1u);
    g.advance(1);
    ASSERT_EQ(effectPlays().size(), 2u);
    auto logo = ops("play", kEffect)[1];
    EXPECT_EQ(logo.sound, "sound/pruno.wav");
    EXPECT_NEAR(logo.ms - t0, 1100, 1e-6);
    EXPECT_EQ(logo.loops, 1);
    EXPECT_NEAR(logo.volume, 0.03, 1e-9);

    // The splash plays its 2000 ms once and stays until the menu, 3000 ms after it came.
    g.advanceMs(1000);
    EXPECT_FALSE(splash->isPlaying());
    EXPECT_TRUE(splash->isOnStage());
    while (g.nowMs() + 1e-6 < t0 + 3000 - engine::kFrameMs) g.advance();
    // The loop stops exactly one frame before 3000 ms. Its 1e-6 absorbs rounding in the summed
    // frame times, which could otherwise cost an extra frame and hide the last moment of the
    // splash.
    EXPECT_EQ(g.currentScene(), "");
    EXPECT_TRUE(splash->isOnStage());
    g.advance();
    EXPECT_NEAR(g.nowMs() - t0, 3000, 1e-6);
    EXPECT_EQ(g.currentScene(), "menu");
    EXPECT_TRUE(splash->isRemoved());
    // The name may no longer find anything, so the object is tested before it is asked whether it
    // is on stage.
    EXPECT_FALSE(g.find("splash") && g.find("splash")->isOnStage());
    EXPECT_EQ(g.frame(), 92);
}

TEST(Startup, TheSettingsAreReadAndWrittenBackAtEveryStart) {
    auto dir = harness::makeTempDir();
    {
        harness::Options o = booted();
        o.dataDir = dir;
        harness::Game g(o);
        g.advance(2);
        EXPECT_EQ(consoleCount(g, "settings.txt"), 1) << "the first run finds no file once";
        json s = stored(g, "settings.txt");
        EXPECT_EQ(s["generalVolume"], 10);
        EXPECT_EQ(s["lang"], "ENG");
        EXPECT_FALSE(g.eng().device().idleTimerEnabled()) << "the screen stays on";
        g.advanceMs(3000);
        EXPECT_EQ(g.currentScene(), "menu") << "the splash lasts its 3000 ms without a settings file too";
        // Changed only after the start-up's own write has been checked; the second game below must
        // find this 4 in the file.
        util::setGeneralVolume(4);
    }
    {
        harness::Options o = booted();
        o.dataDir = dir;
        harness::Game g(o);
        g.advance(2);
        // A stored 4 on the scale of 10 gives a master volume of 0.4, so the value was applied and
        // not merely read.
        EXPECT_DOUBLE_EQ(g.eng().audio().volume(0), 0.4);
        EXPECT_EQ(stored(g, "settings.txt")["generalVolume"], 4);
        EXPECT_EQ(saves(g, "settings.txt"), 1);
    }
    std::filesystem::remove_all(dir);
}

// One report arrives before the start-up has run and one after it, so both a doubled schedule and
// a second run would show as extra splashes, sounds, saves or menu entries.
TEST(Startup, ASecondScreenReportDoesNotStartTheGameAgain) {
    harness::Game g(booted());
    g.advance(1);
    g.eng().dispatchResize();
    g.advance(1);
    g.eng().dispatchResize();
    g.advance(5);
    EXPECT_EQ(g.findAll("splash").size(), 1u);
    g.advanceMs(3200);
    EXPECT_EQ(effectPlays(), (std::vector<std::string>{"sound/lightBuzz.wav", "sound/pruno.wav"}));
    EXPECT_EQ(saves(g, "settings.txt"), 1);
    EXPECT_EQ(std::count(g.events().begin(), g.events().end(), "scene menu"), 1);
}

TEST(Startup, TheMenuStartsTheMusicSwitch) {
    harness::Game g(booted());
    g.advanceMs(3100);
    ASSERT_EQ(g.currentScene(), "menu");
    // The menu came in frame 92 and the music switch acts on the frame after a change, so the
    // track is looked for only after another frame.
    g.advance();
    EXPECT_TRUE(util::isOnMenu);
    EXPECT_EQ(rec().playingOn(1), "sound/menu.wav");
}

TEST(Startup, WithASceneNamedTheSplashIsSkipped) {
    harness::Options o = booted();
    o.scene = "dev_demo";
    harness::Game g(o);
    // Checked before the test advances any frame: the named scene is already current when the
    // constructor returns.
    EXPECT_EQ(g.currentScene(), "dev_demo");
    EXPECT_TRUE(fileExists(g, "settings.txt"));
    EXPECT_EQ(g.eng().audio().reservedChannels(), 12);
    // Longer than the 3000 ms of a normal splash, so a menu change still waiting on a timer would
    // have replaced the scene by now.
    g.advanceMs(3500);
    EXPECT_EQ(g.currentScene(), "dev_demo");
    EXPECT_FALSE(g.find("splash"));
    EXPECT_TRUE(effectPlays().empty());
    // The services are up: the back key is handled.
    g.pressKey("back");
    EXPECT_FALSE(g.eng().quitting());
}
