#include "shell/scene_registry.h"

namespace game {

std::map<std::string, engine::SceneFactory>& sceneTable() {
    static std::map<std::string, engine::SceneFactory> table;
    return table;
}

void registerAllScenes(engine::SceneManager& scenes) {
    for (const auto& [name, factory] : sceneTable()) scenes.registerScene(name, factory);
}

}  // namespace game
