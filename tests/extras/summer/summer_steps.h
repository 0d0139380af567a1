// What the surfing runner's tests share: the scene shown, and a player who steers the surfer with
// the turned arrows to a lane, eats the ice pops ahead and keeps clear of what would throw him.
#pragma once

#include <cmath>
#include <string>

#include "extras/summer/extra_summer.h"
#include "play/room.h"
#include "play/walker.h"
#include "tests/harness/harness.h"

namespace summersteps {

inline summer::Surfing* surfing() { return play::currentRoomAs<summer::Surfing>(); }

// The y the surfer can stand at in a lane (his steps of 5 from centre + 30).
inline double standY(int lane) { return engine::centerY() + (lane == 1 ? 30 : lane == 2 ? 50 : 70); }

// One frame of steering towards the lane: holds "up" or "down" (the turned arrows' keys) while
// the surfer is away from its y, lets go once there.
class Steer {
public:
    explicit Steer(harness::Game& g) : g_(g) {}
    ~Steer() { release(); }
    void towards(int lane) {
        auto* s = surfing();
        if (!s || s->isOut()) return release();
        const double dy = standY(lane) - s->surfer()->y;
        const std::string key = std::abs(dy) < 3 ? "" : dy < 0 ? "up" : "down";
        if (key != held_) {
            release();
            if (!key.empty()) g_.holdKey(key);
            held_ = key;
        }
    }
    void release() {
        if (!held_.empty()) g_.releaseKey(held_);
        held_.clear();
    }

private:
    harness::Game& g_;
    std::string held_;
};

// The lane a careful player heads for now: the nearest ice pop ahead, unless a seagull or the
// shark is about to reach that lane; else a safe one.
inline int safeLane(const summer::Surfing& s) {
    auto danger = [&](int lane) {
        for (const auto& m : s.movers()) {
            if (m->lane != lane) continue;
            const double x = m->obj->x;
            if ((m->kind == summer::Kind::Gull && x > s.surfer()->x - 30 && x < s.surfer()->x + 260) ||
                (m->kind == summer::Kind::Shark && x > s.surfer()->x - 30 && x < s.surfer()->x + 300))
                return true;
        }
        return false;
    };
    int best = 0;
    double nearest = 1e9;
    for (const auto& m : s.movers())
        if (m->kind == summer::Kind::Pop && !m->done && m->obj->x > s.surfer()->x - 10 && m->obj->x < nearest &&
            !danger(m->lane)) {
            nearest = m->obj->x;
            best = m->lane;
        }
    if (best) return best;
    const int here = s.surferLane();
    if (!danger(here)) return here;
    for (int lane : {2, 1, 3})
        if (!danger(lane)) return lane;
    return here;
}

}  // namespace summersteps
