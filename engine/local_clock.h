// The device's local date and time. Tests fix it; the game never reads the wall clock for timing.
#pragma once

#include <cstdint>

namespace engine {

struct DateTime {
    int year = 2000, month = 1, day = 1;  // month 1..12
    int hour = 0, min = 0, sec = 0;
    int wday = 1;   // 1 = Sunday .. 7
    int yday = 1;   // 1..366
    bool isdst = false;
};

class LocalClock {
public:
    virtual ~LocalClock() = default;
    virtual DateTime now() const = 0;
    // Seconds since the epoch for a local date-time record (normalising out-of-range fields).
    virtual int64_t toEpoch(const DateTime& t) const = 0;
    virtual DateTime fromEpoch(int64_t seconds) const = 0;
    // The same moment with every field in range (hour 25 is 1 o'clock the next day), wday and yday set.
    DateTime normalized(const DateTime& t) const;
    // Fixes the clock at a moment; from then on it advances with the game clock.
    virtual void set(const DateTime& t) = 0;
};

}  // namespace engine
