// Named scenes made afresh by a registered factory on every visit, and modal overlays.
//
// gotoScene(name): when name is registered, a new scene object is made by its factory (its
// constructor is the "module body"), then create, show "will"; the previous scene, if any and not
// yet removed, gets hide "will" and "did" and is then destroyed; then the new scene gets show "did".
// removeScene(name) runs that scene's hide and destroy at once (its view is removed); the C++
// object itself is freed at the end of the frame, so a scene may remove itself from its own handler.
// An unknown name prints one console line and changes nothing.
//
// previousName() already names the old scene while the new one's module body and create run.
// A gotoScene made while a scene change is running (a scene forwarding from its create) is done
// right after that change completes. gotoScene and showOverlay close an open overlay first.
// Every event carries the params the scene was opened with.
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
    // What the scene was opened with.
    const SceneParams& params() const { return params_; }
    // Arbitrary fields that game code keeps on a scene ("restarting").
    nlohmann::json fields = nlohmann::json::object();

private:
    friend class SceneManager;
    GroupPtr view_;
    std::string name_;
    SceneParams params_;
    bool shown_ = false;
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
    // Whether a modal overlay keeps input from this object (it lies in a scene beneath).
    bool blocksInput(const DisplayObject* obj) const;
    bool overlayIsModal() const { return overlay_ && modal_; }
    // Ends every scene and overlay at once without their events (the engine shutting down).
    void clear();

private:
    void destroyScene(std::unique_ptr<Scene>& s);
    void doGoto(const std::string& name, SceneParams params);
    SceneEvent event(const Scene& s, SceneEvent::Phase phase) const;
    bool modal_ = false;
    bool changing_ = false;
    struct Pending {
        std::string name;
        SceneParams params;
    };
    std::vector<Pending> pending_;
    Group* layer_;
    GroupPtr scenesGroup_, overlayGroup_;
    std::map<std::string, SceneFactory> factories_;
    std::unique_ptr<Scene> current_, overlay_;
    std::string previous_;
    std::vector<std::unique_ptr<Scene>> graveyard_;
};

}  // namespace engine
