// Listener lists kept as (id, function) pairs. A dispatch walks a copy of the list, so a listener
// may add or remove listeners while it runs; one removed meanwhile is not called, one added
// meanwhile waits for the next dispatch.
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

namespace engine {

enum class ListenerOrder { OldestFirst, NewestFirst };

// Calls call(fn) for each listener in the given order until a call returns true; returns whether
// one did (listeners that cannot stop a dispatch: make call return false).
template <class Fn, class Call>
bool dispatchListeners(const std::vector<std::pair<int, Fn>>& live, ListenerOrder order, Call call) {
    const auto snapshot = live;
    auto run = [&](const std::pair<int, Fn>& entry) {
        const int id = entry.first;
        const bool still = std::any_of(live.begin(), live.end(), [id](const auto& p) { return p.first == id; });
        return still && entry.second && call(entry.second);
    };
    if (order == ListenerOrder::NewestFirst) {
        for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it)
            if (run(*it)) return true;
    } else {
        for (const auto& entry : snapshot)
            if (run(entry)) return true;
    }
    return false;
}

}  // namespace engine
