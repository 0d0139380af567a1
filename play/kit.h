// The pieces a chapter's kit (chapters/capN/capN.h) is written with: its scenes, its items and its
// saved keys, each named once as a constant, so that a room says `kBasement`, `kGlasses` and
// `kWindowQuest` instead of repeating "cap1_basement", "occhiali" and "windowQuest" wherever they
// are used.
//
//     namespace cap1 {
//     inline constexpr play::SceneId kBasement{"cap1_basement"};
//     inline constexpr play::Item kGlasses{"occhiali", 1384};
//     inline constexpr play::Flag kWindowQuest{"windowQuest"};
//     inline constexpr play::Counter kBedsideLooks{"comodinoCount"};
//     }
//
//     if (!kGlasses.isTaken()) ...;  kWindowQuest.set();  kBedsideLooks.add();
//
// The key strings are the saved game's own, kept exactly as stored files have them (slips
// included: a renamed key would lose what players saved).
#pragma once

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <string_view>

#include "shell/hotspot.h"

namespace play {

// A scene's registered name. Rooms leave only to these (leaveTo, exitTo, fadeOutTo).
struct SceneId {
    const char* name;
    constexpr explicit SceneId(const char* n) : name(n) {}
    std::string str() const { return name; }
    operator std::string() const { return name; }
    bool operator==(std::string_view other) const { return other == name; }
    bool operator==(const SceneId& other) const { return std::string_view(name) == other.name; }
};
inline std::ostream& operator<<(std::ostream& os, const SceneId& s) { return os << s.name; }

// A saved flag: true, or a number other than 0 (older saves stored 1); unset reads false.
struct Flag {
    const char* key;
    bool isSet() const;
    void set(bool on = true) const;
    // The key removed from the saved game (unset, as a new game has it).
    void unset() const;
};

// A saved count: 0 when unset or not a number.
struct Counter {
    const char* key;
    int value() const;
    void set(int n) const;
    // Adds by (1 by default), stores and returns the new count.
    int add(int by = 1) const;
};

// Any saved value (a number, a text, a list); null when unset.
struct Value {
    const char* key;
    nlohmann::json get() const;
    void set(const nlohmann::json& v) const;
    // The value as an integer, or fallback when unset or not a number (a smart item's state).
    int asInt(int fallback = 0) const;
};

// An inventory item: its name (the picture "img/<name>.png" and the saved "<name>Taken") and the
// text id of its caption.
struct Item {
    const char* name;
    int caption;
    double scaleX = 1, scaleY = 1;

    util::InventarioItem record() const;
    // Whether the saved game says it was taken ("<name>Taken").
    bool isTaken() const;
    // Whether it is in the pockets now.
    bool isCarried() const;
    bool is(const std::string& itemName) const { return itemName == name; }
};

// The main menu; a bonus episode goes back to it with {"goToExtra": true}, which reopens the extras
// menu (play::Room::endEpisode).
inline constexpr SceneId kMainMenu{"menu"};

// The replies every chapter shares.
namespace lines {
inline constexpr int kLocked = 56;       // a locked door
inline constexpr int kOutOfReach = 154;  // too high or too far for the item
inline constexpr int kNoEffect = 155;    // the item does nothing here
}  // namespace lines

// Whether the saved game says the item of that name was taken.
bool isTaken(const std::string& itemName);

}  // namespace play
