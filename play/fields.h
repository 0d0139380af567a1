// The fields the game hangs on display objects, kept in DisplayObject::data (JSON) under the
// names the game uses for them, with small typed accessors so that code reads naturally:
//
//     play::setFlag(hero, "walking");            if (play::flag(tony, "blind")) ...
//     play::text(hero, "dir")                    play::number(boat, "customSpeed", 3)
//
// Characters carry "name" (the speaker key), "secondKey", "dir" ("l" or "r"), "prefix",
// "walking", "isTalking", "blind", "canStay", "light" and "sit"; members of the walkers list
// carry "stay", "noTurn", "walkingDisabled", "fixedSequence", "hideWhenSteady",
// "verticalController", "circolarController", "customSpeed", "customLimitL" and "customLimitR".
// Rooms add their own ("gone", ...). A missing field reads as unset: false, "" or the fallback.
// Function-valued fields (onTurned) are not kept here: see walker::setOnTurned.
//
// Every accessor takes the object by reference or by pointer; a null pointer reads as unset and
// ignores writes.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/display.h"

namespace play {

// ---- Reading -------------------------------------------------------------------------------------

inline const nlohmann::json* field(const engine::DisplayObject& obj, std::string_view key) {
    if (!obj.data.is_object()) return nullptr;
    auto it = obj.data.find(key);
    return it == obj.data.end() || it->is_null() ? nullptr : &*it;
}

// Whether the field is present (and not null).
inline bool has(const engine::DisplayObject& obj, std::string_view key) { return field(obj, key) != nullptr; }

// A flag is set when it is true or a number other than 0; anything else (unset, false, 0, text)
// reads as not set.
inline bool flag(const engine::DisplayObject& obj, std::string_view key) {
    const nlohmann::json* v = field(obj, key);
    if (!v) return false;
    if (v->is_boolean()) return v->get<bool>();
    if (v->is_number()) return v->get<double>() != 0;
    return false;
}

// The text of a field; fallback when it is unset or not a text.
inline std::string text(const engine::DisplayObject& obj, std::string_view key, const std::string& fallback = "") {
    const nlohmann::json* v = field(obj, key);
    return v && v->is_string() ? v->get<std::string>() : fallback;
}
inline std::optional<std::string> maybeText(const engine::DisplayObject& obj, std::string_view key) {
    const nlohmann::json* v = field(obj, key);
    if (v && v->is_string()) return v->get<std::string>();
    return std::nullopt;
}

// The number of a field; fallback when it is unset or not a number.
inline double number(const engine::DisplayObject& obj, std::string_view key, double fallback = 0) {
    const nlohmann::json* v = field(obj, key);
    return v && v->is_number() ? v->get<double>() : fallback;
}
inline std::optional<double> maybeNumber(const engine::DisplayObject& obj, std::string_view key) {
    const nlohmann::json* v = field(obj, key);
    if (v && v->is_number()) return v->get<double>();
    return std::nullopt;
}

// ---- Writing -------------------------------------------------------------------------------------

inline void setField(engine::DisplayObject& obj, std::string_view key, nlohmann::json value) {
    if (!obj.data.is_object()) obj.data = nlohmann::json::object();
    obj.data[std::string(key)] = std::move(value);
}
inline void setFlag(engine::DisplayObject& obj, std::string_view key, bool value = true) { setField(obj, key, value); }
inline void setText(engine::DisplayObject& obj, std::string_view key, const std::string& value) {
    setField(obj, key, value);
}
inline void setNumber(engine::DisplayObject& obj, std::string_view key, double value) { setField(obj, key, value); }
// Takes the field away (it reads as unset again).
inline void clear(engine::DisplayObject& obj, std::string_view key) {
    if (obj.data.is_object()) obj.data.erase(std::string(key));
}

// ---- The same through pointers -------------------------------------------------------------------

template <class T>
inline bool has(const std::shared_ptr<T>& obj, std::string_view key) {
    return obj && has(static_cast<const engine::DisplayObject&>(*obj), key);
}
template <class T>
inline bool flag(const std::shared_ptr<T>& obj, std::string_view key) {
    return obj && flag(static_cast<const engine::DisplayObject&>(*obj), key);
}
template <class T>
inline std::string text(const std::shared_ptr<T>& obj, std::string_view key, const std::string& fallback = "") {
    return obj ? text(static_cast<const engine::DisplayObject&>(*obj), key, fallback) : fallback;
}
template <class T>
inline std::optional<std::string> maybeText(const std::shared_ptr<T>& obj, std::string_view key) {
    return obj ? maybeText(static_cast<const engine::DisplayObject&>(*obj), key) : std::nullopt;
}
template <class T>
inline double number(const std::shared_ptr<T>& obj, std::string_view key, double fallback = 0) {
    return obj ? number(static_cast<const engine::DisplayObject&>(*obj), key, fallback) : fallback;
}
template <class T>
inline std::optional<double> maybeNumber(const std::shared_ptr<T>& obj, std::string_view key) {
    return obj ? maybeNumber(static_cast<const engine::DisplayObject&>(*obj), key) : std::nullopt;
}
template <class T>
inline void setField(const std::shared_ptr<T>& obj, std::string_view key, nlohmann::json value) {
    if (obj) setField(static_cast<engine::DisplayObject&>(*obj), key, std::move(value));
}
template <class T>
inline void setFlag(const std::shared_ptr<T>& obj, std::string_view key, bool value = true) {
    if (obj) setFlag(static_cast<engine::DisplayObject&>(*obj), key, value);
}
template <class T>
inline void setText(const std::shared_ptr<T>& obj, std::string_view key, const std::string& value) {
    if (obj) setText(static_cast<engine::DisplayObject&>(*obj), key, value);
}
template <class T>
inline void setNumber(const std::shared_ptr<T>& obj, std::string_view key, double value) {
    if (obj) setNumber(static_cast<engine::DisplayObject&>(*obj), key, value);
}
template <class T>
inline void clear(const std::shared_ptr<T>& obj, std::string_view key) {
    if (obj) clear(static_cast<engine::DisplayObject&>(*obj), key);
}

}  // namespace play
