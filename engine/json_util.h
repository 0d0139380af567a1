// JSON helpers over nlohmann-json: pretty-printed output and a parse that never throws.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine::json {

// Indented by four spaces, one member per line. Text that is not valid UTF-8 is written with
// U+FFFD in place of the bad bytes instead of failing.
std::string pretty(const nlohmann::json& value);
// One line, no spaces (for logs and keys).
std::string compact(const nlohmann::json& value);
// nullopt on empty or malformed input (the reason in error); never throws.
std::optional<nlohmann::json> parse(std::string_view text, std::string* error = nullptr);

}  // namespace engine::json
