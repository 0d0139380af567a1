#include "tests/extras/zombie/zombie_steps.h"

#include <cmath>
#include <limits>

#include "engine/engine.h"
#include "play/room.h"
#include "tests/extras/episode_steps.h"

namespace zombiesteps {

using namespace zombie::lines;

namespace {

// How far a zombie at x still walks before it passes him, in frames, at the lurch rate of now.
double framesToReach(const zombie::ZombieRun& r, const zombie::Zombie& z) {
    int lurching = 0;
    for (int d = r.distanceLeft(); d > r.distanceLeft() - 50 && d >= 0; --d) lurching += zombie::lurches(d) ? 1 : 0;
    const double perFrame = 1 + (zombie::kLurch - 1) * lurching / 50.0;
    return (z.sprite->x - r.hero()->x) / perFrame;
}

// The power already flying at the zombie: bullets in its lane, not spent, still short of it.
double powerOnItsWay(const zombie::ZombieRun& r, const zombie::Zombie& z) {
    double p = 0;
    for (const auto& b : r.bullets())
        if (!b->done && b->group == z.group && b->sprite->x < z.sprite->x + zombie::kHitDx) p += b->power;
    return p;
}

int laneOfGroup(const zombie::ZombieRun& r, const engine::GroupPtr& g) {
    for (int n = 1; n <= zombie::kLanes; ++n)
        if (r.laneGroup(n) == g) return n;
    return 2;
}

}  // namespace

// The key held now.
extrasteps::HeldKey held;

zombie::ZombieRun* run() { return play::currentRoomAs<zombie::ZombieRun>(); }

void playIntro(harness::Player& p, int first) {
    ASSERT_TRUE(p.waitForLine(first)) << p.where();
    for (int id = first + 1; id <= kHowToPlay; ++id) {
        p.tapMessage();
        ASSERT_TRUE(p.waitForLine(id)) << p.where();
    }
    p.tapMessage();
    ASSERT_TRUE(run());
    ASSERT_TRUE(run()->isRunning());
    held.key.clear();
    for (int id = kRunStarts; id <= kIntroLast; ++id) {
        ASSERT_TRUE(p.waitForLine(id)) << p.where();
        p.tapMessage();
    }
}

int laneOf(double y) {
    int best = 1;
    for (int n = 2; n <= zombie::kLanes; ++n)
        if (std::abs(zombie::laneY(n) - y) < std::abs(zombie::laneY(best) - y)) best = n;
    return best;
}

int laneToGuard(const zombie::ZombieRun& r) {
    const zombie::Zombie* first = nullptr;
    double soonest = std::numeric_limits<double>::max();
    const int here = laneOf(r.hero()->y);
    for (const auto& z : r.zombies()) {
        if (z->dead || z->sprite->x >= engine::contentWidth() + 40) continue;
        if (powerOnItsWay(r, *z) >= z->life) continue;
        // A zombie in his lane counts a little sooner: no walk is needed to shoot it.
        const double t = framesToReach(r, *z) - (laneOfGroup(r, z->group) == here ? 8 : 0);
        if (t < soonest) {
            soonest = t;
            first = z.get();
        }
    }
    if (first) return laneOfGroup(r, first->group);
    for (const auto& s : r.scrolling())
        if ((s->isWeapon || s->isEnergy) && !s->taken) return laneOf(s->obj->y);
    return here;
}


void walkTowards(harness::Player& p, int lane) {
    const auto* r = run();
    // His feet must be within 20 of the lane's zombies' to shoot: he stops within 6 of the lane
    // (the bounds keep him 5 inside the outer lanes).
    const double target = zombie::laneY(lane), y = r->hero()->y;
    held.hold(p, std::abs(y - target) <= 6 ? "" : (y > target ? "up" : "down"));
}

void letGo(harness::Player& p) {
    if (!held.key.empty()) held.hold(p, "");
}

void guard(harness::Player& p, const std::function<bool()>& done, int maxFrames) {
    auto* r = run();
    ASSERT_TRUE(r);
    for (int i = 0; i < maxFrames && !done() && !r->isFinished(); ++i) {
        walkTowards(p, laneToGuard(*r));
        ASSERT_EQ(run(), r) << p.where();
        ASSERT_FALSE(r->isDead()) << "bitten with " << r->distanceLeft() << " left, level " << r->level();
    }
    letGo(p);
}

void runToTheEnd(harness::Player& p) {
    ASSERT_NO_FATAL_FAILURE(guard(p, [] { return false; }, zombie::kDistance + 100));
    auto* r = run();
    ASSERT_TRUE(r->isFinished());
    ASSERT_TRUE(p.waitForLine(kFinish)) << p.where();
}

}  // namespace zombiesteps
