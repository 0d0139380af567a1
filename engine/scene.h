// Named scenes made afresh by a registered factory on every visit, and modal overlays.
//
// gotoScene(name): when name is registered, a new scene object is made by its factory (its
// constructor is the "module body"), then create, show "will"; the previous scene, if any and not
// yet removed, gets hide "will" and "did" and is then destroyed; then the new scene gets show "did".
// removeScene(name) runs that scene's hide and destroy at once (its view is removed); the C++
// object itself is freed at the end of the frame, so a scene may remove itself from its own handler.
// An unknown name prints one console line and changes nothing.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/display.h"

namespace engine {

struct SceneParams {
    nlohmann::json data;  // plain values ({"goToExtra": true})
    std::any object;      // anything else a caller hands over (a popup's callback record)
};

struct SceneEvent {
    enum class Phase { None, Will, Did } phase = Phase::None;
    const SceneParams* params = nullptr;
    const nlohmann::json& data() const;
};

class Scene {
public:
    Scene();
    virtual ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    virtual void create(const SceneEvent&) {}
    virtual void show(const SceneEvent&) {}
    virtual void hide(const SceneEvent&) {}
    virtual void destroy(const SceneEvent&) {}

    const GroupPtr& view() const { return view_; }
    const std::string& sceneName() const { return name_; }
    bool isDestroyed() const { return destroyed_; }
    // Arbitrary fields that game code keeps on a scene ("restarting").
    nlohmann::json fields = nlohmann::json::object();

private:
    friend class SceneManager;
    GroupPtr view_;
    std::string name_;
    bool destroyed_ = false;
};

using SceneFactory = std::function<std::unique_ptr<Scene>()>;

class SceneManager {
public:
    explicit SceneManager(Group* layer);  // scene views live in this group, overlays above them
    void registerScene(const std::string& name, SceneFactory factory);
    bool isRegistered(const std::string& name) const;
    std::vector<std::string> registeredNames() const;

    // False (and one console line) when the name is not registered.
    bool gotoScene(const std::string& name, SceneParams params = {});
    void removeScene(const std::string& name);
    // A modal overlay swallows every touch and tap that would reach the scene beneath.
    bool showOverlay(const std::string& name, SceneParams params = {}, bool isModal = true);
    void hideOverlay();

    std::string currentName() const;   // "" when none
    std::string previousName() const;  // the scene shown before the current one, "" when none
    std::string overlayName() const;
    Scene* current() const;
    Scene* overlay() const;
    Scene* find(const std::string& name) const;  // a live scene of that name (current or overlay)

    // Observers (the log writes scene changes).
    std::function<void(const std::string& name)> onSceneShown;

    // Frees scene objects that were removed during the frame.
    void collect();

private:
    void destroyScene(std::unique_ptr<Scene>& s);
    Group* layer_;
    GroupPtr scenesGroup_, overlayGroup_;
    std::map<std::string, SceneFactory> factories_;
    std::unique_ptr<Scene> current_, overlay_;
    std::string previous_;
    std::vector<std::unique_ptr<Scene>> graveyard_;
};

}  // namespace engine
