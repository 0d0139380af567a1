// The bells corridor "cap3_istitutoCorridoio" and its puzzle across the main menu: the bells ring
// while the saved switch is on (or unset), line 404 makes the options panel's switch live, the
// player leaves for the menu, turns the bells off and continues into the silent corridor, whose
// door leads to Agnese's room; the silent corridor greys the switch again. "cap3_campaneOff"
// forwards to the corridor as campaneOn stands. Played from the real start-up and main menu.
#include <gtest/gtest.h>

#include "chapters/cap3/cap3_istitutoCorridoio.h"
#include "play/fields.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "shell/options_panel.h"
#include "shell/util_saved.h"
#include "shell/util_storage.h"
#include "text/conversation.h"
#include "tests/chapters/cap3/cap3_steps.h"

namespace {

using nlohmann::json;
using namespace cap3::lines;

class BellsTest : public ::testing::Test {
protected:
    // A static function, so that it can supply the options while the member g is being
    // initialised.
    static harness::Options booting() {
        harness::Options o;
        o.boot = true;
        return o;
    }
    // The main menu with this saved game, then Continue.
    void continueWith(const json& saved) {
        // The saved table must hold lastScene: it is the scene Continue resumes at and also the
        // name waited for below. The file is written before Continue is tapped, so that the
        // resumed game starts from these keys.
        ASSERT_TRUE(util::saveTable(saved, "gameFile.txt"));
        ASSERT_TRUE(menu.waitForMenu());
        ASSERT_TRUE(menu.tapContinue());
        ASSERT_TRUE(p.waitForScene(saved.value("lastScene", std::string()))) << p.where();
    }
    // Asked for anew at each use, since the tests leave the corridor and enter it again, and a
    // kept pointer could outlive the room.
    cap3::BellsCorridor* corridor() { return play::currentRoomAs<cap3::BellsCorridor>(); }
    // The options panel from the menu: what the bells switch shows and whether a left tap turns it.
    struct Switch {
        std::string shown;
        bool live;
    };
    // Uses EXPECT, not ASSERT, because GoogleTest's ASSERT macros work only in functions that
    // return void. If the value's text is missing, shown stays empty and the comparison with ON or
    // OFF fails.
    Switch bellsSwitch() {
        Switch s{};
        EXPECT_TRUE(menu.openOptions());
        if (auto v = std::dynamic_pointer_cast<engine::TextObject>(g.find("bellsValue"))) s.shown = v->text();
        const auto label = g.find("bellsLabel");
        // Whether the switch is live is read from the label's colour: a red part above 0.6 counts
        // as live, a darker one or no label at all as grey.
        s.live = label && label->fill.r > 0.6;
        EXPECT_TRUE(g.tap("optionsClose"));
        return s;
    }
    // Declared before p and menu, which are built from it; members are destroyed in reverse order,
    // so the game also outlives both players.
    harness::Game g{booting()};
    harness::Player p{g};
    harness::MenuPlayer menu{g};
};

TEST_F(BellsTest, ASavedGameWithoutTheBellsKeyRings) {
    // campaneOn is left out on purpose: an unset key has to count as on.
    ASSERT_NO_FATAL_FAILURE(continueWith(json{{"lastScene", "cap3_istitutoCorridoio"}}));
    ASSERT_TRUE(corridor());
    EXPECT_TRUE(corridor()->bellsRinging());
    EXPECT_EQ(cap3steps::soundingOn(cap3steps::kAmbienceChannel), "sound/bells.wav");
    ASSERT_TRUE(corridor()->noiseCaption());
    EXPECT_EQ(corridor()->noiseCaption()->text(), conversation::getStory(kBellsNoise));
    EXPECT_TRUE(corridor()->nun() && corridor()->boy());
    EXPECT_EQ(storyboard::currentId(), kBellsArrival) << "399 is said as the room is built";
}

TEST_F(BellsTest, TheNoiseCaptionJumpsBetweenTwoPlacesEvery1500Ms) {
    ASSERT_NO_FATAL_FAILURE(continueWith(json{{"lastScene", "cap3_istitutoCorridoio"}, {"campaneOn", true}}));
    // The caption is at its first place on entry, is moved after 1500 ms and is back after 3000
    // ms, so one full cycle is checked.
    auto noise = corridor()->noiseCaption();
    const double cx = engine::centerX(), cy = engine::centerY();
    EXPECT_DOUBLE_EQ(noise->x, cx + 20);
    EXPECT_DOUBLE_EQ(noise->y, cy + 10);
    g.advanceMs(1500);
    EXPECT_DOUBLE_EQ(noise->x, cx);
    EXPECT_DOUBLE_EQ(noise->y, cy - 10);
    g.advanceMs(1500);
    EXPECT_DOUBLE_EQ(noise->x, cx + 20);
    EXPECT_DOUBLE_EQ(noise->y, cy + 10);
}

TEST_F(BellsTest, TheSwitchIsGreyBefore404LiveAfterItAndGreyAgainOnceTheCorridorIsSilent) {
    // showCampaneSettings passes through three states in this test: unset before 404, true after
    // it, and false once the silent corridor has been entered. Unset and false both show as grey.
    ASSERT_NO_FATAL_FAILURE(continueWith(json{{"lastScene", "cap3_istitutoCorridoio"}, {"campaneOn", true}}));
    // Out to the menu in the 3000 ms between the nun's exit and line 404.
    ASSERT_TRUE(p.tapUntilLine(kNunTurns)) << p.where();
    ASSERT_TRUE(p.dismiss(kNunTurns)) << p.where();
    g.advanceMs(1000);
    EXPECT_FALSE(storyboard::tapEnabled()) << "the board is empty";
    // A tap on the empty board must not count as the tap after 404 that sets him free.
    p.tapMessage();
    const double x = p.heroX();
    p.holdArrow("l");
    g.advance(10);
    p.releaseArrow();
    EXPECT_DOUBLE_EQ(p.heroX(), x) << "no walking before the tap after 404";
    ASSERT_NO_FATAL_FAILURE(cap3steps::leaveForTheMenu(p));
    EXPECT_EQ(util::getVar("showCampaneSettings"), json());
    Switch s = bellsSwitch();
    EXPECT_FALSE(s.live);
    EXPECT_EQ(s.shown, "ON");
    // bellsSwitch closed the panel, so it is opened again to try a real tap: the colour alone does
    // not prove that the switch is dead.
    ASSERT_TRUE(menu.openOptions());
    ASSERT_TRUE(g.tap("bellsLeft"));
    EXPECT_TRUE(util::isCampaneOn()) << "a grey switch turns nothing";
    ASSERT_TRUE(g.tap("optionsClose"));

    // Again, ringing from 399; now through 404.
    ASSERT_TRUE(menu.tapContinue());
    ASSERT_TRUE(p.waitForScene("cap3_istitutoCorridoio")) << p.where();
    ASSERT_NO_FATAL_FAILURE(cap3steps::playBellsRinging(p));
    EXPECT_EQ(util::getVar("showCampaneSettings"), true);
    ASSERT_NO_FATAL_FAILURE(cap3steps::leaveForTheMenu(p));
    s = bellsSwitch();
    EXPECT_TRUE(s.live);
    EXPECT_EQ(s.shown, "ON");
    ASSERT_NO_FATAL_FAILURE(cap3steps::switchBells(p, menu, false));
    // Read back from the file, not from memory, because the next Continue depends on what was
    // stored.
    EXPECT_EQ(util::loadTable("gameFile.txt")["campaneOn"], false);

    // Continue: the silent corridor greys the switch again, showing OFF.
    ASSERT_TRUE(menu.tapContinue());
    ASSERT_TRUE(p.waitForScene("cap3_istitutoCorridoio")) << p.where();
    ASSERT_TRUE(p.waitForLine(kSilence)) << p.where();
    EXPECT_EQ(util::getVar("showCampaneSettings"), false);
    ASSERT_NO_FATAL_FAILURE(cap3steps::leaveForTheMenu(p));
    s = bellsSwitch();
    EXPECT_FALSE(s.live);
    EXPECT_EQ(s.shown, "OFF");
}

TEST_F(BellsTest, InSilenceTheDetectiveStandsAtTheDoorAndBurstsIntoAgnesesRoom) {
    ASSERT_NO_FATAL_FAILURE(continueWith(
        json{{"lastScene", "cap3_istitutoCorridoio"}, {"campaneOn", false}, {"showCampaneSettings", true}}));
    ASSERT_TRUE(corridor());
    EXPECT_FALSE(corridor()->bellsRinging());
    EXPECT_FALSE(corridor()->nun());
    EXPECT_FALSE(corridor()->boy());
    EXPECT_FALSE(corridor()->noiseCaption());
    EXPECT_EQ(g.find("bellsNoise"), nullptr);
    // Only the bells are ruled out; what else may sound on this channel is left open.
    EXPECT_NE(cap3steps::soundingOn(cap3steps::kAmbienceChannel), "sound/bells.wav");
    EXPECT_DOUBLE_EQ(p.heroX(), engine::contentWidth() - 150) << "at the door";
    EXPECT_EQ(play::text(p.hero(), "dir"), "r");
    EXPECT_EQ(corridor()->door()->index, kDoorInSilence);
    EXPECT_EQ(util::getVar("showCampaneSettings"), false);
    ASSERT_TRUE(p.waitForLine(kSilence)) << p.where();
    p.holdArrow("l");
    g.advance(10);
    p.releaseArrow();
    EXPECT_DOUBLE_EQ(p.heroX(), engine::contentWidth() - 150) << "he never walks in this layout";
    ASSERT_NO_FATAL_FAILURE(cap3steps::playBellsSilent(p));
    EXPECT_EQ(util::getLastScene(), std::optional<std::string>("cap3_istitutoStanzaAgnese"));
}

// Turning the bells back on undoes the progress: the corridor starts again at the arrival line,
// although 404 was already heard.
TEST_F(BellsTest, SwitchedOffAndOnAgainBeforeContinueTheBellsRingFrom399) {
    ASSERT_NO_FATAL_FAILURE(continueWith(json{{"lastScene", "cap3_istitutoCorridoio"}, {"campaneOn", true}}));
    ASSERT_NO_FATAL_FAILURE(cap3steps::playBellsRinging(p));
    ASSERT_NO_FATAL_FAILURE(cap3steps::leaveForTheMenu(p));
    ASSERT_NO_FATAL_FAILURE(cap3steps::switchBells(p, menu, false));
    ASSERT_NO_FATAL_FAILURE(cap3steps::switchBells(p, menu, true));
    ASSERT_TRUE(menu.tapContinue());
    ASSERT_TRUE(p.waitForScene("cap3_istitutoCorridoio")) << p.where();
    EXPECT_TRUE(corridor()->bellsRinging());
    ASSERT_TRUE(p.waitForLine(kBellsArrival)) << p.where();
}

TEST_F(BellsTest, WhileTheBellsRingTheDoorOnlyKnocksAndNothingLeadsOut) {
    ASSERT_NO_FATAL_FAILURE(continueWith(json{{"lastScene", "cap3_istitutoCorridoio"}, {"campaneOn", true}}));
    ASSERT_NO_FATAL_FAILURE(cap3steps::playBellsRinging(p));
    ASSERT_TRUE(p.look(engine::contentWidth() - 150, kDoorUnderBells)) << p.where();
    EXPECT_EQ(cap3steps::channelsOf("knocking"), std::vector<int>{cap3steps::kEffectChannel});
    ASSERT_TRUE(p.dismiss(kDoorUnderBells)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    // Both ends of the corridor, the action button pressed all the way.
    for (double x : {25.0, engine::centerX(), engine::contentWidth() - 25.0}) {
        // The result is not checked, because he may be stopped short of an end; what counts is
        // that pressing the button there changes no scene.
        p.walkTo(x, 4);
        g.advance();
        p.pressAction();
        g.advanceMs(600);
        // A press near the door can bring up its comment, which must be put away before he can
        // walk the next stretch.
        if (storyboard::tapEnabled()) {
            ASSERT_TRUE(p.dismiss()) << p.where();
        }
        EXPECT_EQ(g.currentScene(), "cap3_istitutoCorridoio");
    }
    EXPECT_EQ(corridor()->hotspotList()->size(), 1u) << "the door is its only hotspot";
}

// Resuming at the forwarding scene: 500 ms later the corridor, as campaneOn gives it.
class ResumingAtTheForwardingScene : public BellsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ResumingAtTheForwardingScene, ReachesTheCorridorHalfASecondLater) {
    const bool bells = GetParam();
    ASSERT_TRUE(util::saveTable(json{{"lastScene", "cap3_campaneOff"}, {"campaneOn", bells}}, "gameFile.txt"));
    ASSERT_TRUE(menu.waitForMenu());
    ASSERT_TRUE(menu.tapContinue());
    // Watches the scene name directly instead of using continueWith, so that the clock is read as
    // soon as the forwarding scene is seen.
    ASSERT_TRUE(g.runUntil([&] { return g.currentScene() == "cap3_campaneOff"; }, 30));
    const double entered = g.nowMs();
    EXPECT_EQ(util::getLastScene(), std::optional<std::string>("cap3_campaneOff")) << "it records nothing";
    ASSERT_TRUE(g.runUntil([&] { return g.currentScene() == "cap3_istitutoCorridoio"; }, 30 * 2));
    // Scene changes fall on frames, so both ends of the measured time may be a little off; two
    // frames are allowed.
    EXPECT_NEAR(g.nowMs() - entered, 500, 2 * engine::kFrameMs);
    // One more frame passes before the room itself is asked for, as the scene name has only just
    // changed.
    g.advance();
    ASSERT_TRUE(corridor());
    EXPECT_EQ(corridor()->bellsRinging(), bells);
    EXPECT_EQ(corridor()->previousScene(), "cap3_campaneOff");
}

INSTANTIATE_TEST_SUITE_P(Bells, ResumingAtTheForwardingScene, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "ringing" : "silent"; });

}  // namespace
