#include "shell/lifetime.h"

#include <vector>

namespace game {
namespace {
std::vector<std::function<void()>>& hooks() {
    static std::vector<std::function<void()>> list;
    return list;
}
}  // namespace

namespace detail {
void addResetHook(std::function<void()> fn) { hooks().push_back(std::move(fn)); }
}  // namespace detail

void resetAll() {
    // A release that uses another module makes that module anew: it registers for the next reset.
    auto list = std::move(hooks());
    hooks().clear();
    for (auto it = list.rbegin(); it != list.rend(); ++it) (*it)();
}

}  // namespace game
