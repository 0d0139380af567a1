// The side of the villa: a wire fence between the grounds and the snowy garden. The wire cutters
// from the shed (farther right) cut a hole in it, and the hole leads to the villa's front door.
// The gate lies to the left.
#include <memory>

#include "chapters/cap6/cap6.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_frame.h"
#include "shell/util_hotspots.h"

namespace {

using namespace cap6::lines;

class Cap6RetroVilla : public cap6::GroundsRoom<> {
public:
    bool fenceIsCut() const { return cut_; }

protected:
    void buildSet() override {
        const double cx = engine::centerX(), cy = engine::centerY();
        if (cap6::kFenceCut.isSet()) {
            cutLayout();
        } else {
            bg = image("img/villaLibertySide.png", cx, cy);
            bg->name = "villaSide";
            bg->setFillColor(0.4, 0.4, 0.6);
            fenceZone_ = engine::newRect(back().get(), cx, util::bottom() - 50, engine::contentWidth(), 100);
            fenceZone_->name = "fenceZone";
            fenceZone_->setFillColor(0, 0, 0);
            fenceZone_->alpha = 0.01;
        }
        auto layer = image("img/villaLibertySideLayer2.png", cx, cy, top());
        layer->setFillColor(0.4, 0.4, 0.6);
    }

    void addHotspots() override {
        if (fenceZone_)
            util::createSmartItem(-1, [this](int id) { say(id); }, *hotspots, util::makeHotspot(fenceZone_),
                                  {kFence, kFence}, {}, {}, [this](int, const util::InventarioItem&) { cutTheFence(); },
                                  cap6::kFenceState.key, {},
                                  {util::Reaction{cap6::kWireCutters.name, true, kFenceCutLine, {}}});
        exitTo(30, cap6::kVillaGate, false);
        exitTo(engine::contentWidth() - 30, cap6::kShed, false);
    }

    void groundsCompanions() override { top()->insert(alert); }

    std::vector<play::Entrance> entrances() const override {
        return {{cap6::kVillaGate, "l", 100}, {cap6::kShed, "r", -100}};
    }

private:
    void cutTheFence() {
        cap6::kFenceCut.set();
        cutLayout();
        util::playSoundEffect("cutter", 0);
    }

    // The fence with the hole: the new picture at the back, and the passage through it.
    void cutLayout() {
        const double cx = engine::centerX(), cy = engine::centerY();
        auto cutBg = image("img/villaLibertySideBuco.png", cx, cy);
        cutBg->name = "villaSideCut";
        cutBg->setFillColor(0.4, 0.4, 0.6);
        cutBg->toBack();
        if (bg) bg->removeSelf();
        bg = cutBg;
        exitTo(cx + 90, cap6::kVillaDoor, false);
        cut_ = true;
    }

    std::shared_ptr<engine::RectObject> fenceZone_;
    bool cut_ = false;
};

}  // namespace

BRINDLEMOOR_SCENE(cap6::kVillaSide.name, Cap6RetroVilla);
