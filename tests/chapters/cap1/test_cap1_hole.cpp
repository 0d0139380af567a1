// The hole: the torch's reach and greys, and the finds that drive the scene, played with the arrows.
#include <gtest/gtest.h>

#include <algorithm>

#include "chapters/cap1/cap1_hole.h"
#include "chapters/cap1/cap1.h"
#include "engine/audio_recording.h"
#include "engine/engine.h"
#include "play/fields.h"
#include "play/personaggi.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "tests/chapters/cap1/cap1_steps.h"

namespace {

using cap1::hole::Light;
using cap1::hole::torchLight;

// ---- The torch --------------------------------------------------------------------------------------

struct TorchCase {
    const char* what;
    double figureX, juniorX;
    const char* dir;
    bool gone;
    bool lit;
    double grey;
    bool found;
};

void PrintTo(const TorchCase& c, std::ostream* os) { *os << c.what; }

class Cap1HoleTorch : public ::testing::TestWithParam<TorchCase> {};

TEST_P(Cap1HoleTorch, ReachAndGrey) {
    const TorchCase& c = GetParam();
    const Light l = torchLight(c.figureX, c.juniorX, c.dir, c.gone);
    EXPECT_EQ(l.lit, c.lit);
    EXPECT_EQ(l.found, c.found);
    if (c.lit) {
        EXPECT_DOUBLE_EQ(l.grey, c.grey);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Bands, Cap1HoleTorch,
    ::testing::Values(TorchCase{"atHisVeryX", 200, 200, "l", false, false, 0, false},
                      TorchCase{"closeOnTheLeft", 170, 200, "l", false, true, 1, true},
                      TorchCase{"closeOnTheRight", 230, 200, "r", false, true, 1, true},
                      TorchCase{"behindHim", 230, 200, "l", false, false, 0, false},
                      TorchCase{"justUnder70", 269.5, 200, "r", false, true, 1, true},
                      TorchCase{"at70", 270, 200, "r", false, true, 0.5, false},
                      TorchCase{"at80", 120, 200, "l", false, true, 0.25, false},
                      TorchCase{"at89", 111, 200, "l", false, true, 0.25, false},
                      TorchCase{"at90", 290, 200, "r", false, true, 0.1, false},
                      TorchCase{"justUnder100", 100.5, 200, "l", false, true, 0.1, false},
                      TorchCase{"at100", 300, 200, "r", false, false, 0, false},
                      TorchCase{"gone", 180, 200, "l", true, false, 0, false}),
    [](const ::testing::TestParamInfo<TorchCase>& info) { return std::string(info.param.what); });

// ---- The scene ----------------------------------------------------------------------------------------

class Cap1Hole : public cap1steps::Chapter1Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(enter(cap1::kHole, cap1::kIntro)); }

    engine::RecordingAudio& audio() { return dynamic_cast<engine::RecordingAudio&>(g.eng().audio()); }
    engine::DisplayObjectPtr fig(const std::string& name) { return g.find(name); }
    // The repeats of the last play of sound/<name>.wav (-2 when it never played): an effect the
    // Part plays "once" has 0, as no count would be heard twice.
    int repeatsOf(const std::string& name) {
        int loops = -2;
        for (const auto& r : audio().recordsOf("play"))
            if (r.sound == "sound/" + name + ".wav") loops = r.loops;
        return loops;
    }
};

TEST_F(Cap1Hole, DarkUntilTheTorchThenTommyShowsButTonyMustBeFoundFirst) {
    ASSERT_TRUE(p.waitForLine(24)) << p.where();
    EXPECT_EQ(p.hero(), nullptr) << "nobody to see in the dark";
    EXPECT_EQ(repeatsOf("tommyAss"), 0) << "Tommy lands once";
    ASSERT_TRUE(p.tapUntilLine(31)) << p.where();
    // Junior at 80 faces left, Tommy 30 units away: full colour at once.
    g.advance(2);
    auto tommy = fig("tommyStuck");
    ASSERT_TRUE(tommy);
    EXPECT_DOUBLE_EQ(tommy->alpha, 1);
    EXPECT_DOUBLE_EQ(tommy->fill.r, 1);
    // The switch clicks, and half a second later the bulb starts its endless buzz.
    double clickAt = -1, buzzAt = -1;
    int buzzLoops = 0;
    for (const auto& r : audio().recordsOf("play")) {
        if (r.sound == "sound/lightsOn.wav") clickAt = r.ms;
        if (r.sound == "sound/lightBuzz.wav") {
            buzzAt = r.ms;
            buzzLoops = r.loops;
            EXPECT_EQ(r.channel, 3);
        }
    }
    ASSERT_GE(clickAt, 0);
    EXPECT_NEAR(buzzAt - clickAt, 500, 34);
    EXPECT_EQ(buzzLoops, -1);
    EXPECT_EQ(repeatsOf("lightsOn"), 0) << "one click of the switch";
    EXPECT_EQ(audio().playingOn(3), "sound/lightBuzz.wav");
    // ...but the torch is after Tony: no find, the next line is 32.
    ASSERT_TRUE(p.dismiss(31)) << p.where();
    ASSERT_TRUE(p.dismiss(32)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking(5));
    EXPECT_EQ(p.lineId(), 0);
    // A tap while he walks does nothing.
    p.tapMessage();
    EXPECT_EQ(play::currentRoom()->dialogueCursor(), 33);
    EXPECT_TRUE(walker::canWalk);
}

TEST_F(Cap1Hole, TheDoorStopsJuniorAndTheWitchIsFoundFacingRight) {
    ASSERT_TRUE(p.tapUntilLine(32)) << p.where();
    ASSERT_TRUE(p.dismiss(32)) << p.where();
    ASSERT_TRUE(p.walkUntilLine("r", 33)) << p.where();
    EXPECT_GT(p.heroX(), 110);
    ASSERT_TRUE(p.tapUntilLine(36)) << p.where();
    ASSERT_TRUE(p.dismiss(36)) << p.where();
    ASSERT_TRUE(p.walkUntilLine("r", 37)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(39)) << p.where();
    ASSERT_TRUE(p.dismiss(39)) << p.where();
    ASSERT_TRUE(p.walkUntilLine("l", 40)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(44)) << p.where();  // the door opens
    auto door = fig("holeDoor");
    ASSERT_TRUE(door);
    EXPECT_DOUBLE_EQ(door->alpha, 0.5);
    ASSERT_TRUE(p.tapUntilLine(45)) << p.where();
    ASSERT_TRUE(p.dismiss(45)) << p.where();
    // All the way right: he stops short of the door, and the witch is found on the way. Timmy
    // went through the door: he stays dark though the torch sweeps over where he stood.
    personaggi::CharacterPtr timmy;
    for (const auto& c : personaggi::personaggiAttivi())
        if (play::text(c, "name") == "Timmy") timmy = c;
    ASSERT_TRUE(timmy);
    double timmyAlpha = 0;
    p.holdArrow("r");
    ASSERT_TRUE(g.runUntil([&] {
        timmyAlpha = std::max(timmyAlpha, timmy->alpha);
        return p.lineId() == 46;
    }, 30 * 20));
    p.releaseArrow();
    EXPECT_EQ(timmyAlpha, 0);
    const double limit = door->x - 10;
    EXPECT_LT(p.heroX(), limit);
    EXPECT_GT(p.heroX(), door->x + 30 - 70) << "found within 70 units of the witch";
    EXPECT_EQ(audio().playingOn(3), "sound/pianoHit.wav") << "the piano takes over from the buzz";
    EXPECT_EQ(repeatsOf("pianoHit"), 0) << "one hit";
    ASSERT_TRUE(p.dismiss(46)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap1::kBasement)) << p.where();
}

}  // namespace
