// The first houses by the lake: cypresses, a pine, a shuttered house whose door nobody answers.
#include "chapters/cap4/cap4.h"
#include "chapters/cap4/cap4_props.h"
#include "shell/scene_registry.h"
#include "shell/util_frame.h"
#include "shell/util_hotspots.h"

namespace {

using namespace cap4::lines;

// Links the wood on the left with the second row of houses on the right. buildSet lays out the
// scenery and keeps the pine and the door in fields, because addHotspots makes those two touchable
// afterwards and so needs a finished set.
class Cap4LagoCase : public cap4::Room<> {
protected:
    void buildSet() override {
        const double cx = engine::centerX(), cy = engine::centerY(), W = engine::contentWidth();
        bg = image("img/forrestRed2.png", cx, cy);
        bg->name = "housesBg";
        image("img/cipressi.png", cx - 50, cy + 13)->name = "cypresses";
        pine_ = standing("img/pino1.png", 100);
        pine_->name = "pine";
        auto house = standing("img/lagoCasa1.png", W - 150);
        house->name = "house";
        house->xScale = -1;
        door_ = cap4::knockingDoor(bg, W - 200, back());
        cap4::edgeBushes(fore(), bg, 0.2, W - 25);
        cap4::wallLights(back());
    }

    void addHotspots() override {
        edgeTo(30, cap4::kWood);
        edgeTo(engine::contentWidth() - 30, cap4::kHouses2);
        examine(pine_, kPine);
        addHotspot(door_);
    }

    // The sides must agree with the edges in addHotspots: the wood's edge is at x = 30, so whoever
    // comes from there enters on the left.
    std::vector<play::Entrance> entrances() const override { return {{cap4::kWood, "l"}, {cap4::kHouses2, "r"}}; }

private:
    std::shared_ptr<engine::ImageObject> pine_;
    util::HotspotPtr door_;
};

}  // namespace

BRINDLEMOOR_SCENE(cap4::kHouses.name, Cap4LagoCase);
