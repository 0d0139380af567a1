// The lakeside at night: the boathouse seen up close, a magazine in the mud and a boat pulled up on
// the shore. Straight from the title card the detective walks in talking to himself; the wood lies
// to the right.
#include "chapters/cap4/cap4.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_frame.h"
#include "shell/util_hotspots.h"

namespace {

using namespace cap4::lines;

constexpr double kCricketsAfterMs = 5000;

class Cap4LagoPanoramica : public cap4::Room<> {
protected:
    std::string walkingSound() const override { return util::jr_walk_outside; }

    void buildSet() override {
        const double cx = engine::centerX(), cy = engine::centerY();
        bg = image("img/lagoBg.png", cx, cy);
        bg->name = "lakesideBg";
        bg->xScale = -1;
        standing("img/rimessaVicino.png", 100)->name = "boathouse";
        magazine_ = standing("img/porn.png", cx - 50);
        magazine_->name = "magazine";
        boat_ = standing("img/barca.png", cx + 100);
        boat_->name = "beachedBoat";
        boat_->rotation = -2;
    }

    void addHotspots() override {
        edgeTo(engine::contentWidth() - 30, cap4::kWood);
        examine(util::makeHotspot(30), kLakeLeftEdge);
        examine(magazine_, kMagazine);
        examine(boat_, kBeachedBoat);
    }

    // The arrival's two lines; the tap after the second lets him walk.
    void script() override { endRunAfter(kLakeArrival + 1); }

    std::vector<play::Entrance> entrances() const override { return {{cap4::kTitleCard, "l"}, {cap4::kWood, "r"}}; }

    void enter() override {
        if (!cameFrom(cap4::kTitleCard)) return Room::enter();
        // He talks as he walks in; walking waits for the end of the lines.
        personaggi::makeComingFrom("l", hero, bg);
        startRun(kLakeArrival);
    }

    // The title card's music dies away and the crickets take over (the wait outlives the room: the
    // crickets come even when he has already walked on).
    void music() override {
        util::musicFadeOut();
        util::makeTimer(kCricketsAfterMs, [] { util::setTheme(util::amb_grilli); });
    }

private:
    std::shared_ptr<engine::ImageObject> magazine_, boat_;
};

}  // namespace

BRINDLEMOOR_SCENE(cap4::kLakeside.name, Cap4LagoPanoramica);
