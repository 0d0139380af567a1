#include "extras/arcade.h"

#include <nlohmann/json.hpp>

#include "engine/engine.h"

namespace arcade {

void backToExtras(const std::string& from) {
    if (!engine::Engine::exists()) return;
    const std::string name = from;  // from may name the caller, which goes now
    engine::scenes().removeScene(name);
    engine::SceneParams params;
    params.data = nlohmann::json{{"goToExtra", true}};
    engine::scenes().gotoScene(kMenu.str(), std::move(params));
}

}  // namespace arcade
