// JSON helpers over nlohmann-json: pretty-printed output, a parse that never throws and refuses
// text nested deeper than any of our files, and range-checked numbers.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine::json {

// The deepest nesting of records and lists that parse accepts. Our files nest three deep; a
// deeper text is damaged. Printing, copying and comparing a value recurse once per level, so a
// bound here bounds them for everything read from a file.
inline constexpr int kMaxDepth = 100;

// Indented by four spaces, one member per line. Text that is not valid UTF-8 is written with
// U+FFFD in place of the bad bytes instead of failing.
std::string pretty(const nlohmann::json& value);
// One line, no spaces (for logs and keys).
std::string compact(const nlohmann::json& value);
// nullopt on empty or malformed input, or input nested deeper than maxDepth (the reason in
// error); never throws.
std::optional<nlohmann::json> parse(std::string_view text, std::string* error = nullptr, int maxDepth = kMaxDepth);
// How deep records and lists nest in text (a scalar is 0, "[]" is 1), counted without parsing;
// for well-formed JSON it is the nesting of the value.
int nestingDepth(std::string_view text);

// A number read from a file, checked before it is converted: the value when v is a number from
// lo to hi, else nullopt (not a number, or out of range: a bad value, and the caller keeps its
// default).
std::optional<double> numberIn(const nlohmann::json& v, double lo, double hi);
// The same for a whole number: the value truncated toward zero when it lies from lo to hi.
std::optional<int> intIn(const nlohmann::json& v, int lo, int hi);

}  // namespace engine::json
