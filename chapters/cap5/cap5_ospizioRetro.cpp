// The back of the hospice at night. Its window leads where the story needs it: once the badge
// reader has refused the nurse, the kitchen window stands open; while Rasta has been talked to and
// the disguise is not complete, the locker room's window; otherwise every window is shut. The
// right edge leads back to the front, the left one to the inner garden.
#include "chapters/cap5/cap5.h"
#include "engine/engine.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"

namespace {

// The window the saved game opens: the picture of the back with it, where it is and where it leads.
struct Window {
    const char* backdrop;
    double dx;  // from the canvas centre; 0 with no window
    const play::SceneId* to;
};

Window openWindow() {
    if (cap5::kNeedBadge.isSet()) return {"img/ospizioRetro3Bg.png", 170, &cap5::kKitchen};
    if (cap5::kTalkedRasta.isSet() && !cap5::kMopTaken.isSet())
        return {"img/ospizioRetroBg.png", -75, &cap5::kLockerRoom};
    return {"img/ospizioRetro2Bg.png", 0, nullptr};
}

class Cap5OspizioRetro : public cap5::Room<> {
protected:
    std::string walkingSound() const override { return util::jr_walk_outside; }
    double heroFloorOffset() const override { return -18; }
    std::string theme() const override { return util::amb_grilli; }
    std::vector<play::Entrance> entrances() const override {
        return {{cap5::kNightFront, "r"}, {cap5::kInnerGarden, "l"}};
    }
    double heroX() const override { return window_.to ? engine::centerX() + window_.dx : engine::centerX(); }

    void buildSet() override {
        bg = image(window_.backdrop, engine::centerX(), engine::centerY());
        bg->name = "hospiceBack";
        util::endark(back());
    }

    void addHotspots() override {
        if (window_.to) exitTo(engine::centerX() + window_.dx, *window_.to, false)->fields["name"] = "backWindow";
        exitTo(engine::contentWidth() - 30, cap5::kNightFront, false);
        exitTo(30, cap5::kInnerGarden, false);
    }

    void addCompanions() override {
        image("img/ospizioRetroLayer2.png", engine::centerX(), engine::centerY(), front())->name = "backHedge";
        util::createLight(front(), "l");
        util::createLight(front(), "r");
    }

    void enter() override {
        Room::enter();
        // Out of the kitchen or the locker room (or a game resumed here): down from the window.
        if (window_.to && !cameFrom(cap5::kNightFront) && !cameFrom(cap5::kInnerGarden))
            util::playSoundEffect("landingOut", 0);
    }

private:
    Window window_ = openWindow();
};

}  // namespace

BRINDLEMOOR_SCENE(cap5::kBack.name, Cap5OspizioRetro);
