// The forest road where the chase ended: the limousine crumpled against the trees on the left, the
// snowy road running out a little right of the middle, and the way round the wreck into the woods
// at the left edge. The music fades away and the snow is the only sound.
#include <memory>
#include <vector>

#include "chapters/cap6/cap6.h"
#include "engine/engine.h"
#include "play/fields.h"
#include "play/walker.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"

namespace {

using namespace cap6::lines;

class Cap6BoscoLimo : public cap6::Room<> {
protected:
    std::string walkingSound() const override { return util::jr_walk_outside; }

    void buildSet() override {
        const double cx = engine::centerX(), cy = engine::centerY();
        util::createLight(top(), "l");
        util::createLight(top(), "r");
        bg = image("img/bgBoscoNeve1.png", cx, cy);
        bg->name = "forestSky";
        bg->setFillColor(0.3, 0.5, 0.3);
        play::setFlag(*bg, "noDark");
        for (const char* layer : {"img/bgBoscoNeve3.png", "img/bgBoscoNeve5.png", "img/bgBoscoNeve4.png",
                                  "img/bgBoscoNeve2.png"})
            image(layer, cx, cy);
        image("img/bgBoscoNeve7.png", cx, cy, top())->name = "forestFront";
        auto wreck = image("img/limousineIncidentata.png", cx - 200, cy + 50);
        wreck->name = "wreck";
        util::endark(back(), 0.3);
        util::endark(top(), 0.5);
    }

    void addHotspots() override {
        const double cx = engine::centerX();
        exitAt(30, [this] { leaveTo(cap6::kBehindTheWreck); });
        examine(util::makeHotspot(cx - 130), kByTheWreck);
        examine(util::makeHotspot(cx + 40), kRoadEnds);
    }

    void addCompanions() override {
        snowAround(util::Area(bg), hero);
        // The icon over what is in reach stands in front of the trunks too.
        top()->insert(alert);
        top()->toFront();
        // The road runs out just right of the middle.
        walker::limitR() = engine::centerX() + 50;
    }

    std::vector<play::Entrance> entrances() const override {
        return {{cap6::kChase, "r", -engine::centerX()}, {cap6::kBehindTheWreck, "l", 100}};
    }

    // The chase's music dies away; five seconds in, only silence is left.
    void music() override {
        util::musicFadeOut();
        timer(5000, [] { util::setTheme(""); });
    }
};

}  // namespace

BRINDLEMOOR_SCENE(cap6::kForestRoad.name, Cap6BoscoLimo);
