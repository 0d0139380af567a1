// The nurse's shift: from two hours after it is made, for seven hours, on whole hours.
#include "shell/util_shift.h"

#include "engine/engine.h"
#include "engine/json_util.h"
#include "engine/local_clock.h"
#include "shell/lifetime.h"
#include "shell/util_internal.h"
#include "shell/util_saved.h"

namespace util {

namespace {

struct Shift {
    nlohmann::json start, end;  // null before createReneeShift
};
Shift& st() { return game::untilReset<Shift>(); }

nlohmann::json toRecord(const engine::DateTime& t) {
    return {{"year", t.year}, {"month", t.month}, {"day", t.day}, {"hour", t.hour}, {"min", t.min},
            {"sec", t.sec},   {"wday", t.wday},   {"yday", t.yday}, {"isdst", t.isdst}};
}

// A stored record that can stand for a shift end: a record with a whole hour of the day.
bool usable(const nlohmann::json& r) {
    if (!r.is_object()) return false;
    auto h = r.find("hour");
    return h != r.end() && h->is_number_integer() && engine::json::intIn(*h, 0, 23);
}

// Now with the hour moved on by h and the minute set to 0, normalised by the calendar.
engine::DateTime onTheHour(const engine::LocalClock& clock, engine::DateTime now, int h) {
    now.hour += h;
    now.min = 0;
    return clock.normalized(now);
}

}  // namespace

void createReneeShift(bool renew) {
    detail::touch();
    nlohmann::json start = getVar("ReneeShiftStart");
    nlohmann::json end = getVar("ReneeShiftEnd");
    if (!renew && usable(start) && usable(end)) {
        st().start = std::move(start);
        st().end = std::move(end);
        return;
    }
    if (!renew && !start.is_null()) engine::consoleLine("Saved game: the nurse's shift is not readable; a new one is made");
    const engine::LocalClock& clock = engine::Engine::get().localClock();
    const engine::DateTime now = clock.now();
    st().start = toRecord(onTheHour(clock, now, 2));
    st().end = toRecord(onTheHour(clock, now, 9));
    setVar("ReneeShiftStart", st().start);
    setVar("ReneeShiftEnd", st().end);
}

nlohmann::json getReneeShiftStart() { return st().start; }
nlohmann::json getReneeShiftEnd() { return st().end; }

std::string takeReneeShift() {
    const auto& s = st();
    if (!usable(s.start) || !usable(s.end)) return "";
    return std::to_string(s.start["hour"].get<int>()) + ":00 - " + std::to_string(s.end["hour"].get<int>()) + ":00";
}

}  // namespace util
