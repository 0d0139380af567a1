/*
 * Plays the bike race without a person at the keys, from the opening lines to the next chapter. On
 * each frame of the ride it picks the height at which the feet stay clear of obstacles longest,
 * holds the up or down key towards it and advances the game by one frame. Near the ramp, ties go
 * to the height closest to the ramp, and the jump ends the steering. The choice is made afresh
 * from the live scene, so only the held keys carry over between frames.
 */
#include "tests/chapters/cap4/cap4_bike_steps.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/engine.h"
#include "play/room.h"

namespace cap4bike {

using namespace cap4::lines;

namespace {

constexpr int kLookAhead = 36;        // frames
constexpr double kBandMargin = 3;     // units round a box's band, for the frame the keys lag
constexpr double kWidthMargin = 6;
constexpr double kRampApproach = 420;  // from the centre: steer for the ramp from there on

double width(const engine::DisplayObject& o) { return o.width() * std::abs(o.xScale); }
double height(const engine::DisplayObject& o) { return o.height() * std::abs(o.yScale); }

const cap4::RoadThing* ramp(const cap4::BikeRun& run) {
    for (const auto& t : run.road())
        if (t->kind == "rampa") return t.get();
    return nullptr;
}

// The feet band in which the thing would hit, widened by the margin.
void bandOf(const cap4::RoadThing& t, double& lo, double& hi) {
    const double top = t.obj->y - height(*t.obj) / 2, bottom = t.obj->y + height(*t.obj) / 2;
    // A car's band is a strip measured up from its bottom edge; for other things it runs from an
    // inset below the top down to the bottom.
    lo = (t.kind == "car" ? bottom - cap4::kCarHitBand : top + cap4::kHitTopInset) - kBandMargin;
    hi = bottom + kBandMargin;
}

// The first frame (1 to kLookAhead) at which feet moving from `from` towards `to`, 3 a frame, would
// meet something; kLookAhead + 1 when nothing.
int firstMeeting(const cap4::BikeRun& run, double from, double to, bool forTheRamp) {
    const cap4::RoadThing* r = ramp(run);
    const double cx = engine::centerX();
    int first = kLookAhead + 1;
    for (const auto& t : run.road()) {
        if (t->kind == "friend" || t->kind == "rampa") continue;
        // The wall behind the ramp cannot be dodged: the ramp carries him over it.
        if (forTheRamp && r && t->kind == "bucaStradale" && t->obj->x == r->obj->x + (cap4::kWallX - cap4::kRampX))
            continue;
        double lo, hi;
        bandOf(*t, lo, hi);
        const double half = width(*t->obj) / 2 + kWidthMargin;
        const double closing = cap4::kRoadStep - t->velocity;
        // The search stops at the earliest frame found so far, since a later meeting with another
        // thing cannot change the result.
        for (int n = 1; n <= kLookAhead && n < first; ++n) {
            const double x = t->obj->x - cap4::kRoadStep - (n - 1) * closing;
            if (!(cx > x - half && cx < x + half)) continue;
            // Feet going from 100 to 109 at 3 a frame are at 106 on frame 2 and stay at 109 from
            // frame 3 on.
            const double step = std::min(std::abs(to - from), cap4::kRiderSpeed * n);
            const double feet = from + (to > from ? step : -step);
            if (feet > lo && feet < hi) first = n;
        }
    }
    return first;
}

}  // namespace

cap4::BikeRun* bikeRun() { return play::currentRoomAs<cap4::BikeRun>(); }

void playIntro(harness::Player& p) {
    ASSERT_EQ(p.game().currentScene(), cap4::kBikeRunIntro);
    ASSERT_TRUE(p.waitForLine(kRaceFirst)) << p.where();
    for (int id = kRaceFirst; id <= kRaceLast; ++id) ASSERT_TRUE(p.dismiss(id)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap4::kBikeRun, 30 * 4)) << p.where();
}

double targetFeet(const cap4::BikeRun& run) {
    const double feet = run.riderFeet();
    const double h = height(*run.rider());
    const double lowest = cap4::laneY(1) - cap4::kRiderLimitBelowLane + h / 2;
    const double highest = cap4::laneY(cap4::kLanes) - cap4::kRiderLimitBelowLane + h / 2;
    const cap4::RoadThing* r = ramp(run);
    const bool forTheRamp = r && r->obj->x - engine::centerX() < kRampApproach;
    // The places he can reach: his feet now, 3 apart, strictly inside his bounds.
    double best = feet;
    int bestMeeting = -1;
    double bestDistance = std::numeric_limits<double>::max();
    const double want = forTheRamp ? r->obj->y + 2 : feet;
    // The start is the smallest y within the bound that lies a whole number of steps from the
    // feet: with feet at 200, a bound of 190 and steps of 3 the places are 191, 194, 197, 200 and
    // so on. His present place is thus one of the candidates.
    for (double c = feet - cap4::kRiderSpeed * std::floor((feet - lowest) / cap4::kRiderSpeed); c < highest;
         c += cap4::kRiderSpeed) {
        if (c <= lowest) continue;
        const int meeting = firstMeeting(run, feet, c, forTheRamp);
        const double distance = std::abs(c - want);
        // Staying clear longer counts first; nearness to the wanted height only breaks ties. With
        // nothing in the way every place scores 37, so he stays put, or makes for the ramp once it
        // is near.
        if (meeting > bestMeeting || (meeting == bestMeeting && distance < bestDistance)) {
            best = c;
            bestMeeting = meeting;
            bestDistance = distance;
        }
    }
    return best;
}

void steerTowards(harness::Player& p, double target) {
    auto& g = p.game();
    const auto* run = bikeRun();
    const double feet = run ? run->riderFeet() : target;
    // Smaller y is higher on the screen. The dead band of 1.5, half a step, keeps him from
    // swinging back and forth across the target.
    if (target < feet - 1.5) {
        g.releaseKey("down");
        g.holdKey("up");
    } else if (target > feet + 1.5) {
        g.releaseKey("up");
        g.holdKey("down");
    } else {
        g.releaseKey("up");
        g.releaseKey("down");
    }
    g.advance();
}

void letGo(harness::Player& p) {
    p.game().releaseKey("up");
    p.game().releaseKey("down");
    p.game().advance();
}

void ride(harness::Player& p) {
    ASSERT_TRUE(bikeRun()) << p.where();
    // The whole road is about 2000 frames long.
    for (int frame = 0; frame < 30 * 90; ++frame) {
        const cap4::BikeRun* run = bikeRun();
        ASSERT_TRUE(run) << p.where();
        ASSERT_FALSE(run->hasCrashed()) << "crashed into a " << run->hitBy()->kind << " at frame " << frame
                                        << " on lane " << run->hitBy()->lane << "; " << p.where();
        if (run->isJumping()) break;
        steerTowards(p, targetFeet(*run));
    }
    ASSERT_NO_FATAL_FAILURE(letGo(p));
    ASSERT_TRUE(bikeRun() && bikeRun()->isJumping()) << "no jump; " << p.where();
    const double W = engine::contentWidth();
    // The waiting time is worked out in milliseconds and turned into frames at 30 a second, with
    // one second to spare.
    ASSERT_TRUE(p.waitForScene(cap4::kNextChapter, static_cast<int>((cap4::kRideOffAfterMs + 5 * W) / 1000 * 30) + 30))
        << p.where();
}

}  // namespace cap4bike
