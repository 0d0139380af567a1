// Named scenes, made afresh on every visit, and one overlay above them.
#include "engine/scene.h"

#include "engine/engine.h"

namespace engine {

// Handlers can look up keys without a null check: an event with no params, or with null data,
// yields one shared empty object. Otherwise the reference points into the scene's own params, so
// it lasts only as long as that scene.
const nlohmann::json& SceneEvent::data() const {
    static const nlohmann::json empty = nlohmann::json::object();
    if (!params || params->data.is_null()) return empty;
    return params->data;
}

Scene::Scene() : view_(std::make_shared<Group>()) {}

Scene::~Scene() {
    // Covers scenes freed without destroyScene, as in clear(); otherwise the view has already been
    // taken out.
    if (view_ && !view_->isRemoved()) view_->removeSelf();
}

SceneManager::SceneManager(Group* layer) : layer_(layer) {
    if (!layer_) layer_ = stage().get();
    scenesGroup_ = std::make_shared<Group>();
    scenesGroup_->name = "scenes";
    overlayGroup_ = std::make_shared<Group>();
    overlayGroup_->name = "overlay";
    layer_->insert(scenesGroup_);
    // Inserted after the scenes group so that overlays lie above every scene.
    layer_->insert(overlayGroup_);
}

void SceneManager::registerScene(const std::string& name, SceneFactory factory) {
    // An empty factory is ignored, and registering a name again replaces its factory.
    if (factory) factories_[name] = std::move(factory);
}

bool SceneManager::isRegistered(const std::string& name) const { return factories_.count(name) > 0; }

std::vector<std::string> SceneManager::registeredNames() const {
    std::vector<std::string> names;
    names.reserve(factories_.size());
    for (const auto& [name, f] : factories_) names.push_back(name);
    return names;
}

// The event points at the scene's params rather than copying them. Moving the owning unique_ptr
// leaves that address valid, so events work while a scene is on its way out.
SceneEvent SceneManager::event(const Scene& s, SceneEvent::Phase phase) const { return SceneEvent{phase, &s.params_}; }

// True means the request was accepted, not that the scene is already showing: during another
// change it is only queued.
bool SceneManager::gotoScene(const std::string& name, SceneParams params) {
    if (!isRegistered(name)) {
        consoleLine("gotoScene: there is no scene named \"" + name + "\"");
        return false;
    }
    if (changing_) {
        // A scene asked for another while it was being set up: go there once this change is done.
        pending_.push_back({name, std::move(params)});
        return true;
    }
    changing_ = true;
    doGoto(name, std::move(params));
    // Handlers run by doGoto may queue more, so the list is read afresh each round. If A's create
    // asks for B, A still finishes its own change, then B replaces it and A gets its hide and
    // destroy.
    while (!pending_.empty()) {
        Pending p = std::move(pending_.front());
        pending_.erase(pending_.begin());
        doGoto(p.name, std::move(p.params));
    }
    changing_ = false;
    return true;
}

void SceneManager::doGoto(const std::string& name, SceneParams params) {
    hideOverlay();
    // Set before the factory runs, so the new scene's constructor can already ask where the player
    // came from.
    if (current_) previous_ = current_->name_;

    // The module body: the new scene's constructor. The old scene is still current meanwhile.
    std::unique_ptr<Scene> next = factories_.at(name)();
    if (!next) {
        consoleLine("gotoScene: the scene \"" + name + "\" could not be made");
        return;
    }
    Scene* s = next.get();
    s->name_ = name;
    s->params_ = std::move(params);
    s->view_->name = name;
    scenesGroup_->insert(s->view_);

    // The swap comes before create, so current() and find() give the new scene inside its own
    // handlers while the old one waits here for its hide.
    std::unique_ptr<Scene> old = std::move(current_);
    current_ = std::move(next);
    if (onSceneShown) onSceneShown(name);
    // A handler may remove its own scene, which empties current_; the remaining show events are
    // then skipped. The pointer is compared before s is read.
    auto alive = [&] { return current_.get() == s && !s->destroyed_; };

    s->create(event(*s, SceneEvent::Phase::None));
    if (alive()) s->show(event(*s, SceneEvent::Phase::Will));
    if (old && !old->destroyed_) {
        if (old->shown_) {
            old->hide(event(*old, SceneEvent::Phase::Will));
            old->hide(event(*old, SceneEvent::Phase::Did));
        }
        destroyScene(old);
    }
    if (alive()) {
        s->shown_ = true;
        s->show(event(*s, SceneEvent::Phase::Did));
    }
}

void SceneManager::removeScene(const std::string& name) {
    if (overlay_ && overlay_->name_ == name) {
        hideOverlay();
        return;
    }
    if (!current_ || current_->name_ != name || current_->destroyed_) return;
    std::unique_ptr<Scene> s = std::move(current_);  // from here on no scene is current
    previous_ = name;
    // A scene removed from its create or show "will" was never marked shown, so it goes straight
    // to destroy without hide events.
    if (s->shown_) {
        s->hide(event(*s, SceneEvent::Phase::Will));
        s->hide(event(*s, SceneEvent::Phase::Did));
    }
    destroyScene(s);
}

void SceneManager::destroyScene(std::unique_ptr<Scene>& s) {
    if (!s || s->destroyed_) return;
    // Flagged before the handler runs, so isDestroyed() is already true inside destroy, while the
    // view is still in place.
    s->destroyed_ = true;
    s->destroy(event(*s, SceneEvent::Phase::None));
    if (s->view_) s->view_->removeSelf();
    // Freed at the end of the frame: the scene may be running one of its own handlers now.
    graveyard_.push_back(std::move(s));
}

// Unlike gotoScene this is never queued: it runs at once, even in the middle of a scene change.
bool SceneManager::showOverlay(const std::string& name, SceneParams params, bool isModal) {
    if (!isRegistered(name)) {
        consoleLine("showOverlay: there is no scene named \"" + name + "\"");
        return false;
    }
    hideOverlay();
    std::unique_ptr<Scene> next = factories_.at(name)();
    if (!next) {
        consoleLine("showOverlay: the scene \"" + name + "\" could not be made");
        return false;
    }
    Scene* s = next.get();
    s->name_ = name;
    s->params_ = std::move(params);
    s->view_->name = name;
    overlayGroup_->insert(s->view_);
    overlay_ = std::move(next);
    modal_ = isModal;
    // False once a handler has closed this overlay or opened another in its place.
    auto alive = [&] { return overlay_.get() == s && !s->destroyed_; };
    s->create(event(*s, SceneEvent::Phase::None));
    if (alive()) s->show(event(*s, SceneEvent::Phase::Will));
    if (alive()) {
        s->shown_ = true;
        s->show(event(*s, SceneEvent::Phase::Did));
    }
    return true;
}

void SceneManager::hideOverlay() {
    if (!overlay_) return;
    // Taken out first, so a hide handler that calls hideOverlay again finds nothing to close.
    std::unique_ptr<Scene> s = std::move(overlay_);
    modal_ = false;
    if (s->shown_) {
        s->hide(event(*s, SceneEvent::Phase::Will));
        s->hide(event(*s, SceneEvent::Phase::Did));
    }
    destroyScene(s);
}

std::string SceneManager::currentName() const { return current_ ? current_->name_ : std::string(); }
std::string SceneManager::previousName() const { return previous_; }
std::string SceneManager::overlayName() const { return overlay_ ? overlay_->name_ : std::string(); }
Scene* SceneManager::current() const { return current_.get(); }
Scene* SceneManager::overlay() const { return overlay_.get(); }

Scene* SceneManager::find(const std::string& name) const {
    if (current_ && current_->name_ == name) return current_.get();
    if (overlay_ && overlay_->name_ == name) return overlay_.get();
    return nullptr;
}

// Runs the scenes' destructors, so it must not be called from inside a scene's handler.
void SceneManager::collect() { graveyard_.clear(); }

bool SceneManager::blocksInput(const DisplayObject* obj) const {
    if (!overlayIsModal() || !obj) return false;
    // Walks from the object up through its parents; anything outside the scenes group, such as the
    // overlay's own objects, keeps its input.
    for (const DisplayObject* o = obj; o; o = o->parent())
        if (o == scenesGroup_.get()) return true;
    return false;
}

void SceneManager::clear() {
    pending_.clear();
    current_.reset();
    overlay_.reset();
    graveyard_.clear();
    modal_ = false;
}

}  // namespace engine
