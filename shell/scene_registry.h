// Every scene module registers its factory under its scene name at load time; boot hands the
// whole table to the scene manager. A scene file ends with:
//
//     BRINDLEMOOR_SCENE("cap1_basement", Cap1Basement);
//
// The table also knows what kind of scene each name is, from the type's `sceneKind` (a rooms'
// or title cards' base states it for all of them; a scene type on no such base states its own):
//
//     class MainMenu : public engine::Scene {
//     public:
//         static constexpr game::SceneKind sceneKind = game::SceneKind::Menu;
//
// Names read from files are checked against it: a saved resume scene may only name a room or a
// title card (isResumeScene).
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/scene.h"

namespace game {

enum class SceneKind {
    Room,         // a place in play: rooms, cutscenes, mini-games, end scenes
    TitleCard,    // a chapter's title card
    Menu,         // the main menu
    Overlay,      // a modal overlay ("popup")
    Development,  // a scene for development runs only
};
// "room", "title card", "menu", "overlay", "development scene".
const char* kindName(SceneKind kind);

struct SceneEntry {
    SceneKind kind;
    engine::SceneFactory factory;
};
std::map<std::string, SceneEntry>& sceneTable();

// The kind of a scene of the table or of the run (registerRunScene); nullopt for any other name.
std::optional<SceneKind> sceneKind(const std::string& name);
// A room or a title card of the table: the only scenes the game resumes at.
bool isResumeScene(const std::string& name);
// The scenes in play (rooms and title cards) have the button bar from their first frame: their
// factories build it (util::hooks::table().enterPlay) before the scene's own body runs.
void registerAllScenes(engine::SceneManager& scenes);
// Registers a scene of this run only, outside the table, with its kind, as registerAllScenes
// would (tests stand in this way for scenes of chapters the build lacks). game::resetAll forgets
// its kind.
void registerRunScene(engine::SceneManager& scenes, const std::string& name, SceneKind kind,
                      engine::SceneFactory factory);

struct SceneRegistration {
    SceneRegistration(const char* name, SceneKind kind, engine::SceneFactory factory) {
        sceneTable()[name] = SceneEntry{kind, std::move(factory)};
    }
};

}  // namespace game

#define BRINDLEMOOR_SCENE_CAT2(a, b) a##b
#define BRINDLEMOOR_SCENE_CAT(a, b) BRINDLEMOOR_SCENE_CAT2(a, b)
#define BRINDLEMOOR_SCENE(NAME, TYPE)                                                           \
    static const ::game::SceneRegistration BRINDLEMOOR_SCENE_CAT(sceneRegistration_, __LINE__)( \
        NAME, TYPE::sceneKind, [] { return std::unique_ptr<::engine::Scene>(std::make_unique<TYPE>()); })
