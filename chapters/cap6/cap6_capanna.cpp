// The gardener's shed at the end of the grounds, a snowman keeping it company. The wire cutters
// lie on the bench; the only way is back to the side of the villa, on the right.
#include <memory>

#include "chapters/cap6/cap6.h"
#include "play/walker.h"
#include "shell/scene_registry.h"
#include "shell/util_frame.h"

namespace {

using namespace cap6::lines;

class Cap6Capanna : public cap6::GroundsRoom<> {
protected:
    void buildSet() override {
        const double cx = engine::centerX(), cy = engine::centerY();
        bg = image("img/capannoGiardiniere.png", cx, cy);
        bg->name = "shed";
        bg->setFillColor(0.4, 0.4, 0.6);
        auto snowman = image("img/snowman.png", cx - 150, util::bottom() - 50);
        snowman->name = "snowman";
        snowman->setFillColor(0.6, 0.6, 0.8);
        if (!cap6::kWireCutters.isTaken()) {
            cutters_ = image("img/tronchesi.png", cx, cy + 30);
            cutters_->name = "wireCutters";
        }
    }

    void addHotspots() override {
        if (cutters_) takeable(cutters_, cap6::kWireCutters, kCuttersFound);
        exitTo(engine::contentWidth() - 30, cap6::kVillaSide, false);
    }

    // Whatever the way in, he comes from the right.
    void enter() override { personaggi::makeComingFrom("r", hero, bg, [this] { startWalking(); }); }

    void startWalking() override {
        Room::startWalking();
        walker::limitL() = engine::centerX() - 150;
    }

private:
    std::shared_ptr<engine::ImageObject> cutters_;
};

}  // namespace

BRINDLEMOOR_SCENE(cap6::kShed.name, Cap6Capanna);
