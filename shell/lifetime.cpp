#include "shell/lifetime.h"

#include <vector>

namespace game {
namespace {
std::vector<std::function<void()>>& hooks() {
    static std::vector<std::function<void()>> list;
    return list;
}
}  // namespace

void addResetHook(std::function<void()> fn) { hooks().push_back(std::move(fn)); }

void resetAll() {
    auto list = std::move(hooks());
    hooks().clear();
    for (auto it = list.rbegin(); it != list.rend(); ++it) (*it)();
}

}  // namespace game
