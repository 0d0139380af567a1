// The chapter's end "fineCap4", played with taps on the dialogue: the office and its fade, the
// apartment's changing light with Irma and Eliseo showing, the street coming up out of black, the
// boss and Timmy walking, the catch armed with no line, Timmy walking into the boss at the right
// distance only, the way on to the bike run's playground, and Continue back to the office.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>

#include "engine/engine.h"
#include "menus/menu.h"
#include "play/fields.h"
#include "play/storyboard.h"
#include "play/ufficio_boss.h"
#include "shell/util.h"
#include "tests/chapters/cap4/cap4_end_steps.h"
#include "tests/chapters/cap4/cap4_steps.h"
#include "tests/harness/menu_harness.h"

namespace {

using namespace cap4::lines;
using cap4end::endScene;

double cx() { return engine::centerX(); }
double W() { return engine::contentWidth(); }

// Shared by every test below. The scene is looked up again through endScene() at each use instead
// of being kept in a member, so the same helpers still work after the game has left for the menu
// and come back.
class EndTest : public cap4steps::Chapter4Test {
protected:
    // Has to run first in a test: scene() dereferences endScene() without a check of its own, and
    // this is where the pointer is asserted. A failed ASSERT returns only from this helper, so
    // callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
    void enterFromTheTunnel() {
        ASSERT_NO_FATAL_FAILURE(enter(cap4::kEnd, cap4::kTunnel));
        ASSERT_TRUE(endScene());
    }
    cap4::EndScene& scene() { return *endScene(); }
    // The three fill channels as one tuple, so that colours can be compared exactly and collected
    // in a std::set.
    std::tuple<double, double, double> tint(const engine::DisplayObject& o) const {
        return {o.fill.r, o.fill.g, o.fill.b};
    }
};

TEST_F(EndTest, TheOfficeFadesIntoTheApartmentWhereTheLightWillNotHold) {
    ASSERT_NO_FATAL_FAILURE(enterFromTheTunnel());
    EXPECT_EQ(p.savedVar("lastScene"), "fineCap4");
    EXPECT_EQ(p.savedVar("theme"), "mainStrings");
    ASSERT_TRUE(p.waitForLine(kEndFirst)) << p.where();
    EXPECT_EQ(p.talkerLabel(), "Boss:");
    ASSERT_TRUE(ufficioBoss::group());
    EXPECT_EQ(scene().heroObject(), nullptr) << "nobody walks here";

    ASSERT_TRUE(p.dismiss(kEndFirst)) << p.where();
    ASSERT_TRUE(p.dismiss(kEndFirst + 1)) << p.where();
    // A single frame after the tap is still inside the fade, so the old set must exist and the new
    // one must not. The 1600 ms that follow carry it past the swap.
    g.advance();
    EXPECT_TRUE(ufficioBoss::group()) << "the office is still fading";
    EXPECT_EQ(scene().apartment(), nullptr);
    g.advanceMs(1600);
    EXPECT_EQ(ufficioBoss::group(), nullptr);
    ASSERT_TRUE(scene().apartment());
    const auto& jr = scene().detective();
    ASSERT_TRUE(jr);
    EXPECT_EQ(play::text(*jr, "prefix"), "sit");
    EXPECT_EQ(jr->sequence(), "sitstay");
    EXPECT_EQ(play::text(*jr, "dir"), "r");
    EXPECT_DOUBLE_EQ(jr->x, cx() - 50);
    // Irma and Eliseo are already built and take the tint with the room, but stay hidden until
    // their own lines bring them up.
    EXPECT_FALSE(scene().irma()->isVisible);
    EXPECT_FALSE(scene().eliseo()->isVisible);
    EXPECT_DOUBLE_EQ(scene().irma()->rotation, -90);

    // The colour changes every 10 to 20 frames, the same over the room and the three in it.
    std::set<std::tuple<double, double, double>> seen;
    // In 90 frames, a change every 20 frames gives 4 changes and one every 10 gives 9. With the
    // starting colour that is 5 to 10 different tints; the lower bound of 4 leaves room for a
    // colour that comes up twice.
    for (int f = 0; f < 30 * 3; ++f) {
        g.advance();
        const auto t = tint(*scene().apartment());
        EXPECT_EQ(tint(*jr), t);
        EXPECT_EQ(tint(*scene().irma()), t);
        EXPECT_GE(std::get<0>(t), 0.3);
        EXPECT_LE(std::get<0>(t), 1.0);
        seen.insert(t);
    }
    EXPECT_GE(seen.size(), 4u);
    EXPECT_LE(seen.size(), 10u);

    ASSERT_TRUE(p.dismiss(kOfficeFades)) << p.where();
    ASSERT_TRUE(p.dismiss(kApartment)) << p.where();
    ASSERT_TRUE(p.waitForLine(kIrmaShows)) << p.where();
    EXPECT_TRUE(scene().irma()->isVisible);
    // Visible is not yet opaque: she fades in, so the alpha is read only once the fade has had
    // time to end.
    g.advanceMs(2100);
    EXPECT_DOUBLE_EQ(scene().irma()->alpha, 1);
    EXPECT_FALSE(scene().eliseo()->isVisible);
    ASSERT_TRUE(p.dismiss(kIrmaShows)) << p.where();
    ASSERT_TRUE(p.waitForLine(kEliseoShows)) << p.where();
    EXPECT_TRUE(scene().eliseo()->isVisible);
}

TEST_F(EndTest, TheStreetComesUpOutOfBlackAndTimmyPacesIntoTheBoss) {
    ASSERT_NO_FATAL_FAILURE(enterFromTheTunnel());
    // Stops one short of kApartmentLast, because that line is tapped by hand to look at the very
    // next frame, before the street exists.
    for (int id = kEndFirst; id < kApartmentLast; ++id) ASSERT_TRUE(p.dismiss(id)) << p.where();
    ASSERT_TRUE(p.waitForLine(kApartmentLast)) << p.where();
    p.tapMessage();
    g.advance();
    EXPECT_FALSE(scene().isFlickering());
    EXPECT_EQ(storyboard::currentId(), 0) << "the board is clear while the street fades in";
    // Taken after the flicker has stopped, to be compared once half a second has passed.
    const auto apartmentTint = tint(*scene().apartment());
    p.tapMessage();  // nothing on the board: nothing happens
    g.advanceMs(500);
    EXPECT_EQ(tint(*scene().apartment()), apartmentTint) << "the light holds once the street comes";
    EXPECT_EQ(scene().street(), nullptr);
    ASSERT_TRUE(p.waitForLine(kStreet, 30 * 12)) << p.where();

    const auto& boss = scene().boss();
    const auto& jr = scene().detective();
    ASSERT_TRUE(boss && jr && scene().tommy() && scene().barSign());
    EXPECT_DOUBLE_EQ(boss->x, W() + 30);
    EXPECT_DOUBLE_EQ(jr->x, cx() - 128);
    // White is the untinted fill: nothing of the apartment's last colour may stay on him in the
    // street.
    EXPECT_EQ(tint(*jr), std::make_tuple(1.0, 1.0, 1.0));
    EXPECT_EQ(jr->sequence().substr(0, 3), "sit");
    EXPECT_DOUBLE_EQ(scene().tommy()->x, cx());
    EXPECT_TRUE(scene().barSign()->isPlaying());
    // Timmy is not created with the rest of the street, so his pointer can be fetched only once
    // kTimmyWalksIn is up.
    EXPECT_EQ(scene().timmy(), nullptr);

    for (int id = kStreet; id < kBossWalksIn; ++id) ASSERT_TRUE(p.dismiss(id)) << p.where();
    ASSERT_TRUE(p.waitForLine(kBossWalksIn)) << p.where();
    g.advanceMs(4100);
    EXPECT_NEAR(boss->x, cx() + 200, 0.01);
    EXPECT_EQ(boss->sequence(), "stay");
    ASSERT_TRUE(p.dismiss(kBossWalksIn)) << p.where();
    ASSERT_TRUE(p.waitForLine(kTimmyWalksIn)) << p.where();
    const auto timmy = scene().timmy();
    ASSERT_TRUE(timmy);
    EXPECT_EQ(timmy->sequence(), "standwalk");
    g.advanceMs(1000);
    EXPECT_LT(timmy->x, W()) << "pacing towards the middle";
    ASSERT_TRUE(p.dismiss(kTimmyWalksIn)) << p.where();
    ASSERT_TRUE(p.dismiss(kTimmyWalksIn + 1)) << p.where();
    ASSERT_TRUE(p.waitForLine(kStreetLast)) << p.where();

    // The tap after 799: no line; the boss steps down to the pavement, and the catch waits.
    p.tapMessage();
    g.advance();
    EXPECT_EQ(storyboard::currentId(), 0);
    // Arming does not come with the tap itself but some frames later, hence a wait of up to 30
    // frames.
    ASSERT_TRUE(g.runUntil([&] { return scene().isCatchArmed(); }, 30)) << p.where();
    // Kept now because the boss walks off as soon as he is met; the height check below needs the
    // level he stood on while waiting.
    const double bossFloor = boss->y;
    EXPECT_EQ(play::text(*boss, "dir"), "r") << "he turned";
    ASSERT_TRUE(g.runUntil([] { return storyboard::currentId() == kTimmyMeetsBoss; }, 30 * 30)) << p.where();
    // (The boss may have taken his first step off since.)
    EXPECT_LE(std::abs(timmy->x - boss->x), cap4::kCatchDx + 3);
    EXPECT_LE(std::abs(timmy->y - bossFloor), cap4::kCatchDy);
    EXPECT_FALSE(scene().isCatchArmed());
    const double stoppedAt = timmy->x;
    g.advanceMs(2600);
    EXPECT_DOUBLE_EQ(timmy->x, stoppedAt) << "Timmy stops where he met him";
    EXPECT_NEAR(boss->x, W() + 50, 0.01) << "the boss walks off";

    for (int id = kTimmyMeetsBoss; id <= kEndLast; ++id) ASSERT_TRUE(p.dismiss(id)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap4::kBikeRunIntro, 30)) << p.where();
    EXPECT_EQ(p.savedVar("lastScene"), "cap4_bikeRunIntro");
}

// Where Timmy stands against the boss when the catch is armed, and whether he then walks into him.
struct Meeting {
    const char* name;
    double dx, dy;
    bool meets;
};
// GoogleTest finds this overload by the parameter's type and prints the case's name instead of its
// raw bytes.
void PrintTo(const Meeting& m, std::ostream* os) { *os << m.name; }

class TheCatch : public EndTest, public ::testing::WithParamInterface<Meeting> {};

// Arms the catch with Timmy out of reach, then sets him down at the case's offset, so that the
// distance alone decides the result.
TEST_P(TheCatch, ComesOnlyWithinReachOfTheBoss) {
    const Meeting& m = GetParam();
    ASSERT_NO_FATAL_FAILURE(enterFromTheTunnel());
    ASSERT_NO_FATAL_FAILURE(cap4end::toTheStreet(p));
    for (int id = kStreet; id < kStreetLast; ++id) ASSERT_TRUE(p.dismiss(id)) << p.where();
    ASSERT_TRUE(p.waitForLine(kStreetLast)) << p.where();
    // Timmy held still far from the boss while he steps down, then put where the case says.
    const auto timmy = scene().timmy();
    const auto boss = scene().boss();
    // His pacing has to end before x is set, or a running transition would write its own position
    // over it on the next frame.
    util::stopAnimals();
    engine::transitions().cancel(timmy.get());
    timmy->x = W() + 200;
    p.tapMessage();
    ASSERT_TRUE(g.runUntil([&] { return scene().isCatchArmed(); }, 30)) << p.where();
    g.advance(5);
    ASSERT_TRUE(scene().isCatchArmed()) << "far away: no catch";
    // Measured from where the boss stands after stepping down; an offset taken before the tap
    // would be wrong by that step.
    timmy->x = boss->x + m.dx;
    timmy->y = boss->y + m.dy;
    g.advance(2);
    // Both signs of a catch must agree with the case: at dx 29.5 it is disarmed and the line is
    // up, at 30.5 it is still armed and the board has no such line.
    EXPECT_EQ(!scene().isCatchArmed(), m.meets);
    EXPECT_EQ(storyboard::currentId() == kTimmyMeetsBoss, m.meets) << p.where();
}

// Pairs half a unit either side of each limit: 29.5 and 30.5 across, 14.5 and 15.5 up and down.
// Exactly 30 still counts, and 5 across with 40 down shows that both distances must be within
// reach.
INSTANTIATE_TEST_SUITE_P(
    Distances, TheCatch,
    ::testing::Values(Meeting{"justOutsideOnTheLeft", -30.5, 0, false}, Meeting{"justInsideOnTheLeft", -29.5, 0, true},
                      Meeting{"justOutsideOnTheRight", 30.5, 0, false}, Meeting{"justInsideOnTheRight", 29.5, 0, true},
                      Meeting{"atTheEdge", 30, 0, true}, Meeting{"justTooHigh", 0, -15.5, false},
                      Meeting{"justHighEnough", 0, -14.5, true}, Meeting{"justTooLow", 0, 15.5, false},
                      Meeting{"justLowEnough", 10, 14.5, true}, Meeting{"closeInXButFarInY", 5, 40, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The office, the apartment and the street are one scene under one saved name, so Continue can
// only enter it from its beginning, however far the player had got.
TEST_F(EndTest, ContinueInTheStreetStartsAgainInTheOffice) {
    ASSERT_NO_FATAL_FAILURE(enterFromTheTunnel());
    ASSERT_NO_FATAL_FAILURE(cap4end::toTheStreet(p));
    ASSERT_TRUE(p.dismiss(kStreet)) << p.where();
    ASSERT_TRUE(g.tap("tastoExit"));
    g.advanceMs(500);
    ASSERT_TRUE(g.tap("tastoExit"));
    ASSERT_TRUE(p.waitForScene("menu", 30 * 3)) << p.where();
    harness::MenuPlayer menu(g);
    ASSERT_TRUE(menu.tapContinue());
    ASSERT_TRUE(p.waitForScene(cap4::kEnd, 30 * 3)) << p.where();
    ASSERT_TRUE(p.waitForLine(kEndFirst)) << p.where();
    // Asserted again because the scene was left and entered anew; the checks below must read the
    // new one.
    ASSERT_TRUE(endScene());
    EXPECT_TRUE(ufficioBoss::group());
    EXPECT_EQ(scene().apartment(), nullptr);
    EXPECT_EQ(scene().street(), nullptr);
    // And plays through again to the playground.
    ASSERT_NO_FATAL_FAILURE(cap4end::playEnd(p));
}

}  // namespace
