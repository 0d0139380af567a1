/*
 * Prints JSON, parses it and range-checks its numbers, reporting bad input as nullopt. parse first
 * runs nestingDepth over the raw text, so input that is too deep is turned away before nlohmann
 * builds a value; numberIn and intIn can then vet single members of the result.
 */
#include "engine/json_util.h"

#include <algorithm>

namespace engine::json {

std::string pretty(const nlohmann::json& value) {
    return value.dump(4, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string compact(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

int nestingDepth(std::string_view text) {
    int depth = 0, deepest = 0;
    bool inText = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inText) {
            if (c == '\\') ++i;  // the escaped character cannot end the text
            else if (c == '"') inText = false;
            continue;
        }
        // Brackets inside strings do not count, and a stray closer never takes depth below zero:
        // {"a": ["]"]} gives 2.
        if (c == '"') inText = true;
        else if (c == '[' || c == '{') deepest = std::max(deepest, ++depth);
        else if ((c == ']' || c == '}') && depth > 0) --depth;
    }
    return deepest;
}

std::optional<nlohmann::json> parse(std::string_view text, std::string* error, int maxDepth) {
    if (nestingDepth(text) > maxDepth) {
        if (error) *error = "nested deeper than " + std::to_string(maxDepth) + " levels";
        return std::nullopt;
    }
    try {
        auto v = nlohmann::json::parse(text.begin(), text.end());
        return v;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
    } catch (...) {
        if (error) *error = "malformed JSON";
    }
    return std::nullopt;
}

std::optional<double> numberIn(const nlohmann::json& v, double lo, double hi) {
    if (!v.is_number()) return std::nullopt;
    const double d = v.get<double>();  // an integer too large for a double only rounds
    if (!(d >= lo && d <= hi)) return std::nullopt;  // also NaN and the infinities
    return d;
}

std::optional<int> intIn(const nlohmann::json& v, int lo, int hi) {
    // The range is tested before truncation, so with 0 to 3 a 2.9 becomes 2, but 3.5 and -0.5 are
    // refused. The int bounds also guarantee that the cast fits.
    auto d = numberIn(v, lo, hi);
    if (!d) return std::nullopt;
    return static_cast<int>(*d);
}

}  // namespace engine::json
