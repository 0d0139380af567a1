// The local date and time from the system (localtime_r/mktime). Once a test or a tool fixes the
// moment, the clock runs on from there with the game clock, never the wall clock.
#include "engine/local_clock.h"

#include <ctime>
#include <functional>

#include "engine/engine.h"
#include "engine/services.h"

namespace engine {

namespace {

class SystemLocalClock : public LocalClock {
public:
    DateTime now() const override {
        if (fixed_) {
            double ms = gameMs() - gameMsAtSet_;
            return fromEpoch(epochAtSet_ + static_cast<int64_t>(ms / 1000.0));
        }
        return fromEpoch(static_cast<int64_t>(std::time(nullptr)));
    }

    int64_t toEpoch(const DateTime& t) const override {
        std::tm tm{};
        tm.tm_year = t.year - 1900;
        tm.tm_mon = t.month - 1;
        tm.tm_mday = t.day;
        tm.tm_hour = t.hour;
        tm.tm_min = t.min;
        tm.tm_sec = t.sec;
        tm.tm_isdst = -1;  // the wall time the fields show; the system knows whether it is summer time
        return static_cast<int64_t>(std::mktime(&tm));
    }

    DateTime fromEpoch(int64_t seconds) const override {
        std::time_t s = static_cast<std::time_t>(seconds);
        std::tm tm{};
        localtime_r(&s, &tm);
        DateTime d;
        d.year = tm.tm_year + 1900;
        d.month = tm.tm_mon + 1;
        d.day = tm.tm_mday;
        d.hour = tm.tm_hour;
        d.min = tm.tm_min;
        d.sec = tm.tm_sec;
        d.wday = tm.tm_wday + 1;
        d.yday = tm.tm_yday + 1;
        d.isdst = tm.tm_isdst > 0;
        return d;
    }

    void set(const DateTime& t) override {
        fixed_ = true;
        epochAtSet_ = toEpoch(t);
        gameMsAtSet_ = gameMs();
    }

private:
    static double gameMs() { return Engine::exists() ? Engine::get().nowMs() : 0; }
    bool fixed_ = false;
    int64_t epochAtSet_ = 0;
    double gameMsAtSet_ = 0;
};

}  // namespace

DateTime LocalClock::normalized(const DateTime& t) const { return fromEpoch(toEpoch(t)); }

std::unique_ptr<LocalClock> makeLocalClock(const Options&) { return std::make_unique<SystemLocalClock>(); }

}  // namespace engine
