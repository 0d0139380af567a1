// Every scene module registers its factory under its scene name at load time; boot hands the
// whole table to the scene manager. A scene file ends with:
//
//     BRINDLEMOOR_SCENE("cap1_basement", Cap1Basement);
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/scene.h"

namespace game {

std::map<std::string, engine::SceneFactory>& sceneTable();
void registerAllScenes(engine::SceneManager& scenes);

struct SceneRegistration {
    SceneRegistration(const char* name, engine::SceneFactory factory) { sceneTable()[name] = std::move(factory); }
};

}  // namespace game

#define BRINDLEMOOR_SCENE_CAT2(a, b) a##b
#define BRINDLEMOOR_SCENE_CAT(a, b) BRINDLEMOOR_SCENE_CAT2(a, b)
#define BRINDLEMOOR_SCENE(NAME, TYPE)                                                      \
    static const ::game::SceneRegistration BRINDLEMOOR_SCENE_CAT(sceneRegistration_, __LINE__)( \
        NAME, [] { return std::unique_ptr<::engine::Scene>(std::make_unique<TYPE>()); })
