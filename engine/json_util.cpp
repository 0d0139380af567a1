#include "engine/json_util.h"

namespace engine::json {

std::string pretty(const nlohmann::json& value) {
    return value.dump(4, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string compact(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<nlohmann::json> parse(std::string_view text, std::string* error) {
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

}  // namespace engine::json
