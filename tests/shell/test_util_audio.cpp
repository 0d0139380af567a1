// The seven channels and the music switch, heard through the recording audio backend on the
// game clock.
#include <gtest/gtest.h>

#include "shell/util.h"
#include "shell_test_util.h"

using nlohmann::json;
using namespace shelltest;

namespace {

// The numbers must match the channels the util functions play on, since every check below looks up
// its sound by channel.
constexpr int kMusic = 1, kChat = 2, kEffect = 3, kCommon = 4, kAmbient = 5, kWalk = 6, kChatEnd = 7;

// The game is not booted; SetUp brings up the audio services by itself. No splash sound, menu or
// music switch gets into the records, and the levels are those of the default settings.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        util::init();
        util::loadSettings();
        util::initCommonSound();
    }
    harness::Game g;
};

// The music switch running, with a saved game and the menu not shown.
class MusicTest : public AudioTest {
protected:
    // The base SetUp has to be called by name, as this one overrides it. The record from newGame
    // gives the theme a place to be stored, and the frame at the end lets the switch run once
    // before a test starts.
    void SetUp() override {
        AudioTest::SetUp();
        util::newGame();
        util::reproducTheme();
        g.advance();
    }
    // The play records on the music channel from now on, after one frame.
    std::vector<engine::AudioRecord> nextPlays() {
        // The records pile up over the whole game, so the old count marks where the new ones
        // begin. An empty result means the track went on or fell silent, without a restart.
        const size_t before = ops("play", kMusic).size();
        g.advance();
        auto all = ops("play", kMusic);
        return {all.begin() + static_cast<long>(before), all.end()};
    }
};

}  // namespace

// The typing loop counts as playing on its channel although it is paused, so playingOn alone does
// not mean that a sound is heard. With the default chatVolume of 2 the loop gets 2/30, about
// 0.067, and the closing blip 2/50, which is 0.04.
TEST_F(AudioTest, StartingTheChannelsReservesTwelveAndParksTheTypingLoop) {
    EXPECT_EQ(g.eng().audio().reservedChannels(), 12);
    EXPECT_EQ(rec().playingOn(kChat), "sound/chat.wav");
    EXPECT_TRUE(g.eng().audio().isPaused(kChat));
    EXPECT_NEAR(rec().effectiveVolume(kChat), 2.0 / 30, 1e-9);
    EXPECT_NEAR(rec().effectiveVolume(kChatEnd), 2.0 / 50, 1e-9);
    for (const auto* h : {&util::se_buttonOkHandle, &util::se_buttonCancelHandle, &util::se_inventarioHandle, &util::se_doorClosed,
                          &util::se_doorCreek, &util::se_newWeapon, &util::se_energyDrink})
        ASSERT_TRUE(*h) << "every common sound is loaded";
    EXPECT_EQ(util::se_doorCreek->path(), "sound/doorCreak.wav");
    EXPECT_TRUE(g.missingAssets().empty());
}

// The loop count is the number of repeats: 0 is heard once, 1 twice, and -1 goes on without end.
// Without a volume the effect takes the level of the settings, here 10 of 10 or 1.0; a given one
// such as 0.03 is used as it is.
TEST_F(AudioTest, EffectsPlayTheirRepeatsAtTheirLevelAndCutEachOther) {
    const struct {
        const char* name;
        int loops;
        std::optional<double> volume;
        int expectLoops;
        double expectLevel;
    } cases[] = {
        {"spit", 0, {}, 0, 1.0},
        {"engineStart", 1, {}, 1, 1.0},
        {"pruno", 1, 0.03, 1, 0.03},
        {"thunder", -1, 0.5, -1, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        util::playSoundEffect(c.name, c.loops, c.volume);
        auto plays = ops("play", kEffect);
        ASSERT_FALSE(plays.empty());
        EXPECT_EQ(plays.back().sound, std::string("sound/") + c.name + ".wav");
        EXPECT_EQ(plays.back().loops, c.expectLoops);
        EXPECT_NEAR(plays.back().volume, c.expectLevel, 1e-9);
        EXPECT_EQ(rec().playingOn(kEffect), std::string("sound/") + c.name + ".wav");
    }
    // Follows the endless thunder on the same channel, so even a sound that never ends by itself
    // gives way to the next effect.
    util::playSoundEffect("engineStart");
    EXPECT_EQ(ops("play", kEffect).back().loops, 1) << "heard twice when no repeats are given";
    util::stopEffect();
    EXPECT_EQ(rec().playingOn(kEffect), "");
}

// No frame passes in this test, so no sound can end by itself: whatever disappears from a channel
// was replaced or stopped by a call. The effect survives both the new ambience and its stop.
TEST_F(AudioTest, AmbienceHasItsOwnChannelAndSlot) {
    util::playAmbient("amb_wood", -1);
    util::playSoundEffect("spit", 0);
    EXPECT_EQ(rec().playingOn(kAmbient), "sound/amb_wood.wav");
    util::playAmbient("gameOver", 0, 0.2);
    EXPECT_EQ(rec().playingOn(kAmbient), "sound/gameOver.wav");
    EXPECT_NEAR(rec().effectiveVolume(kAmbient), 0.2, 1e-9);
    util::stopAmbient();
    EXPECT_EQ(rec().playingOn(kAmbient), "");
    EXPECT_EQ(rec().playingOn(kEffect), "sound/spit.wav");
}

TEST_F(AudioTest, InterfaceSoundsAndDoors) {
    util::playCommonSound(util::se_buttonOkHandle);
    EXPECT_EQ(rec().playingOn(kCommon), "sound/button.wav");
    util::playOldDoor();
    EXPECT_EQ(rec().playingOn(kCommon), "sound/doorCreak.wav");
    util::playDoorClosed();
    EXPECT_EQ(rec().playingOn(kCommon), "sound/doorClosed.wav");
    EXPECT_EQ(ops("play", kCommon).back().loops, 0);
    // A null handle is ignored: it neither plays anything nor cuts the door sound already on the
    // channel.
    util::playCommonSound(nullptr);
    EXPECT_EQ(rec().playingOn(kCommon), "sound/doorClosed.wav");
}

// The level of a sound is multiplied by the master volume. Effects at 6 of 10 and a master at 5 of
// 10 give 0.6 x 0.5 = 0.3; footsteps start from half the effects level, so 0.3 x 0.5 = 0.15.
TEST_F(AudioTest, LevelsFollowTheSettings) {
    util::settingsTable["effetti"] = 6;
    util::setGeneralVolume(5);
    util::playSoundEffect("spit", 0);
    util::playCommonSound(util::se_buttonOkHandle);
    util::setWalkingSound(util::jr_walk_wood);
    util::playWalkSound(0);
    EXPECT_NEAR(rec().effectiveVolume(kEffect), 0.6 * 0.5, 1e-9);
    EXPECT_NEAR(rec().effectiveVolume(kCommon), 0.6 * 0.5, 1e-9);
    EXPECT_NEAR(rec().effectiveVolume(kWalk), 0.3 * 0.5, 1e-9);
    // The sounds are already playing when the master changes, so it has to reach running channels
    // and not only later plays.
    util::setGeneralVolume(0);
    EXPECT_EQ(rec().effectiveVolume(kEffect), 0);
    EXPECT_EQ(rec().effectiveVolume(kWalk), 0);
}

// The loop is started once with the channels and stays paused between lines. Stopping it while it
// is paused does nothing; stopping it while it runs pauses it, rewinds it to 0 and plays the blip
// on a channel of its own.
TEST_F(AudioTest, TheTypingLoopResumesPerLineAndEndsWithTheBlip) {
    util::stopChat();
    EXPECT_TRUE(ops("play", kChatEnd).empty()) << "no blip when nothing was typing";
    util::playChat();
    EXPECT_TRUE(g.eng().audio().isPlaying(kChat));
    g.advance(5);
    util::stopChat();
    EXPECT_EQ(ops("play", kChatEnd).size(), 1u);
    EXPECT_EQ(rec().playingOn(kChatEnd), "sound/chatEnd.wav");
    EXPECT_TRUE(g.eng().audio().isPaused(kChat));
    EXPECT_EQ(rec().positionMs(kChat), 0) << "rewound";
    EXPECT_EQ(ops("play", kChat).size(), 1u) << "the loop is made once, then only paused and resumed";
}

// A request made while a step is sounding is ignored, so asking in every frame does not restart
// it. Steps of 800 ms begin at about 0, 800, 1600 and 2400 ms; a fifth would need 3200 ms, and the
// walk lasts 3000. Hence four plays.
TEST_F(AudioTest, FootstepsAskedForEveryFrameRunEachStepToItsEnd) {
    util::setWalkingSound(util::jr_walk_outside);
    const int frames = 90;  // 3000 ms of walking; one step sound lasts 800 ms
    for (int i = 0; i < frames; ++i) {
        util::playWalkSound(0);
        EXPECT_TRUE(util::iSPlayingWalkingSound);
        g.advance();
    }
    auto plays = ops("play", kWalk);
    ASSERT_EQ(plays.size(), 4u);
    for (size_t i = 1; i < plays.size(); ++i) EXPECT_GE(plays[i].ms - plays[i - 1].ms, 800 - 1e-6);
    EXPECT_NEAR(plays[0].volume, 0.5, 1e-9);
    // 30 frames are 1000 ms, enough for the last step of 800 ms to finish whenever it began.
    g.advance(30);
    EXPECT_FALSE(util::iSPlayingWalkingSound) << "the flag drops when the step has ended";
    util::playWalkSound(-1);
    util::stopWalkSound();
    EXPECT_FALSE(util::iSPlayingWalkingSound);
    // The completion of a stopped play arrives a frame later; the flag must still be down once it
    // has.
    g.advance();
    EXPECT_FALSE(util::iSPlayingWalkingSound);
    EXPECT_EQ(rec().playingOn(kWalk), "");
}

// The completion of the first play arrives when the second is already running. It has to be
// recognised as belonging to the old play, or the flag would drop while a step is still heard.
TEST_F(AudioTest, AStopAndANewStepInOneFrameKeepTheFlag) {
    util::setWalkingSound(util::jr_walk_outside);
    util::playWalkSound(0);
    g.advance(3);
    util::stopWalkSound();
    util::playWalkSound(0);
    g.advance();
    EXPECT_TRUE(util::iSPlayingWalkingSound) << "the stopped play's completion comes late and must not clear it";
}

TEST_F(AudioTest, TheWalkingSoundIsRememberedInTheRecordInMemoryOnly) {
    util::newGame();
    // Counted after newGame, so that any write of its own is not mistaken for one made by
    // setWalkingSound.
    const long before = saves(g, "gameFile.txt");
    util::setWalkingSound(util::jr_walk_wood);
    EXPECT_EQ(util::getVar("walkingFileName"), "jr_walk_wood");
    EXPECT_EQ(saves(g, "gameFile.txt"), before);
    // Storing any variable writes the whole record, and the remembered walking sound goes to the
    // file along with it.
    util::setVar("x", 1);
    EXPECT_EQ(stored(g, "gameFile.txt")["walkingFileName"], "jr_walk_wood");
    util::playWalkSound(0);
    EXPECT_EQ(rec().playingOn(kWalk), "sound/jr_walk_wood.wav");
}

// The name is accepted only if it is one of the game's own sounds; a missing entry, a path, an
// unknown name or a number all fall back to the outside steps. The wood case comes before the bad
// ones, so the fallback must really replace the sound chosen last.
TEST_F(AudioTest, AWalkingSoundNameFromAFileChoosesOnlyOneOfOurSounds) {
    const struct {
        json stored;
        const char* plays;
    } cases[] = {
        {nullptr, "sound/jr_walk_outside.wav"},
        {"jr_walk_wood", "sound/jr_walk_wood.wav"},
        {"../../../etc/passwd", "sound/jr_walk_outside.wav"},
        {"no_such_sound", "sound/jr_walk_outside.wav"},
        {7, "sound/jr_walk_outside.wav"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.dump());
        util::gameData = json{{"lastScene", "cap1"}};
        // A null case stands for a record without the entry, so nothing is written for it.
        if (!c.stored.is_null()) util::gameData["walkingFileName"] = c.stored;
        util::initWalkingSound();
        // A step still sounding from the case before would make playWalkSound ignore the request,
        // and the old sound would be checked again.
        util::stopWalkSound();
        util::playWalkSound(0);
        EXPECT_EQ(rec().playingOn(kWalk), c.plays);
    }
    EXPECT_TRUE(g.consoleHas("\"../../../etc/passwd\" is unknown; ignored"));
    // The setter applies the same rule as the loader, so a bad name does not get into the record
    // through it either.
    util::setWalkingSound("../secret");
    EXPECT_NE(util::getVar("walkingFileName"), "../secret");
}

// A known name is the bare one, without folder or extension; the play functions add "sound/" and
// ".wav" themselves. That is why "spiders" passes while "spiders.wav" and "sound/spiders" do not.
TEST_F(AudioTest, OnlyOurSoundNamesAreKnown) {
    EXPECT_TRUE(util::isKnownSound("spiders"));
    EXPECT_TRUE(util::isKnownSound("amb_nightyWood"));
    for (const char* bad : {"", "nothing", "../sound/spiders", "spiders.wav", "sound/spiders", "spi ders", "/etc/passwd"})
        EXPECT_FALSE(util::isKnownSound(bad)) << bad;
}

// The start level of 0.5 is half the effects level of 1.0. The switch looks at the menu flag in
// every frame, so the second, empty result matters: it must start a track only when the choice
// changes.
TEST_F(MusicTest, TheMenuTrackPlaysWhileTheMenuIsShownAndFadesInQuickly) {
    util::nowOnMenu(true);
    auto plays = nextPlays();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].sound, "sound/menu.wav");
    EXPECT_EQ(plays[0].loops, -1);
    EXPECT_EQ(plays[0].fadeMs, 1000);
    EXPECT_NEAR(plays[0].volume, 0.5, 1e-9);
    EXPECT_TRUE(nextPlays().empty()) << "it goes on from frame to frame";
}

TEST_F(MusicTest, ThemesFadeInOverFiveSecondsOrOneWhenQuick) {
    util::setTheme(util::theme_mainFlute);
    auto plays = nextPlays();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].sound, "sound/mainFlute.wav");
    EXPECT_EQ(plays[0].fadeMs, 5000);

    // The second argument asks for the quick fade of 1000 ms. It is used up by the next start, so
    // the theme set after it fades in over 5000 ms again.
    util::setTheme(util::theme_spiders, true);
    plays = nextPlays();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].sound, "sound/spiders.wav");
    EXPECT_EQ(plays[0].fadeMs, 1000);

    util::setTheme(util::theme_mainFlute);
    plays = nextPlays();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].fadeMs, 5000) << "the quick flag served one start only";
    EXPECT_EQ(stored(g, "gameFile.txt")["theme"], "mainFlute") << "the theme is stored at once";
}

// A plain and a quick repeat are both tried, and two frames are watched in case a restart comes
// one frame late.
TEST_F(MusicTest, TheSameThemeAgainDoesNotRestartTheTrack) {
    util::setTheme(util::theme_spiders);
    ASSERT_EQ(nextPlays().size(), 1u);
    g.advance(30);
    util::setTheme(util::theme_spiders);
    util::setTheme(util::theme_spiders, true);
    EXPECT_TRUE(nextPlays().empty());
    EXPECT_TRUE(nextPlays().empty());
    EXPECT_EQ(rec().playingOn(kMusic), "sound/spiders.wav");
}

TEST_F(MusicTest, AnEmptyThemeSilencesTheMusicFromTheNextFrame) {
    util::setTheme(util::theme_spiders);
    g.advance(10);
    util::setTheme("");
    EXPECT_EQ(rec().playingOn(kMusic), "sound/spiders.wav") << "the switch acts on the next frame";
    EXPECT_TRUE(nextPlays().empty());
    EXPECT_EQ(rec().playingOn(kMusic), "");
}

// 40 frames are about 1333 ms, past the quick fade, so the track has settled at 0.5. The fade-out
// is halfway down at 2000 ms, with 0.02 allowed for the frame steps, and done by 4100 ms. The
// fade-in then rises to the full level of 1.0, not back to the 0.5 it started from.
TEST_F(MusicTest, ATrackStartsAtHalfTheEffectsLevelAndTheFadesMoveIt) {
    util::setTheme(util::theme_mainFlute, true);
    g.advance(40);
    EXPECT_NEAR(rec().effectiveVolume(kMusic), 0.5, 1e-9);
    util::musicFadeOut();
    g.advanceMs(2000);
    EXPECT_NEAR(rec().effectiveVolume(kMusic), 0.25, 0.02);
    g.advanceMs(2100);
    EXPECT_EQ(rec().effectiveVolume(kMusic), 0);
    EXPECT_EQ(rec().playingOn(kMusic), "sound/mainFlute.wav") << "it keeps running silently";
    util::musicFadeIn();
    g.advanceMs(2100);
    EXPECT_NEAR(rec().effectiveVolume(kMusic), 1.0, 1e-9);
}

// The old track has to leave a stop record and no fadeOut record: only the new track is faded. A
// sound named as ambience can serve as a theme too, and then plays on the music channel.
TEST_F(MusicTest, TheChangeCutsTheOldTrackAtOnce) {
    util::setTheme(util::theme_mainFlute);
    g.advance(5);
    util::setTheme(util::amb_wood);
    g.advance();
    auto stops = ops("stop", kMusic);
    ASSERT_FALSE(stops.empty());
    EXPECT_EQ(stops.back().sound, "sound/mainFlute.wav");
    EXPECT_EQ(rec().playingOn(kMusic), "sound/amb_wood.wav");
    EXPECT_TRUE(ops("fadeOut", kMusic).empty());
}

TEST_F(MusicTest, FromTheMenuIntoABonusEpisodeAndBack) {
    util::setTheme(util::theme_mainStrings);
    util::nowOnMenu(true);
    g.advance();
    EXPECT_EQ(rec().playingOn(kMusic), "sound/menu.wav");

    // The extras menu starts an episode: its own record and its own theme.
    util::isOnExtra = true;
    util::loadGame();
    util::setTheme("");
    util::nowOnMenu(false);
    g.advance();
    EXPECT_EQ(rec().playingOn(kMusic), "");
    util::setTheme(util::theme_summer);
    g.advance();
    EXPECT_EQ(rec().playingOn(kMusic), "sound/theme_summer.wav");
    EXPECT_EQ(stored(g, "extra.txt")["theme"], "theme_summer");
    EXPECT_EQ(stored(g, "gameFile.txt")["theme"], "mainStrings");

    // The record is not loaded again here: clearing the flag and leaving the menu is enough to
    // bring mainStrings back.
    util::isOnExtra = false;
    util::nowOnMenu(true);
    auto plays = nextPlays();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].sound, "sound/menu.wav");
    util::nowOnMenu(false);
    plays = nextPlays();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].sound, "sound/mainStrings.wav");
}

TEST_F(MusicTest, AThemeFromAFileChoosesOnlyOneOfOurSounds) {
    // Written straight into the record, past setTheme, as a loaded file would bring it. The bad
    // name is seen in five frames but reported once, and it does not keep the valid theme that
    // follows from starting.
    util::gameData["theme"] = "../../../../etc/passwd";
    g.advance(5);
    EXPECT_EQ(rec().playingOn(kMusic), "");
    EXPECT_EQ(consoleCount(g, "\"../../../../etc/passwd\" is unknown; ignored"), 1) << "once, not once a frame";
    util::gameData["theme"] = util::theme_finale;
    g.advance();
    EXPECT_EQ(rec().playingOn(kMusic), "sound/finale.wav");
}

// Uses no fixture, because MusicTest turns the switch on in its SetUp. A theme and the menu are
// both waiting when reproducTheme is called, and the menu track wins.
TEST(MusicSwitch, PlaysNothingBeforeItIsSwitchedOn) {
    harness::Game g;
    util::init();
    util::initCommonSound();
    util::newGame();
    util::setTheme(util::theme_spiders);
    util::nowOnMenu(true);
    g.advance(10);
    EXPECT_TRUE(ops("play", kMusic).empty());
    util::reproducTheme();
    g.advance();
    EXPECT_EQ(rec().playingOn(kMusic), "sound/menu.wav");
}
