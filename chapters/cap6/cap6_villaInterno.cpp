// The corridor behind the violinist's door: a shredded scratching post, yesterday's paper on the
// wall and a very large pet's bed. The music-box room lies to the right.
#include <memory>

#include "chapters/cap6/cap6.h"
#include "shell/scene_registry.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"

namespace {

using namespace cap6::lines;

// Sets up a room with nothing to solve: three props to look at and two exits. buildSet stores the
// props in members and addHotspots attaches their comments to them, so the set has to be built
// first. The left exit leads to the hall and the right one to the music-box room.
class Cap6VillaInterno : public cap6::Room<> {
protected:
    void buildSet() override {
        const double cx = engine::centerX(), cy = engine::centerY();
        bg = image("img/villaInsideBg.png", cx, cy);
        bg->name = "corridor";
        post_ = image("img/tiraGraffi.png", cx - 100, util::bottom() - 40);
        post_->name = "scratchingPost";
        paper_ = image("img/newspaper.png", cx - 190, cy + 10);
        paper_->name = "newspaper";
        // Only the back group is passed to the darkening. The bed is put in top() instead, so it
        // is not part of this call.
        util::endark(back(), 0.3);
        bed_ = image("img/cuccia.png", cx, util::bottom() - 10, top());
        bed_->name = "petBed";
    }

    void addHotspots() override {
        examine(post_, kScratchingPost);
        examine(paper_, kNewspaper);
        examine(bed_, kPetBed);
        exitTo(30, cap6::kHall);
        exitTo(engine::contentWidth() - 30, cap6::kMusicBoxRoom);
    }

    double heroFloorOffset() const override { return -10; }
    void addCompanions() override {
        util::createLight(top(), "l");
        util::createLight(top(), "r");
    }

    // Each side matches the exit to the same room, at 30 and at the width less 30, so he comes in
    // where he would go out.
    std::vector<play::Entrance> entrances() const override {
        return {{cap6::kHall, "l"}, {cap6::kMusicBoxRoom, "r"}};
    }

private:
    std::shared_ptr<engine::ImageObject> post_, paper_, bed_;
};

}  // namespace

BRINDLEMOOR_SCENE(cap6::kCorridor.name, Cap6VillaInterno);
