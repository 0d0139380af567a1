// The nurse's shift in the hospice: it starts two hours after it is made and lasts seven hours,
// kept in the saved game as two date records.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace util {

void createReneeShift(bool renew = false);
// The current records ({year, month, day, hour, min, sec, wday, yday, isdst}), null before
// createReneeShift.
nlohmann::json getReneeShiftStart();
nlohmann::json getReneeShiftEnd();
std::string takeReneeShift();

}  // namespace util
