#include "tests/extras/ipzia/ipzia_steps.h"

#include <cmath>
#include <limits>
#include <map>

#include "engine/engine.h"
#include "play/room.h"
#include "play/storyboard.h"
#include "tests/extras/episode_steps.h"

namespace ipziasteps {

using namespace ipzia::lines;

namespace {

constexpr int kLookAhead = 40;      // frames
constexpr double kMargin = 8;       // round the hit box, for the frame the keys lag
std::map<const ipzia::Shot*, double> lastX;  // each shot's x a frame ago: its speed

double speedOf(const ipzia::Shot& s) {
    auto it = lastX.find(&s);
    const double v = it == lastX.end() ? 20 : it->second - s.img->x;
    return v > 1 ? v : 20;
}

// The height of a shot when it reaches x, from where it is now: a straight shot flies on its line
// to (-100, target); a wave shot follows the shooter's wave.
double heightAt(const ipzia::DodgeGame& d, const ipzia::Shot& s, double x) {
    if (s.wave) return ipzia::waveY(x, d.shooter()->x, d.shooter()->y);
    const double x0 = s.img->x, y0 = s.img->y;
    if (x0 <= ipzia::kShotEndX) return s.target;
    return y0 + (s.target - y0) * (x0 - x) / (x0 - ipzia::kShotEndX);
}

// How badly flying from y to c (10 a frame) meets the shots: the sooner a meeting, the worse.
double danger(const ipzia::DodgeGame& d, double y, double c) {
    const double rx = d.rider()->x;
    double cost = 0;
    for (const auto& s : d.shots()) {
        if (s->spent || !s->img->isVisible || s->img->x < rx - ipzia::kHitDx) continue;
        const double v = speedOf(*s);
        for (int n = 1; n <= kLookAhead; ++n) {
            const double x = s->img->x - v * n;
            if (std::abs(x - rx) >= ipzia::kHitDx + kMargin) continue;
            const double step = std::min(std::abs(c - y), ipzia::kRiderSpeed * n);
            const double at = y + (c > y ? step : -step);
            const double sy = s->wave ? ipzia::waveY(x, d.shooter()->x, d.shooter()->y) : heightAt(d, *s, x);
            const double band = ipzia::kHitDy + kMargin + (s->wave ? 10 : 0);
            if (std::abs(sy - at) < band) cost += 1000.0 / n;
        }
    }
    return cost;
}

}  // namespace

// The key held now.
extrasteps::HeldKey held;


ipzia::DodgeGame* dodge() { return play::currentRoomAs<ipzia::DodgeGame>(); }

void playIntro(harness::Player& p) {
    ASSERT_TRUE(p.waitForLine(kIntroFirst)) << p.where();
    for (int id = kIntroFirst + 1; id <= kIntroLast; ++id) {
        p.tapMessage();
        ASSERT_TRUE(p.waitForLine(id)) << p.where();
    }
    p.tapMessage();
    ASSERT_TRUE(p.waitForScene(ipzia::kGame.name)) << p.where();
}

void startMinute(harness::Player& p) {
    ASSERT_TRUE(p.waitForLine(kGameStart)) << p.where();
    p.tapMessage();
    ASSERT_TRUE(dodge());
    ASSERT_TRUE(dodge()->isShooting());
    lastX.clear();
    held.key.clear();
}

double safeHeight(const ipzia::DodgeGame& d) {
    const double cy = engine::centerY(), y = d.rider()->y;
    double best = y, bestCost = std::numeric_limits<double>::max();
    for (int k = -7; k <= 7; ++k) {
        const double c = cy + 10 * k;
        // A little for the way there, and a little for leaving the middle of the band.
        const double cost = danger(d, y, c) + std::abs(c - y) * 0.05 + std::abs(c - cy) * 0.01;
        if (cost < bestCost) {
            bestCost = cost;
            best = c;
        }
    }
    return best;
}

void flyTowards(harness::Player& p, double y) {
    const double now = dodge()->rider()->y;
    const std::string want = std::abs(now - y) < ipzia::kRiderSpeed / 2 ? "" : (now > y ? "up" : "down");
    held.hold(p, want);
}

void letGo(harness::Player& p) { held.hold(p, ""); }

void surviveMinute(harness::Player& p) {
    auto* d = dodge();
    ASSERT_TRUE(d);
    for (int frame = 0; frame < 30 * 70 && !d->hasEnded(); ++frame) {
        const double target = safeHeight(*d);
        std::map<const ipzia::Shot*, double> now;
        for (const auto& s : d->shots()) now[s.get()] = s->img->x;
        flyTowards(p, target);
        ASSERT_EQ(dodge(), d) << p.where();
        if (d->wasHit()) {
            std::string shots;
            for (const auto& s : d->shots())
                shots += " (" + std::to_string(s->img->x) + ", " + std::to_string(s->img->y) + (s->wave ? " wave" : "") +
                         " to " + std::to_string(s->target) + ")";
            FAIL() << "hit with " << d->timeLeft() << " ms left at y " << d->rider()->y << " aiming for " << target
                   << "; shots" << shots;
        }
        lastX = std::move(now);
    }
    letGo(p);
    ASSERT_TRUE(d->hasEnded());
    ASSERT_FALSE(d->wasHit());
    ASSERT_TRUE(p.waitForLine(kTimeUp, 30 * 3)) << p.where();
}

}  // namespace ipziasteps
