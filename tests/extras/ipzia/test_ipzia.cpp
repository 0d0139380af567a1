// The dodge episode, started from the extras menu on the episode record and played with taps and
// the up and down keys: the intro's lines and what moves at them, its dust, the skip button of later
// plays; the game's countdown and record, its shots (their rhythm, the aimed ones, the waves), the
// owls, the rider's band, a hit and the game afresh, and the records it keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio_recording.h"
#include "engine/engine.h"
#include "extras/ipzia/extra_ipziaGame.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "shell/util.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "tests/extras/episode_steps.h"
#include "tests/extras/ipzia/ipzia_steps.h"
#include "text/conversation.h"

namespace {

using namespace ipzia::lines;
using ipziasteps::dodge;
using nlohmann::json;

double cy() { return engine::centerY(); }

// The starters build on each other: startGame() runs startIntro(), which runs startEpisode(). A
// fatal gtest assertion leaves only the function it stands in, so each level wraps the one below
// in ASSERT_NO_FATAL_FAILURE, and the tests must do the same or they would go on with a game that
// never got there.
class Dodge : public extrasteps::EpisodeTest {
protected:
    harness::Game& g() { return *game; }
    harness::Player& p() { return *player; }
    // The intro's first line, through the extras menu.
    void startIntro() {
        ASSERT_NO_FATAL_FAILURE(startEpisode(ipzia::kIntro.name));
        ASSERT_EQ(g().currentScene(), ipzia::kIntro.name);
    }
    // The game's first line, the intro played through.
    void startGame() {
        ASSERT_NO_FATAL_FAILURE(startIntro());
        ASSERT_NO_FATAL_FAILURE(ipziasteps::playIntro(p()));
        ASSERT_TRUE(dodge());
    }
    // The game again from the extras menu, with the skip button (the game was entered before).
    void skipToGame() {
        // Works only from the intro's scene with the button already on it, so the game must have
        // been entered once before in the same test.
        ASSERT_TRUE(g().tap("ipziaSkip"));
        ASSERT_TRUE(p().waitForScene(ipzia::kGame.name)) << p().where();
    }
    // Frames with no key held until the rider is hit; false when he was not within maxFrames.
    bool sitUntilHit(int maxFrames = 30 * 60) {
        // The room is looked up again on every check, so a moment without a dodge room counts as
        // "not hit yet" and is never dereferenced.
        return g().runUntil([] { return dodge() && dodge()->wasHit(); }, maxFrames);
    }
    std::string text(const std::string& name) {
        auto t = std::dynamic_pointer_cast<engine::TextObject>(g().find(name));
        return t ? t->text() : "<none>";
    }
    std::vector<std::string> effects() {
        std::vector<std::string> out;
        // Keeps the order of playing and drops the other recorded operations. Tests that care
        // about one moment clear the records just before it.
        for (const auto& r : engine::recordingAudio()->records())
            if (r.op == "play") out.push_back(r.sound);
        return out;
    }
};

// ---- The intro ------------------------------------------------------------------------------------------

TEST_F(Dodge, TheFirstPlayShowsNoSkipButtonAndRecordsNoResumePoint) {
    ASSERT_NO_FATAL_FAILURE(startIntro());
    ASSERT_TRUE(p().waitForLine(kIntroFirst)) << p().where();
    EXPECT_EQ(g().find("ipziaSkip"), nullptr);
    EXPECT_EQ(util::currScene, ipzia::kIntro.name);
    const json record = stored("extra.txt");
    EXPECT_FALSE(record.contains("lastScene")) << "the extras menu always starts the episode at the intro";
    // The played mark belongs to entering the game, not the intro, so it must still be absent
    // here; it is what brings the skip button on later plays.
    EXPECT_FALSE(record.contains("extra_ipzia_Played"));
}

TEST_F(Dodge, TheIntroMovesItsPeopleAtTheirLines) {
    ASSERT_NO_FATAL_FAILURE(startIntro());
    auto junior = g().find("ipziaJunior"), tommy = g().find("ipziaTommy"), student = g().find("ipziaStudent");
    auto uniform = g().find("ipziaUniform");
    ASSERT_TRUE(junior && tommy && student && uniform);
    EXPECT_DOUBLE_EQ(uniform->x, junior->x);
    // Read before any line has moved him: he later lies at Tommy's height and must come back to
    // about this one.
    const double studentY = student->y;
    ASSERT_TRUE(p().waitForLine(kIntroFirst));
    ASSERT_TRUE(p().tapUntilLine(kTommyComes)) << p().where();
    // The wait grows with the distance, 20 ms for each unit of junior's x plus 100 ms to spare: an
    // x of 100 would give 2100 ms.
    g().advanceMs(junior->x * 20 + 100);
    EXPECT_DOUBLE_EQ(tommy->x, junior->x + 130);
    // Kept before the turn so that the check is a change of sign, whatever size he is drawn at.
    const double facing = junior->xScale;
    ASSERT_TRUE(p().tapUntilLine(kJuniorTurns)) << p().where();
    EXPECT_DOUBLE_EQ(junior->xScale, -facing);
    EXPECT_DOUBLE_EQ(uniform->xScale, junior->xScale) << "the uniform turns with him";
    ASSERT_TRUE(p().tapUntilLine(kStudentComes)) << p().where();
    // Here the wait is 5 ms for each unit of the x he ends at, plus 100 ms: with junior at 100 he
    // ends at 200 and gets 1100 ms.
    g().advanceMs((junior->x + 100) * 5 + 100);
    EXPECT_DOUBLE_EQ(student->x, junior->x + 100);
    // Stops one line short and then taps without waiting for the next line, since waiting could
    // run frames and miss the start of the flash.
    ASSERT_TRUE(p().tapUntilLine(kPossessed - 1)) << p().where();
    p().tapMessage();
    for (double ms : {0.0, 700.0}) {
        g().advanceMs(ms);
        // Fetched anew for each sample, so the check also holds if the second flash is drawn by
        // another fader than the first.
        auto fader = util::currentFader();
        ASSERT_TRUE(fader);
        EXPECT_NEAR(fader->fill.g, 0.8, 1e-9) << "a green flash, both ways";
    }
    g().advanceMs(400);
    // By now 1100 ms have passed since the tap. 450 degrees is one full turn and a quarter, so he
    // ends lying on his side.
    EXPECT_DOUBLE_EQ(student->rotation, 450);
    EXPECT_DOUBLE_EQ(student->y, tommy->y);
    ASSERT_TRUE(p().tapUntilLine(kStudentRises)) << p().where();
    g().advanceMs(600);
    EXPECT_LE(std::abs(student->rotation), 2) << "upright, swaying again";
    EXPECT_NEAR(student->y, studentY, 10.5) << "back at his height, floating again";
    ASSERT_TRUE(p().tapUntilLine(kIntroLast)) << p().where();
    p().tapMessage();
    ASSERT_TRUE(p().waitForScene(ipzia::kGame.name)) << p().where();
}

TEST_F(Dodge, AThousandMotesGlimmerAndDriftInsideTheirBandOfAir) {
    ASSERT_NO_FATAL_FAILURE(startIntro());
    // The band is 160 high, from 180 to 20 above the bottom of the screen.
    const double W = engine::contentWidth(), top = util::bottom() - 180, low = util::bottom() - 20;
    auto inBand = [&](const engine::DisplayObject& m) {
        // The top edge has a slack of 1 and the alpha one of 0.011 at both ends, while the sides
        // and the lower edge are exact.
        return m.x >= 0 && m.x <= W && m.y >= top - 1 && m.y <= low && m.alpha >= -0.011 && m.alpha <= 1.011;
    };
    auto motes = g().findAll("ipziaMote");
    ASSERT_EQ(motes.size(), 1000u);
    // Keyed by address, which works because the motes list is held for the whole test and the same
    // objects are measured twice.
    std::map<const engine::DisplayObject*, engine::Point> start;
    for (const auto& m : motes) {
        EXPECT_TRUE(inBand(*m));
        EXPECT_DOUBLE_EQ(m->width(), 1);
        start[m.get()] = {m->x, m->y};
    }
    g().advance(300);
    int moved = 0;
    for (const auto& m : motes) {
        EXPECT_TRUE(inBand(*m)) << m->x << "," << m->y << " alpha " << m->alpha;
        if (m->x != start[m.get()].x || m->y != start[m.get()].y) ++moved;
    }
    // At least 901 of the 1000 must have moved; the rest may happen to be at their starting point
    // when sampled.
    EXPECT_GT(moved, 900) << "they drift";
}

TEST_F(Dodge, OnceTheGameWasEnteredTheIntroOffersTheSkipButtonEvenIfItWasLeftAtOnce) {
    ASSERT_NO_FATAL_FAILURE(startGame());
    EXPECT_EQ(stored("extra.txt")["extra_ipzia_Played"], true);
    // Out by the exit button before the start tap.
    ASSERT_TRUE(g().tap("tastoExit"));
    // The exit button is tapped twice, half a second apart, and the menu must be the current scene
    // two frames after the second tap.
    g().advanceMs(500);
    ASSERT_TRUE(g().tap("tastoExit"));
    g().advance(2);
    ASSERT_EQ(g().currentScene(), "menu");
    EXPECT_EQ(stored("gameFile.txt"), extrasteps::mainGame()) << "the main saved game is not touched";
    ASSERT_TRUE(menu->openExtras());
    ASSERT_TRUE(menu->selectEpisode(ipzia::kIntro.name));
    ASSERT_TRUE(menu->confirmEpisode());
    g().advance();
    ASSERT_EQ(g().currentScene(), ipzia::kIntro.name);
    auto skip = g().find("ipziaSkip");
    ASSERT_TRUE(skip);
    EXPECT_EQ(text("ipziaSkip"), conversation::getStory(kSkip));
    // Without this the first recorded sound would be one from earlier in the test and not the
    // button's click.
    engine::recordingAudio()->clearRecords();
    ASSERT_NO_FATAL_FAILURE(skipToGame());
    EXPECT_EQ(effects().front(), "sound/button.wav") << "the confirm click";
}

// ---- The countdown and the record ------------------------------------------------------------------------

TEST_F(Dodge, TheClockWaitsForTheTapAndThenCountsDownInTenthsWithTheRecordBesideIt) {
    ASSERT_NO_FATAL_FAILURE(startGame());
    auto* d = dodge();
    g().advanceMs(1000);
    EXPECT_EQ(d->timeLeft(), 60000) << "nothing moves before the tap";
    EXPECT_EQ(text("ipziaCountdown"), "");
    // Five frames at ten a frame would carry him 50 up if he were free to fly, so an unchanged
    // height is a real check.
    g().holdKey("up");
    g().advance(5);
    g().releaseKey("up");
    EXPECT_DOUBLE_EQ(d->rider()->y, cy()) << "no flying before the tap either";
    ASSERT_NO_FATAL_FAILURE(ipziasteps::startMinute(p()));
    // Time left and what both texts show, the record following the clock on a first game.
    struct Row {
        int msLeft;
        const char* shown;
    };
    // The texts show seconds and hundredths: 59900 ms is 59 s and 900 ms, hence "59:90".
    for (const Row& r : {Row{59900, "59:90"}, Row{59500, "59:50"}, Row{58000, "58:00"}}) {
        ASSERT_TRUE(g().runUntil([&] { return d->timeLeft() <= r.msLeft; }, 100));
        // The run stops at the first frame at or below the wanted time, so asking for equality
        // also checks the step: a clock going down by 100 lands on 59500, while one going down by
        // 300 would pass from 59700 to 59400.
        EXPECT_EQ(d->timeLeft(), r.msLeft);
        EXPECT_EQ(text("ipziaCountdown"), r.shown);
        EXPECT_EQ(text("ipziaRecord"), std::string("High score: ") + r.shown);
    }
}

TEST_F(Dodge, AHitSavesTheTimeLeftAndTheNextGameStartsFreshWithIt) {
    ASSERT_NO_FATAL_FAILURE(startGame());
    ASSERT_NO_FATAL_FAILURE(ipziasteps::startMinute(p()));
    // No key is held, so he stays at one height, and the aimed shots are sent to exactly that
    // height.
    ASSERT_TRUE(sitUntilHit()) << "a rider who never moves is hit";
    auto* d = dodge();
    const int left = d->timeLeft();
    EXPECT_LT(left, 60000);
    EXPECT_TRUE(d->hasEnded());
    EXPECT_FALSE(d->isShooting());
    EXPECT_DOUBLE_EQ(g().find("gameOver")->alpha, 1);
    EXPECT_DOUBLE_EQ(d->rider()->rotation, -20);
    // The record is already in the file at the hit, before the line about it is shown or tapped
    // away.
    EXPECT_EQ(stored("extra.txt")["extra_ipzia_record"], left);
    ASSERT_TRUE(p().waitForLine(kRiderHit)) << p().where();
    g().advanceMs(1000);
    EXPECT_EQ(d->timeLeft(), left) << "the clock stopped at the hit";
    EXPECT_FALSE(walker::canWalk);
    g().advanceMs(3100);
    EXPECT_DOUBLE_EQ(d->rider()->y, engine::contentHeight() + 100) << "he fell out of the sky, below its bottom edge";
    // The tap: a fade, and the game afresh with the record kept.
    p().tapMessage();
    g().advanceMs(1400);
    EXPECT_EQ(dodge(), d) << "the fade first";
    // The restart puts a new room in place of the old one, so d serves only as an address to
    // compare with, and everything below reads through dodge().
    ASSERT_TRUE(g().runUntil([&] { return dodge() && dodge() != d; }, 30));
    ASSERT_TRUE(p().waitForLine(kGameStart)) << p().where();
    EXPECT_EQ(dodge()->timeLeft(), 60000);
    EXPECT_EQ(dodge()->record(), left);
    EXPECT_TRUE(walker::isVertical()) << "the arrows stay turned across the restart";
    ASSERT_NO_FATAL_FAILURE(ipziasteps::startMinute(p()));
    g().advanceMs(150);
    // A lower time left is the better record, so the text shows the smaller of the two: with 41200
    // kept and the clock at 59900 it reads "41:20".
    EXPECT_EQ(text("ipziaRecord"), "High score: " + ipzia::timeText(std::min(left, dodge()->timeLeft())));
}

TEST_F(Dodge, ALaterHitWithMoreTimeLeftKeepsTheBetterRecord) {
    ASSERT_NO_FATAL_FAILURE(startIntro());
    // Set while the intro is still on, so that the value is in place when the game's room is
    // entered.
    util::setVar("extra_ipzia_record", 12300);
    ASSERT_NO_FATAL_FAILURE(ipziasteps::playIntro(p()));
    ASSERT_NO_FATAL_FAILURE(ipziasteps::startMinute(p()));
    g().advanceMs(150);
    EXPECT_EQ(text("ipziaRecord"), "High score: 12:30");
    EXPECT_EQ(text("ipziaCountdown"), "59:90");
    ASSERT_TRUE(sitUntilHit());
    // Makes sure this hit really was the worse result; had he lasted to 12300 or below, an
    // unchanged record would prove nothing.
    EXPECT_GT(dodge()->timeLeft(), 12300);
    EXPECT_EQ(stored("extra.txt")["extra_ipzia_record"], 12300);
}

// ---- Shots, owls and the rider's band ---------------------------------------------------------------------

TEST_F(Dodge, TheRiderFliesTenAFrameInsideHisBand) {
    ASSERT_NO_FATAL_FAILURE(startGame());
    ASSERT_NO_FATAL_FAILURE(ipziasteps::startMinute(p()));
    auto* d = dodge();
    struct Row {
        const char* key;
        double end;
    };
    for (const Row& r : {Row{"up", cy() - 70}, Row{"down", cy() + 70}}) {
        SCOPED_TRACE(r.key);
        g().holdKey(r.key);
        // Twenty frames are more than either way needs: 7 steps from the middle to the top, then
        // 14 from top to bottom. The frames left over press against the edge, where the step must
        // be 0, never a part of one.
        for (int i = 0; i < 20; ++i) {
            const double y = d->rider()->y;
            g().advance();
            const double step = std::abs(d->rider()->y - y);
            EXPECT_TRUE(step == 0 || step == ipzia::kRiderSpeed) << step;
        }
        EXPECT_DOUBLE_EQ(d->rider()->y, r.end);
        g().releaseKey(r.key);
        g().advance();
        if (d->wasHit()) GTEST_SKIP() << "hit while testing the band";
    }
    EXPECT_DOUBLE_EQ(d->rider()->x, ipzia::kRiderX) << "only his height changes";
}

// Played by the dodging player: the frame and time of every shot, and what each one is.
struct Fired {
    // Kept beside the time left because the gaps between shots are checked in frames.
    long long frame;
    int msLeft;
    bool wave, aimed;
    double target, riderY;
};

// One dodged minute is recorded shot by shot, and the rules are checked on the list afterwards,
// since aiming and rhythm depend on the shots that came before.
TEST_F(Dodge, ShotsComeFasterAsTheClockRunsDownEveryThirdStraightOneAimedAndWavesOnlyBelowFiftySeconds) {
    ASSERT_NO_FATAL_FAILURE(startGame());
    ASSERT_NO_FATAL_FAILURE(ipziasteps::startMinute(p()));
    auto* d = dodge();
    std::vector<Fired> fired;
    int count = 0;
    std::map<int, int> owlsAt;  // time left at each owl's launch
    const engine::DisplayObject* owl = nullptr;
    size_t mostShots = 0;
    const std::vector<double> heights = ipzia::targetHeights();
    while (!d->hasEnded()) {
        // Read before flyTowards() runs the frame: an aimed shot takes the height he had then, and
        // reading it afterwards could be a step of 10 off.
        const double riderY = d->rider()->y;
        // This loop records no shot positions between frames, so safeHeight() reckons with its
        // default of 20 a frame for every shot.
        ASSERT_NO_FATAL_FAILURE(ipziasteps::flyTowards(p(), ipziasteps::safeHeight(*d)));
        ASSERT_FALSE(d->wasHit()) << "at " << d->timeLeft();
        if (d->shotsFired() > count) {
            // Only the newest shot is recorded below, so two fired within one frame would lose one
            // and upset the count of three.
            ASSERT_EQ(d->shotsFired(), count + 1);
            count = d->shotsFired();
            const auto& s = d->shots().back();
            fired.push_back({g().frame(), d->timeLeft(), s->wave, s->aimed, s->target, riderY});
        }
        for (const auto& s : d->shots())
            if (s->wave) {
                EXPECT_LE(std::abs(s->img->y - d->shooter()->y), d->shooter()->x / 10 + 12) << "on the wave";
            }
        // A new owl is told by her address. This also runs after the frame that ends the minute,
        // which is how the owl launched at 0 gets counted.
        if (d->owl() && d->owl().get() != owl) {
            owl = d->owl().get();
            ++owlsAt[d->timeLeft()];
        }
        mostShots = std::max(mostShots, d->shots().size());
    }
    // Keeps the checks below from passing on a list too short to show the rhythm.
    ASSERT_GT(fired.size(), 40u);
    int waves = 0, straightSinceAim = 0;
    for (size_t i = 0; i < fired.size(); ++i) {
        const Fired& f = fired[i];
        if (f.msLeft >= 50000) {
            EXPECT_FALSE(f.wave) << "no waves while 50 s or more are left";
        }
        if (f.wave) {
            ++waves;
            EXPECT_FALSE(f.aimed);
        } else if (f.aimed) {
            EXPECT_DOUBLE_EQ(f.target, f.riderY) << "aimed where he was when it was fired";
        } else {
            EXPECT_NE(std::find(heights.begin(), heights.end(), f.target), heights.end()) << f.target;
        }
        // Every shot counts towards three; a straight shot fired when the count is above 2 is aimed.
        ++straightSinceAim;
        // A wave raises the count but never resets it. Straight, wave, wave, straight counts 1, 2,
        // 3, 4: the wave at 3 is left alone, and the straight shot at 4 is aimed and starts the
        // count again.
        if (!f.wave && straightSinceAim > 2) {
            EXPECT_TRUE(f.aimed) << "shot " << i + 1 << " at " << f.msLeft;
            straightSinceAim = 0;
        } else if (!f.wave) {
            EXPECT_FALSE(f.aimed) << "shot " << i + 1;
        }
        if (i == 0) continue;
        const long long gap = f.frame - fired[i - 1].frame;
        // The frame counter must pass max(30, seconds left) at the time of the shot.
        const int expected = static_cast<int>(std::floor(ipzia::shotInterval(f.msLeft))) + 1;
        EXPECT_NEAR(static_cast<double>(gap), expected, 1) << "shot " << i + 1 << " at " << f.msLeft;
        // Tested on the earlier shot's time, so the whole gap lies where the interval stays at its
        // minimum, and the exact number can be asked for without the tolerance of 1.
        if (fired[i - 1].msLeft < 29000) {
            EXPECT_EQ(gap, 31);
        }
    }
    EXPECT_GT(waves, 0);
    EXPECT_EQ(owlsAt, (std::map<int, int>{{0, 1}, {20000, 1}, {40000, 1}}));
    EXPECT_LE(mostShots, 3u) << "shots leave the list as they leave the screen";
}

TEST_F(Dodge, AShotThatMeetsAnOwlIsSpentOnIt) {
    ASSERT_NO_FATAL_FAILURE(startGame());
    ASSERT_NO_FATAL_FAILURE(ipziasteps::startMinute(p()));
    auto* d = dodge();
    // Fly safely until the first owl is up, then put the next shot on its way through her.
    ASSERT_TRUE(g().runUntil([&] {
        // A hit ends the wait too, so the assertion after it reports the hit at once and not a
        // timeout.
        if (d->wasHit()) return true;
        ipziasteps::flyTowards(p(), ipziasteps::safeHeight(*d));
        return d->owl() != nullptr;
    }, 30 * 25));
    ASSERT_FALSE(d->wasHit());
    // Held by the test, so her fall can still be followed whatever the room does with her after
    // the hit.
    auto owl = d->owl();
    ipzia::ShotPtr shot;
    ASSERT_TRUE(g().runUntil([&] {
        ipziasteps::flyTowards(p(), ipziasteps::safeHeight(*d));
        for (const auto& s : d->shots())
            if (s->img->x > owl->x + 60) shot = s;
        return shot != nullptr || d->wasHit();
    }, 30 * 5));
    ASSERT_TRUE(shot);
    // Both things that could move the shot are stopped before it is placed: its following of the
    // wave and its running transition. Otherwise the next frame could carry it off her height.
    shot->wave = false;
    engine::transitions().cancel(shot->img.get());
    shot->img->y = owl->y + ipzia::kOwlBodyDy;
    shot->img->x = owl->x + 30;
    engine::recordingAudio()->clearRecords();
    g().advance();
    EXPECT_TRUE(d->owlHit());
    EXPECT_TRUE(shot->spent);
    EXPECT_FALSE(shot->img->isVisible);
    EXPECT_EQ(owl->sequence(), "dead");
    EXPECT_NE(std::find(effects().begin(), effects().end(), "sound/gameOver.wav"), effects().end());
    const double y = owl->y;
    // She hangs still at first and falls afterwards, so the height is compared at 500 ms and again
    // at 4100 ms after the hit.
    g().advanceMs(500);
    EXPECT_DOUBLE_EQ(owl->y, y) << "her flight stopped";
    g().advanceMs(3600);
    EXPECT_DOUBLE_EQ(owl->y, engine::contentHeight() + 100) << "she fell";
}

// ---- The minute survived -----------------------------------------------------------------------------------

TEST_F(Dodge, TheWalkthroughFromTheExtrasMenuSurvivesTheMinuteToTheEpilogueAndBack) {
    ASSERT_NO_FATAL_FAILURE(startGame());
    ASSERT_NO_FATAL_FAILURE(ipziasteps::startMinute(p()));
    ASSERT_NO_FATAL_FAILURE(ipziasteps::surviveMinute(p()));
    auto* d = dodge();
    EXPECT_EQ(d->timeLeft(), 0);
    EXPECT_EQ(text("ipziaCountdown"), "00:00");
    // Taps do nothing while 1609 stands.
    p().tapMessage();
    g().advance(5);
    EXPECT_EQ(storyboard::currentId(), kTimeUp);
    g().advanceMs(1000 + 3100);
    EXPECT_DOUBLE_EQ(d->shooter()->y, engine::contentHeight() + 100) << "the student fell";
    auto filter = g().find("ipziaSkyline")->filter();
    ASSERT_TRUE(filter);
    EXPECT_NEAR(filter->param("intensity"), 1, 0.01) << "the world greyed";
    EXPECT_EQ(d->ghost()->filter(), nullptr) << "all but the ghost";
    // Surviving leaves no time on the clock, and as less is better, 0 is the best record there can
    // be.
    EXPECT_EQ(stored("extra.txt")["extra_ipzia_record"], 0);
    ASSERT_TRUE(p().waitForLine(kEpilogue, 30 * 3)) << p().where();
    EXPECT_TRUE(d->inEpilogue());
    EXPECT_TRUE(g().find("ipziaFlat")->isOnStage());
    EXPECT_FALSE(d->ghost()->isVisible);
    p().tapMessage();
    g().advanceMs(3100);
    EXPECT_TRUE(d->ghost()->isVisible);
    EXPECT_NEAR(d->ghost()->alpha, 0.5, 1e-9) << "he is still here";
    // Checked before the last wait, so that finding it unlocked on the extras menu shows it is
    // earned by the epilogue's end, not by surviving the minute.
    EXPECT_FALSE(unlocked(ipzia::kAchievement));
    g().advanceMs(3000);
    ASSERT_TRUE(g().runUntil([&] { return backOnTheExtrasMenu(); }, 30)) << g().currentScene();
    EXPECT_TRUE(unlocked(ipzia::kAchievement));
    EXPECT_EQ(stored("extra.txt")["extra_ipzia_record"], 0);
    EXPECT_EQ(stored("gameFile.txt"), extrasteps::mainGame());
    // Asked last, so that these two lists cover the whole way from the menu through intro, game
    // and epilogue.
    EXPECT_EQ(g().missingTextIds(), std::vector<int>{});
    EXPECT_EQ(g().missingAssets(), std::vector<std::string>{});
}

}  // namespace
