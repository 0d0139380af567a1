// The railway tunnel "cap4_lagoTunnel", played headless: the walk in from the left as the dark
// greys him, the walk into the dark at the middle with the rails sliding by and the steps looping,
// the turn back and the two ghosts behind him, the left arrow that only says no, the drip, the
// paws and the dog, the black, Eliseo's body and the child, and the fade to the chapter's end;
// Continue starting it again from the walk in; and what loops here ending with the room whenever
// it is left for the menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio_recording.h"
#include "play/fields.h"
#include "play/room.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "shell/util_effects.h"
#include "shell/util_weather.h"
#include "tests/chapters/cap4/cap4_steps.h"
#include "tests/chapters/cap4/cap4_tunnel_steps.h"
#include "tests/harness/menu_harness.h"

namespace {

using namespace cap4::lines;
using cap4steps::plays;
using cap4tunnel::tunnel;

constexpr int kEffectChannel = 3, kStepsChannel = 6;

class Tunnel : public cap4steps::Chapter4Test {
protected:
    static double W() { return engine::contentWidth(); }
    engine::DisplayObjectPtr hero() const { return play::currentRoom()->heroObject(); }
    double grey() const { return hero()->fill.r; }
    std::string heard(int channel) const {
        auto* audio = engine::recordingAudio();
        return audio ? audio->playingOn(channel) : "no audio";
    }
    void arrive(const std::string& from = cap4::kRailwayWood.name) {
        ASSERT_NO_FATAL_FAILURE(enter(cap4::kTunnel, from, {{"theme", "amb_nightyWood"}}));
        ASSERT_TRUE(tunnel()) << p.where();
    }
    // The bar's way out, pressed twice: the main menu.
    void leaveForTheMenu() {
        ASSERT_TRUE(g.tap("tastoExit"));
        g.advanceMs(500);
        ASSERT_TRUE(g.tap("tastoExit"));
        ASSERT_TRUE(p.waitForScene("menu", 30 * 3)) << p.where();
    }
    // From the entrance to the turn back, the ghosts up behind him.
    void toTheGhosts() {
        ASSERT_NO_FATAL_FAILURE(arrive());
        ASSERT_NO_FATAL_FAILURE(cap4tunnel::walkIntoTheDark(p));
        ASSERT_NO_FATAL_FAILURE(cap4tunnel::turnBack(p));
    }
};

TEST_F(Tunnel, HeWalksInFromTheLeftAndMayWalkAtOnceWhicheverWayHeCame) {
    for (const std::string& from : {std::string(cap4::kRailwayWood.name), std::string()}) {
        SCOPED_TRACE(from.empty() ? "Continue" : from);
        ASSERT_NO_FATAL_FAILURE(enter(cap4::kTunnel, from, {{"theme", "amb_nightyWood"}}));
        EXPECT_LT(hero()->x, 5) << "at the left edge";
        EXPECT_EQ(p.savedVar("lastScene"), "cap4_lagoTunnel");
        EXPECT_EQ(p.savedVar("theme"), "amb_nightyWood") << "the tunnel keeps the wood's theme";
        EXPECT_EQ(p.lineId(), 0) << "no word on the way in";
        ASSERT_TRUE(p.waitUntilWalking(30 * 2)) << p.where();
        EXPECT_FALSE(g.find("eliseoBody")->isVisible);
        EXPECT_FALSE(g.find("tunnelChild")->isVisible);
        EXPECT_EQ(p.hotspot("tunnelChild"), nullptr);
        EXPECT_EQ(p.hotspot("eliseoBody"), nullptr);
    }
}

TEST_F(Tunnel, TheDarkGreysHimTowardsTheMiddleAndWalkingBackOnlyLightensHim) {
    ASSERT_NO_FATAL_FAILURE(arrive());
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    // The grey follows where he stands: 1 at the left edge, a half at the middle.
    for (double x : {W() / 4, W() / 2 - 30, W() / 8}) {
        SCOPED_TRACE(x);
        ASSERT_TRUE(p.walkTo(x)) << p.where();
        g.advance();
        EXPECT_NEAR(grey(), (W() - hero()->x) / W(), 1e-9);
        EXPECT_FALSE(tunnel()->walkStarted()) << "the middle is not reached";
        EXPECT_TRUE(walker::canWalk);
    }
    EXPECT_GT(grey(), 0.85);
}

TEST_F(Tunnel, AtTheMiddleHisLegsWalkOnInPlaceWhileTheRailsSlideByWithTheSteps) {
    ASSERT_NO_FATAL_FAILURE(arrive());
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    auto rails = g.find("tunnelRails");
    auto beams = g.find("tunnelBeams");
    ASSERT_TRUE(rails && beams);
    const double railsX = rails->x, beamsX = beams->x;
    EXPECT_DOUBLE_EQ(beamsX, -150) << "the beams are shifted left";
    EXPECT_DOUBLE_EQ(beams->xScale, 2);
    p.holdArrow("r");
    ASSERT_TRUE(g.runUntil([] { return tunnel()->walkStarted(); }, 30 * 20)) << p.where();
    const double stoodAt = hero()->x;
    EXPECT_GE(stoodAt, W() / 2);
    EXPECT_LT(stoodAt, W() / 2 + 4);
    ASSERT_TRUE(p.waitForLine(kTunnelDark)) << p.where();
    // The arrow still held, and pressed again, moves nothing: the walking controls are gone.
    p.releaseArrow();
    p.holdArrow("l");
    g.advanceMs(1000);
    p.releaseArrow();
    EXPECT_DOUBLE_EQ(hero()->x, stoodAt);
    EXPECT_EQ(play::text(hero(), "dir"), "r") << "he cannot even turn";
    EXPECT_EQ(play::text(hero(), "prefix"), "walk") << "he walks in place";
    p.tapMessage();
    g.advanceMs(2000);
    EXPECT_TRUE(tunnel()->stepsStarted());
    ASSERT_FALSE(plays("jr_walk_outside").empty());
    EXPECT_EQ(plays("jr_walk_outside").back().loops, -1) << "the steps loop while the rails slide";
    EXPECT_NE(heard(kStepsChannel), "");
    EXPECT_LT(rails->x, railsX - 100);
    EXPECT_NEAR(rails->x - railsX, beams->x - beamsX, 1e-6) << "rails and beams slide together";
    ASSERT_TRUE(g.runUntil([this] { return play::flag(hero(), "stay"); }, 30 * 7)) << p.where();
    EXPECT_DOUBLE_EQ(rails->x, railsX - 600);
    EXPECT_DOUBLE_EQ(beams->x, beamsX - 600);
    EXPECT_EQ(heard(kStepsChannel), "") << "the steps stop with the rails";
    EXPECT_EQ(play::text(hero(), "prefix"), "");
    // Now he may turn but not walk, and walking right again starts nothing more.
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    p.holdArrow("r");
    g.advanceMs(1000);
    p.releaseArrow();
    EXPECT_DOUBLE_EQ(hero()->x, stoodAt);
    EXPECT_DOUBLE_EQ(rails->x, railsX - 600);
}

TEST_F(Tunnel, TurningBackBringsTwoSwayingGhostsUpBehindHim) {
    ASSERT_NO_FATAL_FAILURE(arrive());
    ASSERT_NO_FATAL_FAILURE(cap4tunnel::walkIntoTheDark(p));
    const double x = hero()->x;
    p.holdArrow("l");
    const double turnedAt = g.nowMs();
    EXPECT_EQ(play::text(hero(), "dir"), "l");
    EXPECT_TRUE(play::flag(hero(), "walkingDisabled"));
    ASSERT_TRUE(g.runUntil([this] { return g.find("ghostAgnese") != nullptr; }, 30 * 2)) << p.where();
    EXPECT_NEAR(g.nowMs() - turnedAt, 1000, 2 * engine::kFrameMs) << "a second later";
    EXPECT_EQ(p.lineId(), kNotBack);
    p.releaseArrow();
    EXPECT_EQ(play::text(hero(), "dir"), "r") << "he looks ahead again";
    EXPECT_FALSE(play::flag(hero(), "walkingDisabled"));
    EXPECT_TRUE(play::flag(hero(), "stay"));
    struct Ghost {
        const char* name;
        double behind;
    };
    for (const Ghost& gh : {Ghost{"ghostAgnese", 100}, Ghost{"ghostAnacleto", 50}}) {
        SCOPED_TRACE(gh.name);
        auto ghost = g.find(gh.name);
        ASSERT_TRUE(ghost);
        EXPECT_DOUBLE_EQ(ghost->x, x - gh.behind);
        EXPECT_LT(ghost->alpha, 0.1) << "fading in";
        EXPECT_DOUBLE_EQ(ghost->fill.r, 0);
        EXPECT_DOUBLE_EQ(ghost->fill.g, 1);
        EXPECT_DOUBLE_EQ(ghost->fill.b, 0.5);
    }
    EXPECT_EQ(p.savedVar("theme"), "amb_ghostly");
    EXPECT_TRUE(util::isDusty());
    g.advanceMs(3100);
    double lo = 0, hi = 0;
    for (int i = 0; i < 30 * 4; ++i) {
        g.advance();
        lo = std::min(lo, g.find("ghostAnacleto")->rotation);
        hi = std::max(hi, g.find("ghostAnacleto")->rotation);
    }
    EXPECT_NEAR(g.find("ghostAgnese")->alpha, 0.5, 1e-9);
    EXPECT_NEAR(hi, 5, 0.5) << "the ghost sways";
    EXPECT_DOUBLE_EQ(hero()->x, x) << "he stood still all the while";
}

TEST_F(Tunnel, TheLeftArrowSaysNoOnReleaseButNotOverALineAndNotBeforeTheGhosts) {
    ASSERT_NO_FATAL_FAILURE(arrive());
    ASSERT_NO_FATAL_FAILURE(cap4tunnel::walkIntoTheDark(p));
    ASSERT_NO_FATAL_FAILURE(cap4tunnel::turnBack(p));
    const double x = hero()->x;
    // After the ghosts, a press and release of the left arrow: the line again, no step, no turn.
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    p.holdArrow("l");
    g.advance(5);
    EXPECT_EQ(p.lineId(), 0) << "on release, not on the press";
    p.releaseArrow();
    ASSERT_TRUE(p.waitForLine(kNotBack, 30 * 5)) << p.where();
    EXPECT_EQ(play::text(hero(), "dir"), "r");
    EXPECT_DOUBLE_EQ(hero()->x, x);
    ASSERT_TRUE(p.dismiss(kNotBack)) << p.where();
    // While the drip's line is up, the arrow leaves it there.
    ASSERT_TRUE(p.waitForLine(kDripping, 30 * 12)) << p.where();
    p.holdArrow("l");
    p.releaseArrow();
    EXPECT_EQ(p.lineId(), kDripping);
}

TEST_F(Tunnel, TheDripThePawsAndTheDogComeTenSecondsApartThenTheBlack) {
    ASSERT_NO_FATAL_FAILURE(arrive());
    ASSERT_NO_FATAL_FAILURE(cap4tunnel::walkIntoTheDark(p));
    p.holdArrow("l");
    const double turnedAt = g.nowMs();
    p.releaseArrow();
    ASSERT_TRUE(p.dismiss(kNotBack)) << p.where();
    const double x = hero()->x;
    struct Noise {
        int line;
        const char* sound;
    };
    for (const Noise& n : {Noise{kDripping, "rainDrop"}, Noise{kPaws, "paws"}}) {
        SCOPED_TRACE(n.line);
        ASSERT_TRUE(g.runUntil([&] { return p.lineId() == n.line; }, 30 * 11)) << p.where();
        EXPECT_NEAR(g.nowMs() - turnedAt, n.line == kDripping ? 10000 : 20000, 2 * engine::kFrameMs);
        ASSERT_FALSE(plays(n.sound).empty());
        EXPECT_EQ(plays(n.sound).back().loops, -1) << "without end";
        EXPECT_EQ(heard(kEffectChannel), std::string("sound/") + n.sound + ".wav");
        ASSERT_TRUE(p.dismiss(n.line)) << p.where();
    }
    ASSERT_TRUE(g.runUntil([&] { return p.lineId() == kSomethingComing; }, 30 * 11)) << p.where();
    EXPECT_NEAR(g.nowMs() - turnedAt, 30000, 2 * engine::kFrameMs);
    auto dog = g.find("tunnelDog");
    ASSERT_TRUE(dog);
    EXPECT_GT(dog->x, W()) << "from beyond the right edge";
    EXPECT_TRUE(play::flag(hero(), "walkingDisabled"));
    EXPECT_FALSE(util::isDusty());
    ASSERT_TRUE(p.dismiss(kSomethingComing)) << p.where();
    ASSERT_TRUE(g.runUntil([&] { return p.lineId() == kDog; }, 30 * 6)) << p.where();
    EXPECT_NEAR(g.nowMs() - turnedAt, 35000, 2 * engine::kFrameMs) << "5 s of running";
    EXPECT_DOUBLE_EQ(dog->x, x) << "at his feet";
    EXPECT_EQ(p.savedVar("theme"), "amb_underground");
    EXPECT_EQ(heard(kEffectChannel), "") << "the paws stop";
    g.advanceMs(600);
    EXPECT_DOUBLE_EQ(g.find("ghostAgnese")->alpha, 0);
    EXPECT_DOUBLE_EQ(g.find("ghostAnacleto")->alpha, 0);
    ASSERT_TRUE(p.dismiss(kDog)) << p.where();
    // 5 s after the dog's arrival the black comes over 2 s, as the dog trots off.
    const size_t pawsBefore = plays("paws").size();
    ASSERT_TRUE(g.runUntil([] { return util::currentFader() != nullptr; }, 30 * 6)) << p.where();
    EXPECT_NEAR(g.nowMs() - turnedAt, 40000, 2 * engine::kFrameMs);
    ASSERT_EQ(plays("paws").size(), pawsBefore + 1);
    EXPECT_EQ(plays("paws").back().loops, 0) << "once";
    g.advanceMs(1000);
    EXPECT_NEAR(util::currentFader()->alpha, 0.5, 0.05);
    EXPECT_NEAR(dog->x, x - 50, 3);
    // Out of the black he walks in again, and Eliseo and the child are there.
    ASSERT_TRUE(g.runUntil([&] { return p.hotspot("tunnelChild") != nullptr; }, 30 * 2)) << p.where();
    EXPECT_LT(hero()->x, 5);
    EXPECT_TRUE(g.find("eliseoBody")->isVisible);
    EXPECT_TRUE(g.find("tunnelChild")->isVisible);
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    EXPECT_FALSE(play::flag(hero(), "stay"));
    EXPECT_FALSE(play::flag(hero(), "walkingDisabled"));
    // The left arrow walks again, and says nothing.
    ASSERT_TRUE(p.walkTo(60)) << p.where();
    ASSERT_TRUE(p.walkTo(30)) << p.where();
    EXPECT_EQ(p.lineId(), 0);
}

TEST_F(Tunnel, AfterTheBlackTheBodyHasItsCommentAndTheChildTalksUntilTheFadeOut) {
    ASSERT_NO_FATAL_FAILURE(toTheGhosts());
    ASSERT_NO_FATAL_FAILURE(cap4tunnel::waitForTheDog(p));
    auto rails = g.find("tunnelRails");
    const double railsX = rails->x;
    // Past the middle again nothing starts: the walk into the dark was once.
    ASSERT_TRUE(p.look(p.hotspot("eliseoBody"), kEliseoBody)) << p.where();
    p.tapMessage();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    ASSERT_TRUE(p.walkTo(W() / 2 + 60)) << p.where();
    g.advanceMs(500);
    EXPECT_DOUBLE_EQ(rails->x, railsX);
    EXPECT_TRUE(walker::canWalk);
    EXPECT_EQ(p.lineId(), 0);
    // The child: his talk at once, and walking and the pockets off.
    ASSERT_TRUE(p.look(p.hotspot("tunnelChild"), kChildFirst)) << p.where();
    EXPECT_FALSE(walker::canWalk);
    EXPECT_TRUE(p.hotspot("tunnelChild") == nullptr) << "nothing more to look at";
    for (int id = kChildFirst; id <= kChildLast; ++id) {
        ASSERT_TRUE(p.waitForLine(id)) << p.where();
        EXPECT_EQ(p.talkerLabel(), id == 775 || id == 777 ? "Boy:" : "Junior:") << id;
        p.tapMessage();
    }
    EXPECT_EQ(p.lineId(), 0) << "the board cleared";
    EXPECT_EQ(g.currentScene(), cap4::kTunnel.str());
    const double fadeFrom = g.nowMs();
    ASSERT_TRUE(p.waitForScene(cap4::kEnd.str(), 30 * 3)) << p.where();
    EXPECT_NEAR(g.nowMs() - fadeFrom, 2000 + engine::kFrameMs, 2 * engine::kFrameMs) << "a 2 s fade";
    EXPECT_EQ(p.savedVar("lastScene"), "fineCap4");
    EXPECT_EQ(g.missingTextIds(), std::vector<int>{});
    for (const auto& m : g.missingAssets()) ADD_FAILURE() << "missing: " << m;
}

// Left for the menu with the ghosts behind him, Continue starts the tunnel again from the walk in,
// under the ghosts' theme stored last; played on, it reaches the chapter's end.
TEST_F(Tunnel, ContinueStartsItAgainFromTheWalkIn) {
    ASSERT_NO_FATAL_FAILURE(toTheGhosts());
    ASSERT_NO_FATAL_FAILURE(leaveForTheMenu());
    EXPECT_EQ(p.savedVar("lastScene"), "cap4_lagoTunnel");
    harness::MenuPlayer menu(g);
    ASSERT_TRUE(menu.waitForMenu());
    ASSERT_TRUE(menu.tapContinue());
    ASSERT_TRUE(p.waitForScene(cap4::kTunnel.name, 30 * 2)) << p.where();
    EXPECT_LT(hero()->x, 50) << "at the left edge again";
    EXPECT_FALSE(tunnel()->walkStarted());
    EXPECT_EQ(g.find("ghostAgnese"), nullptr);
    EXPECT_DOUBLE_EQ(g.find("tunnelBeams")->x, -150) << "the rails and the beams back where they were";
    EXPECT_EQ(p.savedVar("theme"), "amb_ghostly") << "nothing stored on the way in";
    ASSERT_NO_FATAL_FAILURE(cap4tunnel::playTunnel(p));
    EXPECT_EQ(p.savedVar("lastScene"), "fineCap4");
}

// Whatever moment the tunnel is left at (the menu's way out), nothing it set going goes on.
struct Moment {
    const char* name;
    int stage;  // 1 the rails sliding, 2 the ghosts up, 3 the paws patter
};
void PrintTo(const Moment& m, std::ostream* os) { *os << m.name; }

class TunnelLeft : public Tunnel, public ::testing::WithParamInterface<Moment> {};

TEST_P(TunnelLeft, NothingItLoopsOutlivesIt) {
    const Moment& m = GetParam();
    ASSERT_NO_FATAL_FAILURE(arrive());
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    p.holdArrow("r");
    ASSERT_TRUE(g.runUntil([] { return tunnel()->walkStarted(); }, 30 * 20)) << p.where();
    p.releaseArrow();
    g.advanceMs(3000);
    if (m.stage == 1) {
        ASSERT_NE(heard(kStepsChannel), "") << "the steps loop";
    }
    std::shared_ptr<engine::DisplayObject> ghost;
    if (m.stage >= 2) {
        ASSERT_TRUE(p.dismiss(kTunnelDark)) << p.where();
        ASSERT_TRUE(g.runUntil([this] { return play::flag(hero(), "stay"); }, 30 * 7)) << p.where();
        ASSERT_NO_FATAL_FAILURE(cap4tunnel::turnBack(p));
        ghost = g.find("ghostAgnese");
    }
    if (m.stage == 3) {
        ASSERT_TRUE(p.dismiss(kDripping, 30 * 12)) << p.where();
        ASSERT_TRUE(p.waitForLine(kPaws, 30 * 12)) << p.where();
        ASSERT_EQ(heard(kEffectChannel), "sound/paws.wav");
    }
    ASSERT_NO_FATAL_FAILURE(leaveForTheMenu());
    g.advanceMs(3000);
    EXPECT_EQ(heard(kStepsChannel), "");
    EXPECT_EQ(heard(kEffectChannel), "");
    if (ghost) {
        const double r = ghost->rotation;
        g.advanceMs(2500);
        EXPECT_DOUBLE_EQ(ghost->rotation, r) << "the ghost's sway ended with the room";
    }
}

INSTANTIATE_TEST_SUITE_P(Moments, TunnelLeft,
                         ::testing::Values(Moment{"whileTheRailsSlide", 1}, Moment{"withTheGhostsUp", 2},
                                           Moment{"whileThePawsPatter", 3}));

}  // namespace
