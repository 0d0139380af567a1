// "cap3_campaneOff": a scene with nothing to show, only ever a resume point set from outside the
// chapter. 500 ms after it is entered it hands over to the bells corridor, which is built from
// whatever the saved bells switch holds. It records no resume point and changes no saved key.
#include "chapters/cap3/cap3.h"
#include "engine/engine.h"
#include "shell/scene_registry.h"
#include "shell/util_frame.h"
#include "shell/util_saved.h"

namespace {

class Cap3CampaneOff : public engine::Scene {
public:
    // A place in play: Continue may resume here, and the bar is up as in the corridor it leads to.
    static constexpr game::SceneKind sceneKind = game::SceneKind::Room;
    void create(const engine::SceneEvent&) override {
        // Only currScene, so that leaving for the menu meanwhile removes this scene.
        util::currScene = sceneName();
        timer_ = util::makeTimer(500, [this] {
            if (isDestroyed() || left_) return;
            left_ = true;
            play::leaveScene(sceneName(), cap3::kBellsCorridor.str());
        });
    }
    void destroy(const engine::SceneEvent&) override {
        if (timer_ && engine::Engine::exists()) engine::timers().cancel(timer_);
        timer_ = nullptr;
    }

private:
    engine::TimerHandle timer_;
    bool left_ = false;
};

}  // namespace

BRINDLEMOOR_SCENE(cap3::kBellsOff.name, Cap3CampaneOff);
