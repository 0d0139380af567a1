/*
 * Keeps scene factories and kinds by name and hands the factories to the scene manager. The
 * permanent table and the map for the current run are separate, and lookups try the table first.
 * Both ways of registering pass through managed(), which puts the enterPlay hook in front of rooms
 * and title cards.
 */
#include "shell/scene_registry.h"

#include "shell/lifetime.h"
#include "shell/util_hooks.h"

namespace game {

namespace {

// The kinds of the scenes registered for this run only.
struct RunScenes {
    std::map<std::string, SceneKind> kinds;
};
std::map<std::string, SceneKind>& runKinds() { return untilReset<RunScenes>().kinds; }

bool inPlay(SceneKind kind) { return kind == SceneKind::Room || kind == SceneKind::TitleCard; }

// What the scene manager makes: the factory, after the button bar for a scene in play.
engine::SceneFactory managed(SceneKind kind, engine::SceneFactory make) {
    if (!inPlay(kind)) return make;
    return [make = std::move(make)] {
        // The hook is looked up each time a scene is made, so one installed after registration
        // still takes effect.
        if (const auto& enterPlay = util::hooks::table().enterPlay) enterPlay();
        return make();
    };
}

}  // namespace

const char* kindName(SceneKind kind) {
    switch (kind) {
        case SceneKind::Room: return "room";
        case SceneKind::TitleCard: return "title card";
        case SceneKind::Menu: return "menu";
        case SceneKind::Overlay: return "overlay";
        case SceneKind::Development: return "development scene";
    }
    // Reached only by a value outside the enumerators.
    return "scene";
}

std::map<std::string, SceneEntry>& sceneTable() {
    // Built on first use, so registrations from static objects in other files work in whatever
    // order those are initialised.
    static std::map<std::string, SceneEntry> table;
    return table;
}

std::optional<SceneKind> sceneKind(const std::string& name) {
    if (auto it = sceneTable().find(name); it != sceneTable().end()) return it->second.kind;
    if (auto it = runKinds().find(name); it != runKinds().end()) return it->second;
    return std::nullopt;
}

bool isResumeScene(const std::string& name) {
    auto kind = sceneKind(name);
    // Kinds from the run's map count here too, since sceneKind() searches both.
    return kind && inPlay(*kind);
}

void registerAllScenes(engine::SceneManager& scenes) {
    for (const auto& [name, entry] : sceneTable()) scenes.registerScene(name, managed(entry.kind, entry.factory));
}

void registerRunScene(engine::SceneManager& scenes, const std::string& name, SceneKind kind,
                      engine::SceneFactory factory) {
    runKinds()[name] = kind;
    scenes.registerScene(name, managed(kind, std::move(factory)));
}

}  // namespace game
