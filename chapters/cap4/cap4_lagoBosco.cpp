// The red wood between the lake and the houses: a bench with yesterday's newspaper, a campfire
// still smouldering, and an owl that hoots every 201 frames.
#include "chapters/cap4/cap4.h"
#include "chapters/cap4/cap4_props.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_frame.h"
#include "shell/util_hotspots.h"
#include "shell/util_props.h"

namespace {

using namespace cap4::lines;

constexpr int kOwlEvery = 200;  // the count passes this: a hoot, and it starts again from 0

class Cap4LagoBosco : public cap4::Room<> {
protected:
    void buildSet() override {
        const double cx = engine::centerX(), cy = engine::centerY(), W = engine::contentWidth();
        bg = image("img/forrestRed.png", cx, cy);
        bg->name = "woodBg";
        bg->xScale = -1;
        auto bench = image("img/panchina.png", cx - 20, util::bottom() - 45);
        bench->name = "bench";
        bench->xScale = bench->yScale = 0.8;
        newspaper_ = image("img/newspaper.png", bench->x - 30, bench->y);
        newspaper_->name = "newspaper";
        campfire_ = standing("img/falo.png", cx + 50);
        campfire_->name = "campfire";
        util::createOwl(back(), cx - 100, cy - 59)->name = "owl";
        cap4::edgeBushes(fore(), bg, 0.2, W - 25);
        cap4::wallLights(back());
    }

    void addHotspots() override {
        edgeTo(30, cap4::kLakeside);
        edgeTo(engine::contentWidth() - 30, cap4::kHouses);
        examine(newspaper_, kNewspaper);
        examine(campfire_, kCampfire);
    }

    std::vector<play::Entrance> entrances() const override {
        return {{cap4::kLakeside, "l"}, {cap4::kHouses, "r"}};
    }

    void everyFrame() override {
        if (++owlFrames_ > kOwlEvery) {
            owlFrames_ = 0;
            util::playSoundEffect("owl", 0);
        }
    }

private:
    std::shared_ptr<engine::ImageObject> newspaper_, campfire_;
    int owlFrames_ = 0;
};

}  // namespace

BRINDLEMOOR_SCENE(cap4::kWood.name, Cap4LagoBosco);
