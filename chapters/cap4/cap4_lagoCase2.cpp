// The second row of houses, the last before Irma's: a fence, a house each side, a door nobody
// answers. Each return from Irma's house without getting in is counted, and the second one brings
// the hint.
#include "chapters/cap4/cap4.h"
#include "chapters/cap4/cap4_props.h"
#include "shell/scene_registry.h"
#include "shell/util_frame.h"
#include "shell/util_hotspots.h"
#include "shell/util_widgets.h"
#include "text/conversation.h"

namespace {

using namespace cap4::lines;

class Cap4LagoCase2 : public cap4::Room<> {
protected:
    void buildSet() override {
        const double cx = engine::centerX(), cy = engine::centerY(), W = engine::contentWidth();
        bg = image("img/forrestRed2.png", cx, cy);
        bg->name = "houses2Bg";
        image("img/sfondoIpzia.png", cx - 50, cy + 13)->name = "farHouses";
        auto fence = image("img/staccionata.png", cx, cy + 50);
        fence->name = "fence";
        fence->xScale = fence->yScale = 0.5;
        standing("img/lagoCasa1.png", 50)->name = "house";
        auto other = standing("img/lagoCasa1.png", W - 100);
        other->name = "house";
        other->xScale = -1;
        door_ = cap4::knockingDoor(bg, W - 150, back());
        cap4::edgeBushes(fore(), bg, 0.2, W - 25);
        cap4::wallLights(back());
    }

    void addHotspots() override {
        edgeTo(30, cap4::kHouses);
        edgeTo(engine::contentWidth() - 30, cap4::kIrmaHouse);
        addHotspot(door_);
    }

    std::vector<play::Entrance> entrances() const override {
        return {{cap4::kHouses, "l"}, {cap4::kIrmaHouse, "r"}};
    }

    void enter() override {
        if (cameFrom(cap4::kIrmaHouse)) countReturnFromIrma();
        Room::enter();
    }

private:
    // unset: 0; then one more each time; the count becoming 1 shows the hint once.
    static void countReturnFromIrma() {
        const nlohmann::json stored = cap4::kIrmaHint.get();
        const int count = stored.is_number() ? cap4::kIrmaHint.asInt() + 1 : 0;
        if (count == 1) util::showHint(conversation::getStory(kIrmaHint));
        cap4::kIrmaHint.set(count);
    }

    util::HotspotPtr door_;
};

}  // namespace

BRINDLEMOOR_SCENE(cap4::kHouses2.name, Cap4LagoCase2);
