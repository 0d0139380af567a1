// Chapter 1's title card: the forest colours in under the chapter's title, and after 7 s the
// ride to the house begins.
#include "chapters/cap1/cap1_common.h"
#include "engine/filter.h"
#include "play/room.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"

namespace {

class Cap1 : public play::TitleCard {
protected:
    int chapter() const override { return 1; }
    int titleId() const override { return 227; }
    std::string theme() const override { return util::theme_mainStrings; }
    std::string firstScene() const override { return cap1::kIntro; }

    void buildCard(const engine::GroupPtr& g) override {
        auto forest = cap1::makeForest(g);
        // Sepia at full strength, easing off over 3 s: the picture colours in.
        auto sepia = engine::makeFilter(engine::FilterKind::Sepia);
        sepia->setParam("intensity", 1);
        forest->setFilter(sepia);
        engine::TweenOptions o;
        o.time = 3000;
        engine::transitions().to(sepia, {{"intensity", 0}}, o);
    }
};

}  // namespace

BRINDLEMOOR_SCENE("cap1", Cap1);
