// The dark wood with the swing that swings by itself, creaking without end. The detective comes in
// from the left, from Eliseo's vision; there is no going back, only on to the railway.
#include "chapters/cap4/cap4.h"
#include "chapters/cap4/cap4_props.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_frame.h"
#include "shell/util_hotspots.h"
#include "shell/util_props.h"

namespace {

using namespace cap4::lines;

constexpr double kAlmostBlack = 0.1;

class Cap4LagoAltalena : public cap4::Room<> {
protected:
    void buildSet() override {
        const double cx = engine::centerX(), cy = engine::centerY(), W = engine::contentWidth();
        bg = image("img/forrestHorrorBg.png", cx, cy);
        bg->name = "swingWoodBg";
        cap4::tree(back(), bg, 100, 0.9, true, kAlmostBlack);
        cap4::bush(back(), bg, cx + 150, kAlmostBlack, 0.7);
        swing_ = util::createaltalena(cx, util::bottom() - 60, back());
        swing_->name = "swing";
        cap4::tree(fore(), bg, cx + 100, 1.1, false, kAlmostBlack);
        cap4::edgeBushes(fore(), bg, kAlmostBlack, W - 25);
    }

    void addHotspots() override {
        examine(swing_, kSwing);
        edgeTo(engine::contentWidth() - 30, cap4::kRailwayWood);
    }

    // Always from the left, whatever came before.
    void enter() override { personaggi::makeComingFrom("l", hero, bg, [this] { startWalking(); }); }

    std::string theme() const override { return util::amb_nightyWood; }
    void music() override {
        Room::music();
        util::playSoundEffect("altalena", -1);
    }
    void teardown() override { util::stopEffect(); }

private:
    std::shared_ptr<engine::SpriteObject> swing_;
};

}  // namespace

BRINDLEMOOR_SCENE(cap4::kSwingWood.name, Cap4LagoAltalena);
