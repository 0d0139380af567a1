// Weather driven by the per-frame driver: snow with its burst, prints and breath, dust, rain and
// lightning; and clouds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/filter.h"
#include "engine/texture.h"
#include "shell/util_weather.h"
#include "world_test_util.h"

using worldtest::RoomTest;

namespace {

// Runs snow, dust, rain, lightning and clouds in a test room and checks positions, counts and
// lifetimes frame by frame. A test starts a weather over an area, steps the game with g.advance,
// then inspects the children of snowGroup, dustGroup or rainGroup, or the flagged prints and puffs
// in the room. Timings are exact frame counts at 30 frames a second, so the number of frames
// advanced before a check matters. Weather belongs to util and not to the fixture, which is why
// the destructor stops it. Clouds are the exception: the test moves them itself by calling
// moveCloud.
class WeatherTest : public RoomTest {
protected:
    // Runs before the base fixture is torn down, so the weather lets go of the walker and the
    // groups while the room and the game still exist.
    ~WeatherTest() override {
        util::stopSnowPrinting();
        util::stopSnow();
        util::stopRain();
        util::stopDustyAir();
    }

    // Returns a snapshot with shared ownership: flakes in it can still be examined after the group
    // has dropped them, and advancing does not disturb a loop over it.
    std::vector<std::shared_ptr<engine::CircleObject>> flakes() {
        std::vector<std::shared_ptr<engine::CircleObject>> out;
        for (const auto& c : util::snowGroup()->children())
            if (auto f = std::dynamic_pointer_cast<engine::CircleObject>(c); f && !f->isRemoved()) out.push_back(f);
        return out;
    }
    // A hero standing in the room: 30 x 80, its feet 40 below its y.
    std::shared_ptr<engine::RectObject> hero(double x = 200, double y = 220) {
        auto h = engine::newRect(room.get(), x, y, 30, 80);
        h->name = "hero";
        return h;
    }
    // The snow area: the background (569 x 320 at the centre): flakes start at its top + 5.
    double snowLine() const { return cy() - 160 + 5; }
};

}  // namespace

// ---- Snow -------------------------------------------------------------------------------------------

TEST_F(WeatherTest, SnowBurstsFiftyFlakesInTenRowsThenOneAFrame) {
    util::makeSnowing(bg);
    EXPECT_TRUE(util::isSnowing());
    EXPECT_EQ(g.eng().stage()->children().back(), util::snowGroup()) << "the snow comes to the front";
    EXPECT_TRUE(flakes().empty()) << "flakes come with the next frame";
    g.advance(1);
    auto f = flakes();
    ASSERT_EQ(f.size(), 51u);
    const double L = snowLine();
    std::map<double, int> rows;
    for (const auto& flake : f) {
        // Rows are looked up by exact value below, so the half unit fallen has to come off first.
        // Burst rows lie at L + 10, L + 20 up to L + 100, with five flakes in each; the frame's
        // own flake starts at L.
        rows[flake->y - 0.5]++;  // each has fallen half a unit in its first frame
        EXPECT_GE(flake->radius, 1);
        EXPECT_LE(flake->radius, 3);
        EXPECT_DOUBLE_EQ(flake->radius, std::round(flake->radius));
        EXPECT_DOUBLE_EQ(flake->alpha, 0.7);
        // The extra unit on both sides leaves room for the sideways drift of the first frame,
        // which is at most half a unit.
        EXPECT_GE(flake->x, cx() - 569 / 2.0 - 1);
        EXPECT_LE(flake->x, cx() + 569 / 2.0 + 1);
    }
    EXPECT_EQ(rows[L], 1) << "the frame's own flake";
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(rows[L + 10 * i], 5) << "row " << i;
    g.advance(1);
    EXPECT_EQ(flakes().size(), 52u);
    g.advance(10);
    EXPECT_EQ(flakes().size(), 62u);
}

TEST_F(WeatherTest, SnowingAgainKeepsTheAreaAndDoesNotBurstButAfterAStopItDoes) {
    util::makeSnowing(bg);
    g.advance(1);
    // Flakes of this area would start at 0 - 50 + 5 = -45, above the first area's line, so the y
    // check below would notice them.
    util::makeSnowing(util::Area(cx(), 0, 100, 100));  // ignored: it snows already
    g.advance(1);
    EXPECT_EQ(flakes().size(), 52u);
    for (const auto& f : flakes()) EXPECT_GE(f->y, snowLine());

    // Moved off zero so that the reset done by stopSnow can be seen.
    util::snowGroup()->x = 40;
    util::stopSnow();
    EXPECT_FALSE(util::isSnowing());
    EXPECT_DOUBLE_EQ(util::snowGroup()->x, 0);
    // stopSnow does not empty the group itself; the next frame does. Dust and rain, by contrast,
    // are cleared within their stop calls.
    g.advance(1);
    EXPECT_TRUE(flakes().empty()) << "cleared from the next frame";
    util::makeSnowing(bg);
    g.advance(1);
    EXPECT_EQ(flakes().size(), 51u) << "a new start bursts again";
}

TEST_F(WeatherTest, AFlakeFallsHalfAUnitAFrameAndGoesTenUnitsAboveItsEnd) {
    util::makeSnowing(bg);
    g.advance(500);
    // A flake lives 380 frames from the line (0.5 a frame over 190 units), so after the burst has
    // gone the snow holds one flake per frame of that life.
    EXPECT_EQ(flakes().size(), 380u);
    // The oldest flake has fallen 380 * 0.5 = 190 units; the further half unit keeps that last
    // position inside the bound.
    for (const auto& f : flakes()) EXPECT_LT(f->y, snowLine() + 190.5);
    g.advance(100);
    EXPECT_EQ(flakes().size(), 380u) << "finished flakes go: the count stays flat";
}

TEST_F(WeatherTest, FlakesDriftSidewaysAndWithTheScroll) {
    util::makeSnowing(bg);
    g.advance(1);
    std::map<engine::CircleObject*, double> x0;
    for (const auto& f : flakes()) x0[f.get()] = f->x;
    g.advance(1);
    std::set<double> drifts;
    for (const auto& f : flakes())
        if (x0.count(f.get())) {
            const double d = f->x - x0[f.get()];
            EXPECT_LE(std::abs(d), 100.0 / 200 + 1e-9);
            // Scaling by 200 and rounding sorts the drifts into whole steps, so rounding noise
            // does not pass for a different drift: 0.135 a frame becomes 27.
            drifts.insert(std::round(d * 200));
        }
    EXPECT_GT(drifts.size(), 5u) << "each flake has its own drift";

    // With a scroll of 1.7 every flake moves 1.7 further left each frame.
    for (const auto& f : flakes()) x0[f.get()] = f->x;
    // This frame runs without scroll and gives each flake's own drift as a baseline. The positions
    // are then taken again, so that the next frame differs by the scroll alone. Flakes born in
    // between have no baseline and are skipped.
    g.advance(1);
    std::map<engine::CircleObject*, double> d0;
    for (const auto& f : flakes())
        if (x0.count(f.get())) d0[f.get()] = f->x - x0[f.get()];
    for (const auto& f : flakes()) x0[f.get()] = f->x;
    util::setWalkingDir(1.7);
    g.advance(1);
    for (const auto& f : flakes()) {
        if (d0.count(f.get())) {
            EXPECT_NEAR(f->x - x0[f.get()], d0[f.get()] - 1.7, 1e-9);
        }
    }
}

TEST_F(WeatherTest, RenewSnowGroupMakesAFreshEmptyGroup) {
    util::makeSnowing(bg);
    g.advance(2);
    // Holding the old group keeps its memory in use, so the new group cannot get the same address
    // and the comparison below means something.
    auto old = util::snowGroup();
    util::renewSnowGroup();
    EXPECT_TRUE(old->isRemoved());
    EXPECT_NE(util::snowGroup(), old);
    EXPECT_EQ(util::snowGroup()->numChildren(), 0);
    g.advance(1);
    // A fresh group is not a fresh start: one flake comes, not a burst of 51.
    EXPECT_EQ(flakes().size(), 1u) << "it goes on snowing into the new group";
}

// ---- Snow prints and breath ---------------------------------------------------------------------------

TEST_F(WeatherTest, AWalkerLeavesAPrintWhenItHasMovedMoreThanTwentyUnits) {
    util::makeSnowing(bg);
    auto h = hero();
    util::makeSnowPrinting(h, room);
    EXPECT_TRUE(util::isSnowPrinting());
    g.advance(1);
    auto prints = flagged(room, "isSnowPrint");
    ASSERT_EQ(prints.size(), 1u) << "the first frame prints at once";
    auto p = std::static_pointer_cast<engine::RectObject>(prints[0]);
    EXPECT_DOUBLE_EQ(p->x, 200);
    // y is the walker's centre: 220 + 40 reaches the feet, 5 goes back up, and the two feet add 1
    // and 2 in turn. The first print is therefore at 256 and the second at 257.
    EXPECT_DOUBLE_EQ(p->y, 220 + 40 - 5 + 1) << "first foot 1";
    EXPECT_DOUBLE_EQ(p->width(), 10);
    EXPECT_DOUBLE_EQ(p->height(), 3);
    EXPECT_DOUBLE_EQ(p->cornerRadius, 1);
    EXPECT_DOUBLE_EQ(p->alpha, 0.5);
    EXPECT_EQ(p->fill, (engine::Color{0, 0, 0, 1}));
    EXPECT_EQ(room->children().back(), h) << "the walker in front of its prints";

    // The whole test takes 43 frames, less than the 90 a print lives, so the counts are not
    // lowered by prints that expire.
    g.advance(40);
    EXPECT_EQ(flagged(room, "isSnowPrint").size(), 1u) << "standing still, no scroll: no print";
    h->x += 20;
    g.advance(1);
    EXPECT_EQ(flagged(room, "isSnowPrint").size(), 1u) << "20 units are not enough";
    h->x += 1;
    g.advance(1);
    auto now = flagged(room, "isSnowPrint");
    ASSERT_EQ(now.size(), 2u);
    EXPECT_DOUBLE_EQ(now[1]->y, 220 + 40 - 5 + 2) << "the other foot";
}

TEST_F(WeatherTest, PrintsGoThreeSecondsAfterTheyAreLaid) {
    util::makeSnowing(bg);
    auto h = hero();
    util::makeSnowPrinting(h, room);
    g.advance(1);
    auto p = flagged(room, "isSnowPrint").at(0);
    // Three seconds are 90 frames: after 89 the print is still there, and the next one removes it.
    g.advance(89);
    EXPECT_FALSE(p->isRemoved());
    g.advance(1);
    EXPECT_TRUE(p->isRemoved());
}

TEST_F(WeatherTest, WithAScrollAStandingWalkerPrintsEverySixteenFramesAndThePrintsScroll) {
    util::makeSnowing(bg);
    auto h = hero();
    util::makeSnowPrinting(h, room);
    g.advance(1);  // the first print
    util::setWalkingDir(1.7);
    std::vector<long long> laid;
    size_t seen = 1;
    for (int i = 0; i < 64; ++i) {
        g.advance(1);
        auto prints = flagged(room, "isSnowPrint");
        // A growing count marks a new print. This works because only 65 frames pass in all, so the
        // first print has not yet expired and lowered the count.
        if (prints.size() > seen) laid.push_back(g.frame());
        seen = prints.size();
    }
    ASSERT_EQ(laid.size(), 4u);
    for (size_t i = 1; i < laid.size(); ++i) EXPECT_EQ(laid[i] - laid[i - 1], 16);
    auto prints = flagged(room, "isSnowPrint");
    // The first print was laid before the scroll began and has taken part in all 64 scrolled
    // frames: 200 - 108.8 = 91.2.
    EXPECT_NEAR(prints[0]->x, 200 - 1.7 * 64, 1e-9) << "laid prints move with the scroll";
}

TEST_F(WeatherTest, VerticalPrintsAlternateBesideTheWalkerAndSink) {
    util::makeSnowing(bg);
    auto h = hero();
    h->data["verticalPrints"] = true;
    util::makeSnowPrinting(h, room);
    g.advance(1);
    auto first = std::static_pointer_cast<engine::RectObject>(flagged(room, "isSnowPrint").at(0));
    EXPECT_DOUBLE_EQ(first->width(), 5);
    EXPECT_DOUBLE_EQ(first->height(), 10);
    EXPECT_DOUBLE_EQ(first->x, 195);
    // The usual foot height, 256, raised by 40 gives 216. The print sinks one unit a frame from
    // the frame it is laid in, so it shows at 217 now and at 233 after 16 more.
    const double y0 = 220 + 40 - 5 + 1 - 40;
    EXPECT_DOUBLE_EQ(first->y, y0 + 1) << "sunk one unit in the same frame";
    g.advance(16);
    auto prints = flagged(room, "isSnowPrint");
    ASSERT_EQ(prints.size(), 2u) << "every 16 frames without moving";
    EXPECT_DOUBLE_EQ(prints[1]->x, 205);
    EXPECT_DOUBLE_EQ(first->y, y0 + 17);
}

TEST_F(WeatherTest, BreathComesInThreesEveryFiftyFramesAndRisesWhileFading) {
    util::makeSnowing(bg);
    auto h = hero();
    util::makeSnowPrinting(h, room);
    g.advance(49);
    EXPECT_TRUE(flagged(room, "isBreath").empty());
    g.advance(1);
    auto puffs = flagged(room, "isBreath");
    ASSERT_EQ(puffs.size(), 3u);
    const double y = 220 - 30;
    for (const auto& p : puffs) EXPECT_NEAR(p->y, y - 0.3, 1e-9) << "made, then moved in the same frame";
    // Eleven steps in all, counting the one in the frame of birth: y is 190 - 3.3 = 186.7 and
    // alpha 0.5 - 0.11 = 0.39.
    g.advance(10);
    for (const auto& p : puffs) {
        EXPECT_NEAR(p->y, y - 0.3 * 11, 1e-9);
        EXPECT_NEAR(p->alpha, 0.5 - 0.01 * 11, 1e-9);
        const double destX = p->data["destX"];
        EXPECT_LE(std::abs(p->x - destX), 10.0);
    }
    g.advance(40);
    // Frame 100 brings the second three; the first three are still rising and are counted too.
    EXPECT_EQ(flagged(room, "isBreath").size(), 6u);
    // A puff rises to 50 units above where it began (about 167 frames), then goes.
    g.advance(120);
    // By now the first puff has made 171 steps of 0.3, or 51.3 units, which is past the 50 it is
    // allowed.
    EXPECT_TRUE(puffs[0]->isRemoved());
}

TEST_F(WeatherTest, NoBreathWithStopBreathingAndJuniorBreathesLower) {
    util::makeSnowing(bg);
    auto h = hero();
    h->data["stopBreathing"] = true;
    util::makeSnowPrinting(h, room);
    g.advance(120);
    EXPECT_TRUE(flagged(room, "isBreath").empty());
    util::stopSnowPrinting();

    auto jr = hero(300);
    jr->name = "Junior";
    util::makeSnowPrinting(jr, room);
    // The shift is set by makeSnowPrinting itself, from the name, before a frame has run.
    EXPECT_EQ(jr->data["yShift"], 10);
    g.advance(50);
    auto puffs = flagged(room, "isBreath");
    ASSERT_EQ(puffs.size(), 3u);
    // A single step of 0.3 shows that the puffs were made in this very frame. The count of 50 thus
    // began with the new walker; had it carried on from the 120 frames before, a breath would have
    // come after 30.
    EXPECT_NEAR(puffs[0]->y, 220 - 30 + 10 - 0.3, 1e-9);
}

TEST_F(WeatherTest, WithoutSnowThePrintsAndPuffsOfAPrintingWalkerGoOnTheNextFrame) {
    util::makeSnowing(bg);
    auto h = hero();
    util::makeSnowPrinting(h, room);
    g.advance(50);
    ASSERT_FALSE(flagged(room, "isSnowPrint").empty());
    ASSERT_FALSE(flagged(room, "isBreath").empty());
    // Carries neither flag, so it shows that the clean-up picks its objects and does not empty the
    // room.
    auto other = engine::newRect(room.get(), 0, 0, 5, 5);
    util::stopSnow();
    g.advance(1);
    // The print is only 51 frames old, so its own timer of 90 cannot have removed it.
    EXPECT_TRUE(flagged(room, "isSnowPrint").empty());
    EXPECT_TRUE(flagged(room, "isBreath").empty());
    EXPECT_FALSE(other->isRemoved()) << "the rest of the room stays";
    EXPECT_FALSE(h->isRemoved());
}

TEST_F(WeatherTest, StoppedPrintingLeavesLaidPrintsToTheirTimers) {
    util::makeSnowing(bg);
    auto h = hero();
    util::makeSnowPrinting(h, room);
    g.advance(1);
    auto p = flagged(room, "isSnowPrint").at(0);
    util::stopSnowPrinting();
    EXPECT_FALSE(util::isSnowPrinting());
    // The last print position goes back to a place far outside the room: from x = 200 it is 1200
    // units away, well over the 20 that call for a print.
    EXPECT_EQ(h->data["oldXPrint"], -1000);
    h->x += 50;
    g.advance(30);
    EXPECT_EQ(flagged(room, "isSnowPrint").size(), 1u) << "no new print";
    // 30 + 60 frames after the laying make the full 90: stopping neither shortens nor extends a
    // print's life.
    g.advance(60);
    EXPECT_TRUE(p->isRemoved());
}

// ---- Dust -------------------------------------------------------------------------------------------

TEST_F(WeatherTest, DustRisesOneMoteAFrameAndEachGoesAfterItsTime) {
    util::makeDustyAir(bg);
    EXPECT_TRUE(util::isDusty());
    EXPECT_EQ(g.eng().stage()->children().back(), util::dustGroup());
    const double L = cy() - 5 + 160;
    g.advance(1);
    ASSERT_EQ(util::dustGroup()->numChildren(), 1);
    // The shared pointer lets the mote be asked isRemoved long after the group has let it go.
    auto m = std::static_pointer_cast<engine::RectObject>(util::dustGroup()->child(0));
    // A new mote is still exactly at its line; unlike a snowflake, it does not move in the frame
    // that makes it.
    EXPECT_DOUBLE_EQ(m->y, L);
    EXPECT_GE(m->x, 1);
    EXPECT_LE(m->x, 569);
    EXPECT_GE(m->width(), 1);
    EXPECT_LE(m->width(), 3);
    EXPECT_EQ(m->fill, (engine::Color{1, 1, 1, 1}));
    const double a0 = m->alpha;
    EXPECT_TRUE(std::abs(a0 - 0.1) < 1e-9 || std::abs(a0 - 0.2) < 1e-9 || std::abs(a0 - 0.3) < 1e-9);
    g.advance(60);
    // A straight rise to L / 2 while it fades: the share of the way gone is the share of alpha lost.
    const double travelled = (L - m->y) / (L - L / 2), faded = (a0 - m->alpha) / a0;
    // 60 frames are 2 seconds. The slowest mote takes 10, so it has gone 0.2 of its way, and the
    // fastest, with 5, has gone 0.4.
    EXPECT_GT(travelled, 0.15);
    EXPECT_NEAR(travelled, faded, 1e-9);
    EXPECT_EQ(util::dustGroup()->numChildren(), 61);
    g.advance(300);
    // Motes live 5 to 10 seconds: at most 300 at a time.
    EXPECT_TRUE(m->isRemoved());
    // With one mote a frame, lives of 10 seconds give at most 300 and lives of 5 seconds at least
    // 150; the upper bound has one to spare for the mote just made.
    EXPECT_LE(util::dustGroup()->numChildren(), 301);
    EXPECT_GE(util::dustGroup()->numChildren(), 150);

    util::stopDustyAir();
    EXPECT_FALSE(util::isDusty());
    EXPECT_EQ(util::dustGroup()->numChildren(), 0);
    g.advance(5);
    EXPECT_EQ(util::dustGroup()->numChildren(), 0);
}

TEST_F(WeatherTest, DarkDustIsFiftyBlackMotesHalfOfThemHigher) {
    util::makeDustyAir(bg, true);
    const double L = cy() - 5 + 160;
    // Dark dust does not build up one mote at a time: all fifty are there after a single frame.
    g.advance(1);
    ASSERT_EQ(util::dustGroup()->numChildren(), 50);
    int high = 0;
    for (const auto& m : util::dustGroup()->children()) {
        EXPECT_EQ(m->fill, (engine::Color{0, 0, 0, 1}));
        EXPECT_DOUBLE_EQ(m->alpha, 0.5);
        if (m->y == L - 185) {
            ++high;
        } else {
            EXPECT_DOUBLE_EQ(m->y, L);
        }
    }
    EXPECT_EQ(high, 25);
}

// ---- Rain and lightning -----------------------------------------------------------------------------

TEST_F(WeatherTest, RainDropsSlantedStreaksThatFallAndGo) {
    // Five is the number of drops made per frame; false turns lightning off, so the group holds
    // drops alone and can be counted.
    util::makeRaining(bg, 5, false);
    EXPECT_TRUE(util::isRaining());
    EXPECT_EQ(g.eng().stage()->children().back(), util::rainGroup());
    const double L = cy() - 160;
    g.advance(1);
    auto grp = util::rainGroup();
    ASSERT_EQ(grp->numChildren(), 5);
    for (const auto& d : grp->children()) {
        EXPECT_DOUBLE_EQ(d->y, L + 3);
        EXPECT_DOUBLE_EQ(d->width(), 1);
        EXPECT_GE(d->height(), 2);
        EXPECT_LE(d->height(), 6);
        EXPECT_DOUBLE_EQ(d->rotation, 15);
        EXPECT_DOUBLE_EQ(d->alpha, 0.3);
        EXPECT_EQ(d->fill, (engine::Color{0.3, 0.3, 0.9, 1}));
    }
    // Copied out of the group because its child list changes as drops come and go, while these
    // five are followed to their end.
    std::vector<engine::DisplayObjectPtr> firsts(grp->children().begin(), grp->children().end());
    std::vector<double> x0;
    for (auto& d : firsts) x0.push_back(d->x);
    g.advance(3);
    // The drops of one frame share their time: they fall alike, 100 left for every 197 down.
    const double dy = firsts[0]->y - (L + 3);
    EXPECT_GT(dy, 0);
    for (size_t i = 0; i < firsts.size(); ++i) {
        EXPECT_NEAR(firsts[i]->y - (L + 3), dy, 1e-9);
        EXPECT_NEAR((x0[i] - firsts[i]->x) / dy, 100.0 / 197, 1e-9);
    }
    g.advance(60);
    for (auto& d : firsts) EXPECT_TRUE(d->isRemoved()) << "gone within 2 s";
    // A life of at most 2 seconds bounds the group at 60 frames of drops plus the current one, 5 *
    // 61 = 305. The lower bound of 150 stands for drops that last a second.
    EXPECT_LE(grp->numChildren(), 5 * 61);
    EXPECT_GE(grp->numChildren(), 5 * 30);

    util::stopRain();
    EXPECT_EQ(grp->numChildren(), 0);
    // Further frames must not bring drops back: stopRain ends the making of them as well as
    // clearing the group.
    g.advance(2);
    EXPECT_EQ(grp->numChildren(), 0);
}

TEST_F(WeatherTest, LightningFlashesAboutOnceInFiftyFramesAndEachFadesUpAndGoes) {
    util::makeRaining(bg, 2);
    const double L = cy() - 160;
    int flashes = 0;
    std::set<engine::DisplayObject*> seen;
    for (int i = 0; i < 1500; ++i) {
        g.advance(1);
        for (const auto& c : util::rainGroup()->children()) {
            // A flash stays for several frames, so those already met are skipped. Its alpha is
            // therefore checked in the first frame it appears, where it is still 0.
            if (c->name != "flash" || seen.count(c.get())) continue;
            seen.insert(c.get());
            ++flashes;
            EXPECT_DOUBLE_EQ(c->width(), 569);
            EXPECT_DOUBLE_EQ(c->height(), 2 * std::abs(cy() - L));
            EXPECT_DOUBLE_EQ(c->x, cx());
            EXPECT_DOUBLE_EQ(c->y, cy());
            EXPECT_DOUBLE_EQ(c->alpha, 0) << "it starts transparent";
        }
    }
    // About 1500 / 50 = 30 flashes are expected. They come by chance, so the bounds are kept wide.
    EXPECT_GT(flashes, 10);
    EXPECT_LT(flashes, 60);

    util::stopRain();
    util::makeRaining(bg, 2, false);
    g.advance(600);
    for (const auto& c : util::rainGroup()->children()) EXPECT_NE(c->name, "flash") << "no lightning when asked";
}

TEST_F(WeatherTest, AFlashWithoutRainUsesTheLastWeatherAreaAndGoesAfterHalfASecond) {
    // Leaves behind an area 669 wide and the dust's line, 155 below the centre; flash takes its
    // size from both, although the dust has been stopped.
    util::makeDustyAir(util::Area(cx(), cy(), 669, 320));  // as the main menu does
    util::stopDustyAir();
    util::flash();
    EXPECT_EQ(g.eng().stage()->children().back(), util::rainGroup());
    auto f = util::rainGroup()->children().back();
    EXPECT_DOUBLE_EQ(f->width(), 669);
    // This is 2 * 155 = 310 and not the area's 320, because the height comes from the last
    // weather's line and not from the area.
    EXPECT_DOUBLE_EQ(f->height(), 2 * std::abs(cy() - (cy() - 5 + 160)));
    g.advance(8);
    // Alpha climbs evenly from 0 towards 0.2 over 500 ms; after 8 frames it is a little over half
    // way, near 0.107.
    EXPECT_NEAR(f->alpha, 0.2 * 8 * engine::kFrameMs / 500, 1e-9);
    // 8 + 7 = 15 frames make up the half second, and the flash goes in the last of them.
    g.advance(7);
    EXPECT_TRUE(f->isRemoved());
    EXPECT_EQ(util::rainGroup()->numChildren(), 0);
}

TEST_F(WeatherTest, HeavyWeatherStaysBoundedOverALongRun) {
    util::makeDustyAir(bg);
    util::makeSnowing(bg);
    util::makeRaining(bg, 10);
    // 900 frames, or 30 seconds, are several times the longest life of a flake, mote or drop, so
    // the counts have long settled.
    g.advance(30 * 30);
    EXPECT_LE(util::dustGroup()->numChildren(), 301);
    EXPECT_EQ(flakes().size(), 380u);
    // 610 for the drops, reckoned as in the rain test, and 20 more for flashes on screen at the
    // same time.
    EXPECT_LE(util::rainGroup()->numChildren(), 10 * 61 + 20);
}

// ---- Clouds -----------------------------------------------------------------------------------------

TEST_F(WeatherTest, FourPixelatedCloudsStartLeftOfTheScreen) {
    auto clouds = util::createColuds(room, 7);
    ASSERT_EQ(clouds.size(), 4u);
    // Each row holds x, the height relative to the canvas centre, xScale and yScale. A negative
    // xScale mirrors the picture. The 7 passed in is added to the height, so the first cloud lies
    // at cy() - 63.
    const double want[4][4] = {{-50, -70, 1, 1}, {-300, -50, 0.5, 0.5}, {-550, -75, -1, 1}, {-150, -50, -1, 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(clouds[i]->x, want[i][0]);
        EXPECT_DOUBLE_EQ(clouds[i]->y, cy() + want[i][1] + 7);
        EXPECT_DOUBLE_EQ(clouds[i]->xScale, want[i][2]);
        EXPECT_DOUBLE_EQ(clouds[i]->yScale, want[i][3]);
        // The start is stored on the cloud itself; moveCloud needs it to send the cloud back.
        EXPECT_EQ(clouds[i]->data["orgX"], want[i][0]);
        ASSERT_TRUE(clouds[i]->filter());
        EXPECT_DOUBLE_EQ(clouds[i]->filter()->param("numPixels"), 1);
        EXPECT_EQ(clouds[i]->texture()->path(), "img/cloud.png");
        EXPECT_EQ(clouds[i]->parent(), room.get());
    }
    EXPECT_TRUE(g.missingAssets().empty());
}

TEST_F(WeatherTest, ACloudCrossesTheCanvasAndReturnsToItsStart) {
    auto clouds = util::createColuds(room);
    auto& far = clouds[2];  // starts at -550
    // A call without a distance moves a cloud one unit, so this is the number of calls from -550
    // to the right edge + 100. On a canvas 569 wide that is 1219, and the last call triggers the
    // return.
    const int steps = static_cast<int>(W() + 100 + 550);
    for (int i = 0; i < steps - 1; ++i) util::moveCloud(clouds);
    EXPECT_DOUBLE_EQ(far->x, W() + 100 - 1);
    util::moveCloud(clouds);
    EXPECT_DOUBLE_EQ(far->x, -550) << "back at its start once it reached the right edge + 100";

    // -550 - 60 = -610 is already past -100, so the cloud is put back at once. One that starts
    // this far left cannot travel further left.
    util::moveCloud(clouds, -60);
    EXPECT_DOUBLE_EQ(far->x, -550) << "moving left, at or past -100 it goes back too";
    // The vector still holds the removed cloud, so moveCloud meets it before it reaches clouds[2],
    // which must move all the same: -550 + 3 = -547.
    clouds[1]->removeSelf();
    util::moveCloud(clouds, 3);  // a removed cloud is passed over
    EXPECT_DOUBLE_EQ(far->x, -547);
}
