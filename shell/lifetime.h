// The state of the game's long-lived modules (dialogue box, walking controls, inventory panel,
// character sheets, choice menu, util's slots, the panels, the text tables) is made on first use
// and lives for the run. A test harness drops it all with resetAll() before its engine goes away,
// so that the next game in the same process starts from nothing.
//
// Every module holds such state in one way, untilReset:
//
//     namespace {
//     struct State {
//         engine::GroupPtr group;
//         int frameListener = 0;
//         // Optional: what the state holds outside itself (objects on the stage, listeners on
//         // the engine, the module's public fields), undone by the reset before the state goes.
//         void release() { if (group) group->removeSelf(); }
//     };
//     State& st() { return game::untilReset<State>(); }
//     }  // namespace
//
// A module's own state type, so each module gets its own slot; never a shared type such as
// std::optional<std::string>.
#pragma once

#include <functional>
#include <optional>

namespace game {

// Drops every module's state, newest first: each release() runs, then the state is destroyed;
// the next use makes it anew.
void resetAll();

namespace detail {
// Runs fn at the next resetAll (once). Only untilReset registers here.
void addResetHook(std::function<void()> fn);
}  // namespace detail

// The module's state of type T: made (T{}) on first use, and made anew on the first use after a
// reset. When T has a member release(), the reset calls it before destroying the state.
template <class T>
T& untilReset() {
    static std::optional<T> slot;
    if (!slot) {
        slot.emplace();
        detail::addResetHook([] {
            if constexpr (requires(T& t) { t.release(); }) slot->release();
            slot.reset();
        });
    }
    return *slot;
}

}  // namespace game
